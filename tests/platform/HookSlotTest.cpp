// The hook slot's barrier: what a set waits for, what it never waits for,
// and the sets that would wait forever. Each test has its own slots, and
// every wait has a limit (support::WatchedThread), so a fault fails here
// with what hung instead of at the ctest time-out.
#include "platform/threads/HookSlot.h"

#include "support/WatchedThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

void hookA(void) {}
void hookB(void) {}
void hookC(void) {}

HookFunctionPtr const kHookA = hookA;
HookFunctionPtr const kHookB = hookB;
HookFunctionPtr const kHookC = hookC;

// Whether a call entered now gets function: a set of it has begun.
bool hookIs(HookSlot *slot, HookFunctionPtr function)
{
    HookSlotCall call(slot);
    return call && call.function<HookFunctionPtr>() == function;
}

// A thread's call of a slot's hook that the test ends when it chooses.
struct HeldCall {
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    std::unique_ptr<support::WatchedThread> thread;

    ~HeldCall() { release = true; }
    void start(HookSlot *slot)
    {
        thread.reset(new support::WatchedThread([this, slot] {
            {
                HookSlotCall call(slot);
                inside = true;
                // Longer than the test's own waits, which say better what hung.
                support::WaitOrFail([this] { return release.load(); }, "a held call's release",
                                    2 * support::kHangLimitMs);
                ended = true;
            }
        }));
        support::WaitOrFail([this] { return inside.load(); }, "entering a held call");
    }
    void end(const char *what)
    {
        release = true;
        thread->finish(what);
    }
};

} // namespace

