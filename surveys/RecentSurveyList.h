// The paths of the ten survey files most recently saved or opened, newest
// first, kept across runs in recent.dat in the per-user folder: the 2600
// bytes of RecentSurveyPaths exactly as in memory (ten 260-byte fields, each
// zero-terminated and zero-filled, entry 0 first). An entry counts as used
// when its text has 5 or more characters. Main thread only.
#ifndef ORVFMD_RECENTSURVEYLIST_H
#define ORVFMD_RECENTSURVEYLIST_H

#include <stddef.h>

#define RECENTSURVEYLIST_ENTRIES 10
#define RECENTSURVEYLIST_PATH_LEN 260
#define RECENTSURVEYLIST_FILE_NAME "recent.dat"
#define RECENTSURVEYLIST_MIN_USED_LEN 5

#pragma pack(push, 1)
struct RecentSurveyPaths {
    char aacPath[RECENTSURVEYLIST_ENTRIES][RECENTSURVEYLIST_PATH_LEN];
};
#pragma pack(pop)

static_assert(sizeof(RecentSurveyPaths) == 2600, "recent.dat is 2600 bytes");

// Clears the list and reads recent.dat into it (every entry terminated).
// 0, 22 when the file is shorter than 2600 bytes (what was read stays), or
// 24 when there is no file or it cannot be opened (the list stays empty).
int RECENTSURVEYLIST_Initialise(void);

// Entries of 5 or more characters.
int RECENTSURVEYLIST_GetNumItemsInList(void);

// The ten entries.
const RecentSurveyPaths *RECENTSURVEYLIST_GetList(void);

// The folder of entry 0 into directory (RECENTSURVEYLIST_PATH_LEN bytes);
// "" for an empty list. Returns 0, or 3 for a null buffer.
int RECENTSURVEYLIST_GetLastDirectory(char *directory);

// Puts path first (the others move down, the tenth is dropped) and rewrites
// recent.dat. 0, 1 when path already is entry 0 (nothing written), 3 for no
// path, 4 for a path of 260 characters or more, 23 when the file could not
// be written, 24 when it could not be created (the list keeps the new order).
int RECENTSURVEYLIST_AddSurveyToList(const char *path);

#endif
