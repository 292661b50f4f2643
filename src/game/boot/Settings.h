// "settings.ini": the options, key bindings, audio settings and race tokens
// that outlive a run. Read once at start-up, written by SaveSettings.
#pragma once

class CInstance;

// The settings globals take their defaults, then the values the file holds
// (a missing file, section or key keeps the default).
void Settings_ReadAtStartUp(CInstance* self, CInstance* other);
