// The test panel's leak check: how many objects of each kind the program holds now. A
// test reads the counts before a program's run (or a stretch of it) and compares them
// with the counts afterwards: equal counts mean nothing was left behind.
//
// Counted: GDI objects the program made (bitmaps, pens, brushes, fonts; stock objects are
// not counted), device contexts that are out, the program's windows (owned windows, dialogs
// and message boxes too), and DirectDraw objects, surfaces (a flipping chain counts two) and
// clippers. Safe from any thread; counts taken while other threads work are a snapshot.
#pragma once

#include <cstddef>
#include <iosfwd>

namespace kivo::panel {

struct LiveObjects {
    std::size_t gdi_objects = 0;
    std::size_t device_contexts = 0;
    std::size_t windows = 0;
    int directdraw_objects = 0;
    int surfaces = 0;
    int clippers = 0;

    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};

LiveObjects live_objects();

// One line naming each count, for test failure messages.
std::ostream& operator<<(std::ostream& out, const LiveObjects& counts);

} // namespace kivo::panel
