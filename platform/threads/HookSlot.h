// A replaceable hook (a function and its data) that other threads call: the
// debug trace sink, the popup responder, the workbook's cell observer, the
// PDF writer's stand-in.
//
// Replacing a hook is safe for whatever its data points at: HOOKSLOT_Set
// returns only when no call of a hook it replaced is still running on
// another thread, and no call of that hook starts afterwards. So the owner
// of the data may free it as soon as it has set another hook. A set made
// outside any hook call always keeps this promise.
//
// Calls never wait for each other and no lock is held across one: a hook may
// block (a test holding a thread inside it) while other threads call it. The
// setter does not wait for calls running on its own thread, so a hook may
// replace itself, nor for calls of the hook it has just set.
//
// A set made inside a hook call (of any slot) may find that waiting would
// never end: a thread whose call it would wait for is itself waiting in a
// set, directly or through other waiting setters, for a call running on the
// setter's own thread. Two threads inside a one-shot hook that each take it
// out, or a thread inside hook X that sets slot Y while a thread inside Y's
// hook sets X. Such a set does not wait for the calls of that thread, and
// says so (see HOOKSLOT_Set): they may still be running when it returns,
// and they can end only after that thread's own set has returned, which
// needs the setter's own call to end first. Every other older call on
// another thread has ended, and no call of a replaced hook starts
// afterwards, as for any set. The setter that arrived first keeps the
// whole promise.
#ifndef ORVFMD_HOOKSLOT_H
#define ORVFMD_HOOKSLOT_H

#include <stdint.h>

// Hooks are stored as this type and cast back to their own by the module that
// owns the slot (a cast to and from it is well defined).
typedef void (*HookFunctionPtr)(void);

typedef struct HookSlot HookSlot;

// One call of a hook: what it was and which setting it belonged to.
typedef struct HookCall {
    HookFunctionPtr function;
    void *data;
    uint64_t generation;
} HookCall;

// A new empty slot; slots live as long as the program.
HookSlot *HOOKSLOT_New(void);

// Sets the hook (function may be null: none), then waits for the calls of the
// ones it replaced that run on other threads. Returns the number of threads
// whose calls it did not wait for because waiting would never end (see
// above): 0 when the whole promise holds.
int HOOKSLOT_Set(HookSlot *slot, HookFunctionPtr function, void *data);

// 1 with the hook in *call (output) when one is set: the call then counts as
// running until HOOKSLOT_Leave. 0 when none is set (nothing to leave).
int HOOKSLOT_Enter(HookSlot *slot, HookCall *call);
void HOOKSLOT_Leave(HookSlot *slot, const HookCall *call);

// One call of a slot's hook for the length of a scope: entered when made,
// left when the scope ends, whichever way it ends.
//
//   HookSlotCall call(slot);
//   if (call)
//       call.function<MyHookPtr>()(argument, call.data());
class HookSlotCall {
public:
    explicit HookSlotCall(HookSlot *slot) : mSlot(slot), mEntered(HOOKSLOT_Enter(slot, &mCall) != 0) {}
    ~HookSlotCall()
    {
        if (mEntered)
            HOOKSLOT_Leave(mSlot, &mCall);
    }
    HookSlotCall(const HookSlotCall &) = delete;
    HookSlotCall &operator=(const HookSlotCall &) = delete;

    explicit operator bool() const { return mEntered; }
    template <typename Function>
    Function function() const
    {
        return reinterpret_cast<Function>(mCall.function);
    }
    void *data() const { return mCall.data; }

private:
    HookSlot *mSlot;
    HookCall mCall = {};
    bool mEntered;
};

#endif
