/*
 * Builds the binary frames a simulated unit sends and decodes the commands it receives. A regular
 * frame has a seven-byte header (0x02, 0x55, 0x55, code, total length), a payload and a 16-bit
 * CRC, with multi-byte values stored low byte first. Builders depend on one order: Begin sizes and
 * zeroes the frame, the Put calls fill it, and Seal comes last because the CRC covers all bytes
 * before it. Two further helpers derive damaged or resized frames from good ones.
 */
#include "sim/SimFrames.h"

#include "link/crc16.h"

#include <string.h>

// Writing single bytes gives the same layout on any host and allows odd offsets: 0x1234 is stored
// as 34 12. Bounds are not checked, so the caller must leave room for both bytes.
void SIMFRAME_Put16(uint8_t *frame, size_t offset, uint16_t value)
{
    frame[offset] = (uint8_t)(value & 0xFF);
    frame[offset + 1] = (uint8_t)(value >> 8);
}

void SIMFRAME_Put32(uint8_t *frame, size_t offset, uint32_t value)
{
    // The low half goes first: 0x12345678 becomes 78 56 34 12.
    SIMFRAME_Put16(frame, offset, (uint16_t)(value & 0xFFFF));
    SIMFRAME_Put16(frame, offset + 2, (uint16_t)(value >> 16));
}

uint16_t SIMFRAME_Get16(const uint8_t *frame, size_t offset)
{
    return (uint16_t)(frame[offset] | (frame[offset + 1] << 8));
}

uint32_t SIMFRAME_Get32(const uint8_t *frame, size_t offset)
{
    return (uint32_t)SIMFRAME_Get16(frame, offset) | ((uint32_t)SIMFRAME_Get16(frame, offset + 2) << 16);
}

SimFrame SIMFRAME_Begin(uint16_t code, uint16_t length)
{
    // length counts the whole frame, header and CRC included, so it must be at least 9. Builders
    // rely on the zero fill for payload bytes they do not write.
    SimFrame frame(length, 0);
    frame[0] = 0x02;
    frame[1] = 0x55;
    frame[2] = 0x55;
    SIMFRAME_Put16(frame.data(), 3, code);
    SIMFRAME_Put16(frame.data(), 5, length);
    return frame;
}

void SIMFRAME_Seal(SimFrame &frame)
{
    // The CRC takes the last two bytes and covers the header and length field too, so a byte
    // changed afterwards needs a new seal.
    size_t n = frame.size();
    uint16_t crc = CRC_ComputeCRC16Checksum(frame.data(), (uint16_t)(n - 2));
    SIMFRAME_Put16(frame.data(), n - 2, crc);
}

bool SIMFRAME_CrcOk(const uint8_t *frame, size_t length)
{
    // length includes the two CRC bytes. With the CRC appended low byte first, as Seal does, the
    // sum over an intact frame comes out as 0, so no stored value has to be picked out and
    // compared.
    return CRC_ComputeCRC16Checksum(frame, (uint16_t)length) == 0;
}

// 0 stands for a code without an entry, so test for it before using the result as a length.
uint16_t SIMFRAME_FixedLength(uint16_t code)
{
    switch (code) {
    case SIM_CODE_SET_MODE_FMD: return SIM_LEN_SET_MODE_FMD;
    case SIM_CODE_SET_MODE_SYSTEMTEST: return SIM_LEN_SET_MODE_SYSTEMTEST;
    case SIM_CODE_SET_PARAMS_FMD: return SIM_LEN_SET_PARAMS_FMD;
    case SIM_CODE_GET_PARAMS_FMD: return SIM_LEN_GET_PARAMS_FMD;
    case SIM_CODE_STATUS: return SIM_LEN_STATUS;
    case SIM_CODE_FMD_RESULTS: return SIM_LEN_FMD_RESULTS;
    case SIM_CODE_SYSTEMTEST_RESULTS: return SIM_LEN_SYSTEMTEST_RESULTS;
    case SIM_CODE_SYSTEMTEST_STATUS: return SIM_LEN_SYSTEMTEST_STATUS;
    case SIM_CODE_PARAMS_FMD: return SIM_LEN_PARAMS_FMD;
    default: return 0;
    }
}

