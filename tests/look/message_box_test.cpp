// Message boxes as a person meets them: while the panel holds boxes, each is a window
// owned by its program's window (which is disabled meanwhile), with the caption, the text
// on its lines and the buttons asked for, centred over the owner; keys, clicks and the
// close box answer it as on the real platform. Unheld boxes keep their immediate answer.
#include <gtest/gtest.h>

#include <atomic>

#include "look_program.h"
#include "reference_images.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

// The window class the platform gives its dialogs, message boxes included; the tests find a box by
// it.
constexpr const char* box_class = "#32770";

// Opens boxes on the program's thread and answers them from the test's thread. `open` posts the
// call and returns, `box` waits until the box can take keys, the test acts on it, and `answered`
// waits for the result to come back through the atomics. Before another box is opened the old
// window must be gone, since `box` searches by class and could pick the old one.
class MessageBoxes : public ::testing::Test {
  protected:
    // Must come before the first box: one that is not held is answered at once, and `box` would
    // have nothing to find.
    void SetUp() override { panel::hold_message_boxes(true); }

    // Opens a box on the program's thread; the answer lands in `answer`.
    void open(UINT type, std::string text = "Text", std::string caption = "Caption") {
        // Zero stands for "not answered yet", as the button ids start at 1.
        answer = 0;
        // Posted and not run, because `MessageBoxA` returns only after the test has answered the
        // box; waiting for it here would block the test for good. The strings are captured by copy
        // since `open` returns before they are used.
        program.post([this, type, text, caption] {
            const int result = MessageBoxA(program.window(), text.c_str(), caption.c_str(), type);
            // Stored before `answer`, so a test that has seen a non-zero answer also sees the
            // owner's state for the same box.
            owner_enabled_after = IsWindowEnabled(program.window()) != FALSE;
            answer = result;
        });
    }
    // The box once it is up and active, as a person sees it before pressing a key.
    std::optional<panel::WindowShown> box() {
        std::optional<panel::WindowShown> found;
        panel::wait_until(
            [&] {
                found = panel::wait_for_window(box_class, patience);
                return found && found->active;
            },
            patience);
        return found;
    }
    bool answered() {
        return panel::wait_until([&] { return answer.load() != 0; }, patience);
    }
    // Gives screen coordinates for a click. Halves are cut off: edges 100 and 175 give 137.
    POINT button_centre(HWND window, int id) {
        auto rect = panel::dialog_control_rect(window, id);
        EXPECT_TRUE(rect);
        if (!rect) return {};
        return {(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    }

    Program program;
    std::atomic<int> answer{0};
    std::atomic<bool> owner_enabled_after{false};
};

} // namespace

TEST(MessageBoxDefault, UnheldBoxesAreAnsweredWithTheirDefaultButtonAtOnce) {
    Program program;
    int answer = 0;
    // `run` waits for the work to finish, so this test would hang on a held box. The same wait
    // lets a plain int carry the answer between the threads.
    program.run([&] {
        answer = MessageBoxA(program.window(), "Text", "Caption", MB_OKCANCEL | MB_DEFBUTTON2);
    });
    EXPECT_EQ(answer, IDCANCEL);
    program.run([&] { answer = MessageBoxA(nullptr, "Text", "Caption", MB_OK); });
    EXPECT_EQ(answer, IDOK);
    for (const auto& shown : panel::windows_shown())
        EXPECT_NE(shown.class_name, box_class);
}

// A box with OK alone gives IDOK for Esc and the close box as well, as it has no other answer.
// With a Cancel button both mean IDCANCEL. Yes/No has neither, so Esc leaves it open and a letter
// key has to answer it.
TEST_F(MessageBoxes, KeysClicksAndTheCloseBoxAnswerAsOnTheRealPlatform) {
    enum class Act { enter, escape, close_box, click, key, tab_space, escape_then_key };
    const struct {
        const char* name;
        UINT type;
        Act act;
        int target; // the button to click, or the key to press
        int expected;
    } cases[] = {
        {"OK: Enter", MB_OK, Act::enter, 0, IDOK},
        {"OK: Esc", MB_OK, Act::escape, 0, IDOK},
        {"OK: close box", MB_OK, Act::close_box, 0, IDOK},
        {"OK/Cancel: Esc", MB_OKCANCEL, Act::escape, 0, IDCANCEL},
        {"OK/Cancel: close box", MB_OKCANCEL, Act::close_box, 0, IDCANCEL},
        {"OK/Cancel, second default: Enter", MB_OKCANCEL | MB_DEFBUTTON2, Act::enter, 0, IDCANCEL},
        {"OK/Cancel: Tab then Space", MB_OKCANCEL, Act::tab_space, 0, IDCANCEL},
        {"OK/Cancel: click OK", MB_OKCANCEL, Act::click, IDOK, IDOK},
        {"Yes/No: N", MB_YESNO, Act::key, 'N', IDNO},
        {"Yes/No: Esc does nothing, then Y", MB_YESNO, Act::escape_then_key, 'Y', IDYES},
        {"Yes/No/Cancel: click No", MB_YESNOCANCEL, Act::click, IDNO, IDNO},
        {"Yes/No/Cancel: Esc", MB_YESNOCANCEL, Act::escape, 0, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.type);
        auto shown = box();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->active);
        // Read from the test's thread while the program's thread is still inside `MessageBoxA`.
        EXPECT_FALSE(IsWindowEnabled(program.window()))
            << "the owner is disabled while the box is open";
        switch (c.act) {
        case Act::enter:
            panel::press_key(VK_RETURN);
            break;
        case Act::escape:
            panel::press_key(VK_ESCAPE);
            break;
        case Act::close_box:
            ASSERT_TRUE(panel::click_close_box(shown->window));
            break;
        case Act::click: {
            const POINT at = button_centre(shown->window, c.target);
            panel::click(at.x, at.y);
            break;
        }
        case Act::key:
            panel::press_key(c.target);
            break;
        case Act::tab_space:
            // The focus starts on OK; Tab moves it to Cancel and Space presses the button that has
            // it.
            panel::press_key(VK_TAB);
            panel::press_key(VK_SPACE);
            break;
        case Act::escape_then_key:
            panel::press_key(VK_ESCAPE);
            // Esc has to be handled before the box is looked for, or the check would pass merely
            // because the key had not arrived.
            EXPECT_TRUE(program.settle());
            EXPECT_TRUE(IsWindow(shown->window)) << "Esc does not answer a box without Cancel";
            panel::press_key(c.target);
            break;
        }
        ASSERT_TRUE(answered());
        EXPECT_EQ(answer.load(), c.expected);
        EXPECT_TRUE(owner_enabled_after.load());
        // The answer and the end of the window are waited for separately, so that the next round's
        // `box` cannot find this one.
        EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(shown->window); }, patience));
        const auto recorded = panel::message_boxes();
        ASSERT_FALSE(recorded.empty());
        // The record grows over the rounds, so the newest entry belongs to this box.
        EXPECT_EQ(recorded.back().result, c.expected) << "the panel's record has the answer too";
    }
}

