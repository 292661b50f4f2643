// The splash screen: a "splash.png" in the game directory is shown for five
// frames, about two seconds, before the game starts; without one, or in
// headless mode, nothing is shown.
#pragma once

bool Splash_IsAvailable();
// Draws frame `frame` of the splash into the current frame; a negative
// frame releases the loaded file and its texture.
void Splash_DrawFrame(int frame);
void Runner_ShowSplash();
