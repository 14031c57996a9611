// Operator actions for a modal dialog under test. A dialog waits in its own
// local loop, so the test cannot act after the call: it lists its steps
// first, and the script runs them from the main thread's event processing
// (a timer checked every few milliseconds) while the dialog is up. Each
// step waits until its condition holds, runs its action once, and hands
// over to the next step.
//
//   support::DialogScript script;
//   script.when([] { return TestSetupPanel_GetPanelHandle() > 0; },
//               [] { UI_SimulateClick(TestSetupPanel_GetPanelHandle(), TESTSETUPPANEL_BUTTON_OK); });
//   script.rescue([] { UI_SimulatePanelClose(TestSetupPanel_GetPanelHandle()); });
//   EXPECT_EQ(TestSetupPanel_LoadPanel(), 0);
//   EXPECT_TRUE(script.finished());
//
// When the time-out passes (real seconds, only a guard against a test that
// would otherwise hang) the rescue runs once to end the dialog, and
// timedOut() says so.
#ifndef ORVFMD_DIALOGSCRIPT_H
#define ORVFMD_DIALOGSCRIPT_H

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace support {

class DialogScript {
public:
    explicit DialogScript(int timeoutMs = 30000);
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // Adds a step.
    DialogScript &when(std::function<bool()> ready, std::function<void()> action);
    // Adds a step that runs as soon as the script gets its turn.
    DialogScript &then(std::function<void()> action);
    // What ends the dialog when the script is stuck.
    DialogScript &rescue(std::function<void()> action);

    bool finished() const { return mNext >= mSteps.size(); }
    bool timedOut() const { return mTimedOut; }
    // Steps that have run.
    size_t stepsRun() const { return mNext; }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    void tick();

    std::vector<Step> mSteps;
    size_t mNext = 0;
    std::function<void()> mRescue;
    bool mTimedOut = false;
    int mTimeoutMs;
    long long mStartMs;
    std::unique_ptr<QTimer> mTimer;
};

// The common case: opens a modal dialog with open(), runs actions(panel) once
// panelOf() gives the dialog's panel, and returns open()'s result. A dialog
// that the actions leave open is closed with its close box after the
// time-out, and the test fails.
int runModal(const std::function<int()> &open, const std::function<int()> &panelOf,
             const std::function<void(int panel)> &actions, int timeoutMs = 30000);

} // namespace support

#endif
