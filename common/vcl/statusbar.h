#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace corvalde::vcl {

// A VCL status bar of fixed panels, each showing one text.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBar(int panels, QWidget *parent = nullptr);

    int panelCount() const { return m_panels.size(); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    QLabel *panel(int index) const { return m_panels.value(index); }

private:
    QList<QLabel *> m_panels;
};

} // namespace corvalde::vcl
