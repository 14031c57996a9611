// Writes the seed corpora of the fuzz targets into <corpus>/<target>/seed-*:
// frames from the simulator's own builders (not the program's), files from
// the byte-by-byte fixture writers of the tests. Findings kept as fixtures
// (<corpus>/<target>/crash-* and the like) are not touched.
//
//   fuzz-seeds tests/fuzz/corpus
#include "fixtures/AppSettingsImage.h"
#include "fixtures/SurveyFileImages.h"
#include "fixtures/TestRecordImages.h"
#include "sim/SimFrames.h"

#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Set by main before any builder runs; Put joins it with the target's name, so no seed can be
// written before that.
std::string gRoot;

// Writes one seed as <corpus>/<target>/seed-<name>. The stream truncates a file of the same name,
// so running the tool again replaces its own seeds, and the fixed prefix keeps findings with other
// names untouched. Binary mode matters where text mode would rewrite line ends.
void Put(const std::string &target, const std::string &name, const Bytes &bytes)
{
    fs::path dir = fs::path(gRoot) / target;
    fs::create_directories(dir);
    std::ofstream out(dir / ("seed-" + name), std::ios::binary);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}

// The fields other than flags are fixed, so two calls with the same flags describe the same
// status, and seeds that differ in one call's flags differ for that reason alone.
SimFrame Status(uint32_t flags)
{
    SimStatusFields s;
    memset(&s, 0, sizeof s);
    s.fv = 0x0110;
    s.mv = 0x0203;
    s.serial = 12345;
    s.flags = flags;
    s.levelIndex = 3;
    s.settingA = 800;
    s.uptimeMs = 4321;
    return SIMFRAME_BuildStatus(s);
}

// The cycle number also moves gain and time, which keeps the cycles distinguishable: cycle 0 has
// gain 20 at 0 ms, cycle 2 has gain 40 at 2000 ms. Everything not set stays zero from the memset.
SimFrame Cycle(int n, uint16_t flags)
{
    SimCycleFields c;
    memset(&c, 0, sizeof c);
    c.floodedPosition = 381;
    c.memberSize = 762;
    c.flags = flags;
    c.cycleNumber = (int16_t)n;
    c.gain = (int16_t)(20 + 10 * n);
    c.signal = 80;
    c.noise = 3;
    c.elapsedMs = 1000 * n;
    // The cast wraps the ramp at 256: for cycle 0, sample 36 is 252 and sample 37 is 259 - 256 =
    // 3.
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        c.ascan[i] = (uint8_t)(i * 7 + n);
    return SIMFRAME_BuildFMDResults(c);
}

SimFrame SysTestStatus()
{
    SimSysTestStatusFields s;
    memset(&s, 0, sizeof s);
    s.elapsedMs = 200;
    s.mode = 1;
    s.gain = 24;
    s.code = -1;
    s.potDiameter = 325;
    s.signal = 80;
    s.bits = 0x4;
    return SIMFRAME_BuildSysTestStatus(s);
}

// The code is a signed byte, so -1 is stored as 0xFF; the code-ff seed relies on this.
SimFrame SysTestResults(int8_t code)
{
    SimSysTestResultsFields r;
    memset(&r, 0, sizeof r);
    r.serial = 12345;
    r.resultCode = code;
    r.potDiameter = 325;
    r.gain = 24;
    r.signal = 80;
    r.noise = 5;
    r.ringdownNs = 12000;
    r.ascanRange = 650;
    for (int i = 0; i < SIM_ASCAN_SAMPLES; i++)
        r.ascan[i] = (uint8_t)(255 - i % 256);
    return SIMFRAME_BuildSysTestResults(r);
}

SimFrame Params()
{
    int16_t words[SIM_PARAM_WORDS];
    // Words 0 to 11 run from 100 to 210 and those from 12 on are negative, starting at -1012, so a
    // swapped word or a lost sign shows in the decoded values.
    for (int k = 0; k < SIM_PARAM_WORDS; k++)
        words[k] = (int16_t)(k < 12 ? 100 + 10 * k : -1000 - k);
    return SIMFRAME_BuildParams(words);
}

