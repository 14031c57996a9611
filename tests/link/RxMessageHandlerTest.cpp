#include "link/RxMessageHandler.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"
#include "operation/TextStrings.h"

#include <gtest/gtest.h>
#include <string.h>
#include <time.h>
#include <vector>

// Packed fields are compared through a copy (unary +): gtest binds references.
namespace {

// A unit frame written byte by byte: header, zero payload, CRC on finish.
struct Frame {
    std::vector<uint8_t> b;
    Frame(uint16_t code, uint16_t length) : b(length, 0)
    {
        b[0] = 0x02;
        b[1] = 0x55;
        b[2] = 0x55;
        b[3] = (uint8_t)(code & 0xFF);
        b[4] = (uint8_t)(code >> 8);
        b[5] = (uint8_t)(length & 0xFF);
        b[6] = (uint8_t)(length >> 8);
    }
    void u8(int at, uint8_t v) { b[at] = v; }
    void i16(int at, int v)
    {
        b[at] = (uint8_t)(v & 0xFF);
        b[at + 1] = (uint8_t)((v >> 8) & 0xFF);
    }
    void i32(int at, int64_t v)
    {
        for (int i = 0; i < 4; i++)
            b[at + i] = (uint8_t)((v >> (8 * i)) & 0xFF);
    }
    const uint8_t *finish()
    {
        uint16_t crc = CRC_ComputeCRC16Checksum(b.data(), (uint16_t)(b.size() - 2));
        b[b.size() - 2] = (uint8_t)(crc & 0xFF);
        b[b.size() - 1] = (uint8_t)(crc >> 8);
        return b.data();
    }
    uint16_t len() const { return (uint16_t)b.size(); }
};

// Raw record bytes, read at an offset, independent of the struct's names.
template <typename T> int32_t rec32(const T &r, int at)
{
    const uint8_t *p = (const uint8_t *)&r;
    return (int32_t)((uint32_t)p[at] | (uint32_t)p[at + 1] << 8 | (uint32_t)p[at + 2] << 16 |
                     (uint32_t)p[at + 3] << 24);
}
template <typename T> int16_t rec16(const T &r, int at)
{
    const uint8_t *p = (const uint8_t *)&r;
    return (int16_t)(uint16_t)(p[at] | p[at + 1] << 8);
}
template <typename T> uint8_t rec8(const T &r, int at)
{
    return ((const uint8_t *)&r)[at];
}

// A STATUS frame whose every field holds a value unique to its offset.
Frame statusFrame()
{
    Frame f(STATUS, STATUS_LENGTH);
    f.i16(7, 0x1234);
    f.i16(9, 0xFEDC);
    f.i32(11, 42);
    f.u8(15, 0xEE);
    f.i32(16, -100000);
    f.i16(20, -2);
    f.i16(22, 222);
    f.i16(24, 3);
    f.u8(26, 1);
    f.i32(27, 800);
    f.i32(31, 0x00018186);
    f.i32(35, 3500035);
    f.i32(39, -3900039);
    f.i16(43, -1500);
    f.i16(45, 0x7777);
    f.i16(47, 4747);
    f.i16(49, 0x6666);
    f.i16(51, 5151);
    f.i16(53, -5353);
    f.i16(55, 5555);
    f.i16(57, 0x5555);
    f.i32(59, 0x7FFF5959);
    f.i32(63, 0x7FFF6363);
    f.i32(67, 0x44444444);
    f.i16(71, 7171);
    f.i16(73, -7373);
    f.i16(75, 7575);
    f.i32(77, 777777);
    f.i32(81, -818181);
    f.finish();
    return f;
}

} // namespace

