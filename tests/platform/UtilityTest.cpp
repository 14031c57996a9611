/*
 * Checks the utility functions against real files, processes and threads. File tests work in a
 * temporary folder of their own and use Qt to prepare and inspect it, so the functions under test
 * do not vouch for themselves. The later tests replace the debug trace sink, a single setting
 * shared by the whole program: they install a sink with a pointer to their own data and must take
 * it out before that data goes away. The threaded ones check that replacing a sink neither returns
 * too early nor hangs.
 */
#include "platform/utility/Utility.h"
#include "support/WatchedThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The name is taken as UTF-8 and the result is UTF-8 too, with forward slashes.
std::string pathIn(const QTemporaryDir &dir, const char *name)
{
    return (dir.path() + "/" + QString::fromUtf8(name)).toStdString();
}

void writeFile(const std::string &path, const std::string &content)
{
    QFile f(QString::fromStdString(path));
    // A failure here ends only this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.data(), (qint64)content.size());
}

std::string readFile(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// Hidden entries are listed as well, so a leftover temporary file shows even if its name starts
// with a dot. Sorting by name makes the list comparable.
QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Polls up to 5000 times with 2 ms between, so it gives up after at least 10 seconds. It is meant
// for files made by another process, which may appear after the launching call has returned.
bool waitForFile(const std::string &path)
{
    for (int i = 0; i < 5000; i++) {
        if (QFileInfo::exists(QString::fromStdString(path)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

TEST(UtilityTest, MakePathnameJoinsWithOneSeparator)
{
    const std::string sep = UTIL_PATH_SEPARATOR_STRING;
    struct Case {
        std::string dir, name, expect;
        int status;
    } cases[] = {
        {"folder", "file.txt", "folder" + sep + "file.txt", UTIL_OK},
        {"folder" + sep, "file.txt", "folder" + sep + "file.txt", UTIL_OK},
        {"", "file.txt", "file.txt", UTIL_OK},
        {"folder", "*.jpg", "folder" + sep + "*.jpg", UTIL_OK},
    };
    for (const Case &c : cases) {
        char out[UTIL_MAX_PATHNAME_LEN];
        EXPECT_EQ(c.status, UTIL_MakePathname(c.dir.c_str(), c.name.c_str(), out, sizeof out));
        EXPECT_EQ(c.expect, out);
    }
    // The joined name needs 12 bytes with its terminator and only 8 are there. The old content
    // shows that a failed call leaves an empty string, not a cut-off path.
    char small[8] = "junk";
    EXPECT_EQ(UTIL_ERR_TOO_LONG, UTIL_MakePathname("folder", "file", small, sizeof small));
    EXPECT_STREQ("", small);
    char exact[12];  // "folder/file" is 11 bytes and its terminator
    EXPECT_EQ(UTIL_OK, UTIL_MakePathname("folder", "file", exact, sizeof exact));
    EXPECT_EQ(UTIL_ERR_INVALID_ARGUMENT, UTIL_MakePathname(nullptr, "file", exact, sizeof exact));
}

TEST(UtilityTest, MakeDirCreatesMissingParentsAndReportsExisting)
{
    QTemporaryDir dir;
    std::string deep = pathIn(dir, "a/b/c");
    EXPECT_EQ(UTIL_OK, UTIL_MakeDir(deep.c_str()));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(deep)).isDir());
    EXPECT_EQ(UTIL_ERR_EXISTS, UTIL_MakeDir(deep.c_str()));
    std::string file = pathIn(dir, "plain");
    writeFile(file, "x");
    // A plain file of that name counts as existing too, so this result alone does not mean that
    // there is a folder.
    EXPECT_EQ(UTIL_ERR_EXISTS, UTIL_MakeDir(file.c_str()));
    EXPECT_EQ(UTIL_ERR_INVALID_ARGUMENT, UTIL_MakeDir(""));
}

TEST(UtilityTest, ProjectDirIsTheProgramsFolder)
{
    char dir[4096];
    ASSERT_EQ(UTIL_OK, UTIL_GetProjectDir(dir, sizeof dir));
    EXPECT_EQ(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString(), dir);
    // There is room for one character and the terminator, too little for the program's folder.
    char tiny[2];
    EXPECT_EQ(UTIL_ERR_TOO_LONG, UTIL_GetProjectDir(tiny, sizeof tiny));
}

TEST(UtilityTest, FirstAndNextFileListMatchingNormalFilesByName)
{
    QTemporaryDir dir;
    // Besides the two plain matches there are names to be told apart: another extension, a leading
    // dot and capital letters.
    for (const char *name : {"b.jpg", "a.jpg", "c.txt", ".hidden.jpg", "A.JPG"})
        writeFile(pathIn(dir, name), "x");
    // A folder whose name fits the pattern must be left out of the list.
    QDir(dir.path()).mkdir("folder.jpg");
    char pattern[UTIL_MAX_PATHNAME_LEN];
    ASSERT_EQ(UTIL_OK, UTIL_MakePathname(dir.path().toUtf8().constData(), "*.jpg", pattern, sizeof pattern));

    std::vector<std::string> found;
    char name[UTIL_MAX_PATHNAME_LEN];
    // The second function gets no pattern: it carries on the search that the first one began.
    for (int status = UTIL_GetFirstFile(pattern, name, sizeof name); status == UTIL_OK;
         status = UTIL_GetNextFile(name, sizeof name))
        found.push_back(name);
#ifdef _WIN32
    const std::vector<std::string> expect = {"A.JPG", "a.jpg", "b.jpg"};
#else
    const std::vector<std::string> expect = {"a.jpg", "b.jpg"};
#endif
    EXPECT_EQ(expect, found);
    // Asking again after the end gives the same answer.
    EXPECT_EQ(UTIL_ERR_NO_MORE_FILES, UTIL_GetNextFile(name, sizeof name));

    std::string missing = pathIn(dir, "nowhere/*.jpg");
    // A missing folder is reported like a folder without matches.
    EXPECT_EQ(UTIL_ERR_NO_MORE_FILES, UTIL_GetFirstFile(missing.c_str(), name, sizeof name));
}

TEST(UtilityTest, CopyDeleteExistsAndRename)
{
    QTemporaryDir dir;
    std::string a = pathIn(dir, "a.bin"), b = pathIn(dir, "b.bin"), c = pathIn(dir, "c.bin");
    // The length is given because the text has a zero byte in the middle; without it the string
    // would end after "one".
    writeFile(a, std::string("one\0two", 7));
    writeFile(b, "old");
    EXPECT_EQ(UTIL_OK, UTIL_CopyFile(a.c_str(), b.c_str()));
    EXPECT_EQ(std::string("one\0two", 7), readFile(b));
    EXPECT_EQ(UTIL_ERR_NOT_FOUND, UTIL_CopyFile(c.c_str(), b.c_str()));
    // A copy whose source is missing leaves the target as it was.
    EXPECT_EQ(std::string("one\0two", 7), readFile(b));

    long long size = -1;
    EXPECT_EQ(1, UTIL_FileExists(a.c_str(), &size));
    EXPECT_EQ(7, size);
    EXPECT_EQ(0, UTIL_FileExists(c.c_str(), &size));
    // For a missing file the size is set to 0 and does not keep the 7 from the call before.
    EXPECT_EQ(0, size);
    // A folder does not count as a file, and the size pointer may be null.
    EXPECT_EQ(0, UTIL_FileExists(dir.path().toUtf8().constData(), nullptr));

    // A taken name is never overwritten by a plain rename.
    EXPECT_EQ(UTIL_ERR_EXISTS, UTIL_RenameFile(a.c_str(), b.c_str()));
    // The refused rename has left the source in place.
    EXPECT_EQ(1, UTIL_FileExists(a.c_str(), nullptr));
    EXPECT_EQ(UTIL_OK, UTIL_RenameFile(a.c_str(), c.c_str()));
    EXPECT_EQ(0, UTIL_FileExists(a.c_str(), nullptr));
    EXPECT_EQ(UTIL_ERR_NOT_FOUND, UTIL_RenameFile(a.c_str(), pathIn(dir, "d.bin").c_str()));

    writeFile(a, "new");
    EXPECT_EQ(UTIL_OK, UTIL_RenameReplace(a.c_str(), b.c_str()));
    EXPECT_EQ("new", readFile(b));
    EXPECT_EQ(0, UTIL_FileExists(a.c_str(), nullptr));

    EXPECT_EQ(UTIL_OK, UTIL_DeleteFile(b.c_str()));
    EXPECT_EQ(UTIL_ERR_NOT_FOUND, UTIL_DeleteFile(b.c_str()));
    // a.bin was renamed to c.bin, then written anew and moved over b.bin, which was deleted; only
    // c.bin remains.
    EXPECT_EQ((QStringList{"c.bin"}), entries(dir));
}

TEST(UtilityTest, FileOpenTakesUtf8PathsInEveryMode)
{
    QTemporaryDir dir;
    // A folder and a name outside any single-byte code page.
    std::string folder = pathIn(dir, "J\xC3\xB6rg \xE6\x9D\xB1");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    std::string path = folder + "/d\xC3\xA4ta.bin";

    FILE *f = UTIL_FileOpen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // Binary mode must store the line ending as it stands, so these are exactly 4 bytes on every
    // platform.
    fwrite("ab\r\n", 1, 4, f);
    fclose(f);
    f = UTIL_FileOpen(path.c_str(), "ab");
    ASSERT_NE(nullptr, f);
    fwrite("c", 1, 1, f);
    fclose(f);
    EXPECT_EQ("ab\r\nc", readFile(path));

    f = UTIL_FileOpen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    // Eight zeroed bytes for five bytes of content: the rest stays zero and ends the string for
    // the comparison below.
    char got[8] = {0};
    EXPECT_EQ(5u, fread(got, 1, sizeof got, f));
    fclose(f);
    EXPECT_STREQ("ab\r\nc", got);

    EXPECT_EQ(nullptr, UTIL_FileOpen(pathIn(dir, "missing.bin").c_str(), "rb"));
    EXPECT_EQ(nullptr, UTIL_FileOpen("", "rb"));
    EXPECT_EQ(nullptr, UTIL_FileOpen(nullptr, "rb"));
    EXPECT_EQ(nullptr, UTIL_FileOpen(path.c_str(), nullptr));
}

TEST(UtilityTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    std::string target = pathIn(dir, "appdata.dat");
    std::string first(3000, 'a');
    EXPECT_EQ(UTIL_OK, UTIL_WriteFileAtomic(target.c_str(), first.data(), first.size()));
    EXPECT_EQ(first, readFile(target));
    // The rights are narrowed to the owner before the file is replaced, so the check after the
    // commit can tell kept rights from default ones.
    QFile::setPermissions(QString::fromStdString(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    int handle = 0;
    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileOpen(target.c_str(), &handle));
    EXPECT_EQ(UTIL_OK, UTIL_AtomicFileWrite(handle, "part one,", 9));
    EXPECT_EQ(first, readFile(target));  // nothing shows until the commit
    EXPECT_EQ(UTIL_OK, UTIL_AtomicFileWrite(handle, "part two", 8));
    EXPECT_EQ(UTIL_OK, UTIL_AtomicFileCommit(handle));
    EXPECT_EQ("part one,part two", readFile(target));
    // The replaced file's rights are kept (a new file would be readable by others).
    QFileDevice::Permissions rights = QFileInfo(QString::fromStdString(target)).permissions();
    EXPECT_TRUE(rights & QFileDevice::WriteOwner);
    EXPECT_FALSE(rights & QFileDevice::ReadOther);
    // A commit ends the handle, so writing or committing with it again is refused.
    EXPECT_EQ(UTIL_ERR_INVALID_HANDLE, UTIL_AtomicFileWrite(handle, "x", 1));
    EXPECT_EQ(UTIL_ERR_INVALID_HANDLE, UTIL_AtomicFileCommit(handle));

    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileOpen(target.c_str(), &handle));
    EXPECT_EQ(UTIL_OK, UTIL_AtomicFileWrite(handle, "abandoned", 9));
    UTIL_AtomicFileAbort(handle);
    EXPECT_EQ("part one,part two", readFile(target));
    // Neither the commits nor the abort may leave another file beside the target.
    EXPECT_EQ((QStringList{"appdata.dat"}), entries(dir));

    std::string nowhere = pathIn(dir, "missing/appdata.dat");
    EXPECT_EQ(UTIL_ERR_NOT_FOUND, UTIL_WriteFileAtomic(nowhere.c_str(), "x", 1));
    EXPECT_EQ(UTIL_ERR_INVALID_ARGUMENT, UTIL_WriteFileAtomic(dir.path().toUtf8().constData(), "x", 1));
    // Null data is accepted together with length 0 and makes the file empty.
    EXPECT_EQ(UTIL_OK, UTIL_WriteFileAtomic(target.c_str(), nullptr, 0));
    EXPECT_EQ("", readFile(target));
}

// Writes are gathered before they reach the system: what a commit puts in
// place is every byte, in order, however the writes were cut; an abort after
// more than one gathered chunk still leaves the old file alone.
TEST(UtilityTest, AtomicWriteOfManySmallPiecesCommitsEveryByteInOrder)
{
    QTemporaryDir dir;
    std::string target = pathIn(dir, "survey.osf");
    ASSERT_EQ(UTIL_OK, UTIL_WriteFileAtomic(target.c_str(), "old", 3));
    std::string expected;
    int handle = 0;
    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileOpen(target.c_str(), &handle));
    for (int i = 0; expected.size() < 3u * 1024 * 1024; i++) {
        // The pieces vary in length from 1 to 2839 bytes and in letter: the first is 1 byte of
        // 'a', the second 1 + 7919 % 2839 = 2242 bytes of 'b'. Lost, doubled or swapped pieces
        // would change the result.
        std::string piece(1 + (size_t)(i * 7919) % 2839, (char)('a' + i % 26));
        ASSERT_EQ(UTIL_OK, UTIL_AtomicFileWrite(handle, piece.data(), piece.size()));
        expected += piece;
    }
    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileCommit(handle));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of text on a failure.
    EXPECT_TRUE(expected == readFile(target));

    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileOpen(target.c_str(), &handle));
    std::string big(2 * 1024 * 1024 + 5, 'z');
    ASSERT_EQ(UTIL_OK, UTIL_AtomicFileWrite(handle, big.data(), big.size()));
    UTIL_AtomicFileAbort(handle);
    EXPECT_TRUE(expected == readFile(target));
    EXPECT_EQ((QStringList{"survey.osf"}), entries(dir));
}

