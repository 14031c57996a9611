/*
 * Drives the main window's menu bar, window callbacks and title timer without a user, by calling
 * the callbacks directly or through the UI_Simulate functions. The fixture loads a fresh main
 * panel for each test and puts the shared globals (gAppStatus, giExitApp, giFullModeSystem) into a
 * known state. Pop-ups go to a responder that records them and answers at once, so a test sets its
 * preconditions, triggers an action and then compares the recorded texts, the menu attributes or
 * the globals. Files are kept in a sandboxed user folder.
 */
#include "operation/MainMenu.h"

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "operation/MainWindowCallbacks.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/GainSettingsPanel.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"
#include "support/UserFolderSandbox.h"
#include "surveys/RecentSurveyList.h"
#include "surveys/Surveys.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Holds its own copies of the texts, so a record can be compared after the request that carried it
// is gone.
struct Popup {
    int kind;
    std::string title;
    std::string message;
};

struct Responder {
    std::vector<Popup> seen;
    int genericAnswer = 2; // Don't Save
};

// Records the request first and then answers by kind, so cancelled pop-ups are counted too.
// Generic ones get the answer the test chose, confirm and message ones get 0, and other kinds are
// cancelled.
int respond(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *data)
{
    Responder *r = static_cast<Responder *>(data);
    // A null title or message becomes an empty string, because a std::string must not be built
    // from a null pointer.
    r->seen.push_back({request->kind, request->title ? request->title : "",
                       request->message ? request->message : ""});
    if (request->kind == UI_POPUP_GENERIC)
        return r->genericAnswer;
    if (request->kind == UI_POPUP_CONFIRM)
        return 0;
    return request->kind == UI_POPUP_MESSAGE ? 0 : UI_POPUP_CANCELLED;
}

// Flags are packed eight to a byte, lowest bit first: flag 10 lands in byte 10 / 8 = 1 with mask 1
// << 2 = 0x04. The other seven bits of the byte keep their values.
void setStatusFlag(int flag, bool on)
{
    uint8_t &byte = gAppStatus.sStatus.aucStatusFlags[flag / 8];
    if (on)
        byte = (uint8_t)(byte | (1u << (flag % 8)));
    else
        byte = (uint8_t)(byte & ~(1u << (flag % 8)));
}

// The main window of the program with its menu bar and window callbacks.
class MainWindowMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, so whatever an earlier one changed is put back here, before
        // the panel is loaded. The responder goes in last, which means popups.seen holds only what
        // the test itself provokes.
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        std::memset(&gAppStatus, 0, sizeof(gAppStatus));
        giExitApp = 0;
        giFullModeSystem = 0;
        SURVEYS_Init();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ASSERT_GT(ghMainPanel, 0);
        bar = MAINMENU_GetMenuBar();
        ASSERT_GT(bar, 0);
        UI_SetPopupResponder(respond, &popups);
    }
    void TearDown() override
    {
        // The responder points at popups, a member of this fixture, so it has to be removed before
        // the fixture is destroyed.
        UI_SetPopupResponder(nullptr, nullptr);
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
    }
    int dimmed(int item)
    {
        // Starts at -1, which is neither of the expected values 0 and 1, so a read that leaves it
        // unwritten also fails the caller's comparison.
        int value = -1;
        EXPECT_EQ(UI_GetMenuBarAttributeInt(bar, item, UI_ATTR_DIMMED, &value), 0) << item;
        return value;
    }
    int checked(int item)
    {
        int value = -1;
        EXPECT_EQ(UI_GetMenuBarAttributeInt(bar, item, UI_ATTR_CHECKED, &value), 0) << item;
        return value;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so settings and
    // survey initialisation already run inside the sandbox.
    support::UserFolderSandbox sandbox;
    Responder popups;
    int bar = 0;
};

} // namespace

