// Collects what the debug and output consoles print for the length of a
// test, so that warnings can be checked word for word; the debug log's lines
// join the debug console's.
#pragma once

#include <string>

class tagIConsole;

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& Debug() const;
    const std::string& Output() const;
    void Clear();

private:
    tagIConsole* savedDebug_;
    tagIConsole* savedOutput_;
    tagIConsole* savedDebugLog_;
};