// The frame reader's input: chunks of (control, length code, bytes).
struct Stream {
    Bytes bytes;
    // Appends data as one or more (control, code, bytes) records. Codes below 128 are the byte
    // count itself; higher ones stand for (code - 127) blocks of 32 bytes, up to 4096. For
    // example, 300 bytes become code 136 with 9 * 32 = 288 bytes, then code 12 with the last 12.
    void chunk(uint8_t control, const Bytes &data)
    {
        size_t at = 0;
        // The body runs once even for empty data, giving a record with code 0 and no bytes. The
        // command seed needs that to send a control byte alone.
        do {
            size_t n = data.size() - at;
            uint8_t code;
            if (n < 128) {
                code = (uint8_t)n;
            } else {
                size_t blocks = n / 32 > 128 ? 128 : n / 32;
                n = blocks * 32;
                code = (uint8_t)(127 + blocks);
            }
            // Continuation records get control 0, so a gap or action takes effect once, not again
            // for each part of a split chunk.
            bytes.push_back(at == 0 ? control : 0);
            bytes.push_back(code);
            bytes.insert(bytes.end(), data.begin() + (long)at, data.begin() + (long)(at + n));
            at += n;
        } while (at < data.size());
    }
    // Frames a few at a time, as a link delivers them.
    void frames(const std::vector<SimFrame> &frames, uint8_t gap, size_t piece)
    {
        for (const SimFrame &f : frames)
            for (size_t at = 0; at < f.size(); at += piece) {
                // The last piece is whatever remains: with piece 13, a 30-byte frame goes out as
                // 13, 13 and 4 bytes, and just the first carries the gap.
                size_t n = f.size() - at < piece ? f.size() - at : piece;
                chunk(at == 0 ? gap : 0, Bytes(f.begin() + (long)at, f.begin() + (long)(at + n)));
            }
    }
};

void FrameReaderSeeds()
{
    std::vector<SimFrame> road = {Status(0x106), Status(0x106), Cycle(0, 0x01), Status(0x186), Cycle(1, 0x01),
                                  Cycle(2, 0x11), SysTestStatus(), SysTestResults(3), Params(),
                                  SIMFRAME_BuildUnknown0304(7)};
    Stream whole;
    whole.frames(road, 10, 4096);
    Put("frame_reader", "whole-frames", whole.bytes);

    Stream pieces;
    // The same frames as above, but cut into at most 13 bytes, so the reader has to assemble them
    // across reads.
    pieces.frames(road, 10, 13);
    Put("frame_reader", "small-pieces", pieces.bytes);

    Stream faults;
    SimFrame badCrc = Status(0x106);
    // XOR with a non-zero value is certain to change the last byte, whatever the builder put
    // there.
    badCrc[badCrc.size() - 1] ^= 0x5A;
    faults.frames({Status(0x106), badCrc, SIMFRAME_Resized(Status(0x106), 1), SIMFRAME_Resized(Cycle(0, 1), -1),
                   Status(0x106)},
                  10, 4096);
    faults.chunk(10, Bytes{0x02, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00, 1, 2, 3}); // stalls: the rest never comes
    faults.chunk(120, Status(0x106));
    faults.chunk(5, SIMFRAME_Mismatched(Status(0x106)));
    // Stray bytes 0xFF 0x00 stand ahead of the 0x02 0x55 0x55 that also opens the stalled chunk
    // above. The good status after it gives the reader something to recover on.
    faults.chunk(5, Bytes{0xFF, 0x00, 0x02, 0x55, 0x55, 0xFF, 0xFF, 0x10, 0x20});
    faults.chunk(5, Status(0x106));
    Put("frame_reader", "line-faults", faults.bytes);

    Stream silences;
    silences.frames({Status(0x106), Status(0x106)}, 10, 4096);
    silences.chunk(148, Status(0x106)); // 5.3 s: no data, then data again
    silences.chunk(10, Status(0x106));
    silences.chunk(187, Status(0x106)); // 13.1 s: no data, then the time-out
    Put("frame_reader", "silences", silences.bytes);

    Stream mismatch;
    for (int i = 0; i < 10; i++)
        mismatch.chunk(5, SIMFRAME_Mismatched(Status(0x106)));
    mismatch.chunk(5, Status(0x106));
    Put("frame_reader", "mismatch-run", mismatch.bytes);

    // Each armed action comes 0.1 s after the frame before it, on its own.
    Stream commands;
    commands.frames({Status(0x106)}, 10, 4096);
    const uint8_t actions[] = {224, 225, 226, 195, 192, 193, 194};
    for (uint8_t a : actions) {
        // The control byte holds either a gap or an action, not both, so the wait before an action
        // needs an empty record of its own.
        commands.chunk(10, Bytes());
        commands.chunk(a, a == 194 ? SIMFRAME_Mismatched(Status(0x106)) : Status(0x106));
    }
    commands.chunk(10, Status(0x106));
    Put("frame_reader", "commands-and-port-faults", commands.bytes);
}

