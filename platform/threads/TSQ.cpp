// Queues: a ring of fixed-size items under one mutex per queue, found through
// a handle table. Callbacks travel as posted calls (queue handle, callback
// generation) to the bound thread's mailbox; a call whose queue is gone or
// whose callback was replaced since it was posted does nothing.
#include "platform/threads/TSQ.h"

#include "platform/threads/ThreadRegistry.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string.h>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

// The count items in use start at head and wrap round the end of ring. Capacity, itemSize, options
// and the ring's size are set before TSQ_New puts the queue in the table and stay fixed, so they
// may be read without lock; the other fields need it once the queue is in the table.
struct Queue {
    std::mutex lock;
    std::condition_variable changed;  // items added or removed, or discarded
    int capacity = 0;
    size_t itemSize = 0;
    unsigned int options = 0;
    std::vector<unsigned char> ring;
    int head = 0;
    int count = 0;
    bool discarded = false;

    TSQCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    int threshold = 1;
    int threadId = 0;
    unsigned int generation = 0;
    // Set by announceTarget and cleared by deliver or a new installation. While it is set, further
    // writes post nothing, which is how several writes give one call.
    bool announced = false;  // a call is on its way to the bound thread

    // Index 0 is the oldest item. With capacity 4 and head 3, index 2 is at (3 + 2) % 4 = 1. Index
    // count is the first free place, valid only while count is below capacity.
    unsigned char *slot(int index) { return ring.data() + (size_t)((head + index) % capacity) * itemSize; }
};

// Guards gQueues and gLastHandle. No function here holds it together with a queue's lock, so the
// two have no order to keep.
std::mutex gTableLock;
std::map<int, std::shared_ptr<Queue>> gQueues;
int gLastHandle = 0;

// The shared pointer keeps the queue alive for the caller even if TSQ_Discard drops it from the
// table meanwhile; callers therefore check discarded again under q->lock.
std::shared_ptr<Queue> findQueue(int queue)
{
    std::lock_guard<std::mutex> guard(gTableLock);
    auto it = gQueues.find(queue);
    return it == gQueues.end() ? nullptr : it->second;
}

// Waits on q.changed until ready() or the deadline; q.lock held by lock.
template <class Ready>
bool waitFor(Queue &q, std::unique_lock<std::mutex> &lock, int timeoutMs, Clock::time_point deadline, Ready ready)
{
    if (timeoutMs == 0)
        return ready();
    if (timeoutMs < 0) {
        q.changed.wait(lock, ready);
        return true;
    }
    // On expiry this gives ready()'s value at that moment, so room or items that arrive just at
    // the deadline still count.
    return q.changed.wait_until(lock, deadline, ready);
}

void deliver(int queue, unsigned int generation);

// Called with q.lock held: decides whether the bound thread must hear of the
// items. Returns the thread to post to, or 0.
int announceTarget(Queue &q)
{
    if (!q.callback || q.announced || q.count < q.threshold)
        return 0;
    // A caller that gets a non-zero id must post deliver: until that call runs, nothing else is
    // announced for this callback.
    q.announced = true;
    return q.threadId;
}

void deliver(int queue, unsigned int generation)
{
    std::shared_ptr<Queue> q = findQueue(queue);
    if (!q)
        return;
    TSQCallbackPtr fn;
    void *data;
    int count;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        // A call of an older generation leaves before it touches announced, which by now belongs
        // to the newer callback.
        if (q->discarded || q->generation != generation || !q->callback)
            return;
        // Cleared before the threshold test and before fn runs, so a write made from then on, even
        // from inside fn, can post a new call.
        q->announced = false;
        if (q->count < q->threshold)
            return;
        fn = q->callback;
        data = q->callbackData;
        count = q->count;
    }
    // Runs with no lock held, so fn may read, write, flush or discard this same queue.
    fn(queue, TSQ_EVENT_ITEMS_IN_QUEUE, count, data);
}

} // namespace

