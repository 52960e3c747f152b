/*
 * Shows whole weeks of days as a grid and turns the mouse and keyboard into signals; it changes no
 * appointment itself. setDates stores the days and calls relayout, which picks the source's items
 * that touch them and has layoutMonth share them out among the cells. Painting, hit testing and
 * the screen reader's rectangles all go through cellRect and chipRect, so they agree on where
 * things are. The cells hold positions in the source, so relayout has to run again whenever the
 * source's list changes; a drag under way is followed by the item's identifier instead.
 */
#include "agenda/calendar/MonthView.h"

#include "frame/core/Clock.h"
#include "frame/theme/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

using namespace calendarlayout;

namespace {

// capacity and chipRect both build on these heights: a change to one of them alters how many chips
// fit as well as where they are drawn and hit.
constexpr int weekdayHeight = 28;
constexpr int dayNumberHeight = 24;
constexpr int chipHeight = 18;
constexpr int chipGap = 2;
const QColor lineColour(0xE0, 0xE0, 0xE0);

} // namespace

MonthView::MonthView(CalendarDataSource *source, QWidget *parent) : QWidget(parent), m_source(source)
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // area first. Mouse tracking brings the moves without a button, which set the cursor.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

accessibility::PaintedItem MonthView::paintedItem(int index) const
{
    accessibility::PaintedItem item;
    if (index < 0 || index >= m_cells.size())
        return item;
    const calendarlayout::MonthCell &cell = m_cells[index];
    const QLocale fr(QLocale::French, QLocale::France);
    QStringList parts{fr.toString(cell.date, QStringLiteral("dddd d MMMM yyyy"))};
    // The count takes in the hidden items, while the names that follow are those of the shown
    // ones: three shown and two hidden read as "5 rendez-vous" and three subjects.
    const int total = int(cell.shown.size()) + cell.hidden;
    if (total == 0)
        parts << QStringLiteral("aucun rendez-vous");
    else
        parts << (total == 1 ? QStringLiteral("1 rendez-vous") : QStringLiteral("%1 rendez-vous").arg(total));
    for (int shown : cell.shown)
        parts << m_source->item(shown).subject;
    item.name = parts.join(QStringLiteral(", "));
    item.role = QAccessible::Cell;
    item.rect = cellRect(index).toAlignedRect();
    item.actions = {QAccessibleActionInterface::pressAction()};
    item.selected = index == m_marked;
    item.focused = hasFocus() && index == m_marked;
    return item;
}

void MonthView::doPaintedItemAction(int index, const QString &)
{
    if (index >= 0 && index < m_cells.size())
        Q_EMIT moreClicked(m_cells[index].date);
}

void MonthView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A mark left from an earlier focus is kept; one is chosen here just when there is none.
    if (m_marked < 0 && !m_cells.isEmpty()) {
        // Today when it is shown, else the first day of the month.
        m_marked = 0;
        for (int i = 0; i < m_cells.size(); ++i)
            if (m_cells[i].date == appClock().today() || (m_cells[i].date.month() == m_month && m_cells[i].date.day() == 1))
                m_marked = i;
    }
    update();
}

void MonthView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void MonthView::setDates(const QList<QDate> &dates, int month)
{
    m_dates = dates;
    m_month = month;
    relayout();
}

void MonthView::setTilePainter(TilePainter painter)
{
    m_painter = std::move(painter);
    update();
}

int MonthView::capacity() const
{
    if (m_dates.isEmpty())
        return 0;
    // At a height of 628 with six weeks, a cell is (628 - 28) / 6 = 100 px high and holds (100 -
    // 24 - 2) / 20 = 3 chips. The division counts on m_dates holding whole weeks, and even a very
    // low cell is given one chip.
    const double cellHeight = double(height() - weekdayHeight) / (m_dates.size() / 7);
    return std::max(1, int((cellHeight - dayNumberHeight - 2) / (chipHeight + chipGap)));
}

void MonthView::relayout()
{
    QList<TimedEntry> entries;
    entries.reserve(m_source->count());
    if (!m_dates.isEmpty()) {
        const QDateTime first(m_dates.first(), QTime(0, 0));
        const QDateTime last(m_dates.last().addDays(1), QTime(0, 0));
        for (int i = 0; i < m_source->count(); ++i) {
            const CalendarItem item = m_source->item(i);
            // The days shown run from the first midnight up to, but not including, the one after
            // the last day. The second test in the brackets keeps an item of no length set exactly
            // on the first midnight, whose end is not after it.
            if (item.start < last && (item.end > first || item.start >= first))
                entries.append({i, item.start, item.end});
        }
    }
    m_laidOutCapacity = capacity();
    m_cells = layoutMonth(m_dates, entries, m_laidOutCapacity);
    // With no cells this brings the mark to -1, which stands for none; a mark of -1 stays as it
    // is.
    m_marked = std::min(m_marked, int(m_cells.size()) - 1);
    accessibility::paintedItemsChanged(this);
    // The new list may have moved the item, so its position is looked up again. A press that is
    // not yet a drag needs this too, since its release reports the index as a click.
    if (m_drag.pressed) {
        const int index = m_source->indexOfId(m_drag.id);
        if (index < 0)
            m_drag = Drag();
        else
            m_drag.index = index;
    }
    update();
}

