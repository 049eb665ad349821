/*
 * Runs the mode tool as a child process for one device at a time and turns its printed answer into
 * command data and a readable setting text. start() launches the child and connects its signals;
 * the output handler parses the answer and emits answered, while a failed launch ends in
 * startFailed. processAddress marks the device whose answer is awaited, and process points to the
 * current child. The end of the child or stop() clears both, but an accepted answer clears
 * processAddress alone.
 */
#include "varnock/models/modetoollink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include "common/core/childprocess.h"
#include "common/core/processstart.h"

Q_LOGGING_CATEGORY(lcModeToolLink, "ModeToolLink")

namespace {

const char kProgram[] = "Drevick.exe";
const char kDebugWord[] = "Debug";
constexpr int kCodeLength = 3; // longest decimal byte

} // namespace

ModeToolLink::ModeToolLink(QObject *owner, int modelCode, const QString &ownerName, const QStringList &labels)
    : QObject(owner), programFolder(QCoreApplication::applicationDirPath()), m_modelCode(modelCode),
      m_ownerName(ownerName), m_labels(labels)
{
}

ModeToolLink::~ModeToolLink()
{
    // The child belongs to the owner, not to this link, so deleting the link alone would not end
    // it.
    if (process)
        stop();
}

const QString &ModeToolLink::modeText(quint8 mode)
{
    static const QStringList texts = {
        QStringLiteral("Режим: выключен"),   QStringLiteral("Режим: включен непрерывно"),
        QStringLiteral("Режим: включен 0,5Гц"), QStringLiteral("Режим: включен 1Гц"),
        QStringLiteral("Режим: неизвестный"), QStringLiteral("Режим: неизвестный"),
        QStringLiteral("Режим: неизвестный"), QStringLiteral("Режим: неизвестный"),
        QStringLiteral("Режим: однократный"), QStringLiteral("Режим: двукратный"),
        QStringLiteral("Режим: трёхкратный")};
    // Modes 0 to 10 index the list; a larger value such as 255 gets entry 4, the unknown text.
    return mode < texts.size() ? texts.at(mode) : texts.at(4);
}

void ModeToolLink::start(uchar address)
{
    if (address == 0 || address == processAddress)
        return;
    if (processAddress != 0)
        stop();
    processAddress = address;
    // Started in the GUI thread: Drevick ends with Varnock, also a killed one.
    auto *child = new corvalde::ChildProcess(parent());
    // Stored before the connections, since the lambdas below compare their child with it and
    // ignore one that is no longer current.
    process = child;
    const QString path = QDir(programFolder).filePath(corvalde::ProcessStart::programFileName(QLatin1String(kProgram)));
    if (!QFileInfo(path).isFile()) {
        failStart(QStringLiteral("нет файла %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    child->setReadChannel(QProcess::StandardOutput);
    connect(child, &QProcess::readyReadStandardOutput, this, &ModeToolLink::readResultProcessConfig);
    connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ModeToolLink::proccesFinished);
    connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && child == process)
            failStart(child->errorString());
    });
    // A child that has not started within the start wait counts as failed.
    QTimer::singleShot(startWaitMs, child, [this, child] {
        if (child == process && child->state() == QProcess::Starting)
            failStart(QStringLiteral("не запустился"));
    });
    child->start(path, {QStringLiteral("ASH"), QString::number(m_modelCode), QString::number(address)},
                 QIODevice::ReadWrite);
}

void ModeToolLink::failStart(const QString &reason)
{
    // Copied first, and both members are cleared before the emit, so a slot that calls start()
    // again for the same address is not turned away.
    const uchar address = processAddress;
    qCDebug(lcModeToolLink) << m_ownerName << "cannot start" << kProgram << reason;
    processAddress = 0;
    QProcess *child = process;
    process = nullptr;
    release(child);
    emit startFailed(address, reason);
}

void ModeToolLink::stop()
{
    proccesFinished(0, QProcess::NormalExit);
}

void ModeToolLink::proccesFinished(int, QProcess::ExitStatus)
{
    qCDebug(lcModeToolLink).noquote() << m_ownerName + QStringLiteral("::proccesFinished");
    // Ended by the signal it is asked or killed with, Drevick has not crashed.
    if (process && sender() == process.data() && !corvalde::ChildProcess::endedAsAsked(*process))
        qCDebug(lcModeToolLink) << kProgram << "crashed:" << process->errorString();
    processAddress = 0;
    QProcess *child = process;
    process = nullptr;
    release(child);
}

void ModeToolLink::release(QProcess *child)
{
    if (!child)
        return;
    // A released child may end later; still connected, its finished signal would run
    // proccesFinished and clear the state of a newer child.
    disconnect(child, nullptr, this, nullptr);
    corvalde::ChildProcess::release(child, stopWaitMs);
}

bool ModeToolLink::answerData(const QList<QByteArray> &tokens, int count, QByteArray &data)
{
    data.clear();
    if (tokens.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray &token = tokens.at(i);
        // Digits only, at most three: toInt would also take a sign, and the length limit rules out
        // overflow. "255" passes, "+5" fails here and "256" fails the range check.
        bool ok = token.size() <= kCodeLength && !token.isEmpty();
        for (char c : token)
            ok = ok && c >= '0' && c <= '9';
        const int value = ok ? token.toInt() : -1;
        if (value < 0 || value > 255)
            return false;
        data.append(char(value));
    }
    // Even positions hold modes, odd ones times: for "2 5 255 0" only 2 and 255 are checked here.
    for (int i = 0; i < count; i += 2) {
        const quint8 mode = quint8(data.at(i));
        if (mode > 10 && mode != 255)
            return false;
    }
    return true;
}

QString ModeToolLink::settingText(uchar address, const QByteArray &data) const
{
    QStringList channels;
    // The second condition handles data cut to its first pair: with 2 bytes, i = 1 gives 2 < 2 and
    // the loop ends.
    for (int i = 0; i < m_labels.size() && 2 * i < data.size(); ++i) {
        const quint8 mode = quint8(data.at(2 * i));
        if (mode != 255)
            channels.append(m_labels.at(i) + QLatin1Char('-') + modeText(mode));
    }
    return QStringLiteral("Адрес %1. Установить режим работы: ").arg(address) + channels.join(QStringLiteral(", "));
}

void ModeToolLink::readResultProcessConfig()
{
    if (!process || processAddress == 0)
        return;
    QList<QByteArray> tokens = process->readAllStandardOutput().split(' ');
    while (tokens.size() >= 2 && tokens.at(0) == kDebugWord) {
        qCDebug(lcModeToolLink).noquote() << QString::fromLocal8Bit(tokens.at(1));
        tokens.erase(tokens.begin(), tokens.begin() + 2);
    }
    // Two labels need 4 tokens, and extra tokens are ignored. Model 17 must have at least two
    // labels, because data.at(2) is read below.
    const int count = 2 * m_labels.size();
    if (tokens.size() < count)
        return;
    QByteArray data;
    if (!answerData(tokens, count, data)) {
        qCDebug(lcModeToolLink) << m_ownerName << "invalid answer" << tokens.mid(0, count);
        return;
    }
    const uchar address = processAddress;
    // Until the next start, further output is ignored by the check at the top, and start() accepts
    // the same address again.
    processAddress = 0;
    // The sounder's light channel goes only when it changes.
    if (m_modelCode == 17 && quint8(data.at(2)) == 255)
        data.truncate(2);
    emit answered(address, data, settingText(address, data));
}
