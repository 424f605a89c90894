// GDI objects: bitmaps, pens, brushes, fonts and the default palette, in one handle table
// that every object handle type (HGDIOBJ, HBITMAP, HPEN, HBRUSH, HFONT) shares.
//
// Objects are immutable after creation except for a bitmap's pixels and the selection
// bookkeeping, which is guarded by the table's own lock: how many contexts hold an object,
// which context holds a bitmap, and whether a deletion waits for the last context to let
// go. Stock objects are never deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/handle_table.h"
#include "core/pixels/pixel_format.h"

namespace kivo::gdi {

enum class ObjectKind { bitmap, pen, brush, font, palette };

class GdiObject {
  public:
    virtual ~GdiObject() = default;
    virtual ObjectKind kind() const = 0;

    bool is_stock() const { return m_stock; }

  private:
    friend class ObjectTable;
    bool m_stock = false;
    // Guarded by the table's lock.
    int m_selections = 0;
    bool m_delete_pending = false;
    std::uintptr_t m_holder = 0; // bitmaps: the context holding it
};

enum class PenStyle { solid, null, inside_frame };

class Pen final : public GdiObject {
  public:
    Pen(PenStyle style, int width, std::uint32_t color)
        : m_style(style), m_width(width), m_color(color) {}
    ObjectKind kind() const override { return ObjectKind::pen; }
    PenStyle style() const { return m_style; }
    int width() const { return m_width; }           // 0 and 1 both draw one pixel wide
    std::uint32_t color() const { return m_color; } // COLORREF

  private:
    PenStyle m_style;
    int m_width;
    std::uint32_t m_color;
};

class Brush final : public GdiObject {
  public:
    static Brush solid(std::uint32_t color) { return Brush(false, color); }
    static Brush hollow() { return Brush(true, 0); }
    ObjectKind kind() const override { return ObjectKind::brush; }
    bool is_hollow() const { return m_hollow; }
    std::uint32_t color() const { return m_color; } // COLORREF

  private:
    Brush(bool hollow, std::uint32_t color) : m_hollow(hollow), m_color(color) {}
    bool m_hollow;
    std::uint32_t m_color;
};

// What a font was asked for; the text renderer matches it to a face when drawing.
struct FontDescription {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    std::uint8_t charset = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;
    std::string face_name; // code page 932 bytes
    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// Open for the text renderer to derive from, to keep what it made of the description.
class Font : public GdiObject {
  public:
    explicit Font(FontDescription description) : m_description(std::move(description)) {}
    ObjectKind kind() const override { return ObjectKind::font; }
    const FontDescription& description() const { return m_description; }

  private:
    FontDescription m_description;
};

// A logical palette: only the default one exists (GetStockObject(DEFAULT_PALETTE)).
class Palette final : public GdiObject {
  public:
    explicit Palette(std::vector<PaletteEntry> entries) : m_entries(std::move(entries)) {}
    ObjectKind kind() const override { return ObjectKind::palette; }
    const std::vector<PaletteEntry>& entries() const { return m_entries; }

  private:
    std::vector<PaletteEntry> m_entries;
};

class ObjectTable {
  public:
    static ObjectTable& instance();

    std::uintptr_t add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> get(std::uintptr_t handle) const { return m_table.get(handle); }
    template <typename T> std::shared_ptr<T> get_as(std::uintptr_t handle) const {
        auto object = m_table.get(handle);
        return object ? std::dynamic_pointer_cast<T>(object) : nullptr;
    }

    enum class DeleteResult { deleted, deferred, refused, not_found };
    // Bitmaps selected into a context are refused; pens, brushes and fonts that are
    // selected somewhere go when the last context lets go of them; stock objects stay.
    DeleteResult remove(std::uintptr_t handle);

    // Selection bookkeeping, called by the contexts. A bitmap can be held by one context at
    // a time (the stock 1 × 1 bitmap by any number): take_bitmap fails when another holds it.
    bool take_bitmap(const std::shared_ptr<GdiObject>& bitmap, std::uintptr_t dc);
    void hold(const std::shared_ptr<GdiObject>& object);
    void release(std::uintptr_t handle, const std::shared_ptr<GdiObject>& object);

    // The stock objects; index is GetStockObject's argument. 0 for an unknown index.
    std::uintptr_t stock(int index) const;
    // The 1 × 1 monochrome bitmap every new memory context starts with.
    std::uintptr_t default_bitmap() const { return m_default_bitmap; }
    static constexpr int stock_count = 18;

    // The objects programs made and have not deleted (stock objects are not counted; an
    // object whose deletion waits for a context to let go still is).
    std::size_t made_object_count() const;

  private:
    ObjectTable();
    void make_stock(int index, std::shared_ptr<GdiObject> object);

    HandleTable<GdiObject> m_table{HandleTag::gdi_object};
    mutable std::mutex m_mutex; // selection bookkeeping
    std::uintptr_t m_stock[stock_count] = {};
    std::uintptr_t m_default_bitmap = 0;
};

} // namespace kivo::gdi
