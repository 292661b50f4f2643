#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/ErrorReport.h"

namespace {
std::vector<std::string> s_Messages;
int s_GameEnds = 0;

void Record(const char* message, bool) { s_Messages.emplace_back(message); }
void CountGameEnd() { ++s_GameEnds; }
}  // namespace

ErrorCapture::ErrorCapture() : savedGameChanged_(g_RunGameChanged) {
    s_Messages.clear();
    s_GameEnds = 0;
    const ErrorHooks hooks = {Record, CountGameEnd, nullptr};
    Error_SetHooks(&hooks);
    g_RunGameChanged = true;
}

ErrorCapture::~ErrorCapture() {
    Error_SetHooks(nullptr);
    g_RunGameChanged = savedGameChanged_;
}

const std::vector<std::string>& ErrorCapture::Messages() const { return s_Messages; }

std::string ErrorCapture::Only() const {
    EXPECT_EQ(s_Messages.size(), 1u);
    return s_Messages.empty() ? std::string() : s_Messages.back();
}

void ErrorCapture::Clear() { s_Messages.clear(); }
int ErrorCapture::GameEndRequests() const { return s_GameEnds; }
