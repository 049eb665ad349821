/*
 * Converts serial line settings between QSerialPort's enums and the texts or numbers that stand
 * for them. The parity and flow-control parsers compare input with the output of parityName() and
 * flowControlName(), so changing a name there also changes what is accepted. Data bits and stop
 * bits are parsed by rules of their own. The parsers write through their pointer without checking
 * it, so it must be valid whenever the text can match.
 */
#include "common/serial/serialline.h"

namespace corvalde::serialtext {

const QVector<qint32> &standardBaudRates()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QVector<qint32> rates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                       19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates;
}

bool isStandardBaudRate(qint32 rate)
{
    return standardBaudRates().contains(rate);
}

qint32 baudRateValue(qint32 rate)
{
    return isStandardBaudRate(rate) ? rate : 0;
}

int dataBitsValue(QSerialPort::DataBits bits)
{
    // The enum's values are the bit counts themselves (Data7 is 7), so a cast is enough.
    return int(bits);
}

double stopBitsValue(QSerialPort::StopBits bits)
{
    // A cast would not do here: OneAndHalfStop has the enum value 3.
    switch (bits) {
    case QSerialPort::OneAndHalfStop: return 1.5;
    case QSerialPort::TwoStop: return 2.0;
    default: return 1.0;
    }
}

QString stopBitsText(QSerialPort::StopBits bits)
{
    switch (bits) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

QString parityName(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    default: return QStringLiteral("None");
    }
}

QString flowControlName(QSerialPort::FlowControl flow)
{
    switch (flow) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("None");
    }
}

bool parseDataBits(const QString &text, QSerialPort::DataBits *bits)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Keeps the cast below within Data5 to Data8: " 7 " gives Data7, while "9" and empty text
    // fail.
    if (!ok || v < 5 || v > 8)
        return false;
    *bits = QSerialPort::DataBits(v);
    return true;
}

bool parseStopBits(const QString &text, QSerialPort::StopBits *bits)
{
    const QString t = text.trimmed();
    // Compared as text, not as a number, so "2.0" is refused; 1.5 may be written with a comma.
    if (t == QLatin1String("1"))
        *bits = QSerialPort::OneStop;
    else if (t == QLatin1String("1.5") || t == QLatin1String("1,5"))
        *bits = QSerialPort::OneAndHalfStop;
    else if (t == QLatin1String("2"))
        *bits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

bool parseParity(const QString &text, QSerialPort::Parity *parity)
{
    // A parity missing from parityName() would read "None" there and never match here, because
    // NoParity comes first.
    static const QSerialPort::Parity all[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                              QSerialPort::MarkParity, QSerialPort::SpaceParity};
    for (QSerialPort::Parity p : all) {
        if (text.trimmed().compare(parityName(p), Qt::CaseInsensitive) == 0) {
            *parity = p;
            return true;
        }
    }
    return false;
}

bool parseFlowControl(const QString &text, QSerialPort::FlowControl *flow)
{
    static const QSerialPort::FlowControl all[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                   QSerialPort::SoftwareControl};
    for (QSerialPort::FlowControl f : all) {
        // Surrounding blanks and case are ignored: " hardware " gives HardwareControl.
        if (text.trimmed().compare(flowControlName(f), Qt::CaseInsensitive) == 0) {
            *flow = f;
            return true;
        }
    }
    return false;
}

} // namespace corvalde::serialtext
