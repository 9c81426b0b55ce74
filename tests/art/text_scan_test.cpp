/*
 * Checks that findBadCharacter returns the offset of a refused byte sequence and writes the reason
 * into `problem`, or returns npos when the text is acceptable. Lines then turns a byte offset into
 * a line number, and offsets outside the text are held to the first or last line.
 */
#include "art/text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using art::detail::findBadCharacter;

// Every byte XML refuses is found where it is, whatever its place among the plain bytes
// around it (the scan reads them eight at a time).
TEST(TextScanTest, ABadByteIsFoundAtItsOffsetAnywhereInPlainText) {
  struct Case {
    std::string bad;
    const char* problem;
  } cases[] = {
      {"\x01", "control character 1"},     {"\x1f", "control character 31"},
      {"\x00", "control character 0"},     {"\xff", "not valid UTF-8"},
      {"\x80", "not valid UTF-8"},         {"\xc3(", "not valid UTF-8"},
      {"\xed\xa0\x80", "not valid UTF-8"}, {"\xef\xbf\xbe", "U+FFFE or U+FFFF"},
  };
  // The literal "\x00" ends at its own zero byte and would give an empty string, so the count
  // constructor is used to hold one real NUL.
  cases[2].bad = std::string(1, '\0');
  for (const Case& c : cases)
    for (std::size_t at = 0; at < 20; ++at) {
      // Offsets 0 to 19 put the bad bytes at each position of an eight-byte group, with plain text
      // still following.
      const std::string text = std::string(at, 'a') + c.bad + std::string(19, '~');
      std::string problem;
      EXPECT_EQ(findBadCharacter(text, problem), at) << c.problem << " at " << at;
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(TextScanTest, PlainTextTabsLineBreaksDeleteAndUtf8Pass) {
  const std::string ok[] = {"",
                            "a",
                            std::string(64, 'x'),
                            "one\ttwo\r\nthree\n",
                            "\x7f\x7f",
                            "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x80 and a long plain tail..."};
  for (const std::string& text : ok) {
    std::string problem;
    EXPECT_EQ(findBadCharacter(text, problem), std::string::npos) << text;
  }
}

TEST(TextScanTest, LinesCountFromOne) {
  // The breaks sit at offsets 2, 5 and 6, so offset 6 is the empty third line and 'e' at 7 starts
  // the fourth.
  const art::detail::Lines lines("ab\ncd\n\nef");
  EXPECT_EQ(lines.at(0), 1);
  EXPECT_EQ(lines.at(2), 1);  // the line break belongs to its line
  EXPECT_EQ(lines.at(3), 2);
  EXPECT_EQ(lines.at(6), 3);
  EXPECT_EQ(lines.at(7), 4);
  EXPECT_EQ(lines.at(100), 4);
  EXPECT_EQ(lines.at(-1), 1);
}

}  // namespace
