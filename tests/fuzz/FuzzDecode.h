// Shared by the five decoder targets. Each input is used twice: as it stands,
// as a frame through the receive handler's dispatch (header, code and length
// checks), and as the payload of a well-formed frame of the target's command,
// so that its decoder always runs on fuzzed fields.
#ifndef ORVFMD_FUZZDECODE_H
#define ORVFMD_FUZZDECODE_H

#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace fuzzdecode {

inline void Fail(const char *what)
{
    fprintf(stderr, "decoder: %s\n", what);
    abort();
}

// The input as a received frame of exactly its size, through the dispatch
// (which drops anything that is not a frame of a known code and length).
inline void Dispatch(const uint8_t *data, size_t size)
{
    if (size < FRAME_HEADER_LENGTH || size > FRAME_MAX_LENGTH)
        return;
    std::vector<uint8_t> copy(data, data + size);
    RxQueueItem item;
    memset(&item, 0, sizeof item);
    item.pucFrame = copy.data();
    item.uiLength = (uint16_t)size;
    RXMSGHANDLER_ProcessRxMessage(&item);
}

// A frame of the command's fixed length whose payload is the input (cut or
// zero-padded), with a good header and CRC.
inline std::vector<uint8_t> Frame(uint16_t code, uint16_t length, const uint8_t *data, size_t size)
{
    std::vector<uint8_t> f(length, 0);
    size_t payload = (size_t)length - FRAME_HEADER_LENGTH - FRAME_CRC_LENGTH;
    if (size > payload)
        size = payload;
    if (size)
        memcpy(f.data() + FRAME_HEADER_LENGTH, data, size);
    f[0] = FRAME_START_BYTE;
    f[1] = f[2] = FRAME_SYNC_BYTE;
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_COMMAND, code);
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_LENGTH, length);
    FRAME_PutUINT16(f.data(), length - 2, CRC_ComputeCRC16Checksum(f.data(), (uint16_t)(length - 2)));
    return f;
}

inline bool AllZero(const void *p, size_t n)
{
    const uint8_t *b = (const uint8_t *)p;
    for (size_t i = 0; i < n; i++)
        if (b[i])
            return false;
    return true;
}

// A decoder given a frame one byte short or long of its fixed length must
// refuse it and leave its record zero.
template <typename Record, typename Decode>
void RefusesWrongLengths(const std::vector<uint8_t> &good, Decode decode)
{
    Record r;
    std::vector<uint8_t> longer(good);
    longer.push_back(0);
    FRAME_PutUINT16(longer.data(), FRAME_OFFSET_LENGTH, (uint16_t)longer.size());
    if (decode(longer.data(), (uint16_t)longer.size(), &r) == 0 || !AllZero(&r, sizeof r))
        Fail("a frame longer than fixed was decoded");
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    FRAME_PutUINT16(shorter.data(), FRAME_OFFSET_LENGTH, (uint16_t)shorter.size());
    if (decode(shorter.data(), (uint16_t)shorter.size(), &r) == 0 || !AllZero(&r, sizeof r))
        Fail("a frame shorter than fixed was decoded");
}

} // namespace fuzzdecode

#endif
