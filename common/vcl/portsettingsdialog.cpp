/*
 * Lets the user edit one serial line's settings in a modal form. The constructor builds and fills
 * the fixed lists, setLine() loads a SerialLine into them, and line() builds a new SerialLine from
 * what they show. execute() runs those steps in order and copies the result back on OK. Except for
 * the port, list entries carry their numeric value as item data, so selection and reading go by
 * value and the visible text can be worded freely.
 */
#include "common/vcl/portsettingsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"

namespace corvalde::vcl {

namespace {

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Selects the entry whose data equals value. A value the list lacks leaves the current entry as it
// was, so a line with an unlisted setting shows whatever was selected before.
void selectData(QComboBox *c, int value)
{
    const int i = c->findData(value);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

PortSettingsDialog::PortSettingsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PortSettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки порта"));
    ComboBoxPort = combo(this, "ComboBoxPort");
    ComboBoxPort->setEditable(true);
    ComboBoxBaudRate = combo(this, "ComboBoxBaudRate");
    ComboBoxBaudRate->setEditable(true);
    // The validator still lets an empty or unfinished entry stand while it is being typed, which
    // is why line() checks the number again.
    ComboBoxBaudRate->setValidator(new QIntValidator(1, 4000000, ComboBoxBaudRate));
    for (qint32 rate : serialtext::standardBaudRates())
        ComboBoxBaudRate->addItem(QString::number(rate), rate);
    ComboBoxDataBits = combo(this, "ComboBoxDataBits");
    for (int bits = 5; bits <= 8; ++bits)
        ComboBoxDataBits->addItem(QString::number(bits), bits);
    ComboBoxParity = combo(this, "ComboBoxParity");
    for (QSerialPort::Parity p : {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                  QSerialPort::MarkParity, QSerialPort::SpaceParity})
        ComboBoxParity->addItem(serialtext::parityName(p), int(p));
    ComboBoxStopBits = combo(this, "ComboBoxStopBits");
    for (QSerialPort::StopBits s : {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop})
        ComboBoxStopBits->addItem(serialtext::stopBitsText(s), int(s));
    ComboBoxFlowControl = combo(this, "ComboBoxFlowControl");
    for (QSerialPort::FlowControl f : {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                       QSerialPort::SoftwareControl})
        ComboBoxFlowControl->addItem(serialtext::flowControlName(f), int(f));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Порт"), ComboBoxPort);
    form->addRow(QStringLiteral("Скорость"), ComboBoxBaudRate);
    form->addRow(QStringLiteral("Биты данных"), ComboBoxDataBits);
    form->addRow(QStringLiteral("Четность"), ComboBoxParity);
    form->addRow(QStringLiteral("Стоповые биты"), ComboBoxStopBits);
    form->addRow(QStringLiteral("Управление потоком"), ComboBoxFlowControl);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    corvalde::centreOver(this, parent);
}

void PortSettingsDialog::setLine(const SerialLine &line, const QStringList &ports)
{
    // Without clearing first, a second call would append the new names to the old ones.
    ComboBoxPort->clear();
    QStringList names = ports;
    // A port that is absent from ports goes first: with ports A and B and a line on C, the list
    // reads C, A, B. An empty name is not added.
    if (!line.port.isEmpty() && !names.contains(line.port))
        names.prepend(line.port);
    ComboBoxPort->addItems(names);
    // Filling the empty list makes its first entry current, so the text is set afterwards. An
    // empty port then shows as a blank field instead of the first port offered.
    ComboBoxPort->setCurrentText(line.port);
    // A listed speed is selected as an entry; any other is put into the edit field as plain text,
    // without item data.
    const int rate = ComboBoxBaudRate->findData(line.baudRate);
    if (rate >= 0)
        ComboBoxBaudRate->setCurrentIndex(rate);
    else
        ComboBoxBaudRate->setCurrentText(QString::number(line.baudRate));
    selectData(ComboBoxDataBits, int(line.dataBits));
    selectData(ComboBoxParity, int(line.parity));
    selectData(ComboBoxStopBits, int(line.stopBits));
    selectData(ComboBoxFlowControl, int(line.flowControl));
}

SerialLine PortSettingsDialog::line() const
{
    SerialLine l;
    l.port = ComboBoxPort->currentText().trimmed();
    bool ok = false;
    // The speed is read from the text because a typed value has no item data of its own. Text that
    // is not a positive integer leaves the baudRate a new SerialLine starts with.
    const int rate = ComboBoxBaudRate->currentText().toInt(&ok);
    if (ok && rate > 0)
        l.baudRate = rate;
    // These four lists are not editable and were filled in the constructor, so there is a current
    // entry whose integer data casts straight back to the enum.
    l.dataBits = QSerialPort::DataBits(ComboBoxDataBits->currentData().toInt());
    l.parity = QSerialPort::Parity(ComboBoxParity->currentData().toInt());
    l.stopBits = QSerialPort::StopBits(ComboBoxStopBits->currentData().toInt());
    l.flowControl = QSerialPort::FlowControl(ComboBoxFlowControl->currentData().toInt());
    return l;
}

// line must not be null: it is read before the dialog opens. exec() blocks until the user closes
// the dialog.
bool PortSettingsDialog::execute(QWidget *parent, SerialLine *line, const QStringList &ports)
{
    PortSettingsDialog dialog(parent);
    dialog.setLine(*line, ports);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *line = dialog.line();
    return true;
}

} // namespace corvalde::vcl
