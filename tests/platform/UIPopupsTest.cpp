// Pop-ups: the responder sees every pop-up's kind, title and text and gives
// the answer; without it the real dialogs show with the given title.
#include "UITestPanels.h"

#include "platform/threads/HookSlot.h"
#include "support/WatchedThread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks what the pop-up calls hand to a responder and what they make of its answer, then how
// responders are replaced across threads, and last the real dialogs. In the fixture's tests a call
// builds a request, recordingResponder copies it into a Seen record in the Script, and the
// Script's answer and text go back to the caller. The Script is passed as a plain pointer, so the
// responder must be removed before the Script goes away. Tests of the real dialogs remove the
// responder and queue a timer first, because the pop-up call blocks until it is answered.
struct Seen {
    int kind;
    std::string title, message, buttons, fileSpec, fileTypes, directory;
    int fileButton;
    bool onMain;
};

// Shared by a test and the responder: the test fills answer and text before the call and reads
// seen after it has returned. There is no lock, so this order has to be kept.
struct Script {
    std::vector<Seen> seen;
    // Returned as it stands, so its meaning depends on the pop-up: a yes or no, a button number,
    // or UI_POPUP_SELECTED or UI_POPUP_CANCELLED.
    int answer = 0;
    std::string text;  // path or prompt answer
};

// Copies the strings out of the request, so the record does not depend on how long the request
// lives. Null pointers are recorded as empty text, since a std::string must not be built from
// null.
int recordingResponder(const UIPopupRequest *r, char *textOut, size_t textOutSize, void *data)
{
    Script *s = (Script *)data;
    Seen seen;
    seen.kind = r->kind;
    seen.title = r->title ? r->title : "";
    seen.message = r->message ? r->message : "";
    // Joins the labels that are present with a bar: "Yes", "No" and null give "Yes|No". A pop-up
    // without buttons of its own gives an empty string.
    for (int i = 0; i < 3; i++)
        if (r->buttons[i])
            seen.buttons += std::string(seen.buttons.empty() ? "" : "|") + r->buttons[i];
    seen.fileSpec = r->defaultFileSpec ? r->defaultFileSpec : "";
    seen.fileTypes = r->fileTypeList ? r->fileTypeList : "";
    seen.directory = r->defaultDirectory ? r->defaultDirectory : "";
    seen.fileButton = r->fileButton;
    seen.onMain = UI_IsMainThread() != 0;
    s->seen.push_back(seen);
    // snprintf cuts the text to the given size, terminator included. An empty text still writes an
    // empty string wherever there is room.
    snprintf(textOut, textOutSize, "%s", s->text.c_str());
    return s->answer;
}

class UIPopupsTest : public ::testing::Test {
protected:
    void SetUp() override { UI_SetPopupResponder(recordingResponder, &script); }
    // The script is a member and dies with the fixture, so the responder that points to it has to
    // be taken out here.
    void TearDown() override { UI_SetPopupResponder(nullptr, nullptr); }
    Script script;
};

TEST_F(UIPopupsTest, ResponderRecordsEachPopupAndAnswersIt)
{
    struct Case {
        const char *name;
        int answer;
        // Holding the call in a function object lets one loop run pop-ups with different
        // parameters.
        std::function<int()> show;
        int expectResult;
        int kind;
        const char *title;
        const char *message;
        const char *buttons;
    } cases[] = {
        {"message", 0, [] { return UI_MessagePopup("Test Member", "FMD System is Busy\rtry again later."); }, 0,
         UI_POPUP_MESSAGE, "Test Member", "FMD System is Busy\rtry again later.", ""},
        {"confirm yes", 1, [] { return UI_ConfirmPopup("OrvFMD", "Set Default Gain Values?"); }, 1,
         UI_POPUP_CONFIRM, "OrvFMD", "Set Default Gain Values?", ""},
        {"confirm no", 0, [] { return UI_ConfirmPopup("OrvFMD", "Set Default Values?"); }, 0, UI_POPUP_CONFIRM,
         "OrvFMD", "Set Default Values?", ""},
        {"generic", 2,
         [] {
             return UI_GenericMessagePopup("Un-Saved Survey", "Survey 'A' is un-saved.", "Save", "Don't Save",
                                           "Cancel", 1, 3);
         },
         2, UI_POPUP_GENERIC, "Un-Saved Survey", "Survey 'A' is un-saved.", "Save|Don't Save|Cancel"},
        {"generic, an answer no button has", 7,
         [] { return UI_GenericMessagePopup("Delete", "Delete test 3?", "Yes", "No", nullptr, 1, 2); }, 2,
         UI_POPUP_GENERIC, "Delete", "Delete test 3?", "Yes|No"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the count of exactly one request would hold only for the first row.
        script.seen.clear();
        script.answer = c.answer;
        // An answer is passed through when it names a button. In the last row 7 names none of the
        // two, and the result is 2, the button given for Esc.
        EXPECT_EQ(c.expectResult, c.show());
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ(c.kind, script.seen[0].kind);
        EXPECT_EQ(c.title, script.seen[0].title);
        EXPECT_EQ(c.message, script.seen[0].message);
        EXPECT_EQ(c.buttons, script.seen[0].buttons);
    }
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_GenericMessagePopup("t", "m", "", "b", nullptr, 1, 0));
}

