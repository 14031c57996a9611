/*
 * Tests the survey store through its public calls, with grid, dialogs and progress bar replaced by
 * the recording views. The fixture gives each test an empty free survey, and tests that run
 * through a table of surveys call SURVEYS_Init again for each case. A typical test puts rows
 * straight into the list with FillSurvey, sets the insert cursor and the dialog answers, calls one
 * store function, then reads back the rows, the cursor, the survey's flags and what the views
 * recorded. Rows count from 1, and a cursor of 0 makes SURVEYS_AddTestToSurvey append.
 */
#include "SurveyTestSupport.h"

#include "operation/AppLogic.h"
#include "operation/TextStrings.h"
#include "platform/ui/UIPopups.h"
#include "support/PopupRecorder.h"

using namespace surveytest;

namespace {

constexpr int NR = FMD_RESULT__NOT_RUN, DRY = FMD_RESULT__DRY, FL = FMD_RESULT__FLOODED,
              PF = FMD_RESULT__PARTIALLY_FLOODED, FO = FMD_RESULT__FLOODED_OVERRIDDEN,
              TS = FMD_RESULT__TESTING, AB = FMD_RESULT__ABORTED, OB = FMD_RESULT__OBSTRUCTED;

using SurveyStore = SurveyStoreTest;

TEST_F(SurveyStore, StartsWithAnEmptyFreeSurveyTitledNewSurvey)
{
    SurveyRecord *s = SURVEY_Get();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->acTitle, "New Survey");
    EXPECT_STREQ(s->acFilename, "");
    // The unary plus makes a temporary value of the record field, so EXPECT_EQ binds its reference
    // to that and not to the field itself.
    EXPECT_EQ(+s->iSurveyType, SURVEY_TYPE__FREE);
    EXPECT_EQ(+s->iUnsaved, 0);
    EXPECT_EQ(+s->iEndOfWorkPackage, 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
    TestSummary summary;
    // Filled with ones first, so a zero count below must have been written by the call.
    std::memset(&summary, 0xFF, sizeof summary);
    EXPECT_EQ(SURVEYS_GetTestSummary(&summary), 0);
    EXPECT_EQ(+summary.iTests, 0);
    EXPECT_EQ(+summary.iFirstNotRun, 0);
}

TEST_F(SurveyStore, SummaryCountsEachResult)
{
    // The summary takes the unit's serial number from the application status, not from the survey.
    gAppStatus.sStatus.iSerialNumber = 4711;
    FMDTestRecord invalid = MakeTest(DRY);
    // With a wrong size the row still counts as a test but not under its result: the list has two
    // DRY rows, and the summary is to give 10 tests but only 1 dry.
    invalid.iSize = 2838;
    FillSurvey({MakeTest(DRY), MakeTest(NR), MakeTest(FO), MakeTest(TS), MakeTest(OB), MakeTest(NR),
                MakeTest(PF), invalid, MakeTest(AB), MakeTest(FL)});
    TestSummary s;
    ASSERT_EQ(SURVEYS_GetTestSummary(&s), 0);
    // Flooded takes in the overridden and partial rows, so FO, PF and FL make 3, and completed is
    // those 3 plus the 1 dry. The testing, aborted and obstructed rows are not completed. The
    // first Not Run is a row position, here 2.
    const struct { const char *name; int got, want; } fields[] = {
        {"serial", s.iUnitSerialNumber, 4711}, {"tests", s.iTests, 10},
        {"completed", s.iCompleted, 4},        {"not run", s.iNotRun, 2},
        {"dry", s.iDry, 1},                    {"flooded", s.iFlooded, 3},
        {"overridden", s.iOverridden, 1},      {"partial", s.iPartial, 1},
        {"obstructed", s.iObstructed, 1},      {"first not run", s.iFirstNotRun, 2},
    };
    for (const auto &f : fields)
        EXPECT_EQ(f.got, f.want) << f.name;
}

TEST_F(SurveyStore, ACopyForAJobHoldsTheDetailsAndEveryTestAndCountsTheSame)
{
    gAppStatus.sStatus.iSerialNumber = 77;
    FillSurvey({MakeTest(DRY, "A"), MakeTest(NR, "B"), MakeTest(PF, "C"), MakeTest(OB, "D")});
    SurveyRecord header;
    std::vector<FMDTestRecord> tests;
    ASSERT_EQ(SURVEYS_CopyOpenSurvey(&header, &tests), 0);
    EXPECT_STREQ(header.acTitle, SURVEY_Get()->acTitle);
    EXPECT_EQ(+header.hTestList, 0) << "the copy shares no list with the live survey";
    ASSERT_EQ(tests.size(), 4u);
    EXPECT_STREQ(tests[2].acID, "C");

    TestSummary live, copy;
    SURVEYS_GetTestSummary(&live);
    // The serial number is passed in because a copy is counted without the live survey; it must
    // match the 77 in the status for the two summaries to agree.
    SURVEYS_SummariseTests(tests, 77, &copy);
    // All bytes are compared and both structs start uninitialised, so a field that one of the two
    // calls leaves unset can fail here.
    EXPECT_EQ(std::memcmp(&live, &copy, sizeof live), 0);

    FMDTestRecord later = MakeTest(FL, "E");
    SURVEYS_AddTestToSurvey(&later);
    EXPECT_EQ(tests.size(), 4u) << "a test logged afterwards does not reach the copy";
    EXPECT_EQ(SURVEYS_CopyOpenSurvey(nullptr, &tests), FMD_ERR__LIST_EMPTY);
    SURVEY_Destroy();
    EXPECT_EQ(SURVEYS_CopyOpenSurvey(&header, &tests), FMD_ERR__LIST_EMPTY);
}

TEST_F(SurveyStore, GetTestFollowsTheListPositions)
{
    FillSurvey({MakeTest(DRY, "A"), MakeTest(FL, "B"), MakeTest(NR, "C")});
    // Position 0 gives the last row and -1 the first. Position 4 is past the end of three rows and
    // gives a size error, with the ID still empty.
    const struct { int position; int code; const char *id; } cases[] = {
        {1, 0, "A"}, {3, 0, "C"}, {0, 0, "C"}, {-1, 0, "A"}, {4, FMD_ERR__RECORD_SIZE, ""},
    };
    for (const auto &c : cases) {
        FMDTestRecord t;
        std::memset(&t, 0, sizeof t);
        EXPECT_EQ(SURVEYS_GetTest(c.position, &t), c.code) << c.position;
        EXPECT_STREQ(t.acID, c.id) << c.position;
    }
    EXPECT_EQ(SURVEYS_GetTest(1, nullptr), FMD_ERR__LIST_EMPTY);
    FMDTestRecord t;
    // The copying accessor is stricter than SURVEYS_GetTest: 0 is not taken as the last row, and a
    // position past the end gives the same error as 0. Row() ignores this code, so a missing row
    // reads there as an all-zero record.
    EXPECT_EQ(SURVEYS_GetCopyTestResults(0, &t), FMD_ERR__LIST_EMPTY);
    EXPECT_EQ(SURVEYS_GetCopyTestResults(4, &t), FMD_ERR__LIST_EMPTY);
}

TEST_F(SurveyStore, WithoutASurveyTheAccessorsAnswerEmpty)
{
    SURVEY_Destroy();
    EXPECT_EQ(SURVEY_Get(), nullptr);
    EXPECT_EQ(SURVEYS_GetTestList(), 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(SURVEYS_GetSurveyType(), 0);
    FMDTestRecord t = MakeTest(DRY);
    EXPECT_EQ(SURVEYS_GetTest(1, &t), FMD_ERR__LIST_EMPTY);
    EXPECT_EQ(SURVEYS_AddTestToSurvey(&t), FMD_ERR__LIST_EMPTY);
    EXPECT_EQ(SURVEYS_InsertCursor_Update(0), FMD_ERR__NULL_POINTER);
    // A value that no search would give here, to show that a failed search leaves the caller's
    // variable alone.
    int position = 7;
    EXPECT_EQ(SURVEYS_FindNextNotRunTest(0, &position), FMD_ERR__NULL_POINTER);
    EXPECT_EQ(position, 7);
    TestSummary summary;
    std::memset(&summary, 0x5A, sizeof summary);
    // The call reports 0 even without a survey, so the code does not tell a caller whether the
    // summary was filled in.
    EXPECT_EQ(SURVEYS_GetTestSummary(&summary), 0);
    EXPECT_EQ(+summary.iTests, 0x5A5A5A5A) << "left untouched";
    // These actions share one signature, so a single loop can check that each refuses row 1 when
    // no survey is open.
    for (int (*action)(int) : {SURVEYS_ViewTestResults, SURVEYS_EditTestSetup, SURVEYS_EditTestResults,
                               SURVEYS_InsertBlankTest, SURVEYS_ClearTestResults, SURVEYS_DeleteTestResults,
                               SURVEYS_SetNextTestInsertCursor, SURVEYS_LogAsObstructed})
        EXPECT_EQ(action(1), FMD_ERR__LIST_EMPTY);
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 1);
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 1);
}

