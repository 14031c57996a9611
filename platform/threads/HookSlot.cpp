#include "platform/threads/HookSlot.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct RunningCall {
    std::thread::id thread;
    uint64_t generation;
};

// Every set starts a generation; a call belongs to the one it entered in. A
// setter waits for the calls of older generations only, so calls of the new
// hook, however many, never keep it waiting.
struct HookSlot {
    std::mutex lock;
    std::condition_variable callLeft;
    HookFunctionPtr function = nullptr;
    void *data = nullptr;
    uint64_t generation = 0;
    std::vector<RunningCall> running;
};

HookSlot *HOOKSLOT_New(void)
{
    return new HookSlot;
}

static bool olderCallsElsewhere(const HookSlot &slot, uint64_t generation, std::thread::id self)
{
    for (const RunningCall &c : slot.running)
        if (c.generation < generation && c.thread != self)
            return true;
    return false;
}

void HOOKSLOT_Set(HookSlot *slot, HookFunctionPtr function, void *data)
{
    if (!slot)
        return;
    std::unique_lock<std::mutex> guard(slot->lock);
    slot->function = function;
    slot->data = data;
    uint64_t generation = ++slot->generation;
    std::thread::id self = std::this_thread::get_id();
    slot->callLeft.wait(guard, [&] { return !olderCallsElsewhere(*slot, generation, self); });
}

int HOOKSLOT_Enter(HookSlot *slot, HookCall *call)
{
    if (!slot || !call)
        return 0;
    std::lock_guard<std::mutex> guard(slot->lock);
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
    std::lock_guard<std::mutex> guard(slot->lock);
    std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < slot->running.size(); i++) {
        if (slot->running[i].thread == self && slot->running[i].generation == call->generation) {
            slot->running[i] = slot->running.back();
            slot->running.pop_back();
            break;
        }
    }
    slot->callLeft.notify_all();
}
