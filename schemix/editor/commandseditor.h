#pragma once

#include <memory>

#include "schemix/editor/schemebaseeditor.h"

namespace cc::gui {
class ComboBoxModelDelegate;
}

namespace cc::gui::kvo {

class CommandDataModel;
class CommandsModel;

namespace Ui {
class CommandsEditor;
}

// The "Getters" or "Setters" tab: one command list with the input and output
// locations of the current command.
class CommandsEditor : public SchemeBaseEditor
{
    Q_OBJECT
public:
    // setters false: the getters list of the record; true: the setters list.
    explicit CommandsEditor(bool setters, QWidget *parent = nullptr);
    ~CommandsEditor() override;

    bool editsSetters() const { return m_setters; }

signals:
    void showPropertyRequested(QString id);

public slots:
    void onCommandSelected(const QModelIndex &current);
    void onCreateCommandButtonClicked();
    void onDeleteCommandsButtonClicked();
    void addInputProperty();
    void addOutputProperty();
    void removeInputProperty();
    void removeOutputProperty();
    // Writes both location lists into the command they were taken from.
    void submitCommandData();

protected:
    void setupModels() override;

private:
    CommandsModel *commandsModel() const;

    std::unique_ptr<Ui::CommandsEditor> ui;
    CommandDataModel *m_inputModel;
    CommandDataModel *m_outputModel;
    ComboBoxModelDelegate *m_inputPropertyDelegate = nullptr;
    ComboBoxModelDelegate *m_outputPropertyDelegate = nullptr;
    bool m_setters;
};

} // namespace cc::gui::kvo
