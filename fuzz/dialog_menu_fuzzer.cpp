// Feeds random but well-typed records to the window system's two table-driven builders:
// dialog templates through DialogBoxParamA, and MenuItem tables through the framework's
// BuildMenu. Sizes, positions, styles, flags, ids and texts are anything their types hold;
// texts are random code page 932 bytes. Each dialog is laid out, shown, painted, handed a
// few keys and ended at once; each menu bar is installed on a window, laid out, drawn,
// chosen from and destroyed. Nothing may crash, hang or leak a window.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "framework/system.h"
#include "testing/live_objects.h"
#include "testing/wm_panel.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The framework's application object, which BuildMenu belongs to.
CSystem& application() {
    static CSystem* const system = new CSystem;
    return *system;
}

HWND main_window() {
    static const HWND window = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = 48; // the structure's size where programs were written
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FuzzWindow";
        require(RegisterClassExA(&wc) != 0);
        HWND made =
            CreateWindowExA(0, "FuzzWindow", "fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400,
                            300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        require(made != nullptr);
        return made;
    }();
    return window;
}

// Handles every message the window's thread has now.
void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

const char* const control_classes[] = {"BUTTON", "STATIC", "EDIT", "LISTBOX", "button", ""};

std::string random_text(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(48);
}

// A size or position in dialog units: mostly one a dialog has, now and then any. A dialog
// of thousands of units makes a window of the largest size, which costs seconds to paint
// under the sanitizers; its cutting is tested on its own (tests/wm/size_limits_test.cpp).
short dialog_units(FuzzedDataProvider& in) {
    return in.ConsumeProbability<float>() < 0.02f ? in.ConsumeIntegral<short>()
                                                  : in.ConsumeIntegralInRange<short>(-100, 800);
}

// A dialog font's point size: mostly one a dialog has, now and then any. A font of hundreds
// of points renders each glyph as a mask of up to a megabyte, which under the sanitizers
// slows the fuzzing to a few inputs a second; its cutting is tested on its own
// (tests/text/font_metrics_test.cpp).
WORD point_size(FuzzedDataProvider& in) {
    return in.ConsumeProbability<float>() < 0.02f ? in.ConsumeIntegral<WORD>()
                                                  : in.ConsumeIntegralInRange<WORD>(0, 72);
}

DialogResource random_dialog(FuzzedDataProvider& in) {
    DialogResource d;
    d.style = in.ConsumeIntegral<DWORD>();
    d.ex_style = in.ConsumeIntegral<DWORD>();
    d.x = dialog_units(in);
    d.y = dialog_units(in);
    d.cx = dialog_units(in);
    d.cy = dialog_units(in);
    d.caption = random_text(in);
    d.font_face = random_text(in);
    d.font_point_size = point_size(in);
    const std::size_t controls = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < controls; ++i) {
        DialogResourceControl c;
        c.class_name = in.ConsumeBool() ? control_classes[in.ConsumeIntegralInRange<std::size_t>(
                                              0, std::size(control_classes) - 1)]
                                        : random_text(in);
        c.text = random_text(in);
        c.id = in.ConsumeIntegral<int>();
        c.style = in.ConsumeIntegral<DWORD>();
        c.ex_style = in.ConsumeIntegral<DWORD>();
        c.x = dialog_units(in);
        c.y = dialog_units(in);
        c.cx = dialog_units(in);
        c.cy = dialog_units(in);
        d.controls.push_back(std::move(c));
    }
    return d;
}

// The keys the dialog is handed as it opens, before the close that ends it.
std::vector<int> dialog_keys;

INT_PTR dialog_procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        for (int key : dialog_keys)
            kivo::panel::press_key(key);
        // Posted after the keys are queued, so that the dialog ends however they went.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        return 0;
    case WM_COMMAND:
        // The dialog's picture, with whatever the keys changed, before it goes.
        UpdateWindow(dialog);
        EndDialog(dialog, 1);
        return 0;
    }
    return 0;
}

void run_dialog(FuzzedDataProvider& in) {
    RegisterDialogResource(MAKEINTRESOURCEA(500), random_dialog(in));
    const int keys[] = {VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE, 'A', VK_LEFT, VK_DOWN};
    dialog_keys.clear();
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t i = 0; i < count; ++i)
        dialog_keys.push_back(keys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(keys) - 1)]);
    const HWND owner = in.ConsumeBool() ? main_window() : nullptr;
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(500), owner, dialog_procedure,
                    in.ConsumeIntegral<LPARAM>());
    pump();
}

const UINT menu_flags[] = {
    MF_GRAYED, MF_DISABLED,  MF_BITMAP,     MF_CHECKED,   MF_POPUP,   MF_MENUBARBREAK, MF_MENUBREAK,
    MF_HILITE, MF_OWNERDRAW, MF_BYPOSITION, MF_SEPARATOR, MF_DEFAULT, MF_RIGHTJUSTIFY};

// A MenuItem tree whose records and texts outlive the BuildMenu call that reads them;
// deques, so that what the records point to stays put while the tree grows.
struct MenuTable {
    std::deque<std::vector<MenuItem>> levels;
    std::deque<std::string> texts;
    std::vector<UINT> ids;
};

// Fills `out` with up to 8 items, each with up to `depth` levels of children below it.
void random_items(FuzzedDataProvider& in, MenuTable& table, std::vector<MenuItem>& out, int depth) {
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t i = 0; i < count; ++i) {
        MenuItem item{};
        if (in.ConsumeBool()) {
            table.texts.push_back(random_text(in));
            item.text = table.texts.back().c_str();
        }
        item.commandId = in.ConsumeBool() ? in.ConsumeIntegralInRange<UINT>(1000, 1030)
                                          : in.ConsumeIntegral<UINT>();
        table.ids.push_back(item.commandId);
        for (UINT flag : menu_flags)
            if (in.ConsumeProbability<float>() < 0.1f) item.flags |= flag;
        if (depth > 0 && in.ConsumeProbability<float>() < 0.3f) {
            table.levels.emplace_back();
            std::vector<MenuItem>& children = table.levels.back();
            random_items(in, table, children, depth - 1);
            item.children = children.data();
            // A count that says more than the table holds would read past it: the framework
            // trusts its caller there, as a program's own tables are right by construction.
            item.childCount = static_cast<int32_t>(children.size());
        }
        out.push_back(item);
    }
}

void run_menu(FuzzedDataProvider& in) {
    MenuTable table;
    std::vector<MenuItem> top;
    random_items(in, table, top, 3);
    const bool bar = in.ConsumeBool();
    HMENU menu = application().BuildMenu(top.data(), static_cast<int32_t>(top.size()), bar ? 0 : 1);
    if (!menu) return;
    if (bar) {
        SetMenu(main_window(), menu);
        DrawMenuBar(main_window());
        UpdateWindow(main_window());
        for (int i = 0; i < 3 && !table.ids.empty(); ++i)
            kivo::panel::choose_menu_command(
                main_window(),
                table.ids[in.ConsumeIntegralInRange<std::size_t>(0, table.ids.size() - 1)]);
        pump();
        SetMenu(main_window(), nullptr);
    }
    DestroyMenu(menu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kivo::panel::LiveObjects at_rest = [] {
        application();
        main_window();
        pump();
        return kivo::panel::live_objects();
    }();
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        run_dialog(in);
    else
        run_menu(in);
    require(kivo::panel::live_objects() == at_rest);
    return 0;
}
