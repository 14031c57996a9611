// Menu bars (defined with the panel, items by id) and control context menus.
//
// A panel whose definition names a UIMenuBarDef gets that menu bar when it is
// loaded; UI_GetPanelAttributeInt(panel, UI_ATTR_MENU_BAR, &bar) gives its
// handle. Items keep the ids of the table; items and submenus made at run
// time get new ids, unique in the bar. Menu callbacks run on the main thread
// once the menu has closed. Calls from other threads are marshalled as
// UIPanels.h describes (the New* calls wait for the id).
#ifndef ORVFMD_UIMENUS_H
#define ORVFMD_UIMENUS_H

#include "platform/ui/UIConstants.h"

// Menu item attributes: UI_ATTR_DIMMED, UI_ATTR_CHECKED, UI_ATTR_VISIBLE
// (int) and UI_ATTR_LABEL_TEXT (string). menuItem may also name a menu.
int UI_SetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int value);
int UI_SetMenuBarAttributeString(int menuBar, int menuItem, int attribute, const char *value);
int UI_GetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int *value);
int UI_GetMenuBarAttributeString(int menuBar, int menuItem, int attribute, char *buffer, size_t bufferSize);

// Makes a submenu under the item menuItem (which then opens it instead of
// calling its callback). Returns the submenu's id (positive) or a UI_ERR_*
// code; an item that already has a submenu gives UI_ERR_INVALID_MENU.
int UI_NewSubMenu(int menuBar, int menuItem);

// Adds an item to the menu (or submenu) menuId, before the item beforeItem
// (-1: at the end), with its own callback and callback data (the data is
// handed back unchanged; the caller keeps it alive). shortcut may be null.
// Returns the new item's id or a UI_ERR_* code.
int UI_NewMenuItem(int menuBar, int menuId, const char *label, int beforeItem, const char *shortcut,
                   UIMenuCallbackPtr callback, void *callbackData);

// Discards a menu or submenu with its items; the item a submenu hung under
// stays and calls its callback again.
int UI_DiscardMenu(int menuBar, int menuId);

// Discards one item (or separator).
int UI_DiscardMenuItem(int menuBar, int menuItem);

// ------------------------------------------------------- control context menus
// A right click on a control whose context menu is enabled (UI_ATTR_ENABLE_POPUP_MENU,
// default 1) first delivers UI_EVENT_RIGHT_CLICK (and, on a table cell, makes
// that cell active with UI_EVENT_ACTIVE_CELL_CHANGE), then opens the menu:
// the control's own items followed by the toolkit's built-in entries (a text
// field's edit commands, a table's Copy) unless those are hidden.

#define UI_BUILTIN_MENU_ALL (-1)  // every built-in entry of the control

// Appends (beforeItem -1) or inserts an item. Returns its id (positive,
// unique in the control) or a UI_ERR_* code.
int UI_NewCtrlMenuItem(int panel, int control, const char *label, int beforeItem,
                       UICtrlMenuCallbackPtr callback, void *callbackData);
int UI_NewCtrlMenuSeparator(int panel, int control, int beforeItem);
int UI_DiscardCtrlMenuItem(int panel, int control, int menuItem);

// Item attributes: UI_ATTR_DIMMED, UI_ATTR_CHECKED, UI_ATTR_VISIBLE (int),
// UI_ATTR_LABEL_TEXT (string).
int UI_SetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int value);
int UI_GetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int *value);
int UI_SetCtrlMenuAttributeString(int panel, int control, int menuItem, int attribute, const char *value);

// Hides the toolkit's built-in entries of the control's context menu
// (UI_BUILTIN_MENU_ALL: every one).
int UI_HideBuiltInCtrlMenuItem(int panel, int control, int builtInItem);

#endif
