// Faults the test panel can put into the service: surfaces lost as a display mode change
// or a locked screen loses them, shows (a blit onto the primary surface, a flip) that
// answer "still drawing" a number of times before they go through, and planned failures
// of the calls a program makes to set the service up and to reach a surface's pixels.
// The injected answers come whatever wait flag the caller gives, so that a caller's retry
// loop can be driven.
#pragma once

#include <cstdint>
#include <memory>

namespace kivo::ddraw {

class Surface;

// Every live surface is listed here so that all of them can be lost at once.
void register_surface(const std::shared_ptr<Surface>& surface);
void lose_all_surfaces();

void answer_still_drawing(int times);
// True (and one fewer left) while injected "still drawing" answers remain.
bool take_still_drawing_answer();

// The calls a failure can be planned for. Each is checked after the call's own argument
// checks, so a planned failure stands for a call that would otherwise have gone through.
enum class FailingCall {
    create_object,               // DirectDrawCreateEx
    normal_cooperative_level,    // SetCooperativeLevel with DDSCL_NORMAL
    exclusive_cooperative_level, // SetCooperativeLevel with DDSCL_EXCLUSIVE
    primary_surface,             // CreateSurface of the plain primary surface
    flipping_primary_surface,    // CreateSurface of a flipping chain's front buffer
    offscreen_surface,           // CreateSurface of an off-screen plain surface
    clipper,                     // CreateClipper
    back_buffer,                 // GetAttachedSurface
    lock,                        // Lock
    device_context,              // GetDC
};
inline constexpr int failing_call_count = 10;

// A plan for one call: the first `pass` calls go through, the `times` after them answer
// `result` (times below 0: every one from then on), and later ones go through again.
struct FailurePlan {
    int pass = 0;
    int times = 1;
    std::int32_t result = 0; // the service's result code, negative
};

void plan_failure(FailingCall call, const FailurePlan& plan);
// Every planned failure is dropped and the counts start again at 0.
void clear_planned_failures();
// Called by the call's entry point: the result it must answer, or 0 when it goes through.
// Calls count from the moment their plan is set.
std::int32_t take_planned_failure(FailingCall call);
// How many times a planned failure was answered for this call.
int planned_failures_answered(FailingCall call);

} // namespace kivo::ddraw
