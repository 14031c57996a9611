// The operator's road through the grid against the subsea unit simulator:
// an FMD test, Log Test with the details typed into the test results
// dialog, the row in the grid with its result colour, Save As, reopen, and
// the same rows again.
#include "GridTestSupport.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLogic.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "support/DialogScript.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "surveys/RecentSurveyList.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace gridtest;

namespace {

// The fixture owns one of these and hands its address to the UI, so a test can set the answers and
// read the messages while dialogs run.
struct Responder {
    std::string path;                 // the file dialogs' answer
    std::vector<std::string> popups;  // every other pop-up
    std::function<int()> generic;     // answers the generic pop-ups when set
};

// File dialogs get the path, generic pop-ups get the function's answer or else the escape button,
// and other kinds get 0. Messages other than file selections are kept for the tests to check.
int Respond(const UIPopupRequest *request, char *text, size_t size, void *data)
{
    Responder *r = (Responder *)data;
    if (request->kind == UI_POPUP_FILE_SELECT) {
        std::snprintf(text, size, "%s", r->path.c_str());
        return UI_POPUP_SELECTED;
    }
    // A null title or message becomes an empty text, since std::string must not be built from a
    // null pointer.
    r->popups.push_back(std::string(request->title ? request->title : "") + ": " +
                        (request->message ? request->message : ""));
    if (size)
        text[0] = '\0';
    if (request->kind == UI_POPUP_GENERIC)
        return r->generic ? r->generic() : request->escapeButton;
    return 0;
}

using support::WaitForMain;

// Every cell text and colour of the grid, row by row.
std::vector<std::string> GridImage()
{
    std::vector<std::string> rows;
    for (int r = 1; r <= Rows(); r++) {
        std::string line = RowLabel(r);
        for (int c = 1; c <= Columns(); c++) {
            char colours[32];
            // The logged result cell, for example, adds "|Flooded[FF0000/FFFFFF]", background
            // first, so a change of text or colour alone makes two images differ.
            std::snprintf(colours, sizeof colours, "[%06X/%06X]", CellColour(r, c, UI_ATTR_TEXT_BGCOLOR),
                          CellColour(r, c, UI_ATTR_TEXT_COLOR));
            line += "|" + Cell(r, c) + colours;
        }
        rows.push_back(line);
    }
    return rows;
}

struct Details {
    const char *position;
    const char *notes;
    int condition;    // radio button
    int preparation;  // check box, 0 none
    const char *clock;
    const char *wall;
};

class SurveyGridRoad : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        UI_SetPopupResponder(Respond, &responder);
        giDemoModeSystem = 1; // the system test counts as valid
        APPLOGIC_Initialise();
        RECENTSURVEYLIST_Initialise();
        ASSERT_EQ(CONNECTION_Initialise(), 0);
        ASSERT_EQ(RXMSGQUEUES_Create(), 0);
        fs::create_directories(sandbox.dataHome() + "/surveys");
        responder.path = sandbox.dataHome() + "/surveys/road.osf";
    }
    void TearDown() override
    {
        // The link is closed while the simulator at its other end is still running.
        support::CloseRoadLink();
        sim.stop();
        giDemoModeSystem = 0;
        gAppStatus.uiFlags = 0;
        // The UI holds a pointer to a member of this fixture, which is destroyed after TearDown,
        // so the pointer is taken away here.
        UI_SetPopupResponder(nullptr, nullptr);
        GridTest::TearDown();
    }

    // One FMD test to its end, then Log Test with the details.
    void TestAndLog(const Details &d)
    {
        ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_READY);
        APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, nullptr);
        // The state was already ready before the start, so the COMPLETE flag is needed as well to
        // tell a finished test from one not yet begun.
        ASSERT_TRUE(WaitForMain(
            [] {
                return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                       (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE);
            },
            15000))
            << "state " << APPLOGIC_GetSystemState();
        int dimmed = -1;
        UI_GetCtrlAttributeInt(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED, &dimmed);
        ASSERT_EQ(dimmed, 0);

        // The click on Log Test returns only once the dialog has closed, so the typing is scripted
        // beforehand.
        support::DialogScript script(20000);
        script.when([] { return LOGDETAILSPANEL_GetPanelHandle() > 0; },
                    [&] {
                        int p = LOGDETAILSPANEL_GetPanelHandle();
                        UI_SimulateTyping(p, LOGPANEL_STRING_POSITION, d.position);
                        UI_SimulateTyping(p, LOGPANEL_TEXTBOX_NOTES, d.notes);
                        UI_SimulateClick(p, d.condition);
                        if (d.preparation)
                            UI_SimulateClick(p, d.preparation);
                        UI_SimulateTyping(p, LOGPANEL_NUMERIC_CLOCK, d.clock);
                        UI_SimulateTyping(p, LOGPANEL_NUMERIC_WALL_THICKNESS, d.wall);
                        UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
                    });
        script.rescue([] { UI_SimulatePanelClose(LOGDETAILSPANEL_GetPanelHandle()); });
        ASSERT_EQ(UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST), UI_OK);
        ASSERT_TRUE(script.finished());
        ASSERT_FALSE(script.timedOut());
    }

    Responder responder;
    support::SimProcess sim;
};

