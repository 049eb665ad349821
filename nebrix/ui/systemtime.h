#pragma once

#include <QObject>

class QTimer;

// The window's one-second tick, in a thread of its own: init creates the
// timer there; it runs until the thread ends.
class SystemTime : public QObject
{
    Q_OBJECT
public:
    static constexpr int kInterval = 1000;

    explicit SystemTime(QObject *parent = nullptr);

signals:
    void sig_timeout();

public slots:
    void init();

private:
    QTimer *timer = nullptr;
};
