#include "panels/MainWindowDialogs.h"

#include "link/CheckSubseaDIPPanel.h"
#include "link/ComSetupPanelCallbacks.h"
#include "operation/dialogs/OverrideTestResultPanel.h"
#include "operation/dialogs/ProbePositionSensorCalPanel.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "platform/ui/UI.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

static const UIAttrInit kReadOnly[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}};
static const UIAttrInit kDimmed[] = {{UI_ATTR_DIMMED, 1}};

// ------------------------------------------------------------ switch check

static const UIAttrInit kDipQuestion[] = {
    {UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR},
    {UI_ATTR_CTRL_VALUE, 0, 0.0,
     "The FMD System answers, but its data does not match this serial link.\r\r"
     "Please check that the RS232 / RS485 switch of the subsea unit is set for the "
     "link in use, then connect again."},
};

static const UIControlDef kDipControls[] = {
    {DIPPANEL_TEXT_QUESTION, UI_CTRL_TEXT_BOX, "", 20, 20, 360, 110, nullptr, kDipQuestion,
     UI_COUNT(kDipQuestion)},
    {DIPPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 160, 145, 80, 28, cbCheckDipPanelControls},
};

// ------------------------------------------------------------ COM set-up

static const UIAttrInit kComPort[] = {{UI_ATTR_MAX_ENTRY_LENGTH, 3}};

static const UIControlDef kComSetupControls[] = {
    {COMSETUPPANEL_STRING_COMPORT, UI_CTRL_STRING, "COM Port", 20, 40, 100, 24, cbComSetupPanelControlCallbacks,
     kComPort, UI_COUNT(kComPort)},
    {COMSETUPPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 20, 90, 80, 28, cbComSetupPanelControlCallbacks},
    {COMSETUPPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 120, 90, 80, 28,
     cbComSetupPanelControlCallbacks},
};

// ------------------------------------------------------------ override reason

// One byte below the caller's buffer, so the reason always fits with its end.
static const UIAttrInit kReason[] = {{UI_ATTR_MAX_ENTRY_LENGTH, OVERRIDE_REASON_BUFFER_SIZE - 1}};

static const UIControlDef kOverrideControls[] = {
    {OVERRIDEPANEL_TEXTBOX_REASON, UI_CTRL_TEXT_BOX, "Reason for overriding the Dry result as Flooded", 20, 40,
     360, 100, cbOverridePanelControls, kReason, UI_COUNT(kReason)},
    {OVERRIDEPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 100, 160, 80, 28, cbOverridePanelControls, kDimmed,
     UI_COUNT(kDimmed)},
    {OVERRIDEPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 220, 160, 80, 28, cbOverridePanelControls},
};

// ------------------------------------------------------------ calibration

static const UIControlDef kPPSCalControls[] = {
    {PPSCALPANEL_TEXTBOX_INSTRUCTIONS, UI_CTRL_TEXT_BOX, "", 20, 20, 460, 280, nullptr, kReadOnly,
     UI_COUNT(kReadOnly)},
    {PPSCALPANEL_BUTTON_START, UI_CTRL_COMMAND_BUTTON, "Start Calibration", 110, 315, 130, 30,
     cbPPSCalibratePanelControls},
    {PPSCALPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 260, 315, 130, 30, cbPPSCalibratePanelControls},
};

// ------------------------------------------------------------ FMD test set-up

static const UIAttrInit kMemberDiameter[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE},
    {UI_ATTR_MIN_VALUE, 0, (double)TESTSETUP_MIN_DIAMETER_MM},
    {UI_ATTR_MAX_VALUE, 0, (double)TESTSETUP_MAX_DIAMETER_MM},
    {UI_ATTR_INCR_VALUE, 0, 1.0},
    {UI_ATTR_PRECISION, 0},
};

static const UIControlDef kTestSetupControls[] = {
    {TESTSETUPPANEL_NUMERIC_DIAMETER, UI_CTRL_NUMERIC, "Member Diameter", 20, 40, 120, 24, cbTestSetupControls,
     kMemberDiameter, UI_COUNT(kMemberDiameter)},
    {TESTSETUPPANEL_RADIO_MM, UI_CTRL_RADIO_BUTTON, "mm", 160, 44, 18, 18, cbTestSetupControls},
    {TESTSETUPPANEL_RADIO_INCH, UI_CTRL_RADIO_BUTTON, "inch", 225, 44, 18, 18, cbTestSetupControls},
    {TESTSETUPPANEL_RING_MEMBER_TYPE, UI_CTRL_RING, "Member Type", 20, 100, 200, 24, cbTestSetupControls},
    {TESTSETUPPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 60, 160, 80, 28, cbTestSetupControls},
    {TESTSETUPPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 180, 160, 80, 28, cbTestSetupControls},
};

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

static const UIPanelDef kPanels[] = {
    {DIPPANEL, "Check Subsea Interface Switch", -1, -1, 400, 190, cbCheckDipPanel, kDipControls,
     UI_COUNT(kDipControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {COMSETUPPANEL, "COM Port Setup", -1, -1, 220, 140, cbComSetupPanel, kComSetupControls,
     UI_COUNT(kComSetupControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {OVERRIDEPANEL, "Override Test Result", -1, -1, 400, 205, cbOverridePanel, kOverrideControls,
     UI_COUNT(kOverrideControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {PPSCALPANEL, "Probe Position Sensor Calibration", -1, -1, 500, 360, cbPPSCalibratePanel, kPPSCalControls,
     UI_COUNT(kPPSCalControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {TESTSETUPPANEL, "FMD Test Setup", -1, -1, 320, 205, cbTestSetupPanel, kTestSetupControls,
     UI_COUNT(kTestSetupControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int MAINWINDOWDIALOGS_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWDIALOGS_FILE, kPanels, UI_COUNT(kPanels));
}
