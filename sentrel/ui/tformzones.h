#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TMainForm;

namespace corvalde::vcl {
class StringGrid;
}

// The zones window: groups loops 1-32 into zones 1-32 (the loop sets of the
// settings record) and gives each indicator of the RS485 units that carry
// indicators the zone it shows (the module side record). Every click edits
// the main window's records at once; there is no OK and no undo. Created at
// start, hidden when closed.
class TFormZones : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kZones = 32;
    static constexpr int kLoops = 32;
    static constexpr int kAddresses = 7;
    static constexpr int kIndicators = 6;

    explicit TFormZones(TMainForm *mainForm, QWidget *parent = nullptr);

    // Loop set of a zone (1..32) in the main window's record: bit j is loop j + 1.
    quint32 ZoneLoops(int zone) const;
    // Byte of the module side record that holds the zone of indicator k at address a.
    static int IndicatorByte(int address, int indicator) { return 42 + 6 * (address - 1) + (indicator - 1); }
    // Addresses 5-7 carry four indicators only.
    static int IndicatorsAt(int address) { return address <= 4 ? 6 : 4; }

    // Controls.
    std::array<QCheckBox *, kLoops> LoopBoxes{}; // CheckBox1 .. CheckBox32
    QLabel *Label1 = nullptr;
    QComboBox *ZoneNmbComboBox = nullptr;
    QPushButton *Button1 = nullptr;
    corvalde::vcl::StringGrid *StringGridZones = nullptr;
    QLabel *lblTextIndZone = nullptr;
    std::array<QGroupBox *, kAddresses> gbIndAdr{}; // gbIndAdr[0] is gbIndAdr1
    corvalde::vcl::StringGrid *StringGridIndZones = nullptr;
    // chbAdr<a>Ind<k>; null where the address has no such indicator.
    QCheckBox *IndicatorBox(int address, int indicator) const;

    // True while the window itself ticks or unticks loop boxes.
    bool ZonesUpdating = false;

    // From the main window's button, just before the window is shown.
    void LoadIndicatorZones();

    // Handlers.
    void FormCreate();
    void FormActivate();
    void ZoneNmbComboBoxSelect();
    void processCheckBoxClick();
    void Button1Click();
    void chbAdr1Ind1Click() { IndicatorClick(1, 1); }
    void chbAdr1Ind2Click() { IndicatorClick(1, 2); }
    void chbAdr1Ind3Click() { IndicatorClick(1, 3); }
    void chbAdr1Ind4Click() { IndicatorClick(1, 4); }
    void chbAdr1Ind5Click() { IndicatorClick(1, 5); }
    void chbAdr1Ind6Click() { IndicatorClick(1, 6); }
    void chbAdr2Ind1Click() { IndicatorClick(2, 1); }
    void chbAdr2Ind2Click() { IndicatorClick(2, 2); }
    void chbAdr2Ind3Click() { IndicatorClick(2, 3); }
    void chbAdr2Ind4Click() { IndicatorClick(2, 4); }
    void chbAdr2Ind5Click() { IndicatorClick(2, 5); }
    void chbAdr2Ind6Click() { IndicatorClick(2, 6); }
    void chbAdr3Ind1Click() { IndicatorClick(3, 1); }
    void chbAdr3Ind2Click() { IndicatorClick(3, 2); }
    void chbAdr3Ind3Click() { IndicatorClick(3, 3); }
    void chbAdr3Ind4Click() { IndicatorClick(3, 4); }
    void chbAdr3Ind5Click() { IndicatorClick(3, 5); }
    void chbAdr3Ind6Click() { IndicatorClick(3, 6); }
    void chbAdr4Ind1Click() { IndicatorClick(4, 1); }
    void chbAdr4Ind2Click() { IndicatorClick(4, 2); }
    void chbAdr4Ind3Click() { IndicatorClick(4, 3); }
    void chbAdr4Ind4Click() { IndicatorClick(4, 4); }
    void chbAdr4Ind5Click() { IndicatorClick(4, 5); }
    void chbAdr4Ind6Click() { IndicatorClick(4, 6); }
    void chbAdr5Ind1Click() { IndicatorClick(5, 1); }
    void chbAdr5Ind2Click() { IndicatorClick(5, 2); }
    void chbAdr5Ind3Click() { IndicatorClick(5, 3); }
    void chbAdr5Ind4Click() { IndicatorClick(5, 4); }
    void chbAdr6Ind1Click() { IndicatorClick(6, 1); }
    void chbAdr6Ind2Click() { IndicatorClick(6, 2); }
    void chbAdr6Ind3Click() { IndicatorClick(6, 3); }
    void chbAdr6Ind4Click() { IndicatorClick(6, 4); }
    void chbAdr7Ind1Click() { IndicatorClick(7, 1); }
    void chbAdr7Ind2Click() { IndicatorClick(7, 2); }
    void chbAdr7Ind3Click() { IndicatorClick(7, 3); }
    void chbAdr7Ind4Click() { IndicatorClick(7, 4); }

    // Operations.
    void RefreshLoopBoxTable();
    void UncheckLoopBoxes();
    void EnableLoopBoxes(int zone);
    void CheckZoneLoopBoxes(int zone);
    void RebuildZoneGrid();
    void EnableIndicatorBoxes();
    void StoreZoneLoops();
    void RemoveGridRow(corvalde::vcl::StringGrid *grid, int row);

protected:
    bool event(QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    int SelectedZone() const;
    void setZoneLoops(int zone, quint32 loops);
    void IndicatorClick(int address, int indicator);
    void setIndicatorZone(int address, int indicator, quint8 zone);
    static QString LoopListText(quint32 loops);

    TMainForm *m_mainForm;
    std::array<std::array<QCheckBox *, kIndicators>, kAddresses> m_indicatorBoxes{};
};
