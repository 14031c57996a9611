/*
 * Checks a bounded queue of fixed-size items, used through a handle, that threads write to and
 * read from. A queue can also have a callback bound to one thread: once enough items wait, a call
 * is posted to that thread and runs only when it processes its events. The callback tests
 * therefore pump the Qt events of the main thread, or of a pool thread with a loop of its own, and
 * record what ran in a structure passed as callback data. That structure has to outlive the
 * queue's use of it, so a test discards its queue before the record goes out of scope.
 */
#include "platform/threads/TSQ.h"
#include "platform/ui/UIPanels.h"
#include "platform/utility/Utility.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Processes the main thread's events until done() or a generous bound.
template <class Done>
bool processEventsUntil(Done done)
{
    // A steady clock, so setting the system time cannot shorten or stretch the limit.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before any event is processed, so one that already holds returns
    // true without running a posted callback.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Empties the queue one item at a time without waiting. Both an empty queue (0) and an error
// (negative) end the loop, so a bad handle looks like an empty queue here.
std::vector<int> drain(int queue)
{
    std::vector<int> items;
    int v;
    while (TSQ_Read(queue, &v, 1, 0, TSQ_READ_REMOVE) == 1)
        items.push_back(v);
    return items;
}

// Atomic where the callback writes, since it may run on another thread than the test that reads.
// The plain fields are settings and have to be in place before the callback is installed.
struct CallRecord {
    std::atomic<int> calls{0};
    std::atomic<int> lastValue{0};
    std::atomic<int> lastThread{0};
    std::atomic<int> wrongThread{0};
    int expectedThread = 0;
    bool readAll = true;
};

void recordingCallback(int queue, unsigned int event, int value, void *data)
{
    CallRecord *r = (CallRecord *)data;
    EXPECT_EQ(TSQ_EVENT_ITEMS_IN_QUEUE, event);
    r->lastValue = value;
    r->lastThread = THREADPOOL_GetCurrentThreadID();
    // An expected thread of 0 switches the check off.
    if (r->expectedThread != 0 && r->lastThread != r->expectedThread)
        r->wrongThread++;
    if (r->readAll)
        drain(queue);
    // Counted last, on purpose: tests wait for this number, and once they see it the value, the
    // thread and the emptied queue are all in place.
    r->calls++;
}

} // namespace

TEST(TSQTest, WriteToFullQueueFailsOrMakesRoomPerOption)
{
    struct Case {
        const char *name;
        unsigned int options;
        std::vector<int> extra;  // written in one call to a full queue of 1,2,3
        int expectWritten;
        std::vector<int> expectItems;
    } cases[] = {
        {"no option, one", TSQ_OPT_NONE, {4}, 0, {1, 2, 3}},
        {"no option, two", TSQ_OPT_NONE, {4, 5}, 0, {1, 2, 3}},
        {"flush, one", TSQ_OPT_FLUSH_WHEN_FULL, {4}, 1, {4}},
        {"flush, two", TSQ_OPT_FLUSH_WHEN_FULL, {4, 5}, 2, {4, 5}},
        {"discard oldest, one", TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, {4}, 1, {2, 3, 4}},
        {"discard oldest, two", TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, {4, 5}, 2, {3, 4, 5}},
        {"discard oldest, all", TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, {4, 5, 6}, 3, {4, 5, 6}},
    };
    // With the full queue 1, 2, 3 and the new items 4, 5, discarding the oldest drops just 1 and 2
    // and leaves 3, 4, 5. Flushing drops all three even when one place would do, so writing 4
    // leaves only 4.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int q = 0;
        ASSERT_EQ(0, TSQ_New(3, sizeof(int), c.options, &q));
        int first[] = {1, 2, 3};
        ASSERT_EQ(3, TSQ_Write(q, first, 3, 0));
        // The time-out is 0, so without an option a full queue answers 0 at once.
        EXPECT_EQ(c.expectWritten, TSQ_Write(q, c.extra.data(), (int)c.extra.size(), 0));
        EXPECT_EQ(c.expectItems, drain(q));
        EXPECT_EQ(0, TSQ_Discard(q));
    }
}

