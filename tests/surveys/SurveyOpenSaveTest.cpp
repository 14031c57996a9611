/*
 * Runs the save, open, new, edit, clear and delete jobs of the survey store, with every question
 * and file dialog answered from a script. Each test queues its answers in the fixture's responder,
 * calls a job, and then checks the survey in memory, the file on disk, the pop-ups that were asked
 * and the new log text. Work that must happen in the middle of a job is started by a zero-delay
 * timer or by a view callback. Expected file sizes come from 2249 bytes for the survey plus 2839
 * for each test, so one test makes 5088.
 */
#include "SurveyTestSupport.h"

#include "fixtures/SurveyFileImages.h"
#include "operation/TextStrings.h"
#include "panels/ReportUI.h"
#include "platform/ui/UI.h"
#include "reports/ReportProgressPanel.h"
#include "surveys/RecentSurveyList.h"

#include <QTimer>
#include <filesystem>

using namespace surveytest;
namespace fs = std::filesystem;
namespace sf = surveyfile;

namespace {

// Gives each test a folder of its own, an empty recent list and a scripted answer to pop-ups. The
// base class is set up first and torn down last, because the fixture's own steps rely on the store
// it prepares.
class SurveyJobs : public SurveyStoreTest {
protected:
    void SetUp() override
    {
        SurveyStoreTest::SetUp();
        folder = fs::path(std::getenv("HOME")) /
                 ("survey-jobs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left, since some tests check that the
        // folder is empty or that a file does not exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
        char recent[RECENTSURVEYLIST_PATH_LEN];
        APPSETTINGS_MakeAppDataFilePath(RECENTSURVEYLIST_FILE_NAME, recent, sizeof recent);
        // The stored list has to go before Initialise runs, or entries of an earlier test would
        // come back and upset the checks on the list's order and length.
        fs::remove(recent);
        RECENTSURVEYLIST_Initialise();
        UI_SetPopupResponder(AnswerFromScript, &responder);
        // Remembers where the log ends now, so that NewLog returns only what the test itself
        // caused.
        logMark = LogText().size();
    }
    void TearDown() override
    {
        // The responder is a member of this object, so it is taken out of use before the object is
        // destroyed.
        UI_SetPopupResponder(nullptr, nullptr);
        fs::remove_all(folder);
        SurveyStoreTest::TearDown();
    }
    std::string Path(const char *name) const { return (folder / name).string(); }
    std::string NewLog() const { return LogText().substr(logMark); }
    // The recent list keeps the newest file first, so entry 0 shows whether a save or an open has
    // just recorded its path.
    std::string Recent0() const { return RECENTSURVEYLIST_GetList()->aacPath[0]; }
    std::vector<AskedPopup> Asked(int kind) const { return responder.ofKind(kind); }
    // A saved survey on disk and open, with tests tests.
    std::string SavedSurvey(const char *name, int tests)
    {
        std::vector<FMDTestRecord> list;
        for (int i = 0; i < tests; i++)
            list.push_back(MakeTest(FMD_RESULT__DRY, ("S" + std::to_string(i + 1)).c_str(), "", 0, 0,
                                    FMD_TEST_FLAG__LOGGED | FMD_TEST_FLAG__COMPLETE));
        FillSurvey(list);
        std::string path = Path(name);
        // Queues the answer to the file dialog that Save As is about to show.
        responder.files.push_back(path);
        EXPECT_EQ(SURVEYS_FromMenu_SaveAs(), 0);
        EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
        // Forgets the dialog used here, so a test can count its own pop-ups from zero.
        responder.asked.clear();
        return path;
    }

    // Holds the queued file names and button numbers, and records each pop-up in asked. An empty
    // file queue makes the file dialog come back cancelled.
    PopupScript responder;
    fs::path folder;
    size_t logMark = 0;
};

TEST_F(SurveyJobs, SavingANewSurveyAsksForAFileInTheLastFolder)
{
    std::string earlier = Path("earlier.osf");
    // The file itself is never created. Only its folder matters, as the place where the save
    // dialog starts.
    RECENTSURVEYLIST_AddSurveyToList(earlier.c_str());
    FillSurvey({MakeTest(FMD_RESULT__DRY, "T1")});
    SURVEY_Get()->iUnsaved = 1;

    // Cancelling is no error: the call returns 0, and the checks below show that the path, the
    // unsaved mark and the folder are as before.
    EXPECT_EQ(SURVEYS_FromMenu_Save(), 0); // the dialog is cancelled
    ASSERT_EQ(responder.asked.size(), 1u) << "only the file dialog";
    const AskedPopup &dialog = responder.asked[0];
    EXPECT_EQ(dialog.kind, UI_POPUP_FILE_SELECT);
    EXPECT_EQ(dialog.title, "Save Survey File");
    EXPECT_EQ(dialog.directory, folder.string());
    EXPECT_EQ(dialog.fileSpec, "*.osf");
    EXPECT_EQ(dialog.fileButton, UI_FILE_BUTTON_SAVE);
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    // An iterator equal to the end iterator means that the folder holds no entry.
    EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), true) << "nothing written";

