/*
 * Runs the dialog in a nested event loop: SDC_LoadPanel loads and fills the panel, waits until a
 * callback sets giDone, and copies the boxes into the record only if OK has set giAccepted too.
 * The static panel handle refuses a second dialog and lets the callbacks ignore events of other
 * panels. One table of box, offset and width serves both showing and reading, so the two
 * directions cannot drift apart.
 */
#include "surveys/SurveyDetailsCallbacks.h"

#include "panels/MainWindowSurveyDialogs.h"
#include "platform/ui/UI.h"
#include "surveys/MyStringUtils.h"
#include "surveys/Surveys.h"

#include <stddef.h>
#include <string.h>

static int ghSurveyPanel;
// Changed by the callbacks while UI_RunLocalLoop, which is given its address, is still running.
static volatile int giDone;
static int giAccepted;

// The ten detail boxes and the record fields they show.
struct DetailBox {
    int control;
    // Byte offset within SurveyRecord, which fieldOf adds to the record's address.
    size_t offset;
    // Field size with its terminator. It must not exceed SURVEY_DETAIL_LEN, the size of the buffer
    // showDetails copies into.
    size_t width;
};

static const DetailBox kDetailBoxes[] = {
    {SURVEYPANEL_STRING_TITLE, offsetof(SurveyRecord, acTitle), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_CLIENT, offsetof(SurveyRecord, acClient), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_LOCATION, offsetof(SurveyRecord, acLocation), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_ASSET_REFERENCE, offsetof(SurveyRecord, acAssetReference), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_SURVEY_COMPANY, offsetof(SurveyRecord, acSurveyCompany), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_START_DATE, offsetof(SurveyRecord, acStartDate), SURVEY_DATE_LEN},
    {SURVEYPANEL_STRING_END_DATE, offsetof(SurveyRecord, acEndDate), SURVEY_DATE_LEN},
    {SURVEYPANEL_STRING_REPORT_NUMBER, offsetof(SurveyRecord, acReportNumber), SURVEY_DATE_LEN},
    {SURVEYPANEL_STRING_SURVEYOR, offsetof(SurveyRecord, acSurveyor), SURVEY_DETAIL_LEN},
    {SURVEYPANEL_STRING_NOTES, offsetof(SurveyRecord, acNotes), SURVEY_DETAIL_LEN},
};

static char *fieldOf(SurveyRecord *record, const DetailBox &box)
{
    return (char *)record + box.offset;
}

static bool isWorkPackage(int type)
{
    return type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
}

static void showDetails(int panel, SurveyRecord *record)
{
    for (const DetailBox &box : kDetailBoxes) {
        // A field read from a file may lack its terminator.
        char text[SURVEY_DETAIL_LEN];
        STRING_CopyText(text, box.width, fieldOf(record, box));
        UI_SetCtrlValString(panel, box.control, text);
    }
    int type = record->iSurveyType;
    UI_SetCtrlAttributeInt(panel, SURVEYPANEL_CHECK_FIXED_LIST, UI_ATTR_DIMMED, isWorkPackage(type) ? 0 : 1);
    UI_SetCtrlValInt(panel, SURVEYPANEL_CHECK_FIXED_LIST, type == SURVEY_TYPE__WORKPACKAGE_FIXED ? 1 : 0);

    TestSummary summary;
    // Zeroed so that the boxes show 0 if the call fills nothing in.
    memset(&summary, 0, sizeof summary);
    SURVEYS_GetTestSummary(&summary);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_TESTS, summary.iTests);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_DRY, summary.iDry);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_FLOODED, summary.iFlooded);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_PARTIAL, summary.iPartial);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_OVERRIDDEN, summary.iOverridden);
    UI_SetCtrlValInt(panel, SURVEYPANEL_NUMERIC_OBSTRUCTED, summary.iObstructed);
}

static void readDetails(int panel, SurveyRecord *record, int fill)
{
    for (const DetailBox &box : kDetailBoxes) {
        // Room for more than a field holds, so the cut is ours and falls on a
        // character boundary.
        char text[4 * SURVEY_DETAIL_LEN] = "";
        UI_GetCtrlValString(panel, box.control, text, sizeof text);
        STRING_CopyText(fieldOf(record, box), box.width, text);
    }
    // With fill 0 the check box was never set from this record, so its state says nothing about
    // the type. If the box cannot be read, the type stays as it was.
    if (fill && isWorkPackage(record->iSurveyType)) {
        int fixed = 0;
        if (UI_GetCtrlValInt(panel, SURVEYPANEL_CHECK_FIXED_LIST, &fixed) == UI_OK)
            record->iSurveyType = fixed ? SURVEY_TYPE__WORKPACKAGE_FIXED : SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    }
}

int SDC_LoadPanel(SurveyRecord *record, int fill)
{
    // The handle test matters because the nested loop keeps handling events, one of which could
    // ask for the dialog again.
    if (!record || ghSurveyPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWSURVEYDIALOGS_FILE, SURVEYPANEL);
    if (panel <= 0)
        return 1;
    // Set before the popup goes up, because the callbacks drop events whose panel differs from it.
    ghSurveyPanel = panel;
    if (fill)
        showDetails(panel, record);
    else
        UI_SetCtrlValString(panel, SURVEYPANEL_STRING_TITLE, "New Survey");
    // Both flags keep their values from the previous run. Cancel does not clear giAccepted, so a 1
    // left from an earlier OK would turn it into an acceptance.
    giDone = 0;
    giAccepted = 0;
    // If the popup cannot be installed, the loop is skipped, giAccepted is still 0 and the record
    // stays unchanged.
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.0);
    int accepted = giAccepted;
    // The boxes have to be read before the panel is discarded, as they go with it.
    if (accepted)
        readDetails(panel, record, fill);
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
    ghSurveyPanel = 0;
    return accepted ? 0 : 1;
}

int SDC_GetPanelHandle(void)
{
    return ghSurveyPanel;
}

int cbSurveyInfoPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE && panel == ghSurveyPanel)
        giDone = 1;
    return 0;
}

int cbSurveyDetailsControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghSurveyPanel)
        return 0;
    switch (control) {
    case SURVEYPANEL_BUTTON_OK:
        giAccepted = 1;
        giDone = 1;
        break;
    case SURVEYPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    default:
        break;
    }
    return 0;
}
