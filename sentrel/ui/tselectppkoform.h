#pragma once

#include <QWidget>

// The panel type dialog; created hidden at start.
class TSelectPPKOForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectPPKOForm(QWidget *parent = nullptr);
};
