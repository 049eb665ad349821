#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <array>

namespace sentrel {

// The panel's settings memory as it travels over the adapter.
constexpr int kImageSize = 8192;
constexpr int kImageBlockSize = 64;
constexpr int kImageBlockCount = kImageSize / kImageBlockSize; // 128
constexpr int kIdentAnswerSize = 9; // 8 hex digits and one byte nobody uses

// Where the two configurators' settings records differ: the record is the
// start of the image, the rest of the image is never interpreted.
struct RecordLayout
{
    int length;
    int readerInterfaceOffset; // bit 0: 0 "Touch Memory", 1 "Wiegand"

    static RecordLayout sentrel() { return {3241, 3240}; }
    static RecordLayout celvaro() { return {4537, 3193}; }
};

// The four identification values; value 1 is the model code, 2 the firmware
// modification, 3 the firmware version. Signed 32-bit as the settings file stores them.
struct DeviceIdent
{
    std::array<qint32, 4> values{};

    qint32 modelCode() const { return values[1]; }
    bool operator==(const DeviceIdent &other) const { return values == other.values; }
    bool operator!=(const DeviceIdent &other) const { return !(*this == other); }
};

// Decodes the answer to "I": value k from the hex digit pair 2k, 2k+1, upper
// case only. On a bad or missing digit returns false with the conversion
// error's text and leaves ident untouched.
bool DecodeIdentAnswer(const QByteArray &answer, DeviceIdent *ident, QString *error);

QByteArray NewDeviceImage(); // 8192 zero bytes
void ClearDeviceConfig(QByteArray &record, const RecordLayout &layout);
// Copies the record to the start of the image; the rest of the image is not touched.
void CopyConfigToImage(const QByteArray &record, QByteArray &image, const RecordLayout &layout);
void CopyConfigFromImage(QByteArray &record, const QByteArray &image, const RecordLayout &layout);

} // namespace sentrel

Q_DECLARE_METATYPE(sentrel::DeviceIdent)
