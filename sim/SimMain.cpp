// orvfmd-subsea-sim: plays the FMD subsea unit on a pseudo-terminal.
//
// One thread, one loop: wait for input or the next thing due, take in the
// client's bytes as commands, ask the unit what is due, and send its frames
// one after the other at line speed, leaving a quiet gap after each frame in
// which the program may send its command.
#include "sim/SimFrames.h"
#include "sim/SimLog.h"
#include "sim/SimOptions.h"
#include "sim/SimPort.h"
#include "sim/SimUnit.h"

#include <deque>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t gStop = 0;

void OnSignal(int)
{
    gStop = 1;
}

double Now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The unit's transmitter.
struct Transmitter {
    std::deque<SimFrame> queue;
    SimFrame current;
    size_t sent = 0;
    double started = 0;
    bool busy = false;
    bool stalled = false;
    double lastEnd = -1;   // end of the last complete frame since the port opened
    uint16_t lastCode = 0;
    unsigned frames = 0;   // sent whole since the port opened
    unsigned statusFrames = 0;
};

// The receiver of the client's commands.
struct Receiver {
    std::vector<uint8_t> frame;
    SimCommandTiming timing;
    double lastByte = 0;
};

SimConfig gCfg;
double gStart = 0;
Transmitter gTx;
Receiver gRx;
size_t gStray = 0;

uint16_t FrameCode(const SimFrame &f)
{
    // A mismatched frame has no readable code; it counts as none.
    return f.size() >= 5 && f[0] == 0x02 ? SIMFRAME_Get16(f.data(), 3) : 0;
}

void CompleteCommand(double now)
{
    std::string note;
    const std::vector<uint8_t> &f = gRx.frame;
    uint16_t code = SIMFRAME_Get16(f.data(), 3);
    bool good = SIMFRAME_CrcOk(f.data(), f.size()) && (code & 0x8000) && SIMFRAME_FixedLength(code) == f.size();
    if (good)
        note = SIMUNIT_HandleCommand(f.data(), f.size(), now);
    else
        note = "ignored=1";
    SIMLOG_Command(f.data(), f.size(), gRx.timing, note);
    gRx.frame.clear();
}

void ReceiveByte(uint8_t b, double now);

// Drops the first byte of a false start and looks again at the rest.
void Resync(double now)
{
    std::vector<uint8_t> rest(gRx.frame.begin() + 1, gRx.frame.end());
    SimCommandTiming timing = gRx.timing;
    gRx.frame.clear();
    gStray++;
    for (uint8_t b : rest) {
        ReceiveByte(b, now);
        if (gRx.frame.size() == 1)
            gRx.timing = timing; // keep when the bytes really came
    }
}

void ReceiveByte(uint8_t b, double now)
{
    if (gRx.frame.empty()) {
        if (b != 0x02) {
            gStray++;
            return;
        }
        gRx.timing.time = now - gStart;
        gRx.timing.gapMs = gTx.lastEnd >= 0 ? (now - gTx.lastEnd) * 1000.0 : -1.0;
        gRx.timing.after = gTx.lastEnd >= 0 ? gTx.lastCode : 0;
        gRx.timing.during = gTx.busy ? (FrameCode(gTx.current) ? FrameCode(gTx.current) : 0xFFFF) : 0;
        gRx.timing.frames = gTx.frames;
        gRx.timing.statusFrames = gTx.statusFrames;
    }
    gRx.frame.push_back(b);
    size_t n = gRx.frame.size();
    if ((n == 2 || n == 3) && b != 0x55) {
        Resync(now);
        return;
    }
    if (n < SIM_LEN_HEADER)
        return;
    uint16_t length = SIMFRAME_Get16(gRx.frame.data(), 5);
    if (length < SIM_LEN_MIN || length > SIM_LEN_MAX) {
        Resync(now);
        return;
    }
    if (n == length)
        CompleteCommand(now);
}

void Receive(double now)
{
    uint8_t buf[4096];
    for (;;) {
        ssize_t n = read(SIMPORT_Fd(), buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; i++)
            ReceiveByte(buf[i], now);
        gRx.lastByte = now;
    }
    if (gStray) {
        SIMLOG_Remark(now - gStart, std::to_string(gStray) + " stray bytes");
        gStray = 0;
    }
    // A command that stops half way is dropped after a second.
    if (!gRx.frame.empty() && now - gRx.lastByte > 1.0) {
        SIMLOG_Remark(now - gStart, "incomplete command dropped (" + std::to_string(gRx.frame.size()) + " bytes)");
        gRx.frame.clear();
    }
}

bool GapOver(double now)
{
    return gTx.lastEnd < 0 || now >= gTx.lastEnd + gCfg.gapMs / 1000.0;
}

