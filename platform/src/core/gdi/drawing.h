// The drawing calls of a device context, in logical coordinates: each maps them to the
// context's pixels, draws with the selected pen and brush (or the given ones), clips to
// the context, and reports the touched pixels to the context's target. The caller holds
// the context.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/gdi/device_context.h"
#include "core/gdi/lines.h"

namespace kivo::gdi {

struct LogicalBox {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// The color written, as the format holds it; none outside the clip.
std::optional<std::uint32_t> set_pixel(DeviceContext& dc, LinePoint at, std::uint32_t colorref);
std::optional<std::uint32_t> get_pixel(DeviceContext& dc, LinePoint at);

void fill_rect(DeviceContext& dc, const LogicalBox& box, const Brush& brush);
// From the current position to `to`, which becomes the current position.
void line_to(DeviceContext& dc, LinePoint to);
void polyline(DeviceContext& dc, const std::vector<LinePoint>& points);
void rectangle(DeviceContext& dc, const LogicalBox& box);
void ellipse(DeviceContext& dc, const LogicalBox& box);
void arc(DeviceContext& dc, const LogicalBox& box, LinePoint start, LinePoint end);

} // namespace kivo::gdi
