// The window registry's table, process-wide and guarded by one lock.
#include <framework/window_registry.h>

#include <mutex>
#include <type_traits>

namespace {

// A window and its owner share an index; entries fill slots 0 to count - 1 in order of adding,
// with null after them.
struct RegistryTable {
    int32_t count = 0;
    HWND windows[WindowRegistry::kSlots] = {};
    void* owners[WindowRegistry::kSlots] = {};
};

// Never destroyed: windows' threads may use the table while the process exits.
constinit std::mutex tableLock;
constinit RegistryTable table;
static_assert(std::is_trivially_destructible_v<std::mutex>);

// The caller must hold tableLock, which is not recursive. Entries keep their order: with A, a
// destroyed B and C, C moves from slot 2 to slot 1 and count becomes 2.
void CompactLocked() {
    int32_t kept = 0;
    for (int slot = 0; slot < WindowRegistry::kSlots; ++slot) {
        HWND window = table.windows[slot];
        void* owner = table.owners[slot];
        // Cleared before the write below, since kept may equal slot.
        table.windows[slot] = nullptr;
        table.owners[slot] = nullptr;
        if (IsWindow(window)) {
            table.windows[kept] = window;
            table.owners[kept] = owner;
            ++kept;
        }
    }
    table.count = kept;
}

} // namespace

WindowRegistry::WindowRegistry(HWND window, void* owner) {
    if (window != nullptr && owner != nullptr)
        Add(window, owner);
    else
        Compact();
}

int WindowRegistry::Add(HWND window, void* owner) {
    if (!IsWindow(window)) return 0;
    std::lock_guard lock(tableLock);
    // Frees the slots of destroyed windows before the full check. A window added twice takes two
    // slots, and Find returns the older owner.
    CompactLocked();
    if (table.count == kSlots) return 0;
    table.windows[table.count] = window;
    table.owners[table.count] = owner;
    ++table.count;
    return 1;
}

void* WindowRegistry::Find(HWND window) {
    std::lock_guard lock(tableLock);
    for (int slot = 0; slot < kSlots; ++slot)
        if (table.windows[slot] == window) return table.owners[slot];
    return nullptr;
}

void WindowRegistry::Compact() {
    std::lock_guard lock(tableLock);
    CompactLocked();
}

// Includes windows destroyed since the last compaction.
int32_t WindowRegistry::Count() {
    std::lock_guard lock(tableLock);
    return table.count;
}

// Compaction moves entries, so a slot may hold another window at the next call.
HWND WindowRegistry::WindowAt(int slot) {
    if (slot < 0 || slot >= kSlots) return nullptr;
    std::lock_guard lock(tableLock);
    return table.windows[slot];
}
