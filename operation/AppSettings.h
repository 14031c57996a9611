// Application settings: one program-wide record, gAppSettings, stored whole as
// appdata.dat in the per-user folder (2279 bytes, packed, little-endian,
// version 4). The module sets up the per-user folder at start-up, defaults the
// record, loads the file over the defaults when it is valid, and saves it by
// writing a temporary file in the same folder and renaming it into place.
//
// The record is written on the main thread only; other threads read it
// without locks (display units, connection settings, logo, units).
#ifndef ORVFMD_APPSETTINGS_H
#define ORVFMD_APPSETTINGS_H

#include <stddef.h>
#include <stdint.h>

#include "reports/ReportSetupPanel.h"
#include "reports/ResultsOutput.h"
#include "surveys/SurveyGrid.h"

#define APPSETTINGS_RECORD_SIZE 2279
#define APPSETTINGS_RECORD_VERSION 4
#define APPSETTINGS_GAIN_TABLE_MARKER 4500
#define APPSETTINGS_GAIN_TABLE_ENTRIES 20
#define APPSETTINGS_GAIN_TABLE_POINTS 9   // entries 0..8 are used by the lookup
#define APPSETTINGS_GAIN_LIMIT 70
#define APPSETTINGS_PATH_SIZE 260
#define APPSETTINGS_FOLDER_NAME "Orvane Q3-FMD"
#define APPSETTINGS_FILE_NAME "appdata.dat"

// Millimetres per inch as the program has always held it (single precision).
#define APPSETTINGS_MM_PER_INCH 25.4f
// A-scan range as a multiple of the member diameter (single precision).
#define APPSETTINGS_ASCAN_RANGE_FACTOR 1.3f

enum DisplayUnits {
    UNITS__MM = 0,
    UNITS__INCH = 1
};

// Bits of AppSettingsRecord.uiOptions.
enum AppSettingsOptions {
    APPSETTINGS_OPTION__TEST_AUTO_LOG = 0x1,
    APPSETTINGS_OPTION__TEST_AUTO_SAVE = 0x2
};

#pragma pack(push, 1)

// The stored connection to the subsea unit; all zero until a port is found or set.
struct SubseaConnectionSettings {
    int16_t iComPort;      // 0 (record 64)
    int32_t iBaudRate;     // 2 (record 66)
    int16_t iCTSHandshake; // 6 (record 70): written 0
    int32_t iGaugeType;    // 8 (record 72): GaugeType, 11 is this system, 0 none
};

struct SystemTestSetup {
    int32_t iTestPotDiameter;    // 0 (record 200): mm
    int32_t iMinimumSignalLevel; // 4 (record 204): threshold of the monitor
    int32_t iSystemTestGain;     // 8 (record 208): dB
    int32_t iSystemTestSettingA; // 12 (record 212)
    int32_t iSystemTestSettingB; // 16 (record 216)
    int32_t iSystemTestSettingC; // 20 (record 220): sent multiplied by 1000
    uint8_t abReserved[32];      // 24 (record 224)
};

struct FMDGainTableEntry {
    int16_t iGainA;          // dB
    int16_t iGainB;          // dB
    int32_t iMemberDiameter; // mm
};

// The lookup uses entries 0..8, diameters ascending; entries 9..19 are spare.
struct FMDGainTable {
    FMDGainTableEntry Entry[APPSETTINGS_GAIN_TABLE_ENTRIES];
};

struct AppSettingsRecord {
    int32_t iSize;                         // 0: 2279, stamped on save
    int32_t iVersion;                      // 4: 4, stamped on save
    int32_t iWindowWidth;                  // 8
    int32_t iWindowHeight;                 // 12
    int32_t iWindowLeft;                   // 16
    int32_t iWindowTop;                    // 20
    uint8_t abReserved24[40];              // 24
    SubseaConnectionSettings SubseaConnection; // 64
    int32_t iMemberType;                   // 76: MemberType
    int32_t iMemberDiameter;               // 80: mm
    uint8_t abReserved84[40];              // 84
    int32_t iDisplayUnits;                 // 124: DisplayUnits
    int32_t iTransmitMode;                 // 128
    int32_t iLevelIndex;                   // 132
    int32_t iFMDModeSettingA;              // 136
    int32_t iFMDModeSettingB;              // 140
    int32_t iGainMaximum;                  // 144: 0..70
    int32_t iRepeatCount;                  // 148: expert-mode automatic repeats
    int32_t iSoundVelocity;                // 152
    int32_t iFMDModeSettingC;              // 156
    int32_t iGainTableMarker;              // 160: the gain table is valid only at 4500
    uint8_t abReserved164[32];             // 164
    uint32_t uiOptions;                    // 196: AppSettingsOptions
    SystemTestSetup SystemTest;            // 200
    FMDGainTable GainTable;                // 256
    ResultsOutputSettings ResultsOutput;   // 416
    SurveyGridColumn aSurveyGridColumns[SURVEYGRID_COLUMN_COUNT]; // 495
    ReportSettings Report;                 // 1615
};

#pragma pack(pop)

