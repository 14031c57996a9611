// Lists: a handle table of byte vectors. The table lock only finds a list;
// each list has its own lock, held for the whole of one call.
#include "platform/lists/List.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string.h>
#include <vector>

namespace {

// One list. Item i (0-based) occupies itemSize bytes from i * itemSize, so bytes.size() is count *
// itemSize whenever lock is free. itemSize is set before the list enters the table and stays
// fixed; count and bytes change only under lock.
struct ListObject {
    std::mutex lock;
    size_t itemSize = 0;
    size_t count = 0;
    std::vector<unsigned char> bytes;
};

// Guards gLists and gLastHandle, not the contents of a list.
std::mutex gTableLock;
std::map<int, std::shared_ptr<ListObject>> gLists;
int gLastHandle = 0;

// The returned shared_ptr keeps the list alive after the table lock is released, even if
// LIST_Dispose erases its entry meanwhile.
std::shared_ptr<ListObject> findList(int list)
{
    std::lock_guard<std::mutex> guard(gTableLock);
    auto it = gLists.find(list);
    return it == gLists.end() ? nullptr : it->second;
}

// 0-based index of an existing item, or -1 when the position names none.
long existingIndex(const ListObject &l, int position)
{
    // Must come first: on an empty list LIST_FRONT would otherwise give index 0, an item that does
    // not exist.
    if (l.count == 0)
        return -1;
    if (position == LIST_END)
        return (long)l.count - 1;
    if (position == LIST_FRONT)
        return 0;
    if (position >= 1 && (size_t)position <= l.count)
        return position - 1;
    return -1;
}

// Runs act(list, byte offset of the item) under the list's lock when the
// position names an existing item.
template <class Act>
int atExistingItem(int list, int position, Act act)
{
    auto l = findList(list);
    if (!l)
        return LIST_ERR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(l->lock);
    long index = existingIndex(*l, position);
    if (index < 0)
        return LIST_ERR_POSITION;
    // With 8-byte items, position 3 is index 2 and offset 16. act runs with the list's lock held,
    // and that mutex is not recursive, so act must not call back into the same list.
    act(*l, (size_t)index * l->itemSize);
    return LIST_OK;
}

} // namespace

int LIST_Create(int itemSize)
{
    if (itemSize <= 0)
        return 0;
    try {
        auto l = std::make_shared<ListObject>();
        l->itemSize = (size_t)itemSize;
        std::lock_guard<std::mutex> guard(gTableLock);
        // Stops at the largest int instead of overflowing; since handles only count up, a stale
        // one can never name a newer list.
        if (gLastHandle == 0x7FFFFFFF)
            return 0;
        int handle = ++gLastHandle;
        gLists[handle] = l;
        return handle;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

int LIST_Dispose(int list)
{
    std::shared_ptr<ListObject> l;
    {
        // This scope ends before the list's own lock is taken, so waiting for a long call on this
        // list does not block lookups of others.
        std::lock_guard<std::mutex> guard(gTableLock);
        auto it = gLists.find(list);
        if (it == gLists.end())
            return LIST_ERR_INVALID_HANDLE;
        l = it->second;
        gLists.erase(it);
    }
    // A call that found the list before it left the table finishes first.
    std::lock_guard<std::mutex> guard(l->lock);
    // A read, replace or remove that found the list earlier but gets its lock only now sees no
    // items and returns LIST_ERR_POSITION.
    l->count = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(l->bytes);
    return LIST_OK;
}

int LIST_NumItems(int list)
{
    auto l = findList(list);
    if (!l)
        return 0;
    std::lock_guard<std::mutex> guard(l->lock);
    return (int)l->count;
}

int LIST_GetItem(int list, void *itemDest, int position)
{
    // A bad handle is reported ahead of a null pointer.
    if (!itemDest)
        return findList(list) ? LIST_ERR_INVALID_ARGUMENT : LIST_ERR_INVALID_HANDLE;
    return atExistingItem(list, position, [&](ListObject &l, size_t offset) {
        memcpy(itemDest, l.bytes.data() + offset, l.itemSize);
    });
}

int LIST_Reserve(int list, int items)
{
    auto l = findList(list);
    if (!l)
        return LIST_ERR_INVALID_HANDLE;
    if (items <= 0)
        return LIST_OK;
    std::lock_guard<std::mutex> guard(l->lock);
    try {
        // items is the total wanted, not an addition to the present count; a total below the
        // current capacity changes nothing.
        l->bytes.reserve((size_t)items * l->itemSize);
    } catch (const std::bad_alloc &) {
        return LIST_ERR_OUT_OF_MEMORY;
    } catch (const std::length_error &) {
        return LIST_ERR_OUT_OF_MEMORY;
    }
    return LIST_OK;
}

int LIST_InsertItem(int list, const void *item, int position)
{
    auto l = findList(list);
    if (!l)
        return LIST_ERR_INVALID_HANDLE;
    if (!item)
        return LIST_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(l->lock);
    size_t index;
    // With 3 items, LIST_END and position 4 both give index 3, while position 5 is refused.
    if (position == LIST_END)
        index = l->count;
    else if (position == LIST_FRONT)
        index = 0;
    else if (position >= 1 && (size_t)position <= l->count + 1)
        index = (size_t)position - 1;
    else
        return LIST_ERR_POSITION;
    // Keeps count within int, which LIST_NumItems returns.
    if (l->count >= 0x7FFFFFFF)
        return LIST_ERR_OUT_OF_MEMORY;
    try {
        const unsigned char *src = (const unsigned char *)item;
        l->bytes.insert(l->bytes.begin() + (std::ptrdiff_t)(index * l->itemSize), src, src + l->itemSize);
    } catch (const std::bad_alloc &) {
        return LIST_ERR_OUT_OF_MEMORY;
    } catch (const std::length_error &) {
        return LIST_ERR_OUT_OF_MEMORY;
    }
    // Counted only once the bytes are in, so a failed allocation leaves the list as it was.
    l->count++;
    return LIST_OK;
}

int LIST_ReplaceItem(int list, const void *item, int position)
{
    if (!item)
        return findList(list) ? LIST_ERR_INVALID_ARGUMENT : LIST_ERR_INVALID_HANDLE;
    return atExistingItem(list, position, [&](ListObject &l, size_t offset) {
        // memmove: the caller may pass a pointer it read from this very item.
        memmove(l.bytes.data() + offset, item, l.itemSize);
    });
}

int LIST_RemoveItem(int list, void *itemDest, int position)
{
    return atExistingItem(list, position, [&](ListObject &l, size_t offset) {
        // The item is copied out before erase moves the later ones down over it.
        auto first = l.bytes.begin() + (std::ptrdiff_t)offset;
        if (itemDest)
            memcpy(itemDest, &*first, l.itemSize);
        l.bytes.erase(first, first + (std::ptrdiff_t)l.itemSize);
        l.count--;
    });
}
