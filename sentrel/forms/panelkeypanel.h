#pragma once

#include <QObject>
#include <QString>

#include "sentrel/exchange/keytable.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct PanelRecord;

namespace corvalde::vcl {
class StringGrid;
}

// The key area of a configurator's main window: the list of the record's
// keys and the entry panel that takes its place while a key is added. How a
// key is read and filed is each program's own. Its messages open over the window.
class PanelKeyPanel : public QObject
{
public:
    PanelKeyPanel(PanelRecord &record, const sentrel::KeyTableEdition &edition, QWidget *window);

    // Makes the list and the entry panel on the window, in one place.
    QWidget *build();
    void writeGridHeaders();

    QGroupBox *GroupBox9 = nullptr;
    corvalde::vcl::StringGrid *StringGridKeys = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QGroupBox *GroupBox13 = nullptr;
    QLineEdit *EditKeyNmb = nullptr;
    QLabel *LabelKeyType = nullptr;
    QRadioButton *RadioButtonNewKeyHost = nullptr;
    QRadioButton *RadioButtonNewKeyMont = nullptr;
    QRadioButton *RadioButtonNewKeyGZ = nullptr;
    QComboBox *ComboBoxKeyZones = nullptr;
    QPushButton *KeyButtonAdd = nullptr;
    QPushButton *KeyButtonClose = nullptr;

    void FillKeysGrid();
    void ShowKeyEntryPanel();
    void ShowKeyListPanel();
    void KeyButtonCloseClick();
    // A key filed in the table: its message, then the list filled again and shown.
    void ShowKeyAdded(const QString &message);
    // The number and kind texts of the key list's current row; false when the
    // row has no number.
    bool CurrentKeyRow(QString *number, QString *kind) const;

private:
    PanelRecord &m_record;
    sentrel::KeyTableEdition m_edition;
    QWidget *m_window;
};
