/*
 * Checks which installed family Qt really draws a font with, and returns each departure as a
 * readable line. defaultFontFaults() compares the application font's requested family and size,
 * then hands the same font to twinFaults(), which asks what Qt resolved it to; an empty list means
 * agreement.
 */
#include "testing/support/designfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

namespace corvalde::testing {

QStringList twinFaults(const QFont &font, const QString &twin)
{
    QStringList faults;
    for (bool bold : {false, true}) {
        QFont face(font);
        face.setBold(bold);
        const QString name = QStringLiteral("\"%1\"%2").arg(font.family(), bold ? QStringLiteral(" bold") : QString());
        const QString used = QFontInfo(face).family();
        if (used.compare(twin, Qt::CaseInsensitive) != 0)
            faults.append(QStringLiteral("%1 drawn in \"%2\", not \"%3\"").arg(name, used, twin));
        // QFontInfo names one family for the whole face, but a script that family lacks is drawn
        // from a fallback font, so the raw font of each script is asked as well.
        for (QFontDatabase::WritingSystem system : {QFontDatabase::Latin, QFontDatabase::Cyrillic}) {
            const QString drawn = QRawFont::fromFont(face, system).familyName();
            // Qt names a substituted family in lower case.
            if (drawn.compare(twin, Qt::CaseInsensitive) != 0)
                faults.append(QStringLiteral("%1 draws %2 text in \"%3\", not \"%4\"")
                                  .arg(name, QFontDatabase::writingSystemName(system), drawn, twin));
        }
    }
    return faults;
}

QStringList defaultFontFaults(const QString &family, int pointSize, const QString &twin)
{
    const QFont font = QApplication::font();
    QStringList faults;
    // This compares names as requested, before substitution, so the match is exact; the resolved
    // names in twinFaults() are compared without regard to case.
    if (font.family() != family || font.pointSize() != pointSize)
        faults.append(QStringLiteral("the default font is \"%1\" %2 pt, not \"%3\" %4 pt")
                          .arg(font.family())
                          .arg(font.pointSize())
                          .arg(family)
                          .arg(pointSize));
    return faults + twinFaults(font, twin);
}

} // namespace corvalde::testing
