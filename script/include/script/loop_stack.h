// The loop stack: the counters of a script's counted loops, one entry per open loop. It is
// process-wide and belongs to the script thread; nothing is locked.
//
// The loop form: LoopPush with the count before the first pass; before each later pass
// LoopStep, and the loop goes on while the top counter is above 0. A loop opened with the
// count 0 goes on in any case: it runs forever, its counter staying 0. A count of n > 0 runs
// n passes.
//
//     LoopPush(count);
//     do {
//         ...the body...
//     } while (LoopNext(count));
//     LoopPop();  // a loop that ends gives its entry back
//
// How we differ:
// - LoopPop gives the top entry back, so a script can leave a counted loop and open loops one
//   after another without filling the stack.
// - A full stack on the script thread ends the run rather than exiting from the script
//   thread, which would destroy the application object under the running window thread.
#pragma once

#include <cstdint>

namespace kivo::script {

// Room for this many open loops (not one more).
inline constexpr int32_t kLoopStackSize = 99;

} // namespace kivo::script

// Opens a loop with `count` on its counter. With the stack full it shows "ループのネストが多すぎ
// ます。" (caption "エラー") and ends the process with exit code 0 once the box is dismissed;
// a script on its own thread beside the main window's ends the run (the main window closes
// and the stop exception leaves the script), so the process ends when its WinMain returns.
void LoopPush(int32_t count);
// Lowers the top counter by 1 while it is above 0; nothing on an empty stack.
void LoopStep();
// Steps the top counter and tells whether the loop opened with `count` goes on.
bool LoopNext(int32_t count);
// Gives the top entry back; nothing on an empty stack.
void LoopPop();
// The top counter, which the loop's test reads; 0 on an empty stack.
int32_t LoopTop();
// How many loops are open.
int32_t LoopDepth();
