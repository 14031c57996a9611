// Panels: loading by file and number, handles, attributes, pop-ups, the
// panel events, discarding (also from inside a callback) and calls from
// worker threads.
#include "UITestPanels.h"

#include "platform/threads/ThreadPool.h"
#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Drives the panel API and checks each result by return code, by the event counts from
// UITEST_Count or, for window state, by the Qt widgets reached through uiimpl::findPanel. Callback
// behaviour is supplied by the hooks gUITestPanelHook and gUITestControlHook, set inside the test
// that needs them. Panels and widgets belong to the main thread, so tests with a second thread
// keep processing events there while they wait. Effects that are queued, such as freeing a window,
// are looked at only after events have been processed.
class UIPanelsTest : public UIPanelFixture {
protected:
};

TEST_F(UIPanelsTest, PanelsAreFoundByFileNameAndNumber)
{
    // The first three rows spell one file three ways: without extension, with it, and in other
    // letter case. All must load.
    struct Case {
        const char *file;
        int number;
        int parent;  // 1: the fixture's panel, -1: a handle that names nothing
        int expect;  // 0: a handle
    } cases[] = {
        {"UITestUI", UITEST_PANEL_DIALOG, 0, 0},
        {"UITestUI.uir", UITEST_PANEL_DIALOG, 0, 0},
        {"uitestui.UIR", UITEST_PANEL_MAIN, 0, 0},
        {"UITestUI.uir", UITEST_PANEL_CHILD, 1, 0},
        {"NoSuchFile.uir", 1, 0, UI_ERR_NO_SUCH_PANEL_FILE},
        {"UITestUI.uir", 99, 0, UI_ERR_NO_SUCH_PANEL},
        {"UITestUI.uir", UITEST_PANEL_CHILD, -1, UI_ERR_INVALID_PANEL},
    };
    // Starting from the fixture's own handle makes the first load prove something too: with panel
    // at 5, the first handle must be 6 or more.
    int last = panel;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.number));
        // Code 1 becomes the fixture's handle, -1 becomes 99999, which must lie above every handle
        // given so far, and 0 stays 0 for a panel without a parent.
        int parent = c.parent == 1 ? panel : (c.parent == -1 ? 99999 : 0);
        int h = UI_LoadPanel(parent, c.file, c.number);
        if (c.expect != 0) {
            EXPECT_EQ(c.expect, h);
            continue;
        }
        // The previous handle was discarded at the end of its round, so a strictly greater number
        // also shows that discarded numbers are not handed out again.
        ASSERT_GT(h, last);  // new handles, never one given before
        last = h;
        char title[64];
        ASSERT_EQ(UI_OK, UI_GetPanelAttributeString(h, UI_ATTR_TITLE, title, sizeof title));
        EXPECT_STRNE("", title);
        EXPECT_EQ(UI_OK, UI_DiscardPanel(h));
    }
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_LoadPanel(0, nullptr, 1));
}

TEST(UIPanelRegistry, AFileMayBeMadeOfSeveralTables)
{
    // Static storage keeps the rows alive for the whole run, so the test holds whether the
    // registry copies them or keeps the pointer. Number 2 stands in both tables on purpose.
    static const UIPanelDef kFirst[] = {{1, "First one"}, {2, "First two"}};
    static const UIPanelDef kSecond[] = {{2, "Second two"}, {7, "Second seven"}};
    ASSERT_EQ(UI_OK, UI_RegisterPanelFile("SplitUI", kFirst, UI_COUNT(kFirst)));
    ASSERT_EQ(UI_OK, UI_RegisterPanelFile("SplitUI", kSecond, UI_COUNT(kSecond)));
    ASSERT_EQ(UI_OK, UI_RegisterPanelFile("SplitUI", kFirst, UI_COUNT(kFirst))); // again: harmless
    struct Case {
        int number;
        const char *title; // null: not found
    } cases[] = {{1, "First one"}, {2, "First two"}, {7, "Second seven"}, {3, nullptr}};
    // Number 2 is expected as "First two", so the table registered first wins over the later one.
    // Number 7 is found only by looking on into the second table.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        int h = UI_LoadPanel(0, "SplitUI.uir", c.number);
        // The file is known here and only the number is missing, hence the panel error and not the
        // file error.
        if (!c.title) {
            EXPECT_EQ(UI_ERR_NO_SUCH_PANEL, h);
            continue;
        }
        ASSERT_GT(h, 0);
        char title[64];
        UI_GetPanelAttributeString(h, UI_ATTR_TITLE, title, sizeof title);
        EXPECT_STREQ(c.title, title);
        UI_DiscardPanel(h);
    }

    // Forgotten, no table of the file is found any more; loaded panels stay.
    int kept = UI_LoadPanel(0, "SplitUI", 7);
    ASSERT_GT(kept, 0);
    ASSERT_EQ(UI_OK, UI_UnregisterPanelFile("SplitUI"));
    // Panel 1 loaded a moment ago. The error now names the file, since no table is left under that
    // name to search.
    EXPECT_EQ(UI_ERR_NO_SUCH_PANEL_FILE, UI_LoadPanel(0, "SplitUI", 1));
    EXPECT_EQ(UI_OK, UI_SetPanelAttributeString(kept, UI_ATTR_TITLE, "still here"));
    UI_DiscardPanel(kept);
    UI_ProcessSystemEvents();
}

