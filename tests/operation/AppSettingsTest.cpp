/*
 * Exercises the application settings from the packed record bytes up to the file on disk, the log
 * lines and the accessors. The loading tests take a byte image from fixtures, alter it at a record
 * offset or in length, write it as appdata.dat in a sandboxed folder, load it and look at
 * gAppSettings. That global outlives a test, so a test that reads it first puts the defaults back.
 * Offsets written as sums, such as 416 + 8, are the start of a block plus the place of a field in
 * it.
 */
#include "operation/AppSettings.h"

#include "fixtures/AppSettingsImage.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "support/UserFolderSandbox.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using support::readFile;
using support::readText;
using support::writeFile;

namespace {

// The sandbox member is built before SetUp runs, so APPSETTINGS_Init already finds the per-user
// folder inside it. Without the reset to defaults, values loaded by one test would pass for
// defaults in the next.
class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
    }
    std::string logText() const { return readText(sandbox.file("logfile.txt")); }
    support::UserFolderSandbox sandbox;
};

} // namespace

TEST_F(AppSettingsTest, SavedDefaultsMatchTheLayoutByteByByte)
{
    ASSERT_EQ(APPSETTINGS_SaveApplicationSettings(), 0);
    std::vector<uint8_t> file = readFile(sandbox.file("appdata.dat"));
    std::vector<uint8_t> expected = fixtures::appSettingsDefaultImage().bytes;
    ASSERT_EQ(file.size(), 2279u);
    for (size_t i = 0; i < expected.size(); i++)
        ASSERT_EQ(file[i], expected[i]) << "byte " << i;
}

// The image numbers its fields in runs, such as 1001 for iWindowWidth and 1004 for iWindowTop, so
// a read at a wrong offset gives a wrong number. Checking late elements such as Entry[19] also
// catches a wrong element size, because that error adds up along the array.
TEST_F(AppSettingsTest, DecodeReadsEveryFieldAtItsOffsetAndEncodesBack)
{
    std::vector<uint8_t> image = fixtures::appSettingsDistinctImage().bytes;
    AppSettingsRecord r;
    APPSETTINGS_DecodeRecord(image.data(), &r);
    // The unary plus yields a promoted copy, so EXPECT_EQ binds its reference to a temporary and
    // not to the record field, and char fields compare as integers.
    EXPECT_EQ(+r.iWindowWidth, 1001);
    EXPECT_EQ(+r.iWindowTop, 1004);
    EXPECT_EQ(+r.SubseaConnection.iComPort, 7);
    EXPECT_EQ(+r.SubseaConnection.iBaudRate, 115200);
    EXPECT_EQ(+r.SubseaConnection.iGaugeType, 11);
    EXPECT_EQ(+r.iMemberType, 4);
    EXPECT_EQ(+r.iMemberDiameter, 1234);
    EXPECT_EQ(+r.iDisplayUnits, 1);
    EXPECT_EQ(+r.iTransmitMode, 2001);
    EXPECT_EQ(+r.iSoundVelocity, 2007);
    EXPECT_EQ(+r.iFMDModeSettingC, 2008);
    EXPECT_EQ(+r.uiOptions, 3u);
    EXPECT_EQ(+r.SystemTest.iTestPotDiameter, 3001);
    EXPECT_EQ(+r.SystemTest.iSystemTestSettingC, 3006);
    EXPECT_EQ(+r.GainTable.Entry[19].iGainA, 29);
    EXPECT_EQ(+r.GainTable.Entry[19].iGainB, 59);
    EXPECT_EQ(+r.GainTable.Entry[19].iMemberDiameter, 2000);
    EXPECT_EQ(+r.ResultsOutput.iComPort, 9);
    EXPECT_EQ(+r.ResultsOutput.cStartChar, '$');
    EXPECT_EQ(+r.ResultsOutput.cTerminator, 13);
    EXPECT_EQ(+r.ResultsOutput.iRecordSize, 128);
    EXPECT_EQ(+r.ResultsOutput.iResetDelay, 9);
    EXPECT_STREQ(r.aSurveyGridColumns[9].acHeading, "ColJ");
    EXPECT_EQ(+r.aSurveyGridColumns[9].iWidth, 70);
    EXPECT_EQ(+r.aSurveyGridColumns[9].iPosition, 5);
    EXPECT_EQ(+r.Report.iUseCustomLogo, 1);
    EXPECT_STREQ(r.Report.acLogoFilename, "logo.jpg");
    EXPECT_EQ(+r.Report.abReserved[399], 0xA5);

    // Encoding must give back the complete record, reserved bytes included; a byte that decoding
    // dropped would differ here.
    uint8_t back[APPSETTINGS_RECORD_SIZE];
    APPSETTINGS_EncodeRecord(&r, back);
    EXPECT_EQ(std::memcmp(back, image.data(), sizeof(back)), 0);
}

