// Each scheduled function gets a QThread of its own. Jobs live in a table by
// id; a job's thread object is deleted only after the thread has ended and
// its id has been released (by the next pool call from any thread).
//
// Whoever sees a job's end (a wait that returns, the tidying up) also reads
// the job's own "done" flag, stored as its function returns: it is what
// makes everything the function wrote visible to that thread without relying
// on Qt's internal locking, which tools that check threads cannot see into.
#include "platform/threads/ThreadPool.h"

#include "platform/threads/ThreadRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdio.h>
#include <vector>

namespace {

class JobThread : public QThread {
public:
    JobThread(ThreadFunctionPtr fn, void *data) : fn(fn), data(data) {}
    int result = 0;
    // True once the function has returned and the thread has given up its id.
    bool ended() const { return isFinished() && done.load(std::memory_order_acquire); }

protected:
    void run() override
    {
        result = fn(data);
        THREADREGISTRY_ForgetCurrentThread();
        done.store(true, std::memory_order_release);
    }

private:
    ThreadFunctionPtr fn;
    void *data;
    std::atomic<bool> done{false};
};

struct Job {
    JobThread *thread = nullptr;
    bool released = false;
    ~Job()
    {
        // Only ended threads get here; a running one would abort the program.
        if (thread && thread->ended()) {
            thread->wait();
            delete thread;
        }
    }
};

std::mutex gLock;
std::map<int, std::shared_ptr<Job>> gJobs;
int gLastId = 0;

std::shared_ptr<Job> findJob(int id)
{
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gJobs.find(id);
    return (it == gJobs.end() || it->second->released) ? nullptr : it->second;
}

// Takes released jobs whose threads have ended out of the table; they are
// deleted by the caller, outside the lock.
void reapEnded()
{
    std::vector<std::shared_ptr<Job>> ended;
    {
        std::lock_guard<std::mutex> guard(gLock);
        for (auto it = gJobs.begin(); it != gJobs.end();) {
            if (it->second->released && it->second->thread->ended()) {
                ended.push_back(it->second);
                it = gJobs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace

int THREADPOOL_Schedule(ThreadFunctionPtr fn, void *functionData, int *functionId)
{
    if (functionId)
        *functionId = 0;
    if (!fn)
        return THREADS_ERR_INVALID_ARGUMENT;
    reapEnded();
    std::shared_ptr<Job> job;
    try {
        job = std::make_shared<Job>();
        job->thread = new JobThread(fn, functionData);
    } catch (const std::bad_alloc &) {
        return THREADS_ERR_OUT_OF_MEMORY;
    }
    job->released = (functionId == nullptr);
    int id;
    {
        std::lock_guard<std::mutex> guard(gLock);
        id = ++gLastId;
        gJobs[id] = job;
    }
    job->thread->start();
    if (!job->thread->isRunning() && !job->thread->isFinished()) {
        std::lock_guard<std::mutex> guard(gLock);
        gJobs.erase(id);
        job->thread->wait();  // not started: returns at once
        delete job->thread;
        job->thread = nullptr;
        return THREADS_ERR_THREAD_START;
    }
    if (functionId)
        *functionId = id;
    return THREADS_OK;
}

int THREADPOOL_WaitForCompletion(int functionId, int options, int timeoutMs)
{
    std::shared_ptr<Job> job = findJob(functionId);
    if (!job)
        return THREADS_ERR_INVALID_HANDLE;
    if (job->thread == QThread::currentThread())
        return THREADS_ERR_INVALID_ARGUMENT;  // a thread cannot outwait itself
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    if (!(options & THREADPOOL_WAIT_PROCESS_EVENTS)) {
        // ended() holds once wait() has seen the end; it is read for the flag.
        return job->thread->wait(deadline) && job->thread->ended() ? THREADS_OK : THREADS_ERR_TIMEOUT;
    }
    for (;;) {
        if (job->thread->ended())
            return THREADS_OK;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (deadline.hasExpired())
            return job->thread->ended() ? THREADS_OK : THREADS_ERR_TIMEOUT;
        qint64 slice = deadline.isForever() ? 5 : qMin<qint64>(5, deadline.remainingTime());
        job->thread->wait(QDeadlineTimer(slice));
    }
}

int THREADPOOL_ReleaseFunctionID(int functionId)
{
    {
        std::lock_guard<std::mutex> guard(gLock);
        auto it = gJobs.find(functionId);
        if (it == gJobs.end() || it->second->released)
            return THREADS_ERR_INVALID_HANDLE;
        it->second->released = true;
    }
    reapEnded();
    return THREADS_OK;
}

int THREADPOOL_SetCurrentThreadPriority(int priority)
{
    QThread::Priority p;
    switch (priority) {
    case THREADPOOL_PRIORITY_LOWEST: p = QThread::LowestPriority; break;
    case THREADPOOL_PRIORITY_BELOW_NORMAL: p = QThread::LowPriority; break;
    case THREADPOOL_PRIORITY_NORMAL: p = QThread::NormalPriority; break;
    case THREADPOOL_PRIORITY_ABOVE_NORMAL: p = QThread::HighPriority; break;
    case THREADPOOL_PRIORITY_HIGHEST: p = QThread::HighestPriority; break;
    default: return THREADS_ERR_INVALID_ARGUMENT;
    }
    QThread *self = QThread::currentThread();
    // Only threads this pool started can be given a priority through Qt;
    // the main thread keeps its own.
    if (dynamic_cast<JobThread *>(self))
        self->setPriority(p);
    return THREADS_OK;
}

int THREADPOOL_WaitForQueuedCall(double seconds)
{
    return THREADREGISTRY_WaitForCall(seconds);
}

int THREADPOOL_GetCurrentThreadID(void)
{
    return THREADREGISTRY_CurrentThreadId();
}

int THREADPOOL_GetErrorMessage(int errorCode, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return -1;
    const char *text;
    switch (errorCode) {
    case THREADS_OK: text = "Success"; break;
    case THREADS_ERR_INVALID_ARGUMENT: text = "Invalid argument"; break;
    case THREADS_ERR_INVALID_HANDLE: text = "Invalid or discarded handle"; break;
    case THREADS_ERR_TIMEOUT: text = "Time-out expired"; break;
    case THREADS_ERR_OUT_OF_MEMORY: text = "Out of memory"; break;
    case THREADS_ERR_THREAD_START: text = "The thread could not be started"; break;
    case THREADS_ERR_INVALID_THREAD: text = "No such thread, or the thread cannot run callbacks"; break;
    case THREADS_ERR_TOO_MANY_ITEMS: text = "More items than the queue holds"; break;
    default: text = nullptr; break;
    }
    if (text)
        snprintf(buffer, bufferSize, "%s", text);
    else
        snprintf(buffer, bufferSize, "Unknown error %d", errorCode);
    return 0;
}
