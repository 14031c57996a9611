#include "operation/AppLog.h"

#include "operation/AppSettings.h"
#include "platform/utility/Utility.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

// Rebuilt by every APPLOG_GetFilenameIncPath call (main thread callers only
// read it; LogPrintf builds its own copy under the lock).
static char sacLogPath[APPSETTINGS_PATH_SIZE];
static std::mutex sLogLock;

static void localTime(time_t now, struct tm *out)
{
#ifdef _WIN32
    localtime_s(out, &now);
#else
    localtime_r(&now, out);
#endif
}

const char *APPLOG_GetFilenameIncPath(void)
{
    if (APPSETTINGS_MakeAppDataFilePath(APPLOG_FILE_NAME, sacLogPath, sizeof(sacLogPath)) != 0)
        sacLogPath[0] = '\0';
    return sacLogPath;
}

int LogVPrintf(const char *format, va_list args)
{
    if (format == nullptr)
        return 0;

    char prefix[255];
    struct tm now;
    localTime(std::time(nullptr), &now);
    size_t prefixLength = std::strftime(prefix, sizeof(prefix), "> %x %X : ", &now);
    prefix[prefixLength] = '\0';

    // The whole line is built first so it reaches the file in one write.
    va_list measure;
    va_copy(measure, args);
    int textLength = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (textLength < 0)
        textLength = 0;
    std::string line(prefix, prefixLength);
    size_t textAt = line.size();
    line.resize(textAt + (size_t)textLength + 1);
    std::vsnprintf(&line[textAt], (size_t)textLength + 1, format, args);
    line.resize(textAt + (size_t)textLength);

    char path[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath(APPLOG_FILE_NAME, path, sizeof(path)) != 0) {
        // Never written outside the per-user folder.
        UTIL_DebugPrintf("%s\n", line.c_str());
        return 0;
    }
    line += "\r\n";

    std::lock_guard<std::mutex> hold(sLogLock);
    std::FILE *file = UTIL_FileOpen(path, "ab");
    if (file == nullptr)
        return 0; // the log never reports its own failures
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
    return 0;
}

int LogPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    LogVPrintf(format, args);
    va_end(args);
    return 0;
}

int APPLOG_CheckFileSize(void)
{
    char path[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath(APPLOG_FILE_NAME, path, sizeof(path)) != 0)
        return 0;

    std::lock_guard<std::mutex> hold(sLogLock);
    long long size = 0;
    if (!UTIL_FileExists(path, &size) || size <= APPLOG_MAX_SIZE)
        return 0;

    char name[64];
    struct tm now;
    localTime(std::time(nullptr), &now);
    std::strftime(name, sizeof(name), "logfile_%d%m%y_%H%M%S.txt", &now);
    char target[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath(name, target, sizeof(target)) != 0)
        return 1;
    // A name taken by a rotation earlier in the same second is never overwritten.
    return UTIL_RenameFile(path, target) == UTIL_OK ? 0 : 1;
}
