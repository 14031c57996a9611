#include "reports/PDFReportJob.h"

#include "operation/AppLog.h"
#include "operation/FolderKit.h"
#include "platform/ui/UI.h"
#include "reports/ReportProgressPanel.h"

#include <cstdio>
#include <cstring>

int PDFREPORTJOB_Schedule(ThreadFunctionPtr thread, void *job, const char *popupTitle, const char *caller,
                          const char *what)
{
    int status = THREADPOOL_Schedule(thread, job, nullptr);
    if (status == THREADS_OK)
        return status;
    PROGRESSPANEL_ReleaseReportJob();
    char reason[THREADS_ERROR_MESSAGE_SIZE];
    THREADPOOL_GetErrorMessage(status, reason, sizeof reason);
    LogPrintf("%s :: CmtScheduleThreadPoolFunction Failed : %s", caller, reason);
    char text[400];
    std::snprintf(text, sizeof text, "%s could not be started.\r\r%s", what, reason);
    UI_MessagePopup(popupTitle, text);
    return status;
}

int PDFREPORTJOB_ChooseFile(const char *defaultName, const char *dialogTitle, const char *popupTitle,
                            const char *what, char *path)
{
    char documents[FOLDERKIT_PATH_SIZE] = "";
    if (FOLDERKIT_GetMyDocumentsPath(documents) != 0)
        documents[0] = '\0';
    path[0] = '\0';
    if (UI_FileSelectPopup(documents, defaultName, "*.pdf", dialogTitle, UI_FILE_BUTTON_SAVE, 0, 1, path,
                           PDFREPORTJOB_PATH_SIZE) != UI_POPUP_SELECTED ||
        path[0] == '\0')
        return 0;
    if (std::strlen(path) >= PDFREPORTJOB_PATH_SIZE - 1) {
        char text[200];
        std::snprintf(text, sizeof text, "%s could not be created: the file name is too long.", what);
        UI_MessagePopup(popupTitle, text);
        return -1;
    }
    return 1;
}

bool PDFREPORTJOB_Step(PDFReportRun *run, const char *step, int status, DocWeaveException exception)
{
    if (status >= 0 && exception == 0)
        return true;
    run->failedStep = step;
    run->status = status < 0 ? status : exception;
    return false;
}

void PDFREPORTJOB_ReportFailure(const PDFReportRun *run, const char *popupTitle, const char *caller,
                                const char *what)
{
    LogPrintf("%s :: %s failed (%d) : %s", caller, run->failedStep, run->status, run->path);
    char text[1600];
    std::snprintf(text, sizeof text, "%s could not be created:\r%s\r\r%s failed: %s.", what, run->path,
                  run->failedStep, PDFDOCWEAVE_GetErrorString(run->status));
    UI_MessagePopup(popupTitle, text);
}
