#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

// The mode tool Drevick as one model object runs it for one device at a time:
// starts it with "ASH", the model code and the address, reads its answer
// (diagnostic pairs, then mode and time of every channel) and hands on the
// data of command 81 with its setting text. The child is a QProcess of the
// model object; stopping it never blocks: terminate, then kill when the stop
// wait runs out.
class ModeToolLink : public QObject
{
    Q_OBJECT
public:
    // owner: parent of the link and of every child; labels: one per channel.
    ModeToolLink(QObject *owner, int modelCode, const QString &ownerName, const QStringList &labels);
    ~ModeToolLink() override;

    // Time the child has to start, and to end after a terminate request.
    int startWaitMs = 30000;
    int stopWaitMs = 30000;
    // Folder "Drevick" is started from: the running program's folder.
    QString programFolder;

    uchar processAddress = 0;
    QPointer<QProcess> process;

    // Starts the tool for the device; nothing when it already runs for it.
    void start(uchar address);
    // Ends the running tool, if any, and clears the marker.
    void stop();

    static const QString &modeText(quint8 mode);
    // The command data of an answer's first count tokens; false when a token
    // is not a decimal number 0..255 or a mode is neither 0..10 nor 255.
    static bool answerData(const QList<QByteArray> &tokens, int count, QByteArray &data);
    // "Адрес A. Установить режим работы: <label>-<mode text>, ..."
    QString settingText(uchar address, const QByteArray &data) const;

signals:
    // A valid answer: the data of command 81 for the device.
    void answered(uchar address, QByteArray data, QString settingText);
    // The tool could not be started.
    void startFailed(uchar address, QString reason);

private slots:
    void readResultProcessConfig();
    void proccesFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void failStart(const QString &reason);
    void release(QProcess *child);

    const int m_modelCode;
    const QString m_ownerName;
    const QStringList m_labels;
};
