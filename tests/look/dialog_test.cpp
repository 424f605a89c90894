// Dialogs from templates as a person uses them: the About dialog written as its resource
// says, laid out in dialog units of its font, placed relative to its owner (or centred),
// WM_INITDIALOG with the initialisation value, buttons clicked or pressed with the keys,
// the close box, and the owner disabled while the modal loop keeps its thread serving.
#include <gtest/gtest.h>

#include <atomic>

#include "look_program.h"
#include "reference_images.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

constexpr const char* dialog_class = "#32770";
constexpr WORD about_id = 101, centred_id = 102;

const ResourceScript resources([] {
    RegisterDialogResource(MAKEINTRESOURCEA(about_id), about_template());
    RegisterDialogResource(MAKEINTRESOURCEA(centred_id), about_template(DS_CENTER));
});

// What the dialog procedures of these tests saw.
struct Seen {
    // Guards messages, which the dialog procedure fills on the program's thread while a test reads
    // them from its own.
    std::mutex mutex;
    std::vector<Received> messages;
    INT_PTR init_answer = 0;  // what WM_INITDIALOG answers
    bool handle_close = true; // WM_CLOSE ends the dialog with 99
};
Seen seen;

// Gives each way of ending its own number: IDOK is 1 and gives 10, IDCANCEL is 2 and gives 20,
// WM_CLOSE gives 99. A result thus shows which branch ended the dialog.
INT_PTR CALLBACK about_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    {
        // The lock ends before the switch, because a message sent from inside EndDialog would
        // enter this procedure again on the same thread, and one thread cannot lock a std::mutex
        // twice.
        std::lock_guard lock(seen.mutex);
        seen.messages.push_back({message, wparam, lparam});
    }
    switch (message) {
    case WM_INITDIALOG:
        return seen.init_answer;
    case WM_CLOSE:
        // With handle_close false the message is left to the default handling, which is expected
        // to come back as a WM_COMMAND with IDCANCEL and so give 20.
        if (seen.handle_close) EndDialog(dialog, 99);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)
            EndDialog(dialog, 10 * LOWORD(wparam));
        return 0;
    default:
        return 0;
    }
}

std::vector<Received> seen_messages(UINT message) {
    std::lock_guard lock(seen.mutex);
    std::vector<Received> found;
    for (const Received& r : seen.messages)
        if (r.message == message) found.push_back(r);
    return found;
}

// The dialog's modal loop runs on the program's thread, inside a posted call, while the test
// thread watches the screen and supplies the input.
class Dialogs : public ::testing::Test {
  protected:
    void open(WORD id = about_id, LPARAM init = 0) {
        // Reset before the work is posted, so that ended() cannot take an earlier dialog's result
        // for this one. -100 is a value the procedure does not give.
        result = -100;
        // Posted rather than run: DialogBoxParamA returns after the dialog has ended, so a
        // blocking call would leave the test thread unable to press anything.
        program.post([this, id, init] {
            result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(id), program.window(),
                                     about_procedure, init);
        });
    }
    std::optional<panel::WindowShown> dialog() {
        std::optional<panel::WindowShown> found;
        // Being found is not enough: keys go to the active window, so the wait goes on until the
        // dialog is active as well.
        panel::wait_until(
            [&] {
                found = panel::wait_for_window(dialog_class, patience);
                return found && found->active;
            },
            patience);
        return found;
    }
    bool ended() {
        return panel::wait_until([&] { return result.load() != -100; }, patience);
    }
    RECT ok_button(HWND window) {
        auto rect = panel::dialog_control_rect(window, IDOK);
        EXPECT_TRUE(rect);
        return rect.value_or(RECT{});
    }

    Program program;
    std::atomic<INT_PTR> result{-100};
};

} // namespace

