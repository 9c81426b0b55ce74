#include "frontend/options.h"

#include "platform/text_safety.h"

#include <charconv>

namespace frontend {
namespace {

bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto num = [](std::string_view t, int& out) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && out >= 1 && out <= kMaxScreenSide;
  };
  return num(std::string_view(s).substr(0, x), w) && num(std::string_view(s).substr(x + 1), h);
}

}  // namespace

std::string usage() {
  return "Usage: dollmaker [OPTION]... [FILE]\n"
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
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "  --                end of the options: what follows is a FILE, even \"-x.png\"\n"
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
         "  Ctrl+Q            quit (a picture being saved is finished first)\n"
         "\n"
         "To quit, close the window. Ctrl+Q does the same.\n";
}

ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultArtFile) {
  ParseResult r;
  r.options.artFile = std::move(defaultArtFile);
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  bool optionsEnded = false;
  auto takeFile = [&](const std::string& a) {
    if (r.options.openFile) return false;
    r.options.openFile = a;
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After "--" every argument is a file, so a picture named "-x.png" opens.
    if (optionsEnded || a == "--") {
      if (optionsEnded && !takeFile(a))
        return fail("only one picture can be opened: " + platform::quote(a) + " is a second");
      optionsEnded = true;
      continue;
    }
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a == "--version") {
      r.options.version = true;
    } else if (a == "--headless") {
      r.options.headless = true;
    } else if (a == "--fullscreen") {
      r.options.fullscreen = true;
    } else if (a == "--debug") {
      r.options.debug = true;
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
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), r.options.seed);
      if (ec != std::errc() || p != v.data() + v.size() || v.empty())
        return fail("--seed: " + platform::quote(v) +
                    " is not a whole number from 0 to 18446744073709551615");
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
      if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 1'000'000'000)
        return fail("--monkey: " + platform::quote(v) +
                    " is not a whole number from 1 to 1000000000");
      r.options.monkey = n;
    } else if (!a.empty() && a[0] != '-') {
      if (!takeFile(a))
        return fail("only one picture can be opened: " + platform::quote(a) + " is a second");
    } else {
      return fail("unknown option " + platform::quote(a) + " (see --help)");
    }
  }
  if (r.options.monkey && r.options.script)
    return fail("--monkey plays its own events: it cannot run with --script");
  if (r.options.monkey && !r.options.headless)
    return fail("--monkey runs headless only: add --headless");
  return r;
}

}  // namespace frontend
