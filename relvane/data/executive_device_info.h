#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

// One output of an executive device. Its initial state and its return flag live only
// in the checked states of Button_InitState and CheckBox_Return.
struct st_Executive_Output_Info
{
    st_Executive_Output_Info() = default;
    ~st_Executive_Output_Info();
    Q_DISABLE_COPY(st_Executive_Output_Info)

    quint8 Index = 0;
    QString Name;
    bool Present = true;
    QList<quint8> Activated_Scripts;

    // Top frame: no parent until the device tree places it.
    QPointer<QFrame> Main_Frame_Output;
    QFrame *Frame_Output = nullptr;
    QLabel *Label_Index = nullptr;
    QLabel *Label_Name = nullptr;
    QLineEdit *Edit_Name = nullptr;
    QPushButton *Button_InitState = nullptr;
    QCheckBox *CheckBox_Return = nullptr;
};

// One executive device: the relay block itself (address 0) or a radio terminal (1..63).
struct st_Executive_Device_Info
{
    st_Executive_Device_Info() = default;
    ~st_Executive_Device_Info();
    Q_DISABLE_COPY(st_Executive_Device_Info)

    qint16 Address = 0;
    QString Name;
    bool Show_Outputs = true;
    bool Connected = false;
    bool In_Use = false;
    QList<QSharedPointer<st_Executive_Output_Info>> Outputs;

    // Top frame: no parent until the device tree places it.
    QPointer<QFrame> Main_Frame_Device;
    QFrame *Frame_Device = nullptr;
    QPushButton *Button_ShowMore = nullptr;
    QLabel *Label_Address = nullptr;
    QLabel *Label_Name = nullptr;
    QLineEdit *Edit_Name = nullptr;
};
