// The sample game's application class: the application object and the graphics object in
// one, with the input objects and the state of the script drawing operations. Its main
// script scrolls 30 stars to the left, walks a little alien after the mouse, keeps one star
// at a fixed place and counts the frames as the score; its menu bar, Esc and F1 end the
// game, switch between window and full screen, show the frame rate and the About box.
//
// The program holds exactly one instance, a static object (see program/application.cpp);
// tests make their own, as a program would.
#pragma once

#include <cstdint>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <input/input.h>
#include <script/script_draw.h>

// The script drawing operations (DrawImage, WriteText, DrawBox, SetFontSize, MouseX, MouseY)
// and their image cache, text color and font size come with the CScriptDraw part.
class CSampleApp : public CSystem, public XDRAW, public CScriptDraw {
  public:
    CSampleApp();
    ~CSampleApp() override;

    void OnInit() override;
    void Main() override;
    void OnCommand(int notifyCode, int commandId, HWND control) override;
    void OnKeyDown(int virtualKey) override;
    void OnMouse(int x, int y, int leftDown, int rightDown) override;

  protected:
    CKeyInput m_keyInput;
    CPadInput m_padInput;
    CMouseInput m_mouseInput;
    int32_t m_fpsMenuFlag; // what command 1023 last handed to SetFpsDisplay
};
