// A small panel file for the user-interface layer's own tests, and a
// recorder of the events its callbacks receive.
#ifndef ORVFMD_UITESTPANELS_H
#define ORVFMD_UITESTPANELS_H

#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#define UITEST_FILE "UITestUI"

// Panel 1: every kind of control. Panel 2: a dialog. Panel 3: child panel.
#define UITEST_PANEL_MAIN 1
#define UITEST_PANEL_DIALOG 2
#define UITEST_PANEL_CHILD 3

enum UITestControls {
    UITEST_BUTTON = 2,
    UITEST_LED = 3,
    UITEST_TEXTBOX = 4,
    UITEST_STRING = 5,
    UITEST_NUMERIC = 6,
    UITEST_RING = 7,
    UITEST_CHECKBOX = 8,
    UITEST_RADIO = 9,
    UITEST_PROGRESS = 10,
    UITEST_TIMER_A = 11,
    UITEST_TIMER_B = 12,
    UITEST_TEXTMSG = 13,
    UITEST_NUMERIC_INT = 14,
    UITEST_PICTURE = 15,
    UITEST_FRAME = 16,
    UITEST_GRAPH = 17,
    UITEST_TABLE = 18,
    UITEST_TOGGLE = 19,
    UITEST_INDICATOR = 20
};

enum UITestDialogControls { UITEST_DIALOG_OK = 2, UITEST_DIALOG_CANCEL = 3, UITEST_DIALOG_TIMER = 4 };

// Menu bar of panel 1.
enum UITestMenu {
    UITEST_MENU_FILE = 1,
    UITEST_MENU_OPEN = 2,
    UITEST_MENU_SEPARATOR = 3,
    UITEST_MENU_RECENT = 4,
    UITEST_MENU_EXIT = 5,
    UITEST_MENU_CONFIG = 10,
    UITEST_MENU_SETTINGS = 11,
    UITEST_MENU_EXPERT = 12
};

struct UITestEvent {
    int panel;
    int control;  // 0 for panel events; the item id for menu events
    int event;    // UI_EVENT_*, or -1 for a menu item
    int data1;
    int data2;
};

// Everything the test panels' callbacks saw, in order.
std::vector<UITestEvent> &UITEST_Events(void);
void UITEST_ClearEvents(void);
// Events of one kind for one control.
int UITEST_Count(int control, int event);

// Hooks run by the test panels' callbacks after recording (may be empty).
extern std::function<void(int panel, int control, int event)> gUITestControlHook;
extern std::function<void(int panel, int event)> gUITestPanelHook;

void UITEST_RegisterPanels(void);

// Processes the main thread's events until done() (or a generous bound).
bool UITEST_ProcessUntil(const std::function<bool()> &done);

// A fixture with the test panel file registered and panel 1 loaded (hidden);
// it discards the panel and clears the hooks afterwards.
class UIPanelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int panel = 0;
};

#endif
