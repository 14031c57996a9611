// Port auto-detection: a modal dialog that probes COM3 to COM99, one port
// at a time, for the subsea unit's periodic STATUS frame, and keeps what it
// found for the getters after the dialog has gone. Runs on the main thread
// before any connection exists and opens and closes the ports itself; it
// closes only ports it opened, and passes over ports that do not exist and
// ports this program already holds open (the results output port).
//
// Each port is opened, listened to for 2 s and closed; a STATUS frame whose
// header and CRC are right makes it the unit's port, the RS-232/RS-485
// mismatch pattern makes it the unit's port with a switch problem (the
// switch check dialog follows). The operator can end the scan with the
// dialog's Stop button or its close box.
#ifndef ORVFMD_AUTODETECTGAUGE_H
#define ORVFMD_AUTODETECTGAUGE_H

// The kinds of unit the link knows by name; only this system's is ever
// detected, connected and decoded.
enum GaugeType {
    GAUGE_TYPE__NONE = 0,
    GAUGE_TYPE__SERIES_A_DIVER = 1,
    GAUGE_TYPE__VEHICLE_MX = 2,
    GAUGE_TYPE__VEHICLE_8X = 3,
    GAUGE_TYPE__VEHICLE_FX = 4,
    GAUGE_TYPE__SERIES_E_SAFE = 5,
    GAUGE_TYPE__SERIES_E_SIX = 6,
    GAUGE_TYPE__SUBMERSIBLE = 7,
    GAUGE_TYPE__VEHICLE = 8,
    GAUGE_TYPE__SERIES_B_DIVER = 9,
    GAUGE_TYPE__SERIES_E_FOUR = 10,
    GAUGE_TYPE__FMD_SYSTEM = 11,
    GAUGE_TYPE__COUNT = 12
};

#define AUTODETECT_FIRST_PORT 3
#define AUTODETECT_LAST_PORT 99
#define AUTODETECT_BAUD_RATE 115200
#define AUTODETECT_LISTEN_S 2.0       // listening time per port
#define AUTODETECT_RESULT_PAUSE_S 1.0 // the found unit's line stays readable this long

// Gauge names as the scan log shows them; "" outside the table.
const char *AUTODETECT_GaugeName(int gaugeType);

// Runs the dialog: scans until the unit is found, the ports are exhausted
// or the operator ends it; when nothing was found it waits for the operator
// to close it. Returns 0. A dialog that cannot be shown leaves the results
// of the previous run.
int AutoDetectGauge(void);

// Results of the last run.
int AutoDetectGauge_GetGaugeType(void);       // GAUGE_TYPE__FMD_SYSTEM or GAUGE_TYPE__NONE
int AutoDetectGauge_GetComPort(void);         // the unit's port, 100 after a full scan without result
int AutoDetectGauge_GetBaudRate(void);        // 115200
int AutoDetectGauge_GetConnectionError(void); // 1: heard in the RS-232/RS-485 mismatch pattern

// The dialog's panel while it is up, else 0 (for tests and diagnostics).
int AutoDetectGauge_GetPanelHandle(void);

// Panel callback: the close box ends the dialog's current wait. Returns 0.
int cbAutoDetectPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: a commit of Close or Stop ends the current wait. Returns 0.
int cbAutoDetectPanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);

#endif
