/*
 * Splits paths at their last separator and builds report file names, working on the text alone
 * without touching the disk. Both public extract functions pass their own thread-local buffer to
 * Extract, whereas the report name goes straight into the caller's buffer.
 */
#include "surveys/MyFileUtils.h"

#include "operation/TextStrings.h"
#include "surveys/MyStringUtils.h"

#include <stdio.h>
#include <string.h>

static bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Index of the last separator after index 0, or -1. Paths of fewer than 4
// characters are never split.
static long LastSeparator(const char *path, size_t *length)
{
    *length = path ? strlen(path) : 0;
    if (*length < 4)
        return -1;
    for (size_t i = *length - 1; i > 0; i--)
        if (IsSeparator(path[i]))
            return (long)i;
    return -1;
}

static void CopyPart(char *buffer, const char *from, size_t count)
{
    // One byte is kept for the terminator: 259 characters fit, 260 give the empty text.
    if (count >= MYFILEUTILS_PATH_LEN)
        count = 0; // a part that does not fit is no answer at all
    memcpy(buffer, from, count);
    buffer[count] = '\0';
}

// The folder (or the name) of path into buffer.
static const char *Extract(const char *path, bool folder, char *buffer)
{
    memset(buffer, 0, MYFILEUTILS_PATH_LEN);
    size_t length = 0;
    long at = LastSeparator(path, &length);
    // For "/data/a.osf" the separator is at 5 of 11 characters: the folder is the first 5, the
    // name the last 11 - 5 - 1 = 5.
    if (at > 0) {
        if (folder)
            CopyPart(buffer, path, (size_t)at);
        else
            CopyPart(buffer, path + at + 1, length - (size_t)at - 1);
    }
    return buffer;
}

const char *MYFILEUTILS_ExtractPath(const char *path)
{
    static thread_local char folder[MYFILEUTILS_PATH_LEN];
    return Extract(path, true, folder);
}

const char *MYFILEUTILS_ExtractFilename(const char *path)
{
    static thread_local char name[MYFILEUTILS_PATH_LEN];
    return Extract(path, false, name);
}

int MYFILEUTILS_MakeReportFileName(char *out, size_t outSize, const char *surveyFileName, const char *extension,
                                   time_t when)
{
    if (!out || outSize == 0)
        return FMD_ERR__DATA;
    const char *ext = extension ? extension : "";
    size_t nameLength = surveyFileName ? strlen(surveyFileName) : 0;
    // Written first so that the later error returns leave a usable name in out.
    int fallback = snprintf(out, outSize, "*%s", ext);
    if (fallback < 0 || (size_t)fallback >= outSize) {
        out[0] = '\0';
        return FMD_ERR__DATA;
    }
    if (nameLength <= 5)
        return FMD_ERR__SUCCESS;

    struct tm local;
#ifdef _WIN32
    if (localtime_s(&local, &when) != 0)
        return FMD_ERR__DATA;
#else
    if (!localtime_r(&when, &local))
        return FMD_ERR__DATA;
#endif
    char stamp[32];
    size_t stampLength = strftime(stamp, sizeof stamp, "_%d%m%y_%H%M", &local);
    if (stampLength == 0)
        return FMD_ERR__DATA;
    size_t suffix = stampLength + strlen(ext);
    // Also keeps outSize - 1 - suffix below from wrapping around, as these are unsigned.
    if (suffix >= outSize)
        return FMD_ERR__DATA;
    // With outSize 20, a 12-character stamp and ".pdf", the suffix is 16 and 3 bytes remain:
    // "North Jacket.osf" becomes "Nor" plus stamp and extension, 19 characters and the terminator.
    size_t stem = STRING_CutLength(surveyFileName, nameLength - 4, outSize - 1 - suffix);
    snprintf(out, outSize, "%.*s%s%s", (int)stem, surveyFileName, stamp, ext);
    return FMD_ERR__SUCCESS;
}
