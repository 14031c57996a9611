// The link frame and the reader cursor over a received frame.
//
// Frame (all multi-byte fields little-endian):
//   0      start byte 0x02
//   1..2   sync 0x55 0x55
//   3..4   command code (top bit set: to the unit; clear: from the unit)
//   5..6   total length of the frame, header and CRC included, 10..4096
//   7..    payload
//   len-2  CRC-16/MODBUS of bytes 0..len-3, low byte first
//
// The cursor reads a caller's frame field by field; it owns nothing but
// itself. Reads past the frame's end give zero bytes and never touch memory
// beyond it, so a decoder that misjudges a length cannot overrun.
#ifndef ORVFMD_SERBUFIF_H
#define ORVFMD_SERBUFIF_H

#include <stdint.h>

#define FRAME_START_BYTE 0x02
#define FRAME_SYNC_BYTE 0x55
#define FRAME_HEADER_LENGTH 7
#define FRAME_CRC_LENGTH 2
#define FRAME_MIN_LENGTH 10
#define FRAME_MAX_LENGTH 4096

// Header field offsets.
#define FRAME_OFFSET_START 0
#define FRAME_OFFSET_SYNC 1
#define FRAME_OFFSET_COMMAND 3
#define FRAME_OFFSET_LENGTH 5
#define FRAME_OFFSET_PAYLOAD 7

// Command codes; each has one fixed total length.
enum FrameCommandCode {
    SET_MODE_FMD = 0x8301,
    SET_MODE_SYSTEMTEST = 0x8304,
    SET_PARAMS_FMD = 0x8305,
    GET_PARAMS_FMD = 0x8306,
    STATUS = 0x0301,
    FMD_RESULTS = 0x0302,
    SYSTEMTEST_RESULTS = 0x0303,
    UNNAMED_0304 = 0x0304, // accepted on the link, dropped by the decoder
    SYSTEMTEST_STATUS = 0x0305,
    PARAMS_FMD = 0x0306
};

#define SET_MODE_FMD_LENGTH 58
#define SET_MODE_SYSTEMTEST_LENGTH 44
#define SET_PARAMS_FMD_LENGTH 45
#define GET_PARAMS_FMD_LENGTH 13
#define STATUS_LENGTH 87
#define FMD_RESULTS_LENGTH 839
#define SYSTEMTEST_RESULTS_LENGTH 702
#define SYSTEMTEST_STATUS_LENGTH 28
#define PARAMS_FMD_LENGTH 45

// What a unit frame header looks like when the unit's RS-232/RS-485 switch
// does not match the link.
#define RS232_RS485_MISMATCH_PATTERN_LENGTH 7
extern const uint8_t RS232_RS485_MISMATCH_PATTERN[RS232_RS485_MISMATCH_PATTERN_LENGTH];

// Checks the first 7 bytes of a received frame: 0 when the start byte, the
// sync and a total length of 10..4096 are right; 14 (FMD_ERR__COMMS_MODE)
// when the bytes are the mismatch pattern; else 13 (FMD_ERR__COMMAND).
// The command code is not examined.
int CheckRxMessageHeader(const uint8_t *header);

// Little-endian helpers for a frame held in memory.
uint16_t FRAME_GetUINT16(const uint8_t *frame, int offset);
void FRAME_PutUINT16(uint8_t *frame, int offset, uint16_t value);
void FRAME_PutINT32(uint8_t *frame, int offset, int32_t value);

struct SerBufCursor {
    const uint8_t *pucStart; // first byte of the frame
    const uint8_t *pucNext;  // next byte to read
    uint16_t uiLength;       // frame length as handed in
};

// A new cursor at offset 0 of the frame; null when none can be had.
SerBufCursor *SERBUFIF_Create(const uint8_t *frame, uint16_t length);
// Releases the cursor, not the frame.
void SERBUFIF_Destroy(SerBufCursor *cursor);
void SERBUFIF_MoveForward(SerBufCursor *cursor, uint16_t count);
int8_t SERBUFIF_GetINT8(SerBufCursor *cursor);
int16_t SERBUFIF_GetINT16(SerBufCursor *cursor);
int32_t SERBUFIF_GetINT32(SerBufCursor *cursor);
// Copies count bytes to destination (zeros past the frame's end).
void SERBUFIF_BYTE_ARRAY(SerBufCursor *cursor, uint8_t *destination, uint16_t count);
// Offset of the next byte to read.
int SERBUFIF_GetOffset(const SerBufCursor *cursor);

#endif
