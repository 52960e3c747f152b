#pragma once

#include "frame/core/Clock.h"
#include "standin/AppointmentStore.h"
#include "standin/StandinServer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// What the agenda's widget tests share: a fixed today, known appointments,
// and mouse gestures sent the way a real drag sends them.
namespace agendatest {

// Wednesday 11 March 2026, 10:07, for the application and the stand-in alike.
inline const QDate today(2026, 3, 11);
inline const QDateTime now(today, QTime(10, 7));

inline void fixToday(standin::StandinServer &server)
{
    installClock(std::make_unique<FixedClock>(now));
    server.practice().part<standin::AppointmentStore>().reseed(today);
}

// Puts one appointment of a practitioner in the stand-in's agenda; its id.
inline int addAppointment(standin::StandinServer &server, int practitionerId, QDateTime start, int minutes,
                          int patientId = 0, const QString &name = {})
{
    auto &store = server.practice().part<standin::AppointmentStore>();
    standin::StoredAppointment a;
    a.id = store.nextAppointmentId();
    a.start = start;
    a.end = start.addSecs(minutes * 60);
    a.patientId = patientId;
    if (!name.isEmpty())
        a.patientFullName = name;
    a.typeId = 1;
    a.place = QStringLiteral("Cabinet");
    a.description = QStringLiteral("Consultation - ") + name;
    a.practitionerId = practitionerId;
    store.appointments.append(a);
    return a.id;
}

inline void send(QWidget *widget, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons,
                 Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press, move in two steps past the drag distance, release.
inline void drag(QWidget *widget, QPointF from, QPointF to)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoButton);
    send(widget, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
    send(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

inline void click(QWidget *widget, QPointF at)
{
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

inline void doubleClick(QWidget *widget, QPointF at)
{
    click(widget, at);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace agendatest
