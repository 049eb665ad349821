/*
 * Lays out a row of sunken labels and reads or writes their texts by index.
 */
#include "common/vcl/statusbar.h"

#include <QLabel>

namespace corvalde::vcl {

StatusBar::StatusBar(int panels, QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // The last panel alone gets a stretch factor, so it takes the spare width.
        addWidget(label, i + 1 == panels ? 1 : 0);
        m_panels.append(label);
    }
}

QString StatusBar::panelText(int index) const
{
    // value() gives null for an index out of range, so the result is an empty string.
    const QLabel *label = m_panels.value(index);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *label = m_panels.value(index))
        label->setText(text);
}

} // namespace corvalde::vcl
