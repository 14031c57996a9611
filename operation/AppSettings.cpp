/*
 * Keeps the program's settings in one live record, gAppSettings, and moves it to and from a
 * fixed-size binary file in the per-user folder. APPSETTINGS_Init must find that folder first,
 * because both load and save build their path from it. A load starts from the defaults, decodes
 * the file into a scratch record, checks and repairs it there, and only then copies it over the
 * live one. A save takes the window geometry, stamps size and version, encodes the record and
 * replaces the old file in one step. The accessors read or change the live record only, so a
 * changed setting reaches the disk with the next save.
 */
#include "operation/AppSettings.h"

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/FolderKit.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#include <cmath>
#include <cstdio>
#include <cstring>

AppSettingsRecord gAppSettings;

// Empty means no per-user folder is known; APPSETTINGS_MakeAppDataFilePath then refuses every
// name, and load and save fail with it.
static char sacAppDataPath[APPSETTINGS_PATH_SIZE];
static char sacReportLogoPath[APPSETTINGS_PATH_SIZE];

// Gain A, gain B and member diameter for each point. The diameters must rise along the table,
// because the lookup searches for the pair of neighbours that encloses the wanted diameter.
static const FMDGainTableEntry kDefaultGainPoints[APPSETTINGS_GAIN_TABLE_POINTS] = {
    {19, 51, 200},  {23, 52, 737},  {27, 54, 1275}, {31, 56, 1812}, {35, 58, 2350},
    {36, 59, 2887}, {37, 60, 3425}, {38, 61, 3962}, {39, 62, 4500}};

// ---- paths -----------------------------------------------------------------

int APPSETTINGS_MakeAppDataFilePath(const char *fileName, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return 1;
    // Cleared before the checks, so a caller that ignores the status finds an empty string and not
    // leftover bytes.
    out[0] = '\0';
    if (fileName == nullptr || fileName[0] == '\0' || sacAppDataPath[0] == '\0')
        return 1;
    // A failed join may have left part of a path behind, hence the second clearing.
    if (UTIL_MakePathname(sacAppDataPath, fileName, out, size) != UTIL_OK) {
        out[0] = '\0';
        return 1;
    }
    return 0;
}

// Points at the module's own buffer: empty until APPSETTINGS_InitLocalAppDataPath has succeeded,
// and rewritten if that runs again.
const char *APPSETTINGS_GetLocalAppDataPath(void)
{
    return sacAppDataPath;
}

void APPSETTINGS_InitLocalAppDataPath(void)
{
    // Emptied first, so a failed lookup leaves no path instead of the previous one.
    sacAppDataPath[0] = '\0';
    char path[FOLDERKIT_PATH_SIZE];
    if (FOLDERKIT_GetLocalAppDataPath(path, APPSETTINGS_FOLDER_NAME) == 0)
        std::snprintf(sacAppDataPath, sizeof(sacAppDataPath), "%s", path);
}

// Tests the folder by opening a file for writing in it, which proves more than that it exists.
// Returns 0 when a file can be written there, 1 otherwise.
int APPSETTINGS_CheckAppDataFolderExists(void)
{
    if (sacAppDataPath[0] == '\0')
        return 1;
    char probe[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath("test.tmp", probe, sizeof(probe)) != 0)
        return 1;
    // The first pass probes the folder as it is; if that fails the folder is created and the
    // second pass probes again. A folder just created that still refuses the file ends the loop
    // with 1.
    for (int attempt = 0; attempt < 2; attempt++) {
        std::FILE *file = UTIL_FileOpen(probe, "w");
        if (file != nullptr) {
            std::fclose(file);
            return 0;
        }
        if (UTIL_MakeDir(sacAppDataPath) != UTIL_OK)
            return 1; // also when it exists: the probe failed for another reason
    }
    return 1;
}

// Clears gAppStatus as well, so it belongs at start-up, before the state machine or a link puts
// anything there. The result of the folder check is not used: without a folder the program runs on
// its defaults.
void APPSETTINGS_Init(void)
{
    APPSETTINGS_InitLocalAppDataPath();
    APPSETTINGS_CheckAppDataFolderExists();
    std::memset(&gAppStatus, 0, sizeof(gAppStatus));
}

// ---- defaults --------------------------------------------------------------