// Two threads, each inside a hook call, each set a slot whose hook the
// other is inside: the one that sets second would wait for a thread that
// waits for it. Both sets return; the first waited for the other's call,
// the second did not wait for the first's and says so.
TEST(HookSlot, TwoThreadsInsideHooksSettingTheOthersSlotBothReturn)
{
    struct Case {
        const char *name;
        int enter[2]; // the slot each thread is inside of (index into slots)
        int set[2];   // the slot it sets
        HookFunctionPtr to;
    };
    const Case cases[] = {
        {"a one-shot hook that each takes out", {0, 0}, {0, 0}, nullptr},
        {"slots crossed", {0, 1}, {1, 0}, kHookC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HookSlot *slots[2] = {support::TestHookSlot(), support::TestHookSlot()};
        HOOKSLOT_Set(slots[0], kHookA, nullptr);
        HOOKSLOT_Set(slots[1], kHookB, nullptr);
        std::atomic<int> inside{0};
        std::atomic<bool> ended[2] = {{false}, {false}};
        int returned[2] = {-1, -1};
        bool otherEndedFirst[2] = {false, false};
        std::vector<std::unique_ptr<support::WatchedThread>> threads;
        for (int i = 0; i < 2; i++)
            threads.emplace_back(new support::WatchedThread([&, i] {
                {
                    HookSlotCall call(slots[c.enter[i]]);
                    inside++;
                    support::WaitOrFail([&] { return inside.load() == 2; }, "both threads entering");
                    returned[i] = HOOKSLOT_Set(slots[c.set[i]], c.to, nullptr);
                    otherEndedFirst[i] = ended[1 - i].load();
                    ended[i] = true;
                }
            }));
        for (auto &t : threads)
            t->finish("a set inside a hook that the other thread waits for");
        std::vector<int> results = {returned[0], returned[1]};
        std::sort(results.begin(), results.end());
        EXPECT_EQ(results, (std::vector<int>{0, 1})) << "one waited, the other could not";
        int waited = returned[0] == 0 ? 0 : 1;
        EXPECT_TRUE(otherEndedFirst[waited]) << "the set that returned 0 waited for the other's call";
        for (int i = 0; i < 2; i++)
            EXPECT_FALSE(hookIs(slots[c.set[i]], c.set[i] == 0 ? kHookA : kHookB))
                << "a call of a replaced hook started afterwards";
    }
}

// A set made outside any hook call waits for every older call on another
// thread, that of a thread which itself waits in a set included.
TEST(HookSlot, ASetOutsideAnyCallWaitsForAThreadThatIsItselfWaiting)
{
    HookSlot *slot = support::TestHookSlot();
    HOOKSLOT_Set(slot, kHookA, nullptr);
    HeldCall held;
    held.start(slot);

    std::atomic<bool> innerEnded{false};
    support::WatchedThread inner([&] {
        {
            HookSlotCall call(slot);
            HOOKSLOT_Set(slot, kHookB, nullptr); // waits for the held call
            innerEnded = true;
        }
    });
    support::WaitOrFail([&] { return hookIs(slot, kHookB); }, "the inner set beginning");

    int returned = -1;
    bool bothEnded = false;
    support::WatchedThread outer([&] {
        returned = HOOKSLOT_Set(slot, kHookC, nullptr);
        bothEnded = held.ended.load() && innerEnded.load();
    });
    support::WaitOrFail([&] { return hookIs(slot, kHookC); }, "the outer set beginning");
    held.end("the held call");
    inner.finish("the inner set");
    outer.finish("the outer set");
    EXPECT_EQ(returned, 0) << "the whole promise holds outside any call";
    EXPECT_TRUE(bothEnded) << "it returned before an older call ended";
}

// Calls of the hook a setter has just installed never keep it waiting,
// however long they run.
TEST(HookSlot, ASetterDoesNotWaitForCallsOfTheHookItSet)
{
    HookSlot *slot = support::TestHookSlot();
    HOOKSLOT_Set(slot, kHookA, nullptr);
    HeldCall older;
    older.start(slot);
    support::WatchedThread setter([&] { HOOKSLOT_Set(slot, kHookB, nullptr); });
    support::WaitOrFail([&] { return hookIs(slot, kHookB); }, "the set beginning");
    HeldCall newer; // a call of the new hook, held from here on
    newer.start(slot);
    older.end("the older call");
    setter.finish("a set kept waiting by a call of the hook it set");
    newer.end("the newer call");
}

// A hook that calls its own slot (a sink that traces) enters it again on
// the same thread, of the same generation (here twice nested) or, after a
// set, of a newer one.
// Its inner call leaving leaves the outer one counted: a set elsewhere
// still waits for it. That set waiting is seen from the hook's own thread:
// a set made there of a slot the waiting setter is inside of could only
// wait forever, so it returns 1 without waiting.
TEST(HookSlot, ANestedCallOfTheSameSlotLeavesTheOuterOneCounted)
{
    HookSlot *sink = support::TestHookSlot();
    HookSlot *probe = support::TestHookSlot();
    HOOKSLOT_Set(sink, kHookA, nullptr);
    std::atomic<int> step{0};
    int probed = -1;
    support::WatchedThread hook([&] {
        HookSlotCall outer(sink);
        {
            // Two deep, so a leave that took every entry of its own would
            // take more than one.
            HookSlotCall middle(sink);
            HookSlotCall inner(sink);
        }
        step = 1;
        support::WaitOrFail([&] { return step.load() == 2; }, "the set elsewhere beginning");
        {
            HookSlotCall newerGeneration(sink);
        }
        probed = HOOKSLOT_Set(probe, kHookB, nullptr);
    });
    support::WaitOrFail([&] { return step.load() == 1; }, "the hook's first inner call");
    support::WatchedThread setter([&] {
        HookSlotCall inProbe(probe);
        HOOKSLOT_Set(sink, kHookB, nullptr);
    });
    support::WaitOrFail([&] { return hookIs(sink, kHookB); }, "the set elsewhere beginning");
    step = 2;
    hook.finish("the hook");
    setter.finish("the set elsewhere");
    EXPECT_EQ(probed, 1) << "the set elsewhere no longer waited for the outer call";
}
