// The keys through the real program's `key` command, which takes the same way as a key of the
// window: what each key does, where it does nothing, the focus order and its trap in a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "run_app.h"

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// The last `get` of a field and the last `dump` of a node in a run.
struct Last {
  // Keys are bare names. A field's value stays raw JSON text, so a string keeps its quotes and the
  // table has to expect focus="areyousureboxno" with quotes but focus=null without.
  std::map<std::string, std::string> fields, dumps;
  // Lines are read in output order and a later one overwrites an earlier one of the same name, so
  // the maps end up holding the final state. A test that compares two dumps of one node must
  // collect them itself.
  explicit Last(const AppRun& r) {
    for (const auto& l : r.lines) {
      // The prefix is 10 characters long, so the name starts at index 10 and runs to the next
      // quote.
      if (l.rfind("{\"field\":\"", 0) == 0) {
        const auto end = l.find('"', 10);
        // The text "value": has 8 characters; what follows it still ends in the closing brace of
        // the line. For a value of 2 this gives 2} and the pop_back below leaves 2.
        fields[l.substr(10, end - 10)] = l.substr(l.find("\"value\":") + 8, std::string::npos);
        fields[l.substr(10, end - 10)].pop_back();
      } else if (l.rfind("{\"node\":\"", 0) == 0) {
        // Here the prefix has 9 characters. The whole line is kept, so that shown() and page() can
        // look for different parts of it.
        dumps[l.substr(9, l.find('"', 9) - 9)] = l;
      }
    }
  }
  // A node without a dump counts as not shown, just like one whose dump does not say visible true.
  bool shown(const std::string& node) const {
    auto it = dumps.find(node);
    return it != dumps.end() && it->second.find("\"visible\":true") != std::string::npos;
  }
  // Gives -1 for a node that was not dumped, which matches none of the pages the table expects, as
  // those start at 1.
  int page(const std::string& node) const {
    auto it = dumps.find(node);
    return it == dumps.end() ? -1 : static_cast<int>(jsonField(it->second, "page"));
  }
};

// Counts the direct entries of the folder, without going into subfolders. The error_code overload
// makes a missing folder a plain false rather than an exception, so a run that saved no picture
// gives 0.
int filesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// One row of the table. The name serves both as the test's name and as part of its scratch
// folder's name, so it has to be unique and made of letters, digits and underscores, as gtest
// demands.
struct KeyCase {
  const char* name;
  // Width x height as --size takes it. At 1280x800 many buttons go by names ending in landscape,
  // so the script and the expectations of a row must fit its size.
  const char* size;
  const char* script;  // after reaching the editor
  // Expectations on the end state: "field=value", "Node shown", "Node hidden", "Node page N",
  // "files N".
  std::vector<std::string> expect;
};

class EachKey : public ::testing::TestWithParam<KeyCase> {};

// The expectations drive the run as well as the checks: they are first turned into get and dump
// commands that follow the script, then compared with what those commands printed.
// "historySteps=1" becomes "get historySteps" and "Nose page 3" becomes "dump Nose".
TEST_P(EachKey, DoesWhatItsButtonDoes) {
  const KeyCase& c = GetParam();
  auto dir = scratchDir(std::string("keys-") + c.name);
  std::string tail;
  for (const auto& e : c.expect) {
    // The test for = has to come first, because a field expectation has no space to split at. A
    // "files" expectation adds no command, since the pictures are counted on disk after the run.
    if (auto eq = e.find('='); eq != std::string::npos)
      tail += "get " + e.substr(0, eq) + "\n";
    else if (e.rfind("files ", 0) != 0)
      tail += "dump " + e.substr(0, e.find(' ')) + "\n";
  }
  // The tail goes last, so the state is read after the final key of the script has done its work.
  auto r = runApp(std::string(kToEditor) + c.script + tail, std::string("--size ") + c.size, dir);
  // A failed run stops the test here; its missing output would otherwise make the at() below
  // throw.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const Last last(r);
  for (const auto& e : c.expect) {
    if (auto eq = e.find('='); eq != std::string::npos) {
      // Both sides are JSON text, so the comparison is exact down to the quotes: null is the word
      // null and not an empty string.
      EXPECT_EQ(last.fields.at(e.substr(0, eq)), e.substr(eq + 1)) << e;
      continue;
    }
    // Splits at the first space: "Nose page 3" gives "Nose" and "page 3". The word page and its
    // space take five characters, so substr(5) further down leaves "3" for stoi.
    const std::string what = e.substr(0, e.find(' ')), how = e.substr(e.find(' ') + 1);
    if (what == "files")
      EXPECT_EQ(filesIn(dir / "pictures"), std::stoi(how)) << e;
    else if (how == "shown")
      EXPECT_TRUE(last.shown(what)) << e;
    else if (how == "hidden")
      EXPECT_FALSE(last.shown(what)) << e;
    else
      EXPECT_EQ(last.page(what), std::stoi(how.substr(5))) << e;
  }
  // A failed ASSERT returns before this point, which leaves the run's folder in place to be looked
  // at.
  std::filesystem::remove_all(dir);
}

