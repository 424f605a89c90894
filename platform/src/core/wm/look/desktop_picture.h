// The desktop as a person would see it: the desktop's background with every shown
// top-level window's image on it, from the bottom of the z-order to the top (the active
// window above its program's others, drop-downs and topmost windows above all), and the
// list of those windows. The in-memory desktop has no screen of its own; the test panel
// reads this picture and saves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/pixels/color.h"

namespace kivo::wm::look {

struct DesktopPicture {
    Size size;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top first, size.width per row

    Rgb at(Point p) const;
};

DesktopPicture compose_desktop();

struct ShownWindow {
    std::uintptr_t window = 0;
    Rect frame;        // screen coordinates
    Rect client;       // screen coordinates
    std::string title; // code page 932
    std::string class_name;
    bool active = false;
    int z = 0; // 0 is the top
};

// The shown windows of the program, top first.
std::vector<ShownWindow> shown_windows();

} // namespace kivo::wm::look
