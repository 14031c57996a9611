// The state of the main window's menu bar: which items are dimmed and
// checked by connection state and mode, and the recent-survey submenu.
// Items whose module is not part of the program yet stay dimmed whatever the
// state. Main thread only.
#ifndef ORVFMD_MAINMENU_H
#define ORVFMD_MAINMENU_H

struct AppSettingsRecord;

// Status window enabled; gain table and FMD parameters only in expert mode;
// every item without its module dimmed. Called once at start-up.
void MAINMENU_ShowHideMenuItems(void);

// Connect dimmed while no unit is stored (gauge type 0), Auto-detect
// enabled, Disconnect dimmed. Called once at start-up.
void MAINMENU_Connect_UpdateVisibility(const AppSettingsRecord *settings);

// state 1 (link verified): Connect checked and dimmed, Auto-detect dimmed,
// Disconnect enabled; state 0: the reverse.
void MAINMENU_Connect_UpdateConnectionState(int state);

// Rebuilds the recent-survey submenu from the recent survey list; with no
// entry the item is dimmed and has no submenu.
void MAINMENU_UpdateRecentFileList(void);

// Handle of the main window's menu bar (0 when there is none).
int MAINMENU_GetMenuBar(void);

#endif
