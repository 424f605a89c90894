/*
 * Gathers the counts one after another from the tables and counters that GDI, the window manager
 * and DirectDraw keep, and prints them as one line. No lock is held across the reads, so two
 * results compare reliably only when other threads are idle.
 */
#include "testing/live_objects.h"

#include <ostream>

#include "api/ddraw/objects.h"
#include "core/gdi/device_context.h"
#include "core/gdi/objects.h"
#include "core/wm/window_manager.h"

namespace kivo::panel {

LiveObjects live_objects() {
    LiveObjects counts;
    counts.gdi_objects = gdi::ObjectTable::instance().made_object_count();
    counts.device_contexts = gdi::DcTable::instance().size();
    counts.windows = wm::program_window_count();
    // Each counter is loaded separately: a surface made between two loads can appear without its
    // DirectDraw object.
    const ddraw_api::LiveObjects& ddraw = ddraw_api::live_objects();
    counts.directdraw_objects = ddraw.directdraw.load();
    counts.surfaces = ddraw.surfaces.load();
    counts.clippers = ddraw.clippers.load();
    return counts;
}

std::ostream& operator<<(std::ostream& out, const LiveObjects& counts) {
    return out << "GDI objects " << counts.gdi_objects << ", device contexts "
               << counts.device_contexts << ", windows " << counts.windows
               << ", DirectDraw objects " << counts.directdraw_objects << ", surfaces "
               << counts.surfaces << ", clippers " << counts.clippers;
}

} // namespace kivo::panel
