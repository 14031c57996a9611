/*
 * Turns one complete received frame into a typed record and hands it to the message queue for its
 * kind. The command code selects a fixed length, and a frame of another length is dropped; the
 * matching decoder then walks a cursor over the payload field by field. The latest decoded STATUS
 * is kept between calls because results records are completed with values from it, so frames have
 * to be processed in the order they arrived. The decoders can also be called on their own, as they
 * check the lengths themselves.
 */
#include "link/RxMessageHandler.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SerBufIF.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"

#include <string.h>
#include <time.h>

// Both variants fill the caller's struct, unlike localtime, whose static result another thread
// could overwrite. Their arguments come in opposite order.
void RXMSGHANDLER_LocalTime(time_t when, struct tm *out)
{
    memset(out, 0, sizeof *out);
#ifdef _WIN32
    localtime_s(out, &when);
#else
    localtime_r(&when, out);
#endif
}

// The last STATUS decoded; touched only on the receive-handler thread.
static StatusMessage sLastStatus;

// Reads the length the sender wrote into the header, so the frame must hold at least a full
// header.
static uint16_t frameLength(const uint8_t *frame)
{
    return FRAME_GetUINT16(frame, FRAME_OFFSET_LENGTH);
}

// A cursor past the header, or null when the frame cannot be decoded as
// the command of the given fixed length.
static SerBufCursor *openPayload(const uint8_t *frame, uint16_t length, uint16_t fixedLength)
{
    // The order counts: the received length is compared first, so the header is read only from a
    // frame of the full expected size.
    if (!frame || length != fixedLength || frameLength(frame) != fixedLength)
        return nullptr;
    SerBufCursor *cursor = SERBUFIF_Create(frame, length);
    // Leaves the cursor at offset 7, the first payload byte. The decoder that receives it must
    // destroy it.
    if (cursor)
        SERBUFIF_MoveForward(cursor, FRAME_HEADER_LENGTH);
    return cursor;
}

// The numbers at the line ends are byte offsets in the frame. The cursor only moves forward, so
// the sequence of reads is the layout: dropping, reordering or resizing one shifts every field
// after it. The skips step over bytes that are not kept, as at 15, where one byte brings the
// cursor to 16. The last read starts at 81 and ends before 85.
int RXMSGHANDLER_DecodeStatus(const uint8_t *frame, uint16_t length, StatusMessage *out)
{
    if (!out)
        return FMD_ERR__NULL_POINTER;
    memset(out, 0, sizeof *out);
    SerBufCursor *c = openPayload(frame, length, STATUS_LENGTH);
    if (!c)
        return FMD_ERR__DATA;
    // The casts keep the upper half of the range positive: bytes that read as -1 become 65535.
    out->uiFV = (uint16_t)SERBUFIF_GetINT16(c);               // 7
    out->uiMV = (uint16_t)SERBUFIF_GetINT16(c);               // 9
    out->iSerialNumber = SERBUFIF_GetINT32(c);                // 11
    SERBUFIF_MoveForward(c, 1);                               // 15
    out->iValue16 = SERBUFIF_GetINT32(c);                     // 16
    out->iValue20 = SERBUFIF_GetINT16(c);                     // 20
    out->iValue22 = SERBUFIF_GetINT16(c);                     // 22
    out->iLevelIndex = SERBUFIF_GetINT16(c);                  // 24
    out->ucTxMode = (uint8_t)SERBUFIF_GetINT8(c);             // 26
    out->iFMDModeSettingA = SERBUFIF_GetINT32(c);             // 27
    uint32_t flags = (uint32_t)SERBUFIF_GetINT32(c);          // 31
    // Splits the flag word lowest byte first. For 0x00030105 the three entries become 0x05, 0x01
    // and 1; bit 17 is masked off.
    out->aucStatusFlags[0] = (uint8_t)(flags & 0xFFu);
    out->aucStatusFlags[1] = (uint8_t)((flags >> 8) & 0xFFu);
    out->aucStatusFlags[2] = (uint8_t)((flags >> 16) & 0x01u); // flag 16 is the last kept
    out->iValue31 = SERBUFIF_GetINT32(c);                     // 35
    out->iValue35 = SERBUFIF_GetINT32(c);                     // 39
    out->iValue39 = SERBUFIF_GetINT16(c);                     // 43
    SERBUFIF_MoveForward(c, 2);                               // 45
    out->iValue43 = SERBUFIF_GetINT16(c);                     // 47
    SERBUFIF_MoveForward(c, 2);                               // 49
    out->iValue45 = SERBUFIF_GetINT16(c);                     // 51
    out->iValue47 = SERBUFIF_GetINT16(c);                     // 53
    // Read after iValue47 although its name has a lower number: the wire order decides here, not
    // the names.
    out->iValue41 = SERBUFIF_GetINT16(c);                     // 55
    SERBUFIF_MoveForward(c, 2);                               // 57
    out->iValue49 = SERBUFIF_GetINT16(c);                     // 59
    SERBUFIF_MoveForward(c, 2);                               // 61
    out->iValue51 = SERBUFIF_GetINT16(c);                     // 63
    SERBUFIF_MoveForward(c, 6);                               // 65
    out->iValue53 = SERBUFIF_GetINT16(c);                     // 71
    out->iValue55 = SERBUFIF_GetINT16(c);                     // 73
    out->iValue57 = SERBUFIF_GetINT16(c);                     // 75
    out->iValue64 = SERBUFIF_GetINT32(c);                     // 77
    out->iValue68 = SERBUFIF_GetINT32(c);                     // 81
    SERBUFIF_Destroy(c);
    // Set only after a full decode, so a record from a rejected frame keeps size 0 along with its
    // other zeros.
    out->iSize = (int32_t)sizeof(StatusMessage);
    out->iGaugeType = RXMSGHANDLER_FMD_GAUGE_TYPE;
    return FMD_ERR__SUCCESS;
}

