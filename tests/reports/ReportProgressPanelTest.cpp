/*
 * Checks the report progress pop-up: its running total and step text, its Cancel handling and the
 * claim that lets one report job run at a time. The functions under test work on one shared state
 * instead of an object, so what a test leaves behind is seen by the next. Removing the pop-up
 * resets the total and the cancel flag, but not the count of cancel requests. The job claim is
 * taken and released separately from the pop-up, so the test that claims it has to release it as
 * well.
 */
#include "reports/ReportProgressPanel.h"

#include "panels/PanelFiles.h"
#include "panels/ReportUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Registers the panels before each test and removes the pop-up afterwards, even when an ASSERT
// ended the test early.
class ReportProgressPanel : public ::testing::Test {
protected:
    void SetUp() override { PANELS_RegisterAll(); }
    void TearDown() override { PROGRESSPANEL_RemovePanel(); }

    static double Bar(int panel)
    {
        // Starts at -1, which no test expects, so a read that delivers nothing cannot pass for an
        // empty bar.
        double value = -1;
        UI_GetCtrlValDouble(panel, PROGRESS_BAR, &value);
        return value;
    }
    static std::string StepText(int panel)
    {
        char text[128] = "";
        UI_GetCtrlAttributeString(panel, PROGRESS_BAR, UI_ATTR_PROGRESS_TEXT, text, sizeof text);
        return text;
    }
};

TEST_F(ReportProgressPanel, CallsWithoutAPopupDoNothing)
{
    int cancelled = PROGRESSPANEL_GetUserCancelled();
    PROGRESSPANEL_SetTitle("nothing");
    PROGRESSPANEL_SetMaximum(10);
    PROGRESSPANEL_UpdateProgress(3, "nothing");
    PROGRESSPANEL_RemovePanel();
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), cancelled);

    int panel = PROGRESSPANEL_DisplayPanel();
    ASSERT_GT(panel, 0);
    PROGRESSPANEL_RemovePanel();
    // If this 5 were still counted, the pop-up opened next would start from 5 instead of 0.
    PROGRESSPANEL_UpdateProgress(5, nullptr); // after removal: nothing
    panel = PROGRESSPANEL_DisplayPanel();
    EXPECT_EQ(Bar(panel), 0.0) << "a new pop-up starts from 0";
}

TEST_F(ReportProgressPanel, TheBarShowsTheRunningTotal)
{
    int panel = PROGRESSPANEL_DisplayPanel();
    ASSERT_GT(panel, 0);
    PROGRESSPANEL_SetTitle("DocWeave");
    char title[64] = "";
    UI_GetPanelAttributeString(panel, UI_ATTR_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "DocWeave");

    // Each call adds its amount to the total: 0, then 3, then 5, 6 and at last 26 against a
    // maximum of 11. An amount of 0 changes the text alone.
    PROGRESSPANEL_UpdateProgress(0, "Creating Report");
    PROGRESSPANEL_UpdateProgress(3, nullptr);
    PROGRESSPANEL_SetMaximum(11);
    EXPECT_EQ(Bar(panel), 3.0) << "the maximum keeps the total";
    double maximum = 0;
    UI_GetCtrlAttributeDouble(panel, PROGRESS_BAR, UI_ATTR_MAX_VALUE, &maximum);
    EXPECT_EQ(maximum, 11.0);
    PROGRESSPANEL_UpdateProgress(2, nullptr);
    EXPECT_EQ(Bar(panel), 5.0);
    EXPECT_EQ(StepText(panel), "Creating Report") << "a null text keeps the step text";
    PROGRESSPANEL_UpdateProgress(1, "Adding Test Results");
    EXPECT_EQ(StepText(panel), "Adding Test Results");
    PROGRESSPANEL_UpdateProgress(20, nullptr);
    EXPECT_EQ(Bar(panel), 26.0) << "the total counts on past the maximum";
}

TEST_F(ReportProgressPanel, CancelIsClearedWhenThePopupIsRemoved)
{
    int panel = PROGRESSPANEL_DisplayPanel();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(PROGRESSPANEL_GetPanel(), panel);
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0);
    // The count outlives pop-ups and tests, so it is compared with its value at this point and not
    // with 0.
    int requests = PROGRESSPANEL_GetCancelRequestCount();
    ASSERT_EQ(UI_SimulateClick(panel, PROGRESS_CANCEL), 0);
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 1);
    EXPECT_EQ(PROGRESSPANEL_GetCancelRequestCount(), requests + 1);
    PROGRESSPANEL_RemovePanel();
    EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0);
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0) << "a Cancel ends with the job it was meant for";
    PROGRESSPANEL_DisplayPanel();
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0);
    EXPECT_EQ(PROGRESSPANEL_GetCancelRequestCount(), requests + 1) << "the count is never cleared";
}

TEST_F(ReportProgressPanel, OnlyTheCommitOfCancelCounts)
{
    PROGRESSPANEL_DisplayPanel();
    // The callback is called directly, first with the right control and the wrong event, then with
    // the right event on the wrong control; neither may set the flag.
    cbReportProgressControls(0, PROGRESS_CANCEL, UI_EVENT_VALUE_CHANGED, nullptr, 0, 0);
    cbReportProgressControls(0, PROGRESS_BAR, UI_EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0);
    EXPECT_EQ(cbReportProgressPanel(0, UI_EVENT_CLOSE, nullptr, 0, 0), 0);
}

// A claim returns 0 when granted and 1 when refused. A refused claim adds nothing to release, so
// one release after the two claims frees the job again.
TEST_F(ReportProgressPanel, OneReportJobAtATime)
{
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 1) << "a second job while one runs is refused";
    PROGRESSPANEL_ReleaseReportJob();
    EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0) << "free again once the job ended";
    PROGRESSPANEL_ReleaseReportJob();
    PROGRESSPANEL_ReleaseReportJob(); // harmless when free
    EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    PROGRESSPANEL_ReleaseReportJob();
}

} // namespace