void APPSETTINGS_SetDefaultFMDGainSettings(FMDGainTable *table)
{
    // A null table is skipped. In a table that is given, only the first
    // APPSETTINGS_GAIN_TABLE_POINTS entries are written and any others keep their contents.
    if (table != nullptr)
        for (int i = 0; i < APPSETTINGS_GAIN_TABLE_POINTS; i++)
            table->Entry[i] = kDefaultGainPoints[i];
    // APPSETTINGS_CheckGainSettings looks for this marker in the live record, so once it is set
    // the next load of the saved file no longer replaces the gain table.
    gAppSettings.iGainTableMarker = APPSETTINGS_GAIN_TABLE_MARKER;
}

// Every default into a record of the caller's; the live record is not touched.
static void fillDefaults(AppSettingsRecord *s)
{
    // Whatever is not named below stays zero: the reserved bytes, the subsea connection, and iSize
    // and iVersion, which are filled in by the save.
    std::memset(s, 0, sizeof(*s));
    s->iWindowWidth = 1000;
    s->iWindowHeight = 750;
    s->iWindowLeft = 100;
    s->iWindowTop = 100;
    s->iMemberType = MEMBER_TYPE__VERTICAL;
    s->iMemberDiameter = 200;
    s->iDisplayUnits = UNITS__MM;
    s->iTransmitMode = 0;
    s->iLevelIndex = 3;
    s->iFMDModeSettingA = 800;
    s->iFMDModeSettingB = 30;
    s->iGainMaximum = 70;
    s->iRepeatCount = 1;
    s->iSoundVelocity = 1520;
    s->iFMDModeSettingC = 20;
    s->iGainTableMarker = APPSETTINGS_GAIN_TABLE_MARKER;
    // Assigned, not or-ed in: Auto Save is the one option that is on by default.
    s->uiOptions = APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    s->SystemTest.iTestPotDiameter = 325;
    s->SystemTest.iMinimumSignalLevel = 50;
    s->SystemTest.iSystemTestGain = 24;
    s->SystemTest.iSystemTestSettingA = 20;
    s->SystemTest.iSystemTestSettingB = 20;
    s->SystemTest.iSystemTestSettingC = 200;
    SURVEYGRID_SetDefaultColumnSetup(s->aSurveyGridColumns);
    s->Report.iUseCustomLogo = REPORTSETUP_DEFAULT_USE_CUSTOM_LOGO;
    std::memset(s->Report.acLogoFilename, 0, 4);
    // Into the record being filled, not the live one (the settings dialog's
    // Defaults fill a scratch record).
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_POINTS; i++)
        s->GainTable.Entry[i] = kDefaultGainPoints[i];
    RESULTSOUTPUT_SetDefaults(&s->ResultsOutput);
}

void APPSETTINGS_SetDefaultValues(void)
{
    fillDefaults(&gAppSettings);
}

// For callers that want the defaults without applying them; a null record is ignored.
void APPSETTINGS_GetDefaultValues(AppSettingsRecord *record)
{
    if (record != nullptr)
        fillDefaults(record);
}

// ---- codec -----------------------------------------------------------------

namespace {
// Writes values at a moving position, low byte first, whatever the byte order of the machine: 1000
// (0x3E8) becomes E8 03 00 00 and the 16-bit value -2 becomes FE FF. It has no end check, so the
// buffer must hold the whole record.
struct Writer {
    uint8_t *at;
    void bytes(const void *from, size_t n) { std::memcpy(at, from, n); at += n; }
    void u8(uint8_t v) { *at++ = v; }
    void i16(int16_t v) { uint16_t u = (uint16_t)v; u8((uint8_t)u); u8((uint8_t)(u >> 8)); }
    void u32(uint32_t v) { for (int k = 0; k < 4; k++) u8((uint8_t)(v >> (8 * k))); }
    void i32(int32_t v) { u32((uint32_t)v); }
};
// Mirror image of Writer: each call takes its bytes and moves on, so values must be asked for in
// the order they were written. It has no end check either.
struct Reader {
    const uint8_t *at;
    void bytes(void *to, size_t n) { std::memcpy(to, at, n); at += n; }
    uint8_t u8() { return *at++; }
    // Low and high byte are fetched in separate statements because C++ does not fix the order of
    // two calls inside one expression.
    int16_t i16() { uint16_t lo = u8(); uint16_t hi = u8(); return (int16_t)(uint16_t)(lo | (hi << 8)); }
    // Each byte is widened to 32 bits before the shift, so a top byte of 0x80 or more does not run
    // into the sign bit of an int.
    uint32_t u32() { uint32_t v = 0; for (int k = 0; k < 4; k++) v |= (uint32_t)u8() << (8 * k); return v; }
    int32_t i32() { return (int32_t)u32(); }
};
} // namespace


