/*
 * Simulates the measuring unit as a state machine driven by the caller's clock, in seconds.
 * Commands change the single state U and set due times; they send nothing themselves. SIMUNIT_Poll
 * turns whatever has fallen due into frames, sorts them by due time and passes them through Emit,
 * which applies the line faults. SIMUNIT_NextDue tells the caller when the next poll is
 * worthwhile. SIMUNIT_Init must come first, and the port calls feed the silence timer and the
 * random faults.
 */
#include "sim/SimUnit.h"

#include "sim/SimLog.h"

#include <algorithm>
#include <math.h>
#include <random>
#include <string.h>

namespace {

struct Pending {
    double due;
    SimFrame frame;
};

// The values equal the mode byte of the system test command and go back out in its status frames,
// so they can't be renumbered freely.
enum SysTestMode { ST_OFF = 0, ST_MONITOR = 1, ST_RUN = 2 };

struct UnitState {
    SimConfig cfg;
    double start;
    // Starting point for silenceAfter; later openings don't move it.
    double firstOpen;       // < 0 until the port was opened
    bool factoryMode;
    uint32_t flags;
    bool contactLost;       // lost-contact scenario, until the next command
    int16_t levelIndex;
    uint8_t transmitMode;
    int32_t settingA;
    int16_t params[SIM_PARAM_WORDS];
    // Commands still to be dropped by the fixed fault; counts down to 0.
    int dropsLeft;

    double nextStatus;
    uint32_t statusCount;
    uint32_t frameCount;
    uint32_t resizedCount;

    // FMD test
    bool fmdActive;
    int fmdNextCycle;
    double fmdNextDue;
    int32_t fmdDiameter;
    int16_t fmdGainA;
    int16_t fmdGainB;
    double fmdStart;

    // calibration: STATUS frames still to pass, -1 when not calibrating
    int calibLeft;

    // system test
    int stMode;
    double stStart;
    double stNextStatus;
    double stResultsDue;
    int32_t stPot;
    int16_t stGain;

    std::vector<Pending> pending; // one-off replies

    // Random faults.
    std::mt19937 faults;
    bool listening;
    // End of a random silence on the caller's clock; a time in the past means none.
    double silentUntil;
    uint32_t unknownCount;
    SimFaultCounts injected;
};

UnitState U;

bool Chance(double p)
{
    // The order of the tests matters for replay: a zero chance, or nobody listening, draws no
    // number and so leaves the generator's sequence where it was. Draws lie in [0, 1), so a chance
    // of 1 hits whenever a client listens.
    return p > 0 && U.listening && std::uniform_real_distribution<double>(0.0, 1.0)(U.faults) < p;
}

void FaultRemark(double now, const char *kind)
{
    SIMLOG_Remark(now - U.start, std::string("fault ") + kind);
}

// Codes no unit message has, each in a frame that is otherwise good.
SimFrame UnknownFrame()
{
    static const uint16_t codes[] = {0x0304, 0x0307, 0x0300, 0x03FF, 0x0401, 0x1301};
    // Walks through the six codes in turn. The counter has already moved on when it is used below:
    // the second call picks 0x0307 with count 2 and passes a size of 20 + 2 = 22.
    uint16_t code = codes[U.unknownCount++ % (sizeof codes / sizeof codes[0])];
    if (code == 0x0304)
        return SIMFRAME_BuildUnknown0304(U.unknownCount);
    SimFrame frame = SIMFRAME_Begin(code, (uint16_t)(20 + U.unknownCount % 40));
    // Leaves the first seven and the last two bytes alone; the filler differs from frame to frame
    // because the counter is added.
    for (size_t i = 7; i + 2 < frame.size(); i++)
        frame[i] = (uint8_t)(i * 13 + U.unknownCount);
    SIMFRAME_Seal(frame);
    return frame;
}

// A small deterministic noise source, so every run sends the same A-scans.
uint32_t gNoiseSeed = 12345u;
int Noise(int amplitude)
{
    // The seed advances even for amplitude 0, so each call uses up one step. The result runs from
    // 0 to amplitude inclusive and is never negative; unsigned wrap-around is intended here.
    gNoiseSeed = gNoiseSeed * 1103515245u + 12345u;
    if (amplitude <= 0)
        return 0;
    return (int)((gNoiseSeed >> 16) % (uint32_t)(amplitude + 1));
}

uint8_t Clip(double v)
{
    // The range is checked before rounding, so the cast to a byte can't wrap: 255.4 gives 255, not
    // 0.
    if (v < 0)
        return 0;
    if (v > 255)
        return 255;
    return (uint8_t)lround(v);
}

// Adds a peak centred on sample c.
void AddEcho(double *a, double c, double amplitude, double width)
{
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++) {
        // At width samples from the centre the peak has dropped to 1/e, about 37 percent.
        double d = (i - c) / width;
        a[i] += amplitude * exp(-d * d);
    }
}

