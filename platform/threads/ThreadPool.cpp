// First body: the interface only; every call reports failure.
#include "platform/threads/ThreadPool.h"

#include <stdio.h>

int THREADPOOL_Schedule(ThreadFunctionPtr, void *, int *functionId)
{
    if (functionId)
        *functionId = 0;
    return THREADS_ERR_THREAD_START;
}
int THREADPOOL_WaitForCompletion(int, int, int) { return THREADS_ERR_INVALID_HANDLE; }
int THREADPOOL_ReleaseFunctionID(int) { return THREADS_ERR_INVALID_HANDLE; }
int THREADPOOL_SetCurrentThreadPriority(int) { return 0; }
int THREADPOOL_GetCurrentThreadID(void) { return 1; }
int THREADPOOL_GetErrorMessage(int errorCode, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return -1;
    snprintf(buffer, bufferSize, "Error %d", errorCode);
    return 0;
}
