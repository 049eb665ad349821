#pragma once

#include <memory>

namespace cc {
class SchemeProfile;
}
namespace cc::gui {
class NodeNameStore;
}

namespace cc::gui::kvo {

class PropertiesModel;
class ChannelsModel;
class TerminalsModel;
class CommandsModel;
class ColumnsModel;

// What the main window hands to every editor tab: it owns the six models and
// replaces the name store and the profile whenever a scheme is applied.
struct EditorModels
{
    PropertiesModel *propertiesModel = nullptr;
    ChannelsModel *channelsModel = nullptr;
    TerminalsModel *terminalsModel = nullptr;
    CommandsModel *gettersModel = nullptr;
    CommandsModel *settersModel = nullptr;
    ColumnsModel *columnsModel = nullptr;
    NodeNameStore *nodeNameStore = nullptr; // not owned
    std::shared_ptr<SchemeProfile> profile;
};

} // namespace cc::gui::kvo
