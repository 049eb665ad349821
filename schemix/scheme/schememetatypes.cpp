/*
 * Gives the scheme's types a run-time name in Qt's meta-type system, once per process. Declaring a
 * type for QVariant does not do this, so the function has to run before a queued signal carries
 * one of them or a lookup by name asks for it.
 */
#include "schemix/scheme/schememetatypes.h"

#include <QMetaType>

#include "schemix/scheme/channeldescription.h"
#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/nodeid.h"
#include "schemix/scheme/propertydescription.h"
#include "schemix/scheme/propertylocation.h"
#include "schemix/scheme/terminaldescription.h"

namespace cc {

void registerSchemeMetaTypes()
{
    // C++ initialises a local static once and makes other threads wait meanwhile, so a later call
    // skips the lambda.
    static const bool registered = [] {
        // Qt finds the argument types of a queued signal by the text in its signature, so the
        // spelling of each name matters.
        qRegisterMetaType<cc::DeviceId>("cc::DeviceId");
        qRegisterMetaType<cc::DeviceType>("cc::DeviceType");
        qRegisterMetaType<cc::NodeType::Type>("cc::NodeType::Type");
        qRegisterMetaType<cc::NodeId>("cc::NodeId");
        qRegisterMetaType<cc::property_type::Type>("cc::property_type::Type");
        qRegisterMetaType<cc::PropertyLocation>("cc::PropertyLocation");
        qRegisterMetaType<std::vector<cc::PropertyLocation>>("std::vector<cc::PropertyLocation>");
        qRegisterMetaType<std::shared_ptr<cc::PropertyDescription>>("std::shared_ptr<cc::PropertyDescription>");
        qRegisterMetaType<std::shared_ptr<cc::ChannelDescription>>("std::shared_ptr<cc::ChannelDescription>");
        qRegisterMetaType<std::vector<std::shared_ptr<cc::ChannelDescription>>>(
            "std::vector<std::shared_ptr<cc::ChannelDescription>>");
        qRegisterMetaType<std::shared_ptr<cc::TerminalDescription>>("std::shared_ptr<cc::TerminalDescription>");
        qRegisterMetaType<std::vector<std::shared_ptr<cc::TerminalDescription>>>(
            "std::vector<std::shared_ptr<cc::TerminalDescription>>");
        qRegisterMetaType<std::vector<std::shared_ptr<cc::PropertyDescription>>>(
            "std::vector<std::shared_ptr<PropertyDescription> >");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace cc
