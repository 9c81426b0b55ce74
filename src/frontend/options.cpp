/*
 * Turns the command line into Options, or into a message that says what is wrong. parseOptions
 * walks the arguments once and stops at the first bad one; checkTogether then judges the
 * combinations, once everything has been read. An option given twice keeps its later value, while
 * files add up in `sources`. Numbers go through std::from_chars and count only when the whole text
 * was used, so "12px" and " 12" are refused. Nothing is printed here: the caller gets the text and
 * decides.
 */
#include "frontend/options.h"

#include "platform/text_safety.h"

#include <charconv>

namespace frontend {
namespace {

// The text is split at its first x: "800x600" gives 800 and 600, while "800x600x2" fails because
// "600x2" is not a number to its end. `w` may already be changed when `h` fails, so the values
// count only on true.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto num = [](std::string_view t, int& out) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // An empty half or a number too large for an int fails through `ec`; "-5" is read as a number
    // and then refused by the range.
    return ec == std::errc() && p == t.data() + t.size() && out >= 1 && out <= kMaxScreenSide;
  };
  return num(std::string_view(s).substr(0, x), w) && num(std::string_view(s).substr(x + 1), h);
}

// The options that take no value; false when `a` is none of them.
bool setFlag(const std::string& a, Options& o) {
  // The chain only picks the field, and null means that `a` is no flag, so parseOptions goes on to
  // the options with values.
  bool* flag = a == "--help" || a == "-h" ? &o.help
               : a == "--version"         ? &o.version
               : a == "--headless"        ? &o.headless
               : a == "--fullscreen"      ? &o.fullscreen
               : a == "--debug"           ? &o.debug
               : a == "--no-backdrop"     ? &o.noBackdrop
                                          : nullptr;
  if (flag) *flag = true;
  return flag != nullptr;
}

// --export OUT, --height N; the message of what is wrong, or empty.
template <class Value>
std::string parseExportOption(const std::string& a, Value& value, Options& o) {
  std::string v;
  // The caller passes just two names, so whatever is not --export is taken as --height. `value` is
  // the lambda of parseOptions, which also moves that loop past the value it reads.
  if (a == "--export") {
    if (!value(v) || v.empty()) return "--export needs a file name OUT.png, or a folder DIR/";
    o.exportTo = v;
  } else {
    if (!value(v)) return "--height needs a number of pixels";
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Reading must reach the end of the text: "640.5" stops at the dot and is refused rather than
    // cut to 640.
    if (ec != std::errc() || p != v.data() + v.size() || v.empty() || n < kMinExportHeight ||
        n > kMaxExportHeight)
      return "--height: " + platform::quote(v) + " is not a whole number from " +
             std::to_string(kMinExportHeight) + " to " + std::to_string(kMaxExportHeight);
    o.exportHeight = n;
  }
  return {};
}

// What the options say together (the first FILE is the picture to open); the message of what
// does not go together, or empty.
std::string checkTogether(Options& o) {
  // The first conflict found is the one reported: --monkey with --script is named before a missing
  // --headless.
  if (o.monkey && o.script) return "--monkey plays its own events: it cannot run with --script";
  if (o.monkey && !o.headless) return "--monkey runs headless only: add --headless";
  // Without --export a source is a picture to open in the editor, so there can be one at most, and
  // options that only shape an export are refused instead of being silently ignored.
  if (!o.exportTo) {
    if (o.exportHeight || o.noBackdrop) return "--height and --no-backdrop go with --export";
    if (o.sources.size() > 1)
      return "only one picture can be opened: " + platform::quote(o.sources[1]) + " is a second";
    if (!o.sources.empty()) o.openFile = o.sources[0];
    return {};
  }
  // From here on the run is an export: the sources stay in their list and `openFile` stays unset.
  if (o.script || o.monkey)
    return std::string("--export draws its pictures without a script: it cannot run with ") +
           (o.script ? "--script" : "--monkey");
  if (o.sources.empty()) return "--export needs a saved picture or a doll code to draw";
  return {};
}

}  // namespace

