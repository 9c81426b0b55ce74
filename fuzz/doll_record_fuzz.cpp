// libFuzzer target: the readers of what a doll can come in from outside (the text of a saved
// picture, the record it holds, a pasted code) must turn any input into a doll or a reason,
// never a crash, a hang or a sanitizer report. A doll that is read writes back to a record and
// a code that read as the very same doll.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop_png_text.h"
#include "record/doll_code.h"
#include "record/doll_record.h"

namespace {

// As the art has them: every slot with up to a dozen looks.
const std::vector<int>& counts() {
  static const std::vector<int> c(doll::snapshotSlots().size(), 12);
  return c;
}

void roundTrips(const app::DollRead& read) {
  if (!read.doll) {
    if (read.error.empty()) __builtin_trap();
    return;
  }
  const app::DollRead record = app::readRecordJson(app::recordJson(*read.doll), counts());
  const app::DollRead code = app::readDollCode(app::dollCode(*read.doll), counts());
  if (!record.doll || !(*record.doll == *read.doll)) __builtin_trap();
  if (!code.doll || !(*code.doll == *read.doll)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  roundTrips(app::readRecordJson(text, counts()));
  roundTrips(app::readDollCode(text, counts()));
  const platform::PictureTextRead png =
      platform::pngTextFromBytes(std::span<const std::uint8_t>(data, size), app::kRecordKeyword);
  if (png.text)
    roundTrips(app::readRecordJson(*png.text, counts()));
  else if (png.error.empty())
    __builtin_trap();
  return 0;
}
