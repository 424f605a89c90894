/*
 * Keeps the objects behind GDI handles and decides when a handle may go. Construction fills the
 * table with the stock objects and the default bitmap. After that take_bitmap and hold count
 * selections and release uncounts them, while remove either acts at once, refuses, or leaves a
 * mark that the last release acts on. These four share one lock, so a count cannot change between
 * being checked and being acted on.
 */
#include "core/gdi/objects.h"

#include "core/gdi/bitmap.h"

namespace kivo::gdi {
namespace {

// GetStockObject's indices, as programs pass them.
enum StockIndex {
    white_brush = 0,
    ltgray_brush = 1,
    gray_brush = 2,
    dkgray_brush = 3,
    black_brush = 4,
    null_brush = 5,
    white_pen = 6,
    black_pen = 7,
    null_pen = 8,
    // Index 9 is not used; its slot keeps the initial 0, so stock(9) answers like an index out of
    // range.
    oem_fixed_font = 10,
    ansi_fixed_font = 11,
    ansi_var_font = 12,
    system_font = 13,
    device_default_font = 14,
    default_palette_index = 15,
    system_fixed_font = 16,
    default_gui_font = 17,
};

// Red, green and blue get the same level, so gray(128) is 0x808080; the top byte stays 0, which
// marks a plain RGB value.
constexpr std::uint32_t gray(std::uint32_t level) {
    return level | (level << 8) | (level << 16);
}

FontDescription stock_font(int height, int weight, std::uint8_t charset, std::uint8_t pitch,
                           const char* face) {
    FontDescription d;
    d.height = height;
    d.weight = weight;
    d.charset = charset;
    d.pitch_and_family = pitch;
    d.face_name = face;
    return d;
}

constexpr std::uint8_t shiftjis = 128, oem = 255, fixed_pitch = 1, variable_pitch = 2;

} // namespace

// The table is never destroyed: a program's static objects (an application object holding
// DIB sections, for one) delete their GDI objects while the process exits, after every
// function-local static made since their construction is already gone.
ObjectTable& ObjectTable::instance() {
    // Initialized once, even when several threads make the first call together.
    static ObjectTable& table = *new ObjectTable;
    return table;
}

ObjectTable::ObjectTable() {
    make_stock(white_brush, std::make_shared<Brush>(Brush::solid(gray(255))));
    make_stock(ltgray_brush, std::make_shared<Brush>(Brush::solid(gray(192))));
    make_stock(gray_brush, std::make_shared<Brush>(Brush::solid(gray(128))));
    make_stock(dkgray_brush, std::make_shared<Brush>(Brush::solid(gray(64))));
    make_stock(black_brush, std::make_shared<Brush>(Brush::solid(0)));
    make_stock(null_brush, std::make_shared<Brush>(Brush::hollow()));
    make_stock(white_pen, std::make_shared<Pen>(PenStyle::solid, 0, gray(255)));
    make_stock(black_pen, std::make_shared<Pen>(PenStyle::solid, 0, 0));
    make_stock(null_pen, std::make_shared<Pen>(PenStyle::null, 0, 0));
    make_stock(oem_fixed_font,
               std::make_shared<Font>(stock_font(12, 400, oem, fixed_pitch, "Terminal")));
    make_stock(ansi_fixed_font,
               std::make_shared<Font>(stock_font(12, 400, 0, fixed_pitch, "Courier")));
    make_stock(ansi_var_font,
               std::make_shared<Font>(stock_font(12, 400, 0, variable_pitch, "MS Sans Serif")));
    make_stock(system_font,
               std::make_shared<Font>(stock_font(16, 700, shiftjis, variable_pitch, "System")));
    make_stock(device_default_font,
               std::make_shared<Font>(stock_font(16, 700, shiftjis, variable_pitch, "System")));
    make_stock(default_palette_index, std::make_shared<Palette>(default_palette()));
    make_stock(system_fixed_font,
               std::make_shared<Font>(stock_font(16, 400, shiftjis, fixed_pitch, "FixedSys")));
    // By GDI's convention a negative height asks for a character height, a positive one for a cell
    // height.
    make_stock(default_gui_font, std::make_shared<Font>(stock_font(
                                     -12, 400, shiftjis, variable_pitch, "MS UI Gothic")));

    BitmapShape one_pixel;
    one_pixel.width = 1;
    one_pixel.height = 1;
    one_pixel.format = formats::indexed1;
    one_pixel.monochrome = true;
    one_pixel.palette = monochrome_palette();
    auto bitmap = Bitmap::create(std::move(one_pixel));
    // Set by hand because this bitmap has no stock index and so bypasses make_stock. The flag lets
    // several contexts hold it at once and makes remove refuse it.
    bitmap->m_stock = true;
    m_default_bitmap = m_table.add(std::move(bitmap));
}

std::size_t ObjectTable::made_object_count() const {
    std::size_t count = 0;
    m_table.for_each([&](std::uintptr_t, const std::shared_ptr<GdiObject>& object) {
        if (!object->is_stock()) ++count;
    });
    return count;
}

void ObjectTable::make_stock(int index, std::shared_ptr<GdiObject> object) {
    // Marked before it enters the table, so no handle ever leads to a stock object that still
    // looks deletable.
    object->m_stock = true;
    m_stock[index] = m_table.add(std::move(object));
}

std::uintptr_t ObjectTable::stock(int index) const {
    return index >= 0 && index < stock_count ? m_stock[index] : 0;
}

std::uintptr_t ObjectTable::add(std::shared_ptr<GdiObject> object) {
    return m_table.add(std::move(object));
}

ObjectTable::DeleteResult ObjectTable::remove(std::uintptr_t handle) {
    std::lock_guard lock(m_mutex);
    auto object = m_table.get(handle);
    if (!object) return DeleteResult::not_found;
    // Checked before the selection count, so a selected stock pen is refused rather than marked
    // for deletion.
    if (object->m_stock) return DeleteResult::refused;
    if (object->m_selections > 0) {
        // A refused bitmap is not marked, so releasing it later does not delete it; the caller has
        // to ask again.
        if (object->kind() == ObjectKind::bitmap) return DeleteResult::refused;
        // The handle stays valid until the count reaches 0. With a brush held by two contexts, the
        // first release only lowers the count to 1 and the second removes the handle.
        object->m_delete_pending = true;
        return DeleteResult::deferred;
    }
    m_table.remove(handle);
    return DeleteResult::deleted;
}

bool ObjectTable::take_bitmap(const std::shared_ptr<GdiObject>& bitmap, std::uintptr_t dc) {
    std::lock_guard lock(m_mutex);
    // Stock bitmaps are counted but get no holder, since several contexts may have them at once.
    if (bitmap->m_stock) {
        ++bitmap->m_selections;
        return true;
    }
    // The holder matters only while the count is above 0. The same context may take its bitmap
    // again; each successful take needs its own release.
    if (bitmap->m_selections > 0 && bitmap->m_holder != dc) return false;
    ++bitmap->m_selections;
    bitmap->m_holder = dc;
    return true;
}

// Unlike take_bitmap this cannot fail and records no holder: any number of contexts may share the
// object.
void ObjectTable::hold(const std::shared_ptr<GdiObject>& object) {
    std::lock_guard lock(m_mutex);
    ++object->m_selections;
}

// Balances one earlier take_bitmap or hold. The handle must be the object's own, because it is the
// one removed if a deletion is waiting.
void ObjectTable::release(std::uintptr_t handle, const std::shared_ptr<GdiObject>& object) {
    std::lock_guard lock(m_mutex);
    if (--object->m_selections > 0) return;
    // Forgetting the holder leaves the bitmap free for another context.
    object->m_holder = 0;
    if (object->m_delete_pending) m_table.remove(handle);
}

} // namespace kivo::gdi
