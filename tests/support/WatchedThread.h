// Threads and waits of a test whose fault would be a hang: each wait has a
// limit, and past it the test fails with what hung. The process then ends
// at once: a thread stuck in the code under test still holds the test's
// state, so nothing after it could be trusted.
//
//   support::WatchedThread setter([&] { UTIL_SetDebugTraceSink(other, &data); });
//   ... release what it waits for ...
//   setter.finish("the replacement after the popup returned");
#ifndef ORVFMD_WATCHEDTHREAD_H
#define ORVFMD_WATCHEDTHREAD_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct HookSlot;

namespace support {

// A new hook slot for a test's own use, with a hook set (one that does
// nothing) so a call can enter it. Slots live as long as the program: this
// one is kept until the test process ends.
HookSlot *TestHookSlot();

// The limit of every wait here: seconds, where the ctest time-out is minutes.
constexpr int kHangLimitMs = 15000;

// Waits until done() holds, processing the main thread's events when called
// there (its timers and the calls other threads queue for it). Past
// timeoutMs the test fails with "<whatHung> did not end ..." and the
// process ends.
void WaitOrFail(const std::function<bool()> &done, const std::string &whatHung, int timeoutMs = kHangLimitMs);
// The same without pausing between looks, for a test that races its threads:
// any thread may spin, and nothing else runs meanwhile.
void SpinOrFail(const std::function<bool()> &done, const std::string &whatHung, int timeoutMs = kHangLimitMs);

class WatchedThread {
public:
    explicit WatchedThread(std::function<void()> body);
    // Finishes it if the test has not (a test that returned early).
    ~WatchedThread();
    WatchedThread(const WatchedThread &) = delete;
    WatchedThread &operator=(const WatchedThread &) = delete;

    // Whether its body has returned.
    bool done() const { return mDone.load(); }
    // Waits for the body to return (WaitOrFail), then joins the thread.
    void finish(const std::string &whatHung, int timeoutMs = kHangLimitMs);

private:
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

} // namespace support

#endif
