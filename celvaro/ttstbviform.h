#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QString>

#include <array>

#include "celvaro/bviframes.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace corvalde {
class Clock;
namespace vcl {
class RadioGroup;
}
} // namespace corvalde

namespace sentrel {
class ComPort;
}

// A round status lamp (TShape with a circle).
class TShape : public QWidget
{
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);
    QColor brushColor() const { return m_colour; }
    void setBrushColor(const QColor &colour);
    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// The test of the RS485 indication units at addresses 1..8, over the main
// window's port with the units' own frames. One window per test run; the
// program's first one is created hidden at start and binds nothing.
class TTstBviForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAnswerTimeoutMs = 100;
    static constexpr int kIndicationTickMs = 100;
    static constexpr int kWaitRounds = 10;
    static constexpr int kWaitRoundMs = 20;
    static const QString kLostText; // "Связь потеряна. Порт будет закрыт."

    explicit TTstBviForm(sentrel::ComPort *port = nullptr, corvalde::Clock *clock = nullptr,
                         QWidget *parent = nullptr);
    ~TTstBviForm() override;

    // Element a-1 belongs to address a.
    QFrame *PanelWarning = nullptr;
    QLabel *StaticTextBVI = nullptr;
    std::array<QFrame *, 8> PanelBVI{};
    std::array<QPushButton *, 8> btnTestBvi{};
    std::array<corvalde::vcl::RadioGroup *, 8> rgrRegTstBvi{};
    std::array<QPushButton *, 8> btnStartBvi{};
    std::array<QPushButton *, 8> btnStopBvi{};
    std::array<TShape *, 8> shpStatus{};
    QPlainTextEdit *MemoBVI = nullptr;
    QLabel *StaticTextPrim1 = nullptr;
    QLabel *StaticTextPrim2 = nullptr;
    QPushButton *btnCloseTstBvi = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerIndication = nullptr;

    // The port's receive and exception notifications, for one test run.
    void BindRun();
    void UnbindRun();
    // The error text of a port exception that ended the run; empty otherwise.
    QString RunError() const { return m_runError; }
    QColor PanelColour(int address) const;

    void ProbeIndicationUnit(int address);
    void ParseBviAnswer(int count);
    void SendIndicationColour(int address, celvaro::bvi::Colour colour);
    void SendIndicationRegisters();
    void Timer1Timer();
    void TimerIndicationTimer();
    void btnStartBvi_UniversalClick();
    void btnStopBvi_UniversalClick();
    void btnCloseTstBviClick();
    void ComPortException(const QString &text);
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildForm();
    QFrame *buildUnitPanel(int address);
    void Log(const QString &text);
    void PaintPanel(int address, const QColor &colour);
    void ComPortRxChar(int count);
    void ReadAnswer(int waiting);
    void UnbindException();
    static int AddressOfSender(QObject *sender);

    sentrel::ComPort *m_port;
    corvalde::Clock *m_clock;
    quint32 m_counter = 0;
    int m_address = 0;
    QByteArray m_rx;
    std::array<bool, 9> m_running{};
    std::array<int, 9> m_phase{};
    int m_slot = 1;
    QMetaObject::Connection m_rxBinding;
    QMetaObject::Connection m_exceptionBinding;
    QString m_runError;
    bool m_opening = false;
};