TEST_F(SurveyStore, ARecordMadeFromAHeaderKeepsItsDetailsButNotItsList)
{
    FillSurvey({MakeTest(DRY)});
    SurveyRecord header;
    // The fill also makes hTestList a meaningless handle, so SURVEYS_Create must not use the
    // header's list. Each text has to be cut to its field size less one for the terminator.
    std::memset(&header, 'x', sizeof header); // no terminators anywhere
    // Set after the fill, to tell what is carried over from what is reset: the type is kept, while
    // the unsaved mark goes back to 0.
    header.iSurveyType = SURVEY_TYPE__WORKPACKAGE_FIXED;
    header.iUnsaved = 1;
    // A cursor on row 1 shows that creating a survey also puts the cursor back to 0.
    SURVEYS_InsertCursor_SetPosition(1);
    ASSERT_EQ(SURVEYS_Create(&header), 0);
    SurveyRecord *s = SURVEY_Get();
    EXPECT_EQ(std::strlen(s->acTitle), sizeof s->acTitle - 1u);
    EXPECT_EQ(std::strlen(s->acStartDate), sizeof s->acStartDate - 1u);
    EXPECT_EQ(+s->iSurveyType, SURVEY_TYPE__WORKPACKAGE_FIXED);
    EXPECT_EQ(+s->iUnsaved, 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
    EXPECT_GE(Views().info, 1) << "the info line is rewritten";
}

TEST_F(SurveyStore, AReplacedSurveyIsFreedAndItsListGivenBack)
{
    FillSurvey({MakeTest(DRY, "OLD")});
    SurveyRecord *old = SURVEY_Get();
    // The handle is saved now because the old record must not be read once it has been replaced.
    int oldList = old->hTestList;
    SurveyRecord header;
    std::memset(&header, 0, sizeof header);
    ASSERT_EQ(SURVEYS_Create(&header), 0);
    // Only the addresses are compared; old is not dereferenced. Differing addresses mean that the
    // new record does not take the old one's place in memory.
    EXPECT_NE(SURVEY_Get(), old);
    EXPECT_EQ(LIST_NumItems(oldList), 0) << "its list was given back";
    // The record itself is freed: the ASan run's leak check has the proof.
}

// A dialog that read the open survey processes events while it is up, and
// the survey may be replaced meanwhile, even twice, by one whose rows read
// the same (a new survey at the same address in memory). Each action leaves
// the survey now open as it is, and reads and writes only the record it
// read, which stays in memory until its dialog is done (the ASan run shows
// it: the actions that write to their record after the dialog fail there
// when it is freed).
TEST_F(SurveyStore, ADialogOverASurveyReplacedMeanwhileLeavesTheNewOneAlone)
{
    enum Action { SETUP, RESULTS, CLEAR, REMOVE, INSERT, DETAILS, SAVE_AS };
    const struct {
        Action action;
        const char *name;
    } cases[] = {
        {SETUP, "edit set-up"}, {RESULTS, "edit results"}, {CLEAR, "clear"},         {REMOVE, "delete"},
        {INSERT, "insert"},     {DETAILS, "edit details"}, {SAVE_AS, "save as"},
    };
    const std::string path = std::string(std::getenv("HOME")) + "/replaced-meanwhile.osf";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its replacement survey open, so each case starts again from an
        // untitled change-free one.
        SURVEYS_Init();
        const std::vector<FMDTestRecord> rows = {MakeTest(DRY, "R1"), MakeTest(DRY, "R2")};
        FillSurvey(rows);
        auto replaceTwice = [&] {
            for (int i = 0; i < 2; i++) {
                SurveyRecord header;
                std::memset(&header, 0, sizeof header);
                std::snprintf(header.acTitle, sizeof header.acTitle, "Replacement");
                // A failed ASSERT in a lambda leaves only the lambda, not the test, so the checks
                // after the action still run.
                ASSERT_EQ(SURVEYS_Create(&header), 0);
                FillSurvey(rows);
            }
        };
        // Saving needs a file dialog that answers "selected" with a path; the other actions need
        // button 1 pressed in their confirmation.
        support::PopupRecorder popups(c.action == SAVE_AS ? UI_POPUP_SELECTED : 1, path);
        popups.onPopup([&](const support::RecordedPopup &p) {
            // Only a question or a file dialog replaces the survey. A plain message shown by an
            // action must not set off another replacement.
            if (p.kind == UI_POPUP_GENERIC || p.kind == UI_POPUP_FILE_SELECT)
                replaceTwice();
        });
        // An answer of 0 accepts, so the hooks run and each action gets as far as storing its
        // result.
        Views().setupAnswer = Views().logAnswer = Views().detailsAnswer = 0;
        Views().setupEdit = [&](FMDTestRecord *t) {
            // Replacing comes before the edit, so the writes below go to a record whose survey is
            // no longer the open one.
            replaceTwice();
            t->iMemberType = 4;
            std::snprintf(t->acID, sizeof t->acID, "TYPED");
        };
        Views().logEdit = [&](FMDTestRecord *t) {
            replaceTwice();
            t->dWallThickness = 9.5;
        };
        Views().detailsEdit = [&](SurveyRecord *s) {
            replaceTwice();
            std::snprintf(s->acTitle, sizeof s->acTitle, "Typed");
        };
        // The codes differ by action: the four actions on an existing row report a cancel,
        // inserting gives some error, and the two menu commands return 0 regardless. For those
        // two, only the checks after the switch show that the new survey was spared.
        switch (c.action) {
        case SETUP: EXPECT_EQ(SURVEYS_EditTestSetup(1), FMD_ERR__CANCELLED); break;
        case RESULTS: EXPECT_EQ(SURVEYS_EditTestResults(1), FMD_ERR__CANCELLED); break;
        case CLEAR: EXPECT_EQ(SURVEYS_ClearTestResults(1), FMD_ERR__CANCELLED); break;
        case REMOVE: EXPECT_EQ(SURVEYS_DeleteTestResults(1), FMD_ERR__CANCELLED); break;
        case INSERT: EXPECT_NE(SURVEYS_InsertBlankTest(1), 0); break;
        case DETAILS: EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0); break;
        case SAVE_AS: EXPECT_EQ(SURVEYS_FromMenu_SaveAs(), 0); break;
        }
        const SurveyRecord *now = SURVEY_Get();
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(now->acTitle, "Replacement");
        // An empty file name shows that a finished save did not attach its path to the
        // replacement.
        EXPECT_STREQ(now->acFilename, "");
        EXPECT_EQ(Ids(), (std::vector<std::string>{"R1", "R2"}));
        FMDTestRecord first = Row(1);
        // The whole record is compared, since a stray member type or wall thickness would not show
        // in the IDs.
        EXPECT_EQ(std::memcmp(&first, &rows[0], sizeof first), 0) << "the new survey's row 1 is as it was";
        // The save case may have written this file; in the other cases there may be nothing to
        // remove, and the result is ignored.
        std::remove(path.c_str());
    }
}

