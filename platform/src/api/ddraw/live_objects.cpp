// The counts of live DirectDraw objects, kept by the objects' constructors and destructors.
#include "api/ddraw/objects.h"

namespace kivo::ddraw_api {

LiveObjects& live_objects() {
    // Never destroyed: objects a program leaks may die after static destruction began.
    static LiveObjects* const counts = new LiveObjects;
    return *counts;
}

} // namespace kivo::ddraw_api
