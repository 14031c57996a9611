// What the program costs while it waits: per cent of one core over 30 s for
// the program connected to an idle subsea unit (the simulator, STATUS every
// 100 ms), against the same program left disconnected, both measured at the
// same time so that the load of a shared machine falls on both alike.
//
// The program is this binary started again as a child process with
// "--program": the program's own start-up and main loop (as main does),
// plus a one-shot driver that does what the operator's Connect does and
// then stops. A third child has three threads that only pass every 10 ms,
// as the program's three loops must: what that floor costs on the machine.
// The parent reads the children's /proc/<pid>/stat and /proc/<pid>/task/*/stat
// before and after the window and prints the processes and every thread,
// then the BENCH lines.
//
//   build/bench/bench_idle_cpu [seconds]      (default 30)
//
// Linux only (/proc). QT_QPA_PLATFORM defaults to offscreen.
#include "BenchReport.h"

#include "link/Connection.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/PanelFiles.h"

#include <QApplication>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kCom = 9;
const double kGoalPercent = 1.5;

// ---- the program (child) -------------------------------------------------

int RunProgram(bool connect)
{
    char name[] = "orvfmd";
    char demo[] = "demo"; // the system test counts as valid: no pop-up on the way
    char *args[] = {name, demo, nullptr};
    MAIN_ParseCommandLine(2, args);
    int argc = 1;
    QApplication application(argc, args);
    MAIN_UseCLocale();
    QApplication::setApplicationName(QStringLiteral(MAIN_APP_SHORT_NAME));
    PANELS_RegisterAll();

    bool asked = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        int state = APPLOGIC_GetSystemState();
        bool done = connect ? state == FMD_SYSTEM_STATE__FMDTEST_READY
                            : state == FMD_SYSTEM_STATE__WAITING_CONNECTION;
        if (connect && !asked && state == FMD_SYSTEM_STATE__WAITING_CONNECTION) {
            APPSETTINGS_SetSubseaConnectionSettings(kCom, 115200, 11);
            APPLOGIC_EventUpdate(APPLOGIC_EVENT__CONNECT, nullptr);
            asked = true;
        }
        if (done) {
            std::printf("READY\n");
            std::fflush(stdout);
            driver.stop();
        }
    });
    driver.start(50);
    return MAIN_Run();
}

// Three threads that do nothing but pass every 10 ms, as the program's main
// loop, serial thread and receive-handler thread must: what those passes
// alone cost on this machine.
int RunSleepers()
{
    std::printf("READY\n");
    std::fflush(stdout);
    auto loop = [] {
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::thread a(loop), b(loop);
    loop();
    return 0;
}

// ---- processes -------------------------------------------------------------

double NowS()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string SelfDir()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    return fs::path(path).parent_path().string();
}

struct Child {
    pid_t pid = -1;
    int out = -1; // its stdout
};

// Starts argv with the extra environment; its stdout comes back through a pipe.
Child Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    Child c;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return c;
    std::vector<std::string> a = argv, e = env;
    std::vector<char *> av, ev;
    for (std::string &s : a)
        av.push_back(&s[0]);
    av.push_back(nullptr);
    for (std::string &s : e)
        ev.push_back(&s[0]);
    ev.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(fds[1], STDOUT_FILENO);
        for (char **p = ev.data(); *p; p++)
            putenv(*p);
        execv(av[0], av.data());
        _exit(127);
    }
    close(fds[1]);
    c.pid = pid;
    c.out = fds[0];
    return c;
}

// Waits for a line starting with word on the child's stdout; the rest of it.
bool WaitForLine(const Child &c, const std::string &word, double timeoutS, std::string *rest = nullptr)
{
    std::string line;
    double end = NowS() + timeoutS;
    while (NowS() < end) {
        struct pollfd p = {c.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char ch;
        if (read(c.out, &ch, 1) <= 0)
            return false;
        if (ch != '\n') {
            line += ch;
            continue;
        }
        if (line.compare(0, word.size(), word) == 0) {
            if (rest)
                *rest = line.substr(word.size());
            return true;
        }
        line.clear();
    }
    return false;
}

void Stop(Child &c)
{
    if (c.pid <= 0)
        return;
    kill(c.pid, SIGTERM);
    int status = 0;
    double end = NowS() + 5;
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        if (NowS() > end) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.out >= 0)
        close(c.out);
    c.pid = -1;
}

// ---- /proc ---------------------------------------------------------------------

struct Ticks {
    std::string name;
    long long ticks = 0; // user + system
};

// utime + stime of a stat line, and the name between its parentheses.
bool ReadStat(const std::string &path, Ticks *out)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return false;
    size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    out->name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields 3.. after the name: state is field 3, utime 14, stime 15.
    for (int i = 3; i <= 15 && rest >> field; i++) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    out->ticks = utime + stime;
    return true;
}

struct Sample {
    Ticks process;
    std::map<int, Ticks> threads;
};

