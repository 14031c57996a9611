// What the screenshot tests share: a system test that passed an hour ago on
// the simulator's unit (so a connect goes straight to ready), a pop-up
// responder that answers every pop-up with its first choice and keeps what
// it asked, and finding and saving a window by its title.
#ifndef ORVFMD_SCREENSHOTSUPPORT_H
#define ORVFMD_SCREENSHOTSUPPORT_H

#include <stddef.h>

#include <string>
#include <vector>

class QWidget;
struct UIPopupRequest;

namespace screenshot {

void storePassedSystemTest(int serialNumber);

// Every pop-up's "title: message", in order.
extern std::vector<std::string> gPopups;
int answerPopup(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *data);

// The shown window whose title starts with prefix, or null.
QWidget *windowTitled(const char *prefix);

// The window's contents as a PNG; false when it could not be written.
bool savePicture(QWidget *window, const std::string &path);

} // namespace screenshot

#endif