// Each file must be refused as a whole: 24 when it cannot be opened, 22 when it is shorter than
// the record, 4 when its header is wrong. The size is at offset 0 and the version at offset 4, so
// one patched byte spoils either.
TEST_F(AppSettingsTest, ABadFileLeavesTheDefaultsWithItsLogLine)
{
    std::vector<uint8_t> valid = fixtures::appSettingsDistinctImage().bytes;
    std::vector<uint8_t> version3 = valid;
    version3[4] = 3;
    std::vector<uint8_t> size2280 = valid;
    size2280[0] = 0xE8; // 2280 = 0x8E8
    std::vector<uint8_t> shortFile(valid.begin(), valid.end() - 1);
    const struct {
        const char *name;
        bool write;
        std::vector<uint8_t> bytes;
        int result;
        const char *logLine;
    } cases[] = {
        {"missing", false, {}, 24, "LoadApplicationSettings :: fopen\r\n"},
        {"empty", true, {}, 22, "LoadApplicationSettings :: fread\r\n"},
        {"one byte short", true, shortFile, 22, "LoadApplicationSettings :: fread\r\n"},
        {"version 3", true, version3, 4,
         "LoadApplicationSettings :: Data Error : Ver=3 (4) Size=2279 (2279)\r\n"},
        {"size 2280", true, size2280, 4,
         "LoadApplicationSettings :: Data Error : Ver=4 (4) Size=2280 (2279)\r\n"},
    };
    for (const auto &c : cases) {
        // Both files go before each case. The empty and the one-byte-short rows expect the same
        // log line, so with an old log the second could pass on the line of the first.
        std::filesystem::remove(sandbox.file("appdata.dat"));
        std::filesystem::remove(sandbox.file("logfile.txt"));
        if (c.write)
            writeFile(sandbox.file("appdata.dat"), c.bytes);
        APPSETTINGS_LoadSettings();
        EXPECT_EQ(APPSETTINGS_LoadApplicationSettings(), c.result) << c.name;
        // The image carries a diameter of 1234, so 200 shows that nothing of the refused record
        // reached gAppSettings; the iSize of 0 shows the same for the header.
        EXPECT_EQ(+gAppSettings.iMemberDiameter, 200) << c.name;
        EXPECT_EQ(+gAppSettings.iSize, 0) << c.name;
        std::string log = logText();
        EXPECT_NE(log.find(c.logLine), std::string::npos) << c.name << ": " << log;
    }
}

// The loader takes one record and ignores what follows: this file has 2289 bytes and loads like an
// exact one, whereas a file one byte short is refused.
TEST_F(AppSettingsTest, AValidFileIsLoadedAndBytesBeyondTheRecordAreIgnored)
{
    std::vector<uint8_t> bytes = fixtures::appSettingsDistinctImage().bytes;
    bytes.insert(bytes.end(), 10, 0xEE);
    writeFile(sandbox.file("appdata.dat"), bytes);
    APPSETTINGS_LoadSettings();
    EXPECT_EQ(+gAppSettings.iMemberDiameter, 1234);
    EXPECT_EQ(+gAppSettings.iDisplayUnits, 1);
    EXPECT_EQ(+gAppSettings.SubseaConnection.iComPort, 7);
    EXPECT_EQ(APPSETTINGS_GetCommsGaugeType(), 11);
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[1].iVisible, 1);
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[0].iVisible, 0);
}

