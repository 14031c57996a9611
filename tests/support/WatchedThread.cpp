/*
 * Turns a hang in a threaded test into a reported failure: the waits poll a condition against
 * UTIL_Timer, and past the limit failHung records what hung and ends the process. A WatchedThread
 * raises mDone when its body returns; finish polls that flag before the join, which has no time
 * limit of its own.
 */
#include "support/WatchedThread.h"

#include "platform/threads/HookSlot.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace support {

static void doNothing(void) {}

HookSlot *TestHookSlot()
{
    // The static array holds the first 64 slots, so they stay reachable until exit. A 65th is
    // still returned but fails the test.
    static HookSlot *kept[64];
    static int count = 0;
    HookSlot *slot = HOOKSLOT_New();
    HOOKSLOT_Set(slot, doNothing, nullptr);
    if (count < 64)
        kept[count++] = slot;
    else
        ADD_FAILURE() << "more test hook slots than are kept";
    return slot;
}

[[noreturn]] static void failHung(const std::string &whatHung, int timeoutMs)
{
    // Whole seconds by integer division: 15000 gives 15, 1500 gives 1.
    ADD_FAILURE() << whatHung << " did not end within " << timeoutMs / 1000 << " s";
    // _Exit does not have to flush streams, so the failure text could be lost without these.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void WaitOrFail(const std::function<bool()> &done, const std::string &whatHung, int timeoutMs)
{
    double start = UTIL_Timer(), end = start + timeoutMs / 1000.0;
    while (!done()) {
        double now = UTIL_Timer();
        if (now > end)
            failHung(whatHung, timeoutMs);
        // What ends at once (a thread's last step) costs no pause.
        if (now - start < 0.001) {
            std::this_thread::yield();
            continue;
        }
        if (UI_IsMainThread())
            UI_ProcessSystemEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SpinOrFail(const std::function<bool()> &done, const std::string &whatHung, int timeoutMs)
{
    double end = UTIL_Timer() + timeoutMs / 1000.0;
    while (!done())
        if (UTIL_Timer() > end)
            failHung(whatHung, timeoutMs);
}

// mDone is declared before mThread, so it is initialised before the new thread can set it.
WatchedThread::WatchedThread(std::function<void()> body)
    : mThread([this, body = std::move(body)] {
          body();
          mDone = true;
      })
{
}

WatchedThread::~WatchedThread()
{
    if (mThread.joinable())
        finish("a test thread");
}

void WatchedThread::finish(const std::string &whatHung, int timeoutMs)
{
    if (!mThread.joinable())
        return;
    WaitOrFail([this] { return done(); }, whatHung, timeoutMs);
    mThread.join();
}

} // namespace support
