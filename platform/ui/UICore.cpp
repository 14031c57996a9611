// Engine of the user-interface layer: event processing, the hop to the main
// thread, text conversion and the dispatch of callbacks.
#include "platform/ui/UIInternal.h"

#include "platform/threads/ThreadPool.h"
#include "platform/utility/Utility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <string.h>

namespace uiimpl {

// ---------------------------------------------------------------- threads

bool haveApplication()
{
    return QCoreApplication::instance() != nullptr;
}

// False has two meanings, a worker thread or no application object at all, so callers that need to
// tell them apart test haveApplication() first.
bool onMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs f on the main thread and hands its result back to the caller. On the main thread f is
// called directly, because a blocking queued call to one's own thread would wait for itself
// forever.
int callBlocking(const std::function<int()> &f)
{
    if (!haveApplication())
        return UI_ERR_NO_APPLICATION;
    if (onMainThread())
        return f();
    // This value survives if the call is never delivered, so the caller then gets an error and not
    // an undefined number. Capturing f and result by reference works because this frame stays
    // blocked until the lambda has run.
    int result = UI_ERR_NO_APPLICATION;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&]() { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

// Off the main thread UI_OK means only that the call was posted; the result of f is dropped. The
// lambda holds a copy of f, since it runs after this function may have returned.
int callQueued(std::function<int()> f)
{
    if (!haveApplication())
        return UI_ERR_NO_APPLICATION;
    if (onMainThread())
        return f();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [f]() { f(); }, Qt::QueuedConnection);
    return UI_OK;
}

// ---------------------------------------------------------------- texts

// Windows-1252 characters 0x80..0x9F; the rest of the upper half is Latin-1.
static const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Strict check that toQString() uses to choose a decoding. Lead bytes C0, C1 and F5 upwards are
// refused at once, as is a continuation byte where a lead byte is due.
static bool validUtf8(const unsigned char *s, size_t n)
{
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            i++;
            continue;
        }
        size_t len;
        unsigned int cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; k++) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. E0 80 80 gives cp
        // 0, below 0x800, and ED A0 80 gives 0xD800; both have well-formed bytes and fail only
        // here.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The text is decoded as a whole, either as UTF-8 or one character per byte. C3 A9 is valid and
// becomes one character, U+00E9; a lone E9 announces three bytes, fails the check and becomes
// U+00E9 through the fallback. Null gives a null QString.
QString toQString(const char *text)
{
    if (!text)
        return QString();
    size_t n = strlen(text);
    const unsigned char *s = (const unsigned char *)text;
    if (validUtf8(s, n))
        return QString::fromUtf8(text, (qsizetype)n);
    QString out;
    out.reserve((qsizetype)n);
    for (size_t i = 0; i < n; i++) {
        unsigned char c = s[i];
        if (c >= 0x80 && c <= 0x9F)
            out.append(QChar(kCp1252High[c - 0x80]));
        else
            out.append(QChar((char16_t)c));
    }
    return out;
}

