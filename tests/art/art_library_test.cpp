/*
 * Loads SVG art from fixture files and inline strings and checks the node tree, the standalone
 * picture documents and the errors that come out. Inline tests pass a body through wrap() and then
 * either read the resulting library with find() and svgOf() or catch its error with loadError().
 * Line numbers are part of what is checked, so a line break added to an inline body or to a
 * fixture changes expected values. The StructureTest cases read one library that is loaded once
 * for the suite and stays unchanged, while the other tests load their own. The last tests load
 * with early parsing or many pictures, where the outcome must not depend on which thread finishes
 * first.
 */
#include "art/art_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "art/load_error.h"
#include "art/opacity_report.h"
#include "art/svg_picture.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The macro has to expand to a string literal: the opacity report test joins it to another literal
// by plain adjacency, which a variable would not allow.
const fs::path kArt = fs::path(DOLL_FIXTURES) / "art";

std::string wrap(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:doll=\"urn:dollmaker:art\">\n" +
         body + "\n</svg>\n";
}

// The load error of an inline document, or a failure if it loads.
art::LoadError loadError(const std::string& svg) {
  // Only a LoadError is caught. An exception of another type leaves the helper and fails the
  // calling test, so a wrong error type cannot pass for the expected one.
  try {
    art::ArtLibrary::loadString(svg, "inline.svg");
  } catch (const art::LoadError& e) {
    // Returned by value, because the caught object ends with its handler while the callers still
    // read its line and problem.
    return e;
  }
  ADD_FAILURE() << "loaded without error:\n" << svg;
  return art::LoadError("", 0, "");
}

// The node must exist and hold an SvgPicture: the EXPECTs record a failure but do not stop the
// function before the dereferences. The returned reference owns nothing. The local shared_ptr is
// gone on return, so the node's own pointer has to keep the picture alive, and the library must
// outlive the reference.
const art::SvgPicture& svgOf(const engine::NodeDef* d) {
  EXPECT_NE(d, nullptr);
  auto pic = std::dynamic_pointer_cast<const art::SvgPicture>(d->picture);
  EXPECT_NE(pic, nullptr) << d->name << " has no SvgPicture";
  return *pic;
}

// The search resumes one character after the last hit, not after its end, so overlapping hits
// count too: "aa" occurs twice in "aaa". The ids searched for below cannot overlap themselves, so
// for them it is the plain number of occurrences.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class StructureTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The tests share the library and may run in any
  // order, so none of them may change it.
  static void SetUpTestSuite() { lib_ = art::ArtLibrary::load(kArt / "structure.svg"); }
  // Frees the library when the suite ends rather than during static destruction at program exit.
  static void TearDownTestSuite() { lib_.reset(); }
  static std::unique_ptr<art::ArtLibrary> lib_;
};
std::unique_ptr<art::ArtLibrary> StructureTest::lib_;

TEST_F(StructureTest, TopLevelNodesInDocumentOrderAndPlainElementsIgnored) {
  ASSERT_EQ(lib_->roots().size(), 2u);
  EXPECT_EQ(lib_->roots()[0].name, "AppRoot");
  EXPECT_EQ(lib_->roots()[1].name, "HouseAd");
  EXPECT_FALSE(lib_->roots()[1].visible);
  // Compares addresses: root() hands out a pointer into roots(), not a copy of the node.
  EXPECT_EQ(lib_->root("HouseAd"), &lib_->roots()[1]);
  EXPECT_EQ(lib_->root("Character"), nullptr);  // not top level
  EXPECT_EQ(lib_->find("loose"), nullptr);      // plain element outside any node
  EXPECT_EQ(lib_->find(""), nullptr);           // unnamed pictures are not found by name
  EXPECT_THAT(lib_->fileName(), HasSubstr("structure.svg"));
}

