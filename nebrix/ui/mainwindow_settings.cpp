// The settings file, the interface language and the log's date format.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMenu>

#include "common/ui/dialogs.h"
#include "common/ui/qttranslation.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"

Q_DECLARE_LOGGING_CATEGORY(lcNebrixMainWindow)

void MainWindow::readSetting()
{
    // The record is reset first because read() assigns just the fields whose keys it meets; a key
    // absent from the file then leaves the fresh value instead of one from an earlier read.
    settingOfProgram.reset();
    // An unreadable file keeps the fresh record and is written again only at close.
    if (settingOfProgram.read(kSettingFile) == SettingOfProgram::ReadResult::Missing)
        setDefaultSetting();
}

void MainWindow::setDefaultSetting()
{
    settingOfProgram.setDefaults();
    // Written at once, so that the next start finds a file and does not come back here through
    // ReadResult::Missing.
    writeSetting();
}

void MainWindow::writeSetting()
{
    // Silently: a file that cannot be written stays as it was.
    settingOfProgram.write(kSettingFile);
}

// Fills the language menu and returns the path of the current language's translation file. An
// empty result means there is none, which loadLanguage() takes as "not loaded".
QString MainWindow::initLanguages()
{
    for (const LanguageOfList &language : qAsConst(settingOfProgram.allLanguages)) {
        auto *action = new QAction(language.name, ui->menuSelectLanguage);
        action->setCheckable(true);
        action->setChecked(language.code == settingOfProgram.currentLanguage);
        connect(action, &QAction::triggered, this, &MainWindow::sl_clickSelectLanguage);
        ui->menuSelectLanguage->addAction(action);
    }
    const QString folder = programFolder() + QStringLiteral("/Translations");
    if (!QFileInfo(folder).isDir()) {
        qCDebug(lcNebrixMainWindow).noquote() << QStringLiteral("______ Directory : \"") << folder
                                              << QStringLiteral("\" NOT FOUND _________");
        return QString();
    }
    // With currentLanguage "en_EN" this gives <program folder>/Translations/en_EN.qm.
    const QString file = folder + QLatin1Char('/') + settingOfProgram.currentLanguage + QStringLiteral(".qm");
    if (QFileInfo::exists(file))
        return file;
    qCDebug(lcNebrixMainWindow).noquote() << QStringLiteral("______ File : \"") << file
                                          << QStringLiteral("\" NOT FOUND _________");
    return QString();
}

void MainWindow::loadLanguage(const QString &path)
{
    // An empty path skips load(). The translator has to be a member, because installTranslator()
    // keeps the pointer without taking ownership.
    const bool loaded = !path.isEmpty() && translator.load(path);
    // Qt's own dialogs and the calendars speak the window's language: the
    // chosen one, else the built-in Russian. Installed first, so that the
    // program's texts are looked up before Qt's.
    corvalde::setProgramLanguage(loaded ? settingOfProgram.currentLanguage : QStringLiteral("ru"));
    if (loaded) {
        QCoreApplication::installTranslator(&translator);
        // This renews the form's own texts. dateFormatMenu is built outside the form and gets its
        // tr() texts once, so buildDateFormatMenu() has to run after this call for them to be
        // translated.
        ui->retranslateUi(this);
        qCDebug(lcNebrixMainWindow).noquote()
            << QStringLiteral("______ File of language : \"%1\" SUCCESSFULLY LOADED _________").arg(path);
    } else {
        qCDebug(lcNebrixMainWindow).noquote()
            << QStringLiteral("______ File of language : \"%1\" ERROR LOADING _________").arg(path);
    }
}