// Offset 160 holds iGainTableMarker. A stored 0 makes the load fill the first nine gain entries,
// set the marker to 4500 and write the file back, so the next load finds the marker set. Other
// loaded values, such as the diameter, are kept.
TEST_F(AppSettingsTest, AGainTableMarkerOfZeroGetsTheDefaultPointsAndIsSavedAtOnce)
{
    fixtures::ByteImage image = fixtures::appSettingsDistinctImage();
    image.u32(160, 0);
    writeFile(sandbox.file("appdata.dat"), image.bytes);
    APPSETTINGS_LoadSettings();
    EXPECT_EQ(+gAppSettings.iGainTableMarker, 4500);
    EXPECT_EQ(+gAppSettings.GainTable.Entry[0].iMemberDiameter, 200);
    EXPECT_EQ(+gAppSettings.GainTable.Entry[8].iGainB, 62);
    EXPECT_EQ(+gAppSettings.GainTable.Entry[9].iMemberDiameter, 1000); // beyond the nine: untouched
    EXPECT_EQ(+gAppSettings.iMemberDiameter, 1234);
    std::vector<uint8_t> saved = readFile(sandbox.file("appdata.dat"));
    ASSERT_EQ(saved.size(), 2279u);
    EXPECT_EQ(saved[160] | saved[161] << 8, 4500);
    EXPECT_EQ(saved[80] | saved[81] << 8, 1234);
}

TEST_F(AppSettingsTest, NoVisibleColumnRestoresTheDefaultColumns)
{
    fixtures::ByteImage image = fixtures::appSettingsDistinctImage();
    // Columns start at offset 495 and take 112 bytes each, with iVisible 104 bytes in. As 2 is not
    // zero, a loader that tested the whole field instead of bit 0 would keep these columns.
    for (size_t i = 0; i < 10; i++)
        image.u32(495 + 112 * i + 104, 2); // bit 0 clear: not visible
    writeFile(sandbox.file("appdata.dat"), image.bytes);
    APPSETTINGS_LoadSettings();
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        EXPECT_STREQ(gAppSettings.aSurveyGridColumns[i].acHeading,
                     kSurveyGridColumnDefaults[i].pcHeading);
        EXPECT_EQ(+gAppSettings.aSurveyGridColumns[i].iWidth, kSurveyGridColumnDefaults[i].iWidth);
        EXPECT_EQ(+gAppSettings.aSurveyGridColumns[i].iVisible, 1);
        EXPECT_EQ(+gAppSettings.aSurveyGridColumns[i].iPosition, i + 1);
    }
}

