#include "panels/MainWindowToolWindows.h"

#include "operation/dialogs/GainSettingsPanel.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "platform/ui/UI.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

// ------------------------------------------------------------ gain table editor
// A dark plot, so that the white value label and both curves read well; the
// editor redraws in batches (one refresh per change).

static const UIAttrInit kGainGraph[] = {
    {UI_ATTR_LABEL_VISIBLE, 0},          {UI_ATTR_REFRESH_GRAPH, 0},
    {UI_ATTR_BGCOLOR, 0x303030},         {UI_ATTR_PLOT_BGCOLOR, 0x101010},
    {UI_ATTR_XAXIS_COLOR, 0xE0E0E0},     {UI_ATTR_YAXIS_COLOR, 0xE0E0E0},
    {UI_ATTR_GRID_COLOR, 0x505050},      {UI_ATTR_XGRID_VISIBLE, 1},
    {UI_ATTR_YGRID_VISIBLE, 1},          {UI_ATTR_YNAME, 0, 0.0, "Gain (dB)"},
    {UI_ATTR_XNAME, 0, 0.0, "Member Diameter (mm)"}, {UI_ATTR_PLOT_AREA_MARGIN, 24},
};
static const UIAttrInit kHint[] = {
    {UI_ATTR_LABEL_VISIBLE, 0},
    {UI_ATTR_CTRL_VALUE, 0, 0.0, "Click a point and drag it up or down. Green: gain A, red: gain B."},
};

static const UIControlDef kGainControls[] = {
    {GAINPANEL_GRAPH, UI_CTRL_GRAPH, "", 20, 15, 640, 400, cbGainSettingsGraphControlCallbacks, kGainGraph,
     UI_COUNT(kGainGraph)},
    {GAINPANEL_TEXT_HINT, UI_CTRL_TEXT_MSG, "", 20, 422, 640, 20, nullptr, kHint, UI_COUNT(kHint)},
    {GAINPANEL_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 20, 452, 100, 30,
     cbGainSettingsPanelControlCallbacks},
    {GAINPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 450, 452, 100, 30, cbGainSettingsPanelControlCallbacks},
    {GAINPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 560, 452, 100, 30,
     cbGainSettingsPanelControlCallbacks},
};

// ------------------------------------------------------------ FMD parameters
// Each word as the unit holds it, 0..65535; word 8 as a percentage of 640.

static const UIAttrInit kWord[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, 0.0}, {UI_ATTR_MAX_VALUE, 0, 65535.0}};
static const UIAttrInit kPercent[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE}, {UI_ATTR_MIN_VALUE, 0, 0.0}, {UI_ATTR_MAX_VALUE, 0, 100.0},
    {UI_ATTR_INCR_VALUE, 0, 0.1},        {UI_ATTR_PRECISION, 2}};

#define PARAMS_LEFT(k) ((k) < 6 ? 20 : 190)
#define PARAMS_TOP(k) (35 + 52 * ((k) % 6))
#define PARAMS_WORD(k, label)                                                                                  \
    {PARAMSPANEL_NUMERIC_WORD0 + (k), UI_CTRL_NUMERIC, label, PARAMS_LEFT(k), PARAMS_TOP(k), 150, 24, nullptr, \
     kWord, UI_COUNT(kWord)}

static const UIControlDef kParamsControls[] = {
    PARAMS_WORD(0, "Parameter 0"),
    PARAMS_WORD(1, "Parameter 1"),
    PARAMS_WORD(2, "Parameter 2"),
    PARAMS_WORD(3, "Parameter 3"),
    PARAMS_WORD(4, "Parameter 4"),
    PARAMS_WORD(5, "Parameter 5"),
    PARAMS_WORD(6, "Parameter 6"),
    PARAMS_WORD(7, "Parameter 7"),
    {PARAMSPANEL_NUMERIC_PERCENT, UI_CTRL_NUMERIC, "Parameter 8 (% of 640)", PARAMS_LEFT(8), PARAMS_TOP(8), 150, 24,
     nullptr, kPercent, UI_COUNT(kPercent)},
    PARAMS_WORD(9, "Parameter 9"),
    PARAMS_WORD(10, "Parameter 10"),
    PARAMS_WORD(11, "Parameter 11"),
    {PARAMSPANEL_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 20, 352, 90, 30, cbParamsFMDCallbacks},
    {PARAMSPANEL_BUTTON_SEND, UI_CTRL_COMMAND_BUTTON, "Send", 150, 352, 90, 30, cbParamsFMDCallbacks},
    {PARAMSPANEL_BUTTON_CLOSE, UI_CTRL_COMMAND_BUTTON, "Close", 250, 352, 90, 30, cbParamsFMDCallbacks},
};