TEST(RxMessageHandler, StatusFieldsAtTheirOffsets)
{
    Frame f = statusFrame();
    StatusMessage s;
    ASSERT_EQ(RXMSGHANDLER_DecodeStatus(f.b.data(), f.len(), &s), 0);
    struct { int at, size; int32_t value; } cases[] = {
        {0, 4, 72},       {4, 4, 11},         {8, 2, 0x1234},   {10, 2, (int16_t)0xFEDC},
        {12, 4, 42},      {16, 4, -100000},   {20, 2, -2},      {22, 2, 222},
        {24, 2, 3},       {26, 4, 800},       {30, 1, 1},       {31, 4, 3500035},
        {35, 4, -3900039}, {39, 2, -1500},    {41, 2, 5555},    {43, 2, 4747},
        {45, 2, 5151},    {47, 2, -5353},     {49, 2, 0x5959},  {51, 2, 0x6363},
        {53, 2, 7171},    {55, 2, -7373},     {57, 2, 7575},    {64, 4, 777777},
        {68, 4, -818181},
    };
    for (auto &c : cases) {
        int32_t got = c.size == 4 ? rec32(s, c.at) : c.size == 2 ? rec16(s, c.at) : rec8(s, c.at);
        EXPECT_EQ(got, c.value) << "record offset " << c.at;
    }
    // Frame flag bits 0..16 kept, 17..31 dropped.
    EXPECT_EQ(rec8(s, 59), 0x86);
    EXPECT_EQ(rec8(s, 60), 0x81);
    EXPECT_EQ(rec8(s, 61), 0x01);
    EXPECT_EQ(rec8(s, 62), 0x00);
    EXPECT_EQ(rec8(s, 63), 0x00);
    EXPECT_EQ(+s.uiMV, 0xFEDC); // version words read unsigned
}

TEST(RxMessageHandler, StatusFlagWordAllOnesKeepsSeventeenFlags)
{
    Frame f(STATUS, STATUS_LENGTH);
    f.i32(31, 0xFFFFFFFF);
    f.finish();
    StatusMessage s;
    ASSERT_EQ(RXMSGHANDLER_DecodeStatus(f.b.data(), f.len(), &s), 0);
    const uint8_t expected[5] = {0xFF, 0xFF, 0x01, 0x00, 0x00};
    EXPECT_EQ(memcmp((const uint8_t *)&s + 59, expected, 5), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&s, STATUS_FLAG__EXTENDED_RANGE), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&s, 17), 0);
}

TEST(RxMessageHandler, StatusFlagReadsBitsOfTheFortyBitField)
{
    StatusMessage status;
    memset(&status, 0, sizeof status);
    status.aucStatusFlags[0] = 0x86; // flags 1, 2, 7
    status.aucStatusFlags[2] = 0x01; // flag 16
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__BIT0), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PROBE_CONNECTED), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PROBE_CONTACT), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__BUSY), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PPS_NOT_CALIBRATED), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__EXTENDED_RANGE), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, 40), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(nullptr, 1), 0);
}

TEST(RxMessageHandler, ResultsFieldsAtTheirOffsets)
{
    Frame f(FMD_RESULTS, FMD_RESULTS_LENGTH);
    f.i32(7, 1234);
    f.i32(11, 2000);
    f.i32(15, -151515);
    f.i16(19, 0x0015);
    f.i16(21, -2121);
    f.i16(23, 2);
    f.i16(25, 57);
    f.i16(27, 2727);
    f.i16(29, -2929);
    f.i32(31, 313131);
    for (int i = 0; i < 640; i++)
        f.u8(35 + i, (uint8_t)(i * 7));
    for (int i = 675; i < 837; i++)
        f.u8(i, 0xAA); // skipped tail
    f.finish();

    StatusMessage last;
    memset(&last, 0, sizeof last);
    last.iLevelIndex = 4;
    last.iFMDModeSettingA = 0x01020304;
    last.ucTxMode = 1;

    FMDCycleResult r;
    ASSERT_EQ(RXMSGHANDLER_DecodeResults(f.b.data(), f.len(), &last, 0, &r), 0);
    EXPECT_EQ(rec32(r, 0), 681);
    EXPECT_EQ(rec32(r, 4), 1234);
    EXPECT_EQ(rec32(r, 8), 2000);
    EXPECT_EQ(rec32(r, 12), -151515);
    EXPECT_EQ(rec16(r, 16), 4);
    EXPECT_EQ(rec32(r, 18), 0x01020304);
    EXPECT_EQ(rec8(r, 22), 1);
    EXPECT_EQ(rec16(r, 23), -2121);
    EXPECT_EQ(rec16(r, 25), 2);
    EXPECT_EQ(rec16(r, 27), 57);
    EXPECT_EQ(rec16(r, 29), 2727);
    EXPECT_EQ(rec16(r, 31), -2929);
    EXPECT_EQ(rec32(r, 33), 313131);
    for (int i = 0; i < 640; i++)
        ASSERT_EQ(rec8(r, 37 + i), (uint8_t)(i * 7)) << "sample " << i;
    EXPECT_EQ(rec32(r, 677), 0x2A);
}

