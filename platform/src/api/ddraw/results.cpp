// Core answers as the service's result codes, and pixel formats as DDPIXELFORMAT.
#include "api/ddraw/objects.h"

namespace kivo::ddraw_api {

// Translates the core's answers and pixel formats into what DirectDraw callers expect. The inline
// to_hresult answers DD_OK itself and comes here only for the other results, so the mapping costs
// a successful call nothing. Surface descriptions and GetPixelFormat share describe_format, which
// keeps both reports of a format the same. Neither function holds state.
HRESULT result_code(ddraw::Result result) {
    using R = ddraw::Result;
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added result that has no code yet.
    switch (result) {
    case R::ok:
        return DD_OK;
    case R::invalid_params:
        return DDERR_INVALIDPARAMS;
    case R::invalid_rect:
        return DDERR_INVALIDRECT;
    case R::invalid_caps:
        return DDERR_INVALIDCAPS;
    case R::invalid_pixel_format:
        return DDERR_INVALIDPIXELFORMAT;
    case R::surface_busy:
        return DDERR_SURFACEBUSY;
    case R::surface_lost:
        return DDERR_SURFACELOST;
    case R::not_locked:
        return DDERR_NOTLOCKED;
    case R::still_drawing:
        return DDERR_WASSTILLDRAWING;
    case R::not_flippable:
        return DDERR_NOTFLIPPABLE;
    case R::no_exclusive_mode:
        return DDERR_NOEXCLUSIVEMODE;
    case R::no_cooperative_level:
        return DDERR_NOCOOPERATIVELEVELSET;
    case R::unsupported_mode:
        return DDERR_UNSUPPORTEDMODE;
    case R::unsupported:
        return DDERR_UNSUPPORTED;
    case R::out_of_memory:
        return DDERR_OUTOFMEMORY;
    case R::primary_exists:
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    case R::fast_blit_cannot_clip:
        return DDERR_BLTFASTCANTCLIP;
    case R::no_dc:
        return DDERR_NODC;
    case R::dc_already_created:
        return DDERR_DCALREADYCREATED;
    case R::cannot_create_dc:
        return DDERR_CANTCREATEDC;
    case R::not_found:
        return DDERR_NOTFOUND;
    case R::implicitly_created:
        return DDERR_IMPLICITLYCREATED;
    case R::no_clipper_attached:
        return DDERR_NOCLIPPERATTACHED;
    case R::no_color_key:
        return DDERR_NOCOLORKEY;
    case R::wrong_mode:
        return DDERR_WRONGMODE;
    }
    // Reached only by a value that matches no case above, so the caller still gets a failure and
    // not DD_OK.
    return DDERR_GENERIC;
}

void describe_format(const PixelFormat& format, DDPIXELFORMAT& out) {
    // Clears whatever the caller left in the structure, so the fields not set below read as zero.
    out = {};
    out.dwSize = sizeof(DDPIXELFORMAT);
    // An indexed format carries both flags: DDPF_PALETTEINDEXED8 is added to DDPF_RGB and does not
    // replace it.
    out.dwFlags = format.is_indexed() ? (DDPF_RGB | DDPF_PALETTEINDEXED8) : DDPF_RGB;
    out.dwRGBBitCount = static_cast<DWORD>(format.bits_per_pixel);
    out.dwRBitMask = format.red_mask;
    out.dwGBitMask = format.green_mask;
    out.dwBBitMask = format.blue_mask;
    out.dwRGBAlphaBitMask = format.alpha_mask;
}

} // namespace kivo::ddraw_api
