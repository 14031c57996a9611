#include "reports/ReportProgressPanel.h"

#include <atomic>

// The report job writes the handle and the total from its thread, Cancel
// runs on the main thread, survey jobs read the count from theirs.
static std::atomic<int> ghProgressPanel{0};
static std::atomic<int> giRunningTotal{0};
static std::atomic<int> giCancelled{0};
static std::atomic<int> giCancelRequests{0};

int PROGRESSPANEL_DisplayPanel(void)
{
    giCancelled = 0;
    giRunningTotal = 0;
    return ghProgressPanel.load();
}

void PROGRESSPANEL_SetTitle(const char *title)
{
    (void)title;
}

void PROGRESSPANEL_SetMaximum(int maximum)
{
    (void)maximum;
}

void PROGRESSPANEL_UpdateProgress(int increment, const char *text)
{
    (void)text;
    if (ghProgressPanel.load() > 0)
        giRunningTotal += increment;
}

void PROGRESSPANEL_RemovePanel(void)
{
    ghProgressPanel = 0;
}

int PROGRESSPANEL_GetUserCancelled(void)
{
    return giCancelled.load();
}

int PROGRESSPANEL_GetCancelRequestCount(void)
{
    return giCancelRequests.load();
}

int cbReportProgressControls(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    (void)panel, (void)event, (void)callbackData, (void)eventData1, (void)eventData2;
    if (control == REPORTPROGRESS_CANCEL) {
        giCancelled = 1;
        giCancelRequests++;
    }
    return 0;
}

int cbReportProgressPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel, (void)event, (void)callbackData, (void)eventData1, (void)eventData2;
    return 0;
}
