#include "panels/MainWindowReportDialogs.h"

#include "platform/ui/UI.h"
#include "reports/ReportSetupPanel.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

static const UIAttrInit kPreviewBackground[] = {{UI_ATTR_BGCOLOR, 0xFFFFFF}};
static const UIAttrInit kLogoName[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}};

static const UIControlDef kReportSetupControls[] = {
    {REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO, UI_CTRL_CHECK_BOX, "Use a custom logo in the reports", 20, 20, 18, 18,
     cbReportSetupPanelControlCallbacks},
    {REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO, UI_CTRL_COMMAND_BUTTON, "Choose Logo File...", 20, 52, 160, 28,
     cbReportSetupPanelControlCallbacks},
    {REPORTSETUPPANEL_TEXT_LOGO_NAME, UI_CTRL_TEXT_MSG, "", 195, 56, 245, 22, nullptr, kLogoName,
     UI_COUNT(kLogoName)},
    {REPORTSETUPPANEL_FRAME_PREVIEW, UI_CTRL_FRAME, "Logo preview", 20, 100, 420, 170},
    {REPORTSETUPPANEL_PICTURE_LOGO, UI_CTRL_PICTURE, "", 30, 122, 400, 138, nullptr, kPreviewBackground,
     UI_COUNT(kPreviewBackground)},
    {REPORTSETUPPANEL_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 250, 288, 90, 28, cbReportSetupPanelControlCallbacks},
    {REPORTSETUPPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 350, 288, 90, 28,
     cbReportSetupPanelControlCallbacks},
};

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

static const UIPanelDef kPanels[] = {
    {REPORTSETUPPANEL, "Report Setup", -1, -1, 460, 332, cbReportSetupPanel, kReportSetupControls,
     UI_COUNT(kReportSetupControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

int MAINWINDOWREPORTDIALOGS_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWREPORTDIALOGS_FILE, kPanels, UI_COUNT(kPanels));
}
