#include "panels/MainWindowSurveyDialogs.h"

#include "operation/FMDTest.h"
#include "platform/ui/UI.h"
#include "surveys/InsertBlankTestPanel.h"
#include "surveys/LogDetailsPanelCallbacks.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

// Texts hold no more than the record's fields take.
static const UIAttrInit kShortText[] = {{UI_ATTR_MAX_ENTRY_LENGTH, FMD_TEST_ID_LEN - 1}};
static const UIAttrInit kNotesText[] = {{UI_ATTR_MAX_ENTRY_LENGTH, FMD_TEST_NOTES_LEN - 1}};
static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

// ------------------------------------------------------------ test set-up

// The dialog sets range, step and precision for the display unit.
static const UIAttrInit kMemberSize[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE},
    {UI_ATTR_MIN_VALUE, 0, (double)INSERTBLANKTEST_MIN_SIZE_MM},
    {UI_ATTR_MAX_VALUE, 0, (double)INSERTBLANKTEST_MAX_SIZE_MM},
    {UI_ATTR_INCR_VALUE, 0, 1.0},
    {UI_ATTR_PRECISION, 0},
};

static const UIControlDef kInsertTestControls[] = {
    {INSERTTESTPANEL_STRING_LOCATION, UI_CTRL_STRING, "Location", 20, 40, 200, 24, cbInsertBlankTestControls,
     kShortText, UI_COUNT(kShortText)},
    {INSERTTESTPANEL_STRING_ID, UI_CTRL_STRING, "ID", 240, 40, 120, 24, cbInsertBlankTestControls, kShortText,
     UI_COUNT(kShortText)},
    {INSERTTESTPANEL_NUMERIC_SIZE, UI_CTRL_NUMERIC, "Member Size", 20, 100, 120, 24, cbInsertBlankTestControls,
     kMemberSize, UI_COUNT(kMemberSize)},
    {INSERTTESTPANEL_RING_MEMBER_TYPE, UI_CTRL_RING, "Member Type", 160, 100, 200, 24, cbInsertBlankTestControls},
    {INSERTTESTPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 90, 150, 80, 28, cbInsertBlankTestControls},
    {INSERTTESTPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 210, 150, 80, 28, cbInsertBlankTestControls},
};

// ------------------------------------------------------------ test results

static const UIAttrInit kClockPosition[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT},
    {UI_ATTR_MIN_VALUE, 0, 0.0},
    {UI_ATTR_MAX_VALUE, 0, 12.0},
    {UI_ATTR_INCR_VALUE, 0, 1.0},
    {UI_ATTR_PRECISION, 0},
};

static const UIAttrInit kWallThickness[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE},
    {UI_ATTR_MIN_VALUE, 0, 0.0},
    {UI_ATTR_MAX_VALUE, 0, 1000.0},
    {UI_ATTR_INCR_VALUE, 0, 0.1},
    {UI_ATTR_PRECISION, 2},
};

static const UIAttrInit kClockText[] = {{UI_ATTR_CTRL_VALUE, 0, 0.0, "O'Clock"}, {UI_ATTR_LABEL_VISIBLE, 0}};

static const UIControlDef kLogControls[] = {
    {LOGPANEL_STRING_LOCATION, UI_CTRL_STRING, "Location", 20, 40, 200, 24, cbLogPanelControlCallbacks, kShortText,
     UI_COUNT(kShortText)},
    {LOGPANEL_STRING_ID, UI_CTRL_STRING, "ID", 240, 40, 120, 24, cbLogPanelControlCallbacks, kShortText,
     UI_COUNT(kShortText)},
    {LOGPANEL_STRING_POSITION, UI_CTRL_STRING, "Position along Member", 20, 100, 340, 24,
     cbLogPanelControlCallbacks, kShortText, UI_COUNT(kShortText)},
    {LOGPANEL_FRAME_CONDITION, UI_CTRL_FRAME, "Surface Condition", 20, 145, 165, 135},
    {LOGPANEL_RADIO_GOOD, UI_CTRL_RADIO_BUTTON, "Good", 35, 170, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_RADIO_LIGHT, UI_CTRL_RADIO_BUTTON, "Light", 35, 195, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_RADIO_MODERATE, UI_CTRL_RADIO_BUTTON, "Moderate", 35, 220, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_RADIO_HEAVY, UI_CTRL_RADIO_BUTTON, "Heavy", 35, 245, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_FRAME_PREPARATION, UI_CTRL_FRAME, "Surface Preparation", 195, 145, 165, 135},
    {LOGPANEL_CHECK_HAMMERING, UI_CTRL_CHECK_BOX, "Hammering", 210, 170, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_CHECK_FILING, UI_CTRL_CHECK_BOX, "Filing", 210, 195, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_CHECK_GRINDING, UI_CTRL_CHECK_BOX, "Grinding", 210, 220, 18, 18, cbLogPanelControlCallbacks},
    {LOGPANEL_NUMERIC_CLOCK, UI_CTRL_NUMERIC, "Clock Position", 20, 310, 80, 24, cbLogPanelControlCallbacks,
     kClockPosition, UI_COUNT(kClockPosition)},
    {LOGPANEL_TEXT_CLOCK, UI_CTRL_TEXT_MSG, "", 105, 312, 70, 20, nullptr, kClockText, UI_COUNT(kClockText)},
    {LOGPANEL_NUMERIC_WALL_THICKNESS, UI_CTRL_NUMERIC, "Wall Thickness", 195, 310, 120, 24,
     cbLogPanelControlCallbacks, kWallThickness, UI_COUNT(kWallThickness)},
    {LOGPANEL_TEXTBOX_NOTES, UI_CTRL_TEXT_BOX, "Notes", 20, 365, 340, 80, cbLogPanelControlCallbacks, kNotesText,
     UI_COUNT(kNotesText)},
    {LOGPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "__Log Result", 90, 465, 100, 28, cbLogPanelControlCallbacks},
    {LOGPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "__Cancel", 210, 465, 100, 28, cbLogPanelControlCallbacks},
};

static const UIPanelDef kPanels[] = {
    {INSERTTESTPANEL, "Test Point Setup", -1, -1, 380, 195, cbInsertBlankTestPanel, kInsertTestControls,
     UI_COUNT(kInsertTestControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {LOGPANEL, "Log Test Results", -1, -1, 380, 510, cbLogPanelCallback, kLogControls, UI_COUNT(kLogControls),
     nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int MAINWINDOWSURVEYDIALOGS_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWSURVEYDIALOGS_FILE, kPanels, UI_COUNT(kPanels));
}