TEST_F(StructureTest, KindsPagesAndRanges) {
  const engine::NodeDef* app = lib_->root("AppRoot");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->pageCount, 2);
  EXPECT_FALSE(app->button);
  EXPECT_EQ(app->picture, nullptr);
  EXPECT_EQ(app->line, 10);
  // An ASSERT rather than an EXPECT, so that a wrong child count ends the test before the lookups
  // that build on it.
  ASSERT_EQ(app->children.size(), 3u);

  const engine::NodeDef* first = app->child("Firstassets");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->onPage(1));
  EXPECT_FALSE(first->onPage(2));

  const engine::NodeDef* button = lib_->find("Firstbutton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->button);
  EXPECT_EQ(button->pageCount, 1);
  EXPECT_EQ(button->placement, (engine::Placement{260, 820, 1, 1}));
  ASSERT_EQ(button->children.size(), 1u);
  EXPECT_EQ(button->children[0].name, "");
  EXPECT_NE(button->children[0].picture, nullptr);
  EXPECT_EQ(button->children[0].firstPage, 1);
  EXPECT_EQ(button->children[0].lastPage, INT_MAX);  // no doll:on: on every page

  const engine::NodeDef* mouth = lib_->find("Mouth1");
  ASSERT_NE(mouth, nullptr);
  EXPECT_EQ(mouth->pageCount, 10);
  EXPECT_EQ(mouth->placement, (engine::Placement{0, 0, 0.5, 0.5}));
  const engine::NodeDef* m2 = mouth->child("Mouth1_2");
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->firstPage, 2);
  // The first and last page are absolute numbers within the parent's ten pages, so this node
  // belongs to pages 2 to 4 of Mouth1.
  EXPECT_EQ(m2->lastPage, 4);
  EXPECT_EQ(m2->placement, (engine::Placement{3, 4, 1, 1}));
  EXPECT_EQ(m2->file, lib_->fileName());
  EXPECT_EQ(m2->line, 21);
  const engine::NodeDef* hidden = mouth->child("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible);
  EXPECT_TRUE(hidden->onPage(10));
  EXPECT_FALSE(hidden->onPage(9));

  const engine::NodeDef* chooser = lib_->find("Chooser");
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->button);
  EXPECT_EQ(chooser->pageCount, 3);
}

TEST_F(StructureTest, PlainDrawingBecomesUnnamedPictureAndDescIsSkipped) {
  const engine::NodeDef* character = lib_->find("Character");
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(character->ignoreTouches);
  ASSERT_EQ(character->children.size(), 2u);  // the <path> and Mouth1; <desc> skipped
  const engine::NodeDef& path = character->children[0];
  EXPECT_EQ(path.name, "");
  EXPECT_EQ(path.line, 17);
  const art::SvgPicture& pic = svgOf(&path);
  EXPECT_THAT(pic.document(), HasSubstr("<path d=\"M0 0 H10 V10 Z\""));
  // Editor attributes stay valid XML in the standalone document.
  EXPECT_THAT(pic.document(), HasSubstr("xmlns:inkscape="));
  // The path runs from (0, 0) to (10, 0) to (10, 10) and closes, so the triangle's box is 10 by 10
  // at the origin.
  EXPECT_EQ(pic.bounds(), (engine::Rect{0, 0, 10, 10}));
}