// In the first row two taps make two steps, nose 3 and then nose 4. One undo leaves one step, page
// 3 and something to redo. The rows for Escape fix an order: an open box closes first and the zoom
// stays at 2, and with no box open Escape brings the zoom back to 1. Rows that save wait 1 before
// the end, so that the picture or the permission box is there to be checked. The lambda at the end
// names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, EachKey,
    ::testing::Values(
        KeyCase{"ctrl_z_undoes",
                "540x960",
                "tap Nosebutton3\ntap Nosebutton4\nkey ctrl+z\n",
                {"historySteps=1", "canRedo=true", "Nose page 3"}},
        KeyCase{"ctrl_shift_z_redoes",
                "540x960",
                "tap Nosebutton3\nkey ctrl+z\nkey ctrl+shift+z\n",
                {"historySteps=1", "canRedo=false", "Nose page 3"}},
        KeyCase{"ctrl_y_redoes_wide",
                "1280x800",
                "tap Nosebutton3\nkey ctrl+z\nkey ctrl+y\n",
                {"historySteps=1", "Nose page 3"}},
        KeyCase{"ctrl_z_at_the_start_does_nothing",
                "540x960",
                "key ctrl+z\nkey ctrl+y\n",
                {"historySteps=0", "canRedo=false"}},
        KeyCase{"ctrl_z_while_zoomed",
                "1280x800",
                "tap Nosebutton3\ntap zoombuttonlandscape\nkey ctrl+z\n",
                {"historySteps=0", "zoomstate=2", "Nose page 1"}},
        KeyCase{"letters_alone_do_nothing",
                "540x960",
                "tap Nosebutton3\nkey z\nkey shift+z\nkey alt+z\n",
                {"historySteps=1"}},
        KeyCase{"ctrl_s_saves", "540x960", "key ctrl+s\nwait 1\n", {"files 1", "checkMark shown"}},
        KeyCase{"ctrl_s_saves_wide",
                "1280x800",
                "key ctrl+s\nwait 1\n",
                {"files 1", "checkMarklandscape shown"}},
        KeyCase{"ctrl_s_asks_as_the_button_does",
                "540x960",
                "permission deny\nkey ctrl+s\nwait 1\n",
                {"files 0", "dialogBox shown"}},
        KeyCase{"ctrl_s_while_zoomed_does_nothing",
                "540x960",
                "tap zoombutton\nkey ctrl+s\nwait 1\n",
                {"files 0", "dialogBox hidden", "zoomstate=2"}},
        KeyCase{"escape_answers_the_box_no",
                "540x960",
                "tap Clearbutton\nkey escape\n",
                {"areyousurebox hidden", "Bodyextra1 page 2", "historySteps=0", "zoomstate=1"}},
        KeyCase{"escape_closes_the_box_before_the_zoom",
                "540x960",
                "tap zoombutton\ntap Randomitembutton\nkey escape\n",
                {"areyousurebox hidden", "zoomstate=2"}},
        KeyCase{
            "escape_hides_the_permission_box",
            "540x960",
            "permission deny\ntap Savepicbutton\nwait 1\npermission grant\nkey escape\nwait 1\n",
            {"dialogBox hidden", "files 0"}},
        KeyCase{
            "escape_leaves_the_zoom",
            "1280x800",
            "tap zoombuttonlandscape\nkey escape\n",
            {"zoomstate=1", "Savepicbuttonlandscape shown", "Savepicbuttonlandscapefalse hidden"}},
        KeyCase{"escape_with_nothing_open",
                "540x960",
                "key escape\n",
                {"zoomstate=1", "historySteps=0", "Panels2 page 1"}},
        KeyCase{"pagedown_and_pageup_flip",
                "540x960",
                "key pagedown\nkey pagedown\nkey pagedown\nkey pageup\n",
                {"Category1Flipper page 2"}},
        KeyCase{"pagedown_on_a_page_without_flipper",
                "540x960",
                "tap Panelsbutton4\nkey pagedown\n",
                {"Panels2 page 4", "BonusItemPage shown"}},
        KeyCase{"pagedown_under_the_colour_panel",
                "540x960",
                "tap Gotocolors\nkey pagedown\n",
                {"Category1Flipper page 1"}},
        KeyCase{"pagedown_wide",
                "1280x800",
                "tap Panelsbuttonlandscape3\nkey pagedown\nkey pagedown\n",
                {"Category3Flipper page 3"}},
        KeyCase{"f11_and_alt_return_are_the_window_s",
                "540x960",
                "key f11\nkey alt+return\n",
                {"historySteps=0", "focus=null"}},
        // Behind a box undo and redo do nothing, by button or key; the box takes the focus.
        KeyCase{"undo_behind_the_box_does_nothing_wide",
                "1280x800",
                "tap Nosebutton3\ntap Clearbuttonlandscape\ntap Undobuttonlandscape\n"
                "key ctrl+z\n",
                {"historySteps=1", "Nose page 3", "areyousurebox shown"}},
        KeyCase{"undo_behind_the_box_does_nothing",
                "540x960",
                "tap Nosebutton3\ntap Clearbutton\nkey ctrl+z\n",
                {"historySteps=1", "Nose page 3", "focus=\"areyousureboxno\""}},
        KeyCase{"redo_behind_the_box_does_nothing",
                "540x960",
                "tap Nosebutton3\nkey ctrl+z\ntap Randomitembutton\nkey ctrl+y\nkey ctrl+shift+z\n",
                {"historySteps=0", "canRedo=true", "Nose page 1"}},
        KeyCase{"redo_behind_the_permission_box_does_nothing",
                "540x960",
                "tap Nosebutton3\nkey ctrl+z\npermission deny\ntap Savepicbutton\nwait 1\n"
                "key ctrl+y\n",
                {"historySteps=0", "Nose page 1", "dialogBox shown", "focus=\"dialogBoxClose\""}},
        KeyCase{"undo_again_once_the_box_is_answered",
                "540x960",
                "tap Nosebutton3\ntap Clearbutton\nkey escape\nkey ctrl+z\n",
                {"historySteps=0", "Nose page 1", "focus=null"}},
        KeyCase{"a_tap_takes_the_focus_away",
                "540x960",
                "key tab\ntap Nosebutton2\n",
                {"focus=null", "Nose page 2"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The consent question is never answered by a key.
TEST(Keys, EscapeLeavesTheConsentQuestion) {
  // This run does not use kToEditor, because that script answers the very question that has to
  // stay open here.
  auto dir = scratchDir("keys-consent");
  // Escape might close the menu, and Return or Space might tap a focused answer, so all three are
  // tried before the state is read.
  auto r = runApp(
      "ads consent required\nkey escape\nkey return\nkey space\ndump GDPR_Menu\nget "
      "consentPicked\n",
      "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const Last last(r);
  EXPECT_TRUE(last.shown("GDPR_Menu"));
  // null means that no answer was stored; a menu that is still shown would not prove that by
  // itself.
  EXPECT_EQ(last.fields.at("consentPicked"), "null");
  std::filesystem::remove_all(dir);
}

// Ctrl+Q ends the run where it stands: what follows is not run, the saved picture is whole.
TEST(Keys, CtrlQQuits) {
  auto dir = scratchDir("keys-quit");
  // The get after ctrl+q is bait: its output would appear only if the script went on after the
  // quit.
  auto r =
      runApp(std::string(kToEditor) + "tap Savepicbutton\nwait 1\nkey ctrl+q\nget historySteps\n",
             "--size 540x960", dir);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  // An empty result means that no line with this prefix was printed.
  EXPECT_EQ(r.line("{\"field\":\"historySteps\""), "");
  EXPECT_EQ(filesIn(dir / "pictures"), 1);
  std::filesystem::remove_all(dir);
}

TEST(Keys, UnknownKeysFailTheLine) {
  // The line is appended right after kToEditor and the error is what the program should print for
  // it. The rows tell two failures apart: a key that cannot be understood, and a wrong number of
  // words, which gets the usage text.
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {{"key banana", "script:5: unknown key 'banana'"},
               {"key ctrl+", "script:5: unknown key 'ctrl+'"},
               {"key shift+shift+a", "script:5: unknown key 'shift+shift+a'"},
               {"key super+a", "script:5: unknown key 'super+a'"},
               {"key f12", "script:5: unknown key 'f12'"},
               {"key", "script:5: usage: key [ctrl+][shift+][alt+]NAME"},
               {"key a b", "script:5: usage: key [ctrl+][shift+][alt+]NAME"}};
  for (const auto& c : cases) {
    auto dir = scratchDir("keys-bad");
    auto r = runApp(std::string(kToEditor) + c.line + "\n", "--size 540x960", dir);
    // A bad script line ends the run with exit code 2, unlike the 0 of a normal end or of ctrl+q.
    EXPECT_EQ(r.exitCode, 2) << c.line;
    // The last line of standard error (debug lines come before it).
    const std::string err = std::string(c.error) + "\n";
    EXPECT_TRUE(r.errors.size() >= err.size() && r.errors.ends_with(err)) << r.errors;
    std::filesystem::remove_all(dir);
  }
  // Names are taken in any case, modifiers in any order.
  auto dir = scratchDir("keys-case");
  // The tap makes one step, the redo finds nothing to redo and the undo takes the step back, so
  // the count is 0. A spelling that was refused would end the run with an error instead.
  auto r = runApp(
      std::string(kToEditor) + "tap Nosebutton3\nkey Shift+CTRL+Z\nkey ctrl+Z\nget historySteps\n",
      "--size 540x960", dir);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("historySteps", "0")));
  std::filesystem::remove_all(dir);
}

// The order Tab takes through the editor, as a run reports it.
std::vector<std::string> tabOrder(const std::string& size, const std::string& before = "",
                                  int presses = 160, const char* key = "tab") {
  // The commands in before run once, after the editor is reached and ahead of the first key press,
  // for example to open a box.
  std::string script = std::string(kToEditor) + before;
  // A get follows each press, so entry i of the result is the focus after i + 1 presses. To find a
  // full round, presses must be larger than the number of buttons in it.
  for (int i = 0; i < presses; ++i) script += std::string("key ") + key + "\nget focus\n";
  auto dir = scratchDir("keys-order");
  auto r = runApp(script, "--size " + size, dir);
  // The output is already in memory, so the folder can go now. The exit code is not looked at: a
  // run that breaks off gives a shorter list, which callers notice by its size or by a name they
  // cannot find.
  std::filesystem::remove_all(dir);
  std::vector<std::string> order;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"focus\"", 0) == 0) {
      // Drops the closing brace but keeps the quotes, so the entries can be compared directly with
      // quoted names; no focus at all comes out as null.
      const auto v = l.substr(l.find("\"value\":") + 8);
      order.push_back(v.substr(0, v.size() - 1));
    }
  return order;
}