// Returns string literals: the pointer stays valid, must not be freed and is never null.
const char *SIMFRAME_Name(uint16_t code)
{
    switch (code) {
    case SIM_CODE_SET_MODE_FMD: return "SET_MODE_FMD";
    case SIM_CODE_SET_MODE_SYSTEMTEST: return "SET_MODE_SYSTEMTEST";
    case SIM_CODE_SET_PARAMS_FMD: return "SET_PARAMS_FMD";
    case SIM_CODE_GET_PARAMS_FMD: return "GET_PARAMS_FMD";
    case SIM_CODE_STATUS: return "STATUS";
    case SIM_CODE_FMD_RESULTS: return "FMD_RESULTS";
    case SIM_CODE_SYSTEMTEST_RESULTS: return "SYSTEMTEST_RESULTS";
    case SIM_CODE_SYSTEMTEST_STATUS: return "SYSTEMTEST_STATUS";
    case SIM_CODE_PARAMS_FMD: return "PARAMS_FMD";
    default: return "UNKNOWN";
    }
}

// STATUS payload: the fields the program reads, at their frame offsets. The
// values the program only shows are fixed readings of a healthy unit.
SimFrame SIMFRAME_BuildStatus(const SimStatusFields &f)
{
    // Offsets count from the start of the frame, so the payload begins at 7. Bytes 45 to 46, 49 to
    // 50, 57 to 58 and 67 to 70 are not written and keep the zeros from Begin.
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_STATUS, SIM_LEN_STATUS);
    uint8_t *p = frame.data();
    SIMFRAME_Put16(p, 7, (uint16_t)f.fv);
    SIMFRAME_Put16(p, 9, (uint16_t)f.mv);
    SIMFRAME_Put32(p, 11, (uint32_t)f.serial);
    p[15] = 0;
    SIMFRAME_Put32(p, 16, f.uptimeMs);
    SIMFRAME_Put16(p, 20, 1);       // status value
    SIMFRAME_Put16(p, 22, 0);       // status value
    SIMFRAME_Put16(p, 24, (uint16_t)f.levelIndex);
    p[26] = f.transmitMode;
    SIMFRAME_Put32(p, 27, (uint32_t)f.settingA);
    SIMFRAME_Put32(p, 31, f.flags);
    SIMFRAME_Put32(p, 35, 0);
    SIMFRAME_Put32(p, 39, 0);
    SIMFRAME_Put16(p, 43, 24000);   // supply, shown /1000
    SIMFRAME_Put16(p, 47, 3300);    // shown /1000
    SIMFRAME_Put16(p, 51, 21);      // temperature
    SIMFRAME_Put16(p, 53, 18);
    SIMFRAME_Put16(p, 55, 5000);    // shown /1000
    SIMFRAME_Put32(p, 59, 0x00010000u + 1500u); // high half is not read
    SIMFRAME_Put32(p, 63, 0x00020000u + 2500u);
    SIMFRAME_Put16(p, 71, 100);
    SIMFRAME_Put16(p, 73, 200);
    SIMFRAME_Put16(p, 75, 300);
    SIMFRAME_Put32(p, 77, 0);
    SIMFRAME_Put32(p, 81, 0);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_BuildFMDResults(const SimCycleFields &f)
{
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_FMD_RESULTS, SIM_LEN_FMD_RESULTS);
    uint8_t *p = frame.data();
    SIMFRAME_Put32(p, 7, (uint32_t)f.floodedPosition);
    SIMFRAME_Put32(p, 11, (uint32_t)f.memberSize);
    SIMFRAME_Put32(p, 15, 0);
    SIMFRAME_Put16(p, 19, f.flags);
    SIMFRAME_Put16(p, 21, (uint16_t)f.signal);
    SIMFRAME_Put16(p, 23, (uint16_t)f.cycleNumber);
    SIMFRAME_Put16(p, 25, (uint16_t)f.gain);
    SIMFRAME_Put16(p, 27, (uint16_t)f.noise);
    SIMFRAME_Put16(p, 29, 0);
    SIMFRAME_Put32(p, 31, (uint32_t)f.elapsedMs);
    // f.ascan must supply SIM_ASCAN_SAMPLES bytes, and the frame length must hold them from offset
    // 35 with the CRC behind them.
    memcpy(p + 35, f.ascan, SIM_ASCAN_SAMPLES);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_BuildSysTestStatus(const SimSysTestStatusFields &f)
{
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_SYSTEMTEST_STATUS, SIM_LEN_SYSTEMTEST_STATUS);
    uint8_t *p = frame.data();
    SIMFRAME_Put32(p, 7, (uint32_t)f.elapsedMs);
    SIMFRAME_Put16(p, 11, (uint16_t)f.mode);
    SIMFRAME_Put16(p, 13, (uint16_t)f.gain);
    // One byte in the frame, so only the low 8 bits of the code are sent.
    p[15] = (uint8_t)f.code;
    SIMFRAME_Put32(p, 16, (uint32_t)f.potDiameter);
    SIMFRAME_Put16(p, 20, (uint16_t)f.signal);
    SIMFRAME_Put32(p, 22, f.bits);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_BuildSysTestResults(const SimSysTestResultsFields &f)
{
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_SYSTEMTEST_RESULTS, SIM_LEN_SYSTEMTEST_RESULTS);
    uint8_t *p = frame.data();
    SIMFRAME_Put32(p, 7, (uint32_t)f.serial);
    p[11] = (uint8_t)f.resultCode;
    SIMFRAME_Put32(p, 12, 0);
    SIMFRAME_Put32(p, 16, (uint32_t)f.potDiameter);
    SIMFRAME_Put16(p, 20, (uint16_t)f.gain);
    SIMFRAME_Put16(p, 22, (uint16_t)f.valueA);
    SIMFRAME_Put32(p, 24, (uint32_t)f.valueB);
    SIMFRAME_Put16(p, 28, (uint16_t)f.signal);
    SIMFRAME_Put16(p, 30, (uint16_t)f.noise);
    SIMFRAME_Put32(p, 32, (uint32_t)f.ringdownNs);
    // The fields at 36, 40, 44, 48 and 52 get 1 to 5; as the values differ, a field read from the
    // wrong offset can be told apart.
    for (int k = 0; k < 5; k++)
        SIMFRAME_Put32(p, 36 + 4 * k, (uint32_t)(k + 1));
    SIMFRAME_Put32(p, 56, (uint32_t)f.ascanRange);
    memcpy(p + 60, f.ascan, SIM_ASCAN_SAMPLES);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_BuildParams(const int16_t words[SIM_PARAM_WORDS])
{
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_PARAMS_FMD, SIM_LEN_PARAMS_FMD);
    // Word k sits at 7 + 2k, so word 3 is at 13; SIMFRAME_DecodeSetParams uses the same spacing.
    for (int k = 0; k < SIM_PARAM_WORDS; k++)
        SIMFRAME_Put16(frame.data(), 7 + 2 * k, (uint16_t)words[k]);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_BuildUnknown0304(uint32_t counter)
{
    SimFrame frame = SIMFRAME_Begin(SIM_CODE_UNKNOWN_0304, SIM_LEN_UNKNOWN_0304);
    SIMFRAME_Put32(frame.data(), 7, counter);
    SIMFRAME_Seal(frame);
    return frame;
}

