/*
 * Checks how the program reads its command line, starts, shuts down and treats the C locale. The
 * functions under test work through process-wide state: the mode and exit globals, the panel file,
 * the ports folder, the trace sink and the locale. Tests that redirect one of the last four set it
 * back at their end, so that later tests in the same process are not affected. The last test
 * starts the program as a separate process, and judges it by its log file alone.
 */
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

#include "operation/AppLog.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Parsed {
    int demo;
    int full;
    std::string startLine;
};

// Takes the arguments by value because argv needs pointers to writable characters, which stay
// valid only while these strings do. An empty list gives an argc of 0 with argv[0] null.
Parsed parse(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // Starting from 5 shows that parsing itself resets both globals to 0.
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

// Only the argument after the program name counts, and it is matched by its beginning, case
// included. "demonstration" begins with "demo" and selects demo mode, while "dem" is too short.
// For expert mode four letters are enough: "expe" matches and "exp" does not.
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
    // The lambda captures nothing so that it can serve as a plain function pointer; the string
    // travels through the data argument. Appending keeps the text whole if it arrives in several
    // pieces.
    UTIL_SetDebugTraceSink([](const char *text, void *data) { *(std::string *)data += text; }, &trace);
    MAIN_ParseCommandLine(2, argv);
    UTIL_SetDebugTraceSink(nullptr, nullptr);
    EXPECT_NE(trace.find("Start Args : 2 [0]=/opt/orvfmd, [1]=demo, "), std::string::npos) << trace;
}

TEST(AppMainRun, AMainWindowThatFailsToLoadEndsWithoutLogLinesOrSave)
{
    support::UserFolderSandbox sandbox;
    // The file is filled with a known image first, so a save during the failed start would show up
    // as changed bytes.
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
    // The pseudo-terminal plays the serial port. Its number 7 is the one the connection settings
    // below ask for.
    support::PtyPort port;
    ASSERT_TRUE(port.create(ports, 7));

    ASSERT_EQ(CONNECTION_Initialise(), 0);
    SubseaConnectionSettings settings = {7, 115200, 0, 11};
    ASSERT_EQ(CONNECTION_ConnectToGauge(&settings), 0);
    // Without a running thread at this point, the check after ShutdownApp would pass without
    // proving anything.
    ASSERT_TRUE(SERIALCOMSTHREAD_IsRunning());
    gAppStatus.uiFlags = 0; // connecting: the link check has not passed

    ShutdownApp();
    EXPECT_FALSE(SERIALCOMSTHREAD_IsRunning());
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__DISCONNECTED);
    CONNECTION_DeInitialise();
    RS232_SetPortsFolder(nullptr);
}

namespace {

// A German locale for the C library, compiled into a temporary folder once
// (LOCPATH points there), so no system locale needs to be installed. Empty
// when it cannot be made.
const std::string &GermanLocaleFolder()
{
    // Static, so the folder lasts until the process ends and both locale tests can use the one
    // compiled locale.
    static QTemporaryDir folder;
    static std::string made;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered as well and localedef is not started
        // again.
        tried = true;
        // The folder carries the locale's name because setlocale looks for that name under
        // LOCPATH.
        QString target = folder.path() + QStringLiteral("/de_DE.UTF-8");
        if (folder.isValid() &&
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), target}) == 0)
            made = folder.path().toStdString();
    }
    return made;
}

// "> mm/dd/yy hh:mm:ss : " as the C locale writes the log's stamp.
const std::regex kCStamp("> [0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} : .*");

} // namespace

// The application object hands the user's locale to the C library; the
// program's texts are written in the C locale whatever it is.
TEST(AppMainLocale, NumbersAndDatesAreWrittenInTheCLocaleUnderAGermanLocale)
{
    const std::string &folder = GermanLocaleFolder();
    if (folder.empty())
        GTEST_SKIP() << "localedef could not make de_DE.UTF-8";
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    setenv("LOCPATH", folder.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char text[64];
    std::snprintf(text, sizeof text, "%1.1f", 177.2);
    // Proves that the decimal comma is really in use; otherwise the checks after MAIN_UseCLocale
    // would pass without it doing anything.
    ASSERT_STREQ(text, "177,2") << "the German locale is not in force";

    MAIN_UseCLocale();
    std::snprintf(text, sizeof text, "%1.1f|%4.2f", 177.2, 3.25);
    EXPECT_STREQ(text, "177.2|3.25");
    std::tm march = {};
    // Years count from 1900 and months from 0, so 119 and 2 mean March 2019.
    march.tm_year = 119;
    march.tm_mon = 2;
    march.tm_mday = 3;
    std::strftime(text, sizeof text, "%d-%b-%y", &march);
    EXPECT_STREQ(text, "03-Mar-19");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8") << "character handling keeps the user's";

    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
}

// The program itself, started under a German locale: its first log line
// carries the C locale's date.
TEST(AppMainLocale, TheProgramLogsInTheCLocaleUnderAGermanLocale)
{
    const std::string &folder = GermanLocaleFolder();
    if (folder.empty())
        GTEST_SKIP() << "localedef could not make de_DE.UTF-8";
    support::UserFolderSandbox sandbox;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOCPATH"), QString::fromStdString(folder));
    // LC_ALL overrides LANG and the other LC_ variables, whatever the test machine has set.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Leads the new process to the sandbox's data folder, so its log appears where the loop below
    // reads it.
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(sandbox.dataHome()));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORVFMD_APP_PATH), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    std::string log;
    double end = UTIL_Timer() + 30.0;
    // Ends when the line appears, after 30 seconds, or when the program has exited.
    // waitForFinished doubles as the pause between reads, at most 50 ms each.
    while (log.find("AppStart") == std::string::npos && UTIL_Timer() < end && program.state() == QProcess::Running) {
        program.waitForFinished(50);
        log = support::readText(sandbox.file("logfile.txt"));
    }
    // The program would otherwise keep running. Waiting afterwards makes sure it has ended before
    // the sandbox is cleaned up.
    program.kill();
    program.waitForFinished(10000);
    ASSERT_NE(log.find("AppStart"), std::string::npos) << log;
    // If the line's CR LF is not written yet, find returns npos and substr takes the whole text,
    // so the stamp can still be checked.
    std::string first = log.substr(0, log.find("\r\n"));
    EXPECT_TRUE(std::regex_match(first, kCStamp)) << first;
}