void MonthView::resizeEvent(QResizeEvent *)
{
    // Rectangles are worked out from the current size on each call, so the cells need sharing out
    // again only when another number of chips fits.
    if (capacity() != m_laidOutCapacity)
        relayout();
}

QRectF MonthView::cellRect(int cellIndex) const
{
    const int rows = std::max<int>(1, int(m_dates.size() / 7));
    const double w = width() / 7.0;
    const double h = double(height() - weekdayHeight) / rows;
    // At 700 by 628 with six weeks, cell 9 is column 2 of row 1: its left is 200 and its top 28 +
    // 100 = 128.
    return QRectF((cellIndex % 7) * w, weekdayHeight + (cellIndex / 7) * h, w, h);
}

QRectF MonthView::chipRect(int cellIndex, int row) const
{
    const QRectF cell = cellRect(cellIndex);
    return QRectF(cell.left() + 3, cell.top() + dayNumberHeight + row * (chipHeight + chipGap), cell.width() - 6,
                  chipHeight);
}

int MonthView::cellAt(const QPointF &pos) const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (cellRect(i).contains(pos))
            return i;
    return -1;
}

int MonthView::itemAt(const QPointF &pos, int *cellOut) const
{
    const int cell = cellAt(pos);
    if (cell < 0)
        return -1;
    // The cell is handed back even when no chip is under the point and the answer is -1.
    if (cellOut)
        *cellOut = cell;
    const QList<int> &shown = m_cells[cell].shown;
    for (int row = 0; row < shown.size(); ++row)
        if (chipRect(cell, row).contains(pos))
            return shown[row];
    return -1;
}

bool MonthView::onMore(const QPointF &pos, int *cellOut) const
{
    const int cell = cellAt(pos);
    if (cell < 0 || m_cells[cell].hidden == 0)
        return false;
    *cellOut = cell;
    // The "+N" stands in the row just below the last chip shown, where paintEvent draws it.
    // cellOut must not be null, and it may have been written even when the answer is false.
    return chipRect(cell, int(m_cells[cell].shown.size())).contains(pos);
}

void MonthView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QLocale fr(QLocale::French, QLocale::France);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(theme::textSecondary);
    const double w = width() / 7.0;
    for (int d = 0; d < 7; ++d)
        p.drawText(QRectF(d * w, 0, w, weekdayHeight), Qt::AlignCenter, fr.dayName(d + 1, QLocale::ShortFormat));
    p.setPen(lineColour);
    p.drawLine(0, weekdayHeight - 1, width(), weekdayHeight - 1);
    const QDate today = appClock().today();
    for (int i = 0; i < m_cells.size(); ++i) {
        const MonthCell &cell = m_cells[i];
        const QRectF r = cellRect(i);
        const bool inMonth = cell.date.month() == m_month;
        if (!inMonth)
            p.fillRect(r, QColor(0xF7, 0xF8, 0xFA));
        if (cell.date.dayOfWeek() == Qt::Sunday)
            p.fillRect(r, QColor(158, 158, 158, 38));
        if (m_drag.active && i == m_drag.targetCell)
            p.fillRect(r, theme::primaryLight);
        p.setPen(lineColour);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // The day number, today's in a filled circle.
        const QRectF number(r.left() + 4, r.top() + 3, 22, 20);
        QFont numberFont = font;
        numberFont.setBold(cell.date == today);
        p.setFont(numberFont);
        if (cell.date == today) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(theme::primary);
            p.setPen(Qt::NoPen);
            p.drawEllipse(number.center(), 11, 10);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::white);
        } else {
            p.setPen(inMonth ? theme::textPrimary : QColor(0xA0, 0xA0, 0xA0));
        }
        p.drawText(number, Qt::AlignCenter, QString::number(cell.date.day()));
        p.setFont(font);
        for (int row = 0; row < cell.shown.size(); ++row) {
            // The dragged item is left out of its cell; its copy is painted at the end, over
            // everything else.
            if (m_drag.active && cell.shown[row] == m_drag.index)
                continue;
            if (m_painter)
                m_painter(p, chipRect(i, row), cell.shown[row], TileLook{true});
        }
        if (cell.hidden > 0) {
            QFont more = font;
            more.setBold(true);
            more.setPixelSize(11);
            p.setFont(more);
            p.setPen(theme::primary);
            p.drawText(chipRect(i, int(cell.shown.size())).adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("+%1").arg(cell.hidden));
            p.setFont(font);
        }
    }
    // The day the keyboard is on.
    if (hasFocus() && m_marked >= 0 && m_marked < m_cells.size()) {
        p.setPen(QPen(theme::primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cellRect(m_marked).adjusted(1, 1, -1, -1));
    }
    // The target is -1 while the pointer is outside the cells, and then no copy is drawn.
    if (m_drag.active && m_drag.targetCell >= 0 && m_drag.index >= 0 && m_drag.index < m_source->count()) {
        const QRectF target = chipRect(m_drag.targetCell, 0);
        const CalendarItem item = m_source->item(m_drag.index);
        // A move to another day keeps the time of day and the length.
        const QDateTime start(m_cells[m_drag.targetCell].date, item.start.time());
        if (m_painter)
            m_painter(p, target, m_drag.index, TileLook{true, true, start, start.addSecs(item.start.secsTo(item.end))});
        calendartiles::paintDragGhost(p, target, item.color);
    }
}

