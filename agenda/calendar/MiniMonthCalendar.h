#pragma once

#include <QCalendarWidget>

// The small month of the side column: Monday first, short French day names,
// today's number white on a filled light-blue circle, the selected day ringed.
class MiniMonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MiniMonthCalendar(QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
};
