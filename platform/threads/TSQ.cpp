// First body: the interface only; every call reports failure.
#include "platform/threads/TSQ.h"

int TSQ_New(int, int, unsigned int, int *queue)
{
    if (queue)
        *queue = 0;
    return THREADS_ERR_OUT_OF_MEMORY;
}
int TSQ_Write(int, const void *, int, int) { return THREADS_ERR_INVALID_HANDLE; }
int TSQ_Read(int, void *, int, int, unsigned int) { return THREADS_ERR_INVALID_HANDLE; }
int TSQ_Flush(int, int *itemsFlushed)
{
    if (itemsFlushed)
        *itemsFlushed = 0;
    return THREADS_ERR_INVALID_HANDLE;
}
int TSQ_InstallCallback(int, int, TSQCallbackPtr, void *, int) { return THREADS_ERR_INVALID_HANDLE; }
int TSQ_Discard(int) { return THREADS_ERR_INVALID_HANDLE; }
