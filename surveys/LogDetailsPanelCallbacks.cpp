/*
 * Runs a modal dialog over one test record. LOGDETAILSPANEL_LoadPanel fills the controls from the
 * record, runs a local loop until giDone is set, and copies the controls back only if giAccepted
 * is set too. The callbacks steer that loop through the file-level statics, so one dialog can be
 * up at a time. The surface condition is kept in giSurfaceCondition while the dialog is up; the
 * other details are read from their controls at the end. Clock position and wall thickness outlive
 * the dialog and seed the next new log.
 */
#include "surveys/LogDetailsPanelCallbacks.h"

#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "platform/ui/UI.h"
#include "surveys/SurveyGrid.h"
#include "surveys/Surveys.h"

#include <math.h>
#include <string.h>

#define LOGDETAILS_DEFAULT_CLOCK_POSITION 6

// Doubles as the "dialog is open" flag and as the panel that the public step functions act on.
static int ghLogPanel;
static volatile int giDone;
static int giAccepted;
// Stands in for the four radio buttons, which are never read back. Showing a record sets it as
// well, so it changes even when the dialog is then cancelled.
static int giSurfaceCondition;
static int giClockPosition = LOGDETAILS_DEFAULT_CLOCK_POSITION;
static double gdWallThickness = 0.0;

// Radio button of each surface condition 1..4.
static const int kConditionButtons[SURFACE_CONDITION__COUNT] = {0, LOGPANEL_RADIO_GOOD, LOGPANEL_RADIO_LIGHT,
                                                                LOGPANEL_RADIO_MODERATE, LOGPANEL_RADIO_HEAVY};

// Ties a check box to its bit in uiSurfacePreparation; showing, reading and dimming all walk the
// one table below.
struct PreparationBox {
    int control;
    uint16_t bit;
};
static const PreparationBox kPreparationBoxes[] = {{LOGPANEL_CHECK_HAMMERING, SURFACE_PREP__HAMMERING},
                                                   {LOGPANEL_CHECK_FILING, SURFACE_PREP__FILING},
                                                   {LOGPANEL_CHECK_GRINDING, SURFACE_PREP__GRINDING}};

int LOGDETAILSPANEL_GetSurveyClockPosition(void)
{
    return giClockPosition;
}

double LOGDETAILSPANEL_GetSurveyWallThickness(void)
{
    return gdWallThickness;
}

int LOGDETAILSPANEL_GetSurveySurfaceConfition(void)
{
    return giSurfaceCondition;
}

void LOGDETAILSPANEL_ResetRememberedValues(void)
{
    giClockPosition = LOGDETAILS_DEFAULT_CLOCK_POSITION;
    gdWallThickness = 0.0;
    giSurfaceCondition = SURFACE_CONDITION__NONE;
}

void LOGDETAILSPANEL_SetSurfaceCondition(int condition)
{
    int panel = ghLogPanel;
    giSurfaceCondition = condition;
    // The buttons are made exclusive here: each is written, so the previous one goes off. Index 0
    // has no button and is skipped.
    for (int c = SURFACE_CONDITION__GOOD; c < SURFACE_CONDITION__COUNT; c++)
        UI_SetCtrlValInt(panel, kConditionButtons[c], c == condition ? 1 : 0);
    int prepared = condition == SURFACE_CONDITION__MODERATE || condition == SURFACE_CONDITION__HEAVY;
    for (const PreparationBox &box : kPreparationBoxes) {
        // The ticks are lost, not just hidden: going from Heavy to Light and back to Heavy leaves
        // the boxes empty.
        if (!prepared)
            UI_SetCtrlValInt(panel, box.control, 0);
        UI_SetCtrlAttributeInt(panel, box.control, UI_ATTR_DIMMED, prepared ? 0 : 1);
    }
}

void LOGDETAILSPANEL_EnableClockPosition(int enable)
{
    // Dimming only affects the display; readRecord takes the clock position whatever the member
    // type.
    UI_SetCtrlAttributeInt(ghLogPanel, LOGPANEL_NUMERIC_CLOCK, UI_ATTR_DIMMED, enable ? 0 : 1);
    UI_SetCtrlAttributeInt(ghLogPanel, LOGPANEL_TEXT_CLOCK, UI_ATTR_DIMMED, enable ? 0 : 1);
}