    std::string chosen = Path("first");
    responder.files.push_back(chosen);
    EXPECT_EQ(SURVEYS_FromMenu_Save(), 0);
    std::string path = chosen + ".osf";
    EXPECT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), path) << "the extension is added";
    EXPECT_STREQ(SURVEY_Get()->acFilename, "first.osf");
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
    EXPECT_EQ(fs::file_size(path), 2249u + 2839u);
    EXPECT_EQ(Recent0(), path);
    EXPECT_TRUE(Asked(UI_POPUP_MESSAGE).empty());
    EXPECT_NE(NewLog().find("SURVEYS_Save :: Survey Saved Ok (" + path + ")"), std::string::npos);

    // Saved again at once: no dialog.
    responder.asked.clear();
    // The survey now has a path, so Save writes straight to it.
    EXPECT_EQ(SURVEYS_FromMenu_Save(), 0);
    EXPECT_TRUE(responder.asked.empty());
}

TEST_F(SurveyJobs, SaveAsKeepsAnyCaseOfTheExtensionAndAddsItOtherwise)
{
    // The last four characters are compared without regard to case. The name osf has no dot and
    // a.os is one letter short, so both get the extension added; other.txt keeps its own ending
    // and gets .osf after it.
    const struct { const char *chosen, *saved; } cases[] = {
        {"upper.OSF", "upper.OSF"}, {"mixed.OsF", "mixed.OsF"}, {"plain.osf", "plain.osf"},
        {"other.txt", "other.txt.osf"}, {"osf", "osf.osf"}, {"a.os", "a.os.osf"},
    };
    for (const auto &c : cases) {
        responder.files.push_back(Path(c.chosen));
        EXPECT_EQ(SURVEYS_FromMenu_SaveAs(), 0);
        EXPECT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), Path(c.saved)) << c.chosen;
        EXPECT_TRUE(fs::exists(Path(c.saved))) << c.chosen;
    }
}

TEST_F(SurveyJobs, ASaveThatCannotCreateItsFileSaysSo)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY)});
    SURVEY_Get()->iUnsaved = 1;
    // The parent folder does not exist, so the file cannot be created.
    responder.files.push_back((folder / "missing" / "s.osf").string());
    SURVEYS_FromMenu_SaveAs();
    std::vector<AskedPopup> messages = Asked(UI_POPUP_MESSAGE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "OrvFMD");
    EXPECT_EQ(messages[0].message, "Failed to Save Survey\r\r[File Open Error]");
    // The survey stays marked as unsaved and the path stays out of the recent list, since nothing
    // reached the disk.
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 0);
    EXPECT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), (folder / "missing" / "s.osf").string())
        << "a failed Save As keeps its new path";
    EXPECT_NE(NewLog().find("SURVEYS_Save :: Survey Save Failed ("), std::string::npos);
}

