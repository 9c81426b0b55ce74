/*
 * Carries out script commands, one per call, against a running app. The verb is looked up in a
 * static table, its argument count is checked, and the matching member then acts on the host or
 * writes one line of JSON, flushed at once. Commands that name a node resolve it through findNode;
 * touches by name also need a point where the stage really picks that node. A command that cannot
 * be carried out throws a ScriptError with its line, while refused files, codes and exports are
 * ordinary answers. Only the wait command returns a value, its milliseconds.
 */
#include "frontend/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <tuple>

#include "app/keys/key_combo.h"
#include "frontend/app_host.h"
#include "frontend/script_fields.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "platform/text_safety.h"
#include "render/renderer.h"

namespace frontend {
namespace {

// Does not return, so callers may use a pointer or an optional right after the check that calls
// this.
[[noreturn]] void fail(const ScriptCommand& c, std::string msg) {
  throw ScriptError{c.line, std::move(msg)};
}

// The whole string has to parse: 12px leaves characters over and is refused. from_chars also reads
// inf and nan, which the isfinite test keeps out of coordinates and draws.
double number(const ScriptCommand& c, const std::string& s, const char* what) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    fail(c, std::string(what) + " " + platform::quote(s) + " is not a number");
  return v;
}

// Both limits are included, and a number too large for long long gets the same message as one out
// of range. The resize and export commands cast the result to int, so their limits must stay
// within int.
long long whole(const ScriptCommand& c, const std::string& s, const char* what, long long lo,
                long long hi) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
    fail(c, std::string(what) + " " + platform::quote(s) + " is not a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// A button counts as reached only if the picked node's button ancestor is that very button. Any
// other node is reached when the picked node is the node itself or lies anywhere below it.
bool reaches(engine::Stage& stage, engine::Node* target, double x, double y) {
  engine::Node* hit = stage.pick(x, y);
  if (!hit) return false;
  if (target->isButton()) return hit->buttonAncestor() == target;
  for (engine::Node* p = hit; p; p = p->parent())
    if (p == target) return true;
  return false;
}

// Climbs to the topmost parent and compares it with the stage's root, so a node in no container
// gives false. n must not be null.
bool onStage(engine::Stage& stage, const engine::Node* n) {
  while (n->parent()) n = n->parent();
  return n == &stage.root();
}

}  // namespace

// A node by the name scripts use: a node of the scene, a hidden picker (in no container), or
// swatch i of a picker as PICKER[i], counted from 1 in colour order.
engine::Node* ScriptRunner::findNode(const ScriptCommand& c, const std::string& name) {
  std::string base = name;
  std::optional<long long> index;
  // The search for the bracket comes first, so back() is not called on an empty name. For Hats[12]
  // the bracket is at 4 and the size is 8, so 8 - 4 - 2 = 2 characters, the 12, are read as the
  // number. A text there that is no number, or a 0, fails the command.
  if (auto open = name.find('['); open != std::string::npos && name.back() == ']') {
    base = name.substr(0, open);
    index = whole(c, name.substr(open + 1, name.size() - open - 2), "swatch number", 1, 1 << 20);
  }
  // The padlocks answer to `Categorylock1` to `Categorylock5` on both tab bars: on the wide
  // one, while it shows, those names (and their closed looks, `...locked`) mean its own
  // `Categorylocklandscape1` to `5`.
  if (base.starts_with("Categorylock") && base.size() > 12 && base[12] >= '1' && base[12] <= '5' &&
      (base.size() == 13 || base.substr(13) == "locked"))
    if (const engine::Node* wide = host_.stage().root().find("Panels1landscape");
        wide && wide->visible())
      base.insert(12, "landscape");
  // The hidden pickers are asked only when the stage has no node of this name.
  engine::Node* n = host_.stage().root().find(base);
  if (!n)
    if (auto* p = host_.app().state().hiddenPicker(base)) n = &p->picker();
  if (!n || !index) return n;
  // Scripts count from 1 and children from 0, so [1] is child 0. A number past the last child
  // gives null, the same answer as an unknown name.
  return *index <= static_cast<long long>(n->childCount()) ? n->childAt(*index - 1) : nullptr;
}

ScriptRunner::ScriptRunner(AppHost& host, std::ostream& out) : host_(host), out_(out) {}

const ScriptRunner::Verb* ScriptRunner::verb(std::string_view name) {
  // Each row holds the name, the fewest and most arguments, the usage line shown on a wrong count,
  // and the handler. SIZE_MAX stands for no upper limit.
  static const Verb verbs[] = {
      {"tap", 1, 2, "tap NAME | tap X Y", &ScriptRunner::tapVerb},
      {"press", 1, 1, "press NAME", &ScriptRunner::pressVerb},
      {"resize", 2, 2, "resize W H", &ScriptRunner::resizeVerb},
      {"wait", 1, 1, "wait MS", &ScriptRunner::waitVerb},
      {"ads", 1, 2,
       "ads consent required|not-required, ads banner|interstitial ready|not-ready, ads calls",
       &ScriptRunner::adsVerb},
      {"random", 1, SIZE_MAX, "random R1 R2 ...", &ScriptRunner::randomVerb},
      {"permission", 1, 1, "permission grant|deny|fail", &ScriptRunner::permissionVerb},
      {"photos", 1, 1, "photos supported|unsupported", &ScriptRunner::photosVerb},
      {"locate", 1, 1, "locate NAME", &ScriptRunner::locateVerb},
      {"dump", 1, 1, "dump NAME", &ScriptRunner::dumpVerb},
      {"get", 1, 1, "get FIELD", &ScriptRunner::getVerb},
      {"capture", 1, SIZE_MAX, "capture FILE", &ScriptRunner::captureVerb},
      {"key", 1, 1, "key [ctrl+][shift+][alt+]NAME", &ScriptRunner::keyVerb},
      {"open", 1, SIZE_MAX, "open FILE", &ScriptRunner::openVerb},
      {"paste", 1, 1, "paste CODE", &ScriptRunner::pasteVerb},
      {"export", 2, 2, "export HEIGHT on|off", &ScriptRunner::exportVerb},
      {"clipboard", 1, SIZE_MAX, "clipboard TEXT", &ScriptRunner::clipboardVerb},
      {"type", 1, SIZE_MAX, "type TEXT", &ScriptRunner::typeVerb},
  };
  for (const Verb& v : verbs)
    if (v.name == name) return &v;
  return nullptr;
}

std::optional<std::int64_t> ScriptRunner::run(const ScriptCommand& c) {
  const Verb* v = verb(c.verb);
  if (!v) fail(c, "unknown command " + platform::quote(c.verb));
  // The handlers index the arguments without looking at their number, so this test has to come
  // before the call.
  if (c.args.size() < v->minArgs || c.args.size() > v->maxArgs)
    fail(c, "usage: " + std::string(v->usage));
  return (this->*v->run)(c);
}

std::optional<std::int64_t> ScriptRunner::tapVerb(const ScriptCommand& c) {
  touch(c, true);
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::pressVerb(const ScriptCommand& c) {
  // Leaves the pointer down: this command sends no release.
  touch(c, false);
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::resizeVerb(const ScriptCommand& c) {
  int w = static_cast<int>(whole(c, c.args[0], "width", 1, 1'000'000));
  int h = static_cast<int>(whole(c, c.args[1], "height", 1, 1'000'000));
  host_.resizeScreen(w, h);
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::waitVerb(const ScriptCommand& c) {
  // Does not wait here; it hands the time back to the caller. The upper limit is one day, 24 x
  // 3600 x 1000 ms.
  return whole(c, c.args[0], "milliseconds", 0, 86'400'000);
}

std::optional<std::int64_t> ScriptRunner::adsVerb(const ScriptCommand& c) {
  // The table lets one or two words through, and calls is the only command of a single word.
  if (c.args.size() == 1) {
    if (c.args[0] != "calls") fail(c, "usage: " + std::string(verb("ads")->usage));
    auto calls = host_.adCalls();
    if (!calls) fail(c, "'ads calls' needs the scripted ad service (--ads scripted)");
    std::string o = "{\"adcalls\":[";
    for (std::size_t i = 0; i < calls->size(); ++i) o += (i ? "," : "") + jsonString((*calls)[i]);
    out_ << o << "]}\n" << std::flush;
    return std::nullopt;
  }
  const std::string& what = c.args[0];
  const std::string& val = c.args[1];
  // Keeps two failures apart: unknown words end in the last else, while a valid answer that the
  // host does not take leaves this false and is reported after the chain.
  bool ok = false;
  if (what == "consent" && (val == "required" || val == "not-required"))
    ok = host_.scriptConsent(val == "required");
  else if (what == "banner" && (val == "ready" || val == "not-ready"))
    ok = host_.scriptBannerReady(val == "ready");
  else if (what == "interstitial" && (val == "ready" || val == "not-ready"))
    ok = host_.scriptInterstitialReady(val == "ready");
  else
    fail(c, "unknown ads command " + platform::quote(what + " " + val));
  if (!ok) fail(c, "ads answers need the scripted ad service (--ads scripted)");
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::randomVerb(const ScriptCommand& c) {
  // Gathered first and queued in one go, so a bad draw anywhere in the line queues none of them.
  std::vector<double> draws;
  for (const auto& a : c.args) {
    double r = number(c, a, "draw");
    if (r < 0 || r >= 1) fail(c, "draw " + platform::quote(a) + " is not in [0, 1)");
    draws.push_back(r);
  }
  host_.queueRandom(draws);
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::permissionVerb(const ScriptCommand& c) {
  const std::string& a = c.args[0];
  // The word is checked before the host is asked, so a misspelt one gets the usage line in the
  // window as well.
  if (a != "grant" && a != "deny" && a != "fail") fail(c, "usage: permission grant|deny|fail");
  if (!host_.scriptPermission(a)) fail(c, "permission answers need the headless runner");
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::photosVerb(const ScriptCommand& c) {
  const std::string& a = c.args[0];
  if (a != "supported" && a != "unsupported") fail(c, "usage: photos supported|unsupported");
  if (!host_.scriptPhotos(a == "supported"))
    fail(c, "photo-library answers need the headless runner");
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::locateVerb(const ScriptCommand& c) {
  // The same search a tap by name makes, so this prints the point such a tap would use and fails
  // with the same messages.
  auto [x, y] = touchPoint(c, c.args[0]);
  out_ << "{\"node\":" << jsonString(c.args[0]) << ",\"screenX\":" << jsonNumber(x)
       << ",\"screenY\":" << jsonNumber(y) << "}\n"
       << std::flush;
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::getVerb(const ScriptCommand& c) {
  const std::string& f = c.args[0];
  std::optional<std::string> value = fieldJson(host_, f);
  if (!value) fail(c, "unknown field " + platform::quote(f));
  // The value goes out unquoted because fieldJson already gives JSON; only the field's name still
  // needs quoting.
  out_ << "{\"field\":" << jsonString(f) << ",\"value\":" << *value << "}\n" << std::flush;
  return std::nullopt;
}

// The same handling as a key of the window.
std::optional<std::int64_t> ScriptRunner::keyVerb(const ScriptCommand& c) {
  const auto combo = app::parseKeyCombo(c.args[0]);
  if (!combo) fail(c, "unknown key " + platform::quote(c.args[0]));
  host_.app().keyboard().press(*combo);
  return std::nullopt;
}

std::optional<std::int64_t> ScriptRunner::captureVerb(const ScriptCommand& c) {
  const std::string& path = pathArgument(c);
  std::string err;
  host_.finishDrawingAhead();  // a capture shows the crisp pictures, never their stand-ins
  if (!platform::writePngFile(host_.frame(), path, &err)) fail(c, "capture failed: " + err);
  return std::nullopt;
}

// Each is one event, as a file dropped on the window is: the history sees one step.
std::optional<std::int64_t> ScriptRunner::openVerb(const ScriptCommand& c) {
  const std::string& path = pathArgument(c);
  app::DollExchange::Outcome outcome;
  // The outcome is filled in through a reference and read on the next line, so this relies on
  // dispatch running the function before it returns.
  host_.loop().dispatch([&] { outcome = host_.app().dollExchange().open(path); });
  // A file that is refused still prints its line, with ok false and the reason, and the script
  // goes on.
  out_ << openLine(path, outcome) << "\n" << std::flush;
  return std::nullopt;
}

// A refused code is bad input, not a broken script: its debug line says why, and the script
// goes on.
std::optional<std::int64_t> ScriptRunner::pasteVerb(const ScriptCommand& c) {
  host_.loop().dispatch([&] { host_.app().dollExchange().paste(c.args[0]); });
  return std::nullopt;
}

// What the export box's Export does, at any height: the permission as the script set it, the
// picture written, then one line on how it ended. A refusal is an answer, not a broken script.
std::optional<std::int64_t> ScriptRunner::exportVerb(const ScriptCommand& c) {
  // The same limits as kMinExportHeight and kMaxExportHeight in options.h, written out here as
  // numbers; a change to one has to be made in both.
  const int height = static_cast<int>(whole(c, c.args[0], "height", 16, 16384));
  if (c.args[1] != "on" && c.args[1] != "off")
    fail(c, "usage: " + std::string(verb("export")->usage));
  const bool backdrop = c.args[1] == "on";
  saving::ExportBox& box = host_.app().exportBox();
  // Stays empty until the export box reports. The callback holds a reference to this local, so it
  // must not be left registered when the function returns without an answer; dropReport below sees
  // to that.
  std::optional<saving::ExportBox::Outcome> got;
  host_.loop().dispatch(
      [&] { box.exportWith(height, backdrop, [&got](const auto& o) { got = o; }); });
  host_.loop().runDue();  // the permission's answer starts the picture
  host_.settle();         // which is written
  host_.loop().runDue();  // and its outcome told
  if (!got) {
    box.dropReport();  // a grant later still exports, and tells no one
    // Stands in for the report that did not come, so the script gets exactly one line either way.
    got = saving::ExportBox::Outcome{false, "", "the storage permission was not granted"};
  }
  // An empty file name is written as null. Without the permission the line reads
  // {"export":null,"ok":false,"error":"the storage permission was not granted"}; a success has
  // width and height in place of the error.
  std::string o =
      "{\"export\":" + (got->file.empty() ? std::string("null") : jsonString(got->file)) +
      ",\"ok\":" + (got->ok ? "true" : "false");
  if (got->ok)
    o += ",\"width\":" + std::to_string(got->width) + ",\"height\":" + std::to_string(got->height);
  else
    o += ",\"error\":" + jsonString(got->error);
  out_ << o << "}\n" << std::flush;
  return std::nullopt;
}

// What a user might have copied from anywhere, for `key ctrl+v` to find.
std::optional<std::int64_t> ScriptRunner::clipboardVerb(const ScriptCommand& c) {
  host_.app().context().services().clipboard.setText(c.rest);
  return std::nullopt;
}

// Text into the focused text field, as the keyboard's text input gives it.
std::optional<std::int64_t> ScriptRunner::typeVerb(const ScriptCommand& c) {
  host_.app().keyboard().type(c.rest);
  return std::nullopt;
}

// Gives the line without its newline, which the caller adds, for example
// {"open":"a.png","ok":true}. The error appears only when ok is false.
std::string openLine(const std::string& file, const app::DollExchange::Outcome& outcome) {
  std::string o = "{\"open\":" + jsonString(file) + ",\"ok\":" + (outcome.ok ? "true" : "false");
  if (!outcome.ok) o += ",\"error\":" + jsonString(outcome.error);
  return o + "}";
}

namespace {
// The part of the node's bounds on the screen, as left, top, right, bottom; none if it is off.
std::optional<std::array<double, 4>> onScreen(engine::Stage& stage, engine::Node& n) {
  // The bounds are taken through the node's global placement to the screen and then clipped to the
  // stage: a node from x = -30 to 70 keeps only 0 to 70.
  engine::Rect r = n.globalPlacement().apply(n.contentBounds());
  double l = std::max(0.0, r.x), t = std::max(0.0, r.y);
  double rr = std::min<double>(stage.width(), r.right()),
         b = std::min<double>(stage.height(), r.bottom());
  // Equality counts as off the screen too, which drops nodes without area and those that only
  // touch an edge.
  if (rr <= l || b <= t) return std::nullopt;
  return std::array{l, t, rr, b};
}
}  // namespace

// Tries the centre of the part on the screen first, then a grid of 7 by 7 points, row by row from
// the top, and returns the first one where the stage picks the node. Gives none if the node is off
// the screen or covered at all of these points, so a gap narrower than the grid can be missed.
std::optional<std::pair<double, double>> reachingPoint(engine::Stage& stage, engine::Node& n) {
  auto part = onScreen(stage, n);
  if (!part) return std::nullopt;
  auto [l, t, rr, b] = *part;
  double cx = (l + rr) / 2, cy = (t + b) / 2;
  if (reaches(stage, &n, cx, cy)) return std::pair{cx, cy};
  for (int j = 1; j < 8; ++j)
    for (int i = 1; i < 8; ++i) {
      // Steps 1 to 7 of 8 keep off the edges: a part from 100 to 180 is tried at 110, 120 and so
      // on to 170.
      double qx = l + (rr - l) * i / 8, qy = t + (b - t) * j / 8;
      if (reaches(stage, &n, qx, qy)) return std::pair{qx, qy};
    }
  return std::nullopt;
}

// The point a tap on `name` uses (see reachingPoint), or why there is none.
std::pair<double, double> ScriptRunner::touchPoint(const ScriptCommand& c,
                                                   const std::string& name) {
  engine::Stage& stage = host_.stage();
  engine::Node* n = findNode(c, name);
  if (!n) fail(c, "no node " + platform::quote(name) + " on the scene");
  // Catches the hidden pickers, which findNode returns although they are in no container.
  if (!onStage(stage, n)) fail(c, "node " + platform::quote(name) + " is not on the screen");
  // Every ancestor is checked, since a node's own flag does not tell whether a container around it
  // is hidden.
  for (engine::Node* p = n; p; p = p->parent())
    if (!p->visible()) fail(c, "node " + platform::quote(name) + " is not shown");
  auto part = onScreen(stage, *n);
  if (!part) fail(c, "node " + platform::quote(name) + " is off the screen");
  auto [l, t, rr, b] = *part;
  if (auto p = reachingPoint(stage, *n)) return *p;
  // Name what is in the way: its button, or else its nearest named node.
  engine::Node* top = stage.pick((l + rr) / 2, (t + b) / 2);
  if (top && top->buttonAncestor()) top = top->buttonAncestor();
  while (top && top->name().empty()) top = top->parent();
  std::string by = top ? top->name() : "";
  // Empty when nothing is picked at the centre, or when neither the picked node nor any parent
  // above it has a name.
  if (by.empty()) fail(c, "node " + platform::quote(name) + " does not take touches");
  fail(c, "node " + platform::quote(name) + " is covered by " + platform::quote(by));
}

// Two arguments are stage coordinates, sent as they are without asking what lies there. A single
// one is a node's name, which has to yield a reachable point or the command fails before any event
// is sent.
void ScriptRunner::touch(const ScriptCommand& c, bool release) {
  engine::Stage& stage = host_.stage();
  double px = 0, py = 0;
  if (c.args.size() == 2) {
    px = number(c, c.args[0], "x");
    py = number(c, c.args[1], "y");
  } else {
    std::tie(px, py) = touchPoint(c, c.args[0]);
  }
  host_.app().keyboard().pointerInput();
  stage.pointerDown(px, py);
  // The release comes at the same point straight after the press, with no movement and no loop run
  // between them.
  if (release) stage.pointerUp(px, py);
}

std::optional<std::int64_t> ScriptRunner::dumpVerb(const ScriptCommand& c) {
  const std::string& name = c.args[0];
  engine::Node* n = findNode(c, name);
  std::ostringstream o;
  o << "{\"node\":" << jsonString(name);
  // Unlike a tap, an unknown name is an answer here and not an error, so a script can check that a
  // node is gone.
  if (!n) {
    o << ",\"exists\":false}";
  } else {
    // A node in no container (a hidden picker) is never shown.
    const bool visible = n->visible() && onStage(host_.stage(), n);
    // The visible field joins the node's own flag with being on the stage; hidden containers
    // around it are not looked at. The x and y are the node's own values, not the screen point
    // that locate prints.
    o << ",\"exists\":true,\"visible\":" << (visible ? "true" : "false")
      << ",\"x\":" << jsonNumber(n->x()) << ",\"y\":" << jsonNumber(n->y())
      << ",\"scaleX\":" << jsonNumber(n->scaleX()) << ",\"scaleY\":" << jsonNumber(n->scaleY())
      << ",\"width\":" << jsonNumber(n->width()) << ",\"height\":" << jsonNumber(n->height())
      << ",\"page\":" << n->page() << ",\"index\":" << n->index() << ",\"tint\":[";
    auto t = n->tint().toArray();
    for (std::size_t i = 0; i < t.size(); ++i) o << (i ? "," : "") << jsonNumber(t[i]);
    o << "]}";
  }
  out_ << o.str() << "\n" << std::flush;
  return std::nullopt;
}

}  // namespace frontend