void LOGDETAILSPANEL_SetMemberType(int memberType)
{
    LOGDETAILSPANEL_EnableClockPosition(memberType == MEMBER_TYPE__HORIZONTAL);
}

int LOGDETAILSPANEL_CheckID(void)
{
    char id[256] = "";
    UI_GetCtrlValString(ghLogPanel, LOGPANEL_STRING_ID, id, sizeof id);
    // Applies to edits and to read-only IDs too. On refusal neither flag is touched, so the loop
    // in LOGDETAILSPANEL_LoadPanel keeps running.
    if (id[0] == '\0') {
        UI_MessagePopup("Test Results", "ID can't be blank.");
        return 1;
    }
    giAccepted = 1;
    giDone = 1;
    return 0;
}

// A text field of the record into its box, cut to the field.
static void showText(int panel, int control, const char *field, size_t width)
{
    char text[FMD_TEST_NOTES_LEN];
    SURVEYGRID_CopyCharacters(text, sizeof text, field, width, (size_t)-1);
    UI_SetCtrlValString(panel, control, text);
}

// A box's text into a field of the record: terminated, zero-filled.
static void readText(int panel, int control, char *field, size_t width)
{
    char text[FMD_TEST_NOTES_LEN + 1] = "";
    UI_GetCtrlValString(panel, control, text, sizeof text);
    // Clears the whole field first, so that nothing of a longer earlier text stays in the record
    // behind a shorter new one.
    memset(field, 0, width);
    SURVEYGRID_CopyCharacters(field, width, text, sizeof text, (size_t)-1);
}

static void showRecord(int panel, const FMDTestRecord *test)
{
    showText(panel, LOGPANEL_STRING_LOCATION, test->acLocation, sizeof test->acLocation);
    showText(panel, LOGPANEL_STRING_ID, test->acID, sizeof test->acID);
    showText(panel, LOGPANEL_STRING_POSITION, test->acPosition, sizeof test->acPosition);
    char notes[FMD_TEST_NOTES_LEN];
    SURVEYGRID_CopyCharacters(notes, sizeof notes, test->acNotes, sizeof test->acNotes, (size_t)-1);
    UI_ResetTextBox(panel, LOGPANEL_TEXTBOX_NOTES, notes);
    uint16_t prep = test->uiSurfacePreparation;
    for (const PreparationBox &box : kPreparationBoxes)
        UI_SetCtrlValInt(panel, box.control, (prep & box.bit) ? 1 : 0);
    UI_SetCtrlValInt(panel, LOGPANEL_NUMERIC_CLOCK, test->iClockPosition);
    UI_SetCtrlValDouble(panel, LOGPANEL_NUMERIC_WALL_THICKNESS, test->dWallThickness);
    // Must follow the setting of the preparation boxes, since it unticks them unless the surface
    // is Moderate or Heavy. A Light record with a preparation bit set is thus shown, and if
    // accepted stored, without it.
    LOGDETAILSPANEL_SetSurfaceCondition(test->iSurfaceCondition);
    LOGDETAILSPANEL_SetMemberType(test->iMemberType);
}

static void readRecord(int panel, int surveyType, FMDTestRecord *test)
{
    // In other survey types the record keeps its own location and ID untouched, whatever the boxes
    // hold.
    if (surveyType == SURVEY_TYPE__FREE) {
        readText(panel, LOGPANEL_STRING_LOCATION, test->acLocation, sizeof test->acLocation);
        readText(panel, LOGPANEL_STRING_ID, test->acID, sizeof test->acID);
    }
    readText(panel, LOGPANEL_STRING_POSITION, test->acPosition, sizeof test->acPosition);
    readText(panel, LOGPANEL_TEXTBOX_NOTES, test->acNotes, sizeof test->acNotes);
    // Built afresh from the boxes, so a bit without a box does not survive. Hammering and Grinding
    // ticked give just those two bits.
    uint16_t prep = 0;
    for (const PreparationBox &box : kPreparationBoxes) {
        int checked = 0;
        UI_GetCtrlValInt(panel, box.control, &checked);
        if (checked)
            prep |= box.bit;
    }
    test->uiSurfacePreparation = prep;
    test->iSurfaceCondition = giSurfaceCondition;
    // Starts from the record's value, so a failed read leaves the record as it was.
    int clock = test->iClockPosition;
    if (UI_GetCtrlValInt(panel, LOGPANEL_NUMERIC_CLOCK, &clock) == UI_OK)
        test->iClockPosition = clock;
    // Edits reach this line too: accepting an old record with clock position 3 makes 3 the offer
    // for the next new log.
    giClockPosition = test->iClockPosition;
    double wall = test->dWallThickness;
    // The isfinite test keeps NaN and infinity out of the record and so out of the remembered
    // value below.
    if (UI_GetCtrlValDouble(panel, LOGPANEL_NUMERIC_WALL_THICKNESS, &wall) == UI_OK && isfinite(wall))
        test->dWallThickness = wall;
    gdWallThickness = test->dWallThickness;
}

