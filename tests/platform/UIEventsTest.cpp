// Timers, event processing and the modal local loop: nested loops inside a
// callback keep other timers, queue callbacks and posted events flowing.
#include "UITestPanels.h"

#include "platform/threads/TSQ.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Drives the event loop mostly from inside callbacks and checks what still gets delivered there.
// The tests work on the panel that UIPanelFixture provides: they enable a timer, write to a queue
// or open a dialog, then process events until a condition holds and compare the counts from
// UITEST_Count. Where a test needs to act inside a control callback, it puts a lambda in
// gUITestControlHook, which receives panel, control and event. The worker test turns this round:
// it processes events off the main thread and expects the main panel's timer to stay silent.
class UIEventsTest : public UIPanelFixture {
protected:
};

// The callback fills this while the test loop polls it. Both fields are atomic, so the struct
// stays valid whichever thread the callback runs on.
struct QueueSeen {
    std::atomic<int> calls{0};
    std::atomic<int> onMain{0};
};

// Reads single items until a read no longer returns 1, which leaves the queue empty. The call
// counter goes up last, so a loop that sees calls above 0 also finds onMain already stored.
void queueCallback(int queue, unsigned int, int, void *data)
{
    QueueSeen *seen = (QueueSeen *)data;
    int item;
    while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1) {
    }
    seen->onMain = UI_IsMainThread();
    seen->calls++;
}

TEST_F(UIEventsTest, NestedLocalLoopInATimerCallbackDeliversOtherTimersAndQueueCallbacks)
{
    int queue = 0;
    ASSERT_EQ(0, TSQ_New(4, sizeof(int), TSQ_OPT_NONE, &queue));
    QueueSeen seen;
    // With a threshold of 1, the single item written below is enough to trigger the callback. The
    // thread id names the thread that has to run it, here the test's own.
    ASSERT_EQ(0, TSQ_InstallCallback(queue, 1, queueCallback, &seen, THREADPOOL_GetCurrentThreadID()));

    std::atomic<int> postedRan{0};
    // -1 means the hook has not finished; the outer wait ends when a real count, 0 or more,
    // replaces it.
    int ticksOfAInside = -1;
    int ticksOfBInside = 0;
    int p = panel;
    bool entered = false;
    gUITestControlHook = [&](int, int control, int event) {
        // The hook sees events of other controls too, so it filters for a tick of timer A. The
        // entered flag keeps a further tick of A from starting a second nested loop.
        if (control != UITEST_TIMER_A || event != UI_EVENT_TIMER_TICK || entered)
            return;
        entered = true;
        // A dialog opened from a timer tick: its own loop must keep the
        // program alive.
        UI_SetCtrlAttributeInt(p, UITEST_TIMER_B, UI_ATTR_ENABLED, 1);
        // A zero-delay single shot runs when Qt next processes events, so postedRan can become 1
        // only if the nested loop serves Qt's own events as well.
        QTimer::singleShot(0, QCoreApplication::instance(), [&postedRan]() { postedRan = 1; });
        // Writing from another thread makes the callback cross over to the main thread. The join
        // guarantees the item is in the queue before the loop starts.
        std::thread writer([queue]() {
            int item = 7;
            TSQ_Write(queue, &item, 1, 0);
        });
        writer.join();
        volatile int done = 0;
        // The deadline lets the loop end even if a tick, the queue callback or the posted event
        // stays away; the expectations below then report which one was missing.
        auto deadline = UTIL_Timer() + 10.0;
        while (!done) {
            UI_ProcessSystemEvents();
            UTIL_Delay(0.001);
            if ((UITEST_Count(UITEST_TIMER_B, UI_EVENT_TIMER_TICK) >= 3 && seen.calls > 0 && postedRan) ||
                UTIL_Timer() > deadline)
                done = 1;
        }
        ticksOfAInside = UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK);
        ticksOfBInside = UITEST_Count(UITEST_TIMER_B, UI_EVENT_TIMER_TICK);
        UI_SetCtrlAttributeInt(p, UITEST_TIMER_A, UI_ATTR_ENABLED, 0);
        UI_SetCtrlAttributeInt(p, UITEST_TIMER_B, UI_ATTR_ENABLED, 0);
    };
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1));
    ASSERT_TRUE(UITEST_ProcessUntil([&] { return ticksOfAInside >= 0; }));

    EXPECT_GE(ticksOfBInside, 3);
    // One item was written and the callback empties the queue, so exactly one call is due.
    EXPECT_EQ(1, seen.calls.load());
    EXPECT_EQ(1, seen.onMain.load());
    EXPECT_EQ(1, postedRan.load());
    // The timer whose callback was still running did not tick into itself.
    EXPECT_EQ(1, ticksOfAInside);
    // The queue holds the address of seen, a local of this test, so it is discarded while seen
    // still exists.
    TSQ_Discard(queue);
}

