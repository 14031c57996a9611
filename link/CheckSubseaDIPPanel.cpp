/*
 * Runs a modal pop-up in a nested event loop: the load function blocks until one of the callbacks
 * sets the shared done flag, then discards the panel and clears the handle that marks it as open.
 */
#include "link/CheckSubseaDIPPanel.h"

#include "panels/MainWindowDialogs.h"
#include "platform/ui/UI.h"

static int ghDipPanel;
static volatile int giDone;

int CheckSubseaDIPPanel_LoadPanel(void)
{
    // Asked again from a nested event loop while it is up: once is enough.
    if (ghDipPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWDIALOGS_FILE, DIPPANEL);
    if (panel <= 0)
        return 1;
    ghDipPanel = panel;
    // Reset before the loop starts, since the 1 left by an earlier showing would end it at once.
    giDone = 0;
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    UI_DiscardPanel(panel);
    ghDipPanel = 0;
    return 0;
}

int CheckSubseaDIPPanel_GetPanelHandle(void)
{
    return ghDipPanel;
}

int cbCheckDipPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbCheckDipPanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2)
{
    if (event == UI_EVENT_COMMIT && control == DIPPANEL_BUTTON_OK)
        giDone = 1;
    return 0;
}
