#include "core/backend.h"

namespace kivo {

Backend& backend() {
    // Made on first use and never destroyed: threads that are still running while the
    // process exits (a script thread in the middle of a frame) may still call into it.
    static Backend* const instance = create_backend().release();
    return *instance;
}

} // namespace kivo
