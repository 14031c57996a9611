// Small services over Qt Core and the system calls Qt does not cover
// (no-replace rename, syncing a folder to disk).
#include "platform/utility/Utility.h"

#include "platform/threads/HookSlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <chrono>
#include <errno.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

static QString fromBytes(const char *path)
{
    return QString::fromUtf8(path);
}

// Shared by the path and listing functions for handing text back. The terminator counts towards
// the room needed: a text of 5 bytes fits an outSize of 6, while 5 is refused and leaves "". With
// a null or zero-sized buffer nothing is written, since not even the terminator has a place.
static int copyOut(const QByteArray &text, char *out, size_t outSize)
{
    if (!out || outSize == 0)
        return UTIL_ERR_INVALID_ARGUMENT;
    if ((size_t)text.size() + 1 > outSize) {
        out[0] = '\0';
        return UTIL_ERR_TOO_LONG;
    }
    memcpy(out, text.constData(), (size_t)text.size());
    out[text.size()] = '\0';
    return UTIL_OK;
}

static QByteArray nativeBytes(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

void UTIL_Delay(double seconds)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, returns at
    // once too instead of reaching sleep_for.
    if (!(seconds > 0.0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double UTIL_Timer(void)
{
    // The first call fixes the start, so that call returns about 0 and later ones count from it.
    // Initialising a local static is thread-safe, so threads that race to the first call share one
    // start. Only differences between two results mean anything.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int UTIL_MakePathname(const char *directory, const char *name, char *pathOut, size_t pathOutSize)
{
    if (!directory || !name || !pathOut || pathOutSize == 0)
        return UTIL_ERR_INVALID_ARGUMENT;
    // The path is put together in a string of its own before anything goes to pathOut, so pathOut
    // may be the same buffer as directory or name.
    std::string path = directory;
    // back() is undefined on an empty string, hence the test before it. "logs" and "a.txt" become
    // "logs/a.txt" with '/' as separator, and "logs/" gives the same. Windows takes '/' as a
    // separator as well, so a directory ending in it gets no backslash added.
    if (!path.empty() && path.back() != UTIL_PATH_SEPARATOR
#ifdef _WIN32
        && path.back() != '/'
#endif
    )
        path += UTIL_PATH_SEPARATOR;
    path += name;
    return copyOut(QByteArray(path.data(), (int)path.size()), pathOut, pathOutSize);
}

int UTIL_MakeDir(const char *path)
{
    if (!path || !*path)
        return UTIL_ERR_INVALID_ARGUMENT;
    QFileInfo info(fromBytes(path));
    // mkpath reports success for a folder that is already there, so this test is what lets the
    // caller tell an existing folder from a new one.
    if (info.exists())
        return UTIL_ERR_EXISTS;
    return QDir().mkpath(info.absoluteFilePath()) ? UTIL_OK : UTIL_ERR_IO;
}

int UTIL_GetProjectDir(char *dirOut, size_t dirOutSize)
{
    QString dir;
    // applicationDirPath needs a living application object. Code that runs before one is created,
    // or without one, asks the system for the program's path instead.
    if (QCoreApplication::instance()) {
        dir = QCoreApplication::applicationDirPath();
    } else {
#ifdef _WIN32
        wchar_t buffer[32768];
        DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
        // GetModuleFileNameW returns 0 on failure and the full buffer size when it had to cut the
        // path. Both leave dir empty, which ends in UTIL_ERR_NOT_FOUND rather than a wrong folder.
        if (n > 0 && n < 32768)
            dir = QFileInfo(QString::fromWCharArray(buffer, (int)n)).absolutePath();
#else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        // canonicalFilePath gives an empty string when the link cannot be resolved. Without this
        // test absolutePath would turn that into the current folder.
        if (!dir.isEmpty())
            dir = QFileInfo(dir).absolutePath();
#endif
    }
    if (dir.isEmpty())
        return UTIL_ERR_NOT_FOUND;
    return copyOut(nativeBytes(dir), dirOut, dirOutSize);
}

// The listing of UTIL_GetFirstFile, one per thread.
struct FileListing {
    std::vector<QByteArray> names;
    // Index of the name to hand out next; equal to names.size() once the listing is used up.
    size_t next = 0;
};
static thread_local FileListing tListing;

// Both listing functions end here, so the first file is simply the first step of the walk. A bad
// buffer is refused before the index moves, and the same name can still be fetched with a proper
// one.
static int nextListed(char *fileNameOut, size_t fileNameOutSize)
{
    if (!fileNameOut || fileNameOutSize == 0)
        return UTIL_ERR_INVALID_ARGUMENT;
    if (tListing.next >= tListing.names.size()) {
        fileNameOut[0] = '\0';
        return UTIL_ERR_NO_MORE_FILES;
    }
    // The index moves on before the copy is tried: a name too long for the buffer is reported once
    // with UTIL_ERR_TOO_LONG, and the next call continues with the name after it.
    return copyOut(tListing.names[tListing.next++], fileNameOut, fileNameOutSize);
}

int UTIL_GetFirstFile(const char *searchPattern, char *fileNameOut, size_t fileNameOutSize)
{
    // The old listing goes before the arguments are checked, so after a refused call
    // UTIL_GetNextFile reports the end instead of continuing an earlier search.
    tListing = FileListing();
    if (!searchPattern || !*searchPattern || !fileNameOut || fileNameOutSize == 0)
        return UTIL_ERR_INVALID_ARGUMENT;
    QString pattern = QDir::fromNativeSeparators(fromBytes(searchPattern));
    int cut = pattern.lastIndexOf(QLatin1Char('/'));
    QString folder = cut < 0 ? QStringLiteral(".") : pattern.left(cut + 1);
    QString wildcard = pattern.mid(cut + 1);
    if (wildcard.isEmpty())
        return UTIL_ERR_INVALID_ARGUMENT;
#ifdef _WIN32
    const QDir::Filters filters = QDir::Files;
#else
    const QDir::Filters filters = QDir::Files | QDir::CaseSensitive;
#endif
    QDir dir(folder);
    const QStringList found = dir.entryList(QStringList() << wildcard, filters, QDir::Name);
    // All names are collected now, so files that the caller deletes or creates during the walk do
    // not shift it. A name handed out later may therefore be gone by then.
    for (const QString &name : found)
        tListing.names.push_back(name.toUtf8());
    return nextListed(fileNameOut, fileNameOutSize);
}

int UTIL_GetNextFile(char *fileNameOut, size_t fileNameOutSize)
{
    return nextListed(fileNameOut, fileNameOutSize);
}

// Reads the source in blocks of 64 KB and feeds them to an atomic file, so the target keeps its
// old content until the commit. Each failure after the open aborts the handle, otherwise it would
// stay in the table with its temporary file. The copy gets the rights UTIL_AtomicFileOpen chooses,
// not those of the source.
int UTIL_CopyFile(const char *sourcePath, const char *targetPath)
{
    if (!sourcePath || !targetPath)
        return UTIL_ERR_INVALID_ARGUMENT;
    QFile source(fromBytes(sourcePath));
    if (!QFileInfo(source.fileName()).isFile())
        return UTIL_ERR_NOT_FOUND;
    if (!source.open(QIODevice::ReadOnly))
        return UTIL_ERR_IO;
    int handle = 0;
    int status = UTIL_AtomicFileOpen(targetPath, &handle);
    if (status != UTIL_OK)
        return status;
    char buffer[65536];
    for (;;) {
        qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0) {
            UTIL_AtomicFileAbort(handle);
            return UTIL_ERR_IO;
        }
        if (n == 0)
            break;
        status = UTIL_AtomicFileWrite(handle, buffer, (size_t)n);
        if (status != UTIL_OK) {
            UTIL_AtomicFileAbort(handle);
            return status;
        }
    }
    return UTIL_AtomicFileCommit(handle);
}

int UTIL_DeleteFile(const char *path)
{
    if (!path || !*path)
        return UTIL_ERR_INVALID_ARGUMENT;
    QFileInfo info(fromBytes(path));
    // exists() follows links, so it is false for a link whose target is gone. The isSymLink test
    // still lets such a link be deleted.
    if (!info.exists() && !info.isSymLink())
        return UTIL_ERR_NOT_FOUND;
    if (info.isDir())
        return UTIL_ERR_INVALID_ARGUMENT;
    return QFile::remove(info.filePath()) ? UTIL_OK : UTIL_ERR_IO;
}

int UTIL_FileExists(const char *path, long long *fileSize)
{
    // Cleared before any check, so each early return leaves the caller a size of 0.
    if (fileSize)
        *fileSize = 0;
    if (!path || !*path)
        return 0;
    QFileInfo info(fromBytes(path));
    if (!info.isFile())
        return 0;
    if (fileSize)
        *fileSize = info.size();
    return 1;
}

#ifdef _WIN32
static std::wstring widePath(const char *path)
{
    return QDir::toNativeSeparators(fromBytes(path)).toStdWString();
}
#endif

FILE *UTIL_FileOpen(const char *path, const char *mode)
{
    if (!path || !*path || !mode || !*mode)
        return nullptr;
#ifdef _WIN32
    std::wstring wideMode(mode, mode + strlen(mode));
    return _wfopen(widePath(path).c_str(), wideMode.c_str());
#else
    return fopen(path, mode);
#endif
}

int UTIL_RenameFile(const char *oldPath, const char *newPath)
{
    if (!oldPath || !newPath || !*oldPath || !*newPath)
        return UTIL_ERR_INVALID_ARGUMENT;
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the call fails when the new name is taken, which gives the
    // no-overwrite rule without a separate check.
    if (MoveFileExW(widePath(oldPath).c_str(), widePath(newPath).c_str(), 0))
        return UTIL_OK;
    DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
        return UTIL_ERR_EXISTS;
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
        return UTIL_ERR_NOT_FOUND;
    return UTIL_ERR_IO;
#else
    // rename() would overwrite; a hard link fails on a taken name instead.
    if (link(oldPath, newPath) == 0) {
        unlink(oldPath);
        return UTIL_OK;
    }
    if (errno == EEXIST)
        return UTIL_ERR_EXISTS;
    // link() reports ENOENT for a missing source and for a missing target folder alike. Only a
    // missing source becomes UTIL_ERR_NOT_FOUND; a missing target folder falls through to
    // UTIL_ERR_IO.
    if (errno == ENOENT && access(oldPath, F_OK) != 0)
        return UTIL_ERR_NOT_FOUND;
    if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK) {
        // File systems without hard links: check, then rename.
        if (access(newPath, F_OK) == 0)
            return UTIL_ERR_EXISTS;
        return rename(oldPath, newPath) == 0 ? UTIL_OK : UTIL_ERR_IO;
    }
    return UTIL_ERR_IO;
#endif
}

int UTIL_RenameReplace(const char *sourcePath, const char *targetPath)
{
    if (!sourcePath || !targetPath || !*sourcePath || !*targetPath)
        return UTIL_ERR_INVALID_ARGUMENT;
#ifdef _WIN32
    // MOVEFILE_WRITE_THROUGH returns only after the move has reached the disk. This is why
    // syncFolder has nothing to do on Windows.
    if (MoveFileExW(widePath(sourcePath).c_str(), widePath(targetPath).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return UTIL_OK;
    DWORD e = GetLastError();
    return (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? UTIL_ERR_NOT_FOUND : UTIL_ERR_IO;
#else
    if (rename(sourcePath, targetPath) == 0)
        return UTIL_OK;
    return errno == ENOENT ? UTIL_ERR_NOT_FOUND : UTIL_ERR_IO;
#endif
}

// Atomic files: a temporary file beside the target, by handle. Writes are
// gathered and handed to the system a megabyte at a time: many small
// writes make the file system lay the file out in more pieces, which makes
// the sync before the rename slower.
#define ATOMIC_FILE_CHUNK (1u << 20)
struct AtomicFile {
    std::unique_ptr<QTemporaryFile> temp;
    QByteArray target;
    // Bytes accepted by UTIL_AtomicFileWrite but not yet written to temp; the commit writes out
    // the rest.
    std::vector<char> pending;
    // Stays set after the first failed write, so a file with a gap can never be committed.
    bool failed = false;
};

// Repeats until all is written, because one write may take only part of the bytes. On failure the
// rest is dropped and only the failed flag tells of it, so callers must test f.failed afterwards.
// Clearing keeps the vector's capacity for the next chunk.
static void writePending(AtomicFile &f)
{
    const char *p = f.pending.data();
    size_t size = f.pending.size();
    while (size > 0 && !f.failed) {
        qint64 n = f.temp->write(p, (qint64)size);
        if (n <= 0)
            f.failed = true;
        else {
            p += n;
            size -= (size_t)n;
        }
    }
    f.pending.clear();
}
static std::mutex gAtomicLock;
static std::map<int, std::shared_ptr<AtomicFile>> gAtomicFiles;
static int gAtomicLastHandle = 0;

// Looks a handle up and, with remove, takes it out of the table. The shared pointer keeps the file
// alive after the lock is released, so disk work happens outside the lock and files of other
// threads need not wait. When the last pointer goes, so does the temporary file, unless
// auto-remove was switched off.
static std::shared_ptr<AtomicFile> takeAtomic(int handle, bool remove)
{
    std::lock_guard<std::mutex> guard(gAtomicLock);
    auto it = gAtomicFiles.find(handle);
    if (it == gAtomicFiles.end())
        return nullptr;
    auto f = it->second;
    if (remove)
        gAtomicFiles.erase(it);
    return f;
}

int UTIL_AtomicFileOpen(const char *targetPath, int *fileHandle)
{
    if (fileHandle)
        *fileHandle = 0;
    if (!targetPath || !*targetPath || !fileHandle)
        return UTIL_ERR_INVALID_ARGUMENT;
    QFileInfo target(fromBytes(targetPath));
    if (target.isDir())
        return UTIL_ERR_INVALID_ARGUMENT;
    if (!target.absoluteDir().exists())
        return UTIL_ERR_NOT_FOUND;
    auto f = std::make_shared<AtomicFile>();
    f->target = targetPath;
    // The temporary file lies in the target's own folder and so on the same volume, without which
    // the final rename could not replace the target in one step.
    f->temp.reset(new QTemporaryFile(target.absoluteFilePath() + QStringLiteral(".tmp-XXXXXX")));
    f->temp->setAutoRemove(true);
    if (!f->temp->open())
        return UTIL_ERR_IO;
    // Keep the rights of the file it replaces; a new file gets the usual ones.
    QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (target.exists())
        rights = target.permissions();
    // QTemporaryFile creates its file for the owner alone; without this step other users could no
    // longer read the file after the replacement.
    f->temp->setPermissions(rights);
    std::lock_guard<std::mutex> guard(gAtomicLock);
    // Numbering starts at 1, so the 0 stored at the top for a failed open matches no entry.
    int handle = ++gAtomicLastHandle;
    gAtomicFiles[handle] = f;
    *fileHandle = handle;
    return UTIL_OK;
}

int UTIL_AtomicFileWrite(int fileHandle, const void *data, size_t size)
{
    auto f = takeAtomic(fileHandle, false);
    if (!f)
        return UTIL_ERR_INVALID_HANDLE;
    if (size == 0)
        return f->failed ? UTIL_ERR_IO : UTIL_OK;
    if (!data)
        return UTIL_ERR_INVALID_ARGUMENT;
    if (f->failed)
        return UTIL_ERR_IO;
    // Reserved on the first write only, since later clears keep the capacity. The vector then need
    // not grow again and again under many small writes.
    if (f->pending.capacity() < ATOMIC_FILE_CHUNK)
        f->pending.reserve(ATOMIC_FILE_CHUNK);
    const char *p = (const char *)data;
    f->pending.insert(f->pending.end(), p, p + size);
    // The limit is 1048576 bytes. Blocks of 65536, as UTIL_CopyFile sends them, reach it with the
    // sixteenth, and all gathered bytes go out together. A disk error may thus show up at a later
    // write or only at the commit.
    if (f->pending.size() >= ATOMIC_FILE_CHUNK)
        writePending(*f);
    return f->failed ? UTIL_ERR_IO : UTIL_OK;
}

static bool syncToDisk(QFile &file)
{
#ifdef _WIN32
    return _commit(file.handle()) == 0;
#else
    return fsync(file.handle()) == 0;
#endif
}

static void syncFolder(const QByteArray &target)
{
#ifndef _WIN32
    // The rename itself reaches the disk only with the folder.
    QByteArray folder = QFileInfo(QString::fromUtf8(target)).absolutePath().toUtf8();
    int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)target;
#endif
}

int UTIL_AtomicFileCommit(int fileHandle)
{
    // The handle leaves the table first, so it is spent whatever happens below, and a second
    // commit of it gives UTIL_ERR_INVALID_HANDLE.
    auto f = takeAtomic(fileHandle, true);
    if (!f)
        return UTIL_ERR_INVALID_HANDLE;
    writePending(*f);
    // The order matters: flush hands Qt's own buffer to the system, and only what the system holds
    // can be synced. Renaming before the sync could leave an incomplete file under the target's
    // name after a crash.
    if (f->failed || !f->temp->flush() || !syncToDisk(*f->temp))
        return UTIL_ERR_IO;  // the temporary file goes with f; the target stays
    QByteArray tempPath = f->temp->fileName().toUtf8();
    f->temp->close();
    int status = UTIL_RenameReplace(tempPath.constData(), f->target.constData());
    if (status != UTIL_OK)
        return UTIL_ERR_IO;
    // The temporary name has become the target, so the destructor must not remove anything under
    // the old name. It is switched off only after success; a failed rename still cleans up.
    f->temp->setAutoRemove(false);
    syncFolder(f->target);
    return UTIL_OK;
}

void UTIL_AtomicFileAbort(int fileHandle)
{
    takeAtomic(fileHandle, true);  // the temporary file is removed with it
}

int UTIL_WriteFileAtomic(const char *targetPath, const void *data, size_t size)
{
    int handle = 0;
    int status = UTIL_AtomicFileOpen(targetPath, &handle);
    if (status != UTIL_OK)
        return status;
    status = UTIL_AtomicFileWrite(handle, data, size);
    if (status != UTIL_OK) {
        UTIL_AtomicFileAbort(handle);
        return status;
    }
    return UTIL_AtomicFileCommit(handle);
}

int UTIL_SameFile(const char *pathA, const char *pathB)
{
    if (!pathA || !pathB || !*pathA || !*pathB)
        return 0;
    QString a = QFileInfo(fromBytes(pathA)).canonicalFilePath();
    QString b = QFileInfo(fromBytes(pathB)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so without this test two missing
    // files would count as the same one.
    if (a.isEmpty() || b.isEmpty())
        return 0;
#ifdef _WIN32
    return a.compare(b, Qt::CaseInsensitive) == 0 ? 1 : 0;
#else
    return a == b ? 1 : 0;
#endif
}

int UTIL_LocalTime(time_t when, struct tm *out)
{
    if (!out)
        return UTIL_ERR_INVALID_ARGUMENT;
#ifdef _WIN32
    bool ok = localtime_s(out, &when) == 0;
#else
    bool ok = localtime_r(&when, out) != nullptr;
#endif
    if (!ok) {
        memset(out, 0, sizeof *out);
        return UTIL_ERR_INVALID_ARGUMENT;
    }
    return UTIL_OK;
}

int UTIL_LaunchExecutable(const char *program, const char *const *arguments)
{
    if (!program || !*program)
        return UTIL_ERR_INVALID_ARGUMENT;
    QStringList args;
    // The loop condition covers a null list as well as the null entry that ends one.
    for (const char *const *a = arguments; a && *a; ++a)
        args << QString::fromUtf8(*a);
    return QProcess::startDetached(QString::fromUtf8(program), args) ? UTIL_OK : UTIL_ERR_LAUNCH;
}

int UTIL_OpenWithDesktop(const char *path)
{
    if (!path || !*path)
        return UTIL_ERR_INVALID_ARGUMENT;
    // An absolute path never starts with '-', so no opener takes it for an option.
    QString file = QFileInfo(fromBytes(path)).absoluteFilePath();
    QByteArray opener = qgetenv("ORVFMD_DESKTOP_OPENER");
    QString program;
    QStringList args;
    if (!opener.isEmpty()) {
        program = QString::fromLocal8Bit(opener);
        args << QDir::toNativeSeparators(file);
    } else {
#if defined(_WIN32)
        program = QStringLiteral("explorer.exe");
        args << QDir::toNativeSeparators(file);
#elif defined(__APPLE__)
        program = QStringLiteral("open");
        args << file;
#else
        program = QStringLiteral("xdg-open");
        args << file;
#endif
    }
    // Success means only that the opener was started; whether it could show the file is not known
    // here.
    return QProcess::startDetached(program, args) ? UTIL_OK : UTIL_ERR_LAUNCH;
}

// Tests put sinks on objects that die when they end, while other threads
// still trace: the slot lets a replaced sink's data go at once.
static HookSlot *sinkSlot()
{
    // A plain pointer made on first use: no destructor runs at exit, so objects that trace while
    // they are being destroyed still find the slot.
    static HookSlot *slot = HOOKSLOT_New();
    return slot;
}

void UTIL_SetDebugTraceSink(UtilDebugSinkPtr sink, void *sinkData)
{
    HOOKSLOT_Set(sinkSlot(), reinterpret_cast<HookFunctionPtr>(sink), sinkData);
}

static bool traceToConsole()
{
    // Read once, at the first trace, so changing the variable later has no effect. Unset, empty
    // and "0" mean off; any other value turns it on.
    static const bool on = [] {
        const char *v = getenv("ORVFMD_DEBUG_TRACE");
        return v && *v && strcmp(v, "0") != 0;
    }();
    return on;
}

int UTIL_DebugPrintf(const char *format, ...)
{
    if (!format)
        return 0;
    char small[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return 0;
    std::vector<char> big;
    const char *text = small;
    // vsnprintf returns the full length without the terminator. 511 characters still fit the small
    // buffer; 512 do not and need 513 bytes. The second pass needs a new va_start, because the
    // first one used up the argument list.
    if ((size_t)n >= sizeof small) {
        big.resize((size_t)n + 1);
        va_start(args, format);
        vsnprintf(big.data(), big.size(), format, args);
        va_end(args);
        text = big.data();
    }
    {
        // The block ends the hook call before the console output, so the slot is not held during
        // slower writing.
        HookSlotCall sink(sinkSlot());
        if (sink)
            sink.function<UtilDebugSinkPtr>()(text, sink.data());
    }
#ifdef _WIN32
    OutputDebugStringA(text);
#endif
    if (traceToConsole())
        fputs(text, stderr);
    return n;
}