TEST_F(UIPanelsTest, ADiscardedHandleNamesNothing)
{
    int h = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    ASSERT_GT(h, 0);
    ASSERT_EQ(UI_OK, UI_DiscardPanel(h));
    int v = 0;
    char text[16];
    // One call from each group follows: showing, discarding, panel attributes, control values,
    // control attributes, timers and simulated input. Each must look the handle up anew and not
    // rely on the panel it once named.
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DisplayPanel(h));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_InstallPopup(h));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_HidePanel(h));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DiscardPanel(h));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_GetPanelAttributeInt(h, UI_ATTR_WIDTH, &v));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_GetPanelAttributeString(h, UI_ATTR_TITLE, text, sizeof text));
    // The control number was valid on this panel, so the expected code shows that the panel is
    // checked before the control.
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_SetCtrlValInt(h, UITEST_DIALOG_OK, 1));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_GetCtrlValInt(h, UITEST_DIALOG_OK, &v));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_SetCtrlAttributeInt(h, UITEST_DIALOG_OK, UI_ATTR_DIMMED, 1));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_ResetTimer(h, UITEST_DIALOG_TIMER));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_SimulateClick(h, UITEST_DIALOG_OK));
}

TEST_F(UIPanelsTest, PanelAttributesRoundTrip)
{
    // Width and height come twice with different values, so a getter that returned some fixed size
    // would fail at least one row. The last row leaves the panel hidden.
    struct Case {
        int attribute;
        int value;
    } cases[] = {
        {UI_ATTR_WIDTH, 700}, {UI_ATTR_HEIGHT, 600}, {UI_ATTR_LEFT, 120},  {UI_ATTR_TOP, 80},
        {UI_ATTR_WIDTH, 500}, {UI_ATTR_HEIGHT, 400}, {UI_ATTR_BGCOLOR, 0x404040}, {UI_ATTR_VISIBLE, 1},
        {UI_ATTR_VISIBLE, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute);
        ASSERT_EQ(UI_OK, UI_SetPanelAttributeInt(panel, c.attribute, c.value));
        // No row uses -1, so a getter that reported success without writing would be caught.
        int v = -1;
        ASSERT_EQ(UI_OK, UI_GetPanelAttributeInt(panel, c.attribute, &v));
        EXPECT_EQ(c.value, v);
    }
    // The title keeps text that is not ASCII.
    ASSERT_EQ(UI_OK, UI_SetPanelAttributeString(panel, UI_ATTR_TITLE, "OrvFMD v1.1.17 | Survey \xC3\x98st"));
    char title[64];
    ASSERT_EQ(UI_OK, UI_GetPanelAttributeString(panel, UI_ATTR_TITLE, title, sizeof title));
    // \xC3\x98 are the two UTF-8 bytes of one letter. The escape ends before "st" because s is not
    // a hex digit. The comparison is by bytes, so any recoding on the way would show.
    EXPECT_STREQ("OrvFMD v1.1.17 | Survey \xC3\x98st", title);
    int bar = 0;
    EXPECT_EQ(UI_OK, UI_GetPanelAttributeInt(panel, UI_ATTR_MENU_BAR, &bar));
    EXPECT_GT(bar, 0);
    // Precision is a known attribute but not one of a panel, and must be refused rather than
    // ignored.
    EXPECT_EQ(UI_ERR_INVALID_ATTRIBUTE, UI_SetPanelAttributeInt(panel, UI_ATTR_PRECISION, 1));
}

