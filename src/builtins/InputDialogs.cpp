#include "builtins/InputDialogs.h"

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/DsMap.h"
#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "net/AsyncRequest.h"
#include "platform/DialogProvider.h"

namespace {
enum DialogType : uint32_t { DIALOG_INPUT = 0, DIALOG_QUESTION = 1, DIALOG_MESSAGE = 2, DIALOG_LOGIN = 3 };
constexpr size_t ANSWER_BYTES = 8194;

struct DIALOG_REQ_CONTEXT;
std::vector<DIALOG_REQ_CONTEXT*> g_Queue;  // oldest first
std::thread g_Open;

std::string Cut(const char* text) {
    std::string s = text ? text : "";
    if (s.size() > ANSWER_BYTES - 1) s.resize(ANSWER_BYTES - 1);
    return s;
}

int32_t Complete(HTTP_REQ_CONTEXT* request, void*, int32_t* map);

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(uint32_t type, const char* caption, const char* prompt, const char* initial)
        : HTTP_REQ_CONTEXT(nullptr, 0, Complete, nullptr, nullptr, false), type(type),
          caption(caption ? caption : ""), prompt(prompt ? prompt : ""), initial(initial ? initial : "") {}
    uint32_t type;
    std::string caption, prompt, initial;  // for a login: the user and password defaults
};

void ShowNext();

// The answer's text: the first `received` bytes of the data.
std::string AnswerText(const HTTP_REQ_CONTEXT* r) {
    const int32_t n = r->received.load();
    if (!r->data || n <= 0) return "";
    std::string s(reinterpret_cast<const char*>(r->data), static_cast<size_t>(n));
    const size_t zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    return s;
}

int32_t Complete(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    auto* r = static_cast<DIALOG_REQ_CONTEXT*>(request);
    const double id = r->id, status = r->httpStatus;
    if (r->type == DIALOG_MESSAGE) {
        const DsNamedValue entries[] = {{"id", id, nullptr}, {"status", status, nullptr}};
        *map = DS_MapCreateWithEntries(2, entries);
    } else if (r->type == DIALOG_LOGIN) {
        const std::string user = AnswerText(r);
        std::string password;
        const int32_t n = r->received.load();
        if (r->data && n < r->capacity) {
            const char* rest = reinterpret_cast<const char*>(r->data) + n + 1;
            const char* end = reinterpret_cast<const char*>(r->data) + r->capacity;
            if (rest < end) password.assign(rest, strnlen(rest, static_cast<size_t>(end - rest)));
        }
        const DsNamedValue entries[] = {{"id", id, nullptr},
                                        {"username", 0, user.c_str()},
                                        {"password", 0, password.c_str()},
                                        {"status", status, nullptr}};
        *map = DS_MapCreateWithEntries(4, entries);
    } else {
        const std::string text = AnswerText(r);
        const DsNamedValue entries[] = {{"id", id, nullptr},
                                        {"result", 0, text.c_str()},
                                        {"value", std::strtod(text.c_str(), nullptr), nullptr},
                                        {"status", status, nullptr}};
        *map = DS_MapCreateWithEntries(4, entries);
    }
    // The next waiting dialog opens now.
    if (g_Open.joinable()) g_Open.join();
    for (size_t i = 0; i < g_Queue.size(); ++i)
        if (g_Queue[i] == r) g_Queue.erase(g_Queue.begin() + static_cast<long>(i));
    ShowNext();
    return ASYNC_EVENT_DIALOG;
}

