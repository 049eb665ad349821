#pragma once

#include <QSpinBox>

// A spin box whose value wraps around its circle range [a, b]. The base range
// is a - 1 .. b + 1: the two outer values are sentinels, shown only for the
// moment between reaching one and wrapping to the other end 1 ms later. Set and
// read the range only through the circle operations.
class CircleSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CircleSpinBox(QWidget *parent = nullptr);

    void setCircleMaximum(int v);
    int circleMaximum() const;
    void setCircleMinimum(int v);
    int circleMinimum() const;

    QValidator::State validate(QString &input, int &pos) const override;

public slots:
    void sl_setValueMinimum();
    void sl_setValueMaximum();
};
