// The user's two folders: the local application data folder and the
// documents folder, in the platform's own separators, as UTF-8.
#ifndef ORVFMD_USERFOLDERS_H
#define ORVFMD_USERFOLDERS_H

#include <stddef.h>

// The local application data folder (Linux: XDG data home; Windows:
// AppData\Local) into out. 0, or 1 when unknown or it does not fit (out untouched).
int USERFOLDERS_GetLocalAppDataFolder(char *out, size_t size);
// The documents folder into out. 0, or 1 when unknown or it does not fit.
int USERFOLDERS_GetDocumentsFolder(char *out, size_t size);
// The platform's path separator.
char USERFOLDERS_Separator(void);

#endif
