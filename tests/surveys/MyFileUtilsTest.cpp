/*
 * Checks the functions that split a path into folder and name, and the one that builds a report
 * file name from a survey name and a time. The splitters return a pointer to text kept per thread,
 * and give the empty text instead of a null pointer or a shortened part. The name builder writes
 * to the caller's buffer, within the size it is told, and returns an error when the room is too
 * small.
 */
#include "surveys/MyFileUtils.h"

#include "operation/TextStrings.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <thread>

TEST(MyFileUtils, SplitsFolderAndName)
{
    const struct { const char *path, *folder, *name; } cases[] = {
        {"/data/surveys/s.osf", "/data/surveys", "s.osf"},
        {"/data/surveys/", "/data/surveys", ""},      // trailing separator: no name
        {"/a/", "", ""},                              // 3 characters: never split
        {"s.osf", "", ""},                            // bare name: nothing to split on
        {"/s.osf", "", ""},                           // index 0 is never a split point
        {"ab/c", "ab", "c"},
        {"", "", ""},
#ifdef _WIN32
        {"C:\\Data\\s.osf", "C:\\Data", "s.osf"},
        {"C:\\", "", ""},
        {"C:\\Data/s.osf", "C:\\Data", "s.osf"},
#else
        {"C:\\Data\\s.osf", "", ""},                  // a backslash is a name character here
        {"/srv/a\\b.osf", "/srv", "a\\b.osf"},
#endif
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(MYFILEUTILS_ExtractPath(c.path), c.folder) << c.path;
        EXPECT_STREQ(MYFILEUTILS_ExtractFilename(c.path), c.name) << c.path;
    }
    EXPECT_STREQ(MYFILEUTILS_ExtractPath(nullptr), "");
    EXPECT_STREQ(MYFILEUTILS_ExtractFilename(nullptr), "");
}

TEST(MyFileUtils, PartsThatDoNotFitGiveTheEmptyText)
{
    // The folder has 301 characters and comes back empty, while the name after it is still
    // returned: the two parts are limited separately.
    std::string longFolder = "/" + std::string(300, 'f');
    std::string path = longFolder + "/name.osf";
    EXPECT_STREQ(MYFILEUTILS_ExtractPath(path.c_str()), "");
    EXPECT_STREQ(MYFILEUTILS_ExtractFilename(path.c_str()), "name.osf");

    std::string fits = "/" + std::string(258, 'f') + "/n"; // folder of 259 characters
    EXPECT_EQ(std::string(MYFILEUTILS_ExtractPath(fits.c_str())), fits.substr(0, 259));
}

TEST(MyFileUtils, EachThreadKeepsItsOwnResult)
{
    const char *mine = MYFILEUTILS_ExtractFilename("/main/thread.osf");
    std::thread other([] { MYFILEUTILS_ExtractFilename("/worker/other-thread.osf"); });
    // The join comes before the check, so the worker's call has certainly run by the time the
    // first result is read again.
    other.join();
    EXPECT_STREQ(mine, "thread.osf");
}

TEST(MyFileUtils, ReportFileNamesCarryTheTimeAndAlwaysFit)
{
    // Fixes the time zone, as the expected 1405 in the names is the UTC time of day.
    setenv("TZ", "UTC", 1);
    tzset();
    const time_t when = 1551621900; // 3 March 2019 14:05 UTC
    const std::string longName(300, 'n');
    // The tail _030319_1405.pdf takes 16 characters and the terminator one more. A room of 20
    // leaves 3 for the name, "Nor"; 27 leaves 10, where only one byte of the two-byte last
    // character would fit, so it goes entirely.
    const struct { const char *name; size_t room; const char *ext; const char *want; int code; } cases[] = {
        {"North Jacket.osf", 260, ".pdf", "North Jacket_030319_1405.pdf", 0},
        {"North Jacket.osf", 260, ".xlsx", "North Jacket_030319_1405.xlsx", 0},
        {"a.osf", 260, ".pdf", "*.pdf", 0},      // 5 characters or fewer
        {"", 260, ".pdf", "*.pdf", 0},           // never saved
        {nullptr, 260, ".pdf", "*.pdf", 0},
        {"ab.osf", 260, ".pdf", "ab_030319_1405.pdf", 0},
        {"North Jacket.osf", 20, ".pdf", "Nor_030319_1405.pdf", 0}, // the name gives way, not the time
        {"Platform \xC3\xA9.osf", 27, ".pdf", "Platform _030319_1405.pdf", 0}, // never half a character
        {"North Jacket.osf", 16, ".pdf", "*.pdf", FMD_ERR__DATA},
        {"North Jacket.osf", 5, ".pdf", "", FMD_ERR__DATA},
    };
    for (const auto &c : cases) {
        char out[260];
        // Filled with x so that a missing terminator would show up in the comparisons.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(MYFILEUTILS_MakeReportFileName(out, c.room, c.name, c.ext, when), c.code) << c.want;
        EXPECT_STREQ(out, c.want);
        EXPECT_LT(std::strlen(out), c.room);
    }
    char out[260];
    EXPECT_EQ(MYFILEUTILS_MakeReportFileName(out, sizeof out, longName.c_str(), ".pdf", when), 0);
    EXPECT_EQ(std::strlen(out), 259u) << "a 300-character name is cut to fit";
    EXPECT_EQ(std::string(out).substr(259 - 16), "_030319_1405.pdf");
}