TEST(RxMessageHandler, ResultsBeforeAnyStatusCarriesZeroCopies)
{
    Frame f(FMD_RESULTS, FMD_RESULTS_LENGTH);
    f.finish();
    StatusMessage none;
    memset(&none, 0, sizeof none);
    FMDCycleResult r;
    ASSERT_EQ(RXMSGHANDLER_DecodeResults(f.b.data(), f.len(), &none, 0, &r), 0);
    for (int at = 16; at <= 22; at++)
        EXPECT_EQ(rec8(r, at), 0) << at;
}

TEST(RxMessageHandler, CycleStatusFromFlagWordAndUnits)
{
    struct { uint16_t flags; int units; uint32_t expected; } cases[] = {
        {0x003F, 0, 0x7E}, {0x003F, 1, 0x7F}, {0xFFC0, 0, 0x00}, {0xFFC0, 1, 0x01},
        {0x0010, 0, CYCLE_STATUS__FINAL}, {0x0002, 0, CYCLE_STATUS__FLOODED}, {0xFFFF, 1, 0x7F},
    };
    for (auto &c : cases) {
        Frame f(FMD_RESULTS, FMD_RESULTS_LENGTH);
        f.i16(19, c.flags);
        f.finish();
        FMDCycleResult r;
        ASSERT_EQ(RXMSGHANDLER_DecodeResults(f.b.data(), f.len(), nullptr, c.units, &r), 0);
        EXPECT_EQ(+r.uiCycleStatus, c.expected) << std::hex << c.flags << " units " << c.units;
    }
}

TEST(RxMessageHandler, SystemTestResultsFieldsAtTheirOffsets)
{
    Frame f(SYSTEMTEST_RESULTS, SYSTEMTEST_RESULTS_LENGTH);
    f.i32(7, 123456);
    f.u8(11, 0xFF);
    f.i32(12, 121212);
    f.i32(16, 325);
    f.i16(20, 24);
    f.i16(22, -2222);
    f.i32(24, 242424);
    f.i16(28, 87);
    f.i16(30, 12);
    f.i32(32, 9000);
    for (int k = 0; k < 5; k++)
        f.i32(36 + 4 * k, 1000 + k);
    f.i32(56, 420);
    for (int i = 0; i < 640; i++)
        f.u8(60 + i, (uint8_t)(255 - (i & 0xFF)));
    f.finish();

    time_t before = time(nullptr);
    SystemTestResultsMessage r;
    ASSERT_EQ(RXMSGHANDLER_DecodeSystemTestResults(f.b.data(), f.len(), &r), 0);
    time_t after = time(nullptr);
    EXPECT_EQ(rec32(r, 0), 740);
    EXPECT_GE(rec32(r, 4), (int32_t)before);
    EXPECT_LE(rec32(r, 4), (int32_t)after);
    time_t stamped = (time_t)rec32(r, 4);
    struct tm local;
    localtime_r(&stamped, &local);
    EXPECT_EQ(rec32(r, 8), local.tm_sec);
    EXPECT_EQ(rec32(r, 16), local.tm_hour);
    EXPECT_EQ(rec32(r, 24), local.tm_mon);
    EXPECT_EQ(rec32(r, 28), local.tm_year);
    EXPECT_EQ(rec32(r, 40), local.tm_isdst);
    EXPECT_EQ(rec32(r, 44), 123456);
    EXPECT_EQ(rec32(r, 48), -1); // result byte 0xFF widened signed
    EXPECT_EQ(rec32(r, 52), 121212);
    EXPECT_EQ(rec32(r, 56), 325);
    EXPECT_EQ(rec16(r, 60), 24);
    EXPECT_EQ(rec16(r, 62), -2222);
    EXPECT_EQ(rec32(r, 64), 242424);
    EXPECT_EQ(rec16(r, 68), 87);
    EXPECT_EQ(rec16(r, 70), 12);
    EXPECT_EQ(rec32(r, 72), 9000);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(rec32(r, 76 + 4 * k), 1000 + k);
    EXPECT_EQ(rec32(r, 96), 420);
    for (int i = 0; i < 640; i++)
        ASSERT_EQ(rec8(r, 100 + i), (uint8_t)(255 - (i & 0xFF))) << i;
}

