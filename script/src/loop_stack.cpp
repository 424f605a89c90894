// The loop stack.
#include <script/loop_stack.h>

#include <framework/run_state.h>
#include <framework/system.h>
#include <platform/windows.h>

namespace {

// "ループのネストが多すぎます。" and "エラー" in code page 932.
constexpr char kTooDeepText[] =
    "\x83\x8b\x81\x5b\x83\x76\x82\xcc\x83\x6c\x83\x58\x83\x67\x82\xaa\x91\xbd\x82\xb7\x82\xac"
    "\x82\xdc\x82\xb7\x81\x42";
constexpr char kErrorCaption[] = "\x83\x47\x83\x89\x81\x5b";

int32_t counters[kivo::script::kLoopStackSize];
int32_t depth = 0;

} // namespace

void LoopPush(int32_t count) {
    if (depth >= kivo::script::kLoopStackSize) {
        // Too deep a nesting is a fault of the script, and fatal.
        MessageBoxA(nullptr, kTooDeepText, kErrorCaption, MB_OK);
        kivo::framework::EndProcess();
    }
    counters[depth] = count;
    ++depth;
}

void LoopStep() {
    if (depth == 0) return;
    if (counters[depth - 1] > 0) --counters[depth - 1];
}

bool LoopNext(int32_t count) {
    LoopStep();
    return count == 0 || LoopTop() > 0;
}

void LoopPop() {
    if (depth > 0) --depth;
}

int32_t LoopTop() {
    return depth > 0 ? counters[depth - 1] : 0;
}

int32_t LoopDepth() {
    return depth;
}
