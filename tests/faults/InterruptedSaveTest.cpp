// Saves killed half way: a child process (this test program again, running
// the skipped-by-default InterruptedSaveChild test) saves a survey of 5,000
// tests, the settings or the system test record with the program's own
// save, and is killed with SIGKILL at a random moment of the save, 100 times
// per file. After every kill the file on disk must be the old file or the
// new one, byte for byte, and open with the program's own reader; what a
// killed save leaves beside it must not stop the next save. The moments come
// from a seed that is printed (ORVFMD_KILL_SEED replays a run).
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"
#include "surveys/Surveys.h"
#include "support/UserFolderSandbox.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kKills = 100;
const int kSurveyTests = 5000;

enum class Kind { Survey, Settings, SystemTest };

const char *KindName(Kind k)
{
    return k == Kind::Survey ? "survey" : k == Kind::Settings ? "settings" : "systemtest";
}

// ---- the child's side -----------------------------------------------------------------

int64_t FixedClock(void)
{
    return 1700000000;
}

// The content of one save: "generation" tells the old from the new.
void FillSurvey(int generation, int tests)
{
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    SURVEYS_Init();
    SurveyRecord header;
    memset(&header, 0, sizeof header);
    snprintf(header.acTitle, sizeof header.acTitle, "Jacket survey, generation %d", generation);
    SURVEYS_Create(&header);
    for (int i = 0; i < tests; i++) {
        FMDTestRecord t;
        memset(&t, 0, sizeof t);
        t.iVersion = FMD_TEST_RECORD_VERSION;
        t.iResult = 2 + (i + generation) % 4;
        snprintf(t.acID, sizeof t.acID, "G%d-T%d", generation, i + 1);
        snprintf(t.acLocation, sizeof t.acLocation, "Node %d", i / 10);
        t.iCyclesReceived = 3;
        for (int c = 0; c < FMD_TEST_CYCLES; c++) {
            t.asCycles[c].iSize = FMD_CYCLE_RESULT_SIZE;
            t.asCycles[c].iCycleNumber = (int16_t)c;
            for (int s = 0; s < 640; s++)
                t.asCycles[c].aucAScan[s] = (uint8_t)(s + i + c + generation);
        }
        SURVEYS_AddTestToSurvey(&t);
    }
}

void PrepareSettings(int generation)
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    APPSETTINGS_SetDefaultValues();
    gAppSettings.iMemberDiameter = 1000 + generation;
}

SystemTestResultsMessage SystemTestMessage(int generation)
{
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof m);
    m.iSize = 740;
    m.iSerialNumber = 100 + generation;
    m.iResultCode = 3;
    m.iPotDiameter = 325;
    for (int s = 0; s < 640; s++)
        m.aucAScan[s] = (uint8_t)(s * generation);
    return m;
}

// One save, as the program makes it. Returns its status.
int Save(Kind kind, const std::string &surveyPath, int generation)
{
    switch (kind) {
    case Kind::Survey:
        return SURVEYS_WriteToFile(surveyPath.c_str());
    case Kind::Settings:
        return APPSETTINGS_SaveApplicationSettings();
    case Kind::SystemTest: {
        SystemTestResultsMessage m = SystemTestMessage(generation);
        return SYSTEMTEST_AddSysTestResults(&m);
    }
    }
    return -1;
}

void Prepare(Kind kind, int generation)
{
    SYSTEMTEST_SetClock(FixedClock);
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    if (kind == Kind::Survey)
        FillSurvey(generation, kSurveyTests);
    else if (kind == Kind::Settings)
        PrepareSettings(generation);
    else
        SYSTEMTEST_ClearSystemTestResults();
}

bool WriteAll(int fd, const char *text)
{
    size_t n = strlen(text);
    return write(fd, text, n) == (ssize_t)n;
}

// ---- the parent's side ----------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int toChild = -1;   // "go"
    int fromChild = -1; // "ready", "done <status>"
};

std::string SelfPath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

