// The sample's main script: its variables, its set-up and one pass of its frame loop.
// CSampleApp::Main makes one, opens the frame loop and runs passes forever; the whole-frame
// benchmark runs single passes.
#pragma once

#include <cstdint>

#include <script/script_value.h>

class CSampleApp;

namespace kivo::sample {

class MainScript {
  public:
    static constexpr int32_t kStarCount = 30;
    static constexpr int32_t kFrameImageCount = 10;

    // The set-up before the frame loop: the three pictures, the score, the font size and
    // the star field, drawn from the script's generator X, Y, X, Y, ...
    explicit MainScript(CSampleApp& application);
    MainScript(const MainScript&) = delete;
    MainScript& operator=(const MainScript&) = delete;

    // One frame: the score line, the stars, the alien at the mouse, the fixed star, Present,
    // and the drawing surface painted black for the next pass.
    void Pass();

  private:
    // The script's one subroutine: draws each star and moves it one pixel to the left; a
    // star past x = -50 starts again at x = 640.
    void MoveStars();

    CSampleApp& m_application;
    // Main's values, in the order Main constructs them; they are destroyed in reverse,
    // which deletes the three pictures.
    CScriptValue m_frameImages[kFrameImageCount];
    CScriptValue m_starImage;
    CScriptValue m_score;
    CScriptValue m_starX[kStarCount];
    CScriptValue m_starY[kStarCount];
    CScriptValue m_mouseX;
    CScriptValue m_mouseY;
    CScriptValue m_counter;
};

} // namespace kivo::sample
