// What the screenshot tests share: a system test that passed on the
// simulator's unit (so a connect goes straight to ready), a pop-up responder
// that answers every pop-up with its first choice and keeps what it asked,
// finding and saving a window by its title, a run of the program driven
// from a timer, and the step machinery of a driver that runs in it.
#ifndef ORVFMD_SCREENSHOTSUPPORT_H
#define ORVFMD_SCREENSHOTSUPPORT_H

#include <QElapsedTimer>

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

#include "operation/SystemTest.h"

class QWidget;
struct UIPopupRequest;

namespace screenshot {

// A passed system test with the figures a certificate shows (gain 24 dB,
// signal 80 %, noise 3 %, ringdown 9 us, range 400 mm).
SystemTestResultsMessage passedSystemTest(int serialNumber);
// The above, stored as the unit's one system test.
void storePassedSystemTest(int serialNumber);

// Every pop-up's "title: message", in order.
extern std::vector<std::string> gPopups;
int answerPopup(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *data);

// The shown window whose title starts with prefix, or null.
QWidget *windowTitled(const char *prefix);
// The shown window whose title is title, or null.
QWidget *windowNamed(const char *title);

// The window's contents as a PNG; false when it could not be written.
bool savePicture(QWidget *window, const std::string &path);
// The whole screen as a PNG; false when it could not be written.
bool saveScreen(const std::string &path);

// The member as the operator confirms it in the test set-up (vertical,
// diameterMm, shown in mm), then Start FMD Test pressed.
void startFMDTest(int diameterMm);

// Runs the program as started with the arguments after its name while tick
// runs every 20 ms of its main loop; MAIN_Run's result.
int runProgramTicking(const std::function<void()> &tick, const std::vector<std::string> &arguments = {});

// A road through the running program, one tick every 20 ms of its main loop.
// Every road begins with the same two steps: CONNECT (Connect > Auto-detect
// once the main window waits for a connection) and WAIT_READY (until the
// unit is ready for an FMD test and its status has been seen); then ready()
// runs, and the driver's own steps, numbered from FIRST_OWN_STEP, run in
// ownStep(). A step that lasts longer than stepTimeoutMs fails the road; a
// failure or finish() makes the program exit.
struct StepDriver {
    enum { CONNECT, WAIT_READY, FIRST_OWN_STEP };

    int step = CONNECT;
    bool done = false;
    int ticks = 0; // of the current step, this one included
    int stepTimeoutMs = 60000;
    std::string folder; // where grab() saves
    std::string failure;
    std::vector<std::string> pictures;

    virtual ~StepDriver() = default;

    // Runs the program as started with these arguments, driven by this
    // road; MAIN_Run's result.
    int run(const std::vector<std::string> &arguments = {});
    void next(int s);
    // The road ends here, and the program.
    virtual void finish();
    virtual void fail(const std::string &why);
    // Saves w as folder/name.png into pictures; the road fails when it cannot.
    void grab(QWidget *w, const char *name);

protected:
    virtual void ready() { next(FIRST_OWN_STEP); }
    virtual void ownStep() = 0;
    // What a time-out's message adds to the step and the system state.
    virtual std::string stuckDetail() const { return ""; }

private:
    void tick();

    QElapsedTimer clock;
    qint64 stepStarted = 0;
};

} // namespace screenshot

#endif
