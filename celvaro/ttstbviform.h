#pragma once

#include <QWidget>

// The test of the RS485 indication units. Created hidden at start.
class TTstBviForm : public QWidget
{
    Q_OBJECT
public:
    explicit TTstBviForm(QWidget *parent = nullptr);
};
