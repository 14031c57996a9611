// Menu bars (items by id, dimmed and checked, submenus built at run time)
// and control context menus.
#include "UITestPanels.h"

#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Works the panel's menu bar and a control's context menu by id, choosing items through the
// simulate calls. SetUp reads the bar's handle from the panel, and the tests use it to change
// attributes and to build and discard menus. Choices of the panel's own items appear in the UITEST
// event log, while items created at run time call cbRecent or cbContext, which append to a global
// list. Tests clear the log or the list before they count, since both gather entries until then.
class UIMenusTest : public UIPanelFixture {
protected:
    void SetUp() override
    {
        UIPanelFixture::SetUp();
        ASSERT_EQ(UI_OK, UI_GetPanelAttributeInt(panel, UI_ATTR_MENU_BAR, &bar));
        ASSERT_GT(bar, 0);
    }
    // Starts at -1, which matches neither 0 nor 1, so a failed query cannot look like a valid
    // state.
    int menuInt(int item, int attribute)
    {
        int v = -1;
        EXPECT_EQ(UI_OK, UI_GetMenuBarAttributeInt(bar, item, attribute, &v));
        return v;
    }
    int bar = 0;
};

struct Chosen {
    int menuBar, item, panel;
    void *data;
};
// Global because cbRecent is a plain function and cannot capture a test's locals. Entries stay in
// the order of the choices.
std::vector<Chosen> gChosen;

void cbRecent(int menuBar, int item, void *data, int panel)
{
    gChosen.push_back({menuBar, item, panel, data});
}

// Both choices must be logged in order, with the item id as control and the handle of the panel
// owning the bar.
TEST_F(UIMenusTest, ItemsCallTheirMenusCallbackWithTheirId)
{
    ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, UITEST_MENU_OPEN));
    ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, UITEST_MENU_SETTINGS));
    ASSERT_EQ(2u, UITEST_Events().size());
    EXPECT_EQ(UITEST_MENU_OPEN, UITEST_Events()[0].control);
    EXPECT_EQ(panel, UITEST_Events()[0].panel);
    EXPECT_EQ(UITEST_MENU_SETTINGS, UITEST_Events()[1].control);
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SimulateMenuItem(bar, 999));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SimulateMenuItem(bar, UITEST_MENU_FILE));  // a menu is no item
}

TEST_F(UIMenusTest, DimmedAndCheckedFollowTheCode)
{
    // Defined dimmed: the operator cannot choose it.
    EXPECT_EQ(1, menuInt(UITEST_MENU_EXPERT, UI_ATTR_DIMMED));
    // The simulated choice respects dimming as a real one would: nothing is logged here, and the
    // same call counts once after the item is enabled.
    UI_SimulateMenuItem(bar, UITEST_MENU_EXPERT);
    EXPECT_EQ(0, UITEST_Count(UITEST_MENU_EXPERT, -1));
    ASSERT_EQ(UI_OK, UI_SetMenuBarAttributeInt(bar, UITEST_MENU_EXPERT, UI_ATTR_DIMMED, 0));
    UI_SimulateMenuItem(bar, UITEST_MENU_EXPERT);
    EXPECT_EQ(1, UITEST_Count(UITEST_MENU_EXPERT, -1));

    // Checked and dimmed are mixed on one item to show that they do not disturb each other.
    // UITEST_MENU_CONFIG takes the dimmed attribute as a whole menu, and the steps end with
    // everything cleared again.
    struct Step {
        int item, attribute, value;
    } steps[] = {
        {UITEST_MENU_OPEN, UI_ATTR_CHECKED, 1}, {UITEST_MENU_OPEN, UI_ATTR_DIMMED, 1},
        {UITEST_MENU_OPEN, UI_ATTR_CHECKED, 0}, {UITEST_MENU_OPEN, UI_ATTR_DIMMED, 0},
        {UITEST_MENU_CONFIG, UI_ATTR_DIMMED, 1}, {UITEST_MENU_CONFIG, UI_ATTR_DIMMED, 0},
    };
    for (const Step &s : steps) {
        ASSERT_EQ(UI_OK, UI_SetMenuBarAttributeInt(bar, s.item, s.attribute, s.value));
        EXPECT_EQ(s.value, menuInt(s.item, s.attribute));
    }
    // Choosing a checked item leaves the mark as the code set it.
    UI_SetMenuBarAttributeInt(bar, UITEST_MENU_OPEN, UI_ATTR_CHECKED, 1);
    UI_SimulateMenuItem(bar, UITEST_MENU_OPEN);
    // An item that toggled itself when chosen would read 0 here.
    EXPECT_EQ(1, menuInt(UITEST_MENU_OPEN, UI_ATTR_CHECKED));
    // A dimmed menu hides its items from the operator.
    UI_SetMenuBarAttributeInt(bar, UITEST_MENU_CONFIG, UI_ATTR_DIMMED, 1);
    UITEST_ClearEvents();
    // This item was not dimmed itself; the dimmed menu above it is what blocks the choice.
    UI_SimulateMenuItem(bar, UITEST_MENU_SETTINGS);
    EXPECT_EQ(0u, UITEST_Events().size());

    ASSERT_EQ(UI_OK, UI_SetMenuBarAttributeString(bar, UITEST_MENU_OPEN, UI_ATTR_LABEL_TEXT, "__Open Survey"));
    char label[32];
    ASSERT_EQ(UI_OK, UI_GetMenuBarAttributeString(bar, UITEST_MENU_OPEN, UI_ATTR_LABEL_TEXT, label, sizeof label));
    // The double underscore marks the shortcut letter and is not part of the text read back.
    EXPECT_STREQ("Open Survey", label);
    // The item id and the bar handle are each validated; one wrong value is enough for the error.
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SetMenuBarAttributeInt(bar, 999, UI_ATTR_DIMMED, 1));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SetMenuBarAttributeInt(999, UITEST_MENU_OPEN, UI_ATTR_DIMMED, 1));
}

