/*
 * Moves twelve 16-bit parameter words between a panel's inputs and the gauge link. Opening the
 * panel sends a request and dims the inputs; ParamsFMDPanel_UpdatePanel later fills and enables
 * them, and ParamsFMDPanel_SendParams reads them back into a record. The panel handle is the only
 * state kept here, so the edited values live in the controls themselves. Defaults go through the
 * same update path as a received record.
 */
#include "operation/dialogs/ParamsFMDPanel.h"

#include <math.h>
#include <string.h>

#include "link/RxMessageHandler.h"
#include "link/SendToGauge.h"
#include "operation/AppMain.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowToolWindows.h"
#include "platform/ui/UI.h"

static int ghParamsPanel;

static const int16_t kDefaultWords[PARAMS_FMD_SETTABLE_WORDS] = {13, 20, 10, 6, 3, 3, 3, 2, 80, 5920, 6, 50};

// Word k is shown in control k + 2 (word 8 as a percentage).
static int inputOf(int word)
{
    // Relies on the control numbers of the twelve inputs being consecutive and in word order;
    // renumbering them in the panel would send values to the wrong words.
    return PARAMSPANEL_NUMERIC_WORD0 + word;
}

// Close is left out, so the operator can leave the dialog even when no reply arrives.
static void dimInputs(int panel, int dimmed)
{
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        UI_SetCtrlAttributeInt(panel, inputOf(k), UI_ATTR_DIMMED, dimmed);
    UI_SetCtrlAttributeInt(panel, PARAMSPANEL_BUTTON_SEND, UI_ATTR_DIMMED, dimmed);
    UI_SetCtrlAttributeInt(panel, PARAMSPANEL_BUTTON_DEFAULTS, UI_ATTR_DIMMED, dimmed);
}

double PARAMSFMD_WordToPercent(int16_t word)
{
    // Word 320 gives 50.0. Nothing is clamped in this direction, so a word above 640 yields more
    // than 100.
    return (double)word * 100.0 / (double)PARAMSFMD_PERCENT_FULL_SCALE;
}

int16_t PARAMSFMD_PercentToWord(double percent)
{
    // Written as a negated comparison because every comparison with NaN is false; a plain "percent
    // <= 0.0" would let NaN through to the integer cast.
    if (!(percent > 0.0)) // also NaN
        percent = 0.0;
    if (percent > 100.0)
        percent = 100.0;
    // The clamp above keeps the result within 0..640, so the cast cannot overflow. For example
    // 33.3 gives 213.12 and is stored as 213, which would then be shown as 33.28125.
    return (int16_t)trunc(percent * (double)PARAMSFMD_PERCENT_FULL_SCALE / 100.0);
}

void ParamsFMDPanel_GetDefaults(ParamsFMDRecord *record)
{
    if (record == NULL)
        return;
    // Clears the words beyond the settable twelve, which the loop does not touch.
    memset(record, 0, sizeof(*record));
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        record->aiWords[k] = kDefaultWords[k];
}

void ParamsFMDPanel_LoadPanel(void)
{
    if (ghParamsPanel > 0)
        return;
    int panel = UI_LoadPanel(ghMainPanel, MAINWINDOWTOOLWINDOWS_FILE, PARAMSPANEL);
    if (panel <= 0)
        return;
    ghParamsPanel = panel;
    UI_DisplayPanel(panel);
    // No reply is tracked: when none comes the inputs stay dimmed, and
    // opening the dialog again asks again.
    SENDTOGAUGE_GetParamsFMD();
    dimInputs(panel, 1);
}

void ParamsFMDPanel_UpdatePanel(const ParamsFMDRecord *record)
{
    int panel = ghParamsPanel;
    if (panel <= 0 || record == NULL)
        return;
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++) {
        int16_t word = record->aiWords[k];
        // This word's input is accessed as a double, the others as int; ParamsFMDPanel_SendParams
        // must make the same distinction.
        if (k == PARAMSFMD_PERCENT_WORD)
            UI_SetCtrlValDouble(panel, inputOf(k), PARAMSFMD_WordToPercent(word));
        else
            UI_SetCtrlValInt(panel, inputOf(k), (int)(uint16_t)word);
    }
    dimInputs(panel, 0);
}

int ParamsFMDPanel_SendParams(void)
{
    int panel = ghParamsPanel;
    if (panel <= 0)
        return FMD_ERR__NULL_POINTER;
    ParamsFMDRecord record;
    memset(&record, 0, sizeof(record));
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++) {
        if (k == PARAMSFMD_PERCENT_WORD) {
            double percent = 0.0;
            UI_GetCtrlValDouble(panel, inputOf(k), &percent);
            record.aiWords[k] = PARAMSFMD_PercentToWord(percent);
        } else {
            int value = 0;
            UI_GetCtrlValInt(panel, inputOf(k), &value);
            // Reverses the unsigned display: 65535 becomes the word -1 again, with the same 16
            // bits.
            record.aiWords[k] = (int16_t)(uint16_t)value;
        }
    }
    return SENDTOGAUGE_SetParamsFMD(&record);
}

void ParamsFMDPanel_Close(void)
{
    if (ghParamsPanel <= 0)
        return;
    int panel = ghParamsPanel;
    // Cleared before the panel is torn down, so an update or second close arriving from here on
    // finds the dialog closed.
    ghParamsPanel = 0;
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
}

int ParamsFMDPanel_GetPanelHandle(void)
{
    return ghParamsPanel;
}

int cbParamsFMDPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        ParamsFMDPanel_Close();
    return 0;
}

int cbParamsFMDCallbacks(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case PARAMSPANEL_BUTTON_SEND:
        if (UI_ConfirmPopup(PARAMSFMD_POPUP_TITLE, PARAMSFMD_SEND_QUESTION) == 1 && ParamsFMDPanel_SendParams() != 0) {
            // Not queued: the operator's values stay on screen for another try.
            UI_MessagePopup(PARAMSFMD_POPUP_TITLE, PARAMSFMD_NOT_SENT_MESSAGE);
            break;
        }
        ParamsFMDPanel_Close();
        break;
    case PARAMSPANEL_BUTTON_CLOSE:
        ParamsFMDPanel_Close();
        break;
    case PARAMSPANEL_BUTTON_DEFAULTS:
        if (UI_ConfirmPopup(PARAMSFMD_POPUP_TITLE, PARAMSFMD_DEFAULTS_QUESTION) == 1) {
            ParamsFMDRecord defaults;
            ParamsFMDPanel_GetDefaults(&defaults);
            // Only the inputs change here; the unit receives the defaults once Send is confirmed.
            ParamsFMDPanel_UpdatePanel(&defaults);
        }
        break;
    default:
        break;
    }
    return 0;
}
