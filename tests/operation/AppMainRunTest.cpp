/*
 * Runs the program from start-up to shutdown inside the test process. MAIN_Run does not return
 * until the program ends, so each test sets up a Qt timer beforehand and acts from its callback
 * while the main loop is running. The callbacks leave what they saw in locals captured by
 * reference, and the checks follow once MAIN_Run has returned. The callback must also bring about
 * the exit, through the menu or by setting giExitApp.
 */
#include "operation/AppMain.h"

#include "link/RxMessageQueue.h"
#include "operation/AppSettings.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/UserFolderSandbox.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <string.h>
#include <string>

namespace {

// Popups are answered here because nobody is there to click. A generic popup gets 2, other kinds
// get 0, and the text buffer is left unwritten.
int answerEverything(const UIPopupRequest *request, char *, size_t, void *)
{
    return request->kind == UI_POPUP_GENERIC ? 2 : 0;
}

std::string lineAfterStamp(const std::string &line)
{
    // The stamp's own colons have no spaces around them, so the first " : " ends it. "> 07/16/19
    // 10:00:00 : ShutdownApp" gives "ShutdownApp", and a later " : " stays in the text.
    size_t at = line.find(" : ");
    return at == std::string::npos ? line : line.substr(at + 3);
}

std::vector<std::string> logLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0, end;
    // Only text closed by CR LF counts as a line: "a\r\nb" yields just "a".
    while ((end = text.find("\r\n", at)) != std::string::npos) {
        lines.push_back(lineAfterStamp(text.substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

} // namespace

// The whole program's life: start-up, the main loop, File > Exit, shutdown.
TEST(AppMainRun, StartsShowsItsWindowAndExitsFromTheFileMenu)
{
    support::UserFolderSandbox sandbox;
    PANELS_RegisterAll();
    UI_SetPopupResponder(answerEverything, nullptr);
    char *argv[] = {const_cast<char *>("orvfmd"), const_cast<char *>("expert"), nullptr};
    MAIN_ParseCommandLine(2, argv);

    std::string title;
    int visible = 0, statusPanel = 0;
    // Counted before the run because other tests may have left widgets behind; the last check
    // compares against this number, not zero.
    const int windowsBefore = (int)QApplication::topLevelWidgets().size();
    QTimer::singleShot(300, [&] {
        // The global is 0 again after shutdown, so the handle is kept here to ask about that panel
        // later.
        statusPanel = ghStatusPanel;
        char buffer[256] = "";
        UI_GetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, buffer, sizeof(buffer));
        title = buffer;
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_VISIBLE, &visible);
        int bar = 0;
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
        if (UI_SimulateMenuItem(bar, MENUBAR_FILE_EXIT) != 0)
            giExitApp = 1; // no menu bar: end the loop anyway, the checks below fail
    });
    EXPECT_EQ(MAIN_Run(), 0);
    UI_SetPopupResponder(nullptr, nullptr);

    EXPECT_NE(title.find("OrvFMD v1.1.17"), std::string::npos) << title;
    EXPECT_EQ(visible, 1);
    std::vector<std::string> lines = logLines(support::readText(sandbox.file("logfile.txt")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "AppStart OrvFMD | v1.1.17 | 16-July-2019 | Expert Mode");
    EXPECT_EQ(lines.back(), "ShutdownApp");
    std::vector<uint8_t> saved = support::readFile(sandbox.file("appdata.dat"));
    ASSERT_EQ(saved.size(), 2279u);
    // The first two bytes hold the file's own size, low byte first: 0xE7 + 0x08 * 256 = 231 + 2048
    // = 2279.
    EXPECT_EQ(saved[0] | saved[1] << 8, 2279);
    EXPECT_EQ(saved[4], 4);
    // The windows it loaded went with it, and are deleted, not only hidden.
    EXPECT_EQ(ghMainPanel, 0);
    EXPECT_EQ(ghStatusPanel, 0);
    ASSERT_GT(statusPanel, 0);
    EXPECT_EQ(UI_GetPanelAttributeInt(statusPanel, UI_ATTR_VISIBLE, &visible), UI_ERR_INVALID_PANEL);
    EXPECT_EQ((int)QApplication::topLevelWidgets().size(), windowsBefore);
}

// The unit's FMD parameters reach the parameters dialog for the whole run:
// start-up installs the receiver, no test does.
TEST(AppMainRun, TheFMDParametersReachTheirDialogFromStartUp)
{
    support::UserFolderSandbox sandbox;
    PANELS_RegisterAll();
    // Removes any receiver set earlier in this process, so the record can reach the dialog only if
    // MAIN_Run installs one.
    RXMSGQUEUES_SetParamsFMDReceiver(nullptr);
    UI_SetPopupResponder(answerEverything, nullptr);
    char *argv[] = {const_cast<char *>("orvfmd"), const_cast<char *>("expert"), nullptr};
    MAIN_ParseCommandLine(2, argv);

    double word8 = -1.0;
    int dimmed = -1;
    int step = 0, ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // At 10 ms a tick this allows about 30 seconds, well beyond the 5 seconds or so that the
        // polling below can take.
        if (++ticks > 3000) { // a guard only: the checks below fail
            giExitApp = 1;
            return;
        }
        // Step 0 repeats until the queue accepts the record, steps 1 to 499 poll the dialog, and
        // 500 closes it and ends the run.
        if (step == 0) {
            ParamsFMDPanel_LoadPanel(); // no link: the request goes nowhere
            ParamsFMDRecord record;
            memset(&record, 0, sizeof(record));
            record.aiWords[8] = 80;
            // As the receive-handler thread would, once the queues exist.
            if (RXMSGQUEUES_WriteParamsFMD(&record) == 0)
                step = 1;
        } else if (step < 500) {
            int panel = ParamsFMDPanel_GetPanelHandle();
            UI_GetCtrlAttributeInt(panel, PARAMSPANEL_BUTTON_SEND, UI_ATTR_DIMMED, &dimmed);
            UI_GetCtrlValDouble(panel, PARAMSPANEL_NUMERIC_PERCENT, &word8);
            // The send button losing its dimming is the sign that the record has arrived; the
            // value was read just before, in the same tick.
            step = dimmed == 0 ? 500 : step + 1;
        } else {
            ParamsFMDPanel_Close();
            giExitApp = 1;
        }
    });
    timer.start(10);
    EXPECT_EQ(MAIN_Run(), 0);
    timer.stop();
    UI_SetPopupResponder(nullptr, nullptr);
    // Both values start at -1, so a run that never polled the dialog fails here too.
    EXPECT_EQ(0, dimmed);
    EXPECT_DOUBLE_EQ(12.5, word8);
}
