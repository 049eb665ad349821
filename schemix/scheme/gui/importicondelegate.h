#pragma once

#include <QStyledItemDelegate>

namespace cc::gui {

// Copies a picture into the profile's icons folder (which ends with a
// separator), replacing one of the same name all-or-nothing, and gives the
// path to store: from "profiles/" on. Empty when the copy fails or the
// folder lies under no "profiles" folder; a failed copy keeps the old icon.
QString importIconFile(const QString &filePath, const QString &iconsFolder);

// Edits an icon path cell through a file dialog named "FileDialog".
class ImportIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ImportIconDelegate(QObject *parent = nullptr);

    QString iconsFolder() const { return m_iconsFolder; }
    void setIconsFolder(const QString &folder) { m_iconsFolder = folder; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QString m_iconsFolder;
};

} // namespace cc::gui
