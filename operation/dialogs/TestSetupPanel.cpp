/*
 * Lets the operator set the member's diameter, type and display unit on a working copy, and holds
 * the diameter entry rules that the system test start dialog shares. TestSetupPanel_LoadPanel
 * fills the panel and waits in a local loop until a callback sets giDone. Meanwhile the callbacks
 * write to gWorking, and each diameter entry or unit change is redrawn by
 * TestSetupPanel_UpdatePanel, which also notes the shown diameter for the next comparison. After
 * an accepted end three fields go back to gAppSettings, a status flag is raised and the set-up is
 * logged.
 */
#include "operation/dialogs/TestSetupPanel.h"

#include <math.h>
#include <string.h>

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowDialogs.h"
#include "platform/ui/UI.h"

static int ghTestSetupPanel;
static volatile int giDone;
static int giAccepted;
// A copy of the whole record, though only the diameter, unit and type are edited; the diameter is
// in millimetres even while inches are shown.
static AppSettingsRecord gWorking;
// The diameter as last shown, so that an entry the operator did not change
// keeps its millimetres (mm -> inch -> mm is not exact for every value).
static double gdShownDiameter;

// The order here is the order in which the types are inserted in the list. Each value also indexes
// apcTEXT_MemberType, so a new entry needs a text there.
static const int kOfferedMemberTypes[] = {
    MEMBER_TYPE__HORIZONTAL,
    MEMBER_TYPE__VERTICAL,
    MEMBER_TYPE__HORIZ_DIAGONAL,
    MEMBER_TYPE__VERT_DIAGONAL,
};

static int workingInch(void)
{
    return gWorking.iDisplayUnits == UNITS__INCH;
}

int TESTSETUP_EntryToMillimetres(double value, int inch, int minimumMm, int maximumMm)
{
    // Fractions of a millimetre are dropped before the limits apply: 12 inches are 304.8 mm and
    // give 304.
    double mm = trunc(inch ? value * (double)APPSETTINGS_MM_PER_INCH : value);
    // With limits of 200 and 500, 7.8 inches (198 mm) give 200 and 20 inches (508 mm) give 500.
    // The cast at the end is reached only by values within the limits, so it cannot overflow.
    if (!(mm >= minimumMm)) // also NaN
        return minimumMm;
    if (mm > maximumMm)
        return maximumMm;
    return (int)mm;
}

int TESTSETUP_EntryChangesDiameter(double entry, double shown, int32_t workingMm, int minimumMm, int maximumMm)
{
    // Exact comparison works because shown was read back from the same control. A working value
    // outside the limits always counts as changed: 150 mm, held at 200 by the input, has to be
    // replaced although the operator typed nothing.
    bool within = workingMm >= minimumMm && workingMm <= maximumMm;
    return !(within && entry == shown);
}

static void setRange(int panel, double minimum, double maximum)
{
    UI_SetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_MIN_VALUE, minimum);
    UI_SetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_MAX_VALUE, maximum);
}

void TestSetupPanel_FillMemberTypeList(void)
{
    int panel = ghTestSetupPanel;
    // Emptied first, so that filling the list again does not double the entries.
    UI_ClearListCtrl(panel, TESTSETUPPANEL_RING_MEMBER_TYPE);
    for (size_t i = 0; i < sizeof(kOfferedMemberTypes) / sizeof(kOfferedMemberTypes[0]); i++) {
        int type = kOfferedMemberTypes[i];
        // The type is the item's value, so the control is set and read by type and not by list
        // position.
        UI_InsertListItem(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, -1, apcTEXT_MemberType[type], type);
    }
}

void TestSetupPanel_UpdatePanel(void)
{
    int panel = ghTestSetupPanel;
    int inch = workingInch();
    int32_t diameter = gWorking.iMemberDiameter;
    if (inch) {
        setRange(panel, TESTSETUP_MIN_DIAMETER_MM / 25.4, TESTSETUP_MAX_DIAMETER_MM / 25.4);
        UI_SetCtrlAttributeInt(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_PRECISION, 1);
        UI_SetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_INCR_VALUE, 0.1);
        // 305 mm become about 12.008 and show as 12.0 with one decimal; the unrounded value is
        // what is handed to the control.
        gdShownDiameter = (double)diameter / (double)APPSETTINGS_MM_PER_INCH;
    } else {
        setRange(panel, TESTSETUP_MIN_DIAMETER_MM, TESTSETUP_MAX_DIAMETER_MM);
        UI_SetCtrlAttributeInt(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_PRECISION, 0);
        UI_SetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_INCR_VALUE, 1.0);
        gdShownDiameter = (double)diameter;
    }
    // Set only after the range fits the unit; otherwise an inch value could be held to millimetre
    // limits.
    UI_SetCtrlValDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, gdShownDiameter);
    // Read back: the input may have held the value to its limits.
    UI_GetCtrlValDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, &gdShownDiameter);
    UI_SetCtrlValInt(panel, TESTSETUPPANEL_RADIO_INCH, inch ? 1 : 0);
    UI_SetCtrlValInt(panel, TESTSETUPPANEL_RADIO_MM, inch ? 0 : 1);
    UI_SetCtrlValInt(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, gWorking.iMemberType);
}

