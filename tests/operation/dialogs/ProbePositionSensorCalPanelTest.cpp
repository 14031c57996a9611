// The calibration dialog: its instructions, and that only Start Calibration
// sends the calibration event.
#include "operation/dialogs/ProbePositionSensorCalPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DialogScript.h"
#include "operation/AppLogic.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

// Runs the calibration dialog modally with scripted clicks and checks two results: the number its
// loader returns and the events it hands to a receiver. The fixture registers the panel files,
// empties gEvents and installs the receiver before each test, and run then performs the given
// actions on the open dialog. Starting gives 0 and one event; cancelling, closing or failing to
// load gives 1 and no event.
std::vector<int> gEvents;

int receiver(int event, const void *record)
{
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(nullptr, record);
    gEvents.push_back(event);
    return 0;
}

class PPSCalibratePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        gEvents.clear();
        ProbePositionSensorCalibratePanel_SetEventReceiver(receiver);
    }
    // Takes the receiver out again, so that nothing run after this test can still add to gEvents
    // through it.
    void TearDown() override { ProbePositionSensorCalibratePanel_SetEventReceiver(nullptr); }
    int run(const std::function<void(int panel)> &actions)
    {
        return support::runModal(ProbePositionSensorCalibratePanel_LoadPanel,
                                 ProbePositionSensorCalibratePanel_GetPanelHandle, actions);
    }
};

// Text boxes read back with "\n" line breaks.
std::string asRead(const char *text)
{
    // Each '\r' becomes one '\n': "a\rb" gives "a\nb", but "a\r\nb" would give two breaks.
    std::string s = text;
    for (char &c : s)
        if (c == '\r')
            c = '\n';
    return s;
}

TEST_F(PPSCalibratePanelTest, StartCalibrationSendsTheEventAndReturnsZero)
{
    // Filled inside the action, since the panel is gone once run returns.
    std::string shown;
    EXPECT_EQ(0, run([&](int panel) {
        char text[4096] = "";
        UI_GetCtrlValString(panel, PPSCALPANEL_TEXTBOX_INSTRUCTIONS, text, sizeof(text));
        shown = text;
        UI_SimulateClick(panel, PPSCALPANEL_BUTTON_START);
    }));
    EXPECT_EQ(asRead(gacTEXT_Instructions), shown);
    ASSERT_EQ(1u, gEvents.size());
    EXPECT_EQ(APPLOGIC_EVENT__START_PPS_CALIBRATION, gEvents[0]);
    EXPECT_EQ(0, ProbePositionSensorCalibratePanel_GetPanelHandle());
}

TEST_F(PPSCalibratePanelTest, CancelAndCloseSendNothing)
{
    EXPECT_EQ(1, run([](int panel) { UI_SimulateClick(panel, PPSCALPANEL_BUTTON_CANCEL); }));
    EXPECT_EQ(1, run([](int panel) { UI_SimulatePanelClose(panel); }));
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(PPSCalibratePanelTest, APanelThatCannotBeLoadedEndsAsCancelledAtOnce)
{
    // The loader is called directly here, as there will be no open panel for run to act on.
    UI_UnregisterPanelFile(MAINWINDOWDIALOGS_FILE);
    EXPECT_EQ(1, ProbePositionSensorCalibratePanel_LoadPanel());
    PANELS_RegisterAll();
    EXPECT_TRUE(gEvents.empty());
}

} // namespace
