// The soak: the whole program (its main loop, link, state machine and survey
// store) runs FMD tests against the subsea unit simulator with Test Auto Log
// and Test Auto Save on, while the simulator injects at random wrong CRCs,
// wrong lengths, unknown codes, dropped replies and silences of 6 s and 13 s.
// A driver plays the operator from a timer of the main loop: it connects
// whenever the program waits for a connection, sets up the member when asked,
// presses Start FMD Test whenever the program is ready, names the survey file
// once, and ends the program after the number of completed tests asked for.
//
// At the end: the survey file holds every completed test exactly once and in
// order, and reads and saves back to the same bytes; every disconnection was
// followed by a reconnection; no test stayed in Testing past its watchdog.
//
//   ORVFMD_SOAK_TESTS   completed tests to run (default 50, the CI run)
//   ORVFMD_SOAK_SEED    fault seed (default: from the clock; printed, to replay a run)
//   ORVFMD_SOAK_FAULTS  simulator options that change the fault mix, e.g.
//                       "--fault-silence13 0.01 --fault-crc 0"
//   ORVFMD_SOAK_SCREENSHOT  a PNG of the main window as the soak ends (under
//                       a display, for looking at the program after the run)
// scripts/soak runs it with these.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/FolderKit.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIMenus.h"
#include "platform/ui/UISimulate.h"
#include "surveys/Surveys.h"
#include "support/SimProcess.h"
#include "support/UserFolderSandbox.h"

namespace fs = std::filesystem;

namespace {

// The fault mix: chances per frame (CRC, length), per STATUS (unknown code,
// silences; the unit sends ten STATUS a second) and per command that expects
// a reply (dropped). About one silence of each length every minute.
const std::vector<std::string> kFaults = {"--fault-crc", "0.01", "--fault-length", "0.005", "--fault-unknown",
                                          "0.01", "--fault-drop", "0.1", "--fault-silence6", "0.003",
                                          "--fault-silence13", "0.003"};

// A test stays in Testing at most its 10 s watchdog and a little more.
const double kStuckSeconds = 20.0;

int EnvInt(const char *name, int otherwise)
{
    const char *v = getenv(name);
    return v && *v ? atoi(v) : otherwise;
}

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What tells one test from another: when it began and its three A-scans.
struct TestKey {
    uint32_t time = 0;
    uint64_t scans = 0;
    bool operator==(const TestKey &o) const { return time == o.time && scans == o.scans; }
    bool operator<(const TestKey &o) const { return time != o.time ? time < o.time : scans < o.scans; }
};

TestKey KeyOf(const FMDTestRecord &t)
{
    TestKey k;
    k.time = t.uiTestTime;
    uint64_t h = 1469598103934665603ull;
    for (int c = 0; c < FMD_TEST_CYCLES; c++)
        for (int s = 0; s < FMD_ASCAN_SAMPLES; s++)
            h = (h ^ t.asCycles[c].aucAScan[s]) * 1099511628211ull;
    k.scans = h;
    return k;
}

struct Soak {
    int target = 50;
    std::string surveyPath;
    double startedAt = 0, deadline = 0;

    // What the program did, seen by the driver and the link's event sink.
    int started = 0, completed = 0, aborted = 0;
    int disconnects = 0, reconnects = 0, connectPresses = 0;
    int unsavedQuestions = 0;
    std::vector<TestKey> completedTests;
    double longestTesting = 0;
    bool timedOut = false;

