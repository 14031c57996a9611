/*
 * Checks the command frames sent to the unit at two levels. The Build functions fill a caller's
 * buffer, which is compared field by field at fixed offsets. The sending functions run through
 * runCommand, which gives each one a new transmit queue and takes back the result code, the queued
 * bytes and whether a reply is awaited. Both levels read the global gAppSettings, so the fixture
 * restores the defaults before each test and a test changes only the settings it needs.
 */
#include "link/SendToGauge.h"
#include "link/Connection.h"
#include "operation/TextStrings.h"
#include "link/RxMessageHandler.h"
#include "link/crc16.h"
#include "operation/AppSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vector>

namespace {

// Low byte first. The casts to unsigned come before the shifts because a top byte of 0x80 or more
// would not fit a signed int when moved up 24 bits. FD FF FF FF reads as -3.
int32_t at32(const std::vector<uint8_t> &f, int at)
{
    return (int32_t)((uint32_t)f[at] | (uint32_t)f[at + 1] << 8 | (uint32_t)f[at + 2] << 16 |
                     (uint32_t)f[at + 3] << 24);
}
// The 16-bit counterpart, also low byte first: 9C FF reads as -100. Callers cast the result back
// to uint16_t where a code or length is meant.
int16_t at16(const std::vector<uint8_t> &f, int at)
{
    return (int16_t)(uint16_t)(f[at] | f[at + 1] << 8);
}

void expectHeaderAndCrc(const std::vector<uint8_t> &f, uint16_t code)
{
    // The assertion leaves only this helper, not the calling test, but it keeps the reads below
    // inside the vector.
    ASSERT_GE(f.size(), 10u);
    EXPECT_EQ(f[0], 0x02);
    EXPECT_EQ(f[1], 0x55);
    EXPECT_EQ(f[2], 0x55);
    EXPECT_EQ((uint16_t)at16(f, 3), code);
    EXPECT_EQ((size_t)(uint16_t)at16(f, 5), f.size());
    // Running the CRC over the frame together with its own stored CRC leaves 0, so the stored
    // value need not be picked out.
    EXPECT_EQ(CRC_ComputeCRC16Checksum(f.data(), (uint16_t)f.size()), 0);
}

class SendToGaugeBuild : public ::testing::Test {
protected:
    void SetUp() override { APPSETTINGS_SetDefaultValues(); }
};

} // namespace

TEST_F(SendToGaugeBuild, GetParamsIsTheWorkedFrame)
{
    // The 0xCC filling exposes any byte the builder fails to write, since fields meant to be empty
    // must come out as 0.
    std::vector<uint8_t> f(13, 0xCC);
    SENDTOGAUGE_BuildGetParamsFMD(f.data());
    const std::vector<uint8_t> expected = {0x02, 0x55, 0x55, 0x06, 0x83, 0x0D, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0xEE, 0xA1};
    EXPECT_EQ(f, expected);
}

TEST_F(SendToGaugeBuild, SetModeFMDFieldOffsets)
{
    gAppSettings.iMemberDiameter = 1000;
    gAppSettings.iLevelIndex = 0x10003;     // only the low 16 bits go out
    gAppSettings.iTransmitMode = 0x101;     // only the low byte
    gAppSettings.iFMDModeSettingA = -800;
    gAppSettings.iFMDModeSettingB = 0x7001E;
    gAppSettings.iSoundVelocity = 1520;
    gAppSettings.iFMDModeSettingC = 20;

    struct tm local;
    memset(&local, 0, sizeof local);
    // tm_year counts from 1900, so 131 is 2031; the frame carries the year less 100, here 31.
    local.tm_year = 131; // 5 March 2031, 14:07:09
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_sec = 9;

    std::vector<uint8_t> f(58, 0xCC);
    // The time is passed in, which keeps the result independent of the clock. The gains 25 and -3
    // end up in fields of different width, 16 bits at offset 17 and 32 bits at offset 32.
    SENDTOGAUGE_BuildSetModeFMD(f.data(), 0, 1, 25, -3, &local);
    expectHeaderAndCrc(f, 0x8301);
    EXPECT_EQ(f[7], 1);
    EXPECT_EQ(f[8], 0);
    EXPECT_EQ(at32(f, 9), 1000);
    EXPECT_EQ(at32(f, 13), 0);
    EXPECT_EQ(at16(f, 17), 25);
    EXPECT_EQ(at16(f, 19), 3);
    EXPECT_EQ(f[21], 1);
    EXPECT_EQ(at32(f, 22), -800);
    // 0x7001E cut to its low 16 bits is 0x1E, or 30.
    EXPECT_EQ(at16(f, 26), 30);
    EXPECT_EQ(at32(f, 28), 1520);
    EXPECT_EQ(at32(f, 32), -3); // sign-extended
    EXPECT_EQ(at32(f, 36), 20);
    for (int i = 40; i < 50; i++)
        EXPECT_EQ(f[i], 0) << i;
    // Hour, minute, second, year, month, day. The month stays zero-based as in struct tm, so March
    // goes out as 2.
    const uint8_t when[6] = {14, 7, 9, 31, 2, 5};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(f[50 + i], when[i]) << 50 + i;
}

