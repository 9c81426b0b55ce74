#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/stage.h"
#include "scene_helpers.h"

using engine::Node;
using engine::NodeDef;
using enginetest::childNames;
using enginetest::rectDef;

namespace {

// A three-page flipper: a frame on every page, children on one page or a range, and on each
// of the first two pages a "next" button (same place) that turns the flipper's own page.
class Pages : public ::testing::Test {
 protected:
  Pages() {
    flipper.name = "flipper";
    flipper.pageCount = 3;
    flipper.children = {
        rectDef("frame", 0, 0, 300, 200),
        rectDef("one", 10, 10, 20, 20, 1, 1),
        rectDef("oneTwo", 40, 10, 20, 20, 1, 2),
        rectDef("two", 70, 10, 20, 20, 2, 2),
        rectDef("three", 100, 10, 20, 20, 3, 3),
        rectDef("next1", 250, 150, 40, 40, 1, 1),
        rectDef("next2", 250, 150, 40, 40, 2, 2),
    };
    flipper.children[5].button = true;
    flipper.children[6].button = true;

    auto& reg = stage.behaviours();
    for (const auto& c : flipper.children)
      reg.onCreate(c.name, [this](Node& n) { ++created[n.name()]; });
    for (int p = 1; p <= 3; ++p)
      reg.onPage("flipper", p, [this](Node& n) { entered.push_back(n.page()); });
    for (const char* next : {"next1", "next2"})
      reg.onCreate(next, [](Node& button) {
        // The handler holds no pointer: it reaches the flipper through its own button.
        button.addClickHandler("turn", [&button] {
          Node* f = button.parent();
          f->gotoPage(f->page() + 1);
        });
      });
  }

  Node& build() {
    return stage.root().addChild(stage.instantiate(flipper));
  }

  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  NodeDef flipper;
  std::map<std::string, int> created;
  std::vector<int> entered;
};

}  // namespace

TEST_F(Pages, InstantiateBuildsPageOneAndRunsChildSetUpBeforeTheParents) {
  std::vector<std::string> order;
  stage.behaviours().onCreate("frame", [&](Node& n) {
    order.push_back("frame");
    EXPECT_EQ(n.stage(), &stage);
    // The set-up sees the page complete: its parent, and its siblings created with it.
    ASSERT_NE(n.parent(), nullptr);
    EXPECT_NE(n.parent()->child("next1"), nullptr);
  });
  stage.behaviours().onCreate("flipper", [&](Node& n) {
    order.push_back("flipper-created");
    EXPECT_EQ(n.childCount(), 4u);
  });
  stage.behaviours().onPage("flipper", 1, [&](Node&) { order.push_back("flipper-page1"); });
  std::unique_ptr<Node> f = stage.instantiate(flipper);
  EXPECT_EQ(childNames(*f), "frame,one,oneTwo,next1");
  EXPECT_EQ(f->page(), 1);
  EXPECT_EQ(f->pageCount(), 3);
  EXPECT_EQ(f->def(), &flipper);
  EXPECT_TRUE(f->child("next1")->isButton());
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "flipper-created", "flipper-page1"}));
}

TEST_F(Pages, TransitionsDropCreateAndKeepTheRightChildren) {
  Node& f = build();
  struct Step {
    int to;
    const char* children;
    const char* kept;  // the same objects as before the step
  };
  const Step steps[] = {
      {2, "frame,oneTwo,two,next2", "frame,oneTwo"},
      {3, "frame,three", "frame"},
      {1, "frame,one,oneTwo,next1", "frame"},
      {3, "frame,three", "frame"},
      {2, "frame,oneTwo,two,next2", "frame"},
  };
  for (const Step& s : steps) {
    std::map<std::string, Node*> before;
    for (std::size_t i = 0; i < f.childCount(); ++i) before[f.childAt(i)->name()] = f.childAt(i);
    auto createdBefore = created;
    f.gotoPage(s.to);
    EXPECT_EQ(f.page(), s.to);
    EXPECT_EQ(childNames(f), s.children) << "to page " << s.to;
    std::string kept;
    for (std::size_t i = 0; i < f.childCount(); ++i) {
      Node* c = f.childAt(i);
      EXPECT_EQ(c->parent(), &f);
      bool same = before.count(c->name()) && before[c->name()] == c;
      // A kept child is untouched; any other one is fresh and ran its set-up once more.
      EXPECT_EQ(created[c->name()], createdBefore[c->name()] + (same ? 0 : 1)) << c->name();
      if (same) kept += (kept.empty() ? "" : ",") + c->name();
    }
    EXPECT_EQ(kept, s.kept) << "to page " << s.to;
  }
  EXPECT_EQ(entered, (std::vector<int>{1, 2, 3, 1, 3, 2}));
}