TEST(TSQTest, PartialWriteWhenOnlySomeRoomAndMoreThanCapacityOnMakeRoomQueue)
{
    int q = 0;
    ASSERT_EQ(0, TSQ_New(3, sizeof(int), TSQ_OPT_NONE, &q));
    int items[] = {1, 2, 3, 4};
    EXPECT_EQ(1, TSQ_Write(q, items, 1, 0));
    // A partial write takes items from the front: 2 and 3 go in, 4 is left out, and the result 2
    // tells the caller where to go on.
    EXPECT_EQ(2, TSQ_Write(q, items + 1, 3, 0));  // room for two of three
    EXPECT_EQ((std::vector<int>{1, 2, 3}), drain(q));
    TSQ_Discard(q);

    ASSERT_EQ(0, TSQ_New(3, sizeof(int), TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, &q));
    // Four items cannot fit into three places however many old ones are dropped, so the call is an
    // error and not a partial write.
    EXPECT_EQ(THREADS_ERR_TOO_MANY_ITEMS, TSQ_Write(q, items, 4, 0));
    TSQ_Discard(q);
}

TEST(TSQTest, TimedWriteGetsRoomFreedByAnotherThreadAndTimesOutWithout)
{
    int q = 0;
    ASSERT_EQ(0, TSQ_New(1, sizeof(int), TSQ_OPT_NONE, &q));
    int one = 1, two = 2;
    ASSERT_EQ(1, TSQ_Write(q, &one, 1, 0));
    EXPECT_EQ(0, TSQ_Write(q, &two, 1, 20));  // nobody reads: the time runs out

    // Frees the only place after 20 ms. The item it gets must be 1, because 2 cannot enter before
    // that place is free.
    std::thread reader([q] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int v = 0;
        EXPECT_EQ(1, TSQ_Read(q, &v, 1, 0, TSQ_READ_REMOVE));
        EXPECT_EQ(1, v);
    });
    // Waits without limit, so it returns only because the reader makes room.
    EXPECT_EQ(1, TSQ_Write(q, &two, 1, TSQ_TIMEOUT_INFINITE));
    reader.join();
    EXPECT_EQ((std::vector<int>{2}), drain(q));
    TSQ_Discard(q);
}

TEST(TSQTest, ReadIsFirstInFirstOutAcrossTheRingAndPeekLeavesItems)
{
    int q = 0;
    ASSERT_EQ(0, TSQ_New(3, sizeof(int), TSQ_OPT_NONE, &q));
    std::vector<int> got;
    // Reads a pair after items 2, 4 and 6, so never more than two of the three places are in use
    // and the seventh write finds room. Item 7 is left over for the peeks below.
    for (int i = 1; i <= 7; i++) {  // runs the ring round more than once
        ASSERT_EQ(1, TSQ_Write(q, &i, 1, 0));
        if (i % 2 == 0) {
            int v[2] = {0, 0};
            ASSERT_EQ(2, TSQ_Read(q, v, 2, 0, TSQ_READ_REMOVE));
            got.push_back(v[0]);
            got.push_back(v[1]);
        }
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), got);

    int peeked[3] = {0, 0, 0};
    EXPECT_EQ(1, TSQ_Read(q, peeked, 3, 0, TSQ_READ_PEEK));  // only 7 waits
    EXPECT_EQ(7, peeked[0]);
    // The same item is still there after the first peek. The flush then counts it as one removed
    // item.
    EXPECT_EQ(1, TSQ_Read(q, peeked, 1, 0, TSQ_READ_PEEK));
    int flushed = -1;
    EXPECT_EQ(0, TSQ_Flush(q, &flushed));
    EXPECT_EQ(1, flushed);
    EXPECT_EQ(0, TSQ_Read(q, peeked, 1, 0, TSQ_READ_REMOVE));
    EXPECT_EQ(0, TSQ_Flush(q, &flushed));
    EXPECT_EQ(0, flushed);
    TSQ_Discard(q);
}