// Takes the bare name and adds the quotes that tabOrder leaves on its entries. Gives the first
// position, or -1 when the name is not there, which is how the tests below check that a button is
// left out.
std::ptrdiff_t at(const std::vector<std::string>& v, const std::string& name) {
  auto it = std::find(v.begin(), v.end(), "\"" + name + "\"");
  return it == v.end() ? -1 : it - v.begin();
}

// Nothing here fixes the number of buttons. The round is measured as the distance from the first
// name to its next appearance, and the other checks work on that one round.
TEST(Focus, TabGoesRoundTheButtonsInReadingOrder) {
  for (const char* size : {"540x960", "1280x800"}) {
    const bool wide = std::string(size) == "1280x800";
    const auto order = tabOrder(size);
    // The search below starts at begin() + 1 and reads front(), so it needs at least one entry.
    ASSERT_FALSE(order.empty()) << size;
    // Round and round: the sequence repeats with one period holding each button once.
    const std::ptrdiff_t period =
        std::find(order.begin() + 1, order.end(), order.front()) - order.begin();
    // When the first name does not come again, find returns end() and the period equals the size
    // of the list, which this catches.
    ASSERT_LT(period, static_cast<std::ptrdiff_t>(order.size()))
        << size << ": Tab never came round";
    // A sorted copy puts equal names side by side for adjacent_find; the order itself is needed
    // unsorted below.
    std::vector<std::string> once(order.begin(), order.begin() + period);
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::adjacent_find(once.begin(), once.end()), once.end())
        << size << ": a button twice";
    // Compares each entry with the one a full round earlier. With a period of 50, entry 50 must
    // equal entry 0 and entry 51 entry 1.
    for (std::ptrdiff_t i = period; i < static_cast<std::ptrdiff_t>(order.size()); ++i)
      EXPECT_EQ(order[i], order[i - period]) << size;
    // The first round in the order Tab took it, so that positions in it can be compared.
    const std::vector<std::string> cycle(order.begin(), order.begin() + period);
    // Top left first; a row left to right; rows from the top down.
    EXPECT_EQ(cycle.front(), wide ? "\"Panelsbuttonlandscape1\"" : "\"Panelsbutton1\"") << size;
    // Compares neighbours, 1 with 2 up to 4 with 5, which puts the whole nose row in order.
    for (int k = 1; k < 5; ++k)
      EXPECT_LT(at(cycle, "Nosebutton" + std::to_string(k)),
                at(cycle, "Nosebutton" + std::to_string(k + 1)))
          << size;
    EXPECT_LT(at(cycle, "Nosebutton5"), at(cycle, "Mouthbutton1")) << size;
    // The dice belongs to the nose row, so Tab has to reach it before the first button of the
    // mouth row.
    EXPECT_LT(at(cycle, "Cat1random1"), at(cycle, "Mouthbutton1"))
        << size << ": the row's dice at its end";
    const std::string clear = wide ? "Clearbuttonlandscape" : "Clearbutton";
    // The clear button of this layout must be in the round, while the list below demands that the
    // other layout's is not.
    EXPECT_GE(at(cycle, clear), 0) << size;
    // What cannot be tapped now is left out: the disabled looks, the covered item pages, the
    // hidden tool bar.
    for (const char* absent :
         {"Undobuttonfalse", "Undobuttonlandscapefalse", "Redobuttonfalse", "Savepicbuttonfalse",
          wide ? "Clearbutton" : "Clearbuttonlandscape", "areyousureboxyes", "okaybtn"})
      EXPECT_EQ(at(cycle, absent), -1) << size << ": " << absent;
    // Shift+Tab goes the same way backwards, starting from the last.
    const auto back = tabOrder(size, "", static_cast<int>(period), "shift+tab");
    ASSERT_EQ(static_cast<std::ptrdiff_t>(back.size()), period) << size;
    // The reversed view starts at the last of the 160 entries, so it skips size - period of them
    // to begin at the end of the first round. With a period of 50 it skips 110 and starts at entry
    // 49, then runs down to entry 0.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), order.rbegin() + (order.size() - period)))
        << size;
  }
}

