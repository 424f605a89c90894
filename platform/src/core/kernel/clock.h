// The platform's millisecond clock: the backend's monotonic clock, or a virtual clock
// that a test switches to and advances by hand. GetTickCount, Sleep and the window
// manager's timers all read this one clock, so a test that advances it sees timers fire
// and sleeps end in a fixed order.
#pragma once

#include <cstdint>
#include <functional>

namespace kivo::kernel {

// Milliseconds, wrapping at 2^32 like the tick count.
std::uint32_t now_ms();

// Whether the virtual clock is in use.
bool clock_is_virtual();

// Switches the process to the virtual clock, starting at `start_ms`. Once virtual, the
// clock stays virtual for the life of the process.
void use_virtual_clock(std::uint32_t start_ms);

// The tick count a program reads (GetTickCount): the clock's time, after which the virtual
// clock moves on by the step set with set_virtual_step_on_read, so that a program spinning
// on the tick count sees time pass deterministically. Internal reads (timers, Sleep) use
// now_ms and never move the clock.
std::uint32_t read_tick_count();
void set_virtual_step_on_read(std::uint32_t step_ms);

// Moves the virtual clock forward and wakes every thread that waits on time.
void advance_virtual_clock(std::uint32_t milliseconds);

// Whether the virtual clock is in use and moves on with every tick-count read. On such a
// clock time passes only through what the program does, so a wait on it passes its own
// time: it moves the clock on by its length instead of waiting for someone else to.
bool clock_steps_on_read();

// Waits for `milliseconds` on the clock in use; returns early (false) when the calling
// thread has been asked to terminate. On a stepping virtual clock the sleep moves the clock
// on by `milliseconds` and returns at once.
bool sleep_for(std::uint32_t milliseconds);

// Called (outside the clock's lock) after every advance, so that waits on other
// conditions that depend on time (message queues with timers) look again.
void set_clock_listener(std::function<void()> listener);

} // namespace kivo::kernel