TEST(UtilityTest, LaunchAndDesktopOpenPassArgumentsWithoutAShell)
{
    QTemporaryDir dir;
    // A shell would split these names and run the second command.
    std::string odd = pathIn(dir, "a b; touch c");
    // The argument list ends with a null pointer.
    const char *args[] = {odd.c_str(), nullptr};
    ASSERT_EQ(UTIL_OK, UTIL_LaunchExecutable("touch", args));
    // The new process works on its own time, so the file is waited for before looking for the one
    // a shell would have made.
    ASSERT_TRUE(waitForFile(odd));
    EXPECT_EQ(0, UTIL_FileExists(pathIn(dir, "c").c_str(), nullptr));
    // A program that cannot be started is reported by the call itself.
    EXPECT_EQ(UTIL_ERR_LAUNCH, UTIL_LaunchExecutable(pathIn(dir, "no-such-program").c_str(), nullptr));

    qputenv("ORVFMD_DESKTOP_OPENER", "touch");
    QString previous = QDir::currentPath();
    // The relative name below is resolved against the current folder, so the test moves into its
    // own folder and goes back right after the call.
    QDir::setCurrent(dir.path());
    // A relative name starting with '-' reaches the opener as an absolute path.
    EXPECT_EQ(UTIL_OK, UTIL_OpenWithDesktop("-report $(x).pdf"));
    QDir::setCurrent(previous);
    qunsetenv("ORVFMD_DESKTOP_OPENER");
    EXPECT_TRUE(waitForFile(pathIn(dir, "-report $(x).pdf")));
}

