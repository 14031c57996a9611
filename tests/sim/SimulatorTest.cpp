// The simulator seen from its line: the test opens the published port, reads
// frames byte by byte with its own codec and sends commands built here.
#include "UnitLine.h"
#include "platform/rs232/RS232.h"
#include "support/FakePorts.h"
#include "support/SimProcess.h"
#include "support/UserFolderSandbox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

using namespace simtest;
using support::SimCommand;
using support::SimProcess;

namespace {

// Short periods so that every test takes a fraction of a second.
const std::vector<std::string> kFast = {"--status-ms", "20",     "--reply-ms",   "10", "--cycle-ms",
                                        "40",          "--systest-ms", "120", "--monitor-ms", "20",
                                        "--calib-status", "3"};

// Takes a by value, so kFast itself is not changed, and puts b behind it. An option can then
// appear twice: the two-cycle test passes --cycle-ms 40 from kFast and then 400.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a temporary folder of its own, with the ports folder and its COM links inside,
// so that runs side by side do not meet. SetUp starts no simulator; a test does that through
// Start() or sim.start().
class Simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/orvfmd-simtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        mPorts = mDir + "/ports";
    }
    void TearDown() override
    {
        // The line is closed and the simulator stopped before the folder that holds its link is
        // deleted.
        line.close();
        sim.stop();
        std::string cmd = "rm -rf '" + mDir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Starts the simulator on COM5 of the test's folder and opens its line.
    void Start(const std::vector<std::string> &options)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(sim.start(options, mPorts, 5)) << sim.error();
        ASSERT_TRUE(line.open(sim.linkPath()));
    }
    // The next frame of a code (empty on time-out).
    Bytes Await(uint16_t code, int timeoutMs = 3000)
    {
        // Frames that arrive before the wanted one are read and dropped, so a test must await
        // frames in the order they come. The match is the last frame collected, hence back().
        std::vector<Bytes> seen;
        if (!line.until([code](const Bytes &x) { return Code(x) == code; }, timeoutMs, &seen))
            return Bytes();
        return seen.back();
    }
    // Sends a command right after the next complete STATUS, in the gap.
    void SendAfterStatus(const Bytes &command)
    {
        // Returning from Await means the STATUS has been read to its last byte, so the command
        // starts between two frames. Each call also uses up at least one STATUS, which matters
        // where a test counts frames.
        ASSERT_FALSE(Await(0x0301).empty());
        line.send(command);
    }

    std::string mDir;
    std::string mPorts;
    SimProcess sim;
    UnitLine line;
};

TEST_F(Simulator, PublishesItsPortAndRemovesItOnEachStopSignal)
{
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(sim.start({}, mPorts, 7)) << sim.error();
        EXPECT_EQ(sim.com(), 7);
        char target[256] = {0};
        // readlink adds no terminator; the zeroed buffer with one byte held back supplies it.
        ASSERT_GT(readlink(sim.linkPath().c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), sim.ptyPath());
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(sim.ptyPath().rfind("/dev/pts/", 0), 0u);

        EXPECT_EQ(sim.stop(sig), 0);
        EXPECT_FALSE(sim.running());
        struct stat st;
        // lstat looks at the link itself. stat would follow it and would also fail on a link left
        // behind whose target is gone.
        EXPECT_NE(lstat(sim.linkPath().c_str(), &st), 0) << "link left behind";
    }
}