SimFrame SIMFRAME_Mismatched(const SimFrame &frame)
{
    static const uint8_t pattern[SIM_LEN_HEADER] = {0x00, 0xBF, 0x55, 0x55, 0xF9, 0x51, 0xFF};
    SimFrame out(SIM_LEN_MISMATCH, 0xFF);
    memcpy(out.data(), pattern, sizeof pattern);
    // The rest: the frame's bytes shifted by one bit, as a wrongly terminated
    // line delivers them.
    for (size_t i = SIM_LEN_HEADER; i < out.size(); i++) {
        // The top bit of each output byte is the low bit of the next input byte: 0x02 followed by
        // 0x55 gives 0x01 | 0x80 = 0x81. Past the end of the input 0xFF is used, so short frames
        // are filled up with ones.
        uint8_t a = i < frame.size() ? frame[i] : 0xFF;
        uint8_t b = i + 1 < frame.size() ? frame[i + 1] : 0xFF;
        out[i] = (uint8_t)((a >> 1) | (b << 7));
    }
    return out;
}

SimFrame SIMFRAME_Resized(const SimFrame &frame, int delta)
{
    // A negative delta works through unsigned wraparound: 20 with -3 gives 17. The result must
    // still have room for header and CRC, or the writes below leave the buffer.
    size_t n = frame.size() + delta;
    SimFrame out(n, 0);
    // The old CRC is left behind. Growing 20 bytes to 23 copies 18 and leaves 18 to 20 zero;
    // shrinking to 17 copies 15 and loses the end of the payload.
    memcpy(out.data(), frame.data(), (n < frame.size() ? n : frame.size()) - 2);
    // Length field and CRC are both redone, so the frame agrees with itself and only its size is
    // unusual for its code.
    SIMFRAME_Put16(out.data(), 5, (uint16_t)n);
    SIMFRAME_Seal(out);
    return out;
}

