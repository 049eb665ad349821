#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class Device_Outputs_Model;
class Full_Info_About_Script;

// Reads and writes Relvane's configuration files: the devices with their outputs and
// the scripts as "key=value" lines, then the user's comment as free text.
// - "*.config": UTF-8, CR LF between lines, none after the last.
// - "*.cfg": the older key set, rewritten in memory to the current one before parsing.
// - Every operation returns its messages; an empty list means success.
// - A parse reads the devices, the scripts, then the comment, and gives their messages
//   in that order, the counts of bad values last.
class File_Configuration : public QObject
{
    Q_OBJECT

public:
    // Counts of device, output or script groups above this are treated as invalid: no
    // configuration has that many, and each missing group would add a message.
    static constexpr int Max_Count_Groups = 1000;

    File_Configuration() = delete;

    // Replaces the file all-or-nothing: on failure the old file stays as it was.
    static QStringList Save_Configuration(const QString &path, QSharedPointer<Device_Outputs_Model> devices,
                                          QSharedPointer<Full_Info_About_Script> scripts, int version);
    // Parses into fresh records and applies them only when the file gave no message at
    // all; otherwise the configuration being edited is left untouched.
    static QStringList Load_Configuration(const QString &path, QSharedPointer<Device_Outputs_Model> devices,
                                          QSharedPointer<Full_Info_About_Script> scripts, int version);
    // Fills the given models in place from the lines (no reset first).
    static QStringList Parse_Configuration(const QStringList &lines, QSharedPointer<Device_Outputs_Model> devices,
                                           QSharedPointer<Full_Info_About_Script> scripts, int version);
    // Older key set -> current key set.
    static QStringList Convert_Cfg(QStringList lines);

    // The lines Save_Configuration writes (joined by CR LF).
    static QStringList Build_Lines(const Device_Outputs_Model &devices, const Full_Info_About_Script &scripts,
                                   int version);

    // "Default_Setting_%1_%2.config": "K7T" for variant 1, else "ZOD"; "RU" or "EN".
    static QString Get_Name_Factory_Settings(qint32 variant, bool russian);
    static QString Get_Path_Factory_Settings(const QString &settingsFolder, qint32 variant, bool russian);
};
