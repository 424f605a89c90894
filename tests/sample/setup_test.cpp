// The game as OnInit leaves it: its title, display configuration and client size, the
// script drawing defaults, the input objects pointed at the main window, the arrow cursor,
// the whole Japanese menu bar with its ids and flags, and the About box's template.
#include <gtest/gtest.h>

#include <string>

#include <platform/resources.h>
#include <sample/sample_app.h>

#include "sample_run.h"

using namespace sample_test;

namespace {

// The game with its input objects' windows in view.
class SetUpSample : public TestedSample {
  public:
    HWND KeyWindow() const { return m_keyInput.GetHwnd(); }
    HWND PadWindow() const { return m_padInput.GetHwnd(); }
    HWND MouseWindow() const { return m_mouseInput.GetHwnd(); }
    int FpsMenuFlag() const { return m_fpsMenuFlag; }
};

// One object serves both runs of the game, and being global it can be used by lambdas that capture
// nothing. Its `afterInit` stays set after the first test, so when the menu test follows in the
// same process, the checks after OnInit run there again.
SetUpSample game;

// The zeroed buffer makes an item without text, such as a separator, come back as an empty string.
// A text longer than 63 bytes would be cut; the longest one expected here, the full-screen item,
// takes 18 (seven double-byte characters and "(F1)").
std::string MenuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// For a position with no item GetMenuState returns all bits set. Masked as the menu test does it,
// that leaves grey, disabled and separator together, a mix no row of its table expects, so a
// missing item fails the comparison.
UINT MenuState(HMENU menu, int position) {
    return GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

} // namespace

// The checks come in two stages. Those in `afterInit` run inside WinMain, between OnInit and the
// start of the script, so they see the defaults before the script can change them; `afterInit`
// must therefore be set before RunWithPlayer. The title and client size are read later by the
// player, once the window is up.
TEST(SetUp, OnInitLeavesTheDisplayTheWindowTheScriptDefaultsAndTheInputsSet) {
    EnterPicturesFolder();
    game.afterInit = [] {
        HWND window = CSystem::GetHwnd();
        // A failed ASSERT returns from this lambda only, and the run then continues as usual.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(game.GetWindowHandle(), window);
        EXPECT_EQ(game.GetDisplayWidth(), 640);
        EXPECT_EQ(game.GetDisplayHeight(), 480);
        EXPECT_EQ(game.GetDisplayDepth(), 16);
        EXPECT_EQ(game.GetSpriteSurfaceCount(), 10);
        EXPECT_EQ(game.IsWindowed(), 1);

        EXPECT_EQ(game.GetFontSize(), 16);
        EXPECT_EQ(game.GetScriptTextColor(), COLORREF{0xFFFFFF});
        EXPECT_EQ(game.FpsMenuFlag(), 0);
        EXPECT_EQ(game.FpsDisplay(), 0);

        EXPECT_EQ(game.MouseWindow(), window);
        EXPECT_EQ(game.KeyWindow(), window);
        EXPECT_EQ(game.PadWindow(), window);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    };
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        char title[64] = {};
        GetWindowTextA(window, title, sizeof title);
        EXPECT_STREQ(title, "KivoScript");
        RECT client{};
        GetClientRect(window, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
    });
    EXPECT_EQ(result, 0);
}

