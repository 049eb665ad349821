#pragma once

#include <memory>
#include <vector>

#include "schemix/editor/schemebaseeditor.h"
#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/propertydescription.h"

class QSettings;

namespace cc::gui::kvo {

class PropertiesModel;

namespace Ui {
class ChannelsEditor;
}

// The "Channels" tab: the channel table, the current channel's properties
// beside all properties, and the channel's description.
class ChannelsEditor : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit ChannelsEditor(QWidget *parent = nullptr);
    ~ChannelsEditor() override;

    // Group "channels_editor" of the program's settings file.
    void loadSettings(QSettings &settings);
    void saveSettings(QSettings &settings) const;

signals:
    void propertyDoubleClicked(QString id);

public slots:
    // Select the channel's row; an id no channel has leaves the selection.
    void selectChannel(const QString &channelId);
    void selectChannel(const cc::DeviceId &channelId);

protected:
    void setupModels() override;
    void columnsSized() override;

private slots:
    void createNewChannel();
    void deleteChannels();
    void removePropertiesFromChannel();
    void addPropertiesToChannel();
    void onChannelSelected(const QModelIndex &current);
    // Writes the list into the channel whose properties are shown.
    void updateChannelProperties(std::vector<std::shared_ptr<cc::PropertyDescription>> properties);
    void onPropertiesListDoubleClicked(const QModelIndex &index);

private:
    void selectRow(int row);

    std::unique_ptr<Ui::ChannelsEditor> ui;
    PropertiesModel *channelPropertiesModel;
};

} // namespace cc::gui::kvo
