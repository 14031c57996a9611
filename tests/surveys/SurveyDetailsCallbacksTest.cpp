// The survey details dialog: what it shows of a survey and of the open
// survey's counts, what OK, Cancel and the close box leave in the record,
// and the fixed / extendable switch of a work package through Edit Details.
#include "GridTestSupport.h"

#include "operation/AppMain.h"
#include "panels/MainWindowMenu.h"
#include "support/DialogScript.h"
#include "support/PopupRecorder.h"
#include "surveys/SurveyDetailsCallbacks.h"

using namespace gridtest;
using surveytest::MakeTest;

namespace {

// Asked for anew at each use, because the handle exists only while the dialog is open; the scripts
// below wait for it to be above 0.
int Panel()
{
    return SDC_GetPanelHandle();
}

std::string Text(int control)
{
    // Larger than the widest field of 255 bytes, so a text that is too long would be seen whole
    // and not cut by the test itself.
    char text[1024] = "";
    UI_GetCtrlValString(Panel(), control, text, sizeof text);
    return text;
}

int Int(int control)
{
    // Starts at -1 so that a read that delivers nothing cannot pass for a count of 0 or an
    // unchecked box.
    int v = -1;
    UI_GetCtrlValInt(Panel(), control, &v);
    return v;
}

int Attribute(int control, int attribute)
{
    int v = -1;
    UI_GetCtrlAttributeInt(Panel(), control, attribute, &v);
    return v;
}

// The ten boxes, in record order, and the widths of their fields.
const int kBoxes[] = {SURVEYPANEL_STRING_TITLE,         SURVEYPANEL_STRING_CLIENT,
                      SURVEYPANEL_STRING_LOCATION,      SURVEYPANEL_STRING_ASSET_REFERENCE,
                      SURVEYPANEL_STRING_SURVEY_COMPANY, SURVEYPANEL_STRING_START_DATE,
                      SURVEYPANEL_STRING_END_DATE,      SURVEYPANEL_STRING_REPORT_NUMBER,
                      SURVEYPANEL_STRING_SURVEYOR,      SURVEYPANEL_STRING_NOTES};
// Widths include the terminator, so a box accepts one byte less than its field: 254 for the title,
// 63 for a date.
const int kWidths[] = {255, 255, 255, 255, 255, 64, 64, 64, 255, 255};

// Must keep the order of kBoxes and kWidths, since one index is used for all three. Index 1 is the
// client in each of them.
char *Field(SurveyRecord *r, int i)
{
    char *fields[] = {r->acTitle,      r->acClient,  r->acLocation,     r->acAssetReference, r->acSurveyCompany,
                      r->acStartDate,  r->acEndDate, r->acReportNumber, r->acSurveyor,       r->acNotes};
    return fields[i];
}

SurveyRecord Header(int type)
{
    SurveyRecord r;
    // Clears the bytes behind the texts too, because the record is later compared as a whole block
    // of memory.
    std::memset(&r, 0, sizeof r);
    for (int i = 0; i < 10; i++)
        std::snprintf(Field(&r, i), (size_t)kWidths[i], "detail %d", i);
    r.iSurveyType = type;
    return r;
}

class SurveyDetails : public GridTest {};

TEST_F(SurveyDetails, ShowsTheRecordAndTheOpenSurveysCounts)
{
    // Seven tests with a different mix per result, so that a count shown in the wrong box is
    // noticed for most of them: 2 dry against 3 in the flooded group.
    Fill({MakeTest(FMD_RESULT__DRY), MakeTest(FMD_RESULT__DRY), MakeTest(FMD_RESULT__FLOODED),
          MakeTest(FMD_RESULT__PARTIALLY_FLOODED), MakeTest(FMD_RESULT__FLOODED_OVERRIDDEN),
          MakeTest(FMD_RESULT__OBSTRUCTED), MakeTest(FMD_RESULT__NOT_RUN)});
    // A free survey has no fixed list, so its box is dimmed. For a work package the box is enabled
    // and its tick tells fixed from extendable.
    struct TypeCase {
        int type;
        int boxDimmed, boxChecked;
    };
    for (TypeCase c : {TypeCase{SURVEY_TYPE__FREE, 1, 0}, TypeCase{SURVEY_TYPE__WORKPACKAGE_FIXED, 0, 1},
                       TypeCase{SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, 0, 0}}) {
        SurveyRecord r = Header(c.type);
        std::vector<std::string> shown;
        std::vector<int> counts, limits;
        int dimmed = -1, checked = -1;
        // The dialog blocks its caller until it ends, so the last function does its work while the
        // panel is open. Values are collected there and compared after the dialog has returned.
        int result = support::runModal([&] { return SDC_LoadPanel(&r, 1); }, Panel, [&](int p) {
            for (int box : kBoxes) {
                shown.push_back(Text(box));
                limits.push_back(Attribute(box, UI_ATTR_MAX_ENTRY_LENGTH));
            }
            // Relies on the numeric controls having consecutive numbers, in the order of the
            // expected list further down.
            for (int count = SURVEYPANEL_NUMERIC_TESTS; count <= SURVEYPANEL_NUMERIC_OBSTRUCTED; count++)
                counts.push_back(Int(count));
            dimmed = Attribute(SURVEYPANEL_CHECK_FIXED_LIST, UI_ATTR_DIMMED);
            checked = Int(SURVEYPANEL_CHECK_FIXED_LIST);
            UI_SimulateClick(p, SURVEYPANEL_BUTTON_CANCEL);
        });
        // SDC_LoadPanel answers 1 when the dialog ends without OK and 0 after OK.
        EXPECT_EQ(result, 1);
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(shown[(size_t)i], "detail " + std::to_string(i));
            EXPECT_EQ(limits[(size_t)i], kWidths[i] - 1) << "box " << i;
        }
        // Tests, Dry, Flooded (with Partial and Overridden), Partial, Overridden, Obstructed.
        EXPECT_EQ(counts, (std::vector<int>{7, 2, 3, 1, 1, 1}));
        EXPECT_EQ(dimmed, c.boxDimmed) << c.type;
        EXPECT_EQ(checked, c.boxChecked) << c.type;
    }
}

