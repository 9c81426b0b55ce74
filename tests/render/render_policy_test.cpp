#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/svg_picture.h"
#include "render/raster_cache.h"
#include "render/render_policy.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

TEST(RenderPolicy, LimitsKeepAPhonesValuesAndGrowWithLargerFrames) {
  struct Case {
    int w, h;
    std::size_t total, raster, tinted, shelf;
  };
  // A phone's screen and anything smaller keep the figures the limits were measured with.
  const std::size_t r = render::kReferenceFrameBytes;
  const Case cases[] = {
      {1080, 1920, 30 * kMB, 24 * kMB, 8 * kMB, 3 * kMB},
      {300, 200, 30 * kMB, 24 * kMB, 8 * kMB, 3 * kMB},
      {2160, 3840, 30 * kMB + 3 * r / 2, (30 * kMB + 3 * r / 2) / 5 * 4,
       (30 * kMB + 3 * r / 2) / 15 * 4, (30 * kMB + 3 * r / 2) / 10},
  };
  for (const Case& c : cases) {
    const render::RenderPolicy p = render::renderPolicy(c.w, c.h);
    EXPECT_EQ(p.totalBytes, c.total) << c.w << "x" << c.h;
    EXPECT_EQ(p.rasterBytes, c.raster) << c.w << "x" << c.h;
    EXPECT_EQ(p.tintedBytes, c.tinted) << c.w << "x" << c.h;
    EXPECT_EQ(p.staleBytes, c.tinted) << c.w << "x" << c.h;
    EXPECT_EQ(p.shelfBytes, c.shelf) << c.w << "x" << c.h;
  }
  // The room for bitmaps being drawn: a frame and a half, growing slower past a phone's.
  EXPECT_EQ(render::renderPolicy(1080, 1920).drawingRoomBytes, r / 2 * 3);
  EXPECT_EQ(render::renderPolicy(2160, 3840).drawingRoomBytes, r / 2 * 3 + 3 * r / 2);
}

TEST(RenderPolicy, TheCacheFollowsTheFrameUnlessABudgetWasSetByHand) {
  rendertest::SceneFixture f;
  render::Renderer r;
  engine::Bitmap frame;
  r.draw(*f.scene, 1600, 2400, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.cache().totalBudget(), render::renderPolicy(1600, 2400).totalBytes);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.cache().totalBudget(), render::renderPolicy(200, 120).totalBytes);
  r.cache().setTotalBudget(kMB);
  r.draw(*f.scene, 1600, 2400, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.cache().totalBudget(), kMB);
}

// Rasters last used in the same frame go in the order they came in, whatever their pictures'
// addresses: a run replays exactly only if its trims do.
TEST(RasterCacheBudget, RastersOfEqualUseGoInTheOrderTheyCameNotByAddress) {
  std::vector<std::shared_ptr<const engine::Picture>> pictures;
  for (int i = 0; i < 12; ++i)
    pictures.push_back(std::make_shared<art::SvgPicture>(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"40\" height=\"40\" "
        "fill=\"#36c\"/></svg>",
        "(test)", i + 1));
  // Asked for in an order unlike that of their addresses.
  const int order[] = {5, 11, 0, 7, 2, 9, 4, 1, 10, 3, 8, 6};
  render::RasterCache cache;
  cache.beginFrame();
  for (int i : order) ASSERT_NE(cache.raster(pictures[static_cast<std::size_t>(i)], 1, 1), nullptr);
  const std::size_t one = cache.find(pictures[0].get(), 1, 1)->bytes();
  cache.beginFrame();                    // none of them is in use now
  cache.setBudget(5 * one, 0, 5 * one);  // room for the five that came last
  for (std::size_t k = 0; k < 12; ++k) {
    const bool kept = k >= 7;
    EXPECT_EQ(cache.find(pictures[static_cast<std::size_t>(order[k])].get(), 1, 1) != nullptr, kept)
        << "the " << k << "th asked for";
  }
}

// The rasters a trim lets go put their packed copies on the shelf, which takes its room before
// the shares: what the trim keeps must fit the shares the shelf leaves after it, not before.
TEST(RasterCacheBudget, ATrimLeavesNoMoreThanTheShelfItFilledLeavesRoomFor) {
  auto picture = [](int line) {
    return std::make_shared<art::SvgPicture>(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"30\" cy=\"30\" r=\"28\" "
        "fill=\"#c63\" stroke=\"#333\" stroke-width=\"3\"/></svg>",
        "(test)", line);
  };
  // Three alike: one on screen, two let go; the first trim finds what one packed copy costs.
  auto fill = [&](render::RasterCache& cache, std::vector<std::shared_ptr<art::SvgPicture>>& p) {
    for (int i = 0; i < 3; ++i) p.push_back(picture(i + 1));
    cache.beginFrame();
    for (const auto& pic : p) ASSERT_NE(cache.raster(pic, 1, 1), nullptr);
    cache.packForShelf();
    cache.beginFrame();
    ASSERT_NE(cache.raster(p[0], 1, 1), nullptr);  // on screen
  };
  std::size_t b = 0, packed = 0;
  {
    render::RasterCache cache;
    std::vector<std::shared_ptr<art::SvgPicture>> p;
    fill(cache, p);
    b = cache.find(p[0].get(), 1, 1)->bytes();
    cache.setBudget(4 * b, 0, 0);
    cache.setTotalBudget(b + b / 2);  // only the one on screen stays, and the copies
    packed = cache.shelf().bytes() / 2;
  }
  ASSERT_GT(packed, 1u);
  render::RasterCache cache;
  std::vector<std::shared_ptr<art::SvgPicture>> p;
  fill(cache, p);
  cache.setBudget(4 * b, 0, 0);
  // Room for one beside the frame's before the shelf takes its copy of the other, not after.
  cache.setTotalBudget(2 * b + packed / 2);
  EXPECT_LE(cache.rasterBytes() + cache.tintedBytes(), cache.inUseBytes() + cache.budgetBytes());
}

}  // namespace
