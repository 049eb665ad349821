#pragma once

#include <QStringList>

class QFont;

namespace corvalde::testing {

// What keeps font from being drawn in twin, the installed family of its
// design family's metrics: the family Qt uses for it, for Latin and for
// Cyrillic text, in its regular and bold faces. Empty when twin draws it all.
QStringList twinFaults(const QFont &font, const QString &twin);

// The application's default font against the design's: its family and point
// size as asked for, and twinFaults. Empty when they agree.
QStringList defaultFontFaults(const QString &family, int pointSize, const QString &twin);

} // namespace corvalde::testing
