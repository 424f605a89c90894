// A framework program whose script thread asks one question with a message box and says
// what the person answered ("answer <id>"), then closes. BOX_TYPE=yesno in its environment
// asks with Yes and No instead of OK. So that a test can click the buttons, the window
// thread says where the box's buttons are inside the box once it shows ("button <id> <x>
// <y>", the centre, relative to the box's outer rectangle), then "box shown".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <framework/system.h>
#include <testing/look_panel.h>

namespace {

constexpr UINT_PTR kLookTimer = 1;

class CBoxApp : public CSystem {
  public:
    CBoxApp() { SetTitle("Asking"); }

    void OnInit() override { SetTimer(GetHwnd(), kLookTimer, 50, nullptr); }

    void Main() override {
        const char* type = std::getenv("BOX_TYPE");
        const UINT buttons = type && std::strcmp(type, "yesno") == 0 ? MB_YESNO : MB_OK;
        const int answer = MessageBoxA(GetHwnd(), "Answer me, please.", "Question", buttons);
        std::printf("answer %d\n", answer);
        std::fflush(stdout);
        Close();
    }

    void OnTimer(int) override {
        for (const auto& shown : kivo::panel::windows_shown()) {
            if (shown.class_name != "#32770" || !shown.active) continue;
            KillTimer(GetHwnd(), kLookTimer);
            for (int id : {IDOK, IDYES, IDNO})
                if (auto rect = kivo::panel::dialog_control_rect(shown.window, id))
                    std::printf(
                        "button %d %ld %ld\n", id,
                        static_cast<long>((rect->left + rect->right) / 2 - shown.frame.left),
                        static_cast<long>((rect->top + rect->bottom) / 2 - shown.frame.top));
            std::puts("box shown");
            std::fflush(stdout);
            return;
        }
    }
};

CBoxApp application;

} // namespace
