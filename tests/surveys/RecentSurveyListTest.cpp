/*
 * Exercises the list of recently used surveys together with the file that keeps it between runs.
 * The fixture deletes that file and initialises the list, so a test begins with no entries; tests
 * then add paths or write the file by hand and initialise again to read it. The list lives in the
 * module and not in the fixture, which is why it has to be emptied through
 * RECENTSURVEYLIST_Initialise. On disk it is ten fields of 260 bytes, 2600 in all, newest first.
 */
#include "surveys/RecentSurveyList.h"

#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RecentSurveyList : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPSETTINGS_Init();
        char path[RECENTSURVEYLIST_PATH_LEN];
        ASSERT_EQ(APPSETTINGS_MakeAppDataFilePath(RECENTSURVEYLIST_FILE_NAME, path, sizeof path), 0);
        file = path;
        // The file has to go before the list is initialised, or entries left by an earlier test
        // would be read in again.
        fs::remove(file);
        RECENTSURVEYLIST_Initialise();
    }
    void TearDown() override { fs::remove(file); }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        // The list is the module's own storage and changes with the next addition, so the entries
        // are copied into strings.
        const RecentSurveyPaths *list = RECENTSURVEYLIST_GetList();
        for (int i = 0; i < RECENTSURVEYLIST_ENTRIES; i++)
            entries.push_back(list->aacPath[i]);
        return entries;
    }
    std::string FileBytes() const
    {
        // Binary mode and raw stream iterators keep NULs and line-end bytes as they are, which the
        // byte comparison relies on.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteRecentFile(const std::string &bytes) const
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string file;
};

std::string SurveyPath(const std::string &name)
{
    return std::string("/surveys/") + name + ".osf";
}

TEST_F(RecentSurveyList, StartsEmptyWithoutItsFile)
{
    // A missing file is reported by the code, yet the list is usable afterwards and simply empty.
    EXPECT_EQ(RECENTSURVEYLIST_Initialise(), FMD_ERR__FILE_OPEN);
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 0);
    char folder[RECENTSURVEYLIST_PATH_LEN] = "x";
    EXPECT_EQ(RECENTSURVEYLIST_GetLastDirectory(folder), 0);
    EXPECT_STREQ(folder, "");
}

TEST_F(RecentSurveyList, TheNewestComesFirstAndTheFileHoldsTheListAsInMemory)
{
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("A").c_str()), 0);
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("B").c_str()), 0);
    // A is in the list but no longer the newest, so it is added a second time. Older duplicates
    // are not removed.
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("A").c_str()), 0);
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 3);
    std::vector<std::string> e = Entries();
    EXPECT_EQ(e[0], SurveyPath("A"));
    EXPECT_EQ(e[1], SurveyPath("B"));
    EXPECT_EQ(e[2], SurveyPath("A"));

    std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 2600u);
    // Entry i starts at byte i * 260, so the third begins at 520. Everything not covered by a path
    // must be zero.
    std::string expected(2600, '\0');
    for (int i = 0; i < 3; i++)
        expected.replace((size_t)i * 260, e[(size_t)i].size(), e[(size_t)i]);
    EXPECT_TRUE(bytes == expected) << "ten zero-filled 260-byte fields";

    // Read back at the next start.
    ASSERT_EQ(RECENTSURVEYLIST_Initialise(), 0);
    EXPECT_EQ(Entries(), e);
}

TEST_F(RecentSurveyList, TheSamePathAgainChangesNothing)
{
    ASSERT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("S").c_str()), 0);
    // With the file gone, a needless rewrite would create it again and be noticed.
    fs::remove(file);
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("S").c_str()), 1);
    EXPECT_FALSE(fs::exists(file)) << "not written again";
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 1);
}

TEST_F(RecentSurveyList, KeepsTheTenNewest)
{
    // The eleventh addition pushes P1 out: entry 0 is then P11 and entry 9 is P2.
    for (int i = 1; i <= 11; i++)
        ASSERT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath("P" + std::to_string(i)).c_str()), 0);
    std::vector<std::string> e = Entries();
    EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), 10);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(e[(size_t)i], SurveyPath("P" + std::to_string(11 - i)));
}

