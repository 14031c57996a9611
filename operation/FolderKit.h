// The two user folders the program needs: the local application data folder
// (home of the per-user folder) and the documents folder (initial folder of
// the report file dialogs). Callable from any thread.
#ifndef ORVFMD_FOLDERKIT_H
#define ORVFMD_FOLDERKIT_H

// Size of every path buffer passed here.
#define FOLDERKIT_PATH_SIZE 260

// Checks that both folders can be found; logs what cannot. 0, or 1.
int FOLDERKIT_Init(void);
// out (FOLDERKIT_PATH_SIZE bytes) := local application data folder +
// separator + subFolder. 0, or 1 when the folder is unknown or the path does
// not fit (out is then untouched). subFolder must be one plain folder name.
int FOLDERKIT_GetLocalAppDataPath(char *out, const char *subFolder);
// out (FOLDERKIT_PATH_SIZE bytes) := the documents folder. 0, or 1 (out untouched).
int FOLDERKIT_GetMyDocumentsPath(char *out);

#endif
