// The Config menu's tool windows in the real program, in expert mode,
// against the subsea unit simulator: the status window filled from the
// unit's STATUS, the gain table editor dragged with the mouse on its graph
// (released below the graph), the FMD parameters dialog before and after
// the unit's reply, and the settings dialog in expert and normal mode. A
// picture of each goes to $ORVFMD_SCREENSHOT_DIR when that is set
// (scripts/screenshot-tools sets it and runs this under a virtual X
// display), else into a temporary folder that goes with the test.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <qcustomplot.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/dialogs/GainSettingsPanel.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "support/UserFolderSandbox.h"
#include "ScreenshotSupport.h"

using support::MainMenuBar;

namespace {

const int kSimSerial = 4711;
const int kStepTimeoutMs = 20000;

QCustomPlot *gainGraph()
{
    QWidget *w = screenshot::windowTitled("FMD Gain Table");
    return w ? w->findChild<QCustomPlot *>() : nullptr;
}

QPoint pixelOf(QCustomPlot *plot, double mm, double db)
{
    return QPoint((int)plot->xAxis->coordToPixel(mm), (int)plot->yAxis->coordToPixel(db));
}

// The road, one step per tick of the program's own main loop. Each step
// waits for its condition (with a deadline), then acts once.
struct Driver {
    struct Step {
        const char *name;
        std::function<bool()> ready;
        std::function<void()> action;
    };
    std::vector<Step> steps;
    size_t next = 0;
    QElapsedTimer stepClock;
    std::string failure;
    std::string folder;
    std::vector<std::string> pictures;

    void add(const char *name, std::function<bool()> ready, std::function<void()> action)
    {
        steps.push_back({name, std::move(ready), std::move(action)});
    }
    void picture(const char *window, const std::string &file)
    {
        std::string path = folder + "/" + file;
        if (screenshot::savePicture(screenshot::windowTitled(window), path))
            pictures.push_back(path);
        else
            failure = "no picture of \"" + std::string(window) + "\"";
    }
    void tick()
    {
        if (next >= steps.size() || !failure.empty()) {
            giExitApp = 1;
            return;
        }
        if (!stepClock.isValid())
            stepClock.start();
        Step &s = steps[next];
        if (!s.ready()) {
            if (stepClock.elapsed() > kStepTimeoutMs)
                failure = std::string("step \"") + s.name + "\" timed out; state " +
                          std::to_string(APPLOGIC_GetSystemState());
            return;
        }
        s.action();
        next++;
        stepClock.restart();
    }
};

TEST(ToolWindowsScreenshot, ConfigWindowsAgainstTheSimulator)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const char *target = getenv("ORVFMD_SCREENSHOT_DIR");
    std::string folder = target && *target ? target : scratch.path().toStdString();

    support::UserFolderSandbox sandbox; // settings, log and the simulator's port stay in there
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated", "--serial", std::to_string(kSimSerial)})) << sim.error();
    screenshot::storePassedSystemTest(kSimSerial);
    UI_SetPopupResponder(screenshot::answerPopup, nullptr);

    Driver d;
    d.folder = folder;
    int settleTicks = 0;
    auto settled = [&settleTicks] { return ++settleTicks % 10 == 0; }; // a few passes, so that all is painted
    FMDGainTable gainsBefore;
    int draggedGain = -1, draggingMidway = 0, draggingAfter = 1;
    double filledWord8 = -1;

