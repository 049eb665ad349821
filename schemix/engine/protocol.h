#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "schemix/engine/packetreader.h"
#include "schemix/engine/packetwriter.h"

namespace cc {

// A framing family of the serial link: makes its reader and writer and
// names its baud rate and protocol byte.
class Protocol
{
public:
    static constexpr int kDefaultBaudRate = 57600;
    static constexpr quint8 kDefaultProtocolByte = 0x80;

    virtual ~Protocol() = 0;
    virtual QString name() const { return m_name; }
    virtual void setName(const QString &name) { m_name = name; }
    virtual std::unique_ptr<PacketReader> createPacketReader() const = 0;
    virtual std::unique_ptr<PacketWriter> createPacketWriter() const = 0;
    virtual int baudRate() const { return kDefaultBaudRate; }
    // No family has an extension.
    virtual std::unique_ptr<QObject> createExtension() const { return {}; }
    virtual quint8 protocolByte() const { return kDefaultProtocolByte; }

private:
    QString m_name;
    std::shared_ptr<void> m_extra; // no family sets it
};

// The radio protocol of coordinators and terminals.
class TessivaRkProtocol : public Protocol
{
public:
    TessivaRkProtocol();
    ~TessivaRkProtocol() override;
    std::unique_ptr<PacketReader> createPacketReader() const override;
    std::unique_ptr<PacketWriter> createPacketWriter() const override;
};

// The second device family.
class Halvex_Protocol : public Protocol
{
public:
    Halvex_Protocol();
    ~Halvex_Protocol() override;
    std::unique_ptr<PacketReader> createPacketReader() const override;
    std::unique_ptr<PacketWriter> createPacketWriter() const override;
};

// The coordinator's boot loader.
class TessivaRkBootloadProtocol : public Protocol
{
public:
    TessivaRkBootloadProtocol();
    ~TessivaRkBootloadProtocol() override;
    std::unique_ptr<PacketReader> createPacketReader() const override;
    std::unique_ptr<PacketWriter> createPacketWriter() const override;
};

} // namespace cc
