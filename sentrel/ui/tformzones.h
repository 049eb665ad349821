#pragma once

#include <QWidget>

// The zones window; created at start, hidden until the main window shows it.
class TFormZones : public QWidget
{
    Q_OBJECT
public:
    explicit TFormZones(QWidget *parent = nullptr);
};
