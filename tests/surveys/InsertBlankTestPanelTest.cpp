// The test set-up dialog driven as the operator would: a new blank test from
// the live settings, mm and inch entry with its limits, the fields each
// edit may change (also through the row action that decides them), OK,
// Cancel and the close box.
#include "GridTestSupport.h"

#include "operation/TextStrings.h"
#include "support/DialogScript.h"

#include <math.h>

using namespace surveytest;
using namespace gridtest;

namespace {

constexpr int NR = FMD_RESULT__NOT_RUN, DRY = FMD_RESULT__DRY;
constexpr int LOC = INSERTTESTPANEL_STRING_LOCATION, ID = INSERTTESTPANEL_STRING_ID,
              SIZE = INSERTTESTPANEL_NUMERIC_SIZE, TYPE = INSERTTESTPANEL_RING_MEMBER_TYPE,
              OK = INSERTTESTPANEL_BUTTON_OK, CANCEL = INSERTTESTPANEL_BUTTON_CANCEL;

using InsertBlankTest = GridTest;

// Runs the dialog modally and hands its panel handle to actions, which has to end it with OK,
// Cancel or a close. The list edit is read at indexes 0 to 3 without a check, so it needs four
// entries, in the order location, ID, member type, size: {0, 0, 1, 0} opens only the member type.
// The result is 0 after OK and 1 after Cancel or the close box.
int OpenSetup(FMDTestRecord *test, int newTest, std::vector<int> edit, const std::function<void(int)> &actions)
{
    return support::runModal(
        [&] { return InsertBlankTestPanel(test, newTest, edit[0], edit[1], edit[2], edit[3]); },
        InsertBlankTestPanel_GetPanelHandle, actions);
}

double NumberIn(int panel, int control)
{
    double value = -1;
    EXPECT_EQ(UI_GetCtrlValDouble(panel, control, &value), UI_OK);
    return value;
}

std::string TextIn(int panel, int control)
{
    char text[256] = "";
    UI_GetCtrlValString(panel, control, text, sizeof text);
    return text;
}

// Stays -1 when the attribute is not delivered, so a failed read matches neither 0 (editable) nor
// 1 (dimmed).
int Dimmed(int panel, int control)
{
    int dimmed = -1;
    UI_GetCtrlAttributeInt(panel, control, UI_ATTR_DIMMED, &dimmed);
    return dimmed;
}

// Changes every field the way the operator would, dimmed or not.
void ChangeEverything(int panel)
{
    UI_SimulateTyping(panel, LOC, "Changed location");
    UI_SimulateTyping(panel, ID, "X99");
    UI_SimulateTyping(panel, SIZE, "1234");
    // The ring gets its value directly instead of through typing, so the commit that an operator's
    // choice would bring is sent separately on the next line.
    UI_SetCtrlValInt(panel, TYPE, MEMBER_TYPE__VERT_DIAGONAL);
    UI_SimulateCommit(panel, TYPE);
}

// With newTest at 1 the settings win over the record and over the edit list: the record's 900 mm,
// its texts and its horizontal type are ignored, and all four fields are open although the list
// holds four zeros.
TEST_F(InsertBlankTest, ANewTestStartsFromTheLiveSettingsWithEveryFieldEditable)
{
    gAppSettings.iMemberType = MEMBER_TYPE__VERTICAL;
    gAppSettings.iMemberDiameter = 200;
    gAppSettings.iDisplayUnits = UNITS__INCH;
    FMDTestRecord test = MakeTest(DRY, "old", "old place", MEMBER_TYPE__HORIZONTAL, 900);
    int result = OpenSetup(&test, 1, {0, 0, 0, 0}, [](int p) {
        int type = -1, precision = -1;
        UI_GetCtrlValInt(p, TYPE, &type);
        EXPECT_EQ(type, MEMBER_TYPE__VERTICAL);
        EXPECT_NEAR(NumberIn(p, SIZE), 200 / 25.4, 1e-9);
        UI_GetCtrlAttributeInt(p, SIZE, UI_ATTR_PRECISION, &precision);
        EXPECT_EQ(precision, 1);
        double minimum = 0, maximum = 0, step = 0;
        UI_GetCtrlAttributeDouble(p, SIZE, UI_ATTR_MIN_VALUE, &minimum);
        UI_GetCtrlAttributeDouble(p, SIZE, UI_ATTR_MAX_VALUE, &maximum);
        UI_GetCtrlAttributeDouble(p, SIZE, UI_ATTR_INCR_VALUE, &step);
        // The inch limits are the millimetre ones divided by 25.4: 200 mm gives 7.874015748031496
        // and 4500 mm gives 177.16535433070868.
        EXPECT_DOUBLE_EQ(minimum, 7.874015748031496);
        EXPECT_DOUBLE_EQ(maximum, 177.16535433070868);
        EXPECT_DOUBLE_EQ(step, 0.1);
        EXPECT_EQ(TextIn(p, LOC), "");
        EXPECT_EQ(TextIn(p, ID), "");
        for (int control : {LOC, ID, SIZE, TYPE})
            EXPECT_EQ(Dimmed(p, control), 0) << control;
        int items = 0;
        UI_GetNumListItems(p, TYPE, &items);
        EXPECT_EQ(items, 4);
        UI_SimulateTyping(p, LOC, "Leg B2");
        UI_SimulateTyping(p, ID, "N4");
        UI_SimulateClick(p, OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(test.acLocation, "Leg B2");
    EXPECT_STREQ(test.acID, "N4");
    // The unary plus hands the macro a value instead of a reference to the record's member.
    EXPECT_EQ(+test.iMemberType, MEMBER_TYPE__VERTICAL);
    // No size was typed, so the 200 mm of the settings must come back exactly, not a figure
    // converted from the inches on display.
    EXPECT_EQ(+test.uiMemberSize, 200u);
    EXPECT_EQ(InsertBlankTestPanel_GetPanelHandle(), 0);
}

TEST_F(InsertBlankTest, SizeEntryIsStoredInWholeMillimetresWithinTheLimits)
{
    struct Case {
        int units;
        const char *typed;
        uint32_t stored;
    };
    // Entries are held within 200 to 4500 mm and cut, not rounded, to whole millimetres. 12.8
    // inches is 325.12 mm and is stored as 325, while 7.8 inches is 198.12 mm and comes up to 200.
    // 177.2 inches is 4500.88 mm and comes down to 4500.
    const Case cases[] = {
        {UNITS__INCH, "9.9", 251},       // 251.46 truncated
        {UNITS__INCH, "12.8", 325},
        {UNITS__INCH, "10.0", 254},      // 25.4 itself, not the single-precision factor
        {UNITS__INCH, "20.0", 508},
        {UNITS__INCH, "7.874015748031496", 200}, // the inch minimum would give 199
        {UNITS__INCH, "7.8", 200},
        {UNITS__INCH, "177.2", 4500},
        {UNITS__MM, "250.7", 250},
        {UNITS__MM, "100", 200},
        {UNITS__MM, "5000", 4500},
    };
    for (const Case &c : cases) {
        gAppSettings.iDisplayUnits = c.units;
        FMDTestRecord test = MakeTest(NR, "P1", "L", MEMBER_TYPE__HORIZONTAL, 600);
        double shown = -1;
        int result = OpenSetup(&test, 0, {0, 0, 0, 1}, [&](int p) {
            UI_SimulateTyping(p, SIZE, c.typed);
            // Read before OK, because the control is gone once the dialog has ended.
            shown = NumberIn(p, SIZE);
            UI_SimulateClick(p, OK);
        });
        EXPECT_EQ(result, 0) << c.typed;
        EXPECT_EQ(+test.uiMemberSize, c.stored) << c.typed;
        // The box shows what was stored.
        double expected = c.units == UNITS__INCH ? c.stored / 25.4 : (double)c.stored;
        // After an entry of 9.9 inches the box must read 251 / 25.4, about 9.882, and no longer
        // the 9.9 that was typed.
        EXPECT_NEAR(shown, expected, 1e-9) << c.typed;
    }
}

TEST_F(InsertBlankTest, ASizeTheOperatorLeavesAloneKeepsItsMillimetres)
{
    gAppSettings.iDisplayUnits = UNITS__INCH;
    // 333 mm shows as 13.1 inches at one decimal, and 13.1 inches converts to 332.74 mm, which
    // would be stored as 332. 200 and 4500 sit on the limits, where a conversion there and back
    // could slip.
    for (uint32_t size : {200u, 4500u, 333u}) {
        FMDTestRecord test = MakeTest(NR, "P1", "L", MEMBER_TYPE__HORIZONTAL, size);
        int result = OpenSetup(&test, 0, {1, 1, 1, 1}, [](int p) {
            // A commit without typing must not count as an entry.
            UI_SimulateCommit(p, SIZE);
            UI_SimulateClick(p, OK);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(+test.uiMemberSize, size);
    }
}

// The size starts from the record and only an entry changes it: a stored
// size outside the limits (a version 1 test of 100 mm) survives an edit of
// the other fields, and typing what the box shows for it is an entry.
TEST_F(InsertBlankTest, AStoredSizeOutsideTheLimitsStaysUntilTheOperatorEntersOne)
{
    const struct {
        int units;
        uint32_t stored;
        // A null pointer means the size is not touched; the location is edited in either case.
        const char *typed;
        uint32_t kept;
    } cases[] = {
        {UNITS__MM, 100, nullptr, 100},
        {UNITS__INCH, 100, nullptr, 100},
        {UNITS__MM, 6000, nullptr, 6000},
        {UNITS__MM, 100, "200", 200},
        {UNITS__INCH, 6000, "177.2", 4500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "location only");
        gAppSettings.iDisplayUnits = c.units;
        FMDTestRecord test = MakeTest(NR, "P1", "L", MEMBER_TYPE__HORIZONTAL, c.stored);
        int result = OpenSetup(&test, 0, {1, 1, 1, 1}, [&](int p) {
            UI_SimulateTyping(p, LOC, "Leg C");
            if (c.typed)
                UI_SimulateTyping(p, SIZE, c.typed);
            UI_SimulateClick(p, OK);
        });
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(test.acLocation, "Leg C");
        EXPECT_EQ(+test.uiMemberSize, c.kept);
    }
}

TEST_F(InsertBlankTest, OnlyTheEditableFieldsChange)
{
    gAppSettings.iDisplayUnits = UNITS__MM;
    FMDTestRecord test = MakeTest(DRY, "P7", "Node 3", MEMBER_TYPE__HORIZONTAL, 762);
    int result = OpenSetup(&test, 0, {0, 0, 1, 0}, [](int p) {
        EXPECT_EQ(TextIn(p, LOC), "Node 3");
        EXPECT_EQ(TextIn(p, ID), "P7");
        EXPECT_NEAR(NumberIn(p, SIZE), 762, 1e-9);
        EXPECT_EQ(Dimmed(p, LOC), 1);
        EXPECT_EQ(Dimmed(p, ID), 1);
        EXPECT_EQ(Dimmed(p, SIZE), 1);
        EXPECT_EQ(Dimmed(p, TYPE), 0);
        // Goes for the three dimmed fields as well: location, ID and the 762 mm must survive,
        // whether the control turns the input away or OK leaves it out.
        ChangeEverything(p);
        UI_SimulateClick(p, OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(test.acLocation, "Node 3");
    EXPECT_STREQ(test.acID, "P7");
    EXPECT_EQ(+test.uiMemberSize, 762u);
    EXPECT_EQ(+test.iMemberType, MEMBER_TYPE__VERT_DIAGONAL);
}

// One OK first puts new values in the record, so the later comparison is with accepted data and
// not with the values MakeTest gave.
TEST_F(InsertBlankTest, CancelAndCloseLeaveTheRecordAsItWas)
{
    FMDTestRecord test = MakeTest(NR, "P1", "L1", MEMBER_TYPE__HORIZONTAL, 500);
    ASSERT_EQ(OpenSetup(&test, 0, {1, 1, 1, 1},
                  [](int p) {
                      ChangeEverything(p);
                      UI_SimulateClick(p, OK);
                  }),
              0);
    const FMDTestRecord accepted = test;
    EXPECT_STREQ(accepted.acID, "X99");
    EXPECT_EQ(+accepted.uiMemberSize, 1234u);

    const struct {
        const char *name;
        std::function<void(int)> end;
    } endings[] = {
        {"cancel", [](int p) { UI_SimulateClick(p, CANCEL); }},
        {"close", [](int p) { UI_SimulatePanelClose(p); }},
    };
    // Both endings reuse the same record, so a change that slipped through on cancel would also
    // fail the close case.
    for (const auto &e : endings) {
        int result = OpenSetup(&test, 0, {1, 1, 1, 1}, [&](int p) {
            UI_SimulateTyping(p, LOC, "Other");
            UI_SimulateTyping(p, ID, "Y1");
            UI_SimulateTyping(p, SIZE, "2000");
            e.end(p);
        });
        EXPECT_EQ(result, 1) << e.name;
        EXPECT_EQ(std::memcmp(&test, &accepted, sizeof test), 0) << e.name;
    }
}

// The ring has no item for a diagonal member, so the index is -1, yet the control still has to
// report the type itself. The field is editable here and OK stores it, so falling back to some
// other item would silently change the record.
TEST_F(InsertBlankTest, ADiagonalMemberHasNoRingItemAndKeepsItsType)
{
    FMDTestRecord test = MakeTest(NR, "P1", "L1", MEMBER_TYPE__DIAGONAL, 500);
    int result = OpenSetup(&test, 0, {1, 1, 1, 1}, [](int p) {
        int index = 0, value = -1;
        UI_GetCtrlIndex(p, TYPE, &index);
        UI_GetCtrlValInt(p, TYPE, &value);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(value, MEMBER_TYPE__DIAGONAL);
        UI_SimulateClick(p, OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(+test.iMemberType, MEMBER_TYPE__DIAGONAL);
}

TEST_F(InsertBlankTest, TheRowActionLetsChangeWhatTheSurveyAllows)
{
    // Location, ID, member type, member size: 1 may change.
    struct Case {
        int type;
        int result;
        uint32_t flags;
        std::vector<int> editable;
    };
    // The size is open only while the test is not run. Location and ID stay open for a
    // user-inserted test in a work package even after a result, are closed for a planned one, and
    // in a free survey are open only before the result. The member type is open in all six rows.
    const Case cases[] = {
        {SURVEY_TYPE__FREE, NR, 0, {1, 1, 1, 1}},
        {SURVEY_TYPE__FREE, DRY, 0, {0, 0, 1, 0}},
        {SURVEY_TYPE__WORKPACKAGE_FIXED, NR, FMD_TEST_FLAG__USER_INSERTED, {1, 1, 1, 1}},
        {SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, DRY, FMD_TEST_FLAG__USER_INSERTED, {1, 1, 1, 0}},
        {SURVEY_TYPE__WORKPACKAGE_FIXED, NR, 0, {0, 0, 1, 1}},
        {SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, DRY, 0, {0, 0, 1, 0}},
    };
    gAppSettings.iDisplayUnits = UNITS__MM;
    for (const Case &c : cases) {
        // Resets the survey before each fill, so that row 2 belongs to this case and not to the
        // one before.
        SURVEYS_Init();
        Fill({MakeTest(DRY, "A"), MakeTest(c.result, "P2", "Node 2", MEMBER_TYPE__HORIZONTAL, 406, c.flags)},
             c.type);
        std::vector<int> dimmed;
        int result = support::runModal([] { return SURVEYS_EditTestSetup(2); }, InsertBlankTestPanel_GetPanelHandle,
                                       [&](int p) {
                                           // Same order as the editable list, with type before
                                           // size, unlike ChangeEverything.
                                           for (int control : {LOC, ID, TYPE, SIZE})
                                               dimmed.push_back(Dimmed(p, control));
                                           ChangeEverything(p);
                                           UI_SimulateClick(p, OK);
                                       });
        EXPECT_EQ(result, 0);
        FMDTestRecord row = Row(2);
        std::string label = "type " + std::to_string(c.type) + " result " + std::to_string(c.result);
        // Stops before the indexing below if no states were collected.
        ASSERT_EQ(dimmed.size(), 4u) << label;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(dimmed[(size_t)i], c.editable[(size_t)i] ? 0 : 1) << label << " field " << i;
        EXPECT_STREQ(row.acLocation, c.editable[0] ? "Changed location" : "Node 2") << label;
        EXPECT_STREQ(row.acID, c.editable[1] ? "X99" : "P2") << label;
        EXPECT_EQ(+row.iMemberType, c.editable[2] ? MEMBER_TYPE__VERT_DIAGONAL : MEMBER_TYPE__HORIZONTAL) << label;
        EXPECT_EQ(+row.uiMemberSize, c.editable[3] ? 1234u : 406u) << label;
        // The grid shows the edited row under the cursor.
        EXPECT_EQ(RowLabel(2), "2*") << label;
        EXPECT_EQ(Cell(2, 2), row.acID) << label;
    }
}

TEST_F(InsertBlankTest, RefusesWithoutARecordOrAPanel)
{
    FMDTestRecord test = MakeTest(NR);
    EXPECT_EQ(InsertBlankTestPanel(nullptr, 1, 1, 1, 1, 1), 1);
    // With the panel file unregistered the dialog cannot load and the call returns 1. The checks
    // here are EXPECT, not ASSERT, so a failure does not leave the test before the panels are
    // registered again for later tests.
    UI_UnregisterPanelFile(MAINWINDOWUI_FILE);
    EXPECT_EQ(InsertBlankTestPanel(&test, 1, 1, 1, 1, 1), 1);
    PANELS_RegisterAll();
    EXPECT_EQ(InsertBlankTestPanel_GetPanelHandle(), 0);
}

} // namespace
