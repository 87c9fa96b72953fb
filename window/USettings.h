#pragma once
// What the window remembers between runs: its place and size, the display options and the
// marks shown, and the folder of the last game file.

class TMainForm;
class QSettings;

// Applies what Settings hold; what they lack keeps the window's defaults.
void RestoreSettings(TMainForm& Form, QSettings& Settings);
void StoreSettings(TMainForm& Form, QSettings& Settings);
