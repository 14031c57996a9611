#include "operation/dialogs/SettingsPanelCallbacks.h"

#include <stddef.h>
#include <string.h>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowToolWindows.h"
#include "platform/ui/UI.h"

static int ghSettingsPanel;
static AppSettingsRecord gWorking;

#define OPTION_BITS (APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE)

// The numeric inputs read back on every OK, in the order of their controls.
static const int kNumericControls[] = {
    SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, SETTINGSPANEL_NUMERIC_LEVEL_INDEX, SETTINGSPANEL_NUMERIC_TX_MODE,
    SETTINGSPANEL_NUMERIC_SETTING_A,      SETTINGSPANEL_NUMERIC_SETTING_B,   SETTINGSPANEL_NUMERIC_GAIN_MAX,
    SETTINGSPANEL_NUMERIC_SETTING_C,      SETTINGSPANEL_NUMERIC_ST_GAIN,     SETTINGSPANEL_NUMERIC_ST_SETTING_A,
    SETTINGSPANEL_NUMERIC_ST_SETTING_B,   SETTINGSPANEL_NUMERIC_ST_SETTING_C,
};

// Controls that only expert mode lets the operator change.
static const int kExpertControls[] = {
    SETTINGSPANEL_NUMERIC_LEVEL_INDEX,  SETTINGSPANEL_NUMERIC_TX_MODE,      SETTINGSPANEL_NUMERIC_SETTING_A,
    SETTINGSPANEL_NUMERIC_SETTING_B,    SETTINGSPANEL_NUMERIC_GAIN_MAX,     SETTINGSPANEL_NUMERIC_SETTING_C,
    SETTINGSPANEL_NUMERIC_REPEAT_COUNT, SETTINGSPANEL_NUMERIC_ST_GAIN,      SETTINGSPANEL_NUMERIC_ST_SETTING_A,
    SETTINGSPANEL_NUMERIC_ST_SETTING_B, SETTINGSPANEL_NUMERIC_ST_SETTING_C, SETTINGSPANEL_BUTTON_DEFAULTS,
};

// The settings field a numeric control edits (the record is packed: its
// fields are read and written by name, never through pointers).
static int32_t getField(const AppSettingsRecord *r, int control)
{
    switch (control) {
    case SETTINGSPANEL_NUMERIC_SOUND_VELOCITY: return r->iSoundVelocity;
    case SETTINGSPANEL_NUMERIC_LEVEL_INDEX: return r->iLevelIndex;
    case SETTINGSPANEL_NUMERIC_TX_MODE: return r->iTransmitMode;
    case SETTINGSPANEL_NUMERIC_SETTING_A: return r->iFMDModeSettingA;
    case SETTINGSPANEL_NUMERIC_SETTING_B: return r->iFMDModeSettingB;
    case SETTINGSPANEL_NUMERIC_GAIN_MAX: return r->iGainMaximum;
    case SETTINGSPANEL_NUMERIC_SETTING_C: return r->iFMDModeSettingC;
    case SETTINGSPANEL_NUMERIC_REPEAT_COUNT: return r->iRepeatCount;
    case SETTINGSPANEL_NUMERIC_ST_GAIN: return r->SystemTest.iSystemTestGain;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_A: return r->SystemTest.iSystemTestSettingA;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_B: return r->SystemTest.iSystemTestSettingB;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_C: return r->SystemTest.iSystemTestSettingC;
    default: return 0;
    }
}

static void setField(AppSettingsRecord *r, int control, int32_t value)
{
    switch (control) {
    case SETTINGSPANEL_NUMERIC_SOUND_VELOCITY: r->iSoundVelocity = value; break;
    case SETTINGSPANEL_NUMERIC_LEVEL_INDEX: r->iLevelIndex = value; break;
    case SETTINGSPANEL_NUMERIC_TX_MODE: r->iTransmitMode = value; break;
    case SETTINGSPANEL_NUMERIC_SETTING_A: r->iFMDModeSettingA = value; break;
    case SETTINGSPANEL_NUMERIC_SETTING_B: r->iFMDModeSettingB = value; break;
    case SETTINGSPANEL_NUMERIC_GAIN_MAX: r->iGainMaximum = value; break;
    case SETTINGSPANEL_NUMERIC_SETTING_C: r->iFMDModeSettingC = value; break;
    case SETTINGSPANEL_NUMERIC_REPEAT_COUNT: r->iRepeatCount = value; break;
    case SETTINGSPANEL_NUMERIC_ST_GAIN: r->SystemTest.iSystemTestGain = value; break;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_A: r->SystemTest.iSystemTestSettingA = value; break;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_B: r->SystemTest.iSystemTestSettingB = value; break;
    case SETTINGSPANEL_NUMERIC_ST_SETTING_C: r->SystemTest.iSystemTestSettingC = value; break;
    default: break;
    }
}

// The fields the dialog shows, from one record into another: the numeric
// inputs, the repeat count when asked, and bits 0 and 1 of the options
// word (its other bits stay).
static void copyShownFields(AppSettingsRecord *to, const AppSettingsRecord *from, int withRepeatCount)
{
    for (int control : kNumericControls)
        setField(to, control, getField(from, control));
    if (withRepeatCount)
        to->iRepeatCount = from->iRepeatCount;
    to->uiOptions = (to->uiOptions & ~(uint32_t)OPTION_BITS) | (from->uiOptions & (uint32_t)OPTION_BITS);
}

