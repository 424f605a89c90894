// The sample game's frame written plainly with SDL2, and the frame's memory bandwidth
// floor: the two peers the whole-frame benchmark holds the game against.
//
// The SDL2 frame does what one pass of the game's main script does, the way a program
// written for SDL2 would do it: clear the frame (SDL_FillRect), lay the black boxes under
// "SCORE" and the score and render both texts with SDL2_ttf in the game's font and size,
// blit the 30 scrolling stars, the walking alien and the fixed star with run-length
// encoded color keys (32 keyed blits), and show the frame by one blit onto a screen
// surface of the same format. The floor is the least any frame of this kind costs: one
// fill and two copies of the whole frame.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kivo::bench {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
inline constexpr int kStarCount = 30;
inline constexpr int kFontPixels = 32;

// The star field's start: the game's unseeded generator, drawn X, Y, X, Y, ...
inline std::array<SDL_Point, kStarCount> StartingStars() {
    std::uint32_t state = 1;
    auto random = [&state](int n) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % n;
    };
    std::array<SDL_Point, kStarCount> stars{};
    for (SDL_Point& star : stars) {
        star.x = random(kFrameWidth);
        star.y = random(kFrameHeight);
    }
    return stars;
}

class SdlFrame {
  public:
    // `pictures` is the folder holding the game's BMP files, `font` the font file the game's
    // text face stands for; `bits` is 16 (RGB565) or 32 (XRGB8888).
    SdlFrame(const std::string& pictures, const std::string& font, int font_index, int bits) {
        const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        m_frame = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, bits, format);
        m_screen = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, bits, format);
        m_star = LoadKeyed(pictures + "/star2.bmp");
        m_alien[0] = LoadKeyed(pictures + "/s01.bmp");
        m_alien[1] = LoadKeyed(pictures + "/s02.bmp");
        m_font = TTF_OpenFontIndex(font.c_str(), kFontPixels, font_index);
        m_stars = StartingStars();
    }
    ~SdlFrame() {
        for (SDL_Surface* s : {m_frame, m_screen, m_star, m_alien[0], m_alien[1]})
            SDL_FreeSurface(s);
        if (m_font) TTF_CloseFont(m_font);
    }
    SdlFrame(const SdlFrame&) = delete;
    SdlFrame& operator=(const SdlFrame&) = delete;

    bool ok() const { return m_frame && m_screen && m_star && m_alien[0] && m_alien[1] && m_font; }

    // One frame, from the texts to the shown picture and the cleared frame.
    void Pass() {
        if (++m_counter > 15) m_counter = 0;
        Text("SCORE", 100);
        Text(std::to_string(m_score++).c_str(), 320);
        for (SDL_Point& star : m_stars) {
            Blit(m_star, star.x, star.y);
            if (--star.x < -50) star.x = 640;
        }
        Blit(m_alien[m_counter / 8], 320, 240);
        Blit(m_star, 100, 100);
        SDL_BlitSurface(m_frame, nullptr, m_screen, nullptr);
        SDL_FillRect(m_frame, nullptr, 0);
    }

  private:
    SDL_Surface* LoadKeyed(const std::string& path) const {
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        if (!loaded || !m_frame) return loaded;
        SDL_Surface* converted = SDL_ConvertSurface(loaded, m_frame->format, 0);
        SDL_FreeSurface(loaded);
        if (converted)
            SDL_SetColorKey(converted, SDL_TRUE | SDL_RLEACCEL,
                            SDL_MapRGB(converted->format, 255, 0, 255));
        return converted;
    }

    void Blit(SDL_Surface* picture, int x, int y) {
        SDL_Rect at{x, y, 0, 0};
        SDL_BlitSurface(picture, nullptr, m_frame, &at);
    }

    // The text on a black box half the font size wide per byte, as the game lays it.
    void Text(const char* text, int x) {
        SDL_Rect box{x, 0, static_cast<int>(std::strlen(text)) * kFontPixels / 2, kFontPixels};
        SDL_FillRect(m_frame, &box, 0);
        SDL_Surface* rendered = TTF_RenderUTF8_Solid(m_font, text, SDL_Color{255, 255, 255, 255});
        Blit(rendered, x, 0);
        SDL_FreeSurface(rendered);
    }

    SDL_Surface* m_frame = nullptr;
    SDL_Surface* m_screen = nullptr;
    SDL_Surface* m_star = nullptr;
    SDL_Surface* m_alien[2] = {nullptr, nullptr};
    TTF_Font* m_font = nullptr;
    std::array<SDL_Point, kStarCount> m_stars{};
    int m_counter = 0;
    int m_score = 0;
};

// A fill and two copies of a frame of `bytes_per_pixel`: BG2 cleared, BG2 onto the back
// buffer, the back buffer onto the screen.
class BandwidthFloor {
  public:
    explicit BandwidthFloor(int bytes_per_pixel)
        : m_size(static_cast<std::size_t>(kFrameWidth * kFrameHeight * bytes_per_pixel)),
          m_background(m_size), m_back(m_size), m_screen(m_size) {}

    void Pass() {
        std::memset(m_background.data(), 0, m_size);
        std::memcpy(m_back.data(), m_background.data(), m_size);
        std::memcpy(m_screen.data(), m_back.data(), m_size);
    }
    const std::uint8_t* screen() const { return m_screen.data(); }

  private:
    std::size_t m_size;
    std::vector<std::uint8_t> m_background;
    std::vector<std::uint8_t> m_back;
    std::vector<std::uint8_t> m_screen;
};

} // namespace kivo::bench
