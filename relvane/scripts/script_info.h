#pragma once

#include <QColor>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

class QListWidgetItem;

// One output script. Always held by QSharedPointer: the editor, the files and the
// views change the same record. The four byte lists keep exactly 4, 4, 3 and 8 entries.
struct st_Script_Info
{
    quint8 Index = 0;
    QString Name;
    quint8 Mode_Value = 0;
    quint8 Tactic_Value = 0;
    quint8 Delay_Value = 0;
    quint8 Duration_Value = 0;
    quint8 State_Channel_Value = 255;
    quint8 State_Terminal_Value_1 = 0;
    quint8 State_Terminal_Value_2 = 0;
    QString Style_Background = QStringLiteral("background-color: rgb(220,220,220);");
    QString Style_Text = QStringLiteral("color: black;");
    bool Filter_By_Time = false;
    bool Filter_By_Date = false;
    QList<quint8> Filter_DateTime_Start_Value{0x00, 0x00, 0x01, 0x01};
    QList<quint8> Filter_DateTime_End_Value{0x00, 0x00, 0x01, 0x01};
    quint8 Filter_By_DayOfWeek = 0;
    quint8 Filter_Number_Channel = 1;
    bool Filter_By_Type = false;
    QList<quint8> Filter_Type_Value{0xF0, 0x00, 0x00};
    bool Filter_By_Address = false;
    QList<quint8> Filter_Address_Value{0, 0, 0, 0, 0, 0, 0, 0};

    // Rows of the main view's two lists: created with the record by the script set,
    // placed (and so owned) by the view's list widgets. The script set frees the ones
    // no view has taken; an item its view deletes sets its pointer here to null.
    QListWidgetItem *Item_All_Scripts = nullptr;
    QListWidgetItem *Item_Activated_Scripts = nullptr;

    // Every member but Index and the two list items back to the defaults above
    // (the name is left to the caller, which translates it).
    void Reset_Values();
    // Every member but Index and the two list items taken from other.
    void Assign_Values(const st_Script_Info &other);
};

// One entry of an option list of the script editor.
struct script_option
{
    quint8 Code = 255;
    QString Text;
    QString Icon;
    QColor Background = QColor(255, 255, 255);
    QColor Foreground = QColor(Qt::black);
    QSharedPointer<QList<script_option>> Sub_List;
    int Group_Code = 0;
};

using Script_Option_List = QSharedPointer<QList<script_option>>;
