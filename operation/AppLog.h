// Application log: one time-stamped line per call appended to logfile.txt in
// the per-user folder, and the size check that moves an oversized log aside
// at start-up. Any thread may log: each line is formatted whole and written
// with one write under a lock, so lines of two threads never mix. Until the
// per-user folder is known, lines go to the debug trace only.
#ifndef ORVFMD_APPLOG_H
#define ORVFMD_APPLOG_H

#include <stdarg.h>

#if defined(__GNUC__) || defined(__clang__)
#define APPLOG_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define APPLOG_PRINTF_FORMAT(f, a)
#endif

#define APPLOG_FILE_NAME "logfile.txt"
#define APPLOG_MAX_SIZE 1048576L // larger than this is moved aside at start-up

// Appends "> %x %X : " + the formatted text + "\r\n". Returns 0. Outside
// text is never the format: log it with LogPrintf("%s", text).
int LogPrintf(const char *format, ...) APPLOG_PRINTF_FORMAT(1, 2);
int LogVPrintf(const char *format, va_list args) APPLOG_PRINTF_FORMAT(1, 0);

// Full path of the log file; "" while the per-user folder is unknown.
const char *APPLOG_GetFilenameIncPath(void);

// A log larger than 1 MiB is renamed logfile_%d%m%y_%H%M%S.txt. A name that
// is already taken is never overwritten: the log then stays in place.
// Returns 0 when nothing had to move or the move succeeded, 1 when a move failed.
int APPLOG_CheckFileSize(void);

#endif