    // The driver's own state.
    int depth = 0; // actions running (a dialog or a save may wait inside one)
    int previousState = -1;
    int completedAtStart = 0;
    double testingSince = -1, lastConnect = -100, lastStart = -100, readySince = -1;
    bool connected = false, awaitingReconnect = false, setupFilled = false, savedAs = false, exitAsked = false;
    std::vector<std::string> popups;
};

Soak *gSoak = nullptr;

// Sees every event the link hands to the state machine: a final cycle that
// reaches it while a test runs completes that test, which Auto Log then logs.
int ObserveLinkEvent(int event, const void *record)
{
    bool finishes = false;
    FMDTestRecord expected;
    if (event == APPLOGIC_EVENT__RX_FMDTEST_RESULTS && record &&
        APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_TESTING) {
        FMDCycleResult cycle;
        memcpy(&cycle, record, sizeof cycle);
        uint32_t status = cycle.uiCycleStatus;
        int16_t slot = cycle.iCycleNumber;
        if ((status & CYCLE_STATUS__FINAL) && slot >= 0 && slot < FMD_TEST_CYCLES) {
            finishes = true;
            expected = *FMDTEST_Get();
            expected.asCycles[slot] = cycle;
        }
    }
    // Counted before it is handed on: Auto Save waits inside the call, and
    // the driver goes on meanwhile.
    if (finishes && gSoak) {
        gSoak->completed++;
        gSoak->completedTests.push_back(KeyOf(expected));
        if (gSoak->completed % 50 == 0) {
            printf("soak: %d of %d tests completed, %.0f s\n", gSoak->completed, gSoak->target,
                   Now() - gSoak->startedAt);
            fflush(stdout);
        }
    }
    return APPLOGIC_EventUpdate(event, record);
}

int Respond(const UIPopupRequest *r, char *textOut, size_t textOutSize, void *)
{
    if (textOut && textOutSize)
        textOut[0] = '\0';
    if (gSoak)
        gSoak->popups.push_back(std::string(r->title ? r->title : "") + ": " + (r->message ? r->message : ""));
    if (r->kind == UI_POPUP_FILE_SELECT) {
        if (!gSoak || gSoak->surveyPath.empty())
            return UI_POPUP_CANCELLED;
        snprintf(textOut, textOutSize, "%s", gSoak->surveyPath.c_str());
        return UI_POPUP_SELECTED;
    }
    if (r->kind == UI_POPUP_GENERIC && gSoak && r->title && strcmp(r->title, "Un-Saved Survey") == 0)
        gSoak->unsavedQuestions++;
    return r->kind == UI_POPUP_MESSAGE ? 0 : 1; // OK; the first button (Save, Yes)
}

int MenuBar()
{
    int bar = 0;
    if (ghMainPanel > 0)
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    return bar;
}

// Runs the action from a timer of its own, so that a dialog it opens leaves
// the driver's timer free to go on inside the dialog's loop.
void Later(std::function<void()> action)
{
    QTimer::singleShot(0, [action] {
        gSoak->depth++;
        action();
        gSoak->depth--;
    });
}

bool SurveyHasFile()
{
    const char *name = SURVEYS_GetOpenSurveyFilename();
    return name && *name;
}

int SurveyTests()
{
    SurveyRecord *s = SURVEY_Get();
    return s ? LIST_NumItems(s->hTestList) : 0;
}

void SaveScreenshot()
{
    const char *path = getenv("ORVFMD_SOAK_SCREENSHOT");
    if (!path || !*path)
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("OrvFMD")))
            w->grab().save(QString::fromUtf8(path), "PNG");
}

void EndDialogs()
{
    int setup = TestSetupPanel_GetPanelHandle();
    if (setup > 0)
        UI_SimulatePanelClose(setup);
}