TEST_F(UIMenusTest, ASubmenuBuiltAtRunTimeAndDiscarded)
{
    // The items receive these addresses as callback data and the checks compare pointers, so the
    // strings must outlive the items. Static storage ensures that.
    static char paths[3][260] = {"/s/a.osf", "/s/b.osf", "/s/c.osf"};
    for (int round = 0; round < 2; round++) {  // rebuilt as after each save
        SCOPED_TRACE(round);
        gChosen.clear();
        int sub = UI_NewSubMenu(bar, UITEST_MENU_RECENT);
        ASSERT_GT(sub, 0);
        EXPECT_EQ(UI_ERR_INVALID_MENU, UI_NewSubMenu(bar, UITEST_MENU_RECENT));  // it has one
        int items[3];
        for (int i = 0; i < 3; i++) {
            // The path serves as both label and callback data; -1 names no item to insert before,
            // and the null pointer means no shortcut.
            items[i] = UI_NewMenuItem(bar, sub, paths[i], -1, nullptr, cbRecent, paths[i]);
            ASSERT_GT(items[i], 0);
        }
        EXPECT_NE(items[0], items[1]);
        // While it has a submenu the item opens it and calls nothing.
        UITEST_ClearEvents();
        UI_SimulateMenuItem(bar, UITEST_MENU_RECENT);
        EXPECT_EQ(0u, UITEST_Events().size());
        // Choosing backwards shows that the list follows the choices and not the menu order:
        // gChosen[0] must hold items[2].
        for (int i = 2; i >= 0; i--)
            ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, items[i]));
        ASSERT_EQ(3u, gChosen.size());
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(items[2 - i], gChosen[(size_t)i].item);
            EXPECT_EQ(paths[2 - i], gChosen[(size_t)i].data);
            EXPECT_EQ(panel, gChosen[(size_t)i].panel);
            EXPECT_EQ(bar, gChosen[(size_t)i].menuBar);
        }
        char label[260];
        UI_GetMenuBarAttributeString(bar, items[1], UI_ATTR_LABEL_TEXT, label, sizeof label);
        EXPECT_STREQ("/s/b.osf", label);

        // Discarding the submenu takes its items along, so their ids become invalid too. The
        // second round relies on this, as the parent accepts a new submenu only once the old one
        // is gone.
        ASSERT_EQ(UI_OK, UI_DiscardMenu(bar, sub));
        int v;
        EXPECT_EQ(UI_ERR_INVALID_MENU, UI_GetMenuBarAttributeInt(bar, items[0], UI_ATTR_DIMMED, &v));
        EXPECT_EQ(UI_ERR_INVALID_MENU, UI_DiscardMenu(bar, sub));
        UI_SimulateMenuItem(bar, UITEST_MENU_RECENT);  // a plain item again
        EXPECT_EQ(1, UITEST_Count(UITEST_MENU_RECENT, -1));
    }
    // New items go before the one named.
    int before = UI_NewMenuItem(bar, UITEST_MENU_FILE, "First", UITEST_MENU_OPEN, "Ctrl+1", cbRecent, nullptr);
    ASSERT_GT(before, 0);
    EXPECT_EQ(UI_OK, UI_DiscardMenuItem(bar, before));
    // Items can only be added to a menu, and UITEST_MENU_OPEN is an item.
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_NewMenuItem(bar, UITEST_MENU_OPEN, "x", -1, nullptr, cbRecent, nullptr));
}