void MonthView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_drag = Drag();
    const int index = itemAt(event->position());
    if (index < 0)
        return;
    m_drag.pressed = true;
    m_drag.index = index;
    // The identifier is kept beside the index because a relayout during the drag may change the
    // index.
    m_drag.id = m_source->item(index).id;
    m_drag.pressPos = event->position();
}

void MonthView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag.pressed) {
        int cell = -1;
        setCursor(itemAt(event->position()) >= 0 || onMore(event->position(), &cell) ? Qt::PointingHandCursor
                                                                                     : Qt::ArrowCursor);
        return;
    }
    // Until the pointer has gone the system's drag distance, the press still counts as a click.
    // Once active, a drag stays one even if the pointer comes back.
    if (!m_drag.active && (event->position() - m_drag.pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_drag.active = true;
    m_drag.targetCell = cellAt(event->position());
    update();
}

void MonthView::mouseReleaseEvent(QMouseEvent *event)
{
    // The button is tested first, so the release of another button does not use up the mark a
    // double click left for its own release.
    if (event->button() != Qt::LeftButton || std::exchange(m_afterDoubleClick, false))
        return;
    const Drag drag = m_drag;
    // The drag is cleared before any signal goes out, so a slot that calls relayout or repaints
    // finds none under way.
    m_drag = Drag();
    if (drag.active) {
        update();
        const int index = m_source->indexOfId(drag.id);
        if (index < 0 || drag.targetCell < 0)
            return;
        const CalendarItem item = m_source->item(index);
        // The day comes from the cell and the time from the item: one at 14:30 dropped on the 12th
        // is reported as the 12th at 14:30.
        Q_EMIT dragEnded(index, QDateTime(m_cells[drag.targetCell].date, item.start.time()));
        return;
    }
    if (drag.pressed) {
        Q_EMIT itemClicked(drag.index);
        return;
    }
    int cell = -1;
    if (onMore(event->position(), &cell)) {
        Q_EMIT moreClicked(m_cells[cell].date);
        return;
    }
    cell = cellAt(event->position());
    if (cell >= 0)
        Q_EMIT emptyClicked(QDateTime(m_cells[cell].date, QTime(0, 0)));
}

void MonthView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, after the first release has already reported a
    // click. No drag may start from it, and the release still to come must be swallowed.
    m_drag = Drag();
    m_afterDoubleClick = true;
    const int index = itemAt(event->position());
    if (index >= 0)
        Q_EMIT itemDoubleClicked(index);
}

void MonthView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_drag.pressed) {
        m_drag = Drag();
        update();
        return;
    }
    const int count = int(m_cells.size());
    int next = m_marked;
    if (accessibility::pressesMarked(event->key(), *this, m_marked))
        return;
    switch (event->key()) {
    case Qt::Key_Left: next -= 1; break;
    case Qt::Key_Right: next += 1; break;
    case Qt::Key_Up: next -= 7; break;
    case Qt::Key_Down: next += 7; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (count == 0)
        return;
    // Steps past either end stop at the first or last cell: Up from cell 3 goes to 0, and Down
    // from 39 of 42 goes to 41. From no mark, Right gives cell 0.
    m_marked = qBound(0, next, count - 1);
    update();
    accessibility::paintedItemFocused(this, m_marked);
}
