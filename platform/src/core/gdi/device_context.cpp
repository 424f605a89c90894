/*
 * Keeps a context's selected objects, saved states and drawing surface in step with the shared
 * object table. The make functions fill a context with stock objects but count no holds;
 * DcTable::add takes the holds and gives the context its handle, after which select and restore
 * swap objects through replace and replace_bitmap. DcTable::remove ends the context by releasing
 * whatever is still selected. Drawing code gets its pixels from canvas and reports back through
 * changed.
 */
#include "core/gdi/device_context.h"

#include "core/base/display.h"

namespace kivo::gdi {
namespace {

template <typename T> Selected<T> stock_selected(int index) {
    auto& objects = ObjectTable::instance();
    std::uintptr_t handle = objects.stock(index);
    return {handle, objects.get_as<T>(handle)};
}

DcState default_state() {
    constexpr int white_brush = 0, black_pen = 7, system_font = 13;
    DcState state;
    state.pen = stock_selected<Pen>(black_pen);
    state.brush = stock_selected<Brush>(white_brush);
    state.font = stock_selected<Font>(system_font);
    return state;
}

} // namespace

DeviceInfo screen_device() {
    return {{}, {}, true};
}

std::shared_ptr<DeviceContext> DeviceContext::make_memory(DeviceInfo device) {
    std::shared_ptr<DeviceContext> dc(new DeviceContext(Kind::memory, device));
    dc->m_state = default_state();
    auto& objects = ObjectTable::instance();
    std::uintptr_t bitmap = objects.default_bitmap();
    dc->m_state.bitmap = {bitmap, objects.get_as<Bitmap>(bitmap)};
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::make_target(std::shared_ptr<DrawTarget> target,
                                                          Point origin, Rect clip,
                                                          DeviceInfo device) {
    std::shared_ptr<DeviceContext> dc(new DeviceContext(Kind::target, device));
    dc->m_state = default_state();
    dc->m_target = std::move(target);
    dc->m_origin = origin;
    dc->m_clip = clip;
    return dc;
}

DeviceContext::~DeviceContext() = default;

std::mutex* DeviceContext::pixel_mutex() const {
    return m_target ? m_target->pixel_mutex() : nullptr;
}

// Built afresh for each call, because the target may have moved or resized its pixels since the
// last one. m_clip stays as given and is cut to the current size here: a clip from 0 to 100 over a
// target now 80 wide ends at 80.
Canvas DeviceContext::canvas() {
    Canvas c;
    if (m_kind == Kind::memory) {
        const auto& bitmap = m_state.bitmap.object;
        c.pixels = bitmap->view();
        c.clip = c.bounds();
        c.monochrome = bitmap->shape().monochrome;
    } else {
        c.pixels = m_target->pixels();
        c.origin = m_origin;
        c.clip = m_clip.intersected(c.bounds());
    }
    return c;
}

void DeviceContext::changed(Rect dirty) {
    if (m_kind != Kind::target || dirty.is_empty()) return;
    Rect visible = dirty.intersected(m_clip);
    if (!visible.is_empty()) m_target->changed(visible);
}

PixelFormat DeviceContext::device_format() const {
    return m_device.follows_display ? Display::instance().screen_format() : m_device.format;
}

Size DeviceContext::device_size() const {
    return m_device.follows_display ? Display::instance().screen_size() : m_device.size;
}

PixelFormat DeviceContext::compatible_format(bool* monochrome) const {
    *monochrome = false;
    if (m_kind == Kind::memory) {
        const auto& shape = m_state.bitmap.object->shape();
        *monochrome = shape.monochrome;
        return shape.format;
    }
    return device_format();
}

std::shared_ptr<Bitmap> DeviceContext::selected_dib() const {
    if (m_kind != Kind::memory || !m_state.bitmap.object->shape().dib_section) return nullptr;
    return m_state.bitmap.object;
}

// Selecting the same object again moves no holds and only takes over the handle. Otherwise the new
// object is held before the old one is released, and the slot is overwritten last because the
// release still needs the old handle.
template <typename T> void DeviceContext::replace(Selected<T>& slot, Selected<T> next) {
    if (slot.object == next.object) {
        slot.handle = next.handle;
        return;
    }
    auto& objects = ObjectTable::instance();
    objects.hold(next.object);
    if (slot.object) objects.release(slot.handle, slot.object);
    slot = std::move(next);
}

// Unlike the other kinds, a bitmap must first be won from the object table under this context's
// handle. When that is refused, the old bitmap is still selected and still held, as nothing has
// been released yet.
bool DeviceContext::replace_bitmap(Selected<Bitmap> next) {
    auto& slot = m_state.bitmap;
    if (slot.object == next.object) return true;
    auto& objects = ObjectTable::instance();
    if (!objects.take_bitmap(next.object, m_handle)) return false;
    if (slot.object) objects.release(slot.handle, slot.object);
    slot = std::move(next);
    return true;
}

std::uintptr_t DeviceContext::select(std::uintptr_t handle) {
    auto object = ObjectTable::instance().get(handle);
    if (!object) return 0;
    std::uintptr_t previous = 0;
    switch (object->kind()) {
    case ObjectKind::pen:
        previous = m_state.pen.handle;
        replace(m_state.pen, {handle, std::static_pointer_cast<Pen>(object)});
        return previous;
    case ObjectKind::brush:
        previous = m_state.brush.handle;
        replace(m_state.brush, {handle, std::static_pointer_cast<Brush>(object)});
        return previous;
    case ObjectKind::font:
        previous = m_state.font.handle;
        replace(m_state.font, {handle, std::static_pointer_cast<Font>(object)});
        return previous;
    case ObjectKind::bitmap:
        // Only memory contexts hold bitmaps; a bitmap in another context is refused.
        if (m_kind != Kind::memory) return 0;
        previous = m_state.bitmap.handle;
        if (!replace_bitmap({handle, std::static_pointer_cast<Bitmap>(object)})) return 0;
        return previous;
    case ObjectKind::palette:
        return 0; // palettes are selected with SelectPalette
    }
    return 0;
}

// The copy shares the objects but adds no hold in the object table; restore takes a hold again if
// the object was swapped out meanwhile.
int DeviceContext::save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::restore(int saved) {
    const int depth = static_cast<int>(m_saved.size());
    // With three states saved, 2 gives index 1 and -1 gives index 2, the newest; -4 gives index -1
    // and is refused, as is 0.
    int index = saved > 0 ? saved - 1 : depth + saved;
    if (saved == 0 || index < 0 || index >= depth) return false;
    // Copied out first, because the resize drops this state along with those saved after it.
    DcState next = m_saved[static_cast<std::size_t>(index)];
    m_saved.resize(static_cast<std::size_t>(index));
    replace(m_state.pen, next.pen);
    replace(m_state.brush, next.brush);
    replace(m_state.font, next.font);
    // A bitmap that another context has taken since stays where it is.
    if (m_kind == Kind::memory) replace_bitmap(next.bitmap);
    // The live slots hold what is really selected, which for a refused bitmap is not the saved
    // one. Copying them into next lets the whole state be assigned without upsetting the holds.
    next.pen = m_state.pen;
    next.brush = m_state.brush;
    next.font = m_state.font;
    next.bitmap = m_state.bitmap;
    m_state = std::move(next);
    return true;
}

void DeviceContext::release_all() {
    if (m_released) return;
    m_released = true;
    auto& objects = ObjectTable::instance();
    auto let_go = [&](auto& slot) {
        if (slot.object) objects.release(slot.handle, slot.object);
        slot = {};
    };
    let_go(m_state.pen);
    let_go(m_state.brush);
    let_go(m_state.font);
    let_go(m_state.bitmap);
    m_saved.clear();
    m_target.reset();
}

// Never destroyed, like the object table: static objects release contexts at exit.
DcTable& DcTable::instance() {
    static DcTable& table = *new DcTable;
    return table;
}

HDC DcTable::add(std::shared_ptr<DeviceContext> dc) {
    auto& objects = ObjectTable::instance();
    objects.hold(dc->m_state.pen.object);
    objects.hold(dc->m_state.brush.object);
    objects.hold(dc->m_state.font.object);
    // A plain pointer is kept because dc is moved away, and the bitmap can be taken only under the
    // handle that the table hands out.
    DeviceContext* raw = dc.get();
    std::uintptr_t value = m_table.add(std::move(dc));
    raw->m_handle = value;
    if (raw->m_state.bitmap.object) objects.take_bitmap(raw->m_state.bitmap.object, value);
    return to_handle<HDC>(value);
}

std::shared_ptr<DeviceContext> DcTable::get(HDC dc) const {
    return m_table.get(from_handle(dc));
}

bool DcTable::remove(HDC dc, DeviceContext::Kind kind) {
    auto context = m_table.get(from_handle(dc));
    if (!context || context->kind() != kind) return false;
    // Waits for a call in progress on this context, so a thread that still holds it through
    // DcAccess must not come here: the mutex is not recursive. Two threads may both have found the
    // context; the one whose table removal fails leaves the objects alone.
    std::lock_guard lock(context->mutex());
    if (!m_table.remove(from_handle(dc))) return false;
    context->release_all();
    return true;
}

// m_lock is declared after m_dc and so destroyed first, which unlocks the mutex while the context
// that contains it is still kept alive.
DcAccess::DcAccess(HDC dc) : m_dc(DcTable::instance().get(dc)) {
    if (m_dc) m_lock = std::unique_lock(m_dc->mutex());
}

} // namespace kivo::gdi