void Tick()
{
    Soak &s = *gSoak;
    double now = Now();
    int state = APPLOGIC_GetSystemState();

    // What happened since the last look.
    if (state == FMD_SYSTEM_STATE__FMDTEST_TESTING) {
        if (s.previousState != FMD_SYSTEM_STATE__FMDTEST_TESTING) {
            s.started++;
            s.completedAtStart = s.completed;
            s.testingSince = now;
        }
        if (now - s.testingSince > s.longestTesting)
            s.longestTesting = now - s.testingSince;
    } else if (s.previousState == FMD_SYSTEM_STATE__FMDTEST_TESTING && s.completed == s.completedAtStart) {
        s.aborted++;
    }
    if (state >= FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS)
        s.connected = true;
    if (s.connected && state <= FMD_SYSTEM_STATE__WAITING_CONNECTION) {
        s.connected = false;
        // A link lost again before the program was ready (a silence that
        // began right after the link check) is the same outage.
        if (!s.awaitingReconnect)
            s.disconnects++;
        s.awaitingReconnect = true;
    }
    if (s.awaitingReconnect && state == FMD_SYSTEM_STATE__FMDTEST_READY) {
        s.awaitingReconnect = false;
        s.reconnects++;
    }
    s.previousState = state;
    if (state != FMD_SYSTEM_STATE__FMDTEST_READY)
        s.readySince = -1;

    if (now > s.deadline && !s.timedOut) {
        s.timedOut = true;
        EndDialogs();
        giExitApp = 1;
        return;
    }

    // The member set-up dialog, also while the action that opened it waits.
    int setup = TestSetupPanel_GetPanelHandle();
    if (setup <= 0)
        s.setupFilled = false;
    else if (!s.setupFilled) {
        s.setupFilled = true;
        Later([] {
            int p = TestSetupPanel_GetPanelHandle();
            if (p <= 0)
                return;
            UI_SimulateClick(p, TESTSETUPPANEL_RADIO_MM);
            UI_SimulateTyping(p, TESTSETUPPANEL_NUMERIC_DIAMETER, "762");
            UI_SetCtrlValInt(p, TESTSETUPPANEL_RING_MEMBER_TYPE, MEMBER_TYPE__VERTICAL);
            UI_SimulateCommit(p, TESTSETUPPANEL_RING_MEMBER_TYPE);
            UI_SimulateClick(p, TESTSETUPPANEL_BUTTON_OK);
        });
    }
    if (s.depth > 0 || setup > 0)
        return;

    if (s.completed >= s.target && state == FMD_SYSTEM_STATE__FMDTEST_READY) {
        // A moment of quiet first: the last test's Auto Save and display.
        if (s.readySince < 0)
            s.readySince = now;
        if (!s.exitAsked && now - s.readySince > 1.0) {
            s.exitAsked = true;
            SaveScreenshot();
            Later([] { UI_SimulateMenuItem(MenuBar(), MENUBAR_FILE_EXIT); });
        }
        return;
    }
    if (state == FMD_SYSTEM_STATE__WAITING_CONNECTION && now - s.lastConnect > 1.0) {
        s.lastConnect = now;
        s.connectPresses++;
        Later([] { UI_SimulateMenuItem(MenuBar(), MENUBAR_CONNECT_CONNECT); });
    } else if (state == FMD_SYSTEM_STATE__FMDTEST_READY) {
        if (!s.savedAs && SurveyTests() > 0 && !SurveyHasFile()) {
            s.savedAs = true;
            Later([] { UI_SimulateMenuItem(MenuBar(), MENUBAR_FILE_SAVEAS); });
        } else if (!(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET)) {
            Later([] { UI_SimulateMenuItem(MenuBar(), MENUBAR_TESTSETUP_FMD); });
        } else if (now - s.lastStart > 0.3) {
            s.lastStart = now;
            Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); });
        }
    }
}

// Counts of the simulator's "fault <kind>" remarks.
std::map<std::string, int> InjectedFaults(const std::string &log)
{
    std::map<std::string, int> counts = {{"crc", 0},      {"length", 0},   {"unknown", 0},
                                         {"drop", 0},     {"silence6", 0}, {"silence13", 0}};
    for (size_t at = log.find(" fault "); at != std::string::npos; at = log.find(" fault ", at + 1)) {
        size_t end = log.find('\n', at);
        std::string kind = log.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
        counts[kind]++;
    }
    return counts;
}

std::vector<FMDTestRecord> SurveyFileTests(const std::string &path)
{
    // The program has ended: the store reads on its own, without the window.
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    if (!SURVEY_Get())
        SURVEYS_Init();
    std::vector<FMDTestRecord> tests;
    SurveyRecord header;
    if (SURVEYS_ReadFromFile(path.c_str()) == 0)
        SURVEYS_CopyOpenSurvey(&header, &tests);
    return tests;
}

} // namespace

