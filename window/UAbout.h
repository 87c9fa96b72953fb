#pragma once
// The text of the About pages.

#include <QString>
#include <QStringList>

// Paragraphs are separated by two carriage returns, which a message box shows as a gap.
inline const QString AboutSeparator = QStringLiteral("\r\r");
inline const QString AboutContinuation = QStringLiteral("[Hit OK to read more.]");

// Paragraphs 1 to 7.
const QStringList& AboutParagraphs();

// The boxes to show one after another: two on a desktop of at most 850 pixels, else one.
QStringList AboutPages(int DesktopHeight);
