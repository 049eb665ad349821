#pragma once

#include <QMainWindow>

#include "tollend/exchangetiming.h"
#include "tollend/extenderdecoder.h"
#include "tollend/extenderframe.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class TComPort;

// The radio-extender tool's window: the pass-through handshake with the panel
// at start, a poll of the extender every two seconds, the add and delete
// operations and their progress, and a log of what the extender reports.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr quint32 kLineSpeed = 9600;
    static constexpr quint8 kExtenderAddress = 1;
    static constexpr quint8 kControllerAddress = 0xFF;

    explicit TForm1(const ExchangeTiming &timing = ExchangeTiming(), QWidget *parent = nullptr);
    ~TForm1() override;

    static QString settingsFileName(); // "configurator.ini" in the current directory

    // Controls.
    QLabel *Label2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *ButtonDelete = nullptr;
    QPushButton *ButtonDeleteAll = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *ComPortName = nullptr;
    QAction *COM11 = nullptr;
    QAction *COM31 = nullptr;
    QAction *COM32 = nullptr;
    QAction *COM41 = nullptr;
    QAction *COM51 = nullptr;
    QAction *COM61 = nullptr;
    QAction *COM71 = nullptr;
    QList<QAction *> ExtraPorts; // the system's ports and CORVALDE_EXTRA_PORTS

    // State.
    QString PortName;
    bool ConnectedFlag = false;
    TComPort *ComPort = nullptr;
    quint16 Sequence = 0;
    quint16 CRC = 0;
    quint8 TxBuffer[ExtenderFrame::kTransmitBufferSize] = {};
    quint8 RxBuffer[ExtenderFrame::kReceiveBufferSize] = {};
    int RxLength = 0;
    ExtenderDecoder Decoder; // pending operation, operation kind, device number

    // The exchange.
    bool Exchange(quint8 adr, quint8 comm, quint8 dat, quint8 dop);
    void output();
    void UpdateCRC(quint8 val);
    bool CheckCRC();
    bool Answer(quint8 adr);
    // The decoder.
    QString PrintType(quint8 ptr) const { return ExtenderDecoder::printType(ptr); }
    QString GetOperation() const { return Decoder.operationText(); }
    void DecodeAnswer(quint8 comm);

    void Connect();
    void MAdd(const QString &st);

public slots:
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonDeleteAllClick();
    void Button6Click();
    void Button4Click();
    void Button2Click();
    void Button1Click();
    void COM11Click();
    void COM31Click();
    void COM32Click();
    void COM41Click();
    void COM51Click();
    void COM61Click();
    void COM71Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    // The form's groups of controls, in the design's order.
    void buildLogColumn(QWidget *client, QVBoxLayout *column);
    void buildSensorGroup(QWidget *client, QVBoxLayout *column);
    void buildLogButtons(QWidget *client, QVBoxLayout *column);
    void buildPortMenu();
    void connectControls();
    void choosePort(const QString &name);
    void restartTimer();
    QString storePortName(); // empty, or the text of the failure
    void showFileError(const QString &text);
    corvalde::Clock *clock() const;
    void sleep(int ms) const;

    ExchangeTiming m_timing;
    bool m_closed = false;
};

// The program's default font: "MS Sans Serif" 8, the form's font, through its
// twin where it is missing. After the application exists.
void ApplyTollendFont();