// The front-wall pulse and its ringdown; tau in samples.
void AddFrontWall(double *a, double amplitude, double tau)
{
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        a[i] += amplitude * exp(-i / tau) * (0.6 + 0.4 * cos(i * 1.3));
}

void Store(const double *a, uint8_t *out)
{
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        out[i] = Clip(a[i]);
}

// FMD A-scan over 1.3 x the member diameter: through air only the front wall
// rings; water carries the pulse to the far wall or the water line, which
// shows as an echo at the flooded position.
void FMDAScan(int gainMode, bool contact, bool noisy, int32_t floodedAt, int32_t diameter, uint8_t *out)
{
    double a[SIM_ASCAN_SAMPLES] = {0};
    // The caller passes the cycle number as gainMode, so the echo amplitude of 170 grows to 212.5
    // in cycle 1 and 255 in cycle 2.
    double scale = 1.0 + 0.25 * gainMode;
    if (contact) {
        AddFrontWall(a, 240, 8);
        // A position equal to the diameter puts the echo at 1/1.3, about 77 percent of the scan;
        // half the diameter puts it at about 38 percent. Position 0 means no echo, and the
        // diameter test also prevents a division by zero.
        if (floodedAt > 0 && diameter > 0)
            AddEcho(a, floodedAt * (double)SIM_ASCAN_SAMPLES / (1.3 * diameter), 170 * scale, 5);
    }
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        a[i] += noisy ? Noise(140) : Noise(4) * scale;
    Store(a, out);
}

// System test A-scan over twice the test pot diameter: the pot's far wall
// lies at sample 320.
void SysTestAScan(int code, uint8_t *out)
{
    double a[SIM_ASCAN_SAMPLES] = {0};
    bool contact = code != 5;
    // The result code alone shapes the scan: 5 has no front wall, 7 rings over 90 samples instead
    // of 8, 6 is buried in noise and 8 has a weak echo. Codes without a case here show just the
    // front wall and slight noise.
    if (contact)
        AddFrontWall(a, 240, code == 7 ? 90 : 8);
    if (code == 3 || code == 6 || code == 7)
        AddEcho(a, 320, 180, 5);
    else if (code == 8)
        AddEcho(a, 320, 40, 5);
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        a[i] += code == 6 ? Noise(120) : Noise(4);
    Store(a, out);
}

uint32_t CurrentFlags()
{
    // Contact loss and busy are worked out on each call and not stored in U.flags, so they vanish
    // by themselves once their cause ends. Monitor mode doesn't count as busy.
    uint32_t f = U.flags;
    if (U.contactLost)
        f &= ~(uint32_t)SIM_FLAG_PROBE_CONTACT;
    if (U.fmdActive || U.calibLeft >= 0 || U.stMode == ST_RUN)
        f |= SIM_FLAG_BUSY;
    return f;
}

bool InContact()
{
    return (CurrentFlags() & SIM_FLAG_PROBE_CONTACT) != 0;
}

SimFrame StatusFrame(double now)
{
    SimStatusFields s;
    s.fv = U.cfg.fv;
    s.mv = U.cfg.mv;
    s.serial = U.cfg.serial;
    s.flags = CurrentFlags();
    s.levelIndex = U.levelIndex;
    s.transmitMode = U.transmitMode;
    s.settingA = U.settingA;
    s.uptimeMs = (uint32_t)((now - U.start) * 1000.0);
    return SIMFRAME_BuildStatus(s);
}