// Defines the file layout: fields go out one by one with no padding, so the layout does not depend
// on how the compiler arranges the struct. decodeFields must name the same fields in the same
// order and widths. A change to one needs the same change to the other, and the sum of the widths
// must stay APPSETTINGS_RECORD_SIZE.
static void encodeFields(Writer &w, const AppSettingsRecord *r)
{
    w.i32(r->iSize);
    w.i32(r->iVersion);
    w.i32(r->iWindowWidth);
    w.i32(r->iWindowHeight);
    w.i32(r->iWindowLeft);
    w.i32(r->iWindowTop);
    // Reserved bytes are carried through load and save unchanged, so the contents they had in the
    // file survive.
    w.bytes(r->abReserved24, sizeof(r->abReserved24));
    w.i16(r->SubseaConnection.iComPort);
    w.i32(r->SubseaConnection.iBaudRate);
    w.i16(r->SubseaConnection.iCTSHandshake);
    w.i32(r->SubseaConnection.iGaugeType);
    w.i32(r->iMemberType);
    w.i32(r->iMemberDiameter);
    w.bytes(r->abReserved84, sizeof(r->abReserved84));
    w.i32(r->iDisplayUnits);
    w.i32(r->iTransmitMode);
    w.i32(r->iLevelIndex);
    w.i32(r->iFMDModeSettingA);
    w.i32(r->iFMDModeSettingB);
    w.i32(r->iGainMaximum);
    w.i32(r->iRepeatCount);
    w.i32(r->iSoundVelocity);
    w.i32(r->iFMDModeSettingC);
    w.i32(r->iGainTableMarker);
    w.bytes(r->abReserved164, sizeof(r->abReserved164));
    w.u32(r->uiOptions);
    w.i32(r->SystemTest.iTestPotDiameter);
    w.i32(r->SystemTest.iMinimumSignalLevel);
    w.i32(r->SystemTest.iSystemTestGain);
    w.i32(r->SystemTest.iSystemTestSettingA);
    w.i32(r->SystemTest.iSystemTestSettingB);
    w.i32(r->SystemTest.iSystemTestSettingC);
    w.bytes(r->SystemTest.abReserved, sizeof(r->SystemTest.abReserved));
    // Writes all APPSETTINGS_GAIN_TABLE_ENTRIES entries, not just the points that the lookup uses,
    // which keeps the table at a fixed length in the file.
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_ENTRIES; i++) {
        w.i16(r->GainTable.Entry[i].iGainA);
        w.i16(r->GainTable.Entry[i].iGainB);
        w.i32(r->GainTable.Entry[i].iMemberDiameter);
    }
    const ResultsOutputSettings &o = r->ResultsOutput;
    w.i32(o.iEnabled);
    w.i32(o.iComPort);
    w.i32(o.iBaudRate);
    w.i32(o.iCTSHandshake);
    // Three single bytes, and iRecordSize follows directly after them. The integers from here on
    // are therefore not aligned in the file, and the buffer cannot simply be cast to a struct.
    w.u8((uint8_t)o.cStartChar);
    w.u8((uint8_t)o.cSeparator);
    w.u8((uint8_t)o.cTerminator);
    w.i32(o.iRecordSize);
    w.i32(o.iQueueLength);
    w.i32(o.iDateTimeSwitch);
    w.i32(o.iLocationSwitch);
    w.i32(o.iIDSwitch);
    w.i32(o.iMemberSizeSwitch);
    w.i32(o.iMemberTypeSwitch);
    w.i32(o.iPositionSwitch);
    w.i32(o.iResultSwitch);
    w.i32(o.iFloodedPositionSwitch);
    w.i32(o.iSurfacePrepSwitch);
    w.i32(o.iSurfaceConditionSwitch);
    w.i32(o.iSerialNumberSwitch);
    w.i32(o.iResetLine);
    w.i32(o.iResetDelay);
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        const SurveyGridColumn &c = r->aSurveyGridColumns[i];
        w.bytes(c.acHeading, sizeof(c.acHeading));
        w.i32(c.iWidth);
        w.i32(c.iVisible);
        w.i32(c.iPosition);
    }
    w.i32(r->Report.iUseCustomLogo);
    w.bytes(r->Report.acLogoFilename, sizeof(r->Report.acLogoFilename));
    w.bytes(r->Report.abReserved, sizeof(r->Report.abReserved));
}

