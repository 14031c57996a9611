/*
 * Runs a modal popup that collects a typed reason and hands it back only on acceptance. The load
 * function resets the shared flags and spins a local loop; the callbacks run inside that loop and
 * end it by setting giDone. The OK branch also fills gacReason and sets giAccepted, which the load
 * function reads once the loop has ended.
 */
#include "operation/dialogs/OverrideTestResultPanel.h"

#include <string.h>

#include "panels/MainWindowDialogs.h"
#include "platform/ui/UI.h"

static int ghOverridePanel;
static volatile int giDone;
static int giAccepted;
static char gacReason[OVERRIDE_REASON_BUFFER_SIZE];

// Characters as typed: UTF-8 continuation bytes do not start a character.
static size_t countCharacters(const char *text)
{
    size_t count = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        // Continuation bytes have the form 10xxxxxx, so "é" (C3 A9) counts once: C3 is counted, A9
        // is skipped.
        if ((*p & 0xC0) != 0x80)
            count++;
    }
    return count;
}

// OK is offered only while the reason is long enough; a reason that cannot be
// read leaves it dimmed.
static int applyReasonRule(int panel)
{
    char scratch[OVERRIDE_REASON_BUFFER_SIZE];
    // Dimming first means both early returns below leave OK unavailable.
    UI_SetCtrlAttributeInt(panel, OVERRIDEPANEL_BUTTON_OK, UI_ATTR_DIMMED, 1);
    if (UI_GetCtrlValString(panel, OVERRIDEPANEL_TEXTBOX_REASON, scratch, sizeof(scratch)) < 0)
        return 0;
    if (countCharacters(scratch) < OVERRIDE_REASON_MIN_CHARS)
        return 0;
    UI_SetCtrlAttributeInt(panel, OVERRIDEPANEL_BUTTON_OK, UI_ATTR_DIMMED, 0);
    return 1;
}

int OverrideTestResultPanel_LoadPanel(char *reason)
{
    // A second call while the dialog is up is refused, since both would share the same flags and
    // reason buffer.
    if (ghOverridePanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWDIALOGS_FILE, OVERRIDEPANEL);
    if (panel <= 0)
        return 1;
    ghOverridePanel = panel;
    memset(gacReason, 0, sizeof(gacReason));
    applyReasonRule(panel);
    // Must be cleared before the loop starts, or the value left by the previous run would end it
    // at once.
    giDone = 0;
    giAccepted = 0;
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    // Copies the full 512 bytes whatever the text length, so a smaller caller buffer would be
    // overrun.
    if (accepted && reason)
        memcpy(reason, gacReason, sizeof(gacReason));
    UI_DiscardPanel(panel);
    ghOverridePanel = 0;
    return accepted ? 0 : 1;
}

int OverrideTestResultPanel_GetPanelHandle(void)
{
    return ghOverridePanel;
}

int cbOverridePanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbOverridePanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2)
{
    if (event == UI_EVENT_VALUE_CHANGED && control == OVERRIDEPANEL_TEXTBOX_REASON) {
        applyReasonRule(panel);
        return 0;
    }
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case OVERRIDEPANEL_BUTTON_OK:
        // The reason is taken as it stands when OK is pressed.
        if (!applyReasonRule(panel))
            break;
        memset(gacReason, 0, sizeof(gacReason));
        UI_GetCtrlValString(panel, OVERRIDEPANEL_TEXTBOX_REASON, gacReason, sizeof(gacReason));
        // Set only here; the close box and Cancel set giDone alone, which makes the load function
        // return 1.
        giAccepted = 1;
        giDone = 1;
        break;
    case OVERRIDEPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    default:
        break;
    }
    return 0;
}
