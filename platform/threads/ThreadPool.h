// Thread pool: each scheduled function runs on a thread of its own (a
// QThread, so serial ports and other Qt objects work inside it) and is
// addressed afterwards by a small positive function id, never a pointer.
//
// A function id stays valid until THREADPOOL_ReleaseFunctionID; releasing
// the id of a function that still runs is allowed: the thread then cleans up
// after itself when the function returns. Scheduling with a null id pointer
// releases the id at once (a job nobody waits for).
//
// Thread ids (THREADPOOL_GetCurrentThreadID) name the calling thread for
// queue callbacks (TSQ.h). Callbacks can be bound to the main thread and to
// threads of this pool; such a thread runs its callbacks when it processes
// events (QCoreApplication::processEvents, i.e. UI_ProcessSystemEvents).
// Ids are never reused; the id of a thread that has ended names no thread.
//
// Error codes of this module and of TSQ.h share one range of negative values
// (THREADS_ERR_*); THREADPOOL_GetErrorMessage gives the text of any of them.
#ifndef ORVFMD_THREADPOOL_H
#define ORVFMD_THREADPOOL_H

#include <stddef.h>

enum ThreadsErrorCode {
    THREADS_OK = 0,
    THREADS_ERR_INVALID_ARGUMENT = -1,  // null function, bad size or count, bad option
    THREADS_ERR_INVALID_HANDLE = -2,    // unknown, released or discarded id or queue
    THREADS_ERR_TIMEOUT = -3,           // the wait ended before the function did
    THREADS_ERR_OUT_OF_MEMORY = -4,
    THREADS_ERR_THREAD_START = -5,      // the system would not start a thread
    THREADS_ERR_INVALID_THREAD = -6,    // the thread id names no living thread
    THREADS_ERR_TOO_MANY_ITEMS = -7     // more items than the queue can ever hold
};

#define THREADS_ERROR_MESSAGE_SIZE 256

// Thread function: its result is kept but not reported anywhere.
typedef int (*ThreadFunctionPtr)(void *functionData);

// Wait options.
#define THREADPOOL_WAIT_NO_EVENTS 0
#define THREADPOOL_WAIT_PROCESS_EVENTS 1  // the caller's events run while it waits
#define THREADPOOL_TIMEOUT_INFINITE (-1)

// Priorities for THREADPOOL_SetCurrentThreadPriority.
#define THREADPOOL_PRIORITY_LOWEST (-2)
#define THREADPOOL_PRIORITY_BELOW_NORMAL (-1)
#define THREADPOOL_PRIORITY_NORMAL 0
#define THREADPOOL_PRIORITY_ABOVE_NORMAL 1
#define THREADPOOL_PRIORITY_HIGHEST 2

// Starts fn(functionData) on a new thread. functionId (output, may be null)
// gets the id. Returns 0 or a THREADS_ERR_* code (no thread runs then).
int THREADPOOL_Schedule(ThreadFunctionPtr fn, void *functionData, int *functionId);

// Waits until the function has returned or timeoutMs has passed
// (THREADPOOL_TIMEOUT_INFINITE: no limit). With THREADPOOL_WAIT_PROCESS_EVENTS
// the calling thread's events (timers, queue callbacks, popups' loops) are
// processed meanwhile, every few milliseconds. Returns 0 when the function
// has returned, THREADS_ERR_TIMEOUT, or THREADS_ERR_INVALID_HANDLE.
int THREADPOOL_WaitForCompletion(int functionId, int options, int timeoutMs);

// Gives the id back. Returns 0 or THREADS_ERR_INVALID_HANDLE.
int THREADPOOL_ReleaseFunctionID(int functionId);

// Sets the calling thread's priority (THREADPOOL_PRIORITY_*). Where the system
// refuses a raise above normal nothing changes; the result is 0 all the same.
// An unknown priority gives THREADS_ERR_INVALID_ARGUMENT.
int THREADPOOL_SetCurrentThreadPriority(int priority);

// The calling thread's id (positive), the same for every call on one thread.
int THREADPOOL_GetCurrentThreadID(void);

// For a thread's wait between passes: waits until a queue callback is posted
// to the calling thread, at most seconds. 1 when one was posted since the
// last wait (at once when it already was), 0 after the time-out, -1 when the
// thread cannot run queue callbacks.
int THREADPOOL_WaitForQueuedCall(double seconds);

// Text of a THREADS_ERR_* code (or "Success" for 0) into buffer, always
// terminated and cut to bufferSize. Returns 0 (-1 for a null buffer).
int THREADPOOL_GetErrorMessage(int errorCode, char *buffer, size_t bufferSize);

#endif
