// What other threads hand over for the first thread to show. The new part of a window is
// one bounding rectangle (see staged_images.h).
#include "backends/sdl2/staged_images.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/backend_calls.h"

namespace kivo::sdl2 {

PixelView StagedImage::view() const {
    return PixelView{reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(pixels.data())),
                     size.width, size.height, pitch(), formats::xrgb8888};
}

void copy_pixels(StagedImage& staged, const PixelView& source, Rect part) {
    if (!source.bits || source.width <= 0 || source.height <= 0) return;
    const Rect whole{0, 0, source.width, source.height};
    if (staged.size != Size{source.width, source.height}) {
        // A new size: the old picture means nothing any more, take all of the new one.
        staged.size = {source.width, source.height};
        staged.pixels.assign(
            static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height), 0);
        part = whole;
    }
    part = part.intersected(whole);
    if (part.is_empty()) return;
    backend_calls::convert_pixels(source, {part.x, part.y}, staged.view(), part);
    staged.unshown = staged.unshown.united(part);
}

namespace {

// Which of 16 bytes at `a` and `b` differ, one bit each (SSE2 is every x86-64's).
#if defined(__x86_64__)
unsigned differing_of_16(const std::uint8_t* a, const std::uint8_t* b) {
    const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    return ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
}
#else
unsigned differing_of_16(const std::uint8_t* a, const std::uint8_t* b) {
    unsigned bits = 0;
    for (unsigned i = 0; i < 16; ++i)
        bits |= static_cast<unsigned>(a[i] != b[i]) << i;
    return bits;
}
#endif

// The first and one past the last byte in which two rows of `length` bytes differ, or none:
// sixteen bytes a step from either end (a frame's rows mostly differ in a few places, or not
// at all), the rest a byte at a time.
std::optional<std::pair<std::size_t, std::size_t>>
differing_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    std::size_t first = 0;
    for (; first + 16 <= length; first += 16)
        if (const unsigned bits = differing_of_16(a + first, b + first)) {
            first += static_cast<std::size_t>(__builtin_ctz(bits));
            break;
        }
    while (first < length && a[first] == b[first])
        ++first;
    if (first == length) return std::nullopt;
    // The rows differ at `first`, so the scan back stops there at the latest.
    std::size_t end = length;
    for (; end >= first + 16; end -= 16)
        if (const unsigned bits = differing_of_16(a + end - 16, b + end - 16)) {
            end = end - 16 + static_cast<std::size_t>(32 - __builtin_clz(bits));
            break;
        }
    while (a[end - 1] == b[end - 1])
        --end;
    return std::pair{first, end};
}

} // namespace

PixelView KeptFrame::view() {
    return PixelView{bytes.data(), width, height,
                     static_cast<std::ptrdiff_t>(width) * format.bytes_per_pixel(), format};
}

void KeptFrame::clear_changes() {
    std::fill(changed_rows.begin(), changed_rows.end(), RowSpan{});
}

bool shown_as_it_is(const PixelFormat& format) {
    return format == formats::xrgb8888 || format == formats::rgb565;
}

