// A colour of one's own through the real app: the "Any colour" buttons at the palettes' ends,
// the box they open (field, brightness slider, hex field, recent colours, OK), and what OK
// leaves on the doll and in its history.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "color/custom_color.h"
#include "live_app.h"

namespace {

std::uint32_t colorOfTint(const engine::ColorTransform& t) {
  auto ch = [](double m) { return static_cast<std::uint32_t>(std::lround(m * 255)); };
  return (ch(t.redMultiplier) << 16) | (ch(t.greenMultiplier) << 8) | ch(t.blueMultiplier);
}

// The wide layout shows the colour panel beside the item pages; the hair tab's page turns it
// to the front hair, a target with both palettes (Hairfront1 and Hairfront2).
struct Box {
  livetest::LiveApp app{1280, 800};
  app::CustomColorBox& box() { return app.host.app().customColorBox(); }
  std::optional<std::uint32_t> shown() { return box().shownColor(); }
  void toHair() { app.run("tap Panelsbuttonlandscape2"); }
  std::string get(const std::string& field) {
    const std::string line = app.run("get " + field);
    const auto at = line.find("\"value\":");
    return line.substr(at + 8, line.rfind('}') - at - 8);
  }
  // A point of the field, the slider or OK, in parts of its width and height as the box draws
  // it (its outline reaches a little further), on the screen.
  std::pair<double, double> at(const std::string& name, double fx, double fy) {
    engine::Rect r{30, 92, 250, 150};
    if (name == "customColorValue") r = {30, 250, 250, 50};
    if (name == "customColorOk") r = {304, 300, 166, 62};
    const engine::Rect p =
        app.node("customColorBox").globalPlacement().apply({r.x + fx * r.w, r.y + fy * r.h, 0, 0});
    return {p.x, p.y};
  }
  void press(const std::string& name, double fx, double fy) {
    auto [x, y] = at(name, fx, fy);
    app.host.stage().pointerDown(x, y);
  }
  void moveTo(const std::string& name, double fx, double fy) {
    auto [x, y] = at(name, fx, fy);
    app.host.stage().pointerMove(x, y);
  }
  void release() {
    auto [x, y] = at("customColorOk", 0.5, 0.5);  // off the pressed control: no click
    app.host.stage().pointerUp(x, y);
  }
};

// Every family's first and last swatch of both palettes: its colour typed in hex gives the
// target exactly the tint the swatch itself gives, to the last bit.
TEST(CustomColorBox, AHexEqualToASwatchGivesThatSwatchsTint) {
  Box b;
  b.toHair();
  for (int k = 1; k <= 14; ++k) {
    b.app.run("tap Colorbutton" + std::to_string(k));
    for (bool second : {false, true}) {
      const std::string picker = "Color" + std::to_string(k) + (second ? "part2colors" : "colors");
      const engine::Node& p = b.app.node(picker);
      for (std::size_t i : {std::size_t{0}, p.childCount() - 1}) {
        const engine::ColorTransform swatch = p.childAt(i)->tint();
        const std::string hex = color::hexText(colorOfTint(swatch));
        b.app.run(std::string("tap Customcolorbutton") + (second ? "2" : "1") + "\ntype " + hex +
                  "\ntap customColorOk");
        EXPECT_FALSE(b.box().isOpen()) << hex;
        EXPECT_EQ(b.app.tint(second ? "Hairfront2" : "Hairfront1"), swatch)
            << picker << "[" << i + 1 << "] " << hex;
      }
    }
  }
}

// The box opens on the colour the target wears, and the field, the slider, the hex field and
// the preview show one colour whichever of them set it: a tap, a drag, the arrow keys.
TEST(CustomColorBox, TheFieldTheSliderAndTheHexFieldAgree) {
  Box b;
  b.toHair();
  b.app.run("tap Colorbutton9\ntap Color9colors[7]\ntap Customcolorbutton1");
  ASSERT_TRUE(b.box().isOpen());
  const engine::ColorTransform worn = b.app.tint("Hairfront1");
  EXPECT_EQ(*b.shown(), colorOfTint(b.app.tint("Hairfront1"))) << "opens on the worn colour";
  EXPECT_EQ(b.get("customColor"), "\"" + color::hexText(*b.shown()) + "\"");

  auto expectShows = [&](std::uint32_t c, const std::string& how) {
    ASSERT_TRUE(b.shown()) << how;
    EXPECT_EQ(*b.shown(), c) << how << ": " << color::hexText(*b.shown());
    EXPECT_EQ(b.app.node("customColorPreview").tint(), color::customTint(c)) << how;
    // The marks lie where the colour's hue, saturation and brightness put them.
    const color::Hsv hsv = color::hsvOf(c);
    const engine::Node& mark = b.app.node("customColorFieldMark");
    if (hsv.s > 0 && hsv.v > 0) {
      EXPECT_NEAR(mark.x() + 11, 30 + hsv.h / 360 * 250, 0.6) << how;
    }
    if (hsv.v > 0) {
      EXPECT_NEAR(mark.y() + 11, 92 + (1 - hsv.s) * 150, 0.6) << how;
    }
    EXPECT_NEAR(b.app.node("customColorValueMark").x() + 15, 30 + hsv.v * 250, 0.6) << how;
  };
  auto near = [](std::uint32_t a, std::uint32_t c) {
    for (int sh : {16, 8, 0})
      if (std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((c >> sh) & 255)) > 1)
        return false;
    return true;
  };

