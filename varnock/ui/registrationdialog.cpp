/*
 * Lets the user pick a listed device or type an ID, and sends the choice out as a
 * registrationSet_t. openRegistrationDialog loads the address and the models; the list button
 * switches the search on and off through signals, and updateRegistrationList adds and removes rows
 * as reports come in. A double click copies a row into the ID and model fields, and accepting the
 * dialog builds the request from them. The button's caption doubles as the search state, and the
 * cells' background colours carry the mode and the features.
 */
#include "varnock/ui/registrationdialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QMenu>
#include <QRegExpValidator>
#include <QStandardItemModel>

#include "common/ui/screenfit.h"
#include "varnock/ui/fittexts.h"

#include "ui_registrationdialog.h"

namespace {
// Background of a feature cell whose bit is clear. regListMenuRequested compares against it to
// learn whether the device has a light, so no row colour may equal it.
const QColor kGray(Qt::gray);
const char *const kRedStyle = "background-color: rgba(255,0,0,80)";

struct ColumnInfo
{
    const char *header;
    const char *tooltip;
    int width;
};
const ColumnInfo kColumns[RegistrationDialog::ColumnCount] = {
    {"Имя", "Имя", 120},
    {"ID", "Серийный номер", 80},
    {"Версия", "Версия ПО", 60},
    {"Дата", "Дата выпуска", 60},
    {"Каналы", "Задействованные каналы", 80},
    {"Изолятор", "Наличие изолятора КЗ", 60},
    {"Свет", "Световая индикация", 60},
    {"Звук", "Звуковая индикация", 60},
};
} // namespace

// Mode 1 gets opaque white through the default. doubleClickedRegList compares cells with these
// values to recover the mode, and the legend's style sheets in the constructor repeat them, so a
// change here has to be made there too.
QColor RegistrationDialog::rowColor(uchar mode)
{
    switch (mode) {
    case 2: return QColor(255, 255, 0, 100);
    case 3: return QColor(255, 0, 0, 150);
    default: return QColor(255, 255, 255, 255);
    }
}

RegistrationDialog::RegistrationDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::RegistrationDialog), idValidator(new QRegExpValidator(this)),
      regListModel(new QStandardItemModel(0, ColumnCount, this)), regListMenu(new QMenu(this)),
      indOnAction(new QAction(this)), indOffAction(new QAction(this))
{
    // setupUi also connects the on_ slots by object name, so renaming idLine or regListButton in
    // the form would cut off their slots without a compile error.
    ui->setupUi(this);
    idValidator->setRegExp(QRegExp(QStringLiteral("[0-9]+")));
    ui->idLine->setValidator(idValidator);
    setWindowModality(Qt::ApplicationModal);
    ui->modelBox->addItem(QStringLiteral("Любая"));
    ui->resetDeviceBox->setEnabled(false);

    ui->regListTable->setModel(regListModel);
    for (int c = 0; c < ColumnCount; ++c) {
        auto *header = new QStandardItem(QString::fromUtf8(kColumns[c].header));
        header->setToolTip(QString::fromUtf8(kColumns[c].tooltip));
        regListModel->setHorizontalHeaderItem(c, header);
        setReadableColumnWidth(ui->regListTable, c, kColumns[c].width);
    }
    // The list as wide as its columns, so that none of them has to be scrolled to.
    int tableWidth = 2 * ui->regListTable->frameWidth() + ui->regListTable->verticalHeader()->sizeHint().width()
                     + ui->regListTable->verticalScrollBar()->sizeHint().width();
    // Widths are read back from the view, so whatever setReadableColumnWidth settled on is what
    // gets added up.
    for (int c = 0; c < ColumnCount; ++c)
        tableWidth += ui->regListTable->columnWidth(c);
    ui->regListTable->setFixedWidth(qMax(ui->regListTable->minimumWidth(), tableWidth));
    ui->regListTable->setContextMenuPolicy(Qt::CustomContextMenu);
    regListMenu->setObjectName(QStringLiteral("regListMenu"));
    indOnAction->setObjectName(QStringLiteral("indOnAction"));
    indOffAction->setObjectName(QStringLiteral("indOffAction"));
    indOnAction->setText(QStringLiteral("Включить индикацию опознавания"));
    indOffAction->setText(QStringLiteral("Выключить индикацию опознавания"));

    ui->idLabel->setText(QStringLiteral("ID устройства"));
    ui->modelLabel->setText(QStringLiteral("Модель устройства"));
    ui->resetDeviceBox->setText(QStringLiteral("Перевести устройство\nв режим регистрации\n(необходимо ID)"));
    ui->regListLabel->setText(QStringLiteral("Список устройств доступных для регистрации"));
    ui->regListRegLabel->setText(QStringLiteral("- не в режиме регистрации"));
    ui->regListRegLabel->setMinimumWidth(qMax(322, ui->regListRegLabel->sizeHint().width()));
    ui->regListRegColorLabel->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 0, 100)"));
    ui->regListRegHereLabel->setText(QStringLiteral("- нужно удалить"));
    ui->regListRegHereLabel->setMinimumWidth(qMax(196, ui->regListRegHereLabel->sizeHint().width()));
    ui->regListRegHereColorLabel->setStyleSheet(QStringLiteral("background-color: rgba(255, 0, 0, 150)"));
    // The legend's box as high as its 25-pixel row and the box's own frame.
    ui->regListGroup->setFixedHeight(qMax(ui->regListGroup->minimumHeight(), ui->regListGroup->minimumSizeHint().height()));
    ui->regListButton->setText(QStringLiteral("Обновить"));
    ui->startButton->setText(QStringLiteral("Старт"));

    // The width is fixed, at what the columns and the legend need; the height is free.
    const int width = qMax(minimumWidth(), layout()->minimumSize().width());
    setFixedWidth(width);

    connect(ui->startButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::accepted, this, &RegistrationDialog::prepareStartRegistration);
    connect(this, &RegistrationDialog::stopUpdateRegistrationList, this,
            &RegistrationDialog::haveStopUpdateRegistrationList);
    connect(ui->regListTable, &QAbstractItemView::doubleClicked, this, &RegistrationDialog::doubleClickedRegList);
    connect(ui->regListTable, &QWidget::customContextMenuRequested, this, &RegistrationDialog::regListMenuRequested);
    connect(indOnAction, &QAction::triggered, this, &RegistrationDialog::prepareIndDetectionON);
    connect(indOffAction, &QAction::triggered, this, &RegistrationDialog::prepareIndDetectionOFF);
    corvalde::centreOver(this, parent);
}

