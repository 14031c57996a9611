// Texts shared by several modules, the shared enumerations that index them,
// and the program-wide status codes. Each table is indexed by the value it
// names; TEXT_Lookup gives a bounded read for indexes that come from a file,
// the wire or a record.
#ifndef ORVFMD_TEXTSTRINGS_H
#define ORVFMD_TEXTSTRINGS_H

#include <stddef.h>

// Program-wide status codes: 0 success, otherwise a positive code.
enum FMDErrorCode {
    FMD_ERR__SUCCESS = 0,
    FMD_ERR__CANCELLED = 1,
    FMD_ERR__DMA = 2,
    FMD_ERR__NULL_POINTER = 3,
    FMD_ERR__DATA = 4,
    FMD_ERR__RX_QUEUE = 5,
    FMD_ERR__COM_PORT = 6,
    FMD_ERR__SERIAL_THREAD = 7,
    FMD_ERR__GAUGE_TYPE = 8,
    FMD_ERR__QUEUE_FULL = 9,
    FMD_ERR__QUEUE_EMPTY = 10,
    FMD_ERR__QUEUE = 11,
    FMD_ERR__NO_RX_COMMAND = 12,
    FMD_ERR__COMMAND = 13,
    FMD_ERR__COMMS_MODE = 14,
    FMD_ERR__LIST_EMPTY = 15,
    FMD_ERR__LIST = 16,
    FMD_ERR__SURVEY_VERSION = 17,
    FMD_ERR__SURVEY_SIZE = 18,
    FMD_ERR__SURVEY_IS_EMPTY = 19,
    FMD_ERR__SURVEY_FILE = 20,
    FMD_ERR__RECORD_SIZE = 21,
    FMD_ERR__FILE_READ = 22,
    FMD_ERR__FILE_WRITE = 23,
    FMD_ERR__FILE_OPEN = 24,
    FMD_ERR__FILE_SEEK = 25,
    FMD_ERR__ACTIVEX = 26,
    FMD_ERR__COUNT = 27
};

enum SurfaceCondition {
    SURFACE_CONDITION__NONE = 0,
    SURFACE_CONDITION__GOOD = 1,
    SURFACE_CONDITION__LIGHT = 2,
    SURFACE_CONDITION__MODERATE = 3,
    SURFACE_CONDITION__HEAVY = 4,
    SURFACE_CONDITION__COUNT = 5
};

// SurfacePreparation is a uint16 bit set.
enum SurfacePreparation {
    SURFACE_PREP__NONE = 0x0,
    SURFACE_PREP__HAMMERING = 0x1,
    SURFACE_PREP__FILING = 0x2,
    SURFACE_PREP__GRINDING = 0x4
};

enum MemberType {
    MEMBER_TYPE__HORIZONTAL = 0,
    MEMBER_TYPE__VERTICAL = 1,
    MEMBER_TYPE__DIAGONAL = 2,
    MEMBER_TYPE__HORIZ_DIAGONAL = 3,
    MEMBER_TYPE__VERT_DIAGONAL = 4,
    MEMBER_TYPE__COUNT = 5
};

enum GainMode {
    GAIN_MODE__NORMAL = 0,
    GAIN_MODE__MID = 1,
    GAIN_MODE__HIGH = 2,
    GAIN_MODE__COUNT = 3
};

#define TEXT_FMD_TEST_RESULT_COUNT 8
#define TEXT_SYSTEM_TEST_RESULT_COUNT 3
#define TEXT_SYSTEM_TEST_FAILURE_REASON_COUNT 11
#define TEXT_SURFACE_PREPERATION_COUNT 4
#define TEXT_RESULT_TEXTBOX_COUNT 6
#define TEXT_SYSTEM_STATUS_COUNT 7
#define TEXT_COMMS_STATUS_COUNT 5
#define TEXT_START_TEST_COUNT 5
#define TEXT_PPSC_COUNT 2
#define TEXT_SYSTEM_TEST_MESSAGES_COUNT 2
#define TEXT_SYSTEM_TEST_START_INFO_COUNT 1
#define TEXT_MENU_TEST_COUNT 2
#define TEXT_MENU_CONFIG_COUNT 12

extern const char *const apcTEXT_SurfaceCondition[SURFACE_CONDITION__COUNT];
extern const char *const apcTEXT_SurfaceConditionShort[SURFACE_CONDITION__COUNT];
extern const char *const apcTEXT_SurfacePreperation[TEXT_SURFACE_PREPERATION_COUNT];
extern const char *const apcTEXT_MemberType[MEMBER_TYPE__COUNT];
extern const char *const apcTEXT_MemberTypeShort[MEMBER_TYPE__COUNT];
extern const char *const apcTEXT_FMDTestResult[TEXT_FMD_TEST_RESULT_COUNT];
extern const char *const apcTEXT_FMDTestResultShort[TEXT_FMD_TEST_RESULT_COUNT];
extern const char *const apcTEXT_ResultTextbox[TEXT_RESULT_TEXTBOX_COUNT];
extern const char *const apcTEXT_GainMode[GAIN_MODE__COUNT];
extern const char *const apcTEXT_SystemStatusMessages[TEXT_SYSTEM_STATUS_COUNT];
extern const char *const apcTEXT_CommsStatusMessages[TEXT_COMMS_STATUS_COUNT];
extern const char *const apcTEXT_StartTestMessages[TEXT_START_TEST_COUNT];
extern const char *const apcTEXT_PPSCMessages[TEXT_PPSC_COUNT];
extern const char *const apcTEXT_SystemTestMessages[TEXT_SYSTEM_TEST_MESSAGES_COUNT];
extern const char *const apcTEXT_SystemTestResult[TEXT_SYSTEM_TEST_RESULT_COUNT];
extern const char *const apcTEXT_SystemTestFailureReason[TEXT_SYSTEM_TEST_FAILURE_REASON_COUNT];
extern const char *const apcTEXT_SystemTestStartInfo[TEXT_SYSTEM_TEST_START_INFO_COUNT];
extern const char *const apcTEXT_MenuTestMessages[TEXT_MENU_TEST_COUNT];
extern const char *const apcTEXT_MenuConfigMessages[TEXT_MENU_CONFIG_COUNT];
extern const char *const apcTEXT_ErrorMessages[FMD_ERR__COUNT];

extern const char *const pcTEXT_CommsSendToSubseaError;
extern const char *const gacTEXT_Instructions;

// "OrvFMD": the title of the program's message pop-ups.
const char *TEXT_GetAppName(void);

// Entry index of table (count entries); an index outside it gives fallback.
const char *TEXT_Lookup(const char *const *table, size_t count, long index, const char *fallback);
#define TEXT_LOOKUP(table, index) \
    TEXT_Lookup((table), sizeof(table) / sizeof((table)[0]), (long)(index), "")

// Text of a status code (absolute value, as the pop-ups show it); "" when none.
const char *TEXT_ErrorMessage(int code);

#endif