// Takes any bytes without judging them. Ranges and text terminators are checked afterwards by
// APPSETTINGS_SanitiseRecord.
static void decodeFields(Reader &d, AppSettingsRecord *r)
{
    r->iSize = d.i32();
    r->iVersion = d.i32();
    r->iWindowWidth = d.i32();
    r->iWindowHeight = d.i32();
    r->iWindowLeft = d.i32();
    r->iWindowTop = d.i32();
    d.bytes(r->abReserved24, sizeof(r->abReserved24));
    r->SubseaConnection.iComPort = d.i16();
    r->SubseaConnection.iBaudRate = d.i32();
    r->SubseaConnection.iCTSHandshake = d.i16();
    r->SubseaConnection.iGaugeType = d.i32();
    r->iMemberType = d.i32();
    r->iMemberDiameter = d.i32();
    d.bytes(r->abReserved84, sizeof(r->abReserved84));
    r->iDisplayUnits = d.i32();
    r->iTransmitMode = d.i32();
    r->iLevelIndex = d.i32();
    r->iFMDModeSettingA = d.i32();
    r->iFMDModeSettingB = d.i32();
    r->iGainMaximum = d.i32();
    r->iRepeatCount = d.i32();
    r->iSoundVelocity = d.i32();
    r->iFMDModeSettingC = d.i32();
    r->iGainTableMarker = d.i32();
    d.bytes(r->abReserved164, sizeof(r->abReserved164));
    r->uiOptions = d.u32();
    r->SystemTest.iTestPotDiameter = d.i32();
    r->SystemTest.iMinimumSignalLevel = d.i32();
    r->SystemTest.iSystemTestGain = d.i32();
    r->SystemTest.iSystemTestSettingA = d.i32();
    r->SystemTest.iSystemTestSettingB = d.i32();
    r->SystemTest.iSystemTestSettingC = d.i32();
    d.bytes(r->SystemTest.abReserved, sizeof(r->SystemTest.abReserved));
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_ENTRIES; i++) {
        r->GainTable.Entry[i].iGainA = d.i16();
        r->GainTable.Entry[i].iGainB = d.i16();
        r->GainTable.Entry[i].iMemberDiameter = d.i32();
    }
    ResultsOutputSettings &o = r->ResultsOutput;
    o.iEnabled = d.i32();
    o.iComPort = d.i32();
    o.iBaudRate = d.i32();
    o.iCTSHandshake = d.i32();
    o.cStartChar = (char)d.u8();
    o.cSeparator = (char)d.u8();
    o.cTerminator = (char)d.u8();
    o.iRecordSize = d.i32();
    o.iQueueLength = d.i32();
    o.iDateTimeSwitch = d.i32();
    o.iLocationSwitch = d.i32();
    o.iIDSwitch = d.i32();
    o.iMemberSizeSwitch = d.i32();
    o.iMemberTypeSwitch = d.i32();
    o.iPositionSwitch = d.i32();
    o.iResultSwitch = d.i32();
    o.iFloodedPositionSwitch = d.i32();
    o.iSurfacePrepSwitch = d.i32();
    o.iSurfaceConditionSwitch = d.i32();
    o.iSerialNumberSwitch = d.i32();
    o.iResetLine = d.i32();
    o.iResetDelay = d.i32();
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        SurveyGridColumn &c = r->aSurveyGridColumns[i];
        d.bytes(c.acHeading, sizeof(c.acHeading));
        c.iWidth = d.i32();
        c.iVisible = d.i32();
        c.iPosition = d.i32();
    }
    r->Report.iUseCustomLogo = d.i32();
    d.bytes(r->Report.acLogoFilename, sizeof(r->Report.acLogoFilename));
    d.bytes(r->Report.abReserved, sizeof(r->Report.abReserved));
}

// Writes iSize and iVersion as they stand in the record, so a caller that wants a loadable file
// must set them first, as the save does.
void APPSETTINGS_EncodeRecord(const AppSettingsRecord *record, uint8_t bytes[APPSETTINGS_RECORD_SIZE])
{
    Writer w{bytes};
    encodeFields(w, record);
}

// The buffer must hold a full APPSETTINGS_RECORD_SIZE bytes. The text fields may come out
// unterminated, so run APPSETTINGS_SanitiseRecord before using them as strings.
void APPSETTINGS_DecodeRecord(const uint8_t bytes[APPSETTINGS_RECORD_SIZE], AppSettingsRecord *record)
{
    Reader d{bytes};
    decodeFields(d, record);
}