TEST_F(StructureTest, PictureDocumentLeavesOutThePlacementAndCopiesReferencesTransitively) {
  const art::SvgPicture& m2 = svgOf(lib_->find("Mouth1_2"));
  EXPECT_THAT(m2.document(), StartsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  // The node's translation is already held in its placement as (3, 4). If the document carried it
  // too, drawing the picture at its placement would move it twice.
  EXPECT_EQ(count(m2.document(), "translate"), 0) << m2.document();
  EXPECT_EQ(count(m2.document(), "id=\"skinShade\""), 1) << m2.document();
  // The closing quote belongs to the search text. Without it, the id skinShade would count as a
  // hit for skin and the result would be 2.
  EXPECT_EQ(count(m2.document(), "id=\"skin\""), 1) << m2.document();  // through skinShade
  EXPECT_EQ(count(m2.document(), "doll:kind"), 0) << m2.document();

  // The thumbnail uses a whole node: it comes with its own references, once each.
  const art::SvgPicture& thumb = svgOf(lib_->find("Thumb"));
  // The used node is copied under its own id, since the <use> in the thumbnail's document still
  // has to find it there.
  EXPECT_EQ(count(thumb.document(), "id=\"Mouth1_2\""), 1) << thumb.document();
  EXPECT_EQ(count(thumb.document(), "id=\"skinShade\""), 1) << thumb.document();
  EXPECT_EQ(count(thumb.document(), "id=\"skin\""), 1) << thumb.document();
  // SVG semantics: the used node keeps its transform, and <use x> moves it further.
  EXPECT_EQ(thumb.bounds(), (engine::Rect{4, 4, 20, 10}));
  // A picture that refers to nothing outside itself gets no <defs> at all, not an empty one.
  EXPECT_EQ(svgOf(lib_->find("Mouth1_1")).document().find("<defs>"), std::string::npos);
}

TEST_F(StructureTest, RequireNamesTheFileAndTheNode) {
  // The page numbers are lower bounds and equality is enough: Mouth1 has exactly 10 pages and
  // Chooser exactly 3. Requirement fields left out take their defaults, so Mouth1_2 merely has to
  // exist.
  EXPECT_NO_THROW(lib_->require({{"Mouth1", false, 10}, {"Chooser", true, 3}, {"Mouth1_2"}}));
  struct Case {
    art::Requirement need;
    int line;
    const char* problem;
  } cases[] = {
      {{"Mouth2"}, 1, "missing node 'Mouth2' (needed by the app)"},
      {{"Mouth1", true}, 19, "node 'Mouth1' must be a button"},
      {{"Mouth1", false, 11}, 19, "node 'Mouth1' has 10 pages, the app needs at least 11"},
      {{"Firstbutton", true, 2}, 12, "has 1 page, the app needs at least 2"},
  };
  for (const Case& c : cases) {
    try {
      // AppRoot comes first and is satisfied, which shows that the check goes on past a fulfilled
      // requirement and names the one that fails.
      lib_->require({{"AppRoot"}, c.need});
      ADD_FAILURE() << c.need.name << " passed";
    } catch (const art::LoadError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_THAT(e.problem(), HasSubstr(c.problem));
      EXPECT_EQ(e.file(), lib_->fileName());
      EXPECT_THAT(e.what(), HasSubstr("structure.svg:" + std::to_string(c.line) + ": "));
    }
  }
}

TEST(ArtLibraryTest, PictureAttributesOtherThanPlacementReachTheContent) {
  auto lib = art::ArtLibrary::loadString(
      wrap(R"x(<g id="P" doll:kind="picture" doll:visible="false" transform="translate(7 8)" )x"
           R"x(fill="#00ff00" opacity="0.5"><rect width="2" height="2"/></g>)x"),
      "inline.svg");
  const art::SvgPicture& pic = svgOf(lib->find("P"));
  // The tag is matched from its name through to the <rect>, so this also proves that id, the doll:
  // attributes and transform are gone: any of them left in between would break the match.
  EXPECT_THAT(pic.document(), HasSubstr("<g fill=\"#00ff00\" opacity=\"0.5\"><rect"));
  EXPECT_EQ(pic.document().find("id=\"P\""), std::string::npos);
  // The transform is moved rather than lost: translate(7 8) becomes the node's placement with
  // scale 1.
  EXPECT_EQ(lib->find("P")->placement, (engine::Placement{7, 8, 1, 1}));
}

// Nodes that draw the same share one picture, so the renderer keeps one raster of it per
// scale; a picture that differs in anything (a colour, an attribute of its group) has its own.
TEST(ArtLibraryTest, SamePicturesAreSharedAndOthersAreNot) {
  auto lib = art::ArtLibrary::loadString(
      wrap(
          R"x(<g id="A" doll:kind="picture" transform="translate(1 0)"><rect width="2" height="2"/></g>)x"
          R"x(<g id="B" doll:kind="picture" transform="translate(9 0)"><rect width="2" height="2"/></g>)x"
          R"x(<g id="C" doll:kind="picture"><rect width="2" height="2" fill="red"/></g>)x"
          R"x(<g id="D" doll:kind="picture" opacity="0.5"><rect width="2" height="2"/></g>)x"),
      "inline.svg");
  // Compares the pointers, not the contents. A and B differ only in id and translation, and
  // neither reaches the document, so both nodes hold the same picture object.
  EXPECT_EQ(lib->find("A")->picture, lib->find("B")->picture);
  EXPECT_NE(lib->find("A")->picture, lib->find("C")->picture);
  EXPECT_NE(lib->find("A")->picture, lib->find("D")->picture);
  // Sharing a picture does not merge the nodes: B keeps its own offset of 9 while A is placed at
  // 1.
  EXPECT_EQ(lib->find("B")->placement, (engine::Placement{9, 0, 1, 1}));
}

TEST(ArtLibraryTest, ReferenceInsideThePictureIsNotCopiedTwice) {
  auto lib = art::ArtLibrary::loadString(
      wrap(R"x(<defs><linearGradient id="outer"><stop offset="1"/></linearGradient>)x"
           R"x(<g id="shared"><circle id="dot" r="1" fill="url('#outer')"/></g></defs>)x"
           R"x(<g id="P" doll:kind="picture"><rect id="own" width="1" height="1"/>)x"
           R"x(<use href="#own" x="5"/><use href="#shared"/><use xlink:href="#dot"/></g>)x"),
      "inline.svg");
  // The four ids take different ways in. "own" already lies inside the picture and needs no copy,
  // "shared" is copied for its <use>, "dot" arrives within that copy although it is also
  // referenced directly, and "outer" is reached only through the fill of "dot".
  const std::string& doc = svgOf(lib->find("P")).document();
  EXPECT_EQ(count(doc, "id=\"own\""), 1) << doc;
  EXPECT_EQ(count(doc, "id=\"shared\""), 1) << doc;
  EXPECT_EQ(count(doc, "id=\"dot\""), 1) << doc;  // inside the copy of "shared"
  EXPECT_EQ(count(doc, "id=\"outer\""), 1) << doc;
}

TEST(ArtLibraryTest, CyclesOfReferencesAreErrors) {
  struct Case {
    const char* body;
    int line;
  } cases[] = {
      // a gradient chain back to its start
      {"<defs><linearGradient id='a' href='#b'/>\n<linearGradient id='b' href='#c'/>\n"
       "<linearGradient id='c' href='#a'/></defs>",
       4},
      // a <use> of a group that contains that <use>, via a second group
      {"<defs><g id='x'><use href='#y'/></g>\n<g id='y'>\n<rect id='r' width='1' height='1' "
       "style='fill:url(#x)'/></g></defs>",
       4},
      // an element that references itself
      {"<defs>\n<pattern id='p' width='1' height='1'><rect fill='url(#p)' width='1' "
       "height='1'/></pattern></defs>",
       3},
  };
  for (const Case& c : cases) {
    art::LoadError e = loadError(wrap(c.body));
    EXPECT_THAT(e.problem(), HasSubstr("cycle of references")) << c.body;
    EXPECT_EQ(e.line(), c.line) << c.body;
  }
  // Two uses of one element and a gradient template are not cycles.
  EXPECT_NO_THROW(art::ArtLibrary::loadString(
      wrap("<defs><linearGradient id='t'/><linearGradient id='u' href='#t'/>"
           "<rect id='r' fill='url(#u)' width='1' height='1'/></defs>"
           "<g id='P' doll:kind='picture'><use href='#r'/><use href='#r' x='2'/></g>"),
      "inline.svg"));
}

TEST(ArtLibraryTest, ReferenceExplosionIsRefusedAtLoad) {
  // Ten uses of ten uses of ...: librsvg would work for seconds before giving up.
  std::string defs = "<defs><rect id='a0' width='1' height='1'/>";
  // Each level holds ten uses of the level below, so a1 stands for 10 rectangles, a2 for 100 and
  // a6 for 1,000,000, although the text has only 60 <use> elements in the definitions.
  for (int i = 1; i <= 6; ++i) {
    defs += "<g id='a" + std::to_string(i) + "'>";
    for (int k = 0; k < 10; ++k) defs += "<use href='#a" + std::to_string(i - 1) + "'/>";
    defs += "</g>";
  }
  defs += "</defs>\n";
  art::LoadError e = loadError(wrap(defs + "<g id='P' doll:kind='picture'><use href='#a6'/></g>"));
  EXPECT_THAT(e.problem(), HasSubstr("expands to more than"));
  EXPECT_EQ(e.line(), 3);
}

// Placement: the table holds what each transform means, or a phrase of its error.
TEST(ArtLibraryTest, PlacementTable) {
  // Transforms combine from left to right: in "scale(2) translate(10 20)" the translation is
  // scaled too and gives (20, 40), while the reverse order leaves it at (10, 20). Limits apply to
  // the combined result: scale(1000) and scale(1001) multiply to 1,001,000 and are refused, and
  // two scales of 1e-4 multiply to 1e-8, which counts as zero. A translation of exactly 1,000,000
  // still passes, and 1,000,001 does not.
  struct Case {
    const char* transform;
    engine::Placement placement;
    // Null marks a row that must load. A row with a phrase must fail, and its placement is then
    // never looked at.
    const char* error;
  } cases[] = {
      {"", {}, nullptr},
      {"translate(5)", {5, 0, 1, 1}, nullptr},
      {"translate(5 -7.5)", {5, -7.5, 1, 1}, nullptr},
      {" translate( 5 , 6 ) ", {5, 6, 1, 1}, nullptr},
      {"translate(1e2,-.5e1)", {100, -5, 1, 1}, nullptr},
      {"translate(3-4)", {3, -4, 1, 1}, nullptr},
      {"scale(2)", {0, 0, 2, 2}, nullptr},
      {"scale(2 3)", {0, 0, 2, 3}, nullptr},
      {"scale(-1 1)", {0, 0, -1, 1}, nullptr},
      {"translate(10 20) scale(2)", {10, 20, 2, 2}, nullptr},
      {"scale(2) translate(10 20)", {20, 40, 2, 2}, nullptr},
      {"scale(2),translate(1)", {2, 0, 2, 2}, nullptr},
      {"matrix(2 0 0 3 4 5)", {4, 5, 2, 3}, nullptr},
      {"matrix(1,0,0,1,-4,5)", {-4, 5, 1, 1}, nullptr},
      {"translate(1000000 -1000000)", {1e6, -1e6, 1, 1}, nullptr},
      {"rotate(90)", {}, "rotate() is not a usable placement"},
      {"skewX(10)", {}, "skewX() is not a usable placement"},
      {"matrix(0 1 -1 0 0 0)", {}, "rotates or skews"},
      {"scale(0)", {}, "zero scale"},
      {"scale(1e-4) scale(1e-4)", {}, "(almost) zero"},
      {"translate(1000001)", {}, "too large"},
      {"translate(1e400)", {}, "too large"},
      {"scale(1000) scale(1001)", {}, "too large"},
      {"translate(nan)", {}, "needs numbers"},
      {"translate(inf 0)", {}, "needs numbers"},
      {"translate(1,,2)", {1, 2, 1, 1}, nullptr},
      {"translate()", {}, "takes 1 or 2 numbers"},
      {"translate(1 2 3)", {}, "takes 1 or 2 numbers"},
      {"matrix(1 0 0 1 0)", {}, "takes 6 numbers"},
      {"translate(1", {}, "needs numbers"},
      {"translate 1 2", {}, "cannot read transform"},
      {"move(1 2)", {}, "unknown transform 'move'"},
      {"translate(1 2) junk", {}, "cannot read transform"},
  };
  for (const Case& c : cases) {
    std::string svg = wrap("<g id=\"N\" doll:kind=\"group\"\n   transform=\"" +
                           std::string(c.transform) + "\"/>");
    if (c.error) {
      art::LoadError e = loadError(svg);
      EXPECT_THAT(e.problem(), HasSubstr(c.error)) << c.transform;
      EXPECT_EQ(e.line(), 3) << c.transform;  // the attribute's line
    } else {
      auto lib = art::ArtLibrary::loadString(svg, "inline.svg");
      EXPECT_EQ(lib->find("N")->placement, c.placement) << c.transform;
    }
  }
}

// Every file in broken/ starts with "<!-- expect LINE: PHRASE -->".
TEST(ArtLibraryTest, BrokenFixturesReportFileLineAndProblem) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kArt / "broken"))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  // Directory iteration has no defined order. Sorting gives the same sequence of failures on each
  // machine.
  std::sort(files.begin(), files.end());
  // With no files the loop below would not run once and the test would pass without having checked
  // anything.
  ASSERT_FALSE(files.empty());
  // Group 1 is the line and group 2 the phrase. The match is tied to the start of the line only,
  // so a carriage return left at its end by the binary read does no harm.
  const std::regex header(R"(^<!-- expect (\d+): (.*) -->)");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    std::string first;
    std::getline(in, first);
    // Holds iterators into the string it was matched against, so that string must stay unchanged
    // until both groups have been read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m, header)) << "no expectation in " << first;
    int line = std::stoi(m[1]);
    std::string phrase = m[2];
    try {
      art::ArtLibrary::load(file);
      ADD_FAILURE() << "loaded without error";
    } catch (const art::LoadError& e) {
      EXPECT_EQ(e.file(), file.string());
      EXPECT_EQ(e.line(), line) << e.what();
      EXPECT_THAT(e.problem(), HasSubstr(phrase));
      EXPECT_THAT(e.what(), StartsWith(file.string() + ":" + std::to_string(line) + ": "));
    }
  }
}