QString toQStringLines(const char *text)
{
    QString s = toQString(text);
    // Pairs must go first: replacing single carriage returns earlier would turn each "\r\n" into
    // two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

// Truncation is not an error: a text that doesn't fit is shortened, terminated and still reported
// as UI_OK.
int copyOut(const QString &text, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    QByteArray bytes = text.toUtf8();
    size_t n = (size_t)bytes.size();
    if (n > bufferSize - 1) {
        // bytes[n] is the first byte left out. For 61 C3 A9 and a buffer of 3, n starts at 2,
        // where A9 is a continuation byte, and drops to 1, where C3 is not, so only 61 is copied.
        n = bufferSize - 1;
        // Step back over continuation bytes so no character is cut in two.
        while (n > 0 && ((unsigned char)bytes[(qsizetype)n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
    return UI_OK;
}

// Counts bytes, not characters, and excludes the terminator, so a buffer for copyOut() needs one
// more.
int utf8Length(const QString &text)
{
    return (int)text.toUtf8().size();
}

// Turns the "__" marker into Qt's '&' mnemonic and doubles literal ampersands so that Qt shows
// them: "A & __Quit" becomes "A && &Quit". A single underscore is copied unchanged.
QString menuLabel(const char *label)
{
    QString in = toQString(label);
    QString out;
    for (qsizetype i = 0; i < in.size(); i++) {
        QChar c = in[i];
        if (c == '&') {
            out += QStringLiteral("&&");
        } else if (c == '_' && i + 1 < in.size() && in[i + 1] == '_') {
            if (i + 2 < in.size()) {
                out += '&';
                out += in[i + 2];
                i += 2;
            } else {
                i += 1;  // a trailing "__" marks nothing
            }
        } else {
            out += c;
        }
    }
    return out;
}

QColor toQColor(int rgb)
{
    // Tested before the split into channels, which would otherwise make an ordinary opaque colour
    // of the marker.
    if (rgb == UI_COLOR_TRANSPARENT)
        return QColor(Qt::transparent);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Only an alpha of 0 maps to the transparent marker; partial alpha is lost. Red 255, green 128,
// blue 0 gives 0xFF8000.
int fromQColor(const QColor &color)
{
    if (color.alpha() == 0)
        return UI_COLOR_TRANSPARENT;
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

// ---------------------------------------------------------------- dispatch

static int gDispatchDepth = 0;
static int gProcessDepth = 0;
// QPointer clears itself when its object is destroyed elsewhere, for instance by its parent, so a
// stale or duplicate entry ends as a harmless delete of null.
static std::vector<QPointer<QObject>> gGarbage;

// A counter and not a flag, because callbacks can nest; the destructor lowers it on every way out
// of the scope.
DispatchGuard::DispatchGuard()
{
    gDispatchDepth++;
}

DispatchGuard::~DispatchGuard()
{
    gDispatchDepth--;
}

void deleteWhenIdle(QObject *object)
{
    if (object)
        gGarbage.push_back(object);
}

bool layerIdle()
{
    return gDispatchDepth == 0 && gProcessDepth == 0;
}

void collectGarbage()
{
    if (gDispatchDepth != 0 || gGarbage.empty())
        return;
    // Destructors run below may call deleteWhenIdle(). The swap lets them append to gGarbage
    // without disturbing this loop, and such objects wait for the next collection.
    std::vector<QPointer<QObject>> doomed;
    doomed.swap(gGarbage);
    for (auto &object : doomed)
        delete object.data();
}

int dispatchCtrl(int panel, int control, int event, int eventData1, int eventData2)
{
    Control *c = findControl(panel, control);
    if (!c || !c->callback)
        return 0;
    // Callback and data are read before the call, and c is not used after it, so the callback may
    // discard its own control.
    UICtrlCallbackPtr cb = c->callback;
    void *data = c->callbackData;
    DispatchGuard guard;
    return cb(panel, control, event, data, eventData1, eventData2);
}

int dispatchPanel(int panel, int event, int eventData1, int eventData2)
{
    Panel *p = findPanel(panel);
    if (!p || !p->callback)
        return 0;
    UIPanelCallbackPtr cb = p->callback;
    void *data = p->callbackData;
    DispatchGuard guard;
    return cb(panel, event, data, eventData1, eventData2);
}

} // namespace uiimpl

using namespace uiimpl;

// ------------------------------------------------------------------ engine

int UI_ProcessSystemEvents(void)
{
    if (!haveApplication())
        return UI_OK;
    // A worker handles only its own thread's events and leaves the depth counters and the garbage
    // list alone.
    if (!onMainThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return UI_OK;
    }
    // Must be read before gProcessDepth is raised. When a callback calls this function,
    // gDispatchDepth is at least 1, so the nested pass processes events but deletes nothing that
    // outer frames may still use.
    bool outermost = layerIdle();
    if (outermost)
        collectGarbage();
    gProcessDepth++;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    gProcessDepth--;
    if (outermost) {
        // Nothing of ours is on the stack: objects Qt itself deferred can go too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collectGarbage();
    }
    return UI_OK;
}

int UI_ProcessSystemEventsWait(double maxWaitSeconds)
{
    // A worker's events are its queue callbacks: it sleeps until one is
    // posted (or the time is up) and processes events only then. The main
    // thread processes and then sleeps, which its dispatcher does no cheaper.
    if (haveApplication() && !onMainThread()) {
        int posted = THREADPOOL_WaitForQueuedCall(maxWaitSeconds);
        if (posted != 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // A negative result still processes events above, then sleeps the full time here so that a
        // caller's loop does not spin.
        if (posted < 0)
            UTIL_Delay(maxWaitSeconds);
        return UI_OK;
    }
    UI_ProcessSystemEvents();
    UTIL_Delay(maxWaitSeconds);
    return UI_OK;
}

int UI_ProcessDrawEvents(void)
{
    if (!onMainThread())
        return UI_OK;
    // Layout goes before repainting, so that the update draws with the new geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return UI_OK;
}

int UI_RunLocalLoop(volatile int *doneFlag, double waitSeconds)
{
    if (!doneFlag)
        return UI_ERR_INVALID_ARGUMENT;
    while (!*doneFlag) {
        UI_ProcessSystemEvents();
        // A handler may have set the flag during processing; this second test skips a needless
        // last sleep.
        if (*doneFlag)
            break;
        UTIL_Delay(waitSeconds);
    }
    return UI_OK;
}

int UI_IsMainThread(void)
{
    return onMainThread() ? 1 : 0;
}

const char *UI_GetErrorString(int errorCode)
{
    switch (errorCode) {
    case UI_OK: return "Success";
    case UI_ERR_INVALID_ARGUMENT: return "Invalid argument";
    case UI_ERR_NO_SUCH_PANEL_FILE: return "Panel file not found";
    case UI_ERR_NO_SUCH_PANEL: return "Panel not found in the panel file";
    case UI_ERR_INVALID_PANEL: return "Invalid panel handle";
    case UI_ERR_INVALID_CONTROL: return "Invalid control id";
    case UI_ERR_WRONG_KIND: return "Operation not valid for this kind of control";
    case UI_ERR_INVALID_ATTRIBUTE: return "Invalid attribute";
    case UI_ERR_INVALID_VALUE: return "Invalid attribute value";
    case UI_ERR_INVALID_MENU: return "Invalid menu or menu item";
    case UI_ERR_INVALID_PLOT: return "Invalid plot handle";
    case UI_ERR_OUT_OF_RANGE: return "Index out of range";
    case UI_ERR_NO_APPLICATION: return "The application object does not exist";
    case UI_ERR_FILE: return "File could not be read";
    case UI_ERR_NOT_MAIN_THREAD: return "Only the main thread may do this";
    default: return "Unknown user interface error";
    }
}
