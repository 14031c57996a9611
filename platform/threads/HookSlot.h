// A replaceable hook (a function and its data) that other threads call: the
// debug trace sink, the popup responder, the workbook's cell observer.
//
// Replacing a hook is safe for whatever its data points at: HOOKSLOT_Set
// returns only when no call of the hook it replaced is still running, and no
// call of that hook starts afterwards. So the owner of the data may free it
// as soon as it has set another hook.
//
// Calls never wait for each other and no lock is held across one: a hook may
// block (a test holding a thread inside it) while other threads call it. The
// setter does not wait for calls running on its own thread, so a hook may
// replace itself.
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
// ones it replaced that run on other threads.
void HOOKSLOT_Set(HookSlot *slot, HookFunctionPtr function, void *data);

// 1 with the hook in *call (output) when one is set: the call then counts as
// running until HOOKSLOT_Leave. 0 when none is set (nothing to leave).
int HOOKSLOT_Enter(HookSlot *slot, HookCall *call);
void HOOKSLOT_Leave(HookSlot *slot, const HookCall *call);

#endif