// Starts this program as the child that prepares generation 2 of kind and
// waits for the word to save.
bool StartChild(Kind kind, const std::string &surveyPath, Child *c)
{
    int go[2], report[2];
    if (pipe(go) != 0)
        return false;
    if (pipe(report) != 0) {
        close(go[0]);
        close(go[1]);
        return false;
    }
    std::string self = SelfPath();
    std::string filter = "--gtest_filter=InterruptedSaveChild.SavesWhenTold";
    std::string kindEnv = std::string("ORVFMD_SAVE_CHILD=") + KindName(kind);
    std::string fdsEnv = "ORVFMD_SAVE_CHILD_FDS=" + std::to_string(go[0]) + "," + std::to_string(report[1]);
    std::string pathEnv = "ORVFMD_SAVE_CHILD_PATH=" + surveyPath;
    // The child's test entry makes a home of its own (a temporary folder that
    // a kill leaves behind): it is made inside the test's folder, which goes.
    std::string dataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string dataEnv = "ORVFMD_SAVE_CHILD_DATA_HOME=" + dataHome;
    std::string tmpEnv = "TMPDIR=" + dataHome + "/child-tmp";
    fs::create_directories(dataHome + "/child-tmp");
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (strncmp(*e, "ORVFMD_SAVE_CHILD", 17) != 0 && strncmp(*e, "TMPDIR=", 7) != 0)
            env.push_back(*e);
    env.push_back(kindEnv);
    env.push_back(fdsEnv);
    env.push_back(pathEnv);
    env.push_back(dataEnv);
    env.push_back(tmpEnv);
    std::vector<char *> envp, argv = {(char *)self.c_str(), (char *)filter.c_str(), nullptr};
    for (std::string &e : env)
        envp.push_back((char *)e.c_str());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        close(report[0]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execve(self.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(go[0]);
    close(report[1]);
    if (pid < 0) {
        close(go[1]);
        close(report[0]);
        return false;
    }
    c->pid = pid;
    c->toChild = go[1];
    c->fromChild = report[0];
    return true;
}

// The next line from the child within the time-out ("" when none came).
std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                       .count();
        if (left <= 0)
            return "";
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            continue;
        char ch;
        ssize_t n = read(fd, &ch, 1);
        if (n <= 0)
            return "";
        if (ch == '\n')
            return line;
        line += ch;
    }
}

// Kills the child, or lets it end (it ends when its pipe closes), and reaps it.
void EndChild(Child *c, bool kill9)
{
    if (c->pid > 0 && kill9)
        kill(c->pid, SIGKILL);
    if (c->toChild >= 0)
        close(c->toChild);
    if (c->pid > 0) {
        int status = 0;
        waitpid(c->pid, &status, 0);
    }
    if (c->fromChild >= 0)
        close(c->fromChild);
    *c = Child();
}

