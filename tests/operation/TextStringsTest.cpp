/*
 * Pins the text tables to the enumerations and bit masks that index them. The tables are plain
 * arrays read by position, so an entry added, dropped or moved would attach a wrong text to a
 * value without any compile error. The tests compare sizes, spot-check single entries, try indexes
 * outside the tables and confirm that line breaks survive in the stored strings.
 */
#include "operation/TextStrings.h"

#include "operation/FMDTest.h"
#include "operation/SystemTest.h"

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

TEST(TextStrings, ErrorTextsLineUpWithTheirCodes)
{
    // Valid codes run from 0 to 26, so 27 is the first one past the end and yields an empty text.
    // FMD_ERR__RECORD_SIZE lies inside the range but has an empty text of its own. A negative code
    // finds a text as well, as -24 shows, while -100 is out of range. EXPECT_STREQ tells "" from a
    // null pointer, so a miss must return a real empty string.
    const struct { int code; const char *text; } cases[] = {
        {FMD_ERR__SUCCESS, "Success"},         {FMD_ERR__CANCELLED, "Cancelled"},
        {FMD_ERR__DATA, "Data Error"},         {FMD_ERR__SURVEY_FILE, "Survey File Error"},
        {FMD_ERR__RECORD_SIZE, ""},            {FMD_ERR__FILE_READ, "File Read Error"},
        {FMD_ERR__FILE_WRITE, "File Write Error"}, {FMD_ERR__FILE_OPEN, "File Open Error"},
        {FMD_ERR__ACTIVEX, "Active X Error"},  {-24, "File Open Error"},
        {27, ""},                              {-100, ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(TEXT_ErrorMessage(c.code), c.text) << "code " << c.code;
}

TEST(TextStrings, TablesMatchTheirEnumerations)
{
    // The literal counts make a change of table length show up here even if the enumeration was
    // changed along with it.
    EXPECT_EQ(sizeof(apcTEXT_ErrorMessages) / sizeof(apcTEXT_ErrorMessages[0]), 27u);
    EXPECT_EQ(sizeof(apcTEXT_SystemTestFailureReason) / sizeof(char *), 11u);
    EXPECT_EQ(sizeof(apcTEXT_MenuConfigMessages) / sizeof(char *), 12u);
    // Entries 8 to 10 are checked by number because an insertion further up would shift them. With
    // 11 entries, index 10 is the last.
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[9], "Signal was below the minimum limit");
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[8], "Probe Ringdown exceeded the limit");
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[10], "Unknown Fault Occurred");
    EXPECT_STREQ(apcTEXT_FMDTestResultShort[5], "Flooded!");
    EXPECT_STREQ(TEXT_GetAppName(), "OrvFMD");
}

TEST(TextStrings, BoundedLookupFallsBackOutsideTheTable)
{
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_GainMode, 2), "Gain High");
    // Index 2 is the last gain mode, so 3 tests the first step past the end, and -1 below tests
    // the lower bound.
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_GainMode, 3), "");
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_MemberType, -1), "");
    // The function form takes the entry count, then the index, then the fallback to return when
    // the index is outside the count.
    EXPECT_STREQ(TEXT_Lookup(apcTEXT_MemberType, MEMBER_TYPE__COUNT, 7, "?"), "?");
}


// Works on real arrays only. Given a pointer, it would divide the pointer's size by that of an
// element.
#define TABLE_SIZE(t) (sizeof(t) / sizeof((t)[0]))