TEST_F(SurveyJobs, ACancelledSaveIsReportedAndKeepsTheOldFile)
{
    std::string path = SavedSurvey("cancel.osf", 1);
    // Keeps the bytes of the earlier file, which a cancelled save must leave exactly as they were.
    sf::Bytes old = sf::ReadFile(path);
    std::vector<FMDTestRecord> more(70, MakeTest(FMD_RESULT__FLOODED, "M"));
    FillSurvey(more);
    SURVEY_Get()->iUnsaved = 1;
    // Cancel is pressed while the job writes (from its thread, as the report
    // pop-up's button would be).
    SurveyViews views = {nullptr, nullptr, nullptr, nullptr, nullptr, [](int show, int, int value) {
                             if (show && value == 1)
                                 cbReportProgressControls(0, PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
                         }};
    SURVEYS_SetViews(&views);
    EXPECT_EQ(SURVEYS_Save(path.c_str()), FMD_ERR__CANCELLED);
    EXPECT_TRUE(sf::ReadFile(path) == old);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    std::vector<AskedPopup> messages = Asked(UI_POPUP_MESSAGE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Failed to Save Survey\r\r[Cancelled]");
}

TEST_F(SurveyJobs, TheSaveWritesTheSurveyAsItWasWhenTheSaveBegan)
{
    std::string path = SavedSurvey("copy.osf", 60);
    bool logged = false;
    // A zero-delay timer fires once the save lets events run, which is after the copy of the
    // survey was taken.
    QTimer::singleShot(0, [&logged] {
        // The operator logs a test while the job writes.
        CompleteCurrentTest(FMD_RESULT__DRY);
        logged = SURVEYS_LogCurrentTestIntoSurvey(0) == 0;
    });
    SURVEY_Get()->iUnsaved = 1;
    EXPECT_EQ(SURVEYS_Save(path.c_str()), 0);
    ASSERT_TRUE(logged);
    // The file has the 60 tests of the copy, 2249 + 60 x 2839 = 172589 bytes, while the survey in
    // memory has 61. Clearing the unsaved mark here would lose the new test without a question.
    EXPECT_EQ(fs::file_size(path), 2249u + 60u * 2839u) << "the copy taken when the save began";
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 61);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1) << "the new test is not in the file";
}

TEST_F(SurveyJobs, AnotherSaveOrOpenDuringASaveIsRefusedSilently)
{
    std::string path = SavedSurvey("busy.osf", 60);
    // The start value -1 differs from both answers, so a timer that never fired cannot pass as a
    // refusal, which is 1.
    int nestedSave = -1, nestedOpen = -1;
    QTimer::singleShot(0, [&] {
        nestedSave = SURVEYS_Save(path.c_str());
        nestedOpen = SURVEYS_Open(path.c_str());
    });
    // The outer save must still succeed: the refused calls may not disturb the job in progress or
    // show a message.
    EXPECT_EQ(SURVEYS_Save(path.c_str()), 0);
    EXPECT_EQ(nestedSave, 1);
    EXPECT_EQ(nestedOpen, 1);
    EXPECT_TRUE(responder.asked.empty());
}

TEST_F(SurveyJobs, AutoSaveAfterLoggingWritesTheTest)
{
    // The survey is saved without tests, so the file has just its 2249 bytes and the growth to
    // 5088 is the one logged test.
    std::string path = SavedSurvey("auto.osf", 0);
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    CompleteCurrentTest(FMD_RESULT__FLOODED);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_EQ(fs::file_size(path), 5088u);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);

    // With Auto Save off the test is logged in memory only: the file keeps its size and the survey
    // is marked as unsaved.
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG;
    CompleteCurrentTest(FMD_RESULT__DRY);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_EQ(fs::file_size(path), 5088u) << "Auto Save off";
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
}

