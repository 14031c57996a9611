/*
 * Describes two fixed-size panels, a monitor and a start dialog, as constant tables and passes
 * them to the UI registry in one call. Attribute tables hang from control rows and control rows
 * from panel rows, each pointer paired with its element count. The behaviour is in callbacks
 * declared by the two dialog headers; the tables only name them and set the starting state.
 */
#include "panels/SystemTestUI.h"

#include "operation/dialogs/SystemTestMontorPanel.h"
#include "operation/dialogs/SystemTestPanel.h"
#include "platform/ui/UI.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

// Timers start stopped: the dialogs start them once the panel is up.
static const UIAttrInit kMonitorTimer[] = {{UI_ATTR_ENABLED, 0}, {UI_ATTR_INTERVAL, 0, SYSTEMTESTMONITOR_TIMEOUT_S}};
static const UIAttrInit kStartTimer[] = {{UI_ATTR_ENABLED, 0}, {UI_ATTR_INTERVAL, 0, SYSTEMTESTSTART_INACTIVITY_S}};

// Whole numbers go in an entry's second field and floating values in the third, so the limits put
// 0 in the second. The limits are those of a signed 16-bit integer.
static const UIAttrInit kLevel[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT},
    {UI_ATTR_MIN_VALUE, 0, -32768.0},
    {UI_ATTR_MAX_VALUE, 0, 32767.0},
    {UI_ATTR_TEXT_BGCOLOR, SYSTEMTESTMONITOR_COLOUR_LOW},
};
static const UIAttrInit kReadOnly[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}};
// The starting text "0" is the fourth field, so both numeric fields before it have to be filled.
static const UIAttrInit kCount[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}, {UI_ATTR_CTRL_VALUE, 0, 0.0, "0"}};
// Start comes up dimmed while Cancel does not, so the monitor can be cancelled before it can be
// started.
static const UIAttrInit kDimmed[] = {{UI_ATTR_DIMMED, 1}};

// The Cancel row ends at its callback: it has no attribute table and a count of zero.
static const UIControlDef kMonitorControls[] = {
    {SYSTESTMONITOR_NUMERIC_LEVEL, UI_CTRL_NUMERIC_INDICATOR, "Signal Level", 20, 40, 120, 30, nullptr, kLevel,
     UI_COUNT(kLevel)},
    {SYSTESTMONITOR_TEXT_COUNT, UI_CTRL_STRING, "Status Messages", 170, 40, 110, 30, nullptr, kCount,
     UI_COUNT(kCount)},
    {SYSTESTMONITOR_BUTTON_START, UI_CTRL_COMMAND_BUTTON, "Start", 40, 100, 90, 30, cbSystemTestMonitorControls,
     kDimmed, UI_COUNT(kDimmed)},
    {SYSTESTMONITOR_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 170, 100, 90, 30,
     cbSystemTestMonitorControls},
    {SYSTESTMONITOR_TIMER, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbSystemTestMonitorTimer, kMonitorTimer,
     UI_COUNT(kMonitorTimer)},
};

// The type is double, yet the field starts with no decimals and a step of 1, bounded by the
// millimetre constants.
static const UIAttrInit kPotDiameter[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE},
    {UI_ATTR_MIN_VALUE, 0, (double)SYSTEMTESTSTART_MIN_DIAMETER_MM},
    {UI_ATTR_MAX_VALUE, 0, (double)SYSTEMTESTSTART_MAX_DIAMETER_MM},
    {UI_ATTR_INCR_VALUE, 0, 1.0},
    {UI_ATTR_PRECISION, 0},
};

// Neither unit button is switched on in this table, and nothing here ties the two together; both
// report to the dialog's shared control callback.
static const UIControlDef kStartControls[] = {
    {SYSTESTSTART_TEXTBOX_INFO, UI_CTRL_TEXT_BOX, "", 20, 15, 340, 110, nullptr, kReadOnly, UI_COUNT(kReadOnly)},
    {SYSTESTSTART_NUMERIC_DIAMETER, UI_CTRL_NUMERIC, "Test Pot Diameter", 20, 155, 120, 24,
     cbSystemTestStartControls, kPotDiameter, UI_COUNT(kPotDiameter)},
    {SYSTESTSTART_RADIO_MM, UI_CTRL_RADIO_BUTTON, "mm", 160, 159, 18, 18, cbSystemTestStartControls},
    {SYSTESTSTART_RADIO_INCH, UI_CTRL_RADIO_BUTTON, "inch", 225, 159, 18, 18, cbSystemTestStartControls},
    {SYSTESTSTART_BUTTON_START, UI_CTRL_COMMAND_BUTTON, "Start", 80, 205, 90, 30, cbSystemTestStartControls},
    {SYSTESTSTART_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 210, 205, 90, 30, cbSystemTestStartControls},
    {SYSTESTSTART_TIMER, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbSystemTestPanelTimer, kStartTimer,
     UI_COUNT(kStartTimer)},
};

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

// Control ids are unique only within their panel: 5 is the timer on the monitor but the inch
// button on the start dialog.
static const UIPanelDef kPanels[] = {
    {SYSTESTMONITOR, "System Test Monitor", -1, -1, 300, 150, cbSystemTestMonitorPanel, kMonitorControls,
     UI_COUNT(kMonitorControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
    {SYSTESTSTART, "Start System Test", -1, -1, 380, 250, cbSystemTestStartPanel, kStartControls,
     UI_COUNT(kStartControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int SYSTEMTESTUI_Register(void)
{
    return UI_RegisterPanelFile(SYSTEMTESTUI_FILE, kPanels, UI_COUNT(kPanels));
}