// ---- load checks -----------------------------------------------------------

// Terminates a fixed text field; a cut never splits a UTF-8 character.
// Returns true when the field had to be cut.
static bool terminateText(char *text, size_t size)
{
    // A terminator found inside the field means there is nothing to cut, and the bytes after it
    // are left alone.
    size_t length = strnlen(text, size);
    if (length < size)
        return false;
    length = size - 1;
    size_t at = length;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to reach the byte that starts the last
    // character.
    while (at > 0 && ((unsigned char)text[at - 1] & 0xC0) == 0x80)
        at--;
    if (at > 0 && ((unsigned char)text[at - 1] & 0x80)) {
        unsigned char lead = (unsigned char)text[at - 1];
        // The lead byte tells how long its character is. In a full 8-byte field whose last two
        // bytes are C3 A9, the cut at 7 keeps only C3; 2 bytes are needed and 1 is there, so the
        // text ends at 6.
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length - (at - 1) < need)
            length = at - 1;
    }
    // Clears the whole tail, not just one byte, so no piece of the cut character is saved again.
    std::memset(text + length, 0, size - length);
    return true;
}

// Puts unusable values back to something the program can work with and returns how many repairs it
// made; 0 means the record was left as it was. One field can count twice, for example a logo name
// that is first cut and then rejected.
int APPSETTINGS_SanitiseRecord(AppSettingsRecord *r)
{
    int repaired = 0;
    int32_t memberType = r->iMemberType;
    if (memberType < 0 || memberType >= MEMBER_TYPE__COUNT) {
        r->iMemberType = MEMBER_TYPE__VERTICAL;
        repaired++;
    }
    int32_t units = r->iDisplayUnits;
    if (units != UNITS__MM && units != UNITS__INCH) {
        r->iDisplayUnits = UNITS__MM;
        repaired++;
    }

    // The logo name builds a path inside the per-user folder: a bare name only.
    if (terminateText(r->Report.acLogoFilename, sizeof(r->Report.acLogoFilename)))
        repaired++;
    // An empty name is allowed. A rejected one also switches the custom logo off, so
    // APPSETTINGS_GetReportLogoFilename goes to the default logo instead of a name that is no
    // longer there.
    if (r->Report.acLogoFilename[0] != '\0' && !REPORTSETUP_IsBareFileName(r->Report.acLogoFilename)) {
        std::memset(r->Report.acLogoFilename, 0, sizeof(r->Report.acLogoFilename));
        r->Report.iUseCustomLogo = 0;
        repaired++;
    }

    // Line buffers and the queue are sized from these.
    ResultsOutputSettings &o = r->ResultsOutput;
    int32_t recordSize = o.iRecordSize;
    // Zero passes here, as it does for the queue length; only negative or too large values are
    // replaced.
    if (recordSize < 0 || recordSize > RESULTSOUTPUT_MAX_RECORD_SIZE) {
        o.iRecordSize = RESULTSOUTPUT_DEFAULT_RECORD_SIZE;
        repaired++;
    }
    int32_t queueLength = o.iQueueLength;
    if (queueLength < 0 || queueLength > RESULTSOUTPUT_MAX_QUEUE_LENGTH) {
        o.iQueueLength = RESULTSOUTPUT_DEFAULT_QUEUE_LENGTH;
        repaired++;
    }
    // The output port cannot open at a baud rate outside this range, and the
    // reset line's timer needs a delay within its own.
    int32_t baudRate = o.iBaudRate;
    if (baudRate < 1 || baudRate > RESULTSOUTPUT_MAX_BAUD_RATE) {
        o.iBaudRate = RESULTSOUTPUT_DEFAULT_BAUD_RATE;
        repaired++;
    }
    int32_t resetDelay = o.iResetDelay;
    if (resetDelay < RESULTSOUTPUT_MIN_RESET_DELAY || resetDelay > RESULTSOUTPUT_MAX_RESET_DELAY) {
        o.iResetDelay = RESULTSOUTPUT_DEFAULT_RESET_DELAY;
        repaired++;
    }

    // Columns: terminated headings, sane widths, and positions 1..n among the
    // visible columns in index order.
    int rank = 0;
    // Goes by index, because the rank of a column depends on how many visible ones came before it.
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        SurveyGridColumn &c = r->aSurveyGridColumns[i];
        if (terminateText(c.acHeading, sizeof(c.acHeading)))
            repaired++;
        int32_t width = c.iWidth;
        if (width < 1 || width > 4000) {
            // Each column has its own default width, taken from the same index in the defaults
            // table.
            c.iWidth = kSurveyGridColumnDefaults[i].iWidth;
            repaired++;
        }
        int32_t visible = c.iVisible;
        int32_t position = c.iPosition;
        // Only the lowest bit decides visibility, and hidden columns keep whatever position they
        // have. Visible columns holding 1, 3, 2 become 1, 2, 3, which counts as two repairs.
        if (visible & 1) {
            rank++;
            if (position != rank) {
                c.iPosition = rank;
                repaired++;
            }
        }
    }
    return repaired;
}

