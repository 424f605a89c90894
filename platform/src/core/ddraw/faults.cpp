#include "core/ddraw/faults.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "core/ddraw/surface.h"

namespace kivo::ddraw {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<Surface>> surfaces;
};

// The registry and the plans are never destroyed: surfaces and DirectDraw objects that
// static objects hold are released while the process exits, after the function-local
// statics made since are gone.
Registry& registry() {
    static Registry& instance = *new Registry;
    return instance;
}

std::atomic<int> still_drawing_answers{0};

// The calls' plans and counts; any thread may make a call while the panel plans.
struct PlannedFailures {
    std::mutex mutex;
    // Set with the first plan and cleared with the plans: until then a call has no plan to
    // look up, so it answers without taking the lock (Lock runs per sprite, per frame).
    std::atomic<bool> any_planned{false};
    struct Entry {
        FailurePlan plan;
        bool planned = false;
        int calls = 0;    // calls counted since the plan was set
        int answered = 0; // of them, failed by the plan
    };
    std::array<Entry, failing_call_count> entries;
};

PlannedFailures& planned_failures() {
    static PlannedFailures& instance = *new PlannedFailures;
    return instance;
}

PlannedFailures::Entry& entry_for(PlannedFailures& all, FailingCall call) {
    return all.entries[static_cast<std::size_t>(call)];
}

} // namespace

void register_surface(const std::shared_ptr<Surface>& surface) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Clearing expired entries at each registration keeps the list from growing with surfaces long
    // gone.
    std::erase_if(r.surfaces, [](const std::weak_ptr<Surface>& s) { return s.expired(); });
    r.surfaces.push_back(surface);
}

void lose_all_surfaces() {
    std::vector<std::shared_ptr<Surface>> live;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& weak : r.surfaces)
            if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    for (auto& s : live)
        s->make_lost();
}

void answer_still_drawing(int times) {
    still_drawing_answers.store(std::max(0, times));
}

bool take_still_drawing_answer() {
    int left = still_drawing_answers.load();
    // A failed exchange reloads left, so threads racing for the last answer cannot take the count
    // below zero.
    while (left > 0)
        if (still_drawing_answers.compare_exchange_weak(left, left - 1)) return true;
    return false;
}

void plan_failure(FailingCall call, const FailurePlan& plan) {
    PlannedFailures& all = planned_failures();
    std::lock_guard lock(all.mutex);
    PlannedFailures::Entry& entry = entry_for(all, call);
    entry.plan = plan;
    entry.planned = true;
    entry.calls = 0;
    entry.answered = 0;
    all.any_planned.store(true, std::memory_order_release);
}

void clear_planned_failures() {
    PlannedFailures& all = planned_failures();
    std::lock_guard lock(all.mutex);
    all.entries = {};
    all.any_planned.store(false, std::memory_order_release);
}

std::int32_t take_planned_failure(FailingCall call) {
    PlannedFailures& all = planned_failures();
    if (!all.any_planned.load(std::memory_order_acquire)) return 0;
    std::lock_guard lock(all.mutex);
    PlannedFailures::Entry& entry = entry_for(all, call);
    if (!entry.planned) return 0;
    const int index = entry.calls++;
    const FailurePlan& plan = entry.plan;
    if (index < plan.pass || (plan.times >= 0 && index - plan.pass >= plan.times)) return 0;
    ++entry.answered;
    return plan.result;
}

int planned_failures_answered(FailingCall call) {
    PlannedFailures& all = planned_failures();
    std::lock_guard lock(all.mutex);
    return entry_for(all, call).answered;
}

} // namespace kivo::ddraw