TEST_F(MainWindowMenus, MenuDimmingFollowsModeStoredUnitAndLink)
{
    // -1: the connection state is not reported in that row.
    const struct {
        const char *name;
        int expert;
        int gaugeType;
        int linkState;
        // Expert mode shows only in the last column: the two "unit stored" start-up rows differ in
        // nothing else. Connect is dimmed either because no unit is stored (gauge type 0) or
        // because a link is up, and only the second case also ticks it.
        int connectDimmed, connectChecked, autoDetectDimmed, disconnectDimmed, expertItemsDimmed;
    } cases[] = {
        {"start-up, no unit stored", 0, 0, -1, 1, 0, 0, 1, 1},
        {"start-up, unit stored", 0, 11, -1, 0, 0, 0, 1, 1},
        {"start-up, expert mode", 1, 11, -1, 0, 0, 0, 1, 0},
        {"link verified", 0, 11, 1, 1, 1, 1, 0, 1},
        {"link lost", 0, 11, 0, 0, 0, 0, 1, 1},
        {"expert, link verified", 1, 11, 1, 1, 1, 1, 0, 0},
    };
    // All rows work on the same menu bar. The rows with -1 come first, so their expectations
    // describe a bar that has not yet been told of a link.
    for (const auto &c : cases) {
        giFullModeSystem = (int16_t)c.expert;
        gAppSettings.SubseaConnection.iGaugeType = c.gaugeType;
        MAINMENU_Connect_UpdateVisibility(&gAppSettings);
        MAINMENU_ShowHideMenuItems();
        MAINMENU_UpdateRecentFileList();
        if (c.linkState >= 0) {
            // Reporting 1 first makes the "link lost" row a real change from 1 to 0. For the
            // verified rows it means the same state is reported twice, which must not alter the
            // result.
            MAINMENU_Connect_UpdateConnectionState(1); // a verified link first
            MAINMENU_Connect_UpdateConnectionState(c.linkState);
        }
        EXPECT_EQ(dimmed(MENUBAR_CONNECT_CONNECT), c.connectDimmed) << c.name;
        EXPECT_EQ(checked(MENUBAR_CONNECT_CONNECT), c.connectChecked) << c.name;
        EXPECT_EQ(dimmed(MENUBAR_CONNECT_AUTODETECT), c.autoDetectDimmed) << c.name;
        EXPECT_EQ(dimmed(MENUBAR_CONNECT_DISCONNECT), c.disconnectDimmed) << c.name;
        // The gain table and the FMD parameters only in expert mode.
        for (int item : {MENUBAR_CONFIG_GAINS, MENUBAR_CONFIG_PARAMS})
            EXPECT_EQ(dimmed(item), c.expertItemsDimmed) << c.name;
        // These two stay available in both modes, unlike the expert items above.
        EXPECT_EQ(dimmed(MENUBAR_CONFIG_STATUS), 0) << c.name;
        EXPECT_EQ(dimmed(MENUBAR_CONFIG_SETTINGS), 0) << c.name;
        EXPECT_EQ(dimmed(MENUBAR_FILE_RECENT), 1) << c.name; // no recent survey
        for (int item : {MENUBAR_FILE_NEW, MENUBAR_FILE_OPEN, MENUBAR_FILE_SAVE, MENUBAR_FILE_DETAILS,
                         MENUBAR_FILE_IMPORT, MENUBAR_FILE_EXIT, MENUBAR_VIEW_COLUMNS,
                         MENUBAR_CONFIG_LAST_SYSTEMTEST, MENUBAR_HELP_LOGFILE, MENUBAR_HELP_ABOUT})
            EXPECT_EQ(dimmed(item), 0) << c.name << " item " << item;
    }
}