TEST_F(SurveyJobs, AnOpenedSurveyReadsBackAsSaved)
{
    std::string path = SavedSurvey("round.osf", 3);
    sf::Bytes saved = sf::ReadFile(path);
    // Empties the store first, so the IDs checked below can only have come from the file.
    SURVEYS_Init();
    EXPECT_EQ(SURVEYS_Open(path.c_str()), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_STREQ(SURVEY_Get()->acFilename, "round.osf");
    EXPECT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), path);
    EXPECT_EQ(Recent0(), path);
    EXPECT_TRUE(responder.asked.empty());
    EXPECT_NE(NewLog().find("SURVEYS_Open :: Survey Opened Ok (" + path + ")"), std::string::npos);

    EXPECT_EQ(SURVEYS_Save(path.c_str()), 0);
    // Compares the whole file, so a field that is lost or changed on the way through memory shows
    // up even if no test reads it.
    EXPECT_TRUE(sf::ReadFile(path) == saved) << "open and save change no byte";
}

TEST_F(SurveyJobs, OpeningAWorkPackagePlacesTheCursorAndSwitchesAutoLogOff)
{
    sf::Header h = sf::SampleHeader();
    h.surveyType = SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    std::vector<sf::Test> tests = {sf::SampleTest(2), sf::SampleTest(3), sf::SampleTest(4)};
    // Only the middle test is still to be run, so the cursor has to go to row 2.
    tests[1].result = FMD_RESULT__NOT_RUN;
    std::string path = Path("package.osf");
    sf::WriteFile(path, sf::SurveyV2(h, tests));
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG;
    EXPECT_EQ(SURVEYS_Open(path.c_str()), 0);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
    // Auto Log was on before the open, so finding the bit clear shows that opening the work
    // package switched it off.
    EXPECT_EQ(+gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG, 0u);
}

TEST_F(SurveyJobs, AFileOfAnUnknownVersionFailsToOpenAndIsNeverWrittenOver)
{
    sf::Bytes bytes = sf::SurveyV2(sf::SampleHeader(), {sf::SampleTest(1)});
    // The version is the first integer of the file. Only that number changes, so the rest is still
    // a well-formed survey.
    sf::PutI32(bytes, 0, 3);
    std::string path = Path("v3.osf");
    sf::WriteFile(path, bytes);
    EXPECT_EQ(SURVEYS_Open(path.c_str()), FMD_ERR__SURVEY_VERSION);
    std::vector<AskedPopup> messages = Asked(UI_POPUP_MESSAGE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Failed to Open Survey\r\r[Survey Version Error]");
    // The file's name is kept for display, but the full path is cleared. The path is what Save and
    // Auto Save write to, so they cannot reach this file.
    EXPECT_STREQ(SURVEY_Get()->acFilename, "v3.osf");
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 0);
    EXPECT_NE(NewLog().find("SURVEYS_Open :: Survey Opened Failed (" + path + ")"), std::string::npos);

    // Auto Save has no file to write; Save asks for one.
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    CompleteCurrentTest(FMD_RESULT__DRY);
    // Logging itself succeeds even though Auto Save is on and has no path to write to.
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    responder.asked.clear();
    SURVEYS_FromMenu_Save();
    ASSERT_EQ(responder.asked.size(), 1u);
    EXPECT_EQ(responder.asked[0].kind, UI_POPUP_FILE_SELECT);
    // After an Auto Save chance and a Save from the menu, the file still holds the bytes it began
    // with.
    EXPECT_TRUE(sf::ReadFile(path) == bytes);
}

TEST_F(SurveyJobs, AFileWhoseHeaderAnnouncesNoTestsOpensWithItsDetails)
{
    std::string path = Path("none.osf");
    // The last argument replaces the count in the header, so the file contains one test but
    // announces none.
    sf::WriteFile(path, sf::SurveyV2(sf::SampleHeader(), {sf::SampleTest(1)}, 0));
    // This code is not treated as a failure: no message is shown, the details are loaded, and the
    // path is kept and put in the recent list.
    EXPECT_EQ(SURVEYS_Open(path.c_str()), FMD_ERR__SURVEY_IS_EMPTY);
    EXPECT_TRUE(responder.asked.empty()) << "counted as opened";
    EXPECT_STREQ(SURVEY_Get()->acClient, "Client Ltd");
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(Recent0(), path);
    EXPECT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), path);
}

