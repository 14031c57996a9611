#include "surveys/MyFileUtils.h"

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
    other.join();
    EXPECT_STREQ(mine, "thread.osf");
}
