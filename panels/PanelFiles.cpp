#include "panels/PanelFiles.h"

#include "panels/MainWindowUI.h"
#include "panels/ReportUI.h"
#include "platform/ui/UI.h"

// Each panel file adds its registration call here, e.g.
//   MAINWINDOWUI_Register();   (panels/MainWindowUI.h)
void PANELS_RegisterAll(void)
{
    MAINWINDOWUI_Register();
    REPORTUI_Register();
}
