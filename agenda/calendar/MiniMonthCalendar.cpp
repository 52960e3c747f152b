/*
 * Sets up a QCalendarWidget once in the constructor, then draws every day cell itself in
 * paintCell. The base class keeps the paging, the selection and the row of day names, and calls
 * paintCell for the cells it needs to repaint. No state is kept here: today, the month shown and
 * the selected day are read afresh for each cell.
 */
#include "agenda/calendar/MiniMonthCalendar.h"

#include "frame/core/Clock.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

namespace {

const QColor lightBlue(0x4F, 0xA8, 0xE8);

} // namespace

MiniMonthCalendar::MiniMonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("miniMonthCalendar"));
    setLocale(QLocale(QLocale::French, QLocale::France));
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setSelectedDate(appClock().today());
    // This grey is for the day names of the weekend; paintCell picks the colours of the numbers
    // itself and does not read the format.
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0x61, 0x61, 0x61));
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
    setStyleSheet(QStringLiteral(
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
        "QCalendarWidget QToolButton { color: rgba(0,0,0,0.87); background: transparent; font-weight: 500; }"
        "QCalendarWidget QToolButton::menu-indicator { image: none; }"
        "QCalendarWidget QAbstractItemView { background: white; selection-background-color: transparent;"
        " selection-color: black; outline: 0; }"));
    QTextCharFormat header;
    QFont headerFont = font();
    headerFont.setPixelSize(11);
    header.setFont(headerFont);
    setHeaderTextFormat(header);
    // Its own hint asks for more than the side column gives at 1280 px; seven
    // columns of day numbers and short day names fit in much less, as long as
    // each column holds its day's name whole ("sam." is the widest), the
    // cell's inner margins beside it.
    const QFontMetrics headerMetrics(headerFont);
    int widestName = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        widestName = qMax(widestName, headerMetrics.horizontalAdvance(locale().dayName(day, QLocale::ShortFormat)));
    // With a widest name of 24 px the width is 7 * 34 = 238; at 18 px or less the floor of 196
    // holds.
    setMinimumSize(qMax(196, 7 * (widestName + 10)), 220);
    // The table is found by the object name Qt gives it. If that name finds nothing, the calendar
    // still works, with the section sizes Qt chose.
    if (auto *table = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        table->horizontalHeader()->setMinimumSectionSize(24);
        table->verticalHeader()->setMinimumSectionSize(20);
    }
}

void MiniMonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing);
    // A cell of 30 by 24 gives a circle 20 px across, so it stays round whatever the cell's shape.
    const int d = std::min(rect.width(), rect.height()) - 4;
    const QRect circle(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
    const bool today = date == appClock().today();
    const bool inMonth = date.month() == monthShown();
    QFont font = painter->font();
    font.setPixelSize(12);
    if (today) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(lightBlue);
        painter->drawEllipse(circle);
        font.setBold(true);
        painter->setPen(Qt::white);
    } else {
        painter->setPen(inMonth ? QColor(0, 0, 0) : QColor(0xBD, 0xBD, 0xBD));
    }
    if (date == selectedDate()) {
        // The inner save and restore keep the pen chosen above for the number drawn after the
        // ring.
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(lightBlue, 1.6));
        painter->drawEllipse(circle.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}
