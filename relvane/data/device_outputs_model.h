#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

#include "relvane/data/description_of_device.h"
#include "relvane/data/executive_device_info.h"

// Everything the relay block switches: the block (address 0, 8 outputs) and up to 63
// executive terminals (2 outputs each), the device-type catalogue, the connected
// terminals and the block's variant. Lives in the GUI thread.
class Device_Outputs_Model
{
public:
    static constexpr int Count_Devices = 64;
    static constexpr int Count_Outputs_Block = 8;
    static constexpr int Count_Outputs_Terminal = 2;
    static constexpr int Count_Name_Places = 134;
    static constexpr int Max_Group_Number = 1000;

    // Loads the catalogue from settingsFolder + "/List_Device.ini" (written from the
    // built-in table first when missing), then builds the 64 devices. An empty folder
    // means Get_Path_Setting().
    explicit Device_Outputs_Model(bool russian, const QString &settingsFolder = QString());
    ~Device_Outputs_Model();
    Q_DISABLE_COPY(Device_Outputs_Model)

    // Catalogue.
    QString Get_Path_List_Device() const;
    void Write_Default_List_Device();
    void Write_Group_Device(QSettings &settings, int number, const QStringList &values);
    void Read_List_Device(bool russian);
    QList<Description_Of_Device> Get_List_Devices() const;
    // First catalogue entry (in name order) of these codes; false when none.
    std::optional<Description_Of_Device> Find_Device_Type(quint8 device_class, quint8 version,
                                                          quint8 type, quint8 characteristic) const;

    // Devices and outputs.
    QSharedPointer<st_Executive_Device_Info> Get_Device(quint8 position) const;
    QSharedPointer<st_Executive_Output_Info> Get_Output(quint8 position, quint8 index) const;
    QList<QSharedPointer<st_Executive_Device_Info>> Get_List_Executive_Devices() const { return Devices; }

    qint32 Get_Variant_Device() const { return Variant_Device; }
    void Set_Variant_Device(qint32 variant) { Variant_Device = variant; }
    QString Get_Name_Variant_Device() const;

    // Connected terminals.
    QList<Description_Of_Device> Get_List_Connect_Terminals() const { return Connect_Terminals; }
    // Null when the record is shorter than 7 bytes. The pointer stays valid until the
    // connected-terminal list changes again.
    Description_Of_Device *Add_Connect_Terminal(const QByteArray &record);
    void Set_List_Connect_Terminals(const QList<QByteArray> &records);
    void Remove_Connect_Terminal(quint8 address);
    void Remove_All_Connect_Terminals();

    // Names and flags.
    void Reset_Names_Outputs(qint32 address);
    void Apply_Names_Terminal(Description_Of_Device terminal);
    void Update_Names_From_Terminals();

    // Output-configuration records: address, index, states, script numbers.
    QList<QByteArray> Get_Data_Outputs(bool every) const;
    QStringList Set_Data_Outputs(const QList<QByteArray> &records);
    // Update_Names_From_Terminals, then Set_Data_Outputs, as a read from the
    // device applies them; an initial-state button is clicked only when its
    // state at the end differs from the one before, not once for the reset
    // and again for the record.
    QStringList Set_Data_Outputs_From_Terminals(const QList<QByteArray> &records);
    // 134 places: block outputs at 0..7, terminal a output i at 6 + 2a + i.
    QStringList Get_Names_Outputs() const;

    // Text of the four codes: class decimal, version hex, type and characteristic two hex digits.
    static QString Code_Text(quint8 device_class, quint8 version, quint8 type, quint8 characteristic);

private:
    void Build_Frames();
    // Checks the button and clicks it, so that its text and colour follow; a
    // state it already has changes nothing. While buttons are held, only
    // their states before are noted.
    void Set_Button_Checked(QPushButton *button, bool checked);

    QString Settings_Folder;
    QList<Description_Of_Device> List_Devices;
    QList<Description_Of_Device> Connect_Terminals;
    qint32 Variant_Device = 0;
    QList<QSharedPointer<st_Executive_Device_Info>> Devices;
    QHash<QPushButton *, bool> *Held_Buttons = nullptr;
};
