/*
 * Keeps one port entry window whose handle doubles as the open flag: loading sets it, closing
 * clears it. Loading does not block; the callbacks do the work later, and OK puts the typed text
 * through a strict parser before the live settings are changed and saved.
 */
#include "link/ComSetupPanelCallbacks.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowDialogs.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"

static int ghComSetupPanel;

int ComSetupPanel_LoadPanel(const AppSettingsRecord *settings)
{
    if (ghComSetupPanel > 0)
        return 0;
    if (!settings)
        return 1;
    int panel = UI_LoadPanel(ghMainPanel > 0 ? ghMainPanel : 0, MAINWINDOWDIALOGS_FILE, COMSETUPPANEL);
    if (panel <= 0)
        return 1;
    ghComSetupPanel = panel;
    char text[16];
    int16_t port = settings->SubseaConnection.iComPort;
    snprintf(text, sizeof(text), "%d", (int)port);
    UI_SetCtrlValString(panel, COMSETUPPANEL_STRING_COMPORT, text);
    if (UI_DisplayPanel(panel) != UI_OK) {
        ComSetupPanel_Close();
        return 1;
    }
    return 0;
}

void ComSetupPanel_Close(void)
{
    int panel = ghComSetupPanel;
    // Cleared before the panel is hidden and discarded, so a repeated call finds 0 and the same
    // panel is not discarded twice.
    ghComSetupPanel = 0;
    if (panel > 0) {
        UI_HidePanel(panel);
        UI_DiscardPanel(panel);
    }
}

int ComSetupPanel_GetPanelHandle(void)
{
    return ghComSetupPanel;
}

// The entry as a port number: digits only (spaces around them allowed),
// 1 to RS232_MAX_PORT. 0 when it is not one.
static int parseComPort(const char *text)
{
    while (isspace((unsigned char)*text))
        text++;
    // Refuses a sign, which strtol would accept, and an empty entry.
    if (!isdigit((unsigned char)*text))
        return 0;
    char *end = nullptr;
    long port = strtol(text, &end, 10);
    while (isspace((unsigned char)*end))
        end++;
    // Trailing text fails the end test: "12a" stops at the a. A number too large for a long comes
    // back as LONG_MAX and fails the range test.
    if (*end != '\0' || port < 1 || port > RS232_MAX_PORT)
        return 0;
    return (int)port;
}

int cbComSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        ComSetupPanel_Close();
    return 0;
}

int cbComSetupPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    if (control == COMSETUPPANEL_BUTTON_CANCEL) {
        ComSetupPanel_Close();
    } else if (control == COMSETUPPANEL_BUTTON_OK) {
        char text[32];
        if (UI_GetCtrlValString(panel, COMSETUPPANEL_STRING_COMPORT, text, sizeof(text)) != UI_OK)
            return 0;
        int port = parseComPort(text);
        // 0 can stand for a bad entry because valid ports start at 1; the settings stay untouched.
        if (port == 0)
            return 0;
        gAppSettings.SubseaConnection.iComPort = (int16_t)port;
        APPSETTINGS_SaveApplicationSettings();
        ComSetupPanel_Close();
    }
    return 0;
}