TEST(ArtLibraryTest, UnreadableFilesAndOddInputs) {
  struct Case {
    // A std::string rather than a char pointer, because one input contains a zero byte and needs
    // its length given explicitly. As a C string it would end there.
    std::string text;
    int line;
    const char* problem;
  } cases[] = {
      {"", 1, "malformed XML"},
      {"   \n\n", 3, "malformed XML"},
      {"<svg xmlns='http://www.w3.org/2000/svg'>\n<g>\n", 2, "malformed XML"},  // the open <g>
      {std::string("<svg>\0</svg>", 11), 1, "control character 0"},
      {"\xEF\xBB\xBF<svg xmlns:doll='urn:dollmaker:art'>\n<g doll:kind='x'/></svg>", 2,
       "unknown doll:kind 'x'"},
      {"<svg xmlns:d='urn:dollmaker:art'>\n<g id='A' d:kind='paged'/></svg>", 2,
       "a paged node needs doll:pages"},  // any prefix bound to the namespace
      {"<svg xmlns:doll='urn:dollmaker:art'><g id='A' doll:kind='group' doll:touch='off'/></svg>",
       1, "doll:touch must be none or auto"},
  };
  for (const Case& c : cases) {
    art::LoadError e = loadError(c.text);
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_THAT(e.problem(), HasSubstr(c.problem)) << e.what();
  }
  try {
    art::ArtLibrary::load(kArt / "no-such-file.svg");
    ADD_FAILURE();
  } catch (const art::LoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no-such-file.svg:1: cannot open"));
  }
  EXPECT_THROW(art::ArtLibrary::load(kArt), art::LoadError);  // a directory
}

