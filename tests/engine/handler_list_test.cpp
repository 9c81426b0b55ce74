/*
 * Checks that a HandlerList runs its handlers in the order they were added, keeps one handler per
 * key, and tolerates changes made by the handlers while it runs. Most tests let handlers append to
 * a string or a sum and compare the result after each run.
 */
#include "engine/handler_list.h"

#include <gtest/gtest.h>

#include <string>

using engine::HandlerList;

TEST(HandlerList, KeepsOrderAndIgnoresDuplicateKeys) {
  HandlerList<> list;
  std::string log;
  EXPECT_TRUE(list.add("a", [&] { log += "a"; }));
  EXPECT_TRUE(list.add("b", [&] { log += "b"; }));
  EXPECT_FALSE(list.add("a", [&] { log += "A"; }));  // same identity: first one stays
  EXPECT_TRUE(list.add("c", [&] { log += "c"; }));
  list.run();
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(list.size(), 3u);
}

TEST(HandlerList, RemovingAnAbsentKeyChangesNothing) {
  HandlerList<> list;
  int runs = 0;
  list.add("a", [&] { ++runs; });
  EXPECT_FALSE(list.remove("zzz"));
  EXPECT_TRUE(list.remove("a"));
  EXPECT_FALSE(list.remove("a"));
  list.run();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(list.empty());
}

TEST(HandlerList, HandlersMayChangeTheListWhileItRuns) {
  HandlerList<int> list;
  std::string log;
  list.add("self", [&](int) {
    log += "s";
    list.remove("self");  // its own removal: finishes, never runs again
  });
  list.add("killer", [&](int) {
    log += "k";
    list.remove("victim");
    list.add("late", [&](int) { log += "l"; });  // added mid-run: waits for the next run
  });
  list.add("victim", [&](int) { log += "v"; });
  // In this run self removes itself, then killer removes victim before its turn comes and adds
  // late, so only s and k are logged.
  list.run(1);
  EXPECT_EQ(log, "sk");
  log.clear();
  // Only killer and late are left. Killer adds late again, but the key is taken, so it runs once.
  list.run(2);
  EXPECT_EQ(log, "kl");
}

TEST(HandlerList, PassesArgumentsToEveryHandler) {
  HandlerList<int, const std::string&> list;
  int sum = 0;
  std::string seen;
  list.add("x", [&](int v, const std::string& s) { sum += v, seen += s; });
  list.add("y", [&](int v, const std::string& s) { sum += 10 * v, seen += s; });
  list.run(2, "q");
  // The handlers weigh the argument differently, 2 + 10 * 2, so the sum shows that both ran with
  // it.
  EXPECT_EQ(sum, 22);
  EXPECT_EQ(seen, "qq");
}