// Combines three sources: the frame itself, the caller's unit setting and the last STATUS. The
// output is zeroed before the frame is checked, so a failed decode leaves no values from an
// earlier cycle in it.
int RXMSGHANDLER_DecodeResults(const uint8_t *frame, uint16_t length, const StatusMessage *lastStatus,
                               int displayUnits, FMDCycleResult *out)
{
    if (!out)
        return FMD_ERR__NULL_POINTER;
    memset(out, 0, sizeof *out);
    SerBufCursor *c = openPayload(frame, length, FMD_RESULTS_LENGTH);
    if (!c)
        return FMD_ERR__DATA;
    out->iFloodedPosition = SERBUFIF_GetINT32(c);             // 7
    out->iMemberSize = SERBUFIF_GetINT32(c);                  // 11
    out->iValue12 = SERBUFIF_GetINT32(c);                     // 15
    uint16_t flags = (uint16_t)SERBUFIF_GetINT16(c);          // 19
    out->iValue23 = SERBUFIF_GetINT16(c);                     // 21
    out->iCycleNumber = SERBUFIF_GetINT16(c);                 // 23
    out->iGain = SERBUFIF_GetINT16(c);                        // 25
    out->iValue29 = SERBUFIF_GetINT16(c);                     // 27
    out->iValue31 = SERBUFIF_GetINT16(c);                     // 29
    out->iValue33 = SERBUFIF_GetINT32(c);                     // 31
    // One byte per sample; the 640 samples from offset 35 end at 674.
    for (int i = 0; i < FMD_ASCAN_SAMPLES; i++)               // 35..674
        out->aucAScan[i] = (uint8_t)SERBUFIF_GetINT8(c);
    SERBUFIF_Destroy(c);
    // Keeps the six low wire flags and moves them up one place, to bits 1 to 6: 0x0005 becomes
    // 0x0A, and 0x00C1 becomes 0x02 because bits 6 and 7 are dropped. The inch flag comes from
    // displayUnits, not from the frame.
    uint32_t status = ((uint32_t)flags & 0x3Fu) << 1;
    if (displayUnits != 0)
        status |= CYCLE_STATUS__INCH;
    out->uiCycleStatus = status;
    out->iSize = (int32_t)sizeof(FMDCycleResult);
    // These three values are not read from the results frame, so they describe the unit as of its
    // latest STATUS. With a null lastStatus they stay 0.
    if (lastStatus) {
        out->iLevelIndex = lastStatus->iLevelIndex;
        out->iFMDModeSettingA = lastStatus->iFMDModeSettingA;
        out->ucTxMode = lastStatus->ucTxMode;
    }
    return FMD_ERR__SUCCESS;
}