TEST_F(SurveyGridRoad, LoggedTestsShowInTheGridAndComeBackFromTheirFile)
{
    std::string ports = sandbox.dataHome() + "/simports";
    ASSERT_TRUE(support::StartRoadSim(sim, ports, "flooded")) << sim.error();
    // The thickness is typed in the display unit; with millimetres set, "10.5" must come back from
    // the record as 10.5.
    gAppSettings.iDisplayUnits = UNITS__MM;
    gAppSettings.iMemberType = MEMBER_TYPE__HORIZONTAL; // so the clock position can be given

    ASSERT_TRUE(support::ConnectToRoadSim());

    TestAndLog({"2 m above node", "first pass", LOGPANEL_RADIO_MODERATE, LOGPANEL_CHECK_FILING, "4", "10.5"});
    ASSERT_EQ(SURVEYS_NumberOfTestResults(), 1);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(1, 2), "T1");
    EXPECT_EQ(Cell(1, 4), "HM");
    EXPECT_EQ(Cell(1, 5), "2 m above node");
    EXPECT_EQ(Cell(1, 6), "Moderate");
    EXPECT_EQ(Cell(1, 7), "F");
    EXPECT_EQ(Cell(1, 8), "Flooded");
    EXPECT_EQ(Cell(1, 10), "first pass");
    // The result cell is red with white text while column 1 is grey, so the colour belongs to the
    // result and not to the whole row.
    EXPECT_EQ(CellColour(1, 8, UI_ATTR_TEXT_BGCOLOR), 0xFF0000);
    EXPECT_EQ(CellColour(1, 8, UI_ATTR_TEXT_COLOR), 0xFFFFFF);
    EXPECT_EQ(CellColour(1, 1, UI_ATTR_TEXT_BGCOLOR), 0x404040);

    TestAndLog({"at the weld", "second pass", LOGPANEL_RADIO_GOOD, 0, "7", "0"});
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(2, 2), "T2");
    EXPECT_EQ(Cell(2, 6), "Good");
    EXPECT_EQ(Cell(2, 7), "");
    // No insert cursor: the row active before the refill stays active.
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 1);
    EXPECT_EQ(InfoLine(), "Survey: New Survey    2 Tested");
    // Clock position and wall thickness are read from the stored record, as the cells checked
    // above do not show them.
    FMDTestRecord first = surveytest::Row(1);
    EXPECT_EQ(+first.iClockPosition, 4);
    EXPECT_DOUBLE_EQ(+first.dWallThickness, 10.5);
    const std::vector<std::string> before = GridImage();

    // Save As, then open the file again: the same rows.
    ASSERT_EQ(SURVEYS_FromMenu_SaveAs(), 0);
    // A return of 0 from Save As is not taken as the end of the writing; the file is looked at
    // only once iUnsaved has dropped to 0.
    ASSERT_TRUE(WaitForMain([] { return SURVEY_Get() && SURVEY_Get()->iUnsaved == 0; }, 10000));
    ASSERT_TRUE(fs::exists(responder.path));
    // This comes to 2249 + 5678 = 7927 bytes, so a change in the amount written for a survey of
    // two tests shows up here.
    EXPECT_EQ(fs::file_size(responder.path), 2249u + 2u * 2839u);
    ASSERT_EQ(SURVEYS_Open(responder.path.c_str()), 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 2);
    EXPECT_EQ(GridImage(), before);
    EXPECT_EQ(InfoLine(), "Survey: New Survey    2 Tested");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list. File dialogs are not recorded and do not count here.
    EXPECT_TRUE(responder.popups.empty()) << responder.popups.front();
}

