/*
 * Turns the channel state byte of a fire detector into table cells, a status line and log text.
 * FireChannel::view() compares the new byte with the previous one and returns the texts and a
 * colour without side effects. show() feeds it from the stored record, emits the cells through the
 * model's signals and returns the line part. stateText() decodes a logged byte, which has no
 * predecessor to compare with. NzvAclass passes both live and logged states to its one FireChannel
 * member.
 */
#include "varnock/models/nzvaclass.h"

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr quint8 kFire = 0x01;
constexpr quint8 kClassMask = 0x06;
constexpr int kClassShift = 1;
constexpr quint8 kFault = 0x40;
constexpr quint8 kResetRequired = 0x80;
} // namespace

QString FireChannel::classText(quint8 b) const
{
    // The masked and shifted value runs from 0 to 3, so a list that is not empty needs four
    // entries. For b = 0x05 the mask leaves 0x04 and the shift gives 2, the third text.
    return classTexts.isEmpty() ? QString() : classTexts.at((b & kClassMask) >> kClassShift);
}

FireChannel::View FireChannel::view(quint8 now, quint8 old, bool first) const
{
    View v;
    // A fault takes precedence in the colour alone: with fire and fault both set the cell turns
    // blue but still reads as fire.
    const bool fault = hasFault && (now & kFault);
    if (now & kFire) {
        v.state = QStringLiteral("Пожар");
        v.brush = fault ? Brush::Blue : Brush::Red;
        ModelClass::appendPiece(v.line, QStringLiteral("Пожар в канале"));
    } else {
        v.state = QStringLiteral("Норма");
        v.brush = fault ? Brush::Blue : Brush::None;
        ModelClass::appendPiece(v.line, QStringLiteral("Норма в канале"));
    }
    if (!classTexts.isEmpty()) {
        v.classText = classText(now);
        ModelClass::appendPiece(v.extras, v.classText);
        // The XOR leaves the bits that differ, so the line names the class on the first status or
        // after a change, while the extras carry it each time.
        if (first || ((now ^ old) & kClassMask))
            ModelClass::appendPiece(v.line, v.classText);
    }
    QString permission;
    bool permissionChanged = false;
    // Bit 7 is tested ahead of the fire bit, so 0x80 without fire still gives the "required" text.
    // With both bits clear the permission stays empty and is skipped below.
    if (now & kResetRequired) {
        permission = QStringLiteral("Требуется разрешение на сброс пожара");
        permissionChanged = first || !(old & kResetRequired);
    } else if (now & kFire) {
        permission = QStringLiteral("Есть разрешение на сброс пожара");
        // Permission counts as newly given when bit 7 has dropped, as from 0x81 to 0x01.
        permissionChanged = first || (old & kResetRequired);
    }
    if (!permission.isEmpty()) {
        if (bareExtras)
            v.extras += permission;
        else
            ModelClass::appendPiece(v.extras, permission);
        if (permissionChanged)
            ModelClass::appendPiece(v.line, permission);
    }
    if (hasFault) {
        if (now & kFault) {
            ModelClass::appendPiece(v.extras, QStringLiteral("Неисправность"));
            if (first || !(old & kFault))
                ModelClass::appendPiece(v.line, QStringLiteral("Неисправность"));
        } else if (old & kFault) {
            ModelClass::appendPiece(v.line, QStringLiteral("Восстановление неисправности"));
        }
    }
    return v;
}

QString FireChannel::stateText(quint8 b) const
{
    QString text;
    ModelClass::appendPiece(text, (b & kFire) ? QStringLiteral("Пожар в канале") : QStringLiteral("Норма в канале"));
    if (!classTexts.isEmpty())
        ModelClass::appendPiece(text, classText(b));
    if (b & kResetRequired)
        ModelClass::appendPiece(text, QStringLiteral("Требуется разрешение на сброс пожара"));
    else if (b & kFire)
        ModelClass::appendPiece(text, QStringLiteral("Есть разрешение на сброс пожара"));
    if (hasFault && (b & kFault))
        ModelClass::appendPiece(text, QStringLiteral("Неисправность"));
    return text;
}

QString FireChannel::show(ModelClass &model, const deviceRecord_t &record, const deviceStatus_t &status) const
{
    // Table rows count from 0 and addresses from 1, so address 1 is row 0.
    const int row = int(record.information.address) - 1;
    // record.status must still hold the previous status here; if the new one were stored first, no
    // change would be found and the line would lose its change texts.
    const View v = view(status[kChannelByte], record.status[kChannelByte], !record.known);
    const QBrush brush = v.brush == Brush::Blue  ? QBrush(QColor(0, 0, 255, 150), Qt::SolidPattern)
                         : v.brush == Brush::Red ? QBrush(QColor(255, 0, 0, 150), Qt::SolidPattern)
                                                 : QBrush(Qt::NoBrush);
    emit model.setMonitorTable(row, ModelClass::MonitorChannel1, v.state, brush);
    emit model.setMonitorTable(row, ModelClass::MonitorAdditional, v.extras, QBrush(Qt::NoBrush));
    if (!classTexts.isEmpty())
        emit model.setSettingsTable(row, ModelClass::SettingsAdditional, v.classText, QBrush(Qt::NoBrush));
    return v.line;
}

NzvAclass::NzvAclass(QObject *parent) : ModelClass(parent)
{
    // hasFault and classTexts keep their defaults, so bits 1, 2 and 6 are ignored and the settings
    // cell is not written.
    channel.bareExtras = true;
}

int NzvAclass::modelCode() const
{
    return 4;
}

QString NzvAclass::modelName(uchar) const
{
    return QStringLiteral("НЗВ-А(4)");
}

bool NzvAclass::supportsFireReset() const
{
    return true;
}

QString NzvAclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + channel.stateText(logByte(record, kLogChannelByte));
}

QString NzvAclass::channelStateText(uchar index, deviceStatus_t status)
{
    return index < devices.size() ? channel.show(*this, *devices[index], status) : QString();
}
