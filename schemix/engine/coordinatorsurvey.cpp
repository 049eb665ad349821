/*
 * Runs the periodic questioning of a coordinator and turns its answers into property values,
 * journal records and messages for terminals. Two repeating timers pace the work, and a third,
 * single-shot one brings the survey back after a pause. The answer handlers share state:
 * onCoordinatorId sets the format that onPower scales by, and onNewEvent keeps the power error
 * flags that onPower journals. Events for channels without a terminal are held until
 * replayHeldEvents is called with a terminal that has the channel.
 */
#include "schemix/engine/coordinatorsurvey.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "schemix/engine/abstractmessagequeue.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/coordinatorsurveyhost.h"
#include "schemix/engine/coordinatortimings.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/terminal.h"

namespace cc {

namespace {
// Splits whole tenths into volts and one decimal: 65 gives "6.5 " and the unit.
QString voltsText(int tenths)
{
    return QStringLiteral("%1.%2 ").arg(tenths / 10).arg(tenths % 10) + MessageCodec::unitVolt();
}
} // namespace

// The timers are children of owner and die with it, which is why nothing here deletes them.
CoordinatorSurvey::CoordinatorSurvey(CoordinatorSurveyHost &coordinator, QObject *owner)
    : m_coordinator(coordinator),
      m_owner(owner),
      m_pendingTimer(new QTimer(owner)),
      m_surveyTimer(new QTimer(owner)),
      m_resumeTimer(new QTimer(owner))
{
    m_pendingTimer->setInterval(kPendingInterval);
    m_surveyTimer->setInterval(kSurveyInterval);
    m_resumeTimer->setInterval(coordinator.timings().resumeDelay);
    m_resumeTimer->setSingleShot(true);
    QObject::connect(m_resumeTimer, &QTimer::timeout, owner, [this] { resume(); });
}

// Starting a running QTimer would begin its interval anew and put off the next tick, so a timer
// that already runs is left alone.
void CoordinatorSurvey::resumeTimers()
{
    m_enabled = true;
    if (!m_pendingTimer->isActive())
        m_pendingTimer->start();
    if (!m_surveyTimer->isActive())
        m_surveyTimer->start();
    m_coordinator.log(QStringLiteral("...Survey Timer STARTed..."));
    m_coordinator.setNodeStateBytes({{3, 1}});
}

// Clears m_enabled as well, which also silences requestEvents and the follow-up requests of
// onNewEvent; stopTimers alone leaves those allowed.
void CoordinatorSurvey::stop()
{
    m_enabled = false;
    stopTimers();
    m_coordinator.setNodeStateBytes({{3, 0}});
}

void CoordinatorSurvey::stopTimers()
{
    m_pendingTimer->stop();
    m_surveyTimer->stop();
    m_coordinator.log(QStringLiteral("...Survey Timer STOPed..."));
}

void CoordinatorSurvey::startSurveyTimer()
{
    if (!m_surveyTimer->isActive())
        m_surveyTimer->start();
}

// m_restarting stays set until the delay has passed. The delayed call is tied to m_owner, so it is
// dropped if the owner goes first. It leaves m_enabled as it is.
void CoordinatorSurvey::resumeAfterRestart()
{
    m_restarting = true;
    QTimer::singleShot(m_coordinator.timings().restartSurveyDelay, m_owner, [this] {
        m_surveyTimer->start();
        m_coordinator.log(QStringLiteral("...Survey Timer started After Restart Coordinator..."));
        m_restarting = false;
        m_pendingTimer->start();
        m_coordinator.refresh();
    });
}

// On a running QTimer a new interval starts the wait over with the new length.
void CoordinatorSurvey::setResumeDelay(int ms)
{
    m_resumeTimer->setInterval(ms);
}

// A second call during the wait starts it over, so several requests end in a single resume.
void CoordinatorSurvey::scheduleResume()
{
    m_resumeTimer->start();
}

void CoordinatorSurvey::cancelResume()
{
    m_resumeTimer->stop();
}

void CoordinatorSurvey::resume()
{
    // A direct call also cancels a waiting resume, which would otherwise run the same steps again.
    m_resumeTimer->stop();
    resumeTimers();
    m_coordinator.refresh();
}

// The queue takes the answer before it is asked for the next message, so its choice can depend on
// what has just arrived.
void CoordinatorSurvey::sendNextSurveyMessage(MessagePtr &message)
{
    AbstractMessageQueue *queue = m_coordinator.queue();
    if (!queue)
        return;
    queue->handleMessage(message);
    if (!queue->hasNext())
        return;
    MessagePtr next = queue->next();
    if (!next) {
        m_coordinator.log(m_coordinator.logLabel() + QStringLiteral(": No messages"));
        return;
    }
    m_coordinator.sendMessage(next);
}

// A refused answer changes nothing and does not reach reportNewFirmware, so a pending firmware
// record waits for a later good answer. Fields that a short answer lacks keep their placeholders:
// "XXX" or "X.XX" as text, 0xFFFF as number.
void CoordinatorSurvey::onCoordinatorInfo(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    if (message->answerCode() != 0) {
        c.logRefused(QStringLiteral(": code error on command GetСoordinatorInfo ="), message->answerCode());
        return;
    }
    const Bytes &a = message->answerData();
    QString serial = QStringLiteral("XXX");
    QString version = QStringLiteral("X.XX");
    quint16 serialValue = 0xFFFF;
    quint16 word = 0xFFFF;
    if (a.size() >= 2) {
        // Low byte first: 34 12 gives 0x1234, shown as 4660.
        serialValue = quint16(a[1] * 256 + a[0]);
        serial = QString::number(serialValue);
    }
    if (a.size() > 2) {
        // The third byte is the part after the point, the fourth the part before it: 05 03 gives
        // 0x0305, shown as "3.05". With the fourth byte absent the high part stays FF, so 05 alone
        // shows as "255.05".
        word = quint16(0xFF00 | a[2]);
        if (a.size() > 3)
            word = quint16(a[3] << 8 | a[2]);
        version = QStringLiteral("%1.%2").arg(word >> 8).arg(word & 0xFF, 2, 10, QLatin1Char('0'));
    }
    m_serialNumber = serialValue;
    m_firmwareWord = word;
    c.reportNewFirmware(word);
    c.updateNamedProperty(QStringLiteral("Firmware"), version);
    c.updateNamedProperty(QStringLiteral("SerialNumber"), serial);
    c.logNote(c.logLabel() + QStringLiteral(": Firmware = ") + version + QStringLiteral("; SerialNumber = ") + serial);
}

void CoordinatorSurvey::onCoordinatorId(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    if (message->answerCode() != 0) {
        c.logRefused(QStringLiteral(": code error on command GetСoordinatorID ="), message->answerCode());
        // 255 in both fields marks them as unknown after a refusal. A good but short answer
        // instead keeps the earlier value of the byte it lacks.
        m_integrator = 255;
        m_formatCase = 255;
    } else {
        const Bytes &a = message->answerData();
        if (!a.empty())
            m_integrator = a[0];
        if (a.size() >= 2)
            m_formatCase = a[1];
        c.logNote(c.logLabel() + QStringLiteral(": ID = ") + QString::number(m_integrator) + QStringLiteral("; Name = ")
                  + QString::number(m_formatCase));
    }
    if (c.coordinatorNumber() != 0)
        c.journalNodesCreated();
    c.announceDataChanged(c.schemeProperty(QStringLiteral("Firmware")));
}

// Serves both the answer to setting the parameters (kind 6) and the answer to reading them. A set
// is first confirmed or rejected for its four properties, then followed by a read, so the values
// shown come from the coordinator itself, even after a refused set.
void CoordinatorSurvey::onCommunicationParameters(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    const quint8 status = message->answerCode();
    const Bytes &a = message->answerData();
    if (message->kind() == 6) {
        if (status != 0) {
            // The record is the status, 00 00 00, then the answer bytes.
            QByteArray bytes(1, char(status));
            bytes.append(3, '\0').append(toByteArray(a));
            c.journal(QStringLiteral("User_Error"), bytes);
        }
        for (const char *id : {"NetworkNumber", "NetworkFrequency", "ConnectionPeriodIndex", "PermissibleContactSkips"})
            c.confirmNewData(c.schemeProperty(QLatin1String(id)), status != 0);
        // The same message object is reused for the read, so it is reset before it takes its new
        // kind.
        message->prepareResend();
        message->setKind(5);
        c.sendMessage(message);
        return;
    }
    if (status != 0) {
        c.logRefused(QStringLiteral(": code error on command (Set/Get)DefaultCommunicationParameters ="), status);
        return;
    }
    const int networkNumber = a.size() > 0 ? a[0] : 255;
    const int frequency = a.size() > 1 ? a[1] : 255;
    // The third byte holds two values, the period in its low half and the skips in its high half:
    // 0x35 gives period 5 and skips 3. A field the answer lacks becomes 255.
    const int period = a.size() >= 3 ? (a[2] & 0x0F) : 255;
    const int skips = a.size() >= 3 ? (a[2] >> 4) : 255;
    const bool band868 = (frequency & 0x80) != 0;
    // The top bit of the frequency byte selects the extended format. The serial number property is
    // announced just when that bit changes, not at each read.
    if (band868 != m_extendedFormat) {
        m_extendedFormat = band868;
        c.announceDataChanged(c.serialNumberProperty());
    }
    c.updateNamedProperty(QStringLiteral("NetworkNumber"), networkNumber);
    c.updateNamedProperty(QStringLiteral("NetworkFrequency"), frequency);
    c.updateNamedProperty(QStringLiteral("ConnectionPeriodIndex"), period);
    c.updateNamedProperty(QStringLiteral("PermissibleContactSkips"), skips);
    c.logNote(c.logLabel() + QStringLiteral(": NetworkNumber = %1; NetworkFrequency = %2; ConnectionPeriodIndex = %3; "
                                            "PermissibleContactSkips = %4")
                                 .arg(networkNumber)
                                 .arg(frequency)
                                 .arg(period)
                                 .arg(skips));
}

// A terminal is removed as soon as one of its channels of the checked class is absent from the
// coordinator's list. With 1, 2 and 3 in the list, a terminal with channels 3 and 4 goes because
// of 4. Channels of other classes are skipped, so a terminal without a channel of this class
// stays.
void CoordinatorSurvey::onBusyChannelCheck(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    if (message->answerCode() != 0) {
        c.logRefused(QStringLiteral(": code error on command GetBusyChannel ="), message->answerCode());
        return;
    }
    const quint8 channelClass = message->channelClass();
    const QList<Byte> busy = busyChannelNumbers(message->answerData());
    // Runs from the last terminal down, because a removal shifts the indexes behind it.
    for (int t = int(c.terminalCount()) - 1; t >= 0; --t) {
        Terminal *terminal = c.terminalAt(unsigned(t));
        bool condemned = false;
        for (unsigned i = 0; i < terminal->childCount() && !condemned; ++i) {
            const ChannelAddress address = static_cast<Channel *>(terminal->child(i).get())->channelAddress();
            if (address.channelClass != channelClass)
                continue;
            condemned = !busy.contains(address.number);
        }
        if (!condemned)
            continue;
        // The number is taken as text before the removal, since the log line below still needs it
        // when the terminal must no longer be touched.
        const QString n = QString::number(terminal->number());
        c.sendRelaySpecialCommand({QStringLiteral("RemoveTerminal"), n});
        c.removeTerminalFromTree(terminal);
        c.logNote(c.logLabel() + QStringLiteral(" : TERMINAL #") + n + QStringLiteral(" WAS DELETED DURING CHECKING!!! "));
    }
}

void CoordinatorSurvey::requestEvents()
{
    if (!m_enabled)
        return;
    MessagePtr m = m_coordinator.makeRequest(15);
    m_coordinator.sendMessage(m);
}

// The answer is one status byte, followed by records of five bytes: class index, channel number
// and three data bytes. An empty answer is ignored and does not start the survey timer; any other
// answer does so at the end.
void CoordinatorSurvey::onNewEvent(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    const Bytes &a = message->answerData();
    if (a.empty())
        return;
    const quint8 s = a[0];
    // Set when bit 7 or bit 0 is set: 0x80 and 0x01 both give 1, 0x40 gives 0.
    c.updateNamedProperty(QStringLiteral("NoiseLevel"), int((s >> 7 | s) & 1));
    c.updateNamedProperty(QStringLiteral("Tamper"), bool(s & 0x40));
    c.updateNamedProperty(QStringLiteral("Input1"), bool(s & 0x02));
    c.updateNamedProperty(QStringLiteral("Input2"), bool(s & 0x04));
    c.updateNamedProperty(QStringLiteral("IsBinding"), bool(s & 0x08));
    c.updateNamedProperty(QStringLiteral("ErrorPowerDNLZ_1"), int(s >> 4 & 1));
    c.updateNamedProperty(QStringLiteral("ErrorPowerDNLZ_2"), int(s >> 5 & 1));
    // Kept for onPower, whose journal records carry these flags.
    m_errorPower1 = s & 0x10;
    m_errorPower2 = s & 0x20;
    m_rtrMode = s & 0x80;
    c.journal(QStringLiteral("RTR_Mode"), int(m_rtrMode));
    if (a.size() == 1) {
        // A lone status byte means no events are waiting, and the free turn goes to the power
        // request, as long as onPower has not found it unsupported.
        if (m_powerQueryWanted && m_enabled) {
            MessagePtr power = c.makeRequest(17);
            c.sendMessage(power);
        }
    } else {
        // Integer division drops an incomplete record at the end: 11 bytes give two records, and
        // so do 13.
        const size_t records = (a.size() - 1) / 5;
        QList<Terminal *> touched;
        for (size_t r = 0; r < records; ++r) {
            const size_t o = 1 + 5 * r;
            const quint8 cls = channelClassOfIndex(a[o]);
            const quint8 n = a[o + 1];
            // Each record is recast as the answer to a getter request on its channel, so it can go
            // through receiveMessage like a polled value. Code, error and coordinator numbers are
            // copied from the event message.
            auto getter = std::make_shared<Message>();
            getter->setKind(kind::Getter);
            getter->setRequestData({0x01});
            getter->setAnswerCode(message->answerCode());
            getter->setAnswerError(message->answerError());
            getter->setChannelAddress(cls, n);
            getter->setCoordinatorNumber(message->coordinatorNumber());
            getter->setAnswerCoordinator(message->answerCoordinator());
            getter->setAnswerData({a[o + 2], a[o + 3], a[o + 4]});
            Terminal *terminal = c.terminalByAddress(cls, n);
            if (!terminal) {
                c.log(QStringLiteral("TERMINAL NOT FOUND (") + QString::number(n) + QLatin1Char(')'));
                if (c.isRelayPresent())
                    c.refresh();
                // The value is kept for replayHeldEvents; the rest of this step needs a terminal
                // and is skipped.
                holdEvent(channelKey(cls, n), getter);
                continue;
            }
            terminal->receiveMessage(message);
            const PropertyPtr signalLevel = c.signalLevelProperty();
            // The signal level of the first channel is added as a fourth data byte. A value whose
            // text is not a number becomes 0.
            if (signalLevel && terminal->childCount() > 0)
                getter->answerData().push_back(
                    quint8(terminal->child(0)->propertyValue(signalLevel).toString().toUInt()));
            // A terminal with several records in one answer is listed once, so the loop below
            // sends its survey commands once.
            if (!touched.contains(terminal))
                touched.append(terminal);
            c.receiveMessage(getter);
            terminal->restartSurvey();
            terminal->sendPendingCommands();
            if (terminal->surveyPeriod() == Terminal::kNever) {
                // The terminal may be deleted within the second, for instance by
                // onBusyChannelCheck; the QPointer then reads null and the refresh is skipped.
                QPointer<Terminal> guard(terminal);
                QTimer::singleShot(1000, m_owner, [guard] {
                    if (guard)
                        guard->refresh();
                });
            }
        }
        // Eight or more records suggest that further events wait, so the next request goes out at
        // once instead of at the next tick.
        if (records > 7 && m_enabled) {
            MessagePtr more = c.makeRequest(15);
            c.sendMessage(more);
        }
        for (Terminal *terminal : qAsConst(touched))
            if (terminal->status() == Active)
                terminal->sendSurveyCommands();
    }
    startSurveyTimer();
    c.log(QStringLiteral("...Survey Timer started after get Answer on Message"));
}

// Events are grouped by channel and keep their order of arrival within the group.
void CoordinatorSurvey::holdEvent(quint16 key, const MessagePtr &getter)
{
    int e = 0;
    while (e < m_heldEvents.size() && m_heldEvents[e].first != key)
        ++e;
    if (e == m_heldEvents.size())
        m_heldEvents.append({key, {}});
    m_heldEvents[e].second.append(getter);
}

// Replays the first held group whose channel belongs to the terminal, one group per call. The key
// holds the class in its high byte and the number in its low byte: 0x0203 is class 2, number 3.
void CoordinatorSurvey::replayHeldEvents(Terminal *terminal)
{
    for (int e = 0; e < m_heldEvents.size(); ++e) {
        const quint16 key = m_heldEvents[e].first;
        if (!terminal->findChannel(quint8(key >> 8), quint8(key & 0xFF)))
            continue;
        const QList<MessagePtr> kept = m_heldEvents[e].second;
        // The group leaves the list before the replay, because receiving a message may reach this
        // list again. The loop ends after it, as the removal has shifted the indexes.
        m_heldEvents.removeAt(e);
        for (MessagePtr m : kept)
            m_coordinator.receiveMessage(m);
        terminal->refresh();
        break;
    }
}

void CoordinatorSurvey::onPower(MessagePtr &message)
{
    CoordinatorSurveyHost &c = m_coordinator;
    const Bytes &a = message->answerData();
    const QString notUsed = QStringLiteral("<not used>");
    if (message->answerCode() != 0 || a.size() < 2) {
        c.log(c.logLabel() + (message->answerCode() != 0 ? QStringLiteral(": Get Power DNLZ NOT SUPPORTED")
                                                         : QStringLiteral(": NOT ENOUGH DATA on Request Get Power DNLZ")));
        // While this is false, onNewEvent does not ask for the power again. Nothing is journalled
        // in this case, but both texts are still published below.
        m_powerQueryWanted = false;
        m_powerText1 = m_powerText2 = notUsed;
    } else {
        int value1 = 0;
        int value2 = 0;
        const QString v = MessageCodec::unitVolt();
        const quint8 formatCase = m_formatCase;
        if (formatCase == 6) {
            // Works in hundredths of a volt and rounds to tenths: 100 gives 10000 / 39 = 256, then
            // 26, shown as "2.6".
            auto rounded = [](int x) { return x / 10 + (x % 10 >= 5 ? 1 : 0); };
            const int x0 = rounded(a[0] * 100 / 39);
            const int x1 = rounded(a[1] * 100 / 39);
            // The first input is reduced to a yes or no at 4.0 volts: a raw 155 rounds to 40 and
            // counts as mains, 154 rounds to 39 and does not.
            const bool mains = x0 >= 40;
            // The coordinator's translation context.
            m_powerText1 = mains ? QCoreApplication::translate("cc::Coordinator", "Mains")
                                 : QCoreApplication::translate("cc::Coordinator", "Not mains");
            // In this format value1 is a flag, not a voltage: 255 or 0.
            value1 = mains ? 255 : 0;
            value2 = x1;
            m_powerText2 = a[1] == 0 ? QStringLiteral("0 ") + v
                                     : a[1] == 255 ? QStringLiteral("⩾ 6.5 ") + v : voltsText(x1);
        } else {
            // Raw values count tenths of a volt from 5.0: 70 gives 120, shown as "12.0". The ends
            // of the byte range, 0 and 255, are shown as limits, since the real voltage may lie
            // beyond them.
            value1 = a[0] + 50;
            value2 = a[1] + 50;
            auto text = [&](quint8 b, int x) {
                return b == 0 ? QStringLiteral("≤ 5.0 ") + v : b == 255 ? QStringLiteral("⩾ 30.5 ") + v : voltsText(x);
            };
            m_powerText1 = text(a[0], value1);
            m_powerText2 = text(a[1], value2);
        }
        // Record layout: error flag, 00 00 00, format, input number, whole volts, tenths. A value
        // of 305 ends in 30 and 5. The split keeps values above 255 within single bytes.
        auto bytes = [formatCase](bool error, int channel, int value) {
            QByteArray b;
            b.append(char(error)).append(3, '\0').append(char(formatCase)).append(char(channel));
            b.append(char(value / 10)).append(char(value % 10));
            return b;
        };
        // The error flags come from the latest event answer, the voltages from this one.
        c.journal(QStringLiteral("Error_Power_1"), bytes(m_errorPower1, 1, value1));
        c.journal(QStringLiteral("Error_Power_2"), bytes(m_errorPower2, 2, value2));
    }
    c.updateNamedProperty(QStringLiteral("Power_DNLZ_1"), m_powerText1);
    c.updateNamedProperty(QStringLiteral("Power_DNLZ_2"), m_powerText2);
}

} // namespace cc
