/*
 * Defines the test panels as constant tables and records what their callbacks receive. The fixture
 * registers the tables, empties the recorder and loads the main panel; from then on each control,
 * panel or menu callback appends an entry to one shared list, which tests read, count and clear.
 * Control and panel callbacks then run an optional hook, so a test can act from inside a callback.
 * Hooks and list are globals that outlive a single test, so setup and teardown have to reset them.
 */
#include "UITestPanels.h"

#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#include <chrono>

std::function<void(int, int, int)> gUITestControlHook;
std::function<void(int, int)> gUITestPanelHook;

static std::vector<UITestEvent> gEvents;

std::vector<UITestEvent> &UITEST_Events(void)
{
    return gEvents;
}

void UITEST_ClearEvents(void)
{
    gEvents.clear();
}

int UITEST_Count(int control, int event)
{
    int n = 0;
    for (const UITestEvent &e : gEvents)
        if (e.control == control && e.event == event)
            n++;
    return n;
}

// The event is recorded before the hook runs, so a hook can already find it in the list, and a
// hook that discards the panel does not lose it.
static int cbTestControl(int panel, int control, int event, void *, int d1, int d2)
{
    gEvents.push_back({panel, control, event, d1, d2});
    if (gUITestControlHook)
        gUITestControlHook(panel, control, event);
    return 0;
}

static int cbTestPanel(int panel, int event, void *, int d1, int d2)
{
    // Control 0 marks an event of the panel itself.
    gEvents.push_back({panel, 0, event, d1, d2});
    if (gUITestPanelHook)
        gUITestPanelHook(panel, event);
    return 0;
}

// The item id goes where a control id normally stands, with -1 as the event. Ids overlap, for
// example UITEST_MENU_OPEN and UITEST_BUTTON are both 2, so only the -1 tells a menu entry from a
// control's event.
static void cbTestMenu(int menuBar, int item, void *, int panel)
{
    (void)menuBar;
    gEvents.push_back({panel, item, -1, 0, 0});
}

// Each row has room for a whole number, a floating-point number and a string; the field that does
// not apply stays at zero or null. The precision of 1 is in the first, the maximum of 500.0 in the
// second.
static const UIAttrInit kNumericAttrs[] = {
    {UI_ATTR_MIN_VALUE, 0, 0.0, nullptr},
    {UI_ATTR_MAX_VALUE, 0, 500.0, nullptr},
    {UI_ATTR_PRECISION, 1, 0.0, nullptr},
    {UI_ATTR_CTRL_VALUE, 0, 12.5, nullptr},
};
static const UIAttrInit kNumericIntAttrs[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT, 0.0, nullptr},
    {UI_ATTR_MIN_VALUE, 0, -10.0, nullptr},
    {UI_ATTR_MAX_VALUE, 0, 10.0, nullptr},
};
// Shared by both timers of the main panel, which start disabled so that they do not tick in tests
// that have no use for them.
static const UIAttrInit kTimerAttrs[] = {
    {UI_ATTR_ENABLED, 0, 0.0, nullptr},
    {UI_ATTR_INTERVAL, 0, 0.01, nullptr},
};
static const UIAttrInit kLedAttrs[] = {
    {UI_ATTR_ON_COLOR, 0x00FF00, 0.0, nullptr},
    {UI_ATTR_OFF_COLOR, 0x000000, 0.0, nullptr},
};
// The values skip 2, so position and value differ: the entry at index 2 has the value 3. Code that
// mixes up the two gives itself away.
static const UIListItemDef kRingItems[] = {
    {"Horizontal", 0}, {"Vertical", 1}, {"Horiz-Diagonal", 3}, {"Vert-Diagonal", 4},
};
static const UIAttrInit kIndicatorAttrs[] = {
    {UI_ATTR_PRECISION, 0, 0.0, nullptr},
};

// Rows may stop early: fields left out are set to zero or null by the language, which means no
// attributes and no list items. The frame has a null callback, so it records nothing.
static const UIControlDef kMainControls[] = {
    {UITEST_FRAME, UI_CTRL_FRAME, "Frame", 5, 20, 390, 270, nullptr},
    {UITEST_BUTTON, UI_CTRL_COMMAND_BUTTON, "__Start", 10, 30, 80, 26, cbTestControl},
    {UITEST_LED, UI_CTRL_LED, "Probe", 100, 30, 40, 20, cbTestControl, kLedAttrs, UI_COUNT(kLedAttrs)},
    {UITEST_TEXTBOX, UI_CTRL_TEXT_BOX, "Cycles", 10, 80, 150, 80, cbTestControl},
    {UITEST_STRING, UI_CTRL_STRING, "ID", 170, 80, 100, 22, cbTestControl},
    {UITEST_NUMERIC, UI_CTRL_NUMERIC, "Diameter", 170, 130, 100, 22, cbTestControl, kNumericAttrs,
     UI_COUNT(kNumericAttrs)},
    {UITEST_RING, UI_CTRL_RING, "Type", 280, 80, 110, 22, cbTestControl, nullptr, 0, kRingItems,
     UI_COUNT(kRingItems)},
    {UITEST_CHECKBOX, UI_CTRL_CHECK_BOX, "Cyc.1", 10, 170, 13, 13, cbTestControl},
    {UITEST_RADIO, UI_CTRL_RADIO_BUTTON, "Good", 10, 190, 13, 13, cbTestControl},
    {UITEST_PROGRESS, UI_CTRL_PROGRESS_BAR, "", 10, 270, 200, 15, cbTestControl},
    {UITEST_TIMER_A, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbTestControl, kTimerAttrs, UI_COUNT(kTimerAttrs)},
    {UITEST_TIMER_B, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbTestControl, kTimerAttrs, UI_COUNT(kTimerAttrs)},
    {UITEST_TEXTMSG, UI_CTRL_TEXT_MSG, "Not Connected", 10, 250, 200, 18, cbTestControl},
    {UITEST_NUMERIC_INT, UI_CTRL_NUMERIC, "Count", 280, 130, 100, 22, cbTestControl, kNumericIntAttrs,
     UI_COUNT(kNumericIntAttrs)},
    {UITEST_PICTURE, UI_CTRL_PICTURE, "Logo", 300, 170, 80, 60, cbTestControl},
    {UITEST_GRAPH, UI_CTRL_GRAPH, "", 400, 30, 300, 200, cbTestControl},
    {UITEST_TABLE, UI_CTRL_TABLE, "", 10, 300, 690, 200, cbTestControl},
    {UITEST_TOGGLE, UI_CTRL_TOGGLE_BUTTON, "Auto", 200, 30, 60, 26, cbTestControl},
    {UITEST_INDICATOR, UI_CTRL_NUMERIC_INDICATOR, "Level", 170, 180, 100, 22, cbTestControl, kIndicatorAttrs,
     UI_COUNT(kIndicatorAttrs)},
};

