/*
 * Fills a SimConfig from the command line in layers: built-in defaults, then scenarios, then
 * single options, then the timings derived from other values, and last the range checks. Two
 * tables of names, help texts and setter functions drive both the parser and the usage text, so a
 * new entry shows up in both. Nothing is kept between calls. The result code tells the caller
 * whether to run, to print the usage, or to report the error text.
 */
#include "sim/SimOptions.h"

#include "sim/SimFrames.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace {

// A named preset. The function is a plain pointer, so the lambdas in the table must not capture
// anything. It changes just the fields it is about and leaves the others alone, which lets several
// scenarios add up, such as flooded with crc-errors.
struct Scenario {
    const char *name;
    const char *help;
    void (*apply)(SimConfig *cfg);
};

// Searched from the top by exact name and printed in this order. The flag scenarios set or clear
// single bits so that they combine: from the default 0x106, calibrated gives 0x006, no-contact
// gives 0x102 and no-probe gives 0x100. The entry named default changes nothing, so it does not
// undo a scenario given before it: flooded followed by default stays flooded.
const Scenario kScenarios[] = {
    {"default", "sensor needs calibrating (calibration works), system test passes, FMD test dry",
     [](SimConfig *) {}},
    {"dry", "FMD cycles evaluated, not flooded", [](SimConfig *c) { c->fmdOutcome = SIM_FMD_DRY; }},
    {"flooded", "FMD cycles flooded at the member size", [](SimConfig *c) { c->fmdOutcome = SIM_FMD_FLOODED; }},
    {"partial", "FMD cycles flooded at half the member size (partially flooded)",
     [](SimConfig *c) { c->fmdOutcome = SIM_FMD_PARTIAL; }},
    {"partially-flooded", "same as partial", [](SimConfig *c) { c->fmdOutcome = SIM_FMD_PARTIAL; }},
    {"noisy", "FMD cycles noisy and not evaluated", [](SimConfig *c) { c->fmdOutcome = SIM_FMD_NOISY; }},
    {"lost-contact",
     "the probe loses contact at FMD cycle 1, which is final and not evaluated; contact returns with the next command",
     [](SimConfig *c) { c->fmdOutcome = SIM_FMD_LOST_CONTACT; }},
    {"not-calibrated", "sensor not calibrated and calibration never clears it",
     [](SimConfig *c) { c->calibrationWorks = false; }},
    {"calibrated", "sensor calibrated from the start",
     [](SimConfig *c) { c->flags &= ~(uint32_t)SIM_FLAG_PPS_NOT_CALIBRATED; }},
    {"systest-no-signal", "system test result code 4", [](SimConfig *c) { c->systestCode = 4; }},
    {"systest-lost-contact", "system test result code 5", [](SimConfig *c) { c->systestCode = 5; }},
    {"systest-noise", "system test result code 6", [](SimConfig *c) { c->systestCode = 6; }},
    {"systest-ringdown", "system test result code 7", [](SimConfig *c) { c->systestCode = 7; }},
    {"systest-signal-low", "system test result code 8", [](SimConfig *c) { c->systestCode = 8; }},
    {"mismatch", "every frame arrives as the RS-232/RS-485 mismatch pattern (88 bytes)",
     [](SimConfig *c) { c->mismatch = true; }},
    {"silence", "silent 2 s after the port was first opened", [](SimConfig *c) { c->silenceAfter = 2.0; }},
    {"silent", "never sends anything", [](SimConfig *c) { c->silenceAfter = 0.0; }},
    {"crc-errors", "every 3rd frame with a wrong CRC", [](SimConfig *c) { c->badCrcEvery = 3; }},
    {"wrong-lengths", "every 3rd frame one byte longer or shorter than its fixed length",
     [](SimConfig *c) { c->badLengthEvery = 3; }},
    {"drop-replies", "the first command that expects a reply is not answered (see --drop-replies)",
     [](SimConfig *c) { c->dropReplies = 1; }},
    {"unknown-code", "a 0x0304 frame after every STATUS", [](SimConfig *c) { c->unknownEvery = 1; }},
    {"busy", "the unit reports busy all the time", [](SimConfig *c) { c->flags |= SIM_FLAG_BUSY; }},
    {"no-probe", "no probe connected, no contact",
     [](SimConfig *c) { c->flags &= ~(uint32_t)(SIM_FLAG_PROBE_CONNECTED | SIM_FLAG_PROBE_CONTACT); }},
    {"no-contact", "probe connected but not in contact",
     [](SimConfig *c) { c->flags &= ~(uint32_t)SIM_FLAG_PROBE_CONTACT; }},
};