TEST_F(SendToGaugeBuild, SetModeSystemTestWithDefaults)
{
    std::vector<uint8_t> f(44, 0xCC);
    SENDTOGAUGE_BuildSetModeSystemTest(f.data(), 2, 1);
    expectHeaderAndCrc(f, 0x8304);
    EXPECT_EQ(f[7], 1);
    EXPECT_EQ(f[8], 2);
    // From here on the values come from the default settings, so changing a default also changes
    // what this test must expect.
    EXPECT_EQ(at32(f, 9), 345);
    EXPECT_EQ(at16(f, 13), 24);
    EXPECT_EQ(at16(f, 15), 3);
    EXPECT_EQ(f[17], 0);
    EXPECT_EQ(at32(f, 18), 800);
    EXPECT_EQ(at32(f, 22), 0);
    EXPECT_EQ(at32(f, 26), 1520);
    EXPECT_EQ(at16(f, 30), 20);
    EXPECT_EQ(at16(f, 32), 20);
    EXPECT_EQ(at32(f, 34), 200000);
    EXPECT_EQ(at32(f, 38), 0);
}

TEST_F(SendToGaugeBuild, SetParamsSendsTwelveWordsAndZeros)
{
    ParamsFMDRecord p;
    // All 18 words get distinct values, so a word from beyond the twelfth, or one out of place,
    // would show up in the frame.
    for (int k = 0; k < 18; k++)
        p.aiWords[k] = (int16_t)(-100 * (k + 1));
    std::vector<uint8_t> f(45, 0xCC);
    SENDTOGAUGE_BuildSetParamsFMD(f.data(), &p);
    expectHeaderAndCrc(f, 0x8305);
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(at16(f, 7 + 2 * k), -100 * (k + 1)) << "word " << k;
    // The twelfth word ends at byte 30; bytes 31 to 42 stay zero and the CRC takes 43 and 44.
    for (int i = 31; i < 43; i++)
        EXPECT_EQ(f[i], 0) << i;
}

namespace {

struct Sent {
    int rc;
    bool queued;
    bool replyExpected;
    std::vector<uint8_t> frame;
};

// Runs a command on a fresh transmit queue and takes what it queued.
template <typename F> Sent runCommand(F command)
{
    // Value-initialised, so a command that queues nothing returns with queued false and an empty
    // frame.
    Sent s{};
    CONNECTION_TXQueue_Discard();
    EXPECT_EQ(CONNECTION_TXQueue_Create(), 0);
    s.rc = command();
    uint8_t *frame = nullptr;
    uint16_t length = 0, sequence = 0;
    int release = 0;
    if (CONNECTION_TXQueue_ReadMessage(&frame, &length, &sequence, &release) == 0) {
        s.queued = true;
        // A release flag of 0 means the queue keeps the frame for a possible resend, so a reply is
        // expected. Otherwise the reader owns the frame and has to free it.
        s.replyExpected = release == 0;
        // Copied before the free and the discard below, as the pointer may not be used after
        // either.
        s.frame.assign(frame, frame + length);
        if (release)
            free(frame);
    }
    CONNECTION_TXQueue_Discard();
    return s;
}

} // namespace

