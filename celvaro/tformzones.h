#pragma once

#include <QWidget>

// The zones window: the zone table and the zones the indicators of the RS485 units show. Created hidden at start.
class TFormZones : public QWidget
{
    Q_OBJECT
public:
    explicit TFormZones(QWidget *parent = nullptr);
};