    d.add("connect", [] { return ghMainPanel > 0 && APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
          [] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT); });
    d.add("ready",
          [] {
              return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                     (gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED);
          },
          [] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_STATUS); });
    d.add("status filled",
          [&] {
              char serial[16] = "";
              UI_GetCtrlValString(ghStatusPanel, STATUSPANEL_STRING_SERIAL, serial, sizeof serial);
              return serial[0] != '\0' && settled();
          },
          [&] { d.picture("FMD System Status", "status_window.png"); });
    d.add("gain editor", [] { return true; }, [&] {
        UI_SimulateClick(ghStatusPanel, STATUSPANEL_BUTTON_CLOSE);
        gainsBefore = gAppSettings.GainTable;
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_GAINS);
    });
    d.add("gain editor shown", [&] { return gainGraph() != nullptr && settled(); },
          [&] { d.picture("FMD Gain Table", "gain_before.png"); });
    // Gain B of the 2350 mm point, from 58 dB up to about 66 dB; released
    // below the graph, where the drag must end all the same.
    d.add("drag", [] { return true; }, [&] {
        QCustomPlot *plot = gainGraph();
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, pixelOf(plot, 2350, 58));
        for (double db = 59; db <= 66; db += 1)
            QTest::mouseMove(plot, pixelOf(plot, 2350, db));
        draggingMidway = GainSettingsPanel_GetSelection(nullptr, nullptr);
    });
    d.add("midway", settled, [&] { d.picture("FMD Gain Table", "gain_dragging.png"); });
    d.add("release", [] { return true; }, [&] {
        QCustomPlot *plot = gainGraph();
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(plot->width() / 2, plot->height() + 25));
        draggingAfter = GainSettingsPanel_GetSelection(nullptr, nullptr);
        draggedGain = GainSettingsPanel_GetWorkingTable()->Entry[4].iGainB;
    });
    d.add("dragged", settled, [&] {
        d.picture("FMD Gain Table", "gain_after.png");
        UI_SimulateClick(GainSettingsPanel_GetPanelHandle(), GAINPANEL_BUTTON_OK);
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_PARAMS);
        d.picture("Subsea FMD Test Parameters", "params_dimmed.png");
    });
    d.add("params filled",
          [] {
              int dimmed = 1;
              UI_GetCtrlAttributeInt(ParamsFMDPanel_GetPanelHandle(), PARAMSPANEL_BUTTON_SEND, UI_ATTR_DIMMED,
                                     &dimmed);
              return dimmed == 0;
          },
          [&] {
              UI_GetCtrlValDouble(ParamsFMDPanel_GetPanelHandle(), PARAMSPANEL_NUMERIC_PERCENT, &filledWord8);
          });
    d.add("params painted", settled, [&] {
        d.picture("Subsea FMD Test Parameters", "params_filled.png");
        UI_SimulateClick(ParamsFMDPanel_GetPanelHandle(), PARAMSPANEL_BUTTON_CLOSE);
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
    });
    d.add("settings expert", settled, [&] {
        d.picture("Settings", "settings_expert.png");
        UI_SimulateClick(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_BUTTON_CANCEL);
        giFullModeSystem = 0; // the same dialog as outside expert mode
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
    });
    d.add("settings normal", settled, [&] {
        d.picture("Settings", "settings_normal.png");
        UI_SimulateClick(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_BUTTON_CANCEL);
        giFullModeSystem = 1;
    });

    EXPECT_EQ(0, screenshot::runProgramTicking([&d] { d.tick(); }, {"expert"}));
    UI_SetPopupResponder(nullptr, nullptr);

    for (const std::string &p : screenshot::gPopups)
        std::printf("pop-up %s\n", p.c_str());
    ASSERT_EQ("", d.failure);
    ASSERT_EQ(d.steps.size(), d.next);
    EXPECT_EQ(1, draggingMidway);
    EXPECT_EQ(0, draggingAfter) << "the drag goes on after the release below the graph";
    EXPECT_GE(draggedGain, 64);
    EXPECT_LE(draggedGain, 68);
    EXPECT_EQ(draggedGain, gAppSettings.GainTable.Entry[4].iGainB); // OK stored it
    EXPECT_EQ(gainsBefore.Entry[4].iGainA, gAppSettings.GainTable.Entry[4].iGainA);
    EXPECT_DOUBLE_EQ(28.125, filledWord8); // the simulator's word 8, 180
    for (const std::string &path : d.pictures) {
        QImage image(QString::fromStdString(path));
        EXPECT_FALSE(image.isNull()) << path;
        std::printf("saved %s (%d x %d)\n", path.c_str(), image.width(), image.height());
    }
    EXPECT_EQ(8u, d.pictures.size());
}

} // namespace
