#pragma once

#include <QString>
#include <QtGlobal>

// One option of a mode list: the byte stored in the configuration block and the text shown.
struct OptionOfList
{
    quint8 code = 0;
    QString text;
};

// A hardware version reported by the control board and the model's name.
struct DeviceOfList
{
    quint16 code = 0;
    QString name;
};
