// One table of living threads, each with a mailbox object that has the
// thread's affinity. The table lock is held while posting to or deleting a
// mailbox, so a post never reaches a mailbox that is being deleted.
#include "platform/threads/ThreadRegistry.h"

#include "platform/threads/ThreadPool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

// A posted call crosses threads through Qt's event queue, whose locking
// ThreadSanitizer cannot see (Qt is not built with it): the hand-over is
// announced to it, when it is built in, so that it checks our side only.
#if defined(__SANITIZE_THREAD__)
#define REGISTRY_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define REGISTRY_TSAN 1
#endif
#endif
#ifdef REGISTRY_TSAN
#include <sanitizer/tsan_interface.h>
#define HANDED_OVER(p) __tsan_release(p)
#define TAKEN_OVER(p) __tsan_acquire(p)
#else
#define HANDED_OVER(p) ((void)(p))
#define TAKEN_OVER(p) ((void)(p))
#endif

namespace {

QEvent::Type callEventType()
{
    static const QEvent::Type type = (QEvent::Type)QEvent::registerEventType();
    return type;
}

class CallEvent : public QEvent {
public:
    CallEvent(ThreadRegistryCallPtr fn, int arg1, unsigned int arg2)
        : QEvent(callEventType()), fn(fn), arg1(arg1), arg2(arg2)
    {
    }
    ThreadRegistryCallPtr fn;
    int arg1;
    unsigned int arg2;
};

class Mailbox : public QObject {
public:
    // Raised after each post, so that a waiting thread wakes for it.
    void raise()
    {
        {
            std::lock_guard<std::mutex> guard(waitLock);
            posted = true;
        }
        wake.notify_one();
    }
    // 1 when a call was posted since the last look (or comes within the
    // time), else 0; the mark is taken down either way.
    int waitForPost(double seconds)
    {
        std::unique_lock<std::mutex> guard(waitLock);
        if (!posted && seconds > 0.0)
            wake.wait_for(guard, std::chrono::duration<double>(seconds), [this] { return posted; });
        bool was = posted;
        posted = false;
        return was ? 1 : 0;
    }

protected:
    bool event(QEvent *e) override
    {
        TAKEN_OVER(e);
        if (e->type() == callEventType()) {
            CallEvent *call = static_cast<CallEvent *>(e);
            call->fn(call->arg1, call->arg2);
            return true;
        }
        return QObject::event(e);
    }

private:
    std::mutex waitLock;
    std::condition_variable wake;
    bool posted = false;
};

std::mutex gLock;
std::map<int, Mailbox *> gThreads;  // threads that can run posted calls
int gLastId = 0;
thread_local int tThreadId = 0;
thread_local Mailbox *tMailbox = nullptr;

} // namespace

thread_local bool tHasMailbox = false;

int THREADREGISTRY_CurrentThreadId(void)
{
    if (tThreadId == 0) {
        std::lock_guard<std::mutex> guard(gLock);
        tThreadId = ++gLastId;
    }
    // Only a thread with an event dispatcher (the main thread once the
    // application exists, QThreads) ever runs posted calls; other threads get
    // an id and no mailbox.
    if (!tHasMailbox && QThread::currentThread()->eventDispatcher()) {
        Mailbox *mailbox = new Mailbox;  // made here, so it lives on this thread
        {
            std::lock_guard<std::mutex> guard(gLock);
            gThreads[tThreadId] = mailbox;
            tHasMailbox = true;
            tMailbox = mailbox;
        }
        // The main thread's mailbox goes with the application, which ends
        // on that thread; a pool thread's goes when its function returns.
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            qAddPostRoutine(THREADREGISTRY_ForgetCurrentThread);
    }
    return tThreadId;
}

int THREADREGISTRY_CanRunCalls(int threadId)
{
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gThreads.find(threadId);
    return it != gThreads.end();
}

int THREADREGISTRY_PostCall(int threadId, ThreadRegistryCallPtr fn, int arg1, unsigned int arg2)
{
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gThreads.find(threadId);
    if (it == gThreads.end() || !fn)
        return THREADS_ERR_INVALID_THREAD;
    CallEvent *call = new CallEvent(fn, arg1, arg2);
    HANDED_OVER(call);
    QCoreApplication::postEvent(it->second, call);
    it->second->raise();
    return 0;
}

int THREADREGISTRY_WaitForCall(double seconds)
{
    THREADREGISTRY_CurrentThreadId();
    Mailbox *mailbox = tMailbox;
    if (!tHasMailbox || !mailbox)
        return -1;
    // The thread's own mailbox is deleted only on the thread itself, never
    // while it waits here.
    return mailbox->waitForPost(seconds);
}

void THREADREGISTRY_ForgetCurrentThread(void)
{
    if (tThreadId == 0)
        return;
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gThreads.find(tThreadId);
    if (it != gThreads.end()) {
        delete it->second;  // on its own thread; drops its pending calls
        gThreads.erase(it);
    }
    tHasMailbox = false;
    tMailbox = nullptr;
}
