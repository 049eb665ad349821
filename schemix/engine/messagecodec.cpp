/*
 * Packs property values into setter requests and spreads answer bytes back over channel
 * properties, guided by the bit and byte locations that the scheme lists for a command. A getter's
 * answer is decoded location by location and written to the addressed channel, and for a joint
 * property to its sibling channels too. A setter is built from the new value plus the channel's
 * other pending or current values, and the new value then stays pending on the channel. It leaves
 * that state when a setter answer confirms it or when the pending values are reset, so each formed
 * channel setter should end in one of the two.
 */
#include "schemix/engine/messagecodec.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "schemix/engine/channel.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/terminal.h"

Q_LOGGING_CATEGORY(lcCodec, "cc.MessageCodec")

namespace cc {

namespace {
// The device identities for which packing, decoding or resetting departs from the general rule.
const DeviceId kMeter(0x26, 0x1A, 0x4E);
const DeviceId kThermo11(0x41, 0x30, 0x11);
const DeviceId kThermo23(0x41, 0x30, 0x23);
const DeviceId kAnalog11(0x41, 0x15, 0x11);
const DeviceId kAnalog23(0x41, 0x15, 0x23);
const DeviceId kCounter11(0x41, 0x20, 0x11);
const DeviceId kCounter23(0x41, 0x20, 0x23);
constexpr quint8 kAnalogClass = 0x40;
constexpr quint8 kAnalogSetter = 0x13;
// Handed to both bcdToInt and intToBcd, so reading and writing agree on how a negative number is
// marked.
constexpr quint8 kBcdSign = 0x80;

QString notUsed()
{
    return QStringLiteral("<not used>");
}

// Both thresholds share the raw format of the sensor's own reading, so decoding, packing and
// resetting all single them out by this test.
bool isThreshold(const QString &id)
{
    return id == QLatin1String("LowerThreshold") || id == QLatin1String("UpperThreshold");
}

QString typeWord(int type)
{
    switch (type) {
    case property_type::Integer: return QStringLiteral("integer");
    case property_type::Bcd: return QStringLiteral("bcd");
    case property_type::ByteArray: return QStringLiteral("byte_array");
    case property_type::ModeArray: return QStringLiteral("mode_array");
    default: return QStringLiteral("unknown_type");
    }
}

// round(f) as an int, 0 when it has none (beyond an int's range, or not a
// number): the packing's rule for a value that does not convert, and no
// out-of-range cast.
int roundedInt(double f)
{
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double r = std::round(f);
    // The range test is negated as a whole because every comparison with a NaN is false; written
    // as two "outside" tests it would let a NaN through to the cast.
    if (!(r >= double(std::numeric_limits<int>::min()) && r <= double(std::numeric_limits<int>::max())))
        return 0;
    return int(r);
}

// Both ends are inclusive, so bits 0 to 7 span 8. A last bit just below the first gives 0 or less,
// which encodeInteger skips and decodeValue masks to 0.
int span(const PropertyLocation &location)
{
    return int(location.lastBit) - int(location.firstBit) + 1;
}

QString bytesText(const Bytes &bytes)
{
    return QString::fromLatin1(toByteArray(bytes).toHex(' '));
}

// Tenths of an ampere as "1.3 A": x hundredths, shown with one decimal.
QString currentText(qint64 x)
{
    // Integer division cuts the second decimal: 137 would give 1 and 37 / 10 = 3. The callers
    // round to a multiple of ten first, so nothing is lost here.
    return QStringLiteral("%1.%2 %3").arg(x / 100).arg((x % 100) / 10).arg(MessageCodec::unitAmpere());
}

// Reads a signed 12-bit count of sixteenths, left-aligned in two bytes with the high byte first.
// Kind 3 is shown as a whole percentage, the other kinds as degrees with at most one decimal.
QString temperatureText(int kind, const Bytes &v)
{
    // Bytes 0x19 0x10 make 6416, shifted down to 401, which is 25.0625 and shows as 25.1°C. With
    // fewer than two bytes the count is 0.
    const int raw = v.size() < 2 ? 0 : ((v[0] * 256 + v[1]) >> 4);
    // Counts from 2048 up are negative: 4080 stands for -(4096 - 4080) * 0.0625 = -1.
    const double t = raw < 2048 ? raw * 0.0625 : -(4096 - raw) * 0.0625;
    if (kind == 3)
        return QStringLiteral("%1%").arg(QString::number(std::round(t)));
    return QStringLiteral("%1°C").arg(QString::number(std::round(t * 10) / 10));
}

// A null terminal gives an empty list, so callers may pass terminalOf's result unchecked. The cast
// relies on a terminal's children being channels, and the pointers own nothing: use them only
// while the terminal keeps its children.
std::vector<Channel *> channelsOf(const Terminal *terminal)
{
    std::vector<Channel *> out;
    for (unsigned i = 0; terminal && i < terminal->childCount(); ++i)
        out.push_back(static_cast<Channel *>(terminal->child(i).get()));
    return out;
}

// Each value only into its own bits and bytes.
void encodeInteger(const PropertyLocation &location, int n, Bytes &requestData)
{
    // Bits are OR-ed in, never cleared, so that fields sharing a byte can be packed one after
    // another. The target bits must therefore still be zero, as bytes added by resize are.
    const size_t first = location.byte;
    const int width = span(location);
    if (width <= 0)
        return;
    if (width <= 8) {
        // A bit field, in as many bytes as lastBit reaches.
        const size_t count = size_t(location.lastBit >> 3) + 1;
        // A field may cross into the next byte: bits 6 to 9 need (9 >> 3) + 1 = 2 bytes, and the
        // value 11 shifted by 6 is 0x2C0, so the first byte gets 0xC0 and the second 0x02.
        if (requestData.size() < first + count)
            requestData.resize(first + count, 0);
        // The mask keeps a negative or too large number out of the neighbouring fields: 9 in a
        // 3-bit field is stored as 1.
        const quint32 bits = (quint32(n) & ((1u << width) - 1u)) << location.firstBit;
        for (size_t k = 0; k < count; ++k)
            requestData[first + k] |= quint8(bits >> (8 * k));
        return;
    }
    // Whole bytes, little-endian: a negative number fills only its own bytes.
    const size_t count = size_t(width / 8);
    if (requestData.size() < first + count)
        requestData.resize(first + count, 0);
    for (size_t k = 0; k < count; ++k) {
        // Going through an unsigned type gives the two's complement bytes: -2 over two bytes is
        // written as 0xFE 0xFF.
        const quint8 b = quint8(quint32(n) >> (8 * k));
        requestData[first + k] |= quint8(b << location.firstBit);
    }
}

// Null when the channel is null or its owner is not a terminal.
Terminal *terminalOf(const Channel *channel)
{
    return channel ? qobject_cast<Terminal *>(channel->ownerNode()) : nullptr;
}
} // namespace

MessageCodec::MessageCodec(std::shared_ptr<DeviceScheme> scheme) : m_scheme(std::move(scheme)) {}

// The units are looked up on every call and not cached, so a translator installed at run time
// takes effect with the next text.
QString MessageCodec::unitWatt()
{
    return QCoreApplication::translate("cc::MessageCodec", "W");
}

QString MessageCodec::unitAmpere()
{
    return QCoreApplication::translate("cc::MessageCodec", "A");
}

QString MessageCodec::unitVolt()
{
    return QCoreApplication::translate("cc::MessageCodec", "V");
}

// Takes the place of a meter threshold when the answer holds fewer bytes than its layout needs.
QString MessageCodec::notEnoughData()
{
    return QCoreApplication::translate("cc::MessageCodec", "Not enough data");
}

// Only the message kind picks the path; the answer code is not looked at, so success has to be
// settled before the call.
void MessageCodec::handleAnswer(const MessagePtr &message, Terminal *terminal)
{
    if (!message || !terminal)
        return;
    if (message->kind() == kind::Getter)
        applyGetterAnswer(message, terminal);
    else if (message->kind() == kind::Setter)
        confirmSetterAnswer(message, terminal);
}

bool MessageCodec::extendedSensorFormat(const Channel *channel)
{
    // The coordinator's extended-format flag and terminal firmware 0x0300 or newer.
    auto *terminal = qobject_cast<Terminal *>(channel ? channel->ownerNode() : nullptr);
    // Each cast passes a null on, so a gap anywhere between channel, terminal and coordinator
    // means the plain format.
    auto *coordinator = qobject_cast<Coordinator *>(terminal ? terminal->ownerNode() : nullptr);
    // A coordinator was found only by way of a terminal, so the terminal needs no check of its own
    // here.
    return coordinator && coordinator->isExtendedFormat() && terminal->version() >= 0x0300;
}

// Picks the text format for an analog reading or threshold: 1 to 4 are sixteenths (3 of them a
// percentage), 11 to 13 the meter's first three channels, 0 leaves the choice to the property
// type. Later tests override earlier ones, so their order matters. The channel must not be null.
int MessageCodec::sensorKind(const Message &message, const QString &id, const Channel *channel) const
{
    const DeviceId device = channel->nodeId().deviceId();
    const int index = channel->nodeId().index();
    int kind = 0;
    if ((device == kAnalog11 || device == kAnalog23) && extendedSensorFormat(channel))
        kind = 4;
    if (message.channelClass() == 0x10 && id == QLatin1String("AnalogData"))
        kind = 1;
    if (device == kThermo11)
        kind = 2;
    // This device's channel 1 is the one shown in percent; its other channels are temperatures.
    if (device == kThermo23)
        kind = index == 1 ? 3 : 2;
    if (device == kMeter && index >= 1 && index <= 3)
        kind = 10 + index;
    return kind;
}

// Fields of up to 8 bits come back as a plain uint. Wider ones are collected as bytes and
// formatted by property id first, then by sensor kind, and last by property type, so the result
// may be a number, a display text or a byte array.
QVariant MessageCodec::decodeValue(const Message &message, const PropertyLocation &location,
                                   const PropertyPtr &property, const Channel *channel) const
{
    const Bytes &answer = message.answerData();
    const QString id = property ? property->id() : QString();
    const int width = span(location);
    if (width <= 8) {
        // An answer too short for the field gives an invalid value, except for this one id, which
        // then reads as 255.
        if (location.byte >= answer.size()) {
            if (id == QLatin1String("SupportModeOnConnection"))
                return 255u;
            return QVariant();
        }
        // The zero width case avoids a shift by a negative count. As an example, bits 4 to 6 of
        // 0xB4 give 0x0B & 7 = 3.
        const uint mask = width <= 0 ? 0u : (1u << width) - 1u;
        return uint((answer[location.byte] >> location.firstBit) & mask);
    }
    // A short answer yields fewer bytes than the location asks for, which is why the branches that
    // pick fixed bytes test the size first.
    Bytes v;
    for (size_t i = location.byte; i < answer.size() && v.size() < size_t(width / 8); ++i)
        v.push_back(answer[i]);

    // Both read value bytes 0 and 2: fewer than three are not a reading.
    if (id == QLatin1String("SplitSignal"))
        return v.size() < 3 ? notUsed() : QStringLiteral("%1+%2").arg(v[0]).arg(v[2]);
    // The sum of two bytes is at most 510, so it fits the 16 bits.
    if (id == QLatin1String("SignalLevel"))
        return v.size() < 3 ? notUsed() : QStringLiteral("%1").arg(quint16(v[0] + v[2]));

    // Other ids keep kind 0 even on a meter channel, which is how "Measurement" gets to its own
    // branch further down.
    const bool analog = id == QLatin1String("AnalogData") || isThreshold(id);
    const int kind = analog && channel ? sensorKind(message, id, channel) : 0;
    if (kind >= 1 && kind <= 9)
        return temperatureText(kind, v);
    if (kind == 11) {
        if (v.size() < 4)
            return notEnoughData();
        // Upper threshold first, then the lower, each with the high byte first. For any other id
        // the -1 rounds to 0 and shows as 0 watts.
        const int value = id == QLatin1String("UpperThreshold")   ? v[0] * 256 + v[1]
                          : id == QLatin1String("LowerThreshold") ? v[2] * 256 + v[3]
                                                                  : -1;
        // Rounded to whole hundreds: 1234 becomes 12.34, then 12, then 1200.
        return QStringLiteral("%1 %2 ").arg(qint64(std::round(value * 0.01)) * 100).arg(unitWatt());
    }
    if (kind == 12) {
        if (v.size() < 6)
            return notEnoughData();
        // One byte per threshold in steps of 5 hundredths of an ampere: a byte of 26 gives 130,
        // shown as 1.3. Any other id ends up as 0.0.
        const int value = id == QLatin1String("UpperThreshold")   ? v[4] * 5
                          : id == QLatin1String("LowerThreshold") ? v[5] * 5
                                                                  : -1;
        return currentText(qint64(std::round(value * 0.1)) * 10);
    }
    if (kind == 13)
        return notUsed();

    if (id == QLatin1String("Measurement")) {
        const int index = channel ? channel->nodeId().index() : 0;
        // Measurements exist only on the meter's channels 1 to 254, and each is read as two bytes
        // with the high byte first.
        if (!channel || channel->nodeId().deviceId() != kMeter || index < 1 || index > 254 || v.size() < 2)
            return notUsed();
        const int value = v[0] * 256 + v[1];
        if (index == 1)
            return QStringLiteral("%1 %2 ").arg(value).arg(unitWatt());
        // Channel 2 counts in steps of 5 hundredths, and the product is kept to 16 bits: a raw 26
        // gives 130 and shows as 1.3, while 13108 gives 65540, wraps to 4 and shows as 0.0.
        if (index == 2)
            return currentText(qint64(std::round(((5 * value) % 65536) * 0.1)) * 10);
        // Channel 3 is sent as an offset from 180, so a raw 40 reads as 220.
        if (index == 3)
            return QStringLiteral("%1 %2").arg(value + 180).arg(unitVolt());
        return QString::number(value);
    }

    // Without a property the bytes are returned raw.
    const int type = property ? int(property->type()) : int(property_type::ByteArray);
    if (type == property_type::Bcd)
        return QStringLiteral("%1°C").arg(bcdToInt(v, kBcdSign));
    if (type == property_type::Integer) {
        // Starting from the last byte makes the first one the lowest, the same order encodeInteger
        // writes: 0x34 0x12 gives 0x1234. The sum has 32 bits, so of a longer value only the first
        // four bytes count.
        uint sum = 0;
        for (size_t i = v.size(); i-- > 0;)
            sum = sum * 256 + v[i];
        return sum;
    }
    return toByteArray(v);
}

// Finds the getter by the request's first byte and the channel class, then writes one property for
// each of its output locations. An empty request throws at the first access and is only logged,
// and properties already updated before a throw keep their new values.
void MessageCodec::applyGetterAnswer(const MessagePtr &message, Terminal *terminal)
{
    try {
        const Bytes &request = message->requestData();
        const CommandDescription &getter = m_scheme->commandSet().findGetter(request.at(0), message->channelClass());
        const std::shared_ptr<Channel> channel = terminal->findChannel(message->channelClass(), message->channelNumber());
        if (!channel) {
            // A negative class index would turn into a huge count in the cast to size_t, hence the
            // floor of 0.
            const int repeats = qMax(0, channelClassIndex(message->channelClass()));
            qCDebug(lcCodec).noquote() << "Cannot find channel"
                                       << bytesText(Bytes(size_t(repeats), message->channelNumber()));
            return;
        }
        for (const PropertyLocation &location : getter.outputRef()) {
            const PropertyPtr property = location.property();
            if (!property)
                continue;
            const QVariant value = decodeValue(*message, location, property, channel.get());
            // Locations are applied in the scheme's order. When one answer carries both marker and
            // guarded property, the marker has to come first, or the guarded value is judged by
            // the marker left from before.
            if (property == m_markerProperty) {
                channel->updateProperty(property, value);
            } else if (property == m_guardedProperty) {
                bool ok = false;
                const uint marker = m_markerProperty ? channel->propertyValue(m_markerProperty).toUInt(&ok) : 0;
                // Only the marker's low byte counts, and a marker that does not convert to a
                // number counts as unset; the guarded value is then dropped.
                if (ok && quint8(marker) != 0) {
                    channel->updateProperty(property, value);
                    // Clearing the marker uses it up, so one set marker lets a single guarded
                    // value through.
                    channel->updateProperty(m_markerProperty, false);
                }
            } else {
                channel->updateProperty(property, value);
                if (!property->isJoint())
                    continue;
                // A joint property has one value for the whole terminal, so the sibling channels
                // that own it are brought into line at once.
                for (Channel *other : channelsOf(terminal))
                    if (other != channel.get() && other->hasProperty(property))
                        other->updateProperty(property, value);
            }
        }
    } catch (const std::out_of_range &failure) {
        qCDebug(lcCodec).noquote() << "Cannot handle getter" << failure.what();
    }
}

// Confirms what the request set, not what the answer holds: the setter's input locations name the
// properties and the answer bytes are not read.
void MessageCodec::confirmSetterAnswer(const MessagePtr &message, Terminal *terminal)
{
    try {
        const Bytes &request = message->requestData();
        const CommandDescription &setter = m_scheme->commandSet().findSetter(request.at(0), message->channelClass());
        const ChannelAddress address{message->channelClass(), message->channelNumber()};
        for (const PropertyLocation &location : setter.inputRef()) {
            const PropertyPtr property = location.property();
            if (!property)
                continue;
            for (Channel *channel : channelsOf(terminal)) {
                // A joint property is confirmed on every channel because it was made pending on
                // every channel; any other only on the addressed one.
                if (!property->isJoint() && channel->channelAddress() != address)
                    continue;
                if (property->id() == QLatin1String("CurrentWorkMode"))
                    qCDebug(lcCodec).noquote() << "Confirming current work mode";
                channel->confirmNewData(property);
            }
        }
        // Reached only when nothing above threw.
        terminal->restartSetterTimer();
    } catch (const std::out_of_range &failure) {
        // An empty request is one of the ways to get here, so its first byte must be tested again
        // before it is printed.
        qCDebug(lcCodec).noquote() << "Cannot handle setter" << channelClassText(message->channelClass())
                                   << QString::number(message->requestData().empty() ? 0 : message->requestData()[0], 16)
                                   << failure.what();
    }
}

// The given channel is left out by its address; the caller has already set its value.
void MessageCodec::setJointNewData(Channel *channel, const PropertyPtr &property, const QVariant &value)
{
    for (Channel *other : channelsOf(terminalOf(channel)))
        if (other->channelAddress() != channel->channelAddress())
            other->setNewData(property, value);
}

MessagePtr MessageCodec::formSetterMessage(Channel *channel, const PropertyPtr &property, const QVariant &value)
{
    if (!channel || !property || !m_scheme)
        return {};
    // Makes the value pending on this channel and, for a joint property, on its siblings as well.
    const auto store = [&] {
        channel->setNewData(property, value);
        if (property->isJoint())
            setJointNewData(channel, property, value);
    };
    const bool workMode = property->id() == QLatin1String("CurrentWorkMode");
    if (workMode)
        store(); // its own build already reads the pending work mode
    MessagePtr message = buildSetterMessage(channel, property, value);
    // Apart from the work mode, a value is stored only past this point, so a property without a
    // setter leaves nothing pending.
    if (!message) {
        qCDebug(lcCodec).noquote() << "Cannot form message";
        return {};
    }
    if (workMode)
        qCDebug(lcCodec).noquote() << "Formed message" << bytesText(message->requestData());
    else
        store();
    return message;
}

// A setter command may write several properties at once, so every input needs a value, not just
// the changed one; the rest are filled in from the channel.
MessagePtr MessageCodec::buildSetterMessage(Channel *channel, const PropertyPtr &property, const QVariant &value) const
{
    const ChannelAddress address = channel->channelAddress();
    const CommandDescription &setter =
        m_scheme->commandSet().findSetterForProperty(property->id(), address.channelClass);
    if (setter.inputRef().empty()) {
        qCDebug(lcCodec).noquote() << "No setter description for property" << property->id();
        return {};
    }
    auto message = std::make_shared<Message>();
    message->setChannelAddress(address.channelClass, address.number);
    message->setKind(kind::Setter);
    // The command code takes byte 0, and the locations count from it.
    message->setRequestData({setter.code()});
    const DeviceId device = channel->nodeId().deviceId();
    // Must match the cases in which sensorKind picks a temperature format; otherwise a threshold
    // would be written in one scale and read back in another.
    const bool sixteenths = device == kThermo23 || device == kThermo11
                            || ((device == kAnalog23 || device == kAnalog11) && extendedSensorFormat(channel));
    for (const PropertyLocation &location : setter.inputRef()) {
        const PropertyPtr input = location.property();
        if (!input)
            continue;
        // The changed property takes the new value, and the two ids named below go out empty,
        // which converts to 0, unless they are the one being changed. For the others a pending
        // value wins over the current one, so an earlier change still under way is not undone by
        // this request.
        QVariant v;
        if (input->id() == property->id())
            v = value;
        else if (input->id() == QLatin1String("Kran") || input->id() == QLatin1String("AutoRotation"))
            v = QVariant();
        else
            v = channel->hasNewData(input) ? channel->newDataValue(input) : channel->propertyValue(input);
        if (isThreshold(input->id())) {
            // The stored value may be a display text from decodeValue, such as 25.1°C, so its unit
            // has to go before the conversion. Text that is still no number converts to 0.
            QString text = v.toString();
            text.remove(QStringLiteral("°C"));
            text.remove(QLatin1Char('%'));
            const double f = text.toDouble();
            if (sixteenths) {
                // Sixteenths of a degree, left-aligned in 16 bits, high byte first.
                const quint16 w = quint16(quint32(roundedInt(f * 16)) << 4); // two's complement for below zero
                // encodeInteger writes the low byte first, so the bytes are swapped beforehand:
                // 25.5 is 408 sixteenths, 0x1980 after the shift, 0x8019 swapped, and goes out as
                // 0x19 0x80.
                const quint16 swapped = quint16((w << 8) | (w >> 8));
                encodeInteger(location, int(swapped), message->requestData());
                continue;
            }
            v = roundedInt(f);
        }
        // Thresholds in sixteenths are already packed and do not come this far.
        if (input->type() != property->type())
            continue;
        encodeValue(location, input, v, message->requestData());
        if (input->id() == QLatin1String("AutoRotation")) {
            // Brings the request to exactly four bytes, whatever its length so far, with the last
            // two zero.
            message->requestData().resize(4);
            message->requestData()[2] = 0;
            message->requestData()[3] = 0;
        }
    }
    return message;
}

// Integers are merged into the bytes already there, while BCD bytes overwrite theirs. Other types
// leave the request as it was and are only logged.
void MessageCodec::encodeValue(const PropertyLocation &location, const PropertyPtr &property, const QVariant &value,
                               Bytes &requestData)
{
    const int type = property ? int(property->type()) : -1;
    const size_t first = location.byte;
    if (type == property_type::Integer) {
        encodeInteger(location, value.toInt(), requestData);
        return;
    }
    if (type == property_type::Bcd) {
        const Bytes bcd = intToBcd(value.toInt(), kBcdSign, 2);
        // This changes the property object itself, not a copy made for this call. The request is
        // then grown to the larger of that length and the packed digits.
        property->setBitLength(16);
        const size_t needed = first + qMax(size_t(property->bitLength() / 8), bcd.size());
        if (requestData.size() < needed)
            requestData.resize(needed, 0);
        for (size_t k = 0; k < bcd.size(); ++k)
            requestData[first + k] = bcd[k];
        return;
    }
    qCDebug(lcCodec).noquote() << "Unknown property type" << typeWord(type);
}

// The value becomes pending once the message is built. handleAnswer ignores this message kind, so
// confirming the value is not done in this class.
MessagePtr MessageCodec::formCoordinatorSetterMessage(INode *coordinator, const PropertyPtr &property,
                                                      const QVariant &value)
{
    if (!coordinator || !property || !m_scheme)
        return {};
    MessagePtr message = buildCoordinatorSetterMessage(coordinator, property, value);
    if (!message) {
        qCDebug(lcCodec).noquote() << "Cannot form message";
        return {};
    }
    coordinator->setNewData(property, value);
    return message;
}

// Unlike a channel's setter, no command code is put in front, so the locations count from the
// first data byte; the kind alone tells what the message is.
MessagePtr MessageCodec::buildCoordinatorSetterMessage(INode *coordinator, const PropertyPtr &property,
                                                       const QVariant &value) const
{
    const CommandDescription &command = m_scheme->commandSet().findSystemCommandForProperty(property->id());
    if (command.inputRef().empty()) {
        qCDebug(lcCodec).noquote() << "No setter description for property" << property->id();
        return {};
    }
    auto message = std::make_shared<Message>();
    message->setKind(6);
    for (const PropertyLocation &location : command.inputRef()) {
        const PropertyPtr input = location.property();
        if (!input)
            continue;
        const QVariant v = input == property || input->id() == property->id()
                               ? value
                               : coordinator->hasNewData(input) ? coordinator->newDataValue(input)
                                                                : coordinator->propertyValue(input);
        encodeValue(location, input, v, message->requestData());
    }
    return message;
}

// Drops the pending value of every input the setter lists, not only the one the user changed,
// because the request may have carried the others too.
void MessageCodec::resetPendingValues(const MessagePtr &message, Terminal *terminal)
{
    if (!message || !terminal || message->requestData().empty() || !m_scheme)
        return;
    try {
        const Bytes &request = message->requestData();
        const CommandDescription &setter = m_scheme->commandSet().findSetter(request.at(0), message->channelClass());
        const DeviceId device = terminal->nodeId().deviceId();
        // Several devices share this one setter but use different properties of it, so on those
        // devices only their own properties are reset and other pending values stay.
        const bool analogSetter = message->channelClass() == kAnalogClass && request.at(0) == kAnalogSetter;
        for (const PropertyLocation &location : setter.inputRef()) {
            const PropertyPtr property = location.property();
            if (!property)
                continue;
            const QString id = property->id();
            if (analogSetter) {
                if ((device == kAnalog11 || device == kAnalog23) && !isThreshold(id))
                    continue;
                if ((device == kCounter11 || device == kCounter23) && id != QLatin1String("Threshold1")
                    && id != QLatin1String("Threshold2") && id != QLatin1String("CountMode"))
                    continue;
            }
            // Mirrors setJointNewData: what was made pending on all channels is removed from all
            // of them.
            if (property->isJoint()) {
                for (Channel *channel : channelsOf(terminal))
                    channel->removeNewData(property);
            } else if (const auto channel = terminal->findChannel(message->channelClass(), message->channelNumber())) {
                channel->removeNewData(property);
            }
        }
    } catch (const std::out_of_range &failure) {
        qCDebug(lcCodec).noquote() << "Cannot reset property" << failure.what();
    }
}

} // namespace cc
