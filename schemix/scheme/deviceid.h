#pragma once

#include <QMetaType>
#include <QString>
#include <cstddef>

namespace cc {

// Channel class code: 0x00, 0x10, 0x20, 0x30, 0x40; 0xFF = no class.
using DeviceType = quint8;
constexpr DeviceType kNoChannelClass = 0xFF;

// 1 to 8 hex digits and nothing else, valued as QString::toUInt(16) values
// them; -1 for any other text.
qint64 plainHexValue(const char *data, int size);

// Three bytes naming a device kind: class and version, subtype and flags,
// characteristic. The default FF FF FF is the invalid id.
class DeviceId
{
public:
    DeviceId() = default;
    DeviceId(quint8 b0, quint8 b1, quint8 b2) : m_b0(b0), m_b1(b1), m_b2(b2) {}
    // Exactly three parts split at single blanks, each hex keeping its low
    // 8 bits (a part that is no hex number gives 0); else FF FF FF.
    explicit DeviceId(const QString &text);
    static DeviceId fromString(const QString &text) { return DeviceId(text); }
    // The same reading of Latin-1 text whose three parts are plain hex
    // digits (1 to 8 each), without a QString; false for any other text,
    // which the QString constructor reads.
    static bool fromPlainHex(const char *data, int size, DeviceId *id);

    quint8 b0() const { return m_b0; }
    quint8 b1() const { return m_b1; }
    quint8 b2() const { return m_b2; }

    DeviceType channelClass() const;
    void setChannelClass(DeviceType code);
    quint8 version() const { return m_b0 & 0x0F; }
    void setVersion(quint8 v);
    quint8 subtype() const { return m_b1 >> 4; }
    void setSubtype(quint8 s);
    bool backupPower() const { return m_b1 & 0x01; }
    void setBackupPower(bool on) { setFlag(0x01, on); }
    bool externalPower() const { return m_b1 & 0x02; }
    void setExternalPower(bool on) { setFlag(0x02, on); }
    bool soundIndication() const { return m_b1 & 0x04; }
    void setSoundIndication(bool on) { setFlag(0x04, on); }
    bool alwaysConnected() const { return m_b1 & 0x08; }
    void setAlwaysConnected(bool on) { setFlag(0x08, on); }
    quint8 characteristic() const { return m_b2; }
    void setCharacteristic(quint8 c) { m_b2 = c; }

    bool isValid() const { return m_b0 != 0xFF && m_b1 != 0xFF && m_b2 != 0xFF; }
    quint32 toUInt() const { return (quint32(m_b0) << 16) | (quint32(m_b1) << 8) | m_b2; }
    QString toString() const;

    bool operator==(const DeviceId &o) const { return m_b0 == o.m_b0 && m_b1 == o.m_b1 && m_b2 == o.m_b2; }
    bool operator!=(const DeviceId &o) const { return !(*this == o); }
    bool operator<(const DeviceId &o) const { return toUInt() < o.toUInt(); }

private:
    void setFlag(quint8 bit, bool on) { m_b1 = on ? (m_b1 | bit) : (m_b1 & ~bit); }

    quint8 m_b0 = 0xFF;
    quint8 m_b1 = 0xFF;
    quint8 m_b2 = 0xFF;
};

// FNV-1a over the overlapping key (((b0 << 2) | b1) << 2) | b2; different ids
// may collide, so every hit is confirmed by equality.
quint32 deviceIdHash(const DeviceId &id);

struct DeviceIdHasher
{
    std::size_t operator()(const DeviceId &id) const { return deviceIdHash(id); }
};

inline uint qHash(const DeviceId &id, uint seed = 0) { return deviceIdHash(id) ^ seed; }

// 32-bit FNV-1a over the four bytes of a key, least significant first.
quint32 fnv1a32(quint32 key);

DeviceType channelClassFromIndex(int index);
int channelClassIndex(DeviceType code);
QString channelClassText(DeviceType code);
DeviceType channelClassFromText(const QString &text);

} // namespace cc

Q_DECLARE_METATYPE(cc::DeviceId)