// ---- insert cursor ----

struct CursorCase {
    const char *name;
    // Stored as it is in iSurveyType: 0 free, 1 fixed, 2 extendable; other values are tried too.
    int type;
    // One result for each row, where -1 stands for a Not Run row whose record size is set to 0.
    std::vector<int> results;
    // The row the cursor is on before the update; 0 is no row.
    int cursor;
    // Passed to SURVEYS_InsertCursor_Update. In these cases it matters only to an extendable
    // package, where 0 searches the whole list and 1 searches onward from the cursor.
    int mode;
    int wantCursor;
    // The value iEndOfWorkPackage must have afterwards; it stays 0 for a free survey.
    int wantEnd;
};

TEST_F(SurveyStore, CursorMovesBySurveyTypeAndMode)
{
    // The search includes the cursor's own row: a fixed package of DRY, NR, NR with the cursor on
    // 2 stays on 2. It does not wrap: NR, DRY, DRY from row 2 misses row 1, so the cursor becomes
    // 0 and the package ends. An extendable DRY, NR, DRY, NR in mode 0 goes back from row 4 to row
    // 2.
    const CursorCase cases[] = {
        {"free finds the next Not Run", 0, {DRY, NR, NR}, 1, 1, 2, 0},
        {"free appends when none is left", 0, {DRY, NR, DRY}, 3, 1, 0, 0},
        {"free, mode 0 the same", 0, {NR, DRY}, 2, 0, 0, 0},
        {"unknown type acts as free", 7, {DRY, DRY}, 1, 1, 0, 0},
        {"fixed finds the next", 1, {DRY, NR, NR}, 2, 1, 2, 0},
        {"fixed at its end", 1, {DRY, DRY, NR, DRY}, 4, 1, 0, 1},
        {"fixed, mode 0 at its end", 1, {NR, DRY}, 2, 0, 0, 1},
        {"fixed searches from the cursor, not above", 1, {NR, DRY, DRY}, 2, 1, 0, 1},
        {"cursor 0 searches from row 1", 1, {DRY, NR}, 0, 1, 2, 0},
        {"extendable, mode 1 finds the next", 2, {NR, DRY, DRY, NR, NR}, 2, 1, 4, 0},
        {"extendable, mode 1 at its end", 2, {NR, DRY, DRY}, 2, 1, 0, 1},
        {"extendable, mode 0 takes the first Not Run of the list", 2, {DRY, NR, DRY, NR}, 4, 0, 2, 0},
        {"extendable, mode 0 with none", 2, {DRY, DRY}, 1, 0, 0, 0},
        {"a Not Run row of a bad size is not found", 0, {DRY, -1, NR}, 1, 1, 3, 0},
    };
    for (const CursorCase &c : cases) {
        SURVEYS_Init();
        std::vector<FMDTestRecord> tests;
        for (int r : c.results) {
            FMDTestRecord t = MakeTest(r < 0 ? NR : r);
            if (r < 0)
                t.iSize = 0;
            tests.push_back(t);
        }
        // Filling bypasses the cursor, so it must be placed by hand below.
        FillSurvey(tests, c.type);
        SURVEY_Get()->iEndOfWorkPackage = 1 - c.wantEnd; // the update sets it either way
        SURVEYS_InsertCursor_SetPosition(c.cursor);
        EXPECT_EQ(SURVEYS_InsertCursor_Update(c.mode), 0) << c.name;
        EXPECT_EQ(*SURVEYS_InsertCursor_Get(), c.wantCursor) << c.name;
        EXPECT_EQ(+SURVEY_Get()->iEndOfWorkPackage, c.wantEnd) << c.name;
    }
}

