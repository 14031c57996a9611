/*
 * Builds the command frames for the unit and passes them to the transmit queue. Each sending
 * function allocates a frame of the command's fixed length, lets the matching builder fill it, and
 * gives it to queueFrame, after which the frame no longer belongs to the sender. The builders work
 * in a fixed order: header, payload, then CRC. The two mode commands take most of their payload
 * from the global application settings as they stand at the time of the call.
 */
#include "link/SendToGauge.h"

#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"
#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

// Clears the whole frame first, so it must run before any payload is written, and the buffer must
// hold at least length bytes. Payload bytes that a builder leaves alone go out as zero, such as 13
// to 16 and 40 to 49 in SENDTOGAUGE_BuildSetModeFMD.
static void putHeader(uint8_t *frame, uint16_t code, uint16_t length)
{
    memset(frame, 0, length);
    frame[FRAME_OFFSET_START] = FRAME_START_BYTE;
    frame[1] = FRAME_SYNC_BYTE;
    frame[2] = FRAME_SYNC_BYTE;
    FRAME_PutUINT16(frame, FRAME_OFFSET_COMMAND, code);
    FRAME_PutUINT16(frame, FRAME_OFFSET_LENGTH, length);
}

// Covers everything before the CRC field, header included, so it has to be the last step: a byte
// changed afterwards would no longer match the checksum.
static void putCrc(uint8_t *frame, uint16_t length)
{
    uint16_t crc = CRC_ComputeCRC16Checksum(frame, (uint16_t)(length - FRAME_CRC_LENGTH));
    FRAME_PutUINT16(frame, length - FRAME_CRC_LENGTH, crc);
}

void SENDTOGAUGE_BuildSetModeFMD(uint8_t *frame, int mode, uint8_t start, int16_t gainA, int16_t gainB,
                                 const struct tm *local)
{
    const AppSettingsRecord *s = &gAppSettings;
    putHeader(frame, SET_MODE_FMD, SET_MODE_FMD_LENGTH);
    frame[7] = start;
    frame[8] = (uint8_t)(mode & 0xFF);
    FRAME_PutINT32(frame, 9, s->iMemberDiameter);
    FRAME_PutUINT16(frame, 17, (uint16_t)gainA);
    FRAME_PutUINT16(frame, 19, (uint16_t)(s->iLevelIndex & 0xFFFF));
    frame[21] = (uint8_t)(s->iTransmitMode & 0xFF);
    FRAME_PutINT32(frame, 22, s->iFMDModeSettingA);
    FRAME_PutUINT16(frame, 26, (uint16_t)(s->iFMDModeSettingB & 0xFFFF));
    FRAME_PutINT32(frame, 28, s->iSoundVelocity);
    // A gainB of -3 goes out as 0xFFFFFFFD, while gainA above keeps its 16 bits.
    FRAME_PutINT32(frame, 32, (int32_t)gainB); // sign-extended
    FRAME_PutINT32(frame, 36, s->iFMDModeSettingC);
    // Without a time, bytes 50 to 55 stay zero.
    if (local) {
        frame[50] = (uint8_t)local->tm_hour;
        frame[51] = (uint8_t)local->tm_min;
        frame[52] = (uint8_t)local->tm_sec;
        // tm_year counts from 1900 and the frame carries years since 2000: for 2024, 124 + 1900 -
        // 2000 gives 24.
        frame[53] = (uint8_t)(local->tm_year + 1900 - 2000);
        frame[54] = (uint8_t)local->tm_mon;
        // Sent as struct tm holds it, 0 for January, whereas the day of the month starts at 1.
        frame[55] = (uint8_t)local->tm_mday;
    }
    putCrc(frame, SET_MODE_FMD_LENGTH);
}

void SENDTOGAUGE_BuildSetModeSystemTest(uint8_t *frame, int mode, uint8_t start)
{
    const AppSettingsRecord *s = &gAppSettings;
    putHeader(frame, SET_MODE_SYSTEMTEST, SET_MODE_SYSTEMTEST_LENGTH);
    frame[7] = start;
    frame[8] = (uint8_t)(mode & 0xFF);
    // The frame carries the pot diameter plus 20, so a setting of 50 is sent as 70; the unsigned
    // sum wraps instead of overflowing.
    FRAME_PutINT32(frame, 9, (int32_t)((uint32_t)s->SystemTest.iTestPotDiameter + 20u));
    FRAME_PutUINT16(frame, 13, (uint16_t)(s->SystemTest.iSystemTestGain & 0xFFFF));
    FRAME_PutUINT16(frame, 15, (uint16_t)(s->iLevelIndex & 0xFFFF));
    frame[17] = (uint8_t)(s->iTransmitMode & 0xFF);
    FRAME_PutINT32(frame, 18, s->iFMDModeSettingA);
    FRAME_PutINT32(frame, 26, s->iSoundVelocity);
    FRAME_PutUINT16(frame, 30, (uint16_t)(s->SystemTest.iSystemTestSettingA & 0xFFFF));
    FRAME_PutUINT16(frame, 32, (uint16_t)(s->SystemTest.iSystemTestSettingB & 0xFFFF));
    // Wraps like the unit's own 32-bit arithmetic rather than overflowing.
    FRAME_PutINT32(frame, 34, (int32_t)((uint32_t)s->SystemTest.iSystemTestSettingC * 1000u));
    putCrc(frame, SET_MODE_SYSTEMTEST_LENGTH);
}

