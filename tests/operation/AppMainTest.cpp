#include "operation/AppMain.h"

#include "fixtures/AppSettingsImage.h"
#include "link/Connection.h"
#include "link/SerialComsThread.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "support/PtyPort.h"
#include "support/UserFolderSandbox.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Parsed {
    int demo;
    int full;
    std::string startLine;
};

Parsed parse(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    giExitApp = 5;
    giStatusPanelVisible = 5;
    MAIN_ParseCommandLine((int)args.size(), argv.data());
    char line[255];
    MAIN_FormatStartLine(line, sizeof(line));
    EXPECT_EQ(giExitApp, 0);
    EXPECT_EQ(giStatusPanelVisible, 0);
    return {giDemoModeSystem, giFullModeSystem, line};
}

} // namespace

TEST(AppMain, TheFirstArgumentSelectsTheMode)
{
    const std::string base = "AppStart OrvFMD | v1.1.17 | 16-July-2019";
    const struct {
        std::vector<std::string> args;
        int demo;
        int full;
    } cases[] = {
        {{"orvfmd"}, 0, 0},
        {{}, 0, 0},
        {{"orvfmd", "demo"}, 1, 0},
        {{"orvfmd", "demonstration"}, 1, 0},
        {{"orvfmd", "dem"}, 0, 0},
        {{"orvfmd", "Demo"}, 0, 0},
        {{"orvfmd", "full"}, 0, 1},
        {{"orvfmd", "fullscreen"}, 0, 1},
        {{"orvfmd", "expert"}, 0, 1},
        {{"orvfmd", "expertise"}, 0, 1},
        {{"orvfmd", "expe"}, 0, 1},
        {{"orvfmd", "exp"}, 0, 0},
        {{"orvfmd", "EXPERT"}, 0, 0},
        {{"orvfmd", ""}, 0, 0},
        {{"orvfmd", "full", "demo"}, 0, 1},
        {{"orvfmd", "demo", "expert"}, 1, 0},
        {{"orvfmd", "x", "demo"}, 0, 0},
    };
    for (const auto &c : cases) {
        std::string label = c.args.size() > 1 ? c.args[1] : "(none)";
        Parsed p = parse(c.args);
        EXPECT_EQ(p.demo, c.demo) << label;
        EXPECT_EQ(p.full, c.full) << label;
        std::string expected = base + (c.demo ? " | Demo Mode" : "") + (c.full ? " | Expert Mode" : "");
        EXPECT_EQ(p.startLine, expected) << label;
    }
}

TEST(AppMain, TheStartArgumentsGoToTheDebugTrace)
{
    std::string prog = "/opt/orvfmd", mode = "demo";
    char *argv[] = {&prog[0], &mode[0], nullptr};
    std::string trace;
    UTIL_SetDebugTraceSink([](const char *text, void *data) { *(std::string *)data += text; }, &trace);
    MAIN_ParseCommandLine(2, argv);
    UTIL_SetDebugTraceSink(nullptr, nullptr);
    EXPECT_NE(trace.find("Start Args : 2 [0]=/opt/orvfmd, [1]=demo, "), std::string::npos) << trace;
}

TEST(AppMainRun, AMainWindowThatFailsToLoadEndsWithoutLogLinesOrSave)
{
    support::UserFolderSandbox sandbox;
    std::vector<uint8_t> before = fixtures::appSettingsDistinctImage().bytes;
    support::writeFile(sandbox.file("appdata.dat"), before);
    // A panel file without the main window.
    static const UIPanelDef kOnlyStatus[] = {{STATUSPANEL, "Status", -1, -1, 200, 100}};
    UI_RegisterPanelFile("NoMainWindowUI", kOnlyStatus, UI_COUNT(kOnlyStatus));
    MAIN_SetPanelFile("NoMainWindowUI");
    EXPECT_EQ(MAIN_Run(), 0);
    MAIN_SetPanelFile(nullptr);

    EXPECT_LE(ghMainPanel, 0);
    EXPECT_FALSE(support::fileExists(sandbox.file("logfile.txt")));
    EXPECT_EQ(support::readFile(sandbox.file("appdata.dat")), before);
}

TEST(AppMainRun, ShutdownStopsTheLinkThreadsBeforeTheLinkIsVerified)
{
    support::UserFolderSandbox sandbox;
    APPSETTINGS_Init();
    std::string ports = sandbox.file("ports");
    std::filesystem::create_directories(ports);
    RS232_SetPortsFolder(ports.c_str());
    support::PtyPort port;
    ASSERT_TRUE(port.create(ports, 7));

    ASSERT_EQ(CONNECTION_Initialise(), 0);
    SubseaConnectionSettings settings = {7, 115200, 0, 11};
    ASSERT_EQ(CONNECTION_ConnectToGauge(&settings), 0);
    ASSERT_TRUE(SERIALCOMSTHREAD_IsRunning());
    gAppStatus.uiFlags = 0; // connecting: the link check has not passed

    ShutdownApp();
    EXPECT_FALSE(SERIALCOMSTHREAD_IsRunning());
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__DISCONNECTED);
    CONNECTION_DeInitialise();
    RS232_SetPortsFolder(nullptr);
}
