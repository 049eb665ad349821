#pragma once

#include <QLabel>

namespace corvalde::vcl {

// A VCL label with an OnClick: a left click on it emits click().
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace corvalde::vcl
