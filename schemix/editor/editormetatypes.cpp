/*
 * Registers the metatypes behind the editor models once per process: the initializer of the local
 * static runs on the first call only, even with several threads.
 */
#include "schemix/editor/editormetatypes.h"

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/terminalseditor.h"
#include "schemix/editor/terminalsmodel.h"
#include "schemix/scheme/schememetatypes.h"

namespace cc::gui::kvo {

void registerEditorMetaTypes()
{
    static const bool registered = [] {
        registerSchemeMetaTypes();
        qRegisterMetaType<PropertiesModel::PropertiesVector>("PropertiesVector");
        qRegisterMetaType<ChannelsModel::ChannelsVector>("ChannelsVector");
        qRegisterMetaType<TerminalsModel::TerminalsVector>("TerminalsVector");
        qRegisterMetaType<ChannelMoveDirection>("cc::gui::kvo::ChannelMoveDirection");
        // Qt looks types up by the spelled name, so the qualified and the short spelling each need
        // an entry.
        qRegisterMetaType<ChannelMoveDirection>("ChannelMoveDirection");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace cc::gui::kvo