// Every item of the menu bar, in order: its text in code page 932, its command id and
// whether it is grey or a separator.
TEST(SetUp, TheMenuBarHoldsItsThreeDropDownsWithTheirItemsIdsAndFlags) {
    // The working directory belongs to the process; entering the folder here too lets this test
    // run without the one above.
    EnterPicturesFolder();
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        HMENU bar = GetMenu(window);
        ASSERT_NE(bar, nullptr);

        // ファイル(&F), 画面(&S), 設定(&C).
        const char* const dropDowns[] = {"\x83\x74\x83\x40\x83\x43\x83\x8b(&F)",
                                         "\x89\xe6\x96\xca(&S)", "\x90\xdd\x92\xe8(&C)"};
        // With the count fixed at three, the loop below covers the whole bar.
        ASSERT_EQ(GetMenuItemCount(bar), 3);
        for (int position = 0; position < 3; ++position) {
            SCOPED_TRACE(position);
            EXPECT_EQ(MenuText(bar, position), dropDowns[position]);
            EXPECT_NE(GetSubMenu(bar, position), nullptr);
        }

        const UINT kGrey = MF_GRAYED | MF_DISABLED;
        const struct {
            int dropDown;
            const char* text; // null for the separator
            UINT id;
            UINT flags;
        } items[] = {
            {0, "\x89\xe6\x96\xca\x95\xdb\x91\xb6(&S)", 1001, kGrey}, // 画面保存(&S)
            {0, "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8", 1002, kGrey},     // 環境設定
            {0, nullptr, 1003, MF_SEPARATOR},
            {0, "\x8f\x49\x97\xb9(&X)", 1004, 0}, // 終了(&X)
            // フルスクリーン(F1)
            {1, "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93(F1)", 1011, 0},
            {1, "\x83\x45\x83\x46\x83\x43\x83\x67", 1012, kGrey},     // ウェイト
            {2, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93", 1021, 0}, // バージョン
            {2, "\x83\x77\x83\x8b\x83\x76", 1022, kGrey},             // ヘルプ
            // フレームレート
            {2, "\x83\x74\x83\x8c\x81\x5b\x83\x80\x83\x8c\x81\x5b\x83\x67", 1023, 0},
        };
        // The next position to check in each drop-down. Rows of one drop-down must stand in menu
        // order: 1001 is read at position 0 of the first and 1002 at 1, while 1011 starts again at
        // 0 in the second.
        int position[3] = {0, 0, 0};
        for (const auto& item : items) {
            SCOPED_TRACE(item.id);
            HMENU dropDown = GetSubMenu(bar, item.dropDown);
            ASSERT_NE(dropDown, nullptr);
            const int at = position[item.dropDown]++;
            EXPECT_EQ(MenuText(dropDown, at), item.text ? item.text : "");
            // A separator's id is not compared; 1003 only labels the trace.
            if (item.flags != MF_SEPARATOR) {
                EXPECT_EQ(GetMenuItemID(dropDown, at), item.id);
            }
            // The mask drops other state bits, and the comparison is exact: an item that is grayed
            // but not disabled fails where kGrey is expected.
            EXPECT_EQ(MenuState(dropDown, at) & (kGrey | MF_SEPARATOR), item.flags);
        }
        // By now `position` holds the rows listed for each drop-down, 4, 2 and 3, so an extra item
        // at the end of a menu is caught as well.
        for (int dropDown = 0; dropDown < 3; ++dropDown)
            EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, dropDown)), position[dropDown]);
    });
    EXPECT_EQ(result, 0);
}

// Dialog resource 101: its frame, caption and font, and its three controls in order.
TEST(SetUp, TheAboutBoxTemplateHoldsItsCaptionFontAndThreeControls) {
    // The template is looked up by its number directly, so this test needs neither a run of the
    // game nor a window.
    const DialogResource* about = FindDialogResource(MAKEINTRESOURCEA(101));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->style, DWORD{0x80C800C0});
    EXPECT_EQ(about->ex_style, DWORD{0});
    EXPECT_EQ(about->x, 0);
    EXPECT_EQ(about->y, 0);
    EXPECT_EQ(about->cx, 187);
    EXPECT_EQ(about->cy, 65);
    EXPECT_EQ(about->caption, "KIVO SCRIPT");
    // ＭＳ Ｐゴシック at 9 points.
    EXPECT_EQ(about->font_face, "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
    EXPECT_EQ(about->font_point_size, 9);

    // ASSERT rather than EXPECT, because the loop below indexes three controls without a further
    // check.
    ASSERT_EQ(about->controls.size(), 3u);
    const struct {
        const char* className;
        // Signed, so that the static texts' id must read back as -1 and not as the 65535 that the
        // same 16 bits give unsigned.
        int id;
        DWORD style;
        short x, y, cx, cy;
    } controls[] = {
        {"BUTTON", IDOK, 0x50010001, 130, 7, 50, 14},
        {"STATIC", -1, 0x50020000, 7, 7, 111, 9},
        {"STATIC", -1, 0x50020000, 7, 21, 112, 28},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DialogResourceControl& control = about->controls[i];
        EXPECT_EQ(control.class_name, controls[i].className);
        EXPECT_EQ(control.id, controls[i].id);
        EXPECT_EQ(control.style, controls[i].style);
        EXPECT_EQ(control.ex_style, DWORD{0});
        EXPECT_EQ(control.x, controls[i].x);
        EXPECT_EQ(control.y, controls[i].y);
        EXPECT_EQ(control.cx, controls[i].cx);
        EXPECT_EQ(control.cy, controls[i].cy);
    }
    EXPECT_EQ(about->controls[0].text, "OK");
    // バージョン　0.01, the gap an ideographic space.
    EXPECT_EQ(about->controls[1].text, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x81\x40"
                                       "0.01");
    // サポート： and then two lines of the maker's contact.
    const std::string support = about->controls[2].text;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and otherwise yields npos.
    EXPECT_EQ(support.rfind("\x83\x54\x83\x7c\x81\x5b\x83\x67\x81\x46\r\n", 0), 0u) << support;
    size_t breaks = 0;
    // Each search resumes two characters on, past the pair just found. In "A\r\nB\r\nC" the breaks
    // are found at 1 and 4, which counts 2: one after the heading and one between the two lines,
    // with none after the last.
    for (size_t at = support.find("\r\n"); at != std::string::npos;
         at = support.find("\r\n", at + 2))
        ++breaks;
    EXPECT_EQ(breaks, 2u) << support;
}