TEST(TSQTest, ItemsAreCopiedByValue)
{
    struct Item {
        char text[40];
        double value;
    };
    int q = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(Item), TSQ_OPT_NONE, &q));
    Item in = {"first", 1.5};
    ASSERT_EQ(1, TSQ_Write(q, &in, 1, 0));
    // Changed after the write, so a queue that kept a pointer to the caller's item would hand back
    // the new contents.
    in.text[0] = 'X';
    in.value = 9.0;
    Item out = {};
    ASSERT_EQ(1, TSQ_Read(q, &out, 1, 0, TSQ_READ_REMOVE));
    EXPECT_STREQ("first", out.text);
    EXPECT_EQ(1.5, out.value);
    TSQ_Discard(q);
}

TEST(TSQTest, BadArgumentsAndDiscardedHandlesFailCleanly)
{
    int q = 0;
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_New(0, 4, TSQ_OPT_NONE, &q));
    // A refused creation leaves 0 in the handle, which is not a valid handle either.
    EXPECT_EQ(0, q);
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_New(2, 0, TSQ_OPT_NONE, &q));
    // An option bit outside the known ones is refused, not ignored.
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_New(2, 4, 0x80u, &q));
    // The two ways of making room exclude each other.
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT,
              TSQ_New(2, 4, TSQ_OPT_FLUSH_WHEN_FULL | TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, &q));
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_New(2, 4, TSQ_OPT_NONE, nullptr));

    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &q));
    int v = 5;
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_Write(q, nullptr, 1, 0));
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_Read(q, &v, -1, 0, 0));
    // The threshold must lie between 1 and the capacity, here 2. Zero is refused, and so is 3
    // below, which the queue could never reach.
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_InstallCallback(q, 0, recordingCallback, nullptr,
                                                                 THREADPOOL_GetCurrentThreadID()));
    EXPECT_EQ(THREADS_ERR_INVALID_ARGUMENT, TSQ_InstallCallback(q, 3, recordingCallback, nullptr,
                                                                 THREADPOOL_GetCurrentThreadID()));
    EXPECT_EQ(THREADS_ERR_INVALID_THREAD, TSQ_InstallCallback(q, 1, recordingCallback, nullptr, 999999));
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    ASSERT_EQ(0, TSQ_Discard(q));

    // Starts at 7 to show that a flush of a discarded queue still sets the count to 0 and does not
    // leave it alone.
    int flushed = 7;
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_Write(q, &v, 1, 0));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_Read(q, &v, 1, 0, 0));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_Flush(q, &flushed));
    EXPECT_EQ(0, flushed);
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_InstallCallback(q, 1, recordingCallback, nullptr,
                                                               THREADPOOL_GetCurrentThreadID()));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_Discard(q));
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, TSQ_Discard(0));

    // A new queue never takes the old handle back.
    int again = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &again));
    EXPECT_NE(q, again);
    TSQ_Discard(again);
}

TEST(TSQTest, DiscardWakesAWaitingReaderWithAnError)
{
    int q = 0;
    ASSERT_EQ(0, TSQ_New(1, sizeof(int), TSQ_OPT_NONE, &q));
    // Starts at 1, the result of a successful read, so it cannot be mistaken for the error
    // expected below.
    std::atomic<int> result{1};
    std::thread reader([&] {
        int v;
        result = TSQ_Read(q, &v, 1, TSQ_TIMEOUT_INFINITE, 0);
    });
    // Gives the reader time to start waiting. If it is late all the same, its read finds the
    // handle discarded and gets the same error, so the test does not fail on a slow machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TSQ_Discard(q);
    reader.join();
    EXPECT_EQ(THREADS_ERR_INVALID_HANDLE, result.load());
}

