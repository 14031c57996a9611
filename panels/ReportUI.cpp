/*
 * Describes the report progress pop-up, a bar and a cancel button, as constant tables and
 * registers it under its own panel file name.
 */
#include "panels/ReportUI.h"

#include "platform/ui/UI.h"
#include "reports/ReportProgressPanel.h"

// The bar counts in percent, from 0 to 100.
static const UIAttrInit kProgressBarAttrs[] = {
    {UI_ATTR_MIN_VALUE, 0, 0.0, nullptr},
    {UI_ATTR_MAX_VALUE, 0, 100.0, nullptr},
};

// Laid out for a width of 400: the button's left edge is (400 - 80) / 2 = 160.
static const UIControlDef kProgressControls[] = {
    {PROGRESS_BAR, UI_CTRL_PROGRESS_BAR, "", 20, 24, 360, 26, nullptr, kProgressBarAttrs,
     UI_COUNT(kProgressBarAttrs), nullptr, 0},
    {PROGRESS_CANCEL, UI_CTRL_COMMAND_BUTTON, "__Cancel", 160, 66, 80, 28, cbReportProgressControls, nullptr, 0,
     nullptr, 0},
};

static const UIPanelDef kReportPanels[] = {
    {PROGRESS_PANEL, "Report", -1, -1, 400, 110, cbReportProgressPanel, kProgressControls,
     UI_COUNT(kProgressControls), nullptr, nullptr, 0},
};

void REPORTUI_Register(void)
{
    UI_RegisterPanelFile(REPORTUI_FILE, kReportPanels, UI_COUNT(kReportPanels));
}
