#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "schemix/engine/message.h"

class QObject;

namespace cc {

class CoordinatorFirmwareHost;
class MessageProtocol;

// Firmware loading into one coordinator through its boot loader: the restart
// into the loader, the boot frames (kind 20) of a BootloaderQueue, the way back.
// - While loading the coordinator reads inaccessible, keeps its status and
//   passes kinds 19 and 20 only; the survey is off, its timers stopped from
//   the transfer's start (or loading mode) on.
// - The transfer speaks the boot-loader protocol at 57600 baud; the
//   coordinator's own protocol is kept and given back when the load ends.
// - One transfer per load, however many restart answers come (a restart sent
//   at several rates is answered at each).
// - soleLoaderDelay after the transfer began, it counts as the sole loader
//   unless another coordinator of its hub is loading; answers to a loader that
//   is not alone are judged as from coordinator 0.
// - The end: with number 0 the coordinator stays in loading mode and the
//   hub's refresh finds the coordinators anew. Otherwise the survey resumes
//   resumeDelay later, a completed load reports "New_Firmware" with the next
//   information answer, and every other coordinator of the hub still loading
//   ends its load too.
class CoordinatorFirmwareLoader
{
public:
    // owner: what the delayed call lives on, for its thread and lifetime.
    CoordinatorFirmwareLoader(CoordinatorFirmwareHost &coordinator, QObject *owner);
    ~CoordinatorFirmwareLoader();

    bool isLoading() const { return m_loading; }
    bool isLoaderRunning() const { return m_loaderRunning; }
    bool isSoleLoader() const { return m_soleLoader; }
    const QByteArray &image() const { return m_image; }
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    void startFirmwareLoading(const QByteArray &image, bool restartFirst);
    // Loading mode without a transfer: for the coordinators of a hub beside
    // the one that loads, and before the restart into the loader.
    void enterLoadingMode(bool quiet);
    void beginBootTransfer();
    void finishFirmwareLoading();
    void onFirmwareFrame(MessagePtr &message);
    // The "New_Firmware" journal record, once after a completed load, with the
    // version of the information answer.
    void reportNewFirmware(quint16 version);

private:
    CoordinatorFirmwareHost &m_coordinator;
    QObject *m_owner;
    bool m_loading = false;
    bool m_loaderRunning = false;
    bool m_bootTransferActive = false;
    bool m_soleLoader = true;
    bool m_newFirmwareLoaded = false;
    quint8 m_lastBlockNumber = 255;
    QByteArray m_image;
    QString m_fileName;
    std::shared_ptr<MessageProtocol> m_savedProtocol;
};

} // namespace cc
