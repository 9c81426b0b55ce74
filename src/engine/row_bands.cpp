/*
 * Cuts rows into near-equal bands and runs work over them on the shared worker pool.
 */
#include "engine/row_bands.h"

#include <algorithm>

#include "engine/worker_pool.h"

namespace engine {

std::vector<RowBand> rowBands(int rows, int minRows, int maxBands) {
  if (rows <= 0) return {};
  const int cores = static_cast<int>(coreCount());
  // Fewer rows than minRows still make one band.
  const int n = std::max(1, std::min({maxBands, rows / std::max(1, minRows), cores}));
  std::vector<RowBand> bands(static_cast<std::size_t>(n));
  // 10 rows in 3 bands give 0-3, 3-6, 6-10; the product could overflow an int.
  for (int i = 0; i < n; ++i)
    bands[static_cast<std::size_t>(i)] = {
        i, static_cast<int>(static_cast<long long>(rows) * i / n),
        static_cast<int>(static_cast<long long>(rows) * (i + 1) / n)};
  return bands;
}

void runBands(const std::vector<RowBand>& bands, const std::function<void(const RowBand&)>& work) {
  // run() blocks until every part is done, so the captured references stay valid.
  WorkerPool::shared().run(bands.size(), [&](std::size_t i) { work(bands[i]); });
}

}  // namespace engine