TEST_F(SurveyJobs, ARecentFileThatIsGoneFailsToOpenAndKeepsNoPath)
{
    std::string gone = Path("gone.osf");
    RECENTSURVEYLIST_AddSurveyToList(gone.c_str());
    std::string other = Path("other.osf");
    // Added last, so it stands first in the list. A failed open must not move the missing file
    // above it.
    RECENTSURVEYLIST_AddSurveyToList(other.c_str());
    EXPECT_EQ(SURVEYS_Open(gone.c_str()), FMD_ERR__SURVEY_FILE);
    std::vector<AskedPopup> messages = Asked(UI_POPUP_MESSAGE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Failed to Open Survey\r\r[Survey File Error]");
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
    EXPECT_STREQ(SURVEY_Get()->acFilename, "gone.osf");
    EXPECT_EQ(Recent0(), other) << "the recent list is not reordered";
    EXPECT_FALSE(fs::exists(gone));
}

TEST_F(SurveyJobs, OpenTakesThePathItWasGivenBeforeTheSaveMovesTheRecentList)
{
    SavedSurvey("current.osf", 1);
    sf::Test a = sf::SampleTest(1), b = sf::SampleTest(2);
    a.id = "WANTED";
    b.id = "OTHER";
    std::string wanted = Path("wanted.osf"), other = Path("other.osf");
    sf::WriteFile(wanted, sf::SurveyV2(sf::SampleHeader(), {a}));
    sf::WriteFile(other, sf::SurveyV2(sf::SampleHeader(), {b}));
    RECENTSURVEYLIST_AddSurveyToList(wanted.c_str());
    RECENTSURVEYLIST_AddSurveyToList(other.c_str()); // other, wanted, current
    FillSurvey({MakeTest(FMD_RESULT__DRY, "NEW")});
    SURVEY_Get()->iUnsaved = 1;
    responder.buttons = {1}; // Save: current goes first in the recent list
    // The argument points into the recent list itself. The list is other, wanted, current; the
    // save asked for on the way makes it current, other, wanted. Entry 1 is then other, so the
    // open has to copy the path before it saves.
    EXPECT_EQ(SURVEYS_Open(RECENTSURVEYLIST_GetList()->aacPath[1]), 0);
    EXPECT_STREQ(SURVEY_Get()->acFilename, "wanted.osf");
    EXPECT_EQ(Ids(), std::vector<std::string>{"WANTED"});
}

// Follows the return value through each way the question can end: 1 means the caller may go on
// because the survey is saved, 2 means go on without saving, and 3 means stop.
TEST_F(SurveyJobs, TheUnsavedQuestion)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY)});
    SURVEY_Get()->iUnsaved = 1;
    std::snprintf(SURVEY_Get()->acTitle, sizeof SURVEY_Get()->acTitle, "Jacket 7");

    responder.buttons = {3};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 3);
    std::vector<AskedPopup> asked = Asked(UI_POPUP_GENERIC);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Un-Saved Survey");
    EXPECT_EQ(asked[0].message,
              "Survey 'Jacket 7' is un-saved.\r\rDo you want to save changes made to this survey?\r");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
    EXPECT_EQ(asked[0].enter, 1);
    EXPECT_EQ(asked[0].escape, 3);

    responder.buttons = {2};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 2);

    // Save, with the file dialog cancelled: the caller must not go on.
    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 3);
    // Save into a folder that does not exist: the same.
    responder.buttons = {1};
    responder.files = {(folder / "missing" / "x.osf").string()};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 3);
    // Save that succeeds.
    responder.buttons = {1};
    // No file is queued and none is needed: the path of the failed save is still set, so the save
    // goes straight to the missing folder. Creating the folder is all it takes for the next try to
    // succeed.
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 3) << "the path from the failed save is kept and still fails";
    fs::create_directories(folder / "missing");
    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 1);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
    responder.asked.clear();
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 1);
    EXPECT_TRUE(responder.asked.empty()) << "a saved survey asks nothing";
}

