#include "platform/threads/HookSlot.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct RunningCall {
    std::thread::id thread;
    uint64_t generation;
};

// A setter waiting for older calls of its slot, and the threads whose calls
// it gave up waiting for.
struct Waiter {
    std::thread::id thread;
    const HookSlot *slot;
    uint64_t generation;
    std::vector<std::thread::id> skipped;
};

// One lock for every slot: a set that looks for a cycle of waiting setters
// sees all slots at once. Never destroyed, as the slots are not.
struct Registry {
    std::mutex lock;
    std::condition_variable callLeft;
    std::vector<Waiter *> waiters;
};

Registry &registry()
{
    static Registry *r = new Registry;
    return *r;
}

} // namespace

// Every set starts a generation; a call belongs to the one it entered in. A
// setter waits for the calls of older generations only, so calls of the new
// hook, however many, never keep it waiting.
struct HookSlot {
    HookFunctionPtr function = nullptr;
    void *data = nullptr;
    uint64_t generation = 0;
    std::vector<RunningCall> running;
};

HookSlot *HOOKSLOT_New(void)
{
    return new HookSlot;
}

static bool skips(const Waiter &w, std::thread::id thread)
{
    return std::find(w.skipped.begin(), w.skipped.end(), thread) != w.skipped.end();
}

// The threads whose calls w still waits for.
static std::vector<std::thread::id> awaited(const Waiter &w)
{
    std::vector<std::thread::id> threads;
    for (const RunningCall &c : w.slot->running)
        if (c.generation < w.generation && c.thread != w.thread && !skips(w, c.thread) &&
            std::find(threads.begin(), threads.end(), c.thread) == threads.end())
            threads.push_back(c.thread);
    return threads;
}

static const Waiter *waiterOn(const Registry &r, std::thread::id thread)
{
    for (const Waiter *w : r.waiters)
        if (w->thread == thread)
            return w;
    return nullptr;
}

// Whether from waits, through setters that wait, for a call on target.
static bool waitsFor(const Registry &r, std::thread::id from, std::thread::id target,
                     std::vector<std::thread::id> &seen)
{
    if (std::find(seen.begin(), seen.end(), from) != seen.end())
        return false;
    seen.push_back(from);
    const Waiter *w = waiterOn(r, from);
    if (!w)
        return false;
    for (std::thread::id next : awaited(*w))
        if (next == target || waitsFor(r, next, target, seen))
            return true;
    return false;
}

int HOOKSLOT_Set(HookSlot *slot, HookFunctionPtr function, void *data)
{
    if (!slot)
        return 0;
    Registry &r = registry();
    std::unique_lock<std::mutex> guard(r.lock);
    slot->function = function;
    slot->data = data;
    Waiter self = {std::this_thread::get_id(), slot, ++slot->generation, {}};
    // Waiting for a thread that waits for this one would never end. Edges
    // only go as calls leave, and a new waiter checks its own, so a cycle
    // can only close here.
    for (std::thread::id other : awaited(self)) {
        std::vector<std::thread::id> seen;
        if (waitsFor(r, other, self.thread, seen))
            self.skipped.push_back(other);
    }
    r.waiters.push_back(&self);
    r.callLeft.wait(guard, [&] { return awaited(self).empty(); });
    r.waiters.erase(std::find(r.waiters.begin(), r.waiters.end(), &self));
    return (int)self.skipped.size();
}

int HOOKSLOT_Enter(HookSlot *slot, HookCall *call)
{
    if (!slot || !call)
        return 0;
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!slot->function)
        return 0;
    call->function = slot->function;
    call->data = slot->data;
    call->generation = slot->generation;
    slot->running.push_back({std::this_thread::get_id(), slot->generation});
    return 1;
}

void HOOKSLOT_Leave(HookSlot *slot, const HookCall *call)
{
    if (!slot || !call)
        return;
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // One entry only: a hook that calls its own slot has its outer call
    // still running, possibly of the same generation.
    std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < slot->running.size(); i++) {
        if (slot->running[i].thread == self && slot->running[i].generation == call->generation) {
            slot->running.erase(slot->running.begin() + (ptrdiff_t)i);
            break;
        }
    }
    if (!r.waiters.empty())
        r.callLeft.notify_all();
}