TEST_F(AppSettingsTest, OutOfRangeValuesFallBackToTheirDefaults)
{
    fixtures::ByteImage image = fixtures::appSettingsDistinctImage();
    image.u32(76, 5);                 // member type beyond Vert-Diagonal
    image.u32(124, 2);                // units neither mm nor inch
    image.text(1619, "../../evil.jpg"); // logo outside the per-user folder
    image.u32(416 + 19, 0x7FFFFFFF);  // results line size
    image.u32(416 + 23, RESULTSOUTPUT_MAX_QUEUE_LENGTH + 1); // results queue length
    image.u32(495 + 100, 0);          // column 0 width
    image.u32(495 + 112 * 3 + 108, 9); // column 3 position out of rank
    image.fill(495 + 112 * 2, 100, 'x'); // heading with no terminator
    writeFile(sandbox.file("appdata.dat"), image.bytes);
    APPSETTINGS_LoadSettings();
    EXPECT_EQ(+gAppSettings.iMemberType, 1);
    EXPECT_EQ(+gAppSettings.iDisplayUnits, 0);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "");
    // A refused logo name also switches the custom logo off, yet the pair counts as one of the
    // eight repairs in the log.
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 0);
    EXPECT_EQ(+gAppSettings.ResultsOutput.iRecordSize, 255);
    EXPECT_EQ(+gAppSettings.ResultsOutput.iQueueLength, 10);
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[0].iWidth, 80);
    // Column 3 gets position 2, not the 4 (index plus one) it has when all the default columns are
    // restored, so the repair of a single position follows another rule.
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[3].iPosition, 2);
    EXPECT_EQ(std::string(gAppSettings.aSurveyGridColumns[2].acHeading), std::string(99, 'x'));
    EXPECT_EQ(+gAppSettings.iMemberDiameter, 1234); // the rest is loaded
    std::string log = logText();
    EXPECT_NE(log.find("LoadApplicationSettings :: 8 out-of-range values set to their defaults\r\n"),
              std::string::npos)
        << log;
}