namespace {
void collect(const char *text, void *data)
{
    *(std::string *)data += text;
}
} // namespace

TEST(UtilityTest, DebugTraceFormatsAndReachesTheSink)
{
    std::string trace;
    UTIL_SetDebugTraceSink(collect, &trace);
    // The result is the length of the formatted text: 16 characters for "Removed 3 (100%)" and 2
    // for the line ending. The percent sign in the argument is plain text and is not read as a
    // format.
    EXPECT_EQ(18, UTIL_DebugPrintf("Removed %d (%s)\r\n", 3, "100%"));
    // Long enough to show that the trace is not cut to a small fixed buffer.
    std::string longText(2000, 'z');
    UTIL_DebugPrintf("%s|", longText.c_str());
    UTIL_SetDebugTraceSink(nullptr, nullptr);
    UTIL_DebugPrintf("not collected\n");
    EXPECT_EQ("Removed 3 (100%)\r\n" + longText + "|", trace);
}

namespace {
// Holds the thread that traces "hold" inside the sink until released; any
// other text passes.
struct HeldSink {
    // held tells the test that a thread is inside the sink; released is the test's word that it
    // may leave.
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    static void sink(const char *text, void *data)
    {
        HeldSink *self = (HeldSink *)data;
        if (strcmp(text, "hold") != 0)
            return;
        self->held = true;
        // Longer than the test's own waits, which say better what hung.
        support::WaitOrFail([self] { return self->released.load(); }, "the held sink's release",
                            2 * support::kHangLimitMs);
    }
};

void countCall(const char *, void *data)
{
    // Traces may come from several threads at once, so the counter behind data has to be atomic.
    ++*(std::atomic<int> *)data;
}

// Runs setter on a thread of its own while four threads trace without a
// pause (once ready holds), then stops them.
void setWhileFourThreadsTrace(const std::function<bool()> &ready, const std::function<void()> &setter,
                              const std::string &what)
{
    const int kThreads = 4;
    std::atomic<bool> stop{false};
    std::atomic<int> tracing{0};
    std::vector<std::unique_ptr<support::WatchedThread>> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back(new support::WatchedThread([&, t] {
            tracing++;
            while (!stop)
                UTIL_DebugPrintf("thread %d\n", t);
        }));
    // The setter starts only once all four threads are running, so that its work really overlaps
    // with their traces.
    support::WaitOrFail([&] { return tracing.load() == kThreads && ready(); }, "the first traces of every thread");
    support::WatchedThread set(setter);
    // The setter is finished before stop is set, which keeps the traces coming for as long as it
    // runs. Every thread must end before this function returns, since they use its locals by
    // reference.
    set.finish(what);
    stop = true;
    for (auto &t : threads)
        t->finish("a tracing thread");
}
} // namespace

