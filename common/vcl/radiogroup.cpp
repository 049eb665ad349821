/*
 * Shows a column of radio buttons and treats the chosen one as an index. Each button's id in the
 * button group equals its position in items, so itemIndex(), button() and items() need no table of
 * their own.
 */
#include "common/vcl/radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvalde::vcl {

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        m_group->addButton(b, i);
        layout->addWidget(b);
    }
    connect(m_group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *, bool checked) {
                // Moving from one item to another toggles two buttons, one off and one on.
                // Reacting to the second alone gives one click per change.
                if (checked)
                    emit click();
            });
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (index < 0 || index >= count()) {
        QAbstractButton *checked = m_group->checkedButton();
        if (checked) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for that one step.
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
        }
        return;
    }
    m_group->button(index)->setChecked(true);
}

int RadioGroup::count() const
{
    return m_group->buttons().size();
}

QRadioButton *RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(m_group->button(i)->text());
    return texts;
}

} // namespace corvalde::vcl
