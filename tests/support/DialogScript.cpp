#include "DialogScript.h"

#include <QDateTime>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/UISimulate.h"

namespace support {

DialogScript::DialogScript(int timeoutMs)
    : mTimeoutMs(timeoutMs), mStartMs(QDateTime::currentMSecsSinceEpoch()), mTimer(new QTimer)
{
    mTimer->setInterval(2);
    QObject::connect(mTimer.get(), &QTimer::timeout, [this] { tick(); });
    mTimer->start();
}

DialogScript::~DialogScript()
{
    mTimer->stop();
}

DialogScript &DialogScript::when(std::function<bool()> ready, std::function<void()> action)
{
    mSteps.push_back({std::move(ready), std::move(action)});
    return *this;
}

DialogScript &DialogScript::then(std::function<void()> action)
{
    return when([] { return true; }, std::move(action));
}

DialogScript &DialogScript::rescue(std::function<void()> action)
{
    mRescue = std::move(action);
    return *this;
}

void DialogScript::tick()
{
    // The step index moves on before the action runs, so an action that
    // opens a nested loop lets the following steps run inside it.
    while (mNext < mSteps.size() && mSteps[mNext].ready()) {
        std::function<void()> action = mSteps[mNext].action;
        mNext++;
        action();
    }
    // Also after the last step: a dialog that those steps left open must end.
    if (mTimedOut)
        return;
    if (QDateTime::currentMSecsSinceEpoch() - mStartMs > mTimeoutMs) {
        mTimedOut = true;
        ADD_FAILURE() << "the dialog was still up " << mTimeoutMs << " ms after the script began, with "
                      << mNext << " of " << mSteps.size() << " steps run";
        if (mRescue)
            mRescue();
    }
}

int runModal(const std::function<int()> &open, const std::function<int()> &panelOf,
             const std::function<void(int panel)> &actions, int timeoutMs)
{
    DialogScript script(timeoutMs);
    script.when([&] { return panelOf() > 0; }, [&] { actions(panelOf()); });
    script.rescue([&] {
        if (panelOf() > 0)
            UI_SimulatePanelClose(panelOf());
    });
    int result = open();
    EXPECT_TRUE(script.finished()) << "the dialog ended before its actions ran";
    return result;
}

} // namespace support
