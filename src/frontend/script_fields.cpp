#include "frontend/script_fields.h"

#include <functional>
#include <memory>

#include "app/script_readout.h"
#include "color/custom_color.h"
#include "frontend/app_host.h"
#include "frontend/script.h"

namespace frontend {
namespace {

std::string json(bool b) { return b ? "true" : "false"; }
std::string json(double v) { return jsonNumber(v); }

std::string json(const std::vector<std::string>& list) {
  std::string o = "[";
  for (std::size_t i = 0; i < list.size(); ++i) o += (i ? "," : "") + jsonString(list[i]);
  return o + "]";
}

struct Field {
  std::string_view name;
  std::function<std::string(AppHost&, const app::AppState&)> value;
};

std::string json(const app::Reading& r) {
  struct {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return json(b); }
    std::string operator()(double v) const { return json(v); }
    std::string operator()(const std::string& s) const { return jsonString(s); }
    std::string operator()(const app::TimerReading& t) const {
      return std::string("{\"intervalMs\":") + std::to_string(t.intervalMs) +
             ",\"running\":" + json(t.running) + "}";
    }
  } visit;
  return std::visit(visit, r);
}

// The front end's own fields, one line each; the app's come from app::readField.
const Field kFields[] = {
    {"openedUrls", [](AppHost& h, const app::AppState&) { return json(h.openedUrls()); }},
    // The doll's history: whether a step can be undone or redone, and how many can be undone.
    {"canUndo",
     [](AppHost& h, const app::AppState&) { return json(h.app().undoRedo().history().canUndo()); }},
    {"canRedo",
     [](AppHost& h, const app::AppState&) { return json(h.app().undoRedo().history().canRedo()); }},
    // The focused node by the name scripts use, null when nothing has the focus.
    {"focus",
     [](AppHost& h, const app::AppState&) -> std::string {
       const std::string& f = h.app().keyboard().focus();
       return f.empty() ? "null" : jsonString(f);
     }},
    // The locked categories' numbers, in order: [] when none is locked.
    {"locks",
     [](AppHost& h, const app::AppState&) {
       std::string o = "[";
       for (int k : h.app().locks().locked()) o += (o.size() > 1 ? "," : "") + std::to_string(k);
       return o + "]";
     }},
    {"historySteps",
     [](AppHost& h, const app::AppState&) {
       return json(static_cast<double>(h.app().undoRedo().history().undoSteps()));
     }},
    // The colour the custom colour box shows, as #rrggbb; null while it is closed.
    {"customColor",
     [](AppHost& h, const app::AppState&) -> std::string {
       const auto c = h.app().customColorBox().shownColor();
       return c ? jsonString(color::hexText(*c)) : "null";
     }},
    // The doll shown, as a code for `paste`; null before the editor.
    {"dollcode",
     [](AppHost& h, const app::AppState&) -> std::string {
       auto code = h.app().dollExchange().code();
       return code ? jsonString(*code) : "null";
     }},
};

}  // namespace

std::optional<std::string> fieldJson(AppHost& host, std::string_view name) {
  if (auto r = app::readField(host.app(), name)) return json(*r);
  for (const Field& f : kFields)
    if (f.name == name) return f.value(host, host.app().state());
  return std::nullopt;
}

}  // namespace frontend