// A dialog given no folder starts in the user's documents (the home folder
// when there is none), never in the program's working folder.
TEST_F(UIPopupsTest, AFileDialogWithoutAFolderStartsInTheUsersDocuments)
{
    // Only the requested folder matters in this test, so each dialog is cancelled and the path is
    // not looked at.
    script.answer = UI_POPUP_CANCELLED;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    // rmdir removes a folder only when it is empty. The first expectation therefore needs a
    // documents folder that is empty or absent when the test begins.
    QDir().rmdir(documents);
    char path[260];
    UI_FileSelectPopup("", "*.jpg", "*.jpg;*.jpeg", "Select Logo", UI_FILE_BUTTON_LOAD, 0, 1, path, sizeof path);
    // With the folder back, the same kind of call must now choose it, which shows that the folder
    // is looked for at each call and not remembered.
    ASSERT_TRUE(QDir().mkpath(documents));
    UI_FileSelectPopup("", "*.osf", "*.osf", "Open Survey File", UI_FILE_BUTTON_LOAD, 0, 1, path, sizeof path);
    UI_FileSelectPopup("/home/surveys", "*.osf", "*.osf", "Open Survey File", UI_FILE_BUTTON_LOAD, 0, 1, path,
                       sizeof path);
    ASSERT_EQ(3u, script.seen.size());
    // The expected folders are turned to the platform's separators, as the request carries them in
    // that form. The folder given by the caller is compared unchanged.
    EXPECT_EQ(QDir::toNativeSeparators(QDir::homePath()).toStdString(), script.seen[0].directory);
    EXPECT_EQ(QDir::toNativeSeparators(documents).toStdString(), script.seen[1].directory);
    EXPECT_EQ("/home/surveys", script.seen[2].directory) << "a folder given is kept";
    QDir().rmdir(documents);
}

TEST_F(UIPopupsTest, FileDialogGivesThePathWithItsExtension)
{
    // With the restriction on, "North Field" becomes "North Field.osf", while "NORTH.OSF" stays as
    // it is because letter case does not count. With it off nothing is added. A selection with an
    // empty path counts as cancelled, so no bare ".osf" comes back.
    struct Case {
        const char *answerPath;
        int answer;
        int restrictExtension;
        int expect;
        const char *expectPath;
    } cases[] = {
        {"/data/North Field.osf", UI_POPUP_SELECTED, 1, UI_POPUP_SELECTED, "/data/North Field.osf"},
        {"/data/North Field", UI_POPUP_SELECTED, 1, UI_POPUP_SELECTED, "/data/North Field.osf"},
        {"/data/NORTH.OSF", UI_POPUP_SELECTED, 1, UI_POPUP_SELECTED, "/data/NORTH.OSF"},
        {"/data/North Field", UI_POPUP_SELECTED, 0, UI_POPUP_SELECTED, "/data/North Field"},
        {"/data/x.osf", UI_POPUP_CANCELLED, 1, UI_POPUP_CANCELLED, ""},
        {"", UI_POPUP_SELECTED, 1, UI_POPUP_CANCELLED, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answerPath);
        script.seen.clear();
        script.answer = c.answer;
        script.text = c.answerPath;
        // The buffer starts with other text, so the empty path expected after a cancel shows that
        // the call cleared it.
        char path[260] = "junk";
        int r = UI_FileSelectPopup("/home/surveys", "*.osf", "*.osf", "Save Survey File", UI_FILE_BUTTON_SAVE, 0,
                                   c.restrictExtension, path, sizeof path);
        EXPECT_EQ(c.expect, r);
        EXPECT_STREQ(c.expectPath, path);
        ASSERT_EQ(1u, script.seen.size());
        EXPECT_EQ(UI_POPUP_FILE_SELECT, script.seen[0].kind);
        EXPECT_EQ("Save Survey File", script.seen[0].title);
        EXPECT_EQ("/home/surveys", script.seen[0].directory);
        EXPECT_EQ("*.osf", script.seen[0].fileSpec);
        EXPECT_EQ(UI_FILE_BUTTON_SAVE, script.seen[0].fileButton);
    }
    // A path longer than the caller's buffer is refused, never cut into another name.
    script.answer = UI_POPUP_SELECTED;
    // The path has 6 + 300 + 4 = 310 characters and the buffer takes 63 plus the terminator.
    script.text = "/data/" + std::string(300, 'a') + ".osf";
    char small[64];
    // A result below zero sets the refusal apart from a cancel, so a caller can tell a path that
    // did not fit from an operator who changed his mind.
    EXPECT_LT(UI_FileSelectPopup("", "*.osf", "*.osf", "Open Survey File", UI_FILE_BUTTON_LOAD, 0, 1, small,
                                 sizeof small),
              0);
}

