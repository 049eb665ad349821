/*
 * Keeps the catalogue of device kinds, the list of connected terminals and a table of devices with
 * their outputs, whose states live in the widgets themselves. The catalogue comes from an INI
 * file, which is written from a built-in table when missing, and turns the codes of a terminal
 * record into names. Terminal records go into their own list first; a separate step resets the
 * device table and applies that list to it. Output records are loaded after that step, because the
 * reset clears buttons, check boxes and scripts. Reading the table back gives records of the same
 * layout.
 */
#include "relvane/data/device_outputs_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

#include "common/core/savefile.h"
#include "relvane/data/device_frames.h"
#include "relvane/data/setting_path.h"

Q_LOGGING_CATEGORY(lcDeviceOutputsModel, "Device_Outputs_Model")

namespace {

// One row of the built-in table, the source both for writing the INI file and for checking what
// was written.
struct BuiltInGroup
{
    // Becomes the INI group name, so 38 is stored as "Device_38". It has to be unique, or a later
    // row would overwrite an earlier one, and must not exceed Max_Group_Number, or the reader
    // passes it by.
    int number;
    QStringList texts; // 6, 8 or 10 texts: names, codes, output 1, output 2
};

// The catalogue written to a missing List_Device.ini.
const QList<BuiltInGroup> &builtInCatalogue()
{
    // Built on the first call and shared afterwards. The length of a row tells how many output
    // names it has: row 37 has 6 texts and none, row 39 has 8 and one, row 38 has 10 and two. The
    // codes stay text here and are parsed when the file is read.
    static const QList<BuiltInGroup> table = {
        {0, {QStringLiteral("ДНЛЗ-РК-485 исп.1"), QStringLiteral("DNLZ-RK-485 vers.1"), QStringLiteral("0x0"), QStringLiteral("0x7"), QStringLiteral("0x1a"), QStringLiteral("0x1f")}},
        {1, {QStringLiteral("ДНЛЗ-РК-РТР"), QStringLiteral("DNLZ-RK-RTR"), QStringLiteral("0x0"), QStringLiteral("0x4"), QStringLiteral("0x22"), QStringLiteral("0x1f")}},
        {2, {QStringLiteral("ДНЛЗ-РК-РТР исп.1"), QStringLiteral("DNLZ-RK-RTR vers.1"), QStringLiteral("0x0"), QStringLiteral("0x5"), QStringLiteral("0x23"), QStringLiteral("0x1f")}},
        {3, {QStringLiteral("ДНЛЗ-РК-РТР исп.2"), QStringLiteral("DNLZ-RK-RTR vers.2"), QStringLiteral("0x0"), QStringLiteral("0xa"), QStringLiteral("0x23"), QStringLiteral("0x1f")}},
        {4, {QStringLiteral("Pinvel-РТР"), QStringLiteral("Pinvel-RTR"), QStringLiteral("0x0"), QStringLiteral("0xb"), QStringLiteral("0x2b"), QStringLiteral("0x1f")}},
        {5, {QStringLiteral("Любое системное устройство"), QStringLiteral("Any system device"), QStringLiteral("0x0"), QStringLiteral("0x0"), QStringLiteral("0x00"), QStringLiteral("0x00")}},
        {6, {QStringLiteral("ЛВ-РК"), QStringLiteral("LV-RK"), QStringLiteral("0x1"), QStringLiteral("0x5"), QStringLiteral("0x21"), QStringLiteral("0x10")}},
        {7, {QStringLiteral("ЛВ-РК исп.1"), QStringLiteral("LV-RK vers.1"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x25"), QStringLiteral("0x20")}},
        {8, {QStringLiteral("ЛВ-РК исп.2"), QStringLiteral("LV-RK vers.2"), QStringLiteral("0x1"), QStringLiteral("0x7"), QStringLiteral("0x21"), QStringLiteral("0x10")}},
        {9, {QStringLiteral("ЛВ-РК исп.3"), QStringLiteral("LV-RK vers.3"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x21"), QStringLiteral("0x10")}},
        {10, {QStringLiteral("ЛВ-РК исп.4"), QStringLiteral("LV-RK vers.4"), QStringLiteral("0x1"), QStringLiteral("0x8"), QStringLiteral("0x20"), QStringLiteral("0x10")}},
        {11, {QStringLiteral("ГЗ-РК"), QStringLiteral("GZ-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x41"), QStringLiteral("0x10")}},
        {12, {QStringLiteral("ЛН-РК"), QStringLiteral("LN-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x71"), QStringLiteral("0x10")}},
        {13, {QStringLiteral("НЗВ-РК"), QStringLiteral("NZV-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x51"), QStringLiteral("0x10")}},
        {14, {QStringLiteral("ФГН-РК"), QStringLiteral("FGN-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x85"), QStringLiteral("0x00")}},
        {15, {QStringLiteral("ФГН-РК исп.1"), QStringLiteral("FGN-RK vers.1"), QStringLiteral("0x1"), QStringLiteral("0x2"), QStringLiteral("0x81"), QStringLiteral("0x10")}},
        {16, {QStringLiteral("Lumvar-12-РК"), QStringLiteral("Lumvar-12-RK"), QStringLiteral("0x1"), QStringLiteral("0x4"), QStringLiteral("0x11"), QStringLiteral("0x10")}},
        {17, {QStringLiteral("Lumvar-12Б-РК"), QStringLiteral("Lumvar-12B-RK"), QStringLiteral("0x1"), QStringLiteral("0x7"), QStringLiteral("0x11"), QStringLiteral("0x10")}},
        {18, {QStringLiteral("Lumvar-19РК"), QStringLiteral("Lumvar-19RK"), QStringLiteral("0x1"), QStringLiteral("0x5"), QStringLiteral("0x11"), QStringLiteral("0x10")}},
        {19, {QStringLiteral("Lumvar-Ш2-РК"), QStringLiteral("Lumvar-SH2-RK"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x10"), QStringLiteral("0x10")}},
        {20, {QStringLiteral("Teplar-4РК"), QStringLiteral("Teplar-4RK"), QStringLiteral("0x1"), QStringLiteral("0x7"), QStringLiteral("0x10"), QStringLiteral("0x10")}},
        {21, {QStringLiteral("Teplar-5РК"), QStringLiteral("Teplar-5RK"), QStringLiteral("0x1"), QStringLiteral("0x5"), QStringLiteral("0x10"), QStringLiteral("0x10")}},
        {22, {QStringLiteral("Teplar-6РК"), QStringLiteral("Teplar-6RK"), QStringLiteral("0x1"), QStringLiteral("0x9"), QStringLiteral("0x10"), QStringLiteral("0x10")}},
        {23, {QStringLiteral("Teplar-7РК"), QStringLiteral("Teplar-7RK"), QStringLiteral("0x1"), QStringLiteral("0x5"), QStringLiteral("0x60"), QStringLiteral("0x20")}},
        {24, {QStringLiteral("Teplar-7Б-РК"), QStringLiteral("Teplar-7B-RK"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x60"), QStringLiteral("0x20")}},
        {25, {QStringLiteral("Teplar-8-РК"), QStringLiteral("Teplar-8-RK"), QStringLiteral("0x1"), QStringLiteral("0x2"), QStringLiteral("0x11"), QStringLiteral("0x10")}},
        {26, {QStringLiteral("Teplar-8Б-РК"), QStringLiteral("Teplar-8B-RK"), QStringLiteral("0x1"), QStringLiteral("0x3"), QStringLiteral("0x11"), QStringLiteral("0x10")}},
        {27, {QStringLiteral("Teplar-Ш2-РК"), QStringLiteral("Teplar-SH2-RK"), QStringLiteral("0x1"), QStringLiteral("0x8"), QStringLiteral("0x10"), QStringLiteral("0x00")}},
        {28, {QStringLiteral("Cindral-РК"), QStringLiteral("Cindral-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x10"), QStringLiteral("0x00")}},
        {29, {QStringLiteral("Glimra-3РК"), QStringLiteral("Glimra-3RK"), QStringLiteral("0x1"), QStringLiteral("0x3"), QStringLiteral("0x31"), QStringLiteral("0x10")}},
        {30, {QStringLiteral("Chimvar-РК (старый)"), QStringLiteral("Chimvar-RK (old)"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x31"), QStringLiteral("0x00")}},
        {31, {QStringLiteral("Chimvar-РК"), QStringLiteral("Chimvar-RK"), QStringLiteral("0x1"), QStringLiteral("0x6"), QStringLiteral("0x30"), QStringLiteral("0x00")}},
        {32, {QStringLiteral("Skirra-РК"), QStringLiteral("Skirra-RK"), QStringLiteral("0x1"), QStringLiteral("0x4"), QStringLiteral("0x31"), QStringLiteral("0x00")}},
        {33, {QStringLiteral("Skirra-РК Мини"), QStringLiteral("Skirra-RK Mini"), QStringLiteral("0x1"), QStringLiteral("0x5"), QStringLiteral("0x30"), QStringLiteral("0x10")}},
        {34, {QStringLiteral("Panevo-РК"), QStringLiteral("Panevo-RK"), QStringLiteral("0x1"), QStringLiteral("0x1"), QStringLiteral("0x60"), QStringLiteral("0x20")}},
        {35, {QStringLiteral("Okniva-РК"), QStringLiteral("Okniva-RK"), QStringLiteral("0x1"), QStringLiteral("0x8"), QStringLiteral("0x60"), QStringLiteral("0x00")}},
        {36, {QStringLiteral("ГФ6-РК(режим 'Переключатель')"), QStringLiteral("GF6-RK(Switcher mode)"), QStringLiteral("0x1"), QStringLiteral("0x9"), QStringLiteral("0x20"), QStringLiteral("0x00")}},
        {37, {QStringLiteral("Любой датчик"), QStringLiteral("Any sensor"), QStringLiteral("0x1"), QStringLiteral("0x0"), QStringLiteral("0x00"), QStringLiteral("0x00")}},
        {38, {QStringLiteral("Sonveth-РК"), QStringLiteral("Sonveth-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x41"), QStringLiteral("0x20"), QStringLiteral("Звук"), QStringLiteral("Sound"), QStringLiteral("Свет"), QStringLiteral("Light")}},
        {39, {QStringLiteral("Sonveth-Т-РК"), QStringLiteral("Sonveth-T-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x31"), QStringLiteral("0x10"), QStringLiteral("Свет"), QStringLiteral("Light")}},
        {40, {QStringLiteral("Sonveth-К-РК"), QStringLiteral("Sonveth-K-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x50"), QStringLiteral("0x20"), QStringLiteral("Звук"), QStringLiteral("Sound"), QStringLiteral("Свет"), QStringLiteral("Light")}},
        {41, {QStringLiteral("Sonveth-У-РК"), QStringLiteral("Sonveth-U-RK"), QStringLiteral("0x2"), QStringLiteral("0x2"), QStringLiteral("0x52"), QStringLiteral("0x20"), QStringLiteral("Звук"), QStringLiteral("Sound"), QStringLiteral("Свет"), QStringLiteral("Light")}},
        {42, {QStringLiteral("ГЗ-РК-А"), QStringLiteral("GZ-RK-A"), QStringLiteral("0x2"), QStringLiteral("0x2"), QStringLiteral("0x41"), QStringLiteral("0x20"), QStringLiteral("Пожар"), QStringLiteral("Fire"), QStringLiteral("Звук"), QStringLiteral("Sound")}},
        {43, {QStringLiteral("ЗФЛ-РК"), QStringLiteral("ZFL-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x21"), QStringLiteral("0x40"), QStringLiteral("Выход"), QStringLiteral("Output"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {44, {QStringLiteral("ЗДН-РК"), QStringLiteral("ZDN-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x13"), QStringLiteral("0x40"), QStringLiteral("Выход"), QStringLiteral("Output"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {45, {QStringLiteral("ГН-РК"), QStringLiteral("GN-RK"), QStringLiteral("0x2"), QStringLiteral("0x1"), QStringLiteral("0x1a"), QStringLiteral("0x10"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {46, {QStringLiteral("ГН-РК исп.1"), QStringLiteral("GN-RK vers.1"), QStringLiteral("0x2"), QStringLiteral("0x5"), QStringLiteral("0x1a"), QStringLiteral("0x10"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {47, {QStringLiteral("ГН-РК исп.3"), QStringLiteral("GN-RK vers.3"), QStringLiteral("0x2"), QStringLiteral("0x2"), QStringLiteral("0x1a"), QStringLiteral("0x20"), QStringLiteral("Выход"), QStringLiteral("Output"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {48, {QStringLiteral("ГН-РК исп.2"), QStringLiteral("GN-RK vers.2"), QStringLiteral("0x2"), QStringLiteral("0x3"), QStringLiteral("0x1a"), QStringLiteral("0x10"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {49, {QStringLiteral("Pinvel-РК"), QStringLiteral("Pinvel-RK"), QStringLiteral("0x2"), QStringLiteral("0x4"), QStringLiteral("0x1a"), QStringLiteral("0x10"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {50, {QStringLiteral("Pinvel-РК исп.1"), QStringLiteral("Pinvel-RK vers.1"), QStringLiteral("0x2"), QStringLiteral("0x6"), QStringLiteral("0x1a"), QStringLiteral("0x4e"), QStringLiteral("Выход"), QStringLiteral("Output")}},
        {51, {QStringLiteral("Flumo-РК"), QStringLiteral("Flumo-RK"), QStringLiteral("0x2"), QStringLiteral("0x2"), QStringLiteral("0x20"), QStringLiteral("0x00"), QStringLiteral("Кран 1 и 2"), QStringLiteral("Volve 1 and 2")}},
        {52, {QStringLiteral("Любое исполнительное устройство"), QStringLiteral("Any executive device"), QStringLiteral("0x2"), QStringLiteral("0x0"), QStringLiteral("0x00"), QStringLiteral("0x00")}},
        {53, {QStringLiteral("ГЗФ-РК"), QStringLiteral("GZF-RK"), QStringLiteral("0x3"), QStringLiteral("0x1"), QStringLiteral("0x30"), QStringLiteral("0x10")}},
        {54, {QStringLiteral("ГЗФ-РК исп.1"), QStringLiteral("GZF-RK vers.1"), QStringLiteral("0x3"), QStringLiteral("0x4"), QStringLiteral("0x30"), QStringLiteral("0x10")}},
        {55, {QStringLiteral("ГЗФ-РК исп.2"), QStringLiteral("GZF-RK vers.2"), QStringLiteral("0x3"), QStringLiteral("0x5"), QStringLiteral("0x30"), QStringLiteral("0x10")}},
        {56, {QStringLiteral("ЗГЕ-РК"), QStringLiteral("ZGE-RK"), QStringLiteral("0x3"), QStringLiteral("0x3"), QStringLiteral("0x34"), QStringLiteral("0x10")}},
        {57, {QStringLiteral("ЗГЕ-РК(старый)"), QStringLiteral("ZGE-RK(OLD)"), QStringLiteral("0x3"), QStringLiteral("0x2"), QStringLiteral("0x34"), QStringLiteral("0x10")}},
        {58, {QStringLiteral("ЗГЕ-РК исп.1"), QStringLiteral("ZGE-RK vers.1"), QStringLiteral("0x3"), QStringLiteral("0x4"), QStringLiteral("0x34"), QStringLiteral("0x10")}},
        {59, {QStringLiteral("ГФ6-РК(режим 'Кнопка')"), QStringLiteral("GF6-RK(Button mode)"), QStringLiteral("0x3"), QStringLiteral("0x1"), QStringLiteral("0x10"), QStringLiteral("0x10")}},
        {60, {QStringLiteral("Любое интерфейсное устройство"), QStringLiteral("Any interface device"), QStringLiteral("0x3"), QStringLiteral("0x0"), QStringLiteral("0x00"), QStringLiteral("0x00")}},
        {61, {QStringLiteral("ГЗФ-РК (Любой)"), QStringLiteral("GZF-RK(Any)"), QStringLiteral("0x3"), QStringLiteral("0x0"), QStringLiteral("0x30"), QStringLiteral("0x10")}},
        {62, {QStringLiteral("ЗГЕ-РК (Любой)"), QStringLiteral("ZGE-RK(Any)"), QStringLiteral("0x3"), QStringLiteral("0x0"), QStringLiteral("0x34"), QStringLiteral("0x10")}},
        {63, {QStringLiteral("Kalvor-РК"), QStringLiteral("Kalvor-RK"), QStringLiteral("0x4"), QStringLiteral("0x1"), QStringLiteral("0x15"), QStringLiteral("0x00")}},
        {64, {QStringLiteral("Tallyx-РК"), QStringLiteral("Tallyx-RK"), QStringLiteral("0x4"), QStringLiteral("0x1"), QStringLiteral("0x20"), QStringLiteral("0x00")}},
        {65, {QStringLiteral("Kalvor-1-РК"), QStringLiteral("Kalvor-1-RK"), QStringLiteral("0x4"), QStringLiteral("0x1"), QStringLiteral("0x30"), QStringLiteral("0x11")}},
        {66, {QStringLiteral("Ambiro-РК"), QStringLiteral("Ambiro-RK"), QStringLiteral("0x4"), QStringLiteral("0x1"), QStringLiteral("0x30"), QStringLiteral("0x23")}},
        {67, {QStringLiteral("Любое аналоговое устройство"), QStringLiteral("Any analog device"), QStringLiteral("0x4"), QStringLiteral("0x0"), QStringLiteral("0x00"), QStringLiteral("0x00")}},
    };
    return table;
}

// Base-16 text of up to 32 bits; only the low byte counts.
bool hexByte(const QVariant &value, quint8 *out)
{
    // The base-16 conversion takes the digits with or without "0x", so "0x1a" and "1a" both give
    // 26, and "0x1ff" is cut to 0xff. A missing key arrives as empty text and fails, and *out then
    // keeps its old value.
    bool ok = false;
    const uint number = value.toString().toUInt(&ok, 16);
    if (!ok)
        return false;
    *out = quint8(number & 0xFF);
    return true;
}

void setReturnChecked(QCheckBox *box, bool checked)
{
    if (box)
        box->setChecked(checked);
}

} // namespace

// The steps depend on each other: the file has to exist before it is read, and the list has to be
// read before it is sorted. Build_Frames creates widgets, so the model needs a running
// QApplication and belongs in the GUI thread. If the file can be neither written nor read, the
// catalogue is empty and terminals are named by their codes.
Device_Outputs_Model::Device_Outputs_Model(bool russian, const QString &settingsFolder)
    : Settings_Folder(settingsFolder.isEmpty() ? Get_Path_Setting() : settingsFolder)
{
    // Existence alone decides: a file that is present but empty or edited is read as it is.
    if (!QFileInfo::exists(Get_Path_List_Device()))
        Write_Default_List_Device();
    Read_List_Device(russian);
    // The order matters beyond display, because Find_Device_Type returns the first fit in it. The
    // stable sort keeps entries of equal name in the order of their group numbers, so the result
    // does not vary between runs.
    std::stable_sort(List_Devices.begin(), List_Devices.end(),
                     [](const Description_Of_Device &a, const Description_Of_Device &b) {
                         // QString's operator compares character codes and not by the rules of a
                         // language, so capitals come before small letters.
                         return a.Name < b.Name;
                     });
    Build_Frames();
}

Device_Outputs_Model::~Device_Outputs_Model() = default;

QString Device_Outputs_Model::Get_Path_List_Device() const
{
    return QDir(Settings_Folder).filePath(File_List_Device);
}

namespace {

// True when the INI file at path holds every group and text of the built-in catalogue.
bool holdsBuiltInCatalogue(const QString &path)
{
    // The codec has to be the one used for writing; with another the Cyrillic names would not
    // compare equal and a good file would be refused.
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("Windows-1251");
    if (settings.status() != QSettings::NoError)
        return false;
    // The position of a key is the position of its text in BuiltInGroup::texts, so this list has
    // to follow the order in Write_Group_Device. Index 2, for example, is Class in both.
    static const QStringList keys = {
        QStringLiteral("Name_RUS"),          QStringLiteral("Name_ENG"),          QStringLiteral("Class"),
        QStringLiteral("Version"),           QStringLiteral("Type"),              QStringLiteral("Characteristic"),
        QStringLiteral("Name_Output_1_RUS"), QStringLiteral("Name_Output_1_ENG"), QStringLiteral("Name_Output_2_RUS"),
        QStringLiteral("Name_Output_2_ENG")};
    for (const BuiltInGroup &row : builtInCatalogue()) {
        settings.beginGroup(QStringLiteral("Device_%1").arg(row.number));
        // Only as many keys are checked as the row has texts, so a row of 6 does not ask for
        // output names.
        for (int i = 0; i < row.texts.size() && i < keys.size(); ++i) {
            // A key lost in a cut-off file reads as empty text, which differs from the table's
            // text, so the first gap ends the check.
            if (settings.value(keys.at(i)).toString() != row.texts.at(i))
                return false;
        }
        settings.endGroup();
    }
    return true;
}

} // namespace

// Works in five steps: reserve a temporary name, write the table under it, read the bytes, compare
// the content, and pass the bytes on to the real file. A failure is logged and not reported to the
// caller, which goes on to read whatever file is there.
void Device_Outputs_Model::Write_Default_List_Device()
{
    // mkdir() creates one level only, so the parent folder has to exist. Its result is not looked
    // at; a folder that is still missing makes the opening of the temporary file fail.
    QDir().mkdir(Settings_Folder);

    // QSettings writes a temporary file beside the target. Its own save does not
    // notice a full disk (it can leave an empty file and report no error), so
    // the file is read back and compared with the table; only a complete
    // catalogue reaches List_Device.ini, which a later start never rewrites.
    QString tempPath;
    {
        // Qt replaces XXXXXX with characters that make the name unique. Auto-removal is switched
        // off because the file has to outlive this block, which closes the handle before QSettings
        // works on the same path.
        QTemporaryFile temp(QDir(Settings_Folder).filePath(QStringLiteral("List_Device.XXXXXX.tmp")));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            qCWarning(lcDeviceOutputsModel) << "cannot create" << temp.fileTemplate();
            return;
        }
        // The final name is known only after open() has created the file.
        tempPath = temp.fileName();
    }
    {
        QSettings settings(tempPath, QSettings::IniFormat);
        // Set before the first value, so that the Cyrillic texts are written in the encoding in
        // which Read_List_Device reads them.
        settings.setIniCodec("Windows-1251");
        for (const BuiltInGroup &row : builtInCatalogue())
            Write_Group_Device(settings, row.number, row.texts);
        // Writes the pending values out now; the bytes are read from the file right after this
        // block.
        settings.sync();
    }
    QByteArray bytes;
    {
        QFile written(tempPath);
        if (written.open(QIODevice::ReadOnly))
            bytes = written.readAll();
    }
    // Has to run before the temporary file is removed, since it opens that file again.
    const bool complete = holdsBuiltInCatalogue(tempPath);
    QFile::remove(tempPath);
    // This text is logged when the comparison fails, because save() is then not called and cannot
    // put its own reason here.
    QString error = QStringLiteral("the written catalogue is incomplete");
    if (!complete || !corvalde::SaveFile::save(Get_Path_List_Device(), bytes, &error))
        qCWarning(lcDeviceOutputsModel) << "cannot write" << Get_Path_List_Device() << error;
}

// Writes one row as one group. Values are taken by position: both names, four codes, then a pair
// of names for each output.
void Device_Outputs_Model::Write_Group_Device(QSettings &settings, int number, const QStringList &values)
{
    // The first six texts are mandatory; a shorter row writes nothing at all, so no half-filled
    // group arises.
    if (values.size() < 6)
        return;
    settings.beginGroup(QStringLiteral("Device_%1").arg(number));
    settings.setValue(QStringLiteral("Name_RUS"), values.at(0));
    settings.setValue(QStringLiteral("Name_ENG"), values.at(1));
    settings.setValue(QStringLiteral("Class"), values.at(2));
    settings.setValue(QStringLiteral("Version"), values.at(3));
    settings.setValue(QStringLiteral("Type"), values.at(4));
    settings.setValue(QStringLiteral("Characteristic"), values.at(5));
    // The keys of an absent output are left out, not written empty. They read back as empty text,
    // and an empty Name_Output_2 is what later marks a terminal as having a single output.
    if (values.size() >= 8) {
        settings.setValue(QStringLiteral("Name_Output_1_RUS"), values.at(6));
        settings.setValue(QStringLiteral("Name_Output_1_ENG"), values.at(7));
    }
    if (values.size() >= 10) {
        settings.setValue(QStringLiteral("Name_Output_2_RUS"), values.at(8));
        settings.setValue(QStringLiteral("Name_Output_2_ENG"), values.at(9));
    }
    settings.endGroup();
}

// Appends to List_Devices each group with a Russian name and four readable codes. Other groups are
// skipped without a message.
void Device_Outputs_Model::Read_List_Device(bool russian)
{
    QSettings settings(Get_Path_List_Device(), QSettings::IniFormat);
    settings.setIniCodec("Windows-1251");
    const QString lang = russian ? QStringLiteral("_RUS") : QStringLiteral("_ENG");
    // Each number up to and including the maximum is tried, so gaps are allowed: with groups 0 and
    // 7 alone, both are found.
    for (int n = 0; n <= Max_Group_Number; ++n) {
        settings.beginGroup(QStringLiteral("Device_%1").arg(n));
        // The Russian name is the sign that a group exists, also when the English texts are
        // wanted. A group that has only Name_ENG is therefore skipped, and one without Name_ENG
        // gets an empty name in English.
        if (settings.contains(QStringLiteral("Name_RUS"))) {
            Description_Of_Device d;
            d.Name = settings.value(QStringLiteral("Name") + lang).toString();
            // One unreadable or missing code drops the whole entry, so the default values of the
            // structure cannot pass for codes from the file.
            if (hexByte(settings.value(QStringLiteral("Class")), &d.Class)
                && hexByte(settings.value(QStringLiteral("Version")), &d.Version)
                && hexByte(settings.value(QStringLiteral("Type")), &d.Type)
                && hexByte(settings.value(QStringLiteral("Characteristic")), &d.Characteristic)) {
                d.Name_Output_1 = settings.value(QStringLiteral("Name_Output_1") + lang).toString();
                d.Name_Output_2 = settings.value(QStringLiteral("Name_Output_2") + lang).toString();
                List_Devices.append(d);
            }
        }
        // Runs for skipped groups too. Without it the next beginGroup would nest, and the reader
        // would look for "Device_0/Device_1".
        settings.endGroup();
    }
}

// The entries come sorted by name and include the generic ones, which Find_Device_Type leaves out.
QList<Description_Of_Device> Device_Outputs_Model::Get_List_Devices() const
{
    return List_Devices;
}

// Looks a kind up by its four codes and returns a copy, or nullopt when none fits. The first fit
// in name order wins: an entry with Characteristic 0 that stands earlier is taken before one that
// matches exactly.
std::optional<Description_Of_Device> Device_Outputs_Model::Find_Device_Type(quint8 device_class, quint8 version,
                                                                            quint8 type,
                                                                            quint8 characteristic) const
{
    for (const Description_Of_Device &d : List_Devices) {
        // Generic entries stand for a whole class or type and are offered only as filters.
        if (d.Class == 15 || d.Version == 0 || d.Type == 0)
            continue;
        // With the built-in table, class 2, version 1, type 0x41 and characteristic 0x20 find row
        // 38; the same codes with version 2 find row 42.
        if (d.Class == device_class && d.Version == version && d.Type == type
            && (d.Characteristic == characteristic || d.Characteristic == 0))
            return d;
    }
    return std::nullopt;
}

// Creates the device table once, in order of address, so that the position in Devices equals the
// address. Get_Device and the record loader rely on this. Address and Index are filled in before
// the widgets are made, because these carry them as properties.
void Device_Outputs_Model::Build_Frames()
{
    for (int a = 0; a < Count_Devices; ++a) {
        auto device = QSharedPointer<st_Executive_Device_Info>::create();
        device->Address = qint16(a);
        device->Name = QObject::tr("Executive device");
        device->Show_Outputs = true;
        device->Connected = false;
        device->In_Use = false;
        Device_Frames::Make_Device_Frames(*device);
        // Address 0 is the block itself, which has its own number of outputs; the other addresses
        // are terminals.
        const int count = a == 0 ? Count_Outputs_Block : Count_Outputs_Terminal;
        for (int i = 0; i < count; ++i) {
            auto output = QSharedPointer<st_Executive_Output_Info>::create();
            output->Index = quint8(i);
            output->Name = QObject::tr("Output");
            output->Present = true;
            // In_Use is still false here, so each output frame starts hidden.
            Device_Frames::Make_Output_Frames(device->Address, *output,
                                              output->Present && device->Show_Outputs && device->In_Use);
            device->Outputs.append(output);
        }
        Devices.append(device);
    }
    // -1 stands for all devices. This puts the block in use and replaces the provisional names set
    // in the loop, in the structures but not in the labels.
    Reset_Names_Outputs(-1);
}

// The position is unsigned, so one bound is enough. Beyond the table the result is a null pointer,
// which callers have to test.
QSharedPointer<st_Executive_Device_Info> Device_Outputs_Model::Get_Device(quint8 position) const
{
    if (position >= Devices.size())
        return {};
    return Devices.at(position);
}

// Null when either the device or the output does not exist, so one test covers both cases. An
// output that exists but is not Present is still returned.
QSharedPointer<st_Executive_Output_Info> Device_Outputs_Model::Get_Output(quint8 position, quint8 index) const
{
    const auto device = Get_Device(position);
    if (!device || index >= device->Outputs.size())
        return {};
    return device->Outputs.at(index);
}

// Values other than 0 and 1 share the last name, so the block has a name for each value of
// Variant_Device.
QString Device_Outputs_Model::Get_Name_Variant_Device() const
{
    switch (Variant_Device) {
    case 0:
        return QObject::tr("DNLZ-RK-R");
    case 1:
        return QObject::tr("Tessiva K-7T");
    default:
        return QObject::tr("Coordinator with relay");
    }
}

// Makes the substitute name of an unknown kind: class in decimal, the rest in lower-case hex.
// Class 2, version 10, type 0x1a and characteristic 0x05 give "2a 1a 05".
QString Device_Outputs_Model::Code_Text(quint8 device_class, quint8 version, quint8 type, quint8 characteristic)
{
    return QStringLiteral("%1%2 %3 %4")
        .arg(uint(device_class))
        .arg(uint(version), 1, 16, QLatin1Char(' '))
        .arg(uint(type), 2, 16, QLatin1Char('0'))
        .arg(uint(characteristic), 2, 16, QLatin1Char('0'));
}

// Decodes one terminal record and appends it to Connect_Terminals. Address duplicates are not
// merged, and the device table stays as it is until Update_Names_From_Terminals or
// Apply_Names_Terminal runs.
Description_Of_Device *Device_Outputs_Model::Add_Connect_Terminal(const QByteArray &record)
{
    // Byte 6 is the last one used, so 7 bytes are the minimum; bytes 1 to 3 are not evaluated
    // here.
    if (record.size() < 7)
        return nullptr;
    Description_Of_Device d;
    d.Address = quint8(record.at(0));
    // Class and version share a byte: 0x21 is class 2, version 1. The cast to unsigned comes
    // before the shift, as a negative char would bring sign bits into the class.
    d.Class = quint8(record.at(4)) >> 4;
    d.Version = quint8(record.at(4)) & 0x0F;
    d.Type = quint8(record.at(5));
    d.Characteristic = quint8(record.at(6));
    d.Name = Code_Text(d.Class, d.Version, d.Type, d.Characteristic);
    // The codes name the terminal unless the catalogue knows it. In that unknown case both output
    // names stay empty.
    if (const auto known = Find_Device_Type(d.Class, d.Version, d.Type, d.Characteristic)) {
        d.Name = known->Name;
        d.Name_Output_1 = known->Name_Output_1;
        d.Name_Output_2 = known->Name_Output_2;
    }
    Connect_Terminals.append(d);
    // Points into the list, so it is valid only until the list changes next; adding another
    // terminal may already move the entries.
    return &Connect_Terminals.last();
}

// Replaces the whole list. Records that are too short are left out without notice, so the list can
// be shorter than the input.
void Device_Outputs_Model::Set_List_Connect_Terminals(const QList<QByteArray> &records)
{
    Connect_Terminals.clear();
    for (const QByteArray &r : records)
        Add_Connect_Terminal(r);
}

// Removes each entry with this address, duplicates included; an unknown address changes nothing.
// The device in the table keeps its name and In_Use until the names are updated.
void Device_Outputs_Model::Remove_Connect_Terminal(quint8 address)
{
    Connect_Terminals.erase(std::remove_if(Connect_Terminals.begin(), Connect_Terminals.end(),
                                           [address](const Description_Of_Device &d) {
                                               return d.Address == address;
                                           }),
                            Connect_Terminals.end());
}

void Device_Outputs_Model::Remove_All_Connect_Terminals()
{
    Connect_Terminals.clear();
}

// The way for the model to change an initial state. setChecked() does not emit clicked(), which
// the views listen to, so the signal is sent by hand, and only for a real change.
void Device_Outputs_Model::Set_Button_Checked(QPushButton *button, bool checked)
{
    if (!button || button->isChecked() == checked)
        return;
    if (Held_Buttons) {
        // Only the first state is noted, the one before the batch. A button that goes from checked
        // to unchecked and back would otherwise be compared with the state in between and
        // signalled for nothing.
        if (!Held_Buttons->contains(button))
            Held_Buttons->insert(button, button->isChecked());
        button->setChecked(checked);
        return;
    }
    button->setChecked(checked);
    // The argument is false whatever the new state is, so a receiver has to ask isChecked().
    emit button->clicked(false);
}

// Puts one device, or all for a negative address, back to its defaults: standard names, empty
// script lists, unchecked boxes and buttons. Connect_Terminals is not touched.
void Device_Outputs_Model::Reset_Names_Outputs(qint32 address)
{
    // Translated once, not for each of the 64 devices and their outputs.
    const QString blockName = Get_Name_Variant_Device();
    const QString terminalName = QObject::tr("Executive device");
    const QString relayName = QObject::tr("Internal relay");
    const QString outputName = QObject::tr("Output");
    for (const auto &device : qAsConst(Devices)) {
        if (address >= 0 && device->Address != address)
            continue;
        const bool block = device->Address == 0;
        // The block is in use without being announced by a record, and it shows no address. A
        // terminal drops out of use until Apply_Names_Terminal or a record with scripts brings it
        // back.
        if (block) {
            device->In_Use = true;
            device->Show_Outputs = true;
            device->Name = blockName;
            if (device->Label_Address)
                device->Label_Address->hide();
        } else {
            device->In_Use = false;
            device->Show_Outputs = true;
            device->Connected = false;
            device->Name = terminalName;
        }
        for (const auto &output : qAsConst(device->Outputs)) {
            // Only the block in variant 1 loses outputs: its index 0 stays present, and the higher
            // ones do not. For other variants and for terminals all become present.
            output->Present = !(block && Variant_Device == 1 && output->Index > 0);
            output->Activated_Scripts.clear();
            output->Name = block ? relayName : outputName;
            // Goes through Set_Button_Checked, so that a running batch can hold the signal back.
            // The check box has no such delay: its own signals go out at once.
            Set_Button_Checked(output->Button_InitState, false);
            setReturnChecked(output->CheckBox_Return, false);
        }
    }
}

// Carries the names of a connected terminal over to the device with the same address and puts it
// into use. It changes the structures, not the labels or the visibility of the frames.
void Device_Outputs_Model::Apply_Names_Terminal(Description_Of_Device terminal)
{
    // Only class 2 is handled, the class of the catalogue's kinds with named outputs; other
    // terminals stay in Connect_Terminals alone.
    if (terminal.Class != 2)
        return;
    const auto found = std::find_if(Devices.cbegin(), Devices.cend(), [&terminal](const auto &d) {
        return d->Address == terminal.Address;
    });
    // An address outside the table has no device, and such a terminal is passed over.
    if (found == Devices.cend())
        return;
    const auto &device = *found;
    // Read before In_Use is set below. It tells a terminal that has just come into use from one
    // that is being renamed, whose scripts are to be kept.
    const bool wasInUse = device->In_Use;
    device->Name = terminal.Name;
    device->Show_Outputs = true;
    device->In_Use = true;
    device->Connected = true;
    bool first = true;
    for (const auto &output : qAsConst(device->Outputs)) {
        // The first output is present even with an empty name. An empty second name makes the rest
        // absent: a terminal of row 39 keeps output 0 and loses output 1, one of row 38 has both.
        if (first) {
            output->Present = true;
            output->Name = terminal.Name_Output_1;
        } else if (terminal.Name_Output_2.isEmpty()) {
            output->Present = false;
            output->Activated_Scripts.clear();
        } else {
            output->Present = true;
            output->Name = terminal.Name_Output_2;
        }
        // Scripts left over from an earlier use of this address are dropped here, while a device
        // that was already in use keeps them.
        if (output->Present && !wasInUse)
            output->Activated_Scripts.clear();
        first = false;
    }
}

// Rebuilds the names from the terminal list. The reset takes terminals out of use first, so those
// that have left the list do not linger, but it also empties the scripts, which have to be loaded
// again afterwards. For two entries with one address, the later one counts.
void Device_Outputs_Model::Update_Names_From_Terminals()
{
    Reset_Names_Outputs(-1);
    const QList<Description_Of_Device> terminals = Connect_Terminals;
    for (const Description_Of_Device &t : terminals)
        Apply_Names_Terminal(t);
}

// Applies terminals and output records as one batch. The reset unchecks buttons that the records
// may check again, and holding the signals spares the views this intermediate state.
QStringList Device_Outputs_Model::Set_Data_Outputs_From_Terminals(const QList<QByteArray> &records)
{
    QHash<QPushButton *, bool> before;
    Held_Buttons = &before;
    Update_Names_From_Terminals();
    const QStringList messages = Set_Data_Outputs(records);
    // Cleared before signalling, since it points to a local variable. A slot that changes a button
    // now takes the direct path and does not insert into the hash while it is being walked.
    Held_Buttons = nullptr;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A button that was checked, reset and checked again compares equal and stays silent; one
        // that was checked and ends unchecked gets one signal. By then all records are in place,
        // so receivers see the final data.
        if (it.key()->isChecked() != it.value())
            emit it.key()->clicked(false);
    }
    return messages;
}

// Writes one record per output of the devices in use, or of all devices when every is set.
// Set_Data_Outputs reads the same layout.
QList<QByteArray> Device_Outputs_Model::Get_Data_Outputs(bool every) const
{
    QList<QByteArray> records;
    for (const auto &device : Devices) {
        if (!device->In_Use && !every)
            continue;
        for (const auto &output : qAsConst(device->Outputs)) {
            // A terminal writes both outputs, the block only its present ones.
            if (device->Address == 0 && !output->Present)
                continue;
            // Address, index, state bits, then one byte per script. Address 5, index 1, both boxes
            // checked and scripts 3 and 9 give 05 01 03 03 09.
            QByteArray r;
            r.append(char(device->Address & 0xFF));
            r.append(char(output->Index & 7));
            quint8 states = 0;
            if (output->Button_InitState && output->Button_InitState->isChecked())
                states |= 1;
            if (output->CheckBox_Return && output->CheckBox_Return->isChecked())
                states |= 2;
            r.append(char(states));
            // There is no count byte: the scripts run to the end of the record, and a record of 3
            // bytes means none.
            for (const quint8 script : qAsConst(output->Activated_Scripts))
                r.append(char(script));
            records.append(r);
        }
    }
    return records;
}

// Loads output records and returns messages for those that do not fit; an empty list means there
// was nothing to report. Bad records are skipped and the rest still applied. Outputs without a
// record keep their state.
QStringList Device_Outputs_Model::Set_Data_Outputs(const QList<QByteArray> &records)
{
    // One byte wide, as the block's own counters.
    quint8 incomplete = 0;
    quint8 unknownAddress = 0;
    quint8 unknownChannel = 0;
    QStringList messages;
    for (const QByteArray &r : records) {
        if (r.size() < 3) {
            ++incomplete;
            continue;
        }
        const auto device = Get_Device(quint8(r.at(0)));
        if (!device) {
            ++unknownAddress;
            continue;
        }
        // The mask keeps the low three bits, as Get_Data_Outputs writes them: 0x09 is index 1. An
        // index beyond the device's outputs counts as an unknown channel.
        const auto output = Get_Output(quint8(r.at(0)), quint8(r.at(1)) & 7);
        if (!output) {
            ++unknownChannel;
            continue;
        }
        const quint8 states = quint8(r.at(2));
        Set_Button_Checked(output->Button_InitState, states & 1);
        setReturnChecked(output->CheckBox_Return, states & 2);
        // A record replaces the scripts and does not add to them, so one without scripts empties
        // the list.
        output->Activated_Scripts.clear();
        if (r.size() > 3) {
            // Scripts put a device into use even when no terminal record announced it, so that
            // they are written back by the next Get_Data_Outputs. Connected is left as it is.
            device->In_Use = true;
            if (output->Present) {
                for (int i = 3; i < r.size(); ++i)
                    output->Activated_Scripts.append(quint8(r.at(i)));
            } else {
                // One pass, so a '%' in the device name is never filled in.
                messages.append(QStringLiteral("%1 %2 #%3 (%4 %5)")
                                    .arg(QObject::tr("Error loading scripts for non-existent output"),
                                         device->Name, QString::number(device->Address),
                                         QObject::tr("Output"), QString::number(int(output->Index) + 1)));
            }
        }
    }
    // The totals come after the messages about single outputs, one line for each kind of error
    // that occurred.
    if (incomplete != 0)
        messages.append(QObject::tr("Error getting output configuration (Count of incomplete data = ")
                        + QString::number(incomplete) + QStringLiteral(")"));
    if (unknownAddress != 0)
        messages.append(QObject::tr("Error getting output configuration (Count of unknown device addresses = ")
                        + QString::number(unknownAddress) + QStringLiteral(")"));
    if (unknownChannel != 0)
        messages.append(QObject::tr("Error getting output configuration (Count of unknown channel numbers = ")
                        + QString::number(unknownChannel) + QStringLiteral(")"));
    return messages;
}

// Gives a list of fixed length in which the place identifies the output. Places of devices not in
// use and of absent outputs stay empty, so the others do not shift.
QStringList Device_Outputs_Model::Get_Names_Outputs() const
{
    QStringList names;
    for (int p = 0; p < Count_Name_Places; ++p)
        names.append(QString());
    for (const auto &device : Devices) {
        if (!device->In_Use)
            continue;
        for (const auto &output : qAsConst(device->Outputs)) {
            if (!output->Present)
                continue;
            // Block outputs take the places of their index; terminals follow with two places each.
            // Address 1 gets 8 and 9, address 2 gets 10 and 11.
            const int p = device->Address == 0 ? output->Index : 6 + 2 * device->Address + output->Index;
            // A place outside the list is dropped, since writing there would run past its end.
            if (p >= 0 && p < Count_Name_Places)
                names[p] = output->Name;
        }
    }
    return names;
}
