// What reaches the window's surface: the changed areas of the frame, and nothing else.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "art/art_library.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"
#include "frontend/frame_presenter.h"
#include "render/renderer.h"

namespace {

constexpr int kW = 200, kH = 120;
constexpr std::uint32_t kMarker = 0x00123456;

struct PresenterFixture : ::testing::Test {
  SDL_Window* window = nullptr;
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  std::unique_ptr<art::ArtLibrary> art = art::ArtLibrary::load(DOLL_FIXTURES "/render/scene.svg");
  engine::Node* scene = &stage.root().addChild(stage.instantiate(*art->root("Scene")));
  render::Renderer renderer;
  engine::Bitmap frame;
  frontend::FramePresenter presenter;

  void SetUp() override {
    // A window in memory: no display needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Surface* surface() { return SDL_GetWindowSurface(window); }
  std::uint32_t shown(int x, int y) {
    SDL_Surface* s = surface();
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return p & 0xFFFFFF;
  }
  void mark() { SDL_FillRect(surface(), nullptr, kMarker); }
  void drawAndPresent(bool whole = false) {
    renderer.draw(*scene, kW, kH, 0xFFFFFFFF, frame);
    presenter.present(window, frame, renderer.takeDamage(), whole);
  }
};

TEST_F(PresenterFixture, OnlyTheChangedAreasAreCopied) {
  ASSERT_EQ(surface()->format->BytesPerPixel, 4);
  drawAndPresent();  // the first present is whole
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(shown(x, y), frame.at(x, y) & 0xFFFFFF) << x << "," << y;

  // Paint a marker over the window: what the next present leaves alone keeps it.
  mark();
  scene->find("Book")->gotoPage(2);  // the book's pages, from (105, 20) to (175, 55)
  drawAndPresent();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inBook = x >= 105 && x < 175 && y >= 20 && y < 55;
      ASSERT_EQ(shown(x, y), inBook ? frame.at(x, y) & 0xFFFFFF : kMarker) << x << "," << y;
    }

  mark();
  drawAndPresent();  // nothing changed: nothing copied
  EXPECT_EQ(shown(140, 30), kMarker);
  drawAndPresent(true);  // an exposed window gets everything
  EXPECT_EQ(shown(0, 0), frame.at(0, 0) & 0xFFFFFF);
  EXPECT_EQ(shown(140, 30), frame.at(140, 30) & 0xFFFFFF);
}

}  // namespace