void DecoderSeeds()
{
    Put("decode_status", "status", Status(0x106));
    Put("decode_status", "status-all-flags", Status(0xFFFFFFFFu));
    // One byte short here, and one byte long for the cycle below: the nearest misses to the right
    // length.
    Put("decode_status", "status-short", SIMFRAME_Resized(Status(0x106), -1));
    Put("decode_fmd_results", "cycle", Cycle(0, 0x01));
    Put("decode_fmd_results", "cycle-final-flooded", Cycle(2, 0x3F));
    Put("decode_fmd_results", "cycle-long", SIMFRAME_Resized(Cycle(1, 0x01), 1));
    Put("decode_systemtest_results", "passed", SysTestResults(3));
    Put("decode_systemtest_results", "code-ff", SysTestResults(-1));
    Put("decode_systemtest_status", "monitor", SysTestStatus());
    Put("decode_params_fmd", "params", Params());
    Put("decode_params_fmd", "unknown-0304", SIMFRAME_BuildUnknown0304(1));
}

void SurveySeeds()
{
    using namespace surveyfile;
    Header h = SampleHeader();
    std::vector<Test> three = {SampleTest(1), SampleTest(2), SampleTest(3)};
    Put("survey_file", "v2-empty", SurveyV2(h, {}));
    Put("survey_file", "v2-one", SurveyV2(h, {SampleTest(7)}));
    Put("survey_file", "v2-three", SurveyV2(h, three));
    Put("survey_file", "v1-two", SurveyV1(h, {SampleTest(4), SampleTest(5)}));
    // The header announces five tests but three follow, so the reader's loop runs out of file at
    // the fourth.
    Put("survey_file", "v2-announces-five", SurveyV2(h, three, 5));
    Bytes badSize = SurveyV2(h, {SampleTest(1)});
    // Overwrites the header's size word, at offset 4, after the image is built; the rest of the
    // file keeps its normal layout.
    PutI32(badSize, 4, 2245);
    Put("survey_file", "v2-header-size-2245", badSize);
    Bytes unterminated = SurveyV2(h, {SampleTest(2)});
    FillText(unterminated, kTitle, 'T');
    Put("survey_file", "v2-title-unterminated", unterminated);
    // The cut is at 5188 bytes: the 2249-byte header, one whole 2839-byte test and 100 bytes of
    // the second.
    Put("survey_file", "v2-truncated", Truncated(SurveyV2(h, three), 2249 + 2839 + 100));
}

