#pragma once
// What the window remembers between runs: its place and size, the display options and the
// marks shown, whether the computer thinks on the player's time, and the folder of the last
// game file.

class TFormLink;
class QSettings;

// Applies what Settings hold; what they lack keeps the window's defaults.
void RestoreSettings(TFormLink& Form, QSettings& Settings);
void StoreSettings(TFormLink& Form, QSettings& Settings);