TEST_F(MessageBoxes, BoxIsSizedToItsTextAndCentredOverItsOwner) {
    open(MB_OK, "short");
    // `small` is a copy of what was shown, so its frame can still be compared after the box itself
    // is closed.
    auto small = box();
    ASSERT_TRUE(small);
    panel::press_key(VK_RETURN);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(panel::wait_until([&] { return !IsWindow(small->window); }, patience));

    open(MB_OK, "a much longer first line of text\r\nsecond line\r\nthird line");
    auto large = box();
    ASSERT_TRUE(large);
    EXPECT_GT(large->frame.right - large->frame.left, small->frame.right - small->frame.left);
    EXPECT_GT(large->frame.bottom - large->frame.top, small->frame.bottom - small->frame.top);
    RECT owner;
    GetWindowRect(program.window(), &owner);
    // One pixel is allowed for halves that are cut off. Over an owner from 100 to 420 the centre
    // is 260; a box 121 wide may run from 199 to 320, whose centre comes out as 259.
    EXPECT_NEAR((large->frame.left + large->frame.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((large->frame.top + large->frame.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
    EXPECT_EQ(large->title, "Caption");
    panel::press_key(VK_RETURN);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(panel::wait_until([&] { return !IsWindow(large->window); }, patience));

    // A box without an owner is centred on the screen, and disables nothing.
    answer = 0;
    // This box does not go through `open`, which would give it an owner, so `answer` is reset by
    // hand; the IDOK left from the box before would make `answered` true at once.
    program.post([this] { answer = MessageBoxA(nullptr, "no owner", "Caption", MB_OK); });
    auto lone = box();
    ASSERT_TRUE(lone);
    EXPECT_NEAR((lone->frame.left + lone->frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((lone->frame.top + lone->frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_TRUE(IsWindowEnabled(program.window()));
    panel::press_key(VK_RETURN);
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.load(), IDOK);
}

TEST_F(MessageBoxes, TheThreadKeepsServingItsWindowsAndThePanelCanStillAnswer) {
    open(MB_OKCANCEL);
    auto shown = box();
    ASSERT_TRUE(shown);
    // A private message number, so its arrival can only come from the post below.
    constexpr UINT note = WM_USER + 9;
    PostMessageA(program.window(), note, 0, 0);
    EXPECT_TRUE(program.wait_for(note)) << "the disabled owner still gets its posted messages";
    // Answers through the panel with no key or click, and the waiting `MessageBoxA` call returns
    // just as it does for a button.
    EXPECT_TRUE(panel::answer_message_box(IDCANCEL));
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.load(), IDCANCEL);
    EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(shown->window); }, patience));
}

TEST_F(MessageBoxes, ReferenceScreenshotOfAWarning) {
    // `MessageBoxA` takes bytes in the code page, so the literals are converted first, and the
    // title is compared in that same form.
    open(MB_OK, sjis("2つ以上CSystemクラスを使うことはできません。"), sjis("警告"));
    auto shown = box();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, sjis("警告"));
    const POINT ok = button_centre(shown->window, IDOK);
    // Painted once its first WM_PAINT is handled: the OK button's face is grey.
    ASSERT_TRUE(panel::wait_until(
        [&] { return xrgb_at(program.desktop(), ok.x - 20, ok.y) == 0xC0C0C0; }, patience));
    // Cut to the box's own frame, so the window behind it does not affect the comparison. An empty
    // string means the pictures match.
    const std::string mismatch =
        compare_with_reference(program.desktop().cropped(shown->frame), "message_box_warning");
    EXPECT_TRUE(mismatch.empty()) << mismatch;
    // The box is answered even though the picture is already checked, so the program's thread is
    // out of `MessageBoxA` before the fixture is torn down.
    panel::press_key(VK_RETURN);
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer.load(), IDOK);
}