TEST(RxMessageHandler, SystemTestStatusFieldsAtTheirOffsets)
{
    Frame f(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH);
    f.i32(7, -70707);
    f.i16(11, 1111);
    f.i16(13, -1313);
    f.u8(15, 0x80);
    f.i32(16, 161616);
    f.i16(20, -55);
    f.i32(22, 0x4);
    f.finish();
    SystemTestStatusMessage r;
    ASSERT_EQ(RXMSGHANDLER_DecodeSystemTestStatus(f.b.data(), f.len(), &r), 0);
    EXPECT_EQ(rec32(r, 0), 28);
    for (int at = 4; at < 44; at++)
        EXPECT_EQ(rec8(r, at), 0) << at;
    EXPECT_EQ(rec32(r, 44), -70707);
    EXPECT_EQ(rec16(r, 48), 1111);
    EXPECT_EQ(rec16(r, 50), -1313);
    EXPECT_EQ(rec16(r, 52), -128);
    EXPECT_EQ(rec32(r, 54), 161616);
    EXPECT_EQ(rec16(r, 58), -55);
    EXPECT_EQ(rec32(r, 60), SYSTEMTEST_STATUS_BIT__PROBE_CONTACT);
}

TEST(RxMessageHandler, ParamsWordsAtTheirOffsets)
{
    Frame f(PARAMS_FMD, PARAMS_FMD_LENGTH);
    for (int k = 0; k < 18; k++)
        f.i16(7 + 2 * k, (k - 9) * 1000);
    f.finish();
    ParamsFMDRecord r;
    ASSERT_EQ(RXMSGHANDLER_DecodeParamsFMD(f.b.data(), f.len(), &r), 0);
    for (int k = 0; k < 18; k++)
        EXPECT_EQ(rec16(r, 2 * k), (k - 9) * 1000) << "word " << k;
}

TEST(RxMessageHandler, EveryDecoderRejectsAnyOtherLength)
{
    struct { uint16_t code, length; } kinds[] = {
        {STATUS, STATUS_LENGTH}, {FMD_RESULTS, FMD_RESULTS_LENGTH},
        {SYSTEMTEST_RESULTS, SYSTEMTEST_RESULTS_LENGTH},
        {SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH}, {PARAMS_FMD, PARAMS_FMD_LENGTH},
    };
    for (auto &k : kinds) {
        for (int delta : {-1, 1}) {
            Frame f(k.code, (uint16_t)(k.length + delta));
            memset(f.b.data() + 7, 0x5A, f.b.size() - 9);
            f.finish();
            union {
                StatusMessage s;
                FMDCycleResult c;
                SystemTestResultsMessage r;
                SystemTestStatusMessage t;
                ParamsFMDRecord p;
                uint8_t raw[800];
            } out;
            memset(&out, 0xCC, sizeof out);
            int rc = -1;
            size_t size = 0;
            switch (k.code) {
            case STATUS: rc = RXMSGHANDLER_DecodeStatus(f.b.data(), f.len(), &out.s); size = 72; break;
            case FMD_RESULTS: rc = RXMSGHANDLER_DecodeResults(f.b.data(), f.len(), nullptr, 0, &out.c); size = 681; break;
            case SYSTEMTEST_RESULTS: rc = RXMSGHANDLER_DecodeSystemTestResults(f.b.data(), f.len(), &out.r); size = 740; break;
            case SYSTEMTEST_STATUS: rc = RXMSGHANDLER_DecodeSystemTestStatus(f.b.data(), f.len(), &out.t); size = 64; break;
            case PARAMS_FMD: rc = RXMSGHANDLER_DecodeParamsFMD(f.b.data(), f.len(), &out.p); size = 36; break;
            }
            EXPECT_EQ(rc, FMD_ERR__DATA) << std::hex << k.code << " length " << std::dec << f.len();
            for (size_t i = 0; i < size; i++)
                ASSERT_EQ(out.raw[i], 0) << "zero-filled record, byte " << i;
        }
    }
}