// The callback is bound to the main thread; the writer is another thread.
TEST(TSQTest, CallbackRunsOnTheInstallingMainThreadWhenItProcessesEvents)
{
    const int mainId = THREADPOOL_GetCurrentThreadID();
    int q = 0;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &q));
    CallRecord rec;
    rec.expectedThread = mainId;
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, recordingCallback, &rec, mainId));

    std::thread writer([q] {
        for (int i = 1; i <= 3; i++)
            EXPECT_EQ(1, TSQ_Write(q, &i, 1, 0));
    });
    writer.join();
    // The writer has been joined, so all three items are in and a call made directly from the
    // write would already have been counted.
    EXPECT_EQ(0, rec.calls.load());  // nothing until the main thread processes events

    ASSERT_TRUE(processEventsUntil([&] { return rec.calls.load() > 0; }));
    // Writes that follow while a call is still pending post no second one. The value is the number
    // of items waiting at delivery, hence 3, although the first write already reached the
    // threshold of 1.
    EXPECT_EQ(1, rec.calls.load());  // three writes, one announcement
    EXPECT_EQ(3, rec.lastValue.load());
    EXPECT_EQ(mainId, rec.lastThread.load());
    EXPECT_EQ(0, rec.wrongThread.load());
    TSQ_Discard(q);
}

// Shared between the test and the pool function: the test fills in the queue before scheduling and
// sets stop, the worker reports its id and that the callback is installed.
struct WorkerBinding {
    int queue = 0;
    CallRecord rec;
    std::atomic<int> workerId{0};
    std::atomic<bool> installed{false};
    std::atomic<bool> stop{false};
};

// Binds the callback to the pool thread it runs on, then processes that thread's events until told
// to stop. Without this loop the posted call would never run.
static int bindAndProcessEvents(void *data)
{
    WorkerBinding *b = (WorkerBinding *)data;
    b->workerId = THREADPOOL_GetCurrentThreadID();
    b->rec.expectedThread = b->workerId;
    EXPECT_EQ(0, TSQ_InstallCallback(b->queue, 1, recordingCallback, &b->rec, b->workerId));
    // Set after the installation, so the test does not write before there is a callback to
    // announce to.
    b->installed = true;
    while (!b->stop) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// The callback is bound to a pool thread; the main thread writes and
// processes its own events, which must not run it.
TEST(TSQTest, CallbackBoundToAPoolThreadRunsThereAndNotOnTheMainThread)
{
    WorkerBinding b;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &b.queue));
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(bindAndProcessEvents, &b, &id));
    ASSERT_TRUE(processEventsUntil([&] { return b.installed.load(); }));

    int v = 42;
    ASSERT_EQ(1, TSQ_Write(b.queue, &v, 1, 0));
    // The main thread processes its own events while it waits. A call posted to it by mistake
    // would run here and be counted as on the wrong thread.
    ASSERT_TRUE(processEventsUntil([&] { return b.rec.calls.load() > 0; }));
    EXPECT_EQ(b.workerId.load(), b.rec.lastThread.load());
    EXPECT_NE(THREADPOOL_GetCurrentThreadID(), b.rec.lastThread.load());
    EXPECT_EQ(0, b.rec.wrongThread.load());

    // Must come before the wait, which has no limit: the worker's loop ends only on this flag.
    b.stop = true;
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, TSQ_TIMEOUT_INFINITE));
    THREADPOOL_ReleaseFunctionID(id);

    // The thread has ended: its id names no thread any more.
    EXPECT_EQ(THREADS_ERR_INVALID_THREAD,
              TSQ_InstallCallback(b.queue, 1, recordingCallback, &b.rec, b.workerId.load()));
    TSQ_Discard(b.queue);
}

// The two durations start at -1, which no measurement gives, and are atomic because the pool
// thread writes them.
struct PassWaiter {
    int queue = 0;
    CallRecord rec;
    std::atomic<bool> ready{false};
    std::atomic<double> idlePass{-1.0};
    std::atomic<double> wokenPass{-1.0};
};

// Two passes of a worker's loop: one with nothing posted, which takes its
// whole time, and one that a queue callback ends long before its time.
static int twoPasses(void *data)
{
    PassWaiter *w = (PassWaiter *)data;
    w->rec.expectedThread = THREADPOOL_GetCurrentThreadID();
    EXPECT_EQ(0, TSQ_InstallCallback(w->queue, 1, recordingCallback, &w->rec, w->rec.expectedThread));
    double start = UTIL_Timer();
    UI_ProcessSystemEventsWait(0.2);
    w->idlePass = UTIL_Timer() - start;
    // Tells the test that the idle pass has been measured. An item written earlier would cut that
    // pass short.
    w->ready = true;
    start = UTIL_Timer();
    // Waits again if a pass ends for some other reason than the callback. The 60 s limit keeps a
    // lost call from holding the pool thread for good.
    while (w->rec.calls.load() == 0 && UTIL_Timer() - start < 60.0)
        UI_ProcessSystemEventsWait(30.0);
    w->wokenPass = UTIL_Timer() - start;
    return 0;
}