// ---- point IDs ----

TEST_F(SurveyStore, PointIdsNumberOnFromTheLastTest)
{
    const std::string long62(62, 'A');
    // Only digits at the very end count, so 7A gives no ID. They go up by one and lose leading
    // zeros: A-009 becomes A-10. The long N number is beyond any 64-bit integer, so it cannot be
    // handled as one. An ID has room for 63 characters: 62 letters and 8 go to 9, but 9 would go
    // to 10 and need 64, which gives an empty ID.
    const struct { std::string last; std::string next; } cases[] = {
        {"T7", "T8"},
        {"T9", "T10"},
        {"A-009", "A-10"},
        {"12", "13"},
        {"B0", "B1"},
        {"X-000", "X-1"},
        {"PILE", ""},
        {"", ""},
        {"7A", ""},
        {"N99999999999999999999999999999", "N100000000000000000000000000000"},
        {long62 + "8", long62 + "9"},
        {long62 + "9", ""},                     // T10 would need a 64th character
        {std::string(63, '9'), ""},
        {std::string(60, '0') + "123", "124"},
    };
    for (const auto &c : cases) {
        SURVEYS_Init();
        // The ID must come from the last row; the first has no digits and could not give a number.
        FillSurvey({MakeTest(DRY, "first"), MakeTest(FL, c.last.c_str())});
        char id[SURVEY_POINT_ID_LEN];
        // Filled without a terminator, so the function has to write its own, even for an empty ID.
        std::memset(id, 'z', sizeof id);
        ASSERT_EQ(SURVEYS_GetNextPointID(id), 0) << c.last;
        EXPECT_EQ(std::string(id), c.next) << c.last;
    }
}

TEST_F(SurveyStore, NoPointIdWithoutAValidLastTest)
{
    char id[SURVEY_POINT_ID_LEN] = "kept";
    EXPECT_EQ(SURVEYS_GetNextPointID(id), FMD_ERR__LIST_EMPTY);
    FMDTestRecord bad = MakeTest(DRY, "T4");
    // A bad last row is an error and not a reason to look further up: the T3 above it would have
    // given T4.
    bad.iSize = 17;
    FillSurvey({MakeTest(DRY, "T3"), bad});
    EXPECT_EQ(SURVEYS_GetNextPointID(id), FMD_ERR__LIST_EMPTY);
    EXPECT_STREQ(id, "kept");
}

