// The recent survey list loader (recent.dat) on arbitrary file contents. What
// must hold: every entry comes out terminated and zero-filled, the count is
// 0 to 10, the starting folder fits its buffer, and adding a path writes a
// file that loads back as the path followed by the entries it pushed down.
#include "FuzzFiles.h"

#include "operation/TextStrings.h"
#include "surveys/RecentSurveyList.h"

using namespace fuzzfiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = File(RECENTSURVEYLIST_FILE_NAME);
    Write(path, data, size);
    int rc = RECENTSURVEYLIST_Initialise();
    if (rc != 0 && rc != FMD_ERR__FILE_READ)
        Fail("load result");
    const RecentSurveyPaths before = *RECENTSURVEYLIST_GetList();
    for (int i = 0; i < RECENTSURVEYLIST_ENTRIES; i++)
        if (!CleanField(before.aacPath[i], RECENTSURVEYLIST_PATH_LEN))
            Fail("entry not terminated and zero-filled");
    int count = RECENTSURVEYLIST_GetNumItemsInList();
    if (count < 0 || count > RECENTSURVEYLIST_ENTRIES)
        Fail("count");
    char folder[RECENTSURVEYLIST_PATH_LEN + 16];
    memset(folder, 'x', sizeof folder);
    if (RECENTSURVEYLIST_GetLastDirectory(folder) != 0 || strnlen(folder, sizeof folder) >= RECENTSURVEYLIST_PATH_LEN ||
        folder[RECENTSURVEYLIST_PATH_LEN] != 'x')
        Fail("starting folder");

    const char *added = "/surveys/north-leg.osf";
    rc = RECENTSURVEYLIST_AddSurveyToList(added);
    if (rc != 0 && !(rc == FMD_ERR__CANCELLED && strcmp(before.aacPath[0], added) == 0))
        Fail("add result");
    if (rc == 0) {
        if (Read(path).size() != sizeof(RecentSurveyPaths))
            Fail("written size");
        if (RECENTSURVEYLIST_Initialise() != 0)
            Fail("the written list does not load");
        const RecentSurveyPaths *after = RECENTSURVEYLIST_GetList();
        if (strcmp(after->aacPath[0], added) != 0 ||
            memcmp(after->aacPath[1], before.aacPath[0], (RECENTSURVEYLIST_ENTRIES - 1) * RECENTSURVEYLIST_PATH_LEN) != 0)
            Fail("the written list is not the path and the entries it pushed down");
    }
    return 0;
}
