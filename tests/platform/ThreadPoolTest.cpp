/*
 * Drives the thread pool with jobs whose end the test decides: a job polls an atomic flag, so its
 * state can be checked while it is known to be running. Results come back through atomics in
 * structs on the test's own stack, so a test must see its jobs past their last use of the struct
 * before it returns. The event tests add a thread-safe queue whose callback is bound to the main
 * thread, which shows which kind of wait lets that callback run.
 */
#include "platform/threads/ThreadPool.h"
#include "platform/threads/TSQ.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string.h>
#include <thread>

namespace {

struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> ran{0};
    std::atomic<int> threadId{0};
};

int waitAtGate(void *data)
{
    Gate *g = (Gate *)data;
    g->threadId = THREADPOOL_GetCurrentThreadID();
    // Holds the job until the test opens the gate, so ran stays 0 for as long as the job is held.
    while (!g->open)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The last use of the Gate: once ran is 1 the job no longer touches the caller's struct.
    g->ran++;
    return 7;
}

// Opens the gate from a detached thread, because the caller is about to block in a wait. The Gate
// must outlive that store; waiting for the job ensures it, since the job cannot end before it sees
// open set.
void openGateLater(Gate &g)
{
    std::thread([&g] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        g.open = true;
    }).detach();
}

} // namespace

TEST(ThreadPoolTest, ScheduledFunctionRunsOnItsOwnThreadWithItsData)
{
    Gate g;
    // Opened beforehand, so the job runs straight through.
    g.open = true;
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(waitAtGate, &g, &id));
    EXPECT_GT(id, 0);
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_TIMEOUT_INFINITE));
    EXPECT_EQ(1, g.ran.load());
    EXPECT_GT(g.threadId.load(), 0);
    EXPECT_NE(THREADPOOL_GetCurrentThreadID(), g.threadId.load());
    // Waiting again on a function that has ended returns at once.
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, 0));
    EXPECT_EQ(0, THREADPOOL_ReleaseFunctionID(id));
    // Releasing drops the id: from here both a wait and a second release are refused.
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, 0));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, THREADPOOL_ReleaseFunctionID(id));
}

TEST(ThreadPoolTest, WaitTimesOutWhileTheFunctionRunsAndSucceedsAfter)
{
    for (int options : {THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_WAIT_PROCESS_EVENTS}) {
        SCOPED_TRACE(options);
        // A new Gate for each option, as nothing closes a gate again.
        Gate g;
        int id = 0;
        ASSERT_EQ(0, THREADPOOL_Schedule(waitAtGate, &g, &id));
        EXPECT_EQ(THREADS_ERR_TIMEOUT, THREADPOOL_WaitForCompletion(id, options, 0));
        EXPECT_EQ(THREADS_ERR_TIMEOUT, THREADPOOL_WaitForCompletion(id, options, 20));
        // Still 0, so both timeouts came while the job was really held.
        EXPECT_EQ(0, g.ran.load());
        openGateLater(g);
        EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, options, THREADPOOL_TIMEOUT_INFINITE));
        EXPECT_EQ(1, g.ran.load());
        THREADPOOL_ReleaseFunctionID(id);
    }
}

namespace {

struct EventWitness {
    int queue = 0;
    std::atomic<int> callbacks{0};
    std::atomic<bool> written{false};
    std::atomic<bool> finish{false};
};

void countCallback(int queue, unsigned int, int, void *data)
{
    // Empties the queue one int at a time, so callbacks counts calls and not items. The queue must
    // hold ints, as TSQ_New is told below.
    int v;
    while (TSQ_Read(queue, &v, 1, 0, 0) == 1) {
    }
    ((EventWitness *)data)->callbacks++;
}

// Writes to a queue whose callback is bound to the waiting main thread, then
// ends only after the callback has run or it is told to.
int writeThenLinger(void *data)
{
    EventWitness *w = (EventWitness *)data;
    int v = 1;
    TSQ_Write(w->queue, &v, 1, 0);
    // Set only after the write, so whoever sees it knows the item is already in the queue.
    w->written = true;
    // Bounded to 5000 sleeps, so a callback that never comes gives a failed count instead of a
    // test that hangs.
    for (int i = 0; i < 5000 && !w->finish && w->callbacks == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

} // namespace

TEST(ThreadPoolTest, WaitProcessingEventsRunsTheCallersCallbacksAndPlainWaitDoesNot)
{
    const int mainId = THREADPOOL_GetCurrentThreadID();
    {
        EventWitness w;
        ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &w.queue));
        ASSERT_EQ(0, TSQ_InstallCallback(w.queue, 1, countCallback, &w, mainId));
        int id = 0;
        ASSERT_EQ(0, THREADPOOL_Schedule(writeThenLinger, &w, &id));
        // The job can end only after the main thread ran the callback while waiting.
        EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_PROCESS_EVENTS, THREADPOOL_TIMEOUT_INFINITE));
        EXPECT_EQ(1, w.callbacks.load());
        THREADPOOL_ReleaseFunctionID(id);
        TSQ_Discard(w.queue);
    }
    {
        EventWitness w;
        ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &w.queue));
        ASSERT_EQ(0, TSQ_InstallCallback(w.queue, 1, countCallback, &w, mainId));
        int id = 0;
        ASSERT_EQ(0, THREADPOOL_Schedule(writeThenLinger, &w, &id));
        // Sleeps without processing events, so the callback is still pending when the plain wait
        // starts.
        while (!w.written)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(THREADS_ERR_TIMEOUT, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, 30));
        EXPECT_EQ(0, w.callbacks.load());
        // The callback has not run, so this flag is what lets the job end before its loop runs
        // out.
        w.finish = true;
        EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_TIMEOUT_INFINITE));
        THREADPOOL_ReleaseFunctionID(id);
        TSQ_Discard(w.queue);  // the callback still pending never runs
        for (int i = 0; i < 10; i++)
            QCoreApplication::processEvents();
        EXPECT_EQ(0, w.callbacks.load());
    }
}

