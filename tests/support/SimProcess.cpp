/*
 * Runs the simulator as a child process and reads back the commands it logged. start picks a port
 * and a log file, forks, and waits for a "ready" line on the child's stdout; commands and
 * waitForCommands then parse the log file afresh on each call. stop ends and reaps the child, and
 * start and the destructor both call it, so one object has at most one child. mPid is positive
 * only while a child is still to be reaped.
 */
#include "support/SimProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#ifndef ORVFMD_SIM_PATH
#define ORVFMD_SIM_PATH "orvfmd-subsea-sim"
#endif

namespace support {

namespace {

double MonotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void SleepMs(int ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

bool Exists(const std::string &path)
{
    // lstat reports a dangling link as existing, so its COM number is not handed out.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void RemoveTree(const std::string &dir)
{
    if (dir.empty())
        return;
    // Deletes just the default log and then the folder; rmdir leaves a folder that holds anything
    // else.
    std::string log = dir + "/commands.log";
    unlink(log.c_str());
    rmdir(dir.c_str());
}

} // namespace

long long SimCommand::field(const std::string &key, long long otherwise) const
{
    auto it = fields.find(key);
    return it == fields.end() ? otherwise : it->second;
}

// A line holds time, code and name, then key=value tokens: "1.5 0x10 PING crc=1" gives code 16 and
// crcOk true. Comments, blank lines and lines with fewer than three words are skipped.
std::vector<SimCommand> parseSimLog(const std::string &text)
{
    std::vector<SimCommand> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream tokens(line);
        std::string time, code, name, token;
        if (!(tokens >> time >> code >> name))
            continue;
        SimCommand c;
        c.line = line;
        c.time = strtod(time.c_str(), nullptr);
        // Base 0 accepts both decimal and 0x-prefixed numbers.
        c.code = (unsigned)strtoul(code.c_str(), nullptr, 0);
        c.name = name;
        while (tokens >> token) {
            size_t eq = token.find('=');
            if (eq == std::string::npos)
                continue;
            std::string key = token.substr(0, eq);
            std::string value = token.substr(eq + 1);
            // Parsed as a double and kept out of fields, which hold integers only.
            if (key == "gap_ms") {
                c.gapMs = strtod(value.c_str(), nullptr);
                continue;
            }
            long long v = strtoll(value.c_str(), nullptr, 0);
            c.fields[key] = v;
            if (key == "in_gap")
                c.inGap = v != 0;
            else if (key == "after")
                c.after = (unsigned)v;
            else if (key == "during")
                c.during = (unsigned)v;
            else if (key == "crc")
                c.crcOk = v != 0;
            else if (key == "tx_frames")
                c.txFrames = (unsigned)v;
            else if (key == "tx_status")
                c.txStatus = (unsigned)v;
        }
        out.push_back(c);
    }
    return out;
}

bool makeDirs(const std::string &path)
{
    // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Searching from pos + 1 skips
    // the leading slash, and npos as length takes the whole path last.
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        std::string partial = path.substr(0, pos);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::string defaultPortsDir()
{
    const char *data = getenv("XDG_DATA_HOME");
    const char *home = getenv("HOME");
    // An empty XDG_DATA_HOME is treated like an unset one.
    std::string base = data && *data ? data : std::string(home ? home : "/tmp") + "/.local/share";
    return base + "/Orvane Q3-FMD/ports";
}

SimProcess::~SimProcess()
{
    stop();
    RemoveTree(mTempDir);
}

bool SimProcess::start(const std::vector<std::string> &options, const std::string &portsDir, int com)
{
    stop();
    mError.clear();
    mPortsDir = portsDir.empty() ? defaultPortsDir() : portsDir;
    if (!makeDirs(mPortsDir)) {
        mError = "cannot create " + mPortsDir;
        return false;
    }
    mCom = com;
    // 0 asks for the first number from 3 to 99 without an entry.
    if (mCom == 0) {
        for (int n = 3; n < 100 && mCom == 0; n++)
            if (!Exists(mPortsDir + "/COM" + std::to_string(n)))
                mCom = n;
        if (mCom == 0) {
            mError = "no free COM number in " + mPortsDir;
            return false;
        }
    }
    // The folder is made once and reused by later starts.
    if (mTempDir.empty()) {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvfmd-sim-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) {
            mError = "mkdtemp failed";
            return false;
        }
        mTempDir = buf.data();
    }
    mLogPath = mTempDir + "/commands.log";
    // Follows a log path given by the caller, so commands() reads the file the simulator is told
    // to write.
    for (size_t i = 0; i + 1 < options.size(); i++)
        if (options[i] == "--log")
            mLogPath = options[i + 1];

    std::vector<std::string> args = {ORVFMD_SIM_PATH, "--ports", mPortsDir, "--com", std::to_string(mCom)};
    bool hasLog = false;
    for (const std::string &o : options)
        hasLog = hasLog || o == "--log";
    if (!hasLog) {
        args.push_back("--log");
        args.push_back(mLogPath);
    }
    args.insert(args.end(), options.begin(), options.end());
    // Built before the fork, because allocating memory in the child of a threaded process can
    // deadlock. The pointers refer to args, which must not change until execv.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int out[2];
    // Both ends close on exec; dup2 gives the child a stdout copy without that flag.
    if (pipe2(out, O_CLOEXEC) != 0) {
        mError = std::string("pipe: ") + strerror(errno);
        return false;
    }
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        mError = std::string("fork: ") + strerror(errno);
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls here: the test process has threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come, so the child
        // checks and leaves.
        if (getppid() != parent)
            _exit(127);
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end closed, read returns 0 once the child has ended, instead of
    // waiting out the deadline.
    close(out[1]);
    mPid = pid;

    std::string line;
    double deadline = MonotonicMs() + 10000;
    bool ready = false;
    while (!ready && MonotonicMs() < deadline) {
        struct pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        ssize_t n = read(out[0], &c, 1);
        if (n <= 0)
            break; // the simulator ended
        if (c != '\n') {
            line += c;
            continue;
        }
        // A line such as "ready COM3 /dev/pts/4" completes the start and leaves the terminal's
        // path in mPty; other lines are dropped.
        std::istringstream words(line);
        std::string word, comName;
        if (words >> word >> comName >> mPty && word == "ready")
            ready = true;
        line.clear();
    }
    close(out[0]);
    if (!ready) {
        int status = stop();
        mError = "the simulator did not come up (" + std::string(ORVFMD_SIM_PATH) + ", exit " +
                 std::to_string(status) + ")";
        return false;
    }
    return true;
}

int SimProcess::stop(int sig)
{
    if (mPid <= 0)
        return -1;
    // The child gets 5 seconds to end on the signal before it is killed outright.
    kill(mPid, sig);
    int status = 0;
    pid_t done = 0;
    double deadline = MonotonicMs() + 5000;
    while ((done = waitpid(mPid, &status, WNOHANG)) == 0 && MonotonicMs() < deadline)
        SleepMs(5);
    if (done == 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, &status, 0);
        unlink(linkPath().c_str()); // it could not clean up
        // A wait status keeps the exit code in its second byte, so this reads as a normal exit
        // with 137, the shell's value for SIGKILL.
        status = (128 + SIGKILL) << 8;
    }
    mPid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return status;
}

bool SimProcess::running()
{
    if (mPid <= 0)
        return false;
    int status = 0;
    pid_t r = waitpid(mPid, &status, WNOHANG);
    // This waitpid reaps a child that has ended, so mPid is reset and a later stop returns -1
    // instead of signalling a reused process ID.
    if (r == mPid || (r < 0 && errno == ECHILD)) {
        mPid = -1;
        return false;
    }
    return true;
}

std::vector<SimCommand> SimProcess::commands() const
{
    std::ifstream in(mLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return parseSimLog(text.str());
}

bool SimProcess::waitForCommands(const std::function<bool(const std::vector<SimCommand> &)> &pred, int timeoutMs,
                                 const std::function<void()> &idle) const
{
    double deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        // Tested before the deadline, so the predicate runs at least once even with a timeout of
        // 0.
        if (pred(commands()))
            return true;
        if (MonotonicMs() >= deadline)
            return false;
        if (idle)
            idle();
        SleepMs(10);
    }
}

} // namespace support