// The helpers that hold a thread inside a sink live on a test's stack: a
// replacement must not return while that call still runs, and must not
// stop other threads from tracing meanwhile.
TEST(UtilityTest, ReplacingTheSinkWaitsForItsHeldCallWhileOtherThreadsTrace)
{
    HeldSink first;
    UTIL_SetDebugTraceSink(HeldSink::sink, &first);
    // The holder has to be inside the first sink before the replacement starts, otherwise there
    // would be no call to wait for.
    support::WatchedThread holder([] { UTIL_DebugPrintf("hold"); });
    support::WaitOrFail([&] { return first.held.load(); }, "the trace into the held sink");

    std::atomic<int> second{0};
    std::atomic<bool> replaced{false};
    std::atomic<bool> returnedWhileHeld{false};
    support::WatchedThread replacer([&] {
        UTIL_SetDebugTraceSink(countCall, &second);
        // Read as soon as the replacement returns: if the first sink has not been released by
        // then, the replacement came back too early.
        returnedWhileHeld = !first.released.load();
        replaced = true;
    });
    // Another thread's traces go through while the first call is held, and
    // reach the new sink once it is set.
    std::atomic<bool> stop{false};
    support::WatchedThread tracer([&] {
        while (!stop)
            UTIL_DebugPrintf("other");
    });
    // A count above zero means that the new sink is already in use while the old one's call is
    // still held, so the replacement has taken effect and is only waiting to return.
    support::WaitOrFail([&] { return second.load() > 0; }, "a trace on another thread while the old sink's call was held");
    EXPECT_FALSE(replaced) << "the replacement returned while the old sink's call was held";

    stop = true;
    // The release has to come before the threads are finished: the holder cannot leave the sink
    // without it, and the replacer waits for the holder.
    first.released = true;
    tracer.finish("the other thread's traces");
    replacer.finish("the replacement once the held call was released");
    holder.finish("the held trace once released");
    EXPECT_FALSE(returnedWhileHeld);
    // The counter lives on this test's stack, so the sink is taken out before the test ends.
    UTIL_SetDebugTraceSink(nullptr, nullptr);
}

