// The doll record and the doll code: exact round trips for every kind of state a user can
// reach, codes short enough for a chat line, and strict refusal of anything else.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "color/target_codes.h"
#include "doll/doll.h"
#include "doll/slot_groups.h"
#include "record/doll_code.h"
#include "record/doll_record.h"
#include "record/reachable_tints.h"
#include "zelwick/utils/common.h"

namespace {

// Both readers get this as the number of variants of each slot, so 1 to 12 opens, and the tests
// use 13 and 14 as the numbers just past the range.
constexpr int kVariants = 12;

// One entry per snapshot slot. The round parentheses ask for size() copies of 12; braces would ask
// for a list of two numbers instead.
std::vector<int> counts() { return std::vector<int>(doll::snapshotSlots().size(), kVariants); }

// Gives a reference into s, so assigning through it changes the snapshot. The index is not
// checked: s.slots must already have its full size and the name must be a snapshot slot.
doll::SlotState& slot(doll::DollSnapshot& s, std::string_view name) {
  return s.slots[static_cast<std::size_t>(doll::snapshotIndex(name))];
}

// The doll as the editor starts it.
doll::DollSnapshot startDoll() {
  doll::DollSnapshot s;
  // This has to come before the first call of slot(), which indexes the vector without growing it.
  s.slots.resize(doll::snapshotSlots().size());
  // The other slots keep the default SlotState; this tint and the variant below are all that sets
  // the start doll apart. In the record the tint reads as multipliers of 1 with an offset of -245
  // on the three colours.
  slot(s, "Eyebrow").tint = doll::kEyebrowDefaultTint;
  slot(s, "Bodyextra1").variant = 2;
  return s;
}

// A state a user can reach: linked groups on one variant, palette tints, the rules kept.
doll::DollSnapshot reachable(std::mt19937& rng) {
  // Starting from the start doll gives a full set of slots, and whatever is not drawn below keeps
  // its start state.
  doll::DollSnapshot s = startDoll();
  // Both ends of the distribution are inclusive, so pick(n) gives 0 to n - 1 and n must be at
  // least 1. pick(2) serves as a coin toss.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const auto tints = app::reachableTints();
  // The slots a swatch or a random colour can tint: those some target code names.
  std::set<std::string_view> tintable;
  // Several codes may name the same slot; the set keeps it once.
  for (const color::TargetCode& t : color::targetCodes()) {
    tintable.insert(t.first.begin(), t.first.end());
    tintable.insert(t.second.begin(), t.second.end());
  }
  for (const doll::SlotGroup& g : doll::slotGroups()) {
    // The watermark has a slot group but no place in the snapshot: the record refuses it as an
    // unknown slot, so slot() could not find it.
    if (g.lead() == "Watermark") continue;
    // pick gives 0 to 11, and adding 1 makes it a variant from 1 to 12. It is drawn once per group
    // because a record whose linked slots differ, such as Mouth2 on 3 with Mouth1 on 1, is
    // refused.
    const int v = 1 + pick(kVariants);
    for (auto m : g.members) slot(s, m).variant = v;
    // Here the draw is made per member, so linked slots share a variant but may carry different
    // tints. Slots no target code names keep the tint they started with.
    for (auto m : g.members)
      if (tintable.count(m))
        slot(s, m).tint = tints[static_cast<std::size_t>(pick(int(tints.size())))];
  }
  // Showing Mouth2 is free of any other slot, though its variant stays tied to Mouth1.
  slot(s, "Mouth2").shown = pick(2);
  // One toss serves all eight hair slots, since a record with part of the hair hidden is refused.
  const bool hair = pick(2);
  for (auto h : {"Hairfront1", "Hairfront2", "Hairback1", "Hairback2", "Hairstrand1", "Hairstrand2",
                 "Hairtail1", "Hairtail2"})
    slot(s, h).shown = hair;
  // The three backdrop slots are hidden or shown together; a record where they disagree with its
  // blank flag does not open.
  const bool blank = pick(2);
  for (auto b : {"Background3", "Background3part2", "Background4"}) slot(s, b).shown = !blank;
  // This must follow the loop over the groups, which picks the variant of Eye1. With Eye1 on 1 to
  // 8 the brow is shown, with 9 to 12 it is hidden; either one the other way round is refused.
  slot(s, "Eyebrow").shown = slot(s, "Eye1").variant <= 8;
  // Neighbours in the list are partners and get the same value: p = 0 sets entries 0 and 1, p = 2
  // sets 2 and 3. The list must have an even length. Partners that differ are refused, as
  // Hairtail2 is when it does not go with Hairtail1.
  for (std::size_t p = 0; p < s.swapped.size(); p += 2) s.swapped[p] = s.swapped[p + 1] = pick(2);
  return s;
}

// The start doll comes first, then 300 random ones. The seed is fixed, so a failure comes back on
// the next run with the same standard library.
TEST(DollRecord, EveryReachableStateComesBackExactlyFromTheRecordAndTheCode) {
  std::mt19937 rng(20);
  std::vector<doll::DollSnapshot> dolls{startDoll()};
  for (int i = 0; i < 300; ++i) dolls.push_back(reachable(rng));
  std::size_t longest = 0;
  for (const auto& d : dolls) {
    const app::DollRead fromRecord = app::readRecordJson(app::recordJson(d), counts());
    // A refused read leaves doll empty, so the test has to stop here before the next line
    // dereferences it; the error text tells which rule refused.
    ASSERT_TRUE(fromRecord.doll) << fromRecord.error;
    EXPECT_EQ(*fromRecord.doll, d);
    const std::string code = app::dollCode(d);
    longest = std::max(longest, code.size());
    // These are letters, digits, '-' and '_', which pass through a chat or a link unchanged. The
    // cast is needed because isalnum is undefined for a negative char.
    for (char ch : code)
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') << code;
    const app::DollRead fromCode = app::readDollCode(code, counts());
    ASSERT_TRUE(fromCode.doll) << fromCode.error;
    EXPECT_EQ(*fromCode.doll, d);
    // Writing the doll that was read gives the same text again, so the code does not depend on how
    // the doll came about.
    EXPECT_EQ(app::dollCode(*fromCode.doll), code);
  }
  // Checked once, over the longest of the 301 codes.
  EXPECT_LE(longest, app::kMaxReachableCodeLength);
}

// A tint no swatch of any colour gives never opens: the app cannot show such a doll, and eight
// doubles per slot would take its code far past the length codes keep.
TEST(DollRecord, TintsNoSwatchGivesAreRefusedByTheRecordAndTheCode) {
  struct OffPalette {
    const char* name;
    engine::ColorTransform tint;
  };
  // Each case breaks the palette in its own way: offsets and an odd alpha, a plain grey multiplier
  // that belongs to no swatch, and an alpha of 0.5 where swatches leave it at 1.
  const OffPalette cases[] = {
      {"offsets_and_alpha", engine::ColorTransform{0.1, 0.2, 0.3, 0.9, -12.5, 3, 0, 1e-9}},
      {"between_two_colours", engine::ColorTransform{0.5, 0.5, 0.5, 1, 0, 0, 0, 0}},
      {"alpha_off_one", engine::ColorTransform{0.2, 0.4, 0.6, 0.5, 0, 0, 0, 0}},
  };
  for (const OffPalette& c : cases) {
    SCOPED_TRACE(c.name);
    doll::DollSnapshot d = startDoll();
    // Both torso slots take the tint, and the refusal is expected to name the first of them.
    slot(d, "Torso1").tint = c.tint;
    slot(d, "Torso2").tint = c.tint;
    // The writers do not judge the tint: they write it into the code and the record, and it is the
    // readers that refuse. Both must give the same reason.
    for (const app::DollRead& r : {app::readDollCode(app::dollCode(d), counts()),
                                   app::readRecordJson(app::recordJson(d), counts())}) {
      EXPECT_FALSE(r.doll);
      EXPECT_NE(r.error.find("Torso1: the tint is not one a swatch of any colour gives"),
                std::string::npos)
          << r.error;
    }
  }
}

// Colours of one's own: every slot a swatch of a different colour none of the palettes has (the
// longest a code gets), one colour on many slots, and a mix; each comes back exactly from the
// record and the code, and the code keeps the length of a chat line.
TEST(DollRecord, ColoursOfOnesOwnComeBackExactlyAndTheCodeStaysShort) {
  std::mt19937 rng(37);
  const auto names = doll::snapshotSlots();
  // Draws colours until one is not among the reachable tints, which a negative index tells. The
  // mask keeps the low 24 bits, so c runs from 0 to 0xffffff. The generator is captured by
  // reference, so each call moves on to new colours.
  auto offPalette = [&] {
    for (;;) {
      const auto c = static_cast<std::uint32_t>(rng() & 0xffffff);
      const auto t = zelwick::utils::Common::GetColorTransform(c);
      if (app::reachableTintIndex(t) < 0) return t;
    }
  };
  std::vector<doll::DollSnapshot> dolls;
  {
    doll::DollSnapshot all = reachable(rng);  // every slot its own colour, all different
    // This tints every slot, also those that reachable() leaves alone because no target code names
    // them, so it asks more of the code than a user can.
    for (auto& s : all.slots) s.tint = offPalette();
    dolls.push_back(all);
    doll::DollSnapshot one = reachable(rng);  // one colour everywhere
    // Drawn once, outside the loop, so that all slots hold the very same tint; a call inside the
    // loop would draw a new colour per slot.
    const auto t = offPalette();
    for (auto& s : one.slots) s.tint = t;
    dolls.push_back(one);
  }
  for (int i = 0; i < 50; ++i) {
    doll::DollSnapshot mix = reachable(rng);
    // About one slot in three gets a colour of its own and the rest keep what reachable() gave
    // them, so both kinds of tint meet in one code.
    for (std::size_t k = 0; k < names.size(); ++k)
      if (rng() % 3 == 0) mix.slots[k].tint = offPalette();
    dolls.push_back(mix);
  }
  for (const auto& d : dolls) {
    const app::DollRead fromRecord = app::readRecordJson(app::recordJson(d), counts());
    ASSERT_TRUE(fromRecord.doll) << fromRecord.error;
    EXPECT_EQ(*fromRecord.doll, d);
    const std::string code = app::dollCode(d);
    // The same limit as for palette dolls: colours of one's own must not need a longer code.
    EXPECT_LE(code.size(), app::kMaxReachableCodeLength);
    const app::DollRead fromCode = app::readDollCode(code, counts());
    ASSERT_TRUE(fromCode.doll) << fromCode.error;
    EXPECT_EQ(*fromCode.doll, d);
  }
}

// Codes written before colours of one's own (version 1) still open: the start doll and a random
// doll with random colours, as the app wrote them then.
TEST(DollRecord, CodesOfTheFirstVersionStillOpen) {
  // The text is fixed here and not made by dollCode, so a change to the writer cannot hide that
  // old codes stopped opening. It must not be refreshed when the format changes.
  const app::DollRead start = app::readDollCode(
      "AQgAIACAAgAIACAAgAIACAAgAIACAAgAIACAAgAIACAQgAIACAAgAIAGAAgAIACAAgAIACAAgAIACAAgAIACAAgA"
      "IACAAgAIACAAgAIACAAgAIACAAgAIACAAAAT2u9U",
      counts());
  ASSERT_TRUE(start.doll) << start.error;
  EXPECT_EQ(*start.doll, startDoll());
  const app::DollRead dressed = app::readDollCode(
      "ARtQLoCiwgAKwCADsAbnOADg0IACABgAIAGAAgAIAeolgBcNWRwsoLnG7VkZY5SNEudKPSgShYsPKfyvsa7GXAmw"
      "KbWvFyE5kOpzqcKhDEDgs5iC7gkQL8CdAAClsSwi",
      counts());
  ASSERT_TRUE(dressed.doll) << dressed.error;
  // For this doll there is no expected state to compare with; the test asks that it opens, differs
  // from the start doll and survives being written again.
  EXPECT_NE(*dressed.doll, startDoll());
  // Written again, it is a code of this version that reads back the same doll.
  const std::string again = app::dollCode(*dressed.doll);
  EXPECT_EQ(*app::readDollCode(again, counts()).doll, *dressed.doll);
}

// Tries a wrong character at each place and a swap of each pair of unequal neighbours, on one
// random doll.
TEST(DollRecord, EveryMistypedCharacterOfACodeIsRefused) {
  std::mt19937 rng(7);
  const std::string code = app::dollCode(reachable(rng));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (std::size_t i = 0; i < code.size(); ++i) {
    std::string typo = code;
    // Moves the character on by 1 to 60 places in an alphabet of 64, so it cannot land on itself.
    // At i = 0 an 'A' becomes 'B'; at i = 59 an 'A' moves 60 places and becomes '8'; at i = 60 the
    // shift is 1 again. The result is still a legal character, so the refusal has to come from
    // more than the alphabet.
    typo[i] = alphabet[(alphabet.find(code[i]) + 1 + i % 60) % alphabet.size()];
    EXPECT_FALSE(app::readDollCode(typo, counts()).doll) << "character " << i;
    // Two neighbours swapped.
    if (i + 1 < code.size() && code[i] != code[i + 1]) {
      // Equal neighbours are skipped above because swapping them gives back the good code, which
      // must open.
      std::string swapped = code;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_FALSE(app::readDollCode(swapped, counts()).doll)
          << "characters " << i << ", " << i + 1;
    }
  }
  // Spaces and line ends around a code are dropped, as happens when text is copied from a message.
  // A space inside it is refused, which the next test checks.
  EXPECT_TRUE(app::readDollCode("  " + code + "\n", counts()).doll) << "spaces around are fine";
}

TEST(DollRecord, BadCodesSayWhy) {
  std::mt19937 rng(3);
  const std::string code = app::dollCode(reachable(rng));
  // Each reason is searched for anywhere in the error, so a fragment is enough. substr(0, 10) and
  // substr(11) replace the character at index 10, which the message counts from one as 11. A space
  // would be hard to see in a message, so it is expected as \x20. The appended AAAA is made of
  // legal characters, so what refuses it is the checksum.
  struct Case {
    std::string code, reason;
  } cases[] = {
      {"", "the code is empty"},
      {code.substr(0, code.size() / 2), "mistyped"},
      {code.substr(0, 4), "too short"},
      {code + "AAAA", "mistyped"},
      {code.substr(0, 10) + "#" + code.substr(11),
       "character 11 ('#') is not part of any doll code"},
      {code.substr(0, 10) + "." + code.substr(11), "character 11 ('.')"},
      {code.substr(0, 10) + " " + code.substr(11), "character 11 (\\x20)"},
      {std::string(9000, 'A'), "longer than 8192"},
  };
  for (const auto& c : cases) {
    const app::DollRead r = app::readDollCode(c.code, counts());
    EXPECT_FALSE(r.doll) << c.code;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(DollRecord, ACodeOfTheRightShapeButAnUnreachableDollIsRefused) {
  // Valid checksums over dolls the rules refuse: the same reasons as for a record.
  doll::DollSnapshot brow = startDoll();
  // The three linked eye slots move together, so the variants agree and the one broken rule is the
  // brow: on 10 it must be hidden, but the start doll shows it.
  slot(brow, "Eye1").variant = slot(brow, "Eye2").variant = slot(brow, "Eye3").variant = 10;
  EXPECT_NE(
      app::readDollCode(app::dollCode(brow), counts()).error.find("Eyebrow: it must be hidden"),
      std::string::npos);
  doll::DollSnapshot far = startDoll();
  // The code can hold 14; it is the counts given to the reader that limit the slot to 12.
  slot(far, "Nose").variant = 14;
  EXPECT_EQ(app::readDollCode(app::dollCode(far), counts()).error,
            "Nose: variant 14 is out of range (1 to 12)");
}

// One fault per record: the text of a good record with one change.
struct RecordCase {
  // Goes into SCOPED_TRACE, so a failed check names its case.
  const char* name;
  std::string from, to;  // replaced once in the good record
  const char* reason;    // a part of the refusal
};

TEST(DollRecord, ARecordWithAnyFaultIsRefusedAsAWhole) {
  const std::string good = app::recordJson(startDoll());
  // Stops before the closing brace, so cases can replace the variant and tint together or add the
  // shown key after it. The spacing, the key order and the form 1.0 must match what recordJson
  // writes.
  const std::string noseTint = R"("Nose":{"variant":1,"tint":[1.0,1.0,1.0,1.0,0.0,0.0,0.0,0.0])";
  // If the writer changes its format, this stops the test and prints the new text, before the
  // cases that look for noseTint.
  ASSERT_NE(good.find(noseTint), std::string::npos) << good;
  // The first three cases replace the whole text, the others one place in it. 18446744073709551615
  // is the largest unsigned 64-bit number, so reading it as signed would turn it into -1; 1e999 is
  // too large for a double. The key given twice matters because a JSON parser commonly keeps one
  // of the two without a word.
  const RecordCase cases[] = {
      {"not_json", good, "{\"format\":", "does not parse"},
      {"cut_short", good, good.substr(0, good.size() / 2), "does not parse"},
      {"not_an_object", good, "[1,2,3]", "the record is a list, not an object"},
      {"other_format", "\"dollmaker-doll\"", "\"otherapp\"", "format is not \"dollmaker-doll\""},
      {"other_version", "\"version\":1", "\"version\":2",
       "the record is of version 2; this app reads version 1"},
      {"no_version", "\"version\":1,", "", "no version number"},
      {"version_fraction", "\"version\":1", "\"version\":1.0", "version 1.0 is not 1"},
      {"version_text", "\"version\":1", "\"version\":\"1\"", "version \"1\" is not 1"},
      {"key_twice_in_the_record", "\"version\":1", "\"version\":1,\"version\":1",
       "the key 'version' is given twice in the record"},
      {"key_twice_in_a_slot", "\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":2,\"variant\":1",
       "the key 'variant' is given twice in 'Nose'"},
      {"slot_twice", "\"slots\":{", "\"slots\":{" + noseTint + ",\"shown\":true},",
       "the key 'Nose' is given twice in 'slots'"},
      {"variant_past_64_bits_signed", "\"Nose\":{\"variant\":1",
       "\"Nose\":{\"variant\":18446744073709551615",
       "Nose: variant 18446744073709551615 is out of range"},
      {"tint_past_64_bits_signed", noseTint,
       R"("Nose":{"variant":1,"tint":[1,1,1,1,0,0,0,18446744073709551615])",
       "Nose: tint number 8 (18446744073709551615) is out of range"},
      {"variant_out_of_range", "\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":13",
       "Nose: variant 13 is out of range (1 to 12)"},
      {"variant_zero", "\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":0",
       "Nose: variant 0 is out of range"},
      {"variant_fraction", "\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":1.5",
       "Nose: the variant is a fraction"},
      {"variant_text", "\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":\"1\"",
       "Nose: the variant is text"},
      {"tint_seven", noseTint, R"("Nose":{"variant":1,"tint":[1,1,1,1,0,0,0])",
       "Nose: the tint has 7 numbers, not 8"},
      {"tint_nine", noseTint, R"("Nose":{"variant":1,"tint":[1,1,1,1,0,0,0,0,0])",
       "Nose: the tint has 9 numbers"},
      {"tint_not_a_list", noseTint, R"("Nose":{"variant":1,"tint":1)",
       "Nose: the tint is a number"},
      {"tint_text", noseTint, R"("Nose":{"variant":1,"tint":[1,"red",1,1,0,0,0,0])",
       "Nose: tint number 2 is text"},
      {"tint_null", noseTint, R"("Nose":{"variant":1,"tint":[1,null,1,1,0,0,0,0])",
       "Nose: tint number 2 is null"},
      {"tint_nan", noseTint, R"("Nose":{"variant":1,"tint":[1,NaN,1,1,0,0,0,0])", "does not parse"},
      {"tint_infinite", noseTint, R"("Nose":{"variant":1,"tint":[1,1e999,1,1,0,0,0,0])",
       "does not parse: number overflow"},
      {"tint_huge", noseTint, R"("Nose":{"variant":1,"tint":[1,1,1,1,0,0,0,5000])",
       "Nose: tint number 8 (5000) is out of range"},
      {"shown_number",
       "\"Nose\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,0.0,0.0,0.0,0.0],\"shown\":true",
       "\"Nose\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,0.0,0.0,0.0,0.0],\"shown\":1",
       "Nose: shown is a number"},
      {"unknown_slot", "\"slots\":{",
       "\"slots\":{\"Tail9\":{\"variant\":1,\"tint\":[1,1,1,1,0,0,0,0],\"shown\":true},",
       "unknown slot 'Tail9'"},
      {"watermark_is_no_slot", "\"slots\":{",
       "\"slots\":{\"Watermark\":{\"variant\":1,\"tint\":[1,1,1,1,0,0,0,0],\"shown\":true},",
       "unknown slot 'Watermark'"},
      {"missing_slot", noseTint + ",\"shown\":true},", "", "slot 'Nose' is missing"},
      {"unknown_slot_key", "\"Nose\":{", "\"Nose\":{\"sparkle\":1,",
       "unknown key 'sparkle' in slot Nose"},
      {"unknown_key", "\"version\":1,", "\"version\":1,\"author\":\"x\",",
       "unknown key 'author' in the record"},
      {"no_stacking", "\"stacking\":", "\"stackin\":", "unknown key 'stackin'"},
      {"stacking_unknown", "\"stacking\":{", "\"stacking\":{\"Nose\":true,",
       "unknown key 'Nose' in \"stacking\""},
      {"stacking_alone", "\"Hairtail2\":false", "\"Hairtail2\":true",
       "Hairtail2: its stacking goes with Hairtail1's"},
      {"linked_group_apart", "\"Mouth2\":{\"variant\":1", "\"Mouth2\":{\"variant\":3",
       "Mouth2: variant 3 differs from Mouth1's 1"},
      {"eyebrow_rule",
       "\"Eyebrow\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,-245.0,-245.0,-245.0,0.0],\"shown\":"
       "true",
       "\"Eyebrow\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,-245.0,-245.0,-245.0,0.0],\"shown\":"
       "false",
       "Eyebrow: it must be shown while Eye1 shows variant 1"},
      {"hair_apart",
       "\"Hairback2\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,0.0,0.0,0.0,0.0],\"shown\":true",
       "\"Hairback2\":{\"variant\":1,\"tint\":[1.0,1.0,1.0,1.0,0.0,0.0,0.0,0.0],\"shown\":false",
       "Hairback2: the hair is shown or hidden as a whole"},
      {"blank_disagrees", "\"blank\":false", "\"blank\":true",
       "the backdrop is blank but Background3 is shown"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so faults do not add up.
    std::string text = good;
    const auto at = text.find(c.from);
    // A text that is not found would leave the record good and the case without its fault, so it
    // stops the test.
    ASSERT_NE(at, std::string::npos);
    // Changes the first match, so each text must be long enough to hit the right place.
    // "Hairtail2":false can only be the stacking entry, since the slot of that name is followed by
    // an object.
    text.replace(at, c.from.size(), c.to);
    const app::DollRead r = app::readRecordJson(text, counts());
    EXPECT_FALSE(r.doll);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
  // The unchanged record opens, which shows that each refusal above came from the change.
  EXPECT_TRUE(app::readRecordJson(good, counts()).doll);
}

}  // namespace