// Seven presses go round a box of three buttons twice and one further, and round a box of two more
// often still. The distinct names must then be exactly the box's buttons: one missing or one from
// behind the box fails.
TEST(Focus, StaysInsideAnOpenBox) {
  // The first script opens the question of the clear button, the second the box for a refused
  // permission, which needs the short wait after the save.
  for (const char* before : {"tap Clearbutton\n", "permission deny\ntap Savepicbutton\nwait 1\n"}) {
    const auto order = tabOrder("540x960", before, 7);
    ASSERT_EQ(order.size(), 7u);
    std::vector<std::string> names(order.begin(), order.end());
    std::sort(names.begin(), names.end());
    // unique only drops equal neighbours, hence the sort before it. The expected lists are in
    // sorted order for the same reason.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::vector<std::string> confirm = {"\"areyousureboxno\"", "\"areyousureboxyes\"",
                                              "\"dontshowagain\""};
    if (std::string(before).find("Clear") != std::string::npos)
      EXPECT_EQ(names, confirm);
    else
      EXPECT_EQ(names, (std::vector<std::string>{"\"dialogBoxClose\"", "\"okaybtn\""}));
  }
}

// Return and Space tap the focused button; the arrows move to the nearest button that way.
TEST(Focus, ReturnSpaceAndArrows) {
  // A first run finds out how many presses lead to the nose row, so the test does not depend on
  // the number of tabs before it.
  const auto order = tabOrder("540x960", "", 80);
  const std::ptrdiff_t nose1 = at(order, "Nosebutton1");
  ASSERT_GE(nose1, 0);
  std::string tabs;
  // The bound is inclusive because entry 0 is the focus after one press: a button at index 7 takes
  // eight.
  for (std::ptrdiff_t i = 0; i <= nose1; ++i) tabs += "key tab\n";
  auto dir = scratchDir("keys-arrows");
  // From Nosebutton1 two steps right reach button 3, and Return puts on nose 3. One step left
  // reaches button 2, and Space puts on nose 2. Down and up go to the mouth row and back, End and
  // Home to the last and the first button.
  auto r = runApp(
      std::string(kToEditor) + tabs +
          "get focus\nkey right\nkey right\nget focus\nkey return\ndump Nose\n"
          "key left\nget focus\nkey space\ndump Nose\nkey down\nget focus\nkey up\nget focus\n"
          "key end\nget focus\nkey home\nget focus\nget historySteps\n",
      "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> focus, nose;
  // Focus lines and nose dumps are mixed in the output; split into two lists, each keeps its order
  // and can be checked by index.
  for (const auto& o : r.outputs()) {
    if (o.rfind("{\"field\":\"focus\"", 0) == 0) focus.push_back(o);
    if (o.rfind("{\"node\":\"Nose\"", 0) == 0) nose.push_back(o);
  }
  ASSERT_EQ(focus.size(), 7u);
  EXPECT_EQ(focus[0], field("focus", "\"Nosebutton1\""));
  EXPECT_EQ(focus[1], field("focus", "\"Nosebutton3\""));
  EXPECT_EQ(focus[2], field("focus", "\"Nosebutton2\""));
  // Only the start of the name is compared, so any mouth button will do as the nearest one below.
  EXPECT_EQ(focus[3].rfind("{\"field\":\"focus\",\"value\":\"Mouthbutton", 0), 0u)
      << focus[3] << ": the row below";
  EXPECT_EQ(focus[4], field("focus", "\"Nosebutton2\""));
  EXPECT_EQ(focus[5], field("focus", "\"Gallerybutton\"")) << "the last: the tool bar's last";
  EXPECT_EQ(focus[6], field("focus", order.front()));
  ASSERT_EQ(nose.size(), 2u);
  EXPECT_EQ(jsonField(nose[0], "page"), 3);
  EXPECT_EQ(jsonField(nose[1], "page"), 2);
  // Return and Space each made one step; moving the focus made none.
  EXPECT_TRUE(r.has(field("historySteps", "2")));
  std::filesystem::remove_all(dir);
}

// The group a focused button belongs to, by its name.
int groupOf(const std::string& quoted, bool wide) {
  // Takes off the quotes that tabOrder keeps; the argument has to carry both of them.
  const std::string n = quoted.substr(1, quoted.size() - 2);
  if (n.rfind("Panelsbutton", 0) == 0 || n.rfind("Categorylock", 0) == 0) return 0;
  // The tools must be tested before the colours: Randomcolorbutton also starts with Randomcolor,
  // and in the wide layout the next test would put it into group 3 instead of 2. Matching the
  // start of the name covers the landscape names too.
  for (const char* tool : {"Clearbutton", "Randomitembutton", "Randomcolorbutton", "zoombutton",
                           "Savepicbutton", "Undobutton", "Redobutton", "Gallerybutton"})
    if (n.rfind(tool, 0) == 0) return 2;
  // In the wide layout the colour panel is a group of its own after the tool bar; otherwise its
  // buttons count with the page.
  if (n.rfind("Color", 0) == 0 || n.rfind("Randomcolor", 0) == 0 || n == "Gotoitems" ||
      n.rfind("Customcolorbutton", 0) == 0 || n.find("colorselect") != std::string::npos ||
      n.rfind("Hidesecond", 0) == 0)
    return wide ? 3 : 1;
  // Whatever has no name known above counts as part of the page, so a new tool button must be
  // added to the list to be sorted rightly.
  return 1;
}

// Tab goes one group after another: the tab bar, the page, the tool bar, the colour panel;
// F6 and Shift+F6 jump from group to group.
TEST(Focus, TabGoesGroupByGroupAndF6Jumps) {
  for (const char* size : {"540x960", "1280x800", "680x1000"}) {
    const bool wide = std::string(size) == "1280x800";
    const auto order = tabOrder(size, "", 120);
    ASSERT_FALSE(order.empty()) << size;
    const std::ptrdiff_t period =
        std::find(order.begin() + 1, order.end(), order.front()) - order.begin();
    ASSERT_LT(period, static_cast<std::ptrdiff_t>(order.size())) << size;
    std::vector<int> groups;
    // Neighbours of one group are folded into a single entry. Going 0, 0, 1, 1, 2 gives {0, 1, 2},
    // while a jump back such as 0, 1, 2, 1 leaves a fourth entry and fails.
    for (std::ptrdiff_t i = 0; i < period; ++i) {
      const int g = groupOf(order[static_cast<std::size_t>(i)], wide);
      if (groups.empty() || groups.back() != g) groups.push_back(g);
    }
    // Each group once, in order: no zigzag between the bars.
    EXPECT_EQ(groups, wide ? (std::vector<int>{0, 1, 2, 3}) : (std::vector<int>{0, 1, 2})) << size;

    // Five presses are one round and the start of the next in the wide layout, 0, 1, 2, 3, 0. With
    // three groups the round closes one press earlier, which is why the index checked below is 4
    // or 3.
    const auto jumps = tabOrder(size, "", 5, "f6");
    ASSERT_EQ(jumps.size(), 5u) << size;
    EXPECT_EQ(jumps[0], order.front()) << size << ": F6 first goes to the tab bar";
    // F6 should land on the same button that Tab meets first in the page, so that one is looked up
    // in the Tab order.
    const auto firstOfPage = std::find_if(order.begin(), order.end(),
                                          [&](const auto& b) { return groupOf(b, wide) == 1; });
    ASSERT_NE(firstOfPage, order.end()) << size;
    EXPECT_EQ(jumps[1], *firstOfPage) << size << ": then the page";
    EXPECT_EQ(groupOf(jumps[2], wide), 2) << size << ": then the tool bar";
    EXPECT_EQ(jumps[wide ? 4 : 3], order.front()) << size << ": and round";
    // One F6 first puts the focus on the tab bar. Shift+F6 from there has to wrap round to the
    // last group, which is 3 or 2 by layout.
    const auto back = tabOrder(size, "key f6\n", 2, "shift+f6");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(groupOf(back[0], wide), wide ? 3 : 2) << size << ": Shift+F6 goes back round";
  }
}

// The focus stays on the control that was pressed, or its replacement after a page change;
// Escape closes the colour panel where it lies over the item pages.
TEST(Focus, StaysOnThePressedControlAndEscapeClosesTheColourPanel) {
  // The page's next arrow: the focus stays with the flipper's arrows after the page changes.
  const auto order = tabOrder("540x960", "", 60);
  const std::ptrdiff_t next = at(order, "Category1button1");
  ASSERT_GE(next, 0);
  std::string tabs;
  for (std::ptrdiff_t i = 0; i <= next; ++i) tabs += "key tab\n";
  auto dir = scratchDir("keys-stay");
  // Return on the arrow turns the page from 1 to 2. The focus is read straight after that, and
  // once more after another Tab.
  auto r = runApp(std::string(kToEditor) + tabs +
                      "key return\nget focus\ndump Category1Flipper\nkey tab\nget focus\n",
                  "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  Last last(r);
  EXPECT_EQ(last.page("Category1Flipper"), 2);
  std::vector<std::string> focus;
  for (const auto& o : r.outputs())
    if (o.rfind("{\"field\":\"focus\"", 0) == 0) focus.push_back(o);
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_NE(focus[0], field("focus", "null")) << "the ring was lost";
  // Without a focus Tab would begin at the first button of the round, so any other place shows
  // that it went on from where it was.
  EXPECT_NE(focus[1], field("focus", order.front())) << "Tab started again at the first tab";

  // The colour button: the focus goes into the colour panel near it, not to a far family;
  // Escape closes the panel.
  const std::ptrdiff_t colours = at(order, "Gotocolors");
  ASSERT_GE(colours, 0);
  tabs.clear();
  for (std::ptrdiff_t i = 0; i <= colours; ++i) tabs += "key tab\n";
  // The second run uses the same folder, so what the first one left there is cleared away to give
  // it a fresh start.
  std::filesystem::remove_all(dir);
  r = runApp(std::string(kToEditor) + tabs +
                 "key return\nget focus\ndump Panels2color\nkey escape\ndump Panels2color\n",
             "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("focus", "\"Gotoitems\""))) << "the focus is not by the colour button";
  // One entry for each dump, in order: open after Return, closed after Escape. Last would keep
  // just the second.
  std::vector<bool> panel;
  for (const auto& o : r.outputs())
    if (o.rfind("{\"node\":\"Panels2color\"", 0) == 0)
      panel.push_back(o.find("\"visible\":true") != std::string::npos);
  EXPECT_EQ(panel, (std::vector<bool>{true, false}));
  std::filesystem::remove_all(dir);
}