static int CountNonZero(const uint8_t *frame, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from; i < to; i++)
        n += frame[i] != 0;
    return n;
}

bool SIMFRAME_DecodeSetModeFMD(const uint8_t *p, size_t length, SimModeFMDCommand *out)
{
    // Only the length is tested here; the code and the CRC are for the caller to check first. On
    // false, out is left untouched.
    if (length != SIM_LEN_SET_MODE_FMD)
        return false;
    out->start = p[7];
    out->mode = p[8];
    out->diameter = (int32_t)SIMFRAME_Get32(p, 9);
    // The cast brings the sign back: 0xFFFF reads as -1.
    out->gainA = (int16_t)SIMFRAME_Get16(p, 17);
    out->levelIndex = (int16_t)SIMFRAME_Get16(p, 19);
    out->transmitMode = p[21];
    out->settingA = (int32_t)SIMFRAME_Get32(p, 22);
    out->settingB = (int16_t)SIMFRAME_Get16(p, 26);
    out->soundVelocity = (int32_t)SIMFRAME_Get32(p, 28);
    out->gainB = (int32_t)SIMFRAME_Get32(p, 32);
    out->settingC = (int32_t)SIMFRAME_Get32(p, 36);
    out->hour = p[50];
    out->minute = p[51];
    out->second = p[52];
    out->year = p[53];
    out->month = p[54];
    out->day = p[55];
    // Bytes 13 to 16 and 40 to 49 go into no other field; a count above 0 tells that the sender
    // put something there.
    out->reserved = CountNonZero(p, 13, 17) + CountNonZero(p, 40, 50);
    return true;
}

bool SIMFRAME_DecodeSetModeSysTest(const uint8_t *p, size_t length, SimModeSysTestCommand *out)
{
    if (length != SIM_LEN_SET_MODE_SYSTEMTEST)
        return false;
    out->start = p[7];
    out->mode = p[8];
    out->potPlus20 = (int32_t)SIMFRAME_Get32(p, 9);
    out->gain = (int16_t)SIMFRAME_Get16(p, 13);
    out->levelIndex = (int16_t)SIMFRAME_Get16(p, 15);
    out->transmitMode = p[17];
    out->settingA = (int32_t)SIMFRAME_Get32(p, 18);
    out->soundVelocity = (int32_t)SIMFRAME_Get32(p, 26);
    out->stA = (int16_t)SIMFRAME_Get16(p, 30);
    out->stB = (int16_t)SIMFRAME_Get16(p, 32);
    out->stC = (int32_t)SIMFRAME_Get32(p, 34);
    // The bytes without a field of their own are 22 to 25 and 38 to 41 in this command.
    out->reserved = CountNonZero(p, 22, 26) + CountNonZero(p, 38, 42);
    return true;
}

bool SIMFRAME_DecodeSetParams(const uint8_t *p, size_t length, SimParamsCommand *out)
{
    if (length != SIM_LEN_SET_PARAMS_FMD)
        return false;
    for (int k = 0; k < SIM_PARAM_WORDS_SETTABLE; k++)
        out->words[k] = (int16_t)SIMFRAME_Get16(p, 7 + 2 * k);
    out->reserved = CountNonZero(p, 31, 43);
    return true;
}

bool SIMFRAME_DecodeGetParams(const uint8_t *p, size_t length, int *reserved)
{
    // This command yields no values, just the count of nonzero bytes from 7 to 10; after a wrong
    // length that count is not set.
    if (length != SIM_LEN_GET_PARAMS_FMD)
        return false;
    *reserved = CountNonZero(p, 7, 11);
    return true;
}
