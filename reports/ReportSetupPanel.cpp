/*
 * Runs the dialog that chooses the report logo, and builds the paths under which a logo is found.
 * The dialog edits gWorking, a copy of the stored report settings; OK alone writes it back and
 * saves it, so Cancel or closing the window drops the edits. A chosen file is copied into the logo
 * folder at once, before OK, and the settings keep just its bare name, which
 * REPORTSETUP_MakeLogoPath turns into a full path again. OK also clears the other .jpg files out
 * of that folder.
 */
#include "reports/ReportSetupPanel.h"

#include "operation/AppLog.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowReportDialogs.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "surveys/MyFileUtils.h"
#include "surveys/MyStringUtils.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define DIALOG_TITLE "Report Setup"
// A chosen path that fills this buffer may have been cut: refused.
#define CHOSEN_PATH_SIZE 1024

// 0 while the dialog is closed. Loading does nothing while it is set; updating and closing do
// nothing while it is 0.
static int ghReportSetupPanel;
static ReportSettings gWorking;

// Keeps a name from leading out of the folder it is joined to: "logo.jpg" gives 1, while
// "a/logo.jpg", "C:logo.jpg" and ".." give 0.
int REPORTSETUP_IsBareFileName(const char *name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    return std::strpbrk(name, "/\\:") == nullptr ? 1 : 0;
}

static int PerUserFolder(char *out, size_t size)
{
    char folder[FOLDERKIT_PATH_SIZE];
    if (FOLDERKIT_GetLocalAppDataPath(folder, APPSETTINGS_FOLDER_NAME) != 0)
        return 1;
    // snprintf returns the length the whole text needs, so a result equal to size already means a
    // cut: 260 characters do not fit in 260 bytes with the closing zero.
    return std::snprintf(out, size, "%s", folder) < (int)size ? 0 : 1;
}

int REPORTSETUP_GetLogoFolder(char *out, size_t size)
{
    if (!out || size == 0)
        return 1;
    out[0] = '\0';
    char folder[FOLDERKIT_PATH_SIZE];
    if (PerUserFolder(folder, sizeof folder) != 0 ||
        UTIL_MakePathname(folder, REPORTSETUP_LOGO_FOLDER_NAME, out, size) != UTIL_OK) {
        // Clears whatever the failed join may have left, so the caller gets an empty string and
        // not part of a path.
        out[0] = '\0';
        return 1;
    }
    return 0;
}

// 0 means that a path could be built, not that the file exists; callers must still cope with a
// logo that cannot be read.
int REPORTSETUP_MakeLogoPath(const char *fileName, char *out, size_t size)
{
    if (!out || size == 0)
        return 1;
    out[0] = '\0';
    if (!REPORTSETUP_IsBareFileName(fileName))
        return 1;
    char logos[UTIL_MAX_PATHNAME_LEN];
    if (REPORTSETUP_GetLogoFolder(logos, sizeof logos) != 0 ||
        UTIL_MakePathname(logos, fileName, out, size) != UTIL_OK) {
        out[0] = '\0';
        return 1;
    }
    // A logo missing from the logo folder is looked for in the per-user folder above it. If it is
    // in neither, out keeps the logo folder path.
    if (!UTIL_FileExists(out, nullptr)) {
        char folder[FOLDERKIT_PATH_SIZE], old[UTIL_MAX_PATHNAME_LEN];
        if (PerUserFolder(folder, sizeof folder) == 0 &&
            UTIL_MakePathname(folder, fileName, old, sizeof old) == UTIL_OK && UTIL_FileExists(old, nullptr))
            std::snprintf(out, size, "%s", old);
    }
    return 0;
}

