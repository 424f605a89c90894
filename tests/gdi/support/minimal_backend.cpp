// A backend with a 1024 × 768 desktop and nothing to show: all that GDI asks of one.
#include <chrono>

#include "core/backend.h"

namespace kivo {
namespace {

class MinimalBackend final : public Backend {
  public:
    BackendCapabilities capabilities() const override { return {}; }
    Size desktop_size() const override { return {1024, 768}; }
    std::uint32_t now_ms() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void wait_for_events(int) override {}
    void wake() override {}
};

} // namespace

std::unique_ptr<Backend> create_backend() { return std::make_unique<MinimalBackend>(); }

} // namespace kivo
