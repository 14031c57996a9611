// Modal pop-ups and the responder that answers them in tests.
#include "platform/ui/UIInternal.h"

#include "platform/folderkit/UserFolders.h"
#include "platform/threads/HookSlot.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <string.h>

namespace uiimpl {

// Set from tests while popups may be answered: the slot lets a replaced
// responder's data go at once.
static HookSlot *responderSlot()
{
    // Created on first use, with the thread-safe initialisation C++ gives local statics, and kept
    // for the rest of the process.
    static HookSlot *slot = HOOKSLOT_New();
    return slot;
}

// The responder of one popup, counted as running until the popup returns.
class ResponderCall {
public:
    ResponderCall() : mCall(responderSlot()) {}
    // False sends the pop-up functions on to a real dialog; true means the responder answers and
    // no window is opened.
    explicit operator bool() const { return (bool)mCall; }
    int ask(UIPopupRequest &request, char *textOut, size_t textOutSize);

private:
    HookSlotCall mCall;
};

// A modal widget goes first, so a pop-up opened from within another belongs to that one and not to
// a window it blocks. The result may be null, which gives a dialog without a parent.
static QWidget *dialogParent()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

// Runs the responder and returns its raw answer; each pop-up function decides what that number
// means and what to do with one out of range.
int ResponderCall::ask(UIPopupRequest &request, char *textOut, size_t textOutSize)
{
    // Pop-ups without a text answer pass no buffer. The responder still gets a small writable one
    // with its true size, so it need not check for null.
    char scratch[8] = "";
    char *out = textOut ? textOut : scratch;
    size_t outSize = textOut ? textOutSize : sizeof(scratch);
    // Held while foreign code runs, just as the pop-ups below hold one around the exec of a real
    // dialog.
    DispatchGuard guard;
    return mCall.function<UIPopupResponderPtr>()(&request, out, outSize, mCall.data());
}

static int messagePopup(const std::string &title, const std::string &message)
{
    ResponderCall responder;
    if (responder) {
        UIPopupRequest r = {};
        r.kind = UI_POPUP_MESSAGE;
        r.title = title.c_str();
        r.message = message.c_str();
        // The answer is dropped, as a message has only one outcome. The request merely borrows the
        // strings, which live until this function returns.
        responder.ask(r, nullptr, 0);
        return UI_OK;
    }
    QMessageBox box(QMessageBox::NoIcon, toQString(title.c_str()), toQStringLines(message.c_str()), QMessageBox::Ok,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);  // texts carry survey titles and file names: never markup
    DispatchGuard guard;
    box.exec();
    return UI_OK;
}

static int confirmPopup(const std::string &title, const std::string &message)
{
    ResponderCall responder;
    if (responder) {
        UIPopupRequest r = {};
        r.kind = UI_POPUP_CONFIRM;
        r.title = title.c_str();
        r.message = message.c_str();
        // Any non-zero answer counts as yes, so callers see exactly 1 or 0.
        return responder.ask(r, nullptr, 0) ? 1 : 0;
    }
    QMessageBox box(QMessageBox::Question, toQString(title.c_str()), toQStringLines(message.c_str()),
                    QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setTextFormat(Qt::PlainText);
    // Enter confirms, while Escape and the close box count as No; only a real Yes returns 1.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    DispatchGuard guard;
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

// Swallows Enter and Return, for a pop-up in which Enter answers nothing.
class IgnoreEnter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the event's journey before the watched widget sees it. Other keys pass,
    // so Space still presses a focused button and Tab still moves on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Returns the number of the chosen button, 1 to 3. An enterButton, escapeButton or activeButton
// outside that range, or naming an absent button, counts as none. Button 1 is known to be present,
// because UI_GenericMessagePopupEx refuses the call otherwise; the final fallback to 1 relies on
// that.
static int genericPopup(const std::string &title, const std::string &message, const std::string buttons[3],
                        const bool present[3], int activeButton, int enterButton, int escapeButton)
{
    ResponderCall responder;
    if (responder) {
        UIPopupRequest r = {};
        r.kind = UI_POPUP_GENERIC;
        r.title = title.c_str();
        r.message = message.c_str();
        // Absent buttons are passed as null instead of an empty text, so the responder can tell
        // which answers are open to it.
        for (int i = 0; i < 3; i++)
            r.buttons[i] = present[i] ? buttons[i].c_str() : nullptr;
        r.enterButton = enterButton;
        r.escapeButton = escapeButton;
        r.activeButton = activeButton;
        int answer = responder.ask(r, nullptr, 0);
        // An answer naming no present button becomes the escape button, or else 1. With buttons 1
        // and 2 present, an answer of 3 gives 2 when escapeButton is 2, and 1 when it is 0. The
        // range tests must stand before the array accesses.
        if (answer < 1 || answer > 3 || !present[answer - 1])
            answer = escapeButton >= 1 && escapeButton <= 3 && present[escapeButton - 1] ? escapeButton : 1;
        return answer;
    }
    QMessageBox box(QMessageBox::NoIcon, toQString(title.c_str()), toQStringLines(message.c_str()),
                    QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText);
    QPushButton *b[3] = {nullptr, nullptr, nullptr};
    // Slots keep their position: with buttons 1 and 3 present, b[1] stays null and a click on the
    // last one still returns 3.
    for (int i = 0; i < 3; i++)
        if (present[i])
            b[i] = box.addButton(menuLabel(buttons[i].c_str()), QMessageBox::AcceptRole);
    bool enterAnswers = enterButton >= 1 && enterButton <= 3 && b[enterButton - 1];
    if (enterAnswers)
        box.setDefaultButton(b[enterButton - 1]);
    // All buttons carry the accept role, so with several of them the box cannot work out an escape
    // button by itself; it has one only when it is named here.
    if (escapeButton >= 1 && escapeButton <= 3 && b[escapeButton - 1])
        box.setEscapeButton(b[escapeButton - 1]);
    // Lives outside the block below, so the filter stays installed for the whole run of the box.
    IgnoreEnter ignoreEnter;
    if (!enterAnswers) {
        // No button is the default, and a focused button does not take Enter.
        for (QPushButton *button : b)
            if (button) {
                // Push buttons in a dialog are auto-default, which makes whichever has the focus
                // react to Enter.
                button->setAutoDefault(false);
                button->installEventFilter(&ignoreEnter);
            }
        // The box needs the filter too, since a dialog handles Enter itself by clicking its
        // default button.
        box.installEventFilter(&ignoreEnter);
    }
    {
        DispatchGuard guard;
        // Shown ahead of exec so that the default chosen during showing can be undone and the
        // focus set before the operator gets to act.
        box.show();
        if (!enterAnswers)
            for (QPushButton *button : b)
                if (button)
                    button->setDefault(false); // the box names one as it shows
        if (activeButton >= 1 && activeButton <= 3 && b[activeButton - 1])
            b[activeButton - 1]->setFocus(Qt::OtherFocusReason);
        box.exec();
    }
    QAbstractButton *clicked = box.clickedButton();
    for (int i = 0; i < 3; i++)
        if (b[i] && clicked == b[i])
            return i + 1;
    // Reached when the clicked button is none of ours; the fallback order is the one used for a
    // responder's answer.
    if (escapeButton >= 1 && escapeButton <= 3 && b[escapeButton - 1])
        return escapeButton;
    return 1;
}

// Splits a list such as "*.osf; *.txt;" into "*.osf" and "*.txt". Blanks around the entries are
// trimmed and empty entries dropped.
static QStringList patternsOf(const std::string &list)
{
    QStringList out;
    for (const QString &p : toQString(list.c_str()).split(QChar(';'), Qt::SkipEmptyParts)) {
        QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

static QString extensionOf(const QString &pattern)
{
    // "*.osf" -> ".osf"; patterns without one give "".
    int dot = pattern.lastIndexOf(QChar('.'));
    if (dot < 0)
        return QString();
    QString ext = pattern.mid(dot);
    // A wildcard after the last dot fixes no extension: "*.*" gives "", while "*.tar.gz" gives
    // ".gz".
    if (ext.contains(QChar('*')) || ext.contains(QChar('?')))
        return QString();
    return ext;
}

static int fileSelectPopup(const std::string &dir, const std::string &spec, const std::string &types,
                           const std::string &title, int button, int restrictDirectory, int restrictExtension,
                           char *pathOut, size_t pathOutSize)
{
    // Cleared first, so the cancel and error returns below leave the caller an empty path. The
    // caller has already checked that the buffer holds at least one byte.
    pathOut[0] = '\0';
    // A dialog given no folder starts in the user's documents, not in the
    // program's working folder (meaningless for a program started from the
    // desktop, and often not writable).
    std::string start = dir;
    if (start.empty()) {
        char documents[4096];
        // The folder is used only if it really exists as a directory; failing that, the dialog
        // starts in the home folder.
        if (USERFOLDERS_GetDocumentsFolder(documents, sizeof documents) == 0 && QFileInfo(toQString(documents)).isDir())
            start = documents;
        else
            start = QDir::toNativeSeparators(QDir::homePath()).toStdString();
    }
    QStringList patterns = patternsOf(types);
    // The extension of the first pattern alone serves as the default, both for the dialog's suffix
    // and for the completion further down.
    QString firstExt = patterns.isEmpty() ? QString() : extensionOf(patterns.first());
    QString chosen;

    ResponderCall responder;
    if (responder) {
        UIPopupRequest r = {};
        r.kind = UI_POPUP_FILE_SELECT;
        r.title = title.c_str();
        r.message = "";
        r.defaultDirectory = start.c_str();
        r.defaultFileSpec = spec.c_str();
        r.fileTypeList = types.c_str();
        r.fileButton = button;
        // Filled with zeros, so a responder that reports a selection but writes no path is treated
        // as a cancel.
        std::vector<char> answer(4096, '\0');
        if (responder.ask(r, answer.data(), answer.size()) != UI_POPUP_SELECTED || answer[0] == '\0')
            return UI_POPUP_CANCELLED;
        chosen = toQString(answer.data());
    } else {
        QFileDialog dialog(dialogParent(), toQString(title.c_str()), toQString(start.c_str()));
        dialog.setAcceptMode(button == UI_FILE_BUTTON_SAVE ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving has to accept a name that does not exist yet; the other modes insist on an
        // existing file.
        dialog.setFileMode(button == UI_FILE_BUTTON_SAVE ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        switch (button) {
        case UI_FILE_BUTTON_LOAD: dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Load")); break;
        case UI_FILE_BUTTON_SAVE: dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save")); break;
        case UI_FILE_BUTTON_SELECT: dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select")); break;
        default: dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK")); break;
        }
        QStringList filters;
        // Patterns serve as both label and filter: "*.osf;*.txt" becomes "*.osf *.txt (*.osf
        // *.txt)", of which Qt matches the part in parentheses.
        if (!patterns.isEmpty())
            filters << QStringLiteral("%1 (%2)").arg(patterns.join(QChar(' ')), patterns.join(QChar(' ')));
        if (!restrictExtension)
            filters << QStringLiteral("All files (*)");
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        QString specText = toQString(spec.c_str());
        // Only a plain name is preselected; a spec with wildcards is a pattern, not a file.
        if (!specText.isEmpty() && !specText.contains(QChar('*')) && !specText.contains(QChar('?')))
            dialog.selectFile(specText);
        if (!firstExt.isEmpty())
            dialog.setDefaultSuffix(firstExt.mid(1));
        int result;
        {
            DispatchGuard guard;
            result = dialog.exec();
        }
        if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return UI_POPUP_CANCELLED;
        chosen = dialog.selectedFiles().first();
    }

    // From here on, a responder's path and a dialog's go through the same checks. With types
    // "*.osf;*.txt", "a.TXT" is kept because case is ignored, while "a.dat" matches neither and
    // becomes "a.dat.osf". The step is skipped when the first pattern has no definite extension.
    if (restrictExtension && !firstExt.isEmpty() && !chosen.endsWith(firstExt, Qt::CaseInsensitive)) {
        bool matches = false;
        for (const QString &p : patterns) {
            QString ext = extensionOf(p);
            if (!ext.isEmpty() && chosen.endsWith(ext, Qt::CaseInsensitive))
                matches = true;
        }
        if (!matches)
            chosen += firstExt;
    }
    // Tests the folder the caller gave, not the start folder filled in above, so without one there
    // is no restriction. The file must lie directly in it: for "/data/in", "/data/in/a.osf" passes
    // and "/data/in/x/a.osf" counts as cancelled. cleanPath evens out trailing slashes and ".."
    // parts before comparing.
    if (restrictDirectory && !dir.empty()) {
        QString folder = QFileInfo(chosen).absolutePath();
        if (QDir::cleanPath(folder) != QDir::cleanPath(QFileInfo(toQString(dir.c_str())).absoluteFilePath()))
            return UI_POPUP_CANCELLED;
    }
    chosen = QDir::toNativeSeparators(chosen);
    // Counts UTF-8 bytes, not characters, and leaves one for the terminator: a buffer of 10 takes
    // a path of up to 9 bytes. It has to precede copyOut, which shortens what does not fit.
    if (utf8Length(chosen) > (int)pathOutSize - 1)
        return UI_ERR_INVALID_ARGUMENT;  // a cut path would name another file
    copyOut(chosen, pathOut, pathOutSize);
    return UI_POPUP_SELECTED;
}

static int promptPopup(const std::string &title, const std::string &message, char *responseOut,
                       size_t responseSize)
{
    // The buffer is both input and output, so its text is copied before anything is written back.
    // strnlen keeps the read inside the buffer even if it holds no terminator.
    std::string initial(responseOut, strnlen(responseOut, responseSize));
    ResponderCall responder;
    QString answer;
    if (responder) {
        UIPopupRequest r = {};
        r.kind = UI_POPUP_PROMPT;
        r.title = title.c_str();
        r.message = message.c_str();
        r.initialText = initial.c_str();
        // Zeroed, so a responder that selects without writing gives an empty answer. It works on
        // this buffer, not the caller's, which therefore keeps its initial text when the prompt is
        // cancelled.
        std::vector<char> text(responseSize + 1, '\0');
        if (responder.ask(r, text.data(), text.size()) != UI_POPUP_SELECTED)
            return UI_POPUP_CANCELLED;
        answer = toQString(text.data());
    } else {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(toQString(title.c_str()));
        dialog.setLabelText(toQStringLines(message.c_str()));
        dialog.setTextValue(toQString(initial.c_str()));
        int result;
        {
            DispatchGuard guard;
            result = dialog.exec();
        }
        if (result != QDialog::Accepted)
            return UI_POPUP_CANCELLED;
        answer = dialog.textValue();
    }
    // Unlike a path, an answer too long for the buffer is shortened, not refused.
    copyOut(answer, responseOut, responseSize);
    return UI_POPUP_SELECTED;
}

} // namespace uiimpl

using namespace uiimpl;

void UI_SetPopupResponder(UIPopupResponderPtr responder, void *responderData)
{
    // The slot stores a generic function type. ResponderCall::ask reads it back as
    // UIPopupResponderPtr, and the two types must stay the same for that call to be valid. The
    // slot is set directly on the calling thread.
    HOOKSLOT_Set(responderSlot(), reinterpret_cast<HookFunctionPtr>(responder), responderData);
}

int UI_MessagePopup(const char *title, const char *message)
{
    std::string t(title ? title : ""), m(message ? message : "");
    // Capturing by reference works because callBlocking returns only with the answer, so the local
    // strings outlive the dialog. A queued call would need copies.
    return callBlocking([&]() { return messagePopup(t, m); });
}

int UI_ConfirmPopup(const char *title, const char *message)
{
    std::string t(title ? title : ""), m(message ? message : "");
    return callBlocking([&]() { return confirmPopup(t, m); });
}

int UI_GenericMessagePopup(const char *title, const char *message, const char *button1, const char *button2,
                           const char *button3, int enterButton, int escapeButton)
{
    // enterButton is passed twice: the button that answers Enter also gets the initial focus.
    return UI_GenericMessagePopupEx(title, message, button1, button2, button3, enterButton, enterButton,
                                    escapeButton);
}

int UI_GenericMessagePopupEx(const char *title, const char *message, const char *button1, const char *button2,
                             const char *button3, int activeButton, int enterButton, int escapeButton)
{
    std::string t(title ? title : ""), m(message ? message : "");
    const char *in[3] = {button1, button2, button3};
    std::string buttons[3];
    bool present[3];
    for (int i = 0; i < 3; i++) {
        // Null and empty texts both mean "no such button". With "Yes", "" and "No", the possible
        // answers are 1 and 3.
        present[i] = in[i] && in[i][0];
        buttons[i] = present[i] ? in[i] : "";
    }
    if (!present[0])
        return UI_ERR_INVALID_ARGUMENT;
    return callBlocking(
        [&]() { return genericPopup(t, m, buttons, present, activeButton, enterButton, escapeButton); });
}

int UI_FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                       const char *title, int button, int restrictDirectory, int restrictExtension, char *pathOut,
                       size_t pathOutSize)
{
    // Even an empty result needs room for its terminator, which fileSelectPopup writes at once.
    if (!pathOut || pathOutSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    std::string dir(defaultDirectory ? defaultDirectory : ""), spec(defaultFileSpec ? defaultFileSpec : "");
    std::string types(fileTypeList ? fileTypeList : ""), t(title ? title : "");
    return callBlocking([&]() {
        return fileSelectPopup(dir, spec, types, t, button, restrictDirectory, restrictExtension, pathOut,
                               pathOutSize);
    });
}

int UI_PromptPopup(const char *title, const char *message, char *responseOut, size_t responseSize)
{
    // The buffer is read as well as written, so it must hold the initial text, or an empty string
    // for none, when the call is made.
    if (!responseOut || responseSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    std::string t(title ? title : ""), m(message ? message : "");
    return callBlocking([&]() { return promptPopup(t, m, responseOut, responseSize); });
}
