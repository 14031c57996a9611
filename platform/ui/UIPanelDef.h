// Panel definitions: the C++ tables from which UI_LoadPanel builds a panel.
//
// A panel file (panels/<File>.cpp) is an array of UIPanelDef, registered under
// the file's name by UI_RegisterPanelFile from PANELS_RegisterAll
// (panels/PanelFiles.cpp). UI_LoadPanel(parent, "MainWindowUI.uir", 6) or
// (parent, "MainWindowUI", 6) finds panel number 6 of that file. The tables
// must stay alive for the whole run (static const arrays); the layer keeps
// pointers to them and never copies or frees them.
//
// Tables are written with positional aggregate initialisers; trailing fields
// left out are zero (no callback, no attributes, no items, no menu bar).
//
//   static const UIAttrInit kDiameterAttrs[] = {
//       {UI_ATTR_MIN_VALUE, 0, 200.0}, {UI_ATTR_MAX_VALUE, 0, 500.0}, {UI_ATTR_PRECISION, 0},
//   };
//   static const UIControlDef kStartControls[] = {
//       {2, UI_CTRL_COMMAND_BUTTON, "Start", 20, 200, 80, 28, cbStartControls},
//       {4, UI_CTRL_NUMERIC, "Pot diameter", 20, 40, 100, 22, cbStartControls,
//        kDiameterAttrs, UI_COUNT(kDiameterAttrs)},
//       {10, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbStartTimer, kTimerAttrs, UI_COUNT(kTimerAttrs)},
//   };
//   static const UIPanelDef kPanels[] = {
//       {2, "Start System Test", -1, -1, 300, 250, cbStartPanel, kStartControls, UI_COUNT(kStartControls)},
//   };
//   UI_RegisterPanelFile("SystemTestUI", kPanels, UI_COUNT(kPanels));
#ifndef ORVFMD_UIPANELDEF_H
#define ORVFMD_UIPANELDEF_H

#include "platform/ui/UIConstants.h"

#define UI_COUNT(array) ((int)(sizeof(array) / sizeof((array)[0])))

// One initial attribute. The member read is the one of the attribute's type
// (UIConstants.h): intValue for int attributes, doubleValue for double ones,
// text for string ones. UI_ATTR_CTRL_VALUE takes the type of the control's
// value (int for LEDs, check boxes, rings; double for numerics and progress
// bars; text for strings, text boxes and text messages). Applied in table
// order after the control is made, so a value follows its range.
struct UIAttrInit {
    int attribute = 0;
    int intValue = 0;
    double doubleValue = 0.0;
    const char *text = nullptr;
};

// One entry of a ring's list.
struct UIListItemDef {
    const char *label = nullptr;
    int value = 0;
};

// One control. Rectangle in pixels of the panel's client area; for controls
// with a separate label the label sits just above the control unless
// UI_ATTR_LABEL_* attributes place it. Timers ignore the rectangle and start
// enabled with a 1 s interval unless attributes say otherwise.
struct UIControlDef {
    int id = 0;                             // positive, unique in the panel
    int kind = 0;                           // UI_CTRL_*
    const char *label = nullptr;            // may be null or ""; "__" before a letter marks its access key
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    UICtrlCallbackPtr callback = nullptr;   // may be null
    const UIAttrInit *attrs = nullptr;      // may be null
    int attrCount = 0;
    const UIListItemDef *items = nullptr;   // rings: the initial list; may be null
    int itemCount = 0;
};

// Kinds of menu bar entries.
#define UI_MENU_ENTRY_MENU 1       // a menu (parentId 0: on the bar)
#define UI_MENU_ENTRY_ITEM 2       // an item of the menu parentId
#define UI_MENU_ENTRY_SEPARATOR 3  // a separator line in the menu parentId

// One entry of a menu bar, in display order within its menu. An item with no
// callback calls its menu's callback (one callback per menu); the callback
// data of table entries is null. Shortcuts are key sequences such as "Ctrl+S".
struct UIMenuItemDef {
    int id = 0;                             // positive and unique in the bar; separators may use 0
    int parentId = 0;                       // 0 for menus on the bar, else the id of the menu it belongs to
    int kind = 0;                           // UI_MENU_ENTRY_*
    const char *label = nullptr;            // "__" before a letter marks its access key
    UIMenuCallbackPtr callback = nullptr;
    const char *shortcut = nullptr;         // may be null
    int dimmed = 0;                         // initial state
    int checked = 0;                        // initial check mark
};

struct UIMenuBarDef {
    const UIMenuItemDef *items = nullptr;
    int itemCount = 0;
};

// One panel. The rectangle is the client area (below the menu bar); left or
// top -1 centres the window on the screen (top-level) or on its parent
// (child panels). A child panel is a window of its own kept above its parent.
struct UIPanelDef {
    int number = 0;                         // panel number within its file, positive
    const char *title = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    UIPanelCallbackPtr callback = nullptr;  // may be null
    const UIControlDef *controls = nullptr;
    int controlCount = 0;
    const UIMenuBarDef *menuBar = nullptr;  // may be null; attached when the panel is loaded
    const UIAttrInit *attrs = nullptr;      // panel attributes (UI_ATTR_BGCOLOR, UI_ATTR_SIZABLE, ...); may be null
    int attrCount = 0;
};

// Registers (or registers again: harmless) the panels of one panel file under
// its name, without extension. Main thread, before the first UI_LoadPanel.
// A file may be made of several tables, each registered under the file's
// name (for example the main window in one panels/ file and the small
// dialogs of the same panel file in another); a panel number is looked up in
// the tables in the order they were first registered. Returns 0, or
// UI_ERR_INVALID_ARGUMENT for a null name or table.
int UI_RegisterPanelFile(const char *fileName, const UIPanelDef *panels, int panelCount);

// Forgets every table of the panel file, so that loading its panels fails
// (tests: a panel file that is missing). Panels already loaded stay. Returns
// 0, or UI_ERR_INVALID_ARGUMENT for a null name.
int UI_UnregisterPanelFile(const char *fileName);

#endif