TEST_F(Simulator, PicksTheFirstFreeComNumberAndReplacesAStaleLink)
{
    // COM3 is occupied by a link that no simulator serves. Without a number the simulator passes
    // over it and takes 4; asked for 3 outright, it replaces the link with its own.
    ASSERT_EQ(mkdir(mPorts.c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/null", (mPorts + "/COM3").c_str()), 0);
    ASSERT_TRUE(sim.start({}, mPorts)) << sim.error();
    EXPECT_EQ(sim.com(), 4);
    sim.stop();

    ASSERT_TRUE(sim.start({}, mPorts, 3)) << sim.error(); // the stale link gives way
    char target[256] = {0};
    ASSERT_GT(readlink((mPorts + "/COM3").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), sim.ptyPath());
}

TEST_F(Simulator, HelpListsOptionsAndScenariosAndBadOptionsFail)
{
    std::string cmd = std::string(ORVFMD_SIM_PATH) + " --help";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        text += buf;
    // pclose gives the child's wait status, so 0 means that it exited normally with code 0.
    EXPECT_EQ(pclose(p), 0);
    for (const char *word : {"--ports", "--com", "--scenario", "--log", "--serial", "--status-ms", "--cycle-ms",
                             "--systest-ms", "--drop-replies", "flooded", "partial", "noisy", "lost-contact",
                             "not-calibrated", "systest-ringdown", "mismatch", "crc-errors", "wrong-lengths",
                             "unknown-code"})
        EXPECT_NE(text.find(word), std::string::npos) << word;

    // One case for each kind of mistake: an unknown option, an unknown scenario, a missing value,
    // a number that is not accepted and text in place of a number.
    for (const char *bad : {" --bogus", " --scenario nothing", " --com", " --cycles 4", " --serial x"}) {
        std::string c = std::string(ORVFMD_SIM_PATH) + bad + " 2>/dev/null";
        int status = system(c.c_str());
        // The exit code is meaningful only after a normal exit, so WIFEXITED is asked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
}

TEST_F(Simulator, StatusFramesCarryTheSettableFieldsAndAValidCrc)
{
    Start(With(kFast, {"--serial", "654321", "--fv", "0x0A0B", "--mv", "0x0C0D", "--flags", "0x10086"}));
    for (int i = 0; i < 3; i++) {
        // Fields are little-endian at fixed offsets: the code at 3, the length at 5, the data from
        // 7. The length counts the whole frame, header and CRC included.
        Bytes f = Await(0x0301);
        ASSERT_EQ(f.size(), 87u);
        EXPECT_EQ(U16(f, 5), 87);
        EXPECT_TRUE(CrcOk(f));
        EXPECT_EQ(U16(f, 7), 0x0A0B);
        EXPECT_EQ(U16(f, 9), 0x0C0D);
        EXPECT_EQ(S32(f, 11), 654321);
        EXPECT_EQ(U32(f, 31), 0x10086u);
    }
    EXPECT_EQ(line.skipped(), 0u) << "bytes outside frames";
}

TEST_F(Simulator, StatusEchoesTheFMDModeSettingsOfTheLastCommand)
{
    Start(kFast);
    ModeFMD c;
    // With start 0 the command carries its settings without starting a test.
    c.start = 0;
    c.levelIndex = 4;
    c.transmitMode = 1;
    c.settingA = 0x12345;
    SendAfterStatus(SetModeFMD(c));
    // A STATUS already under way may still show the old settings, so this waits for one with level
    // index 4 and then checks the other fields in the STATUS after it.
    ASSERT_TRUE(line.until([](const Bytes &f) { return Code(f) == 0x0301 && S16(f, 24) == 4; }, 2000));
    Bytes f = Await(0x0301);
    EXPECT_EQ(f[26], 1);
    EXPECT_EQ(S32(f, 27), 0x12345);
}

TEST_F(Simulator, ParamsAreAnsweredAndStored)
{
    Start(kFast);
    SendAfterStatus(GetParams());
    Bytes before = Await(0x0306);
    ASSERT_EQ(before.size(), 45u);
    EXPECT_TRUE(CrcOk(before));

    int16_t words[12];
    // The values run from -300 to 547 in steps of 77. They are all different and the first four
    // are negative, so a swapped word or a lost sign would show.
    for (int k = 0; k < 12; k++)
        words[k] = (int16_t)(-300 + 77 * k);
    // SET_PARAMS is not followed by a reply here; the words are checked by asking for them again.
    // The reply holds 18 words from offset 7, of which only the first 12 can be set.
    SendAfterStatus(SetParams(words));
    SendAfterStatus(GetParams());
    Bytes after = Await(0x0306);
    ASSERT_EQ(after.size(), 45u);
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(S16(after, 7 + 2 * k), words[k]) << k;
    for (int k = 12; k < 18; k++)
        EXPECT_EQ(S16(after, 7 + 2 * k), S16(before, 7 + 2 * k)) << "read-only word " << k;
}

// What one scenario must produce. A case can have at most three cycles, the size of flags.
struct FMDCase {
    const char *scenario;
    int cycles;                  // FMD_RESULTS frames of one test
    // Bits the tests rely on: 0x02 flooded, 0x10 last cycle of the test, 0x20 noisy. A flooded
    // test thus gives 0x03, 0x03 and then 0x13, which is 0x03 with the last-cycle bit.
    uint16_t flags[3];           // frame flag word of each
    int32_t floodedAt;           // flooded position of each evaluated flooded cycle
    bool echoFar;                // the A-scan shows an echo beyond the front wall
};

class FMDScenario : public Simulator, public ::testing::WithParamInterface<FMDCase> {};

// Collects the expected number of cycles first, then checks each against the case, and last
// listens for 300 ms, more than seven cycle periods of 40 ms, to see that no further one comes.
TEST_P(FMDScenario, CyclesShowTheScenario)
{
    const FMDCase &k = GetParam();
    Start(With(kFast, {"--scenario", k.scenario}));
    ModeFMD c; // 500 mm, gains 10 and 16
    SendAfterStatus(SetModeFMD(c));
    std::vector<Bytes> cycles;
    for (int i = 0; i < k.cycles; i++) {
        Bytes f = Await(0x0302);
        ASSERT_EQ(f.size(), 839u) << i;
        cycles.push_back(f);
    }
    // The first cycle uses gain A, the last gain B and the middle one the value halfway, (10 + 16)
    // / 2 = 13.
    const int16_t gains[3] = {10, 13, 16};
    for (int i = 0; i < k.cycles; i++) {
        const Bytes &f = cycles[(size_t)i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(CrcOk(f));
        EXPECT_EQ(S16(f, 23), i) << "cycle number";
        EXPECT_EQ(S16(f, 25), gains[i]) << "gain";
        EXPECT_EQ(S32(f, 11), 500) << "member size";
        EXPECT_EQ(U16(f, 19), k.flags[i]);
        // The position is expected only in a cycle flagged as flooded; in the others the field
        // must be 0.
        bool flooded = U16(f, 19) & 0x2;
        EXPECT_EQ(S32(f, 7), flooded ? k.floodedAt : 0);
        // Sample s covers s x 1.3 x 500 / 640 mm.
        size_t peak = 100;
        // The samples begin at offset 35 of the frame. The search starts at sample 100, about 102
        // mm, to leave out the front wall's echo.
        for (size_t s = 100; s < 640; s++)
            if (f[35 + s] > f[35 + peak])
                peak = s;
        if (k.echoFar) {
            EXPECT_GT(f[35 + peak], 120);
            // Turns millimetres back into a sample number: 500 mm is sample 492.3 and 250 mm is
            // sample 246.2. The tolerance of 3 samples is about 3 mm.
            EXPECT_NEAR((double)peak, k.floodedAt * 640.0 / 650.0, 3.0);
        } else if ((U16(f, 19) & 0x20) == 0) {
            // Reached only without the noise bit, since noise may rise above the limit of 40
            // anywhere in the scan.
            EXPECT_LT(f[35 + peak], 40) << "dry member: nothing beyond the front wall";
        }
    }
    // No further cycle after the final one.
    EXPECT_TRUE(Await(0x0302, 300).empty());
}

// The lost-contact test ends with its second cycle, whose flags hold the last-cycle bit, so the
// third entry of its flags is not read.
INSTANTIATE_TEST_SUITE_P(
    All, FMDScenario,
    ::testing::Values(FMDCase{"dry", 3, {0x01, 0x01, 0x11}, 0, false},
                      FMDCase{"flooded", 3, {0x03, 0x03, 0x13}, 500, true},
                      FMDCase{"partial", 3, {0x03, 0x03, 0x13}, 250, true},
                      FMDCase{"noisy", 3, {0x20, 0x20, 0x30}, 0, false},
                      FMDCase{"lost-contact", 2, {0x01, 0x18, 0}, 0, false}),
    [](const ::testing::TestParamInfo<FMDCase> &i) {
        // GoogleTest accepts only letters, digits and underscores in the name of a case, so
        // "lost-contact" becomes "lost_contact".
        std::string n = i.param.scenario;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST_F(Simulator, FMDTestCyclesCountCanBeShortenedAndAResendDoesNotRestartIt)
{
    // The 400 ms cycle leaves time for the resend to arrive between the first and the second
    // cycle.
    Start(With(kFast, {"--cycles", "2", "--cycle-ms", "400"}));
    ModeFMD c;
    SendAfterStatus(SetModeFMD(c));
    Bytes first = Await(0x0302);
    ASSERT_FALSE(first.empty());
    SendAfterStatus(SetModeFMD(c)); // the program's resend while the test runs
    Bytes second = Await(0x0302);
    ASSERT_FALSE(second.empty());
    // Cycles count from 0, so 1 is the second. Had the resend restarted the test, the number would
    // have gone back to 0.
    EXPECT_EQ(S16(second, 23), 1);
    EXPECT_EQ(U16(second, 19), 0x11);
    EXPECT_TRUE(Await(0x0302, 300).empty());
    auto cmds = sim.commands();
    ASSERT_EQ(cmds.size(), 2u);
    // The resend is logged like any other command but marked as ignored. The 0 is what field()
    // gives when the log line has no such entry.
    EXPECT_EQ(cmds[1].field("ignored", 0), 1);
}

TEST_F(Simulator, LostContactClearsTheContactFlagUntilTheNextCommand)
{
    Start(With(kFast, {"--scenario", "lost-contact"}));
    SendAfterStatus(SetModeFMD(ModeFMD()));
    // Waits for the frame with the last-cycle bit, since the contact flag is looked at only after
    // the test has ended.
    ASSERT_TRUE(line.until([](const Bytes &f) { return Code(f) == 0x0302 && (U16(f, 19) & 0x10); }, 3000));
    Bytes s = Await(0x0301);
    // Bit 0x4 of the STATUS flags is the contact. The command that brings it back need not start a
    // test; GET_PARAMS is enough.
    EXPECT_EQ(U32(s, 31) & 0x4, 0u);
    SendAfterStatus(GetParams());
    ASSERT_TRUE(line.until([](const Bytes &f) { return Code(f) == 0x0301 && (U32(f, 31) & 0x4); }, 2000));
}

TEST_F(Simulator, BusyWhileAnFMDTestRuns)
{
    // A 200 ms cycle spans about ten STATUS periods of 20 ms, so the STATUS read after the first
    // cycle still falls within the test.
    Start(With(kFast, {"--cycle-ms", "200"}));
    Bytes idle = Await(0x0301);
    EXPECT_EQ(U32(idle, 31) & 0x80, 0u);
    SendAfterStatus(SetModeFMD(ModeFMD()));
    ASSERT_FALSE(Await(0x0302).empty());
    Bytes during = Await(0x0301);
    EXPECT_EQ(U32(during, 31) & 0x80, 0x80u);
    ASSERT_TRUE(line.until([](const Bytes &f) { return Code(f) == 0x0302 && (U16(f, 19) & 0x10); }, 3000));
    // Bit 0x80, busy, must be gone in the first STATUS after the last cycle.
    EXPECT_EQ(U32(Await(0x0301), 31) & 0x80, 0u);
}

// The signal and the contact bit that the monitoring frames must show. Without contact the signal
// is 0 although --signal asks for 66.
struct MonitorCase {
    const char *scenario;
    int16_t signal;
    uint32_t bits;
};

class MonitorScenario : public Simulator, public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorScenario, MonitorSendsSignalAndContactUntilModeOff)
{
    const MonitorCase &k = GetParam();
    Start(With(kFast, {"--scenario", k.scenario, "--signal", "66"}));
    // The first argument is the mode: 1 monitors until told otherwise, 2 runs the system test and
    // 0 switches off.
    SendAfterStatus(SetModeSysTest(1, 1));
    for (int i = 0; i < 3; i++) {
        Bytes f = Await(0x0305);
        ASSERT_EQ(f.size(), 28u);
        EXPECT_TRUE(CrcOk(f));
        EXPECT_EQ(S16(f, 20), k.signal);
        EXPECT_EQ(U32(f, 22) & 0x4, k.bits);
        EXPECT_EQ(S32(f, 16), 325) << "pot diameter";
    }
    SendAfterStatus(SetModeSysTest(0, 1));
    // Whatever was already queued, the monitoring stops.
    Await(0x0301);
    // Waiting for two STATUS frames reads past monitoring frames that were queued before the unit
    // handled the command.
    Await(0x0301);
    std::vector<Bytes> seen;
    // The condition is never met, so this simply collects every frame that arrives within 300 ms.
    line.until([](const Bytes &) { return false; }, 300, &seen);
    for (const Bytes &f : seen)
        EXPECT_NE(Code(f), 0x0305);
    // STATUS frames must still have come; on a dead line the check above would pass without
    // proving that monitoring stopped.
    EXPECT_FALSE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(All, MonitorScenario,
                         ::testing::Values(MonitorCase{"default", 66, 0x4}, MonitorCase{"no-contact", 0, 0}),
                         [](const ::testing::TestParamInfo<MonitorCase> &i) {
                             std::string n = i.param.scenario;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The extra options of one run and the result code and figures that its results frame must carry.
struct SysTestCase {
    std::vector<std::string> options;
    int8_t code;
    int16_t signal;
    int16_t noise;
    int32_t ringdown;
};

class SysTestScenario : public Simulator, public ::testing::WithParamInterface<SysTestCase> {};

TEST_P(SysTestScenario, RunAcknowledgesThenSendsResults)
{
    const SysTestCase &k = GetParam();
    Start(With(With(kFast, {"--serial", "777"}), k.options));
    // The command carries the pot diameter plus 20, so 345 comes back as 325 in the results. The
    // 42 is returned unchanged.
    SendAfterStatus(SetModeSysTest(2, 1, 345, 42));
    std::vector<Bytes> seen;
    ASSERT_TRUE(line.until([](const Bytes &f) { return Code(f) == 0x0303; }, 3000, &seen));
    const Bytes &r = seen.back();
    // The run is acknowledged by a status frame before its results.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Bytes &f) { return Code(f) == 0x0305; }));
    ASSERT_EQ(r.size(), 702u);
    EXPECT_TRUE(CrcOk(r));
    EXPECT_EQ(S32(r, 7), 777);
    // The code is one signed byte; without the cast a result of -1 would read as 255.
    EXPECT_EQ((int8_t)r[11], k.code);
    EXPECT_EQ(S32(r, 16), 325);
    EXPECT_EQ(S16(r, 20), 42);
    EXPECT_EQ(S16(r, 28), k.signal);
    EXPECT_EQ(S16(r, 30), k.noise);
    EXPECT_EQ(S32(r, 32), k.ringdown);
    EXPECT_EQ(S32(r, 56), 650) << "A-scan range";
    // Looks at samples 300 to 339 only. With 640 samples over the 650 mm range, the pot's 325 mm
    // falls on sample 320, in the middle of that window.
    int peak = *std::max_element(r.begin() + 60 + 300, r.begin() + 60 + 340);
    // Only code 3 must show the echo, and only codes 4 and 5 must lack it. For the other codes the
    // scan is left unchecked.
    if (k.code == 3) {
        EXPECT_GT(peak, 120) << "the pot's far wall";
    }
    if (k.code == 4 || k.code == 5) {
        EXPECT_LT(peak, 40);
    }
    // The run ends with its results.
    std::vector<Bytes> after;
    // 200 ms is ten monitoring periods of 20 ms, enough for a status frame to show up if the run
    // had not ended.
    line.until([](const Bytes &) { return false; }, 200, &after);
    for (const Bytes &f : after)
        EXPECT_NE(Code(f), 0x0305);
}

// Each scenario moves one result away from the default run, which gives code 3. The last case sets
// the code alone and leaves the figures at their defaults.
INSTANTIATE_TEST_SUITE_P(All, SysTestScenario,
                         ::testing::Values(SysTestCase{{}, 3, 80, 5, 12000},
                                           SysTestCase{{"--scenario", "systest-no-signal"}, 4, 0, 5, 12000},
                                           SysTestCase{{"--scenario", "systest-lost-contact"}, 5, 0, 5, 12000},
                                           SysTestCase{{"--scenario", "systest-noise"}, 6, 80, 60, 12000},
                                           SysTestCase{{"--scenario", "systest-ringdown"}, 7, 80, 5, 95000},
                                           SysTestCase{{"--scenario", "systest-signal-low"}, 8, 20, 5, 12000},
                                           SysTestCase{{"--systest-code", "-1"}, -1, 80, 5, 12000}));

// clears tells whether the "not calibrated" flag, 0x100, must be gone once the calibration is
// over.
struct CalibCase {
    const char *scenario;
    bool clears;
};

class CalibScenario : public Simulator, public ::testing::WithParamInterface<CalibCase> {};

TEST_P(CalibScenario, CalibrationClearsTheFlagAfterAFewStatus)
{
    const CalibCase &k = GetParam();
    Start(With(kFast, {"--scenario", k.scenario}));
    // Unless started with --calibrated, the unit reports itself as not calibrated.
    EXPECT_EQ(U32(Await(0x0301), 31) & 0x100, 0x100u);
    ModeFMD c;
    // Mode 4 of the same command starts a calibration instead of an FMD test.
    c.mode = 4;
    SendAfterStatus(SetModeFMD(c));
    // calib-status 3: three STATUS still say "not calibrated", the fourth tells the outcome.
    std::vector<uint32_t> flags;
    // Six frames reach two past the fourth, which tells the outcome, so the last one is looked at
    // when the flags have settled.
    for (int i = 0; i < 6; i++)
        flags.push_back(U32(Await(0x0301), 31));
    // 0x180 is busy, 0x80, together with not calibrated, 0x100; both must be set at once.
    EXPECT_EQ(flags[0] & 0x180, 0x180u) << "busy while calibrating";
    EXPECT_EQ(flags[5] & 0x80, 0u);
    EXPECT_EQ((flags[5] & 0x100) == 0, k.clears);
    EXPECT_TRUE(Await(0x0302, 200).empty()) << "calibration has no reply";
}

INSTANTIATE_TEST_SUITE_P(All, CalibScenario,
                         ::testing::Values(CalibCase{"default", true}, CalibCase{"not-calibrated", false}),
                         [](const ::testing::TestParamInfo<CalibCase> &i) {
                             std::string n = i.param.scenario;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST_F(Simulator, CalibratedOptionStartsWithTheFlagClear)
{
    Start(With(kFast, {"--calibrated"}));
    // The whole word is compared, so this also shows that busy is clear and contact, 0x4, is set.
    EXPECT_EQ(U32(Await(0x0301), 31), 0x6u);
}

TEST_F(Simulator, LogRecordsEachCommandWithItsFieldsAndGap)
{
    // A slow STATUS period leaves a wide gap after each frame.
    Start({"--status-ms", "100", "--reply-ms", "30"});
    // start = 0 ends the factory test mode the simulator begins in, so the second command is
    // logged without it.
    ModeFMD end;
    end.start = 0;
    end.diameter = 321;
    SendAfterStatus(SetModeFMD(end));
    SendAfterStatus(SetModeSysTest(1, 1, 345, 30));
    // Neither command gets a reply that the test awaits, so it waits until both have reached the
    // log.
    ASSERT_TRUE(sim.waitForCommands([](const std::vector<SimCommand> &c) { return c.size() == 2; }, 3000));
    auto cmds = sim.commands();
    ASSERT_EQ(cmds.size(), 2u);

    EXPECT_EQ(cmds[0].code, 0x8301u);
    EXPECT_EQ(cmds[0].name, "SET_MODE_FMD");
    EXPECT_EQ(cmds[0].field("start"), 0);
    EXPECT_EQ(cmds[0].field("mode"), 0);
    EXPECT_EQ(cmds[0].field("diameter"), 321);
    EXPECT_EQ(cmds[0].field("gain_a"), 10);
    EXPECT_EQ(cmds[0].field("gain_b"), 16);
    EXPECT_EQ(cmds[0].field("velocity"), 5900);
    EXPECT_EQ(cmds[0].field("hour"), 14);
    EXPECT_EQ(cmds[0].field("day"), 5);
    EXPECT_EQ(cmds[0].field("reserved"), 0);
    // The logged mode is the one in force when the command arrived, not the one it leads to.
    EXPECT_EQ(cmds[0].field("factory"), 1) << "before factory test mode ended";

    EXPECT_EQ(cmds[1].code, 0x8304u);
    EXPECT_EQ(cmds[1].field("mode"), 1);
    EXPECT_EQ(cmds[1].field("pot_plus_20"), 345);
    EXPECT_EQ(cmds[1].field("st_c"), 200000);
    EXPECT_EQ(cmds[1].field("factory", 0), 0);

    for (const SimCommand &c : cmds) {
        EXPECT_TRUE(c.crcOk);
        EXPECT_TRUE(c.inGap) << c.line;
        // after is the code of the last frame sent before the command, and during that of a frame
        // cut into by it, 0 for none.
        EXPECT_EQ(c.after, 0x0301u);
        EXPECT_EQ(c.during, 0u);
        EXPECT_GE(c.gapMs, 0.0);
    }
}

// The simulator notices a client's close on its next poll; a reopen before
// that would look like one long session.
static int CountRemarks(const std::string &logPath, const std::string &text)
{
    // Opens the log anew and reads it from the start on each call, because the test polls it while
    // the simulator is still writing.
    std::ifstream in(logPath);
    std::string l;
    int n = 0;
    while (std::getline(in, l))
        if (l.rfind("# ", 0) == 0 && l.find(text) != std::string::npos)
            n++;
    return n;
}

TEST_F(Simulator, LogCountsTheFramesSentSinceThePortWasOpened)
{
    Start({"--status-ms", "60"});
    for (int i = 0; i < 3; i++)
        ASSERT_FALSE(Await(0x0301).empty());
    // Sent directly, as three STATUS frames have just been read. SendAfterStatus would wait for a
    // fourth and change the expected count.
    line.send(GetParams());
    ASSERT_FALSE(Await(0x0306).empty());
    line.close(); // a new client starts the count again
    // Polls every 10 ms for at most 2 seconds. The check after the loop fails if the remark has
    // still not come.
    for (int i = 0; i < 200 && CountRemarks(sim.logPath(), "port closed") == 0; i++)
        usleep(10000);
    ASSERT_EQ(CountRemarks(sim.logPath(), "port closed"), 1);
    ASSERT_TRUE(line.open(sim.linkPath()));
    SendAfterStatus(GetParams());
    ASSERT_TRUE(sim.waitForCommands([](const std::vector<SimCommand> &c) { return c.size() == 2; }, 3000));
    auto cmds = sim.commands();
    // All the frames before the first command were STATUS, so both counters say 3. After the
    // reopen only the STATUS awaited by SendAfterStatus counts, which makes 1.
    EXPECT_EQ(cmds[0].txStatus, 3u);
    EXPECT_EQ(cmds[0].txFrames, 3u);
    EXPECT_EQ(cmds[1].txStatus, 1u);
    EXPECT_EQ(cmds[1].txFrames, 1u);
}

TEST_F(Simulator, LogFlagsACommandThatStartsWhileAFrameIsBeingSent)
{
    // At 1200 baud a STATUS takes over 700 ms on the line.
    Start({"--baud", "1200", "--status-ms", "2000"});
    // Seven bytes are just the header. 80 of the 87 bytes are still to come, some 670 ms at ten
    // bits a byte, so the command lands well inside the frame.
    Bytes head = line.raw(7, 3000);
    ASSERT_EQ(head.size(), 7u);
    line.send(GetParams());
    ASSERT_TRUE(sim.waitForCommands([](const std::vector<SimCommand> &c) { return !c.empty(); }, 3000));
    SimCommand c = sim.commands()[0];
    EXPECT_FALSE(c.inGap) << c.line;
    EXPECT_EQ(c.during, 0x0301u);
}

TEST_F(Simulator, LogMarksACommandWithNoFrameBeforeIt)
{
    // In this scenario the unit sends nothing, so there is no STATUS to wait for and the commands
    // go out directly.
    Start({"--scenario", "silent"});
    line.send(GetParams());
    Bytes bad = GetParams();
    bad[9] ^= 1; // CRC no longer matches
    line.send(bad);
    ASSERT_TRUE(sim.waitForCommands([](const std::vector<SimCommand> &c) { return c.size() == 2; }, 3000));
    auto cmds = sim.commands();
    EXPECT_FALSE(cmds[0].inGap);
    EXPECT_EQ(cmds[0].after, 0u);
    // A negative gap stands for no frame before the command, as 0 would be a real gap.
    EXPECT_LT(cmds[0].gapMs, 0.0);
    EXPECT_TRUE(cmds[0].crcOk);
    EXPECT_FALSE(cmds[1].crcOk);
    // A command with a wrong CRC still gets its line in the log, but it is not carried out.
    EXPECT_EQ(cmds[1].field("ignored"), 1);
}

TEST_F(Simulator, StrictFactoryModeIgnoresCommandsUntilItIsEnded)
{
    Start(With(kFast, {"--strict-factory"}));
    // STATUS goes on in factory mode, so the command can be timed as usual; only its reply stays
    // away.
    SendAfterStatus(GetParams());
    EXPECT_TRUE(Await(0x0306, 300).empty());
    ModeFMD end;
    // This is the one command that must get through in strict mode, as it is what ends the mode.
    end.start = 0;
    SendAfterStatus(SetModeFMD(end));
    SendAfterStatus(GetParams());
    EXPECT_FALSE(Await(0x0306).empty());
    auto cmds = sim.commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].field("ignored"), 1);
    EXPECT_EQ(cmds[1].field("ignored", 0), 0);
    EXPECT_EQ(cmds[2].field("factory", 0), 0);
}

TEST_F(Simulator, DroppedRepliesIgnoreTheFirstCommandsThatExpectOne)
{
    Start(With(kFast, {"--drop-replies", "2"}));
    SendAfterStatus(GetParams()); // expects no tracked reply: never dropped
    EXPECT_FALSE(Await(0x0306).empty());
    // These two use up the count of 2 given to --drop-replies, so the third one starts the
    // monitoring.
    SendAfterStatus(SetModeSysTest(1, 1));
    SendAfterStatus(SetModeSysTest(1, 1));
    EXPECT_TRUE(Await(0x0305, 300).empty());
    SendAfterStatus(SetModeSysTest(1, 1));
    EXPECT_FALSE(Await(0x0305).empty());
    auto cmds = sim.commands();
    ASSERT_EQ(cmds.size(), 4u);
    // Entry 0 is the GET_PARAMS sent first, so the dropped commands are entries 1 and 2.
    EXPECT_EQ(cmds[1].field("dropped"), 1);
    EXPECT_EQ(cmds[2].field("dropped"), 1);
    EXPECT_EQ(cmds[3].field("dropped", 0), 0);
}

TEST_F(Simulator, MismatchSendsThePatternInBurstsOf88Bytes)
{
    Start(With(kFast, {"--scenario", "mismatch"}));
    const uint8_t pattern[7] = {0x00, 0xBF, 0x55, 0x55, 0xF9, 0x51, 0xFF};
    // The first burst may have begun before the line was opened; align on the pattern.
    Bytes b = line.raw(88 * 4, 3000);
    ASSERT_EQ(b.size(), 88u * 4);
    size_t at = 0;
    // One burst is 88 bytes, so the pattern must start at one of the first 88 positions if it is
    // there at all.
    while (at < 88 && !std::equal(pattern, pattern + 7, b.begin() + (long)at))
        at++;
    ASSERT_LT(at, 88u);
    // Checks the start of each burst that lies whole in the 352 bytes read: four of them when at
    // is 0, three from at = 82 on.
    for (size_t k = at; k + 7 <= b.size(); k += 88)
        EXPECT_TRUE(std::equal(pattern, pattern + 7, b.begin() + (long)k)) << k;
}

// Which of the first three frames is spoiled depends on when the line was opened. So the test
// checks the spacing instead: nine frames in a row hold three bad ones, each three places after
// the last.
TEST_F(Simulator, CrcErrorsSpoilEveryThirdFrame)
{
    Start(With(kFast, {"--scenario", "crc-errors"}));
    std::vector<bool> ok;
    Bytes f;
    for (int i = 0; i < 9; i++) {
        ASSERT_TRUE(line.next(&f, 2000));
        ok.push_back(CrcOk(f));
    }
    int bad = 0;
    for (int i = 0; i < 9; i++)
        if (!ok[(size_t)i]) {
            bad++;
            // Skips a comparison past the end; a bad frame at 6, 7 or 8 has no successor among the
            // nine.
            if (i + 3 < 9) {
                EXPECT_FALSE(ok[(size_t)i + 3]) << i;
            }
        }
    EXPECT_EQ(bad, 3);
}

TEST_F(Simulator, WrongLengthsAlternateOneLongerAndOneShorter)
{
    Start(With(kFast, {"--scenario", "wrong-lengths"}));
    std::vector<size_t> sizes;
    Bytes f;
    for (int i = 0; i < 12; i++) {
        ASSERT_TRUE(line.next(&f, 2000));
        EXPECT_TRUE(CrcOk(f)) << "a wrong length still carries a good CRC";
        EXPECT_EQ(Code(f), 0x0301);
        // The length field agrees with the bytes sent, so the frame can still be read whole; only
        // its size is wrong for a STATUS.
        EXPECT_EQ(U16(f, 5), f.size());
        if (f.size() != 87)
            sizes.push_back(f.size());
    }
    // Twelve frames with every third one resized give four. Whether the long or the short one
    // comes first is left open.
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_NE(sizes[0], sizes[1]);
    for (size_t s : sizes)
        EXPECT_TRUE(s == 86 || s == 88) << s;
}

TEST_F(Simulator, UnknownCodeFollowsEveryStatus)
{
    Start(With(kFast, {"--scenario", "unknown-code"}));
    Bytes f;
    // Takes up the rhythm at a STATUS, so the next frame must be the unknown one.
    ASSERT_FALSE(Await(0x0301).empty());
    for (int i = 0; i < 3; i++) {
        // next() takes whatever frame follows, where Await would pass over a frame that does not
        // belong there.
        ASSERT_TRUE(line.next(&f, 2000));
        EXPECT_EQ(Code(f), 0x0304);
        EXPECT_TRUE(CrcOk(f));
        ASSERT_TRUE(line.next(&f, 2000));
        EXPECT_EQ(Code(f), 0x0301);
    }
}

// Random faults: a seed gives the same faults in the same order on every
// run (another seed others), each one a remark in the log, and the log ends
// with their count by kind.
TEST_F(Simulator, RandomFaultsFollowTheirSeedAndAreCounted)
{
    // One whole session: a new simulator with this seed, up to 60 frames, then a stop. The log is
    // read after the stop because its closing count is written only at the end.
    auto run = [this](const char *seed, std::string *log) {
        Start(With(kFast, {"--fault-seed", seed, "--fault-crc", "0.2", "--fault-length", "0.1", "--fault-unknown",
                           "0.2"}));
        std::vector<std::string> frames;
        Bytes f;
        // Turns a frame into text that can be compared: code 0x0301 is 769, so a good STATUS is
        // "769/87" and one with a spoiled CRC "769/87/bad".
        for (int i = 0; i < 60 && line.next(&f, 2000); i++)
            frames.push_back(std::to_string(Code(f)) + "/" + std::to_string(f.size()) + (CrcOk(f) ? "" : "/bad"));
        line.close();
        EXPECT_EQ(sim.stop(), 0);
        *log = support::readText(sim.logPath());
        return frames;
    };
    std::string log1, log2, log3;
    std::vector<std::string> first = run("5", &log1), again = run("5", &log2), other = run("6", &log3);
    // The loop in run ends early on a time-out; two runs cut short could otherwise agree without
    // proving much.
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    int bad = 0, unknown = 0, resized = 0;
    for (const std::string &f : first) {
        bad += f.find("/bad") != std::string::npos;
        unknown += f.rfind("769/", 0) != 0; // not a STATUS
        // Counts a STATUS whose size is not 87; one that only has a bad CRC still contains "/87".
        resized += f.rfind("769/", 0) == 0 && f.find("/87") == std::string::npos;
    }
    EXPECT_GT(bad, 0);
    EXPECT_GT(unknown, 0);
    EXPECT_GT(resized, 0);
    auto count = [](const std::string &text, const std::string &what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    };
    // At least and not exactly, as the simulator may have gone on sending between the 60th frame
    // and the stop.
    EXPECT_GE(count(log1, "fault crc\n"), bad);
    EXPECT_GE(count(log1, "fault unknown\n"), unknown);
    EXPECT_NE(log1.find("faults crc="), std::string::npos);
    // Kinds of fault that were not asked for are listed too, with a count of 0.
    EXPECT_NE(log1.find(" drop=0 silence6=0 silence13=0"), std::string::npos);
}

TEST_F(Simulator, SilenceAfterStopsEverythingAfterTheFirstOpen)
{
    Start(With(kFast, {"--silence-after", "0.3"}));
    ASSERT_FALSE(Await(0x0301).empty());
    // Frames come, then nothing at all.
    Bytes f;
    int frames = 0;
    // 500 ms without a frame, 25 STATUS periods, is taken as the silence.
    while (line.next(&f, 500))
        frames++;
    EXPECT_GT(frames, 0);
    // The silence covers replies as well: a command must not bring even one byte.
    line.send(GetParams());
    EXPECT_TRUE(line.raw(1, 300).empty());
}

TEST_F(Simulator, NothingIsLeftWaitingForAClientThatOpensLater)
{
    Start(kFast);
    line.close();
    usleep(300 * 1000); // about 15 STATUS periods with no one listening
    ASSERT_TRUE(line.open(sim.linkPath()));
    Bytes f;
    // The first frame after the reopen must be a whole STATUS with no stray bytes before it; old
    // output kept for the client would show up here.
    ASSERT_TRUE(line.next(&f, 2000));
    EXPECT_EQ(Code(f), 0x0301);
    EXPECT_EQ(line.skipped(), 0u) << "no part frame from before the open";
}

// The program's own serial layer finds the published port through the ports
// folder, and a command written right after a whole STATUS lands in the gap.
TEST_F(Simulator, TheProgramsSerialLayerOpensThePublishedPort)
{
    // Started without the fixture's Start(), which would open the line; here the program's serial
    // layer is the client.
    ASSERT_TRUE(sim.start({"--status-ms", "100"}, mPorts, 9)) << sim.error();
    RS232_SetPortsFolder(mPorts.c_str());
    ASSERT_EQ(RS232_OpenComConfig(9, "COM9", 115200, RS232_PARITY_NONE, 8, 1, 5120, 512), 0);
    // Its destructor runs on every way out, a failed ASSERT included, so the port is closed and
    // the default ports folder is back before TearDown deletes the test's own.
    struct Closer {
        ~Closer()
        {
            RS232_CloseCom(9);
            RS232_SetPortsFolder(nullptr);
        }
    } closer;
    RS232_FlushInQ(9);
    // Slides over the bytes until the header, then takes the rest whole
    // (the flush may have cut into a frame).
    auto frameAfter = [](const Bytes &header, size_t length, int tries, Bytes *f) {
        f->clear();
        for (; tries > 0; tries--) {
            uint8_t b = 0;
            if (RS232_ComRd(9, &b, 1) != 1)
                return false;
            f->push_back(b);
            // Keeps f as a window no longer than the header by dropping the oldest byte.
            if (f->size() > header.size())
                f->erase(f->begin());
            if (*f == header) {
                // Makes room for the whole frame; the header stays in front and the rest is read
                // in behind it.
                f->resize(length);
                int rest = (int)(length - header.size());
                return RS232_ComRd(9, f->data() + header.size(), rest) == rest;
            }
        }
        return false;
    };
    Bytes f;
    // The header is the start bytes, code 0x0301 with its low byte first, and length 0x57, which
    // is 87. 400 tries are 400 bytes, more than four STATUS frames. The reply below is matched in
    // the same way with 0x0306 and 0x2D, 45.
    bool framed = frameAfter({0x02, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00}, 87, 400, &f);
    ASSERT_TRUE(framed);
    EXPECT_TRUE(CrcOk(f));
    Bytes cmd = GetParams();
    ASSERT_EQ(RS232_ComWrt(9, cmd.data(), (int)cmd.size()), (int)cmd.size());
    EXPECT_EQ(RS232_DrainOutQ(9, 1.0), 0);
    Bytes reply;
    bool answered = frameAfter({0x02, 0x55, 0x55, 0x06, 0x03, 0x2D, 0x00}, 45, 4000, &reply);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(CrcOk(reply));
    auto cmds = sim.commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(cmds[0].inGap) << cmds[0].line;
}

TEST(FakePorts, QuietAndGarbagePortsArePublishedAndRemoved)
{
    char pattern[] = "/tmp/orvfmd-fakeports-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string ports = std::string(pattern) + "/ports";
    {
        // The inner block ends the life of the fake ports, so the checks after it can see that
        // their links are gone. The two lines are declared later and are therefore closed first.
        support::FakePorts fakes(ports);
        ASSERT_TRUE(fakes.addQuiet(3)) << fakes.error();
        ASSERT_TRUE(fakes.addGarbage(4, 20, 100)) << fakes.error();
        UnitLine quiet, garbage;
        ASSERT_TRUE(quiet.open(ports + "/COM3"));
        ASSERT_TRUE(garbage.open(ports + "/COM4"));
        EXPECT_TRUE(quiet.raw(1, 200).empty());
        Bytes g = garbage.raw(300, 3000);
        ASSERT_EQ(g.size(), 300u);
        // 0x02 is the first byte of a frame, so without it the garbage cannot pass for the start
        // of one.
        for (uint8_t b : g)
            EXPECT_TRUE(b != 0x02 && b != 0x00);
    }
    struct stat st;
    EXPECT_NE(lstat((ports + "/COM3").c_str(), &st), 0);
    EXPECT_NE(lstat((ports + "/COM4").c_str(), &st), 0);
    std::string cmd = std::string("rm -rf '") + pattern + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
}

TEST(SimLog, ParsesCommandLinesAndSkipsRemarks)
{
    // Covers a remark, an empty line and two commands. The second command has no tx_ fields, which
    // the parser must accept.
    auto cmds = support::parseSimLog(
        "# 0.0000 listening\n"
        "1.2500 0x8301 SET_MODE_FMD gap_ms=12.50 in_gap=1 after=0x0301 during=0x0000 tx_frames=9 tx_status=7 len=58 "
        "crc=1 start=1 mode=0 "
        "diameter=-5 dropped=1\n"
        "\n"
        "2.0000 0x8306 GET_PARAMS_FMD gap_ms=-1.00 in_gap=0 after=0x0000 during=0x0302 len=13 crc=0 ignored=1\n");
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_DOUBLE_EQ(cmds[0].time, 1.25);
    EXPECT_EQ(cmds[0].code, 0x8301u);
    EXPECT_EQ(cmds[0].name, "SET_MODE_FMD");
    EXPECT_DOUBLE_EQ(cmds[0].gapMs, 12.5);
    EXPECT_TRUE(cmds[0].inGap);
    EXPECT_EQ(cmds[0].after, 0x0301u);
    EXPECT_TRUE(cmds[0].crcOk);
    EXPECT_EQ(cmds[0].field("diameter"), -5);
    EXPECT_EQ(cmds[0].field("dropped"), 1);
    // A field the line does not have gives the caller's default.
    EXPECT_EQ(cmds[0].field("absent", 99), 99);
    EXPECT_EQ(cmds[0].txFrames, 9u);
    EXPECT_EQ(cmds[0].txStatus, 7u);
    EXPECT_FALSE(cmds[1].inGap);
    EXPECT_EQ(cmds[1].during, 0x0302u);
    EXPECT_FALSE(cmds[1].crcOk);
}

} // namespace