struct CtrlChosen {
    int panel, control, item;
    void *data;
};
std::vector<CtrlChosen> gCtrlChosen;

// One function serves all the context items; the entries are told apart by item id and data.
void cbContext(int panel, int control, int item, void *data)
{
    gCtrlChosen.push_back({panel, control, item, data});
}

TEST_F(UIMenusTest, ControlContextMenuItemsWithSeparatorsAndDimming)
{
    // The list is global and keeps entries from an earlier run in the same process.
    gCtrlChosen.clear();
    int view = UI_NewCtrlMenuItem(panel, UITEST_STRING, "__View Result", -1, cbContext, nullptr);
    // The list's address is just a recognisable pointer here, checked again when the item is
    // chosen; the other items pass null.
    int del = UI_NewCtrlMenuItem(panel, UITEST_STRING, "__Delete", -1, cbContext, &gCtrlChosen);
    int sep = UI_NewCtrlMenuSeparator(panel, UITEST_STRING, del);
    // Both the separator and this item go before del. The later one lands directly in front of it,
    // which gives view, separator, edit, del.
    int edit = UI_NewCtrlMenuItem(panel, UITEST_STRING, "Edit __Setup", del, cbContext, nullptr);
    ASSERT_GT(view, 0);
    ASSERT_GT(sep, 0);
    ASSERT_GT(edit, 0);
    ASSERT_EQ(UI_OK, UI_HideBuiltInCtrlMenuItem(panel, UITEST_STRING, UI_BUILTIN_MENU_ALL));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_HideBuiltInCtrlMenuItem(panel, UITEST_STRING, 12345));

    // The order the operator sees: View | Edit Setup, Delete.
    uiimpl::Control *c = uiimpl::findControl(panel, UITEST_STRING);
    ASSERT_EQ(4u, c->menuItems.size());
    EXPECT_EQ(view, c->menuItems[0].id);
    EXPECT_TRUE(c->menuItems[1].separator);
    EXPECT_EQ(edit, c->menuItems[2].id);
    EXPECT_EQ(del, c->menuItems[3].id);
    // The stored label has the double underscore turned into Qt's & mnemonic.
    EXPECT_EQ(QStringLiteral("&View Result"), c->menuItems[0].label);

    ASSERT_EQ(UI_OK, UI_SetCtrlMenuAttributeInt(panel, UITEST_STRING, view, UI_ATTR_DIMMED, 1));
    int dimmed = 0;
    ASSERT_EQ(UI_OK, UI_GetCtrlMenuAttributeInt(panel, UITEST_STRING, view, UI_ATTR_DIMMED, &dimmed));
    EXPECT_EQ(1, dimmed);
    // A dimmed item is still a valid id, so the call returns UI_OK without running the callback; a
    // discarded id, further down, gives an error.
    ASSERT_EQ(UI_OK, UI_SimulateCtrlMenuItem(panel, UITEST_STRING, -1, -1, view));  // dimmed: nothing
    ASSERT_EQ(UI_OK, UI_SimulateCtrlMenuItem(panel, UITEST_STRING, -1, -1, del));
    ASSERT_EQ(1u, gCtrlChosen.size());
    EXPECT_EQ(del, gCtrlChosen[0].item);
    EXPECT_EQ(UITEST_STRING, gCtrlChosen[0].control);
    EXPECT_EQ(&gCtrlChosen, gCtrlChosen[0].data);
    // Both simulated choices count as a right click, including the one that ended on the dimmed
    // item.
    EXPECT_EQ(2, UITEST_Count(UITEST_STRING, UI_EVENT_RIGHT_CLICK));

    // After this the id is dead for every use tried below: choosing, discarding, setting an
    // attribute and serving as the position for a new item.
    ASSERT_EQ(UI_OK, UI_DiscardCtrlMenuItem(panel, UITEST_STRING, del));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SimulateCtrlMenuItem(panel, UITEST_STRING, -1, -1, del));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_DiscardCtrlMenuItem(panel, UITEST_STRING, del));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_SetCtrlMenuAttributeInt(panel, UITEST_STRING, del, UI_ATTR_DIMMED, 0));
    EXPECT_EQ(UI_ERR_INVALID_MENU, UI_NewCtrlMenuItem(panel, UITEST_STRING, "x", del, cbContext, nullptr));
}

} // namespace