TEST_F(MainWindowMenus, RefusalsShowTheirTextsTitledWithTheProgramName)
{
    const struct {
        int menu; // 0 Config, 1 Test Setup
        int item;
        // The three system test rows each take away one condition and keep the other two, so each
        // text is tied to a single cause. The communication setup row has all three conditions met
        // and still expects a message.
        bool linkVerified;
        bool calibrated;
        bool probe;
        const char *text;
    } cases[] = {
        {0, MENUBAR_CONFIG_SYSTEMTEST, false, true, true, apcTEXT_MenuConfigMessages[2]},
        {0, MENUBAR_CONFIG_SYSTEMTEST, true, false, true, apcTEXT_MenuConfigMessages[3]},
        {0, MENUBAR_CONFIG_SYSTEMTEST, true, true, false, apcTEXT_MenuConfigMessages[4]},
        {0, MENUBAR_CONFIG_CALIBRATION, false, true, true, apcTEXT_MenuConfigMessages[5]},
        {0, MENUBAR_CONFIG_CALIBRATION, true, false, false, apcTEXT_MenuConfigMessages[6]},
        {0, MENUBAR_CONFIG_STATUS, false, true, true, apcTEXT_MenuConfigMessages[10]},
        {0, MENUBAR_CONFIG_PARAMS, false, true, true, apcTEXT_MenuConfigMessages[2]},
        {0, MENUBAR_CONFIG_COMSETUP, true, true, true, apcTEXT_MenuConfigMessages[8]},
        {1, MENUBAR_TESTSETUP_FMD, false, true, true, apcTEXT_MenuTestMessages[0]},
    };
    for (const auto &c : cases) {
        // Cleared for each row, so the count of one below belongs to this row alone.
        popups.seen.clear();
        // Assigns the whole word, which also drops flags left by the previous row.
        gAppStatus.uiFlags = c.linkVerified ? APP_FLAG__LINK_VERIFIED : 0;
        // The stored flag has the opposite sense to the table column, hence the negation.
        setStatusFlag(STATUS_FLAG__PPS_NOT_CALIBRATED, !c.calibrated);
        setStatusFlag(STATUS_FLAG__PROBE_CONNECTED, c.probe);
        // Calls the callback itself, so the refusal has to come from there and not from a dimmed
        // menu item. The parameters row needs this, since SetUp leaves expert mode off.
        if (c.menu == 0)
            cbMenuConfig(bar, c.item, nullptr, ghMainPanel);
        else
            cbMenuTestSetup(bar, c.item, nullptr, ghMainPanel);
        // Has to be an ASSERT: with no pop-up recorded, seen[0] would read past the end of the
        // vector.
        ASSERT_EQ(popups.seen.size(), 1u) << "item " << c.item;
        EXPECT_EQ(popups.seen[0].kind, UI_POPUP_MESSAGE);
        EXPECT_EQ(popups.seen[0].title, "OrvFMD");
        EXPECT_EQ(popups.seen[0].message, c.text) << "item " << c.item;
    }
}

TEST_F(MainWindowMenus, TestSetupIsRefusedForAWorkPackageSurvey)
{
    // With the link verified, the "no link" refusal, text 0, is out of the way and the survey type
    // decides, giving text 1.
    gAppStatus.uiFlags = APP_FLAG__LINK_VERIFIED;
    for (int type : {SURVEY_TYPE__WORKPACKAGE_FIXED, SURVEY_TYPE__WORKPACKAGE_EXTENDABLE}) {
        SurveyRecord header;
        // Every field other than the type is zero, so nothing else in the header differs between
        // the two rounds.
        std::memset(&header, 0, sizeof(header));
        header.iSurveyType = type;
        ASSERT_EQ(SURVEYS_Create(&header), 0);
        popups.seen.clear();
        cbMenuTestSetup(bar, MENUBAR_TESTSETUP_FMD, nullptr, ghMainPanel);
        ASSERT_EQ(popups.seen.size(), 1u);
        EXPECT_EQ(popups.seen[0].message, apcTEXT_MenuTestMessages[1]);
    }
}

TEST_F(MainWindowMenus, SilentRefusalsShowNothing)
{
    APPLOGIC_Initialise();
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__IDLE_UPDATE, nullptr);
    // Pins the state before the menu call. Without it, the same check afterwards would not show
    // that Connect left the state alone.
    ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    gAppSettings.SubseaConnection.iGaugeType = 3; // another maker's unit
    cbMenuConnect(bar, MENUBAR_CONNECT_CONNECT, nullptr, ghMainPanel);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    cbMenuFile(bar, 99, nullptr, ghMainPanel); // ids outside the table do nothing
    cbMenuConfig(bar, MENUBAR_CONFIG, nullptr, ghMainPanel);
    EXPECT_TRUE(popups.seen.empty());
    EXPECT_EQ(giExitApp, 0);
}