TEST_F(UIPanelsTest, OnlyTheOperatorsResizeIsAnEvent)
{
    ASSERT_EQ(UI_OK, UI_DisplayPanel(panel));
    UI_SetPanelAttributeInt(panel, UI_ATTR_WIDTH, 650);
    UI_SetPanelAttributeInt(panel, UI_ATTR_HEIGHT, 610);
    // Qt may deliver resize events late. Several rounds give them time to arrive before the count
    // is taken, otherwise a count of 0 would prove little.
    for (int i = 0; i < 5; i++)
        UI_ProcessSystemEvents();
    // Control number 0 selects events of the panel itself.
    EXPECT_EQ(0, UITEST_Count(0, UI_EVENT_PANEL_SIZE));

    // The callback raises the size while handling the event, as the main
    // window does; that raise is not an event of its own.
    gUITestPanelHook = [](int p, int event) {
        if (event == UI_EVENT_PANEL_SIZE) {
            int w = 0;
            UI_GetPanelAttributeInt(p, UI_ATTR_WIDTH, &w);
            // The guard makes the hook settle: at 500 it sets 700, and a further run would find
            // 700 and set nothing.
            if (w < 700)
                UI_SetPanelAttributeInt(p, UI_ATTR_WIDTH, 700);
        }
    };
    // Trace: the operator's 500 x 400 raises one event, the hook lifts the width to 700, and the
    // height stays 400. A count of 2 below would mean the hook's own change was reported as the
    // operator's.
    ASSERT_EQ(UI_OK, UI_SimulatePanelResize(panel, 500, 400));
    for (int i = 0; i < 5; i++)
        UI_ProcessSystemEvents();
    EXPECT_EQ(1, UITEST_Count(0, UI_EVENT_PANEL_SIZE));
    int w = 0, h = 0;
    UI_GetPanelAttributeInt(panel, UI_ATTR_WIDTH, &w);
    UI_GetPanelAttributeInt(panel, UI_ATTR_HEIGHT, &h);
    EXPECT_EQ(700, w);
    EXPECT_EQ(400, h);
}

TEST_F(UIPanelsTest, CloseBoxAsksThePanelCallbackAndThePanelStays)
{
    UI_DisplayPanel(panel);
    ASSERT_EQ(UI_OK, UI_SimulatePanelClose(panel));
    EXPECT_EQ(1, UITEST_Count(0, UI_EVENT_CLOSE));
    int visible = 0;
    ASSERT_EQ(UI_OK, UI_GetPanelAttributeInt(panel, UI_ATTR_VISIBLE, &visible));
    EXPECT_EQ(1, visible);

    // The window system's close goes the same way.
    uiimpl::findPanel(panel)->window->close();
    // The count adds up over the test: one from the simulated close and one from QWidget::close.
    // No events are processed in between, so the callback must have run before close() returned.
    EXPECT_EQ(2, UITEST_Count(0, UI_EVENT_CLOSE));
    EXPECT_EQ(UI_OK, UI_GetPanelAttributeInt(panel, UI_ATTR_VISIBLE, &visible));
}

