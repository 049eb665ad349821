/*
 * Lets the user pick a picture for a cell and stores its path within the profile. createEditor
 * puts a named file dialog into a container widget, and setModelData looks that dialog up in the
 * container again. importIconFile then copies the chosen file into the icons folder through
 * copyWhole and returns the path for the model; an empty path leaves the cell as it was.
 */
#include "schemix/scheme/gui/importicondelegate.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "common/core/savefile.h"
#include "schemix/scheme/gui/delegateeditors.h"

Q_LOGGING_CATEGORY(lcImportIconDelegate, "ImportIconDelegate")

namespace cc::gui {

namespace {
const QString kFileDialogName = QStringLiteral("FileDialog");

bool copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qCDebug(lcImportIconDelegate) << "Cannot read" << source << in.errorString();
        return false;
    }
    QString error;
    if (!corvalde::SaveFile::save(target, in.readAll(), &error)) {
        qCDebug(lcImportIconDelegate) << "Cannot write" << target << error;
        return false;
    }
    return true;
}
} // namespace

QString importIconFile(const QString &filePath, const QString &iconsFolder)
{
    // Without this check an empty folder would become "/" below and the copy would go to the root
    // of the file system.
    if (iconsFolder.isEmpty())
        return QString();
    const QFileInfo source(filePath);
    QString folder = iconsFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QFileInfo target(folder + source.fileName());
    // A picture picked from the icons folder itself needs no copy. The exists() test matters
    // because canonicalFilePath() is empty for a missing file, so two missing ones would compare
    // equal.
    const bool alreadyThere = target.exists() && source.canonicalFilePath() == target.canonicalFilePath();
    if (!alreadyThere) {
        // a new profile has no icons folder yet
        if (!QDir().mkpath(folder) || !copyWhole(source.absoluteFilePath(), target.absoluteFilePath()))
            return QString();
    }
    // For example, "/srv/profiles/demo/icons/a.png" is stored as "profiles/demo/icons/a.png".
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("profiles/.*")).match(target.absoluteFilePath());
    return match.hasMatch() ? match.captured(0) : QString();
}

ImportIconDelegate::ImportIconDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *ImportIconDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    QWidget *container = delegate_editors::makeDialogContainer(parent);
    auto *dialog = new QFileDialog(container, QString(), m_iconsFolder);
    // A native dialog would be a window of its own; Qt's own dialog is a widget that can live in
    // the container.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    delegate_editors::runDialog(dialog, kFileDialogName);
    return container;
}

void ImportIconDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *dialog = delegate_editors::acceptedDialog<QFileDialog>(editor, kFileDialogName);
    if (!dialog || dialog->selectedFiles().isEmpty())
        return;
    const QString stored = importIconFile(dialog->selectedFiles().first(), m_iconsFolder);
    if (!stored.isEmpty())
        model->setData(index, stored, Qt::EditRole);
}

} // namespace cc::gui
