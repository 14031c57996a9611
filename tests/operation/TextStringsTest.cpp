#include "operation/TextStrings.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(TextStrings, ErrorTextsLineUpWithTheirCodes)
{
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
    EXPECT_EQ(sizeof(apcTEXT_ErrorMessages) / sizeof(apcTEXT_ErrorMessages[0]), 27u);
    EXPECT_EQ(sizeof(apcTEXT_SystemTestFailureReason) / sizeof(char *), 11u);
    EXPECT_EQ(sizeof(apcTEXT_MenuConfigMessages) / sizeof(char *), 12u);
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[9], "Signal was below the minimum limit");
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[8], "Probe Ringdown exceeded the limit");
    EXPECT_STREQ(apcTEXT_SystemTestFailureReason[10], "Unknown Fault Occurred");
    EXPECT_STREQ(apcTEXT_FMDTestResultShort[5], "Flooded!");
    EXPECT_STREQ(TEXT_GetAppName(), "OrvFMD");
}

TEST(TextStrings, BoundedLookupFallsBackOutsideTheTable)
{
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_GainMode, 2), "Gain High");
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_GainMode, 3), "");
    EXPECT_STREQ(TEXT_LOOKUP(apcTEXT_MemberType, -1), "");
    EXPECT_STREQ(TEXT_Lookup(apcTEXT_MemberType, MEMBER_TYPE__COUNT, 7, "?"), "?");
}
