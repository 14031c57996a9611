#include "panels/AutoDetectGaugePanel.h"

#include "link/AutoDetectGauge.h"
#include "platform/ui/UI.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

static const UIAttrInit kLog[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}};
static const UIAttrInit kProgress[] = {
    {UI_ATTR_MIN_VALUE, 0, 0.0},
    {UI_ATTR_MAX_VALUE, 0, (double)(AUTODETECT_LAST_PORT - AUTODETECT_FIRST_PORT + 1)},
    {UI_ATTR_PROGRESS_TEXT, 0, 0.0, ""},
};
// Close is offered once the scan has ended without a unit.
static const UIAttrInit kDimmed[] = {{UI_ATTR_DIMMED, 1}};

static const UIControlDef kControls[] = {
    {AUTODETECTPANEL_TEXTBOX_LOG, UI_CTRL_TEXT_BOX, "", 20, 15, 360, 180, nullptr, kLog, UI_COUNT(kLog)},
    {AUTODETECTPANEL_PROGRESS, UI_CTRL_PROGRESS_BAR, "", 20, 205, 360, 14, nullptr, kProgress,
     UI_COUNT(kProgress)},
    {AUTODETECTPANEL_BUTTON_CLOSE, UI_CTRL_COMMAND_BUTTON, "Close", 90, 235, 90, 28, cbAutoDetectPanelControls,
     kDimmed, UI_COUNT(kDimmed)},
    {AUTODETECTPANEL_BUTTON_STOP, UI_CTRL_COMMAND_BUTTON, "Stop", 220, 235, 90, 28, cbAutoDetectPanelControls},
};

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

static const UIPanelDef kPanels[] = {
    {AUTODETECTPANEL, "Auto Detect FMD System", -1, -1, 400, 280, cbAutoDetectPanel, kControls,
     UI_COUNT(kControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int AUTODETECTGAUGEPANEL_Register(void)
{
    return UI_RegisterPanelFile(AUTODETECTGAUGEPANEL_FILE, kPanels, UI_COUNT(kPanels));
}
