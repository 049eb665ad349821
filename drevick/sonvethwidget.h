#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFile;
class QIODevice;
class QLabel;
class QSpinBox;
class Ui_SonvethWidget;

// Lets the user choose the mode and time of each output channel of one loop
// device and writes the choice to standard output for the program that
// started it.
class SonvethWidget : public QWidget
{
    Q_OBJECT
public:
    // Delay before a refused command line closes the window.
    static constexpr int kRefusedCloseDelayMs = 20;

    // out receives the diagnostics and the answer; standard output when null.
    SonvethWidget(int argc, char *argv[], QWidget *parent = nullptr, QIODevice *out = nullptr);
    ~SonvethWidget() override;

    quint8 deviceModel = 0;
    bool secondsUnit[4] = {false, false, false, false};
    QStringList modeTexts;

    Ui_SonvethWidget *form() const { return ui; }

signals:
    void closeWidget();

private slots:
    void soundModeComboBox_activated(int index);
    void soundTimeSpinBox_valueChanged(int value);
    void soundTimeModeBox_activated(int index);
    void soundSetResult(quint16 sec);
    void ledModeComboBox_activated(int index);
    void ledTimeSpinBox_valueChanged(int value);
    void ledTimeModeBox_activated(int index);
    void ledSetResult(quint16 sec);
    void modeComboBox_3_activated(int index);
    void timeSpinBox_3_valueChanged(int value);
    void timeModeBox_3_activated(int index);
    void setResult_3(quint16 sec);
    void modeComboBox_4_activated(int index);
    void timeSpinBox_4_valueChanged(int value);
    void timeModeBox_4_activated(int index);
    void setResult_4(quint16 sec);
    void setButton_pressed();
    void sendDebugMessage(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Channel
    {
        QComboBox *mode;
        QWidget *timeFrame;
        QSpinBox *spin;
        QComboBox *unit;
        QLabel *result;
    };

    void modeChosen(int channel, int index);
    void unitChosen(int channel, int index);
    void valueChanged(int channel, int value);
    void showResult(int channel, quint16 sec);
    quint8 timeByte(int channel) const;
    bool checkArguments(const QStringList &args);
    void write(const QString &text);

    Ui_SonvethWidget *ui;
    Channel m_channels[4];
    QIODevice *m_out = nullptr;
    QFile *m_stdout = nullptr;
};

// The program's default font: the Windows dialog font the form was drawn
// with, through its twin where it is missing. After the application exists.
void setDrevickApplicationFont();
