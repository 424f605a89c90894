/*
 * Holds a mutex-guarded list of weak pointers to surfaces and an atomic count of injected answers,
 * both process-wide. Losing the surfaces takes two steps: strong pointers are gathered under the
 * lock, then make_lost is called on each outside it.
 */
#include "core/ddraw/faults.h"

#include <algorithm>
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

Registry& registry() {
    static Registry instance;
    return instance;
}

std::atomic<int> still_drawing_answers{0};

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
    for (auto& s : live) s->make_lost();
}

void answer_still_drawing(int times) { still_drawing_answers.store(std::max(0, times)); }

bool take_still_drawing_answer() {
    int left = still_drawing_answers.load();
    // A failed exchange reloads left, so threads racing for the last answer cannot take the count
    // below zero.
    while (left > 0)
        if (still_drawing_answers.compare_exchange_weak(left, left - 1)) return true;
    return false;
}

} // namespace kivo::ddraw