TEST_F(UIPopupsTest, PromptGivesTheTypedTextOrLeavesTheBufferAlone)
{
    script.answer = UI_POPUP_SELECTED;
    script.text = "Probe slipped";
    // Starts with text of its own, so the typed answer must really replace it.
    char reason[32] = "start";
    EXPECT_EQ(UI_POPUP_SELECTED, UI_PromptPopup("Override", "Reason:", reason, sizeof reason));
    EXPECT_STREQ("Probe slipped", reason);
    script.answer = UI_POPUP_CANCELLED;
    // A cancelled prompt is expected to keep the buffer's text, unlike the file dialog above,
    // which empties its path.
    EXPECT_EQ(UI_POPUP_CANCELLED, UI_PromptPopup("Override", "Reason:", reason, sizeof reason));
    EXPECT_STREQ("Probe slipped", reason);
    EXPECT_EQ(UI_POPUP_PROMPT, script.seen[0].kind);
}

TEST_F(UIPopupsTest, APopupFromAWorkerIsAnsweredOnTheMainThread)
{
    script.answer = UI_POPUP_SELECTED;
    script.text = "/docs/Report.pdf";
    std::atomic<int> done{0};
    // A plain int is enough, and so is a plain buffer for path: the worker writes them and this
    // thread reads them only after the join.
    int result = -1;
    char path[260] = "";
    std::thread job([&]() {
        UI_MessagePopup("OrvFMD", "Generating report");
        result = UI_FileSelectPopup("/docs", "Survey_010119_1200.pdf", "*.pdf", "Save PDF Report",
                                    UI_FILE_BUTTON_SAVE, 0, 1, path, sizeof path);
        done = 1;
    });
    // The responder runs on the main thread, so the worker's calls can return only while events
    // are processed here. Joining straight away would leave both threads waiting for each other.
    bool finished = UITEST_ProcessUntil([&] { return done != 0; });
    // Joined before the ASSERT can leave the function, because the worker writes to locals by
    // reference and a joinable thread must not be destroyed.
    job.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(UI_POPUP_SELECTED, result);
    EXPECT_STREQ("/docs/Report.pdf", path);
    ASSERT_EQ(2u, script.seen.size());
    EXPECT_TRUE(script.seen[0].onMain);
    EXPECT_TRUE(script.seen[1].onMain);
    EXPECT_EQ("Generating report", script.seen[0].message);
}