TEST(ArtLibraryTest, DeepButLegalNestingLoads) {
  // svg + picture + 62 groups = 64 levels, the most there may be.
  std::string body = "<g id='P' doll:kind='picture'>";
  for (int i = 0; i < 62; ++i) body += "<g>";
  // Blank text inside the innermost group. It lies within level 64 and must not count as a level
  // of its own.
  body += std::string(62 * 4, ' ');
  for (int i = 0; i < 62; ++i) body += "</g>";
  body += "</g>";
  EXPECT_NO_THROW(art::ArtLibrary::loadString(wrap(body), "inline.svg"));
}

}  // namespace

namespace {

TEST(ShapeOpacityReport, NamesUnstrokedShapesWithElementOpacity) {
  const std::string file = DOLL_FIXTURES "/art/shape_opacity.svg";
  // The whole list is compared, so an extra shape, a missing one or another order fails as well.
  EXPECT_EQ(art::shapeOpacityReport(std::filesystem::path(file)),
            (std::vector<std::string>{file + ":5", file + ":6", file + ":7", file + ":11"}));
  // Only a report: the art still loads and draws.
  EXPECT_NO_THROW(art::ArtLibrary::load(file)->parseAllPictures());
  // This overload takes the text and a name for it instead of a path. The <g> is never closed, so
  // the text is not well-formed XML.
  EXPECT_THROW(art::shapeOpacityReport("<svg><g></svg>", "bad.svg"), art::LoadError);
}

}  // namespace

