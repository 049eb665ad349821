#pragma once

#include <QWidget>

// The group-zone dialog, opened from the zones window. Created hidden at start.
class TFormGrZone : public QWidget
{
    Q_OBJECT
public:
    explicit TFormGrZone(QWidget *parent = nullptr);
};
