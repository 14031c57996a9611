#include "panels/ResultsOutputUI.h"

#include "platform/ui/UI.h"
#include "surveys/SurveyGridColumnSelectPanel.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

// ------------------------------------------------------------ column set-up

static const UIAttrInit kColumnSetupPanel[] = {{UI_ATTR_SIZABLE, 0}};

static const UIControlDef kColumnSetupControls[] = {
    {COLUMNSETUP_FRAME_COLUMNS, UI_CTRL_FRAME, "Columns shown in the survey grid", 20, 20, 300, 170},
    {COLUMNSETUP_CHECK_LOCATION, UI_CTRL_CHECK_BOX, "Location", 40, 50, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_ID, UI_CTRL_CHECK_BOX, "ID", 40, 77, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_SIZE, UI_CTRL_CHECK_BOX, "Size", 40, 104, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_TYPE, UI_CTRL_CHECK_BOX, "Type", 40, 131, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_POSITION, UI_CTRL_CHECK_BOX, "Position", 40, 158, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_SURFACE, UI_CTRL_CHECK_BOX, "Surface", 180, 50, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_PREP, UI_CTRL_CHECK_BOX, "Prep", 180, 77, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_RESULT, UI_CTRL_CHECK_BOX, "Result", 180, 104, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_DATE_TESTED, UI_CTRL_CHECK_BOX, "Date Tested", 180, 131, 18, 18,
     cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_NOTES, UI_CTRL_CHECK_BOX, "Notes", 180, 158, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 20, 210, 90, 28, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 125, 210, 90, 28, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 230, 210, 90, 28,
     cbSurveyColumnSelectControlls},
};

static const UIPanelDef kPanels[] = {
    {COLUMNSETUP, "Survey Grid Columns", -1, -1, 340, 258, cbSurveyColumnSelectPanel, kColumnSetupControls,
     UI_COUNT(kColumnSetupControls), nullptr, kColumnSetupPanel, UI_COUNT(kColumnSetupPanel)},
};

int RESULTSOUTPUTUI_Register(void)
{
    return UI_RegisterPanelFile(RESULTSOUTPUTUI_FILE, kPanels, UI_COUNT(kPanels));
}