// ---- logging ----

TEST_F(SurveyStore, LoggingIntoAFreeSurveyNumbersTheTests)
{
    FMDTestRecord *t = CompleteCurrentTest(DRY);
    // Values left in the current test from earlier use. A free survey has no planned point to take
    // them from, so logging must blank them and not store them.
    std::snprintf(t->acLocation, sizeof t->acLocation, "stale");
    std::snprintf(t->acNotes, sizeof t->acNotes, "stale");
    t->iSurfaceCondition = 3;
    t->uiSurfacePreparation = 5;
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    FMDTestRecord row = Row(1);
    // An empty survey starts at T1, although SURVEYS_GetNextPointID alone reports an error for an
    // empty list.
    EXPECT_STREQ(row.acID, "T1");
    EXPECT_STREQ(row.acLocation, "");
    EXPECT_STREQ(row.acNotes, "");
    EXPECT_EQ(+row.iSurfaceCondition, 0);
    EXPECT_EQ(+row.uiSurfacePreparation, 0);
    EXPECT_TRUE(row.uiFlags & FMD_TEST_FLAG__LOGGED);
    // The current test is marked as well as its stored copy; that mark is what has a second
    // logging refused.
    EXPECT_TRUE(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    EXPECT_EQ(+SURVEY_Get()->iNumberOfTests, 1);

    CompleteCurrentTest(FL);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
    // At least one redraw for each logged test; the exact number is left open.
    EXPECT_GE(Views().populate, 2);
}

TEST_F(SurveyStore, IncompleteOrLoggedTestsAreRefused)
{
    FMDTestRecord *t = CompleteCurrentTest(DRY);
    // The pointer is to the live current test, so changing its flags here changes what the store
    // sees.
    t->uiFlags &= ~FMD_TEST_FLAG__COMPLETE;
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 1);
    t->uiFlags |= FMD_TEST_FLAG__COMPLETE;
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    // Cleared after the successful logging, so that the last check can tell whether the refused
    // one marks the survey again.
    SURVEY_Get()->iUnsaved = 0;
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 1) << "already logged";
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 1);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
}

TEST_F(SurveyStore, TheLogDialogDecides)
{
    CompleteCurrentTest(DRY);
    Views().logAnswer = 1;
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(1), 1);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    // A refused dialog must leave the test unlogged, or the second attempt below would be turned
    // away.
    EXPECT_FALSE(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED);

    Views().logAnswer = 0;
    Views().logEdit = [](FMDTestRecord *t) { std::snprintf(t->acNotes, sizeof t->acNotes, "typed"); };
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(1), 0);
    // The typed notes survive because the dialog edits the test after the stale fields have been
    // blanked.
    EXPECT_STREQ(Row(1).acNotes, "typed");
    // Logging passes an edit flag of 0 both times, whereas editing a stored row passes 1.
    EXPECT_EQ(Views().logEditFlags, (std::vector<int>{0, 0}));
}

TEST_F(SurveyStore, ALastIdWithoutDigitsGivesAnEmptyId)
{
    // A last ID that cannot be counted on gives an empty one. Numbering does not start over at T1
    // as it does in an empty survey.
    FillSurvey({MakeTest(DRY, "PILE")});
    CompleteCurrentTest(DRY);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_STREQ(Row(2).acID, "");
}

TEST_F(SurveyStore, AFreeSurveyFillsAnInsertedRowAtTheCursorWithANewId)
{
    // Row 2 is a planned row with values that a free survey does not keep: its ID, location and
    // member size all give way to those of the logged test.
    FillSurvey({MakeTest(DRY, "B10"), MakeTest(NR, "X", "L", 2, 500, FMD_TEST_FLAG__USER_INSERTED),
                MakeTest(DRY, "B12")});
    SURVEYS_InsertCursor_SetPosition(2);
    CompleteCurrentTest(FL, 300, 1);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    // The new ID follows the last row and not the row above: B12 gives B13, where B10 would have
    // given B11.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"B10", "B13", "B12"}));
    FMDTestRecord row = Row(2);
    EXPECT_EQ(+row.iResult, FL);
    EXPECT_STREQ(row.acLocation, "");
    EXPECT_EQ(+row.uiMemberSize, 300u);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
}

TEST_F(SurveyStore, AFixedWorkPackageIsFilledInOrderAndThenEnds)
{
    FillSurvey({MakeTest(NR, "P1", "Leg A", 0, 1000), MakeTest(NR, "P2", "Leg B", 1, 1100),
                MakeTest(NR, "P3", "Leg C", 2, 1200)},
               SURVEY_TYPE__WORKPACKAGE_FIXED);
    SURVEYS_InsertCursor_SetPosition(1);
    for (int row = 1; row <= 3; row++) {
        // Size 77 and member type 4 differ from all planned points, so they would show if the
        // test's own values were stored.
        CompleteCurrentTest(DRY, 77, 4);
        ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0) << row;
        FMDTestRecord t = Row(row);
        EXPECT_EQ(+t.iResult, DRY);
        EXPECT_EQ(std::string(t.acID), "P" + std::to_string(row));
        EXPECT_EQ(+t.iMemberType, row - 1) << "the planned point's member type";
        // The planned sizes are 1000, 1100 and 1200, so row 1 gives 900 + 100 = 1000.
        EXPECT_EQ(+t.uiMemberSize, 900u + 100u * (unsigned)row);
        // Each logging moves the cursor to the next planned row; after row 3 there is none, and it
        // becomes 0.
        EXPECT_EQ(*SURVEYS_InsertCursor_Get(), row < 3 ? row + 1 : 0);
    }
    EXPECT_STREQ(Row(1).acLocation, "Leg A");
    EXPECT_EQ(+SURVEY_Get()->iEndOfWorkPackage, 1);
    CompleteCurrentTest(DRY);
    // In a fixed package a cursor of 0 at the end means full, so a complete test is refused and
    // nothing is appended.
    EXPECT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 1);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 3);
}

