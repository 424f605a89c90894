// Menus as data: insertion by command and by position, states, choosing commands as a user,
// destruction of whole trees, and menus loaded from the program's resources.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "testing/wm_panel.h"
#include "wm_test_support.h"

namespace {

// Walks the menu by position, so the result shows the order of the items as well as their ids.
// Separators are listed with their ids and drop-downs as 0xFFFFFFFF. For a refused handle the
// count is -1 and the list stays empty.
std::vector<UINT> ids_of(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

TEST(Menus, InsertByCommandBeforeTheItemWithThatIdOrAtTheEnd) {
    HMENU menu = CreatePopupMenu();
    // No item has id 0: each insertion "before id 0" appends, in call order.
    for (UINT id : {1001u, 1002u, 1003u})
        ASSERT_TRUE(InsertMenuA(menu, 0, MF_STRING, id, "item"));
    EXPECT_EQ(ids_of(menu), (std::vector<UINT>{1001, 1002, 1003}));
    // Without MF_BYPOSITION the second argument is a command id, so 1002 names the item to insert
    // before and not a place in the menu.
    ASSERT_TRUE(InsertMenuA(menu, 1002, MF_STRING, 1500, "before 1002"));
    EXPECT_EQ(ids_of(menu), (std::vector<UINT>{1001, 1500, 1002, 1003}));
    // Once an item has id 0, "before 0" means before it.
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_STRING, 0, "zero"));
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_STRING, 7, "seven"));
    // The item with id 0 was itself appended, as nothing had that id yet. Item 7 then found it and
    // went in before it, which leaves 7, 0 at the end.
    EXPECT_EQ(ids_of(menu), (std::vector<UINT>{1001, 1500, 1002, 1003, 7, 0}));
}

TEST(Menus, InsertByPositionAndAppend) {
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "one");
    AppendMenuA(menu, MF_STRING, 3, "three");
    ASSERT_TRUE(InsertMenuA(menu, 1, MF_BYPOSITION | MF_STRING, 2, "two"));
    // Position 99 is past the end of a menu of three items, so the item is appended and the call
    // still succeeds.
    ASSERT_TRUE(InsertMenuA(menu, 99, MF_BYPOSITION | MF_STRING, 4, "four"));
    // Inserting at position 0 moves the four existing items down by one.
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_EQ(ids_of(menu), (std::vector<UINT>{0, 1, 2, 3, 4}));
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    char text[8];
    EXPECT_EQ(GetMenuStringA(menu, 3, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "three");
    // A size of 3 leaves room for two characters and the terminating zero. The return value counts
    // the characters copied, without the zero.
    EXPECT_EQ(GetMenuStringA(menu, 3, text, 3, MF_BYCOMMAND), 2) << "cut to the buffer";
    EXPECT_STREQ(text, "th");
}

TEST(Menus, PopupsFindItemsInSubMenusAndReportTheirCounts) {
    HMENU bar = CreateMenu();
    // Made with CreateMenu and not CreatePopupMenu; it is accepted as a drop-down all the same.
    HMENU file = CreateMenu();
    AppendMenuA(file, MF_STRING | MF_GRAYED | MF_DISABLED, 1001, "save");
    AppendMenuA(file, MF_STRING, 1004, "exit");
    ASSERT_TRUE(InsertMenuA(bar, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "file"));
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a drop-down has no command id";
    // For a drop-down the state holds the number of its items in the high byte and its flags in
    // the low byte. Two items give 2 << 8 = 0x200, and MF_POPUP is added to that.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(bar, 1001, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED)
        << "found in the sub-menu";
    // Returns the state from before the change, so it still reports grey. The next line sees the
    // new state, changed in the sub-menu through the bar's handle.
    EXPECT_EQ(EnableMenuItem(bar, 1001, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(GetMenuState(bar, 1001, MF_BYCOMMAND), MF_ENABLED);
    // An unknown id, like a position past the end below, gives -1, seen here as an unsigned value.
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(bar, 5, MF_BYPOSITION), 0xFFFFFFFFu);
    // A menu cannot become its own descendant.
    EXPECT_FALSE(
        InsertMenuA(file, 0, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(bar), "loop"));
}

TEST(Menus, DestroyMenuDestroysSubMenusAndStaleHandlesAreRefused) {
    HMENU bar = CreateMenu();
    HMENU sub = CreateMenu();
    HMENU subsub = CreatePopupMenu();
    AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(subsub), "deeper");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    // Only the bar is destroyed by hand. The two levels below it must go with it, which the loop
    // checks through their old handles.
    ASSERT_TRUE(DestroyMenu(bar));
    for (HMENU gone : {bar, sub, subsub}) {
        EXPECT_FALSE(IsMenu(gone));
        // Cleared on each pass, so the error code comes from the count just asked for and not from
        // the previous menu.
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(gone), -1);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
        EXPECT_FALSE(AppendMenuA(gone, MF_STRING, 1, "x"));
        EXPECT_FALSE(DestroyMenu(gone));
    }
    EXPECT_FALSE(
        AppendMenuA(CreateMenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "stale sub-menu"));
}