// The default logo is taken from the project directory, not from the per-user folder, and its
// existence is not checked here.
int REPORTSETUP_MakeDefaultLogoPath(char *out, size_t size)
{
    if (!out || size == 0)
        return 1;
    out[0] = '\0';
    char folder[UTIL_MAX_PATHNAME_LEN];
    if (UTIL_GetProjectDir(folder, sizeof folder) != UTIL_OK ||
        UTIL_MakePathname(folder, REPORTSETUP_DEFAULT_LOGO_FILENAME, out, size) != UTIL_OK) {
        out[0] = '\0';
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- dialog

int ReportSetup_GetPanelHandle(void)
{
    return ghReportSetupPanel;
}

const ReportSettings *ReportSetup_GetWorkingCopy(void)
{
    return &gWorking;
}

void ReportSetup_LoadPanel(void)
{
    if (ghReportSetupPanel > 0)
        return;
    int panel = UI_LoadPanel(ghMainPanel, MAINWINDOWREPORTDIALOGS_FILE, REPORTSETUPPANEL);
    if (panel <= 0)
        return;
    // Stored only after a successful load, so a failed one leaves 0 and the next call tries again.
    ghReportSetupPanel = panel;
    UI_DisplayPanel(panel);
    // Copied afresh at each opening, so edits dropped earlier do not return. It must come before
    // the update, which draws from gWorking.
    std::memcpy(&gWorking, &gAppSettings.Report, sizeof gWorking);
    ReportSetup_UpdatePanel();
}

void ReportSetup_UpdatePanel(void)
{
    int panel = ghReportSetupPanel;
    if (panel <= 0)
        return;
    UI_SetCtrlValInt(panel, REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO, gWorking.iUseCustomLogo != 0);
    char name[REPORTSETUP_LOGO_FILENAME_SIZE];
    // The length limit stops the read at the end of the field even if the stored name has no
    // closing zero.
    std::snprintf(name, sizeof name, "%.*s", (int)strnlen(gWorking.acLogoFilename, sizeof gWorking.acLogoFilename),
                  gWorking.acLogoFilename);
    if (gWorking.iUseCustomLogo != 0) {
        char path[UTIL_MAX_PATHNAME_LEN];
        // An empty name is refused by REPORTSETUP_MakeLogoPath, which leads to "No logo file
        // chosen."; a name whose path or image fails gets the other message.
        if (REPORTSETUP_MakeLogoPath(name, path, sizeof path) == 0 &&
            UI_DisplayImageFile(panel, REPORTSETUPPANEL_PICTURE_LOGO, path) == UI_OK)
            UI_SetCtrlValString(panel, REPORTSETUPPANEL_TEXT_LOGO_NAME, name);
        else
            UI_SetCtrlValString(panel, REPORTSETUPPANEL_TEXT_LOGO_NAME,
                                name[0] ? "The chosen logo cannot be read." : "No logo file chosen.");
    } else {
        UI_DeleteImage(panel, REPORTSETUPPANEL_PICTURE_LOGO);
        UI_SetCtrlValString(panel, REPORTSETUPPANEL_TEXT_LOGO_NAME, "Reports carry the default logo.");
    }
}

void ReportSetup_ClosePanel(void)
{
    int panel = ghReportSetupPanel;
    if (panel <= 0)
        return;
    // Cleared before the panel goes, so a close or update that arrives meanwhile finds 0 and
    // returns.
    ghReportSetupPanel = 0;
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
}

static void Tell(const char *what, const char *path)
{
    std::string text = std::string(what) + "\r\r" + path;
    UI_MessagePopup(DIALOG_TITLE, text.c_str());
}

// A JPEG starts with the SOI marker followed by a segment marker.
static bool LooksLikeJpeg(const char *path)
{
    FILE *f = UTIL_FileOpen(path, "rb");
    if (!f)
        return false;
    unsigned char head[3] = {0, 0, 0};
    // Three bytes decide; the rest of the image is not examined. A shorter file gives n below 3
    // and is refused.
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// Returns 0 once the logo is in the logo folder and gWorking names it, else 1. gWorking changes
// only after the last check, so a cancelled or refused choice leaves the earlier one in force.
int ReportSetup_SelectCustomLogo(void)
{
    char chosen[CHOSEN_PATH_SIZE] = "";
    if (UI_FileSelectPopup("", "*.jpg", "*.jpg", "Custom Logo File", UI_FILE_BUTTON_SELECT, 0, 1, chosen,
                           sizeof chosen) != UI_POPUP_SELECTED ||
        chosen[0] == '\0')
        return 1;
    // With 1024 bytes the longest path accepted has 1022 characters; 1023 would fill the buffer.
    if (std::strlen(chosen) >= sizeof chosen - 1) {
        Tell("The logo file's path is too long.", "");
        return 1;
    }
    // The bare name, taken whole: a name cut to fit would name another file.
    std::string name = MYFILEUTILS_ExtractFilename(chosen);
    // Covers a choice without a folder part, for which the extraction may give nothing.
    if (name.empty() && REPORTSETUP_IsBareFileName(chosen))
        name = chosen;
    if (!REPORTSETUP_IsBareFileName(name.c_str()) || name.size() >= REPORTSETUP_LOGO_FILENAME_SIZE) {
        Tell("This logo file cannot be used: its name is too long or not a file name.", chosen);
        return 1;
    }
    if (!LooksLikeJpeg(chosen)) {
        Tell("This file is not a JPEG image, so it cannot be a report logo.", chosen);
        return 1;
    }
    char logos[UTIL_MAX_PATHNAME_LEN], target[UTIL_MAX_PATHNAME_LEN];
    if (REPORTSETUP_GetLogoFolder(logos, sizeof logos) != 0 ||
        UTIL_MakePathname(logos, name.c_str(), target, sizeof target) != UTIL_OK) {
        Tell("The logo cannot be stored: the folder for the report logos is unknown or its path is too long.",
             chosen);
        return 1;
    }
    // The folder usually exists after the first logo, so UTIL_ERR_EXISTS counts as success.
    int made = UTIL_MakeDir(logos);
    if (made != UTIL_OK && made != UTIL_ERR_EXISTS) {
        Tell("The folder for the report logos could not be created.", logos);
        return 1;
    }
    // A logo chosen from the logo folder itself is already in place.
    if (!UTIL_SameFile(chosen, target)) {
        int copied = UTIL_CopyFile(chosen, target);
        if (copied != UTIL_OK) {
            LogPrintf("ReportSetup_SelectCustomLogo :: CopyFile failed (%d)", copied);
            std::string what = std::string("The logo file could not be copied:\r") + chosen + "\rto";
            Tell(what.c_str(), target);
            return 1;
        }
    }
    // Cannot cut the name, as its length was checked above.
    STRING_CopyText(gWorking.acLogoFilename, sizeof gWorking.acLogoFilename, name.c_str());
    gWorking.iUseCustomLogo = 1;
    return 0;
}

// Keeps the file gWorking names, even when the custom logo is switched off; with no name stored,
// every listed .jpg goes. It returns 0 even if nothing could be listed or deleted.
int ReportSetup_DeleteOtherLogoFiles(void)
{
    char logos[UTIL_MAX_PATHNAME_LEN], pattern[UTIL_MAX_PATHNAME_LEN];
    if (REPORTSETUP_GetLogoFolder(logos, sizeof logos) != 0 ||
        UTIL_MakePathname(logos, "*.jpg", pattern, sizeof pattern) != UTIL_OK)
        return 0;
    char keep[REPORTSETUP_LOGO_FILENAME_SIZE];
    std::snprintf(keep, sizeof keep, "%.*s", (int)strnlen(gWorking.acLogoFilename, sizeof gWorking.acLogoFilename),
                  gWorking.acLogoFilename);
    // Listed first, deleted after: the listing is not disturbed by the deletes.
    std::vector<std::string> names;
    char name[UTIL_MAX_PATHNAME_LEN];
    for (int status = UTIL_GetFirstFile(pattern, name, sizeof name); status == UTIL_OK;
         status = UTIL_GetNextFile(name, sizeof name))
        names.push_back(name);
    for (const std::string &n : names) {
        if (n == keep)
            continue;
        char path[UTIL_MAX_PATHNAME_LEN];
        if (UTIL_MakePathname(logos, n.c_str(), path, sizeof path) == UTIL_OK)
            UTIL_DeleteFile(path);
    }
    return 0;
}

int cbReportSetupPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2)
{
    (void)callbackData, (void)eventData1, (void)eventData2;
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case REPORTSETUPPANEL_BUTTON_OK:
        // A switch without a file would store an empty name that no report can use.
        if (gWorking.iUseCustomLogo != 0 && gWorking.acLogoFilename[0] == '\0') {
            UI_MessagePopup(DIALOG_TITLE, "No custom logo file is chosen.\r\rChoose a logo file, or switch the "
                                          "custom logo off to use the default logo.");
            break;
        }
        ReportSetup_DeleteOtherLogoFiles();
        // The settings must be filled from gWorking before the save, which would otherwise store
        // the old choice.
        std::memcpy(&gAppSettings.Report, &gWorking, sizeof gWorking);
        APPSETTINGS_SaveApplicationSettings();
        ReportSetup_ClosePanel();
        break;
    case REPORTSETUPPANEL_BUTTON_CANCEL:
        ReportSetup_ClosePanel();
        break;
    case REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO: {
        int value = 0;
        if (UI_GetCtrlValInt(panel, control, &value) == UI_OK) {
            gWorking.iUseCustomLogo = value & 1;
            ReportSetup_UpdatePanel();
        }
        break;
    }
    case REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO:
        // The result is not needed: after a refusal the update redraws the unchanged gWorking.
        ReportSetup_SelectCustomLogo();
        ReportSetup_UpdatePanel();
        break;
    default:
        break;
    }
    return 0;
}

int cbReportSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel, (void)callbackData, (void)eventData1, (void)eventData2;
    // Closing the window acts like Cancel: gWorking is not written back.
    if (event == UI_EVENT_CLOSE)
        ReportSetup_ClosePanel();
    return 0;
}