static void logAcceptedSetup(void)
{
    // Reads the live settings, not gWorking, so it has to run after the accepted fields are
    // copied.
    int32_t diameter = gAppSettings.iMemberDiameter;
    int32_t type = gAppSettings.iMemberType;
    const char *typeText = TEXT_LOOKUP(apcTEXT_MemberType, type);
    if (gAppSettings.iDisplayUnits == UNITS__INCH)
        LogPrintf("FMD Test Setup : Size=%4.1f In Type=%s", (double)diameter / (double)APPSETTINGS_MM_PER_INCH,
                  typeText);
    else
        LogPrintf("FMD Test Setup : Size=%4.0f mm Type=%s", (double)diameter, typeText);
}

int TestSetupPanel_LoadPanel(void)
{
    // A second call while the dialog is up returns as not accepted and does not disturb the open
    // one.
    if (ghTestSetupPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWDIALOGS_FILE, TESTSETUPPANEL);
    if (panel <= 0)
        return 1;
    ghTestSetupPanel = panel;
    memcpy(&gWorking, &gAppSettings, sizeof(gWorking));
    // The list is filled before TestSetupPanel_UpdatePanel, which selects the member type among
    // its items.
    TestSetupPanel_FillMemberTypeList();
    TestSetupPanel_UpdatePanel();
    giDone = 0;
    // Reset for each dialog; Cancel and the close box set only giDone and rely on this 0.
    giAccepted = 0;
    // If the pop-up cannot be installed the loop is skipped, nothing is stored and the panel is
    // still discarded below.
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    if (accepted) {
        // Copied field by field, so settings changed elsewhere while the dialog was up are not
        // overwritten by the older copy.
        gAppSettings.iMemberDiameter = gWorking.iMemberDiameter;
        gAppSettings.iDisplayUnits = gWorking.iDisplayUnits;
        gAppSettings.iMemberType = gWorking.iMemberType;
        // Raised only after OK; a cancelled dialog leaves the flag as it was.
        gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
        logAcceptedSetup();
    }
    UI_DiscardPanel(panel);
    ghTestSetupPanel = 0;
    return accepted ? 0 : 1;
}

int TestSetupPanel_GetPanelHandle(void)
{
    return ghTestSetupPanel;
}

int cbTestSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbTestSetupControls(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case TESTSETUPPANEL_BUTTON_OK:
        // No control is read here: gWorking already holds what the earlier commits put there.
        giAccepted = 1;
        giDone = 1;
        break;
    case TESTSETUPPANEL_RING_MEMBER_TYPE: {
        int type = 0;
        // If the read fails, the type chosen before stays.
        if (UI_GetCtrlValInt(panel, control, &type) == UI_OK)
            gWorking.iMemberType = type;
        break;
    }
    case TESTSETUPPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    case TESTSETUPPANEL_RADIO_INCH:
        gWorking.iDisplayUnits = UNITS__INCH;
        // Redrawing converts the same millimetres into the new unit, so a unit change alone does
        // not alter the diameter.
        TestSetupPanel_UpdatePanel();
        break;
    case TESTSETUPPANEL_RADIO_MM:
        gWorking.iDisplayUnits = UNITS__MM;
        TestSetupPanel_UpdatePanel();
        break;
    case TESTSETUPPANEL_NUMERIC_DIAMETER: {
        double value = 0.0;
        if (UI_GetCtrlValDouble(panel, control, &value) != UI_OK)
            break;
        // An entry equal to the shown value keeps the stored millimetres: 305 mm stay 305, whereas
        // a typed 12.0 inches would become 304.
        if (TESTSETUP_EntryChangesDiameter(value, gdShownDiameter, gWorking.iMemberDiameter,
                                           TESTSETUP_MIN_DIAMETER_MM, TESTSETUP_MAX_DIAMETER_MM))
            gWorking.iMemberDiameter = TESTSETUP_EntryToMillimetres(value, workingInch(), TESTSETUP_MIN_DIAMETER_MM,
                                                                   TESTSETUP_MAX_DIAMETER_MM);
        // Shows the stored result: in millimetres, an entry of 300.7 comes back as 300.
        TestSetupPanel_UpdatePanel();
        break;
    }
    default:
        break;
    }
    return 0;
}
