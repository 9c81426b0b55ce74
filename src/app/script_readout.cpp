/*
 * Answers a script's question for a named value by looking the name up in a table of small reader
 * functions. Each function takes the app and its state and wraps what it finds as a Reading, so
 * values are taken afresh at every call. The value() helpers turn an empty optional or a missing
 * timer into the unset Reading.
 */
#include "app/script_readout.h"

#include <memory>

#include "app/app_root.h"

namespace app {
namespace {

// Numbers go out as double because Reading has no integer alternative; a state of 2 reads as 2.0.
template <class T>
Reading value(const std::optional<T>& v) {
  return v ? Reading(static_cast<double>(*v)) : Reading();
}

// Copies the interval and running flag, so the Reading stays valid after the timer is gone.
Reading value(const std::unique_ptr<engine::Timer>& t) {
  return t ? Reading(TimerReading{t->intervalMs(), t->running()}) : Reading();
}

// The reader is a plain function pointer, so the lambdas in the table cannot capture anything;
// whatever they need must come through the two arguments.
struct Field {
  std::string_view name;
  Reading (*value)(const AppRoot&, const AppState&);
};

// One line per field.
const Field kFields[] = {
    {"startAds", [](const AppRoot&, const AppState& s) { return Reading(s.startAds); }},
    {"isBannerShown", [](const AppRoot&, const AppState& s) { return Reading(s.isBannerShown); }},
    {"GDPRRequired", [](const AppRoot&, const AppState& s) { return Reading(s.GDPRRequired); }},
    {"cdDecBanner", [](const AppRoot&, const AppState& s) { return value(s.cdDecBanner); }},
    {"tsBanner", [](const AppRoot&, const AppState& s) { return value(s.tsBanner); }},
    {"cdsBanner", [](const AppRoot&, const AppState& s) { return value(s.cdsBanner); }},
    {"cdDec", [](const AppRoot&, const AppState& s) { return value(s.cdDec); }},
    {"ts", [](const AppRoot&, const AppState& s) { return value(s.ts); }},
    {"cds", [](const AppRoot&, const AppState& s) { return value(s.cds); }},
    {"zoomstate", [](const AppRoot&, const AppState& s) { return value(s.zoomstate); }},
    {"areyousure", [](const AppRoot&, const AppState& s) { return value(s.areyousure); }},
    {"shownomore1", [](const AppRoot&, const AppState& s) { return value(s.shownomore1); }},
    {"shownomore2", [](const AppRoot&, const AppState& s) { return value(s.shownomore2); }},
    {"shownomore3", [](const AppRoot&, const AppState& s) { return value(s.shownomore3); }},
    {"BannerAdTimer", [](const AppRoot&, const AppState& s) { return value(s.BannerAdTimer); }},
    {"adTimer", [](const AppRoot&, const AppState& s) { return value(s.adTimer); }},
    {"Resizetimer", [](const AppRoot&, const AppState& s) { return value(s.Resizetimer); }},
    // The consent record's name while it is open.
    {"saveDataObject",
     [](const AppRoot&, const AppState& s) {
       return s.saveDataObject ? Reading(std::string("PelloraGDPR")) : Reading();
     }},
    {"consentPicked",
     [](const AppRoot&, const AppState& s) {
       // Null both when the record is closed and when it is open without this number;
       // saveDataObject tells the two apart.
       return value(s.saveDataObject ? s.saveDataObject->getNumber("consentPicked") : std::nullopt);
     }},
    // The note shown after a save (and for a save refused), null when none shows.
    {"note",
     [](const AppRoot& a, const AppState&) {
       const auto text = a.savePicture().note();
       return text ? Reading(*text) : Reading();
     }},
    // How many pictures the gallery lists (while it shows), and its page (null when closed).
    {"galleryPictures",
     [](const AppRoot& a, const AppState&) {
       // An open gallery without pictures reads as 0, a closed one as null.
       return a.gallery().isOpen() ? Reading(static_cast<double>(a.gallery().pictureCount()))
                                   : Reading();
     }},
    {"galleryPage", [](const AppRoot& a, const AppState&) { return value(a.gallery().page()); }},
    // The colour panel's target code: unset until the panel's pages choose one.
    {"colorselection",
     [](const AppRoot& a, const AppState&) { return value(a.colorPanel().colorselection()); }},
};

}  // namespace

// Two kinds of nothing come back: std::nullopt for a name not in the table, and a Reading holding
// std::monostate for a known field that is unset. Callers must test the outer optional first.
std::optional<Reading> readField(const AppRoot& app, std::string_view name) {
  for (const Field& f : kFields)
    if (f.name == name) return f.value(app, app.state());
  return std::nullopt;
}

}  // namespace app