TEST(ThreadPoolTest, ReleasingWhileRunningAndSchedulingWithoutIdLetTheJobFinish)
{
    // Both gates are on this stack while neither job can be waited for by id, so the loop on ran
    // below has to stand in for the wait.
    Gate released, anonymous;
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(waitAtGate, &released, &id));
    EXPECT_EQ(0, THREADPOOL_ReleaseFunctionID(id));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, 0));
    ASSERT_EQ(0, THREADPOOL_Schedule(waitAtGate, &anonymous, nullptr));
    released.open = true;
    anonymous.open = true;
    for (int i = 0; i < 5000 && (released.ran == 0 || anonymous.ran == 0); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(1, released.ran.load());
    EXPECT_EQ(1, anonymous.ran.load());
    // Later scheduling tidies the ended threads up; it must simply work.
    Gate next;
    next.open = true;
    ASSERT_EQ(0, THREADPOOL_Schedule(waitAtGate, &next, &id));
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_TIMEOUT_INFINITE));
    THREADPOOL_ReleaseFunctionID(id);
}

namespace {
int raiseAndReport(void *data)
{
    *(int *)data = THREADPOOL_SetCurrentThreadPriority(THREADPOOL_PRIORITY_ABOVE_NORMAL);
    return 0;
}
} // namespace

TEST(ThreadPoolTest, ThreadIdsPrioritiesAndBadArguments)
{
    EXPECT_EQ(THREADPOOL_GetCurrentThreadID(), THREADPOOL_GetCurrentThreadID());
    int fromThread = 0;
    // A thread started outside the pool gets a positive id of its own too. The join makes the
    // plain int readable here.
    std::thread([&] { fromThread = THREADPOOL_GetCurrentThreadID(); }).join();
    EXPECT_GT(fromThread, 0);
    EXPECT_NE(THREADPOOL_GetCurrentThreadID(), fromThread);

    // Starts at -99 so that a job that never ran is not taken for one that returned 0.
    int status = -99, id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(raiseAndReport, &status, &id));
    THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_TIMEOUT_INFINITE);
    THREADPOOL_ReleaseFunctionID(id);
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, THREADPOOL_SetCurrentThreadPriority(THREADPOOL_PRIORITY_NORMAL));
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, THREADPOOL_SetCurrentThreadPriority(9));

    // Preset to 5 to show that a refused call writes 0 to the id.
    id = 5;
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, THREADPOOL_Schedule(nullptr, nullptr, &id));
    EXPECT_EQ(0, id);
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, THREADPOOL_WaitForCompletion(0, THREADPOOL_WAIT_NO_EVENTS, 0));
}

TEST(ThreadPoolTest, ErrorMessagesAreTerminatedAndCut)
{
    char text[THREADS_ERROR_MESSAGE_SIZE];
    const int codes[] = {THREADS_ERR_INVALID_ARGUMENT, THREADS_ERR_INVALID_HANDLE, THREADS_ERR_TIMEOUT,
                         THREADS_ERR_OUT_OF_MEMORY,    THREADS_ERR_THREAD_START,   THREADS_ERR_INVALID_THREAD,
                         THREADS_ERR_TOO_MANY_ITEMS};
    for (int code : codes) {
        ASSERT_EQ(0, THREADPOOL_GetErrorMessage(code, text, sizeof text));
        EXPECT_GT(strlen(text), 5u) << code;
        EXPECT_EQ(nullptr, strstr(text, "Unknown")) << code;
    }
    THREADPOOL_GetErrorMessage(-1234, text, sizeof text);
    EXPECT_STREQ("Unknown error -1234", text);
    // Room for four characters and the terminator, so the message is cut to "Time".
    char tiny[5];
    THREADPOOL_GetErrorMessage(THREADS_ERR_TIMEOUT, tiny, sizeof tiny);
    EXPECT_STREQ("Time", tiny);
    EXPECT_EQ(-1, THREADPOOL_GetErrorMessage(THREADS_ERR_TIMEOUT, nullptr, 10));
}