// Escape closes the full-screen house ad on the way into the editor, as its close button does.
TEST(Keys, EscapeClosesTheHouseAd) {
  auto dir = scratchDir("keys-house-ad");
  // Here the consent is given rather than refused as in kToEditor, and --ads house supplies the
  // ad. The long wait after the start button lets it come up before the first dump.
  auto r = runApp(
      "wait 500\ntap optIn_Btn\ntap Firstbutton\nwait 1500\ndump HouseInterstitial\n"
      "key escape\nwait 100\ndump HouseInterstitial\ndump Background\n",
      "--size 540x960 --ads house", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> ad;
  for (const auto& o : r.outputs())
    if (o.rfind("{\"node\":\"HouseInterstitial\"", 0) == 0) ad.push_back(o);
  ASSERT_EQ(ad.size(), 2u);
  // Makes sure that the ad was really open; otherwise the check after Escape would pass with
  // nothing to close.
  EXPECT_NE(ad[0].find("\"visible\":true"), std::string::npos) << "no house ad to close";
  EXPECT_EQ(ad[1].find("\"visible\":true"), std::string::npos) << "Escape left the ad open";
  Last last(r);
  EXPECT_TRUE(last.shown("Background")) << "the editor is not shown after the ad";
  std::filesystem::remove_all(dir);
}

}  // namespace
