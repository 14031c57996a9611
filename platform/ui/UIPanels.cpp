// Panels: the registry of panel files, panel windows, pop-ups and panel
// attributes.
#include "platform/ui/UIInternal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <set>

namespace uiimpl {

// One table of a panel file; a file may be made of several.
struct PanelTable {
    // Points at the registrant's own array, which is not copied. A loaded panel keeps a pointer
    // into it as def, so the array has to outlive both the registration and the panels built from
    // it.
    const UIPanelDef *panels = nullptr;
    int count = 0;
};

struct PanelFile {
    // Searched in order of registration; when two tables hold the same panel number, the earlier
    // one wins.
    std::vector<PanelTable> tables;
};

// Keyed by the result of fileKey, never by the name as passed. There is no lock here or on the
// maps below: the entry points reach them through callBlocking or callQueued, which carry the work
// to the main thread.
static std::map<std::string, PanelFile> gFiles;
// Owns the panels. Erasing an entry is what makes a handle invalid, and it leaves any Panel
// pointer taken earlier dangling.
static std::map<int, std::unique_ptr<Panel>> gPanels;
// Counted up before use, so the first handle is 1 and 0 stays free to mean "no parent".
static int gLastPanelHandle = 0;
// Handles with a size event already waiting. A drag delivers many resize events in a row; while a
// handle is in the set, further ones are folded into the waiting one. The set below does the same
// for moves.
static std::set<int> gPendingSizeEvents;
static std::set<int> gPendingMoveEvents;

// The offscreen platform of the tests cannot raise windows and says so on
// every call.
static void raiseWindow(QWidget *w)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}

// Reduces a name to its registry key, so different spellings meet in one entry:
// "C:\Panels\Main.UIR" loses its folder, then its extension, and ends as "main", the same key that
// "main" gives.
static std::string fileKey(const char *name)
{
    std::string key(name ? name : "");
    // Only the bare name counts: callers may pass "File.uir" or a path.
    size_t slash = key.find_last_of("/\\");
    if (slash != std::string::npos)
        key = key.substr(slash + 1);
    // Longer than four, so that a file named just ".uir" keeps its name instead of becoming an
    // empty key.
    if (key.size() > 4) {
        std::string ext = key.substr(key.size() - 4);
        // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
        // above 127 are where char is signed.
        for (char &ch : ext)
            ch = (char)tolower((unsigned char)ch);
        if (ext == ".uir")
            key.resize(key.size() - 4);
    }
    for (char &ch : key)
        ch = (char)tolower((unsigned char)ch);
    return key;
}

// The pointer is borrowed from gPanels and is good only until the panel is discarded. Code that
// runs later, or after a callback, should keep the handle and look it up again.
Panel *findPanel(int handle)
{
    auto it = gPanels.find(handle);
    return it == gPanels.end() ? nullptr : it->second.get();
}