// Runs the oldest waiting dialog on a thread of its own; its answer goes
// into the request list.
void ShowNext() {
    if (g_Queue.empty() || g_Open.joinable()) return;
    DIALOG_REQ_CONTEXT* r = g_Queue.front();
    const int32_t id = r->id;
    const uint32_t type = r->type;
    const std::string caption = r->caption, prompt = r->prompt, initial = Cut(r->initial.c_str());
    g_Open = std::thread([=] {
        const DialogProvider p = g_DialogProvider;
        if (type == DIALOG_INPUT) {
            std::string answer;
            const bool ok = p.input(caption.c_str(), prompt.c_str(), initial.c_str(), &answer);
            Dialog_SetAnswer(id, ok ? 1 : 0, ok ? Cut(answer.c_str()).c_str() : "");
        } else if (type == DIALOG_QUESTION) {
            const bool yes = p.question(caption.c_str(), prompt.c_str());
            Dialog_SetAnswer(id, yes ? 1 : 0, yes ? "1" : "");
        } else if (type == DIALOG_MESSAGE) {
            p.message(caption.c_str(), prompt.c_str());
            Dialog_SetAnswer(id, 1, "OK");
        } else {
            std::string user, password;
            if (p.login(caption.c_str(), caption.c_str(), prompt.c_str(), &user, &password)) {
                const std::string joined = user + "#" + password;
                Dialog_SetLoginAnswer(id, static_cast<int32_t>(user.size()), joined.c_str());
            } else {
                Dialog_SetLoginAnswer(id, 0, "");
            }
        }
    });
}

int32_t Queue(DIALOG_REQ_CONTEXT* r) {
    Graphics_ExitFullscreen();
    g_Queue.push_back(r);
    if (g_Queue.size() == 1) ShowNext();
    return r->id;
}

// Gives the request its answer bytes.
void Store(HTTP_REQ_CONTEXT* r, const char* text, int32_t received) {
    const size_t n = std::strlen(text) + 1;
    if (r->data) Memory_Free(r->data);
    r->data = static_cast<uint8_t*>(MEMORY_ALLOC(static_cast<uint32_t>(n), false));
    std::memcpy(r->data, text, n);
    r->capacity = static_cast<int32_t>(n);
    r->received = received;
}
}  // namespace

const char* Dialog_Caption() {
    return g_WindowState.caption.c_str();
}

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* initial, std::string* answer) {
    Graphics_ExitFullscreen();
    std::string typed;
    if (!g_DialogProvider.input(caption, prompt, Cut(initial).c_str(), &typed)) return false;
    *answer = Cut(typed.c_str());
    return true;
}

bool Dialog_Question(const char* caption, const char* text) {
    Graphics_ExitFullscreen();
    return g_DialogProvider.question(caption, text);
}

void Platform_ShowMessage(const char* text) {
    Graphics_ExitFullscreen();
    g_DialogProvider.message(Dialog_Caption(), text);
}

int32_t Dialog_InputQueryAsync(const char* caption, const char* prompt, const char* initial) {
    return Queue(new DIALOG_REQ_CONTEXT(DIALOG_INPUT, caption, prompt, initial));
}
int32_t Dialog_QuestionAsync(const char* caption, const char* text) {
    return Queue(new DIALOG_REQ_CONTEXT(DIALOG_QUESTION, caption, text, nullptr));
}
int32_t Dialog_MessageAsync(const char* caption, const char* text) {
    return Queue(new DIALOG_REQ_CONTEXT(DIALOG_MESSAGE, caption, text, nullptr));
}
int32_t Dialog_LoginAsync(const char* user, const char* password) {
    return Queue(new DIALOG_REQ_CONTEXT(DIALOG_LOGIN, user, password, nullptr));
}

void Dialog_SetAnswer(int32_t id, int32_t status, const char* text) {
    HttpLockGuard lock;
    HTTP_REQ_CONTEXT* r = Async_FindRequest(id);
    if (!r) return;
    r->httpStatus = status;
    const int32_t n = static_cast<int32_t>(std::strlen(text ? text : ""));
    Store(r, text ? text : "", n + 1);
    r->status = ASYNC_COMPLETE;
}

void Dialog_SetLoginAnswer(int32_t id, int32_t userLength, const char* text) {
    HttpLockGuard lock;
    HTTP_REQ_CONTEXT* r = Async_FindRequest(id);
    if (!r) return;
    Store(r, text ? text : "", userLength);
    r->httpStatus = userLength;
    if (userLength != 0 && userLength < r->capacity) {
        r->data[userLength] = 0;  // the "#" between the two fields
        r->httpStatus = userLength + 1;
    }
    r->status = ASYNC_COMPLETE;
}

void Dialog_Shutdown() {
    // A dialog still open on the desktop is left to end with the process.
    if (g_Open.joinable()) g_Open.detach();
    g_Queue.clear();
}

int32_t Dialog_QueueLength() { return static_cast<int32_t>(g_Queue.size()); }
