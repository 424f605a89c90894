// The pure pieces behind the pictures: mnemonic labels in code page 932, the lines a
// static text wraps to, dialog units, and the buttons each message box type gets.
#include <gtest/gtest.h>

#include "core/base/cp932.h"
#include "core/wm/look/dialog_design.h"
#include "core/wm/look/frame_painter.h"
#include "core/wm/look/label.h"
#include "core/wm/look/ui_fonts.h"
#include "look_program.h"

using namespace kivo::wm::look;
using look_test::sjis;

TEST(Labels, MnemonicsEscapesShortcutsAndDoubleByteCharacters) {
    const struct {
        std::string text, shown, shortcut;
        // A byte index into shown, not a count of characters: in ファイル(F) the four double-byte
        // characters take bytes 0 to 7, the bracket is 8 and F is 9. In "&&&a" the first pair
        // becomes one literal & at 0, and the third & marks the a at 1.
        std::optional<std::size_t> underline;
        // Held in upper case; 0 where nothing is marked or, as with 表&示, where the marked
        // character is double-byte.
        char mnemonic;
    } cases[] = {
        {"&File", "File", "", 0, 'F'},
        {"E&xit", "Exit", "", 1, 'X'},
        {"Save && Quit", "Save & Quit", "", std::nullopt, 0},
        {"Open\tCtrl+O", "Open", "Ctrl+O", std::nullopt, 0},
        {"Trailing&", "Trailing&", "", std::nullopt, 0},
        // ファイル(&F): four double-byte characters, then "(F)" with F underlined.
        {sjis("ファイル(&F)"), sjis("ファイル(F)"), "", 9, 'F'},
        // 表 is 0x95 0x5C: its second byte is a backslash, not an escape or a mark.
        {sjis("表&示"), sjis("表示"), "", 2, 0},
        {"&&&a", "&a", "", 1, 'A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Label label = parse_label(c.text);
        EXPECT_EQ(label.shown, c.shown);
        EXPECT_EQ(label.shortcut, c.shortcut);
        EXPECT_EQ(label.underline, c.underline);
        EXPECT_EQ(label.mnemonic, c.mnemonic);
    }
}

TEST(StaticText, LinesBreakAtLineBreaksThenWrapAtSpacesOrBetweenCharacters) {
    const auto font = menu_font();
    ASSERT_TRUE(font);
    EXPECT_EQ(wrap_lines(font.get(), "one\r\ntwo\nthree", 1000),
              (std::vector<std::string>{"one", "two", "three"}));
    // Empty text still makes one empty line, not an empty list.
    EXPECT_EQ(wrap_lines(font.get(), "", 1000), std::vector<std::string>{""});
    // Measured with the same font, so the limit holds two words with a pixel to spare and the
    // third must wrap; the space at the break goes to neither line.
    const int word = text_width(font.get(), "alpha beta");
    EXPECT_EQ(wrap_lines(font.get(), "alpha beta gamma", word + 1),
              (std::vector<std::string>{"alpha beta", "gamma"}));
    // A Japanese line has no spaces: it wraps between characters, never inside one.
    const std::string japanese = sjis("バージョン情報をご覧ください");
    for (const std::string& line : wrap_lines(font.get(), japanese, 40)) {
        EXPECT_LE(text_width(font.get(), line), 40);
        // Half of a double-byte character would not come back the same from UTF-8, so an equal
        // round trip shows that no break fell inside one.
        EXPECT_EQ(kivo::cp932::from_utf8(kivo::cp932::to_utf8(line)), line) << "a whole character";
    }
}

TEST(DialogUnits, BaseUnitsScaleTemplateRectangles) {
    // x and width scale by 6/4, y and height by 12/8: 130 gives 195, and 7 gives 10.5, which
    // rounds to 11.
    const BaseUnits units{6, 12};
    EXPECT_EQ(dialog_units_to_pixels(units, 130, 7, 50, 14), (kivo::Rect{195, 11, 75, 21}));
    // Negative offsets scale alike: -4 * 6 / 4 = -6 and -8 * 12 / 8 = -12.
    EXPECT_EQ(dialog_units_to_pixels(units, -4, -8, 0, 0), (kivo::Rect{-6, -12, 0, 0}));
    // Rounded to the nearest pixel, as MulDiv rounds.
    EXPECT_EQ(dialog_units_to_pixels({7, 13}, 1, 1, 3, 3), (kivo::Rect{2, 2, 5, 5}));
}

TEST(MessageBoxDesign, EachTypeGetsItsButtonsItsDefaultAndItsCancelAnswer) {
    const struct {
        UINT type;
        std::vector<int> buttons;
        int default_button;
        // Empty for Yes/No and Abort/Retry/Ignore, which have no button that could stand for
        // cancelling; a lone OK button answers IDOK.
        std::optional<int> cancel;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, std::nullopt},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, std::nullopt},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK, IDOK}, // no third button: the first is the default
        {0x0F, {IDOK}, IDOK, IDOK},                  // an unknown set is an OK box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const DialogDesign design = message_box_design("text", "caption", c.type);
        std::vector<int> buttons;
        // 0 is no button's id, so a design that marks no default fails the comparison below.
        int default_button = 0;
        kivo::Rect previous;
        // Push buttons are taken in the order the design lists them, which must run from left to
        // right for the overlap check to hold.
        for (const ControlDesign& control : design.controls) {
            if (control.kind != ControlKind::push_button) continue;
            buttons.push_back(control.id);
            if (control.default_button) default_button = control.id;
            EXPECT_TRUE(kivo::Rect({0, 0, design.client.width, design.client.height})
                            .intersected(control.rect) == control.rect)
                << "every button lies inside the box";
            EXPECT_GE(control.rect.x, previous.right()) << "buttons do not overlap";
            previous = control.rect;
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(default_button, c.default_button);
        EXPECT_EQ(design.cancel_answer, c.cancel);
    }
}

TEST(CaptionTitle, ATitleTooLongForTheCaptionIsCutAfterAWholeCharacterWithDots) {
    const auto font = caption_font();
    ASSERT_TRUE(font);
    const std::string title = sjis("とても長いウィンドウのタイトル KivoScript");
    const int whole = text_width(font.get(), title);
    EXPECT_EQ(fit_title(font.get(), title, whole), title);
    // One pixel too few is already enough to cut; at 0 not even the dots have room.
    for (int width : {whole - 1, whole / 2, 30, 0}) {
        SCOPED_TRACE(width);
        const std::string fitted = fit_title(font.get(), title, width);
        // Fatal, because the subtractions of 3 below would wrap round on a shorter string.
        ASSERT_GE(fitted.size(), 3u);
        EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
        const std::string kept = fitted.substr(0, fitted.size() - 3);
        EXPECT_EQ(title.compare(0, kept.size(), kept), 0) << "the start of the title is kept";
        EXPECT_EQ(kivo::cp932::from_utf8(kivo::cp932::to_utf8(kept)), kept)
            << "whole characters only";
        // With nothing of the title kept, the dots may be wider than the space given, so the limit
        // is checked when some of the title remains.
        if (!kept.empty()) {
            EXPECT_LE(text_width(font.get(), fitted), width);
        }
    }
}
