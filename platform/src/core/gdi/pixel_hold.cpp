/*
 * Locks the pixels of one or two contexts, takes their canvases, and merges the reported changes
 * into one rectangle for the destination.
 */
#include "core/gdi/pixel_hold.h"

#include <algorithm>

namespace kivo::gdi {

PixelHold::PixelHold(DeviceContext& dest, DeviceContext* source) : m_dest(dest) {
    std::mutex* to = dest.pixel_mutex();
    std::mutex* from = source ? source->pixel_mutex() : nullptr;
    // Two contexts with the same mutex fall through to the next branch and lock it once; a thread
    // must not lock a std::mutex it already holds.
    if (to && from && to != from) {
        m_dest_pixels = std::unique_lock(*to, std::defer_lock);
        m_source_pixels = std::unique_lock(*from, std::defer_lock);
        std::lock(m_dest_pixels, m_source_pixels);
    } else if (to) {
        m_dest_pixels = std::unique_lock(*to);
    } else if (from) {
        m_source_pixels = std::unique_lock(*from);
    }
    // Fetched only after locking, so the canvases describe pixels already held.
    m_canvas = dest.canvas();
    if (source) m_source = source == &dest ? m_canvas : source->canvas();
}

PixelHold::~PixelHold() {
    if (m_dest_pixels) m_dest_pixels.unlock();
    if (m_source_pixels) m_source_pixels.unlock();
    m_dest.changed(m_dirty);
}

void PixelHold::changed(Rect dirty) {
    if (dirty.is_empty()) return;
    // The first rectangle replaces the empty one, whose edges would distort the union.
    if (m_dirty.is_empty()) {
        m_dirty = dirty;
        return;
    }
    m_dirty = Rect::from_edges(
        std::min(m_dirty.left(), dirty.left()), std::min(m_dirty.top(), dirty.top()),
        std::max(m_dirty.right(), dirty.right()), std::max(m_dirty.bottom(), dirty.bottom()));
}

} // namespace kivo::gdi