// ------------------------------------------------------------ settings
// Input ranges follow what the commands carry to the unit; the two gains
// are held within 0..70 dB by the dialog itself.

#define INT_RANGE(name, maximum)                                                                                   \
    static const UIAttrInit name[] = {                                                                             \
        {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, 0.0}, {UI_ATTR_MAX_VALUE, 0, (maximum)}}
INT_RANGE(kInt32, 2147483647.0);
INT_RANGE(kUInt16, 65535.0);
INT_RANGE(kByte, 255.0);
INT_RANGE(kGain, 70.0);
INT_RANGE(kRepeat, 10000.0);
INT_RANGE(kThousands, 2147483.0); // sent multiplied by 1000

#define SETTINGS_ROW(n) (70 + 50 * (n))
#define SETTINGS_INPUT(id, label, left, row, attrs) \
    {id, UI_CTRL_NUMERIC, label, left, SETTINGS_ROW(row), 180, 24, nullptr, attrs, UI_COUNT(attrs)}

static const UIControlDef kSettingsControls[] = {
    {SETTINGSPANEL_FRAME_FMD, UI_CTRL_FRAME, "FMD Mode", 15, 30, 220, 420},
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, "Sound Velocity", 35, 0, kInt32),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_LEVEL_INDEX, "Level Index", 35, 1, kUInt16),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_TX_MODE, "Transmit Mode", 35, 2, kByte),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_SETTING_A, "Setting A", 35, 3, kInt32),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_SETTING_B, "Setting B", 35, 4, kUInt16),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_SETTING_C, "Setting C", 35, 5, kInt32),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_GAIN_MAX, "Gain Maximum (dB)", 35, 6, kGain),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_REPEAT_COUNT, "Repeat Count", 35, 7, kRepeat),

    {SETTINGSPANEL_FRAME_SYSTEMTEST, UI_CTRL_FRAME, "System Test", 250, 30, 220, 220},
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_ST_GAIN, "Gain (dB)", 270, 0, kGain),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_ST_SETTING_A, "Setting A", 270, 1, kUInt16),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_ST_SETTING_B, "Setting B", 270, 2, kUInt16),
    SETTINGS_INPUT(SETTINGSPANEL_NUMERIC_ST_SETTING_C, "Setting C", 270, 3, kThousands),

    {SETTINGSPANEL_FRAME_SURVEY, UI_CTRL_FRAME, "Survey", 250, 278, 220, 100},
    {SETTINGSPANEL_CHECK_AUTO_LOG, UI_CTRL_CHECK_BOX, "Test Auto Log", 270, 313, 13, 13},
    {SETTINGSPANEL_CHECK_AUTO_SAVE, UI_CTRL_CHECK_BOX, "Test Auto Save", 270, 343, 13, 13},

    {SETTINGSPANEL_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 15, 468, 100, 30,
     cbSettingsPanelControlCallbacks},
    {SETTINGSPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 260, 468, 100, 30, cbSettingsPanelControlCallbacks},
    {SETTINGSPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 370, 468, 100, 30,
     cbSettingsPanelControlCallbacks},
};

static const UIPanelDef kPanels[] = {
    {GAINPANEL, "FMD Gain Table", -1, -1, 680, 495, cbGainSettingsPanel, kGainControls, UI_COUNT(kGainControls),
     nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {PARAMSPANEL, "Subsea FMD Test Parameters", -1, -1, 360, 395, cbParamsFMDPanel, kParamsControls,
     UI_COUNT(kParamsControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {SETTINGSPANEL, "Settings", -1, -1, 485, 513, cbSettingsPanel, kSettingsControls, UI_COUNT(kSettingsControls),
     nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int MAINWINDOWTOOLWINDOWS_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWTOOLWINDOWS_FILE, kPanels, UI_COUNT(kPanels));
}
