#pragma once

#include <memory>

#include "schemix/editor/schemebaseeditor.h"

class QSettings;

namespace cc::gui {
class ComboBoxDelegate;
}

namespace cc::gui::kvo {

namespace Ui {
class PropertiesEditor;
}

// The "Properties" tab: the table of property descriptions with "+" / "-"
// and the comment of the current row.
class PropertiesEditor : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit PropertiesEditor(QWidget *parent = nullptr);
    ~PropertiesEditor() override;

    // Group "properties_editor" of the program's settings file.
    void loadSettings(QSettings &settings);
    void saveSettings(QSettings &settings) const;

public slots:
    // Selects the row of that id; an unknown id leaves the selection.
    void selectProperty(const QString &id);

protected:
    void setupModels() override;

private slots:
    void createNewProperty();
    void deleteProperties();

private:
    std::unique_ptr<Ui::PropertiesEditor> ui;
    ComboBoxDelegate *m_typeDelegate;
    ComboBoxDelegate *m_flagDelegate;
};

} // namespace cc::gui::kvo