// Tries each limit and the first value beyond it: a baud rate below 1 or above the maximum becomes
// 115200, a delay outside 1 to 3600 becomes 5. Both defaults differ from what the image holds, so
// a repair cannot be mistaken for an unpatched field.
TEST_F(AppSettingsTest, ResultsOutputBaudRateAndResetDelayOutOfRangeTakeTheirDefaults)
{
    // Offsets in the record; the distinct image holds 9600 baud and a 9 s delay.
    const struct {
        const char *name;
        size_t offset;
        int32_t stored, loaded;
    } cases[] = {
        {"baud rate 0", 416 + 8, 0, 115200},
        {"negative baud rate", 416 + 8, -9600, 115200},
        {"baud rate too high", 416 + 8, RESULTSOUTPUT_MAX_BAUD_RATE + 1, 115200},
        {"highest baud rate", 416 + 8, RESULTSOUTPUT_MAX_BAUD_RATE, RESULTSOUTPUT_MAX_BAUD_RATE},
        {"lowest baud rate", 416 + 8, 1, 1},
        {"reset delay 0", 416 + 75, 0, 5},
        {"negative reset delay", 416 + 75, -1, 5},
        {"reset delay too long", 416 + 75, 3601, 5},
        {"longest reset delay", 416 + 75, 3600, 3600},
        {"shortest reset delay", 416 + 75, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ByteImage image = fixtures::appSettingsDistinctImage();
        image.u32(c.offset, (uint32_t)c.stored);
        writeFile(sandbox.file("appdata.dat"), image.bytes);
        std::filesystem::remove(sandbox.file("logfile.txt"));
        APPSETTINGS_LoadSettings();
        const ResultsOutputSettings &o = gAppSettings.ResultsOutput;
        // Offset 416 + 8 selects the baud rate and any other offset the reset delay, so a row for
        // a third field needs its own branch here.
        int32_t value = c.offset == 416 + 8 ? o.iBaudRate : o.iResetDelay;
        EXPECT_EQ(value, c.loaded);
        EXPECT_EQ(+gAppSettings.ResultsOutput.iComPort, 9) << "the rest of the block is loaded";
        EXPECT_EQ(+gAppSettings.ResultsOutput.iRecordSize, 128);
        // A value loaded other than stored is one repair, and the log says so.
        std::string log = logText();
        if (c.loaded != c.stored)
            EXPECT_NE(log.find("LoadApplicationSettings :: 1 out-of-range values set to their defaults\r\n"),
                      std::string::npos)
                << log;
        else
            EXPECT_EQ(log.find("out-of-range"), std::string::npos) << log;
    }
}

// A text with no terminator is shortened, and the cut must fall before a character that does not
// fit whole. In the 100-byte heading, 98 letters precede 0xE2 0x82: a plain cut to 99 bytes would
// leave a lone 0xE2, so 98 letters are expected.
TEST(AppSettingsText, ACutNeverSplitsAUtf8Character)
{
    AppSettingsRecord r;
    APPSETTINGS_SetDefaultValues();
    r = gAppSettings;
    // ASCII bytes then a 3-byte character straddling the last byte, in each text field.
    const struct {
        char *text;
        size_t size;
    } fields[] = {
        {r.aSurveyGridColumns[0].acHeading, sizeof r.aSurveyGridColumns[0].acHeading},
        {r.Report.acLogoFilename, sizeof r.Report.acLogoFilename},
    };
    for (const auto &f : fields) {
        std::memset(f.text, 'a', f.size - 2);
        std::memcpy(f.text + f.size - 2, "\xE2\x82", 2);
    }
    EXPECT_EQ(APPSETTINGS_SanitiseRecord(&r), 2);
    for (const auto &f : fields)
        EXPECT_EQ(std::string(f.text), std::string(f.size - 2, 'a'));
}

TEST(AppSettingsGain, LookupOnTheDefaultTable)
{
    APPSETTINGS_SetDefaultValues();
    const struct {
        int diameter;
        int result;
        int gainA;
        int gainB;
    } cases[] = {
        {199, 16, -1, -1}, {200, 0, 19, 51},  {737, 0, 23, 52},  {1000, 0, 25, 53},
        {2000, 0, 32, 57}, {4500, 0, 39, 62}, {4501, 16, -1, -1}, {-5, 16, -1, -1},
    };
    for (const auto &c : cases) {
        // Starting from -1 lets the rows that expect 16 also prove that a failed lookup writes
        // nothing.
        FMDGainTableEntry out = {-1, -1, -1};
        EXPECT_EQ(APPSETTINGS_GetGainValuesForMemberDiameter(c.diameter, &out), c.result) << c.diameter;
        EXPECT_EQ(+out.iGainA, c.gainA) << c.diameter;
        EXPECT_EQ(+out.iGainB, c.gainB) << c.diameter;
        EXPECT_EQ(+out.iMemberDiameter, c.result == 0 ? c.diameter : -1) << c.diameter;
    }
}

// Works on tables of its own, not on gAppSettings. Past the last point the line through the last
// two is extended, 0.5 is added before the cut to an integer, and gain B stops at 70.
TEST(AppSettingsGain, EditedTablesExtrapolateToTheLimitAndApplyTheGainRule)
{
    FMDGainTable t;
    // The defaults fill nine entries only, so the later ones would be indeterminate without this
    // memset.
    std::memset(&t, 0, sizeof(t));
    APPSETTINGS_SetDefaultFMDGainSettings(&t);
    t.Entry[8].iMemberDiameter = 4000; // last point below 4500
    FMDGainTableEntry out = {-1, -1, -1};
    // Entry 7 lies at 3962 with gains 38 and 61, and the moved entry 8 is 38 further on with each
    // gain one higher; 4300 is 338 past entry 7.
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&t, 4300, &out), 0);
    // from entries 7 and 8: 38 + 1*(338/38) + 0.5 = 47.39, 61 + 338/38 + 0.5 = 70.39 -> 70
    EXPECT_EQ(+out.iGainA, 47);
    EXPECT_EQ(+out.iGainB, 70);
    // 4500 itself is still found by extrapolation, the first diameter past it is not:
    // 38 + 538/38 + 0.5 = 52.66, 61 + 538/38 + 0.5 = 75.66 -> 70.
    out = {-1, -1, -1};
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&t, 4500, &out), 0);
    EXPECT_EQ(+out.iGainA, 52);
    EXPECT_EQ(+out.iGainB, 70);
    EXPECT_EQ(+out.iMemberDiameter, 4500);
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&t, 4501, &out), 16);
    EXPECT_EQ(+out.iMemberDiameter, 4500) << "a failed lookup leaves the out entry alone";
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&t, 4600, &out), 16);

    // Gain A above gain B becomes B - 6, and is not clamped again.
    FMDGainTable crossed;
    std::memset(&crossed, 0, sizeof(crossed));
    APPSETTINGS_SetDefaultFMDGainSettings(&crossed);
    crossed.Entry[0] = {50, 40, 200};
    crossed.Entry[1] = {50, 40, 737};
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&crossed, 300, &out), 0);
    EXPECT_EQ(+out.iGainA, 34);
    EXPECT_EQ(+out.iGainB, 40);
    crossed.Entry[0] = {50, 4, 200};
    crossed.Entry[1] = {50, 4, 737};
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&crossed, 300, &out), 0);
    EXPECT_EQ(+out.iGainA, -2);
    EXPECT_EQ(+out.iGainB, 4);

    // Two points at the same diameter give no slope.
    FMDGainTable flat;
    std::memset(&flat, 0, sizeof(flat));
    for (int i = 0; i < 9; i++)
        flat.Entry[i] = {10, 20, 4500};
    // A step of zero between points would mean dividing by zero, so the lookup fails although 4500
    // is in the table. The reset is needed because earlier lookups have filled out.
    out = {-1, -1, -1};
    EXPECT_EQ(APPSETTINGS_GetGainValuesFromTable(&flat, 4500, &out), 16);
    EXPECT_EQ(+out.iGainA, -1);
}

