// The main window's files: the encrypted settings file ".cfg" (and reading
// the settings image ".bin"), and the keys backup file ".dat".
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "celvaro/configfile.h"
#include "celvaro/filekey.h"
#include "celvaro/keysbackupfile.h"
#include "celvaro/tmainform.h"
#include "common/core/savefile.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"

using namespace corvalde;

namespace {

QString withSuffix(const QString &path, const QString &suffix)
{
    // "settings" becomes "settings.cfg", while "settings.bak" stays as typed. Whatever follows the
    // last dot counts as a suffix, so "site.v2" gets nothing added either.
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

} // namespace

QByteArray TMainForm::FileKeyOrMessage()
{
    const QByteArray key = celvaro::FileKey::fromIni(IniFileName());
    // An empty result means the user has already been told, so callers simply return without a
    // message of their own.
    if (key.isEmpty())
        vcl::showMessage(celvaro::FileKey::kBadKeyMessage, this);
    return key;
}

void TMainForm::MainMenuSaveFileClick()
{
    const QByteArray key = FileKeyOrMessage();
    // The key is tested first, so a bad one stops the command before the window is encoded.
    // EncodeWindow has to succeed before the file dialog opens, because the record written below
    // is the one it refreshes.
    if (key.isEmpty() || !EncodeWindow())
        return;
    QString path = Dialogs::instance().saveFileName(this, QStringLiteral("Сохранение файла настроек"),
                                                    QDir::current().filePath(QStringLiteral("settings.cfg")),
                                                    vcl::qtFileFilter(celvaro::ConfigFile::kSaveFilter));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("cfg"));
    if (celvaro::SaveConfigFile(path, DeviceConfig, DeviceIdent, key) == celvaro::ConfigFile::Done)
        Memo(QStringLiteral("Файл настроек сохранен успешно"));
    else
        Memo(QStringLiteral("Ошибка! Файл настроек не сохранен"));
}

void TMainForm::MainMenuOpenFileClick()
{
    QString path = Dialogs::instance().openFileName(this, QStringLiteral("Открыть файл настроек"),
                                                    QDir::current().filePath(QStringLiteral("default")),
                                                    vcl::qtFileFilter(celvaro::ConfigFile::kOpenFilter));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("cfg"));
    // Lower-cased so that "PANEL.BIN" takes the same branch as "panel.bin". A name typed without a
    // suffix has already become ".cfg" above.
    const QString suffix = QFileInfo(path).suffix().toLower();

    // The file is parsed into fresh values; the window's record and
    // identification change only once the whole file has been taken.
    QByteArray record;
    sentrel::ClearDeviceConfig(record, layout());
    // Starts from the current identification, so anything the loader leaves untouched keeps its
    // present value.
    sentrel::DeviceIdent ident = DeviceIdent;
    if (suffix == QLatin1String("bin")) {
        QByteArray image;
        QString error;
        if (!sentrel::SettingsImageFile::load(path, &image, &ident, &error)) {
            vcl::messageBox(error, kErrorTitle, Dialogs::Icon::Critical, this);
            return;
        }
        // The image covers more than the settings, so just the part described by layout() is taken
        // into the record. This branch needs no key.
        sentrel::CopyConfigFromImage(record, image, layout());
        Memo(QStringLiteral("Файл .bin загружен успешно"));
    } else if (suffix == QLatin1String("cfg")) {
        const QByteArray key = FileKeyOrMessage();
        if (key.isEmpty())
            return;
        const int result = celvaro::LoadConfigFile(path, &record, &ident, key);
        // The numeric result is shown as the code in the message, and the return leaves the
        // window's own record as it was.
        if (result != celvaro::ConfigFile::Done) {
            vcl::showMessage(QStringLiteral("Ошибка загрузки .cfg (код: %1)").arg(result), this);
            return;
        }
        Memo(QStringLiteral("Зашифрованный файл .cfg загружен успешно"));
    } else {
        vcl::showMessage(QStringLiteral("Файл не загружен: неизвестный тип файла"), this);
        return;
    }
    DeviceConfig = record;
    DeviceIdent = ident;
    ShowOpenedRecord();
}

void TMainForm::ShowOpenedRecord()
{
    // Applied before decoding for the same reason as after a device read: it zeroes network fields
    // that the decoding may fill.
    ApplyModelLayout();
    // DecodeCommonRecord works on a device image, so the record is placed into a new one and takes
    // the same path as data read from a device.
    QByteArray image = sentrel::NewDeviceImage();
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    DecodeCommonRecord(image);
    DecodeLoopsToForm();
    Keys->FillKeysGrid();
    ShowDeviceModel();
    Modes->ShowPanelMode();
    repaint();
}

void TMainForm::MenuExportKeysClick()
{
    const QByteArray key = FileKeyOrMessage();
    if (key.isEmpty())
        return;
    QString path = Dialogs::instance().saveFileName(this, QStringLiteral("Сохранение ключей ГЗ и Монтер"),
                                                    QDir::current().filePath(QStringLiteral("keys_backup.dat")),
                                                    vcl::qtFileFilter(celvaro::KeysBackupFile::kFilter));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("dat"));
    // Encodes the record as it stands; unlike saving settings, this does not call EncodeWindow
    // first.
    const QByteArray file = celvaro::KeysBackupFile::encode(DeviceConfig, key);
    // An empty result counts as a failed encoding. The short circuit then skips the save, so an
    // existing backup is not replaced by an empty file.
    if (file.isEmpty() || !SaveFile::save(path, file)) {
        vcl::showMessage(QStringLiteral("Ошибка записи файла."), this);
        return;
    }
    vcl::showMessage(QStringLiteral("Экспорт ключей ГЗ и Монтер завершен успешно."), this);
}

void TMainForm::MenuImportKeysClick()
{
    const QMessageBox::StandardButton answer = Dialogs::instance().message(
        this, Dialogs::Icon::Question, QStringLiteral("Подтвердите"),
        QStringLiteral("Текущие ключи ГЗ и Монтер будут перезаписаны данными из файла. Продолжить?"),
        QMessageBox::Yes | QMessageBox::No);
    // Asked before the key or a file is looked at; any answer but Yes, closing the box included,
    // ends the import with the keys unchanged.
    if (answer != QMessageBox::Yes)
        return;
    const QByteArray key = FileKeyOrMessage();
    if (key.isEmpty())
        return;
    const QString path = Dialogs::instance().openFileName(this, QStringLiteral("Загрузка ключей ГЗ и Монт"),
                                                          QDir::currentPath(),
                                                          vcl::qtFileFilter(celvaro::KeysBackupFile::kFilter));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        vcl::showMessage(QStringLiteral("Ошибка: ") + file.errorString(), this);
        return;
    }
    const QByteArray bytes = file.readAll();
    QByteArray block;
    QString error;
    // readAll has no failure result of its own and may return part of the data, so the file's
    // error state is checked before the bytes are decoded.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
    } else if (celvaro::KeysBackupFile::decode(bytes, key, &block, &error)) {
        // Overwrites the key block in place. The block has to be exactly kBlockSize bytes, because
        // replace() with another length would shift everything behind it in the record.
        DeviceConfig.replace(celvaro::KeysBackupFile::kFirst, celvaro::KeysBackupFile::kBlockSize, block);
        vcl::showMessage(QStringLiteral("Импорт ключей ГЗ и Монтер выполнен успешно."), this);
        Keys->FillKeysGrid();
        return;
    }
    // Reached by a read error and by a failed decode alike, each with its text in error;
    // DeviceConfig has not been changed in either case.
    vcl::showMessage(QStringLiteral("Ошибка: ") + error, this);
}
