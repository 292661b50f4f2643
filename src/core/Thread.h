// A thread with a cooperative stop request.
//
// Stopping a thread: Thread_RequestStop (sets stopRequested under
// termMutex), Thread_Join, then Thread_Destroy, after which the owner
// deletes the Thread. The entry function checks the request once per pass
// of its work (Thread_StopRequested) and returns when it is set.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/Mutex.h"

struct Thread {
    std::thread* handle;  // null until started
    int32_t lastError;    // the system's error code when starting failed
    uint8_t stopRequested;
    std::atomic<uint8_t> running;  // from Thread_Start until the entry function returns
    uint8_t reserved;
    void* userData;
    int (*entry)(Thread* self);
    Mutex* termMutex;  // "TermMutex", guards stopRequested
    int32_t exitCode;  // the entry function's result once it returned
};

enum ThreadPriority : int32_t {
    THREAD_PRIORITY_BELOW_NORMAL = 0,
    THREAD_PRIORITY_NORMAL = 1,
    THREAD_PRIORITY_TIME_CRITICAL = 2,
};

Thread* Thread_Init(Thread* t);
// Any priority other than 0-2 leaves the thread's priority as it is. On
// failure: false, running clear, lastError set.
bool Thread_Start(Thread* t, int (*entry)(Thread*), void* userData, int32_t priority);
// Waits until the thread has ended; returns its exit code (0 for a thread
// never started). Later calls return at once.
uint32_t Thread_Join(Thread* t);
void Thread_RequestStop(Thread* t);
bool Thread_StopRequested(Thread* t);
// Frees termMutex and the system thread object (after Thread_Join).
void Thread_Destroy(Thread* t);
void Thread_Sleep(int32_t milliseconds);
