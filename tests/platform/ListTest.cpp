/*
 * Checks a list that is reached through an integer handle and stores fixed-size items by value.
 * The tests share three helpers: one builds an item from a number, one reads a whole list back as
 * numbers, and one makes the list 10, 20, 30 that the position tests start from. Positions count
 * from 1, with 0 for the last item and -1 for the first, and a refused call must leave both the
 * list and the caller's item as they were. The last test appends on one thread while another
 * reads.
 */
#include "platform/lists/List.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string.h>
#include <thread>
#include <vector>

namespace {

// The tag is derived from the number, so a copy that moved only part of an item shows up as a tag
// that does not match.
struct Item {
    int number;
    char tag[12];
};

Item make(int n)
{
    Item it;
    // Clears the tag's tail and any padding too, so every byte the list copies has a defined
    // value.
    memset(&it, 0, sizeof it);
    it.number = n;
    snprintf(it.tag, sizeof it.tag, "item%d", n);
    return it;
}

// Reads the list front to back. Each read starts from an item numbered -1, so a get that fails
// without writing leaves -1 in the result as well as a failed expectation.
std::vector<int> numbers(int list)
{
    std::vector<int> out;
    for (int i = 1; i <= LIST_NumItems(list); i++) {
        Item it = make(-1);
        EXPECT_EQ(LIST_OK, LIST_GetItem(list, &it, i));
        out.push_back(it.number);
    }
    return out;
}

// A list holding 10, 20, 30.
int threeItems()
{
    int list = LIST_Create(sizeof(Item));
    for (int n : {10, 20, 30}) {
        Item it = make(n);
        EXPECT_EQ(LIST_OK, LIST_InsertItem(list, &it, LIST_END));
    }
    return list;
}

} // namespace

TEST(ListTest, GetItemPositions)
{
    struct Case {
        int position;
        int status;
        int number;  // -1: destination untouched
    } cases[] = {
        {1, LIST_OK, 10},  {2, LIST_OK, 20},  {3, LIST_OK, 30},
        {0, LIST_OK, 30},  // the last item
        {-1, LIST_OK, 10}, // the first item
        {4, LIST_ERR_POSITION, -1}, {-2, LIST_ERR_POSITION, -1}, {100, LIST_ERR_POSITION, -1},
    };
    int list = threeItems();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // A fresh -1 for each case: a refused get that still wrote to its destination would change
        // it.
        Item it = make(-1);
        EXPECT_EQ(c.status, LIST_GetItem(list, &it, c.position));
        EXPECT_EQ(c.number, it.number);
        if (c.status == LIST_OK) {
            char tag[12];
            snprintf(tag, sizeof tag, "item%d", c.number);
            EXPECT_STREQ(tag, it.tag);
        }
    }
    LIST_Dispose(list);
}

TEST(ListTest, InsertReplaceRemovePositions)
{
    struct Case {
        const char *op;
        int position;
        int status;
        std::vector<int> after;
    } cases[] = {
        {"insert", 0, LIST_OK, {10, 20, 30, 99}},
        {"insert", -1, LIST_OK, {99, 10, 20, 30}},
        {"insert", 1, LIST_OK, {99, 10, 20, 30}},
        {"insert", 2, LIST_OK, {10, 99, 20, 30}},
        {"insert", 4, LIST_OK, {10, 20, 30, 99}},  // n + 1: the end
        {"insert", 5, LIST_ERR_POSITION, {10, 20, 30}},
        {"insert", -2, LIST_ERR_POSITION, {10, 20, 30}},
        {"replace", 2, LIST_OK, {10, 99, 30}},
        {"replace", 0, LIST_OK, {10, 20, 99}},
        {"replace", -1, LIST_OK, {99, 20, 30}},
        {"replace", 4, LIST_ERR_POSITION, {10, 20, 30}},
        {"remove", 2, LIST_OK, {10, 30}},
        {"remove", 0, LIST_OK, {10, 20}},
        {"remove", -1, LIST_OK, {20, 30}},
        {"remove", 4, LIST_ERR_POSITION, {10, 20, 30}},
        {"remove", -5, LIST_ERR_POSITION, {10, 20, 30}},
    };
    // Each case gets its own list, because a successful operation changes the items the next case
    // would count on.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.position));
        int list = threeItems();
        // Insert and replace store the 99. Remove uses the same item as its destination, so there
        // the 99 is only a starting value.
        Item it = make(99);
        int status;
        // Whatever is neither "insert" nor "replace" runs as a remove, so a misspelt operation in
        // the table is not reported as such.
        if (strcmp(c.op, "insert") == 0)
            status = LIST_InsertItem(list, &it, c.position);
        else if (strcmp(c.op, "replace") == 0)
            status = LIST_ReplaceItem(list, &it, c.position);
        else
            status = LIST_RemoveItem(list, &it, c.position);
        EXPECT_EQ(c.status, status);
        // For refused positions the expected list is the untouched 10, 20, 30.
        EXPECT_EQ(c.after, numbers(list));
        LIST_Dispose(list);
    }
}

