#include "engine/row_bands.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace engine {

std::vector<RowBand> rowBands(int rows, int minRows, int maxBands) {
  if (rows <= 0) return {};
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int n = std::max(1, std::min({maxBands, rows / std::max(1, minRows), cores}));
  std::vector<RowBand> bands(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    bands[static_cast<std::size_t>(i)] = {
        i, static_cast<int>(static_cast<long long>(rows) * i / n),
        static_cast<int>(static_cast<long long>(rows) * (i + 1) / n)};
  return bands;
}

void runBands(const std::vector<RowBand>& bands, const std::function<void(const RowBand&)>& work) {
  if (bands.empty()) return;
  std::vector<std::jthread> helpers;
  std::size_t alone = bands.size();  // the first band the helpers do not take
  for (std::size_t i = 1; i < bands.size(); ++i) {
    try {
      helpers.emplace_back([&work, &band = bands[i]] { work(band); });
    } catch (const std::system_error&) {
      alone = i;
      break;
    }
  }
  work(bands[0]);
  for (std::size_t i = alone; i < bands.size(); ++i) work(bands[i]);
}

}  // namespace engine
