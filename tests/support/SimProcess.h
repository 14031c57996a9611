// Runs the subsea unit simulator (orvfmd-subsea-sim) as a child process for a
// test: starts it with the given options, waits for its "ready" line, tells
// the COM number it is published as, reads its command log, and stops it
// (SIGTERM, then reaps it) at the latest when the object goes.
//
//   support::SimProcess sim;
//   ASSERT_TRUE(sim.start({"--scenario", "flooded", "--calibrated"})) << sim.error();
//   ... connect to COM sim.com() ...
//   auto cmds = sim.commands();          // every command the unit received
//   EXPECT_TRUE(cmds[0].inGap);
//
// By default the simulator publishes its port in the per-user ports folder
// (XDG_DATA_HOME/"Orvane Q3-FMD"/ports, where the program looks for COMn) on
// the first COM number from 3 up that is free there, and logs to a file in a
// temporary folder of its own.
#ifndef ORVFMD_SIMPROCESS_H
#define ORVFMD_SIMPROCESS_H

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace support {

// One command as the simulator logged it.
struct SimCommand {
    double time = 0;          // seconds since the simulator started
    unsigned code = 0;        // command code, 0x8301 ...
    std::string name;         // "SET_MODE_FMD" ...
    double gapMs = -1;        // from the end of the last complete unit frame; -1 none
    bool inGap = false;       // began after a complete frame, not during one
    unsigned after = 0;       // code of that frame
    unsigned during = 0;      // code of a unit frame being sent at the time, 0 none
    bool crcOk = false;
    unsigned txFrames = 0;    // unit frames sent whole since the port was opened
    unsigned txStatus = 0;    // of which STATUS
    std::map<std::string, long long> fields; // decoded fields and notes (start, mode, dropped, ...)
    std::string line;         // the log line as written

    long long field(const std::string &key, long long otherwise = -1) const;
};

// Parses a command log (lines starting with '#' are skipped).
std::vector<SimCommand> parseSimLog(const std::string &text);

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts the simulator with the options (scenario, timing ...). portsDir
    // empty: the per-user ports folder; com 0: the first free COM from 3.
    // Returns false with error() when it did not come up within 10 s.
    bool start(const std::vector<std::string> &options = {}, const std::string &portsDir = "", int com = 0);
    // Sends sig (SIGTERM by default) and reaps; SIGKILL after 5 s. Returns
    // the exit status (0 after a clean stop, 128 + signal when killed), -1
    // when nothing ran. Safe to call twice.
    int stop(int sig = 15);
    bool running();

    int com() const { return mCom; }
    const std::string &ptyPath() const { return mPty; }
    const std::string &portsDir() const { return mPortsDir; }
    std::string linkPath() const { return mPortsDir + "/COM" + std::to_string(mCom); }
    const std::string &logPath() const { return mLogPath; }
    const std::string &error() const { return mError; }
    pid_t pid() const { return mPid; }

    // The command log so far.
    std::vector<SimCommand> commands() const;
    // Waits until pred holds on the log or the time-out passes; returns the
    // last result of pred. idle, when given, runs between looks (for example
    // to process the test's own events).
    bool waitForCommands(const std::function<bool(const std::vector<SimCommand> &)> &pred, int timeoutMs,
                         const std::function<void()> &idle = {}) const;

private:
    pid_t mPid = -1;
    int mCom = 0;
    std::string mPty;
    std::string mPortsDir;
    std::string mLogPath;
    std::string mTempDir;
    std::string mError;
};

// The per-user ports folder for the current XDG_DATA_HOME (or HOME).
std::string defaultPortsDir();

// mkdir -p; false when a part cannot be made.
bool makeDirs(const std::string &path);

} // namespace support

#endif