SimFrame CycleFrame(int cycle, double now)
{
    // Building the frame also moves the test on: the last cycle ends it, and a lost contact is
    // recorded in U. Call it once per cycle. The zeroed fields matter, since outcomes that set no
    // flooded position rely on 0 to get no echo.
    SimCycleFields c;
    memset(&c, 0, sizeof c);
    bool last = cycle == U.cfg.cycles - 1;
    c.memberSize = U.fmdDiameter;
    c.cycleNumber = (int16_t)cycle;
    // The gain steps from A over the mean to B: 10 and 20 give 10, 15, 20 over three cycles. A
    // two-cycle test stops at the mean.
    c.gain = cycle == 0 ? U.fmdGainA : cycle == 1 ? (int16_t)((U.fmdGainA + U.fmdGainB) / 2) : U.fmdGainB;
    c.elapsedMs = (int32_t)((now - U.fmdStart) * 1000.0);
    c.signal = (int16_t)U.cfg.signal;
    c.noise = 3;
    bool contact = true;
    bool noisy = false;
    switch (U.cfg.fmdOutcome) {
    case SIM_FMD_DRY:
        c.flags = SIM_CYCLE_EVALUATED;
        break;
    case SIM_FMD_FLOODED:
        c.flags = SIM_CYCLE_EVALUATED | SIM_CYCLE_FLOODED;
        c.floodedPosition = U.fmdDiameter;
        break;
    case SIM_FMD_PARTIAL:
        c.flags = SIM_CYCLE_EVALUATED | SIM_CYCLE_FLOODED;
        c.floodedPosition = U.fmdDiameter / 2;
        break;
    case SIM_FMD_NOISY:
        c.flags = SIM_CYCLE_NOISY;
        c.noise = 70;
        noisy = true;
        break;
    case SIM_FMD_LOST_CONTACT:
        // Contact goes at cycle 1 (cycle 0 in a one-cycle test), which ends the test.
        if (cycle >= 1 || U.cfg.cycles == 1) {
            c.flags = SIM_CYCLE_LOST_CONTACT;
            c.signal = 0;
            contact = false;
            last = true;
            // Outlives the test, so STATUS keeps showing the loss until a later command gets
            // through.
            U.contactLost = true;
        } else {
            c.flags = SIM_CYCLE_EVALUATED;
        }
        break;
    }
    if (last)
        c.flags |= SIM_CYCLE_FINAL;
    FMDAScan(cycle, contact, noisy, c.floodedPosition, U.fmdDiameter, c.ascan);
    if (last)
        U.fmdActive = false;
    return SIMFRAME_BuildFMDResults(c);
}

SimFrame SysTestStatusFrame(double now)
{
    SimSysTestStatusFields s;
    s.elapsedMs = (int32_t)((now - U.stStart) * 1000.0);
    s.mode = (int16_t)U.stMode;
    s.gain = U.stGain;
    s.code = 0;
    s.potDiameter = U.stPot;
    bool contact = InContact();
    s.signal = (int16_t)(contact ? U.cfg.signal : 0);
    s.bits = contact ? SIM_SYSTEST_BIT_CONTACT : 0;
    return SIMFRAME_BuildSysTestStatus(s);
}

SimFrame SysTestResultsFrame()
{
    SimSysTestResultsFields r;
    memset(&r, 0, sizeof r);
    int code = U.cfg.systestCode;
    r.serial = U.cfg.serial;
    r.resultCode = (int8_t)code;
    r.potDiameter = U.stPot;
    r.gain = U.stGain;
    r.valueA = 7;
    r.valueB = 70000;
    // Codes 4 and 5 report no signal and 8 a weak one; the rest use the configured level. Signal,
    // noise and ringdown have to agree with the scan SysTestAScan draws for the same code.
    r.signal = (int16_t)(code == 4 || code == 5 ? 0 : code == 8 ? 20 : U.cfg.signal);
    r.noise = (int16_t)(code == 6 ? 60 : 5);
    r.ringdownNs = code == 7 ? 95000 : 12000;
    r.ascanRange = U.stPot * 2;
    SysTestAScan(code, r.ascan);
    return SIMFRAME_BuildSysTestResults(r);
}

// Decides which commands the drop faults may hit. Mode 0 counts only with the start byte set;
// without it, the command just ends factory mode. Calibration, mode 4, is not included, nor are
// other command codes.
bool ExpectsReply(uint16_t code, uint8_t mode, uint8_t start)
{
    if (code == SIM_CODE_SET_MODE_FMD)
        return (mode >= 1 && mode <= 3) || (mode == 0 && start != 0);
    if (code == SIM_CODE_SET_MODE_SYSTEMTEST)
        return mode != 0;
    return false;
}

void StartFMDTest(const SimModeFMDCommand &c, double now)
{
    if (U.fmdActive)
        return; // a resend while the test runs changes nothing
    U.fmdActive = true;
    U.fmdStart = now;
    U.fmdNextCycle = 0;
    // Later cycles are timed from this one: with replyMs 200 and cycleMs 1000 they fall due 0.2,
    // 1.2 and 2.2 s after the command.
    U.fmdNextDue = now + U.cfg.replyMs / 1000.0;
    U.fmdDiameter = c.diameter;
    U.fmdGainA = c.gainA;
    U.fmdGainB = (int16_t)c.gainB;
}

