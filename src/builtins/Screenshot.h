// Saving the window's image as a PNG file in the save area.
#pragma once

// False when the name is empty (reported) or the image could not be read
// back or written.
bool Run_SaveScreenshot(const char* fileName);
