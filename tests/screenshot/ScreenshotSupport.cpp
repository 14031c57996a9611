/*
 * Drives the running program from a 20 ms timer inside its own main loop and saves its windows as
 * PNG files. A StepDriver connects through the auto-detect menu item, waits for a ready unit, then
 * passes its ticks to the derived driver's ownStep() until finish() or fail() ends the run. The
 * pop-up responder logs what it answers in gPopups, which callers can print afterwards.
 */
#include "ScreenshotSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/ProgramRoad.h"

namespace screenshot {

std::vector<std::string> gPopups;

SystemTestResultsMessage passedSystemTest(int serialNumber)
{
    SystemTestResultsMessage m = support::PassedSystemTest(serialNumber);
    m.iGain = 24;
    m.iSignal = 80;
    m.iNoise = 3;
    m.iRingdown = 9000;
    m.iAScanRange = 400;
    return m;
}

void storePassedSystemTest(int serialNumber)
{
    support::StoreSystemTest(passedSystemTest(serialNumber));
}

// Message pop-ups get 0 and other kinds 1; a text answer is always empty. A null title or message
// is logged as an empty string.
int answerPopup(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *)
{
    gPopups.push_back(std::string(request->title ? request->title : "") + ": " +
                      (request->message ? request->message : ""));
    if (textOut && textOutSize)
        textOut[0] = '\0';
    return request->kind == UI_POPUP_GENERIC ? 1 : (request->kind == UI_POPUP_MESSAGE ? 0 : 1);
}

QWidget *windowTitled(const char *prefix)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8(prefix)))
            return w;
    return nullptr;
}

QWidget *windowNamed(const char *title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title))
            return w;
    return nullptr;
}

bool savePicture(QWidget *window, const std::string &path)
{
    if (!window)
        return false;
    // Renders the widget itself, so windows lying over it don't show, unlike in saveScreen().
    QPixmap pixmap = window->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromStdString(path), "PNG");
}

bool saveScreen(const std::string &path)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(QString::fromStdString(path), "PNG");
}

void startFMDTest(int diameterMm)
{
    // The settings and the flag go in before the click, so that the test starts with this
    // diameter.
    gAppSettings.iMemberDiameter = diameterMm;
    gAppSettings.iMemberType = MEMBER_TYPE__VERTICAL;
    gAppSettings.iDisplayUnits = UNITS__MM;
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    MAINPANEL_UpdateFMDTestSettings();
    UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST);
}

int runProgramTicking(const std::function<void()> &tick, const std::vector<std::string> &arguments)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(20);
    int result = support::RunProgram(arguments);
    timer.stop();
    return result;
}

int StepDriver::run(const std::vector<std::string> &arguments)
{
    // next() reads the clock, so it has to be running first. A timeout shows in failure, not in
    // the returned result.
    clock.start();
    next(CONNECT);
    return runProgramTicking([this] { tick(); }, arguments);
}

void StepDriver::next(int s)
{
    step = s;
    stepStarted = clock.elapsed();
    ticks = 0;
}

void StepDriver::finish()
{
    // Ticks may still arrive before the main loop sees giExitApp; done makes them do nothing.
    done = true;
    giExitApp = 1;
}

void StepDriver::fail(const std::string &why)
{
    failure = why;
    finish();
}

void StepDriver::grab(QWidget *w, const char *name)
{
    std::string path = folder + "/" + name + ".png";
    if (savePicture(w, path))
        pictures.push_back(path);
    else
        fail(std::string("no picture of ") + name);
}

void StepDriver::tick()
{
    if (done)
        return;
    if (clock.elapsed() - stepStarted > stepTimeoutMs) {
        fail("step " + std::to_string(step) + " timed out; state " + std::to_string(APPLOGIC_GetSystemState()) +
             stuckDetail());
        return;
    }
    // Counted before the step runs, so a step sees 1 first; one that returns while ticks < 5 acts
    // on its fifth tick, after about 100 ms.
    ticks++;
    switch (step) {
    case CONNECT:
        if (ghMainPanel > 0 && support::MainMenuBar() > 0 &&
            APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__WAITING_CONNECTION) {
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_CONNECT_AUTODETECT);
            next(WAIT_READY);
        }
        break;
    case WAIT_READY:
        // ready() has to leave this step, or the next tick calls it again.
        if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
            (gAppStatus.uiFlags & APP_FLAG__STATUS_SEEN))
            ready();
        break;
    default:
        ownStep();
        break;
    }
}

} // namespace screenshot