// Decodes in wire order like the STATUS decoder, then adds the time of decoding, since no time is
// taken from the frame.
int RXMSGHANDLER_DecodeSystemTestResults(const uint8_t *frame, uint16_t length,
                                         SystemTestResultsMessage *out)
{
    if (!out)
        return FMD_ERR__NULL_POINTER;
    memset(out, 0, sizeof *out);
    SerBufCursor *c = openPayload(frame, length, SYSTEMTEST_RESULTS_LENGTH);
    if (!c)
        return FMD_ERR__DATA;
    out->iSerialNumber = SERBUFIF_GetINT32(c);                // 7
    out->iResultCode = SERBUFIF_GetINT8(c);                   // 11
    out->iValue52 = SERBUFIF_GetINT32(c);                     // 12
    out->iPotDiameter = SERBUFIF_GetINT32(c);                 // 16
    out->iGain = SERBUFIF_GetINT16(c);                        // 20
    out->iValueA = SERBUFIF_GetINT16(c);                      // 22
    out->iValueB = SERBUFIF_GetINT32(c);                      // 24
    out->iSignal = SERBUFIF_GetINT16(c);                      // 28
    out->iNoise = SERBUFIF_GetINT16(c);                       // 30
    out->iRingdown = SERBUFIF_GetINT32(c);                    // 32
    for (int i = 0; i < 5; i++)                               // 36..55
        out->aiValues[i] = SERBUFIF_GetINT32(c);
    out->iAScanRange = SERBUFIF_GetINT32(c);                  // 56
    for (int i = 0; i < FMD_ASCAN_SAMPLES; i++)               // 60..699
        out->aucAScan[i] = (uint8_t)SERBUFIF_GetINT8(c);
    SERBUFIF_Destroy(c);
    out->iSize = (int32_t)sizeof(SystemTestResultsMessage);

    // This computer's clock, read once, so that iTime and the broken-down local time describe the
    // same second.
    time_t now = time(nullptr);
    struct tm local;
    RXMSGHANDLER_LocalTime(now, &local);
    out->iTime = (int32_t)(int64_t)now;
    out->sLocalTime.iSec = local.tm_sec;
    out->sLocalTime.iMin = local.tm_min;
    out->sLocalTime.iHour = local.tm_hour;
    out->sLocalTime.iMDay = local.tm_mday;
    // Copied with the C library's conventions: months count from 0 and years from 1900, so March
    // 2024 is stored as 2 and 124.
    out->sLocalTime.iMon = local.tm_mon;
    out->sLocalTime.iYear = local.tm_year;
    out->sLocalTime.iWDay = local.tm_wday;
    out->sLocalTime.iYDay = local.tm_yday;
    out->sLocalTime.iIsDst = local.tm_isdst;
    return FMD_ERR__SUCCESS;
}

int RXMSGHANDLER_DecodeSystemTestStatus(const uint8_t *frame, uint16_t length,
                                        SystemTestStatusMessage *out)
{
    if (!out)
        return FMD_ERR__NULL_POINTER;
    memset(out, 0, sizeof *out);
    SerBufCursor *c = openPayload(frame, length, SYSTEMTEST_STATUS_LENGTH);
    if (!c)
        return FMD_ERR__DATA;
    out->iValue44 = SERBUFIF_GetINT32(c);                     // 7
    out->iValue48 = SERBUFIF_GetINT16(c);                     // 11
    out->iValue50 = SERBUFIF_GetINT16(c);                     // 13
    out->iValue52 = SERBUFIF_GetINT8(c);                      // 15
    out->iValue54 = SERBUFIF_GetINT32(c);                     // 16
    out->iSignalLevel = SERBUFIF_GetINT16(c);                 // 20
    out->iStatusBits = SERBUFIF_GetINT32(c);                  // 22
    SERBUFIF_Destroy(c);
    // Holds the length of the frame, not the size of the struct as iSize does in the other
    // records.
    out->iLength = SYSTEMTEST_STATUS_LENGTH;
    return FMD_ERR__SUCCESS;
}

int RXMSGHANDLER_DecodeParamsFMD(const uint8_t *frame, uint16_t length, ParamsFMDRecord *out)
{
    if (!out)
        return FMD_ERR__NULL_POINTER;
    memset(out, 0, sizeof *out);
    SerBufCursor *c = openPayload(frame, length, PARAMS_FMD_LENGTH);
    if (!c)
        return FMD_ERR__DATA;
    // Consecutive 16-bit words without gaps: word 0 is at offset 7, word 3 at 13.
    for (int k = 0; k < PARAMS_FMD_WORDS; k++)                // 7 + 2k
        out->aiWords[k] = SERBUFIF_GetINT16(c);
    SERBUFIF_Destroy(c);
    return FMD_ERR__SUCCESS;
}