TEST(UtilityTest, NoTraceReachesASinkAfterItsReplacementReturned)
{
    // replaced is set once the call that took this sink out has returned; a trace that arrives and
    // finds it set is late.
    struct Sink {
        std::atomic<bool> replaced{false};
        std::atomic<int> calls{0};
        std::atomic<int> late{0};
        static void call(const char *, void *data)
        {
            Sink *self = (Sink *)data;
            self->calls++;
            if (self->replaced.load())
                self->late++;
        }
    };
    const int kSinks = 3000;
    // All sinks stay alive until the end, so a late call would be counted rather than touch freed
    // memory.
    std::unique_ptr<Sink[]> sinks(new Sink[kSinks]);
    UTIL_SetDebugTraceSink(Sink::call, &sinks[0]);
    setWhileFourThreadsTrace(
        [&] { return sinks[0].calls.load() > 0; },
        [&] {
            for (int i = 1; i < kSinks; i++) {
                UTIL_SetDebugTraceSink(Sink::call, &sinks[i]);
                // The flag may be set only after the replacement has returned. Set earlier, it
                // would count calls that were still allowed to finish.
                sinks[i - 1].replaced = true;
            }
            UTIL_SetDebugTraceSink(nullptr, nullptr);
            // The last sink has no successor: it is taken out by the null sink and then marked
            // like the others.
            sinks[kSinks - 1].replaced = true;
        },
        "the replacements while four threads trace");
    int late = 0, calls = 0;
    for (int i = 0; i < kSinks; i++) {
        late += sinks[i].late.load();
        calls += sinks[i].calls.load();
    }
    EXPECT_EQ(0, late) << "of " << calls << " calls";
}