TEST(AppSettingsAccessors, UnitsAutoLogAndConnection)
{
    APPSETTINGS_SetDefaultValues();
    EXPECT_DOUBLE_EQ(APPSETTINGS_GetMemberDiameterdbl(0), 200.0);
    // The divisor is 25.4 rounded to single precision and widened again, as 1.2999999523162842 is
    // for 1.3. EXPECT_DOUBLE_EQ allows 4 units in the last place, so plain 25.4 would not match.
    EXPECT_DOUBLE_EQ(APPSETTINGS_GetMemberDiameterdbl(1), 200.0 / 25.399999618530273);
    EXPECT_DOUBLE_EQ(APPSETTINGS_GetAScanXRangedbl(0), 1.2999999523162842 * 200.0);
    EXPECT_DOUBLE_EQ(APPSETTINGS_GetAScanXRangedbl(1), 1.2999999523162842 * 200.0 / 25.399999618530273);
    EXPECT_EQ(APPSETTINGS_GetUnitsInch(), 0);

    // Types 1 and 2 clear the auto-log option, 0 and 3 leave it. Both options are set again before
    // each call, so a cleared bit does not carry over to the next type.
    const struct { int type; bool autoLogAfter; } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto &c : cases) {
        gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;
        APPSETTINGS_UpdateAutoLog(c.type);
        EXPECT_EQ((gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) != 0, c.autoLogAfter) << c.type;
        EXPECT_TRUE(gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_SAVE);
    }

    // Set beforehand so that the 0 expected below can come only from the call, which has no
    // argument for the handshake.
    gAppSettings.SubseaConnection.iCTSHandshake = 1;
    EXPECT_EQ(APPSETTINGS_SetSubseaConnectionSettings(12, 115200, 11), 0);
    EXPECT_EQ(+gAppSettings.SubseaConnection.iComPort, 12);
    EXPECT_EQ(+gAppSettings.SubseaConnection.iBaudRate, 115200);
    EXPECT_EQ(+gAppSettings.SubseaConnection.iCTSHandshake, 0);
    EXPECT_EQ(APPSETTINGS_GetCommsGaugeType(), 11);
}

