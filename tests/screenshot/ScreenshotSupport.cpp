#include "ScreenshotSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string.h>

#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/SystemTest.h"
#include "platform/ui/UI.h"

namespace screenshot {

std::vector<std::string> gPopups;

void storePassedSystemTest(int serialNumber)
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    SYSTEMTEST_ClearSystemTestResults();
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof m);
    m.iSize = 740;
    m.iSerialNumber = serialNumber;
    m.iResultCode = 3;
    m.iPotDiameter = 325;
    m.iGain = 24;
    m.iSignal = 80;
    m.iNoise = 3;
    m.iRingdown = 9000;
    m.iAScanRange = 400;
    SYSTEMTEST_AddSysTestResults(&m);
}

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

bool savePicture(QWidget *window, const std::string &path)
{
    if (!window)
        return false;
    QPixmap pixmap = window->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromStdString(path), "PNG");
}

} // namespace screenshot
