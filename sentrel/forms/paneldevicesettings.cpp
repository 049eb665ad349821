/*
 * Builds the device settings controls, wires them, and turns clicks into changes of the record or
 * commands to the device. buildGroup and buildReaderChoice create the widgets that connectHandlers
 * needs, so both must run before it. The reader choice edits one bit of the shared record and goes
 * no further; the MAC address and the two codes go through PanelPort, and their handlers use
 * Exchange only after OpenComPort has succeeded.
 */
#include "sentrel/forms/paneldevicesettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/panelrecord.h"

using namespace corvalde;
using corvalde::vcl::named;
using sentrel::AdapterExchange;

// The port and the record are held by reference and must outlive this object; the window is its
// QObject parent and deletes it.
PanelDeviceSettings::PanelDeviceSettings(PanelPort &port, PanelRecord &record, int readerOffset,
                                         std::function<void(const QString &)> memo, QWidget *window)
    : QObject(window), m_port(port), m_record(record), m_readerOffset(readerOffset), m_memo(std::move(memo)),
      m_window(window)
{
}

QGroupBox *PanelDeviceSettings::buildGroup()
{
    auto *device =
        named(new QGroupBox(QStringLiteral("Настройки прибора"), m_window), QStringLiteral("GroupBoxDevice"));
    auto *grid = new QGridLayout(device);
    grid->addWidget(new QLabel(QStringLiteral("Серийный номер"), device), 0, 0);
    EditSerial = vcl::digitsEdit(device, QStringLiteral("EditSerial"), 10);
    grid->addWidget(EditSerial, 0, 1, 1, 2);
    Label5 = named(new QLabel(QStringLiteral("MAC адрес"), device), QStringLiteral("Label5"));
    grid->addWidget(Label5, 1, 0);
    LabelMAC = named(new vcl::ClickLabel(QStringLiteral("Получить"), device), QStringLiteral("LabelMAC"));
    LabelMAC->setStyleSheet(QStringLiteral("color: #1f3fb0; text-decoration: underline;"));
    grid->addWidget(LabelMAC, 1, 1, 1, 2);
    // A code the device takes: its caption, an edit of so many digits and the button that sends it.
    const auto codeRow = [device, grid](int row, const QString &caption, const QString &name, int digits,
                                        QLineEdit *&edit, const QString &buttonName, QPushButton *&button) {
        grid->addWidget(new QLabel(caption, device), row, 0);
        // edit and button refer to the class's own pointers, so a call fills in the members that
        // the handlers use later.
        edit = named(new QLineEdit(device), name);
        edit->setMaxLength(digits);
        edit->setToolTip(QStringLiteral("Код из %1 цифр").arg(digits));
        vcl::fitDigits(edit, digits);
        grid->addWidget(edit, row, 1);
        button = named(new QPushButton(QStringLiteral("ОК"), device), buttonName);
        grid->addWidget(button, row, 2);
    };
    // The limit of 6 must agree with the length ButtonKEYClick tests.
    codeRow(2, QStringLiteral("Ключ шифрования"), QStringLiteral("EditKEY"), 6, EditKEY, QStringLiteral("ButtonKEY"),
            ButtonKEY);
    codeRow(3, QStringLiteral("Код для ключей"), QStringLiteral("codeKEY"), 8, codeKEY, QStringLiteral("Button5"),
            Button5);
    return device;
}

void PanelDeviceSettings::buildReaderChoice(const QString &caption, QWidget *parent)
{
    rgTchWgd = named(new vcl::RadioGroup(caption, {QStringLiteral("Touch Memory"), QStringLiteral("Wiegand")}, parent),
                     QStringLiteral("rgTchWgd"));
    // Index 0 stands for a clear interface bit in rgTchWgdClick, index 1 for a set one.
    rgTchWgd->setItemIndex(0);
    rgTchWgd->hide();
}

void PanelDeviceSettings::connectHandlers()
{
    connect(ButtonKEY, &QPushButton::clicked, this, &PanelDeviceSettings::ButtonKEYClick);
    connect(Button5, &QPushButton::clicked, this, &PanelDeviceSettings::Button5Click);
    connect(LabelMAC, &vcl::ClickLabel::click, this, &PanelDeviceSettings::LabelMACClick);
    connect(rgTchWgd, &vcl::RadioGroup::click, this, &PanelDeviceSettings::rgTchWgdClick);
}

void PanelDeviceSettings::rgTchWgdClick()
{
    // data() detaches a shared QByteArray first, so the reference points into the record's own
    // bytes; the offset must lie within DeviceConfig. Only bit 0 changes: 0x42 becomes 0x43 for
    // index 1, and 0x43 becomes 0x42 for any other index.
    char &reader = m_record.DeviceConfig.data()[m_readerOffset];
    if (rgTchWgd->itemIndex() == 1)
        reader = char(quint8(reader) | 0x01);
    else
        reader = char(quint8(reader) & 0xfe);
}

void PanelDeviceSettings::LabelMACClick()
{
    // Logged before the port is tried, so the attempt shows even when the port does not open.
    m_memo(QStringLiteral("Получение MAC адреса"));
    if (!m_port.OpenComPort())
        return;
    QString text;
    m_port.Exchange->ReadMacAddress(text);
    // On kNoMacAddress the label keeps its text, be it the caption or an address read earlier.
    if (text != AdapterExchange::kNoMacAddress)
        LabelMAC->setText(text);
}

void PanelDeviceSettings::ButtonKEYClick()
{
    const QString key = EditKEY->text();
    // setMaxLength already stops longer input, so this catches shorter keys: 5 characters bring
    // the message and the port is not opened.
    if (key.size() != 6) {
        vcl::showMessage(QStringLiteral("Длинна ключа шифрования - 6 символов"), m_window);
        return;
    }
    if (m_port.OpenComPort())
        m_port.Exchange->WriteEncryptionKey(key);
}

void PanelDeviceSettings::Button5Click()
{
    if (m_port.OpenComPort())
        m_port.Exchange->WriteProtectedKeysCode(codeKEY->text());
}