Rect keep_changed_pixels(KeptFrame& kept, const PixelView& frame) {
    if (!frame.bits || frame.width <= 0 || frame.height <= 0) return {};
    const auto bytes_per_pixel = static_cast<std::size_t>(frame.format.bytes_per_pixel());
    const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * bytes_per_pixel;
    const int blocks = changed_blocks(frame.width);
    auto block_edges = [&](int block) {
        return std::pair{block * changed_block_width,
                         std::min(frame.width, (block + 1) * changed_block_width)};
    };
    const Rect whole{0, 0, frame.width, frame.height};
    if (kept.width != frame.width || kept.height != frame.height || kept.format != frame.format) {
        kept.width = frame.width;
        kept.height = frame.height;
        kept.format = frame.format;
        kept.bytes.resize(row_bytes * static_cast<std::size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(kept.bytes.data() + row_bytes * static_cast<std::size_t>(y), frame.row(y),
                        row_bytes);
        kept.changed_rows.resize(static_cast<std::size_t>(frame.height) *
                                 static_cast<std::size_t>(blocks));
        for (std::size_t i = 0; i < kept.changed_rows.size(); ++i) {
            const auto [left, right] = block_edges(static_cast<int>(i) % blocks);
            kept.changed_rows[i] = {left, right};
        }
        return whole;
    }
    const auto block_bytes = static_cast<std::size_t>(changed_block_width) * bytes_per_pixel;
    // Where each block of a row differs, in bytes of the row: [first, end).
    std::vector<std::pair<std::size_t, std::size_t>> differs(static_cast<std::size_t>(blocks));
    Rect changed;
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* kept_row = kept.bytes.data() + row_bytes * static_cast<std::size_t>(y);
        const std::uint8_t* row = frame.row(y);
#if defined(__x86_64__)
        // Blocks are read at both ends, out of the order the processor would fetch ahead
        // in: the rows after this one are asked for while it is compared.
        if (y + 2 < frame.height)
            for (std::size_t line = 0; line < row_bytes; line += 64) {
                _mm_prefetch(reinterpret_cast<const char*>(kept_row + 2 * row_bytes + line),
                             _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(frame.row(y + 2) + line), _MM_HINT_T0);
            }
#endif
        // The row's ends first: most rows differ nowhere, or within one block.
        const auto row_differs = differing_bytes(kept_row, row, row_bytes);
        if (!row_differs) continue;
        const auto [row_first, row_end] = *row_differs;
        const std::size_t first_block = row_first / block_bytes;
        const std::size_t last_block = (row_end - 1) / block_bytes;
        std::fill(differs.begin() + static_cast<std::ptrdiff_t>(first_block),
                  differs.begin() + static_cast<std::ptrdiff_t>(last_block) + 1,
                  std::pair<std::size_t, std::size_t>{0, 0});
        if (first_block == last_block) {
            differs[first_block] = {row_first, row_end};
        } else {
            // Each block in between from both its ends, as the row was: a block reads only
            // as far in as its first and last change.
            for (std::size_t block = first_block; block <= last_block; ++block) {
                const std::size_t from = std::max(row_first, block * block_bytes);
                const std::size_t to = std::min(row_end, (block + 1) * block_bytes);
                if (const auto in_block = differing_bytes(kept_row + from, row + from, to - from))
                    differs[block] = {from + in_block->first, from + in_block->second};
            }
        }
        int row_left = frame.width, row_right = 0;
        // Changed spans that meet (a row changed all along) are copied as one.
        int copy_left = 0, copy_right = 0;
        auto copy = [&] {
            const auto from = static_cast<std::size_t>(copy_left) * bytes_per_pixel;
            std::memcpy(kept_row + from, row + from,
                        static_cast<std::size_t>(copy_right - copy_left) * bytes_per_pixel);
        };
        for (std::size_t block = first_block; block <= last_block; ++block) {
            const auto [first_byte, end_byte] = differs[block];
            if (first_byte == end_byte) continue;
            const int block_left = static_cast<int>(block) * changed_block_width;
            const int block_right = std::min(frame.width, block_left + changed_block_width);
            const int first = static_cast<int>(first_byte / bytes_per_pixel);
            const int end = static_cast<int>((end_byte + bytes_per_pixel - 1) / bytes_per_pixel);
            const int left = first / changed_step * changed_step;
            const int right =
                std::min(block_right, (end + changed_step - 1) / changed_step * changed_step);
            if (copy_left < copy_right && left == copy_right) {
                copy_right = right;
            } else {
                if (copy_left < copy_right) copy();
                copy_left = left;
                copy_right = right;
            }
            RowSpan& span =
                kept.changed_rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(blocks) +
                                  block];
            span = span.left >= span.right
                       ? RowSpan{left, right}
                       : RowSpan{std::min(span.left, left), std::max(span.right, right)};
            row_left = std::min(row_left, left);
            row_right = std::max(row_right, right);
        }
        if (copy_left < copy_right) copy();
        changed = changed.united(Rect{row_left, y, row_right - row_left, 1});
    }
    return changed;
}