void SleepMicroseconds(long us)
{
    struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

std::vector<uint8_t> Bytes(const std::string &path)
{
    return support::readFile(path);
}

// The program's own reader accepts the file.
bool Opens(Kind kind, const std::string &path, int expectedGeneration)
{
    switch (kind) {
    case Kind::Survey:
        return SURVEYS_ReadFromFile(path.c_str()) == 0 && SURVEYS_NumberOfTestResults() == kSurveyTests;
    case Kind::Settings:
        APPSETTINGS_LoadSettings();
        return APPSETTINGS_LoadApplicationSettings() == 0 && gAppSettings.iMemberDiameter == 1000 + expectedGeneration;
    case Kind::SystemTest:
        return SYSTEMTEST_LoadTestResults() == 0 && SYSTEMTEST_GetResults()->iSerialNumber == 100 + expectedGeneration;
    }
    return false;
}

// What a killed save may have left in the file's folder.
std::vector<std::string> Leftovers(const std::string &path)
{
    std::vector<std::string> found;
    std::string name = fs::path(path).filename().string();
    for (const fs::directory_entry &e : fs::directory_iterator(fs::path(path).parent_path()))
        if (e.path().filename().string().rfind(name + ".", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

class InterruptedSave : public ::testing::TestWithParam<Kind> {};

TEST_P(InterruptedSave, LeavesTheOldFileOrTheNewOneWhole)
{
    const Kind kind = GetParam();
    support::UserFolderSandbox folder;
    fs::create_directories(folder.perUserFolder());
    std::string surveys = folder.dataHome() + "/surveys";
    fs::create_directories(surveys);
    std::string target = kind == Kind::Survey ? surveys + "/north-leg.osf"
                         : kind == Kind::Settings ? folder.file("appdata.dat")
                                                  : folder.file("SystemTestResults.dat");

    // The old file: generation 1, saved by the program here.
    Prepare(kind, 1);
    ASSERT_EQ(0, Save(kind, target, 1));
    const std::vector<uint8_t> oldBytes = Bytes(target);
    ASSERT_FALSE(oldBytes.empty());

    // The new file, and how long its save takes: one save left to finish.
    Child c;
    ASSERT_TRUE(StartChild(kind, target, &c));
    ASSERT_EQ("ready", ReadLine(c.fromChild, 60000));
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteAll(c.toChild, "go\n"));
    ASSERT_EQ("done 0", ReadLine(c.fromChild, 60000));
    double saveUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    EndChild(&c, false);
    const std::vector<uint8_t> newBytes = Bytes(target);
    ASSERT_NE(oldBytes, newBytes);
    ASSERT_TRUE(Opens(kind, target, 2));

    unsigned seed = (unsigned)time(nullptr);
    if (const char *s = getenv("ORVFMD_KILL_SEED"))
        seed = (unsigned)strtoul(s, nullptr, 0);
    std::mt19937 random(seed);
    // Moments across the whole save and a little past its end.
    std::uniform_real_distribution<double> moment(0.0, 1.2 * saveUs);

    int kills = 0, leftOld = 0, leftNew = 0, damaged = 0, leftovers = 0;
    std::vector<std::string> previousLeftovers;
    for (int i = 0; i < kKills; i++) {
        ASSERT_EQ(0, UTIL_WriteFileAtomic(target.c_str(), oldBytes.data(), oldBytes.size()));
        ASSERT_TRUE(StartChild(kind, target, &c));
        ASSERT_EQ("ready", ReadLine(c.fromChild, 60000)) << "child " << i << " did not come up";
        long waitUs = (long)moment(random);
        ASSERT_TRUE(WriteAll(c.toChild, "go\n"));
        SleepMicroseconds(waitUs);
        EndChild(&c, true);
        kills++;

        std::vector<uint8_t> now = Bytes(target);
        if (now == oldBytes && Opens(kind, target, 1))
            leftOld++;
        else if (now == newBytes && Opens(kind, target, 2))
            leftNew++;
        else {
            damaged++;
            ADD_FAILURE() << KindName(kind) << ": kill " << i << " after " << waitUs << " us left " << now.size()
                          << " bytes that are neither file (seed " << seed << ")";
        }
        // What this kill left stays for the next save to run beside; what
        // the one before left goes.
        std::vector<std::string> found = Leftovers(target);
        for (const std::string &p : previousLeftovers)
            fs::remove(p);
        previousLeftovers.clear();
        for (const std::string &p : found)
            if (fs::exists(p)) {
                previousLeftovers.push_back(p);
                leftovers++;
            }
    }

    // A save beside what the last kill left goes through.
    ASSERT_TRUE(StartChild(kind, target, &c));
    ASSERT_EQ("ready", ReadLine(c.fromChild, 60000));
    ASSERT_TRUE(WriteAll(c.toChild, "go\n"));
    EXPECT_EQ("done 0", ReadLine(c.fromChild, 60000));
    EndChild(&c, false);
    EXPECT_EQ(newBytes, Bytes(target));
    for (const std::string &p : previousLeftovers)
        fs::remove(p);

    printf("INTERRUPTED SAVE | %s | %zu bytes | save %.1f ms | kills %d | old %d | new %d | damaged %d | "
           "temporary files left by a kill %d | seed %u | goal: %d kills, 0 damaged (%s)\n",
           KindName(kind), newBytes.size(), saveUs / 1000.0, kills, leftOld, leftNew, damaged, leftovers, seed, kKills,
           kills == kKills && damaged == 0 ? "met" : "NOT met");
    EXPECT_EQ(kKills, kills);
    EXPECT_EQ(0, damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, InterruptedSave, ::testing::Values(Kind::Survey, Kind::Settings, Kind::SystemTest),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(KindName(info.param)); });

} // namespace

// The child: prepares generation 2, says "ready", saves when told, reports
// "done <status>" and stays until it is ended. Skipped unless a parent
// above started it.
TEST(InterruptedSaveChild, SavesWhenTold)
{
    const char *kindName = getenv("ORVFMD_SAVE_CHILD");
    const char *fds = getenv("ORVFMD_SAVE_CHILD_FDS");
    const char *path = getenv("ORVFMD_SAVE_CHILD_PATH");
    const char *dataHome = getenv("ORVFMD_SAVE_CHILD_DATA_HOME");
    if (!kindName || !fds || !path || !dataHome)
        GTEST_SKIP() << "started only by InterruptedSave";
    setenv("XDG_DATA_HOME", dataHome, 1);
    int in = -1, out = -1;
    ASSERT_EQ(2, sscanf(fds, "%d,%d", &in, &out));
    Kind kind = strcmp(kindName, "survey") == 0 ? Kind::Survey
                : strcmp(kindName, "settings") == 0 ? Kind::Settings
                                                    : Kind::SystemTest;
    Prepare(kind, 2);
    ASSERT_TRUE(WriteAll(out, "ready\n"));
    char buffer[8];
    ASSERT_GT(read(in, buffer, sizeof buffer), 0);
    int status = Save(kind, path, 2);
    char done[32];
    snprintf(done, sizeof done, "done %d\n", status);
    WriteAll(out, done);
    // Stays until the parent is done with it: a kill then finds it here.
    read(in, buffer, sizeof buffer);
}
