#include "surveys/InsertBlankTestPanel.h"

#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "platform/ui/UI.h"
#include "surveys/SurveyGrid.h"

#include <string.h>

enum EditField { EDIT_LOCATION = 0, EDIT_ID = 1, EDIT_MEMBER_TYPE = 2, EDIT_MEMBER_SIZE = 3, EDIT_COUNT = 4 };

static int ghInsertTestPanel;
static volatile int giDone;
static int giAccepted;
// Its member type and member diameter are the dialog's type and size (mm).
static AppSettingsRecord gWorking;
static char gacLocation[FMD_TEST_LOCATION_LEN];
static char gacID[FMD_TEST_ID_LEN];
static int giEdit[EDIT_COUNT];
// The size as last shown, so that an entry the operator did not change
// keeps its millimetres (mm -> inch -> mm is not exact for every value).
static double gdShownSize;
// The record's own size goes back unless the operator entered one.
static int giSizeEntered;

static const int kOfferedMemberTypes[] = {MEMBER_TYPE__HORIZONTAL, MEMBER_TYPE__VERTICAL,
                                          MEMBER_TYPE__HORIZ_DIAGONAL, MEMBER_TYPE__VERT_DIAGONAL};

static const int kFieldControls[EDIT_COUNT] = {INSERTTESTPANEL_STRING_LOCATION, INSERTTESTPANEL_STRING_ID,
                                               INSERTTESTPANEL_RING_MEMBER_TYPE, INSERTTESTPANEL_NUMERIC_SIZE};

static int liveInch(void)
{
    return gAppSettings.iDisplayUnits == UNITS__INCH;
}

// A text field of the record into a fixed field, zero-filled, cut on a
// character boundary.
static void copyText(char *field, size_t width, const char *text, size_t textWidth)
{
    memset(field, 0, width);
    SURVEYGRID_CopyCharacters(field, width, text, textWidth, (size_t)-1);
}

// Sets a numeric's range whichever way it moves: the minimum first may lie
// above the old maximum, so it is set again once the maximum is in place.
static void setRange(int panel, int control, double minimum, double maximum)
{
    UI_SetCtrlAttributeDouble(panel, control, UI_ATTR_MIN_VALUE, minimum);
    UI_SetCtrlAttributeDouble(panel, control, UI_ATTR_MAX_VALUE, maximum);
    UI_SetCtrlAttributeDouble(panel, control, UI_ATTR_MIN_VALUE, minimum);
}

int InsertBlankTestPanel_EntryToMillimetres(double value, int inch)
{
    // The box's inch maximum is taken as the mm maximum whatever the rounding.
    if (inch && value >= INSERTBLANKTEST_MAX_SIZE_MM / 25.4)
        return INSERTBLANKTEST_MAX_SIZE_MM;
    // Here inches are converted with 25.4 itself (10.0 in is 254 mm), then
    // truncated and held to the limits as in every size entry.
    return TESTSETUP_EntryToMillimetres(inch ? value * 25.4 : value, 0, INSERTBLANKTEST_MIN_SIZE_MM,
                                        INSERTBLANKTEST_MAX_SIZE_MM);
}

void InsertBlankTestPanel_FillMemberTypeList(void)
{
    int panel = ghInsertTestPanel;
    UI_ClearListCtrl(panel, INSERTTESTPANEL_RING_MEMBER_TYPE);
    for (int type : kOfferedMemberTypes)
        UI_InsertListItem(panel, INSERTTESTPANEL_RING_MEMBER_TYPE, -1, apcTEXT_MemberType[type], type);
}

void InsertBlankTestPanel_UpdatePanel(void)
{
    int panel = ghInsertTestPanel;
    int control = INSERTTESTPANEL_NUMERIC_SIZE;
    // A stored size outside the limits stays as it is until the operator
    // enters one; the box alone shows it held to its limits.
    int32_t size = gWorking.iMemberDiameter;
    if (liveInch()) {
        setRange(panel, control, INSERTBLANKTEST_MIN_SIZE_MM / 25.4, INSERTBLANKTEST_MAX_SIZE_MM / 25.4);
        UI_SetCtrlAttributeDouble(panel, control, UI_ATTR_INCR_VALUE, 0.1);
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_PRECISION, 1);
        gdShownSize = (double)size / 25.4;
    } else {
        setRange(panel, control, INSERTBLANKTEST_MIN_SIZE_MM, INSERTBLANKTEST_MAX_SIZE_MM);
        UI_SetCtrlAttributeDouble(panel, control, UI_ATTR_INCR_VALUE, 1.0);
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_PRECISION, 0);
        gdShownSize = (double)size;
    }
    UI_SetCtrlValDouble(panel, control, gdShownSize);
    // Read back: the box may have held the value to its limits.
    UI_GetCtrlValDouble(panel, control, &gdShownSize);
    UI_SetCtrlValInt(panel, INSERTTESTPANEL_RING_MEMBER_TYPE, gWorking.iMemberType);
    UI_SetCtrlValString(panel, INSERTTESTPANEL_STRING_LOCATION, gacLocation);
    UI_SetCtrlValString(panel, INSERTTESTPANEL_STRING_ID, gacID);
    for (int i = 0; i < EDIT_COUNT; i++)
        UI_SetCtrlAttributeInt(panel, kFieldControls[i], UI_ATTR_DIMMED, giEdit[i] ? 0 : 1);
}

