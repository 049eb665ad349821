#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace corvalde::vcl {

// A VCL radio group: a captioned box of exclusive items with an ItemIndex
// (-1: none). Choosing an item, by the user or by code, emits click() when the
// item changes, as the VCL group runs its OnClick.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const;
    // -1 clears the choice without a click.
    void setItemIndex(int index);
    int count() const;
    QRadioButton *button(int index) const;
    QStringList items() const;

signals:
    void click();

private:
    QButtonGroup *m_group;
};

} // namespace corvalde::vcl
