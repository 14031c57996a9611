// Menu bars and control context menus.
#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>

namespace uiimpl {

// Keeps menu bars as handle-and-id records over Qt actions, and builds control context menus from
// plain item lists. buildMenuBar turns a definition table into records; later calls find the bar
// by handle and the entry by id, then act on the record and its action. A click, or
// UI_SimulateMenuItem, ends in dispatchMenu, which climbs the parent links for a callback. Context
// menus have no lasting widget: showCtrlContextMenu makes a QMenu from the control's items at each
// opening and sends the choice through chooseCtrlMenuItem. The UI_ menu bar functions reach the
// shared registry through queued or blocking calls, except the simulation, which insists on the
// main thread.
struct MenuEntry {
    int id = 0;
    int kind = 0;      // UI_MENU_ENTRY_*
    int parentId = 0;  // menu it is in; for a submenu made under an item, that item
    bool underItem = false;
    // QPointer turns null when Qt destroys the object, for example together with the panel's
    // window, so a record can outlive its widgets. Test action and menu before use.
    QPointer<QAction> action;  // the item, or the menu's own action
    QPointer<QMenu> menu;      // menus
    // 0 while there is none. UI_NewSubMenu sets it and discardEntry clears it, in step with the
    // submenu's own parentId and underItem.
    int submenu = 0;           // items: the submenu made under it
    UIMenuCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    // The authoritative check mark. The action's own state can differ for a moment, because Qt
    // flips a checkable action on a click.
    bool checked = false;
};

struct MenuBar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuEntry> entries;
    // Next id for entries made at run time; it starts above the highest id in the table and only
    // grows, so a discarded id is not given out again.
    int nextId = 1;
};

// No lock guards the registry or the counter below, so they belong to the main thread.
static std::map<int, std::unique_ptr<MenuBar>> gBars;
static int gLastBar = 0;

static MenuBar *findBar(int handle)
{
    auto it = gBars.find(handle);
    return it == gBars.end() ? nullptr : it->second.get();
}

// The pointer refers into a std::map node: it survives adding or erasing other entries, but
// dangles once this entry is erased.
static MenuEntry *findEntry(MenuBar *bar, int id)
{
    auto it = bar->entries.find(id);
    return it == bar->entries.end() ? nullptr : &it->second;
}

QWidget *menuBarWidget(int menuBar)
{
    MenuBar *bar = findBar(menuBar);
    return bar ? bar->bar.data() : nullptr;
}

// The item's own callback, else the one of the menu it is in.
static void resolveCallback(MenuBar *bar, MenuEntry *entry, UIMenuCallbackPtr *cb, void **data)
{
    *cb = entry->callback;
    *data = entry->callbackData;
    // Climbs one parent at a time and stops at the first callback found. With submenu 8 hung under
    // item 5 of menu 1, an item in 8 without a callback tries 8, then 5, then 1. A parentId of 0
    // or an unknown parent ends the climb with *cb null.
    int parent = entry->parentId;
    while (!*cb && parent) {
        MenuEntry *up = findEntry(bar, parent);
        if (!up)
            break;
        *cb = up->callback;
        parent = up->parentId;
    }
}

// Walks from the entry up to the bar and demands a live, enabled, visible action at each level,
// since one dimmed or hidden menu puts its whole contents out of reach. From inside a submenu the
// walk also passes through the item that owns it.
static bool reachable(MenuBar *bar, MenuEntry *entry)
{
    for (MenuEntry *e = entry; e; e = e->parentId ? findEntry(bar, e->parentId) : nullptr) {
        if (!e->action || !e->action->isEnabled() || !e->action->isVisible())
            return false;
        if (!e->parentId)
            break;
    }
    return true;
}

static int dispatchMenu(int barHandle, int itemId)
{
    MenuBar *bar = findBar(barHandle);
    if (!bar)
        return UI_ERR_INVALID_MENU;
    MenuEntry *entry = findEntry(bar, itemId);
    if (!entry || entry->kind != UI_MENU_ENTRY_ITEM)
        return UI_ERR_INVALID_MENU;
    // Qt has already flipped a checkable action when triggered arrives, so the stored state is put
    // back before the callback runs.
    if (entry->action) {
        // The check mark is the code's to set, never toggled by a click.
        entry->action->setChecked(entry->checked);
    }
    UIMenuCallbackPtr cb = nullptr;
    void *data = nullptr;
    resolveCallback(bar, entry, &cb, &data);
    // Copied out before the call: the callback may discard this item or its panel, so neither bar
    // nor entry is touched afterwards.
    int panel = bar->panel;
    if (cb) {
        DispatchGuard guard;
        cb(barHandle, itemId, data, panel);
    }
    return UI_OK;
}