// The nesting is the other way round here: the outer wait delivers the queue callback, and that
// callback enables timer A and processes events itself until two ticks have come.
TEST_F(UIEventsTest, NestedLocalLoopInAQueueCallbackDeliversTimerTicks)
{
    int queue = 0;
    ASSERT_EQ(0, TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &queue));
    struct Ctx {
        int panel;
        int ticksSeen = -1;
    } ctx{panel};
    // The lambda captures nothing because it has to convert to a plain function pointer; its state
    // travels through data.
    auto cb = [](int q, unsigned int, int, void *data) {
        Ctx *c = (Ctx *)data;
        int item;
        while (TSQ_Read(q, &item, 1, 0, TSQ_READ_REMOVE) == 1) {
        }
        UI_SetCtrlAttributeInt(c->panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1);
        UITEST_ProcessUntil([] { return UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK) >= 2; });
        // Stored whether or not the inner wait succeeded, so the outer wait ends either way and
        // the count decides the result.
        c->ticksSeen = UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK);
        UI_SetCtrlAttributeInt(c->panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 0);
    };
    ASSERT_EQ(0, TSQ_InstallCallback(queue, 1, cb, &ctx, THREADPOOL_GetCurrentThreadID()));
    int item = 1;
    ASSERT_EQ(1, TSQ_Write(queue, &item, 1, 0));
    ASSERT_TRUE(UITEST_ProcessUntil([&] { return ctx.ticksSeen >= 0; }));
    EXPECT_GE(ctx.ticksSeen, 2);
    TSQ_Discard(queue);
}

TEST_F(UIEventsTest, ModalDialogRunsItsOwnLoopUntilACallbackEndsIt)
{
    // The dialog pattern: load, pop up, loop until done; the operator's OK
    // arrives while the loop runs (here from a timer of the main window).
    static volatile int done;
    static volatile int accepted;
    // Statics keep their values if the test body runs again in the same process, so both flags are
    // reset before the loop looks at them.
    done = 0;
    accepted = 0;
    int dialog = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    ASSERT_GT(dialog, 0);
    int p = panel;
    gUITestControlHook = [dialog, p](int pnl, int control, int event) {
        // The tick switches its own timer off before it clicks, so OK is pressed once. The click's
        // commit comes back through this same hook with the dialog as panel.
        if (pnl == p && control == UITEST_TIMER_A && event == UI_EVENT_TIMER_TICK) {
            UI_SetCtrlAttributeInt(p, UITEST_TIMER_A, UI_ATTR_ENABLED, 0);
            UI_SimulateClick(dialog, UITEST_DIALOG_OK);
        }
        if (pnl == dialog && event == UI_EVENT_COMMIT) {
            // A commit from another dialog control would also end the loop, but with accepted 0.
            // The result is stored before done, so it is ready when the loop stops.
            accepted = control == UITEST_DIALOG_OK;
            done = 1;
        }
    };
    ASSERT_EQ(UI_OK, UI_InstallPopup(dialog));
    UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1);
    ASSERT_EQ(UI_OK, UI_RunLocalLoop(&done, 0.01));
    EXPECT_EQ(1, accepted);
    EXPECT_EQ(UI_OK, UI_DiscardPanel(dialog));
}

