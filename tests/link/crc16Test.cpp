/*
 * Checks CRC_ComputeCRC16Checksum against known values, an empty input and whole frames. The frame
 * tests rest on one property: data followed by its own CRC, low byte first, gives a checksum of
 * zero.
 */
#include "link/crc16.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Crc16, CheckValueOfDigits)
{
    const char *digits = "123456789";
    EXPECT_EQ(CRC_ComputeCRC16Checksum((const uint8_t *)digits, 9), 0x4B37);
}

TEST(Crc16, EmptyCountGivesInitialValue)
{
    uint8_t byte = 0x12;
    EXPECT_EQ(CRC_ComputeCRC16Checksum(&byte, 0), 0xFFFF);
}

TEST(Crc16, WorkedGetParamsFrame)
{
    // The last two bytes are the CRC of the first 11, 0xA1EE, stored as 0xEE and then 0xA1.
    const uint8_t frame[13] = {0x02, 0x55, 0x55, 0x06, 0x83, 0x0D, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0xEE, 0xA1};
    EXPECT_EQ(CRC_ComputeCRC16Checksum(frame, 11), 0xA1EE);
    EXPECT_EQ(CRC_ComputeCRC16Checksum(frame, 13), 0);
}

TEST(Crc16, AnySingleBitFlipIsDetected)
{
    std::vector<uint8_t> frame = {0x02, 0x55, 0x55, 0x05, 0x03, 0x1C, 0x00, 0x10, 0x20, 0x30,
                                  0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0,
                                  0xE0, 0xF0, 0x01, 0x02, 0x03, 0x04};
    uint16_t crc = CRC_ComputeCRC16Checksum(frame.data(), (uint16_t)frame.size());
    frame.push_back((uint8_t)(crc & 0xFF));
    frame.push_back((uint8_t)(crc >> 8));
    ASSERT_EQ(CRC_ComputeCRC16Checksum(frame.data(), (uint16_t)frame.size()), 0);
    // Flips each of the 28 * 8 = 224 bits in turn, CRC bytes included, and flips it back so that
    // just one is wrong at a time.
    for (size_t i = 0; i < frame.size(); i++) {
        for (int bit = 0; bit < 8; bit++) {
            frame[i] ^= (uint8_t)(1u << bit);
            EXPECT_NE(CRC_ComputeCRC16Checksum(frame.data(), (uint16_t)frame.size()), 0)
                << "byte " << i << " bit " << bit;
            frame[i] ^= (uint8_t)(1u << bit);
        }
    }
}
