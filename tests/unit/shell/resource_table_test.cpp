/*
 * Tests of a table that holds shared resources under numeric ids, each belonging to one window.
 * They follow an id from add through find, close, restore and forget, and check that other windows
 * can neither see nor close it. Helper resources count their live instances, report a chosen size
 * or call back into the table when destroyed, which makes release and accounting observable.
 */
#include "shell/resource_table.h"

#include <gtest/gtest.h>

#include "shell/window_core.h"

namespace {

using shell::detail::Resource;
using shell::detail::ResourceTable;
using shell::detail::WindowCore;

// The counter goes down only when the last shared pointer is dropped, so it shows whether the
// table really let go.
struct Counted : Resource {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

TEST(ResourceTable, FindsOnlyWhatTheOwnerHolds) {
  ResourceTable table;
  WindowCore a("a"), b("b");
  int alive = 0;
  auto first = table.add(a, std::make_shared<Counted>(&alive));
  auto second = table.add(b, std::make_shared<Counted>(&alive));
  EXPECT_NE(first, second);
  EXPECT_NE(table.find(a, first), nullptr);
  EXPECT_EQ(table.find(b, first), nullptr);
  EXPECT_EQ(table.find(a, second), nullptr);
  EXPECT_EQ(table.find(a, 0), nullptr);
  // Closing with the wrong owner must leave the entry in place, which the successful close on the
  // next line confirms.
  EXPECT_FALSE(table.close(b, first));
  EXPECT_TRUE(table.close(a, first));
  EXPECT_FALSE(table.close(a, first));
  EXPECT_EQ(table.find(a, first), nullptr);
  EXPECT_EQ(alive, 1);
}

TEST(ResourceTable, ForgettingADocumentReleasesItsResourcesAndItsIdsStayStale) {
  ResourceTable table;
  WindowCore a("a"), b("b");
  int alive = 0;
  // Taken before anything is forgotten, this value stands for the old document. After forget it
  // must no longer be current, while a newly fetched one is.
  const auto before = table.document(a);
  auto old_id = table.add(a, std::make_shared<Counted>(&alive));
  auto other = table.add(b, std::make_shared<Counted>(&alive));
  table.forget(a);
  EXPECT_EQ(alive, 1);
  EXPECT_FALSE(table.current(a, before));
  EXPECT_TRUE(table.current(a, table.document(a)));
  EXPECT_NE(table.find(b, other), nullptr);
  // Ids go on counting: the new document never gets the old document's id.
  auto new_id = table.add(a, std::make_shared<Counted>(&alive));
  EXPECT_GT(new_id, other);
  EXPECT_EQ(table.find(a, old_id), nullptr);
  table.forget(a);
  // Forgetting a window that holds nothing changes nothing: the one instance left belongs to b.
  table.forget(a);
  EXPECT_EQ(alive, 1);
}

TEST(ResourceTable, RestoreTakesOnlyIdsGivenOut) {
  ResourceTable table;
  WindowCore a("a");
  int alive = 0;
  auto resource = std::make_shared<Counted>(&alive);
  auto id = table.add(a, resource);
  table.close(a, id);
  // The local shared pointer kept the resource alive through close, so the same object can return
  // under its old id.
  table.restore(a, id, resource);
  EXPECT_EQ(table.find(a, id), resource);
  table.restore(a, id + 1, resource);
  table.restore(a, 0, resource);
  EXPECT_EQ(table.find(a, id + 1), nullptr);
  EXPECT_EQ(table.find(a, 0), nullptr);
}

// A resource whose release reaches back into the table, as a menu dropping its
// widgets may.
struct Reentrant : Resource {
  Reentrant(ResourceTable* t, const WindowCore* o) : table(t), owner(o) {}
  // Id 1 is the one asked for by the test below once the entry is forgotten. The call arrives
  // while forget is releasing resources, so the table must be in a usable state whenever a
  // destructor runs.
  ~Reentrant() override { table->find(*owner, 1); }
  ResourceTable* table;
  const WindowCore* owner;
};

TEST(ResourceTable, ReleaseMayUseTheTable) {
  ResourceTable table;
  WindowCore a("a");
  table.add(a, std::make_shared<Reentrant>(&table, &a));
  table.forget(a);
  EXPECT_EQ(table.find(a, 1), nullptr);
}

}  // namespace

namespace {

// Reports any size without allocating it, so the byte limit can be reached cheaply.
struct Weighing : shell::detail::Resource {
  explicit Weighing(std::size_t b) : b(b) {}
  std::size_t bytes() const override { return b; }
  std::size_t b;
};

TEST(ResourceTable, RoomIsCountedInBytesAndInResources) {
  using shell::detail::kMaxHeldBytes;
  using shell::detail::kMaxHeldResources;
  ResourceTable table;
  WindowCore a("a"), b("b");
  EXPECT_TRUE(table.has_room(a, kMaxHeldBytes));
  EXPECT_FALSE(table.has_room(a, kMaxHeldBytes + 1));
  // Ten bytes remain, so a request for 10 fits and one for 11 does not.
  auto big = table.add(a, std::make_shared<Weighing>(kMaxHeldBytes - 10));
  EXPECT_TRUE(table.has_room(a, 10));
  EXPECT_FALSE(table.has_room(a, 11));
  EXPECT_TRUE(table.has_room(b, kMaxHeldBytes));  // another webview's own room
  // Holding the same resource again under its id does not count it twice.
  auto held = table.find(a, big);
  table.restore(a, big, held);
  EXPECT_TRUE(table.has_room(a, 10));
  // The local pointer still keeps the resource alive here, yet its room comes back: the count
  // follows what the table holds, not what exists.
  table.close(a, big);
  EXPECT_TRUE(table.has_room(a, kMaxHeldBytes));
  table.add(a, std::make_shared<Weighing>(kMaxHeldBytes));
  table.forget(a);
  EXPECT_TRUE(table.has_room(a, kMaxHeldBytes));

  ResourceTable::Id last = 0;
  // These resources weigh nothing, so only the limit on their number can be what refuses the next
  // one.
  for (std::size_t i = 0; i < kMaxHeldResources; ++i) last = table.add(b, std::make_shared<Weighing>(0));
  EXPECT_FALSE(table.has_room(b, 0));
  table.close(b, last);
  EXPECT_TRUE(table.has_room(b, 0));
}

}  // namespace