std::string OnSetModeFMD(const SimModeFMDCommand &c, double now)
{
    // These settings are taken over for every mode, even when the command ends up as ignored.
    U.levelIndex = c.levelIndex;
    U.transmitMode = c.transmitMode;
    U.settingA = c.settingA;
    if (c.mode == 0 && c.start == 0) {
        U.factoryMode = false;
        return "";
    }
    if (c.mode <= 3) {
        // Must be read before StartFMDTest, which sets the flag itself.
        bool running = U.fmdActive;
        StartFMDTest(c, now);
        return running ? "ignored=1" : "";
    }
    if (c.mode == 4) {
        // A repeated command doesn't restart a calibration in progress.
        if (U.calibLeft < 0)
            U.calibLeft = U.cfg.calibStatus;
        return "";
    }
    return "ignored=1";
}

std::string OnSetModeSysTest(const SimModeSysTestCommand &c, double now)
{
    if (c.mode == ST_OFF) {
        // Switching off abandons a run without sending results.
        U.stMode = ST_OFF;
        return "";
    }
    if (c.mode > ST_RUN)
        return "ignored=1";
    // The command carries the diameter plus 20: 120 means 100. Pot and gain are updated before the
    // mode is looked at, so a resend during a run affects its results too.
    U.stPot = c.potPlus20 - 20;
    U.stGain = c.gain;
    double ack = now + U.cfg.replyMs / 1000.0;
    if (c.mode == ST_MONITOR) {
        if (U.stMode != ST_MONITOR) {
            U.stStart = now;
            U.stNextStatus = ack;
        } else {
            // A repeated command can bring the next status frame forward but never delays it, so
            // frequent resends can't starve the client of frames.
            U.stNextStatus = std::min(U.stNextStatus, ack);
        }
        U.stMode = ST_MONITOR;
        return "";
    }
    if (U.stMode == ST_RUN) {
        U.stNextStatus = std::min(U.stNextStatus, ack);
        // The resend is acknowledged by an earlier status frame, while start and results time stay
        // as they were.
        return "ignored=1";
    }
    U.stMode = ST_RUN;
    U.stStart = now;
    U.stNextStatus = ack;
    U.stResultsDue = now + U.cfg.systestMs / 1000.0;
    return "";
}

// The output stage: the line faults of the scenario.
void Emit(SimFrame frame, double now, std::vector<SimFrame> *out)
{
    // Counts only frames that reach the line, since a silent poll never gets here. With
    // badCrcEvery 3, frames 3, 6 and 9 are hit.
    U.frameCount++;
    if (U.cfg.badLengthEvery > 0 && U.frameCount % (uint32_t)U.cfg.badLengthEvery == 0) {
        U.resizedCount++;
        // Resizing alternates between one byte too long, which comes first, and one too short. It
        // precedes the CRC fault so that the byte flipped is the last one of the resized frame.
        frame = SIMFRAME_Resized(frame, (U.resizedCount % 2) ? +1 : -1);
    }
    if (U.cfg.badCrcEvery > 0 && U.frameCount % (uint32_t)U.cfg.badCrcEvery == 0)
        frame[frame.size() - 1] ^= 0x5A;
    if (Chance(U.cfg.faultLength)) {
        U.injected.length++;
        frame = SIMFRAME_Resized(frame, (U.injected.length % 2) ? +1 : -1);
        FaultRemark(now, "length");
    }
    if (Chance(U.cfg.faultCrc)) {
        U.injected.crc++;
        frame[frame.size() - 1] ^= 0x5A;
        FaultRemark(now, "crc");
    }
    if (U.cfg.mismatch)
        frame = SIMFRAME_Mismatched(frame);
    out->push_back(frame);
}

bool Silent(double now)
{
    // Two sources: a random silence that runs out, and silenceAfter, which is permanent once
    // reached and can't begin before the port has been opened.
    if (now < U.silentUntil)
        return true;
    return U.cfg.silenceAfter >= 0 && U.firstOpen >= 0 && now >= U.firstOpen + U.cfg.silenceAfter;
}

} // namespace