int TSQ_New(int numItems, int itemSize, unsigned int options, int *queue)
{
    if (queue)
        *queue = 0;
    const unsigned int known = TSQ_OPT_FLUSH_WHEN_FULL | TSQ_OPT_DISCARD_OLDEST_WHEN_FULL;
    if (!queue || numItems <= 0 || itemSize <= 0 || (options & ~known) ||
        (options & known) == known)
        return THREADS_ERR_INVALID_ARGUMENT;
    // Limits the ring to 2^31 bytes; dividing avoids an overflowing product. With 8-byte items,
    // 268435456 are accepted and one more is refused.
    if ((size_t)numItems > ((size_t)1 << 31) / (size_t)itemSize)
        return THREADS_ERR_OUT_OF_MEMORY;
    std::shared_ptr<Queue> q;
    try {
        q = std::make_shared<Queue>();
        q->ring.resize((size_t)numItems * (size_t)itemSize);
    } catch (const std::bad_alloc &) {
        return THREADS_ERR_OUT_OF_MEMORY;
    }
    q->capacity = numItems;
    q->itemSize = (size_t)itemSize;
    q->options = options;
    std::lock_guard<std::mutex> guard(gTableLock);
    // The counter stops at the largest int, so a handle can neither overflow nor come round again.
    if (gLastHandle == 0x7FFFFFFF)
        return THREADS_ERR_OUT_OF_MEMORY;
    *queue = ++gLastHandle;
    gQueues[*queue] = q;
    return THREADS_OK;
}

int TSQ_Write(int queue, const void *buffer, int numItems, int timeoutMs)
{
    std::shared_ptr<Queue> q = findQueue(queue);
    if (!q)
        return THREADS_ERR_INVALID_HANDLE;
    if (numItems < 0 || (numItems > 0 && !buffer))
        return THREADS_ERR_INVALID_ARGUMENT;
    const bool makeRoom = (q->options & (TSQ_OPT_FLUSH_WHEN_FULL | TSQ_OPT_DISCARD_OLDEST_WHEN_FULL)) != 0;
    // More items than the capacity would push out items of this very write.
    if (makeRoom && numItems > q->capacity)
        return THREADS_ERR_TOO_MANY_ITEMS;
    // One deadline for the whole call: a write that has to wait several times does not start its
    // time-out afresh.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const unsigned char *src = (const unsigned char *)buffer;
    int written = 0;
    int postTo = 0;
    unsigned int generation = 0;
    {
        std::unique_lock<std::mutex> lock(q->lock);
        while (written < numItems) {
            if (q->discarded)
                return THREADS_ERR_INVALID_HANDLE;
            if (q->count == q->capacity) {
                if (q->options & TSQ_OPT_FLUSH_WHEN_FULL) {
                    q->head = 0;
                    q->count = 0;
                } else if (q->options & TSQ_OPT_DISCARD_OLDEST_WHEN_FULL) {
                    // Drops one item per turn, only when the next needs its place. With capacity
                    // 4, head 0 and 3 items, writing 2 fills the last place, then moves head to 1
                    // and stores the second at (1 + 3) % 4 = 0.
                    q->head = (q->head + 1) % q->capacity;
                    q->count--;
                } else if (!waitFor(*q, lock, timeoutMs, deadline,
                                    [&] { return q->discarded || q->count < q->capacity; })) {
                    break;
                }
                // Goes back to the discarded test, since the wait also ends when the queue is
                // discarded.
                continue;
            }
            memcpy(q->slot(q->count), src + (size_t)written * q->itemSize, q->itemSize);
            q->count++;
            written++;
        }
        if (written > 0) {
            q->changed.notify_all();
            postTo = announceTarget(*q);
            generation = q->generation;
        }
    }
    // Posted after q->lock is released; deliver takes that lock itself.
    if (postTo != 0)
        THREADREGISTRY_PostCall(postTo, deliver, queue, generation);
    return written;
}

