#include "core/Thread.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/ThreadPriority.h"

namespace {

void RunThread(Thread* t, int32_t priority) {
    if (priority >= THREAD_PRIORITY_BELOW_NORMAL && priority <= THREAD_PRIORITY_TIME_CRITICAL)
        Platform_SetThreadPriority(priority);
    t->exitCode = t->entry(t);
    t->running.store(0, std::memory_order_release);
}

}  // namespace

Thread* Thread_Init(Thread* t) {
    t->handle = nullptr;
    t->lastError = 0;
    t->stopRequested = 0;
    t->running.store(0, std::memory_order_relaxed);
    t->reserved = 0;
    t->userData = nullptr;
    t->entry = nullptr;
    t->exitCode = 0;
    t->termMutex = Mutex_Construct(new Mutex, "TermMutex");
    return t;
}

bool Thread_Start(Thread* t, int (*entry)(Thread*), void* userData, int32_t priority) {
    t->userData = userData;
    t->entry = entry;
    t->running.store(1, std::memory_order_release);
    try {
        t->handle = new std::thread(RunThread, t, priority);
    } catch (const std::system_error& e) {
        t->lastError = e.code().value();
        t->running.store(0, std::memory_order_release);
        return false;
    }
    return true;
}

uint32_t Thread_Join(Thread* t) {
    if (t->handle && t->handle->joinable()) t->handle->join();
    return uint32_t(t->exitCode);
}

void Thread_RequestStop(Thread* t) {
    MutexGuard hold(t->termMutex);
    t->stopRequested = 1;
}

bool Thread_StopRequested(Thread* t) {
    MutexGuard hold(t->termMutex);
    return t->stopRequested != 0;
}

void Thread_Destroy(Thread* t) {
    if (t->handle) {
        if (t->handle->joinable()) t->handle->join();
        delete t->handle;
        t->handle = nullptr;
    }
    if (t->termMutex) {
        Mutex_Destroy(t->termMutex);
        delete t->termMutex;
        t->termMutex = nullptr;
    }
}

void Thread_Sleep(int32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
