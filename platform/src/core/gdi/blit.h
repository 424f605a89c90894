// Block transfers between contexts (BitBlt) and pattern fills (PatBlt).
//
// The destination rectangle is cut to the destination's clip and the source rectangle
// to the source's pixels, both by the same amount, so each pixel copied lands where it
// would have without the cut. Pixels are converted between the formats on the way; a
// monochrome device bitmap as source takes the destination's text color for 0 and its
// background color for 1, and as destination becomes 1 where the source has the source
// context's background color, as on the platform programs were written for.
#pragma once

#include <cstdint>

#include "core/base/geometry.h"
#include "core/gdi/device_context.h"

namespace kivo::gdi {

enum class RasterOp {
    source_copy,   // S
    not_source,    // ~S
    source_paint,  // D | S
    source_and,    // D & S
    source_invert, // D ^ S
    dest_invert,   // ~D
    pattern_copy,  // the brush
    blackness,
    whiteness,
};

bool uses_source(RasterOp op);

struct BlitRequest {
    std::int64_t x = 0, y = 0, width = 0, height = 0; // destination, logical
    std::int64_t source_x = 0, source_y = 0;          // source, logical
    RasterOp op = RasterOp::source_copy;
};

// Both contexts are held by the caller; `source` may be `dest`, and is null for
// operations without a source. The destination's target hears which pixels changed.
void blit(DeviceContext& dest, DeviceContext* source, const BlitRequest& request);

} // namespace kivo::gdi
