// What the DirectDraw core answers; the API turns each into the service's result code.
#pragma once

namespace kivo::ddraw {

enum class Result {
    ok,
    invalid_params,
    invalid_rect,
    invalid_caps,
    invalid_pixel_format,
    surface_busy, // locked, or its device context is out
    surface_lost,
    not_locked,
    still_drawing,
    not_flippable,
    no_exclusive_mode,
    no_cooperative_level,
    unsupported_mode,
    unsupported,
    out_of_memory,
    primary_exists,
    fast_blit_cannot_clip,
    no_dc,
    dc_already_created,
    cannot_create_dc,
    not_found,
    implicitly_created,
    no_clipper_attached,
    no_color_key,
    wrong_mode, // restored after the display changed to another format or size
};

} // namespace kivo::ddraw
