// Splitting a path into its folder and its file name.
//
// Each function returns its text in a 260-byte buffer of its own that the
// next call on the same thread overwrites; every thread has its own buffers,
// so the main thread and a report job never see each other's results.
// Separators are the platform's: '/' everywhere, and '\' as well on Windows.
#ifndef ORVFMD_MYFILEUTILS_H
#define ORVFMD_MYFILEUTILS_H

#include <stddef.h>
#include <time.h>

#define MYFILEUTILS_PATH_LEN 260

// The folder part of path without its last separator ("C:\Data\s.osf" gives
// "C:\Data"). A path of fewer than 4 characters, one without a separator
// after its first character, a null path, or a folder that does not fit the
// buffer give the empty text.
const char *MYFILEUTILS_ExtractPath(const char *path);

// The part after the last separator; empty when the path ends in one, and
// in the cases where MYFILEUTILS_ExtractPath gives the empty text.
const char *MYFILEUTILS_ExtractFilename(const char *path);

// The default file name a report of a survey offers: "*" + extension when
// the survey's file name has 5 characters or fewer, else that name without
// its last 4 characters (".osf") followed by the local time of when as
// "_%d%m%y_%H%M" and extension ("North Jacket_030319_1405.pdf"). The name is
// cut, on a character boundary, so that the time and extension always fit
// outSize. Returns 0; 4 when out cannot hold even the suffix or the local
// time is unknown (out then holds "*" + extension when it fits, else "").
int MYFILEUTILS_MakeReportFileName(char *out, size_t outSize, const char *surveyFileName, const char *extension,
                                   time_t when);

#endif
