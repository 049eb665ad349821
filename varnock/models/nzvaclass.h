#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// What a fire detector (НЗВ-А, НЗГ-А, НЗУ-А) shows of its channel byte:
// bit 0 fire, bits 1..2 the class (heat detector), bit 6 a fault (smoke and
// heat detectors), bit 7 permission to reset the fire required.
struct FireChannel
{
    bool hasFault = false;
    QStringList classTexts;  // empty: no class
    bool bareExtras = false; // column 18 without separators (call point)

    enum class Brush { None, Red, Blue };
    struct View
    {
        QString state;  // monitor column 9
        Brush brush = Brush::None;
        QString extras; // monitor column 18
        QString line;   // the channel part of the status line
        QString classText;
    };
    View view(quint8 now, quint8 old, bool first) const;
    // Writes the cells of the device's new status through the model's signals
    // (the class also in settings column 9) and returns the line part.
    QString show(ModelClass &model, const deviceRecord_t &record, const deviceStatus_t &status) const;
    // The pieces of a logged state.
    QString stateText(quint8 b) const;
    QString classText(quint8 b) const;
};

// Manual call point НЗВ-А(4).
class NzvAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzvAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    bool supportsFireReset() const override;
    QString stateText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;

private:
    FireChannel channel;
};
