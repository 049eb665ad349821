#pragma once

#include <QFont>
#include <QString>

namespace corvalde {

// Debian's fonts-wine keeps its twins of Tahoma and "MS Sans Serif" here, off
// the font path.
constexpr char kWineFontsFolder[] = "/usr/share/wine/fonts";

// The Windows dialog font, which a form without a font of its own gets.
QFont windowsDialogFont();

// Makes the Windows families the forms ask for ("MS Shell Dlg 2", Tahoma,
// "MS Sans Serif", Calibri, Arial) resolve to installed fonts of the same
// metrics: loads the twins that lie off the font path, where they are and no
// font of their family is installed, and names the twin for each family the
// system lacks. Where the Windows fonts exist it changes nothing they show.
// Once per process, after the application object exists.
void installDesignFonts();

// installDesignFonts(), then font becomes the application's default: what the
// program's forms were drawn with.
void setDesignFont(const QFont &font);

} // namespace corvalde
