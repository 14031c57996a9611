// The application state machine: drives the instrument through connection,
// the link check, probe position sensor calibration, the system test and
// FMD tests. Fed with numbered events by timers, menus, dialogs, the
// connection manager and the received-message queues, all on the main
// thread; owns gAppStatus, decides which command goes to the unit and when,
// arms the main window's watchdog and shows the pop-ups of this flow.
//
// APPLOGIC_EventUpdate is re-entered whenever a call of it waits in a nested
// event loop (a disconnect, the DIP-switch dialog, the Auto Save wait): each
// handler moves the state or clears the entry flag before it waits, so a
// nested call acts on the state as it then stands.
#ifndef ORVFMD_APPLOGIC_H
#define ORVFMD_APPLOGIC_H

#include <stddef.h>
#include <stdint.h>

#include "link/RxMessageHandler.h"

enum FMDSystemState {
    FMD_SYSTEM_STATE__RESET = 0,
    FMD_SYSTEM_STATE__WAITING_CONNECTION = 1,
    FMD_SYSTEM_STATE__CONNECTING = 2,
    FMD_SYSTEM_STATE__CHECKING_CONNECTION = 3,
    FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS = 4,
    FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING = 5,
    FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING = 6,
    FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED = 7,
    FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING = 8,
    FMD_SYSTEM_STATE__SYSTEMTEST_TESTING = 9,
    FMD_SYSTEM_STATE__SYSTEMTEST_FAILED = 10,
    FMD_SYSTEM_STATE__FMDTEST_READY = 11,
    FMD_SYSTEM_STATE__FMDTEST_TESTING = 12
};

// Events, with the record each one carries (null for the others).
enum AppLogicEvent {
    APPLOGIC_EVENT__IDLE_UPDATE = 1,
    APPLOGIC_EVENT__DISCONNECTED = 2,
    APPLOGIC_EVENT__CONNECT = 3,
    APPLOGIC_EVENT__DISCONNECT = 4,
    APPLOGIC_EVENT__COMMS_PORT_OPENED = 5,
    APPLOGIC_EVENT__COMMS_LINK_ERROR = 6,
    APPLOGIC_EVENT__COMMS_NO_DATA = 7,
    APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1 = 8,
    APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2 = 9,
    APPLOGIC_EVENT__ABORT_SYSTEMTEST = 10,
    APPLOGIC_EVENT__START_PPS_CALIBRATION = 11,
    APPLOGIC_EVENT__START_FMDTEST = 12,
    APPLOGIC_EVENT__FMDTEST_TIMEOUT = 13,      // watchdog tick: the time-out of every state
    APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS = 14, // SystemTestStatusMessage
    APPLOGIC_EVENT__RX_STATUS = 15,            // StatusMessage
    APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS = 16, // SystemTestResultsMessage
    APPLOGIC_EVENT__RX_FMDTEST_RESULTS = 17     // FMDCycleResult
};

enum AppStatusFlags {
    APP_FLAG__LINK_VERIFIED = 0x01,
    APP_FLAG__STATUS_SEEN = 0x02,
    APP_FLAG__MEMBER_DETAILS_SET = 0x04,
    APP_FLAG__SHOWING_LOGGED_TEST = 0x08,
    APP_FLAG__STALE_WARNING_SHOWN = 0x10, // the 24-hour pop-up was shown since the last clear
    APP_FLAG__REPEAT_REQUESTED = 0x20     // an FMD test ended by its final cycle or by time-out
};

#pragma pack(push, 1)
struct AppStatusRecord {
    StatusMessage sStatus;        // 0: the last STATUS received
    int32_t iCalibrationCountdown; // 72: STATUS messages to let pass before judging
    uint32_t uiCompletedTests;    // 76: tests ended by a final cycle since Start
    int32_t iStatusMessageCount;  // 80: STATUS messages since connecting began
    uint32_t uiFlags;             // 84: AppStatusFlags
};
#pragma pack(pop)

static_assert(sizeof(AppStatusRecord) == 88, "AppStatusRecord is 88 bytes");
static_assert(offsetof(AppStatusRecord, iCalibrationCountdown) == 72, "countdown at 72");
static_assert(offsetof(AppStatusRecord, uiCompletedTests) == 76, "completed tests at 76");
static_assert(offsetof(AppStatusRecord, iStatusMessageCount) == 80, "STATUS count at 80");
static_assert(offsetof(AppStatusRecord, uiFlags) == 84, "flags at 84");

extern AppStatusRecord gAppStatus;

// State 0 with the entry flag clear; the idle timer started at 1.0 s.
void APPLOGIC_Initialise(void);

// One step of the state machine for an event (AppLogicEvent) and the record
// it carries, or null. The record is read during the call only. Returns 0.
int APPLOGIC_EventUpdate(int event, const void *record);

// Queues the probe position sensor calibration command; its status.
int APPLOGIC_StartProbeCalibrationMode(void);

// The current FMDSystemState.
int APPLOGIC_GetSystemState(void);

#endif
