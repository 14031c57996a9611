// The main window's menu actions: one callback per menu, dispatching on the
// item id, with the refusals of actions the instrument's state does not
// allow. Main thread only; many actions open modal dialogs with their own
// event loop, so the state machine keeps running meanwhile.
#ifndef ORVFMD_MAINMENUCALLBACKS_H
#define ORVFMD_MAINMENUCALLBACKS_H

#include <stddef.h>

void cbMenuFile(int menuBar, int menuItem, void *callbackData, int panel);
void cbMenuConnect(int menuBar, int menuItem, void *callbackData, int panel);
void cbMenuTestSetup(int menuBar, int menuItem, void *callbackData, int panel);
void cbMenuConfig(int menuBar, int menuItem, void *callbackData, int panel);
void cbMenuView(int menuBar, int menuItem, void *callbackData, int panel);
void cbMenuHelp(int menuBar, int menuItem, void *callbackData, int panel);

// Item of the recent-survey submenu; callbackData is the survey's path.
void cbMenuRecentFileSelect(int menuBar, int menuItem, void *callbackData, int panel);

// The About box text into out (size bytes).
void MAINMENU_FormatAboutText(char *out, size_t size);

#endif
