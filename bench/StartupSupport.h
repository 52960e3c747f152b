// What both start-up programs do at their first frame: say their resident
// memory and end, so that the whole process is what is timed.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace startup {

inline long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

class FirstPaint : public QObject
{
public:
    FirstPaint(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->objectName() == m_name) {
            m_done = true;
            // After this frame is on screen, not while it is being painted.
            QTimer::singleShot(0, qApp, [] {
                std::printf("rss_kb %ld\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QString m_name;
    bool m_done = false;
};

inline void endAtFirstPaintOf(const QString &objectName)
{
    qApp->installEventFilter(new FirstPaint(objectName, qApp));
}

} // namespace startup