TEST(TextStrings, EveryTableHoldsOneTextPerValueItNames)
{
    // The size is worked out in each row, where the array type is still known, because the table
    // member keeps only a pointer. Enumerations that start at 0 need their last value plus one
    // entries: FMD_ERR__ACTIVEX + 1 is 27. The remaining rows state a plain number.
    const struct {
        const char *name;
        const char *const *table;
        size_t size;
        size_t values;
    } tables[] = {
        {"SurfaceCondition", apcTEXT_SurfaceCondition, TABLE_SIZE(apcTEXT_SurfaceCondition), SURFACE_CONDITION__HEAVY + 1},
        {"SurfaceConditionShort", apcTEXT_SurfaceConditionShort, TABLE_SIZE(apcTEXT_SurfaceConditionShort), SURFACE_CONDITION__HEAVY + 1},
        {"SurfacePreperation", apcTEXT_SurfacePreperation, TABLE_SIZE(apcTEXT_SurfacePreperation), 4},
        {"MemberType", apcTEXT_MemberType, TABLE_SIZE(apcTEXT_MemberType), MEMBER_TYPE__VERT_DIAGONAL + 1},
        {"MemberTypeShort", apcTEXT_MemberTypeShort, TABLE_SIZE(apcTEXT_MemberTypeShort), MEMBER_TYPE__VERT_DIAGONAL + 1},
        {"FMDTestResult", apcTEXT_FMDTestResult, TABLE_SIZE(apcTEXT_FMDTestResult), FMD_RESULT__COUNT},
        {"FMDTestResultShort", apcTEXT_FMDTestResultShort, TABLE_SIZE(apcTEXT_FMDTestResultShort), FMD_RESULT__COUNT},
        {"ResultTextbox", apcTEXT_ResultTextbox, TABLE_SIZE(apcTEXT_ResultTextbox), 6},
        {"GainMode", apcTEXT_GainMode, TABLE_SIZE(apcTEXT_GainMode), GAIN_MODE__HIGH + 1},
        {"SystemStatusMessages", apcTEXT_SystemStatusMessages, TABLE_SIZE(apcTEXT_SystemStatusMessages), 7},
        {"CommsStatusMessages", apcTEXT_CommsStatusMessages, TABLE_SIZE(apcTEXT_CommsStatusMessages), 5},
        {"StartTestMessages", apcTEXT_StartTestMessages, TABLE_SIZE(apcTEXT_StartTestMessages), 5},
        {"PPSCMessages", apcTEXT_PPSCMessages, TABLE_SIZE(apcTEXT_PPSCMessages), 2},
        {"SystemTestMessages", apcTEXT_SystemTestMessages, TABLE_SIZE(apcTEXT_SystemTestMessages), 2},
        {"SystemTestResult", apcTEXT_SystemTestResult, TABLE_SIZE(apcTEXT_SystemTestResult), SYSTEMTEST_RESULT__FAILED + 1},
        {"SystemTestFailureReason", apcTEXT_SystemTestFailureReason, TABLE_SIZE(apcTEXT_SystemTestFailureReason), SYSTEMTEST_FAIL__UNKNOWN + 1},
        {"SystemTestStartInfo", apcTEXT_SystemTestStartInfo, TABLE_SIZE(apcTEXT_SystemTestStartInfo), 1},
        {"MenuTestMessages", apcTEXT_MenuTestMessages, TABLE_SIZE(apcTEXT_MenuTestMessages), 2},
        {"MenuConfigMessages", apcTEXT_MenuConfigMessages, TABLE_SIZE(apcTEXT_MenuConfigMessages), 12},
        {"ErrorMessages", apcTEXT_ErrorMessages, TABLE_SIZE(apcTEXT_ErrorMessages), FMD_ERR__ACTIVEX + 1},
    };
    for (const auto &t : tables) {
        EXPECT_EQ(t.size, t.values) << t.name;
        // The loop runs to the table's real size, so a wrong count in the row can't make it read
        // past the end. An array declared with a fixed size but too few texts has null entries at
        // its end, which the size comparison alone would miss.
        for (size_t i = 0; i < t.size; i++)
            EXPECT_NE(t.table[i], nullptr) << t.name << "[" << i << "]";
    }
}

TEST(TextStrings, PreparationBitsNameTheirEntries)
{
    // Users show entry k for bit (1 << (k - 1)), and entry 0 when no bit is set.
    const struct { unsigned prep; std::vector<std::string> names; } cases[] = {
        {0x0, {"Non"}},
        {0x5, {"Hammering", "Grinding"}},
        {0x7, {"Hammering", "Filing", "Grinding"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> shown;
        // For 0x5, k = 1 tests 0x1 and adds "Hammering", k = 2 tests 0x2 and adds nothing, and k =
        // 3 tests 0x4 and adds "Grinding".
        for (int k = 1; k <= 3; k++)
            if (c.prep & (1u << (k - 1)))
                shown.push_back(apcTEXT_SurfacePreperation[k]);
        if (shown.empty())
            shown.push_back(apcTEXT_SurfacePreperation[0]);
        EXPECT_EQ(shown, c.names) << c.prep;
    }
    // The loop depends on table order matching bit order, so the mask values are pinned too.
    EXPECT_EQ(SURFACE_PREP__HAMMERING, 0x1);
    EXPECT_EQ(SURFACE_PREP__FILING, 0x2);
    EXPECT_EQ(SURFACE_PREP__GRINDING, 0x4);
}

TEST(TextStrings, LineBreaksAreKeptAsWritten)
{
    // Both characters of the line break have to be there; a lone "\n" would fail.
    EXPECT_STREQ(apcTEXT_FMDTestResult[4], "Partially\r\nFlooded");
    EXPECT_STREQ(apcTEXT_MenuConfigMessages[8], "Disconnect before changing COM Port setup!");
    EXPECT_STREQ(apcTEXT_MenuConfigMessages[0], "");
    EXPECT_STREQ(apcTEXT_MenuConfigMessages[1], "");
    EXPECT_EQ(std::string(gacTEXT_Instructions).substr(0, 38), "Probe Position Sensor Calibration cali");
    // The text ends in a bare carriage return, so trimming or converting its line ends would
    // change this last character.
    EXPECT_EQ(std::string(gacTEXT_Instructions).back(), '\r');
}
