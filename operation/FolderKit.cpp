/*
 * Turns the platform's folder lookups into 0 or 1 results over fixed-size path buffers.
 * FOLDERKIT_Init tries both lookups and keeps no result, so the path functions ask the platform
 * again at each call and can fail even after Init returned 0.
 */
#include "operation/FolderKit.h"

#include "operation/AppLog.h"
#include "platform/folderkit/UserFolders.h"

#include <cstdio>
#include <cstring>

// Accepts a single path component: "data" passes, while "a/b", "C:x", "..", an empty name and null
// are refused, so the joined path stays directly below the base folder.
static bool isPlainName(const char *name)
{
    if (name == nullptr || name[0] == '\0' || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "/\\:") == nullptr;
}

int FOLDERKIT_Init(void)
{
    char folder[FOLDERKIT_PATH_SIZE];
    int status = 0;
    if (USERFOLDERS_GetLocalAppDataFolder(folder, sizeof(folder)) != 0) {
        LogPrintf("FOLDERKIT_Init::GetLocalAppDataPath=1 no local application data folder");
        status = 1;
    }
    if (USERFOLDERS_GetDocumentsFolder(folder, sizeof(folder)) != 0) {
        LogPrintf("FOLDERKIT_Init::GetMyDocumentsPath=1 no documents folder");
        status = 1;
    }
    return status;
}

int FOLDERKIT_GetLocalAppDataPath(char *out, const char *subFolder)
{
    if (out == nullptr || !isPlainName(subFolder))
        return 1;
    char folder[FOLDERKIT_PATH_SIZE];
    if (USERFOLDERS_GetLocalAppDataFolder(folder, sizeof(folder)) != 0) {
        LogPrintf("FOLDERKIT_GetLocalAppDataPath::GetLocalAppDataPath=1 no folder");
        return 1;
    }
    char path[FOLDERKIT_PATH_SIZE];
    int length = std::snprintf(path, sizeof(path), "%s%c%s", folder, USERFOLDERS_Separator(),
                               subFolder);
    // snprintf returns the length it wanted, so 260 or more means a cut path; out has not been
    // written yet.
    if (length < 0 || (size_t)length >= sizeof(path))
        return 1;
    std::memcpy(out, path, (size_t)length + 1);
    return 0;
}

int FOLDERKIT_GetMyDocumentsPath(char *out)
{
    if (out == nullptr)
        return 1;
    if (USERFOLDERS_GetDocumentsFolder(out, FOLDERKIT_PATH_SIZE) != 0) {
        LogPrintf("FOLDERKIT_GetLocalAppDataPath::GetMyDocumentsPath=1 no folder");
        return 1;
    }
    return 0;
}
