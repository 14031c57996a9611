/*
 * Holds the list in one static block that is also the byte image of the file:
 * RECENTSURVEYLIST_Initialise reads it in whole, and each accepted addition shifts it down by one
 * entry and writes it out whole through an atomic file. Initialise has to run first, since an
 * addition made before it would replace the stored list by one with a single entry. The getters
 * read memory and never the disk.
 */
#include "surveys/RecentSurveyList.h"

#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"
#include "surveys/MyFileUtils.h"

#include <stdio.h>
#include <string.h>

static RecentSurveyPaths gRecentSurveys;

static int RecentFilePath(char *path, size_t size)
{
    return APPSETTINGS_MakeAppDataFilePath(RECENTSURVEYLIST_FILE_NAME, path, size);
}

// An entry from the file may lack its terminator: it ends at its last byte,
// and what follows the terminator is zero so the list writes back clean.
static void TerminateEntry(char *entry)
{
    entry[RECENTSURVEYLIST_PATH_LEN - 1] = '\0';
    size_t length = strlen(entry);
    memset(entry + length, 0, RECENTSURVEYLIST_PATH_LEN - length);
}

int RECENTSURVEYLIST_Initialise(void)
{
    memset(&gRecentSurveys, 0, sizeof gRecentSurveys);
    char path[RECENTSURVEYLIST_PATH_LEN];
    if (RecentFilePath(path, sizeof path) != 0)
        return FMD_ERR__FILE_OPEN;
    FILE *file = UTIL_FileOpen(path, "rb");
    if (!file)
        return FMD_ERR__FILE_OPEN;
    // Read in items of one byte, so got tells a short file from a full one; entries it does not
    // reach keep the zeros set above.
    size_t got = fread(&gRecentSurveys, 1, sizeof gRecentSurveys, file);
    fclose(file);
    for (int i = 0; i < RECENTSURVEYLIST_ENTRIES; i++)
        TerminateEntry(gRecentSurveys.aacPath[i]);
    return got == sizeof gRecentSurveys ? FMD_ERR__SUCCESS : FMD_ERR__FILE_READ;
}

// Looks at all ten entries instead of stopping at the first short one, so a gap does not hide the
// entries after it.
int RECENTSURVEYLIST_GetNumItemsInList(void)
{
    int used = 0;
    for (int i = 0; i < RECENTSURVEYLIST_ENTRIES; i++)
        if (strnlen(gRecentSurveys.aacPath[i], RECENTSURVEYLIST_PATH_LEN) >= RECENTSURVEYLIST_MIN_USED_LEN)
            used++;
    return used;
}

const RecentSurveyPaths *RECENTSURVEYLIST_GetList(void)
{
    return &gRecentSurveys;
}

int RECENTSURVEYLIST_GetLastDirectory(char *directory)
{
    if (!directory)
        return FMD_ERR__NULL_POINTER;
    snprintf(directory, RECENTSURVEYLIST_PATH_LEN, "%s", MYFILEUTILS_ExtractPath(gRecentSurveys.aacPath[0]));
    return FMD_ERR__SUCCESS;
}

int RECENTSURVEYLIST_AddSurveyToList(const char *path)
{
    if (!path)
        return FMD_ERR__NULL_POINTER;
    if (strnlen(path, RECENTSURVEYLIST_PATH_LEN) >= RECENTSURVEYLIST_PATH_LEN)
        return FMD_ERR__DATA; // cut, it would name another file
    // Only entry 0 is compared: with A, B listed, adding B gives B, A, B.
    if (strncmp(gRecentSurveys.aacPath[0], path, RECENTSURVEYLIST_PATH_LEN) == 0)
        return FMD_ERR__CANCELLED;

    // The path may be one of the entries, which the shift moves.
    char entry[RECENTSURVEYLIST_PATH_LEN];
    // The zero fill terminates the copy and keeps stray stack bytes out of the file.
    memset(entry, 0, sizeof entry);
    memcpy(entry, path, strlen(path));
    // Moves nine entries (2340 bytes) down by one; source and target overlap, so memcpy would not
    // do.
    memmove(gRecentSurveys.aacPath[1], gRecentSurveys.aacPath[0],
            (RECENTSURVEYLIST_ENTRIES - 1) * RECENTSURVEYLIST_PATH_LEN);
    memcpy(gRecentSurveys.aacPath[0], entry, RECENTSURVEYLIST_PATH_LEN);

    char file[RECENTSURVEYLIST_PATH_LEN];
    if (RecentFilePath(file, sizeof file) != 0)
        return FMD_ERR__FILE_OPEN;
    int handle = 0;
    if (UTIL_AtomicFileOpen(file, &handle) != UTIL_OK)
        return FMD_ERR__FILE_OPEN;
    if (UTIL_AtomicFileWrite(handle, &gRecentSurveys, sizeof gRecentSurveys) != UTIL_OK) {
        UTIL_AtomicFileAbort(handle);
        return FMD_ERR__FILE_WRITE;
    }
    return UTIL_AtomicFileCommit(handle) == UTIL_OK ? FMD_ERR__SUCCESS : FMD_ERR__FILE_WRITE;
}