TEST_F(UIPanelsTest, ACallbackMayDiscardItsOwnPanel)
{
    int dialog = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    // The child hangs on the dialog, not on the fixture's panel, so that discarding the dialog has
    // something to take with it.
    int child = UI_LoadPanel(dialog, UITEST_FILE, UITEST_PANEL_CHILD);
    ASSERT_GT(child, 0);
    UI_InstallPopup(dialog);
    // A QPointer turns null when its object is destroyed. It has to be fetched before the click,
    // because afterwards the handle leads nowhere.
    QPointer<QWidget> window = uiimpl::findPanel(dialog)->window.data();
    gUITestControlHook = [](int p, int control, int event) {
        if (control == UITEST_DIALOG_OK && event == UI_EVENT_COMMIT)
            UI_DiscardPanel(p);
    };
    ASSERT_EQ(UI_OK, UI_SimulateClick(dialog, UITEST_DIALOG_OK));
    EXPECT_EQ(1, UITEST_Count(UITEST_DIALOG_OK, UI_EVENT_COMMIT));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DisplayPanel(dialog));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DisplayPanel(child));  // children go with their parent
    // The handle dies at once but the window must not: the clicked button belongs to it and was
    // still on the call stack when the callback discarded the panel. Until events are processed it
    // is only hidden.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    UI_ProcessSystemEvents();
    EXPECT_TRUE(window.isNull());  // freed once no callback ran any more
}

TEST_F(UIPanelsTest, APopupTakesTheInputUntilRemoved)
{
    int dialog = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    UI_DisplayPanel(panel);
    ASSERT_EQ(UI_OK, UI_InstallPopup(dialog));
    // The plain pointer holds through RemovePopup, which hides the window and lifts its modality
    // but keeps the panel. Only the discard at the end gives it up.
    QWidget *w = uiimpl::findPanel(dialog)->window;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Qt::ApplicationModal, w->windowModality());
    ASSERT_EQ(UI_OK, UI_RemovePopup(dialog));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Qt::NonModal, w->windowModality());
    UI_DiscardPanel(dialog);
}

// A pop-up discarded while it is up (the system test monitor ends so) must
// give the input back: the main window would otherwise stay blocked.
TEST_F(UIPanelsTest, ADiscardedPopupGivesTheInputBack)
{
    UI_DisplayPanel(panel);
    int dialog = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    ASSERT_EQ(UI_OK, UI_InstallPopup(dialog));
    UI_ProcessSystemEvents();
    // This is a precondition: had the pop-up never become modal, the null checks after the discard
    // would pass without proving anything.
    ASSERT_NE(nullptr, QGuiApplication::modalWindow());
    ASSERT_EQ(UI_OK, UI_DiscardPanel(dialog));
    UI_ProcessSystemEvents();
    // Qt is asked at both levels, for the modal window and for the modal widget, as each could
    // keep a stale entry.
    EXPECT_EQ(nullptr, QGuiApplication::modalWindow());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    // The operator's click reaches the main panel again.
    QWidget *button = uiimpl::findControl(panel, UITEST_BUTTON)->widget;
    ASSERT_NE(nullptr, button);
    // The click goes to the QWindow and not to the widget, so it passes through the window level
    // where Qt holds back input for a window blocked by a modal one. The handle exists because the
    // panel was displayed.
    QWindow *window = button->window()->windowHandle();
    ASSERT_NE(nullptr, window);
    QPoint at = button->mapTo(button->window(), button->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    UI_ProcessSystemEvents();
    EXPECT_EQ(1, UITEST_Count(UITEST_BUTTON, UI_EVENT_COMMIT));
}

// A progress pop-up driven by a worker job as a report job drives its own:
// loaded, updated and discarded from the job's thread; the widgets live on
// the main thread, and the Cancel button's callback runs there.
static std::atomic<int> gCancelled{0};
// Zero until the load has returned. It may then hold an error code, so the test still checks that
// it is above zero.
static std::atomic<int> gJobPanel{0};
static std::atomic<int> gJobDone{0};
// -1: the job never read the label, 1: it read "Step" back, 0: it read something else.
static std::atomic<int> gJobSawValue{-1};
static std::atomic<int> gCallbackOnMain{0};

// Runs on a pool thread. Its UI calls are carried out on the main thread, so it gets on only while
// that thread processes events.
static int jobThread(void *)
{
    int h = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_DIALOG);
    gJobPanel = h;
    UI_InstallPopup(h);
    UI_SetPanelAttributeString(h, UI_ATTR_TITLE, "Generating Report");
    while (!gCancelled) {
        UI_SetCtrlAttributeString(h, UITEST_DIALOG_OK, UI_ATTR_LABEL_TEXT, "Step");
        UTIL_Delay(0.001);
    }
    char label[32] = "";
    UI_GetCtrlAttributeString(h, UITEST_DIALOG_OK, UI_ATTR_LABEL_TEXT, label, sizeof label);
    gJobSawValue = std::string(label) == "Step" ? 1 : 0;
    // The discard comes before gJobDone is set, so whoever sees the flag knows the job has made
    // its last UI call.
    UI_DiscardPanel(h);
    gJobDone = 1;
    return 0;
}

