#include "surveys/MyFileUtils.h"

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