TEST_F(SurveyJobs, ATestLoggedWhileTheAnswerSaveRunsIsNotDropped)
{
    std::string path = SavedSurvey("late.osf", 60);
    SURVEY_Get()->iUnsaved = 1;
    bool logged = false;
    // Fires while the save chosen in the question is running, so the survey gains a test that is
    // not in the copy being written.
    QTimer::singleShot(0, [&logged] {
        CompleteCurrentTest(FMD_RESULT__FLOODED);
        logged = SURVEYS_LogCurrentTestIntoSurvey(0) == 0;
    });
    responder.buttons = {1, 3}; // Save; then, asked again, Cancel
    // The first answer saves 60 tests. The survey is still unsaved afterwards because of the new
    // one, so the question comes again, and Cancel is what the caller gets.
    int answer = SURVEYS_CheckIfUnsaved();
    ASSERT_TRUE(logged);
    EXPECT_EQ(fs::file_size(path), 2249u + 60u * 2839u);
    EXPECT_EQ(answer, 3) << "the survey still holds a test that is in no file";
    EXPECT_EQ(Asked(UI_POPUP_GENERIC).size(), 2u);

    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 1);
    // The second save includes the late test: 2249 + 61 x 2839 = 175428 bytes.
    EXPECT_EQ(fs::file_size(path), 2249u + 61u * 2839u);
}

TEST_F(SurveyJobs, NewKeepsATestLoggedWhileItsDetailsAreEdited)
{
    SavedSurvey("before.osf", 2);
    // The details dialog is modal but events run: Auto Log can log meanwhile.
    Views().detailsEdit = [](SurveyRecord *) {
        CompleteCurrentTest(FMD_RESULT__DRY);
        SURVEYS_LogCurrentTestIntoSurvey(0);
    };
    // An answer of 0 means that the details were accepted, so only the repeated question can stop
    // New here.
    Views().detailsAnswer = 0;
    responder.buttons = {3};
    EXPECT_EQ(SURVEYS_FromMenu_New(), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"S1", "S2", "S3"})) << "asked again, and kept";
    ASSERT_EQ(Asked(UI_POPUP_GENERIC).size(), 1u);
    EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].title, "Un-Saved Survey");

    Views().detailsEdit = nullptr;
    // Nothing is logged during the dialog this time, so one answer is enough.
    responder.buttons = {2};
    EXPECT_EQ(SURVEYS_FromMenu_New(), 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0) << "Don't Save drops it, as asked";
}

TEST_F(SurveyJobs, NewIsStoppedByCancelAndBuildsAFreeSurveyOnceTheDetailsAreAccepted)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY, "K1")});
    SURVEY_Get()->iUnsaved = 1;
    bool detailsShown = false;
    Views().detailsEdit = [&detailsShown](SurveyRecord *) { detailsShown = true; };
    // Cancel has to stop New before the details dialog appears, not just before the survey is
    // emptied.
    responder.buttons = {3};
    EXPECT_EQ(SURVEYS_FromMenu_New(), 0);
    EXPECT_FALSE(detailsShown);
    EXPECT_EQ(Ids(), std::vector<std::string>{"K1"});

    std::string path = Path("kept.osf");
    // SURVEYS_GetOpenSurveyFilename returns the store's own buffer, so the test can plant a path
    // there and check at the end that New clears it. A path left over would send the new survey's
    // first save into the old file.
    snprintf(SURVEYS_GetOpenSurveyFilename(), SURVEY_PATH_LEN, "%s", path.c_str());
    SurveyRecord offered;
    Views().detailsEdit = [&offered](SurveyRecord *h) {
        // Copies the details before changing the title, which separates what New proposes from
        // what the operator accepts.
        offered = *h;
        std::snprintf(h->acTitle, sizeof h->acTitle, "Platform B");
    };
    Views().detailsAnswer = 0;
    responder.buttons = {2};
    EXPECT_EQ(SURVEYS_FromMenu_New(), 0);
    EXPECT_STREQ(offered.acTitle, "FMD Survey");
    char today[64];
    time_t now = time(nullptr);
    strftime(today, sizeof today, "%d-%b-%Y", localtime(&now));
    EXPECT_STREQ(offered.acStartDate, today);
    EXPECT_STREQ(SURVEY_Get()->acTitle, "Platform B");
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(+SURVEY_Get()->iSurveyType, 0);
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
}