Sample TakeSample(pid_t pid)
{
    Sample s;
    std::string base = "/proc/" + std::to_string(pid);
    ReadStat(base + "/stat", &s.process);
    if (DIR *d = opendir((base + "/task").c_str())) {
        while (dirent *e = readdir(d)) {
            int tid = std::atoi(e->d_name);
            Ticks t;
            if (tid > 0 && ReadStat(base + "/task/" + e->d_name + "/stat", &t))
                s.threads[tid] = t;
        }
        closedir(d);
    }
    return s;
}

double Percent(long long ticks, double seconds)
{
    return 100.0 * (double)ticks / ((double)sysconf(_SC_CLK_TCK) * seconds);
}

// Prints the process and each thread that used anything; the process figure.
double Print(const char *what, pid_t pid, const Sample &a, const Sample &b, double seconds)
{
    double process = Percent(b.process.ticks - a.process.ticks, seconds);
    std::printf("%s (pid %d): %.2f %% of one core\n", what, (int)pid, process);
    std::vector<std::pair<long long, std::string>> rows;
    for (const auto &t : b.threads) {
        auto before = a.threads.find(t.first);
        long long used = t.second.ticks - (before != a.threads.end() ? before->second.ticks : 0);
        char line[160];
        std::snprintf(line, sizeof line, "  thread %-7d %-16s %6.2f %%", t.first, t.second.name.c_str(),
                      Percent(used, seconds));
        rows.push_back({used, line});
    }
    std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    for (const auto &r : rows)
        if (r.first > 0)
            std::printf("%s\n", r.second.c_str());
    return process;
}

int RunBench(double seconds)
{
    std::string dir = SelfDir();
    std::string program = dir + "/bench_idle_cpu";
    std::string simulator = fs::weakly_canonical(fs::path(dir) / ".." / "orvfmd-subsea-sim").string();
    char pattern[] = "/tmp/orvfmd-bench-idle-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "mkdtemp failed\n");
        return 1;
    }
    fs::path root = pattern;
    fs::path connectedHome = root / "connected", idleHome = root / "idle";
    fs::path ports = connectedHome / "Orvane Q3-FMD" / "ports";
    fs::create_directories(ports);
    fs::create_directories(idleHome);

    Child sim = Spawn({simulator, "--ports", ports.string(), "--com", std::to_string(kCom), "--calibrated", "--log",
                       (root / "sim.log").string()},
                      {});
    int status = 1;
    Child connected, idle, sleepers;
    const char *platform = getenv("QT_QPA_PLATFORM");
    std::string qpa = std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen");
    if (!WaitForLine(sim, "ready", 10)) {
        std::fprintf(stderr, "the simulator (%s) did not come up\n", simulator.c_str());
    } else {
        connected = Spawn({program, "--program", "connect"},
                          {qpa, "XDG_DATA_HOME=" + connectedHome.string(), "HOME=" + connectedHome.string()});
        idle = Spawn({program, "--program", "idle"},
                     {qpa, "XDG_DATA_HOME=" + idleHome.string(), "HOME=" + idleHome.string()});
        sleepers = Spawn({program, "--program", "sleepers"}, {});
        bool ready = WaitForLine(connected, "READY", 60) && WaitForLine(idle, "READY", 60) &&
                     WaitForLine(sleepers, "READY", 10);
        if (!ready) {
            std::fprintf(stderr, "the program did not become ready (connected and idle)\n");
        } else {
            std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up settles
            Sample c0 = TakeSample(connected.pid), i0 = TakeSample(idle.pid), s0 = TakeSample(sleepers.pid);
            double start = NowS();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            Sample c1 = TakeSample(connected.pid), i1 = TakeSample(idle.pid), s1 = TakeSample(sleepers.pid);
            double elapsed = NowS() - start;
            std::printf("idle for %.1f s\n", elapsed);
            double busy = Print("connected to an idle unit", connected.pid, c0, c1, elapsed);
            double still = Print("disconnected", idle.pid, i0, i1, elapsed);
            double floor = Print("three threads passing every 10 ms and nothing else", sleepers.pid, s0, s1, elapsed);
            char goal[64];
            std::snprintf(goal, sizeof goal, "< %.1f %% of a core", kGoalPercent);
            bench::Report("idle CPU, connected", busy, "%", "idle CPU, disconnected", still, goal,
                          busy < kGoalPercent ? 1 : 0);
            bench::Report("idle CPU, connected", busy, "%", "three bare 10 ms loops", floor, "near 1x", -1);
            status = 0;
        }
    }
    Stop(connected);
    Stop(idle);
    Stop(sleepers);
    Stop(sim);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0) {
        if (std::strcmp(argv[2], "sleepers") == 0)
            return RunSleepers();
        return RunProgram(std::strcmp(argv[2], "connect") == 0);
    }
    double seconds = argc >= 2 ? std::atof(argv[1]) : 30.0;
    if (!(seconds > 0))
        seconds = 30.0;
    return RunBench(seconds);
}