int TSQ_Read(int queue, void *buffer, int numItems, int timeoutMs, unsigned int options)
{
    std::shared_ptr<Queue> q = findQueue(queue);
    if (!q)
        return THREADS_ERR_INVALID_HANDLE;
    if (numItems < 0 || (numItems > 0 && !buffer) || (options & ~TSQ_READ_PEEK))
        return THREADS_ERR_INVALID_ARGUMENT;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    std::unique_lock<std::mutex> lock(q->lock);
    // Count can never exceed the capacity, so waiting for more would always use up the time-out.
    // Asking for 10 items from a queue of 4 waits for 4.
    const int wanted = numItems < q->capacity ? numItems : q->capacity;
    // The result is not needed: after a time-out the read takes whatever is there, possibly
    // nothing.
    waitFor(*q, lock, timeoutMs, deadline, [&] { return q->discarded || q->count >= wanted; });
    if (q->discarded)
        return THREADS_ERR_INVALID_HANDLE;
    int n = q->count < numItems ? q->count : numItems;
    unsigned char *dst = (unsigned char *)buffer;
    for (int i = 0; i < n; i++)
        memcpy(dst + (size_t)i * q->itemSize, q->slot(i), q->itemSize);
    if (!(options & TSQ_READ_PEEK) && n > 0) {
        q->head = (q->head + n) % q->capacity;
        q->count -= n;
        q->changed.notify_all();
    }
    return n;
}

int TSQ_Flush(int queue, int *itemsFlushed)
{
    if (itemsFlushed)
        *itemsFlushed = 0;
    std::shared_ptr<Queue> q = findQueue(queue);
    if (!q)
        return THREADS_ERR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(q->lock);
    if (q->discarded)
        return THREADS_ERR_INVALID_HANDLE;
    if (itemsFlushed)
        *itemsFlushed = q->count;
    // A call already on its way stays announced; deliver finds too few items, clears the flag and
    // does not call the callback.
    q->head = 0;
    q->count = 0;
    q->changed.notify_all();
    return THREADS_OK;
}

int TSQ_InstallCallback(int queue, int threshold, TSQCallbackPtr fn, void *callbackData, int threadId)
{
    std::shared_ptr<Queue> q = findQueue(queue);
    if (!q)
        return THREADS_ERR_INVALID_HANDLE;
    // A threshold above the capacity could never be reached.
    if (fn && (threshold < 1 || threshold > q->capacity))
        return THREADS_ERR_INVALID_ARGUMENT;
    if (fn && !THREADREGISTRY_CanRunCalls(threadId))
        return THREADS_ERR_INVALID_THREAD;
    int postTo;
    unsigned int generation;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        if (q->discarded)
            return THREADS_ERR_INVALID_HANDLE;
        // Makes calls posted for the previous callback stale. One posted with generation 1 does
        // nothing once this makes it 2, so announced can be cleared here and the new callback
        // announced by itself.
        q->generation++;
        q->announced = false;
        q->callback = fn;
        q->callbackData = fn ? callbackData : nullptr;
        q->threshold = fn ? threshold : 1;
        q->threadId = fn ? threadId : 0;
        postTo = announceTarget(*q);
        generation = q->generation;
    }
    if (postTo != 0)
        THREADREGISTRY_PostCall(postTo, deliver, queue, generation);
    return THREADS_OK;
}

int TSQ_Discard(int queue)
{
    std::shared_ptr<Queue> q;
    {
        std::lock_guard<std::mutex> guard(gTableLock);
        auto it = gQueues.find(queue);
        if (it == gQueues.end())
            return THREADS_ERR_INVALID_HANDLE;
        q = it->second;
        // Later lookups fail from here on; calls that already hold the queue learn of it from
        // discarded, set below.
        gQueues.erase(it);
    }
    std::lock_guard<std::mutex> guard(q->lock);
    q->discarded = true;
    q->callback = nullptr;
    q->count = 0;
    // Wakes every waiting reader and writer to see discarded. The memory goes when the last of
    // them lets go of its shared pointer.
    q->changed.notify_all();
    return THREADS_OK;
}
