#pragma once

#include <QObject>

class QTimer;

namespace cc {

// A one-shot timer in a thread of its own that ends the device system's
// wait for the windows when they do not confirm in time.
class SpecialTimer : public QObject
{
    Q_OBJECT
public:
    explicit SpecialTimer(QObject *parent = nullptr);
    ~SpecialTimer() override;

signals:
    void sig_timeIsOver();

public slots:
    // Makes the timer in the calling thread.
    void initialization();
    // Starts (or restarts) the timer for time ms.
    void setAndRunTimer(int time);
    void stopTimer();

private slots:
    void timeout();

private:
    QTimer *m_timer = nullptr;
};

} // namespace cc
