#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// The calendar's views, numbered as the agenda stores them.
enum class CalendarViewKind {
    day = 0,
    week = 1,
    workWeek = 2,
    month = 3,
    timelineDay = 4,
    timelineWeek = 5,
    timelineWorkWeek = 6,
    timelineMonth = 7,
    schedule = 8,
};

// One item of the calendar as its data source answers it.
struct CalendarItem
{
    qint64 id = 0;
    QDateTime start;
    QDateTime end;
    QString subject;
    bool allDay = false;
    QColor color;
    QString notes;
    QString location;
};

// What the calendar shows: a display date and a view, both observable.
class CalendarController : public QObject
{
    Q_OBJECT

public:
    explicit CalendarController(QObject *parent = nullptr) : QObject(parent) {}

    QDate displayDate() const { return m_displayDate; }
    CalendarViewKind view() const { return m_view; }

    void setDisplayDate(QDate date)
    {
        if (date == m_displayDate || !date.isValid())
            return;
        m_displayDate = date;
        Q_EMIT displayDateChanged(date);
    }
    void setView(CalendarViewKind view)
    {
        if (view == m_view)
            return;
        m_view = view;
        Q_EMIT viewChanged(view);
    }

Q_SIGNALS:
    void displayDateChanged(QDate date);
    void viewChanged(CalendarViewKind view);

private:
    QDate m_displayDate;
    CalendarViewKind m_view = CalendarViewKind::week;
};

// The items the calendar shows. The owner changes its list and tells the
// calendar with one of the three notices.
class CalendarDataSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int count() const = 0;
    virtual CalendarItem item(int index) const = 0;

    // The index of the item with this identifier, -1 when there is none.
    int indexOfId(qint64 id) const
    {
        for (int i = 0; i < count(); ++i)
            if (item(i).id == id)
                return i;
        return -1;
    }

Q_SIGNALS:
    void itemsAdded(QList<int> indexes);
    void itemsRemoved(QList<qint64> ids);
    void itemsReset();
};