TEST_F(SurveyJobs, OpenAsksAgainAfterDontSave)
{
    std::string path = SavedSurvey("again.osf", 1);
    FillSurvey({MakeTest(FMD_RESULT__FLOODED)});
    SURVEY_Get()->iUnsaved = 1;
    // Two answers are needed because the menu command asks and then SURVEYS_Open asks again. After
    // Don't Save the survey is still marked as unsaved, so the second check finds the same state.
    responder.buttons = {2, 2};
    responder.files = {path};
    EXPECT_EQ(SURVEYS_FromMenu_Open(), 0);
    std::vector<AskedPopup> questions = Asked(UI_POPUP_GENERIC);
    EXPECT_EQ(questions.size(), 2u);
    std::vector<AskedPopup> dialogs = Asked(UI_POPUP_FILE_SELECT);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Open Survey File");
    EXPECT_EQ(dialogs[0].fileButton, UI_FILE_BUTTON_LOAD);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 1);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
}

TEST_F(SurveyJobs, EditDetailsRewritesTheInfoLineAndMarksAChangeUnsaved)
{
    // Accepted without a change: nothing to save.
    Views().detailsAnswer = 0;
    // The counter goes up each time the info line is rewritten. The test asks only for an
    // increase, so it does not depend on how many times one edit does it.
    int before = Views().info;
    EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0);
    EXPECT_GT(Views().info, before);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);

    // Typed details would be lost on exit without the question.
    Views().detailsEdit = [](SurveyRecord *s) { std::snprintf(s->acTitle, sizeof s->acTitle, "Renamed"); };
    before = Views().info;
    EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0);
    EXPECT_STREQ(SURVEY_Get()->acTitle, "Renamed");
    EXPECT_GT(Views().info, before);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    // No button is queued, so the question is answered as if by Esc, which is Cancel.
    EXPECT_EQ(SURVEYS_CheckIfUnsaved(), 3) << "asked, and Esc keeps it";

    // Cancelled: not marked.
    SURVEY_Get()->iUnsaved = 0;
    Views().detailsEdit = nullptr;
    // An answer other than 0 means that the dialog was cancelled.
    Views().detailsAnswer = 1;
    EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);

    // The fixed / extendable switch is a change as well.
    SURVEY_Get()->iSurveyType = SURVEY_TYPE__WORKPACKAGE_FIXED;
    Views().detailsAnswer = 0;
    Views().detailsEdit = [](SurveyRecord *s) { s->iSurveyType = SURVEY_TYPE__WORKPACKAGE_EXTENDABLE; };
    EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
}

TEST_F(SurveyJobs, DetailsCannotBeEditedOnTheSurveyAnOpenIsReplacing)
{
    std::string path = Path("opening.osf");
    sf::WriteFile(path, sf::SurveyV2(sf::SampleHeader(), {sf::SampleTest(1)}));
    bool shown = false;
    Views().detailsAnswer = 0;
    Views().detailsEdit = [&shown](SurveyRecord *s) {
        shown = true;
        std::snprintf(s->acTitle, sizeof s->acTitle, "Typed while opening");
    };
    // Fires while the open is running, when the survey in memory is only the empty one that the
    // file's contents will replace.
    QTimer::singleShot(0, [] { SURVEYS_FromMenu_EditDetails(); });
    EXPECT_EQ(SURVEYS_Open(path.c_str()), 0);
    EXPECT_FALSE(shown) << "what the operator typed would vanish with the empty survey";
    EXPECT_EQ(std::string(SURVEY_Get()->acTitle), sf::SampleHeader().title);

    // The same call without an open in progress does show the dialog, so the refusal above came
    // from the open and not from the test's set-up.
    EXPECT_EQ(SURVEYS_FromMenu_EditDetails(), 0);
    EXPECT_TRUE(shown) << "once open, the details are the file's survey's";
}