int LOGDETAILSPANEL_LoadPanel(int surveyType, FMDTestRecord *test, int edit)
{
    // Refuses a second call while the first is still in its loop, before any shared state is
    // changed.
    if (!test || ghLogPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWSURVEYDIALOGS_FILE, LOGPANEL);
    if (panel <= 0)
        return 1;
    // Has to be set before showRecord, whose helpers for surface condition and member type take
    // the panel from this static.
    ghLogPanel = panel;
    if (edit) {
        UI_SetPanelAttributeString(panel, UI_ATTR_TITLE, "Edit Test Results");
        UI_SetCtrlAttributeString(panel, LOGPANEL_BUTTON_OK, UI_ATTR_LABEL_TEXT, "__Save");
    } else {
        // Written to the record rather than to the controls, because showRecord fills the controls
        // from the record.
        test->iClockPosition = giClockPosition;
        test->dWallThickness = gdWallThickness;
        UI_SetPanelAttributeString(panel, UI_ATTR_TITLE, "Log Test Results");
        UI_SetCtrlAttributeString(panel, LOGPANEL_BUTTON_OK, UI_ATTR_LABEL_TEXT, "__Log Result");
    }
    showRecord(panel, test);
    if (surveyType == SURVEY_TYPE__WORKPACKAGE_FIXED || surveyType == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE) {
        // The planned point's location and ID are shown, not changed.
        UI_SetCtrlAttributeInt(panel, LOGPANEL_STRING_LOCATION, UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR);
        UI_SetCtrlAttributeInt(panel, LOGPANEL_STRING_ID, UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR);
    }
    // Clears what the previous dialog left behind; an old giAccepted would turn a cancel into an
    // accept.
    giDone = 0;
    giAccepted = 0;
    // If the pop-up cannot be installed the loop is skipped, giAccepted stays 0 and the call ends
    // like a cancel.
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    // The controls are read while the panel still exists, hence before it is discarded.
    if (accepted)
        readRecord(panel, surveyType, test);
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
    ghLogPanel = 0;
    return accepted ? 0 : 1;
}

int LOGDETAILSPANEL_GetPanelHandle(void)
{
    return ghLogPanel;
}

int cbLogPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbLogPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghLogPanel)
        return 0;
    switch (control) {
    case LOGPANEL_RADIO_GOOD:
        LOGDETAILSPANEL_SetSurfaceCondition(SURFACE_CONDITION__GOOD);
        break;
    case LOGPANEL_RADIO_LIGHT:
        LOGDETAILSPANEL_SetSurfaceCondition(SURFACE_CONDITION__LIGHT);
        break;
    case LOGPANEL_RADIO_MODERATE:
        LOGDETAILSPANEL_SetSurfaceCondition(SURFACE_CONDITION__MODERATE);
        break;
    case LOGPANEL_RADIO_HEAVY:
        LOGDETAILSPANEL_SetSurfaceCondition(SURFACE_CONDITION__HEAVY);
        break;
    case LOGPANEL_BUTTON_OK:
        // The result can be ignored: CheckID sets the flags itself when the ID is accepted.
        LOGDETAILSPANEL_CheckID();
        break;
    case LOGPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    default:
        break;
    }
    return 0;
}
