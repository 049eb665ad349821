#pragma once

#include <QSerialPort>
#include <QString>
#include <QVector>

namespace corvalde {

// The basic settings of a serial line as the VCL programs' port component
// keeps them, with the texts it shows and stores them by.
struct SerialLine
{
    QString port;
    qint32 baudRate = QSerialPort::Baud9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;

    bool operator==(const SerialLine &o) const
    {
        return port == o.port && baudRate == o.baudRate && dataBits == o.dataBits && parity == o.parity
               && stopBits == o.stopBits && flowControl == o.flowControl;
    }
};

namespace serialtext {

// 110 .. 256000; any other rate is a custom one.
const QVector<qint32> &standardBaudRates();
bool isStandardBaudRate(qint32 rate);
// The rate as the status bar shows it: 0 for a custom rate.
qint32 baudRateValue(qint32 rate);
int dataBitsValue(QSerialPort::DataBits bits);
// 1, 1.5 or 2.
double stopBitsValue(QSerialPort::StopBits bits);
QString stopBitsText(QSerialPort::StopBits bits); // "1", "1.5", "2"
QString parityName(QSerialPort::Parity parity);  // "None", "Odd", "Even", "Mark", "Space"
QString flowControlName(QSerialPort::FlowControl flow); // "Hardware", "Software", "None"

// Parsers of the same texts; false leaves the value as it was.
bool parseDataBits(const QString &text, QSerialPort::DataBits *bits);
bool parseStopBits(const QString &text, QSerialPort::StopBits *bits);
bool parseParity(const QString &text, QSerialPort::Parity *parity);
bool parseFlowControl(const QString &text, QSerialPort::FlowControl *flow);

} // namespace serialtext
} // namespace corvalde