// Frames are taken from the unit only when the line can carry them, so a
// STATUS tells the unit's state at the time it goes out and nothing piles up
// when the timing options ask for more than the line can carry.
void Transmit(double now, bool clientOpen)
{
    std::vector<SimFrame> frames;
    if (!clientOpen) {
        SIMUNIT_Poll(now, &frames); // no one listens: the frames go nowhere
        gTx.queue.clear();
        gTx.busy = false;
        return;
    }
    if (!gTx.busy) {
        if (!GapOver(now))
            return;
        if (gTx.queue.empty()) {
            SIMUNIT_Poll(now, &frames);
            gTx.queue.insert(gTx.queue.end(), frames.begin(), frames.end());
        }
        if (gTx.queue.empty())
            return;
        gTx.current = gTx.queue.front();
        gTx.queue.pop_front();
        gTx.sent = 0;
        gTx.started = now;
        gTx.busy = true;
    }
    size_t due = gTx.current.size();
    // A mismatched frame is one burst: the pattern is only ever seen whole.
    if (gCfg.baud > 0 && !gCfg.mismatch) {
        double bytesPerSecond = gCfg.baud / 10.0;
        size_t byTime = (size_t)((now - gTx.started) * bytesPerSecond) + 1;
        if (byTime < due)
            due = byTime;
    }
    while (gTx.sent < due) {
        ssize_t n = write(SIMPORT_Fd(), gTx.current.data() + gTx.sent, due - gTx.sent);
        if (n <= 0) {
            // Full or closed: try again on the next pass.
            if (!gTx.stalled)
                SIMLOG_Remark(now - gStart, std::string("write stalled: ") + (n < 0 ? strerror(errno) : "0"));
            gTx.stalled = true;
            break;
        }
        gTx.stalled = false;
        gTx.sent += (size_t)n;
    }
    if (gTx.sent == gTx.current.size()) {
        gTx.busy = false;
        gTx.lastEnd = Now();
        gTx.lastCode = FrameCode(gTx.current);
        gTx.frames++;
        if (gTx.lastCode == SIM_CODE_STATUS)
            gTx.statusFrames++;
    }
}

int TimeoutMs(double now)
{
    if (gTx.busy)
        return 1;
    double next = SIMUNIT_NextDue();
    double gapEnd = gTx.lastEnd >= 0 ? gTx.lastEnd + gCfg.gapMs / 1000.0 : now;
    if (!gTx.queue.empty() || gapEnd > next)
        next = gapEnd;
    double ms = (next - now) * 1000.0;
    if (ms < 0)
        return 0;
    if (ms > 50)
        return 50;
    return (int)ms + 1;
}

int Run()
{
    bool clientOpen = false;
    while (!gStop) {
        double now = Now();
        struct pollfd p = {SIMPORT_Fd(), POLLIN, 0};
        int timeout = TimeoutMs(now);
        if (!clientOpen) {
            // The master reports hang-up at once while no one has the port open.
            struct timespec ts = {0, (timeout < 5 ? timeout : 5) * 1000000L};
            nanosleep(&ts, nullptr);
            timeout = 0;
        }
        int r = poll(&p, 1, timeout);
        if (r < 0 && errno != EINTR)
            return 1;
        now = Now();
        bool open = !(p.revents & (POLLHUP | POLLERR));
        if (open != clientOpen) {
            clientOpen = open;
            SIMUNIT_SetListening(open);
            SIMLOG_Remark(now - gStart, open ? "port opened" : "port closed");
            if (open) {
                SIMUNIT_PortOpened(now);
                gTx.lastEnd = -1;
                gTx.lastCode = 0;
                gTx.frames = 0;
                gTx.statusFrames = 0;
            } else {
                SIMPORT_DiscardUnread();
            }
            gRx.frame.clear();
        }
        if (clientOpen && (p.revents & POLLIN))
            Receive(now);
        Transmit(now, clientOpen);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string error;
    int parsed = SIMOPT_Parse(argc, argv, &gCfg, &error);
    if (parsed == 1) {
        fputs(SIMOPT_Usage().c_str(), stdout);
        return 0;
    }
    if (parsed != 0) {
        fprintf(stderr, "orvfmd-subsea-sim: %s\n(--help lists the options)\n", error.c_str());
        return 2;
    }
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    if (!gCfg.logPath.empty() && !SIMLOG_Open(gCfg.logPath)) {
        fprintf(stderr, "orvfmd-subsea-sim: cannot write the log %s: %s\n", gCfg.logPath.c_str(), strerror(errno));
        return 1;
    }
    if (!SIMPORT_Open(gCfg.portsDir, gCfg.com, &error)) {
        fprintf(stderr, "orvfmd-subsea-sim: %s\n", error.c_str());
        SIMLOG_Close();
        return 1;
    }
    gStart = Now();
    SIMUNIT_Init(gCfg, gStart);
    SIMLOG_Remark(0, "listening on " + SIMPORT_PtyPath() + " as " + SIMPORT_LinkPath());
    printf("ready COM%d %s\n", gCfg.com, SIMPORT_PtyPath().c_str());
    fflush(stdout);

    int rc = Run();
    SimFaultCounts f = SIMUNIT_FaultCounts();
    char faults[160];
    snprintf(faults, sizeof faults, "faults crc=%u length=%u unknown=%u drop=%u silence6=%u silence13=%u", f.crc,
             f.length, f.unknown, f.drop, f.silence6, f.silence13);
    SIMLOG_Remark(Now() - gStart, faults);
    SIMPORT_Close();
    SIMLOG_Remark(Now() - gStart, "stopped");
    SIMLOG_Close();
    return rc;
}
