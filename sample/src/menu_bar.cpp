#include "menu_bar.h"

namespace kivo::sample {
namespace {

// Item flags: an enabled item, a grey item that cannot be chosen (MF_GRAYED |
// MF_DISABLED), and a separator (MF_SEPARATOR).
constexpr UINT kEnabled = 0;
constexpr UINT kGrey = 3;
constexpr UINT kSeparator = 0x800;

// The items' texts in code page 932.
constexpr char kFile[] = "\x83\x74\x83\x40\x83\x43\x83\x8b(&F)";       // ファイル(&F)
constexpr char kScreen[] = "\x89\xe6\x96\xca(&S)";                     // 画面(&S)
constexpr char kSettings[] = "\x90\xdd\x92\xe8(&C)";                   // 設定(&C)
constexpr char kSaveScreen[] = "\x89\xe6\x96\xca\x95\xdb\x91\xb6(&S)"; // 画面保存(&S)
constexpr char kPreferences[] = "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8";    // 環境設定
constexpr char kExit[] = "\x8f\x49\x97\xb9(&X)";                       // 終了(&X)
constexpr char kFullScreen[] =                                         // フルスクリーン(F1)
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93(F1)";
constexpr char kWait[] = "\x83\x45\x83\x46\x83\x43\x83\x67";            // ウェイト
constexpr char kVersion[] = "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93"; // バージョン
constexpr char kHelp[] = "\x83\x77\x83\x8b\x83\x76";                    // ヘルプ
constexpr char kFrameRate[] =
    "\x83\x74\x83\x8c\x81\x5b\x83\x80\x83\x8c\x81\x5b\x83\x67"; // フレームレート

} // namespace

HMENU BuildMenuBar(CSystem& application) {
    const MenuItem file[] = {
        {kSaveScreen, 1001, nullptr, 0, kGrey},
        {kPreferences, 1002, nullptr, 0, kGrey},
        {nullptr, 1003, nullptr, 0, kSeparator},
        {kExit, kCommandExit, nullptr, 0, kEnabled},
    };
    const MenuItem screen[] = {
        {kFullScreen, kCommandFullScreen, nullptr, 0, kEnabled},
        {kWait, 1012, nullptr, 0, kGrey},
    };
    const MenuItem settings[] = {
        {kVersion, kCommandAbout, nullptr, 0, kEnabled},
        {kHelp, 1022, nullptr, 0, kGrey},
        {kFrameRate, kCommandFrameRate, nullptr, 0, kEnabled},
    };
    // Items with children become drop-downs; their own ids reach no handler.
    const MenuItem bar[] = {
        {kFile, 1000, file, 4, kEnabled},
        {kScreen, 1010, screen, 2, kEnabled},
        {kSettings, 1020, settings, 3, kEnabled},
    };
    return application.BuildMenu(bar, 3, 0);
}

} // namespace kivo::sample
