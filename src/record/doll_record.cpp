/*
 * Writes a doll as JSON and reads it back strictly, giving either a whole doll or one reason in
 * words. Reading goes in layers: the parser, with DuplicateKeys watching its events; then
 * snapshotOf, which checks names and types and builds the snapshot; then snapshotFault and
 * unreachableTintFault on the result. The checks under snapshotOf report by throwing Refused,
 * which readRecordJson catches and turns into the error text. Writer and reader take slot and pair
 * names from the same tables, but the other keys are spelled out on both sides and must change
 * together.
 */
#include "record/doll_record.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "doll/snapshot_check.h"
#include "record/reachable_tints.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The first fault of a record, thrown out of the reading and caught once.
struct Refused {
  std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refused{std::move(why)}; }

std::string named(std::string_view s) { return "'" + std::string(s) + "'"; }

// A JSON object must hold exactly these keys.
void keysExactly(const Json& obj, std::initializer_list<std::string_view> keys,
                 const std::string& where) {
  // Unknown keys are looked for first, so a misspelt "varient" is named as written and not
  // reported as a missing "variant". `where` brings its own leading space.
  for (const auto& [k, v] : obj.items()) {
    (void)v;
    if (std::find(keys.begin(), keys.end(), k) == keys.end())
      refuse("unknown key " + named(k) + where);
  }
  for (std::string_view k : keys)
    if (!obj.contains(std::string(k))) refuse("the key " + named(k) + " is missing" + where);
}

const char* kindOf(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a fraction";
    // Signed and unsigned integers both end up here.
    default: return "a number";
  }
}

doll::SlotState slotState(const std::string& name, const Json& v) {
  if (!v.is_object()) refuse(name + ": not an object but " + kindOf(v));
  // Must come before the lookups below: on a const object, operator[] with an absent key is
  // undefined behaviour in this library.
  keysExactly(v, {"variant", "tint", "shown"}, " in slot " + name);
  doll::SlotState s;
  const Json& variant = v["variant"];
  // 1.0 is refused as well, because the library parses a number with a point or an exponent as a
  // float.
  if (!variant.is_number_integer())
    refuse(name + ": the variant is " + kindOf(variant) + ", not a whole number");
  // Read as its own kind: a large unsigned number taken as signed would wrap to a small one.
  const bool inRange = variant.is_number_unsigned()
                           ? variant.get<unsigned long long>() <= 1'000'000
                           : std::llabs(variant.get<long long>()) <= 1'000'000;
  if (!inRange) refuse(name + ": variant " + variant.dump() + " is out of range");
  s.variant = static_cast<int>(variant.get<long long>());
  const Json& tint = v["tint"];
  if (!tint.is_array())
    refuse(name + ": the tint is " + std::string(kindOf(tint)) + ", not a list of 8 numbers");
  if (tint.size() != 8)
    refuse(name + ": the tint has " + std::to_string(tint.size()) + " numbers, not 8");
  std::array<double, 8> t{};
  for (std::size_t k = 0; k < 8; ++k) {
    // Whole numbers are accepted here, unlike fractions for the variant: 1 is read as 1.0.
    if (!tint[k].is_number())
      refuse(name + ": tint number " + std::to_string(k + 1) + " is " + kindOf(tint[k]) +
             ", not a number");
    t[k] = tint[k].get<double>();
    // Named here, as written, before a conversion to double could round it.
    if (std::abs(t[k]) > doll::kMaxTintMagnitude)
      refuse(name + ": tint number " + std::to_string(k + 1) + " (" + tint[k].dump() +
             ") is out of range (-1000 to 1000)");
  }
  s.tint = engine::ColorTransform::fromArray(t);
  const Json& shown = v["shown"];
  if (!shown.is_boolean())
    refuse(name + ": shown is " + std::string(kindOf(shown)) + ", not true or false");
  s.shown = shown.get<bool>();
  return s;
}

