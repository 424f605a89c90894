// A typed table of objects reached through handle values.
//
// A handle value packs a slot index, the table's tag and the slot's generation. Freeing a
// slot bumps its generation, so a stale or twice-freed handle is rejected instead of
// reaching whatever object reuses the slot later, and a handle of one table is never
// taken for one of another. Lookups hand out shared ownership: an object that one thread
// removes stays alive until the threads that are using it let go.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kivo {

// Tags keep the handle values of different tables apart.
enum class HandleTag : std::uint8_t {
    window = 1,
    menu,
    gdi_object,
    device_context,
    thread,
    cursor,
    icon,
    instance,
};

template <typename T> class HandleTable {
  public:
    explicit HandleTable(HandleTag tag) : m_tag(static_cast<std::uint64_t>(tag)) {}

    // Stores the object and returns its handle value (never 0).
    std::uintptr_t add(std::shared_ptr<T> object) {
        std::lock_guard lock(m_mutex);
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return encode(index, slot.generation);
    }

    // The object behind a handle value, or null for a value that is not (or no longer) one
    // of this table's handles.
    std::shared_ptr<T> get(std::uintptr_t value) const {
        std::lock_guard lock(m_mutex);
        const Slot* slot = find(value);
        return slot ? slot->object : nullptr;
    }

    // Whether the value is a live handle; the object's ownership is not shared for it.
    bool contains(std::uintptr_t value) const {
        std::lock_guard lock(m_mutex);
        return find(value) != nullptr;
    }

    // How many objects the table holds now.
    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_slots.size() - m_free.size();
    }

    // Removes the object and returns it; null when the value is not a live handle.
    std::shared_ptr<T> remove(std::uintptr_t value) {
        std::lock_guard lock(m_mutex);
        Slot* slot = const_cast<Slot*>(find(value));
        if (!slot) return nullptr;
        std::shared_ptr<T> object = std::move(slot->object);
        slot->object.reset();
        ++slot->generation;
        m_free.push_back(index_of(value));
        return object;
    }

    // Calls f(handle value, object) for every live object, in slot order. The table is not
    // locked while f runs, so f may call back into it.
    template <typename F> void for_each(F&& f) const {
        std::vector<std::pair<std::uintptr_t, std::shared_ptr<T>>> live;
        {
            std::lock_guard lock(m_mutex);
            for (std::uint32_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].object)
                    live.emplace_back(encode(i, m_slots[i].generation), m_slots[i].object);
        }
        for (auto& [value, object] : live)
            f(value, object);
    }

  private:
    struct Slot {
        std::shared_ptr<T> object;
        std::uint64_t generation = 1;
    };

    static constexpr std::uint64_t index_bits = 24;
    static constexpr std::uint64_t index_mask = (std::uint64_t{1} << index_bits) - 1;

    std::uintptr_t encode(std::uint32_t index, std::uint64_t generation) const {
        std::uint64_t value = (generation << 32) | (m_tag << index_bits) | (index + 1);
        return static_cast<std::uintptr_t>(value);
    }
    static std::uint32_t index_of(std::uintptr_t value) {
        return static_cast<std::uint32_t>((value & index_mask) - 1);
    }

    const Slot* find(std::uintptr_t value) const {
        std::uint64_t v = value;
        if (((v >> index_bits) & 0xFF) != m_tag) return nullptr;
        std::uint64_t low = v & index_mask;
        if (low == 0 || low > m_slots.size()) return nullptr;
        const Slot& slot = m_slots[low - 1];
        if (!slot.object || slot.generation != (v >> 32)) return nullptr;
        return &slot;
    }

    const std::uint64_t m_tag;
    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

// Converts between a table's handle values and a platform handle type.
template <typename Handle> Handle to_handle(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}
template <typename Handle> std::uintptr_t from_handle(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace kivo