TEST_F(Dialogs, AboutDialogIsLaidOutInDialogUnitsOfItsFontAtItsOwnersClientOrigin) {
    open(about_id, 1234);
    auto shown = dialog();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "KIVO SCRIPT");
    ASSERT_FALSE(seen_messages(WM_INITDIALOG).empty());
    EXPECT_EQ(seen_messages(WM_INITDIALOG).front().lparam, 1234);
    EXPECT_FALSE(IsWindowEnabled(program.window()));

    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height, so mapping 4 by 8 units gives the base units themselves.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(shown->window, &units));
    // The base units of a 9-point Japanese UI font: about 6 by 12 pixels.
    EXPECT_GE(units.right, 5);
    EXPECT_LE(units.right, 8);
    EXPECT_GE(units.bottom, 11);
    EXPECT_LE(units.bottom, 14);
    // The template's own cx and cy, which size the client area and not the frame. Base units of 6
    // by 12 give 280.5 by 97.5, rounded to 281 by 98 pixels.
    RECT size{0, 0, 187, 65};
    MapDialogRect(shown->window, &size);
    RECT client;
    GetClientRect(shown->window, &client);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    POINT owner_origin{0, 0};
    ClientToScreen(program.window(), &owner_origin);
    EXPECT_EQ(shown->frame.left, owner_origin.x);
    EXPECT_EQ(shown->frame.top, owner_origin.y);
    const RECT ok = ok_button(shown->window);
    // The template's 130, 7, 50, 14 written as edges: 130 + 50 = 180 and 7 + 14 = 21. Sizes are
    // compared, not positions, since the button's rectangle is in screen coordinates.
    RECT expected_ok{130, 7, 180, 21};
    MapDialogRect(shown->window, &expected_ok);
    EXPECT_EQ(ok.right - ok.left, expected_ok.right - expected_ok.left);
    EXPECT_EQ(ok.bottom - ok.top, expected_ok.bottom - expected_ok.top);

    panel::press_key(VK_RETURN);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(IsWindowEnabled(program.window()));
}

TEST_F(Dialogs, ButtonsKeysAndTheCloseBoxReachTheDialogProcedure) {
    enum class Act {
        click_ok,
        enter,
        escape,
        space_without_focus_then_tab_space,
        close_box,
        close_unhandled
    };
    const struct {
        const char* name;
        Act act;
        INT_PTR expected;
    } cases[] = {
        {"click OK", Act::click_ok, 10 * IDOK},
        {"Enter presses the default button", Act::enter, 10 * IDOK},
        {"Esc is IDCANCEL", Act::escape, 10 * IDCANCEL},
        {"Space needs the focus", Act::space_without_focus_then_tab_space, 10 * IDOK},
        {"close box is WM_CLOSE", Act::close_box, 99},
        {"an unhandled WM_CLOSE is IDCANCEL", Act::close_unhandled, 10 * IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(seen.mutex);
            seen.messages.clear();
            seen.handle_close = c.act != Act::close_unhandled;
        }
        open();
        auto shown = dialog();
        ASSERT_TRUE(shown);
        switch (c.act) {
        case Act::click_ok: {
            const RECT ok = ok_button(shown->window);
            panel::click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            break;
        }
        case Act::enter:
            panel::press_key(VK_RETURN);
            break;
        case Act::escape:
            panel::press_key(VK_ESCAPE);
            break;
        case Act::space_without_focus_then_tab_space:
            // WM_INITDIALOG was answered with 0, so no button has the focus yet. The first Space
            // must leave the result at -100; Tab then moves the focus and the second Space presses
            // OK.
            panel::press_key(VK_SPACE);
            EXPECT_TRUE(program.settle());
            EXPECT_EQ(result.load(), -100) << "no button has the focus: Space presses none";
            panel::press_key(VK_TAB);
            panel::press_key(VK_SPACE);
            break;
        case Act::close_box:
        case Act::close_unhandled:
            ASSERT_TRUE(panel::click_close_box(shown->window));
            break;
        }
        ASSERT_TRUE(ended());
        EXPECT_EQ(result.load(), c.expected);
        // A click and a key must look alike to the procedure: BN_CLICKED and an lParam of 0. The
        // handled close box sends no command and passes through unchecked.
        for (const Received& r : seen_messages(WM_COMMAND)) {
            EXPECT_EQ(HIWORD(r.wparam), BN_CLICKED);
            EXPECT_EQ(r.lparam, 0);
        }
        // The next round's dialog() searches by class name and could otherwise find this window.
        EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(shown->window); }, patience));
        EXPECT_TRUE(IsWindowEnabled(program.window()));
    }
}

