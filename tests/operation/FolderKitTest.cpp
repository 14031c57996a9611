/*
 * Checks the folder lookup against a sandboxed user folder: a good name yields the joined path,
 * and a refused request returns 1 without writing to the caller's buffer.
 */
#include "operation/FolderKit.h"

#include "support/UserFolderSandbox.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

TEST(FolderKit, LocalAppDataPathJoinsTheSubFolder)
{
    support::UserFolderSandbox sandbox;
    EXPECT_EQ(FOLDERKIT_Init(), 0);
    char out[FOLDERKIT_PATH_SIZE];
    ASSERT_EQ(FOLDERKIT_GetLocalAppDataPath(out, "Orvane Q3-FMD"), 0);
    EXPECT_EQ(std::string(out), sandbox.perUserFolder());
}

TEST(FolderKit, RefusedRequestsLeaveTheBufferUntouched)
{
    support::UserFolderSandbox sandbox;
    const char *badNames[] = {"", ".", "..", "a/b", "a\\b", "c:x", nullptr};
    for (const char *name : badNames) {
        char out[FOLDERKIT_PATH_SIZE] = "unchanged";
        EXPECT_EQ(FOLDERKIT_GetLocalAppDataPath(out, name), 1) << (name ? name : "null");
        EXPECT_STREQ(out, "unchanged");
    }
    // A folder that does not fit the 260-byte buffer.
    sandbox.setDataHome(sandbox.dataHome() + "/" + std::string(250, 'f'));
    // The length alone causes this refusal: 250 letters, the 13-character folder name and a
    // separator already make 264, before the sandbox path is counted.
    char out[FOLDERKIT_PATH_SIZE] = "unchanged";
    EXPECT_EQ(FOLDERKIT_GetLocalAppDataPath(out, "Orvane Q3-FMD"), 1);
    EXPECT_STREQ(out, "unchanged");
}

TEST(FolderKit, DocumentsPathIsAnAbsoluteFolder)
{
    // Starts empty, so the checks below can only pass on text the call wrote.
    char out[FOLDERKIT_PATH_SIZE] = "";
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(out), 0);
    EXPECT_TRUE(std::filesystem::path(out).is_absolute()) << out;
    EXPECT_NE(out[std::strlen(out) - 1], '/');
}