TEST_F(SurveyStore, AnExtendableWorkPackageAppendsOnceItsPointsAreDone)
{
    FillSurvey({MakeTest(NR, "W1"), MakeTest(DRY, "W2"), MakeTest(FL, "W3"), MakeTest(NR, "W4"),
                MakeTest(NR, "W5")},
               SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    SURVEYS_InsertCursor_SetPosition(1);
    // The cursor after each logging: from row 1 it skips the tested rows 2 and 3 to 4, then goes
    // to 5, then to 0 when no planned row is left.
    const int cursors[] = {4, 5, 0};
    for (int cursor : cursors) {
        CompleteCurrentTest(DRY);
        ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
        EXPECT_EQ(*SURVEYS_InsertCursor_Get(), cursor);
    }
    // The end mark is set here too, but it does not stop an extendable package from taking another
    // test.
    EXPECT_EQ(+SURVEY_Get()->iEndOfWorkPackage, 1);
    CompleteCurrentTest(DRY);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0) << "an extendable package takes more";
    EXPECT_EQ(Ids(), (std::vector<std::string>{"W1", "W2", "W3", "W4", "W5", "W6"}));
    // An appended test has no planned point behind it, so it is numbered on from W5 and has no
    // location.
    EXPECT_STREQ(Row(6).acLocation, "");
}

TEST_F(SurveyStore, ObstructingAnotherRowKeepsTheCursorOnTheLastRow)
{
    FillSurvey({MakeTest(DRY, "E1"), MakeTest(NR, "E2"), MakeTest(NR, "E3")},
               SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    // The cursor is on a row other than the one marked obstructed, so any move would show.
    SURVEYS_InsertCursor_SetPosition(3);
    EXPECT_EQ(SURVEYS_LogAsObstructed(2), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 3);
    FMDTestRecord t = Row(2);
    EXPECT_EQ(+t.iResult, OB);
    // MakeTest leaves the time at 0, so a non-zero time was stamped by the call.
    EXPECT_NE(+t.uiTestTime, 0u);
    // The row does not get the logged mark that a normal logging would give it.
    EXPECT_EQ(+t.uiFlags, 0u) << "no flag changes";
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
}

TEST_F(SurveyStore, ClearingRefusedLeavesTheRow)
{
    FillSurvey({MakeTest(DRY, "C1", "Loc", 3, 640)});
    EXPECT_EQ(SURVEYS_ClearTestResults(2), FMD_ERR__LIST_EMPTY) << "past the end";
    EXPECT_EQ(+Row(1).iResult, DRY);
}

// ---- row actions ----

TEST_F(SurveyStore, ViewingShowsOnlyTestedRows)
{
    FMDTestRecord bad = MakeTest(DRY);
    bad.iSize = 0;
    FillSurvey({MakeTest(NR), MakeTest(OB), MakeTest(DRY), bad});
    // A Not Run or obstructed row also returns 0, so the code does not say whether results were
    // shown. Row 5 is past the end and reports the same size error as the damaged row 4, while 0
    // and below are refused as an empty list.
    const struct { int row, code; } cases[] = {
        {1, 0}, {2, 0}, {3, 0}, {4, FMD_ERR__RECORD_SIZE}, {5, FMD_ERR__RECORD_SIZE},
        {0, FMD_ERR__LIST_EMPTY}, {-2, FMD_ERR__LIST_EMPTY},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SURVEYS_ViewTestResults(c.row), c.code) << c.row;
    // The viewing mark must not be written back to the stored row, or it would stay there after
    // the view is closed.
    EXPECT_FALSE(Row(3).uiFlags & FMD_TEST_FLAG__VIEWING_LOGGED) << "the list keeps its record";
}

TEST_F(SurveyStore, EditSetupOffersTheFieldsByTypeAndResult)
{
    // The wanted flags are new test, location, ID, member type and member size. Member type is
    // open in every case, and size only while the row is Not Run. Location and ID are open in a
    // free survey while Not Run, but in a work package only for rows the user inserted, tested or
    // not: type 2 flooded and inserted gives 0, 1, 1, 1, 0.
    const struct { int type; int result; uint32_t flags; std::vector<int> want; } cases[] = {
        {0, NR, 0, {0, 1, 1, 1, 1}},
        {0, DRY, 0, {0, 0, 0, 1, 0}},
        {1, NR, FMD_TEST_FLAG__USER_INSERTED, {0, 1, 1, 1, 1}},
        {2, FL, FMD_TEST_FLAG__USER_INSERTED, {0, 1, 1, 1, 0}},
        {1, NR, 0, {0, 0, 0, 1, 1}},
        {2, OB, 0, {0, 0, 0, 1, 0}},
    };
    for (const auto &c : cases) {
        SURVEYS_Init();
        FillSurvey({MakeTest(c.result, "R1", "", 0, 0, c.flags)}, c.type);
        Views().setupAnswer = 1;
        // The dialog's refusal comes back as the action's own result, so the flags can be checked
        // without changing the row.
        EXPECT_EQ(SURVEYS_EditTestSetup(1), 1);
        EXPECT_EQ(Views().setupFlags, c.want) << "type " << c.type << " result " << c.result;
    }
}

TEST_F(SurveyStore, EditSetupAcceptedStoresTheRowAndPutsTheCursorOnIt)
{
    FillSurvey({MakeTest(DRY, "R1"), MakeTest(DRY, "R2")});
    Views().setupAnswer = 0;
    Views().setupEdit = [](FMDTestRecord *t) { t->iMemberType = 4; };
    EXPECT_EQ(SURVEYS_EditTestSetup(2), 0);
    EXPECT_EQ(+Row(2).iMemberType, 4);
    // The cursor goes to the edited row even though that row already holds a result, so a test
    // logged next would go into it.
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);

    SURVEY_Get()->iSurveyType = 3;
    EXPECT_EQ(SURVEYS_EditTestSetup(1), 1) << "unknown survey type";
    // The type is still unknown here, yet the missing row gives the size error, so the record is
    // checked before the type.
    EXPECT_EQ(SURVEYS_EditTestSetup(3), FMD_ERR__RECORD_SIZE);
}