static_assert(sizeof(SubseaConnectionSettings) == 12, "SubseaConnectionSettings is 12 bytes");
static_assert(offsetof(SubseaConnectionSettings, iBaudRate) == 2, "baud rate at 2");
static_assert(offsetof(SubseaConnectionSettings, iCTSHandshake) == 6, "handshake at 6");
static_assert(offsetof(SubseaConnectionSettings, iGaugeType) == 8, "gauge type at 8");
static_assert(sizeof(SystemTestSetup) == 56, "SystemTestSetup is 56 bytes");
static_assert(sizeof(FMDGainTableEntry) == 8, "FMDGainTableEntry is 8 bytes");
static_assert(sizeof(FMDGainTable) == 160, "FMDGainTable is 160 bytes");
static_assert(sizeof(AppSettingsRecord) == APPSETTINGS_RECORD_SIZE, "AppSettingsRecord is 2279 bytes");
static_assert(offsetof(AppSettingsRecord, iWindowWidth) == 8, "window width at 8");
static_assert(offsetof(AppSettingsRecord, iWindowTop) == 20, "window top at 20");
static_assert(offsetof(AppSettingsRecord, SubseaConnection) == 64, "connection at 64");
static_assert(offsetof(AppSettingsRecord, iMemberType) == 76, "member type at 76");
static_assert(offsetof(AppSettingsRecord, iMemberDiameter) == 80, "member diameter at 80");
static_assert(offsetof(AppSettingsRecord, iDisplayUnits) == 124, "display units at 124");
static_assert(offsetof(AppSettingsRecord, iSoundVelocity) == 152, "sound velocity at 152");
static_assert(offsetof(AppSettingsRecord, iGainTableMarker) == 160, "gain table marker at 160");
static_assert(offsetof(AppSettingsRecord, uiOptions) == 196, "options at 196");
static_assert(offsetof(AppSettingsRecord, SystemTest) == 200, "system test set-up at 200");
static_assert(offsetof(AppSettingsRecord, GainTable) == 256, "gain table at 256");
static_assert(offsetof(AppSettingsRecord, ResultsOutput) == 416, "results output at 416");
static_assert(offsetof(AppSettingsRecord, aSurveyGridColumns) == 495, "grid columns at 495");
static_assert(offsetof(AppSettingsRecord, Report) == 1615, "report settings at 1615");

extern AppSettingsRecord gAppSettings;

// Start-up: the per-user folder path, its creation, gAppStatus cleared.
void APPSETTINGS_Init(void);
// Per-user folder := local application data folder + separator + "Orvane Q3-FMD";
// stays empty when the folder is unknown.
void APPSETTINGS_InitLocalAppDataPath(void);
// Creates the per-user folder (with missing parents) and probes it with
// test.tmp. 0 when a file could be created there, 1 otherwise (also when the
// folder is unknown).
int APPSETTINGS_CheckAppDataFolderExists(void);
// The per-user folder, no trailing separator; "" while unknown.
const char *APPSETTINGS_GetLocalAppDataPath(void);
// Full path of a file in the per-user folder into out (size bytes). 0, or 1
// when the folder is unknown or the path does not fit (out is then "").
int APPSETTINGS_MakeAppDataFilePath(const char *fileName, char *out, size_t size);

// Defaults, then the file over them, then the column and gain table repairs.
void APPSETTINGS_LoadSettings(void);
// The whole record zeroed and every default set.
void APPSETTINGS_SetDefaultValues(void);
// The same defaults into *record (a dialog's working copy); gAppSettings is
// left as it is.
void APPSETTINGS_GetDefaultValues(AppSettingsRecord *record);
// Reads appdata.dat into gAppSettings: 0, or FMD_ERR__DATA, FMD_ERR__FILE_READ,
// FMD_ERR__FILE_OPEN (the record is then unchanged).
int APPSETTINGS_LoadApplicationSettings(void);
// 0 when the gain table marker is 4500, else FMD_ERR__DATA.
int APPSETTINGS_CheckGainSettings(void);
// The nine default points into entries 0..8 of table; marks the live gain table valid.
void APPSETTINGS_SetDefaultFMDGainSettings(FMDGainTable *table);
// Takes the main window geometry and writes the record: 0, FMD_ERR__FILE_WRITE
// or FMD_ERR__FILE_OPEN. A failed save leaves the old file whole.
int APPSETTINGS_SaveApplicationSettings(void);

AppSettingsRecord *APPSETTINGS_Get(void);
int APPSETTINGS_GetCommsGaugeType(void);
// Stores port, baud rate and gauge type (handshake 0); not saved here. Returns 0.
int APPSETTINGS_SetSubseaConnectionSettings(int comPort, int baudRate, int gaugeType);
double APPSETTINGS_GetMemberDiameterdbl(int inch);
double APPSETTINGS_GetAScanXRangedbl(int inch);
int APPSETTINGS_GetUnitsInch(void);
// Gains for a member diameter (mm) from the live gain table: 0, or
// FMD_ERR__LIST with *out unchanged when the diameter is outside the table.
int APPSETTINGS_GetGainValuesForMemberDiameter(int memberDiameter, FMDGainTableEntry *out);
// Same lookup on a given table (the gain editor's working copy).
int APPSETTINGS_GetGainValuesFromTable(const FMDGainTable *table, int memberDiameter,
                                       FMDGainTableEntry *out);
// Path of the logo the reports use; "" when the custom logo's folder is unknown.
const char *APPSETTINGS_GetReportLogoFilename(void);
// A work-package survey (type 1 or 2) switches Test Auto Log off (not saved);
// an open settings dialog shows it.
void APPSETTINGS_UpdateAutoLog(int surveyType);

// appdata.dat codec, field by field, little-endian.
void APPSETTINGS_EncodeRecord(const AppSettingsRecord *record, uint8_t bytes[APPSETTINGS_RECORD_SIZE]);
void APPSETTINGS_DecodeRecord(const uint8_t bytes[APPSETTINGS_RECORD_SIZE], AppSettingsRecord *record);
// Brings values that index tables or build paths back into range (each
// out-of-range field takes its default). Returns the number of fields repaired.
int APPSETTINGS_SanitiseRecord(AppSettingsRecord *record);

#endif
