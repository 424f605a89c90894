// The texts XDRAW shows and writes, in code page 932.
#pragma once

namespace kivo::graphics::text {

// The caption of every DirectDraw failure box.
inline constexpr char kXdrawCaption[] = "XDRAW\x83N\x83\x89\x83X"; // XDRAWクラス
// The caption of set-up warnings.
inline constexpr char kWarningCaption[] = "\x8cx\x8d\x90"; // 警告
// A failed initialisation from SetDisplayConfig.
inline constexpr char kCannotInitialise[] =
    "DirectDraw\x82\xf0\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B"; // DirectDrawを初期化できません。
// The display refused the requested mode.
inline constexpr char kModeFallback[] =
    "\x83G\x83\x89\x81["
    "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xbd\x82\xcc\x82\xc5\x8b\xad\x90\xa7\x93I\x82\xc9\x89\xe6"
    "\x96\xca\x83\x82\x81[\x83h\x82\xf0\x95\xcf\x82\xa6\x82\xdc\x82\xb7\x81"
    "B\n"; // エラーが発生したので強制的に画面モードを変えます。\n
inline constexpr char kTry24[] = "24bit!\n";                    // 24bit!\n
inline constexpr char kTry24Failed[] = "24bit!\x8e\xb8\x94s\n"; // 24bit!失敗\n
inline constexpr char kTry32[] = "32bit!\n";                    // 32bit!\n
inline constexpr char kTry32Failed[] = "32bit!\x8e\xb8\x94s\n"; // 32bit!失敗\n
inline constexpr char kTry16[] = "16bit!\n";                    // 16bit!\n
inline constexpr char kTry16Failed[] = "16bit!\x8e\xb8\x94s\n"; // 16bit!失敗\n
inline constexpr char kNoDirectX[] = "\x82\xb1\x82\xcc\x83V\x83X\x83"
                                     "e\x83\x80\x82\xc5\x82\xcd"
                                     "DirectX\x82\xaa\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
                                     "B\n"; // このシステムではDirectXが使えません。\n
// Labels of the pixel-depth line.
inline constexpr char kChangeWindowed[] = "\x83`\x83"
                                          "F\x83\x93\x83W!Win"; // チェンジ!Win
inline constexpr char kChangeFull[] = "\x83`\x83"
                                      "F\x83\x93\x83W!Full"; // チェンジ!Full
inline constexpr char kSurfaceCopyFailed[] =
    "\x83T\x81[\x83t\x83"
    "F\x83X\x83R\x83s\x81[\x82\xcc\x8e\xb8\x94s!\n"; // サーフェスコピーの失敗!\n
inline constexpr char kColorBitsFormat[] = "\x90"
                                           "F\x82\xcc\x83r\x83"
                                           "b\x83g=%d\n"; // 色のビット=%d\n
// The face names of the font table.
inline constexpr char kFontMincho[] = "\x82l\x82r \x96\xbe\x92\xa9"; // ＭＳ 明朝
inline constexpr char kFontGothic[] = "\x82l\x82r \x83S\x83V\x83"
                                      "b\x83N"; // ＭＳ ゴシック

} // namespace kivo::graphics::text
