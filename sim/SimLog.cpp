/*
 * Turns received command frames and free remarks into text lines in a log file whose handle is the
 * one piece of shared state. SIMLOG_Open has to succeed before anything is written; until then,
 * and again after SIMLOG_Close, the two writers return at once, so callers need not ask whether
 * logging is on. For a command, the head is built from the raw frame and its timing, DecodedFields
 * adds the payload through Field, and the caller's note comes last.
 */
#include "sim/SimLog.h"

#include "sim/SimFrames.h"

#include <stdio.h>

namespace {

FILE *gLog = nullptr;

void Field(std::string &line, const char *name, long long value)
{
    // A 64-bit value needs at most 20 characters, so names of up to 41 fit; a longer one would be
    // cut, not overrun the buffer.
    char buf[64];
    snprintf(buf, sizeof buf, " %s=%lld", name, value);
    line += buf;
}

// Reads the code at bytes 3 and 4, so the frame must hold at least five bytes. When a decoder
// refuses the length, or the code is not one of these four, the line gets no fields.
void DecodedFields(std::string &line, const uint8_t *frame, size_t length)
{
    uint16_t code = SIMFRAME_Get16(frame, 3);
    switch (code) {
    case SIM_CODE_SET_MODE_FMD: {
        SimModeFMDCommand c;
        if (!SIMFRAME_DecodeSetModeFMD(frame, length, &c))
            return;
        Field(line, "start", c.start);
        Field(line, "mode", c.mode);
        Field(line, "diameter", c.diameter);
        Field(line, "gain_a", c.gainA);
        Field(line, "level", c.levelIndex);
        Field(line, "tx_mode", c.transmitMode);
        Field(line, "setting_a", c.settingA);
        Field(line, "setting_b", c.settingB);
        Field(line, "velocity", c.soundVelocity);
        Field(line, "gain_b", c.gainB);
        Field(line, "setting_c", c.settingC);
        Field(line, "hour", c.hour);
        Field(line, "minute", c.minute);
        Field(line, "second", c.second);
        Field(line, "year", c.year);
        Field(line, "month", c.month);
        Field(line, "day", c.day);
        Field(line, "reserved", c.reserved);
        break;
    }
    case SIM_CODE_SET_MODE_SYSTEMTEST: {
        SimModeSysTestCommand c;
        if (!SIMFRAME_DecodeSetModeSysTest(frame, length, &c))
            return;
        Field(line, "start", c.start);
        Field(line, "mode", c.mode);
        Field(line, "pot_plus_20", c.potPlus20);
        Field(line, "gain", c.gain);
        Field(line, "level", c.levelIndex);
        Field(line, "tx_mode", c.transmitMode);
        Field(line, "setting_a", c.settingA);
        Field(line, "velocity", c.soundVelocity);
        Field(line, "st_a", c.stA);
        Field(line, "st_b", c.stB);
        Field(line, "st_c", c.stC);
        Field(line, "reserved", c.reserved);
        break;
    }
    case SIM_CODE_SET_PARAMS_FMD: {
        SimParamsCommand c;
        if (!SIMFRAME_DecodeSetParams(frame, length, &c))
            return;
        for (int k = 0; k < SIM_PARAM_WORDS_SETTABLE; k++) {
            char name[8];
            snprintf(name, sizeof name, "w%d", k);
            Field(line, name, c.words[k]);
        }
        Field(line, "reserved", c.reserved);
        break;
    }
    case SIM_CODE_GET_PARAMS_FMD: {
        int reserved = 0;
        if (!SIMFRAME_DecodeGetParams(frame, length, &reserved))
            return;
        Field(line, "reserved", reserved);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool SIMLOG_Open(const std::string &path)
{
    gLog = fopen(path.c_str(), "w");
    return gLog != nullptr;
}

void SIMLOG_Close()
{
    if (gLog)
        fclose(gLog);
    gLog = nullptr;
}

void SIMLOG_Command(const uint8_t *frame, size_t length, const SimCommandTiming &timing, const std::string &note)
{
    if (!gLog)
        return;
    uint16_t code = SIMFRAME_Get16(frame, 3);
    // Needs an earlier whole frame and none in progress: gapMs 12.5 with during 0 gives 1, while
    // gapMs -1 or during 0x0301 gives 0.
    bool inGap = timing.gapMs >= 0 && timing.during == 0;
    char head[256];
    snprintf(head, sizeof head,
             "%.4f 0x%04X %s gap_ms=%.2f in_gap=%d after=0x%04X during=0x%04X tx_frames=%u tx_status=%u len=%zu "
             "crc=%d",
             timing.time, code, SIMFRAME_Name(code), timing.gapMs, inGap ? 1 : 0, timing.after, timing.during,
             timing.frames, timing.statusFrames, length, SIMFRAME_CrcOk(frame, length) ? 1 : 0);
    std::string line = head;
    // With a bad CRC the payload bytes mean nothing, so only the head and the note are logged.
    if (SIMFRAME_CrcOk(frame, length))
        DecodedFields(line, frame, length);
    if (!note.empty())
        line += " " + note;
    fprintf(gLog, "%s\n", line.c_str());
    fflush(gLog);
}

void SIMLOG_Remark(double time, const std::string &text)
{
    if (!gLog)
        return;
    fprintf(gLog, "# %.4f %s\n", time, text.c_str());
    fflush(gLog);
}
