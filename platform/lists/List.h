// Lists: growable arrays of fixed-size items, copied in and out by value.
//
// Handles are small positive integers, never reused; 0 is never a list.
// Positions are 1-based. Besides 1..n:
// - inserting: LIST_END (0) adds after the last item, LIST_FRONT (-1) before
//   the first, n + 1 also adds at the end;
// - reading, replacing and removing: LIST_END (0) is the last item and
//   LIST_FRONT (-1) the first.
// A position outside these reads, replaces, inserts or removes nothing and
// gives LIST_ERR_POSITION (so does 0 or -1 on an empty list).
// Every call is whole under the list's own lock, so a list may be read on one
// thread while another changes it; after LIST_Dispose calls on the handle
// fail with LIST_ERR_INVALID_HANDLE.
#ifndef ORVFMD_LIST_H
#define ORVFMD_LIST_H

enum ListErrorCode {
    LIST_OK = 0,
    LIST_ERR_INVALID_HANDLE = -1,
    LIST_ERR_POSITION = -2,
    LIST_ERR_INVALID_ARGUMENT = -3,
    LIST_ERR_OUT_OF_MEMORY = -4
};

#define LIST_END 0
#define LIST_FRONT (-1)

// A new empty list of items of itemSize bytes; returns its handle, or 0 when
// itemSize is not positive or no memory is left.
int LIST_Create(int itemSize);

// Gives the list and its items back. Returns 0 or LIST_ERR_INVALID_HANDLE.
int LIST_Dispose(int list);

// Number of items; 0 for a handle that is no list.
int LIST_NumItems(int list);

// Copies the item at position into itemDest (output, itemSize bytes).
int LIST_GetItem(int list, void *itemDest, int position);

// Inserts a copy of item at position; the items from there move up one.
int LIST_InsertItem(int list, const void *item, int position);

// Overwrites the item at position with a copy of item.
int LIST_ReplaceItem(int list, const void *item, int position);

// Removes the item at position; itemDest (output, may be null) gets it first.
int LIST_RemoveItem(int list, void *itemDest, int position);

// Makes room for items items, so that a list filled up to that many is not
// moved in memory on the way (filling a large list item by item). Changes no
// item. Returns 0, LIST_ERR_INVALID_HANDLE, or LIST_ERR_OUT_OF_MEMORY.
int LIST_Reserve(int list, int items);

#endif