void SENDTOGAUGE_BuildSetParamsFMD(uint8_t *frame, const ParamsFMDRecord *params)
{
    putHeader(frame, SET_PARAMS_FMD, SET_PARAMS_FMD_LENGTH);
    // Only the settable words are sent, word 0 at byte 7 up to word 11 at byte 29. Each is copied
    // to a local first because the record is packed.
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++) {
        int16_t word = params->aiWords[k];
        FRAME_PutUINT16(frame, 7 + 2 * k, (uint16_t)word);
    }
    putCrc(frame, SET_PARAMS_FMD_LENGTH);
}

void SENDTOGAUGE_BuildGetParamsFMD(uint8_t *frame)
{
    putHeader(frame, GET_PARAMS_FMD, GET_PARAMS_FMD_LENGTH);
    putCrc(frame, GET_PARAMS_FMD_LENGTH);
}

// Hands the frame to the transmit queue, which then owns it; frees it here
// when the queue will not take it.
static int queueFrame(uint8_t *frame, uint16_t length, int replyExpected)
{
    if (CONNECTION_TXQueue_WriteMessage(frame, length, replyExpected) != FMD_ERR__SUCCESS) {
        free(frame);
        return FMD_ERR__QUEUE_FULL;
    }
    return FMD_ERR__SUCCESS;
}

int SENDTOGAUGE_SetModeFMD(int mode, uint8_t start)
{
    UTIL_DebugPrintf("SENDTOGAUGE_SetModeFMD %d\r\n", mode);
    int replyExpected;
    FMDGainTableEntry gains;
    // Only test mode looks up gains; in the other modes both gain fields are sent as zero.
    memset(&gains, 0, sizeof gains);
    if (mode == FMD_MODE__PPS_CALIBRATION) {
        replyExpected = 0;
    } else if (mode >= 1 && mode <= 3) {
        replyExpected = 1;
    } else if (mode == FMD_MODE__TEST) {
        // A member diameter without gain values cancels the command. This and the other early
        // returns come before the allocation, so there is no frame to free.
        if (APPSETTINGS_GetGainValuesForMemberDiameter(gAppSettings.iMemberDiameter, &gains) != 0)
            return FMD_ERR__CANCELLED;
        // In test mode a reply is expected only when start is nonzero.
        replyExpected = start != 0;
    } else {
        return FMD_ERR__COMMAND;
    }

    uint8_t *frame = (uint8_t *)malloc(SET_MODE_FMD_LENGTH);
    if (!frame)
        return FMD_ERR__DMA;
    time_t now = time(nullptr);
    struct tm local;
    RXMSGHANDLER_LocalTime(now, &local);
    int16_t gainA = gains.iGainA;
    int16_t gainB = gains.iGainB;
    SENDTOGAUGE_BuildSetModeFMD(frame, mode, start, gainA, gainB, &local);
    // From here on the frame must not be touched: either the transmit queue owns it or it has been
    // freed.
    int rc = queueFrame(frame, SET_MODE_FMD_LENGTH, replyExpected);
    if (rc != FMD_ERR__SUCCESS)
        LogPrintf("SENDTOGAUGE_SetModeFMD :: WrMsgfailed");
    return rc;
}

int SENDTOGAUGE_SetModeSystemTest(int mode, uint8_t start)
{
    UTIL_DebugPrintf("SENDTOGAUGE_SetModeSystemTest :: Mode=%d, Start=%d\r\n", mode, start);
    uint8_t *frame = (uint8_t *)malloc(SET_MODE_SYSTEMTEST_LENGTH);
    if (!frame)
        return FMD_ERR__DMA;
    SENDTOGAUGE_BuildSetModeSystemTest(frame, mode, start);
    // Any mode other than off expects a reply; unlike in SENDTOGAUGE_SetModeFMD, start has no part
    // in this.
    return queueFrame(frame, SET_MODE_SYSTEMTEST_LENGTH, mode != SYSTEMTEST_MODE__OFF);
}

int SENDTOGAUGE_SetParamsFMD(const ParamsFMDRecord *params)
{
    UTIL_DebugPrintf("SENDTOGAUGE_SetParamsFMD\r\n");
    if (!params)
        return FMD_ERR__NULL_POINTER;
    uint8_t *frame = (uint8_t *)malloc(SET_PARAMS_FMD_LENGTH);
    if (!frame)
        return FMD_ERR__DMA;
    SENDTOGAUGE_BuildSetParamsFMD(frame, params);
    return queueFrame(frame, SET_PARAMS_FMD_LENGTH, 0);
}

int SENDTOGAUGE_GetParamsFMD(void)
{
    UTIL_DebugPrintf("SENDTOGAUGE_GetParamsFMD\r\n");
    uint8_t *frame = (uint8_t *)malloc(GET_PARAMS_FMD_LENGTH);
    if (!frame)
        return FMD_ERR__DMA;
    SENDTOGAUGE_BuildGetParamsFMD(frame);
    // Queued as expecting no reply, so success means only that the transmit queue accepted the
    // request, not that parameters have arrived.
    return queueFrame(frame, GET_PARAMS_FMD_LENGTH, 0);
}
