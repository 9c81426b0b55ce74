#pragma once

#include <functional>
#include <vector>

namespace engine {

// Rows y0 <= y < y1 of a picture, the `index`th band of its cut.
struct RowBand {
  int index = 0, y0 = 0, y1 = 0;
};

// Rows [0, rows) cut into bands of at least `minRows` rows each, as even as whole rows allow,
// at most `maxBands` of them and no more than the machine has cores. Every row lies in exactly
// one band; no rows give no bands.
std::vector<RowBand> rowBands(int rows, int minRows, int maxBands);

// `work` once for each of `bands`, side by side on the calling thread and the shared worker
// pool's. Returns when all are done. Bands no pool thread takes run on the calling thread.
void runBands(const std::vector<RowBand>& bands, const std::function<void(const RowBand&)>& work);

// runBands() over rowBands(rows, minRows, maxBands).
inline void inRowBands(int rows, int minRows, int maxBands,
                       const std::function<void(const RowBand&)>& work) {
  runBands(rowBands(rows, minRows, maxBands), work);
}

}  // namespace engine