TEST_F(SurveyDetails, OkTakesTheTextsAndCancelOrCloseTakeNothing)
{
    SurveyRecord r = Header(SURVEY_TYPE__WORKPACKAGE_FIXED);
    // The reference for the comparison of the whole record after both ways of leaving without OK.
    const SurveyRecord before = r;
    enum { CANCEL, CLOSE };
    for (int end : {CANCEL, CLOSE}) {
        int result = support::runModal([&] { return SDC_LoadPanel(&r, 1); }, Panel, [&](int p) {
            // One text and the box are changed first, so a dialog that wrote either of them back
            // before OK would be caught.
            UI_SimulateTyping(p, SURVEYPANEL_STRING_CLIENT, "Someone else");
            UI_SimulateClick(p, SURVEYPANEL_CHECK_FIXED_LIST);
            if (end == CANCEL)
                UI_SimulateClick(p, SURVEYPANEL_BUTTON_CANCEL);
            else
                UI_SimulatePanelClose(p);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "type included";
    }

    // OK: every text as typed (an empty one too), a long one cut to its
    // field on a character boundary, and the type from the box.
    // 64 bytes typed into a box of 63: the second euro sign cannot be halved.
    std::string typedDate = "12-Mar-2024 " + std::string(46, 'x') + "\xE2\x82\xAC\xE2\x82\xAC";
    // Typed are 12 + 46 + 3 + 3 = 64 bytes. The limit of 63 would cut into the second euro sign,
    // so the whole sign goes and 61 bytes remain.
    std::string keptDate = typedDate.substr(0, typedDate.size() - 3);
    int result = support::runModal([&] { return SDC_LoadPanel(&r, 1); }, Panel, [&](int p) {
        UI_SimulateTyping(p, SURVEYPANEL_STRING_TITLE, "North Jacket \xC3\x98");
        // An emptied box must overwrite the old "detail 9" and not be taken as unchanged.
        UI_SimulateTyping(p, SURVEYPANEL_STRING_NOTES, "");
        UI_SimulateTyping(p, SURVEYPANEL_STRING_END_DATE, typedDate.c_str());
        // The record still says fixed, since neither earlier round altered it. This click
        // therefore removes the tick and OK makes the package extendable.
        UI_SimulateClick(p, SURVEYPANEL_CHECK_FIXED_LIST);
        UI_SimulateClick(p, SURVEYPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(r.acTitle, "North Jacket \xC3\x98");
    EXPECT_STREQ(r.acNotes, "");
    EXPECT_EQ(std::string(r.acEndDate), keptDate);
    EXPECT_STREQ(r.acClient, "detail 1");
    // The unary plus gives the macro a copy of the value instead of a reference into the record.
    EXPECT_EQ(+r.iSurveyType, SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);

    // A free survey stays free whatever the dimmed box says.
    SurveyRecord free = Header(SURVEY_TYPE__FREE);
    result = support::runModal([&] { return SDC_LoadPanel(&free, 1); }, Panel, [&](int p) {
        // Set by program, as a dimmed box is not for the operator. OK must go by the type already
        // in the record here.
        UI_SetCtrlValInt(p, SURVEYPANEL_CHECK_FIXED_LIST, 1);
        UI_SimulateClick(p, SURVEYPANEL_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(+free.iSurveyType, SURVEY_TYPE__FREE);

    // Without the fill flag only the Title is preset.
    SurveyRecord blank = Header(SURVEY_TYPE__FREE);
    std::string title, client;
    // The record holds "detail 0" and "detail 1", so the preset title and the empty client show
    // that it was not used to fill the boxes.
    result = support::runModal([&] { return SDC_LoadPanel(&blank, 0); }, Panel, [&](int p) {
        title = Text(SURVEYPANEL_STRING_TITLE);
        client = Text(SURVEYPANEL_STRING_CLIENT);
        UI_SimulateClick(p, SURVEYPANEL_BUTTON_CANCEL);
    });
    EXPECT_EQ(title, "New Survey");
    EXPECT_EQ(client, "");
    // A null record gets the same answer as Cancel, and no dialog comes up that would have to be
    // closed.
    EXPECT_EQ(SDC_LoadPanel(nullptr, 1), 1);
}

TEST_F(SurveyDetails, UncheckingTheFixedListOffersInsertTestAfter)
{
    // One test has a result and the other has not been run, which gives the "1 of 2 Tested"
    // checked at the end.
    Fill({MakeTest(FMD_RESULT__DRY, "P1", "", 1, 500, FMD_TEST_FLAG__LOGGED),
          MakeTest(FMD_RESULT__NOT_RUN, "P2", "", 1, 600, FMD_TEST_FLAG__LOGGED)},
         SURVEY_TYPE__WORKPACKAGE_FIXED);
    // Kept to show later that the details are edited in the open survey itself and that no new
    // record takes its place.
    SurveyRecord *s = SURVEY_Get();
    EXPECT_EQ(ChooseMenuItem(2, SURVEYGRID_MENU__VIEW_RESULT), UI_OK);
    // 'D' stands for dimmed and 'E' for enabled. Inserting is refused while the list is fixed and
    // must be offered once the tick is gone.
    EXPECT_EQ(MenuDimming()[SURVEYGRID_MENU__INSERT_TEST_AFTER], 'D');

    // Edit Details from the menu, as the operator does.
    static const SurveyViews views = {SURVEYGRID_PopulateTable, SURVEYGRID_UpdateInfoMessage, SDC_LoadPanel,
                                      LOGDETAILSPANEL_LoadPanel, InsertBlankTestPanel,        nullptr};
    // The menu command reaches the dialog through this table, so it has to be set before the item
    // is chosen. Static storage keeps the table's address valid after the test body ends.
    SURVEYS_SetViews(&views);
    int bar = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    support::DialogScript script;
    // The step must be registered before the menu item is chosen, because that call comes back
    // only after the dialog has closed.
    script.when([] { return Panel() > 0; },
                [] {
                    UI_SimulateTyping(Panel(), SURVEYPANEL_STRING_TITLE, "Platform C");
                    UI_SimulateClick(Panel(), SURVEYPANEL_CHECK_FIXED_LIST);
                    UI_SimulateClick(Panel(), SURVEYPANEL_BUTTON_OK);
                });
    // Gives the script a way to close the dialog when the planned step does not do so; finished()
    // is checked below to tell the two apart.
    script.rescue([] { UI_SimulatePanelClose(Panel()); });
    EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_FILE_DETAILS), UI_OK);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(SURVEY_Get(), s);
    EXPECT_EQ(SURVEYS_GetSurveyType(), SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    EXPECT_EQ(+s->iUnsaved, 1) << "the typed details ask to be saved";
    // The line above the grid must already carry the typed title, so it has to be refreshed after
    // OK. A test that was not run counts in the total but not as tested.
    EXPECT_EQ(InfoLine(), "Survey: Platform C    1 of 2 Tested");
    EXPECT_EQ(ChooseMenuItem(2, SURVEYGRID_MENU__VIEW_RESULT), UI_OK);
    EXPECT_EQ(MenuDimming()[SURVEYGRID_MENU__INSERT_TEST_AFTER], 'E');
}

// File > New makes the survey from what was typed in its dialog: details
// beyond the two presets (Title "FMD Survey", Start Date today) are in no
// file yet, so File > Exit asks before they go; the presets alone do not.
TEST_F(SurveyDetails, NewWithTypedDetailsAsksBeforeExit)
{
    static const SurveyViews views = {SURVEYGRID_PopulateTable, SURVEYGRID_UpdateInfoMessage, SDC_LoadPanel,
                                      LOGDETAILSPANEL_LoadPanel, InsertBlankTestPanel,        nullptr};
    SURVEYS_SetViews(&views);
    int bar = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    // What matters is the value and not the typing: the preset title typed again does not ask,
    // whereas an emptied start date differs from its preset and does.
    const struct {
        const char *name;
        int box; // typed into, 0 none
        const char *typed;
        bool asks;
    } cases[] = {
        {"presets only", 0, "", false},
        {"Title typed as preset", SURVEYPANEL_STRING_TITLE, "FMD Survey", false},
        {"Client", SURVEYPANEL_STRING_CLIENT, "Operator Ltd", true},
        {"Report Number", SURVEYPANEL_STRING_REPORT_NUMBER, "R-0042", true},
        {"Title", SURVEYPANEL_STRING_TITLE, "North Jacket", true},
        {"Start Date", SURVEYPANEL_STRING_START_DATE, "01-Jan-2030", true},
        {"Start Date emptied", SURVEYPANEL_STRING_START_DATE, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh survey, so details typed in the case before cannot be the
        // cause of the question.
        SURVEYS_Init();
        support::DialogScript script;
        script.when([] { return Panel() > 0; },
                    [&] {
                        // Box 0 types nothing and presses OK on the presets alone.
                        if (c.box)
                            UI_SimulateTyping(Panel(), c.box, c.typed);
                        UI_SimulateClick(Panel(), SURVEYPANEL_BUTTON_OK);
                    });
        script.rescue([] { UI_SimulatePanelClose(Panel()); });
        EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_FILE_NEW), UI_OK);
        EXPECT_TRUE(script.finished());

        // Installed after File > New has finished, so the pop-ups counted are those of File >
        // Exit.
        support::PopupRecorder popups(3); // Cancel
        // Cleared first, so that a 1 found afterwards comes from this Exit.
        giExitApp = 0;
        EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_FILE_EXIT), UI_OK);
        if (c.asks) {
            ASSERT_EQ(popups.count(), 1u);
            EXPECT_EQ(popups.last().title, "Un-Saved Survey");
            // The message names the survey by its present title, "North Jacket" in the Title case
            // and "FMD Survey" in those where the title keeps its preset.
            EXPECT_EQ(popups.last().message, "Survey '" + std::string(SURVEY_Get()->acTitle) +
                                                 "' is un-saved.\r\rDo you want to save changes made to this survey?\r");
            EXPECT_EQ(giExitApp, 0) << "Cancel keeps the program running";
        } else {
            EXPECT_EQ(popups.count(), 0u);
            EXPECT_EQ(giExitApp, 1);
        }
        // The flag is global to the program and would otherwise still be set for the code that
        // runs next.
        giExitApp = 0;
    }
}

TEST_F(SurveyDetails, NewShowsTheCountsOfTheSurveyStillOpen)
{
    // These two tests belong to the survey that is open when File > New is chosen.
    Fill({MakeTest(FMD_RESULT__DRY), MakeTest(FMD_RESULT__FLOODED)});
    static const SurveyViews views = {SURVEYGRID_PopulateTable, SURVEYGRID_UpdateInfoMessage, SDC_LoadPanel,
                                      LOGDETAILSPANEL_LoadPanel, InsertBlankTestPanel,        nullptr};
    SURVEYS_SetViews(&views);
    int bar = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    std::string title;
    int tests = -1, dimmed = -1;
    support::DialogScript script;
    script.when([] { return Panel() > 0; },
                [&] {
                    // Read before OK, while the old survey is still in place: the title is the
                    // preset of the new survey but the count of 2 is that of the old one.
                    title = Text(SURVEYPANEL_STRING_TITLE);
                    tests = Int(SURVEYPANEL_NUMERIC_TESTS);
                    dimmed = Attribute(SURVEYPANEL_CHECK_FIXED_LIST, UI_ATTR_DIMMED);
                    UI_SimulateTyping(Panel(), SURVEYPANEL_STRING_CLIENT, "Operator Ltd");
                    UI_SimulateClick(Panel(), SURVEYPANEL_BUTTON_OK);
                });
    script.rescue([] { UI_SimulatePanelClose(Panel()); });
    EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_FILE_NEW), UI_OK);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title, "FMD Survey");
    EXPECT_EQ(tests, 2);
    // The new survey is a free one, so the box for the fixed list is dimmed.
    EXPECT_EQ(dimmed, 1);
    // After OK the old tests are gone from the survey, the grid and the line above it. A free
    // survey shows a plain number tested, without "of".
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_STREQ(SURVEY_Get()->acClient, "Operator Ltd");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(InfoLine(), "Survey: FMD Survey    0 Tested");
}

} // namespace