static QAction *newItemAction(MenuBar *bar, int itemId, const QString &label, const char *shortcut)
{
    QAction *action = new QAction(label, bar->bar);
    if (shortcut && *shortcut)
        action->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    // The lambda holds the handle and id, not pointers. A trigger that arrives after the bar has
    // left the registry then fails its lookup in dispatchMenu instead of reading a dead record.
    int handle = bar->handle;
    QObject::connect(action, &QAction::triggered, action, [handle, itemId]() { dispatchMenu(handle, itemId); });
    return action;
}

// Gives null for an unknown id, for an item or separator, and for a menu whose QMenu is already
// destroyed, so callers need a single test.
static QMenu *menuOf(MenuBar *bar, int menuId)
{
    MenuEntry *e = findEntry(bar, menuId);
    return e && e->kind == UI_MENU_ENTRY_MENU ? e->menu.data() : nullptr;
}

int buildMenuBar(Panel *panel, const UIMenuBarDef *def)
{
    auto owned = std::make_unique<MenuBar>();
    MenuBar *bar = owned.get();
    bar->handle = ++gLastBar;
    bar->panel = panel->handle;
    bar->bar = new QMenuBar(panel->window);
    // Keeps the bar inside the panel's window on platforms where Qt would otherwise move it to the
    // system's global menu bar.
    bar->bar->setNativeMenuBar(false);
    // Only ownership moves here; the raw pointer bar still refers to the same object.
    gBars[bar->handle] = std::move(owned);
    panel->menuBar = bar->handle;

    int maxId = 0;
    int separatorKey = -1;
    for (int i = 0; i < def->itemCount; i++) {
        const UIMenuItemDef &d = def->items[i];
        // Counted before any entry can be skipped, so even the id of an entry left out is not
        // handed out later. Table ids 1, 2 and 7 make nextId 8; an empty table makes it 1.
        maxId = std::max(maxId, d.id);
        MenuEntry e;
        e.id = d.id;
        e.kind = d.kind;
        e.parentId = d.parentId;
        e.callback = d.callback;
        e.checked = d.checked != 0;
        // Only entries already stored can be found, so a menu must stand before its contents in
        // the table.
        QMenu *parentMenu = d.parentId ? menuOf(bar, d.parentId) : nullptr;
        if (d.parentId && !parentMenu)
            continue;  // a table entry under nothing known is left out
        switch (d.kind) {
        case UI_MENU_ENTRY_MENU: {
            QMenu *m = new QMenu(menuLabel(d.label), bar->bar);
            if (parentMenu)
                parentMenu->addMenu(m);
            else
                bar->bar->addMenu(m);
            e.menu = m;
            e.action = m->menuAction();
            break;
        }
        case UI_MENU_ENTRY_ITEM:
            if (!parentMenu)
                continue;
            e.action = newItemAction(bar, d.id, menuLabel(d.label), d.shortcut);
            parentMenu->addAction(e.action);
            break;
        case UI_MENU_ENTRY_SEPARATOR:
            if (!parentMenu)
                continue;
            e.action = parentMenu->addSeparator();
            // Separators may share id 0, which would make them overwrite each other in the map.
            // They get the keys -1, -2 and so on, which cannot meet the positive ids of menus and
            // items.
            if (e.id <= 0)
                e.id = separatorKey--;
            break;
        default:
            continue;
        }
        if (d.dimmed)
            e.action->setEnabled(false);
        if (d.checked) {
            e.action->setCheckable(true);
            e.action->setChecked(true);
        }
        // A repeated id would replace the earlier record while its action stayed in the menu,
        // hence the rule that ids are unique in the bar.
        bar->entries[e.id] = e;
    }
    bar->nextId = maxId + 1;
    return bar->handle;
}

// Drops the records only. The QMenuBar is a child of the panel's window and goes with it; the old
// handles simply stop being found.
void forgetMenuBarsOfPanel(int panel)
{
    for (auto it = gBars.begin(); it != gBars.end();) {
        if (it->second->panel == panel)
            it = gBars.erase(it);
        else
            ++it;
    }
}