TEST(TSQTest, AWorkersWaitBetweenPassesEndsWhenACallbackIsPosted)
{
    PassWaiter w;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &w.queue));
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(twoPasses, &w, &id));
    ASSERT_TRUE(processEventsUntil([&] { return w.ready.load(); }));
    int v = 7;
    ASSERT_EQ(1, TSQ_Write(w.queue, &v, 1, 0));
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, TSQ_TIMEOUT_INFINITE));
    THREADPOOL_ReleaseFunctionID(id);
    // Slightly below the 0.2 s asked for, to allow for timer rounding.
    EXPECT_GE(w.idlePass.load(), 0.19) << "nothing posted: the pass takes its time";
    EXPECT_EQ(1, w.rec.calls.load());
    EXPECT_EQ(0, w.rec.wrongThread.load());
    // Half of the 30 s wait: far more than a slow machine needs to deliver a call, yet clearly
    // less than a pass that ran its full time.
    EXPECT_LT(w.wokenPass.load(), 15.0) << "the callback ended the 30 s wait";
    TSQ_Discard(w.queue);
}

TEST(TSQTest, DiscardBeforeTheThreadProcessesEventsStopsThePendingCallback)
{
    const int mainId = THREADPOOL_GetCurrentThreadID();
    int q = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &q));
    CallRecord rec;
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, recordingCallback, &rec, mainId));
    int v = 1;
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));  // announcement posted
    ASSERT_EQ(0, TSQ_Discard(q));

    // A second queue written after it shows when the posted calls have run.
    int marker = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &marker));
    CallRecord markerRec;
    ASSERT_EQ(0, TSQ_InstallCallback(marker, 1, recordingCallback, &markerRec, mainId));
    ASSERT_EQ(1, TSQ_Write(marker, &v, 1, 0));
    // Without the marker, a count of 0 could just mean that the events had not been processed yet.
    ASSERT_TRUE(processEventsUntil([&] { return markerRec.calls.load() > 0; }));
    EXPECT_EQ(0, rec.calls.load());
    TSQ_Discard(marker);
}

TEST(TSQTest, ReplacedOrRemovedCallbackAndItemsTakenBeforeDeliveryGiveNoCall)
{
    const int mainId = THREADPOOL_GetCurrentThreadID();
    int q = 0;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &q));
    CallRecord oldRec, newRec;
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, recordingCallback, &oldRec, mainId));
    int v = 1;
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    // Installing again with an item waiting announces it to the new callback only.
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, recordingCallback, &newRec, mainId));
    ASSERT_TRUE(processEventsUntil([&] { return newRec.calls.load() > 0; }));
    EXPECT_EQ(0, oldRec.calls.load());
    EXPECT_EQ(1, newRec.lastValue.load());

    // Items read by someone else before delivery: no call with nothing waiting.
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    // The first write has posted a call by now. Taking its item leaves that call nothing to
    // announce.
    ASSERT_EQ(1, TSQ_Read(q, &v, 1, 0, 0));
    // A null function removes the callback, and the thread id 0 is accepted with it.
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, nullptr, nullptr, 0));  // removed
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    // No event marks a call that does not come, so a fixed number of rounds has to do.
    for (int i = 0; i < 20; i++)
        QCoreApplication::processEvents();
    // Still the single call from the reinstalled callback: neither the item taken early nor the
    // one written after the removal added another.
    EXPECT_EQ(1, newRec.calls.load());
    TSQ_Discard(q);
}