// The responder answers on the main thread while a test on another thread
// replaces it: the replacement waits until the popup is answered. That it
// waits is seen from inside the responder: a set made there of a slot the
// replacing thread is inside of could only wait forever, so it returns 1
// without waiting (0 would say the replacement was not waiting for it).
TEST(UIPopupsBarrier, AResponderReplacedWhileItAnswersKeepsTheReplacementWaiting)
{
    // Everything both responders and the replacing thread share. The responders are static
    // functions and reach it through their data pointer.
    struct State {
        HookSlot *probe = support::TestHookSlot();
        // Above zero while the outer call of first is running. It tells that call from the nested
        // ones its own probe pop-ups cause.
        int depth = 0;
        std::atomic<bool> replacementAnswered{false};
        // Stays -1 if the probe was never reached, so that case cannot be taken for either real
        // result.
        int probed = -1;
        std::unique_ptr<support::WatchedThread> replacer;

        static int second(const UIPopupRequest *, char *, size_t, void *data)
        {
            ((State *)data)->replacementAnswered = true;
            return 0;
        }
        static int first(const UIPopupRequest *, char *, size_t, void *data)
        {
            State *self = (State *)data;
            if (self->depth > 0)
                return 0; // a probe of the test's own, before the replacement
            // Raised before the other thread starts, so each probe pop-up that still reaches first
            // returns 0 at once and does not start another replacer.
            self->depth++;
            self->replacer.reset(new support::WatchedThread([self] {
                // Keeps the replacing thread inside the probe slot for as long as
                // UI_SetPopupResponder has not returned. The probe further down relies on this to
                // see that it is still waiting.
                HookSlotCall inProbe(self->probe);
                UI_SetPopupResponder(&State::second, self);
            }));
            // Raises a pop-up in each round to find out who answers. First answers with 0 until
            // the new responder is in place, then second sets the flag. At that point the
            // replacement has taken effect, but its call must still be waiting for the outer
            // pop-up.
            support::WaitOrFail(
                [self] {
                    UI_MessagePopup("OrvFMD", "probe");
                    return self->replacementAnswered.load();
                },
                "the replacement beginning");
            self->probed = HOOKSLOT_Set(self->probe, nullptr, nullptr);
            self->depth--;
            return 0;
        }
    } state;
    UI_SetPopupResponder(&State::first, &state);
    EXPECT_EQ(UI_MessagePopup("OrvFMD", "answered while replaced"), 0);
    // Can succeed only after the outer pop-up has returned, since the replacement waits for
    // exactly that. Finishing the thread inside first would hang.
    state.replacer->finish("the replacement once the popup was answered");
    EXPECT_EQ(state.probed, 1) << "the replacement did not wait for the answering responder";
    // The second responder holds the address of the local state, so it is removed before the state
    // goes out of scope.
    UI_SetPopupResponder(nullptr, nullptr);
}

// Once a popup has returned its responder's call is over: a replacement
// from another thread returns at once, whichever thread asked. (A worker
// that asked lives on meanwhile, so the replacing thread is never one that
// takes over its identity.)
TEST(UIPopupsBarrier, AReplacementFromAnotherThreadAfterAPopupReturnedDoesNotWait)
{
    for (bool fromWorker : {false, true}) {
        SCOPED_TRACE(fromWorker ? "asked on a worker" : "asked on the main thread");
        Script script;
        UI_SetPopupResponder(recordingResponder, &script);
        // returned tells this thread that the worker's pop-up is over, and end lets the worker go
        // once the replacement has been checked.
        std::atomic<bool> returned{false}, end{false};
        std::unique_ptr<support::WatchedThread> job;
        if (fromWorker) {
            job.reset(new support::WatchedThread([&] {
                UI_MessagePopup("OrvFMD", "from a job");
                returned = true;
                // Keeps the worker alive after its pop-up. The doubled limit gives it more
                // patience than a single kHangLimitMs spent on the replacer.
                support::WaitOrFail([&] { return end.load(); }, "the job's end", 2 * support::kHangLimitMs);
            }));
            // The worker's pop-up is answered on the main thread, so it can return only while this
            // wait lets that thread serve it.
            support::WaitOrFail([&] { return returned.load(); }, "a popup from a worker");
        } else {
            UI_MessagePopup("OrvFMD", "from the main thread");
        }
        ASSERT_EQ(script.seen.size(), 1u);
        // Besides being the replacement under test, this takes the responder out before the
        // round's script is destroyed.
        support::WatchedThread replacer([] { UI_SetPopupResponder(nullptr, nullptr); });
        replacer.finish("a replacement from another thread after the popup returned");
        // Set only after the replacer has finished, so the asking worker was alive during the
        // whole replacement.
        end = true;
        if (job)
            job->finish("the job");
    }
}

// Without a responder the real dialog shows; a timer plays the operator.
static void pressLater(const QString &buttonText, QString *titleSeen)
{
    // The timer fires in the event loop that the blocking dialog runs, which is why this is called
    // before the pop-up. The title goes out through the pointer, so the string must live until the
    // dialog has been answered.
    QTimer::singleShot(0, QCoreApplication::instance(), [buttonText, titleSeen]() {
        QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            pressLater(buttonText, titleSeen);  // not up yet
            return;
        }
        *titleSeen = box->windowTitle();
        EXPECT_EQ(Qt::PlainText, box->textFormat());  // a survey title is never read as markup
        // Qt marks a button's shortcut letter with & in its text. It is removed from a copy for
        // the comparison, so the button itself keeps its shortcut.
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove(QChar('&')) == buttonText)
                b->click();
    });
}

