// The test results dialog driven as the operator would: logging with the
// remembered clock position and wall thickness, editing, the surface
// condition and preparation boxes, the clock position by member type, the
// read-only planned point of a work package, the blank-ID refusal, OK,
// Cancel and the close box.
#include "GridTestSupport.h"

#include "operation/TextStrings.h"
#include "support/DialogScript.h"
#include "support/PopupRecorder.h"

using namespace surveytest;
using namespace gridtest;

namespace {

constexpr int NR = FMD_RESULT__NOT_RUN, DRY = FMD_RESULT__DRY, FL = FMD_RESULT__FLOODED;
// The order of this list and the next fixes the order of the characters in PrepBoxes and
// ConditionButtons, on which the expected strings below depend.
constexpr int PREP_BOXES[] = {LOGPANEL_CHECK_HAMMERING, LOGPANEL_CHECK_FILING, LOGPANEL_CHECK_GRINDING};
constexpr int CONDITION_BUTTONS[] = {LOGPANEL_RADIO_GOOD, LOGPANEL_RADIO_LIGHT, LOGPANEL_RADIO_MODERATE,
                                     LOGPANEL_RADIO_HEAVY};

using LogDetails = GridTest;

// An edit of 0 opens the dialog to log a new result and 1 to change an existing one; the two
// differ in title, in the OK label and in where the clock position and wall thickness come from.
// The result is 0 after OK and 1 after Cancel or the close box.
int OpenLog(int surveyType, FMDTestRecord *test, int edit, const std::function<void(int)> &actions)
{
    return support::runModal([&] { return LOGDETAILSPANEL_LoadPanel(surveyType, test, edit); },
                             LOGDETAILSPANEL_GetPanelHandle, actions);
}

int Value(int panel, int control)
{
    int value = -1;
    UI_GetCtrlValInt(panel, control, &value);
    return value;
}

double Number(int panel, int control)
{
    double value = -1;
    UI_GetCtrlValDouble(panel, control, &value);
    return value;
}

int Dimmed(int panel, int control)
{
    int dimmed = -1;
    UI_GetCtrlAttributeInt(panel, control, UI_ATTR_DIMMED, &dimmed);
    return dimmed;
}

std::string Text(int panel, int control)
{
    char text[300] = "";
    UI_GetCtrlValString(panel, control, text, sizeof text);
    return text;
}

// "1"/"0" per preparation box, then "d" when dimmed.
std::string PrepBoxes(int panel)
{
    std::string s;
    // One entry per box in the order hammering, filing, grinding: "010" is filing alone with the
    // boxes enabled, "0d0d0d" is all three off and dimmed.
    for (int box : PREP_BOXES)
        s += std::string(Value(panel, box) ? "1" : "0") + (Dimmed(panel, box) ? "d" : "");
    return s;
}

std::string ConditionButtons(int panel)
{
    std::string s;
    // Reads the four buttons in the order good, light, moderate, heavy, so "0010" is moderate.
    // More than one 1 would show that the buttons do not exclude each other.
    for (int button : CONDITION_BUTTONS)
        s += Value(panel, button) ? "1" : "0";
    return s;
}

TEST_F(LogDetails, LoggingOffersTheLastAcceptedClockAndWallAndTakesTheDetails)
{
    FMDTestRecord test = MakeTest(DRY, "T4", "Leg A", MEMBER_TYPE__HORIZONTAL, 500);
    // Values that logging must not offer: in this mode the dialog starts from the remembered pair,
    // here 6 and 0.0, and not from the record.
    test.iClockPosition = 11;
    test.dWallThickness = 9.0;
    int result = OpenLog(SURVEY_TYPE__FREE, &test, 0, [](int p) {
        char title[64] = "", label[64] = "";
        UI_GetPanelAttributeString(p, UI_ATTR_TITLE, title, sizeof title);
        UI_GetCtrlAttributeString(p, LOGPANEL_BUTTON_OK, UI_ATTR_LABEL_TEXT, label, sizeof label);
        EXPECT_STREQ(title, "Log Test Results");
        EXPECT_STREQ(label, "Log Result"); // the access key mark is not part of the text
        // The first log of the run offers 6 and 0.0.
        EXPECT_EQ(Value(p, LOGPANEL_NUMERIC_CLOCK), 6);
        EXPECT_DOUBLE_EQ(Number(p, LOGPANEL_NUMERIC_WALL_THICKNESS), 0.0);
        EXPECT_EQ(Text(p, LOGPANEL_STRING_ID), "T4");
        EXPECT_EQ(Text(p, LOGPANEL_STRING_LOCATION), "Leg A");
        UI_SimulateTyping(p, LOGPANEL_STRING_LOCATION, "Leg A2");
        UI_SimulateTyping(p, LOGPANEL_STRING_ID, "T4b");
        UI_SimulateTyping(p, LOGPANEL_STRING_POSITION, "1.5 m above node");
        UI_SimulateTyping(p, LOGPANEL_TEXTBOX_NOTES, "heavy growth");
        // The condition goes first, as the preparation boxes are dimmed until moderate or heavy is
        // chosen.
        UI_SimulateClick(p, LOGPANEL_RADIO_HEAVY);
        UI_SimulateClick(p, LOGPANEL_CHECK_HAMMERING);
        UI_SimulateClick(p, LOGPANEL_CHECK_GRINDING);
        UI_SimulateTyping(p, LOGPANEL_NUMERIC_CLOCK, "3");
        UI_SimulateTyping(p, LOGPANEL_NUMERIC_WALL_THICKNESS, "12.5");
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    ASSERT_EQ(result, 0);
    EXPECT_STREQ(test.acLocation, "Leg A2");
    EXPECT_STREQ(test.acID, "T4b");
    EXPECT_STREQ(test.acPosition, "1.5 m above node");
    EXPECT_STREQ(test.acNotes, "heavy growth");
    EXPECT_EQ(+test.iSurfaceCondition, SURFACE_CONDITION__HEAVY);
    // Each ticked box adds its own flag; filing was left off and must be missing from the
    // combination.
    EXPECT_EQ(+test.uiSurfacePreparation, SURFACE_PREP__HAMMERING | SURFACE_PREP__GRINDING);
    EXPECT_EQ(+test.iClockPosition, 3);
    EXPECT_DOUBLE_EQ(+test.dWallThickness, 12.5);
    // OK also keeps the values outside the record, where they serve as the offer for the next log.
    EXPECT_EQ(LOGDETAILSPANEL_GetSurveyClockPosition(), 3);
    EXPECT_DOUBLE_EQ(LOGDETAILSPANEL_GetSurveyWallThickness(), 12.5);
    EXPECT_EQ(LOGDETAILSPANEL_GetSurveySurfaceConfition(), SURFACE_CONDITION__HEAVY);

    // The next log is offered what this one took.
    FMDTestRecord next = MakeTest(FL, "T5");
    result = OpenLog(SURVEY_TYPE__FREE, &next, 0, [](int p) {
        EXPECT_EQ(Value(p, LOGPANEL_NUMERIC_CLOCK), 3);
        EXPECT_DOUBLE_EQ(Number(p, LOGPANEL_NUMERIC_WALL_THICKNESS), 12.5);
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    // Nothing was typed in this second dialog, so 3 and 12.5 come from the offer alone and OK must
    // still store them.
    EXPECT_EQ(+next.iClockPosition, 3);
    EXPECT_DOUBLE_EQ(+next.dWallThickness, 12.5);
}

TEST_F(LogDetails, EditingShowsTheRecordAndCancelChangesNothing)
{
    FMDTestRecord test = MakeTest(DRY, "T4", "Leg A", MEMBER_TYPE__HORIZONTAL, 500);
    test.iClockPosition = 9;
    test.dWallThickness = 4.25;
    test.iSurfaceCondition = SURFACE_CONDITION__MODERATE;
    test.uiSurfacePreparation = SURFACE_PREP__FILING;
    std::snprintf(test.acNotes, sizeof test.acNotes, "%s", "first line");
    const FMDTestRecord before = test;
    const struct {
        const char *name;
        std::function<void(int)> end;
    } endings[] = {
        {"cancel", [](int p) { UI_SimulateClick(p, LOGPANEL_BUTTON_CANCEL); }},
        {"close", [](int p) { UI_SimulatePanelClose(p); }},
    };
    for (const auto &e : endings) {
        int result = OpenLog(SURVEY_TYPE__FREE, &test, 1, [&](int p) {
            char title[64] = "", label[64] = "";
            UI_GetPanelAttributeString(p, UI_ATTR_TITLE, title, sizeof title);
            UI_GetCtrlAttributeString(p, LOGPANEL_BUTTON_OK, UI_ATTR_LABEL_TEXT, label, sizeof label);
            EXPECT_STREQ(title, "Edit Test Results");
            EXPECT_STREQ(label, "Save");
            EXPECT_EQ(Value(p, LOGPANEL_NUMERIC_CLOCK), 9);
            EXPECT_DOUBLE_EQ(Number(p, LOGPANEL_NUMERIC_WALL_THICKNESS), 4.25);
            EXPECT_EQ(ConditionButtons(p), "0010");
            EXPECT_EQ(PrepBoxes(p), "010");
            EXPECT_EQ(Text(p, LOGPANEL_TEXTBOX_NOTES), "first line");
            // A text, a radio button and a number are changed, so that each of these kinds of
            // control has something to lose on the way out.
            UI_SimulateTyping(p, LOGPANEL_STRING_ID, "changed");
            UI_SimulateClick(p, LOGPANEL_RADIO_GOOD);
            UI_SimulateTyping(p, LOGPANEL_NUMERIC_CLOCK, "1");
            e.end(p);
        });
        EXPECT_EQ(result, 1) << e.name;
        EXPECT_EQ(std::memcmp(&test, &before, sizeof test), 0) << e.name;
    }
    // Nothing was accepted, so nothing is remembered.
    EXPECT_EQ(LOGDETAILSPANEL_GetSurveyClockPosition(), 6);
}

// Unlike editing, logging writes the offered pair into the record even when the operator cancels,
// so a caller cannot count on an unchanged record after a result of 1. Here 11 and 9.0 become 6
// and 0.0, while the typed 2 reaches neither the record nor the remembered clock position.
TEST_F(LogDetails, ACancelledLogStillHandsTheOfferedClockAndWallToTheRecord)
{
    FMDTestRecord test = MakeTest(DRY, "T4", "Leg A");
    test.iClockPosition = 11;
    test.dWallThickness = 9.0;
    int result = OpenLog(SURVEY_TYPE__FREE, &test, 0, [](int p) {
        UI_SimulateTyping(p, LOGPANEL_NUMERIC_CLOCK, "2");
        UI_SimulateClick(p, LOGPANEL_BUTTON_CANCEL);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(+test.iClockPosition, 6);
    EXPECT_DOUBLE_EQ(+test.dWallThickness, 0.0);
    EXPECT_STREQ(test.acID, "T4");
    EXPECT_EQ(LOGDETAILSPANEL_GetSurveyClockPosition(), 6);
}

TEST_F(LogDetails, PreparationBoxesFollowTheSurfaceCondition)
{
    FMDTestRecord test = MakeTest(DRY, "T1");
    int result = OpenLog(SURVEY_TYPE__FREE, &test, 0, [](int p) {
        // No condition: no button on, the boxes dimmed.
        EXPECT_EQ(ConditionButtons(p), "0000");
        EXPECT_EQ(PrepBoxes(p), "0d0d0d");
        struct Step {
            int click;
            const char *buttons;
            const char *boxes;
        };
        // Each step builds on the one before. Moving from heavy to moderate keeps the ticks
        // ("110"), good or light clears and dims all three boxes, and a return to heavy finds them
        // empty ("000") instead of bringing the old ticks back.
        const Step steps[] = {
            {LOGPANEL_RADIO_HEAVY, "0001", "000"},
            {LOGPANEL_CHECK_FILING, "0001", "010"},
            {LOGPANEL_CHECK_HAMMERING, "0001", "110"},
            {LOGPANEL_RADIO_MODERATE, "0010", "110"},
            {LOGPANEL_RADIO_GOOD, "1000", "0d0d0d"},
            {LOGPANEL_RADIO_HEAVY, "0001", "000"},
            {LOGPANEL_CHECK_GRINDING, "0001", "001"},
            {LOGPANEL_RADIO_LIGHT, "0100", "0d0d0d"},
        };
        for (const Step &s : steps) {
            UI_SimulateClick(p, s.click);
            EXPECT_EQ(ConditionButtons(p), s.buttons) << s.click;
            EXPECT_EQ(PrepBoxes(p), s.boxes) << s.click;
        }
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(+test.iSurfaceCondition, SURFACE_CONDITION__LIGHT);
    // Grinding was ticked on heavy, but the last choice of light cleared it, so OK stores no
    // preparation at all.
    EXPECT_EQ(+test.uiSurfacePreparation, 0);

    // A record whose preparation does not fit its condition loses it.
    FMDTestRecord good = MakeTest(DRY, "T2");
    good.iSurfaceCondition = SURFACE_CONDITION__GOOD;
    // Preparation on a good surface contradicts the rule of the boxes. The dialog opens with them
    // cleared, and a plain OK then writes 0, so merely opening and saving changes such a record.
    good.uiSurfacePreparation = 7;
    result = OpenLog(SURVEY_TYPE__FREE, &good, 1, [](int p) {
        EXPECT_EQ(PrepBoxes(p), "0d0d0d");
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(+good.uiSurfacePreparation, 0);
}

TEST_F(LogDetails, TheClockPositionIsForHorizontalMembersOnly)
{
    // Runs through each type from 0 up to MEMBER_TYPE__COUNT, so a type added before that end
    // marker is checked too and is expected to have its clock position dimmed.
    for (int type = 0; type < MEMBER_TYPE__COUNT; type++) {
        FMDTestRecord test = MakeTest(DRY, "T1", "", type);
        int result = OpenLog(SURVEY_TYPE__FREE, &test, 0, [&](int p) {
            int expected = type == MEMBER_TYPE__HORIZONTAL ? 0 : 1;
            EXPECT_EQ(Dimmed(p, LOGPANEL_NUMERIC_CLOCK), expected) << type;
            EXPECT_EQ(Dimmed(p, LOGPANEL_TEXT_CLOCK), expected) << type;
            UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
        });
        EXPECT_EQ(result, 0);
    }
}

TEST_F(LogDetails, AWorkPackageShowsThePlannedPointReadOnly)
{
    FMDTestRecord test = MakeTest(DRY, "WP-7", "Conductor 3");
    int result = OpenLog(SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, &test, 0, [](int p) {
        // In a work package location and ID belong to the plan; indicator mode shows them without
        // letting the operator type.
        for (int control : {LOGPANEL_STRING_LOCATION, LOGPANEL_STRING_ID}) {
            int mode = -1;
            UI_GetCtrlAttributeInt(p, control, UI_ATTR_CTRL_MODE, &mode);
            EXPECT_EQ(mode, UI_CTRL_MODE_INDICATOR) << control;
        }
        EXPECT_EQ(Text(p, LOGPANEL_STRING_ID), "WP-7");
        // Whatever the boxes came to hold, the planned point stays.
        UI_SetCtrlValString(p, LOGPANEL_STRING_ID, "other");
        // The values are set by code and not typed, so what protects the plan here is that OK does
        // not take these two fields from the boxes.
        UI_SetCtrlValString(p, LOGPANEL_STRING_LOCATION, "elsewhere");
        UI_SimulateTyping(p, LOGPANEL_STRING_POSITION, "top");
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(test.acID, "WP-7");
    EXPECT_STREQ(test.acLocation, "Conductor 3");
    // The position is not part of the planned point, so OK takes it as in a free survey.
    EXPECT_STREQ(test.acPosition, "top");
}

TEST_F(LogDetails, ABlankIDIsRefusedUntilTheOperatorGivesOneOrCancels)
{
    // A planned point without an ID cannot be logged.
    support::PopupRecorder popups;
    // The ID is read-only in a work package, so the operator cannot fill in the blank and has to
    // leave through Cancel.
    FMDTestRecord planned = MakeTest(DRY, "", "Leg C");
    int result = OpenLog(SURVEY_TYPE__WORKPACKAGE_FIXED, &planned, 0, [&](int p) {
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
        // A refused OK leaves the same dialog open under the same handle, and a second try is
        // refused again.
        EXPECT_EQ(LOGDETAILSPANEL_GetPanelHandle(), p);
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
        EXPECT_EQ(LOGDETAILSPANEL_GetPanelHandle(), p);
        UI_SimulateClick(p, LOGPANEL_BUTTON_CANCEL);
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(popups.count(), 2u);
    EXPECT_EQ(popups.last().title, "Test Results");
    EXPECT_EQ(popups.last().message, "ID can't be blank.");

    // In a free survey the operator types one and OK takes it.
    popups.clear();
    FMDTestRecord test = MakeTest(DRY, "T3");
    result = OpenLog(SURVEY_TYPE__FREE, &test, 0, [&](int p) {
        UI_SimulateTyping(p, LOGPANEL_STRING_ID, "");
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
        EXPECT_EQ(popups.count(), 1u);
        UI_SimulateTyping(p, LOGPANEL_STRING_ID, "T3a");
        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(test.acID, "T3a");
    // Still 1: the OK with a filled-in ID brought no further message.
    EXPECT_EQ(popups.count(), 1u);
}

TEST_F(LogDetails, EditingResultsThroughTheGridKeepsAPlannedPoint)
{
    Fill({MakeTest(DRY, "WP-1", "Leg A"), MakeTest(FL, "WP-2", "Leg B")}, SURVEY_TYPE__WORKPACKAGE_FIXED);
    // Goes in through the grid's row action instead of OpenLog, so the test also covers writing
    // the record back to row 2 and updating its cells.
    int result = support::runModal([] { return SURVEYS_EditTestResults(2); }, LOGDETAILSPANEL_GetPanelHandle,
                                   [](int p) {
                                       UI_SimulateTyping(p, LOGPANEL_TEXTBOX_NOTES, "re-checked");
                                       UI_SimulateClick(p, LOGPANEL_RADIO_MODERATE);
                                       UI_SimulateClick(p, LOGPANEL_CHECK_FILING);
                                       UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
                                   });
    EXPECT_EQ(result, 0);
    FMDTestRecord row = Row(2);
    EXPECT_STREQ(row.acID, "WP-2");
    EXPECT_STREQ(row.acNotes, "re-checked");
    // Columns 6, 7 and 10 hold condition, preparation and notes; the preparation is shown by
    // letter, F for filing.
    EXPECT_EQ(Cell(2, 6), "Moderate");
    EXPECT_EQ(Cell(2, 7), "F");
    EXPECT_EQ(Cell(2, 10), "re-checked");
    // A Not Run row has no results to edit: no dialog.
    Fill({MakeTest(NR, "WP-3")}, SURVEY_TYPE__WORKPACKAGE_FIXED);
    // Called without runModal, since the error comes back at once and there is no dialog to drive.
    EXPECT_EQ(SURVEYS_EditTestResults(3), FMD_ERR__LIST_EMPTY);
}

TEST_F(LogDetails, RefusesWithoutARecordOrAPanel)
{
    EXPECT_EQ(LOGDETAILSPANEL_LoadPanel(0, nullptr, 0), 1);
    FMDTestRecord test = MakeTest(DRY, "T1");
    // Takes away the panel definitions so that loading must fail with 1. EXPECT rather than ASSERT
    // keeps the test going after a failure, so the registration is restored for later tests.
    UI_UnregisterPanelFile(MAINWINDOWUI_FILE);
    EXPECT_EQ(LOGDETAILSPANEL_LoadPanel(0, &test, 1), 1);
    PANELS_RegisterAll();
    EXPECT_EQ(LOGDETAILSPANEL_GetPanelHandle(), 0);
}

} // namespace
