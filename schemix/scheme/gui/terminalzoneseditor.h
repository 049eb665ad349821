#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QSpinBox;

namespace cc::gui {

// Edits the characteristic byte of a channel's DeviceId: the number of zones
// (1 to 4) in the high nibble, the type of zone i (0 logic, 1 analog) in bit i.
class TerminalZonesEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TerminalZonesEditor(QWidget *parent = nullptr);

    void setCharacteristic(quint8 value);
    quint8 characteristic() const { return m_characteristic; }

public slots:
    void updateCombos();
    void onZonesNumberChanged(int index);

signals:
    void characteristicChanged(quint8 newValue);

private:
    void onZoneTypeChanged(int zone, int index);
    void showCharacteristic();

    quint8 m_characteristic = 0;
    QComboBox *m_zonesNumberCombo = nullptr;
    std::array<QComboBox *, 4> m_zoneCombos{};
    QSpinBox *m_hexSpinBox = nullptr;
};

} // namespace cc::gui