void StagedImages::window_image_changed(std::uintptr_t window, Rect dirty) {
    if (dirty.is_empty()) return;
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update.window = window;
    entry.changed = entry.changed.united(dirty);
}

// Overwrites the previous update, so several moves between two takes reach the first thread as the
// last one only.
void StagedImages::window_changed(std::uintptr_t window, Rect frame, bool visible) {
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update = {window, frame, visible, false};
    entry.update_pending = true;
}

// The entry stays in the map until take_window_updates has reported the end. Clearing the changed
// part stops take_changed_part from offering pixels of a window that is gone.
void StagedImages::window_destroyed(std::uintptr_t window) {
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update = {window, entry.update.frame, false, true};
    entry.update_pending = true;
    entry.changed = {};
}

void StagedImages::full_screen_frame(const PixelView& frame) {
    std::lock_guard lock(m_mutex);
    if (!frame.bits || frame.width <= 0 || frame.height <= 0) {
        m_full_screen.reset();
        return;
    }
    if (!m_full_screen) m_full_screen.emplace();
    FullScreenFrame& newest = *m_full_screen;
    if (shown_as_it_is(frame.format)) {
        if (!newest.as_it_is) newest = {true, {}, {}, {}}; // what it kept before is no use
        newest.unshown = newest.unshown.united(keep_changed_pixels(newest.kept, frame));
    } else {
        if (newest.as_it_is) newest = {};
        copy_pixels(newest.converted, frame, Rect{0, 0, frame.width, frame.height});
        newest.unshown = {0, 0, frame.width, frame.height};
    }
}

std::vector<WindowUpdate> StagedImages::take_window_updates() {
    std::lock_guard lock(m_mutex);
    std::vector<WindowUpdate> updates;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        Entry& entry = it->second;
        if (entry.update_pending) {
            updates.push_back(entry.update);
            entry.update_pending = false;
        }
        if (entry.update.destroyed)
            it = m_windows.erase(it);
        else
            ++it;
    }
    return updates;
}

std::optional<Rect> StagedImages::take_changed_part(std::uintptr_t window) {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.changed.is_empty()) return std::nullopt;
    const Rect part = it->second.changed;
    it->second.changed = {};
    return part;
}

// Compares with the state at the previous call, so leaving and re-entering full screen between two
// calls counts as no change.
StagedImages::FullScreenState StagedImages::take_full_screen_state() {
    std::lock_guard lock(m_mutex);
    const bool on = m_full_screen.has_value();
    const bool changed = on != m_full_screen_shown_state;
    m_full_screen_shown_state = on;
    return {on, changed};
}

bool StagedImages::show_full_screen_frame(bool again, const ShowFrame& show) {
    std::lock_guard lock(m_mutex);
    if (!m_full_screen) return false;
    FullScreenFrame& frame = *m_full_screen;
    if (frame.unshown.is_empty() && !again) return false;
    // An empty part shows the last frame again whole; a new one must not be all that is.
    PixelView view = frame.as_it_is ? frame.kept.view() : frame.converted.view();
    if (again && !frame.unshown.is_empty())
        show(view, Rect{0, 0, view.width, view.height}, {});
    else if (frame.as_it_is)
        show(view, frame.unshown, frame.kept.changed_rows);
    else
        show(view, frame.unshown, {});
    frame.unshown = {};
    frame.kept.clear_changes();
    return true;
}

bool StagedImages::anything_unshown() {
    std::lock_guard lock(m_mutex);
    if (m_full_screen && !m_full_screen->unshown.is_empty()) return true;
    for (const auto& [window, entry] : m_windows)
        if (!entry.changed.is_empty()) return true;
    return false;
}

} // namespace kivo::sdl2