namespace {

// A paged root of two pages, each with a picture of its own, one of them nested in a group.
const char* kTwoPages = R"(<g id="Root" doll:kind="paged" doll:pages="2">
<g id="First" doll:kind="picture" doll:on="1"><rect x="1" y="2" width="3" height="4"/></g>
<g id="Group" doll:kind="group" doll:on="1"><rect x="5" y="6" width="7" height="8"/>
<g id="Deep" doll:kind="picture"><rect x="0" y="0" width="9" height="9"/></g></g>
<g id="Second" doll:kind="picture" doll:on="2"><rect x="0" y="0" width="5" height="5"/></g>
</g>)";

}  // namespace

TEST(EarlyParseTest, ParsesOnlyThePageAskedForAndGivesTheSameBounds) {
  auto lib = art::ArtLibrary::loadString(wrap(kTwoPages), "inline.svg",
                                         art::ArtLibrary::EarlyParse{"Root", 1});
  // Asked for meanwhile, a picture waits for its parse and measures as it would alone.
  EXPECT_EQ(svgOf(lib->find("First")).bounds(), (engine::Rect{1, 2, 3, 4}));
  EXPECT_EQ(svgOf(lib->find("Deep")).bounds(), (engine::Rect{0, 0, 9, 9}));
  // The plain <rect> in the group becomes an unnamed picture that find() cannot reach, so it is
  // taken as the group's first child.
  const art::SvgPicture& plain = svgOf(&lib->find("Group")->children.at(0));
  EXPECT_EQ(plain.bounds(), (engine::Rect{5, 6, 7, 8}));
  // Nothing in this test has asked this picture for its bounds, so its state comes from the load
  // alone. It is on page 2, and page 1 was requested.
  EXPECT_FALSE(svgOf(lib->find("Second")).parsed());
}