TEST_F(SendToGaugeBuild, ReplyRulesAndResults)
{
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    struct { const char *name; int (*command)(); int rc; bool queued; bool reply; } cases[] = {
        {"fmd 4 1", [] { return SENDTOGAUGE_SetModeFMD(4, 1); }, 0, true, false},
        {"fmd 0 0", [] { return SENDTOGAUGE_SetModeFMD(0, 0); }, 0, true, false},
        {"fmd 0 1", [] { return SENDTOGAUGE_SetModeFMD(0, 1); }, 0, true, true},
        {"fmd 1 0", [] { return SENDTOGAUGE_SetModeFMD(1, 0); }, 0, true, true},
        {"fmd 3 1", [] { return SENDTOGAUGE_SetModeFMD(3, 1); }, 0, true, true},
        {"fmd 5 1", [] { return SENDTOGAUGE_SetModeFMD(5, 1); }, FMD_ERR__COMMAND, false, false},
        {"fmd -1 1", [] { return SENDTOGAUGE_SetModeFMD(-1, 1); }, FMD_ERR__COMMAND, false, false},
        {"systest 0", [] { return SENDTOGAUGE_SetModeSystemTest(0, 0); }, 0, true, false},
        {"systest 1", [] { return SENDTOGAUGE_SetModeSystemTest(1, 1); }, 0, true, true},
        {"systest 2", [] { return SENDTOGAUGE_SetModeSystemTest(2, 1); }, 0, true, true},
        {"get params", [] { return SENDTOGAUGE_GetParamsFMD(); }, 0, true, false},
        {"set params", [] { ParamsFMDRecord p; memset(&p, 0, sizeof p); return SENDTOGAUGE_SetParamsFMD(&p); }, 0, true, false},
    };
    for (auto &c : cases) {
        Sent s = runCommand(c.command);
        EXPECT_EQ(s.rc, c.rc) << c.name;
        EXPECT_EQ(s.queued, c.queued) << c.name;
        // Without a queued frame replyExpected is just its initial false and says nothing.
        if (c.queued) {
            EXPECT_EQ(s.replyExpected, c.reply) << c.name;
        }
    }
}

TEST_F(SendToGaugeBuild, FMDModeGainsOnlyForTestMode)
{
    gAppSettings.iMemberDiameter = 1000; // default table: gains 25 and 53
    Sent test = runCommand([] { return SENDTOGAUGE_SetModeFMD(0, 1); });
    ASSERT_TRUE(test.queued);
    EXPECT_EQ(at16(test.frame, 17), 25);
    EXPECT_EQ(at32(test.frame, 32), 53);
    EXPECT_EQ(CRC_ComputeCRC16Checksum(test.frame.data(), 58), 0);

    // Same diameter as above, so the zero gains come from mode 4 and not from a different table
    // entry.
    Sent calibration = runCommand([] { return SENDTOGAUGE_SetModeFMD(4, 1); });
    ASSERT_TRUE(calibration.queued);
    EXPECT_EQ(calibration.frame[8], 4);
    EXPECT_EQ(at16(calibration.frame, 17), 0);
    EXPECT_EQ(at32(calibration.frame, 32), 0);
}

TEST_F(SendToGaugeBuild, FMDModeStampsTheLocalTime)
{
    time_t before = time(nullptr);
    Sent s = runCommand([] { return SENDTOGAUGE_SetModeFMD(0, 0); });
    time_t after = time(nullptr);
    ASSERT_TRUE(s.queued);
    bool matched = false;
    // The second may change while the command runs, so every second from before to after the call
    // is an acceptable stamp.
    for (time_t t = before; t <= after; t++) {
        struct tm local;
        localtime_r(&t, &local);
        const uint8_t expected[6] = {(uint8_t)local.tm_hour, (uint8_t)local.tm_min, (uint8_t)local.tm_sec,
                                     (uint8_t)(local.tm_year - 100), (uint8_t)local.tm_mon,
                                     (uint8_t)local.tm_mday};
        matched = matched || memcmp(&s.frame[50], expected, 6) == 0;
    }
    EXPECT_TRUE(matched);
}

TEST_F(SendToGaugeBuild, GainLookupFailureSendsNothing)
{
    for (int diameter : {199, 4501}) {
        gAppSettings.iMemberDiameter = diameter;
        Sent s = runCommand([] { return SENDTOGAUGE_SetModeFMD(0, 1); });
        // The failed lookup has to stop the command before it reaches the queue.
        EXPECT_EQ(s.rc, FMD_ERR__CANCELLED) << diameter;
        EXPECT_FALSE(s.queued) << diameter;
    }
    // Calibration needs no gains.
    Sent s = runCommand([] { return SENDTOGAUGE_SetModeFMD(4, 1); });
    // The diameter is still 4501 from the loop, so success here shows that mode 4 skips the
    // lookup.
    EXPECT_EQ(s.rc, 0);
}