TEST_F(Pages, TheShownPageDoesNothingAndOutOfRangeIsClamped) {
  struct Case {
    int from, request, shown;
  };
  const Case cases[] = {
      {2, 0, 1}, {2, -5, 1}, {2, 1, 1}, {2, 3, 3}, {2, 10, 3},
      {1, 0, 1}, {1, 1, 1}, {3, 3, 3},  {3, 10, 3}, {2, 2, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Node> f = stage.instantiate(flipper);
    f->gotoPage(c.from);
    Node* frame = f->child("frame");
    auto createdBefore = created;
    entered.clear();
    stage.clearChanged();
    f->gotoPage(c.request);
    EXPECT_EQ(f->page(), c.shown) << c.from << "->" << c.request;
    if (c.shown == c.from) {
      EXPECT_TRUE(entered.empty()) << c.from << "->" << c.request;
      EXPECT_EQ(created, createdBefore);
      EXPECT_FALSE(stage.hasChanges());
    } else {
      EXPECT_EQ(entered, std::vector<int>{c.shown});
    }
    EXPECT_EQ(f->child("frame"), frame);
  }
}

TEST_F(Pages, RuntimeChildrenStayOnTopAcrossPages) {
  Node& f = build();
  Node& extra = f.addChild(std::make_unique<Node>("extra"));
  f.swapChildren(f.child("frame"), f.child("one"));  // art order comes back on a page change
  f.gotoPage(2);
  EXPECT_EQ(childNames(f), "frame,oneTwo,two,next2,extra");
  EXPECT_EQ(f.child("extra"), &extra);
  EXPECT_EQ(extra.stage(), &stage);
}

TEST_F(Pages, AButtonThatTurnsItsOwnPageSurvivesItsClick) {
  Node& f = build();
  std::weak_ptr<int> alive;
  {
    auto token = std::make_shared<int>(1);  // lives as long as the button's handlers
    alive = token;
    f.child("next1")->addClickHandler("check", [&f, &alive, token] {
      // Runs after "turn": its button has left the page but is not destroyed yet.
      EXPECT_EQ(f.child("next1"), nullptr);
      EXPECT_EQ(f.page(), 2);
      EXPECT_FALSE(alive.expired());
    });
  }
  int presses = 0;
  f.child("next1")->addPressHandler("p", [&] { ++presses; });

  stage.pointerDown(260, 160);
  EXPECT_EQ(presses, 1);
  stage.pointerUp(260, 160);
  EXPECT_EQ(f.page(), 2);
  EXPECT_EQ(childNames(f), "frame,oneTwo,two,next2");
  EXPECT_TRUE(alive.expired());  // destroyed once the event ended

  // The next page's button sits in the same place and is a fresh, working one.
  stage.pointerDown(260, 160);
  stage.pointerUp(260, 160);
  EXPECT_EQ(f.page(), 3);
}

TEST_F(Pages, ASyntheticClickOutsideAnyEventDefersTheDropToTheLoop) {
  Node& f = build();
  std::weak_ptr<int> alive;
  {
    auto token = std::make_shared<int>(1);
    alive = token;
    f.child("next1")->addClickHandler("watch", [token] {});
  }
  f.child("next1")->click();
  EXPECT_EQ(f.page(), 2);
  EXPECT_FALSE(alive.expired());
  ASSERT_TRUE(loop.nextDueMs().has_value());
  loop.runDue();
  EXPECT_TRUE(alive.expired());
}

TEST_F(Pages, SetUpOnAPageChangeFindsTheWholeNewPage) {
  // A routine of a node that appears may reach across its new siblings, as a tab bar's set-up
  // reaches the tabs beside it.
  Node& f = build();
  std::vector<std::string> seen;
  stage.behaviours().onCreate("two", [&](Node& n) {
    for (const char* name : {"frame", "oneTwo", "next2"})
      if (n.parent() && n.parent()->child(name)) seen.push_back(name);
  });
  f.gotoPage(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"frame", "oneTwo", "next2"}));
}

// Behaviour attached by name reaches buttons that only a later page change creates, every
// time they are created, and the click tells the handler which node and where.
TEST_F(Pages, ClickHandlersByNameReachButtonsOfLaterPages) {
  // The target lives only as long as the event: keep what it said, not the pointer.
  struct Seen {
    std::string target;
    engine::PointerEvent e;
  };
  std::vector<Seen> events;
  stage.behaviours().onClick("next2", "record", [&](const engine::PointerEvent& e) {
    events.push_back({e.currentTarget->name(), e});
  });
  Node& f = build();
  f.setPosition(100, 50);
  f.setScale(2);
  ASSERT_EQ(f.child("next2"), nullptr);  // not there yet

  auto tap = [&](double x, double y) {
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
  };
  // next1 and next2 share one place: (250..290, 150..190) in the flipper's units.
  const double sx = 100 + 2 * 260, sy = 50 + 2 * 170;
  tap(sx, sy);  // next1: to page 2, which creates next2
  ASSERT_EQ(f.page(), 2);
  ASSERT_TRUE(events.empty());
  tap(sx, sy);  // next2: its own "turn" handler and the one from the registry
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(f.page(), 3);
  EXPECT_EQ(events[0].target, "next2");
  EXPECT_DOUBLE_EQ(events[0].e.stageX, sx);
  EXPECT_DOUBLE_EQ(events[0].e.localX, 10);
  EXPECT_DOUBLE_EQ(events[0].e.localY, 20);
  EXPECT_FALSE(events[0].e.synthetic);

  // Back to page 1 and forward again: a fresh next2, hooked once more, runs it once per tap.
  f.gotoPage(1);
  loop.runDue();
  f.gotoPage(2);
  Node* again = f.child("next2");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->clickHandlerCount(), 2u);
  again->click();  // synthetic: names its node, at its origin
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].e.currentTarget, again);
  EXPECT_TRUE(events[1].e.synthetic);
  EXPECT_DOUBLE_EQ(events[1].e.stageX, 100 + 2 * 250);
}
