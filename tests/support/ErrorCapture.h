// Captures runtime errors for the length of a test instead of ending the
// process: the reports are recorded and Error_Runtime returns to its caller
// as it does while a launched game runs.
#pragma once

#include <string>
#include <vector>

class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<std::string>& Messages() const;
    // The only message reported; fails the test unless exactly one was.
    std::string Only() const;
    void Clear();
    int GameEndRequests() const;

private:
    bool savedGameChanged_;
};
