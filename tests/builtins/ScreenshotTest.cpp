#include "builtins/Screenshot.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

// Without a window there is nothing to read back: a clear failure.
TEST(Screenshot, EmptyNamesAndNoWindowFail) {
    ErrorCapture errors;
    EXPECT_FALSE(Run_SaveScreenshot(""));
    EXPECT_NE(errors.Only().find("Trying to save screen to empty image file name."), std::string::npos);
    EXPECT_FALSE(Run_SaveScreenshot("shot.png"));
}
