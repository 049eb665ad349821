#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TMainForm;

namespace corvalde::vcl {
class RadioGroup;
}

// The external loops and RS485 modules window: loops 9-32 in use, each
// loop's type, options and times, the modules at RS485 addresses 1-7 (which
// allot ranges of the external loops), and the radio-expander type. Every
// click changes the main window's side records and mode byte at once; the
// window sends nothing itself and keeps its state while hidden.
class TZentorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TZentorForm(TMainForm *mainForm, QWidget *parent = nullptr);

    static constexpr int kExternalLoops = 24; // loops 9..32
    static constexpr int kAddresses = 7;
    static constexpr int kOutputModules = 4;

    // The side records as the window starts them: cleared, but for the bits
    // other windows keep, and every external loop "Охранный".
    static void ClearSideRecords(QByteArray &loopOptions, QByteArray &moduleOptions);

    // Loops in use.
    QGroupBox *GroupBox1 = nullptr;
    std::array<QCheckBox *, kExternalLoops> CheckBox{}; // CheckBox[0] is CheckBox9

    // The loop on show.
    QListWidget *ListBoxRadioSH = nullptr;
    QLabel *LabelRadioSH = nullptr;
    corvalde::vcl::RadioGroup *RadioGroupRadioSH = nullptr;
    QGroupBox *GroupBoxRadioSH = nullptr;
    QCheckBox *cbRadioPSound = nullptr;
    QCheckBox *cbRadioSound = nullptr;
    std::array<QCheckBox *, kOutputModules> cbRadioSoundDGF{}; // cbRadioSoundDGF[0] is cbRadioSoundDGF1
    QCheckBox *cbRadioBeepPPKO = nullptr;
    std::array<QCheckBox *, kOutputModules> cbRadioBeepDGF{};
    QCheckBox *cbRadio300ms = nullptr;
    QCheckBox *cbRadioPS = nullptr;
    QCheckBox *cbRadioPPS = nullptr;
    QCheckBox *cbRadioD = nullptr;
    QGroupBox *GroupBoxRadio2 = nullptr;
    QComboBox *cbShlfZTime = nullptr;
    QComboBox *cbRadioShlfTimeBeep = nullptr;
    QComboBox *cbShlfPSTime = nullptr;
    QComboBox *cbShlfDELAYTime = nullptr;

    // RS485 modules.
    QGroupBox *gboxFLNG = nullptr;
    std::array<QCheckBox *, kAddresses> chboxAdr{}; // chboxAdr[0] is chboxAdr1
    std::array<QComboBox *, kAddresses> cmbAdr{};

    corvalde::vcl::RadioGroup *RadioGroupRadioExt = nullptr;
    QPushButton *Button1 = nullptr;

    void FormCreate();
    // Shows loop index + 9 (index 0..23).
    void ShowRadioLoop(int index);
    void ListBoxRadioSHClick();
    void CheckBox9Click();
    void RadioGroupRadioSHClick();
    void cbShlfZTimeChange();
    void cbRadioShlfTimeBeepChange();
    void cbShlfPSTimeChange();
    void cbShlfDELAYTimeChange();
    // chboxAdr1Click..chboxAdr7Click and cmbAdr1Change..cmbAdr7Change, by address 1..7.
    void chboxAdrClick(int address);
    void cmbAdrChange(int address);
    void RadioGroupRadioExtClick();
    // "Связывание радиодатчиков": the panel's line handed over to the radio
    // configurator of the chosen expander type, awaited, then the restart prompt.
    void Button1Click();

    // The main window's "Внешние шлейфы": the address rows from the mode
    // byte and the module side record (ticks, combo choices, locked loops).
    void RebuildAddressRows();

    // The bit (8..31) of the loop on show.
    int currentLoop() const { return m_current; }

private:
    struct Range
    {
        int first = 0; // loop numbers 9..32; 0: none
        int last = 0;
    };

    void buildForm();
    void connectHandlers();
    QCheckBox *optionBox(const QString &name, const QString &caption, QWidget *parent);

    // Option boxes: each keeps one mask bit of the loop on show.
    void optionClick(QCheckBox *box, QByteArray &record, int maskOffset);
    void relayGroupClick(QCheckBox *box, QByteArray &record, int maskOffset);
    void beepGroupClick(QCheckBox *box, QByteArray &record, int maskOffset);
    void groupClick(QCheckBox *box, QByteArray &record, int maskOffset, std::initializer_list<QCheckBox *> group,
                    QComboBox *list, QByteArray &timeRecord, int timeOffset);
    void timedOptionClick(QCheckBox *box, int maskOffset, QComboBox *list, int timeOffset);
    void timeChange(QComboBox *list, QByteArray &record, int timeOffset);
    bool anyTicked(std::initializer_list<QCheckBox *> boxes) const;
    // Enables the option boxes by the loop type, as its reaction does.
    void enableOptionsForType(int type);

    // Loops and modules.
    QCheckBox *loopBox(int loop) const { return CheckBox[size_t(loop - 9)]; }
    // Loops ticked and locked for the module at an address.
    void allot(int address, Range r);
    void freeLoops(Range r);   // unticked and enabled
    void untickLoops(Range r);
    void enableLoops(Range r);
    // The relay and ВЗО boxes of output module m here and on loops 1-8 of the main window.
    void setModuleOptions(int module, bool enabled);
    void releaseAddress(int address);
    // The reaction to a choice at an address: a reader, or a loop-expansion or
    // output module by the address rules; false where the module is refused.
    void placeReader(int address);
    bool placeModule(int address, bool expansion);
    void choose1(int item);
    void choose2(int item);
    void choose3(int item);
    void choose4(int item);

    bool modeBit(int bit) const;
    void setModeBit(int bit, bool on);
    bool moduleBit(int byte, int bit) const;
    void setModuleBit(int byte, int bit, bool on);
    // Bit a-1 of record byte 3129: the output module at address a in the record.
    void clearRecordModuleBit(int address);

    TMainForm *m_mainForm;
    int m_current = 8;
    // Restoring a loop's boxes: the option handlers leave the records alone.
    bool m_restoring = false;
    // The loops each address's module holds, so that a release frees exactly those.
    std::array<Range, kAddresses + 1> m_allotted{};
    // Entries 0-23 the loop tick boxes, 24-55 the main window's relay boxes
    // (24 + 8(m-1) + (n-1)), 56-87 its ВЗО boxes; null where the main window has none.
    std::array<QCheckBox *, 88> m_controls{};
};
