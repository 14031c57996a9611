/*
 * Keeps one progress pop-up, its running total, the cancel marks and one job slot in atomics, so
 * that several threads can use them without a lock. A job passes through claim, display, maximum,
 * updates, removal and release; nothing here enforces that order or ties the slot to the pop-up.
 * Cancel closes nothing: the callback only records the press, and the job has to ask for it
 * between its steps.
 */
#include "reports/ReportProgressPanel.h"

#include "panels/ReportUI.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#include <atomic>

// The report job writes the handle and the total from its thread, Cancel
// runs on the main thread, survey jobs read the count from theirs.
static std::atomic<int> ghProgressPanel{0};
static std::atomic<int> giRunningTotal{0};
static std::atomic<int> giCancelled{0};
static std::atomic<int> giCancelRequests{0};
static std::atomic<int> giReportJobRunning{0};

// The pop-up's handle, or 0 when none is shown.
static int Shown(void)
{
    // Loaded once, so the value tested is the value returned even if another thread changes the
    // handle in between. A negative handle from a failed load reads as 0.
    int panel = ghProgressPanel.load();
    return panel > 0 ? panel : 0;
}

int PROGRESSPANEL_DisplayPanel(void)
{
    // Cleared before the load, so a press made as soon as the pop-up appears is not wiped.
    giCancelled = 0;
    giRunningTotal = 0;
    int panel = UI_LoadPanel(0, REPORTUI_FILE, PROGRESS_PANEL);
    ghProgressPanel = panel;
    if (panel > 0)
        UI_InstallPopup(panel);
    UI_ProcessSystemEvents();
    UTIL_Delay(0.1);
    return panel;
}

void PROGRESSPANEL_SetTitle(const char *title)
{
    int panel = Shown();
    if (!panel)
        return;
    UI_SetPanelAttributeString(panel, UI_ATTR_TITLE, title ? title : "");
    UI_ProcessDrawEvents();
}

void PROGRESSPANEL_SetMaximum(int maximum)
{
    int panel = Shown();
    if (!panel)
        return;
    UI_SetCtrlAttributeDouble(panel, PROGRESS_BAR, UI_ATTR_MAX_VALUE, (double)maximum);
    UI_SetCtrlAttributeDouble(panel, PROGRESS_BAR, UI_ATTR_MIN_VALUE, 0.0);
    UI_SetCtrlValDouble(panel, PROGRESS_BAR, (double)giRunningTotal.load());
}

void PROGRESSPANEL_UpdateProgress(int increment, const char *text)
{
    int panel = Shown();
    if (!panel)
        return;
    // Without a pop-up the increment is dropped, not saved up. The sum is not limited to the
    // maximum.
    giRunningTotal += increment;
    UI_SetCtrlValDouble(panel, PROGRESS_BAR, (double)giRunningTotal.load());
    if (text)
        UI_SetCtrlAttributeString(panel, PROGRESS_BAR, UI_ATTR_PROGRESS_TEXT, text);
    UI_ProcessDrawEvents();
}

void PROGRESSPANEL_RemovePanel(void)
{
    int panel = Shown();
    if (!panel)
        return;
    UI_DiscardPanel(panel);
    ghProgressPanel = 0;
    giCancelled = 0;
}

int PROGRESSPANEL_GetUserCancelled(void)
{
    return giCancelled.load();
}

int PROGRESSPANEL_GetPanel(void)
{
    return Shown();
}

int PROGRESSPANEL_GetCancelRequestCount(void)
{
    return giCancelRequests.load();
}

int PROGRESSPANEL_ClaimReportJob(void)
{
    int expected = 0;
    // Compare and set are one atomic step, so of two claims made together only one finds 0.
    return giReportJobRunning.compare_exchange_strong(expected, 1) ? 0 : 1;
}

void PROGRESSPANEL_ReleaseReportJob(void)
{
    giReportJobRunning = 0;
}

int cbReportProgressControls(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    (void)panel, (void)callbackData, (void)eventData1, (void)eventData2;
    if (event == UI_EVENT_COMMIT && control == PROGRESS_CANCEL) {
        giCancelled = 1;
        // Rises with each press, while the flag just stays 1; removing the pop-up resets the flag
        // but not this count.
        giCancelRequests++;
    }
    return 0;
}

int cbReportProgressPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel, (void)event, (void)callbackData, (void)eventData1, (void)eventData2;
    return 0;
}
