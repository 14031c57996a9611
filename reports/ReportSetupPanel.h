// Report logo set-up: the non-modal dialog (panel 10 of MainWindowUI) that
// chooses whether reports carry a custom JPEG logo instead of the default
// one, copies the chosen file into the logo folder "logos" of the per-user
// folder, previews it and stores the choice in ReportSettings. The dialog,
// its callbacks and its file work run on the main thread; it edits a working
// copy that OK stores and saves.
//
// ReportSettings is the last block of the settings record and is stored
// with it in appdata.dat: 664 bytes, packed, little-endian. Its file name is
// a bare name inside the logo folder, never a path.
#ifndef ORVFMD_REPORTSETUPPANEL_H
#define ORVFMD_REPORTSETUPPANEL_H

#include <stddef.h>
#include <stdint.h>

#define REPORTSETUP_LOGO_FILENAME_SIZE 260
#define REPORTSETUP_RESERVED_SIZE 400
// The logo reports carry when no custom logo is chosen, in the program's folder.
#define REPORTSETUP_DEFAULT_LOGO_FILENAME "Orvane Logo.jpg"
// The folder of the copied logos inside the per-user folder: the only
// place the set-up ever deletes files.
#define REPORTSETUP_LOGO_FOLDER_NAME "logos"

#pragma pack(push, 1)

struct ReportSettings {
    int32_t iUseCustomLogo;                              // 0: non-zero uses the custom logo
    char acLogoFilename[REPORTSETUP_LOGO_FILENAME_SIZE]; // 4: bare file name in the per-user folder
    uint8_t abReserved[REPORTSETUP_RESERVED_SIZE];       // 264
};

#pragma pack(pop)

static_assert(sizeof(ReportSettings) == 664, "ReportSettings is 664 bytes");
static_assert(offsetof(ReportSettings, acLogoFilename) == 4, "logo file name at 4");
static_assert(offsetof(ReportSettings, abReserved) == 264, "reserved at 264");

// Defaults: no custom logo, empty file name.
#define REPORTSETUP_DEFAULT_USE_CUSTOM_LOGO 0

// 1 when name is a plain file name (not empty, no folder, no drive, not "." or "..").
int REPORTSETUP_IsBareFileName(const char *name);

// The logo folder (per-user folder + "logos") into out. 0, or 1 when the
// per-user folder is unknown or the path does not fit (out is then "").
int REPORTSETUP_GetLogoFolder(char *out, size_t size);

// The path of the custom logo named fileName into out: the logo folder
// joined with the name; a logo that an earlier version left in the per-user
// folder itself is found there. 0, or 1 when the name is not a bare file
// name or the path cannot be built (out is then "").
int REPORTSETUP_MakeLogoPath(const char *fileName, char *out, size_t size);

// The path of the default logo, in the program's folder, into out. 0, or 1
// when the folder is unknown or the path does not fit (out is then "").
int REPORTSETUP_MakeDefaultLogoPath(char *out, size_t size);

// Opens the dialog (child of the main window) with a working copy of the
// settings' ReportSettings; nothing when it is open already. Returns at once.
void ReportSetup_LoadPanel(void);

// Shows the working copy: the switch, the preview (the custom logo when the
// switch is on, else empty) and the logo's file name.
void ReportSetup_UpdatePanel(void);

// Asks for a JPEG file and copies it into the logo folder under its own
// name, then names it in the working copy and switches the custom logo on.
// 0 when chosen (also a file already in the logo folder, which is not copied
// onto itself), 1 otherwise (cancelled, not a JPEG, or the copy failed: the
// operator is told; the working copy is then unchanged).
int ReportSetup_SelectCustomLogo(void);

// Deletes every *.jpg of the logo folder but the one the working copy
// names. Returns 0; a file that cannot be deleted is passed over.
int ReportSetup_DeleteOtherLogoFiles(void);

// Hides and discards the dialog.
void ReportSetup_ClosePanel(void);

// The dialog's panel, 0 while closed; its working copy (tests).
int ReportSetup_GetPanelHandle(void);
const ReportSettings *ReportSetup_GetWorkingCopy(void);

// Control callback (commit events): OK, Cancel, the switch, Choose Logo File.
// OK with the custom logo switched on and no logo file chosen stores
// nothing: the operator is told and the dialog stays open.
int cbReportSetupPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2);
// Panel callback: the close box closes the dialog.
int cbReportSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);

#endif
