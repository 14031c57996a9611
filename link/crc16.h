// CRC-16/MODBUS of the link frames: reflected polynomial 0xA001, initial
// value 0xFFFF, no final XOR, table-driven (one look-up per byte).
// A sender stores the CRC of bytes 0..length-3 at length-2, low byte first;
// a receiver runs it over the whole frame, CRC included, and expects 0.
#ifndef ORVFMD_CRC16_H
#define ORVFMD_CRC16_H

#include <stdint.h>

// CRC of count bytes starting at data; a count of 0 gives 0xFFFF.
uint16_t CRC_ComputeCRC16Checksum(const uint8_t *data, uint16_t count);

#endif
