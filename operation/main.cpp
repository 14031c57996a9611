// Program entry: the mode is read from the command line before the
// application object takes its own options out of argv; the application
// object lives until shutdown has run.
#include <QApplication>

#include "operation/AppMain.h"
#include "panels/PanelFiles.h"

int main(int argc, char **argv)
{
    MAIN_ParseCommandLine(argc, argv);
    QApplication application(argc, argv);
    if (QApplication::instance() == nullptr)
        return -1;
    MAIN_UseCLocale();
    QApplication::setApplicationName(QStringLiteral(MAIN_APP_SHORT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(MAIN_APP_VERSION));
    PANELS_RegisterAll();
    return MAIN_Run();
}