void FileSeeds()
{
    Put("settings_file", "defaults", fixtures::appSettingsDefaultImage().bytes);
    Put("settings_file", "distinct", fixtures::appSettingsDistinctImage().bytes);
    Bytes v3 = fixtures::appSettingsDefaultImage().bytes;
    v3[4] = 3;
    Put("settings_file", "version-3", v3);
    Bytes gain = fixtures::appSettingsDefaultImage().bytes;
    memset(gain.data() + 160, 0, 4);
    Put("settings_file", "gain-marker-0", gain);
    // Cut from the gain image, so this seed has the zeroed marker at offset 160 as well as the
    // short length.
    Put("settings_file", "short", Bytes(gain.begin(), gain.begin() + 1000));

    Bytes st = fixtures::systemTestRecordImage().bytes;
    Put("system_test_file", "record", st);
    Bytes v1 = st;
    v1[4] = 1;
    Put("system_test_file", "version-1", v1);
    // 700 bytes is less than the 760 the loader needs, so this takes its failing path.
    Put("system_test_file", "short", Bytes(st.begin(), st.begin() + 700));

    // Ten slots of 260 bytes. Starting from zeros gives the three paths their terminators and
    // leaves the other seven slots empty.
    Bytes recent(2600, 0);
    const char *paths[] = {"/home/survey/north-leg.osf", "/home/survey/south-leg.osf", "C:\\Surveys\\jacket.osf"};
    for (int i = 0; i < 3; i++)
        memcpy(recent.data() + 260 * i, paths[i], strlen(paths[i]));
    Put("recent_list", "three", recent);
    Bytes full(2600, 'a');
    Put("recent_list", "unterminated", full);
    // 300 bytes hold the first slot and 40 bytes of the second, which ends after its path's text
    // but inside its slot.
    Put("recent_list", "short", Bytes(recent.begin(), recent.begin() + 300));
}

// Work package files as the import reads them (comma- or semicolon-separated,
// CR LF line ends), for the work package reader's target.
void WorkPackageSeeds()
{
    // Length comes from strlen, so a text passed here must not contain a zero byte.
    auto text = [](const char *t) { return Bytes(t, t + strlen(t)); };
    Put("work_package", "header-two-points",
        text("Location,ID,Size,Orientation\r\nL1,T1,1000,VM\r\nL2,T2,1500,hm\r\n"));
    // The accepted range is 200 to 4500: 199 and 4501 fall just outside, 200 and 4500 are its
    // ends. The last two rows add a fraction, a leading space and an unusual orientation word.
    Put("work_package", "size-bounds",
        text("A,1,199,VM\r\nB,2,4501,HM\r\nC,3,200,DM\r\nD,4,4500,HDM\r\nE,5,1500.7,VDM\r\nF,6, 800,DIAGONOL\r\n"));
    Put("work_package", "blank-and-no-separator", text("L1,T1,1000,VM\r\n\r\nno separator here\r\nL2,T2,900,HM"));
    // With semicolons between fields, the comma in 1500,5 is part of the size; read in comma mode,
    // the same line splits there instead.
    Put("work_package", "eur", text("L1;T1;1500,5;VM\r\nL2;T2;2000;dm\r\n"));
    Put("work_package", "lf-only", text("L1,T1,1000,VM\nL2,T2,1500,HM\n"));
    std::string seventy(70, 'x'), sixtyFour(64, 'y');
    Put("work_package", "long-fields",
        text(("L1," + seventy + ",1000,VM\r\n" + sixtyFour + ",T2,1200,HM\r\n").c_str()));
    // The literal is split after \x01 because a hex escape takes in all the hex digits that
    // follow; joined, the 2 would become part of the escape.
    Put("work_package", "quotes-and-bytes", text("\"L,1\",T1,1000,VM\r\nL\xC3\xA9,T\x01" "2,1100,VM\r\n"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz-seeds CORPUS_FOLDER\n");
        return 2;
    }
    gRoot = argv[1];
    FrameReaderSeeds();
    DecoderSeeds();
    SurveySeeds();
    FileSeeds();
    WorkPackageSeeds();
    printf("seeds written under %s\n", gRoot.c_str());
    return 0;
}