TEST_F(SurveyStore, EditResultsNeedsATestedRow)
{
    FillSurvey({MakeTest(NR, "R1"), MakeTest(DRY, "R2")});
    EXPECT_EQ(SURVEYS_EditTestResults(1), FMD_ERR__LIST_EMPTY);
    Views().logAnswer = 0;
    Views().logEdit = [](FMDTestRecord *t) { t->dWallThickness = 11.5; };
    EXPECT_EQ(SURVEYS_EditTestResults(2), 0);
    EXPECT_EQ(+Row(2).dWallThickness, 11.5);
    // Just one entry: the refused call on the Not Run row never opened the dialog.
    EXPECT_EQ(Views().logEditFlags, std::vector<int>{1});
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
}

TEST_F(SurveyStore, InsertingABlankTestAddsANotRunRowAfterTheRow)
{
    FillSurvey({MakeTest(DRY, "R1"), MakeTest(DRY, "R2")}, SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    Views().setupAnswer = 0;
    Views().setupEdit = [](FMDTestRecord *t) {
        std::snprintf(t->acID, sizeof t->acID, "NEW");
        std::snprintf(t->acLocation, sizeof t->acLocation, "Brace");
        // The hook also changes the notes and the result, to show that only the ID, location,
        // member type and member size are taken from the dialog.
        std::snprintf(t->acNotes, sizeof t->acNotes, "not kept");
        t->iMemberType = 2;
        t->uiMemberSize = 812;
        t->iResult = DRY;
    };
    EXPECT_EQ(SURVEYS_InsertBlankTest(1), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"R1", "NEW", "R2"}));
    FMDTestRecord t = Row(2);
    EXPECT_EQ(+t.iResult, NR);
    // Exactly this flag: it is what later opens the row's location and ID for editing in a work
    // package.
    EXPECT_EQ(+t.uiFlags, (uint32_t)FMD_TEST_FLAG__USER_INSERTED);
    EXPECT_STREQ(t.acLocation, "Brace");
    EXPECT_STREQ(t.acNotes, "");
    EXPECT_EQ(+t.iMemberType, 2);
    EXPECT_EQ(+t.uiMemberSize, 812u);
    EXPECT_EQ(Views().setupFlags, (std::vector<int>{1, 1, 1, 1, 1}));
    // The new row is to be filled next, so the cursor goes to it.
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
    EXPECT_EQ(SURVEYS_InsertBlankTest(4), FMD_ERR__LIST_EMPTY);
    // Row 3 exists, so here it is the refused dialog that stops the insertion, and the count stays
    // at 3.
    Views().setupAnswer = 1;
    EXPECT_EQ(SURVEYS_InsertBlankTest(3), 1);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 3);
}

