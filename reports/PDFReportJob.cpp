/*
 * Carries the steps a PDF report job takes around its calls to the writer, with a PDFReportRun
 * holding the state between them. The save path is chosen and the logo paths are copied before the
 * job is scheduled. Each writer call's result then goes through PDFREPORTJOB_Step, which turns a
 * failure into a stored step name and status. A failed run ends in PDFREPORTJOB_ReportFailure, a
 * written one in PDFREPORTJOB_TellMissingLogo, which speaks up only if a logo was skipped.
 */
#include "reports/PDFReportJob.h"

#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "platform/docweave/DocWeave.h"
#include "platform/ui/UI.h"
#include "reports/ReportProgressPanel.h"
#include "reports/ReportSetupPanel.h"

#include <cstdio>
#include <cstring>
#include <string>

#define STEP_LOGO "Adding the report logo"

int PDFREPORTJOB_Schedule(ThreadFunctionPtr thread, void *job, const char *popupTitle, const char *caller,
                          const char *what)
{
    int status = THREADPOOL_Schedule(thread, job, nullptr);
    if (status == THREADS_OK)
        return status;
    // The slot is given back before the message appears, so it is already free while the operator
    // reads it.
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
    // A failed lookup may leave partial text, so the buffer is emptied again before the dialog
    // gets it.
    if (FOLDERKIT_GetMyDocumentsPath(documents) != 0)
        documents[0] = '\0';
    path[0] = '\0';
    if (UI_FileSelectPopup(documents, defaultName, "*.pdf", dialogTitle, UI_FILE_BUTTON_SAVE, 0, 1, path,
                           PDFREPORTJOB_PATH_SIZE) != UI_POPUP_SELECTED ||
        path[0] == '\0')
        return 0;
    // With a 1024-byte buffer, 1023 characters fill it and look the same as a cut path; the
    // longest name accepted is 1022.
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
    // A negative status wins over the exception: status 0 with exception -3 stores -3.
    run->status = status < 0 ? status : exception;
    return false;
}

void PDFREPORTJOB_ReportFailure(const PDFReportRun *run, const char *popupTitle, const char *caller,
                                const char *what)
{
    // Needs a run in which PDFREPORTJOB_Step has returned false, as failedStep is null until then.
    LogPrintf("%s :: %s failed (%d) : %s", caller, run->failedStep, run->status, run->path);
    char text[1600];
    std::snprintf(text, sizeof text, "%s could not be created:\r%s\r\r%s failed: %s.", what, run->path,
                  run->failedStep, PDFDOCWEAVE_GetErrorString(run->status));
    UI_MessagePopup(popupTitle, text);
}

void PDFREPORTJOB_TakeLogoPaths(char *logo, char *fallback)
{
    std::snprintf(logo, PDFREPORTJOB_LOGO_PATH_SIZE, "%s", APPSETTINGS_GetReportLogoFilename());
    REPORTSETUP_MakeDefaultLogoPath(fallback, PDFREPORTJOB_LOGO_PATH_SIZE);
}

bool PDFREPORTJOB_AddLogo(PDFReportRun *run, PDFReportAddLogoPtr add, DocWeaveHandle instance, const char *logo,
                          const char *fallback)
{
    const char *tries[2] = {logo ? logo : "", fallback};
    // The fallback counts only if it is non-empty and differs from the first path, so the same
    // file is not tried or reported twice. A null logo is still tried, as "".
    int count = fallback && fallback[0] && std::strcmp(fallback, tries[0]) != 0 ? 2 : 1;
    for (int i = 0; i < count; i++) {
        DocWeaveException ex = 0;
        int32_t rv = 0;
        int status = add(instance, tries[i], &rv, &ex);
        // Tested before PDFREPORTJOB_Step, which would record this status as the failure of the
        // run.
        if (status == DOCWEAVE_ERR_LOGO) {
            if (run->missingLogoCount < 2)
                run->missingLogos[run->missingLogoCount++] = tries[i];
            continue;
        }
        if (!PDFREPORTJOB_Step(run, STEP_LOGO, status, ex))
            return false;
        run->logoAdded = 1;
        return true;
    }
    return true; // written without a logo
}

// A logo path as the operator reads it.
static std::string LogoName(const char *path)
{
    return path && path[0] ? std::string(path) : std::string("(no logo file chosen)");
}

void PDFREPORTJOB_TellMissingLogo(const PDFReportRun *run, const char *popupTitle, const char *caller,
                                  const char *what)
{
    if (run->missingLogoCount <= 0)
        return;
    const char *reason;
    // A logo was missed and yet one was added, so the one taken must be the fallback.
    if (run->logoAdded)
        reason = "It carries the default logo, as the custom logo cannot be read (it is missing or is not a "
                 "readable JPEG file):";
    else if (run->missingLogoCount > 1)
        reason = "It carries no logo, as neither the custom logo nor the default logo can be read (missing or not "
                 "a readable JPEG file):";
    else
        reason = "It carries no logo, as the report logo cannot be read (it is missing or is not a readable JPEG "
                 "file):";
    std::string text = std::string(what) + " was written:\r" + run->path + "\r\r" + reason;
    for (int i = 0; i < run->missingLogoCount; i++) {
        std::string name = LogoName(run->missingLogos[i]);
        text += "\r" + name;
        LogPrintf("%s :: report logo missing or not a readable JPEG file (%s) : %s", caller,
                  run->logoAdded ? "default logo used" : "no logo", name.c_str());
    }
    UI_MessagePopup(popupTitle, text.c_str());
}
