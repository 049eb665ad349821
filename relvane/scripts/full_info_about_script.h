#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "relvane/scripts/script_info.h"

class Device_Outputs_Model;
class QListWidgetItem;

// The 32 output scripts of the relay block, the configuration comment and the option
// lists of the script editor; encodes the scripts into the block's records for each
// script format version and decodes them back. GUI thread only.
class Full_Info_About_Script : public QObject
{
    Q_OBJECT

public:
    static constexpr int Count_Scripts = 32;

    // Script format versions: the firmware of the block decides which one is used.
    static constexpr int Version_6 = 6;
    static constexpr int Version_9 = 9;
    static constexpr int Version_98 = 98;
    static constexpr int Version_10 = 10;
    static constexpr int Version_101 = 101; // "Tessiva K-7T"

    static bool Is_Known_Version(int version);
    // Record length of a version (also the shortest record decoded); 0 when unknown.
    static int Record_Length(int version);

    // The device model names terminal types in the descriptions; it may be null.
    explicit Full_Info_About_Script(QSharedPointer<Device_Outputs_Model> devices);
    ~Full_Info_About_Script() override;

    // Null when (index mod 256) is 32 or more.
    QSharedPointer<st_Script_Info> Get_Script(int index) const;
    QString Get_Comment() const { return Comment; }
    void Set_Comment(const QString &comment) { Comment = comment; }
    QStringList Get_Names_Scripts() const;
    QStringList Get_Parts_Comment() const;
    int Get_Index_Script_By_Item(const QListWidgetItem *item) const;
    void Update_List_Scripts();

    // Bytes of the record for the version and their text dump; both empty for a null
    // script or an unknown version.
    QPair<QByteArray, QString> Get_Dump_Script(const QSharedPointer<st_Script_Info> &script, int version) const;
    QList<QPair<QByteArray, QString>> Get_Data_Scripts(int version) const;
    QStringList Set_Data_Scripts(const QList<QByteArray> &records, int version);

    QString Get_Description_Script(int index, int version) const;
    static QString Get_Month_Name(quint8 month);

    Script_Option_List Get_List_Mode() const { return List_Mode; }
    Script_Option_List Get_List_Duration() const { return List_Duration; }
    Script_Option_List Get_List_Delay() const { return List_Delay; }
    Script_Option_List Get_List_State_Channel() const { return List_State_Channel; }
    Script_Option_List Get_List_State_Sensor() const { return List_State_Sensor; }
    Script_Option_List Get_List_State_Kalvor() const { return List_State_Kalvor; }
    Script_Option_List Get_List_State_Kalvor_1() const { return List_State_Kalvor_1; }
    Script_Option_List Get_List_State_Ambiro() const { return List_State_Ambiro; }
    Script_Option_List Get_List_State_Counter() const { return List_State_Counter; }
    Script_Option_List Get_List_State_Pinvel() const { return List_State_Pinvel; }
    Script_Option_List Get_List_State_GF6_Switcher() const { return List_State_GF6_Switcher; }
    Script_Option_List Get_List_State_GF6_Button() const { return List_State_GF6_Button; }
    Script_Option_List Get_List_State_GZF() const { return List_State_GZF; }
    Script_Option_List Get_List_State_Other() const { return List_State_Other; }
    Script_Option_List Get_List_State_Terminal_1() const { return List_State_Terminal_1; }
    Script_Option_List Get_List_State_Terminal_2() const { return List_State_Terminal_2; }

    // Decodes one record of the version into script (Index, name and list items are
    // not touched). False when the record is shorter than the version's length.
    static bool Decode_Record(const QByteArray &record, int version, st_Script_Info &script);
    static QByteArray Encode_Record(const st_Script_Info &script, int version);

private:
    void Fill_Option_Lists();
    QString Channel_State_Cells(const st_Script_Info &script) const;
    QString Terminal_Cells(const st_Script_Info &script) const;
    QString Calendar_Row(const st_Script_Info &script) const;
    QString Address_Cell(const st_Script_Info &script, int version) const;
    QString Type_Cell(const st_Script_Info &script) const;

    Script_Option_List List_Mode;
    Script_Option_List List_Duration;
    Script_Option_List List_Delay;
    Script_Option_List List_State_Channel;
    Script_Option_List List_State_Sensor;
    Script_Option_List List_State_Kalvor;
    Script_Option_List List_State_Kalvor_1;
    Script_Option_List List_State_Ambiro;
    Script_Option_List List_State_Counter;
    Script_Option_List List_State_Pinvel;
    Script_Option_List List_State_GF6_Switcher;
    Script_Option_List List_State_GF6_Button;
    Script_Option_List List_State_GZF;
    Script_Option_List List_State_Other;
    Script_Option_List List_State_Terminal_1;
    Script_Option_List List_State_Terminal_2;

    QList<QSharedPointer<st_Script_Info>> Scripts;
    QString Comment;
    QSharedPointer<Device_Outputs_Model> Devices;
};