void SIMUNIT_Init(const SimConfig &cfg, double now)
{
    U = UnitState();
    U.cfg = cfg;
    U.start = now;
    U.firstOpen = -1;
    U.factoryMode = true;
    U.flags = cfg.flags;
    U.contactLost = false;
    U.levelIndex = 2;
    U.transmitMode = 0;
    U.settingA = 0;
    // Gives every word a distinct, recognisable value: the settable ones start 100, 110, 120, the
    // others are 1000 plus their index.
    for (int k = 0; k < SIM_PARAM_WORDS; k++)
        U.params[k] = (int16_t)(k < SIM_PARAM_WORDS_SETTABLE ? 100 + 10 * k : 1000 + k);
    U.dropsLeft = cfg.dropReplies;
    // Makes the first poll send a STATUS at once.
    U.nextStatus = now;
    U.fmdActive = false;
    U.calibLeft = -1;
    U.stMode = ST_OFF;
    // The noise seed lives outside U, so the reset above doesn't reach it.
    gNoiseSeed = 12345u;
    U.faults.seed(cfg.faultSeed);
    U.listening = false;
    U.silentUntil = -1;
    U.unknownCount = 0;
    U.injected = SimFaultCounts();
}

void SIMUNIT_PortOpened(double now)
{
    if (U.firstOpen < 0)
        U.firstOpen = now;
}

void SIMUNIT_SetListening(bool listening)
{
    U.listening = listening;
}

std::string SIMUNIT_HandleCommand(const uint8_t *frame, size_t length, double now)
{
    uint16_t code = SIMFRAME_Get16(frame, 3);
    // Start and mode are needed before the frame is decoded, for the factory and drop checks.
    // Frames too short to hold them count as 0.
    uint8_t start = length > 8 ? frame[7] : 0;
    uint8_t mode = length > 8 ? frame[8] : 0;
    std::string note;
    if (U.factoryMode) {
        note = "factory=1";
        bool ends = code == SIM_CODE_SET_MODE_FMD && mode == 0 && start == 0;
        // Without strictFactory the command is carried out as usual and merely noted.
        if (U.cfg.strictFactory && !ends)
            return note + " ignored=1";
    }
    auto join = [&note](const std::string &more) { return note.empty() ? more : more.empty() ? note : note + " " + more; };
    if (ExpectsReply(code, mode, start) && U.dropsLeft > 0) {
        // A dropped command returns before any state changes, as if the unit had never heard it.
        // The fixed drops are used up first and draw no random number.
        U.dropsLeft--;
        return join("dropped=1");
    }
    if (ExpectsReply(code, mode, start) && Chance(U.cfg.faultDrop)) {
        U.injected.drop++;
        FaultRemark(now, "drop");
        return join("dropped=1");
    }
    // Any command that gets this far clears the loss, even one that is ignored below.
    U.contactLost = false;
    switch (code) {
    case SIM_CODE_SET_MODE_FMD: {
        SimModeFMDCommand c;
        if (SIMFRAME_DecodeSetModeFMD(frame, length, &c))
            return join(OnSetModeFMD(c, now));
        break;
    }
    case SIM_CODE_SET_MODE_SYSTEMTEST: {
        SimModeSysTestCommand c;
        if (SIMFRAME_DecodeSetModeSysTest(frame, length, &c))
            return join(OnSetModeSysTest(c, now));
        break;
    }
    case SIM_CODE_SET_PARAMS_FMD: {
        SimParamsCommand c;
        if (SIMFRAME_DecodeSetParams(frame, length, &c)) {
            for (int k = 0; k < SIM_PARAM_WORDS_SETTABLE; k++)
                U.params[k] = c.words[k];
            return note;
        }
        break;
    }
    case SIM_CODE_GET_PARAMS_FMD: {
        int reserved = 0;
        if (SIMFRAME_DecodeGetParams(frame, length, &reserved)) {
            // The reply is built now, so a parameter change arriving before it is due doesn't show
            // in it.
            U.pending.push_back({now + U.cfg.replyMs / 1000.0, SIMFRAME_BuildParams(U.params)});
            return note;
        }
        break;
    }
    default:
        break;
    }
    // Reached by unknown codes and by frames whose decoding failed.
    return join("ignored=1");
}

