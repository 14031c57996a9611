// Results output: one text line per completed FMD test on a second serial
// port. ResultsOutputSettings lives inside the settings record and is stored
// with it in appdata.dat: 79 bytes, packed, little-endian.
#ifndef ORVFMD_RESULTSOUTPUT_H
#define ORVFMD_RESULTSOUTPUT_H

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)

// A field switch is on when non-zero.
struct ResultsOutputSettings {
    int32_t iEnabled;                // 0
    int32_t iComPort;                // 4
    int32_t iBaudRate;               // 8
    int32_t iCTSHandshake;           // 12
    char cStartChar;                 // 16: 0 means none
    char cSeparator;                 // 17: sent after each field
    char cTerminator;                // 18: ends every line
    int32_t iRecordSize;             // 19: bytes of one queued line, closing zero included
    int32_t iQueueLength;            // 23: lines the queue holds
    int32_t iDateTimeSwitch;         // 27
    int32_t iLocationSwitch;         // 31
    int32_t iIDSwitch;               // 35
    int32_t iMemberSizeSwitch;       // 39
    int32_t iMemberTypeSwitch;       // 43
    int32_t iPositionSwitch;         // 47
    int32_t iResultSwitch;           // 51
    int32_t iFloodedPositionSwitch;  // 55
    int32_t iSurfacePrepSwitch;      // 59
    int32_t iSurfaceConditionSwitch; // 63
    int32_t iSerialNumberSwitch;     // 67
    int32_t iResetLine;              // 71: send the reset line after each result line
    int32_t iResetDelay;             // 75: seconds from a result line to its reset line
};

#pragma pack(pop)

static_assert(sizeof(ResultsOutputSettings) == 79, "ResultsOutputSettings is 79 bytes");
static_assert(offsetof(ResultsOutputSettings, cStartChar) == 16, "start character at 16");
static_assert(offsetof(ResultsOutputSettings, iRecordSize) == 19, "record size at 19");
static_assert(offsetof(ResultsOutputSettings, iDateTimeSwitch) == 27, "date switch at 27");
static_assert(offsetof(ResultsOutputSettings, iResetDelay) == 75, "reset delay at 75");

// Defaults (every field not named here is 0).
#define RESULTSOUTPUT_DEFAULT_COM_PORT 8
#define RESULTSOUTPUT_DEFAULT_BAUD_RATE 115200
#define RESULTSOUTPUT_DEFAULT_SEPARATOR 44   // ','
#define RESULTSOUTPUT_DEFAULT_TERMINATOR 10  // line feed
#define RESULTSOUTPUT_DEFAULT_RECORD_SIZE 255
#define RESULTSOUTPUT_DEFAULT_QUEUE_LENGTH 10
#define RESULTSOUTPUT_DEFAULT_DATE_TIME_SWITCH 3
#define RESULTSOUTPUT_DEFAULT_LOCATION_SWITCH 1
#define RESULTSOUTPUT_DEFAULT_ID_SWITCH 2
#define RESULTSOUTPUT_DEFAULT_MEMBER_SIZE_SWITCH 4
#define RESULTSOUTPUT_DEFAULT_MEMBER_TYPE_SWITCH 5
#define RESULTSOUTPUT_DEFAULT_RESULT_SWITCH 6
#define RESULTSOUTPUT_DEFAULT_FLOODED_POSITION_SWITCH 7
#define RESULTSOUTPUT_DEFAULT_RESET_LINE 1
#define RESULTSOUTPUT_DEFAULT_RESET_DELAY 5

#endif
