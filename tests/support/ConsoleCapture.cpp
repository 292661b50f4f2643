#include "support/ConsoleCapture.h"

#include <cstdio>

#include "core/Console.h"
#include "core/DebugLog.h"

namespace {

class Recorder final : public tagIConsole {
public:
    std::string text;
    void Output(const char* format, ...) override {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

Recorder s_Debug, s_Output;

}  // namespace

ConsoleCapture::ConsoleCapture()
    : savedDebug_(g_DebugConsole), savedOutput_(g_OutputConsole), savedDebugLog_(g_DebugLogConsole) {
    Clear();
    g_DebugConsole = &s_Debug;
    g_OutputConsole = &s_Output;
    g_DebugLogConsole = &s_Debug;
}

ConsoleCapture::~ConsoleCapture() {
    g_DebugConsole = savedDebug_;
    g_OutputConsole = savedOutput_;
    g_DebugLogConsole = savedDebugLog_;
}

const std::string& ConsoleCapture::Debug() const {
    return s_Debug.text;
}
const std::string& ConsoleCapture::Output() const {
    return s_Output.text;
}

void ConsoleCapture::Clear() {
    s_Debug.text.clear();
    s_Output.text.clear();
}
