/*
 * Shows the keys held in the record as a grid and swaps that grid for an entry panel while a key
 * is being added. build makes the widgets and must come before the other calls; writeGridHeaders
 * then fills row 0. FillKeysGrid takes its rows from DeviceConfig, so a change to the record
 * appears only after it is called again. Reading and filing a key happen in the caller, which
 * reports back through ShowKeyAdded.
 */
#include "sentrel/forms/panelkeypanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/forms/panelrecord.h"

using namespace corvalde;
using corvalde::vcl::named;

PanelKeyPanel::PanelKeyPanel(PanelRecord &record, const sentrel::KeyTableEdition &edition, QWidget *window)
    : QObject(window), m_record(record), m_edition(edition), m_window(window)
{
}

QWidget *PanelKeyPanel::build()
{
    QWidget *window = m_window;
    GroupBox9 = named(new QGroupBox(QStringLiteral("Программирование ключей"), window), QStringLiteral("GroupBox9"));
    StringGridKeys = named(new vcl::StringGrid(3, 2, 1, GroupBox9), QStringLiteral("StringGridKeys"));
    Button3 = named(new QPushButton(QStringLiteral("Добавить ключ"), GroupBox9), QStringLiteral("Button3"));
    Button4 = named(new QPushButton(QStringLiteral("Удалить ключ"), GroupBox9), QStringLiteral("Button4"));
    {
        auto *l = new QVBoxLayout(GroupBox9);
        l->addWidget(StringGridKeys, 1);
        auto *b = new QHBoxLayout;
        b->addWidget(Button3);
        b->addWidget(Button4);
        l->addLayout(b);
    }

    GroupBox13 = named(new QGroupBox(QStringLiteral("Ключ"), window), QStringLiteral("GroupBox13"));
    {
        auto *grid = new QGridLayout(GroupBox13);
        grid->addWidget(new QLabel(QStringLiteral("Номер ключа"), GroupBox13), 0, 0);
        EditKeyNmb = named(new QLineEdit(GroupBox13), QStringLiteral("EditKeyNmb"));
        grid->addWidget(EditKeyNmb, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Тип ключа:"), GroupBox13), 1, 0);
        LabelKeyType = named(new QLabel(GroupBox13), QStringLiteral("LabelKeyType"));
        grid->addWidget(LabelKeyType, 1, 1);
        auto *kind = new QGroupBox(QStringLiteral("Тип ключа"), GroupBox13);
        auto *kl = new QVBoxLayout(kind);
        RadioButtonNewKeyHost = named(new QRadioButton(QStringLiteral("Хоз. орган"), kind),
                                      QStringLiteral("RadioButtonNewKeyHost"));
        RadioButtonNewKeyMont = named(new QRadioButton(QStringLiteral("Монтер"), kind),
                                      QStringLiteral("RadioButtonNewKeyMont"));
        RadioButtonNewKeyGZ = named(new QRadioButton(QStringLiteral("ГЗ"), kind), QStringLiteral("RadioButtonNewKeyGZ"));
        // Qt keeps radio buttons with one parent exclusive, so the three must stay children of
        // kind for checking one to uncheck the others.
        RadioButtonNewKeyHost->setChecked(true);
        kl->addWidget(RadioButtonNewKeyHost);
        kl->addWidget(RadioButtonNewKeyMont);
        kl->addWidget(RadioButtonNewKeyGZ);
        grid->addWidget(kind, 2, 0, 1, 2);
        ComboBoxKeyZones = named(new QComboBox(GroupBox13), QStringLiteral("ComboBoxKeyZones"));
        // setEditText works only on an editable box; it lets the word stand in the field without
        // being one of the items.
        ComboBoxKeyZones->setEditable(true);
        ComboBoxKeyZones->setEditText(QStringLiteral("Зона"));
        grid->addWidget(ComboBoxKeyZones, 3, 0, 1, 2);
        KeyButtonAdd = named(new QPushButton(QStringLiteral("Добавить"), GroupBox13), QStringLiteral("KeyButtonAdd"));
        KeyButtonClose = named(new QPushButton(QStringLiteral("Закрыть"), GroupBox13), QStringLiteral("KeyButtonClose"));
        grid->addWidget(KeyButtonAdd, 4, 0);
        grid->addWidget(KeyButtonClose, 4, 1);
    }
    // The list is the view at start; ShowKeyEntryPanel and ShowKeyListPanel later swap which of
    // the two boxes is shown.
    GroupBox13->hide();
    return vcl::sharedPlace(window, {GroupBox9, GroupBox13});
}

void PanelKeyPanel::writeGridHeaders()
{
    StringGridKeys->setCells(0, 0, QStringLiteral("Номер"));
    StringGridKeys->setCells(1, 0, QStringLiteral("Тип ключа"));
    StringGridKeys->setCells(2, 0, QStringLiteral("Зона"));
}

void PanelKeyPanel::FillKeysGrid()
{
    // Painting is held back while the rows are replaced, so that the grid is not redrawn after
    // each one; it must be turned on again at the end.
    StringGridKeys->setUpdatesEnabled(false);
    StringGridKeys->clearRows();
    for (const sentrel::KeyGridRow &row : sentrel::KeyTable::FillKeysGrid(m_record.DeviceConfig, m_edition)) {
        StringGridKeys->appendRow({row.number, row.kind, row.zone});
        // A negative colour means none; otherwise it is an index into kDuplicateColours. The row
        // to paint is derived from the current row count, so this has to follow the append
        // directly.
        if (row.colour >= 0) {
            const sentrel::KeyColour &c = sentrel::KeyTable::kDuplicateColours[row.colour];
            StringGridKeys->setRowColour(StringGridKeys->rowCount() - 2, QColor(c.red, c.green, c.blue));
        }
    }
    StringGridKeys->setUpdatesEnabled(true);
}

void PanelKeyPanel::ShowKeyEntryPanel()
{
    GroupBox9->hide();
    GroupBox13->show();
    // An entry starts with the zone box enabled and the first kind chosen, whatever the last one
    // left; the number text is not touched.
    ComboBoxKeyZones->setEnabled(true);
    RadioButtonNewKeyHost->setChecked(true);
}

void PanelKeyPanel::ShowKeyListPanel()
{
    GroupBox9->show();
    GroupBox13->hide();
}

void PanelKeyPanel::KeyButtonCloseClick()
{
    ShowKeyListPanel();
}

void PanelKeyPanel::ShowKeyAdded(const QString &message)
{
    // The key must already be in DeviceConfig, because the list is filled from there again before
    // it is shown.
    vcl::showMessage(message, m_window);
    FillKeysGrid();
    ShowKeyListPanel();
}

bool PanelKeyPanel::CurrentKeyRow(QString *number, QString *kind) const
{
    // Both outputs are written before the number is tested, so they change even when the result is
    // false.
    const int row = StringGridKeys->row();
    *number = StringGridKeys->cells(0, row);
    *kind = StringGridKeys->cells(1, row);
    return !number->isEmpty();
}