TEST_F(UIEventsTest, TimerAttributesAndReset)
{
    double interval = 0;
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeDouble(panel, UITEST_TIMER_A, UI_ATTR_INTERVAL, 20.0));
    ASSERT_EQ(UI_OK, UI_GetCtrlAttributeDouble(panel, UITEST_TIMER_A, UI_ATTR_INTERVAL, &interval));
    EXPECT_EQ(20.0, interval);
    // A reset leaves a disabled timer disabled.
    ASSERT_EQ(UI_OK, UI_ResetTimer(panel, UITEST_TIMER_A));
    int enabled = -1;
    UI_GetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, &enabled);
    EXPECT_EQ(0, enabled);
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1));
    // Control 0 is accepted in place of a timer id, and the running timer A is still enabled
    // afterwards.
    ASSERT_EQ(UI_OK, UI_ResetTimer(panel, 0));
    UI_GetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, &enabled);
    EXPECT_EQ(1, enabled);
    // A tick driven directly reaches the callback as the timer's own would.
    ASSERT_EQ(UI_OK, UI_SimulateTimerTick(panel, UITEST_TIMER_B));
    // No events are processed before this check, so the callback ran inside UI_SimulateTimerTick
    // itself.
    EXPECT_EQ(1, UITEST_Count(UITEST_TIMER_B, UI_EVENT_TIMER_TICK));
    EXPECT_EQ(UI_ERR_WRONG_KIND, UI_SimulateTimerTick(panel, UITEST_BUTTON));
}

TEST_F(UIEventsTest, ADisabledTimerStopsTicking)
{
    UI_SetCtrlAttributeDouble(panel, UITEST_TIMER_A, UI_ATTR_INTERVAL, 0.005);
    UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1);
    ASSERT_TRUE(UITEST_ProcessUntil([] { return UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK) >= 2; }));
    UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 0);
    int ticks = UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK);
    // Twenty delays of 0.002 add up to 0.04, eight intervals of 0.005, so a timer still running
    // would have ticked.
    for (int i = 0; i < 20; i++) {
        UI_ProcessSystemEvents();
        UTIL_Delay(0.002);
    }
    EXPECT_EQ(ticks, UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK));
}

// Plain integers are enough: the worker writes them, and the test reads them after the wait for
// the job has succeeded.
struct WorkerResult {
    int queueCalls = 0;
    int onWorker = 0;
    int mainTicksDuring = 0;
};

// Creates a queue whose callback is bound to the worker's own thread, writes one item and
// processes events until the callback has run.
static int workerJob(void *data)
{
    // On a worker, processing events runs only the worker's own callbacks.
    WorkerResult *r = (WorkerResult *)data;
    int queue = 0;
    TSQ_New(2, sizeof(int), TSQ_OPT_NONE, &queue);
    int me = THREADPOOL_GetCurrentThreadID();
    // The callback reaches its result through this static instead of the data argument, which is
    // null. Two jobs running at once would share the pointer, so only one may be scheduled at a
    // time.
    static WorkerResult *current;
    current = r;
    TSQ_InstallCallback(
        queue, 1,
        [](int q, unsigned int, int, void *) {
            int item;
            TSQ_Read(q, &item, 1, 0, TSQ_READ_REMOVE);
            current->queueCalls++;
            current->onWorker = !UI_IsMainThread();
        },
        nullptr, me);
    int item = 3;
    TSQ_Write(queue, &item, 1, 0);
    int before = UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK);
    // Stops at the first callback, and after 20 rounds at the latest, so the job ends even if none
    // arrives.
    for (int i = 0; i < 20 && r->queueCalls == 0; i++) {
        UI_ProcessSystemEvents();
        UTIL_Delay(0.002);
    }
    r->mainTicksDuring = UITEST_Count(UITEST_TIMER_A, UI_EVENT_TIMER_TICK) - before;
    TSQ_Discard(queue);
    return 0;
}

TEST_F(UIEventsTest, ProcessingEventsOnAWorkerRunsOnlyThatThreadsEvents)
{
    WorkerResult result;
    // At 0.001 the timer is due more often than the worker's 0.002 delay, so a tick wrongly
    // delivered on the worker would show up.
    UI_SetCtrlAttributeDouble(panel, UITEST_TIMER_A, UI_ATTR_INTERVAL, 0.001);
    UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 1);
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(workerJob, &result, &id));
    // The main thread does not process events meanwhile: no tick may arrive.
    ASSERT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, 10000));
    THREADPOOL_ReleaseFunctionID(id);
    UI_SetCtrlAttributeInt(panel, UITEST_TIMER_A, UI_ATTR_ENABLED, 0);
    EXPECT_EQ(1, result.queueCalls);
    EXPECT_EQ(1, result.onWorker);
    EXPECT_EQ(0, result.mainTicksDuring);
}

} // namespace