RegistrationDialog::~RegistrationDialog()
{
    delete ui;
}

// Prepares the fields for one address; showing the dialog is left to the caller.
void RegistrationDialog::openRegistrationDialog(QString title, infoRegistrationDialog_t info)
{
    setWindowTitle(title);
    address = info.address;
    ui->idLine->clear();
    models.clear();
    ui->modelBox->clear();
    ui->modelBox->addItem(QStringLiteral("Любая"));
    // The two lists are paired by position, so the longer one is cut: 5 codes with 4 names give 4
    // models. Entry i of models lands in box row i + 1, because row 0 is the any-model entry.
    const int n = qMin(info.modelCodes.size(), info.modelNames.size());
    for (int i = 0; i < n; ++i) {
        models.append({info.modelCodes.at(i), info.modelNames.at(i)});
        ui->modelBox->addItem(info.modelNames.at(i));
    }
    ui->modelBox->setCurrentIndex(0);
    ui->resetDeviceBox->setChecked(false);
    ui->resetDeviceBox->setEnabled(false);
    ui->startButton->setEnabled(true);
    ui->regListButton->setText(QStringLiteral("Обновить"));
}

// Parses the text of the ID cells, which makes the ID the list's unique key; -1 means it is not
// listed.
int RegistrationDialog::rowOfId(quint32 id) const
{
    for (int row = 0; row < regListModel->rowCount(); ++row) {
        bool ok = false;
        const uint listed = regListModel->item(row, IdColumn)->text().toUInt(&ok);
        if (ok && listed == id)
            return row;
    }
    return -1;
}

