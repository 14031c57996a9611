/*
 * Passes window, button, toggle and timer events on to the survey, test, graph and application
 * logic modules. The handlers keep no state of their own; what outlasts a call is written to the
 * shared giExitApp and gAppStatus or held by the module called. Every handler returns 0, whether
 * or not it acted on the event.
 */
#include "operation/MainWindowCallbacks.h"

#include "operation/AScanGraphs.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/FMDTest.h"
#include "operation/MainPanelSetup.h"
#include "operation/MainWindow.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "surveys/Surveys.h"

int cbMainPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE) {
        // A result of 3 leaves giExitApp untouched, so the program keeps running. Otherwise only
        // the flag is raised here; nothing is closed in this callback.
        if (SURVEYS_CheckIfUnsaved() != 3)
            giExitApp = 1;
    } else if (event == UI_EVENT_PANEL_SIZE) {
        int width = 0, height = 0;
        // Each dimension is corrected on its own, and only if it could be read: 650 by 800 becomes
        // 700 by 800.
        if (UI_GetPanelAttributeInt(panel, UI_ATTR_WIDTH, &width) == UI_OK && width < MAINPANEL_MIN_WIDTH)
            UI_SetPanelAttributeInt(panel, UI_ATTR_WIDTH, MAINPANEL_MIN_WIDTH);
        if (UI_GetPanelAttributeInt(panel, UI_ATTR_HEIGHT, &height) == UI_OK && height < MAINPANEL_MIN_HEIGHT)
            UI_SetPanelAttributeInt(panel, UI_ATTR_HEIGHT, MAINPANEL_MIN_HEIGHT);
        // Must follow the corrections above, so that the controls are laid out for the final size.
        MAINPANELSETUP_AdjustMainPanelControlsToPanelSize();
    }
    return 0;
}

int cbMainPanelControls(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case MAINPANEL_BUTTON_LOG_TEST:
        SURVEYS_LogCurrentTestIntoSurvey(1);
        break;
    case MAINPANEL_BUTTON_OVERRIDE:
        FMDTEST_OverrideAsFlooded();
        break;
    case MAINPANEL_BUTTON_START_FMDTEST:
        // Start begins a new expert-mode repeat series, even when refused.
        gAppStatus.uiCompletedTests = 0;
        MAINPANEL_StartFMDTest();
        break;
    default:
        break;
    }
    return 0;
}

int cbSelectGraphChannels(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // The range test and the subtraction below need consecutive toggle ids in descending slot
    // order: control 22 gives slot 10, control 32 slot 0.
    if (event != UI_EVENT_COMMIT || control < MAINPANEL_TOGGLE_SLOT_10 || control > MAINPANEL_TOGGLE_SLOT_0)
        return 0;
    int value = 0;
    // The plot call takes a hide flag, the inverse of the toggle: value 0 passes 1.
    if (UI_GetCtrlValInt(panel, control, &value) == UI_OK)
        ASCANGRAPH_HidePlot(MAINPANEL_TOGGLE_SLOT_0 - control, value == 0 ? 1 : 0);
    return 0;
}

int cbFMDTestTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_TIMER_TICK) {
        APPLOGIC_EventUpdate(APPLOGIC_EVENT__FMDTEST_TIMEOUT, nullptr);
        // Comes after the event so that the display shows the state it led to.
        MAINPANEL_UpdateFromStatus();
    }
    return 0;
}

int cbFMDAppLogicIdleUpdateTimer(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    if (event == UI_EVENT_TIMER_TICK)
        APPLOGIC_EventUpdate(APPLOGIC_EVENT__IDLE_UPDATE, nullptr);
    return 0;
}

int cbTitleBarUpdateTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_TIMER_TICK) {
        MAINPANEL_TitleBar_Update();
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_ENABLED, 1);
    }
    return 0;
}
