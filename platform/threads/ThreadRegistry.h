// Thread ids and the per-thread mailbox that queue callbacks travel through.
// Internal to the threads layer (ThreadPool and TSQ); others use
// THREADPOOL_GetCurrentThreadID.
//
// A thread gets its id the first time it asks; at the same moment, when the
// thread has a Qt event dispatcher (the main thread once the application
// exists, pool threads), a small QObject is made on that thread, and calls
// posted to the id run on the thread the next time it processes Qt events.
// Other threads (not started by Qt) get an id that cannot run calls. Pool threads forget their
// entry when their function returns; posted calls not yet run are dropped.
#ifndef ORVFMD_THREADREGISTRY_H
#define ORVFMD_THREADREGISTRY_H

typedef void (*ThreadRegistryCallPtr)(int arg1, unsigned int arg2);

// The calling thread's id (positive).
int THREADREGISTRY_CurrentThreadId(void);

// 1 when threadId names a living thread that processes Qt events.
int THREADREGISTRY_CanRunCalls(int threadId);

// Runs fn(arg1, arg2) on the thread later. Returns 0, or THREADS_ERR_INVALID_THREAD.
int THREADREGISTRY_PostCall(int threadId, ThreadRegistryCallPtr fn, int arg1, unsigned int arg2);

// Waits until a call is posted to the calling thread, at most seconds: 1 when
// one was posted since the last wait (at once when it already was), 0 after
// the time-out, -1 when the thread cannot run calls.
int THREADREGISTRY_WaitForCall(double seconds);

// Called by a pool thread as it ends, and on the main thread as the
// application ends: the id then names no thread.
void THREADREGISTRY_ForgetCurrentThread(void);

#endif