// Decides whether an option takes the next argument and how that text is checked. ARG_TEXT accepts
// any string as it is.
enum ArgKind { ARG_NONE, ARG_INT, ARG_DOUBLE, ARG_TEXT };

// One command line option. The setter gets all three forms of the value and uses the one that fits
// its kind. The numbers are 0 where the kind does not call for them, and text is the raw argument,
// or empty for ARG_NONE.
struct Option {
    const char *name;
    ArgKind kind;
    const char *help;
    void (*set)(SimConfig *cfg, long long i, double d, const char *text);
};

// The setters run in command line order and only store; the range checks wait until the whole line
// has been applied. Order matters where two options touch the same field: --flags replaces the
// whole word while --calibrated clears one bit, so "--flags 0x106 --calibrated" ends as 0x006 and
// the reverse order as 0x106. Each help text starts with the name of its argument, or with a space
// when there is none, to keep the columns of the usage text apart.
const Option kOptions[] = {
    {"--ports", ARG_TEXT, "DIR  folder in which COMn is published (default: the per-user ports folder)",
     [](SimConfig *c, long long, double, const char *t) { c->portsDir = t; }},
    {"--com", ARG_INT, "N  COM number to publish (default 3)",
     [](SimConfig *c, long long i, double, const char *) { c->com = (int)i; }},
    {"--log", ARG_TEXT, "FILE  command log, one line per command received",
     [](SimConfig *c, long long, double, const char *t) { c->logPath = t; }},
    {"--serial", ARG_INT, "N  unit serial number (default 12345)",
     [](SimConfig *c, long long i, double, const char *) { c->serial = (int32_t)i; }},
    {"--fv", ARG_INT, "N  first version word (default 0x0110)",
     [](SimConfig *c, long long i, double, const char *) { c->fv = (int16_t)i; }},
    {"--mv", ARG_INT, "N  second version word (default 0x0203)",
     [](SimConfig *c, long long i, double, const char *) { c->mv = (int16_t)i; }},
    {"--flags", ARG_INT, "N  STATUS flag word at start (default 0x106: probe connected, in contact, sensor not calibrated)",
     [](SimConfig *c, long long i, double, const char *) { c->flags = (uint32_t)i; }},
    {"--calibrated", ARG_NONE, " sensor calibrated from the start (clears 0x100 of the flags)",
     [](SimConfig *c, long long, double, const char *) { c->flags &= ~(uint32_t)SIM_FLAG_PPS_NOT_CALIBRATED; }},
    {"--strict-factory", ARG_NONE, " ignore every command until SET_MODE_FMD mode 0 start 0 ends factory test mode",
     [](SimConfig *c, long long, double, const char *) { c->strictFactory = true; }},
    {"--cycles", ARG_INT, "N  cycles of an FMD test, 1 to 3 (default 3); the last is final",
     [](SimConfig *c, long long i, double, const char *) { c->cycles = (int)i; }},
    {"--systest-code", ARG_INT, "N  result code of the system test (default 3, passed)",
     [](SimConfig *c, long long i, double, const char *) { c->systestCode = (int)i; }},
    {"--signal", ARG_INT, "N  signal level in percent while in contact (default 80)",
     [](SimConfig *c, long long i, double, const char *) { c->signal = (int)i; }},
    {"--status-ms", ARG_INT, "N  STATUS period (default 100)",
     [](SimConfig *c, long long i, double, const char *) { c->statusMs = (int)i; }},
    {"--gap-ms", ARG_INT, "N  quiet time after each frame before the next (default half the STATUS period, at least 30)",
     [](SimConfig *c, long long i, double, const char *) { c->gapMs = (int)i; }},
    {"--reply-ms", ARG_INT, "N  delay of a first reply after its command (default 1.5 STATUS periods)",
     [](SimConfig *c, long long i, double, const char *) { c->replyMs = (int)i; }},
    {"--cycle-ms", ARG_INT, "N  time between FMD cycles (default 1000)",
     [](SimConfig *c, long long i, double, const char *) { c->cycleMs = (int)i; }},
    {"--systest-ms", ARG_INT, "N  time from the system test run command to its results (default 3000)",
     [](SimConfig *c, long long i, double, const char *) { c->systestMs = (int)i; }},
    {"--monitor-ms", ARG_INT, "N  SYSTEMTEST_STATUS period while monitoring (default 200)",
     [](SimConfig *c, long long i, double, const char *) { c->monitorMs = (int)i; }},
    {"--calib-status", ARG_INT, "N  STATUS frames until a calibration is done (default 5)",
     [](SimConfig *c, long long i, double, const char *) { c->calibStatus = (int)i; }},
    {"--baud", ARG_INT, "N  line speed frames are paced at (default 115200; 0 writes each frame at once)",
     [](SimConfig *c, long long i, double, const char *) { c->baud = (long)i; }},
    {"--silence-after", ARG_DOUBLE, "S  stop sending S seconds after the port was first opened",
     [](SimConfig *c, long long, double d, const char *) { c->silenceAfter = d; }},
    {"--bad-crc-every", ARG_INT, "K  every K-th frame with a wrong CRC",
     [](SimConfig *c, long long i, double, const char *) { c->badCrcEvery = (int)i; }},
    {"--bad-length-every", ARG_INT, "K  every K-th frame one byte longer (odd) or shorter (even) than fixed",
     [](SimConfig *c, long long i, double, const char *) { c->badLengthEvery = (int)i; }},
    {"--unknown-every", ARG_INT, "K  a 0x0304 frame after every K-th STATUS",
     [](SimConfig *c, long long i, double, const char *) { c->unknownEvery = (int)i; }},
    {"--drop-replies", ARG_INT, "N  ignore the first N commands that expect a reply",
     [](SimConfig *c, long long i, double, const char *) { c->dropReplies = (int)i; }},
    {"--mismatch", ARG_NONE, " every frame as the RS-232/RS-485 mismatch pattern",
     [](SimConfig *c, long long, double, const char *) { c->mismatch = true; }},
    {"--fault-seed", ARG_INT, "N  seed of the random faults below (default 1); the same seed gives the same faults",
     [](SimConfig *c, long long i, double, const char *) { c->faultSeed = (unsigned)i; }},
    {"--fault-crc", ARG_DOUBLE, "P  chance of a wrong CRC, per frame",
     [](SimConfig *c, long long, double d, const char *) { c->faultCrc = d; }},
    {"--fault-length", ARG_DOUBLE, "P  chance of a frame one byte longer or shorter than fixed, per frame",
     [](SimConfig *c, long long, double d, const char *) { c->faultLength = d; }},
    {"--fault-unknown", ARG_DOUBLE, "P  chance of a frame of an unknown code after a STATUS, per STATUS",
     [](SimConfig *c, long long, double d, const char *) { c->faultUnknown = d; }},
    {"--fault-drop", ARG_DOUBLE, "P  chance that a command that expects a reply is not answered, per command",
     [](SimConfig *c, long long, double d, const char *) { c->faultDrop = d; }},
    {"--fault-silence6", ARG_DOUBLE, "P  chance of 6 s without sending anything, per STATUS",
     [](SimConfig *c, long long, double d, const char *) { c->faultSilence6 = d; }},
    {"--fault-silence13", ARG_DOUBLE, "P  chance of 13 s without sending anything, per STATUS",
     [](SimConfig *c, long long, double d, const char *) { c->faultSilence13 = d; }},
};

