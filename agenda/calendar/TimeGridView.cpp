/*
 * Shows one or more days as columns of 24 hours, with a strip of day names and all-day items above
 * a scrolled canvas. TimeGridView holds the dates, regions and placed items; the head and the
 * canvas read them from it and send their clicks and drags out through its signals. relayout turns
 * the source's list into all-day rows and placed tiles, and must run after the dates or the list
 * change, since the tiles carry positions in that list. Column positions come from columnX for
 * both parts, which keeps them in line. A drag changes just its own copy of the times, reported on
 * release.
 */
#include "agenda/calendar/TimeGridView.h"

#include "frame/core/Clock.h"
#include "frame/theme/Contrast.h"
#include "frame/theme/Theme.h"
#include "frame/ui/Accessibility.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace calendarlayout;

namespace {

constexpr int rulerWidth = 56;
constexpr int headerHeight = 44;
constexpr int allDayRowHeight = 24;
// Height in pixels of the zones at a tile's top and bottom that resize it. The canvas asks for
// three times this height before it offers them.
constexpr int edgeZone = 6;
const QColor hourLine(0xE0, 0xE0, 0xE0);
const QColor quarterLine(0xF1, 0xF3, 0xF5);
const QColor todayTint(0x10, 0x7A, 0xCA, 14);

} // namespace

namespace calendartiles {

void paintDragGhost(QPainter &painter, const QRectF &bounds, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the outline: the tile under it carries the fill and its text,
    // which a wash of colour laid over it would fade.
    painter.setBrush(Qt::NoBrush);
    QColor edge = color.darker(130);
    // darker() keeps the colour's transparency, so a see-through item would otherwise get a faint
    // outline.
    edge.setAlpha(255);
    painter.setPen(QPen(edge, 1.5, Qt::DashLine));
    // Drawn one pixel inside: half of the 1.5 px pen falls outside the line and still stays within
    // the bounds.
    painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), 5, 5);
    painter.restore();
}

} // namespace calendartiles

// The strip of day names and all-day items above the grid.
class TimeGridHead : public QWidget
{
public:
    explicit TimeGridHead(TimeGridView *view) : QWidget(view), m_view(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(false);
    }

    int preferredHeight() const
    {
        // Two all-day rows give 44 + 48 + 6 = 98, none gives 52. The result follows m_allDayRows,
        // so the fixed height has to be set again whenever that count changes, as relayout does.
        return headerHeight + (m_view->m_allDayRows > 0 ? m_view->m_allDayRows * allDayRowHeight + 6 : 8);
    }