TEST_F(SurveyJobs, ClearAndDeleteAskFirst)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY, "D1", "Leg 1", 3, 610), MakeTest(FMD_RESULT__FLOODED, "D2", "Leg 2")});
    // Position 0 means that no row holds the cursor, so the cursor found on row 1 after the clear
    // was put there by the clear.
    SURVEYS_InsertCursor_SetPosition(0);
    responder.buttons = {2};
    // Cancelling a clear returns this code, while cancelling a delete further down returns 0. The
    // unchanged row is what shows that nothing was cleared.
    EXPECT_EQ(SURVEYS_ClearTestResults(1), FMD_ERR__LIST_EMPTY);
    std::vector<AskedPopup> asked = Asked(UI_POPUP_GENERIC);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Clear Test Results");
    EXPECT_EQ(asked[0].message, "Confirm Clear of Test Results number 1\r\rLocation = Leg 1\rID = D1\r");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"__Clear", "__Cancel", ""}));
    // The first button is the active control, Esc answers Cancel, Enter nothing.
    EXPECT_EQ(asked[0].active, 1);
    EXPECT_EQ(asked[0].escape, 2);
    EXPECT_EQ(asked[0].enter, 0);
    EXPECT_EQ(+Row(1).iResult, FMD_RESULT__DRY);

    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_ClearTestResults(1), 0);
    // Clearing drops the result and the flags but keeps what describes the test: location, ID,
    // member type and size. The same test can then be run again without typing its details.
    FMDTestRecord cleared = Row(1);
    EXPECT_EQ(+cleared.iResult, FMD_RESULT__NOT_RUN);
    EXPECT_STREQ(cleared.acLocation, "Leg 1");
    EXPECT_STREQ(cleared.acID, "D1");
    EXPECT_EQ(+cleared.iMemberType, 3);
    EXPECT_EQ(+cleared.uiMemberSize, 610u);
    EXPECT_EQ(+cleared.uiFlags, 0u);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 1);
    CompleteCurrentTest(FMD_RESULT__FLOODED);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_EQ(+Row(1).iResult, FMD_RESULT__FLOODED) << "the next test replaces the cleared row";

    responder.asked.clear();
    responder.buttons = {2};
    EXPECT_EQ(SURVEYS_DeleteTestResults(2), 0);
    // Still two rows: the test logged after the clear replaced row 1 and was not added at the end.
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 2);
    asked = Asked(UI_POPUP_GENERIC);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Delete Test Results");
    EXPECT_EQ(asked[0].message, "Confirm Delete of Test Results number 2\r\rLocation = Leg 2\rID = D2\r");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"__Delete", "__Cancel", ""}));
    EXPECT_EQ(asked[0].active, 1);
    EXPECT_EQ(asked[0].escape, 2);
    EXPECT_EQ(asked[0].enter, 0);
    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_DeleteTestResults(2), 0);
    // The remaining row is the one logged after the clear. It took the ID that follows D2 and not
    // the D1 of the row it replaced.
    EXPECT_EQ(Ids(), std::vector<std::string>{"D3"});
}

TEST_F(SurveyJobs, DeletingARowAboveTheCursorSearchesFromTheOldCursorNumber)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY, "R1"), MakeTest(FMD_RESULT__NOT_RUN, "R2"),
                MakeTest(FMD_RESULT__NOT_RUN, "R3"), MakeTest(FMD_RESULT__NOT_RUN, "R4")},
               SURVEY_TYPE__WORKPACKAGE_FIXED);
    // The cursor is a row number and not tied to a test. Deleting row 1 moves R3 to row 2 and R4
    // to row 3, and the search for the next Not Run test starts at the old number 3, so it stops
    // on R4.
    SURVEYS_InsertCursor_SetPosition(3); // on R3
    responder.buttons = {1};
    EXPECT_EQ(SURVEYS_DeleteTestResults(1), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"R2", "R3", "R4"}));
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 3) << "now on R4: R2 above is not found";
}

} // namespace
