/*
 * Fills the look-up table in a constexpr constructor, so the checksum loop needs no set-up call.
 */
#include "link/crc16.h"

namespace {

struct Crc16Table {
    uint16_t entry[256];
    constexpr Crc16Table() : entry()
    {
        for (int i = 0; i < 256; i++) {
            uint16_t crc = (uint16_t)i;
            for (int bit = 0; bit < 8; bit++)
                crc = (crc & 1u) ? (uint16_t)((crc >> 1) ^ 0xA001u) : (uint16_t)(crc >> 1);
            entry[i] = crc;
        }
    }
};

constexpr Crc16Table kTable;

} // namespace

uint16_t CRC_ComputeCRC16Checksum(const uint8_t *data, uint16_t count)
{
    uint16_t crc = 0xFFFF;
    if (!data)
        return crc;
    // The first byte 0x02 meets 0xFFFF, so it picks entry 0xFD.
    for (uint16_t i = 0; i < count; i++)
        crc = (uint16_t)((crc >> 8) ^ kTable.entry[(crc ^ data[i]) & 0xFFu]);
    return crc;
}