// Has to run before any scenario or option, since several of them change single bits of what is
// set here. The help texts repeat many of these values as literals, so a changed default must be
// changed there too.
void SetDefaults(SimConfig *c)
{
    const char *data = getenv("XDG_DATA_HOME");
    const char *home = getenv("HOME");
    // The conditional binds more loosely than +, so the suffix belongs to the HOME branch alone.
    // XDG_DATA_HOME is used as it stands when set and not empty; otherwise HOME=/home/u gives
    // /home/u/.local/share, and without HOME the folder is relative to the current directory.
    std::string base = data && *data ? data : std::string(home ? home : ".") + "/.local/share";
    c->portsDir = base + "/Orvane Q3-FMD/ports";
    c->com = 3;
    c->logPath.clear();
    c->serial = 12345;
    c->fv = 0x0110;
    c->mv = 0x0203;
    // 0x002, 0x004 and 0x100 make the 0x106 that the help of --flags quotes.
    c->flags = SIM_FLAG_PROBE_CONNECTED | SIM_FLAG_PROBE_CONTACT | SIM_FLAG_PPS_NOT_CALIBRATED;
    c->calibrationWorks = true;
    c->strictFactory = false;
    c->fmdOutcome = SIM_FMD_DRY;
    c->cycles = 3;
    c->systestCode = 3;
    c->signal = 80;
    c->statusMs = 100;
    // Negative means "not given" for this and the reply delay. Both depend on the STATUS period,
    // which a later option may still change, so SIMOPT_Parse works them out after all options are
    // in. An explicit negative value gets the derived default as well.
    c->gapMs = -1;
    c->replyMs = -1;
    c->cycleMs = 1000;
    c->systestMs = 3000;
    c->monitorMs = 200;
    c->calibStatus = 5;
    // The transmitter counts ten bits per byte, so this is 11520 bytes per second: an 87-byte
    // STATUS takes about 7.5 ms and an 839-byte FMD_RESULTS about 73 ms.
    c->baud = 115200;
    // Negative stands for no silence, because 0 is a real setting: the silent scenario uses it to
    // keep the unit quiet from the start.
    c->silenceAfter = -1.0;
    c->badCrcEvery = 0;
    c->badLengthEvery = 0;
    c->unknownEvery = 0;
    c->dropReplies = 0;
    c->mismatch = false;
    c->faultSeed = 1;
    c->faultCrc = 0;
    c->faultLength = 0;
    c->faultUnknown = 0;
    c->faultDrop = 0;
    c->faultSilence6 = 0;
    c->faultSilence13 = 0;
}