TEST_F(MainWindowMenus, AboutNamesVersionDateAndMode)
{
    cbMenuHelp(bar, MENUBAR_HELP_ABOUT, nullptr, ghMainPanel);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "OrvFMD");
    // Only the end of the message is compared, so the text in front of the version may vary. Lines
    // are separated by a bare carriage return.
    const std::string tail = "\r\r\rVersion : v1.1.17\rDate : 16-July-2019\rMode : Extended 4.5m";
    const std::string &text = popups.seen[0].message;
    // Guards the subtraction below: sizes are unsigned, so a shorter text would wrap to a huge
    // offset and substr would throw.
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(MainWindowMenus, LogFileOpensWithThePathAsOneArgument)
{
    // A stand-in opener that writes the arguments it got, one per line.
    std::string script = sandbox.dataHome() + "/opener.sh";
    std::string out = sandbox.dataHome() + "/opened.txt";
    std::filesystem::create_directories(sandbox.dataHome());
    {
        // The inner block closes the stream, so the script is completely written before it is
        // started. A script still open for writing could be incomplete or refused by the system.
        std::ofstream s(script);
        // The script fills a ".part" file and renames it when done, so the wait loop below, which
        // looks only for the final name, cannot read half an output. The quoted "$@" keeps each
        // argument whole: a path split at a space would come out as two lines.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out << ".part\"\nmv \""
          << out << ".part\" \"" << out << "\"\n";
    }
    // A newly written file has no execute permission, and the opener is started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("ORVFMD_DESKTOP_OPENER", script.c_str(), 1);
    cbMenuHelp(bar, MENUBAR_HELP_LOGFILE, nullptr, ghMainPanel);
    // The opener may still be running when the callback returns, so the result is polled: at most
    // 500 waits of 0.01 s, about 5 s, ending as soon as the file appears.
    for (int i = 0; i < 500 && !support::fileExists(out); i++)
        UTIL_Delay(0.01);
    // The environment belongs to the whole process, so later tests would otherwise inherit this
    // script.
    unsetenv("ORVFMD_DESKTOP_OPENER");
    // Exactly one line holding the full path shows that a single argument arrived.
    EXPECT_EQ(support::readText(out), std::string(APPLOG_GetFilenameIncPath()) + "\n");
}

TEST_F(MainWindowMenus, RecentSurveyItemHasASubmenuOnlyWithEntries)
{
    MAINMENU_UpdateRecentFileList();
    EXPECT_EQ(dimmed(MENUBAR_FILE_RECENT), 1);

    // The list file is laid out as slots of 260 bytes: 2600 bytes make ten, with paths put at
    // offsets 0 and 260. The zero fill ends each path and leaves the remaining slots empty.
    std::vector<uint8_t> recent(2600, 0);
    const std::string first = sandbox.dataHome() + "/one.osf", second = sandbox.dataHome() + "/two.osf";
    std::memcpy(&recent[0], first.data(), first.size());
    std::memcpy(&recent[260], second.data(), second.size());
    support::writeFile(sandbox.file("recent.dat"), recent);
    // Reads the list again, so it has to come after the file is written, and the menu has to be
    // updated after it.
    RECENTSURVEYLIST_Initialise();
    MAINMENU_UpdateRecentFileList();
    EXPECT_EQ(dimmed(MENUBAR_FILE_RECENT), 0);
    MAINMENU_UpdateRecentFileList(); // rebuilt, not added to
    EXPECT_EQ(dimmed(MENUBAR_FILE_RECENT), 0);

    // A path of fewer than five characters does nothing when chosen.
    char tooShort[] = "a.os";
    cbMenuRecentFileSelect(bar, 0, tooShort, ghMainPanel);
    EXPECT_TRUE(popups.seen.empty());
}

TEST_F(MainWindowMenus, ResizingKeepsTheMinimumSize)
{
    // Width and height are limited independently: 699 x 900 becomes 700 x 900, with only the width
    // raised, and 800 x 650 passes unchanged.
    const struct { int width, height, expectWidth, expectHeight; } cases[] = {
        {500, 400, 700, 600}, {699, 900, 700, 900}, {1200, 599, 1200, 600}, {800, 650, 800, 650}};
    for (const auto &c : cases) {
        ASSERT_EQ(UI_SimulatePanelResize(ghMainPanel, c.width, c.height), 0);
        int width = 0, height = 0;
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_WIDTH, &width);
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_HEIGHT, &height);
        EXPECT_EQ(width, c.expectWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.expectHeight) << c.width << "x" << c.height;
        // The layout follows the snapped size: the upper frame spans W - 40.
        int frame = 0;
        UI_GetCtrlAttributeInt(ghMainPanel, MAINPANEL_FRAME_UPPER, UI_ATTR_WIDTH, &frame);
        EXPECT_EQ(frame, c.expectWidth - 40);
    }
}

