/*
 * Builds a small scheme of shared objects in its constructor, loads it into the editor's models
 * and gathers these in one record. P0 is the same object in the property list, in C0 and in both
 * commands, so a test can edit it in one place and look at it in another. The record is given
 * addresses of the fixture's members and is usable only while the fixture lives.
 */
#pragma once

#include <memory>

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/commandsmodel.h"
#include "schemix/editor/editormodels.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/terminalsmodel.h"
#include "schemix/scheme/nodenamestore.h"
#include "schemix/scheme/schemeprofile.h"

// A small scheme as the main window hands it out: six properties P0..P5,
// three channels (C0 holds P0 and P1), two terminals (T0 of C0 and C1, T1
// without channels), a getter and a setter that locate P0.
struct EditorFixture
{
    EditorFixture()
    {
        cc::PropertyDescriptions properties;
        for (int i = 0; i < 6; ++i) {
            auto property = std::make_shared<cc::PropertyDescription>();
            property->setId(QStringLiteral("P%1").arg(i));
            properties.push_back(property);
        }
        propertiesModel.setProperties(properties);

        // Entry i goes to channel Ci, so each channel has a device id of its own.
        const cc::DeviceId ids[] = {{0x11, 0x00, 0x01}, {0x21, 0x00, 0x02}, {0x31, 0x00, 0x03}};
        cc::ChannelDescriptions channels;
        for (int i = 0; i < 3; ++i) {
            auto channel = std::make_shared<cc::ChannelDescription>();
            channel->setId(QStringLiteral("C%1").arg(i));
            channel->setDeviceId(ids[i]);
            channels.push_back(channel);
        }
        // C1 and C2 stay without properties.
        channels[0]->setProperties({properties[0], properties[1]});
        channelsModel.setChannels(channels);
        channelsModel.setNodeNameStore(&names);

        auto withChannels = std::make_shared<cc::TerminalDescription>();
        withChannels->setId(QStringLiteral("T0"));
        // setChannels also takes over the first channel's device id, so T0 becomes 11 00 01 while
        // T1 keeps the default one.
        withChannels->setChannels({channels[0], channels[1]});
        auto empty = std::make_shared<cc::TerminalDescription>();
        empty->setId(QStringLiteral("T1"));
        terminalsModel.setTerminals({withChannels, empty});
        terminalsModel.setNodeNames(&names);

        gettersModel.setCommands({command(0x10, properties[0])});
        settersModel.setCommands({command(0x20, properties[0])});

        // NodeNameStore is a QObject and cannot be copied, so neither can the fixture, and these
        // addresses never end up in a second one.
        record.propertiesModel = &propertiesModel;
        record.channelsModel = &channelsModel;
        record.terminalsModel = &terminalsModel;
        record.gettersModel = &gettersModel;
        record.settersModel = &settersModel;
        record.nodeNameStore = &names;
        record.profile = std::make_shared<cc::SchemeProfile>();
    }

    static cc::CommandDescription command(quint8 code, const cc::PropertyDescriptionPtr &property)
    {
        cc::CommandDescription command;
        command.setCode(code);
        cc::PropertyLocation location;
        // This sets the pointer only; the location's propertyId stays empty.
        location.setProperty(property);
        location.byte = 1;
        command.setInput({location});
        // The same location twice: both copies name byte 1, bit 0 and the same property.
        command.setOutput({location, location});
        return command;
    }

    // Declared before the models, so it is destroyed after the models that were given its address.
    cc::gui::NodeNameStore names;
    cc::gui::kvo::PropertiesModel propertiesModel;
    cc::gui::kvo::ChannelsModel channelsModel;
    cc::gui::kvo::TerminalsModel terminalsModel;
    cc::gui::kvo::CommandsModel gettersModel;
    cc::gui::kvo::CommandsModel settersModel;
    cc::gui::kvo::EditorModels record;
};