// The second field is the parent's id, with 0 for a menu on the bar itself: Open names File as its
// parent. Only the File and Config rows name a callback.
static const UIMenuItemDef kMainMenu[] = {
    {UITEST_MENU_FILE, 0, UI_MENU_ENTRY_MENU, "__File", cbTestMenu},
    {UITEST_MENU_OPEN, UITEST_MENU_FILE, UI_MENU_ENTRY_ITEM, "__Open...", nullptr, "Ctrl+O"},
    {UITEST_MENU_SEPARATOR, UITEST_MENU_FILE, UI_MENU_ENTRY_SEPARATOR, nullptr},
    {UITEST_MENU_RECENT, UITEST_MENU_FILE, UI_MENU_ENTRY_ITEM, "__Recent Surveys"},
    {UITEST_MENU_EXIT, UITEST_MENU_FILE, UI_MENU_ENTRY_ITEM, "E__xit"},
    {UITEST_MENU_CONFIG, 0, UI_MENU_ENTRY_MENU, "__Config", cbTestMenu},
    {UITEST_MENU_SETTINGS, UITEST_MENU_CONFIG, UI_MENU_ENTRY_ITEM, "__Settings"},
    {UITEST_MENU_EXPERT, UITEST_MENU_CONFIG, UI_MENU_ENTRY_ITEM, "__Gain Table", nullptr, nullptr, 1, 0},
};
static const UIMenuBarDef kMainMenuBar = {kMainMenu, UI_COUNT(kMainMenu)};

static const UIAttrInit kDialogTimerAttrs[] = {
    {UI_ATTR_ENABLED, 0, 0.0, nullptr},
    {UI_ATTR_INTERVAL, 0, 20.0, nullptr},
};
static const UIControlDef kDialogControls[] = {
    {UITEST_DIALOG_OK, UI_CTRL_COMMAND_BUTTON, "OK", 20, 60, 70, 26, cbTestControl},
    {UITEST_DIALOG_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 110, 60, 70, 26, cbTestControl},
    {UITEST_DIALOG_TIMER, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbTestControl, kDialogTimerAttrs,
     UI_COUNT(kDialogTimerAttrs)},
};

static const UIAttrInit kMainPanelAttrs[] = {
    {UI_ATTR_BGCOLOR, 0x303030, 0.0, nullptr},
};

static const UIPanelDef kPanels[] = {
    {UITEST_PANEL_MAIN, "UI Test", 50, 50, 720, 520, cbTestPanel, kMainControls, UI_COUNT(kMainControls),
     &kMainMenuBar, kMainPanelAttrs, UI_COUNT(kMainPanelAttrs)},
    {UITEST_PANEL_DIALOG, "Dialog", -1, -1, 200, 100, cbTestPanel, kDialogControls, UI_COUNT(kDialogControls)},
    {UITEST_PANEL_CHILD, "Child", 10, 10, 150, 80, cbTestPanel},
};

// This runs before every test. The tables are static, so pointers to them stay valid for the whole
// run.
void UITEST_RegisterPanels(void)
{
    UI_RegisterPanelFile(UITEST_FILE, kPanels, UI_COUNT(kPanels));
}

// done is checked before the time, so a condition that already holds returns true without
// processing any events. After about 10 seconds the result is false, which the caller has to
// check.
bool UITEST_ProcessUntil(const std::function<bool()> &done)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        UI_ProcessSystemEvents();
        // The short pause keeps the loop from using a full processor while it waits.
        UTIL_Delay(0.001);
    }
    return true;
}

void UIPanelFixture::SetUp()
{
    UITEST_RegisterPanels();
    // Drops what an earlier test recorded; anything raised by loading the panel is kept.
    UITEST_ClearEvents();
    panel = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_MAIN);
    ASSERT_GT(panel, 0);
}

void UIPanelFixture::TearDown()
{
    // Hooks often capture a test's locals, which are gone by now, so they are cleared before
    // discarding the panel can raise further events.
    gUITestControlHook = nullptr;
    gUITestPanelHook = nullptr;
    UI_DiscardPanel(panel);
    UI_ProcessSystemEvents();
}
