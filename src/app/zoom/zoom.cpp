#include "app/zoom/zoom.h"

#include "app/core/layout_metrics.h"
#include "saving/save_buttons.h"

namespace app {
namespace {

constexpr std::string_view kButtons[] = {"zoombuttonlandscape", "zoombutton"};

engine::HandlerKey lookKey(const Zoom* z) { return engine::HandlerKey::of("app.Zoom.look", z); }

}  // namespace

Zoom::Zoom(AppContext& ctx) : ctx_(ctx) {
  for (std::string_view button : kButtons)
    ctx_.onClick(button, "zoombuttonClick",
                 [this](const engine::PointerEvent&) { zoombuttonClick(); });
  // After every event: a relayout sets the state back too, without a click.
  ctx_.stage().loop().endOfEvent().add(lookKey(this), [this] { showZoomLook(); });
}

Zoom::~Zoom() { ctx_.stage().loop().endOfEvent().remove(lookKey(this)); }

void Zoom::showZoomLook() {
  const bool zoomed = ctx_.state().zoomstate == 2;
  for (std::string_view button : kButtons)
    if (engine::Node* b = ctx_.find(button))
      if (engine::Node* minus = b->child(std::string(button) + "minus"))
        if (minus->visible() != zoomed) minus->setVisible(zoomed);
}

void Zoom::zoombuttonClick() {
  AppState& s = ctx_.state();
  if (s.zoomstate == 1) {
    scaleDoll(2);
    showSaveButtons(false);
    s.zoomstate = 2;
  } else {
    scaleDoll(0.5);
    showSaveButtons(true);
    s.zoomstate = 1;
  }
}

// The doll's scale is multiplied from its own, not copied from the backdrop's: after a
// relayout they are equal and so stay equal. Factors of two keep zoom in and out exact.
void Zoom::scaleDoll(double factor) {
  engine::Node* bg = ctx_.child("Background");
  engine::Node* character = ctx_.child("Character");
  const engine::Node* banner = ctx_.child("Banneradspace");
  const double w = ctx_.stage().width();
  const double top = banner ? banner->height() : 0;
  if (bg) {
    bg->setScaleY(bg->scaleY() * factor);
    bg->setScaleX(bg->scaleY());
    // Wide: where the wide layout puts it, zoomed in or back out.
    double x = (w - bg->width()) / 2;
    if (ctx_.isWide()) x = metrics::wideBackdropX(w, bg->width(), factor > 1);
    bg->setPosition(x, top);
  }
  if (character) {
    character->setScaleY(character->scaleY() * factor);
    character->setScaleX(character->scaleY());
    if (bg) character->setPosition(bg->x(), bg->y());
  }
}

void Zoom::showSaveButtons(bool enabled) { saving::showSaveButtons(ctx_, enabled); }

}  // namespace app