// Gives the window a bar with two drop-downs that cover the ways an item can be out of reach: grey
// itself, a separator, or inside a grey drop-down.
class MenuCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(wm_test::register_class("Recorder"), 0);
        window = wm_test::make_window("Recorder");
        HMENU bar = CreateMenu();
        HMENU file = CreateMenu();
        HMENU grey = CreateMenu();
        AppendMenuA(file, MF_STRING | MF_GRAYED | MF_DISABLED, 1001, "save");
        // The separator has an id of its own, so the tests can show that an id alone does not make
        // an item choosable.
        AppendMenuA(file, MF_SEPARATOR, 1003, nullptr);
        AppendMenuA(file, MF_STRING, 1004, "exit");
        AppendMenuA(grey, MF_STRING, 2001, "inside a grey drop-down");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "file");
        // The item 2001 inside is enabled; only the drop-down that holds it is grey.
        AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(grey), "grey");
        SetMenu(window, bar);
    }
    // Pumps before reading, so that queued commands have reached the window. The order of the
    // result is the order of arrival.
    std::vector<WPARAM> commands() {
        wm_test::pump();
        std::vector<WPARAM> ids;
        for (const auto& r : wm_test::Journal::instance().entries())
            if (r.window == window && r.message == WM_COMMAND) ids.push_back(r.wparam);
        return ids;
    }
    HWND window = nullptr;
};

TEST_F(MenuCommands, OnlyAvailableItemsCanBeChosen) {
    using kivo::panel::MenuChoice;
    // 1001 is grey itself and 2001 sits under a grey parent, so both exist but are unavailable.
    // The separator 1003 counts as not found, just like 9999, which is nowhere in the menu.
    struct Case {
        UINT id;
        MenuChoice expected;
    } cases[] = {{1004, MenuChoice::chosen},
                 {1001, MenuChoice::unavailable},
                 {2001, MenuChoice::unavailable},
                 {1003, MenuChoice::not_found},
                 {9999, MenuChoice::not_found}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(kivo::panel::choose_menu_command(window, c.id), c.expected);
    }
    // Five attempts leave one WM_COMMAND, so the refused choices sent nothing to the window. The
    // high word of wparam is 0 for a command from a menu.
    EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(1004, 0)});
    // This window was never given a menu, which is reported apart from a menu that lacks the id.
    HWND bare = wm_test::make_window("Recorder");
    EXPECT_EQ(kivo::panel::choose_menu_command(bare, 1004), MenuChoice::no_menu);
}

// Each entry gives a text, an id, flags and child entries. An entry with children becomes a
// drop-down, so the bar has two items and their commands are found one level down.
TEST(MenuResources, LoadMenuBuildsTheTreeAndUnknownNamesFail) {
    RegisterMenuResource(
        MAKEINTRESOURCEA(100),
        {{"&File", 1000, 0, {{"E&xit", 1004, 0, {}}, {"", 1003, MF_SEPARATOR, {}}}},
         {"&Help", 1010, 0, {{"About", 1011, MF_GRAYED, {}}}}});
    RegisterMenuResource("NamedMenu", {{"Only", 5, 0, {}}});
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(100));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(ids_of(file), (std::vector<UINT>{1004, 1003}));
    EXPECT_EQ(GetMenuState(menu, 1011, MF_BYCOMMAND), MF_GRAYED);
    // Registered as "NamedMenu" and asked for in lower case.
    EXPECT_NE(LoadMenuA(instance, "namedmenu"), nullptr) << "names ignore case";
    EXPECT_NE(LoadMenuA(instance, "#100"), nullptr) << "a number written as text";
    SetLastError(0);
    // Number 101 was not registered, so the load fails with an error code and not with an empty
    // menu.
    EXPECT_EQ(LoadMenuA(instance, MAKEINTRESOURCEA(101)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(100)), nullptr) << "not the program's module";
}

// The order matters: the program's module must have no icon until the registration in the middle
// of the test. The lookup with a null instance goes to the system's icons and succeeds before
// that.
TEST(IconResources, TheProgramsIconOnlyWhenRegistered) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_EQ(LoadIconA(instance, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr) << "the system's own icon";
    RegisterIconResource(IDI_APPLICATION);
    HICON icon = LoadIconA(instance, IDI_APPLICATION);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(instance, IDI_APPLICATION), icon) << "loading again gives the same icon";
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    // The number 1 names none of the system's cursors, and the program's own resources are not
    // asked when the instance is null.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

} // namespace