// Returns a pointer into the static table, which stays valid for the whole run, or null for an
// unknown name. The comparison is case-sensitive and takes no abbreviations.
const Scenario *FindScenario(const char *name)
{
    for (const Scenario &s : kScenarios)
        if (strcmp(s.name, name) == 0)
            return &s;
    return nullptr;
}

const Option *FindOption(const char *name)
{
    for (const Option &o : kOptions)
        if (strcmp(o.name, name) == 0)
            return &o;
    return nullptr;
}

// Accepts the text only if all of it is one number. Base 0 lets the prefix choose the notation:
// 0x0110 is 272, 010 is octal 8 and 10 is ten. Empty text fails because nothing was consumed,
// "12x" because of what is left over, and a value too big for long long through errno. On failure
// the output is left untouched.
bool ParseInt(const char *text, long long *out)
{
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would make a good number
    // look bad.
    errno = 0;
    long long v = strtoll(text, &end, 0);
    if (errno || end == text || *end)
        return false;
    *out = v;
    return true;
}

// Follows the same rules as ParseInt. strtod also reads "nan" and "inf", so these get past this
// function; for the fault chances the range check at the end of SIMOPT_Parse turns them away.
bool ParseDouble(const char *text, double *out)
{
    char *end = nullptr;
    errno = 0;
    double v = strtod(text, &end);
    if (errno || end == text || *end)
        return false;
    *out = v;
    return true;
}

} // namespace

