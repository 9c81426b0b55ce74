#include "items/face_eyes_body_pages.h"

namespace items {

FaceEyesBodyPages::FaceEyesBodyPages(PageKit& kit) : kit_(kit) {
  facePage();
  eyesPage();
  bodyPage();
}

void FaceEyesBodyPages::facePage() {
  constexpr std::string_view page = "FacePage";
  kit_.page(page, 1);
  kit_.setTiles(page, "Nosebutton", 5, "Nose");
  kit_.setTiles(page, "Mouthbutton", 10, "Mouth1");
  // The eleventh mouth button shows or hides the mouth's colour layer, nothing else.
  kit_.button("Mouthbutton11", [this] {
    doll::DollModel& d = kit_.doll();
    d.setShown("Mouth2", !d.isShown("Mouth2"));
  });
  // Marked while it hides the colour layer.
  kit_.markWhile(page, "Mouthbutton11", [this] { return !kit_.doll().isShown("Mouth2"); });
  // Each extra flips its own slot between its first and second look.
  kit_.family("Extrabutton", 7, [this](int k) {
    const std::string extra = "Extra" + std::to_string(k);
    doll::DollModel& d = kit_.doll();
    d.setVariant(extra, d.currentVariant(extra) == 1 ? 2 : 1);
  });
  for (int k = 1; k <= 7; ++k)
    kit_.markWhile(page, "Extrabutton" + std::to_string(k),
                   kit_.shows("Extra" + std::to_string(k), 2));
  kit_.randomButton("Cat1random1", "Nose");
  kit_.randomButton("Cat1random2", "Mouth1");
  kit_.button("Cat1random3", [this] {
    for (int k = 1; k <= 7; ++k) kit_.pickRandom("Extra" + std::to_string(k));
  });
}

void FaceEyesBodyPages::eyesPage() {
  constexpr std::string_view page = "EyesPage";
  kit_.page(page, 2);
  // Eyes 9 and 10 cover the brows.
  kit_.setTiles(page, "Eyebutton", 10, "Eye1", [this](int) { kit_.doll().applyEyebrowRule(); });
  kit_.family("Eyebrowbutton", 10, [this](int k) {
    doll::DollModel& d = kit_.doll();
    d.applyEyebrowRule();
    d.setVariant("Eyebrow", k);
  });
  for (int k = 1; k <= 10; ++k)
    kit_.markWhile(page, "Eyebrowbutton" + std::to_string(k), kit_.shows("Eyebrow", k));
  kit_.button("Cat11random1", [this] {
    doll::DollModel& d = kit_.doll();
    d.applyEyebrowRule();
    kit_.pickRandom("Eyebrow");
  });
  kit_.button("Cat11random2", [this] {
    doll::DollModel& d = kit_.doll();
    kit_.pickRandom("Eye1");
    d.applyEyebrowRule();
  });
}

void FaceEyesBodyPages::bodyPage() {
  constexpr std::string_view page = "BodyPage";
  kit_.page(page, 3);
  kit_.toggleTiles(page, "Bodyextrabutton", 5, "Bodyextra1");
  kit_.toggleTiles(page, "Bodyextra2button", 5, "Bodyextra2");
  kit_.toggleTiles(page, "Bodyextra3button", 5, "Bodyextra3");
  // The skin buttons carry the family name of a fourth body extra.
  kit_.setTiles(page, "Bodyextra4button", 7, "Skincolor");
  kit_.randomButton("Cat111random1", "Bodyextra1");
  kit_.randomButton("Cat111random2", "Bodyextra2");
  kit_.randomButton("Cat111random3", "Bodyextra3");
  kit_.randomButton("Cat111random4", "Skincolor");
}

}  // namespace items