    QRectF allDayRect(const TimeGridView::AllDayPlaced &p) const
    {
        const double x = m_view->columnX(p.firstDay);
        // lastDay is included, hence the + 1. With columns of 100 px, days 1 to 2 run from 156 to
        // 356, and the tile from 158 to 354.
        const double w = m_view->columnX(p.lastDay + 1) - x;
        return QRectF(x + 2, headerHeight + p.row * allDayRowHeight + 1, w - 4, allDayRowHeight - 3);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QList<QDate> &dates = m_view->m_dates;
        const QDate today = appClock().today();
        QFont font = p.font();
        font.setPixelSize(13);
        for (int i = 0; i < dates.size(); ++i) {
            const double x = m_view->columnX(i);
            const QRectF cell(x, 0, m_view->columnWidth(), headerHeight);
            const bool isToday = dates[i] == today;
            font.setBold(isToday);
            p.setFont(font);
            p.setPen(isToday ? theme::primary : theme::textSecondary);
            p.drawText(cell, Qt::AlignCenter, dayHeader(dates[i]));
            if (isToday) {
                p.fillRect(QRectF(x + 8, headerHeight - 3, m_view->columnWidth() - 16, 3), theme::primary);
            }
            p.setPen(hourLine);
            p.drawLine(QPointF(x, headerHeight * 0.35), QPointF(x, height()));
        }
        QFont small = font;
        small.setBold(false);
        small.setPixelSize(11);
        p.setFont(small);
        p.setPen(theme::textSecondary);
        if (m_view->m_allDayRows > 0)
            p.drawText(QRectF(0, headerHeight, rulerWidth - 6, allDayRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Journée"));
        for (const TimeGridView::AllDayPlaced &placed : m_view->m_allDay)
            if (m_view->m_painter)
                m_view->m_painter(p, allDayRect(placed), placed.index, TileLook{true});
        p.setPen(hourLine);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // After a double click one release is swallowed. The button is tested first, so that
        // another button's release leaves the flag for the right one.
        if (event->button() != Qt::LeftButton || std::exchange(m_afterDoubleClick, false))
            return;
        for (const TimeGridView::AllDayPlaced &placed : m_view->m_allDay)
            if (allDayRect(placed).contains(event->position())) {
                Q_EMIT m_view->itemClicked(placed.index);
                return;
            }
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_afterDoubleClick = true;
        for (const TimeGridView::AllDayPlaced &placed : m_view->m_allDay)
            if (allDayRect(placed).contains(event->position())) {
                Q_EMIT m_view->itemDoubleClicked(placed.index);
                return;
            }
    }

private:
    TimeGridView *m_view;
    bool m_afterDoubleClick = false;
};

// The 24-hour grid: ruler, slots, shaded regions, items, and the drag.
// Each appointment is an item a screen reader lists and presses. Tab
// reaches the grid; the arrows go from appointment to appointment in the
// order of the days and hours, and Enter opens the one marked, as a click does.
class TimeGridCanvas : public QWidget, public accessibility::PaintedItems
{
public:
    // Made without a parent: the scroll area takes the canvas over in setWidget. Its minimum
    // height is the whole day, so a low window scrolls instead of squeezing the hours, and mouse
    // tracking lets the cursor change while no button is down.
    explicit TimeGridCanvas(TimeGridView *view) : QWidget(nullptr), m_view(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(dayHeight);
        setMouseTracking(true);
    }

    // Chosen once at the press from where the tile was taken, and kept until the release.
    enum class Mode { Move, ResizeTop, ResizeBottom };
    // The state from press to release. pressed means an item is held, active that the pointer has
    // gone far enough for a drag. The id finds the item again when the list is replaced, and index
    // is its place in the present list. The new times start out equal to the original ones, and
    // each move works them out from the originals, so rounding does not add up.
    struct Drag
    {
        bool pressed = false;
        bool active = false;
        Mode mode = Mode::Move;
        qint64 id = 0;
        int index = -1;
        QPointF pressPos;
        double grabOffset = 0;
        QDateTime origStart;
        QDateTime origEnd;
        QDateTime newStart;
        QDateTime newEnd;
        int day = 0;
    };

    QSize sizeHint() const override { return QSize(600, dayHeight); }

    bool isDragging() const { return m_drag.active; }

    QString dragLabel() const
    {
        if (!m_drag.active)
            return {};
        // Times alone, without the day: a move that runs over midnight reads like "23:00 – 01:00".
        return m_drag.newStart.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" – ")
            + m_drag.newEnd.time().toString(QStringLiteral("HH:mm"));
    }

    // A reply that replaced the list while a drag ran: follow the item, or let go.
    void followDrag()
    {
        // A press that has not become a drag is followed too, because its release reports the
        // index as a click.
        if (!m_drag.pressed)
            return;
        const int index = m_view->m_source->indexOfId(m_drag.id);
        if (index < 0) {
            m_drag = Drag();
            setCursor(Qt::ArrowCursor);
        } else {
            m_drag.index = index;
        }
        update();
    }

    QRectF rectOf(const PlacedItem &placed, int dayIndex) const
    {
        // In a column of 206 px, two items side by side get 100 px each, drawn 99 wide. The 6 px
        // kept back leave a strip on the right where a click still falls on the empty slot.
        const double width = m_view->columnWidth() - 6;
        const double w = width / placed.columns;
        const double x = m_view->columnX(dayIndex) + 1 + placed.column * w;
        return QRectF(x, placed.top + 1, w - 1, placed.bottom - placed.top - 2);
    }

    // The placed item under a point, with its day.
    const PlacedItem *hit(const QPointF &pos, int *dayOut) const
    {
        const int day = m_view->dayIndexAt(pos.x());
        if (day < 0)
            return nullptr;
        // value() gives a list that shares its data with m_placed, so the pointer returned points
        // into that data. It holds until relayout replaces m_placed; take what is needed from it
        // before emitting a signal.
        const QList<PlacedItem> &items = m_view->m_placed.value(day);
        // Searched from the last, since later tiles are painted over earlier ones and the one on
        // top should get the click.
        for (int i = int(items.size()) - 1; i >= 0; --i)
            if (rectOf(items[i], day).contains(pos)) {
                if (dayOut)
                    *dayOut = day;
                return &items[i];
            }
        return nullptr;
    }

    // The timed items in the order of their days and hours, with their day.
    QList<QPair<int, PlacedItem>> ordered() const
    {
        // A position in this list is what the screen reader and m_marked use; it is not an index
        // in the source. An item placed on two days stands here twice, once for each day. All-day
        // items are not in m_placed and so do not appear.
        QList<QPair<int, PlacedItem>> all;
        for (int d = 0; d < m_view->m_placed.size(); ++d) {
            // Sorted on a copy, as the order in m_placed decides which tile is painted on top and
            // hit first.
            QList<PlacedItem> day = m_view->m_placed[d];
            std::stable_sort(day.begin(), day.end(), [](const PlacedItem &a, const PlacedItem &b) {
                return a.top != b.top ? a.top < b.top : a.column < b.column;
            });
            for (const PlacedItem &placed : day)
                all.append({d, placed});
        }
        return all;
    }

    int paintedItemCount() const override { return int(ordered().size()); }
    accessibility::PaintedItem paintedItem(int index) const override
    {
        accessibility::PaintedItem item;
        const auto all = ordered();
        if (index < 0 || index >= all.size())
            return item;
        const auto &[day, placed] = all[index];
        const CalendarItem shown = m_view->m_source->item(placed.index);
        const QLocale fr(QLocale::French, QLocale::France);
        QStringList parts{shown.subject,
                          QStringLiteral("%1 de %2 à %3")
                              .arg(fr.toString(shown.start.date(), QStringLiteral("dddd d MMMM")),
                                   shown.start.time().toString(QStringLiteral("HH:mm")),
                                   shown.end.time().toString(QStringLiteral("HH:mm")))};
        if (!shown.location.isEmpty())
            parts << shown.location;
        item.name = parts.join(QStringLiteral(", "));
        item.rect = rectOf(placed, day).toAlignedRect();
        item.actions = {QAccessibleActionInterface::pressAction()};
        item.selected = index == m_marked;
        item.focused = hasFocus() && index == m_marked;
        return item;
    }
    void doPaintedItemAction(int index, const QString &) override
    {
        const auto all = ordered();
        // Turns the position among the ordered tiles into the source's index, which is what the
        // signal carries.
        if (index >= 0 && index < all.size())
            Q_EMIT m_view->itemClicked(all[index].second.index);
    }
    void itemsChanged()
    {
        // The mark is brought within the new count before accessibility is told, so nobody asks
        // for a tile that has gone. With no tiles it becomes -1.
        m_marked = std::min(m_marked, paintedItemCount() - 1);
        accessibility::paintedItemsChanged(this);
    }
    int marked() const { return m_marked; }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // A click brings the focus with the mouse reason and leaves no mark; coming by Tab puts it
        // on the first appointment.
        if (m_marked < 0 && paintedItemCount() > 0 && event->reason() != Qt::MouseFocusReason)
            mark(0);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    // Expects a position within ordered(); the callers check that there is at least one tile.
    void mark(int index)
    {
        m_marked = index;
        const QRect r = paintedItem(index).rect;
        accessibility::showMarked(this, index, r, r.height() / 2 + 8);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // What is drawn later lies on top: today's tint, regions, lines and ruler, tiles, the
        // current time, the dragged copy, and last the focus frame.
        QPainter p(this);
        const QRect clip = event->rect();
        p.fillRect(clip, Qt::white);
        const QList<QDate> &dates = m_view->m_dates;
        const QDate today = appClock().today();
        const double colW = m_view->columnWidth();
        for (int i = 0; i < dates.size(); ++i)
            if (dates[i] == today)
                p.fillRect(QRectF(m_view->columnX(i), 0, colW, dayHeight), todayTint);
        // Shaded regions, under the grid lines and the items.
        QFont regionFont = p.font();
        regionFont.setPixelSize(12);
        p.setFont(regionFont);
        for (int i = 0; i < dates.size(); ++i)
            for (const TimeRegion &region : m_view->m_regions) {
                if (!occursOn(region, dates[i]))
                    continue;
                // The region's times give the height and occursOn the days, so one region can be
                // drawn in several columns.
                const QRectF r(m_view->columnX(i), yOf(region.start.time()), colW,
                               yOf(region.end.time()) - yOf(region.start.time()));
                if (!r.intersects(clip))
                    continue;
                p.fillRect(r, region.color);
                if (!region.text.isEmpty()) {
                    p.setPen(QColor(0x75, 0x75, 0x75));
                    p.drawText(r.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, region.text);
                }
            }
        // Slots and hours.
        const int firstSlot = std::max(0, clip.top() / slotHeight);
        const int lastSlot = std::min(24 * 4, clip.bottom() / slotHeight + 1);
        for (int s = firstSlot; s <= lastSlot; ++s) {
            const int y = s * slotHeight;
            p.setPen(s % 4 == 0 ? hourLine : quarterLine);
            // Hour lines reach 6 px into the ruler towards their label; the quarter lines stop at
            // the first column.
            p.drawLine(rulerWidth - (s % 4 == 0 ? 6 : 0), y, width(), y);
        }
        p.setPen(hourLine);
        for (int i = 0; i <= dates.size(); ++i) {
            const int x = int(m_view->columnX(i));
            p.drawLine(x, clip.top(), x, clip.bottom());
        }
        QFont rulerFont = p.font();
        rulerFont.setPixelSize(11);
        p.setFont(rulerFont);
        p.setPen(theme::textSecondary);
        // Midnight has no label at either end, where half of it would be cut off. The extra hour
        // at the bottom is needed because a label starts 8 px above its line.
        for (int h = std::max(1, firstSlot / 4); h <= std::min(23, lastSlot / 4 + 1); ++h)
            p.drawText(QRectF(0, h * hourHeight - 8, rulerWidth - 10, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QTime(h, 0).toString(QStringLiteral("HH:mm")));
        // Items.
        for (int i = 0; i < dates.size(); ++i)
            for (const PlacedItem &placed : m_view->m_placed.value(i)) {
                const QRectF r = rectOf(placed, i);
                // The dragged item is left out on each day it stands; paintGhost draws it at its
                // new place.
                if (!r.intersects(clip) || (m_drag.active && placed.index == m_drag.index))
                    continue;
                if (m_view->m_painter)
                    m_view->m_painter(p, r, placed.index, TileLook{r.height() < 34});
            }
        // The current time.
        const QDateTime now = appClock().now();
        for (int i = 0; i < dates.size(); ++i)
            if (dates[i] == now.date()) {
                const double y = yOf(now.time());
                p.setPen(QPen(theme::error, 2));
                p.drawLine(QPointF(m_view->columnX(i), y), QPointF(m_view->columnX(i + 1), y));
                p.setBrush(theme::error);
                p.setPen(Qt::NoPen);
                p.setRenderHint(QPainter::Antialiasing);
                p.drawEllipse(QPointF(m_view->columnX(i), y), 4, 4);
                // Smoothing was turned on for the dot alone and is turned off again for what
                // follows.
                p.setRenderHint(QPainter::Antialiasing, false);
            }
        if (m_drag.active)
            paintGhost(p);
        // The appointment the keyboard is on.
        if (hasFocus() && m_marked >= 0 && m_marked < paintedItemCount()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(theme::primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(paintedItem(m_marked).rect).adjusted(-1, -1, 1, 1), 4, 4);
        } else if (hasFocus()) {
            // Nothing to mark: the visible hours show the focus.
            p.setPen(QPen(theme::primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(visibleRegion().boundingRect().adjusted(1, 1, -1, -1));
        }
    }

    void paintGhost(QPainter &p)
    {
        const int day = m_drag.day;
        if (day < 0 || day >= m_view->m_dates.size())
            return;
        const QDate date = m_view->m_dates[day];
        const double top = yOf(m_drag.newStart, date);
        // The copy is at least two thirds of a slot high, so 16 px with slots of 24, and a very
        // short item can still be seen while it moves.
        const double bottom = std::max(yOf(m_drag.newEnd, date), top + slotHeight * 2.0 / 3.0);
        const QRectF r(m_view->columnX(day) + 1, top + 1, m_view->columnWidth() - 6, bottom - top - 2);
        // Reads the source by the index followDrag keeps up to date, which is why relayout has to
        // follow each change of the list.
        const QColor color = m_view->m_source->item(m_drag.index).color;
        // The copy says where it lands, not where the item still stands.
        if (m_view->m_painter)
            m_view->m_painter(p, r, m_drag.index, TileLook{r.height() < 34, true, m_drag.newStart, m_drag.newEnd});
        calendartiles::paintDragGhost(p, r, color);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        const QString label = dragLabel();
        const double labelWidth = QFontMetricsF(f).horizontalAdvance(label) + 8;
        // Above the copy, or under it where the day's top leaves no room.
        const double labelTop = r.top() - 16 >= 0 ? r.top() - 16 : r.bottom() + 1;
        const QRectF box(r.left(), labelTop, labelWidth, 15);
        const QColor labelFill(Qt::white);
        p.fillRect(box, labelFill);
        p.setPen(theme::textOn(labelFill));
        p.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        m_drag = Drag();
        int day = 0;
        const PlacedItem *placed = hit(event->position(), &day);
        if (!placed)
            return;
        const CalendarItem item = m_view->m_source->item(placed->index);
        const QRectF r = rectOf(*placed, day);
        m_drag.pressed = true;
        m_drag.index = placed->index;
        m_drag.id = item.id;
        m_drag.pressPos = event->position();
        // Measured from the item's start, so the tile does not jump to the pointer. An item
        // starting at 400 and pressed at 415 gives 15; with the pointer at 515 the new start is
        // looked for at 500.
        m_drag.grabOffset = event->position().y() - yOf(item.start, m_view->m_dates[day]);
        m_drag.origStart = item.start;
        m_drag.origEnd = item.end;
        m_drag.newStart = item.start;
        m_drag.newEnd = item.end;
        m_drag.day = day;
        const double y = event->position().y();
        // A tile under 18 px can only be moved, as the two edge zones would leave too little
        // between them. The date test keeps the cut at midnight from acting as an edge: an item
        // from Monday 22:00 to Tuesday 02:00 has its top edge on Monday and its bottom edge on
        // Tuesday.
        if (r.height() >= 3 * edgeZone && y - r.top() <= edgeZone && item.start.date() == m_view->m_dates[day])
            m_drag.mode = Mode::ResizeTop;
        else if (r.height() >= 3 * edgeZone && r.bottom() - y <= edgeZone && item.end.date() == m_view->m_dates[day])
            m_drag.mode = Mode::ResizeBottom;
        else
            m_drag.mode = Mode::Move;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_drag.pressed) {
            int day = 0;
            const PlacedItem *placed = hit(event->position(), &day);
            if (!placed) {
                setCursor(Qt::ArrowCursor);
                return;
            }
            const QRectF r = rectOf(*placed, day);
            const double y = event->position().y();
            const bool edge = r.height() >= 3 * edgeZone && (y - r.top() <= edgeZone || r.bottom() - y <= edgeZone);
            setCursor(edge ? Qt::SizeVerCursor : Qt::PointingHandCursor);
            return;
        }
        // Short of the system's drag distance, the press remains a click. Past it the drag stays
        // active, even when the pointer returns.
        if (!m_drag.active
            && (event->position() - m_drag.pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drag.active = true;
        const QPointF pos = event->position();
        const QList<QDate> &dates = m_view->m_dates;
        switch (m_drag.mode) {
        case Mode::Move: {
            const int day = std::clamp(m_view->dayIndexAt(std::max(pos.x(), double(rulerWidth))), 0, int(dates.size()) - 1);
            const qint64 length = m_drag.origStart.secsTo(m_drag.origEnd);
            m_drag.day = day;
            m_drag.newStart = slotBoundaryFromY(dates[day], std::max(0.0, pos.y() - m_drag.grabOffset));
            // The length in seconds is carried over, so only the start is set to a slot: 09:10 to
            // 09:50 moved to 14:00 ends at 14:40.
            m_drag.newEnd = m_drag.newStart.addSecs(length);
            break;
        }
        case Mode::ResizeTop: {
            // At least to the slot before the end, where a start stays as it is.
            const QDateTime at = slotBoundaryFromY(m_drag.origStart.date(), pos.y());
            // One minute is taken off so that an end lying on a slot line counts with the slot
            // before it. With quarter-hour slots, an end at 10:00 gives 09:59 and a latest start
            // of 09:45, not 10:00 and an empty item. An end at midnight likewise falls back to the
            // day before, for the date and the height alike.
            const QDateTime lastMinute = m_drag.origEnd.addSecs(-60);
            const QDateTime latest = slotStartAtY(lastMinute.date(), yOf(lastMinute.time()));
            m_drag.newStart = std::min(at, latest);
            m_drag.newEnd = m_drag.origEnd;
            break;
        }
        case Mode::ResizeBottom: {
            const QDateTime at = slotBoundaryFromY(m_drag.origEnd.date(), pos.y());
            // At least to the end of the slot the start is in.
            const QDateTime earliest = slotStartAtY(m_drag.origStart.date(), yOf(m_drag.origStart.time()))
                                           .addSecs(qint64(slotMinutes) * 60);
            m_drag.newStart = m_drag.origStart;
            m_drag.newEnd = std::max(at, earliest);
            break;
        }
        }
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The release that ends a double click is no click of its own.
        if (std::exchange(m_afterDoubleClick, false))
            return;
        const Drag drag = m_drag;
        // Cleared before the signals, so a slot that brings a new list and a relayout meets no
        // drag in progress.
        m_drag = Drag();
        if (drag.active) {
            update();
            // The item may have gone while it was dragged; the list is the truth.
            const int index = m_view->m_source->indexOfId(drag.id);
            if (index < 0)
                return;
            // A move reports its new start alone, as the length is unchanged; a resize reports
            // both ends, one of them the original.
            if (drag.mode == Mode::Move)
                Q_EMIT m_view->dragEnded(index, drag.newStart);
            else
                Q_EMIT m_view->resizeEnded(index, drag.newStart, drag.newEnd);
            return;
        }
        if (drag.pressed) {
            // This index is current even if the list was replaced during the press, as followDrag
            // has renewed it.
            Q_EMIT m_view->itemClicked(drag.index);
            return;
        }
        // A release beside the columns, as on the ruler, gives -1 and reports nothing.
        const int day = m_view->dayIndexAt(event->position().x());
        if (day >= 0)
            Q_EMIT m_view->emptyClicked(slotStartAtY(m_view->m_dates[day], event->position().y()));
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        int day = 0;
        // Qt sends this in place of the second press, once the first release has reported its
        // click. What remained of a drag is dropped, and the flag silences the release that
        // follows.
        m_drag = Drag();
        m_afterDoubleClick = true;
        if (const PlacedItem *placed = hit(event->position(), &day))
            Q_EMIT m_view->itemDoubleClicked(placed->index);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && m_drag.pressed) {
            m_drag = Drag();
            update();
            event->accept();
            return;
        }
        const int count = paintedItemCount();
        if (accessibility::pressesMarked(event->key(), *this, m_marked))
            return;
        // The arrows are used up here even with nothing to mark, so they do not scroll the area
        // around the canvas. Other keys go to the base class, which passes them on, and Page Up
        // and Page Down still scroll. From no mark, either direction lands on the first
        // appointment.
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            if (count > 0)
                mark(std::min(m_marked + 1, count - 1));
            return;
        case Qt::Key_Up:
        case Qt::Key_Left:
            if (count > 0)
                mark(std::max(m_marked - 1, 0));
            return;
        default:
            break;
        }
        QWidget::keyPressEvent(event);
    }

private:
    TimeGridView *m_view;
    Drag m_drag;
    bool m_afterDoubleClick = false;
    // A position in ordered(), or -1 for none.
    int m_marked = -1;
};

TimeGridView::TimeGridView(CalendarDataSource *source, QWidget *parent) : QWidget(parent), m_source(source)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_head = new TimeGridHead(this);
    m_head->setObjectName(QStringLiteral("timeGridHead"));
    layout->addWidget(m_head);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("timeGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The canvas follows the width of the viewport, while its minimum height keeps the 24 hours
    // whole. The vertical bar stays visible, so the columns do not change width when it would come
    // or go.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_canvas = new TimeGridCanvas(this);
    m_canvas->setObjectName(QStringLiteral("timeGridCanvas"));
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);
    m_head->setFixedHeight(m_head->preferredHeight());
}

QWidget *TimeGridView::canvas() const
{
    return m_canvas;
}

QWidget *TimeGridView::head() const
{
    return m_head;
}

bool TimeGridView::isDragging() const
{
    return m_canvas->isDragging();
}

QString TimeGridView::dragLabel() const
{
    return m_canvas->dragLabel();
}

void TimeGridView::setDates(const QList<QDate> &dates)
{
    m_dates = dates;
    relayout();
}

void TimeGridView::setTimeRegions(QList<TimeRegion> regions)
{
    m_regions = std::move(regions);
    // Regions are looked up while painting and take no part in the placing of items, so a repaint
    // is enough.
    m_canvas->update();
}

void TimeGridView::setTilePainter(TilePainter painter)
{
    m_painter = std::move(painter);
    update();
}

void TimeGridView::scrollToHour(int hour)
{
    // Puts the hour at the top of the view. The scroll bar holds the value to its range, so a late
    // hour stops where the day's end reaches the bottom.
    m_scroll->verticalScrollBar()->setValue(hour * hourHeight);
}

double TimeGridView::columnWidth() const
{
    // The viewport leaves out the scroll bar. The head is wider by that bar and uses this same
    // width, which keeps its names over their columns. A viewport of 756 px with seven days gives
    // (756 - 56) / 7 = 100.
    const int width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    return m_dates.isEmpty() ? 0 : double(width - rulerWidth) / m_dates.size();
}

double TimeGridView::columnX(int dayIndex) const
{
    // One past the last day is a valid index and gives the right edge of the grid, as the all-day
    // tiles and the time line need.
    return rulerWidth + dayIndex * columnWidth();
}

int TimeGridView::dayIndexAt(double x) const
{
    // Tested before the division, which cuts towards zero and would put a point just left of the
    // first column in day 0. With columns of 100 px, x = 280 is day 2.
    if (x < rulerWidth || m_dates.isEmpty() || columnWidth() <= 0)
        return -1;
    const int i = int((x - rulerWidth) / columnWidth());
    return i < m_dates.size() ? i : -1;
}

void TimeGridView::relayout()
{
    m_placed.clear();
    m_allDay.clear();
    m_allDayRows = 0;
    if (!m_dates.isEmpty()) {
        const QDateTime first(m_dates.first(), QTime(0, 0));
        const QDateTime last(m_dates.last().addDays(1), QTime(0, 0));
        QList<QList<TimedEntry>> perDay(m_dates.size());
        QList<int> rowsUsedUntil; // per all-day row, the last day index taken
        for (int i = 0; i < m_source->count(); ++i) {
            const CalendarItem item = m_source->item(i);
            // Items that end by the first midnight or start after the last day are passed over.
            // The last test keeps an item of no length on the first midnight itself.
            if (!(item.start < last && (item.end > first || item.start >= first)))
                continue;
            if (item.allDay) {
                const int a = int(std::max<qint64>(0, first.date().daysTo(item.start.date())));
                // An end at midnight does not count as a day: Monday 00:00 to Wednesday 00:00
                // covers Monday and Tuesday. An item whose end equals its start keeps its own day.
                const QDate endDay = item.end.time() == QTime(0, 0) && item.end > item.start ? item.end.date().addDays(-1)
                                                                                               : item.end.date();
                const int b = int(std::min<qint64>(m_dates.size() - 1, first.date().daysTo(endDay)));
                int row = 0;
                // Takes the first row whose last day lies before this item. Items on days 0 to 2,
                // day 1 and day 3, in that order, go to rows 0, 1 and 0. A row remembers just its
                // last day, so an item listed later that starts earlier gets another row even
                // where there is a gap.
                while (row < rowsUsedUntil.size() && rowsUsedUntil[row] >= a)
                    ++row;
                if (row == rowsUsedUntil.size())
                    rowsUsedUntil.append(b);
                else
                    rowsUsedUntil[row] = b;
                m_allDay.append({i, a, std::max(a, b), row});
                continue;
            }
            const int a = int(std::max<qint64>(0, first.date().daysTo(item.start.date())));
            const int b = int(std::min<qint64>(m_dates.size() - 1, first.date().daysTo(item.end.date())));
            // An item that runs over midnight is entered on each day it touches, with its full
            // times; layoutDay gets the date beside them.
            for (int d = a; d <= b; ++d)
                perDay[d].append({i, item.start, item.end});
        }
        m_allDayRows = int(rowsUsedUntil.size());
        m_placed.reserve(m_dates.size());
        for (int d = 0; d < m_dates.size(); ++d)
            m_placed.append(layoutDay(m_dates[d], perDay[d]));
    }
    // The height depends on the new number of rows, so this comes after they are counted. The drag
    // then finds its item again before the canvas is repainted, since the copy is drawn by its
    // index.
    m_head->setFixedHeight(m_head->preferredHeight());
    m_canvas->followDrag();
    m_canvas->itemsChanged();
    m_head->update();
    m_canvas->update();
}

QRectF TimeGridView::tileRect(int index) const
{
    for (int d = 0; d < m_placed.size(); ++d)
        for (const PlacedItem &placed : m_placed[d])
            if (placed.index == index)
                return m_canvas->rectOf(placed, d);
    // An item over several days gives its tile on the first of them, in the canvas's coordinates.
    // An all-day item, or one that is not shown, gives an empty rectangle.
    return {};
}

QPointF TimeGridView::pointAt(const QDateTime &at) const
{
    const qsizetype day = m_dates.indexOf(at.date());
    if (day < 0)
        return {};
    // The middle of the day's column at that time, in the canvas's coordinates; a date that is not
    // shown gives a null point.
    return QPointF(columnX(int(day)) + columnWidth() / 2, yOf(at.time()));
}