TEST(Soak, FMDTestsUnderLinkFaultsAreAllLoggedOnceAndSaved)
{
    Soak soak;
    soak.target = EnvInt("ORVFMD_SOAK_TESTS", 50);
    unsigned seed = (unsigned)EnvInt("ORVFMD_SOAK_SEED", (int)(time(nullptr) & 0x7FFFFFFF));
    // Generous: the tests, each silence and its reconnection, a loaded machine.
    soak.deadline = Now() + 240.0 + 15.0 * soak.target;
    soak.startedAt = Now();
    gSoak = &soak;

    support::UserFolderSandbox folder;
    std::string surveys = folder.dataHome() + "/surveys";
    fs::create_directories(surveys);
    soak.surveyPath = surveys + "/soak.osf";

    support::SimProcess sim;
    std::vector<std::string> options = {"--calibrated", "--scenario", "dry", "--cycle-ms", "200",
                                        "--fault-seed", std::to_string(seed)};
    options.insert(options.end(), kFaults.begin(), kFaults.end());
    if (const char *mix = getenv("ORVFMD_SOAK_FAULTS")) {
        std::string word;
        for (const char *c = mix;; c++) {
            if (*c == ' ' || *c == '\0') {
                if (!word.empty())
                    options.push_back(word);
                word.clear();
                if (!*c)
                    break;
            } else {
                word += *c;
            }
        }
    }
    ASSERT_TRUE(sim.start(options)) << sim.error();

    // Stored before the program starts: Auto Log and Auto Save on, the port
    // to connect to, and a system test passed on this unit a minute ago.
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    APPSETTINGS_LoadSettings();
    gAppSettings.uiOptions |= APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    APPSETTINGS_SetSubseaConnectionSettings(sim.com(), 115200, 11);
    ASSERT_EQ(0, APPSETTINGS_SaveApplicationSettings());
    SYSTEMTEST_ClearSystemTestResults();
    SystemTestResultsMessage passed;
    memset(&passed, 0, sizeof passed);
    passed.iSize = 740;
    passed.iSerialNumber = 12345;
    passed.iResultCode = 3;
    passed.iPotDiameter = 325;
    ASSERT_EQ(0, SYSTEMTEST_AddSysTestResults(&passed));

    UI_SetPopupResponder(Respond, nullptr);
    CONNECTION_SetAppEventSink(ObserveLinkEvent);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [] { Tick(); });
    driver.start(20);

    char program[] = "orvfmd";
    char *argv[] = {program, nullptr};
    MAIN_ParseCommandLine(1, argv);
    PANELS_RegisterAll();
    EXPECT_EQ(0, MAIN_Run());

    driver.stop();
    CONNECTION_SetAppEventSink(nullptr);
    UI_SetPopupResponder(nullptr, nullptr);
    double wall = Now() - soak.startedAt;
    sim.stop();
    std::map<std::string, int> faults = InjectedFaults(support::readText(sim.logPath()));

    // The survey file against the tests the state machine completed.
    std::vector<FMDTestRecord> inFile = SurveyFileTests(soak.surveyPath);
    std::vector<TestKey> logged;
    for (const FMDTestRecord &t : inFile)
        logged.push_back(KeyOf(t));
    std::map<TestKey, int> seen;
    int duplicated = 0, lost = 0;
    for (const TestKey &k : logged)
        if (seen[k]++ > 0)
            duplicated++;
    for (const TestKey &k : soak.completedTests)
        if (seen.find(k) == seen.end())
            lost++;

    // Read and saved again (under the same file name elsewhere), the file
    // comes out the same, byte for byte.
    std::string again = folder.dataHome() + "/again";
    fs::create_directories(again);
    std::string resaved = again + "/soak.osf";
    ASSERT_EQ(0, SURVEYS_WriteToFile(resaved.c_str()));
    bool reopensIdentical = support::readFile(resaved) == support::readFile(soak.surveyPath);

    printf("SOAK | seed %u | tests started %d | completed %d | aborted %d | logged %zu | lost %d | duplicated %d | "
           "disconnections %d | reconnects %d | faults crc %d, length %d, unknown %d, drop %d, silence6 %d, "
           "silence13 %d | longest in Testing %.1f s | unsaved at exit %d | wall %.0f s | goal: 0 lost, 0 duplicated, "
           "reopens identical (%s)\n",
           seed, soak.started, soak.completed, soak.aborted, logged.size(), lost, duplicated, soak.disconnects,
           soak.reconnects, faults["crc"], faults["length"], faults["unknown"], faults["drop"], faults["silence6"],
           faults["silence13"], soak.longestTesting, soak.unsavedQuestions, wall,
           !lost && !duplicated && reopensIdentical ? "met" : "NOT met");
    if (::testing::Test::HasFailure() || lost || duplicated || soak.timedOut || soak.unsavedQuestions) {
        for (const std::string &p : soak.popups)
            printf("pop-up %s\n", p.c_str());
        // The survey store's side of the story.
        std::string log = support::readText(folder.file("logfile.txt"));
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find('\n', at);
            std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.find("SURVEYS_") != std::string::npos && line.find("WriteToFile ::") == std::string::npos)
                printf("log %s\n", line.c_str());
            at = end == std::string::npos ? log.size() : end + 1;
        }
    }

    EXPECT_FALSE(soak.timedOut) << "the soak did not finish in time";
    EXPECT_GE(soak.completed, soak.target);
    EXPECT_EQ(soak.completedTests, logged) << "the survey file is not the completed tests in order";
    EXPECT_EQ(0, lost);
    EXPECT_EQ(0, duplicated);
    EXPECT_TRUE(reopensIdentical);
    EXPECT_EQ(soak.disconnects, soak.reconnects) << "a disconnection was not followed by a reconnection";
    EXPECT_LT(soak.longestTesting, kStuckSeconds) << "a test stayed in Testing";
    gSoak = nullptr;
}
