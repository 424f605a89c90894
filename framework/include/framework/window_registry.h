// The window registry: the process's table from window handles to the objects that own
// them (a CWindow for an extra window, the application object for the main window).
//
// What we implement: 30 slots kept in order of addition; windows that no longer exist are
// dropped by compaction, which keeps the order of the others.
//
// How we differ: the table is guarded by a lock, since the window thread and the extra
// windows' own threads use it at the same time. Each operation takes the lock by itself.
#pragma once

#include <cstdint>

#include <platform/windows.h>

// Constructing an access object with both a window and an owner adds the pair; with either
// missing it compacts the table. Every user constructs one before looking up or adding.
class WindowRegistry {
  public:
    static constexpr int kSlots = 30;

    explicit WindowRegistry(HWND window = nullptr, void* owner = nullptr);

    // Adds the pair after compacting: 1, or 0 when `window` is not a window or the table
    // is full.
    static int Add(HWND window, void* owner);
    // The owner of the first slot holding `window`, or none; does not compact.
    static void* Find(HWND window);
    // Drops the slots of windows that no longer exist and moves the rest down in order.
    static void Compact();

    static int32_t Count();
    static HWND WindowAt(int slot); // none for an empty slot or a slot out of range
};
