#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doll/doll_state.h"
#include "doll/slot_groups.h"

namespace app {

// The doll record: everything a user can change on the doll and its backdrop, as versioned
// JSON (docs/doll-record.md). Saved pictures carry it under this keyword.
inline constexpr std::string_view kRecordKeyword = "dollmaker-doll";
inline constexpr std::string_view kRecordFormat = "dollmaker-doll";
inline constexpr int kRecordVersion = 1;

// A doll read from outside: the snapshot, or why it was refused (a sentence for a person).
struct DollRead {
  std::optional<doll::DollSnapshot> doll;
  std::string error;
};

std::string recordJson(const doll::DollSnapshot& snap);

// Reads a record strictly: any fault (it does not parse, another format or version, a key
// unknown or missing, a value of the wrong kind, a doll the art cannot show) refuses the
// whole record. `variantCounts` as doll::variantCounts gives them.
DollRead readRecordJson(std::string_view text, std::span<const int> variantCounts);

}  // namespace app
