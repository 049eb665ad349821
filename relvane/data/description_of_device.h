#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One kind of radio device of the catalogue, or one connected terminal
// (then Address is its radio address).
struct Description_Of_Device
{
    QString Name;
    quint8 Class = 15; // 15: no class
    quint8 Version = 0;
    quint8 Type = 0;
    quint8 Characteristic = 0; // 0 in a catalogue entry accepts every characteristic
    quint8 Address = 0;
    QString Name_Output_1;
    QString Name_Output_2;

    bool operator==(const Description_Of_Device &o) const
    {
        return Name == o.Name && Class == o.Class && Version == o.Version && Type == o.Type
            && Characteristic == o.Characteristic && Address == o.Address
            && Name_Output_1 == o.Name_Output_1 && Name_Output_2 == o.Name_Output_2;
    }
    bool operator!=(const Description_Of_Device &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(Description_Of_Device)