TEST_F(UIPopupsTest, WithoutAResponderTheRealDialogShowsWithItsTitle)
{
    // Takes out the responder that SetUp installed, otherwise no dialog would come up for the
    // timer to find.
    UI_SetPopupResponder(nullptr, nullptr);
    QString title;
    pressLater(QStringLiteral("No"), &title);
    EXPECT_EQ(0, UI_ConfirmPopup("Subsea FMD Test Parameters", "Proceed?"));
    EXPECT_EQ(QStringLiteral("Subsea FMD Test Parameters"), title);

    pressLater(QStringLiteral("Don't Save"), &title);
    // The second button gives 2, as buttons count from 1. The tags in the survey name are there
    // for the plain text check made in pressLater.
    EXPECT_EQ(2, UI_GenericMessagePopup("Un-Saved Survey", "Survey '<b>North</b>' is un-saved.", "Save", "Don't Save", "Cancel", 1,
                                        3));
    EXPECT_EQ(QStringLiteral("Un-Saved Survey"), title);

    pressLater(QStringLiteral("OK"), &title);
    EXPECT_EQ(0, UI_MessagePopup("Test Member", "The FMD Probe is not connected!"));
    EXPECT_EQ(QStringLiteral("Test Member"), title);
}

// The real pop-up with Enter answering nothing: the active button has the
// focus, Enter and Return leave the pop-up up, Esc answers its button. With
// an Enter button, Enter answers it.
TEST_F(UIPopupsTest, AGenericPopupWithoutAnEnterButtonIgnoresEnter)
{
    UI_SetPopupResponder(nullptr, nullptr);
    // Hides the file's other Seen inside this test. It holds what the timer saw while the pop-up
    // call was blocking.
    struct Seen {
        bool up = false;
        QString focused;
        bool stayedAfterEnter = false;
    } seen;
    auto operate = [&seen](int lastKey) {
        std::function<void()> look;
        look = [&seen, &look, lastKey]() {
            QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                QTimer::singleShot(5, QCoreApplication::instance(), look);
                return;
            }
            seen.up = true;
            QAbstractButton *focused = qobject_cast<QAbstractButton *>(box->focusWidget());
            seen.focused = focused ? focused->text().remove(QChar('&')) : QString();
            // Keys go to the widget with the focus, as an operator's would, or to the box when
            // none has it. Return and the keypad's Enter are separate keys in Qt, so both are
            // tried.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Enter);
            seen.stayedAfterEnter = QApplication::activeModalWidget() == box && box->isVisible();
            // A pop-up that outlived Enter still blocks its caller, so the last key has to end it.
            // One that Enter has answered gets no further key.
            if (seen.stayedAfterEnter)
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, (Qt::Key)lastKey);
        };
        QTimer::singleShot(0, QCoreApplication::instance(), look);
    };

    operate(Qt::Key_Escape);
    // The last three numbers are the active button 1, no Enter button (0) and the Esc button 2.
    // The result 2 therefore comes from Escape. The leading __ of a label is not part of the text
    // seen on the button.
    EXPECT_EQ(2, UI_GenericMessagePopupEx("Clear Test Results", "Confirm Clear of Test Results number 1", "__Clear",
                                          "__Cancel", nullptr, 1, 0, 2));
    EXPECT_TRUE(seen.up);
    EXPECT_EQ(QStringLiteral("Clear"), seen.focused) << "the first button is the active control";
    EXPECT_TRUE(seen.stayedAfterEnter) << "Enter answers nothing";

    // The older form: Enter presses the Enter button.
    seen = Seen();
    // Escape is queued again but should not be needed: Enter answers button 1 first. A result of 2
    // would mean that Enter had been ignored and Escape had closed the pop-up.
    operate(Qt::Key_Escape);
    EXPECT_EQ(1, UI_GenericMessagePopup("Un-Saved Survey", "Survey 'A' is un-saved.", "Save", "Don't Save", nullptr,
                                        1, 2));
    EXPECT_FALSE(seen.stayedAfterEnter);
}

} // namespace
