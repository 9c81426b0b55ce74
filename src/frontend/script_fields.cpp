#include "frontend/script_fields.h"

#include <functional>
#include <memory>

#include "frontend/app_host.h"
#include "frontend/script.h"

namespace frontend {
namespace {

std::string json(bool b) { return b ? "true" : "false"; }
std::string json(double v) { return jsonNumber(v); }

template <class T>
std::string json(const std::optional<T>& v) {
  return v ? json(static_cast<double>(*v)) : "null";
}

std::string json(const std::unique_ptr<engine::Timer>& t) {
  if (!t) return "null";
  return std::string("{\"intervalMs\":") + std::to_string(t->intervalMs()) +
         ",\"running\":" + json(t->running()) + "}";
}

std::string json(const std::vector<std::string>& list) {
  std::string o = "[";
  for (std::size_t i = 0; i < list.size(); ++i) o += (i ? "," : "") + jsonString(list[i]);
  return o + "]";
}

struct Field {
  std::string_view name;
  std::function<std::string(AppHost&, const app::AppState&)> value;
};

// One line per field.
const Field kFields[] = {
    {"startAds", [](AppHost&, const app::AppState& s) { return json(s.startAds); }},
    {"isBannerShown", [](AppHost&, const app::AppState& s) { return json(s.isBannerShown); }},
    {"GDPRRequired", [](AppHost&, const app::AppState& s) { return json(s.GDPRRequired); }},
    {"cdDecBanner", [](AppHost&, const app::AppState& s) { return json(s.cdDecBanner); }},
    {"tsBanner", [](AppHost&, const app::AppState& s) { return json(s.tsBanner); }},
    {"cdsBanner", [](AppHost&, const app::AppState& s) { return json(s.cdsBanner); }},
    {"cdDec", [](AppHost&, const app::AppState& s) { return json(s.cdDec); }},
    {"ts", [](AppHost&, const app::AppState& s) { return json(s.ts); }},
    {"cds", [](AppHost&, const app::AppState& s) { return json(s.cds); }},
    {"zoomstate", [](AppHost&, const app::AppState& s) { return json(s.zoomstate); }},
    {"areyousure", [](AppHost&, const app::AppState& s) { return json(s.areyousure); }},
    {"shownomore1", [](AppHost&, const app::AppState& s) { return json(s.shownomore1); }},
    {"shownomore2", [](AppHost&, const app::AppState& s) { return json(s.shownomore2); }},
    {"shownomore3", [](AppHost&, const app::AppState& s) { return json(s.shownomore3); }},
    {"BannerAdTimer", [](AppHost&, const app::AppState& s) { return json(s.BannerAdTimer); }},
    {"adTimer", [](AppHost&, const app::AppState& s) { return json(s.adTimer); }},
    {"Resizetimer", [](AppHost&, const app::AppState& s) { return json(s.Resizetimer); }},
    {"saveDataObject",
     [](AppHost&, const app::AppState& s) -> std::string {
       return s.saveDataObject ? "\"PelloraGDPR\"" : "null";
     }},
    {"consentPicked",
     [](AppHost&, const app::AppState& s) {
       return json(s.saveDataObject ? s.saveDataObject->getNumber("consentPicked")
                                    : std::nullopt);
     }},
    // The colour panel's target code: unset until the panel's pages choose one.
    {"colorselection",
     [](AppHost& h, const app::AppState&) { return json(h.app().colorPanel().colorselection()); }},
    {"openedUrls", [](AppHost& h, const app::AppState&) { return json(h.openedUrls()); }},
    // The doll's history: whether a step can be undone or redone, and how many can be undone.
    {"canUndo", [](AppHost& h, const app::AppState&) { return json(h.app().undoRedo().history().canUndo()); }},
    {"canRedo", [](AppHost& h, const app::AppState&) { return json(h.app().undoRedo().history().canRedo()); }},
    // The focused node by the name scripts use, null when nothing has the focus.
    {"focus",
     [](AppHost& h, const app::AppState&) -> std::string {
       const std::string& f = h.app().keyboard().focus();
       return f.empty() ? "null" : jsonString(f);
     }},
    {"historySteps",
     [](AppHost& h, const app::AppState&) {
       return json(static_cast<double>(h.app().undoRedo().history().undoSteps()));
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
  for (const Field& f : kFields)
    if (f.name == name) return f.value(host, host.app().state());
  return std::nullopt;
}

}  // namespace frontend