// Auto Log puts the test into the cursor row, and the cursor stays on a row
// the operator edits: a test that ends while that row's dialog or
// confirmation is up lands in it, and the dialog's OK must not undo it.
TEST_F(SurveyGridRoad, ATestAutoLoggedWhileARowDialogIsUpSurvivesTheDialog)
{
    std::string ports = sandbox.dataHome() + "/simports";
    ASSERT_TRUE(support::StartRoadSim(sim, ports, "flooded")) << sim.error();
    gAppSettings.iDisplayUnits = UNITS__MM;
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG;
    ASSERT_TRUE(support::ConnectToRoadSim());

    auto startTest = [] { APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, nullptr); };
    auto logged = [] { return (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED) != 0; };
    enum Action { SETUP, RESULTS, CLEAR };
    // The planned results all differ from the Flooded that the simulator leads to, so a row left
    // untouched cannot pass the checks at the end of the loop.
    const struct { Action action; const char *name; int plannedResult; } cases[] = {
        {SETUP, "edit set-up", FMD_RESULT__NOT_RUN},
        {RESULTS, "edit results", FMD_RESULT__DRY},
        {CLEAR, "clear", FMD_RESULT__DRY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The test of the previous case must be over before the next one can be started.
        ASSERT_TRUE(WaitForMain([] { return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY; }, 15000));
        SURVEYS_Init();
        Fill({surveytest::MakeTest(c.plannedResult, "P1", "Leg A1", MEMBER_TYPE__HORIZONTAL, 500),
              surveytest::MakeTest(FMD_RESULT__NOT_RUN, "P2", "Leg A2", MEMBER_TYPE__HORIZONTAL, 500)},
             SURVEY_TYPE__WORKPACKAGE_FIXED);
        // The cursor has to be on the row being edited, or the logged test would land elsewhere
        // and not collide with the dialog.
        SURVEYS_InsertCursor_SetPosition(1);
        responder.popups.clear();
        responder.generic = nullptr;

        int result = -1;
        if (c.action == CLEAR) {
            // Clearing asks through a pop-up instead of a panel, so the test runs inside the
            // answer: it starts, gets logged, and only then is Clear returned.
            responder.generic = [&] {
                startTest();
                EXPECT_TRUE(WaitForMain(logged, 20000));
                return 1; // Clear
            };
            result = SURVEYS_ClearTestResults(1);
        } else {
            bool setup = c.action == SETUP;
            int (*panelOf)(void) = setup ? InsertBlankTestPanel_GetPanelHandle : LOGDETAILSPANEL_GetPanelHandle;
            int ok = setup ? INSERTTESTPANEL_BUTTON_OK : LOGPANEL_BUTTON_OK;
            support::DialogScript script(30000);
            script.when([&] { return panelOf() > 0; }, startTest);
            // OK is held back until the test has been logged, so the dialog closes with values
            // from before the change.
            script.when(logged, [&] { UI_SimulateClick(panelOf(), ok); });
            script.rescue([&] { UI_SimulatePanelClose(panelOf()); });
            result = setup ? SURVEYS_EditTestSetup(1) : SURVEYS_EditTestResults(1);
            EXPECT_TRUE(script.finished());
            EXPECT_FALSE(script.timedOut());
        }
        ASSERT_TRUE(logged());
        // OK or Clear was chosen, yet the call reports a cancel because the row changed underneath
        // it.
        EXPECT_EQ(result, FMD_ERR__CANCELLED);
        FMDTestRecord first = surveytest::Row(1);
        EXPECT_EQ(+first.uiTestTime, +FMDTEST_Get()->uiTestTime) << "the logged test is in row 1";
        EXPECT_EQ(+first.iResult, +FMDTEST_Get()->iResult);
        EXPECT_NE(+first.iResult, c.plannedResult);
        // The planned ID stays although the result has been replaced.
        EXPECT_STREQ(first.acID, "P1");
        EXPECT_EQ(Cell(1, 8), "Flooded") << "the grid shows it";
        ASSERT_FALSE(responder.popups.empty());
        // In the clear case the confirmation is in the list as well, so the last entry is the one
        // compared.
        EXPECT_EQ(responder.popups.back(),
                  "OrvFMD: Test Results number 1 changed while the dialog was open.\r\rThe row has been left as it is.");
    }
}

} // namespace
