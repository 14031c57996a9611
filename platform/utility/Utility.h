// Small services: delays and timing, paths and files, starting programs,
// the debug trace, and the one safe way to replace a file.
//
// Paths are UTF-8 bytes with the platform's separator (UTIL_PATH_SEPARATOR).
// Output buffers are always terminated; a result that does not fit is not
// cut but refused with UTIL_ERR_TOO_LONG (the buffer then holds "").
//
// Replacing a file: UTIL_AtomicFileOpen writes a temporary file in the
// target's own folder; UTIL_AtomicFileCommit flushes it, syncs it to disk and
// renames it over the target, so a crash or a full disk leaves either the
// old file or the new one, never a damaged one. UTIL_WriteFileAtomic does the
// three steps for a buffer. Handles are small positive integers; one handle
// is used by one thread.
#ifndef ORVFMD_UTILITY_H
#define ORVFMD_UTILITY_H

#include <stddef.h>
#include <stdio.h>
#include <time.h>

enum UtilErrorCode {
    UTIL_OK = 0,
    UTIL_ERR_INVALID_ARGUMENT = -1,
    UTIL_ERR_TOO_LONG = -2,       // the result does not fit the caller's buffer
    UTIL_ERR_NOT_FOUND = -3,      // no such file or folder
    UTIL_ERR_EXISTS = -4,         // the target is there already
    UTIL_ERR_IO = -5,             // the system refused: permission, disk full, ...
    UTIL_ERR_NO_MORE_FILES = -6,  // UTIL_GetFirstFile / UTIL_GetNextFile: the end
    UTIL_ERR_INVALID_HANDLE = -7,
    UTIL_ERR_LAUNCH = -8          // the program could not be started
};

#ifdef _WIN32
#define UTIL_PATH_SEPARATOR '\\'
#define UTIL_PATH_SEPARATOR_STRING "\\"
#else
#define UTIL_PATH_SEPARATOR '/'
#define UTIL_PATH_SEPARATOR_STRING "/"
#endif

// Size of the path buffers of the stored records.
#define UTIL_MAX_PATHNAME_LEN 260

// Sleeps for the given seconds (no events are processed; <= 0 returns).
void UTIL_Delay(double seconds);

// Seconds since an arbitrary fixed start, monotonic, sub-millisecond.
double UTIL_Timer(void);

// pathOut := directory + separator + name (no double separator when the
// directory already ends in one; an empty directory gives name alone).
int UTIL_MakePathname(const char *directory, const char *name, char *pathOut, size_t pathOutSize);

// Creates the folder with every missing parent. Returns 0 when it was made,
// UTIL_ERR_EXISTS when it was there already (a folder or a file), or an error.
int UTIL_MakeDir(const char *path);

// dirOut := the folder that holds the program itself.
int UTIL_GetProjectDir(char *dirOut, size_t dirOutSize);

// Lists the normal files (not folders, not hidden) that match searchPattern,
// a folder and a wildcard name ("*", "?") joined with UTIL_MakePathname;
// sorted by name. fileNameOut gets the bare name. Returns 0 for a file,
// UTIL_ERR_NO_MORE_FILES at the end (also when none matches or the folder is
// missing), or an error. The listing is per thread.
int UTIL_GetFirstFile(const char *searchPattern, char *fileNameOut, size_t fileNameOutSize);
int UTIL_GetNextFile(char *fileNameOut, size_t fileNameOutSize);

// Copies source over target (target replaced atomically, as a commit does).
int UTIL_CopyFile(const char *sourcePath, const char *targetPath);

// 1 when both paths name one existing file (links and ".." resolved), else 0.
int UTIL_SameFile(const char *pathA, const char *pathB);

// Deletes a file. UTIL_ERR_NOT_FOUND when there is none.
int UTIL_DeleteFile(const char *path);

// fopen for a UTF-8 path: on Windows the narrow fopen would read the path in
// the local code page and miss a folder with letters outside it (a user name
// with an umlaut). Null when the file cannot be opened.
FILE *UTIL_FileOpen(const char *path, const char *mode);

// 1 when path names a file (not a folder), else 0. fileSize (output, may be
// null) gets its size in bytes, 0 when there is no file.
int UTIL_FileExists(const char *path, long long *fileSize);

// Renames a file; fails with UTIL_ERR_EXISTS when the new name is taken (an
// existing file is never overwritten, on any platform).
int UTIL_RenameFile(const char *oldPath, const char *newPath);

// Renames sourcePath over targetPath in one step, replacing it (also on
// Windows). Both must be on one volume: keep the temporary file beside it.
int UTIL_RenameReplace(const char *sourcePath, const char *targetPath);

// Atomic replacement of targetPath (see above). fileHandle (output) gets the
// handle. Commit gives the handle back in every case; Abort removes the
// temporary file and leaves the target untouched.
int UTIL_AtomicFileOpen(const char *targetPath, int *fileHandle);
int UTIL_AtomicFileWrite(int fileHandle, const void *data, size_t size);
int UTIL_AtomicFileCommit(int fileHandle);
void UTIL_AtomicFileAbort(int fileHandle);
int UTIL_WriteFileAtomic(const char *targetPath, const void *data, size_t size);

// Starts program with the arguments of the null-terminated list (may be
// null) and does not wait for it. No shell is involved, so nothing in an
// argument is interpreted. Returns 0 or UTIL_ERR_LAUNCH.
int UTIL_LaunchExecutable(const char *program, const char *const *arguments);

// Opens the file with the desktop's default application for its kind.
// The environment variable ORVFMD_DESKTOP_OPENER, when set, names the program
// used instead (it gets the path as its one argument): tests set it.
int UTIL_OpenWithDesktop(const char *path);

// The local time of when into *out (thread-safe). 0, or UTIL_ERR_INVALID_ARGUMENT
// when the system cannot express it (out is then zeroed).
int UTIL_LocalTime(time_t when, struct tm *out);

// Debug trace, printf-style; never goes to the log file. Off by default on
// the console: ORVFMD_DEBUG_TRACE=1 writes it to stderr (on Windows it also
// goes to the debugger). A sink, when set, gets every formatted text.
int UTIL_DebugPrintf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
typedef void (*UtilDebugSinkPtr)(const char *text, void *sinkData);
// Any thread may trace while the sink is replaced: this returns only when no
// call of the sink it replaced runs on another thread, and none starts
// after, so the old sink's data may go at once. Calls of a sink run side by
// side; a sink may replace itself. A replacement made inside a hook call
// never waits for a thread that waits for it (HookSlot.h says what it then
// promises).
void UTIL_SetDebugTraceSink(UtilDebugSinkPtr sink, void *sinkData);

#endif