std::string SIMOPT_Usage()
{
    std::string u = "usage: orvfmd-subsea-sim [options]\n"
                    "Plays the FMD subsea unit on a pseudo-terminal published as <ports>/COM<n>.\n"
                    "Prints \"ready COM<n> <pty>\" once it listens.\n\noptions:\n";
    u += "  --help  this text\n";
    u += "  --scenario NAME  apply a scenario (may be repeated; options override it)\n";
    // Built from the same table the parser searches, so the list cannot name an option that is not
    // accepted.
    for (const Option &o : kOptions)
        u += std::string("  ") + o.name + " " + o.help + "\n";
    u += "\nscenarios:\n";
    for (const Scenario &s : kScenarios)
        u += std::string("  ") + s.name + "  " + s.help + "\n";
    // Unlike the two lists above, this part is fixed text. It has to be edited by hand when the
    // unit's answers or the fields of a log line change.
    u += "\nanswers:\n"
         "  SET_MODE_FMD mode 0 start 0  ends factory test mode, no reply\n"
         "  SET_MODE_FMD mode 0 start 1 (or modes 1-3)  FMD_RESULTS cycles 0..2 at gain A, (A+B)/2, B; the first\n"
         "    after --reply-ms, then every --cycle-ms; the last one final; a repeat while running is ignored\n"
         "  SET_MODE_FMD mode 4  calibration: busy, then the not-calibrated flag clears after --calib-status STATUS\n"
         "  SET_MODE_SYSTEMTEST mode 1  SYSTEMTEST_STATUS every --monitor-ms (signal level, contact bit 0x4)\n"
         "  SET_MODE_SYSTEMTEST mode 2  SYSTEMTEST_STATUS as for mode 1, SYSTEMTEST_RESULTS after --systest-ms\n"
         "  SET_MODE_SYSTEMTEST mode 0  stops monitoring and a running system test\n"
         "  GET_PARAMS_FMD  PARAMS_FMD after --reply-ms;  SET_PARAMS_FMD  stores words 0..11\n"
         "\ncommand log (--log), one line per command received:\n"
         "  <s since start> <code> <NAME> gap_ms=<ms since the end of the last whole unit frame, -1 none>\n"
         "  in_gap=<1 when it began after a whole frame and not during one> after=<that frame's code>\n"
         "  during=<code of a frame still being sent, else 0x0000> tx_frames=<unit frames sent since the port\n"
         "  was opened> tx_status=<of them STATUS> len=<n> crc=<0|1> <decoded fields>\n"
         "  [factory=1] [dropped=1] [ignored=1]; lines starting with # are remarks\n"
         "  (each random fault is the remark \"fault <kind>\"; at the end \"faults crc=.. length=.. unknown=..\n"
         "  drop=.. silence6=.. silence13=..\")\n";
    return u;
}