static void discardEntry(MenuBar *bar, int id)
{
    MenuEntry *e = findEntry(bar, id);
    if (!e)
        return;
    // Ids are gathered first because each recursive call erases from the map being walked. A
    // submenu under an item is left out of this loop and added once through e->submenu.
    std::vector<int> children;
    for (auto &entry : bar->entries)
        if (entry.second.parentId == id && !entry.second.underItem)
            children.push_back(entry.first);
    if (e->kind == UI_MENU_ENTRY_ITEM && e->submenu)
        children.push_back(e->submenu);
    // Children go before their parent, so a submenu can still find its owner item and detach from
    // it.
    for (int child : children)
        discardEntry(bar, child);
    // Looked up afresh because the recursion has changed the map and possibly this entry's submenu
    // field.
    e = findEntry(bar, id);
    if (!e)
        return;

    if (e->kind == UI_MENU_ENTRY_MENU) {
        if (e->underItem) {
            MenuEntry *owner = findEntry(bar, e->parentId);
            if (owner) {
                // With the link cleared and the menu detached, the item is an ordinary one again:
                // it can fire its callback, and UI_NewSubMenu accepts it once more.
                owner->submenu = 0;
                if (owner->action)
                    owner->action->setMenu(static_cast<QMenu *>(nullptr));
            }
        } else if (e->parentId) {
            QMenu *parent = menuOf(bar, e->parentId);
            if (parent && e->action)
                parent->removeAction(e->action);
        } else if (bar->bar && e->action) {
            bar->bar->removeAction(e->action);
        }
        if (e->menu) {
            e->menu->hide();
            // Not deleted on the spot, since the discard can be requested from a callback that
            // this menu or one of its actions set off.
            deleteWhenIdle(e->menu);
        }
    } else {
        QMenu *parent = menuOf(bar, e->parentId);
        if (parent && e->action)
            parent->removeAction(e->action);
        if (e->action)
            deleteWhenIdle(e->action);
    }
    bar->entries.erase(id);
}

