/*
 * Keeps one channel's values in step between the device and the user. Received values enter
 * through updateProperty(), which leaves a property alone while a user value for it is pending;
 * confirmNewData() turns the pending value into the shown one and removeNewData() drops it. A
 * user's change goes through setPropertyFromUser(), which refuses repeats and unsuitable values,
 * lets the codec form the setter, patches it for two special devices and sends it through the
 * terminal. Much of this needs the device system and the owning terminal, so the methods check for
 * both.
 */
#include "schemix/engine/channel.h"

#include <QRegularExpression>
#include <cmath>

#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/terminal.h"

namespace cc {

namespace {
const DeviceId kOldThresholdDevice(0x15, 0x60, 0x20);
const DeviceId kMeter(0x26, 0x1A, 0x4E);
// Marks a text that holds no number; the threshold checks test for it before they compare.
constexpr double kNoNumber = 99999;
constexpr double kAmpereStep = 0.05;
constexpr int kThresholdFirmware = 0x0105; // older firmware wants the flag bit in the threshold

// "1.4" or "1,4(*)" as 0x0104; -1 when the text is no version.
int versionNumber(const QVariant &value)
{
    QString text = value.toString();
    text.remove(QStringLiteral("(*)"));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = text.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Parts after the second are ignored, and the "....." shown while a version is awaited has no
    // parts at all, so it gives -1.
    if (parts.size() < 2)
        return -1;
    bool ok0 = false;
    bool ok1 = false;
    const uint major = parts.at(0).toUInt(&ok0);
    const uint minor = parts.at(1).toUInt(&ok1);
    // A placeholder such as "X.XX" splits into two parts but fails here.
    if (!ok0 || !ok1)
        return -1;
    // The minor part is cut to one byte so that it cannot carry into the major part: 1 and 5 give
    // 0x0105.
    return int(major * 256 + (minor % 256));
}
// A threshold text as a number: units, the confirmation marker and blanks off.
QString cleanThreshold(QString text)
{
    for (const QString &unit : {QStringLiteral("°C"), QStringLiteral("%"), MessageCodec::unitWatt(),
                                MessageCodec::unitAmpere(), MessageCodec::unitVolt(), QStringLiteral("(*)")})
        text.remove(unit);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.trimmed();
}

double thresholdNumber(const QVariant &value)
{
    bool ok = false;
    const double f = cleanThreshold(value.toString()).toDouble(&ok);
    return ok ? f : kNoNumber;
}

// The result is appended straight to a number, so the watt, ampere and volt units come with a
// leading blank while the degree and percent signs do not. Text without a known unit gives an
// empty string.
QString unitOf(const QString &text)
{
    if (text.contains(QStringLiteral("°C")))
        return QStringLiteral("°C");
    if (text.contains(QLatin1Char('%')))
        return QStringLiteral("%");
    for (const QString &unit : {MessageCodec::unitWatt(), MessageCodec::unitAmpere(), MessageCodec::unitVolt()})
        if (text.contains(unit))
            return QLatin1Char(' ') + unit;
    return QString();
}

struct Range
{
    double low;
    double high;
};

// The bounds a device takes for its thresholds; false when it names none.
bool thresholdRange(const DeviceId &device, int index, Range *range)
{
    const DeviceId thermo23(0x41, 0x30, 0x23), thermo11(0x41, 0x30, 0x11);
    const DeviceId analog23(0x41, 0x15, 0x23), analog11(0x41, 0x15, 0x11);
    if (device == kMeter && index >= 1 && index <= 3) {
        // Indexes 1 to 3 pick entries 0 to 2, so index 2 is held to 0 to 10.
        static const Range kMeterRanges[] = {{0, 2500}, {0, 10}, {180, 310}};
        *range = kMeterRanges[index - 1];
    } else if (device == thermo23 && index == 0) {
        *range = {-40, 125};
    } else if (device == thermo11 && index == 0) {
        *range = {-55, 125};
    } else if ((device == thermo23 || device == thermo11) && index == 1) {
        *range = {0, 100};
    } else if (device == analog23 || device == analog11) {
        *range = {-55, 125};
    } else {
        // The range is left untouched here, and acceptThreshold() then skips its bounds check.
        return false;
    }
    return true;
}
} // namespace

// Bit b of byte i stands for channel 8 * i + b + 1, so the bytes 05 80 give channels 1, 3 and 16.
QList<Byte> busyChannelNumbers(const Bytes &bitmap)
{
    QList<Byte> numbers;
    for (size_t i = 0; i < bitmap.size(); ++i)
        for (int b = 0; b < 8; ++b)
            if (bitmap[i] & (1u << b))
                numbers.append(Byte(8 * i + b + 1));
    return numbers;
}

Channel::Channel(const QStringList &labelPath) : m_labelPath(labelPath) {}

// A channel is not read on its own: the request goes to the terminal, which refreshes its channels
// together.
void Channel::refresh()
{
    if (auto *owner = qobject_cast<INode *>(ownerNode()))
        owner->refresh();
}

void Channel::updateOccupancy()
{
    auto *hub = qobject_cast<Hub *>(ancestor(NodeType::Hub));
    auto *coordinator = qobject_cast<Coordinator *>(ancestor(NodeType::Coordinator));
    DeviceSystem *system = deviceSystem();
    // An index at or past the child count means the node is not in its parent's list; the old text
    // is kept in that case.
    if (!hub || !coordinator || !system || system->indexOfChild(hub) >= system->childCount()
        || hub->indexOfChild(coordinator) >= hub->childCount())
        return;
    if (!hub->channelTableValid()) {
        m_occupancyText = QStringLiteral("-");
    } else {
        QString label = tr("Zone");
        quint8 classIndex = 0;
        // Classes 0x00 and 0x10 share the label and class index 0, so this value is what tells
        // them apart in the hub's lookup. It stays 0xFF for an unknown class.
        quint8 b = 0xFF;
        switch (m_channelAddress.channelClass) {
        case 0x00: b = 0; break;
        case 0x10: b = 1; break;
        case 0x20: label = tr("Output"); classIndex = 1; b = 2; break;
        case 0x30: label = tr("User"); classIndex = 2; b = 3; break;
        case 0x40: label = tr("Sensor"); classIndex = 3; b = 4; break;
        default: break;
        }
        const quint8 n = hub->findOccupiedChannel(classIndex, quint8(coordinator->coordinatorNumber()), b,
                                                  m_channelAddress.number);
        m_occupancyText = n == Hub::kNoChannel ? QStringLiteral("?")
                                               : QStringLiteral("%1 \u2116%2").arg(label).arg(n);
    }
    // The occupancy text is a member and not a stored property value, so its change is announced
    // under this property; a scheme without it gets no announcement.
    if (const PropertyPtr halvex = system->scheme() ? system->scheme()->property(QStringLiteral("Halvex")) : nullptr)
        system->announceNodeDataChanged(this, halvex, false);
}

void Channel::detach()
{
    if (DeviceSystem *ds = deviceSystem()) {
        const QStringList p = labelPath();
        // value() gives an empty string for a missing part, so a short label path is no problem.
        emit ds->sendMessageConsole(QStringLiteral(" %1 -> %2 -> %3 -> %4: detach!")
                                        .arg(p.value(0), p.value(1), p.value(2), p.value(3)));
    }
    setParent(nullptr);
}

void Channel::executeAction(NodeActionType action, const QVariant &value)
{
    switch (action) {
    case 0:
        if (auto *owner = qobject_cast<INode *>(ownerNode()))
            owner->executeAction(0, value);
        break;
    // The flag is raised here and nothing in this class lowers it again.
    case 12:
        m_actionFlag = true;
        break;
    case 22:
    case 23: {
        // The two actions differ in one byte of the request, 0x54 for 22 and 0x55 for 23. The
        // message goes out from the channel itself and not through a user's setter.
        MessagePtr m = std::make_shared<Message>();
        m->setKind(0);
        m->setChannelAddress(m_channelAddress.channelClass, m_channelAddress.number);
        m->setRequestData({0x0B, quint8(action == 22 ? 0x54 : 0x55), 0x00});
        sendMessage(m);
        break;
    }
    default:
        break;
    }
}

QVariant Channel::address() const
{
    return QVariant::fromValue(m_channelAddress);
}

// The two statuses must match: an active channel under an inaccessible terminal, or one without a
// terminal, reads as Inaccessible.
NodeStatus Channel::status() const
{
    auto *owner = qobject_cast<INode *>(ownerNode());
    const NodeStatus own = BaseNode::status();
    return owner && owner->status() == own ? own : Inaccessible;
}

bool Channel::hasNewData(const PropertyPtr &property) const
{
    return m_pending.count(property) != 0;
}

// With nothing pending the result is an invalid QVariant, whose text is empty; the threshold code
// relies on that to fall back to the shown value.
QVariant Channel::newDataValue(const PropertyPtr &property) const
{
    const auto it = m_pending.find(property);
    return it == m_pending.end() ? QVariant() : it->second;
}

// Brings the value an old device reports into the form with the flag bit set.
// setPropertyFromUser() clears the same bit in the outgoing message, so the two must be changed
// together.
QVariant Channel::adjustedThreshold(const QVariant &value) const
{
    if (nodeId().deviceId() != kOldThresholdDevice || nodeId().index() != 1)
        return value;
    DeviceSystem *ds = deviceSystem();
    auto *owner = qobject_cast<INode *>(ownerNode());
    if (!ds || !ds->scheme() || !owner || owner->childCount() == 0)
        return value;
    const PropertyPtr firmware = ds->scheme()->property(QStringLiteral("Firmware"));
    const std::shared_ptr<INode> first = owner->child(0);
    // The version is read from the terminal's first channel, where the coordinator stores the same
    // text as on the terminal. It is -1 while unknown.
    const int version = first && firmware ? versionNumber(first->propertyValue(firmware)) : -1;
    bool ok = false;
    const uint n = value.toUInt(&ok);
    // An unknown version, firmware from 1.5 on or a value that is not a number leaves the value as
    // received.
    if (version < 0 || version >= kThresholdFirmware || !ok)
        return value;
    // A threshold of 30 becomes 158: the low byte is kept and 0x80 is set.
    return int((n % 256) | 0x80);
}

void Channel::updateProperty(const PropertyPtr &property, const QVariant &value)
{
    if (!property || hasNewData(property))
        return; // a pending user value wins until it is confirmed or dropped
    const QVariant v = property->id() == QLatin1String("ThresholdSensor") ? adjustedThreshold(value) : value;
    BaseNode::updateProperty(property, v);
    if (property->id() == QLatin1String("Connection")) {
        bool ok = false;
        const uint c = v.toUInt(&ok);
        emit sig_updatePropertyChannel(property, m_channelAddress.number, ok ? uchar(c) : 0);
    } else if (property->id() == QLatin1String("SignalLevel")) {
        bool ok = false;
        const uint level = v.toUInt(&ok);
        // The signal carries one byte, so a level of 0x0164 is passed on as 0x64, and text that is
        // no number as 0.
        emit sig_updatePropertyChannel(property, m_channelAddress.number, ok ? uchar(quint16(level) & 0xFF) : 0);
    }
}

void Channel::setNewData(const PropertyPtr &property, const QVariant &value)
{
    if (!property)
        return;
    // A work mode may be set again to the value it already has; other properties are dropped when
    // nothing changes.
    const bool workMode = property->id() == QLatin1String("CurrentWorkMode");
    if (!workMode && (value == propertyValue(property) || value == newDataValue(property)))
        return;
    m_pending[property] = value;
    DeviceSystem *ds = deviceSystem();
    if (ds)
        ds->announceNodeDataChanged(this, property, true);
    if (auto *terminal = qobject_cast<Terminal *>(ownerNode())) {
        // A busy time that is already running is not overwritten.
        if (terminal->busyTime() == Terminal::kNoBusyTime)
            terminal->setBusyTime(Terminal::kPendingValues);
    }
    if (ds)
        emit ds->sig_startStatusCommandTimer(this);
}

void Channel::removeNewData(const PropertyPtr &property)
{
    m_pending.erase(property);
    if (DeviceSystem *ds = deviceSystem())
        ds->announceNodeDataChanged(this, property, true);
}

void Channel::setAddress(quint8 number, quint8 index)
{
    m_channelAddress.number = number;
    BaseNode::setAddress(number, index);
}

QStringList Channel::labelPath() const
{
    return m_labelPath + QStringList{QStringLiteral("Channel %1").arg(m_channelAddress.number)};
}

// Calls the base class directly, so neither the pending check nor the Connection and SignalLevel
// signals of updateProperty() take part. The shown value becomes text: 25 turns into "25(*)".
void Channel::confirmNewData(const PropertyPtr &property)
{
    const auto it = m_pending.find(property);
    if (it == m_pending.end())
        return;
    // The text is copied before the erase, which invalidates the iterator.
    const QString text = it->second.toString() + QStringLiteral("(*)");
    m_pending.erase(it);
    BaseNode::updateProperty(property, QVariant(text));
}


// Checks a user's threshold in steps: clean the text, round it for the meter, refuse a repeat,
// compare it with the opposite bound and test the device's range. The value is rewritten on
// success and left alone on refusal.
bool Channel::acceptThreshold(const PropertyPtr &property, QVariant &value) const
{
    bool ok = false;
    QString text = cleanThreshold(value.toString());
    double f = text.toDouble(&ok);
    if (!ok)
        return false;
    const DeviceId device = nodeId().deviceId();
    const int index = nodeId().index();
    if (device == kMeter) {
        // The meter's values are rounded before the later checks: at index 1 to hundreds, so 2340
        // becomes 2300, and at index 2 to tenths, so 1.26 becomes 1.3.
        const double x = text.left(5).toDouble(&ok);
        if (!ok)
            return false;
        if (index == 1)
            text = QString::number(std::round(x / 100) * 100);
        else if (index == 2)
            text = QString::number(std::round(x * 10) / 10);
        f = text.toDouble(&ok);
        if (!ok)
            return false;
    }
    const QVariant current = propertyValue(property);
    const QVariant pending = newDataValue(property);
    QString unit = unitOf(current.toString());
    const QString pendingUnit = unitOf(pending.toString());
    // The unit of a pending value goes before the unit of the shown one; with neither, the number
    // is stored bare.
    if (!pendingUnit.isEmpty())
        unit = pendingUnit;

    const double cur = thresholdNumber(current);
    const double pend = thresholdNumber(pending);
    // Numbers are compared here and not texts, so a different unit, comma or "(*)" does not make
    // an equal threshold look new.
    if ((cur != kNoNumber && cur == f) || (pend != kNoNumber && pend == f))
        return false;

    const bool lower = property->id() == QLatin1String("LowerThreshold");
    DeviceSystem *ds = deviceSystem();
    const PropertyPtr other = ds && ds->scheme() ? ds->scheme()->property(lower ? QStringLiteral("UpperThreshold")
                                                                               : QStringLiteral("LowerThreshold"))
                                                 : PropertyPtr();
    if (other) {
        // A pending value of the opposite bound counts before its shown one. A bound without a
        // number sets no limit.
        const QString otherPending = cleanThreshold(newDataValue(other).toString());
        const double o = thresholdNumber(otherPending.isEmpty() ? propertyValue(other) : newDataValue(other));
        if (o != kNoNumber) {
            const double x = pend != kNoNumber ? pend : f;
            if ((lower && x > o) || (!lower && x < o))
                return false;
        }
    }
    Range range{};
    // The bounds themselves are allowed, and the test sees the rounded number: 2540 at the meter's
    // index 1 has become 2500 and passes.
    if (thresholdRange(device, index, &range) && (f < range.low || f > range.high))
        return false;
    value = QStringLiteral("%1%2").arg(text, unit);
    return true;
}

// Replaces the setter's data with the meter's full set of thresholds, gathered from three sibling
// channels: 0 for AutoOFF, 1 for power and 2 for current. A change to one threshold therefore
// sends the others along with their present or pending values.
void Channel::rebuildMeterSetter(Message &message) const
{
    auto *terminal = qobject_cast<INode *>(ownerNode());
    DeviceSystem *ds = deviceSystem();
    if (!terminal || !ds || !ds->scheme() || message.requestData().empty())
        return;
    // The value a sibling channel shows or has pending, without its unit.
    const auto number = [&](unsigned child, const QString &id, const QString &unit) {
        const std::shared_ptr<INode> channel = terminal->child(child);
        const PropertyPtr property = ds->scheme()->property(id);
        if (!channel || !property)
            return 0.0;
        const QString pending = channel->newDataValue(property).toString();
        QString text = pending.isEmpty() ? channel->propertyValue(property).toString() : pending;
        if (!unit.isEmpty())
            text.remove(unit);
        text.remove(QStringLiteral("(*)"));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        // Text that is no number gives 0, as does a missing channel or property.
        return text.trimmed().toDouble();
    };
    const QString upper = QStringLiteral("UpperThreshold");
    const QString lowerId = QStringLiteral("LowerThreshold");
    const int powerHigh = int(number(1, upper, MessageCodec::unitWatt()));
    const int powerLow = int(number(1, lowerId, MessageCodec::unitWatt()));
    // Steps of 0.05 A; the small offset keeps 1.3 from becoming 25.99.
    const auto steps = [](double ampere) { return quint8(int(std::floor(ampere / kAmpereStep + 1e-9))); };
    Bytes &data = message.requestData();
    // The first byte, which the codec wrote, is kept and the rest is built anew.
    data.resize(1);
    // Power goes high byte first: 2300 is sent as 08 FC.
    data.push_back(quint8(powerHigh >> 8));
    data.push_back(quint8(powerHigh));
    data.push_back(quint8(powerLow >> 8));
    data.push_back(quint8(powerLow));
    // Currents take one byte each: 10 A, the most acceptThreshold() lets through, is 200 steps.
    data.push_back(steps(number(2, upper, MessageCodec::unitAmpere())));
    data.push_back(steps(number(2, lowerId, MessageCodec::unitAmpere())));
    data.push_back(0xFF);
    data.push_back(0xFF);
    data.push_back(quint8(int(number(0, QStringLiteral("AutoOFF"), QString()))));
}

bool Channel::setPropertyFromUser(const PropertyPtr &property, const QVariant &value)
{
    DeviceSystem *ds = deviceSystem();
    if (!property || !ds || !ds->messageCodec())
        return false;
    const QString id = property->id();
    QVariant v = value;
    const QVariant current = propertyValue(property);
    if (id != QLatin1String("CurrentWorkMode") && (v == current || v == newDataValue(property)))
        return false;
    // Catches a value that is already shown as confirmed: entering 25 again while "25(*)" is shown
    // changes nothing.
    if (current.toString().contains(QLatin1String("(*)")) && current == QVariant(v.toString() + QStringLiteral("(*)")))
        return false;
    if (id == QLatin1String("Threshold1") || id == QLatin1String("Threshold2") || id == QLatin1String("ValueCounter")) {
        // Digits alone pass, so an empty text, a sign or a decimal point is refused.
        static const QRegularExpression kUnsigned(QStringLiteral("^[0-9]+$"));
        if (!kUnsigned.match(v.toString()).hasMatch())
            return false;
    } else if (id == QLatin1String("LowerThreshold") || id == QLatin1String("UpperThreshold")) {
        // The call also rewrites v into the cleaned number with its unit, and that form goes to
        // the codec and the journal.
        if (!acceptThreshold(property, v))
            return false;
    }
    MessagePtr message = ds->messageCodec()->formSetterMessage(this, property, v);
    if (!message)
        return false;
    const DeviceId device = nodeId().deviceId();
    if (id == QLatin1String("ThresholdSensor") && device == kOldThresholdDevice && nodeId().index() == 1
        && message->requestData().size() > 1)
        message->requestData()[1] &= 0x7F; // the bit the channel adds for old firmware
    // These three properties share one command on the meter, so the codec's data for a single
    // value is not enough.
    if (device == kMeter
        && (id == QLatin1String("LowerThreshold") || id == QLatin1String("UpperThreshold") || id == QLatin1String("AutoOFF")))
        rebuildMeterSetter(*message);
    if (auto *terminal = qobject_cast<INode *>(ownerNode()))
        terminal->sendMessage(message);
    emit ds->sig_nodeDataChangedForJournal(this, id + QStringLiteral("_User"), v);
    return true;
}

} // namespace cc