  b.app.run("type #3a7bd5");
  expectShows(0x3a7bd5, "typed");

  // A tap on the field: hue left to right, saturation full at the top, the brightness kept.
  const double v = color::hsvOf(0x3a7bd5).v;
  b.press("customColorField", 0.25, 0.4);
  const std::uint32_t tapped = *b.shown();
  EXPECT_TRUE(near(tapped, color::colorOf({90, 0.6, v}))) << color::hexText(tapped);
  expectShows(tapped, "field tapped");
  // Dragged on: the colour follows the pointer, even past the field's edge.
  b.moveTo("customColorField", 0.75, 0.1);
  EXPECT_TRUE(near(*b.shown(), color::colorOf({270, 0.9, v}))) << color::hexText(*b.shown());
  b.moveTo("customColorField", -0.4, -0.5);
  EXPECT_TRUE(near(*b.shown(), color::colorOf({0, 1, v}))) << color::hexText(*b.shown());
  b.release();
  expectShows(*b.shown(), "field dragged");

  b.press("customColorValue", 0.2, 0.5);
  EXPECT_TRUE(near(*b.shown(), color::colorOf({0, 1, 0.2}))) << color::hexText(*b.shown());
  b.moveTo("customColorValue", 0.8, 0.9);
  EXPECT_TRUE(near(*b.shown(), color::colorOf({0, 1, 0.8}))) << color::hexText(*b.shown());
  b.release();
  expectShows(*b.shown(), "slider dragged");

  // The arrow keys on the focused field and slider.
  b.app.run("type #ff0000");
  for (int i = 0; i < 12 && b.get("focus") != "\"customColorField\""; ++i) b.app.run("key tab");
  ASSERT_EQ(b.get("focus"), "\"customColorField\"");
  b.app.run("key right\nkey right\nkey down");
  EXPECT_EQ(*b.shown(), color::colorOf({10, 0.95, 1}));
  for (int i = 0; i < 12 && b.get("focus") != "\"customColorValue\""; ++i) b.app.run("key tab");
  ASSERT_EQ(b.get("focus"), "\"customColorValue\"");
  b.app.run("key left\nkey down");
  EXPECT_EQ(*b.shown(), color::colorOf({10, 0.95, 1.0 - 0.05 - 0.05}));
  expectShows(*b.shown(), "arrows");
  EXPECT_EQ(b.app.tint("Hairfront1"), worn) << "nothing tinted before OK";
}

// The four forms are one colour; bad text says why in the box, OK then does nothing and the
// doll, its history and the box's colour stay as they were.
TEST(CustomColorBox, HexFormsAndBadValues) {
  Box b;
  b.app.run("tap Customcolorbutton1");  // the mouth: page 1's target
  struct Good {
    const char* text;
    std::uint32_t color;
  };
  for (const Good& g : {Good{"#3a7bd5", 0x3a7bd5},
                        {"3a7bd5", 0x3a7bd5},
                        {"#38d", 0x3388dd},
                        {"38d", 0x3388dd},
                        {"#3A7BD5", 0x3a7bd5},
                        {" 38D ", 0x3388dd}}) {
    b.app.run(std::string("type ") + g.text);
    EXPECT_EQ(b.shown(), g.color) << g.text;
    EXPECT_FALSE(b.app.node("customColorError").visible()) << g.text;
    b.app.run("tap customColorHex");  // selects the text: the next typing replaces it
  }
  b.app.run("type #38d\ntap customColorOk\ntap Customcolorbutton1");
  const auto before = b.app.tints();
  const std::string steps = b.get("historySteps");
  for (const char* bad : {"#3a7b", "3a7bd5f", "#zz0000", "#", "#3a 7bd", "red"}) {
    b.app.run("tap customColorHex\ntype " + std::string(bad));
    const engine::Node& why = b.app.node("customColorError");
    EXPECT_TRUE(why.visible()) << bad;
    EXPECT_EQ(b.shown(), 0x3388ddu) << bad << ": the last good colour stays";
    b.app.run("tap customColorOk\nkey return");
    EXPECT_TRUE(b.box().isOpen()) << bad;
    EXPECT_TRUE(livetest::changed(before, b.app.tints()).empty()) << bad;
    EXPECT_EQ(b.get("historySteps"), steps) << bad;
  }
  // Backspace mends the text; then OK works.
  b.app.run("tap customColorHex\ntype #3a7bd5x\nkey backspace");
  EXPECT_FALSE(b.app.node("customColorError").visible());
  b.app.run("key return");
  EXPECT_FALSE(b.box().isOpen());
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x3a7bd5));
}

