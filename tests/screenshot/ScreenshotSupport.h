// What the screenshot tests share: a system test that passed on the
// simulator's unit (so a connect goes straight to ready), a pop-up responder
// that answers every pop-up with its first choice and keeps what it asked,
// finding and saving a window by its title, and a run of the program driven
// from a timer.
#ifndef ORVFMD_SCREENSHOTSUPPORT_H
#define ORVFMD_SCREENSHOTSUPPORT_H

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

// The member as the operator confirms it in the test set-up (vertical,
// diameterMm, shown in mm), then Start FMD Test pressed.
void startFMDTest(int diameterMm);

// Runs the program as started with the arguments after its name while tick
// runs every 20 ms of its main loop; MAIN_Run's result.
int runProgramTicking(const std::function<void()> &tick, const std::vector<std::string> &arguments = {});

} // namespace screenshot

#endif
