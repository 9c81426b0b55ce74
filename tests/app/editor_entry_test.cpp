// Entering the editor: until its first relayout the screen shows the editor's backdrop colour
// only (never the art's unfitted placement), then the laid-out editor; a tap in those 200 ms
// still reaches the button under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "golden.h"
#include "run_app.h"

namespace {

// Enters the editor at three window sizes and captures it twice, at 100 ms and at 250 ms, either
// side of the first relayout. A tab is tapped in between, while the curtain is still up, and its
// effect is checked after the second wait. The pictures are judged by counting pixels of the
// backdrop colour, the curtain by its dumped visibility.
TEST(EditorEntry, ShowsNoUnfittedFrameAndTakesTapsAsBefore) {
  for (const char* size : {"540x960", "800x1000", "1280x800"}) {
    const auto dir = scratchDir(std::string("entry-") + size);
    AppRun r = runApp("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 100\ncapture " +
                          (dir / "early.png").string() +
                          "\ndump editorCurtain\ntap Panelsbutton2\n"
                          "wait 150\ndump editorCurtain\ndump Panels2\ncapture " +
                          (dir / "late.png").string() + "\n",
                      std::string("--size ") + size, dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RgbaImage early, late;
    ASSERT_TRUE(readPng(dir / "early.png", early));
    ASSERT_TRUE(readPng(dir / "late.png", late));
    int other = 0;
    // Pixels are four bytes, and the fourth, alpha, is not compared.
    for (std::size_t i = 0; i < early.pixels.size(); i += 4)
      if (early.pixels[i] != 0x71 || early.pixels[i + 1] != 0xC0 || early.pixels[i + 2] != 0xEA)
        ++other;
    EXPECT_EQ(other, 0) << size << ": the first frames show more than the backdrop colour";
    int backdrop = 0;
    for (std::size_t i = 0; i < late.pixels.size(); i += 4)
      if (late.pixels[i] == 0x71 && late.pixels[i + 1] == 0xC0 && late.pixels[i + 2] == 0xEA)
        ++backdrop;
    // Fewer than half the pixels may be backdrop: at 540x960 that is under 259200 of 518400.
    EXPECT_LT(backdrop, static_cast<int>(late.pixels.size() / 4 / 2))
        << size << ": no editor once laid out";
    EXPECT_NE(r.line("{\"node\":\"editorCurtain\"").find("\"visible\":true"), std::string::npos);
    std::string panels2 = r.line("{\"node\":\"Panels2\"");
    EXPECT_EQ(jsonField(panels2, "page"), 2)
        << size << ": the tap under the curtain did not reach its tab";
    // The curtain is dumped twice, so the loop runs to the end and keeps the last dump, the one
    // made at 250 ms.
    std::string after;
    for (const auto& l : r.lines)
      if (l.rfind("{\"node\":\"editorCurtain\"", 0) == 0) after = l;
    EXPECT_NE(after.find("\"visible\":false"), std::string::npos)
        << size << ": still curtained at 250 ms";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