// Location and ID as the boxes hold them.
static void readTexts(int panel)
{
    UI_GetCtrlValString(panel, INSERTTESTPANEL_STRING_LOCATION, gacLocation, sizeof gacLocation);
    UI_GetCtrlValString(panel, INSERTTESTPANEL_STRING_ID, gacID, sizeof gacID);
}

int InsertBlankTestPanel(FMDTestRecord *test, int newTest, int editLocation, int editID, int editMemberType,
                         int editMemberSize)
{
    if (!test || ghInsertTestPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWSURVEYDIALOGS_FILE, INSERTTESTPANEL);
    if (panel <= 0)
        return 1;
    ghInsertTestPanel = panel;
    memcpy(&gWorking, &gAppSettings, sizeof gWorking);
    giSizeEntered = newTest != 0;
    if (newTest) {
        gacLocation[0] = gacID[0] = '\0';
        for (int &edit : giEdit)
            edit = 1;
    } else {
        giEdit[EDIT_LOCATION] = editLocation != 0;
        giEdit[EDIT_ID] = editID != 0;
        giEdit[EDIT_MEMBER_TYPE] = editMemberType != 0;
        giEdit[EDIT_MEMBER_SIZE] = editMemberSize != 0;
        gWorking.iMemberType = test->iMemberType;
        uint32_t size = test->uiMemberSize;
        gWorking.iMemberDiameter = size > INT32_MAX ? INT32_MAX : (int32_t)size;
        copyText(gacLocation, sizeof gacLocation, test->acLocation, sizeof test->acLocation);
        copyText(gacID, sizeof gacID, test->acID, sizeof test->acID);
    }
    InsertBlankTestPanel_FillMemberTypeList();
    InsertBlankTestPanel_UpdatePanel();
    giDone = 0;
    giAccepted = 0;
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    if (accepted) {
        if (giEdit[EDIT_MEMBER_TYPE])
            test->iMemberType = gWorking.iMemberType;
        if (giEdit[EDIT_MEMBER_SIZE] && giSizeEntered)
            test->uiMemberSize = (uint32_t)gWorking.iMemberDiameter;
        if (giEdit[EDIT_LOCATION])
            copyText(test->acLocation, sizeof test->acLocation, gacLocation, sizeof gacLocation);
        if (giEdit[EDIT_ID])
            copyText(test->acID, sizeof test->acID, gacID, sizeof gacID);
    }
    UI_DiscardPanel(panel);
    ghInsertTestPanel = 0;
    return accepted ? 0 : 1;
}

int InsertBlankTestPanel_GetPanelHandle(void)
{
    return ghInsertTestPanel;
}

int cbInsertBlankTestPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbInsertBlankTestControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghInsertTestPanel)
        return 0;
    switch (control) {
    case INSERTTESTPANEL_STRING_LOCATION:
    case INSERTTESTPANEL_STRING_ID:
        readTexts(panel);
        break;
    case INSERTTESTPANEL_NUMERIC_SIZE: {
        double value = 0.0;
        if (UI_GetCtrlValDouble(panel, control, &value) != UI_OK)
            break;
        readTexts(panel);
        if (TESTSETUP_EntryChangesDiameter(value, gdShownSize, gWorking.iMemberDiameter, INSERTBLANKTEST_MIN_SIZE_MM,
                                           INSERTBLANKTEST_MAX_SIZE_MM)) {
            gWorking.iMemberDiameter = InsertBlankTestPanel_EntryToMillimetres(value, liveInch());
            giSizeEntered = 1;
        }
        InsertBlankTestPanel_UpdatePanel();
        break;
    }
    case INSERTTESTPANEL_RING_MEMBER_TYPE: {
        int type = 0;
        if (UI_GetCtrlValInt(panel, control, &type) == UI_OK)
            gWorking.iMemberType = type;
        break;
    }
    case INSERTTESTPANEL_BUTTON_OK:
        // What the boxes show is what is taken, also when the last edit was
        // not committed before the button.
        readTexts(panel);
        giAccepted = 1;
        giDone = 1;
        break;
    case INSERTTESTPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    default:
        break;
    }
    return 0;
}
