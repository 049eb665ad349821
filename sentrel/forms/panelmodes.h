#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

class PanelPhonePanel;
struct PanelRecord;

// The mode boxes of a configurator's main window: autonomous mode, no SIM
// card and the PING answer, kept in the record's mode byte. Autonomous mode
// shows the phone list in the network pages' place and names the mode in the
// information group.
class PanelModes : public QObject
{
public:
    // Mode texts of the read and open paths start with a Latin "A"; the click
    // reactions write the same words with the Cyrillic letter.
    static const QString kReadAutonomous;
    static const QString kReadAutonomousNoSim;
    static const QString kAutonomous;
    static const QString kAutonomousNoSim;

    // What the modes show on, besides their own boxes.
    struct Shown
    {
        QWidget *networkPages = nullptr;
        PanelPhonePanel *phones = nullptr;
        QLabel *modeLabel = nullptr; // LabelAuto
        // True where the model has no PING answer to forbid.
        std::function<bool()> hidesPingBox;
    };

    PanelModes(PanelRecord &record, QWidget *window);

    void buildNoPingBox(QWidget *parent);
    QGroupBox *buildGroup(const QString &smsText);
    void showOn(const Shown &shown) { m_shown = shown; }
    void connectHandlers();

    // The no-SIM box unticked: the communicator keeps only the autonomous bit.
    bool NoSimUntickKeepsOnlyAutonomous = false;
    // The mode view's normal mode: the communicator hides the PING box; the
    // panels show it (unless the model has none) ticked as the mode byte forbids PING.
    bool NormalModeHidesPingBox = false;

    QCheckBox *chbNoPing = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *chbNoSIM = nullptr;

    void chbNoPingClick();
    void CheckBox1Click();
    void chbNoSIMClick();
    // The mode view after a read or an open, by the no-SIM and autonomous bits
    // of the mode byte: the mode boxes (whose reactions run), the network pages
    // and the phone list. Afterwards the mode byte is the record's byte again.
    void ShowPanelMode();

private:
    PanelRecord &m_record;
    QWidget *m_window;
    Shown m_shown;
};