// APPSETTINGS_Init creates the folder with its missing parents and leaves test.tmp in it. SetUp
// has done so once; a second Init after moving the data home must work out the path anew and clear
// the status flags.
TEST_F(AppSettingsTest, FolderIsCreatedWithItsParentsAndProbed)
{
    EXPECT_EQ(std::string(APPSETTINGS_GetLocalAppDataPath()), sandbox.perUserFolder());
    EXPECT_TRUE(support::fileExists(sandbox.file("test.tmp")));

    sandbox.setDataHome(sandbox.dataHome() + "/deeper/still");
    gAppStatus.uiFlags = 0xFF;
    APPSETTINGS_Init();
    EXPECT_EQ(std::string(APPSETTINGS_GetLocalAppDataPath()), sandbox.perUserFolder());
    EXPECT_TRUE(support::fileExists(sandbox.file("test.tmp")));
    EXPECT_EQ(+gAppStatus.uiFlags, 0u);
}

// The second Init must also forget the good path found in SetUp. A file name joined to an empty
// path would land in the root or the working directory, so the save has to fail with 24 and both
// places are checked.
TEST_F(AppSettingsTest, AnUnknownFolderWritesNoFileAnywhere)
{
    std::string root = sandbox.dataHome();
    sandbox.setDataHome(root + "/" + std::string(300, 'd')); // does not fit a path buffer
    APPSETTINGS_Init();
    EXPECT_STREQ(APPSETTINGS_GetLocalAppDataPath(), "");
    EXPECT_EQ(APPSETTINGS_CheckAppDataFolderExists(), 1);
    EXPECT_EQ(APPSETTINGS_SaveApplicationSettings(), 24);
    EXPECT_STREQ(APPLOG_GetFilenameIncPath(), "");
    EXPECT_FALSE(support::fileExists("appdata.dat"));
    EXPECT_FALSE(support::fileExists("/appdata.dat"));
    EXPECT_FALSE(support::fileExists("/logfile.txt"));
    EXPECT_FALSE(support::fileExists("logfile.txt"));
}

TEST_F(AppSettingsTest, AFailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    // A folder in place of the file: nothing can replace it.
    std::filesystem::create_directories(sandbox.file("appdata.dat") + "/keep");
    EXPECT_EQ(APPSETTINGS_SaveApplicationSettings(), 24);
    // The nested folder keeps appdata.dat from being empty, so a plain remove could not clear it
    // out of the way either.
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.file("appdata.dat") + "/keep"));
    EXPECT_NE(logText().find("SaveApplicationSettings  :: fopen"), std::string::npos);
    for (const auto &entry : std::filesystem::directory_iterator(sandbox.perUserFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

// The second save must not append to the first: the length stays 2279, and the two low bytes at
// offset 80 read 0xE7 0x03, which is 999.
TEST_F(AppSettingsTest, ASaveReplacesTheOldFileWhole)
{
    ASSERT_EQ(APPSETTINGS_SaveApplicationSettings(), 0);
    gAppSettings.iMemberDiameter = 999;
    ASSERT_EQ(APPSETTINGS_SaveApplicationSettings(), 0);
    std::vector<uint8_t> after = readFile(sandbox.file("appdata.dat"));
    ASSERT_EQ(after.size(), 2279u);
    EXPECT_EQ(after[80] | after[81] << 8, 999);
}

TEST_F(AppSettingsTest, ReportLogoPath)
{
    gAppSettings.Report.iUseCustomLogo = 1;
    std::snprintf(gAppSettings.Report.acLogoFilename, sizeof(gAppSettings.Report.acLogoFilename), "%s", "mine.jpg");
    // Copied logos live in a folder of their own inside the per-user folder.
    EXPECT_EQ(std::string(APPSETTINGS_GetReportLogoFilename()), sandbox.file("logos/mine.jpg"));
    gAppSettings.Report.iUseCustomLogo = 0;
    // With the custom logo off the stored name is ignored and a default picture is returned, by an
    // absolute path, so that the working directory does not matter.
    std::string fallback = APPSETTINGS_GetReportLogoFilename();
    EXPECT_EQ(std::filesystem::path(fallback).filename().string(), "Orvane Logo.jpg");
    EXPECT_TRUE(std::filesystem::path(fallback).is_absolute());
}