// Returns 0 when the configuration is ready to use, 1 when help was asked for, and 2 with the
// error text set. After 1 or 2 the configuration may be half filled and must not be used. Earlier
// contents do not matter, as the defaults are written first.
int SIMOPT_Parse(int argc, char **argv, SimConfig *cfg, std::string *error)
{
    SetDefaults(cfg);
    // Scenarios first, so that single options override them.
    for (int i = 1; i < argc; i++) {
        // Looked for in the first pass, before single options are examined, so "--bogus --help"
        // prints the usage instead of complaining about --bogus. An unknown scenario further to
        // the left is still reported first.
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)
            return 1;
        if (strcmp(argv[i], "--scenario") == 0) {
            if (i + 1 >= argc) {
                *error = "--scenario needs a name";
                return 2;
            }
            // The increment steps onto the name, so the loop does not look at it again and argv[i]
            // in the error below is the name itself.
            const Scenario *s = FindScenario(argv[++i]);
            if (!s) {
                *error = std::string("unknown scenario: ") + argv[i];
                return 2;
            }
            // Applied from left to right, so the later one wins where two set the same field:
            // flooded then noisy runs noisy.
            s->apply(cfg);
        }
    }
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--scenario") == 0) {
            // Together with the loop's own step this passes over the name, which the first pass
            // has already checked.
            i++;
            continue;
        }
        const Option *o = FindOption(argv[i]);
        if (!o) {
            *error = std::string("unknown option: ") + argv[i];
            return 2;
        }
        long long iv = 0;
        double dv = 0;
        const char *text = "";
        // The value is taken whatever it looks like, so negative numbers work, but "--log --com"
        // makes "--com" the file name. Options without a value leave the next argument alone.
        if (o->kind != ARG_NONE) {
            if (i + 1 >= argc) {
                *error = std::string(o->name) + " needs a value";
                return 2;
            }
            text = argv[++i];
            if ((o->kind == ARG_INT && !ParseInt(text, &iv)) || (o->kind == ARG_DOUBLE && !ParseDouble(text, &dv))) {
                *error = std::string("bad value for ") + o->name + ": " + text;
                return 2;
            }
        }
        // A repeated option is simply stored again, so the last one counts.
        o->set(cfg, iv, dv, text);
    }
    // The program answers a frame within a pass or two of its 10 ms loop;
    // a shorter gap would make its commands run into the next frame.
    if (cfg->gapMs < 0)
        cfg->gapMs = cfg->statusMs / 2 > 30 ? cfg->statusMs / 2 : 30;
    // Multiplying first keeps the half: a period of 100 gives 150 and 25 gives 37, whereas 3 / 2
    // on its own would be 1. The gap above is half the period with a floor of 30, so 100 gives 50
    // and 40 gives 30.
    if (cfg->replyMs < 0)
        cfg->replyMs = cfg->statusMs * 3 / 2;
    if (cfg->com < 1 || cfg->com > 255) {
        *error = "--com must be 1 to 255";
        return 2;
    }
    // An FMD test steps through gain A, the mean of A and B, and B, so there are three cycles at
    // most.
    if (cfg->cycles < 1 || cfg->cycles > 3) {
        *error = "--cycles must be 1 to 3";
        return 2;
    }
    // The gap and the reply delay are not in the list because negative values were replaced above.
    // Periods must be at least 1. Zero is allowed for the rest: it is the default of the fault
    // counts, and a baud of 0 writes each frame at once.
    if (cfg->statusMs < 1 || cfg->cycleMs < 1 || cfg->monitorMs < 1 || cfg->systestMs < 0 || cfg->baud < 0 ||
        cfg->calibStatus < 0 || cfg->dropReplies < 0 || cfg->badCrcEvery < 0 || cfg->badLengthEvery < 0 ||
        cfg->unknownEvery < 0) {
        *error = "timing and count options must not be negative (periods at least 1)";
        return 2;
    }
    const double chances[] = {cfg->faultCrc, cfg->faultLength, cfg->faultUnknown,
                              cfg->faultDrop, cfg->faultSilence6, cfg->faultSilence13};
    // Written as a negated "inside the range" so that NaN is refused: both comparisons are false
    // for it, and the negation makes the test true. Testing p < 0 or p > 1 instead would let it
    // through. Exactly 0 and exactly 1 are accepted.
    for (double p : chances)
        if (!(p >= 0.0 && p <= 1.0)) {
            *error = "fault chances must be 0 to 1";
            return 2;
        }
    return 0;
}