void SIMUNIT_Poll(double now, std::vector<SimFrame> *out)
{
    // Collect what is due with its due time, then send in time order.
    std::vector<Pending> due;
    // A cycle due before the STATUS is built first, so that STATUS shows
    // what the cycle changed (a lost contact).
    auto Cycle = [&]() {
        // Sends at most one cycle per poll. The next is timed from the due time, not from now, so
        // late polls don't stretch the test.
        if (U.fmdActive && now >= U.fmdNextDue) {
            double at = U.fmdNextDue;
            due.push_back({at, CycleFrame(U.fmdNextCycle, now)});
            U.fmdNextCycle++;
            U.fmdNextDue = at + U.cfg.cycleMs / 1000.0;
        }
    };
    // On a tie the cycle also goes first, and the stable sort below keeps that order.
    bool cycleFirst = U.fmdActive && now >= U.fmdNextDue && U.fmdNextDue <= U.nextStatus;
    if (cycleFirst)
        Cycle();
    if (now >= U.nextStatus) {
        // A calibration ends after its count of STATUS frames; the frame
        // that follows shows the outcome.
        if (U.calibLeft == 0) {
            if (U.cfg.calibrationWorks)
                U.flags &= ~(uint32_t)SIM_FLAG_PPS_NOT_CALIBRATED;
            U.calibLeft = -1;
        }
        due.push_back({U.nextStatus, StatusFrame(now)});
        U.statusCount++;
        if (U.calibLeft > 0)
            U.calibLeft--;
        if (U.cfg.unknownEvery > 0 && U.statusCount % (uint32_t)U.cfg.unknownEvery == 0)
            due.push_back({U.nextStatus, SIMFRAME_BuildUnknown0304(U.statusCount)});
        // No random faults are drawn during a silence, so one can't be prolonged by another.
        if (!Silent(now)) {
            if (Chance(U.cfg.faultUnknown)) {
                U.injected.unknown++;
                FaultRemark(now, "unknown");
                due.push_back({U.nextStatus, UnknownFrame()});
            }
            // A cable that goes quiet: what falls due meanwhile is lost.
            if (Chance(U.cfg.faultSilence13)) {
                U.injected.silence13++;
                U.silentUntil = now + 13.0;
                FaultRemark(now, "silence13");
            } else if (Chance(U.cfg.faultSilence6)) {
                U.injected.silence6++;
                U.silentUntil = now + 6.0;
                FaultRemark(now, "silence6");
            }
        }
        // Keep the cadence, but do not burst after a stall.
        U.nextStatus += U.cfg.statusMs / 1000.0;
        if (U.nextStatus < now)
            U.nextStatus = now + U.cfg.statusMs / 1000.0;
    }
    if (!cycleFirst)
        Cycle();
    // Taken before the status block, which needs it to drop a status frame due at or after the
    // results.
    bool resultsDue = U.stMode == ST_RUN && now >= U.stResultsDue;
    // A run's last status frame comes before its results, never after.
    if (U.stMode != ST_OFF && now >= U.stNextStatus && !(resultsDue && U.stNextStatus >= U.stResultsDue)) {
        due.push_back({U.stNextStatus, SysTestStatusFrame(now)});
        U.stNextStatus += U.cfg.monitorMs / 1000.0;
        if (U.stNextStatus < now)
            U.stNextStatus = now + U.cfg.monitorMs / 1000.0;
    }
    if (resultsDue) {
        due.push_back({U.stResultsDue, SysTestResultsFrame()});
        // Results end the system test altogether; an earlier monitor mode isn't resumed.
        U.stMode = ST_OFF;
    }
    for (size_t i = 0; i < U.pending.size();) {
        if (now >= U.pending[i].due) {
            due.push_back(U.pending[i]);
            // The next entry moves into slot i, so i stays put after an erase.
            U.pending.erase(U.pending.begin() + (long)i);
        } else {
            i++;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending &a, const Pending &b) { return a.due < b.due; });
    // Checked only after everything is built: tests and timers run on during a silence, and their
    // frames are lost rather than delayed.
    if (Silent(now))
        return;
    for (Pending &p : due)
        Emit(p.frame, now, out);
}

double SIMUNIT_NextDue()
{
    // STATUS never stops, so there is always a due time. It may already have passed, which means
    // polling at once.
    double t = U.nextStatus;
    if (U.fmdActive)
        t = std::min(t, U.fmdNextDue);
    if (U.stMode != ST_OFF)
        t = std::min(t, U.stNextStatus);
    if (U.stMode == ST_RUN)
        t = std::min(t, U.stResultsDue);
    for (const Pending &p : U.pending)
        t = std::min(t, p.due);
    return t;
}

SimFaultCounts SIMUNIT_FaultCounts()
{
    return U.injected;
}
