#include "panels/MainWindowSurveyDialogs.h"

#include "operation/FMDTest.h"
#include "platform/ui/UI.h"
#include "surveys/InsertBlankTestPanel.h"
#include "surveys/LogDetailsPanelCallbacks.h"
#include "surveys/SurveyDetailsCallbacks.h"
#include "surveys/Surveys.h"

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

// ------------------------------------------------------------ survey details

// Each box takes one byte less than its field, so the text always fits
// with its terminator.
static const UIAttrInit kDetailText[] = {{UI_ATTR_MAX_ENTRY_LENGTH, SURVEY_DETAIL_LEN - 1}};
static const UIAttrInit kDateText[] = {{UI_ATTR_MAX_ENTRY_LENGTH, SURVEY_DATE_LEN - 1}};
static const UIAttrInit kCount[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT},
    {UI_ATTR_PRECISION, 0},
};
// Enabled only for a work-package survey.
static const UIAttrInit kFixedList[] = {{UI_ATTR_DIMMED, 1}};

static const UIControlDef kSurveyControls[] = {
    {SURVEYPANEL_STRING_TITLE, UI_CTRL_STRING, "Title", 20, 40, 380, 24, cbSurveyDetailsControls, kDetailText,
     UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_CLIENT, UI_CTRL_STRING, "Client", 20, 90, 380, 24, cbSurveyDetailsControls, kDetailText,
     UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_LOCATION, UI_CTRL_STRING, "Location", 20, 140, 380, 24, cbSurveyDetailsControls,
     kDetailText, UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_ASSET_REFERENCE, UI_CTRL_STRING, "Asset Reference", 20, 190, 380, 24,
     cbSurveyDetailsControls, kDetailText, UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_SURVEY_COMPANY, UI_CTRL_STRING, "Survey Company", 20, 240, 380, 24,
     cbSurveyDetailsControls, kDetailText, UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_SURVEYOR, UI_CTRL_STRING, "Surveyor", 20, 290, 380, 24, cbSurveyDetailsControls,
     kDetailText, UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_NOTES, UI_CTRL_STRING, "Notes", 20, 340, 380, 24, cbSurveyDetailsControls, kDetailText,
     UI_COUNT(kDetailText)},
    {SURVEYPANEL_STRING_START_DATE, UI_CTRL_STRING, "Start Date", 420, 40, 200, 24, cbSurveyDetailsControls,
     kDateText, UI_COUNT(kDateText)},
    {SURVEYPANEL_STRING_END_DATE, UI_CTRL_STRING, "End Date", 420, 90, 200, 24, cbSurveyDetailsControls,
     kDateText, UI_COUNT(kDateText)},
    {SURVEYPANEL_STRING_REPORT_NUMBER, UI_CTRL_STRING, "Report Number", 420, 140, 200, 24,
     cbSurveyDetailsControls, kDateText, UI_COUNT(kDateText)},
    {SURVEYPANEL_FRAME_COUNTS, UI_CTRL_FRAME, "Test Results", 420, 192, 200, 172},
    {SURVEYPANEL_NUMERIC_TESTS, UI_CTRL_NUMERIC_INDICATOR, "Tests", 435, 228, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_NUMERIC_DRY, UI_CTRL_NUMERIC_INDICATOR, "Dry", 525, 228, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_NUMERIC_FLOODED, UI_CTRL_NUMERIC_INDICATOR, "Flooded", 435, 276, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_NUMERIC_PARTIAL, UI_CTRL_NUMERIC_INDICATOR, "Partial", 525, 276, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_NUMERIC_OVERRIDDEN, UI_CTRL_NUMERIC_INDICATOR, "Overridden", 435, 324, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_NUMERIC_OBSTRUCTED, UI_CTRL_NUMERIC_INDICATOR, "Obstructed", 525, 324, 80, 24, nullptr, kCount,
     UI_COUNT(kCount)},
    {SURVEYPANEL_CHECK_FIXED_LIST, UI_CTRL_CHECK_BOX, "Fixed list: the work package takes no inserted tests", 20,
     388, 18, 18, cbSurveyDetailsControls, kFixedList, UI_COUNT(kFixedList)},
    {SURVEYPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 200, 428, 100, 28, cbSurveyDetailsControls},
    {SURVEYPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 340, 428, 100, 28, cbSurveyDetailsControls},
};

static const UIPanelDef kPanels[] = {
    {INSERTTESTPANEL, "Test Point Setup", -1, -1, 380, 195, cbInsertBlankTestPanel, kInsertTestControls,
     UI_COUNT(kInsertTestControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {LOGPANEL, "Log Test Results", -1, -1, 380, 510, cbLogPanelCallback, kLogControls, UI_COUNT(kLogControls),
     nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {SURVEYPANEL, "Survey Details", -1, -1, 640, 476, cbSurveyInfoPanel, kSurveyControls,
     UI_COUNT(kSurveyControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int MAINWINDOWSURVEYDIALOGS_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWSURVEYDIALOGS_FILE, kPanels, UI_COUNT(kPanels));
}
