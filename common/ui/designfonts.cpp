#include "common/ui/designfonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesignFonts, "DesignFonts")

namespace corvalde {

namespace {

struct LooseFont
{
    const char *family;
    const char *file;
};

// The twins that fonts-wine leaves off the font path, with the family each
// one carries.
constexpr LooseFont kLooseFonts[] = {
    {"Tahoma", "tahoma.ttf"},
    {"Tahoma", "tahomabd.ttf"},
    {"MS Sans Serif", "ms_sans_serif.ttf"},
};

struct Twin
{
    const char *design;
    const char *twin;
};

// A family the forms ask for and the installed family of the same metrics.
// Windows itself draws "MS Shell Dlg 2" (and its older name) in Tahoma.
constexpr Twin kTwins[] = {
    {"MS Shell Dlg 2", "Tahoma"},
    {"MS Shell Dlg", "Tahoma"},
    {"Calibri", "Carlito"},
    {"Arial", "Liberation Sans"},
};

bool g_fontsInstalled = false;

} // namespace

QFont windowsDialogFont()
{
    return QFont(QStringLiteral("MS Shell Dlg 2"), 8);
}

void installDesignFonts()
{
    if (g_fontsInstalled)
        return;
    g_fontsInstalled = true;
    // A real font of the family wins over its twin.
    const QStringList installed = QFontDatabase().families();
    const QDir loose(QString::fromLatin1(kWineFontsFolder));
    for (const LooseFont &font : kLooseFonts) {
        const QString path = loose.filePath(QString::fromLatin1(font.file));
        if (installed.contains(QString::fromLatin1(font.family), Qt::CaseInsensitive) || !QFileInfo::exists(path))
            continue;
        if (QFontDatabase::addApplicationFont(path) < 0)
            qCWarning(lcDesignFonts) << "cannot load" << path;
    }
    const QStringList families = QFontDatabase().families();
    for (const Twin &t : kTwins) {
        const QString design = QString::fromLatin1(t.design);
        if (!families.contains(design, Qt::CaseInsensitive))
            QFont::insertSubstitution(design, QString::fromLatin1(t.twin));
    }
}

void setDesignFont(const QFont &font)
{
    installDesignFonts();
    QApplication::setFont(font);
}

} // namespace corvalde
