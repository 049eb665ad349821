#pragma once

#include <QDialog>
#include <QStringList>

#include "common/serial/serialline.h"

class QComboBox;

namespace corvalde::vcl {

// The port component's own settings dialog: port (the system's ports and
// CORVALDE_EXTRA_PORTS, or any path typed in), speed, data bits, parity, stop
// bits and flow control.
class PortSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PortSettingsDialog(QWidget *parent = nullptr);

    // ports: the names to offer; the line's own port is offered as well.
    void setLine(const SerialLine &line, const QStringList &ports);
    SerialLine line() const;

    // Modal; true and *line changed only when the user confirmed.
    static bool execute(QWidget *parent, SerialLine *line, const QStringList &ports);

    QComboBox *ComboBoxPort;
    QComboBox *ComboBoxBaudRate;
    QComboBox *ComboBoxDataBits;
    QComboBox *ComboBoxParity;
    QComboBox *ComboBoxStopBits;
    QComboBox *ComboBoxFlowControl;
};

} // namespace corvalde::vcl
