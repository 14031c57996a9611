/*
 * Checks the header of a received frame and moves little-endian values in and out of frame memory.
 * The FRAME_ helpers work at a fixed offset and do no bounds check, while the SERBUFIF_ readers go
 * through a cursor that advances as it reads. The multi-byte readers are built on nextByte, which
 * holds the end-of-frame rule for them.
 */
#include "link/SerBufIF.h"

#include "operation/TextStrings.h"

#include <stdlib.h>
#include <string.h>

const uint8_t RS232_RS485_MISMATCH_PATTERN[RS232_RS485_MISMATCH_PATTERN_LENGTH] = {
    0x00, 0xBF, 0x55, 0x55, 0xF9, 0x51, 0xFF};

int CheckRxMessageHeader(const uint8_t *header)
{
    if (!header)
        return FMD_ERR__NULL_POINTER;
    uint16_t length = FRAME_GetUINT16(header, FRAME_OFFSET_LENGTH);
    if (header[FRAME_OFFSET_START] == FRAME_START_BYTE && header[1] == FRAME_SYNC_BYTE &&
        header[2] == FRAME_SYNC_BYTE && length >= FRAME_MIN_LENGTH && length <= FRAME_MAX_LENGTH)
        return FMD_ERR__SUCCESS;
    // The pattern begins with 0x00, not the start byte, so a valid header can never match it. The
    // caller must supply 7 readable bytes.
    if (memcmp(header, RS232_RS485_MISMATCH_PATTERN, RS232_RS485_MISMATCH_PATTERN_LENGTH) == 0)
        return FMD_ERR__COMMS_MODE;
    return FMD_ERR__COMMAND;
}

uint16_t FRAME_GetUINT16(const uint8_t *frame, int offset)
{
    // Bytes 0x3A 0x00 give 58.
    return (uint16_t)(frame[offset] | (frame[offset + 1] << 8));
}

void FRAME_PutUINT16(uint8_t *frame, int offset, uint16_t value)
{
    frame[offset] = (uint8_t)(value & 0xFFu);
    frame[offset + 1] = (uint8_t)(value >> 8);
}

void FRAME_PutINT32(uint8_t *frame, int offset, int32_t value)
{
    // Shifting the unsigned copy keeps negative values well defined: -2 is stored as FE FF FF FF.
    uint32_t v = (uint32_t)value;
    for (int i = 0; i < 4; i++)
        frame[offset + i] = (uint8_t)((v >> (8 * i)) & 0xFFu);
}

SerBufCursor *SERBUFIF_Create(const uint8_t *frame, uint16_t length)
{
    SerBufCursor *cursor = (SerBufCursor *)malloc(sizeof(SerBufCursor));
    if (!cursor)
        return nullptr;
    cursor->pucStart = frame;
    cursor->pucNext = frame;
    // A null frame gets length 0, so the readers return zeros without touching it.
    cursor->uiLength = frame ? length : 0;
    return cursor;
}

void SERBUFIF_Destroy(SerBufCursor *cursor)
{
    free(cursor);
}

int SERBUFIF_GetOffset(const SerBufCursor *cursor)
{
    return cursor ? (int)(cursor->pucNext - cursor->pucStart) : 0;
}

// The cursor stops at the frame's end; reads there give 0.
static uint8_t nextByte(SerBufCursor *cursor)
{
    int offset = SERBUFIF_GetOffset(cursor);
    if (offset >= cursor->uiLength)
        return 0;
    cursor->pucNext++;
    return cursor->pucStart[offset];
}

void SERBUFIF_MoveForward(SerBufCursor *cursor, uint16_t count)
{
    if (!cursor)
        return;
    // Clamps the skip to the frame: with length 45 and offset 40, a count of 10 moves only 5.
    int room = cursor->uiLength - SERBUFIF_GetOffset(cursor);
    cursor->pucNext += (count < room) ? count : room;
}

int8_t SERBUFIF_GetINT8(SerBufCursor *cursor)
{
    if (!cursor)
        return 0;
    return (int8_t)nextByte(cursor);
}

int16_t SERBUFIF_GetINT16(SerBufCursor *cursor)
{
    if (!cursor)
        return 0;
    uint16_t lo = nextByte(cursor);
    uint16_t hi = nextByte(cursor);
    // Bytes FE FF join to 0xFFFE, which reads as -2.
    return (int16_t)(uint16_t)(lo | (hi << 8));
}

int32_t SERBUFIF_GetINT32(SerBufCursor *cursor)
{
    if (!cursor)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; i++)
        value |= (uint32_t)nextByte(cursor) << (8 * i);
    return (int32_t)value;
}

void SERBUFIF_BYTE_ARRAY(SerBufCursor *cursor, uint8_t *destination, uint16_t count)
{
    if (!cursor || !destination)
        return;
    for (uint16_t i = 0; i < count; i++)
        destination[i] = nextByte(cursor);
}