// The last eight colours picked this way, newest first, each once; a tap on one puts it back
// in the box, and it is not picked until OK.
TEST(CustomColorBox, RecentColours) {
  Box b;
  auto recentShown = [&] {
    int n = 0;
    for (int k = 1; k <= 8; ++k) n += b.app.node("customColorRecent" + std::to_string(k)).visible();
    return n;
  };
  b.app.run("tap Customcolorbutton1");
  EXPECT_EQ(recentShown(), 0);
  b.app.run("key escape");
  const std::vector<std::uint32_t> picks{0x111111, 0x222222, 0x333333, 0x444444, 0x555555,
                                         0x666666, 0x777777, 0x888888, 0x999999, 0x333333};
  for (std::uint32_t c : picks)
    b.app.run("tap Customcolorbutton1\ntype " + color::hexText(c) + "\ntap customColorOk");
  const std::vector<std::uint32_t> want{0x333333, 0x999999, 0x888888, 0x777777,
                                        0x666666, 0x555555, 0x444444, 0x222222};
  EXPECT_EQ(b.box().recent(), want);
  b.app.run("tap Customcolorbutton1");
  EXPECT_EQ(recentShown(), 8);
  EXPECT_EQ(b.app.node("customColorRecent2Swatch").tint(), color::customTint(0x999999));
  b.app.run("tap customColorRecent4");
  EXPECT_EQ(b.shown(), 0x777777u);
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x333333)) << "no tint before OK";
  b.app.run("tap customColorOk");
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x777777));
  EXPECT_EQ(b.box().recent().front(), 0x777777u);
  EXPECT_EQ(b.box().recent().size(), 8u);
}

// OK is one step; while the box shows, undo and redo do nothing, the focus is in the box, and
// it goes back where it was when the box closes.
TEST(CustomColorBox, OneUndoStepAndTheBoxHoldsTheKeys) {
  Box b;
  const engine::ColorTransform worn = b.app.tint("Mouth2");
  b.app.run("tap Customcolorbutton1\ntype #3a7bd5\ntap customColorOk");
  EXPECT_EQ(b.get("historySteps"), "1");
  // Focus on the palette's button by the keys, then Return opens the box.
  for (int i = 0; i < 80 && b.get("focus") != "\"Customcolorbutton1\""; ++i) b.app.run("key tab");
  ASSERT_EQ(b.get("focus"), "\"Customcolorbutton1\"");
  b.app.run("key return");
  ASSERT_TRUE(b.box().isOpen());
  EXPECT_EQ(b.get("focus"), "\"customColorHex\"");
  b.app.run("key ctrl+z\nkey ctrl+shift+z");
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x3a7bd5)) << "undo ran behind the box";
  EXPECT_EQ(b.get("historySteps"), "1");
  b.app.run("key escape");
  EXPECT_FALSE(b.box().isOpen());
  EXPECT_EQ(b.get("customColor"), "null");
  EXPECT_EQ(b.get("focus"), "\"Customcolorbutton1\"");
  b.app.run("key ctrl+z");
  EXPECT_EQ(b.app.tint("Mouth2"), worn);
  b.app.run("key ctrl+shift+z");
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x3a7bd5));
  b.app.run("tap Customcolorbutton1\ntype #00ff00\ntap customColorClose");
  EXPECT_EQ(b.app.tint("Mouth2"), color::customTint(0x3a7bd5)) << "the X takes nothing";
}

// The second palette's button shows exactly where the second palette does, on every page.
TEST(CustomColorBox, TheSecondButtonGoesWithTheSecondPalette) {
  Box b;
  for (int page = 1; page <= 13; ++page) {
    b.app.page(page);
    EXPECT_NE(b.app.node("Customcolorbutton2").visible(), b.app.node("Hidesecondpalette").visible())
        << "page " << page;
    EXPECT_TRUE(b.app.node("Customcolorbutton1").visible()) << "page " << page;
  }
}

}  // namespace