TEST(EarlyParseTest, TheNextPageIsMeasuredAsItFirstShows) {
  // The next page holds a paged node: only what its first page shows is measured ahead.
  const std::string art = R"(<g id="Root" doll:kind="paged" doll:pages="2">
<g id="First" doll:kind="picture" doll:on="1"><rect x="1" y="2" width="3" height="4"/></g>
<g id="Items" doll:kind="paged" doll:pages="2" doll:on="2">
<g id="Shown" doll:kind="picture" doll:on="1"><rect x="0" y="0" width="5" height="6"/></g>
<g id="Later" doll:kind="picture" doll:on="2"><rect x="0" y="0" width="7" height="8"/></g>
<g id="Group" doll:kind="group"><g id="Deep" doll:kind="picture"><circle r="2"/></g></g>
</g></g>
<g id="Elsewhere" doll:kind="picture"><rect x="0" y="0" width="2" height="2"/></g>)";
  auto lib = art::ArtLibrary::loadString(wrap(art), "inline.svg",
                                         art::ArtLibrary::EarlyParse{"Root", 1, 2});
  // Shares ownership of the pictures so that they outlive the library, which is destroyed below
  // before their state is read. The order of the names gives the indexes used in the checks.
  std::vector<std::shared_ptr<const engine::Picture>> kept;
  for (const char* name : {"First", "Shown", "Deep", "Later", "Elsewhere"})
    kept.push_back(lib->find(name)->picture);
  lib.reset();  // waits for the parses
  auto parsed = [&](std::size_t i) {
    return std::dynamic_pointer_cast<const art::SvgPicture>(kept[i])->parsed();
  };
  EXPECT_TRUE(parsed(0));
  EXPECT_TRUE(parsed(1));
  // Deep has no page range, and neither has the group around it, so it shows on the first page of
  // Items and is measured ahead with Shown.
  EXPECT_TRUE(parsed(2));
  EXPECT_FALSE(parsed(3)) << "the paged node's second page";
  EXPECT_FALSE(parsed(4)) << "outside the root";
  // A circle of radius 2 around the origin reaches from -2 to 2 both ways, hence a 4 by 4 box that
  // starts at (-2, -2).
  EXPECT_EQ(kept[2]->bounds(), (engine::Rect{-2, -2, 4, 4}));
}

