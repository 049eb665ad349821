#pragma once

#include <QWidget>

// Created at start with the other forms and never shown.
class TFrmExtUnit : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmExtUnit(QWidget *parent = nullptr);
};