doll::DollSnapshot snapshotOf(const Json& j) {
  if (!j.is_object()) refuse(std::string("the record is ") + kindOf(j) + ", not an object");
  // Format and version are judged before the full key list, so a record of another version is
  // refused for its version and not for a key that only that version has.
  if (!j.contains("format") || j["format"] != kRecordFormat)
    refuse("the record's format is not \"" + std::string(kRecordFormat) + "\"");
  if (!j.contains("version")) refuse("the record has no version number");
  const Json& version = j["version"];
  // The kind is tested apart from the value because the library compares numbers across kinds: a
  // float equal to kRecordVersion would pass the comparison below.
  if (!version.is_number_integer())
    refuse("version " + version.dump() + " is not " + std::to_string(kRecordVersion));
  if (version != kRecordVersion)
    refuse("the record is of version " + j["version"].dump() + "; this app reads version " +
           std::to_string(kRecordVersion));
  keysExactly(j, {"format", "version", "slots", "stacking", "backdrop"}, " in the record");

  doll::DollSnapshot snap;
  const Json& slots = j["slots"];
  if (!slots.is_object()) refuse(std::string("\"slots\" is ") + kindOf(slots) + ", not an object");
  for (const auto& [k, v] : slots.items()) {
    (void)v;
    if (doll::snapshotIndex(k) < 0) refuse("unknown slot " + named(k));
  }
  // Slots are pushed in the order of snapshotSlots(), whatever their order in the text, because a
  // snapshot knows a slot by its index alone.
  for (std::string_view name : doll::snapshotSlots()) {
    const std::string key(name);
    if (!slots.contains(key)) refuse("slot " + named(name) + " is missing");
    snap.slots.push_back(slotState(key, slots[key]));
  }

  const Json& stacking = j["stacking"];
  if (!stacking.is_object())
    refuse(std::string("\"stacking\" is ") + kindOf(stacking) + ", not an object");
  const auto pairs = doll::stackingPairs();
  for (const auto& [k, v] : stacking.items()) {
    (void)v;
    bool known = false;
    for (const auto& p : pairs) known = known || p.slot == k;
    if (!known) refuse("unknown key " + named(k) + " in \"stacking\"");
  }
  // swapped[i] belongs to pairs[i] and is stored under that pair's slot name. recordJson walks the
  // two lists in the same way.
  for (std::size_t i = 0; i < pairs.size() && i < snap.swapped.size(); ++i) {
    const std::string key(pairs[i].slot);
    if (!stacking.contains(key)) refuse("the stacking of " + named(key) + " is missing");
    if (!stacking[key].is_boolean())
      refuse("the stacking of " + named(key) + " is " + kindOf(stacking[key]) +
             ", not true or false");
    snap.swapped[i] = stacking[key].get<bool>();
  }

  const Json& backdrop = j["backdrop"];
  if (!backdrop.is_object())
    refuse(std::string("\"backdrop\" is ") + kindOf(backdrop) + ", not an object");
  keysExactly(backdrop, {"blank"}, " in \"backdrop\"");
  if (!backdrop["blank"].is_boolean()) refuse("\"blank\" of the backdrop is not true or false");
  const bool blank = backdrop["blank"].get<bool>();
  const int upper = doll::snapshotIndex("Background3");
  // `blank` repeats what Background3 already says, the other way round, so the two must differ.
  // Blank true with Background3 shown true is a contradiction and is refused.
  if (upper >= 0 && snap.slots[static_cast<std::size_t>(upper)].shown == blank)
    refuse(std::string("the backdrop is ") + (blank ? "blank" : "not blank") +
           " but Background3 is " + (blank ? "shown" : "hidden"));
  return snap;
}