// The helpers' own pattern: a sink may take itself out (or be replaced by
// code it calls) without waiting for its own call.
TEST(UtilityTest, ASinkCanReplaceItself)
{
    struct Once {
        static void call(const char *, void *data)
        {
            ++*(int *)data;
            // This runs inside the sink's own call. A replacement that waited for that call here
            // would wait for itself forever.
            UTIL_SetDebugTraceSink(nullptr, nullptr);
        }
    };
    int calls = 0;
    UTIL_SetDebugTraceSink(Once::call, &calls);
    support::WatchedThread tracer([] {
        UTIL_DebugPrintf("first\n");
        UTIL_DebugPrintf("second\n");
    });
    tracer.finish("a sink taking itself out");
    // The second text finds no sink any more, so the count stays at 1.
    EXPECT_EQ(1, calls);
}

// A one-shot sink on several threads: each thread that gets into it takes
// it out, and two inside it at once each take it out while the other is
// still in it. No trace and no replacement ever hangs.
TEST(UtilityTest, AOneShotSinkOnSeveralThreadsNeverHangs)
{
    std::atomic<int> takenOut{0};
    struct OneShot {
        std::atomic<int> calls{0};
        std::atomic<int> *takenOut = nullptr;
        static void call(const char *, void *data)
        {
            OneShot *self = (OneShot *)data;
            self->calls++;
            // The shared count goes up only after the replacement has returned, so it counts
            // completed removals and not attempts.
            UTIL_SetDebugTraceSink(nullptr, nullptr);
            (*self->takenOut)++;
        }
    };
    const int kSets = 2000;
    std::unique_ptr<OneShot[]> sinks(new OneShot[kSets]);
    for (int i = 0; i < kSets; i++)
        sinks[i].takenOut = &takenOut;
    // After each set a sink is taken out (this one, or a late one taking out
    // an earlier sink's successor) before the next set.
    setWhileFourThreadsTrace(
        [] { return true; },
        [&] {
            for (int i = 0; i < kSets; i++) {
                // Read before the sink is set. Read afterwards, it might already include this
                // sink's removal, and the wait below could then go on for one that never comes.
                int before = takenOut.load();
                UTIL_SetDebugTraceSink(OneShot::call, &sinks[i]);
                support::WaitOrFail([&] { return takenOut.load() > before; }, "a one-shot sink taken out");
            }
        },
        "setting a one-shot sink while four threads trace");
    int calls = 0, twice = 0;
    for (int i = 0; i < kSets; i++) {
        calls += sinks[i].calls.load();
        twice += sinks[i].calls.load() > 1;
    }
    // Two threads inside the same sink both count a removal, so the total may exceed the number of
    // sinks.
    EXPECT_GE(takenOut.load(), kSets);
    // How often two threads meet in one sink depends on timing, so that number is printed and not
    // checked.
    printf("one-shot sinks: %d calls, %d sinks entered by two threads at once, of %d\n", calls, twice, kSets);
}

TEST(UtilityTest, DelayWaitsAtLeastItsTimeOnAMonotonicTimer)
{
    double before = UTIL_Timer();
    UTIL_Delay(0.02);
    double after = UTIL_Timer();
    // The limit is a millisecond below the requested 20, which leaves some slack for the timer's
    // resolution.
    EXPECT_GE(after - before, 0.019);
    // Zero and negative times are accepted and must return; the last check then only asks that the
    // timer has not run backwards.
    UTIL_Delay(0.0);
    UTIL_Delay(-1.0);
    EXPECT_GE(UTIL_Timer(), after);
}
