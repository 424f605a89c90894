// Menu bars built from MenuItem tables, loaded from resources or installed by handle, and
// what each change does to the menu it replaces and to the client area.
#include <gtest/gtest.h>

#include "test_program.h"

namespace {

using fwtest::ClientRect;
using fwtest::ScriptedApp;

// "ファイル(&F)", "画面(&S)", "設定(&C)" in code page 932.
const char kFile[] = "\x83\x74\x83\x40\x83\x43\x83\x8b(&F)";
// The text is spelled in bytes so that it does not depend on the encoding of the source. A hex
// escape runs on over every following hex digit; here the bracket ends the last one, where a
// letter from a to f would be swallowed.
const char kScreen[] = "\x89\xe6\x96\xca(&S)";
const char kSettings[] = "\x90\xdd\x92\xe8(&C)";

// Each record holds text, command id, child array, child count and flags. The counts are passed by
// hand, so a record added here needs the count of 3 in kBar raised as well.
const MenuItem kFileItems[] = {
    {"Open", 1001, nullptr, 0, 0},
    // Separators carry an id of their own: an item with id 0 would take the next insertions.
    {nullptr, 1003, nullptr, 0, MF_SEPARATOR},
    {"Exit", 1002, nullptr, 0, MF_GRAYED},
};
const MenuItem kDeepItems[] = {{"Deep", 1010, nullptr, 0, 0}};
// A drop-down inside a drop-down, so that building the bar has to descend two levels to reach id
// 1010.
const MenuItem kScreenItems[] = {{"Nested", 1005, kDeepItems, 1, 0}};
const MenuItem kBar[] = {
    // Flags and ids of an item with children are not used: it is a drop-down.
    {kFile, 77, kFileItems, 3, MF_GRAYED | MF_SEPARATOR},
    {kScreen, 0, kScreenItems, 1, 0},
    {kSettings, 1020, nullptr, 0, 0},
};

// The buffer starts zeroed, so a position without text yields an empty string. Texts longer than
// 63 bytes would be cut.
std::string MenuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// A position that does not exist gives all bits set, which would satisfy a test for any flag. The
// callers therefore check the item count first.
UINT MenuState(HMENU menu, int position) {
    return GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

TEST(BuildMenu, ItemsInArrayOrderWithSeparatorsGreyItemsAndDropDowns) {
    ScriptedApp app;
    HMENU bar = app.BuildMenu(kBar, 3, 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(MenuText(bar, 0), kFile);
    EXPECT_EQ(MenuText(bar, 1), kScreen);
    EXPECT_EQ(MenuText(bar, 2), kSettings);
    EXPECT_EQ(GetMenuItemID(bar, 2), 1020u);

    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    // For a drop-down the state holds the number of its items in the high byte: three items give
    // 0x300, which does not touch MF_SEPARATOR, 0x800. With eight or more items under this entry
    // the mask would hit the count instead of the flag.
    EXPECT_EQ(MenuState(bar, 0) & (MF_GRAYED | MF_SEPARATOR), 0u);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 1001u);
    EXPECT_NE(MenuState(file, 1) & MF_SEPARATOR, 0u);
    EXPECT_EQ(GetMenuItemID(file, 2), 1002u);
    EXPECT_NE(MenuState(file, 2) & MF_GRAYED, 0u);
    EXPECT_EQ(MenuState(file, 0) & MF_GRAYED, 0u);

    HMENU screen = GetSubMenu(bar, 1);
    ASSERT_NE(screen, nullptr);
    HMENU nested = GetSubMenu(screen, 0);
    ASSERT_NE(nested, nullptr);
    // Id 1010 comes from kDeepItems, two levels below the bar; 1005 of the record above it is not
    // used as a command.
    EXPECT_EQ(GetMenuItemID(nested, 0), 1010u);
    // This bar was not handed to the application object or a window, so the test has to free it.
    // DestroyMenu takes the drop-downs with it.
    DestroyMenu(bar);
}

TEST(BuildMenu, CountZeroMakesNoMenuAndNegativeAnEmptyOne) {
    ScriptedApp app;
    // A count of zero gives null with or without an array, so the array may be null in that case.
    // A negative count differs: it yields a real menu with no items.
    EXPECT_EQ(app.BuildMenu(kBar, 0, 0), nullptr);
    EXPECT_EQ(app.BuildMenu(nullptr, 0, 1), nullptr);
    HMENU empty = app.BuildMenu(kBar, -3, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(IsMenu(empty));
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    // A record whose child count is negative still becomes a drop-down, an empty one.
    const MenuItem oddChildren[] = {{"Odd", 5, kFileItems, -1, 0}};
    HMENU bar = app.BuildMenu(oddChildren, 1, 1);
    ASSERT_NE(GetSubMenu(bar, 0), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 0);
}

TEST(MenuChanges, EachHandleReplacesAndDestroysThePreviousOne) {
    ScriptedApp app;
    HMENU first = nullptr, second = nullptr;
    bool firstAliveAfterSecond = true, secondAliveAfterRemoval = true;
    HMENU installed = nullptr, afterRemoval = reinterpret_cast<HMENU>(1);
    RECT client{};
    app.init = [&](ScriptedApp& self) {
        self.SetClientSize(640, 480);
        first = self.BuildMenu(kBar, 3, 0);
        second = self.BuildMenu(kBar, 3, 0);
        self.SetMenuHandle(first);
        self.SetMenuHandle(second);
        firstAliveAfterSecond = IsMenu(first);
        installed = GetMenu(CSystem::GetHwnd());
        client = ClientRect(CSystem::GetHwnd());
        self.SetMenuResource(nullptr);
        secondAliveAfterRemoval = IsMenu(second);
        afterRemoval = GetMenu(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_FALSE(firstAliveAfterSecond);
    EXPECT_EQ(installed, second);
    EXPECT_EQ(client.right - client.left, 640); // the remembered size, with the bar
    EXPECT_EQ(client.bottom - client.top, 480);
    EXPECT_FALSE(secondAliveAfterRemoval);
    EXPECT_EQ(afterRemoval, nullptr);
    EXPECT_EQ(app.m_menu, nullptr);
}

TEST(MenuChanges, MenuSetBeforeTheWindowIsDestroyedWhenRemoved) {
    ScriptedApp app;
    HMENU early = app.BuildMenu(kBar, 3, 0);
    app.SetMenuHandle(early); // no window yet: kept as the object's menu only
    bool installedAtStart = true, aliveAfterRemoval = true;
    app.init = [&](ScriptedApp& self) {
        installedAtStart = GetMenu(CSystem::GetHwnd()) != nullptr;
        self.SetMenuHandle(nullptr);
        aliveAfterRemoval = IsMenu(early);
    };
    fwtest::RunProgram();
    EXPECT_FALSE(installedAtStart);
    EXPECT_FALSE(aliveAfterRemoval);
}

TEST(MenuChanges, TheWindowsOwnMenuGivenAgainStaysInstalled) {
    ScriptedApp app;
    HMENU menu = nullptr;
    bool alive = false;
    HMENU installed = nullptr;
    app.init = [&](ScriptedApp& self) {
        menu = self.BuildMenu(kBar, 3, 0);
        self.SetMenuHandle(menu);
        // Replacing a menu normally destroys the previous one. Here the previous and the new
        // handle are the same, so destroying it would leave the window with a dead menu.
        self.SetMenuHandle(menu);
        alive = IsMenu(menu);
        installed = GetMenu(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_TRUE(alive);
    EXPECT_EQ(installed, menu);
}

TEST(MenuChanges, ResourceMenusLoadAndAMissingOneLeavesNoBar) {
    RegisterMenuResource("MAINMENU",
                         {{"&Game", 0, 0, {{"&Quit", 1001, 0, {}}}}, {"&Help", 1002, 0, {}}});
    ScriptedApp app;
    int loadedItems = -1;
    std::string firstText;
    HMENU missing = reinterpret_cast<HMENU>(1);
    app.init = [&](ScriptedApp& self) {
        self.SetMenuResource("mainmenu");
        HMENU loaded = GetMenu(CSystem::GetHwnd());
        loadedItems = GetMenuItemCount(loaded);
        firstText = MenuText(loaded, 0);
        self.SetMenuResource("NOSUCHMENU");
        missing = GetMenu(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(loadedItems, 2);
    EXPECT_EQ(firstText, "&Game");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(app.m_menu, nullptr);
}

} // namespace
