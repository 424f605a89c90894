#include "core/backend.h"

namespace kivo {

Backend& backend() {
    // Made on first use, from whichever thread gets there first, and kept to the end.
    static std::unique_ptr<Backend> instance = create_backend();
    return *instance;
}

} // namespace kivo