Control *findControl(int panel, int control)
{
    Panel *p = findPanel(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

// Does the lookup of findControl but also tells the two failures apart. *err is written on each
// path, with UI_OK on success.
Control *resolveControl(int panel, int control, int *err)
{
    Panel *p = findPanel(panel);
    if (!p) {
        *err = UI_ERR_INVALID_PANEL;
        return nullptr;
    }
    auto it = p->controls.find(control);
    if (it == p->controls.end()) {
        *err = UI_ERR_INVALID_CONTROL;
        return nullptr;
    }
    *err = UI_OK;
    return it->second.get();
}

// Height the menu bar takes from the window, 0 without one. It comes from the size hint rather
// than the bar's geometry, so it is usable before layoutPanel has placed the bar.
static int menuBarHeight(Panel *p)
{
    if (!p->menuBar)
        return 0;
    QWidget *bar = menuBarWidget(p->menuBar);
    return bar ? bar->sizeHint().height() : 0;
}

static void layoutPanel(Panel *p)
{
    // The window exists before its client does while loadPanel is building, and a layout asked for
    // in between has nothing to place.
    if (!p->window || !p->client)
        return;
    int mbh = menuBarHeight(p);
    QWidget *bar = p->menuBar ? menuBarWidget(p->menuBar) : nullptr;
    if (bar)
        bar->setGeometry(0, 0, p->window->width(), mbh);
    // The client gets what the menu bar leaves. A window 10 high with a bar of 20 gives a client
    // height of 0, not -10.
    p->client->setGeometry(0, mbh, p->window->width(), std::max(0, p->window->height() - mbh));
}

// Reports a resize on a later pass of the event loop, not from inside the resize event. The timer
// captures the handle rather than the Panel, which may be discarded before it fires.
static void postSizeEvent(int handle)
{
    if (gPendingSizeEvents.count(handle))
        return;
    gPendingSizeEvents.insert(handle);
    QTimer::singleShot(0, QCoreApplication::instance(), [handle]() {
        // Taken out before the dispatch, so that a resize happening while the callback runs can
        // post an event of its own.
        gPendingSizeEvents.erase(handle);
        dispatchPanel(handle, UI_EVENT_PANEL_SIZE, 0, 0);
    });
}

static void postMoveEvent(int handle)
{
    if (gPendingMoveEvents.count(handle))
        return;
    gPendingMoveEvents.insert(handle);
    QTimer::singleShot(0, QCoreApplication::instance(), [handle]() {
        gPendingMoveEvents.erase(handle);
        dispatchPanel(handle, UI_EVENT_PANEL_MOVE, 0, 0);
    });
}

// The top-level widget of a panel. It can outlive its Panel, since discardPanel erases the Panel
// first and leaves the widget to be deleted later; so it holds only the handle, and the handlers
// that use the Panel look it up anew.
class PanelWindow : public QWidget {
public:
    // Qt::Window makes even a child panel a window of its own, while the Qt parent still owns it.
    PanelWindow(int handle, QWidget *parent) : QWidget(parent, Qt::Window), handle(handle) {}
    int handle;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        Panel *p = findPanel(handle);
        if (!p)
            return;
        // Must come before the test below, which reads the client's size and would otherwise see
        // the one from before this resize.
        layoutPanel(p);
        // Only the operator's changes are events; code's own sizes are not.
        if (e->spontaneous() && p->client &&
            (p->client->width() != p->setWidth || p->client->height() != p->setHeight))
            postSizeEvent(handle);
    }
    void moveEvent(QMoveEvent *e) override
    {
        QWidget::moveEvent(e);
        if (e->spontaneous() && findPanel(handle))
            postMoveEvent(handle);
    }
    void closeEvent(QCloseEvent *e) override
    {
        // The close box only asks; the code decides whether the panel goes.
        e->ignore();
        dispatchPanel(handle, UI_EVENT_CLOSE, 0, 0);
    }
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        // The lookup filters out the activation change caused by discardPanel hiding the window,
        // when the handle is already gone.
        if (e->type() == QEvent::ActivationChange && findPanel(handle))
            dispatchPanel(handle, isActiveWindow() ? UI_EVENT_GOT_FOCUS : UI_EVENT_LOST_FOCUS, 0, 0);
    }
};

// The screen point a panel's left and top count from. For a parent window at (100, 50) with a menu
// bar 20 high it is (100, 70), the corner of the parent's client area. Without a parent it is the
// screen's origin, so top-level positions are screen positions.
static QPoint clientOrigin(Panel *parent)
{
    if (!parent || !parent->window)
        return QPoint(0, 0);
    return parent->window->geometry().topLeft() + QPoint(0, menuBarHeight(parent));
}

static int panelLeftTop(Panel *p, int attribute)
{
    QPoint pos = p->window->geometry().topLeft();
    pos -= clientOrigin(findPanel(p->parent));
    return attribute == UI_ATTR_LEFT ? pos.x() : pos.y();
}

static void setPanelPos(Panel *p, int left, int top)
{
    QPoint origin = clientOrigin(findPanel(p->parent));
    p->window->move(origin + QPoint(left, top));
}

// Width and height are those of the client area; the menu bar comes on top. With a bar 20 high,
// 400 by 300 makes a window of 400 by 320.
static void setPanelSize(Panel *p, int width, int height)
{
    int mbh = menuBarHeight(p);
    // Remembered for resizeEvent, which compares the client with these to tell a size the window
    // system merely confirms from one the operator chose.
    p->setWidth = width;
    p->setHeight = height;
    if (!p->sizable)
        p->window->setFixedSize(width, height + mbh);
    else
        p->window->resize(width, height + mbh);
    // Called directly because a hidden window gets its resize event only when it is shown, and
    // loadPanel sizes the panel while it is hidden.
    layoutPanel(p);
}

