/*
 * Tests the frame header check and the cursor that reads little-endian values from a received
 * frame. The header check sorts seven bytes into success, a plain header error or the separate
 * mismatch result. The cursor tests read in sequence, since each read moves the offset that the
 * next one starts from, and end by releasing the cursor they created.
 */
#include "link/SerBufIF.h"
#include "operation/TextStrings.h"

#include <gtest/gtest.h>

namespace {

struct HeaderCase {
    const char *name;
    uint8_t bytes[7];
    int expected;
};

// The length is in the last two bytes, low byte first: 00 10 is 4096. Lengths from 10 to 4096
// pass, and the rows on either side of both limits pin them down. The code bytes are not judged.
const HeaderCase kHeaderCases[] = {
    {"length 9", {0x02, 0x55, 0x55, 0x01, 0x03, 0x09, 0x00}, FMD_ERR__COMMAND},
    {"length 10", {0x02, 0x55, 0x55, 0x01, 0x03, 0x0A, 0x00}, FMD_ERR__SUCCESS},
    {"length 4096", {0x02, 0x55, 0x55, 0x01, 0x03, 0x00, 0x10}, FMD_ERR__SUCCESS},
    {"length 4097", {0x02, 0x55, 0x55, 0x01, 0x03, 0x01, 0x10}, FMD_ERR__COMMAND},
    {"length 0", {0x02, 0x55, 0x55, 0x01, 0x03, 0x00, 0x00}, FMD_ERR__COMMAND},
    {"length 65535", {0x02, 0x55, 0x55, 0x01, 0x03, 0xFF, 0xFF}, FMD_ERR__COMMAND},
    {"status 87", {0x02, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00}, FMD_ERR__SUCCESS},
    {"any code", {0x02, 0x55, 0x55, 0xAB, 0xCD, 0x57, 0x00}, FMD_ERR__SUCCESS},
    {"bad start", {0x03, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00}, FMD_ERR__COMMAND},
    {"bad sync 1", {0x02, 0x54, 0x55, 0x01, 0x03, 0x57, 0x00}, FMD_ERR__COMMAND},
    {"bad sync 2", {0x02, 0x55, 0xD5, 0x01, 0x03, 0x57, 0x00}, FMD_ERR__COMMAND},
    {"mismatch", {0x00, 0xBF, 0x55, 0x55, 0xF9, 0x51, 0xFF}, FMD_ERR__COMMS_MODE},
};

} // namespace

TEST(SerBufIF, HeaderCheckTable)
{
    for (const HeaderCase &c : kHeaderCases)
        EXPECT_EQ(CheckRxMessageHeader(c.bytes), c.expected) << c.name;
}

TEST(SerBufIF, MismatchPatternWithAnyOneByteChangedIsPlainHeaderError)
{
    for (int i = 0; i < 7; i++) {
        // Added modulo 256, so 0xFF steps back by one and 0x80 flips the top bit.
        for (int delta : {1, 0x80, 0xFF}) {
            uint8_t bytes[7] = {0x00, 0xBF, 0x55, 0x55, 0xF9, 0x51, 0xFF};
            bytes[i] = (uint8_t)(bytes[i] + delta);
            EXPECT_EQ(CheckRxMessageHeader(bytes), FMD_ERR__COMMAND) << "byte " << i << " +" << delta;
        }
    }
}

TEST(SerBufIF, SignedReads)
{
    const uint8_t bytes[] = {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x01, 0x00,
                             0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
    SerBufCursor *c = SERBUFIF_Create(bytes, sizeof bytes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SERBUFIF_GetINT16(c), 32767);
    EXPECT_EQ(SERBUFIF_GetINT16(c), -32768);
    EXPECT_EQ(SERBUFIF_GetINT8(c), -1);
    EXPECT_EQ(SERBUFIF_GetINT8(c), 1);
    SERBUFIF_MoveForward(c, 1);
    // Two 16-bit reads, two single bytes and one skipped byte: 4 + 2 + 1 = 7.
    EXPECT_EQ(SERBUFIF_GetOffset(c), 7);
    EXPECT_EQ(SERBUFIF_GetINT32(c), 0x12345678);
    EXPECT_EQ(SERBUFIF_GetINT32(c), -1);
    SERBUFIF_Destroy(c);
}

TEST(SerBufIF, ByteArrayCopiesAndAdvances)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    SerBufCursor *c = SERBUFIF_Create(bytes, sizeof bytes);
    SERBUFIF_MoveForward(c, 1);
    uint8_t out[3] = {};
    SERBUFIF_BYTE_ARRAY(c, out, 3);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
    // The copy moved the offset from 1 to 4, where the value 5 is.
    EXPECT_EQ(SERBUFIF_GetINT8(c), 5);
    SERBUFIF_Destroy(c);
}

TEST(SerBufIF, ReadsPastTheEndGiveZeroAndStayInside)
{
    // Only the first three bytes belong to the frame.
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    // The length given is 3 although the array holds 5, so 0x44 or 0x55 in a result would betray a
    // read past the frame.
    SerBufCursor *c = SERBUFIF_Create(bytes, 3);
    SERBUFIF_MoveForward(c, 2);
    // One byte is left; the three missing ones count as zero, and the offset stops at the end
    // instead of moving by four.
    EXPECT_EQ(SERBUFIF_GetINT32(c), 0x33);
    EXPECT_EQ(SERBUFIF_GetOffset(c), 3);
    SERBUFIF_MoveForward(c, 100);
    EXPECT_EQ(SERBUFIF_GetOffset(c), 3);
    // Preset to 9, so the zeros below must have been written by the call.
    uint8_t out[4] = {9, 9, 9, 9};
    SERBUFIF_BYTE_ARRAY(c, out, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 0);
    SERBUFIF_Destroy(c);
}
