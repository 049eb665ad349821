#pragma once

#include <QPoint>
#include <memory>

#include "schemix/editor/schemebaseeditor.h"
#include "schemix/scheme/deviceid.h"

class QAction;
class QMenu;

namespace cc {
class TerminalDescription;
}

namespace cc::gui::kvo {

class ChannelsModel;

namespace Ui {
class TerminalsEditor;
}

// Row offsets of moveChannel.
enum class ChannelMoveDirection : int { Up = -1, Down = 1 };

// The "Terminals" tab: the terminal table, the current terminal's channels
// and the scheme's channels to add to it.
class TerminalsEditor : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit TerminalsEditor(QWidget *parent = nullptr);
    ~TerminalsEditor() override;

    QMenu *contextMenu() const { return m_contextMenu; }

signals:
    void showChannelRequested(QString channelId);
    void deviceIdDoubleClicked(cc::DeviceId id);

public slots:
    void createNewTerminal();
    void deleteTerminals();
    void onTerminalSelected(const QModelIndex &selected);
    void removeChannelsFromTerminal();
    void addChannelsToTerminal();
    void moveChannel(cc::gui::kvo::ChannelMoveDirection direction);
    void onChannelDoubleClicked(const QModelIndex &index);
    void onCustomContextMenuRequest(const QPoint &position);

protected:
    void setupModels() override;

private:
    void resetToDefaultName();
    void showChannel();
    // The terminal whose channels the editor shows (the current row), and its index.
    QModelIndex shownTerminalIndex() const;
    std::shared_ptr<TerminalDescription> shownTerminal() const;
    void replaceChannels(const QModelIndex &terminalIndex);

    std::unique_ptr<Ui::TerminalsEditor> ui;
    QMenu *m_contextMenu;
    QAction *m_resetNameAction;
    QAction *m_showChannelAction;
    ChannelsModel *m_terminalChannels;
};

} // namespace cc::gui::kvo

Q_DECLARE_METATYPE(cc::gui::kvo::ChannelMoveDirection)