void MainWindow::sl_clickSelectLanguage(bool state)
{
    // The new state is of no use: the loop below rebuilds every check mark from sender().
    Q_UNUSED(state)
    QString oldName;
    for (const LanguageOfList &language : qAsConst(settingOfProgram.allLanguages)) {
        if (language.code == settingOfProgram.currentLanguage) {
            oldName = language.name;
            break;
        }
    }
    QString newName;
    int oldIndex = -1;
    const QList<QAction *> actions = ui->menuSelectLanguage->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        action->setChecked(false);
        if (action == sender()) {
            action->setChecked(true);
            newName = action->text();
        }
        if (action->text() == oldName)
            oldIndex = i;
    }
    // Reached when the current language is clicked, and also by the re-emitted signal at the end
    // of this slot: there sender() is the old action, so the loop has already moved the check mark
    // back and no second question is asked.
    if (newName == oldName)
        return;

    const int answer = corvalde::Dialogs::instance().choice(
        this, tr("Смена языка программы"),
        tr("Для смены языка требуется перезапустить программу.\nПерезапустить программу?"), {tr("Да"), tr("Нет")}, 2);
    // Just the answer 1 restarts; any other result goes on to the rollback below.
    if (answer == 1) {
        settingOfProgram.currentLanguage.clear();
        for (const LanguageOfList &language : qAsConst(settingOfProgram.allLanguages)) {
            if (language.name == newName) {
                settingOfProgram.currentLanguage = language.code;
                break;
            }
        }
        // Set before close(), which runs the window's close event at once.
        exitCode = kRestartCode;
        close();
        return;
    }
    // Back to the current language; with none in the menu, nothing stays checked.
    if (oldIndex >= 0)
        emit actions.at(oldIndex)->triggered(true);
    else if (QAction *chosen = qobject_cast<QAction *>(sender()))
        chosen->setChecked(false);
}

void MainWindow::buildDateFormatMenu()
{
    // setDateFormat() addresses these actions by position, 0 for the first format and 1 for the
    // second, so their order must stay.
    dateFormatMenu = new QMenu(this);
    dateFormatMenu->setObjectName(QStringLiteral("dateFormatMenu"));
    QAction *first = dateFormatMenu->addAction(tr("Формат даты : \"ДД.ММ.ГГГГ\""));
    first->setCheckable(true);
    first->setChecked(true);
    QAction *second = dateFormatMenu->addAction(tr("Формат даты : \"ГГГГ-ММ-ДД\""));
    second->setCheckable(true);
    second->setChecked(false);
    connect(first, &QAction::triggered, this, [this] { setDateFormat(false); });
    connect(second, &QAction::triggered, this, [this] { setDateFormat(true); });
}

void MainWindow::setDateFormat(bool secondFormat)
{
    const QList<QAction *> actions = dateFormatMenu->actions();
    settingOfProgram.formatDateLog = secondFormat ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd.MM.yyyy");
    // A click has already toggled the clicked action; setting both leaves exactly one checked,
    // even when the active format is clicked again.
    actions.at(0)->setChecked(!secondFormat);
    actions.at(1)->setChecked(secondFormat);
    // The visible date column swaps, keeping its width.
    const int show = secondFormat ? 5 : 4;
    const int hide = secondFormat ? 4 : 5;
    QTableView *view = ui->tableViewLog;
    // Choosing the format already shown changes no column. For true, column 5 appears and column 4
    // goes.
    if (view->isColumnHidden(show)) {
        // Read before hiding, since a hidden column reports a width of 0.
        const int width = view->columnWidth(hide);
        view->showColumn(show);
        view->setColumnWidth(show, width);
        view->hideColumn(hide);
    }
}

void MainWindow::sl_CustomMenuRequested(QPoint pos)
{
    QHeaderView *header = ui->tableViewLog->horizontalHeader();
    // A logical index still means the same column after the user has moved sections. Outside all
    // sections it is -1, and no menu opens.
    const int column = header->logicalIndexAt(header->orientation() == Qt::Horizontal ? pos.x() : pos.y());
    if (column == 4 || column == 5)
        dateFormatMenu->popup(header->viewport()->mapToGlobal(pos));
}