// A plain copy without a lock, so it belongs on the receive-handler thread, where no STATUS can be
// stored halfway through it. Before the first STATUS the copy is all zeros.
void RXMSGHANDLER_GetLastStatus(StatusMessage *out)
{
    if (out)
        *out = sLastStatus;
}

// Results decoded after this and before the next STATUS carry 0 for the level index, mode setting
// and transmit mode.
void RXMSGHANDLER_ResetLastStatus(void)
{
    memset(&sLastStatus, 0, sizeof sLastStatus);
}

// Called by the receive queue's callback, which frees the frame as soon as this returns, so no
// record may keep a pointer into it. Frames that cannot be used are dropped without an error to
// the caller.
void RXMSGHANDLER_ProcessRxMessage(const RxQueueItem *item)
{
    if (!item || !item->pucFrame || item->uiLength < FRAME_HEADER_LENGTH)
        return;
    const uint8_t *frame = item->pucFrame;
    uint16_t code = FRAME_GetUINT16(frame, FRAME_OFFSET_COMMAND);
    UTIL_DebugPrintf("RXMSGHANDLER_ProcessRxMessage Cmd %04X.\r\n", code);

    uint16_t fixedLength;
    // The first switch only selects the expected length, so one size check and one log line serve
    // all five commands. A new command needs a case here as well as in the second switch.
    switch (code) {
    case STATUS: fixedLength = STATUS_LENGTH; break;
    case FMD_RESULTS: fixedLength = FMD_RESULTS_LENGTH; break;
    case SYSTEMTEST_RESULTS: fixedLength = SYSTEMTEST_RESULTS_LENGTH; break;
    case SYSTEMTEST_STATUS: fixedLength = SYSTEMTEST_STATUS_LENGTH; break;
    case PARAMS_FMD: fixedLength = PARAMS_FMD_LENGTH; break;
    default: return; // 0x0304 and unknown codes
    }
    uint16_t received = frameLength(frame);
    // The header's length field and the number of bytes received must both match; the log line
    // shows only the header's value.
    if (received != fixedLength || item->uiLength != fixedLength) {
        UTIL_DebugPrintf("RXMSGHANDLER_ProcessRxMessage Msg Size Error (%d? %d) Cmd %04X.\r\n", received,
                         fixedLength, code);
        return;
    }

    switch (code) {
    case STATUS: {
        StatusMessage record;
        if (RXMSGHANDLER_DecodeStatus(frame, item->uiLength, &record) == FMD_ERR__SUCCESS) {
            RXMSGQUEUES_WriteStatusMessage(&record);
            // Stored only after a good decode, so a bad STATUS leaves the previous one in use for
            // the results that follow.
            sLastStatus = record;
        }
        break;
    }
    case FMD_RESULTS: {
        FMDCycleResult record;
        // The unit setting is read for each frame as it is decoded, so a change applies to later
        // results and not to records already written.
        if (RXMSGHANDLER_DecodeResults(frame, item->uiLength, &sLastStatus, APPSETTINGS_GetUnitsInch(),
                                       &record) == FMD_ERR__SUCCESS)
            RXMSGQUEUES_WriteResultsMessage(&record);
        break;
    }
    case SYSTEMTEST_RESULTS: {
        SystemTestResultsMessage record;
        if (RXMSGHANDLER_DecodeSystemTestResults(frame, item->uiLength, &record) == FMD_ERR__SUCCESS)
            RXMSGQUEUES_WriteSystemTestResultsMessage(&record);
        break;
    }
    case SYSTEMTEST_STATUS: {
        SystemTestStatusMessage record;
        if (RXMSGHANDLER_DecodeSystemTestStatus(frame, item->uiLength, &record) == FMD_ERR__SUCCESS)
            RXMSGQUEUES_WriteSystemTestStatusMessage(&record);
        break;
    }
    case PARAMS_FMD: {
        ParamsFMDRecord record;
        if (RXMSGHANDLER_DecodeParamsFMD(frame, item->uiLength, &record) == FMD_ERR__SUCCESS)
            RXMSGQUEUES_WriteParamsFMD(&record);
        break;
    }
    }
}
