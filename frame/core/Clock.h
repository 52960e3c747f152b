#pragma once

#include <QDateTime>

#include <memory>

// Where "now" comes from. The application reads the system clock; tests and
// screenshots fix it so that what depends on today is reproducible.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that shows one moment until told another.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime now) { m_now = std::move(now); }
    void advanceSecs(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

// The clock of the run: the system clock unless one was installed.
const Clock &appClock();
// Installs a clock for the rest of the run (nullptr puts the system clock back).
void installClock(std::unique_ptr<Clock> clock);
