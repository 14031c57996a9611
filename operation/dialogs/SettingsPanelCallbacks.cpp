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

// Every control whose field OK may copy back.
static const int kShownControls[] = {
    SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, SETTINGSPANEL_NUMERIC_LEVEL_INDEX, SETTINGSPANEL_NUMERIC_TX_MODE,
    SETTINGSPANEL_NUMERIC_SETTING_A,      SETTINGSPANEL_NUMERIC_SETTING_B,   SETTINGSPANEL_NUMERIC_GAIN_MAX,
    SETTINGSPANEL_NUMERIC_SETTING_C,      SETTINGSPANEL_NUMERIC_ST_GAIN,     SETTINGSPANEL_NUMERIC_ST_SETTING_A,
    SETTINGSPANEL_NUMERIC_ST_SETTING_B,   SETTINGSPANEL_NUMERIC_ST_SETTING_C, SETTINGSPANEL_NUMERIC_REPEAT_COUNT,
    SETTINGSPANEL_CHECK_AUTO_LOG,         SETTINGSPANEL_CHECK_AUTO_SAVE,
};
#define SHOWN_CONTROLS ((int)(sizeof kShownControls / sizeof kShownControls[0]))

// The two option boxes and the bits of the options word they show.
static const struct {
    int control;
    uint32_t bit;
} kOptionBoxes[] = {
    {SETTINGSPANEL_CHECK_AUTO_LOG, APPSETTINGS_OPTION__TEST_AUTO_LOG},
    {SETTINGSPANEL_CHECK_AUTO_SAVE, APPSETTINGS_OPTION__TEST_AUTO_SAVE},
};

// Per shown control: its value when the dialog opened (as the control holds
// it, within its limits). An option box that followed the stored options
// counts as first shown with the value it followed.
static int gaiShownAtOpen[SHOWN_CONTROLS];

static int shownIndex(int control)
{
    for (int i = 0; i < SHOWN_CONTROLS; i++)
        if (kShownControls[i] == control)
            return i;
    return -1;
}

// The shown controls' values (0 for one that cannot be read).
static void readShownValues(int panel, int *values)
{
    for (int i = 0; i < SHOWN_CONTROLS; i++) {
        values[i] = 0;
        UI_GetCtrlValInt(panel, kShownControls[i], &values[i]);
    }
}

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
// inputs, the repeat count and bits 0 and 1 of the options word (its other
// bits stay).
static void copyShownFields(AppSettingsRecord *to, const AppSettingsRecord *from)
{
    for (int control : kNumericControls)
        setField(to, control, getField(from, control));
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
    readShownValues(panel, gaiShownAtOpen);
}

static void setOption(AppSettingsRecord *r, uint32_t bit, int value)
{
    if (value & 1)
        r->uiOptions |= bit;
    else
        r->uiOptions &= ~bit;
}

// A box's first shown value is the stored option it last showed, so an
// option that differs from it changed behind the dialog.
void SettingsPanel_FollowStoredOptions(void)
{
    int panel = ghSettingsPanel;
    if (panel <= 0)
        return;
    for (const auto &o : kOptionBoxes) {
        int on = (gAppSettings.uiOptions & o.bit) != 0;
        int *first = &gaiShownAtOpen[shownIndex(o.control)];
        if (on == *first)
            continue;
        setOption(&gWorking, o.bit, on);
        UI_SetCtrlValInt(panel, o.control, on);
        *first = on;
    }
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

// Whether the operator changed a shown control since the dialog opened (by
// hand or with Defaults): its value differs from the one first shown. A
// control that cannot be read counts as unchanged.
static bool readChanged(int panel, int control, int *value)
{
    int index = shownIndex(control);
    if (index < 0 || UI_GetCtrlValInt(panel, control, value) != UI_OK)
        return false;
    return *value != gaiShownAtOpen[index];
}

// Only what the operator changed goes back: the live record may have moved
// on while the dialog was open (a work package switches Test Auto Log off),
// and a value the operator left alone must not undo that.
static void accept(int panel)
{
    int expert = giFullModeSystem != 0;
    for (int control : kNumericControls) {
        int value = 0;
        if (readChanged(panel, control, &value))
            setField(&gAppSettings, control, value);
    }
    int repeatCount = 0;
    if (expert && readChanged(panel, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, &repeatCount))
        setField(&gAppSettings, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, repeatCount);
    for (const auto &o : kOptionBoxes) {
        int value = 0;
        if (readChanged(panel, o.control, &value))
            setOption(&gAppSettings, o.bit, value);
    }
    if (expert) {
        // The automatic repeat starts over with the new count.
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__REPEAT_REQUESTED;
        gAppStatus.uiCompletedTests = 0;
    }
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
            copyShownFields(&gWorking, &defaults);
            SettingsPanel_UpdatePanel();
        }
        break;
    default:
        break;
    }
    return 0;
}