TEST_F(Dialogs, TheDefaultFocusIsSetOnlyWhenWmInitDialogAsksForIt) {
    for (INT_PTR answer : {0, 1}) {
        SCOPED_TRACE(answer);
        seen.init_answer = answer;
        open();
        auto shown = dialog();
        ASSERT_TRUE(shown);
        const RECT ok = ok_button(shown->window);
        // The dotted focus rectangle starts four pixels inside the default button.
        ASSERT_TRUE(panel::wait_until(
            [&] { return xrgb_at(program.desktop(), ok.left + 1, ok.top + 1) != 0; }, patience));
        // Black here is the focus rectangle. The wait above has already seen the button's edge
        // drawn, so another colour means no focus.
        const std::uint32_t corner = xrgb_at(program.desktop(), ok.left + 4, ok.top + 4);
        EXPECT_EQ(corner == 0x000000, answer != 0);
        panel::press_key(VK_ESCAPE);
        ASSERT_TRUE(ended());
        ASSERT_TRUE(panel::wait_until([&] { return !IsWindow(shown->window); }, patience));
    }
    // The global outlives this test, and the Space case of another test counts on an answer of 0.
    seen.init_answer = 0;
}

TEST_F(Dialogs, CentredDialogAndAThreadThatKeepsServingItsWindows) {
    open(centred_id);
    auto shown = dialog();
    ASSERT_TRUE(shown);
    RECT owner;
    GetWindowRect(program.window(), &owner);
    // One pixel of slack, because both midpoints come from integer halving and lose half a pixel
    // when the sum is odd.
    EXPECT_NEAR((shown->frame.left + shown->frame.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((shown->frame.top + shown->frame.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
    constexpr UINT note = WM_USER + 11;
    // The program's thread is still inside DialogBoxParamA, so it is the dialog's modal loop that
    // has to hand this message to the owner's procedure.
    PostMessageA(program.window(), note, 0, 0);
    EXPECT_TRUE(program.wait_for(note));
    // Input to the disabled owner is dropped while the dialog is up.
    const POINT inside = panel::client_point(program.window(), 5, 5);
    program.clear_log();
    panel::click(inside.x, inside.y);
    EXPECT_TRUE(program.settle());
    EXPECT_TRUE(program.received(WM_LBUTTONDOWN).empty());
    panel::press_key(VK_ESCAPE);
    ASSERT_TRUE(ended());
}

TEST(DialogErrors, UnknownTemplateAndBadOwner) {
    // The two failures differ: a missing template gives -1, a bad owner gives 0. The last error is
    // zeroed before each call, so a stale code cannot pass.
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, about_procedure, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(about_id), reinterpret_cast<HWND>(0x1234),
                              about_procedure, 0),
              0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x1234), 0));
}

TEST_F(Dialogs, ReferenceScreenshotOfTheAboutDialog) {
    open();
    auto shown = dialog();
    ASSERT_TRUE(shown);
    const RECT ok = ok_button(shown->window);
    ASSERT_TRUE(panel::wait_until(
        [&] {
            return xrgb_at(program.desktop(), ok.left + 6, (ok.top + ok.bottom) / 2) == 0xC0C0C0;
        },
        patience));
    const std::string mismatch =
        compare_with_reference(program.desktop().cropped(shown->frame), "about_dialog");
    EXPECT_TRUE(mismatch.empty()) << mismatch;
    panel::press_key(VK_RETURN);
    ASSERT_TRUE(ended());
}

TEST_F(Dialogs, ClosingTheOwnerFromAnotherThreadEndsTheDialogAndTheRun) {
    open();
    auto shown = dialog();
    ASSERT_TRUE(shown);
    // As a script thread's Close would: the owner goes, and the dialog it owns with it.
    std::thread script([&] { SendMessageA(program.window(), WM_CLOSE, 0, 0); });
    // SendMessageA returns once the owner has handled WM_CLOSE, so after the join the close has
    // already been carried out.
    script.join();
    EXPECT_TRUE(ended());
    EXPECT_FALSE(IsWindow(shown->window));
    EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(program.window()); }, patience));
}
