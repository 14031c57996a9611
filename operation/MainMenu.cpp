/*
 * Sets the dimmed and checked attributes of menu bar items and rebuilds the recent-survey submenu.
 * The update functions first ask MAINMENU_GetMenuBar for the bar and return without effect when
 * there is none. The submenu's handle is the one piece of state kept between calls.
 */
#include "operation/MainMenu.h"

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "platform/ui/UI.h"
#include "surveys/RecentSurveyList.h"

static int sRecentSubMenu;

int MAINMENU_GetMenuBar(void)
{
    int bar = 0;
    if (ghMainPanel <= 0 || UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar) != UI_OK)
        return 0;
    return bar;
}

static void setDimmed(int bar, int item, int dimmed)
{
    UI_SetMenuBarAttributeInt(bar, item, UI_ATTR_DIMMED, dimmed);
}

void MAINMENU_ShowHideMenuItems(void)
{
    int bar = MAINMENU_GetMenuBar();
    if (bar <= 0)
        return;
    setDimmed(bar, MENUBAR_CONFIG_STATUS, 0);
    // The comparison is itself the dimmed value: giFullModeSystem 0 gives 1, which dims the item.
    setDimmed(bar, MENUBAR_CONFIG_GAINS, giFullModeSystem == 0);
    setDimmed(bar, MENUBAR_CONFIG_PARAMS, giFullModeSystem == 0);
}

void MAINMENU_Connect_UpdateVisibility(const AppSettingsRecord *settings)
{
    int bar = MAINMENU_GetMenuBar();
    if (bar <= 0 || settings == nullptr)
        return;
    int32_t gaugeType = settings->SubseaConnection.iGaugeType;
    setDimmed(bar, MENUBAR_CONNECT_CONNECT, gaugeType == 0);
    setDimmed(bar, MENUBAR_CONNECT_AUTODETECT, 0);
    setDimmed(bar, MENUBAR_CONNECT_DISCONNECT, 1);
}

void MAINMENU_Connect_UpdateConnectionState(int state)
{
    int bar = MAINMENU_GetMenuBar();
    if (bar <= 0)
        return;
    int connected = state == 1;
    UI_SetMenuBarAttributeInt(bar, MENUBAR_CONNECT_CONNECT, UI_ATTR_CHECKED, connected);
    setDimmed(bar, MENUBAR_CONNECT_CONNECT, connected);
    setDimmed(bar, MENUBAR_CONNECT_AUTODETECT, connected);
    // A state such as 2 leaves all three items enabled, because this test is against 0 and the
    // others are against 1.
    setDimmed(bar, MENUBAR_CONNECT_DISCONNECT, state == 0);
}

void MAINMENU_UpdateRecentFileList(void)
{
    int bar = MAINMENU_GetMenuBar();
    if (bar <= 0)
        return;
    // The old submenu goes first and its handle is cleared even if nothing replaces it, so a later
    // call cannot discard it twice.
    if (sRecentSubMenu > 0)
        UI_DiscardMenu(bar, sRecentSubMenu);
    sRecentSubMenu = 0;
    int count = RECENTSURVEYLIST_GetNumItemsInList();
    const RecentSurveyPaths *list = RECENTSURVEYLIST_GetList();
    if (count < 1 || list == nullptr) {
        setDimmed(bar, MENUBAR_FILE_RECENT, 1);
        return;
    }
    setDimmed(bar, MENUBAR_FILE_RECENT, 0);
    int subMenu = UI_NewSubMenu(bar, MENUBAR_FILE_RECENT);
    if (subMenu <= 0)
        return;
    sRecentSubMenu = subMenu;
    if (count > RECENTSURVEYLIST_ENTRIES)
        count = RECENTSURVEYLIST_ENTRIES;
    // The list's own string is the callback data, so it must stay in place as long as the item
    // exists.
    for (int i = 0; i < count; i++)
        UI_NewMenuItem(bar, subMenu, list->aacPath[i], -1, nullptr, cbMenuRecentFileSelect,
                       const_cast<char *>(list->aacPath[i]));
}