// The first key given twice in one object, with the key of the object that holds it: the
// JSON library would keep the last silently, so a record could say two things at once.
class DuplicateKeys {
 public:
  // Called by the parser as it goes. In {"slots":{"A":1,"A":2}} the inner object is opened under
  // the name "slots", the second "A" fails to insert, and the fault reads: the key 'A' is given
  // twice in 'slots'. Each open object has its own set, so the same key in two objects is no
  // fault.
  bool operator()(int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    switch (event) {
      // lastKey_ is still empty when the outermost object opens, which is how the message knows to
      // say "in the record".
      case Event::object_start: open_.push_back({lastKey_, {}}); break;
      case Event::object_end:
        if (!open_.empty()) open_.pop_back();
        break;
      case Event::key:
        lastKey_ = parsed.get<std::string>();
        if (!open_.empty() && !open_.back().keys.insert(lastKey_).second && fault_.empty())
          fault_ =
              "the key " + named(lastKey_) + " is given twice" +
              (open_.back().name.empty() ? " in the record" : " in " + named(open_.back().name));
        break;
      default: break;
    }
    // True keeps the value; false would make the library drop it from the result.
    return true;
  }
  const std::string& fault() const { return fault_; }

 private:
  struct Object {
    std::string name;
    std::set<std::string> keys;
  };
  // The objects not yet closed, innermost last.
  std::vector<Object> open_;
  std::string lastKey_;
  std::string fault_;
};

// What the JSON library says, without its own prefix ("[json.exception.parse_error.101] ").
std::string parseMessage(const std::string& what) {
  // The first "] " ends the prefix; a later one belongs to the message itself.
  auto close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

std::string recordJson(const doll::DollSnapshot& snap) {
  // The ordered JSON type keeps keys as they are set here, so equal dolls give the same text.
  Json j;
  j["format"] = kRecordFormat;
  j["version"] = kRecordVersion;
  Json slots = Json::object();
  const auto names = doll::snapshotSlots();
  for (std::size_t i = 0; i < names.size() && i < snap.slots.size(); ++i) {
    const doll::SlotState& s = snap.slots[i];
    Json tint = Json::array();
    for (double v : s.tint.toArray()) tint.push_back(v);
    slots[std::string(names[i])] = Json{{"variant", s.variant}, {"tint", tint}, {"shown", s.shown}};
  }
  j["slots"] = std::move(slots);
  Json stacking = Json::object();
  const auto pairs = doll::stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < snap.swapped.size(); ++i)
    stacking[std::string(pairs[i].slot)] = snap.swapped[i];
  j["stacking"] = std::move(stacking);
  const int upper = doll::snapshotIndex("Background3");
  // A snapshot too short to hold Background3 is written as not blank.
  const bool blank = upper >= 0 && upper < static_cast<int>(snap.slots.size()) &&
                     !snap.slots[static_cast<std::size_t>(upper)].shown;
  j["backdrop"] = Json{{"blank", blank}};
  return j.dump();
}

DollRead readRecordJson(std::string_view text, std::span<const int> variantCounts) {
  DollRead r;
  Json j;
  DuplicateKeys duplicates;
  try {
    // std::ref is needed because the parser takes its callback by value: a copy would collect the
    // fault and leave `duplicates` empty.
    j = Json::parse(text.begin(), text.end(), std::ref(duplicates));
  } catch (const Json::exception& e) {
    // A syntax fault, or a number no double holds.
    r.error = "the record does not parse: " + parseMessage(e.what());
    return r;
  }
  // Has to be asked here, since `j` no longer shows that a key came twice.
  if (!duplicates.fault().empty()) {
    r.error = duplicates.fault();
    return r;
  }
  try {
    doll::DollSnapshot snap = snapshotOf(j);
    // readDollCode runs the same two checks in the same order, so records and codes are held to
    // one rule.
    if (std::string fault = doll::snapshotFault(snap, variantCounts); !fault.empty()) refuse(fault);
    if (std::string fault = unreachableTintFault(snap); !fault.empty()) refuse(fault);
    // Set only after the last check, so a result never holds both a doll and an error.
    r.doll = std::move(snap);
  } catch (const Refused& e) {
    r.error = e.why;
  } catch (const Json::exception& e) {
    r.error = "the record cannot be read: " + parseMessage(e.what());
  }
  return r;
}

}  // namespace app