TEST_F(UIPanelsTest, AWorkerJobDrivesItsPopupThroughTheMainThread)
{
    // The variables outlive the test. In a repeated run an old gJobPanel would end the first wait
    // at once with a dead handle.
    gCancelled = 0;
    gJobPanel = 0;
    gJobDone = 0;
    gCallbackOnMain = 0;
    gUITestControlHook = [](int, int control, int event) {
        if (control == UITEST_DIALOG_CANCEL && event == UI_EVENT_COMMIT) {
            // Stored before gCancelled, because that flag releases the job and the test reads this
            // value once the job is done.
            gCallbackOnMain = UI_IsMainThread();
            gCancelled = 1;
        }
    };
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(jobThread, nullptr, &id));
    // A plain blocking wait would hang here: the job cannot finish loading until this thread has
    // served its call.
    ASSERT_TRUE(UITEST_ProcessUntil([] { return gJobPanel != 0; }));
    int h = gJobPanel;
    ASSERT_GT(h, 0);
    // The job sets the title after installing the pop-up, and calls from one thread keep their
    // order. Once the title reads back, the window can be expected to be visible.
    ASSERT_TRUE(UITEST_ProcessUntil([h] {
        char title[32] = "";
        UI_GetPanelAttributeString(h, UI_ATTR_TITLE, title, sizeof title);
        return std::string(title) == "Generating Report";
    }));
    uiimpl::Panel *p = uiimpl::findPanel(h);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(QCoreApplication::instance()->thread(), p->window->thread());
    EXPECT_TRUE(p->window->isVisible());

    ASSERT_EQ(UI_OK, UI_SimulateClick(h, UITEST_DIALOG_CANCEL));
    ASSERT_TRUE(UITEST_ProcessUntil([] { return gJobDone != 0; }));
    EXPECT_EQ(1, gCallbackOnMain.load());
    EXPECT_EQ(1, gJobSawValue.load());
    UI_ProcessSystemEvents();
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DisplayPanel(h));
    // Events are still processed while waiting, in case the job's end needs this thread. The id is
    // released only after that.
    EXPECT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_PROCESS_EVENTS, 5000));
    THREADPOOL_ReleaseFunctionID(id);
}

TEST_F(UIPanelsTest, CallsFromAPlainThreadKeepTheirOrder)
{
    // Queued updates followed by a read from the same thread: the read sees
    // every update before it.
    std::atomic<int> done{0};
    std::atomic<int> last{-1};
    std::atomic<int> length{-1};
    int p = panel;
    std::thread worker([&]() {
        for (int i = 0; i <= 50; i++)
            UI_SetCtrlValInt(p, UITEST_RING, i);
        // Emptying the box first makes the length exact: ten strings of three characters, the \r
        // counted, give 30.
        UI_ResetTextBox(p, UITEST_TEXTBOX, "");
        for (int i = 0; i < 10; i++)
            UI_SetCtrlValString(p, UITEST_TEXTBOX, "ab\r");
        int v = -1;
        UI_GetCtrlValInt(p, UITEST_RING, &v);
        last = v;
        int n = -1;
        UI_GetCtrlAttributeInt(p, UITEST_TEXTBOX, UI_ATTR_STRING_TEXT_LENGTH, &n);
        length = n;
        // Set last, so that last and length are already stored when the main thread sees it.
        done = 1;
    });
    bool finished = UITEST_ProcessUntil([&] { return done != 0; });
    // The join comes before the ASSERT, which returns from the test on failure. Destroying a
    // thread that is still joinable would end the whole program, and the worker uses locals of
    // this function by reference.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(50, last.load());
    EXPECT_EQ(30, length.load());
}

} // namespace