TEST(EarlyParseTest, ALibraryGoneBeforeTheParsesEndWaitsForThem) {
  // Many pictures, so the threads are still at work when the library goes.
  std::string body = "<g id=\"Root\" doll:kind=\"group\">";
  // The index changes a control point, so the 200 paths all differ. Identical ones would share one
  // picture and leave the threads little to do.
  for (int i = 0; i < 200; ++i)
    body += "<path d=\"M 0 0 C 10 " + std::to_string(i) + " 20 30 40 50 Z\"/>";
  body += "</g>";
  // The returned library is a temporary that is destroyed at the end of the statement, right after
  // loading. Several rounds give the threads different timings.
  for (int round = 0; round < 5; ++round)
    art::ArtLibrary::loadString(wrap(body), "inline.svg", art::ArtLibrary::EarlyParse{"Root", 1});
  // Art that fails to load after its pictures went to be parsed early.
  for (int round = 0; round < 5; ++round) {
    // The faulty node comes after the 200 pictures, so the error is thrown while their parses may
    // still be running, and unwinding has to deal with them.
    try {
      art::ArtLibrary::loadString(wrap(body + "\n<g id=\"Bad\" doll:kind=\"sparkle\"/>"),
                                  "inline.svg", art::ArtLibrary::EarlyParse{"Root", 1});
      ADD_FAILURE() << "loaded";
    } catch (const art::LoadError& e) {
      EXPECT_THAT(e.problem(), HasSubstr("unknown doll:kind 'sparkle'"));
    }
  }
}

TEST(ArtLibraryTest, PicturesWrittenSideBySideReportTheFirstProblemInDocumentOrder) {
  // Many pictures, two of them with forbidden references, and a structural error after the
  // first: whatever the threads writing the documents finish first, the load reports the
  // problem it meets first, as one thread would.
  auto art = [](bool structuralError) {
    std::string body = "<g id=\"Root\" doll:kind=\"group\">\n";
    for (int i = 0; i < 60; ++i) {
      if (i == 20) body += "<g doll:kind=\"picture\"><text>bell&#7;</text></g>\n";
      if (i == 30 && structuralError) body += "<g id=\"X\" doll:kind=\"sparkle\"/>\n";
      if (i == 40) body += "<g doll:kind=\"picture\"><text>tab&#8;</text></g>\n";
      body += "<rect x=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\"/>\n";
    }
    return wrap(body + "</g>");
  };
  // Both variants must give the same error: the later bad character and the structural error at i
  // = 30 both follow the first bad character in the document.
  for (bool structural : {false, true}) {
    art::LoadError e = loadError(art(structural));
    EXPECT_THAT(e.problem(), HasSubstr("control character 7"));
    EXPECT_EQ(e.line(), 23);
  }
  // Without those, every picture's document is the one a single thread writes.
  std::string body = "<g id=\"Root\" doll:kind=\"group\">";
  for (int i = 0; i < 60; ++i) body += "<rect x=\"" + std::to_string(i) + "\" width=\"1\"/>";
  auto lib = art::ArtLibrary::loadString(wrap(body + "</g>"), "inline.svg");
  const auto& kids = lib->root("Root")->children;
  // Must stop the test on a mismatch, because the loop below indexes 60 children. It then compares
  // complete documents, so each child must hold the rectangle of its own position, whichever
  // thread wrote it.
  ASSERT_EQ(kids.size(), 60u);
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(
        svgOf(&kids[static_cast<std::size_t>(i)]).document(),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:doll=\"urn:dollmaker:art\"><rect x=\"" +
            std::to_string(i) + "\" width=\"1\"/></svg>");
}
