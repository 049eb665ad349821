#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class PanelPort;
struct PanelRecord;

namespace corvalde::vcl {
class ClickLabel;
class RadioGroup;
} // namespace corvalde::vcl

// "Настройки прибора" of a configurator's main window, with the reader
// interface choice: the serial number, the MAC address read on a click, the
// encryption key and the keys' code sent to the device. Its messages open
// over the window; what it sends is logged.
class PanelDeviceSettings : public QObject
{
public:
    // readerOffset: the record byte whose bit 0 is the reader interface.
    PanelDeviceSettings(PanelPort &port, PanelRecord &record, int readerOffset,
                        std::function<void(const QString &)> memo, QWidget *window);

    QGroupBox *buildGroup();
    // The reader choice, hidden until a read shows it.
    void buildReaderChoice(const QString &caption, QWidget *parent);
    void connectHandlers();

    QLabel *Label5 = nullptr; // "MAC адрес"
    QLineEdit *EditSerial = nullptr;
    corvalde::vcl::ClickLabel *LabelMAC = nullptr;
    QLineEdit *EditKEY = nullptr;
    QPushButton *ButtonKEY = nullptr;
    QLineEdit *codeKEY = nullptr;
    QPushButton *Button5 = nullptr;
    corvalde::vcl::RadioGroup *rgTchWgd = nullptr;

    void LabelMACClick();
    void ButtonKEYClick();
    void Button5Click();
    void rgTchWgdClick();

private:
    PanelPort &m_port;
    PanelRecord &m_record;
    int m_readerOffset;
    std::function<void(const QString &)> m_memo;
    QWidget *m_window;
};
