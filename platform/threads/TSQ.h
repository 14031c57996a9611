// Thread-safe queues of fixed-size items, copied in and out by value.
//
// A queue holds at most the item count given at creation. Any thread may
// write, read, peek and flush; each call is whole (one lock per call). Handles
// are small positive integers, never reused; after TSQ_Discard every call on
// the handle returns THREADS_ERR_INVALID_HANDLE, waiting writers and readers
// return at once with that code, and callbacks still pending do not run.
//
// Full queues: without an option a write waits for room up to its time-out
// (0: not at all) and writes what fits. TSQ_OPT_FLUSH_WHEN_FULL makes a write
// that finds the queue full first throw away everything pending;
// TSQ_OPT_DISCARD_OLDEST_WHEN_FULL throws away just as many of the oldest
// items as the new ones need. With either option a write never waits.
//
// Callback contract (TSQ_InstallCallback):
// - One callback per queue; installing again replaces it. It is bound to the
//   thread named by threadId (THREADPOOL_GetCurrentThreadID of that thread;
//   the thread must be the main thread or a pool thread, and must have asked
//   for its id before).
// - After a write leaves at least threshold items in the queue, the callback
//   runs once on that thread the next time it processes Qt events
//   (QCoreApplication::processEvents / UI_ProcessSystemEvents; on the main
//   thread also Qt's own loops: popups, dialogs). It never runs on the writing
//   thread unless that is the bound thread, and never inside TSQ_Write.
// - Several writes before the thread processes events give one call. It is
//   called with event TSQ_EVENT_ITEMS_IN_QUEUE and value = the number of
//   items waiting at that moment; when fewer than threshold are left by then
//   (another reader took them) it is not called.
// - The callback should read until fewer than threshold items remain; items it
//   leaves are announced again by the next write.
// - The callback may process events itself; a later write may then run the
//   same callback again from inside it (nested). It may discard the queue.
// - Installing with items already waiting announces them as a write would.
#ifndef ORVFMD_TSQ_H
#define ORVFMD_TSQ_H

#include "platform/threads/ThreadPool.h"

// Creation options.
#define TSQ_OPT_NONE 0u
#define TSQ_OPT_FLUSH_WHEN_FULL 0x1u
#define TSQ_OPT_DISCARD_OLDEST_WHEN_FULL 0x2u

// Read options.
#define TSQ_READ_REMOVE 0u
#define TSQ_READ_PEEK 0x1u  // copy items without removing them

// Callback events.
#define TSQ_EVENT_ITEMS_IN_QUEUE 0x1u

#define TSQ_TIMEOUT_INFINITE (-1)

typedef void (*TSQCallbackPtr)(int queue, unsigned int event, int value, void *callbackData);

// Makes a queue of numItems items of itemSize bytes each. queue (output)
// gets the handle. Returns 0 or a THREADS_ERR_* code.
int TSQ_New(int numItems, int itemSize, unsigned int options, int *queue);

// Writes numItems items from buffer (numItems * itemSize bytes), waiting up
// to timeoutMs for room (0: no wait; TSQ_TIMEOUT_INFINITE). Returns the number
// of items written (fewer than numItems, possibly 0, when the time ran out),
// or a THREADS_ERR_* code. On a make-room queue numItems above the capacity
// gives THREADS_ERR_TOO_MANY_ITEMS.
int TSQ_Write(int queue, const void *buffer, int numItems, int timeoutMs);

// Reads up to numItems items into buffer, oldest first, waiting up to
// timeoutMs for them (0: takes what is there). TSQ_READ_PEEK leaves them in
// the queue. Returns the number of items copied (0 when none), or a
// THREADS_ERR_* code.
int TSQ_Read(int queue, void *buffer, int numItems, int timeoutMs, unsigned int options);

// Removes every item. itemsFlushed (output, may be null) gets their number.
// Returns 0 or a THREADS_ERR_* code.
int TSQ_Flush(int queue, int *itemsFlushed);

// Binds fn to the queue (contract above). threshold >= 1; a null fn removes
// the callback. Returns 0 or a THREADS_ERR_* code (THREADS_ERR_INVALID_THREAD
// when threadId names no living thread able to run callbacks).
int TSQ_InstallCallback(int queue, int threshold, TSQCallbackPtr fn, void *callbackData, int threadId);

// Discards the queue and its items. Returns 0 or THREADS_ERR_INVALID_HANDLE.
int TSQ_Discard(int queue);

#endif
