// Blits between surfaces as the service answers them: the checks every blit makes (lost,
// busy, rectangles inside their surfaces, formats), then the drawing, then the
// notification that the destination changed.
#pragma once

#include <optional>

#include "core/ddraw/surface.h"

namespace kivo::ddraw {

struct BlitRequest {
    std::optional<Rect> dest;        // none: the whole destination
    Surface* source = nullptr;       // none for a color fill
    std::optional<Rect> source_rect; // none: the whole source
    bool color_fill = false;
    std::uint32_t fill_value = 0;
    bool keyed = false; // leave out the source's key pixels
    std::optional<SourceKey> key_override;
    bool mirror_x = false;
    bool mirror_y = false;
    bool wait = false; // a show waits for the display instead of refusing
};

// A rectangle outside its surface is refused, except the destination of a surface with a
// clipper, which is cut to the surface (and, for the desktop, to the clipper's window).
// The sizes may differ: the source is then stretched by nearest sample.
// A blit onto a primary surface is a show, made at the display's pace (core/base/
// display_pace.h): while the last frame handed is not on the display yet, it waits when
// asked to and answers "still drawing" otherwise.
Result blit(Surface& dest, const BlitRequest& request);

// An unstretched copy to (x, y) of `source_rect` (none: the whole source); the whole copy
// must fit in the destination. Refused onto a surface with a clipper, which a fast blit
// does not honour. Paced as blit is.
// (The whole source and a cut of it are two functions, chosen inline: a call that only
// chose between them would save and restore registers for nothing on every sprite.)
Result blit_fast_whole(Surface& dest, Point at, Surface& source, bool keyed, bool wait);
Result blit_fast_cut(Surface& dest, Point at, Surface& source, const Rect& source_rect, bool keyed,
                     bool wait);
inline Result blit_fast(Surface& dest, Point at, Surface& source, const Rect* source_rect,
                        bool keyed, bool wait) {
    return source_rect ? blit_fast_cut(dest, at, source, *source_rect, keyed, wait)
                       : blit_fast_whole(dest, at, source, keyed, wait);
}

} // namespace kivo::ddraw