// A row action's dialog processes events, so a test can be logged while it
// is up: into the same row (the cursor stays on an edited row) the logged
// test must survive; anywhere else, the last row's action included, the
// action goes ahead.
TEST_F(SurveyStore, RowActionsLeaveARowThatATestWasLoggedIntoWhileTheirDialogWasUp)
{
    enum Action { SETUP, RESULTS, CLEAR, REMOVE };
    const struct {
        Action action;
        const char *name;
        int row;        // the row acted on, of three
        int loggedInto; // cursor of the test logged meanwhile: a row, or 0 appended
    } cases[] = {
        {SETUP, "edit set-up", 1, 1},   {SETUP, "edit set-up", 1, 0},   {RESULTS, "edit results", 1, 1},
        {RESULTS, "edit results", 1, 0}, {CLEAR, "clear", 1, 1},        {CLEAR, "clear", 1, 0},
        {REMOVE, "delete", 1, 1},       {REMOVE, "delete", 1, 0},
        // The last row, while the test goes into the first.
        {SETUP, "edit set-up", 3, 1},   {RESULTS, "edit results", 3, 1}, {CLEAR, "clear", 3, 1},
        {REMOVE, "delete", 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on row " + std::to_string(c.row) +
                     (c.loggedInto == c.row ? ", logged into the row"
                      : c.loggedInto   ? ", logged into row " + std::to_string(c.loggedInto)
                                       : ", logged at the end"));
        SURVEYS_Init();
        FillSurvey({MakeTest(DRY, "R1"), MakeTest(DRY, "R2"), MakeTest(DRY, "R3")}, SURVEY_TYPE__WORKPACKAGE_FIXED);
        auto logMeanwhile = [&] {
            // The cursor decides where the test lands: on a row it overwrites that row, at 0 it is
            // appended.
            SURVEYS_InsertCursor_SetPosition(c.loggedInto);
            FMDTestRecord t = MakeTest(FL, "LOGGED");
            // The other rows have a time of 0, so this one marks the logged test wherever it ends
            // up.
            t.uiTestTime = 12345;
            SURVEYS_AddTestToSurvey(&t);
        };
        support::PopupRecorder popups(1); // the confirmations: the first button
        popups.onPopup([&](const support::RecordedPopup &p) {
            // The message that reports a changed row is a pop-up as well, and must not log a
            // second time.
            if (p.kind == UI_POPUP_GENERIC)
                logMeanwhile();
        });
        Views().setupAnswer = Views().logAnswer = 0;
        Views().setupEdit = [&](FMDTestRecord *t) {
            // Logging comes before the edit, so the stored row has already changed when the dialog
            // returns its answer.
            logMeanwhile();
            t->iMemberType = 4;
        };
        Views().logEdit = [&](FMDTestRecord *t) {
            logMeanwhile();
            t->dWallThickness = 9.5;
        };
        int result = c.action == SETUP     ? SURVEYS_EditTestSetup(c.row)
                     : c.action == RESULTS ? SURVEYS_EditTestResults(c.row)
                     : c.action == CLEAR   ? SURVEYS_ClearTestResults(c.row)
                                           : SURVEYS_DeleteTestResults(c.row);
        // After a deletion this is the row that moved up, or an all-zero record if the last row
        // went; the delete case therefore checks the IDs.
        FMDTestRecord acted = Row(c.row);
        if (c.loggedInto == c.row) {
            EXPECT_EQ(result, FMD_ERR__CANCELLED);
            EXPECT_EQ(+acted.iResult, FL) << "the logged test is kept";
            EXPECT_EQ(+acted.uiTestTime, 12345u);
            EXPECT_EQ(SURVEYS_NumberOfTestResults(), 3);
            ASSERT_GE(popups.count(), 1u);
            // The user has to be told why the accepted change was dropped, so the last pop-up must
            // be the message with the row number.
            EXPECT_EQ(popups.last().kind, UI_POPUP_MESSAGE);
            EXPECT_EQ(popups.last().message, "Test Results number " + std::to_string(c.row) +
                                                 " changed while the dialog was open.\r\rThe row has been left as it is.");
            continue;
        }
        EXPECT_EQ(result, 0);
        // An appended test is found at the end, counted after the action: deleting row 1 of three
        // while one is appended leaves 3 + 1 - 1 = 3 rows, with the logged test in row 3.
        int logged = c.loggedInto ? c.loggedInto : SURVEYS_NumberOfTestResults();
        EXPECT_EQ(Row(logged).uiTestTime, 12345u) << "the logged test is there";
        switch (c.action) {
        case SETUP: EXPECT_EQ(+acted.iMemberType, 4); break;
        case RESULTS: EXPECT_EQ(+acted.dWallThickness, 9.5); break;
        case CLEAR: EXPECT_EQ(+acted.iResult, NR); break;
        case REMOVE:
            EXPECT_EQ(Ids(), c.loggedInto ? (std::vector<std::string>{"LOGGED", "R2"})
                                          : (std::vector<std::string>{"R2", "R3", "LOGGED"}));
            break;
        }
        // When the action goes ahead, no message may claim that the row was changed.
        for (const auto &p : popups.all())
            EXPECT_NE(p.kind, UI_POPUP_MESSAGE) << p.message;
    }
}

TEST_F(SurveyStore, SetNextTestTakesOnlyNotRunRows)
{
    FillSurvey({MakeTest(DRY), MakeTest(NR)});
    // A tested row is turned down without an error code, so only the unmoved cursor shows it.
    EXPECT_EQ(SURVEYS_SetNextTestInsertCursor(1), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
    EXPECT_EQ(SURVEYS_SetNextTestInsertCursor(2), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
    EXPECT_EQ(SURVEYS_SetNextTestInsertCursor(3), FMD_ERR__RECORD_SIZE);
    // Choosing the next row is not a change to the survey, so it does not count as unsaved.
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
    SURVEY_Get()->iSurveyType = 5;
    // Row 2 was accepted above, so it is the unknown survey type that has it refused here.
    EXPECT_EQ(SURVEYS_SetNextTestInsertCursor(2), FMD_ERR__LIST_EMPTY);
}

TEST_F(SurveyStore, ObstructingARowOfBadSizeIsADataError)
{
    FillSurvey({MakeTest(NR)});
    // There is no row 2. Marking it obstructed gives a data error, where viewing or editing a
    // missing row gives the size error.
    EXPECT_EQ(SURVEYS_LogAsObstructed(2), FMD_ERR__DATA);
    EXPECT_EQ(SURVEYS_LogAsObstructed(0), FMD_ERR__LIST_EMPTY);
}

TEST_F(SurveyStore, AnInsertCursorOutsideTheListAppendsRatherThanLosesTheTest)
{
    FillSurvey({MakeTest(DRY, "T1")});
    // The cursor points at row 9 of a list with one row. The test must still be stored, as row 2,
    // and the call must report success.
    SURVEYS_InsertCursor_SetPosition(9);
    FMDTestRecord t = MakeTest(FL, "T2");
    EXPECT_EQ(SURVEYS_AddTestToSurvey(&t), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"T1", "T2"}));
}

} // namespace
