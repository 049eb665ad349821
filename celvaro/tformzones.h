#pragma once

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormGrZone;
class TMainForm;

namespace corvalde::vcl {
class StringGrid;
}

// The zones window: the zone table (loop zones of one loop group, group
// zones of other zones) and the zones the indicators of the RS485 units show.
// Created hidden at start; every click changes the main window's side records
// at once.
class TFormZones : public QWidget
{
    Q_OBJECT
public:
    explicit TFormZones(TMainForm *mainForm, QWidget *parent = nullptr);

    void setGroupZoneDialog(TFormGrZone *dialog) { m_groupZone = dialog; }

    QComboBox *ZoneNmbComboBox = nullptr;
    QTreeWidget *TrVwZonesSHS = nullptr;
    std::array<QCheckBox *, 32> CheckBoxes{}; // CheckBoxes[0] is CheckBox1 ("ШС1")
    QPushButton *Button1 = nullptr;
    corvalde::vcl::StringGrid *StringGridZones = nullptr;
    QLabel *lblTextIndZone = nullptr;
    std::array<QGroupBox *, 8> gbIndAdr{};                    // gbIndAdr[a-1] is gbIndAdra
    std::array<std::array<QCheckBox *, 4>, 8> chbAdrInd{};    // chbAdrInd[a-1][i-1] is chbAdraIndi
    corvalde::vcl::StringGrid *StringGridIndZones = nullptr;
    QMenu *PopMenuZone = nullptr;
    QMenu *MnuZone = nullptr;
    QAction *SubMnuDelZone = nullptr;
    QMenu *MnuGrpZone = nullptr;
    QAction *SubMnuCrtGrZone = nullptr;
    QAction *SubMnuEdtGrZone = nullptr;
    QAction *SubMnuDelGrZone = nullptr;

    int CurrentLoopGroup = 1;
    bool ZonesUpdating = false; // loop-box clicks store nothing while set
    int ContextZone = 0;

    int SelectedZone() const;

    void LoadIndicatorZones();
    void UncheckLoopBoxes();
    void EnableLoopBoxes(int zone, int group);
    void CheckZoneLoopBoxes(int zone, int group);
    void StoreZoneLoops(int group);
    void RebuildZoneGrid();
    void EnableIndicatorBoxes();
    void DeleteContextZone();

    void FormCreate();
    void FormActivate();
    void ZoneNmbComboBoxSelect();
    void TrVwZonesSHSChange(QTreeWidgetItem *node);
    void processCheckBoxClick();
    void Button1Click();
    // chbAdr1Ind1Click..chbAdr8Ind4Click: address 1..8, indicator 1..4.
    void chbAdrIndClick(int address, int indicator);
    // Right click at pos (viewport coordinates of the zones grid).
    void StringGridZonesContextPopup(const QPoint &pos);
    void SubMnuDelZoneClick();
    void SubMnuCrtGrZoneClick();
    void SubMnuEdtGrZoneClick();

    // The in-use mask of loop group 1..8.
    quint32 LoopsInUse(int group) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    QWidget *buildIndicatorArea();
    void connectHandlers();
    void showGroupZoneDialog();
    static QStringList zoneRow(int zone, quint8 kind, quint32 members);

    TMainForm *m_mainForm;
    TFormGrZone *m_groupZone = nullptr;
};
