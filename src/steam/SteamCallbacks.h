// The objects through which the Steam client library reports events
// (callbacks) and the results of asynchronous calls (call results). The
// library calls their three virtual operations by position, so their order
// is fixed: DispatchResult, Dispatch, GetEventSize; no other virtual
// operation (not even a destructor) may come before or between them.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "steam/SteamApi.h"

class CCallbackBase {
public:
    explicit CCallbackBase(int32_t id) : callbackId(id) {}
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;

    virtual void DispatchResult(void* data, bool ioFailure, uint64_t call) = 0;
    virtual void Dispatch(void* data) = 0;
    virtual int32_t GetEventSize() = 0;

    uint8_t flags = 0;  // maintained by the library: bit 0 registered
    int32_t callbackId;

protected:
    ~CCallbackBase() = default;
};

template <int32_t Size>
class CCallbackImpl : public CCallbackBase {
public:
    explicit CCallbackImpl(int32_t id) : CCallbackBase(id) {}
    ~CCallbackImpl() {
        if ((flags & 1) && g_SteamApi.UnregisterCallback) g_SteamApi.UnregisterCallback(this);
    }
    int32_t GetEventSize() override { return Size; }
};

// Event is described by its id and size: struct { static constexpr int32_t
// ID, SIZE; ... }.
template <class Handler, class Event, bool GameServer = false>
class CCallback final : public CCallbackImpl<Event::SIZE> {
public:
    using Routine = void (Handler::*)(Event*);
    CCallback(Handler* h, Routine r) : CCallbackImpl<Event::SIZE>(Event::ID) {
        if (h && r) {
            handler = h;
            routine = r;
            if (g_SteamApi.RegisterCallback) g_SteamApi.RegisterCallback(this, Event::ID);
        }
    }
    void DispatchResult(void* data, bool, uint64_t) override { Dispatch(data); }
    void Dispatch(void* data) override {
        if (handler && routine) (handler->*routine)(static_cast<Event*>(data));
    }

    Handler* handler = nullptr;
    Routine routine = nullptr;
};

template <class Handler, class Result>
class CCallResult final : public CCallbackBase {
public:
    using Routine = void (Handler::*)(Result*, bool);
    CCallResult() : CCallbackBase(Result::ID) {}
    ~CCallResult() { Release(); }

    void Set(uint64_t handle, Handler* h, Routine r) {
        if (call && g_SteamApi.UnregisterCallResult) g_SteamApi.UnregisterCallResult(this, call);
        call = handle;
        handler = h;
        routine = r;
        if (handle && g_SteamApi.RegisterCallResult) g_SteamApi.RegisterCallResult(this, handle);
    }
    // Unregisters a handle still waiting.
    void Release() {
        if (call && g_SteamApi.UnregisterCallResult) g_SteamApi.UnregisterCallResult(this, call);
        call = 0;
    }
    void DispatchResult(void* data, bool ioFailure, uint64_t handle) override {
        if (handle != call) return;
        call = 0;
        if (handler && routine) (handler->*routine)(static_cast<Result*>(data), ioFailure);
    }
    void Dispatch(void* data) override {
        call = 0;
        if (handler && routine) (handler->*routine)(static_cast<Result*>(data), false);
    }
    int32_t GetEventSize() override { return Result::SIZE; }

    uint64_t call = 0;
    Handler* handler = nullptr;
    Routine routine = nullptr;
};

// The handlers of calls still waiting for their answer. A handler owns
// itself and goes when its answer has been handled; those still waiting when
// Steam shuts down get no answer, so the shut-down releases them.
template <class T>
class CInFlight {
public:
    static T* Add(T* t) {
        Live().insert(t);
        return t;
    }
    static void Finish(T* t) {
        Live().erase(t);
        delete t;
    }
    static void ReleaseAll() {
        std::unordered_set<T*> all;
        all.swap(Live());
        for (T* t : all) delete t;
    }

private:
    static std::unordered_set<T*>& Live() {
        static std::unordered_set<T*> live;
        return live;
    }
};
