// The whole road against the subsea unit simulator: connect, an FMD test
// with Test Auto Log and Test Auto Save on, and the test in the survey file.
#include "fixtures/SurveyFileImages.h"
#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"
#include "surveys/RecentSurveyList.h"
#include "surveys/Surveys.h"

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sf = surveyfile;

namespace {

// File-wide, because the responder is a plain function and is installed without a context pointer.
// SetUp empties it for each test.
std::vector<std::string> gPopups;

// Answers every pop-up at once so that none waits for an operator. A generic one gets its escape
// button, other kinds get 0, and a text answer is left empty if there is room for one.
int RecordPopup(const UIPopupRequest *request, char *text, size_t size, void *)
{
    gPopups.push_back(std::string(request->title ? request->title : "") + ": " +
                      (request->message ? request->message : ""));
    if (size)
        text[0] = '\0';
    return request->kind == UI_POPUP_GENERIC ? request->escapeButton : 0;
}

using support::WaitForMain;

class SurveyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPopups.clear();
        UI_SetPopupResponder(RecordPopup, nullptr);
        PANELS_RegisterAll();
        // The sandbox is a member and so exists before SetUp runs; the settings are first touched
        // here, with the user folder already redirected.
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL); // its timers drive the states
        ASSERT_GT(ghMainPanel, 0);
        giDemoModeSystem = 1; // the system test counts as valid
        APPLOGIC_Initialise();
        RECENTSURVEYLIST_Initialise();
        // No views are attached, so the survey code runs here without a grid or dialogs of its
        // own.
        SURVEYS_SetViews(nullptr);
        SURVEYS_Init();
        ASSERT_EQ(CONNECTION_Initialise(), 0);
        ASSERT_EQ(RXMSGQUEUES_Create(), 0);
        folder = sandbox.dataHome() + "/surveys";
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The link is closed while the simulator still runs, so the program does not see its
        // partner vanish. The panel goes last because its timers drive the states.
        support::CloseRoadLink();
        sim.stop();
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
        // These globals outlive the fixture and are put back for whatever runs next.
        giDemoModeSystem = 0;
        gAppStatus.uiFlags = 0;
        UI_SetPopupResponder(nullptr, nullptr);
    }

    support::UserFolderSandbox sandbox;
    support::SimProcess sim;
    std::string folder;
};

TEST_F(SurveyEndToEnd, AnAutoLoggedTestIsAutoSavedIntoTheSurveyFile)
{
    // An empty survey with a file, opened as the operator would.
    std::string path = folder + "/jacket.osf";
    sf::Header header = sf::SampleHeader();
    sf::WriteFile(path, sf::SurveyV2(header, {}));
    // The code for an empty survey is the expected result here. The file still becomes the open
    // one, which the next check proves and which the automatic save depends on.
    ASSERT_EQ(SURVEYS_Open(path.c_str()), FMD_ERR__SURVEY_IS_EMPTY);
    ASSERT_EQ(std::string(SURVEYS_GetOpenSurveyFilename()), path);
    // Added to the options already set, so the defaults stay in force. Logging alone would leave
    // the test unsaved, so both are needed.
    gAppSettings.uiOptions |= APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;

    std::string ports = sandbox.dataHome() + "/simports";
    ASSERT_TRUE(support::StartRoadSim(sim, ports, "dry")) << sim.error();

    ASSERT_TRUE(support::ConnectToRoadSim());

    // This starts the test and does not wait for it. The states move on while WaitForMain runs
    // below.
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, nullptr);
    // The count turns 1 before the save is done, so it is not enough alone. The wait also needs
    // the unsaved mark cleared and the file at 2249 + 2839 = 5088 bytes, the header plus one
    // record.
    ASSERT_TRUE(WaitForMain(
        [&] {
            return SURVEYS_NumberOfTestResults() == 1 && SURVEY_Get()->iUnsaved == 0 &&
                   fs::exists(path) && fs::file_size(path) == 5088u;
        },
        15000))
        << "tests " << SURVEYS_NumberOfTestResults() << ", state " << APPLOGIC_GetSystemState();

    sf::Bytes file = sf::ReadFile(path);
    ASSERT_EQ(file.size(), 5088u);
    EXPECT_EQ(sf::GetI32(file, 0), 2);
    EXPECT_EQ(sf::GetI32(file, sf::kNumberOfTests), 1);
    EXPECT_EQ(std::string((const char *)&file[sf::kTitle.offset]), header.title);
    // The first record follows the header directly, and the offsets below count from its start.
    const size_t test = sf::kHeaderV2;
    EXPECT_EQ(sf::GetI32(file, test), 2839);
    EXPECT_EQ(sf::GetI32(file, test + sf::kT2Result), FMD_RESULT__DRY);
    // The survey was empty, so the automatic ID begins with number 1.
    EXPECT_EQ(std::string((const char *)&file[test + sf::kT2Id]), "T1");
    EXPECT_EQ(sf::GetI32(file, test + sf::kT2CyclesReceived), 3);
    uint32_t flags = (uint32_t)sf::GetI32(file, test + sf::kT2Flags);
    EXPECT_TRUE(flags & FMD_TEST_FLAG__COMPLETE);
    EXPECT_TRUE(flags & FMD_TEST_FLAG__LOGGED);
    // Each of the three cycle slots carries its own size word, so a slot that was never written
    // would show here.
    for (size_t slot : {0u, 1u, 2u})
        EXPECT_EQ(sf::GetI32(file, test + sf::kT2Cycles + slot * sf::kCycle), 684);
    // The test in memory must carry the mark as well as the copy in the file.
    EXPECT_TRUE(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED);
    // The first pop-up is read only when the check fails, so an empty list is never asked for its
    // front element.
    EXPECT_TRUE(gPopups.empty()) << gPopups.front();
}

} // namespace