void SettingsPanel_UpdatePanel(void)
{
    int panel = ghSettingsPanel;
    if (panel <= 0)
        return;
    // Limits first, so that the values are held within them.
    UI_SetCtrlAttributeDouble(panel, SETTINGSPANEL_NUMERIC_GAIN_MAX, UI_ATTR_MIN_VALUE, 0.0);
    UI_SetCtrlAttributeDouble(panel, SETTINGSPANEL_NUMERIC_GAIN_MAX, UI_ATTR_MAX_VALUE, APPSETTINGS_GAIN_LIMIT);
    UI_SetCtrlAttributeDouble(panel, SETTINGSPANEL_NUMERIC_ST_GAIN, UI_ATTR_MIN_VALUE, 0.0);
    UI_SetCtrlAttributeDouble(panel, SETTINGSPANEL_NUMERIC_ST_GAIN, UI_ATTR_MAX_VALUE, APPSETTINGS_GAIN_LIMIT);
    for (int control : kNumericControls)
        UI_SetCtrlValInt(panel, control, getField(&gWorking, control));
    UI_SetCtrlValInt(panel, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, gWorking.iRepeatCount);
    UI_SetCtrlValInt(panel, SETTINGSPANEL_CHECK_AUTO_SAVE,
                     (gWorking.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_SAVE) != 0);
    UI_SetCtrlValInt(panel, SETTINGSPANEL_CHECK_AUTO_LOG, (gWorking.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) != 0);
    UI_SetCtrlAttributeString(panel, SETTINGSPANEL_CHECK_AUTO_LOG, UI_ATTR_TOOLTIP_TEXT, SETTINGS_TOOLTIP_AUTO_LOG);
    UI_SetCtrlAttributeString(panel, SETTINGSPANEL_CHECK_AUTO_SAVE, UI_ATTR_TOOLTIP_TEXT, SETTINGS_TOOLTIP_AUTO_SAVE);
    int expert = giFullModeSystem != 0;
    for (int control : kExpertControls)
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_DIMMED, !expert);
    UI_SetCtrlAttributeInt(panel, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, UI_ATTR_VISIBLE, expert);
    UI_SetCtrlAttributeInt(panel, SETTINGSPANEL_CHECK_AUTO_LOG, UI_ATTR_DIMMED, 0);
    UI_SetCtrlAttributeInt(panel, SETTINGSPANEL_CHECK_AUTO_SAVE, UI_ATTR_DIMMED, 0);
}

void SettingsPanel_LoadPanel(void)
{
    if (ghSettingsPanel > 0)
        return;
    int panel = UI_LoadPanel(ghMainPanel, MAINWINDOWTOOLWINDOWS_FILE, SETTINGSPANEL);
    if (panel <= 0)
        return;
    ghSettingsPanel = panel;
    UI_DisplayPanel(panel);
    memcpy(&gWorking, &gAppSettings, sizeof(gWorking));
    SettingsPanel_UpdatePanel();
}

void SettingsPanel_Close(void)
{
    if (ghSettingsPanel <= 0)
        return;
    int panel = ghSettingsPanel;
    ghSettingsPanel = 0;
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
}

int SettingsPanel_GetPanelHandle(void)
{
    return ghSettingsPanel;
}

const AppSettingsRecord *SettingsPanel_GetWorkingCopy(void)
{
    return ghSettingsPanel > 0 ? &gWorking : NULL;
}

static void readOption(int panel, int control, uint32_t bit)
{
    int value = 0;
    if (UI_GetCtrlValInt(panel, control, &value) != UI_OK)
        return;
    if (value & 1)
        gWorking.uiOptions |= bit;
    else
        gWorking.uiOptions &= ~bit;
}

static void accept(int panel)
{
    for (int control : kNumericControls) {
        int value = 0;
        if (UI_GetCtrlValInt(panel, control, &value) == UI_OK)
            setField(&gWorking, control, value);
    }
    readOption(panel, SETTINGSPANEL_CHECK_AUTO_LOG, APPSETTINGS_OPTION__TEST_AUTO_LOG);
    readOption(panel, SETTINGSPANEL_CHECK_AUTO_SAVE, APPSETTINGS_OPTION__TEST_AUTO_SAVE);
    int expert = giFullModeSystem != 0;
    if (expert) {
        int value = 0;
        if (UI_GetCtrlValInt(panel, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, &value) == UI_OK)
            gWorking.iRepeatCount = value;
        // The automatic repeat starts over with the new count.
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__REPEAT_REQUESTED;
        gAppStatus.uiCompletedTests = 0;
    }
    copyShownFields(&gAppSettings, &gWorking, expert);
    APPSETTINGS_SaveApplicationSettings();
    SettingsPanel_Close();
}

int cbSettingsPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        SettingsPanel_Close();
    return 0;
}

int cbSettingsPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghSettingsPanel)
        return 0;
    switch (control) {
    case SETTINGSPANEL_BUTTON_OK:
        accept(panel);
        break;
    case SETTINGSPANEL_BUTTON_CANCEL:
        SettingsPanel_Close();
        break;
    case SETTINGSPANEL_BUTTON_DEFAULTS:
        if (UI_ConfirmPopup(TEXT_GetAppName(), SETTINGS_DEFAULTS_QUESTION) == 1) {
            AppSettingsRecord defaults;
            APPSETTINGS_GetDefaultValues(&defaults);
            copyShownFields(&gWorking, &defaults, 1);
            SettingsPanel_UpdatePanel();
        }
        break;
    default:
        break;
    }
    return 0;
}
