// A clipper: the window whose visible client area limits blits onto the surface that
// holds it.
#pragma once

#include <atomic>
#include <cstdint>

namespace kivo::ddraw {

class Clipper {
  public:
    void bind(std::uintptr_t window) { m_window.store(window); }
    std::uintptr_t window() const { return m_window.load(); }

  private:
    std::atomic<std::uintptr_t> m_window{0};
};

} // namespace kivo::ddraw
