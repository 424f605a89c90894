/*
 * Checks HandleTable from outside: a handle finds its object until it is removed, and afterwards
 * lookup, query and removal all refuse it. Each test builds its own tables, so no state passes
 * between tests. Objects go in as shared_ptr, which lets a caller's copy outlive the table's.
 */
#include "core/base/handle_table.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

struct Thing {
    int value;
};

TEST(HandleTable, AddedObjectIsFoundUntilRemoved) {
    HandleTable<Thing> table(HandleTag::window);
    auto handle = table.add(std::make_shared<Thing>(Thing{7}));
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(table.get(handle));
    EXPECT_EQ(table.get(handle)->value, 7);
    EXPECT_TRUE(table.contains(handle));
    EXPECT_TRUE(table.remove(handle));
    EXPECT_FALSE(table.get(handle));
    EXPECT_FALSE(table.contains(handle));
}

TEST(HandleTable, StaleHandleIsRejectedAfterSlotReuse) {
    HandleTable<Thing> table(HandleTag::window);
    auto first = table.add(std::make_shared<Thing>(Thing{1}));
    table.remove(first);
    // Added right after the removal so that the freed slot can be taken again; the old handle must
    // not reach the new object.
    auto second = table.add(std::make_shared<Thing>(Thing{2}));
    EXPECT_NE(first, second);
    EXPECT_FALSE(table.get(first));
    EXPECT_FALSE(table.contains(first));
    EXPECT_FALSE(table.remove(first)) << "a second free of the same handle must fail";
    EXPECT_EQ(table.get(second)->value, 2);
    EXPECT_TRUE(table.contains(second));
}

TEST(HandleTable, HandlesOfAnotherTableOrMadeUpAreRejected) {
    HandleTable<Thing> windows(HandleTag::window);
    HandleTable<Thing> menus(HandleTag::menu);
    auto window = windows.add(std::make_shared<Thing>(Thing{1}));
    // Gives menus a live object, so the refusals below cannot come merely from an empty table.
    menus.add(std::make_shared<Thing>(Thing{2}));
    EXPECT_FALSE(menus.get(window));
    EXPECT_FALSE(menus.contains(window));
    // Near misses of a live handle: its neighbour, and the same value with bit 40 flipped.
    for (std::uintptr_t bogus : {std::uintptr_t{0}, std::uintptr_t{1}, ~std::uintptr_t{0},
                                 window + 1, window ^ (std::uintptr_t{1} << 40)}) {
        EXPECT_FALSE(windows.get(bogus)) << bogus;
        EXPECT_FALSE(windows.contains(bogus)) << bogus;
    }
}

TEST(HandleTable, RemovedObjectStaysAliveForItsUsers) {
    HandleTable<Thing> table(HandleTag::gdi_object);
    auto handle = table.add(std::make_shared<Thing>(Thing{5}));
    std::shared_ptr<Thing> in_use = table.get(handle);
    table.remove(handle);
    EXPECT_EQ(in_use->value, 5);
}

} // namespace
} // namespace kivo