TEST(ListTest, RemoveHandsTheItemOutAndEmptyListHasNoEnds)
{
    int list = threeItems();
    Item out = make(-1);
    // Taking position 2 hands out 20 and leaves 10, 30. The two removals at position 0 then take
    // 30 and 10; their null destination means the item is dropped.
    EXPECT_EQ(LIST_OK, LIST_RemoveItem(list, &out, 2));
    EXPECT_EQ(20, out.number);
    EXPECT_EQ(LIST_OK, LIST_RemoveItem(list, nullptr, 0));
    EXPECT_EQ(LIST_OK, LIST_RemoveItem(list, nullptr, 0));
    EXPECT_EQ(0, LIST_NumItems(list));
    out = make(-1);
    // With no items, 0 and -1 have nothing to name and 1 lies past the end, so all three are
    // refused. The -1 still in the item afterwards shows that no refused call wrote to it.
    for (int position : {0, -1, 1}) {
        EXPECT_EQ(LIST_ERR_POSITION, LIST_GetItem(list, &out, position));
        EXPECT_EQ(LIST_ERR_POSITION, LIST_ReplaceItem(list, &out, position));
        EXPECT_EQ(LIST_ERR_POSITION, LIST_RemoveItem(list, &out, position));
    }
    EXPECT_EQ(-1, out.number);
    Item first = make(5);
    EXPECT_EQ(LIST_OK, LIST_InsertItem(list, &first, 1));  // 1 = n + 1 on an empty list
    EXPECT_EQ((std::vector<int>{5}), numbers(list));
    LIST_Dispose(list);
}

TEST(ListTest, ItemsAreCopiesAndDisposedHandlesFail)
{
    int list = LIST_Create(sizeof(Item));
    // Create reports failure as 0, so a usable handle is positive.
    ASSERT_GT(list, 0);
    Item it = make(1);
    ASSERT_EQ(LIST_OK, LIST_InsertItem(list, &it, LIST_END));
    it.number = 2;  // the caller's copy changes, the list's does not
    Item back = make(0);
    LIST_GetItem(list, &back, 1);
    EXPECT_EQ(1, back.number);

    EXPECT_EQ(LIST_OK, LIST_Dispose(list));
    // The count of a disposed list is 0, not an error code, so the count alone does not tell a
    // disposed list from an empty one.
    EXPECT_EQ(0, LIST_NumItems(list));
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_GetItem(list, &back, 1));
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_InsertItem(list, &it, LIST_END));
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_ReplaceItem(list, &it, 1));
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_RemoveItem(list, nullptr, 1));
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_Dispose(list));
    EXPECT_NE(list, LIST_Create(sizeof(Item)));  // handles are not reused

    EXPECT_EQ(0, LIST_Create(0));
    EXPECT_EQ(0, LIST_Create(-4));
    int other = LIST_Create(sizeof(Item));
    EXPECT_EQ(LIST_ERR_INVALID_ARGUMENT, LIST_InsertItem(other, nullptr, LIST_END));
    EXPECT_EQ(LIST_ERR_INVALID_ARGUMENT, LIST_GetItem(other, nullptr, 1));
    LIST_Dispose(other);
}

TEST(ListTest, ReserveChangesNoItem)
{
    int list = threeItems();
    // Reserving fewer places than there are items is accepted too and must not cut the list short.
    EXPECT_EQ(LIST_OK, LIST_Reserve(list, 5000));
    EXPECT_EQ(LIST_OK, LIST_Reserve(list, 0));
    EXPECT_EQ((std::vector<int>{10, 20, 30}), numbers(list));
    Item it = make(40);
    EXPECT_EQ(LIST_OK, LIST_InsertItem(list, &it, LIST_END));
    EXPECT_EQ((std::vector<int>{10, 20, 30, 40}), numbers(list));
    LIST_Dispose(list);
    EXPECT_EQ(LIST_ERR_INVALID_HANDLE, LIST_Reserve(list, 10));
}

TEST(ListTest, LargeItemsGrowAndReadBackWhileAnotherThreadReads)
{
    // The survey's test list: items of a few kilobytes, read by a job thread
    // while the main thread appends.
    const int size = 2839;
    // Each item is one byte value repeated 2839 times, so a read that mixed two items, or caught
    // one half copied, has bytes that differ from its first.
    int list = LIST_Create(size);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::thread reader([&] {
        std::vector<unsigned char> item(size);
        while (!stop) {
            // The count may be out of date by the time of the get. Position n stays valid all the
            // same, since the other thread only appends.
            int n = LIST_NumItems(list);
            if (n > 0 && LIST_GetItem(list, item.data(), n) == LIST_OK) {
                for (int i = 1; i < size; i++)
                    if (item[i] != item[0])
                        badReads++;
            }
        }
    });
    std::vector<unsigned char> item(size);
    for (int n = 0; n < 300; n++) {
        memset(item.data(), n & 0xFF, size);
        ASSERT_EQ(LIST_OK, LIST_InsertItem(list, item.data(), LIST_END));
    }
    // Must come before the join, as the reader leaves its loop only on this flag.
    stop = true;
    reader.join();
    EXPECT_EQ(0, badReads.load());
    EXPECT_EQ(300, LIST_NumItems(list));
    // Position 257 holds the item written at n = 256, because positions start at 1. Its fill byte
    // is 256 & 0xFF = 0.
    ASSERT_EQ(LIST_OK, LIST_GetItem(list, item.data(), 257));
    EXPECT_EQ(256 & 0xFF, item[0]);
    EXPECT_EQ(256 & 0xFF, item[size - 1]);
    LIST_Dispose(list);
}