TEST(TSQTest, ThresholdAboveOneWaitsForThatManyItems)
{
    const int mainId = THREADPOOL_GetCurrentThreadID();
    int q = 0;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &q));
    CallRecord rec;
    ASSERT_EQ(0, TSQ_InstallCallback(q, 2, recordingCallback, &rec, mainId));
    int v = 1;
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    for (int i = 0; i < 20; i++)
        QCoreApplication::processEvents();
    // One item waits and the threshold is 2, so nothing has been posted. The second write reaches
    // it, and the call reports 2.
    EXPECT_EQ(0, rec.calls.load());
    ASSERT_EQ(1, TSQ_Write(q, &v, 1, 0));
    ASSERT_TRUE(processEventsUntil([&] { return rec.calls.load() > 0; }));
    EXPECT_EQ(2, rec.lastValue.load());
    TSQ_Discard(q);
}

// Plain integers are enough, as the callback is bound to the main thread, which also reads them.
struct NestedState {
    int queue = 0;
    int depth = 0;
    int maxDepth = 0;
    int calls = 0;
};

// Reads one item, then (on the first call only) writes another and processes
// events, as a callback that opens a dialog would.
static void nestedCallback(int queue, unsigned int, int, void *data)
{
    NestedState *s = (NestedState *)data;
    s->depth++;
    s->calls++;
    if (s->depth > s->maxDepth)
        s->maxDepth = s->depth;
    int v;
    TSQ_Read(queue, &v, 1, 0, 0);
    // Only the first call writes; if every call did, each would set off another inside itself.
    if (s->calls == 1) {
        int next = 2;
        TSQ_Write(queue, &next, 1, 0);
        // Ends as soon as the second call has been counted, or after 50 rounds if the queue does
        // not enter the callback again. The deepest level then stays at 1 and the test fails
        // instead of hanging.
        for (int i = 0; i < 50 && s->calls < 2; i++) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    s->depth--;
}

TEST(TSQTest, ACallbackThatProcessesEventsIsEnteredAgainForNewItems)
{
    NestedState s;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &s.queue));
    ASSERT_EQ(0, TSQ_InstallCallback(s.queue, 1, nestedCallback, &s, THREADPOOL_GetCurrentThreadID()));
    int v = 1;
    ASSERT_EQ(1, TSQ_Write(s.queue, &v, 1, 0));
    // The depth must be back at 0 as well, so both calls have returned before the result is
    // judged.
    ASSERT_TRUE(processEventsUntil([&] { return s.calls >= 2 && s.depth == 0; }));
    // The first call reads 1, writes 2 and processes events. The second call comes in at depth 2
    // while the first is still on the stack.
    EXPECT_EQ(2, s.maxDepth);
    TSQ_Discard(s.queue);
}

namespace {
// The pointer is set just before the loop runs and cleared after it, so it tells the callback
// whether it was called from inside.
struct LoopState {
    QEventLoop *loop = nullptr;
    bool ranInsideLoop = false;
};
void quitLoopCallback(int queue, unsigned int, int, void *data)
{
    LoopState *s = (LoopState *)data;
    drain(queue);
    s->ranInsideLoop = s->loop != nullptr;
    if (s->loop)
        s->loop->quit();
}
} // namespace

// A modal dialog or popup runs a Qt event loop of its own; queue callbacks
// of the main thread must not wait for it to close.
TEST(TSQTest, CallbackRunsInsideANestedQtEventLoopOfTheMainThread)
{
    int q = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &q));
    LoopState s;
    ASSERT_EQ(0, TSQ_InstallCallback(q, 1, quitLoopCallback, &s, THREADPOOL_GetCurrentThreadID()));
    std::thread writer([q] {
        // Lets the main thread enter its loop first, so that the write comes while the loop is
        // running.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int v = 1;
        TSQ_Write(q, &v, 1, 0);
    });
    QEventLoop loop;
    s.loop = &loop;
    // If the callback does not run, this ends the loop after 10 s with the flag still false. The
    // loop is also the timer's context object, so the quit is not delivered once the loop is gone.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a bound, not a measure
    loop.exec();
    s.loop = nullptr;
    writer.join();
    EXPECT_TRUE(s.ranInsideLoop);
    TSQ_Discard(q);
}