static int setMenuInt(MenuBar *bar, int item, int attribute, int value)
{
    MenuEntry *e = findEntry(bar, item);
    if (!e || !e->action)
        return UI_ERR_INVALID_MENU;
    switch (attribute) {
    case UI_ATTR_DIMMED:
        e->action->setEnabled(value == 0);
        return UI_OK;
    case UI_ATTR_CHECKED:
        e->checked = value != 0;
        // Must come before setChecked, which has no visible effect on an action that is not
        // checkable. Clearing the mark leaves the action checkable.
        e->action->setCheckable(true);
        e->action->setChecked(e->checked);
        return UI_OK;
    case UI_ATTR_VISIBLE:
        e->action->setVisible(value != 0);
        return UI_OK;
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

static int getMenuInt(MenuBar *bar, int item, int attribute, int *value)
{
    MenuEntry *e = findEntry(bar, item);
    if (!e || !e->action)
        return UI_ERR_INVALID_MENU;
    switch (attribute) {
    case UI_ATTR_DIMMED: *value = e->action->isEnabled() ? 0 : 1; return UI_OK;
    // Read from the record, not the action, so a click that has just flipped the action cannot
    // show through.
    case UI_ATTR_CHECKED: *value = e->checked ? 1 : 0; return UI_OK;
    case UI_ATTR_VISIBLE: *value = e->action->isVisible() ? 1 : 0; return UI_OK;
    default: return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Removes Qt's access key marks but keeps real ampersands, by parking each doubled one as \x01
// meanwhile. "Save && &Exit" becomes "Save \x01 &Exit", then "Save \x01 Exit", and finally "Save &
// Exit".
static QString plainLabel(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QChar('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// ------------------------------------------------------- control context menus

static CtrlMenuItem *findCtrlItem(Control *c, int id)
{
    for (CtrlMenuItem &item : c->menuItems)
        if (item.id == id)
            return &item;
    return nullptr;
}

int chooseCtrlMenuItem(int panel, int control, int menuItem)
{
    int err = UI_OK;
    Control *c = resolveControl(panel, control, &err);
    if (!c)
        return err;
    CtrlMenuItem *item = findCtrlItem(c, menuItem);
    if (!item || item->separator)
        return UI_ERR_INVALID_MENU;
    // A dimmed or hidden item is a valid target that does nothing, so this is success without a
    // callback; a separator or unknown id is an error.
    if (item->dimmed || !item->visible)
        return UI_OK;
    // Copied because the callback may discard the very item it was called for.
    UICtrlMenuCallbackPtr cb = item->callback;
    void *data = item->callbackData;
    if (cb) {
        DispatchGuard guard;
        cb(panel, control, menuItem, data);
    }
    return UI_OK;
}

// Without a table view or a current cell the clipboard keeps its contents.
static void copyActiveCell(Control *c)
{
    QTableView *view = tableView(c);
    if (!view)
        return;
    QModelIndex index = view->currentIndex();
    if (index.isValid())
        QApplication::clipboard()->setText(index.data(Qt::DisplayRole).toString());
}

// Returns false only when there is nothing to show; a menu closed without a choice still counts as
// shown.
bool showCtrlContextMenu(Control *c, const QPoint &globalPos)
{
    // menu.exec runs its own event loop, in which the control may disappear. After it only these
    // ids are used, and the control is looked up again.
    int panel = c->panel, control = c->id;
    QMenu menu;
    // Maps the actions made from the control's items back to item ids; built-in entries are
    // absent, which is how the choice is told apart below.
    std::map<QAction *, int> own;
    for (const CtrlMenuItem &item : c->menuItems) {
        if (!item.visible)
            continue;
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction *a = menu.addAction(item.label);
        a->setEnabled(!item.dimmed);
        if (item.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        own[a] = item.id;
    }
    QAction *copy = nullptr;
    // Owns the field's standard actions, which menu merely borrows, so it has to live until exec
    // has returned.
    std::unique_ptr<QMenu> standard;
    if (!c->hideBuiltIns) {
        if (c->kind == UI_CTRL_TABLE) {
            if (!own.empty())
                menu.addSeparator();
            copy = menu.addAction(QStringLiteral("Copy"));
        } else if (QLineEdit *e = qobject_cast<QLineEdit *>(c->widget.data())) {
            standard.reset(e->createStandardContextMenu());
        } else if (QPlainTextEdit *t = qobject_cast<QPlainTextEdit *>(c->widget.data())) {
            standard.reset(t->createStandardContextMenu());
        }
        if (standard) {
            if (!own.empty())
                menu.addSeparator();
            menu.addActions(standard->actions());
        }
    }
    if (menu.actions().isEmpty())
        return false;
    QAction *chosen = nullptr;
    {
        DispatchGuard guard;
        chosen = menu.exec(globalPos);
    }
    if (!chosen)
        return true;
    if (chosen == copy) {
        if (Control *again = findControl(panel, control))
            copyActiveCell(again);
        return true;
    }
    // A standard edit command is not in the map: its own connection to the field has already done
    // the work.
    auto it = own.find(chosen);
    if (it != own.end())
        chooseCtrlMenuItem(panel, control, it->second);
    return true;
}

} // namespace uiimpl

using namespace uiimpl;

// The lambda captures by value because it may run after this function has returned. The bar is
// looked up inside it, so a bar removed in the meantime gives UI_ERR_INVALID_MENU.
template <typename F>
static int onBarQueued(int menuBar, F f)
{
    return callQueued([=]() {
        MenuBar *bar = findBar(menuBar);
        return bar ? f(bar) : (int)UI_ERR_INVALID_MENU;
    });
}

// Capturing by reference is sound only because the caller waits for the result; the getters rely
// on the same wait to write into the caller's memory.
template <typename F>
static int onBarBlocking(int menuBar, F f)
{
    return callBlocking([&]() {
        MenuBar *bar = findBar(menuBar);
        return bar ? f(bar) : (int)UI_ERR_INVALID_MENU;
    });
}

int UI_SetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int value)
{
    return onBarQueued(menuBar, [=](MenuBar *bar) { return setMenuInt(bar, menuItem, attribute, value); });
}

int UI_SetMenuBarAttributeString(int menuBar, int menuItem, int attribute, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // Copied now, since the caller's string need not outlive a queued call.
    std::string text(value);
    return onBarQueued(menuBar, [=](MenuBar *bar) {
        MenuEntry *e = findEntry(bar, menuItem);
        if (!e || !e->action)
            return (int)UI_ERR_INVALID_MENU;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        e->action->setText(menuLabel(text.c_str()));
        return (int)UI_OK;
    });
}

int UI_GetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onBarBlocking(menuBar, [=](MenuBar *bar) { return getMenuInt(bar, menuItem, attribute, value); });
}

int UI_GetMenuBarAttributeString(int menuBar, int menuItem, int attribute, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onBarBlocking(menuBar, [=](MenuBar *bar) {
        MenuEntry *e = findEntry(bar, menuItem);
        if (!e || !e->action)
            return (int)UI_ERR_INVALID_MENU;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        return copyOut(plainLabel(e->action->text()), buffer, bufferSize);
    });
}

int UI_NewSubMenu(int menuBar, int menuItem)
{
    return onBarBlocking(menuBar, [=](MenuBar *bar) {
        MenuEntry *item = findEntry(bar, menuItem);
        if (!item || item->kind != UI_MENU_ENTRY_ITEM || item->submenu || !item->action)
            return (int)UI_ERR_INVALID_MENU;
        MenuEntry e;
        // Taken after the checks, so a refused call uses up no id.
        e.id = bar->nextId++;
        e.kind = UI_MENU_ENTRY_MENU;
        e.parentId = menuItem;
        e.underItem = true;
        e.menu = new QMenu(bar->bar);
        e.action = e.menu->menuAction();
        item->action->setMenu(e.menu.data());
        item->submenu = e.id;
        // Inserting into a std::map moves no other node, so item stays valid here.
        bar->entries[e.id] = e;
        return e.id;
    });
}

int UI_NewMenuItem(int menuBar, int menuId, const char *label, int beforeItem, const char *shortcut,
                   UIMenuCallbackPtr callback, void *callbackData)
{
    std::string text(label ? label : "");
    std::string keys(shortcut ? shortcut : "");
    return onBarBlocking(menuBar, [&](MenuBar *bar) {
        QMenu *menu = menuOf(bar, menuId);
        if (!menu)
            return (int)UI_ERR_INVALID_MENU;
        QAction *before = nullptr;
        if (beforeItem != -1) {
            MenuEntry *b = findEntry(bar, beforeItem);
            // The neighbour must sit directly in menuId; an entry of another menu is refused
            // rather than quietly treated as "at the end".
            if (!b || b->parentId != menuId || b->underItem)
                return (int)UI_ERR_INVALID_MENU;
            before = b->action;
        }
        MenuEntry e;
        e.id = bar->nextId++;
        e.kind = UI_MENU_ENTRY_ITEM;
        e.parentId = menuId;
        e.callback = callback;
        e.callbackData = callbackData;
        e.action = newItemAction(bar, e.id, menuLabel(text.c_str()), keys.c_str());
        // A null before makes Qt append the action.
        menu->insertAction(before, e.action);
        bar->entries[e.id] = e;
        return e.id;
    });
}

int UI_DiscardMenu(int menuBar, int menuId)
{
    return onBarQueued(menuBar, [=](MenuBar *bar) {
        MenuEntry *e = findEntry(bar, menuId);
        if (!e || e->kind != UI_MENU_ENTRY_MENU)
            return (int)UI_ERR_INVALID_MENU;
        discardEntry(bar, menuId);
        return (int)UI_OK;
    });
}

int UI_DiscardMenuItem(int menuBar, int menuItem)
{
    return onBarQueued(menuBar, [=](MenuBar *bar) {
        // Menus are refused here, and items in UI_DiscardMenu, so a wrong id cannot remove the
        // other sort of entry. An item with a submenu takes it along.
        MenuEntry *e = findEntry(bar, menuItem);
        if (!e || e->kind == UI_MENU_ENTRY_MENU)
            return (int)UI_ERR_INVALID_MENU;
        discardEntry(bar, menuItem);
        return (int)UI_OK;
    });
}

int UI_SimulateMenuItem(int menuBar, int menuItem)
{
    // Runs the callback directly and returns after it, so a call from another thread is refused,
    // not marshalled.
    if (!onMainThread())
        return UI_ERR_NOT_MAIN_THREAD;
    MenuBar *bar = findBar(menuBar);
    if (!bar)
        return UI_ERR_INVALID_MENU;
    MenuEntry *e = findEntry(bar, menuItem);
    if (!e || e->kind != UI_MENU_ENTRY_ITEM)
        return UI_ERR_INVALID_MENU;
    if (!reachable(bar, e) || e->submenu)
        return UI_OK;  // the operator cannot choose it
    return dispatchMenu(menuBar, menuItem);
}

// ------------------------------------------------------- control context menus

static int insertCtrlItem(Control *c, CtrlMenuItem item, int beforeItem)
{
    // The id is taken up front and given back if beforeItem is not found. With the counter at 4, a
    // failed insert raises it to 5 and returns it to 4, so the next item still gets 4.
    item.id = c->nextMenuItemId++;
    if (beforeItem == -1) {
        c->menuItems.push_back(item);
        return item.id;
    }
    for (size_t i = 0; i < c->menuItems.size(); i++) {
        if (c->menuItems[i].id == beforeItem) {
            c->menuItems.insert(c->menuItems.begin() + (long)i, item);
            return item.id;
        }
    }
    c->nextMenuItemId--;
    return UI_ERR_INVALID_MENU;
}

int UI_NewCtrlMenuItem(int panel, int control, const char *label, int beforeItem, UICtrlMenuCallbackPtr callback,
                       void *callbackData)
{
    std::string text(label ? label : "");
    // The flag is true for calls whose result the caller needs, such as new ids and values read,
    // and false for changes and discards.
    return onControl(true, panel, control, [=](Control *c) {
        CtrlMenuItem item;
        item.label = menuLabel(text.c_str());
        item.callback = callback;
        item.callbackData = callbackData;
        return insertCtrlItem(c, item, beforeItem);
    });
}

int UI_NewCtrlMenuSeparator(int panel, int control, int beforeItem)
{
    return onControl(true, panel, control, [=](Control *c) {
        CtrlMenuItem item;
        item.separator = true;
        return insertCtrlItem(c, item, beforeItem);
    });
}

int UI_DiscardCtrlMenuItem(int panel, int control, int menuItem)
{
    return onControl(false, panel, control, [=](Control *c) {
        for (size_t i = 0; i < c->menuItems.size(); i++) {
            if (c->menuItems[i].id == menuItem) {
                c->menuItems.erase(c->menuItems.begin() + (long)i);
                return (int)UI_OK;
            }
        }
        return (int)UI_ERR_INVALID_MENU;
    });
}

int UI_SetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int value)
{
    // Only the stored fields change. A menu already open keeps its look, and the next opening
    // shows the new state; chooseCtrlMenuItem checks dimmed and visible again at the moment of
    // choice.
    return onControl(false, panel, control, [=](Control *c) {
        CtrlMenuItem *item = findCtrlItem(c, menuItem);
        if (!item)
            return (int)UI_ERR_INVALID_MENU;
        switch (attribute) {
        case UI_ATTR_DIMMED: item->dimmed = value != 0; return (int)UI_OK;
        case UI_ATTR_CHECKED: item->checked = value != 0; return (int)UI_OK;
        case UI_ATTR_VISIBLE: item->visible = value != 0; return (int)UI_OK;
        default: return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
    });
}

int UI_GetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) {
        CtrlMenuItem *item = findCtrlItem(c, menuItem);
        if (!item)
            return (int)UI_ERR_INVALID_MENU;
        switch (attribute) {
        case UI_ATTR_DIMMED: *value = item->dimmed ? 1 : 0; return (int)UI_OK;
        case UI_ATTR_CHECKED: *value = item->checked ? 1 : 0; return (int)UI_OK;
        case UI_ATTR_VISIBLE: *value = item->visible ? 1 : 0; return (int)UI_OK;
        default: return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
    });
}

int UI_SetCtrlMenuAttributeString(int panel, int control, int menuItem, int attribute, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    std::string text(value);
    return onControl(false, panel, control, [=](Control *c) {
        CtrlMenuItem *item = findCtrlItem(c, menuItem);
        // A separator has no label to set, so it is refused here, although the int attributes
        // accept it.
        if (!item || item->separator)
            return (int)UI_ERR_INVALID_MENU;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        item->label = menuLabel(text.c_str());
        return (int)UI_OK;
    });
}

int UI_HideBuiltInCtrlMenuItem(int panel, int control, int builtInItem)
{
    return onControl(false, panel, control, [=](Control *c) {
        // Built-in entries cannot be hidden one by one: a value other than UI_BUILTIN_MENU_ALL is
        // an error and leaves the menu as it was.
        if (builtInItem != UI_BUILTIN_MENU_ALL)
            return (int)UI_ERR_INVALID_MENU;
        c->hideBuiltIns = true;
        return (int)UI_OK;
    });
}