TEST_F(MainWindowMenus, CloseAndExitAskAboutAnUnsavedSurvey)
{
    FMDTestRecord test;
    SURVEYS_SetDefaultTestValues(&test);
    // Adding a test makes the survey unsaved, without which neither closing nor exiting would have
    // a reason to ask.
    ASSERT_EQ(SURVEYS_AddTestToSurvey(&test), 0); // the survey is now unsaved

    popups.genericAnswer = 3; // Cancel
    UI_SimulatePanelClose(ghMainPanel);
    EXPECT_EQ(giExitApp, 0);
    cbMenuFile(bar, MENUBAR_FILE_EXIT, nullptr, ghMainPanel);
    EXPECT_EQ(giExitApp, 0);
    // One question from the window's close button and one from the Exit item.
    EXPECT_EQ(popups.seen.size(), 2u);

    popups.genericAnswer = 2; // Don't Save
    UI_SimulatePanelClose(ghMainPanel);
    EXPECT_EQ(giExitApp, 1);
    // Cleared between the two ways out, so the Exit item has to set the flag itself.
    giExitApp = 0;
    cbMenuFile(bar, MENUBAR_FILE_EXIT, nullptr, ghMainPanel);
    EXPECT_EQ(giExitApp, 1);
}

TEST_F(MainWindowMenus, StartResetsTheRepeatCounterEvenWhenRefused)
{
    // Member details are marked as set, so that the missing probe is what refuses the start. All
    // status bits are still zero from SetUp.
    gAppStatus.uiFlags = APP_FLAG__MEMBER_DETAILS_SET;
    gAppStatus.uiCompletedTests = 5;
    cbMainPanelControls(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST, UI_EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(gAppStatus.uiCompletedTests, 0u);
    ASSERT_EQ(popups.seen.size(), 1u); // no probe
    EXPECT_EQ(popups.seen[0].message, apcTEXT_StartTestMessages[3]);
    // Set again after the reset above, as a counter already at 0 could not show that a left click
    // leaves it alone.
    gAppStatus.uiCompletedTests = 5;
    cbMainPanelControls(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST, UI_EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_EQ(gAppStatus.uiCompletedTests, 5u); // other events do nothing
}

TEST_F(MainWindowMenus, TheTitleTimerRefreshesTheTitleAndStaysOn)
{
    // Switched off first, so the 1 read back below can only come from the callback.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_TITLEBAR, UI_ATTR_ENABLED, 0);
    cbTitleBarUpdateTimer(ghMainPanel, MAINPANEL_TIMER_TITLEBAR, UI_EVENT_TIMER_TICK, nullptr, 0, 0);
    int enabled = 0;
    UI_GetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_TITLEBAR, UI_ATTR_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    char title[256] = "";
    UI_GetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, title, sizeof(title));
    EXPECT_NE(std::string(title).find("OrvFMD v1.1.17"), std::string::npos) << title;
}

TEST_F(MainWindowMenus, ConfigOpensTheToolWindowsAndTheStatusWindow)
{
    // SetUp loads only the main panel, and the Status item needs this window to exist.
    ghStatusPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, STATUSPANEL);
    ASSERT_GT(ghStatusPanel, 0);
    gAppStatus.uiFlags = APP_FLAG__LINK_VERIFIED;
    giFullModeSystem = 1;
    // Dimming is not recomputed when the mode variable changes, so this call has to follow it.
    // Otherwise the expert items would still be dimmed in the loop.
    MAINMENU_ShowHideMenuItems();
    const struct {
        int item;
        int (*handle)(void);
        void (*close)(void);
    } windows[] = {
        {MENUBAR_CONFIG_GAINS, GainSettingsPanel_GetPanelHandle, GainSettingsPanel_Close},
        {MENUBAR_CONFIG_SETTINGS, SettingsPanel_GetPanelHandle, SettingsPanel_Close},
        {MENUBAR_CONFIG_PARAMS, ParamsFMDPanel_GetPanelHandle, ParamsFMDPanel_Close},
    };
    for (const auto &w : windows) {
        EXPECT_EQ(0, dimmed(w.item)) << w.item;
        // Goes through the menu bar and not straight to a callback, so it also checks that the
        // item is wired to one.
        ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, w.item));
        EXPECT_GT(w.handle(), 0) << w.item;
        w.close();
    }
    EXPECT_EQ(0, dimmed(MENUBAR_CONFIG_STATUS));
    ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, MENUBAR_CONFIG_STATUS));
    EXPECT_EQ(1, giStatusPanelVisible);
    EXPECT_TRUE(popups.seen.empty());
    // SetUp does not reset the status panel handle or its visible flag, so they are put back here
    // for the tests that follow.
    UI_DiscardPanel(ghStatusPanel);
    ghStatusPanel = 0;
    giStatusPanelVisible = 0;
    giFullModeSystem = 0;
}
