// The colors of the classic look, in one place: every painter of the window system reads
// them from here. Values are COLORREF (red in the low byte), as the system colors of the
// platform's classic scheme are.
#pragma once

#include <cstdint>

namespace kivo::wm::look::colors {

constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

constexpr std::uint32_t desktop = rgb(0, 128, 128);
constexpr std::uint32_t active_caption = rgb(0, 0, 128);
constexpr std::uint32_t inactive_caption = rgb(128, 128, 128);
constexpr std::uint32_t caption_text = rgb(255, 255, 255);
constexpr std::uint32_t inactive_caption_text = rgb(192, 192, 192);
constexpr std::uint32_t face = rgb(192, 192, 192);      // buttons, menus, dialogs, frames
constexpr std::uint32_t light = rgb(223, 223, 223);     // the outer lit edge of a raised part
constexpr std::uint32_t highlight = rgb(255, 255, 255); // the inner lit edge
constexpr std::uint32_t shadow = rgb(128, 128, 128);    // the inner shaded edge
constexpr std::uint32_t dark_shadow = rgb(0, 0, 0);     // the outer shaded edge
constexpr std::uint32_t window_frame = rgb(0, 0, 0);    // a thin border
constexpr std::uint32_t text = rgb(0, 0, 0);            // menus, buttons, statics
constexpr std::uint32_t gray_text = rgb(128, 128, 128);
constexpr std::uint32_t selection = rgb(0, 0, 128); // a chosen menu item
constexpr std::uint32_t selection_text = rgb(255, 255, 255);
constexpr std::uint32_t window = rgb(255, 255, 255);

} // namespace kivo::wm::look::colors