// Modes 1 to 3 add a device and mode 0 removes it; other modes do nothing. A device already listed
// keeps its row and colour even if it is reported again with another mode.
void RegistrationDialog::updateRegistrationList(uchar mode, deviceInformation_t deviceInformation)
{
    const QColor color = rowColor(mode);
    const int listed = rowOfId(deviceInformation.id);
    if (mode >= 1 && mode <= 3) {
        if (rowCount >= kMaxRows || listed >= 0)
            return;
        QString name = QStringLiteral("Неизвестное(%1)").arg(deviceInformation.model);
        for (const ModelEntry &m : qAsConst(models)) {
            if (m.code == deviceInformation.model) {
                name = m.name;
                break;
            }
        }
        QString channels;
        // Lowest bit first, the reverse of the usual binary notation: 0x05 gives 10100000.
        for (int bit = 0; bit < 8; ++bit)
            channels.append((deviceInformation.channels >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0'));
        // The order follows the columns from NameColumn to ChannelsColumn. The version is
        // hexadecimal, padded to four digits: 0x1A gives 001a.
        const QStringList texts = {name, QString::number(deviceInformation.id),
                                   QStringLiteral("%1").arg(deviceInformation.version, 4, 16, QLatin1Char('0')),
                                   manufactureDateText(deviceInformation.month, deviceInformation.year), channels};
        QList<QStandardItem *> items;
        for (const QString &t : texts) {
            auto *it = new QStandardItem(t);
            it->setTextAlignment(Qt::AlignCenter);
            it->setBackground(color);
            items.append(it);
        }
        // Bits for the isolator, light and sound columns, in that order. With features 0xC0 the
        // first two cells take the row's colour and the sound cell turns grey.
        const int featureBits[3] = {7, 6, 5};
        for (int bit : featureBits) {
            auto *it = new QStandardItem;
            it->setBackground((deviceInformation.features >> bit) & 1 ? color : kGray);
            items.append(it);
        }
        regListModel->insertRow(rowCount, items);
        ++rowCount;
    } else if (mode == 0 && listed >= 0) {
        regListModel->removeRow(listed);
        --rowCount;
    }
}

void RegistrationDialog::haveStopUpdateRegistrationList()
{
    quint32 id = 0;
    ui->startButton->setEnabled(ui->idLine->text().isEmpty() || typedId(&id));
    ui->regListButton->setText(QStringLiteral("Обновить"));
    ui->regListTable->setEnabled(true);
}

// removeRows leaves the headers in place, which the model's clear would drop too. rowCount has to
// follow, since it is the next insert position.
void RegistrationDialog::clearRegistrationList()
{
    regListModel->removeRows(0, regListModel->rowCount());
    rowCount = 0;
}

// An empty field also returns false, so callers that accept one test for it first. 4294967295
// passes, 4294967296 does not, and a number too long for 64 bits fails in the conversion.
bool RegistrationDialog::typedId(quint32 *id) const
{
    bool ok = false;
    const qulonglong value = ui->idLine->text().toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    *id = quint32(value);
    return true;
}

void RegistrationDialog::on_idLine_textChanged(QString arg1)
{
    ui->resetDeviceBox->setEnabled(!arg1.isEmpty());
    // An ID that does not fit into 32 bits cannot be registered.
    quint32 id = 0;
    const bool valid = arg1.isEmpty() || typedId(&id);
    ui->idLine->setStyleSheet(valid ? QString() : QString::fromLatin1(kRedStyle));
    // While a search runs, the caption keeps the start button off whatever is typed;
    // haveStopUpdateRegistrationList decides again when it ends.
    ui->startButton->setEnabled(valid && ui->regListButton->text() != QStringLiteral("Остановить"));
}

void RegistrationDialog::on_regListButton_clicked()
{
    // A press during a search only emits the stop signal, and the slot connected to it restores
    // the caption, the button and the table.
    if (!ui->startButton->isEnabled() && ui->regListButton->text() == QStringLiteral("Остановить")) {
        emit stopUpdateRegistrationList();
        return;
    }
    clearRegistrationList();
    ui->startButton->setEnabled(false);
    ui->regListButton->setText(QStringLiteral("Остановить"));
    emit startUpdateRegistrationList();
    ui->regListTable->setEnabled(false);
}

void RegistrationDialog::doubleClickedRegList(QModelIndex index)
{
    const int row = index.row();
    if (row < 0 || row >= regListModel->rowCount())
        return;
    // The mode is not stored in the row, so it is recovered from the ID cell's colour. Rows of
    // mode 3 cannot be taken.
    const QColor background = regListModel->item(row, IdColumn)->background().color();
    if (background == rowColor(3))
        return;
    ui->idLine->setText(regListModel->item(row, IdColumn)->text());
    ui->resetDeviceBox->setChecked(background == rowColor(2));
    const int found = ui->modelBox->findText(regListModel->item(row, NameColumn)->text(), Qt::MatchExactly);
    // findText gives -1 for a name that is not in the box, such as the placeholder with the model
    // number, and the choice then falls back to row 0.
    ui->modelBox->setCurrentIndex(found > 0 ? found : 0);
}

void RegistrationDialog::regListMenuRequested(QPoint pos)
{
    if (!regListMenu)
        return;
    // The actions belong to the dialog, so clear only takes them out of the menu and they can be
    // added again.
    regListMenu->clear();
    const int row = ui->regListTable->currentIndex().row();
    if (row < 0 || row >= regListModel->rowCount())
        return; // nothing listed under the pointer: no menu
    if (regListModel->item(row, LightColumn)->background().color() != kGray) {
        regListMenu->addAction(indOnAction);
        regListMenu->addAction(indOffAction);
    }
    // popup returns at once, so the ID is kept for the two indication slots, which run later.
    indicationID = regListModel->item(row, IdColumn)->text().toUInt();
    regListMenu->popup(ui->regListTable->viewport()->mapToGlobal(pos));
}

void RegistrationDialog::prepareIndDetectionON()
{
    emit startIDindDetection(indicationID, true);
}

void RegistrationDialog::prepareIndDetectionOFF()
{
    emit startIDindDetection(indicationID, false);
}

void RegistrationDialog::prepareStartRegistration()
{
    registrationSet_t set;
    quint32 id = 0;
    if (!ui->idLine->text().isEmpty()) {
        if (!typedId(&id))
            return; // refused: the field is red and "Старт" disabled
        set.mode |= kUseId;
    }
    set.id = id;
    // The box may still be ticked after the ID was erased, so its bit is set only along with
    // kUseId: an ID alone adds 0x02, an ID with the reset 0x03.
    if (ui->resetDeviceBox->isChecked() && (set.mode & kUseId))
        set.mode |= kResetDevice;
    set.address = address;
    const int index = ui->modelBox->currentIndex();
    // Box row 3 takes models.at(2); row 0, or a row with no entry behind it, sends 0xFF in place
    // of a model code.
    set.model = index > 0 && index - 1 < models.size() ? models.at(index - 1).code : 0xFF;
    emit startRegistration(set);
}