static void applyPanelBackground(Panel *p)
{
    if (!p->client)
        return;
    QPalette pal = p->window->palette();
    // A negative colour stands for "none set" and leaves the palette as it is; getPanelInt then
    // reports the palette's own colour.
    if (p->bgColor >= 0) {
        pal.setColor(QPalette::Window, toQColor(p->bgColor));
        p->window->setPalette(pal);
        p->window->setAutoFillBackground(true);
        // The client covers the window below the menu bar. It inherits the palette but paints it
        // only with this flag on.
        p->client->setAutoFillBackground(true);
    }
}

// Applies one integer attribute. Attributes without a case, among them the read-only
// UI_ATTR_MENU_BAR, end in the default branch.
static int setPanelInt(Panel *p, int attribute, int value)
{
    switch (attribute) {
    case UI_ATTR_LEFT:
        setPanelPos(p, value, panelLeftTop(p, UI_ATTR_TOP));
        return UI_OK;
    case UI_ATTR_TOP:
        setPanelPos(p, panelLeftTop(p, UI_ATTR_LEFT), value);
        return UI_OK;
    case UI_ATTR_WIDTH:
        if (value < 0)
            return UI_ERR_INVALID_VALUE;
        // Only one dimension is given, so the other is taken from the client as it is now, which
        // keeps a size the operator dragged to.
        setPanelSize(p, value, p->client->height());
        return UI_OK;
    case UI_ATTR_HEIGHT:
        if (value < 0)
            return UI_ERR_INVALID_VALUE;
        setPanelSize(p, p->client->width(), value);
        return UI_OK;
    case UI_ATTR_VISIBLE:
        if (value)
            p->window->show();
        else
            p->window->hide();
        return UI_OK;
    case UI_ATTR_BGCOLOR:
        p->bgColor = value;
        applyPanelBackground(p);
        return UI_OK;
    case UI_ATTR_SIZABLE:
        p->sizable = value != 0;
        if (p->sizable) {
            // A fixed size works by pinning the minimum and maximum to the same value. Both have
            // to be released here, or resize would stay clamped to the old size.
            p->window->setMinimumSize(0, 0);
            p->window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        // Applies the current size again under the new rule: a panel made non-sizable is frozen at
        // the size it has at this moment.
        setPanelSize(p, p->client->width(), p->client->height());
        return UI_OK;
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Reads one integer attribute; *value is left untouched when the attribute is unknown. Width and
// height are the client's, in the same terms setPanelSize takes.
static int getPanelInt(Panel *p, int attribute, int *value)
{
    switch (attribute) {
    case UI_ATTR_LEFT:
    case UI_ATTR_TOP:
        *value = panelLeftTop(p, attribute);
        return UI_OK;
    case UI_ATTR_WIDTH:
        *value = p->window->width();
        return UI_OK;
    case UI_ATTR_HEIGHT:
        *value = p->window->height() - menuBarHeight(p);
        return UI_OK;
    case UI_ATTR_VISIBLE:
        *value = p->window->isVisible() ? 1 : 0;
        return UI_OK;
    case UI_ATTR_BGCOLOR:
        *value = p->bgColor >= 0 ? p->bgColor : fromQColor(p->window->palette().color(QPalette::Window));
        return UI_OK;
    case UI_ATTR_SIZABLE:
        *value = p->sizable ? 1 : 0;
        return UI_OK;
    case UI_ATTR_MENU_BAR:
        *value = p->menuBar;
        return UI_OK;
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

static int setPanelString(Panel *p, int attribute, const char *value)
{
    if (attribute != UI_ATTR_TITLE)
        return UI_ERR_INVALID_ATTRIBUTE;
    p->window->setWindowTitle(toQString(value));
    return UI_OK;
}

// Builds a panel from its table entry. The file, number and parent are checked before anything is
// created, so a failed load leaves nothing behind.
static int loadPanel(int parentPanel, const std::string &file, int number)
{
    auto fit = gFiles.find(file);
    if (fit == gFiles.end())
        return UI_ERR_NO_SUCH_PANEL_FILE;
    const UIPanelDef *def = nullptr;
    for (const PanelTable &table : fit->second.tables)
        for (int i = 0; i < table.count && !def; i++)
            if (table.panels[i].number == number)
                def = &table.panels[i];
    if (!def)
        return UI_ERR_NO_SUCH_PANEL;
    Panel *parent = nullptr;
    if (parentPanel != 0) {
        parent = findPanel(parentPanel);
        if (!parent)
            return UI_ERR_INVALID_PANEL;
    }

    auto owned = std::make_unique<Panel>();
    Panel *p = owned.get();
    p->handle = ++gLastPanelHandle;
    p->parent = parentPanel;
    p->def = def;
    p->callback = def->callback;
    // Registered before the window is made, because the window's event handlers find the Panel
    // through its handle. p stays valid, as only ownership moves.
    gPanels[p->handle] = std::move(owned);

    p->window = new PanelWindow(p->handle, parent ? parent->window.data() : nullptr);
    p->window->setWindowTitle(toQString(def->title));
    p->client = new QWidget(p->window);
    // Before the first setPanelSize, which adds the menu bar's height to the window.
    if (def->menuBar)
        buildMenuBar(p, def->menuBar);

    int width = def->width > 0 ? def->width : 400;
    int height = def->height > 0 ? def->height : 300;
    setPanelSize(p, width, height);
    int left = def->left, top = def->top;
    // A negative coordinate asks for centring on that axis alone. On an available screen area of
    // 1920 by 1040 at (0, 0), a panel of 400 by 300 lands at left 760, top 370.
    if (left < 0 || top < 0) {
        QRect area;
        if (parent && parent->window) {
            // Starts at (0, 0) because a child's position is relative to the parent's client area;
            // setPanelPos adds the parent's place on the screen.
            area = QRect(QPoint(0, 0), parent->client->size());
        } else {
            QScreen *screen = QGuiApplication::primaryScreen();
            area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        }
        if (left < 0)
            left = area.x() + (area.width() - width) / 2;
        if (top < 0)
            top = area.y() + (area.height() - height) / 2;
    }
    setPanelPos(p, left, top);

    for (int i = 0; i < def->controlCount; i++)
        createControl(p, def->controls[i]);

    // Comes last, so the table's attributes override the title, size and position set above.
    // Results are not checked: an attribute the panel refuses is passed over and the load still
    // succeeds. Double values are cut toward zero, 2.9 giving 2.
    for (int i = 0; i < def->attrCount; i++) {
        const UIAttrInit &a = def->attrs[i];
        if (attributeType(a.attribute) == 's' || a.attribute == UI_ATTR_TITLE)
            setPanelString(p, a.attribute, a.text ? a.text : "");
        else if (attributeType(a.attribute) == 'd')
            setPanelInt(p, a.attribute, (int)a.doubleValue);
        else
            setPanelInt(p, a.attribute, a.intValue);
    }
    return p->handle;
}

static int discardPanel(int handle)
{
    Panel *p = findPanel(handle);
    if (!p)
        return UI_ERR_INVALID_PANEL;
    // Children are collected first because each recursive call erases entries from gPanels,
    // including the one an iterator here would be standing on. The recursion takes grandchildren
    // along.
    std::vector<int> children;
    for (auto &entry : gPanels)
        if (entry.second->parent == handle)
            children.push_back(entry.first);
    for (int child : children)
        discardPanel(child);

    // Needs the controls alive, so it comes before the erase, after which p must not be used.
    for (auto &entry : p->controls)
        discardControlExtras(entry.second.get());
    forgetMenuBarsOfPanel(handle);
    // A copy, since the Panel's own pointer goes with the erase. Being a QPointer, it turns null
    // if the widget is destroyed by other means.
    QPointer<QWidget> window = p->window;
    gPanels.erase(handle);  // from here on the handle names nothing
    if (window) {
        // Hidden while still modal, so the other windows are unblocked.
        window->hide();
        window->setWindowModality(Qt::NonModal);
        deleteWhenIdle(window);
        // Discarded from the top (the program on its way out): nothing of the
        // window can be on the stack, and no later pass of events may come.
        if (layerIdle())
            collectGarbage();
    }
    return UI_OK;
}

// Resizes like setPanelSize but leaves setWidth and setHeight alone, so the new size does not pass
// for one set by code.
void operatorResize(Panel *p, int width, int height)
{
    int mbh = menuBarHeight(p);
    p->window->resize(width, height + mbh);
    layoutPanel(p);
}

// Raises the same event as the close box; here too the window stays until the code acts on it.
void operatorClose(Panel *p)
{
    dispatchPanel(p->handle, UI_EVENT_CLOSE, 0, 0);
}

} // namespace uiimpl

using namespace uiimpl;

int UI_RegisterPanelFile(const char *fileName, const UIPanelDef *panels, int panelCount)
{
    if (!fileName || !panels || panelCount < 0)
        return UI_ERR_INVALID_ARGUMENT;
    // Computed before the hand-over, so the caller's string is not needed once the work moves to
    // another thread.
    std::string key = fileKey(fileName);
    return callBlocking([=]() {
        PanelFile &f = gFiles[key];
        // Registering the same array again only updates its count. A different array under the
        // same name is added, so several sources can contribute panels to one file.
        for (PanelTable &table : f.tables) {
            if (table.panels == panels) {
                table.count = panelCount;
                return UI_OK;
            }
        }
        f.tables.push_back({panels, panelCount});
        return UI_OK;
    });
}

// Removes only the registry entry, and an unknown name is not an error. Panels already loaded stay
// up, still using their definitions.
int UI_UnregisterPanelFile(const char *fileName)
{
    if (!fileName)
        return UI_ERR_INVALID_ARGUMENT;
    std::string key = fileKey(fileName);
    return callBlocking([=]() {
        gFiles.erase(key);
        return UI_OK;
    });
}

int UI_LoadPanel(int parentPanel, const char *fileName, int panelNumber)
{
    if (!fileName)
        return UI_ERR_INVALID_ARGUMENT;
    std::string key = fileKey(fileName);
    return callBlocking([=]() { return loadPanel(parentPanel, key, panelNumber); });
}

int UI_DisplayPanel(int panel)
{
    // The panel is looked up inside the lambda, as it may be discarded before a queued call runs.
    // The casts give the returns one type, which a lambda with a deduced return type requires.
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        p->window->show();
        raiseWindow(p->window);
        return (int)UI_OK;
    });
}

int UI_InstallPopup(int panel)
{
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        if (p->window->isVisible() && !p->popup)
            p->window->hide();  // modality takes effect on the next show
        // The flag lets a repeated install skip the hide above, so a pop-up already on screen does
        // not flicker.
        p->popup = true;
        p->window->setWindowModality(Qt::ApplicationModal);
        p->window->show();
        raiseWindow(p->window);
        p->window->activateWindow();
        return (int)UI_OK;
    });
}