TEST_F(RecentSurveyList, AnEntryOfTheListItselfCanBeAddedAgain)
{
    for (const char *name : {"C", "B", "A"})
        ASSERT_EQ(RECENTSURVEYLIST_AddSurveyToList(SurveyPath(name).c_str()), 0); // A, B, C
    for (int round = 0; round < 2; round++) {
        // The argument points into the very array that the addition shifts, so the path must be
        // taken over before the entries move. From A, B, C the first round gives B, A, B, C and
        // the second A, B, A, B, C.
        const char *inList = RECENTSURVEYLIST_GetList()->aacPath[1];
        // Copied beforehand, because the text behind inList may be another one after the addition.
        std::string expected = inList;
        ASSERT_EQ(RECENTSURVEYLIST_AddSurveyToList(inList), 0);
        EXPECT_EQ(Entries()[0], expected) << "round " << round;
    }
    std::vector<std::string> e = Entries();
    EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 5),
              (std::vector<std::string>{SurveyPath("A"), SurveyPath("B"), SurveyPath("A"), SurveyPath("B"),
                                        SurveyPath("C")}));
}

TEST_F(RecentSurveyList, ShortEntriesAreNotCounted)
{
    // Five characters is the shortest entry that counts, so "abcd" is still ignored.
    const struct { const char *path; int counted; } cases[] = {
        {"a", 0}, {"abcd", 0}, {"abcde", 1},
    };
    for (const auto &c : cases) {
        RECENTSURVEYLIST_Initialise();
        // The file needs its full 2600 bytes, since a shorter one is answered with a read error.
        std::string bytes(2600, '\0');
        bytes.replace(0, std::strlen(c.path), c.path);
        WriteRecentFile(bytes);
        ASSERT_EQ(RECENTSURVEYLIST_Initialise(), 0);
        EXPECT_EQ(RECENTSURVEYLIST_GetNumItemsInList(), c.counted) << c.path;
    }
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(nullptr), FMD_ERR__NULL_POINTER);
    // 260 characters need 261 bytes with the terminator; the longest path that fits has 259.
    EXPECT_EQ(RECENTSURVEYLIST_AddSurveyToList(std::string(260, 'p').c_str()), FMD_ERR__DATA);
    EXPECT_EQ(RECENTSURVEYLIST_GetLastDirectory(nullptr), FMD_ERR__NULL_POINTER);
}

TEST_F(RecentSurveyList, TheLastFolderIsThatOfTheNewestEntry)
{
    // Built with the platform's separator, since the folder is found by splitting at it. The
    // result carries no separator at its end.
    std::string folder = std::string("/data") + UTIL_PATH_SEPARATOR_STRING + "jacket";
    std::string path = folder + UTIL_PATH_SEPARATOR_STRING + "s.osf";
    RECENTSURVEYLIST_AddSurveyToList(path.c_str());
    char out[RECENTSURVEYLIST_PATH_LEN];
    ASSERT_EQ(RECENTSURVEYLIST_GetLastDirectory(out), 0);
    EXPECT_EQ(std::string(out), folder);
}

TEST_F(RecentSurveyList, EntriesFromTheFileAreTerminated)
{
    // No NUL anywhere in the file: the last byte of each field has to become the terminator, which
    // leaves 259 characters.
    WriteRecentFile(std::string(2600, 'x'));
    ASSERT_EQ(RECENTSURVEYLIST_Initialise(), 0);
    for (const std::string &entry : Entries())
        EXPECT_EQ(entry, std::string(259, 'x'));

    // 32 bytes in all, so everything falls into the first 260-byte field. "/second" sits behind
    // the terminator of entry 0 and does not become entry 1.
    WriteRecentFile(std::string("/short/file.osf") + std::string(10, '\0') + "/second");
    EXPECT_EQ(RECENTSURVEYLIST_Initialise(), FMD_ERR__FILE_READ);
    std::vector<std::string> e = Entries();
    EXPECT_EQ(e[0], "/short/file.osf") << "what was read stays";
    EXPECT_EQ(e[1], "");
}

} // namespace