// The limits and defaults in this text are typed by hand, while the messages for --size and
// --height print the constants. A change of kMinExportHeight or kMaxExportHeight has to be made
// here as well.
std::string usage() {
  return "Usage: dollmaker [OPTION]... [FILE]\n"
         "  or:  dollmaker --export OUT.png [--height N] [--no-backdrop] SOURCE\n"
         "  or:  dollmaker --export DIR/ [--height N] [--no-backdrop] SOURCE...\n"
         "Dress up a doll, color it and save the picture. Without options it opens a window;\n"
         "with --headless it runs a script on a virtual clock, with no window. FILE, a picture\n"
         "the app saved, opens the editor with its doll instead of the start doll.\n"
         "\n"
         "  --size WxH        first window (or headless screen) size, default 1280x800,\n"
         "                    fitted into the screen with its shape kept\n"
         "  --fullscreen      start the window full screen\n"
         "  --headless        run without a window on a virtual clock until the script ends\n"
         "  --script FILE     run the commands of FILE (- reads standard input)\n"
         "  --seed N          seed of the random source\n"
         "  --ads MODE        ad and consent service: house (window default), none,\n"
         "                    scripted (headless default)\n"
         "  --data-dir DIR    where the consent record is kept (default: XDG data folder)\n"
         "  --pictures-dir DIR  where saved pictures go (default: Dollmaker in the XDG pictures "
         "folder)\n"
         "  --art FILE        the art file to load (default: the one installed with the app)\n"
         "  --monkey N        headless: play N random events, checking invariants after each\n"
         "  --debug           also write the debug log to standard error\n"
         "  --export OUT.png  write the doll of SOURCE (a saved picture or a doll code) to\n"
         "                    OUT.png without a window and exit; with a folder DIR/, one\n"
         "                    picture per SOURCE, named as saved pictures are. A taken name\n"
         "                    is never replaced: NAME-2.png, ... is written instead, and the\n"
         "                    name written is printed\n"
         "  --height N        height of the exported picture in pixels, 16 to 16384\n"
         "                    (default: the backdrop's height on the --size screen, 640)\n"
         "  --no-backdrop     export the doll alone on a transparent background, cropped\n"
         "                    to it with a small margin\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "  --                end of the options: what follows is a FILE (or the SOURCEs of\n"
         "                    --export), even \"-x.png\"\n"
         "\n"
         "Keys in the window (and for the script command key):\n"
         "  Ctrl+Z            undo the last change of the doll\n"
         "  Ctrl+Shift+Z, Ctrl+Y  redo it\n"
         "  Ctrl+S            save the picture, as the save button does\n"
         "  Escape            close the open box, else leave the zoom\n"
         "  Tab, Shift+Tab    move the focus through the buttons; the arrows move it that way,\n"
         "                    Home and End to the first and the last\n"
         "  Return, Space     tap the focused button\n"
         "  PageUp, PageDown  the item page before or after, where there is one\n"
         "  F11, Alt+Return   full screen on or off\n"
         "  Ctrl+C, Ctrl+V    copy the doll's code to the clipboard, apply a code from it\n"
         "  Ctrl+O            your saved dolls (the gallery); the last doll comes back there\n"
         "  Ctrl+Q            quit (a picture being saved is finished first)\n"
         "\n"
         "To quit, close the window. Ctrl+Q does the same.\n";
}

// After an error `options` still holds what was read up to that point, so `error` has to be looked
// at first. The default art file is stored before the loop, which lets --art replace it.
ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultArtFile) {
  ParseResult r;
  r.options.artFile = std::move(defaultArtFile);
  // Returns a copy of `r` with the message in it, so each refusal below is a single return.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After "--" every argument is a file (or an export's source), so a picture named "-x.png"
    // opens.
    if (optionsEnded || a == "--") {
      // Only the first "--" is dropped. A later one is a file name: "-- -- a" gives the sources
      // "--" and "a".
      if (optionsEnded) r.options.sources.push_back(a);
      optionsEnded = true;
      continue;
    }
    // Takes the next argument whatever it looks like, and advances `i` so that the loop does not
    // read it again: "--script --debug" names a script called "--debug". It is false only when no
    // argument is left.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // A flag does not end the parsing, not even --help: a bad argument after it is still an error.
    if (setFlag(a, r.options)) {
      continue;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs a value WxH");
      if (!parseSize(v, r.options.width, r.options.height))
        return fail("--size: " + platform::quote(v) + " is not WxH with whole numbers from 1 to " +
                    std::to_string(kMaxScreenSide));
    } else if (a == "--script") {
      if (!value(v)) return fail("--script needs a file name or -");
      r.options.script = v;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      // A number too large for the seed sets `ec` instead of wrapping round, so it is refused and
      // not turned into another seed.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), r.options.seed);
      if (ec != std::errc() || p != v.data() + v.size() || v.empty())
        return fail("--seed: " + platform::quote(v) +
                    " is not a whole number from 0 to 18446744073709551615");
      // Tells a chosen seed from the default one: runMonkey draws a fresh seed only while this is
      // false.
      r.options.seedGiven = true;
    } else if (a == "--ads") {
      if (!value(v)) return fail("--ads needs house, none or scripted");
      if (v == "house")
        r.options.ads = AdsMode::House;
      else if (v == "none")
        r.options.ads = AdsMode::None;
      else if (v == "scripted")
        r.options.ads = AdsMode::Scripted;
      else
        return fail("--ads: " + platform::quote(v) + " is not house, none or scripted");
    } else if (a == "--data-dir") {
      // An empty name is refused here because runMonkey takes any value as the user's choice and
      // then does not use its scratch folder.
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      r.options.dataDir = v;
    } else if (a == "--pictures-dir") {
      if (!value(v) || v.empty()) return fail("--pictures-dir needs a folder");
      r.options.picturesDir = v;
    } else if (a == "--art") {
      if (!value(v) || v.empty()) return fail("--art needs a file");
      r.options.artFile = v;
    } else if (a == "--monkey") {
      if (!value(v)) return fail("--monkey needs a number of events");
      long long n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Empty text fails through `ec`, and "1e6" stops at the e, so it is refused rather than read
      // as 1.
      if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 1'000'000'000)
        return fail("--monkey: " + platform::quote(v) +
                    " is not a whole number from 1 to 1000000000");
      r.options.monkey = n;
    } else if (a == "--export" || a == "--height") {
      // `value` is handed on so that the helper can consume the next argument from this loop.
      if (std::string e = parseExportOption(a, value, r.options); !e.empty()) return fail(e);
    } else if (!a.empty() && a[0] != '-') {
      // An empty argument and a lone "-" are not taken as files; both end as unknown options. The
      // dash has a meaning only as the value of --script.
      r.options.sources.push_back(a);
    } else {
      return fail("unknown option " + platform::quote(a) + " (see --help)");
    }
  }
  // This waits until the loop is over, so the order of the options does not matter: --headless may
  // come before or after --monkey.
  if (std::string e = checkTogether(r.options); !e.empty()) return fail(e);
  return r;
}

}  // namespace frontend