int UI_RemovePopup(int panel)
{
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        // Hidden before the modality is dropped, the same order as in discardPanel.
        p->window->hide();
        p->window->setWindowModality(Qt::NonModal);
        p->popup = false;
        return (int)UI_OK;
    });
}

// Leaves the pop-up flag and the modality in place: a pop-up hidden this way is modal again when
// next shown, until UI_RemovePopup ends that state.
int UI_HidePanel(int panel)
{
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        p->window->hide();
        return (int)UI_OK;
    });
}

int UI_DiscardPanel(int panel)
{
    return callQueued([=]() { return discardPanel(panel); });
}

int UI_SetPanelAttributeInt(int panel, int attribute, int value)
{
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        return setPanelInt(p, attribute, value);
    });
}

int UI_SetPanelAttributeString(int panel, int attribute, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // The call may run after this function has returned, when the caller's text could be gone; the
    // lambda carries its own copy.
    std::string text(value);
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        return setPanelString(p, attribute, text.c_str());
    });
}

int UI_GetPanelAttributeInt(int panel, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // Has to wait: the lambda writes through the caller's pointer, which is sure to be valid only
    // while the caller is still inside this function.
    return callBlocking([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        return getPanelInt(p, attribute, value);
    });
}

int UI_GetPanelAttributeString(int panel, int attribute, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return callBlocking([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        if (attribute != UI_ATTR_TITLE)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        return copyOut(p->window->windowTitle(), buffer, bufferSize);
    });
}

int UI_InstallPanelCallback(int panel, UIPanelCallbackPtr callback, void *callbackData)
{
    return callBlocking([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        // Function and data change within one call on the main thread, so no event meets the new
        // function with the old data. Because the call blocks, the new pair is in place on return.
        p->callback = callback;
        p->callbackData = callbackData;
        return (int)UI_OK;
    });
}