// ---- file ------------------------------------------------------------------

int APPSETTINGS_LoadApplicationSettings(void)
{
    char path[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath(APPSETTINGS_FILE_NAME, path, sizeof(path)) != 0) {
        LogPrintf("LoadApplicationSettings :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    std::FILE *file = UTIL_FileOpen(path, "rb");
    if (file == nullptr) {
        LogPrintf("LoadApplicationSettings :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    // Static, as is the scratch record below, so two loads must not overlap.
    static uint8_t bytes[APPSETTINGS_RECORD_SIZE];
    size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    // A shorter file is refused as a whole. Of a longer one only the first APPSETTINGS_RECORD_SIZE
    // bytes are read and the rest is ignored.
    if (got != sizeof(bytes)) {
        LogPrintf("LoadApplicationSettings :: fread");
        return FMD_ERR__FILE_READ;
    }
    // Decoding goes here and not into gAppSettings, so a load that fails at any step leaves the
    // live settings untouched.
    static AppSettingsRecord scratch;
    APPSETTINGS_DecodeRecord(bytes, &scratch);
    // Both must match exactly; a file with another version or size is not converted but refused,
    // and the settings in memory stay in force.
    if (scratch.iSize != APPSETTINGS_RECORD_SIZE || scratch.iVersion != APPSETTINGS_RECORD_VERSION) {
        LogPrintf("LoadApplicationSettings :: Data Error : Ver=%d (%d) Size=%d (%d)",
                  (int)scratch.iVersion, APPSETTINGS_RECORD_VERSION, (int)scratch.iSize,
                  APPSETTINGS_RECORD_SIZE);
        return FMD_ERR__DATA;
    }
    // Comes before the copy below, so the rest of the program never sees the unrepaired values.
    int repaired = APPSETTINGS_SanitiseRecord(&scratch);
    if (repaired > 0)
        LogPrintf("LoadApplicationSettings :: %d out-of-range values set to their defaults",
                  repaired);
    gAppSettings = scratch;
    return FMD_ERR__SUCCESS;
}

int APPSETTINGS_CheckGainSettings(void)
{
    return gAppSettings.iGainTableMarker == APPSETTINGS_GAIN_TABLE_MARKER ? FMD_ERR__SUCCESS
                                                                           : FMD_ERR__DATA;
}

// The defaults go in first because the load result is not examined: with a missing or refused file
// they simply remain.
void APPSETTINGS_LoadSettings(void)
{
    std::memset(&gAppSettings, 0, sizeof(gAppSettings));
    APPSETTINGS_SetDefaultValues();
    SURVEYGRID_SetDefaultColumnSetup(gAppSettings.aSurveyGridColumns);
    APPSETTINGS_LoadApplicationSettings();
    // A file may hide every column, which would leave the survey grid with nothing to show; the
    // whole column setup then returns to its defaults.
    if (SURVEYGRID_ColumnSetupCountVisible(gAppSettings.aSurveyGridColumns) == 0)
        SURVEYGRID_SetDefaultColumnSetup(gAppSettings.aSurveyGridColumns);
    // Reached only with a file that loaded but lacks the marker, since the defaults already carry
    // it. The table is filled and saved at once; a missing file is therefore not created here.
    if (APPSETTINGS_CheckGainSettings() != 0) {
        APPSETTINGS_SetDefaultFMDGainSettings(&gAppSettings.GainTable);
        APPSETTINGS_SaveApplicationSettings();
    }
}

// The main window's place and size as it now stands (kept when unreadable).
static void takeWindowGeometry(void)
{
    // No window is loaded, or loading failed, so the stored geometry stays. ShutdownApp saves
    // before it discards the main window; the other way round, the final position would be lost.
    if (ghMainPanel <= 0)
        return;
    const struct { int attribute; int32_t *field; } geometry[] = {
        {UI_ATTR_LEFT, &gAppSettings.iWindowLeft},
        {UI_ATTR_TOP, &gAppSettings.iWindowTop},
        {UI_ATTR_WIDTH, &gAppSettings.iWindowWidth},
        {UI_ATTR_HEIGHT, &gAppSettings.iWindowHeight},
    };
    for (const auto &g : geometry) {
        int value = 0;
        // Each value is taken on its own: one that cannot be read keeps its old setting while the
        // others are still updated.
        if (UI_GetPanelAttributeInt(ghMainPanel, g.attribute, &value) == 0)
            std::memcpy(g.field, &value, sizeof(value));
    }
}

int APPSETTINGS_SaveApplicationSettings(void)
{
    takeWindowGeometry();
    char path[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath(APPSETTINGS_FILE_NAME, path, sizeof(path)) != 0) {
        LogPrintf("SaveApplicationSettings  :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    // Stamped at each save because the loader refuses a file without them, and a record made from
    // defaults holds zero in both.
    gAppSettings.iSize = APPSETTINGS_RECORD_SIZE;
    gAppSettings.iVersion = APPSETTINGS_RECORD_VERSION;
    static uint8_t bytes[APPSETTINGS_RECORD_SIZE];
    APPSETTINGS_EncodeRecord(&gAppSettings, bytes);
    // A temporary file beside the old one is renamed over it once on disk.
    int handle = 0;
    if (UTIL_AtomicFileOpen(path, &handle) != UTIL_OK) {
        LogPrintf("SaveApplicationSettings  :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    // On a failed write the temporary file is given up, and the settings file from the last good
    // save stays in place.
    if (UTIL_AtomicFileWrite(handle, bytes, sizeof(bytes)) != UTIL_OK) {
        UTIL_AtomicFileAbort(handle);
        LogPrintf("SaveApplicationSettings  :: fwrite");
        return FMD_ERR__FILE_WRITE;
    }
    if (UTIL_AtomicFileCommit(handle) != UTIL_OK) {
        LogPrintf("SaveApplicationSettings  :: fwrite");
        return FMD_ERR__FILE_WRITE;
    }
    return FMD_ERR__SUCCESS;
}

// ---- accessors -------------------------------------------------------------

AppSettingsRecord *APPSETTINGS_Get(void)
{
    return &gAppSettings;
}

int APPSETTINGS_GetCommsGaugeType(void)
{
    return gAppSettings.SubseaConnection.iGaugeType;
}

// Changes the live record only and always returns 0. The port is cut to 16 bits, the width it has
// in the file, and CTS handshake is switched off whatever it was before.
int APPSETTINGS_SetSubseaConnectionSettings(int comPort, int baudRate, int gaugeType)
{
    gAppSettings.SubseaConnection.iComPort = (int16_t)comPort;
    gAppSettings.SubseaConnection.iBaudRate = baudRate;
    gAppSettings.SubseaConnection.iCTSHandshake = 0;
    gAppSettings.SubseaConnection.iGaugeType = gaugeType;
    return 0;
}

// The diameter is stored in millimetres; a non-zero argument asks for inches. The default of 200
// gives 200.0 for 0.
double APPSETTINGS_GetMemberDiameterdbl(int inch)
{
    double diameter = (double)gAppSettings.iMemberDiameter;
    return inch ? diameter / (double)APPSETTINGS_MM_PER_INCH : diameter;
}

// The range grows in proportion to the member diameter, so it follows each change of that setting.
// Conversion to inches comes last, as in the diameter above.
double APPSETTINGS_GetAScanXRangedbl(int inch)
{
    double range = (double)APPSETTINGS_ASCAN_RANGE_FACTOR * (double)gAppSettings.iMemberDiameter;
    return inch ? range / (double)APPSETTINGS_MM_PER_INCH : range;
}

// Hands out the stored unit code itself, which the load has limited to UNITS__MM or UNITS__INCH.
int APPSETTINGS_GetUnitsInch(void)
{
    return gAppSettings.iDisplayUnits;
}

// Straight line through two table points, evaluated at diameter d and rounded. The span must not
// be zero; the caller checks that. For d = 1000 between 23 at 737 and 27 at 1275, the slope is 4 /
// 538 and the value 23 + 1.96 + 0.5 = 25.46, which gives 25.
static int16_t interpolateGain(int gLo, int gHi, double dLo, double span, int d)
{
    double slope = (double)(gHi - gLo) / span;
    double value = (double)gLo - slope * dLo + slope * (double)d + 0.5;
    // With the 0.5 already added, dropping the fraction rounds positive values to the nearest
    // whole number. Negative ones end up as 0 below, so their rounding does not matter.
    value = std::trunc(value);
    // Bounds the value while it is still a double, because converting one that does not fit an int
    // is undefined.
    if (value > 32767.0)
        value = 32767.0;
    if (value < -32768.0)
        value = -32768.0;
    int gain = (int)value;
    if (gain < 0)
        gain = 0;
    if (gain > APPSETTINGS_GAIN_LIMIT)
        gain = APPSETTINGS_GAIN_LIMIT;
    return (int16_t)gain;
}

// Finds the two points around the diameter and interpolates both gains between them. On
// FMD_ERR__LIST the output is not written, so the caller must look at the status before using it.
int APPSETTINGS_GetGainValuesFromTable(const FMDGainTable *table, int d, FMDGainTableEntry *out)
{
    if (table == nullptr || out == nullptr)
        return FMD_ERR__LIST;
    int lo = -1;
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_POINTS - 1; i++) {
        int32_t from = table->Entry[i].iMemberDiameter;
        int32_t to = table->Entry[i + 1].iMemberDiameter;
        // Both ends count and the first match wins. A diameter equal to an inner point uses the
        // segment that ends there and still gets that point's gains: 737 in the default table
        // gives 23 and 52.
        if (from <= d && d <= to) {
            lo = i;
            break;
        }
    }
    // Above the last point, up to 4500, the line of the last segment is extended. Below the first
    // point, or above 4500, there is no answer: with the default table a diameter of 199 fails.
    if (lo < 0) {
        int32_t last = table->Entry[APPSETTINGS_GAIN_TABLE_POINTS - 1].iMemberDiameter;
        if (d > last && d <= 4500)
            lo = APPSETTINGS_GAIN_TABLE_POINTS - 2;
        else
            return FMD_ERR__LIST;
    }
    FMDGainTableEntry a = table->Entry[lo];
    FMDGainTableEntry b = table->Entry[lo + 1];
    double span = (double)b.iMemberDiameter - (double)a.iMemberDiameter;
    // Two points at the same diameter define no slope, and the division would have no usable
    // result.
    if (span == 0.0)
        return FMD_ERR__LIST;
    int16_t gainA = interpolateGain(a.iGainA, b.iGainA, (double)a.iMemberDiameter, span, d);
    int16_t gainB = interpolateGain(a.iGainB, b.iGainB, (double)a.iMemberDiameter, span, d);
    // Gain A must not lie above gain B; if the two lines cross, A is placed 6 below B, so 60 and
    // 54 become 48 and 54. Equal gains are left as they are.
    if (gainA > gainB)
        gainA = (int16_t)(gainB - 6);
    out->iGainA = gainA;
    out->iGainB = gainB;
    out->iMemberDiameter = d;
    return FMD_ERR__SUCCESS;
}

int APPSETTINGS_GetGainValuesForMemberDiameter(int memberDiameter, FMDGainTableEntry *out)
{
    return APPSETTINGS_GetGainValuesFromTable(&gAppSettings.GainTable, memberDiameter, out);
}

// Returns a shared buffer that the next call overwrites, so copy the path if it has to last.
const char *APPSETTINGS_GetReportLogoFilename(void)
{
    std::memset(sacReportLogoPath, 0, sizeof(sacReportLogoPath));
    if (gAppSettings.Report.iUseCustomLogo != 0) {
        // A bare name inside the logo folder; anything else gives no path.
        char name[REPORTSETUP_LOGO_FILENAME_SIZE];
        std::snprintf(name, sizeof(name), "%s", gAppSettings.Report.acLogoFilename);
        REPORTSETUP_MakeLogoPath(name, sacReportLogoPath, sizeof(sacReportLogoPath));
    } else {
        REPORTSETUP_MakeDefaultLogoPath(sacReportLogoPath, sizeof(sacReportLogoPath));
    }
    return sacReportLogoPath;
}

// Survey types 1 and 2 switch Auto Log off; any other type leaves it as it is, and nothing here
// switches it on. The change is in memory until the next save.
void APPSETTINGS_UpdateAutoLog(int surveyType)
{
    if (surveyType == 1 || surveyType == 2)
        gAppSettings.uiOptions &= ~(uint32_t)APPSETTINGS_OPTION__TEST_AUTO_LOG;
    // An open settings dialog must not show the option as it was.
    SettingsPanel_FollowStoredOptions();
}
