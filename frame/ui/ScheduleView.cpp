/*
 * Shows dated entries as a scrolling list grouped by day, laid out as rows with fixed heights and
 * painted by hand on one canvas widget. Changing the period, the entries or the headers runs
 * relayout(), which filters and sorts indices into m_entries and rebuilds m_rows with each row's
 * top and height. The canvas reads those rows for painting, hit testing, keyboard moves and the
 * accessible items, so m_rows must match m_entries whenever it runs. Two kinds of index are in
 * use: an item index counts only the rows that are entries, while an entry index is the position
 * in m_entries and is what the signals carry.
 */
#include "frame/ui/ScheduleView.h"

#include "frame/theme/Contrast.h"

#include "frame/core/Clock.h"
#include "frame/theme/Theme.h"
#include "frame/ui/Accessibility.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Row heights in pixels, which relayout() adds up into tops. Two entries on one day under the
// default header give a header at 0, entries at 40 and 92, and an end at 144.
constexpr int dayHeaderHeight = 40;
constexpr int entryHeight = 52;
constexpr int dateColumn = 96;
constexpr int monthHeaderHeight = 44;

} // namespace

// Each entry is an item a screen reader lists and presses; the arrows move
// from entry to entry and Enter opens the one marked, as a click does.
class ScheduleCanvas : public QWidget, public accessibility::PaintedItems
{
public:
    explicit ScheduleCanvas(ScheduleView *view) : QWidget(nullptr), m_view(view)
    {
        // Qt no longer clears the background with this set, so paintEvent() has to fill the
        // exposed area itself before it draws.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, moves arrive only while a button is held and the hover would not
        // follow the pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The rows that are entries, in the order shown.
    QList<int> entryRows() const
    {
        // Translates item indices into row indices: with the rows header, entry, entry, header,
        // entry the result is 1, 2, 4, so item 2 is row 4.
        QList<int> rows;
        for (int i = 0; i < m_view->m_rows.size(); ++i)
            if (m_view->m_rows[i].entry >= 0)
                rows << i;
        return rows;
    }

    int paintedItemCount() const override { return int(entryRows().size()); }
    accessibility::PaintedItem paintedItem(int index) const override
    {
        const QList<int> rows = entryRows();
        accessibility::PaintedItem item;
        // An index outside the list yields a default item rather than reading past the rows.
        if (index < 0 || index >= rows.size())
            return item;
        const auto &row = m_view->m_rows[rows[index]];
        const ScheduleEntry &e = m_view->m_entries[row.entry];
        const QLocale fr(QLocale::French, QLocale::France);
        const QString when = e.allDay ? QStringLiteral("journée entière")
                                      : QStringLiteral("de %1 à %2").arg(e.start.time().toString(QStringLiteral("HH:mm")),
                                                                          e.end.time().toString(QStringLiteral("HH:mm")));
        QStringList parts{e.title};
        if (!e.subtitle.isEmpty())
            parts << e.subtitle;
        parts << fr.toString(row.day, QStringLiteral("dddd d MMMM yyyy")) + QLatin1Char(' ') + when;
        item.name = parts.join(QStringLiteral(", "));
        // The item takes the full row to the right of the date column, the same area in which
        // rowAt() accepts a click.
        item.rect = QRect(dateColumn, row.top, width() - dateColumn, row.height);
        item.actions = {QAccessibleActionInterface::pressAction()};
        // The mark outlives the loss of focus: the item stays selected but is reported as focused
        // only while the canvas has the focus.
        item.focused = hasFocus() && index == m_current;
        item.selected = index == m_current;
        return item;
    }
    void doPaintedItemAction(int index, const QString &) override
    {
        // The index is checked against the present rows, then turned into the entry index that a
        // mouse click would send.
        const QList<int> rows = entryRows();
        if (index >= 0 && index < rows.size())
            Q_EMIT m_view->entryClicked(m_view->m_rows[rows[index]].entry);
    }

    void entriesChanged()
    {
        // Keeps the marked position, not the marked entry. With three entries left a mark on 4
        // moves to 2, and with none left it becomes -1, which means no mark.
        m_current = qMin(m_current, paintedItemCount() - 1);
        accessibility::paintedItemsChanged(this);
    }

    // Returns the entry index, not the row's. Headers, the date column and the space below the
    // last row give -1. With month headers a day row shares its top with its first entry, and the
    // test on row.entry passes over it.
    int rowAt(const QPoint &pos) const
    {
        for (int i = 0; i < m_view->m_rows.size(); ++i) {
            const auto &row = m_view->m_rows[i];
            if (row.entry >= 0 && pos.y() >= row.top && pos.y() < row.top + row.height && pos.x() >= dateColumn)
                return row.entry;
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        const QLocale fr(QLocale::French, QLocale::France);
        const QDate today = appClock().today();
        QFont base = font();
        if (m_view->m_rows.isEmpty()) {
            base.setPixelSize(15);
            p.setFont(base);
            p.setPen(theme::textSecondary);
            p.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       m_view->m_emptyText);
            // Reached by Tab with nothing to mark: the whole list shows the focus.
            if (hasFocus()) {
                p.setPen(QPen(theme::primary, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect().adjusted(1, 1, -1, -1));
            }
            return;
        }
        // Only the rows in view are painted: they are sorted by their top.
        const auto &rows = m_view->m_rows;
        // Finds the first row that ends below the exposed top. A row's end is exclusive: for rows
        // at 0, 40 and 92 and an exposed top of 92, the row at 40 ends at 40 + 52 = 92 and is
        // skipped, so painting starts with the row at 92.
        auto first = std::lower_bound(rows.begin(), rows.end(), event->rect().top(),
                                      [](const auto &row, int top) { return row.top + row.height <= top; });
        const bool withMonths = !m_view->m_headers.monthFormat.isEmpty();
        for (auto it = first; it != rows.end() && it->top <= event->rect().bottom(); ++it) {
            const auto &row = *it;
            const QRect r(0, row.top, width(), row.height);
            if (row.entry == -2) {
                QFont month = base;
                month.setPixelSize(16);
                month.setBold(true);
                p.setFont(month);
                p.setPen(theme::primary);
                QString label = fr.toString(row.day, m_view->m_headers.monthFormat);
                // French month names are lower case, so the first letter is raised for a heading.
                if (!label.isEmpty())
                    label[0] = label[0].toUpper();
                p.drawText(r.adjusted(16, 8, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
                continue;
            }
            // This row has the same top as the day's first entry, which is painted next. It
            // therefore fills no background and keeps its texts within 16 to 88, left of the cards
            // that start at 96.
            if (row.entry < 0 && withMonths) {
                // The day in the margin: its number over its name.
                const bool isToday = row.day == today;
                QFont big = base;
                big.setPixelSize(20);
                big.setBold(true);
                p.setFont(big);
                p.setPen(isToday ? theme::primary : theme::textPrimary);
                p.drawText(QRect(16, r.top() + 4, dateColumn - 24, 26), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(row.day.day()));
                QFont small = base;
                small.setPixelSize(12);
                small.setBold(isToday);
                p.setFont(small);
                p.setPen(isToday ? theme::primary : theme::textSecondary);
                p.drawText(QRect(16, r.top() + 30, dateColumn - 24, 16), Qt::AlignLeft | Qt::AlignVCenter,
                           fr.toString(row.day, m_view->m_headers.dayNameFormat));
                continue;
            }
            if (row.entry < 0) {
                // The day: its number large, its weekday and month beside it.
                const bool isToday = row.day == today;
                p.fillRect(r, QColor(0xF5, 0xF8, 0xFB));
                QFont big = base;
                big.setPixelSize(20);
                big.setBold(true);
                p.setFont(big);
                p.setPen(isToday ? theme::primary : theme::textPrimary);
                p.drawText(QRect(16, r.top(), 40, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(row.day.day()));
                QFont small = base;
                small.setPixelSize(13);
                small.setBold(isToday);
                p.setFont(small);
                QString label = fr.toString(row.day, QStringLiteral("dddd · MMMM yyyy"));
                if (isToday)
                    label = QStringLiteral("Aujourd'hui · ") + label;
                p.drawText(QRect(52, r.top(), width() - 60, r.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
                p.setPen(QColor(0xE0, 0xE0, 0xE0));
                p.drawLine(0, r.bottom(), width(), r.bottom());
                continue;
            }
            const ScheduleEntry &e = m_view->m_entries[row.entry];
            const QRect card = r.adjusted(dateColumn, 5, -16, -5);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // m_hovered is an entry index as rowAt() returns it, so it compares directly with
            // row.entry; m_current is an item index and does not.
            const QColor fill = row.entry == m_hovered ? e.color.lighter(190) : theme::blend(e.color, 28 / 255.0);
            p.setBrush(fill);
            p.drawRoundedRect(card, 8, 8);
            // The marked item is recognised by its top. Every entry row moves the layout down, so
            // no two entries share one.
            if (hasFocus() && m_current >= 0 && m_current < paintedItemCount()
                && paintedItem(m_current).rect.top() == row.top) {
                p.setPen(QPen(theme::primary, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 8, 8);
                // The accent bar below is filled without an outline, so the pen of the focus frame
                // must not remain set.
                p.setPen(Qt::NoPen);
            }
            // The card's colour is the entry's: its texts take the colour that reads on it.
            const QColor primaryInk = theme::textOn(fill);
            const QColor secondaryInk = theme::quietTextOn(fill);
            p.setBrush(e.color);
            p.drawRoundedRect(QRect(card.left(), card.top(), 5, card.height()), 2, 2);
            p.setRenderHint(QPainter::Antialiasing, false);
            QFont timeFont = base;
            timeFont.setPixelSize(12);
            p.setFont(timeFont);
            p.setPen(secondaryInk);
            const QString when = e.allDay ? QStringLiteral("Journée entière")
                                          : e.start.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" – ")
                    + e.end.time().toString(QStringLiteral("HH:mm"));
            p.drawText(QRect(card.left() + 16, card.top(), 110, card.height()), Qt::AlignLeft | Qt::AlignVCenter, when);
            QFont titleFont = base;
            titleFont.setPixelSize(14);
            titleFont.setWeight(QFont::Medium);
            p.setFont(titleFont);
            p.setPen(primaryInk);
            // The time takes 110 pixels from card.left() + 16, so it ends 4 pixels before the
            // title. On a canvas 600 wide the card's right() is 583, the title starts at 226 and
            // its texts get 583 - 226 - 12 = 345 pixels.
            const int textLeft = card.left() + 130;
            const int textWidth = card.right() - textLeft - 12;
            // A title alone is centred over the whole card; with a subtitle it moves to the upper
            // part and leaves the lower one free.
            const QRect titleRect(textLeft, card.top() + (e.subtitle.isEmpty() ? 0 : 6), textWidth,
                                  e.subtitle.isEmpty() ? card.height() : 20);
            p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(e.title, Qt::ElideRight, textWidth));
            if (!e.subtitle.isEmpty()) {
                QFont sub = base;
                sub.setPixelSize(12);
                p.setFont(sub);
                p.setPen(secondaryInk);
                p.drawText(QRect(textLeft, card.top() + 24, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(e.subtitle, Qt::ElideRight, textWidth));
            }
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int count = paintedItemCount();
        int next = m_current;
        // The key that presses the marked item is tried first; what remains is navigation.
        if (accessibility::pressesMarked(event->key(), *this, m_current))
            return;
        switch (event->key()) {
        // With no mark yet, Down gives 0 and Up gives -2, which the bound below turns into 0, so
        // both land on the first entry.
        case Qt::Key_Down: next = m_current + 1; break;
        case Qt::Key_Up: next = m_current - 1; break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = count - 1; break;
        // Other keys go to the base class, which leaves them for the parent widget.
        default: QWidget::keyPressEvent(event); return;
        }
        // qBound needs a maximum that is not below its minimum, and with no entries the maximum
        // would be -1.
        if (count == 0)
            return;
        mark(qBound(0, next, count - 1));
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The first focus marks the first entry, so there is something for Enter to open; a later
        // one finds the former mark again.
        if (m_current < 0 && paintedItemCount() > 0)
            mark(0);
        // The focus frame depends on hasFocus(), so gaining or losing the focus needs a repaint
        // even when the mark stays.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    // Moves the mark and has it shown. The callers pass an item index that is within the list.
    void mark(int index)
    {
        m_current = index;
        const QRect r = paintedItem(index).rect;
        accessibility::showMarked(this, index, r, r.height());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int hovered = rowAt(event->position().toPoint());
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Repaints only when the pointer reaches another entry, not on every move.
        if (hovered != m_hovered) {
            m_hovered = hovered;
            update();
        }
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = -1;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release that ends a double click is no click of its own.
        if (event->button() != Qt::LeftButton || std::exchange(m_afterDoubleClick, false))
            return;
        const int entry = rowAt(event->position().toPoint());
        if (entry >= 0)
            Q_EMIT m_view->entryClicked(entry);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Qt sends press, release, double click, release. The first release has already emitted
        // entryClicked, so a left double click emits that once, then entryDoubleClicked, and this
        // flag swallows the second release.
        m_afterDoubleClick = true;
        const int entry = rowAt(event->position().toPoint());
        if (entry >= 0)
            Q_EMIT m_view->entryDoubleClicked(entry);
    }

private:
    ScheduleView *m_view;
    // Item index of the marked entry, or -1 for none.
    int m_current = -1;
    // Entry index under the pointer, or -1 for none.
    int m_hovered = -1;
    bool m_afterDoubleClick = false;
};

ScheduleView::ScheduleView(QWidget *parent) : QWidget(parent), m_emptyText(QStringLiteral("Rien de prévu sur cette période."))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The canvas follows the viewport's width and is at least as tall as its minimum height, which
    // relayout() sets; that height is what makes the list scroll.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas = new ScheduleCanvas(this);
    m_canvas->setObjectName(QStringLiteral("scheduleCanvas"));
    // The canvas was made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll);
}

QWidget *ScheduleView::canvas() const
{
    return m_canvas;
}

// An invalid date leaves that side of the period open.
void ScheduleView::setPeriod(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
    relayout();
}

// Entry indices obtained before this call refer to the former list.
void ScheduleView::setEntries(QList<ScheduleEntry> entries)
{
    m_entries = std::move(entries);
    relayout();
}

void ScheduleView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    m_canvas->update();
}

void ScheduleView::setHeaders(ScheduleHeaders headers)
{
    m_headers = std::move(headers);
    relayout();
}

// The date is kept, so relayout() and showEvent() apply it again. An invalid date leaves the
// scroll position alone from then on.
void ScheduleView::openOn(QDate date)
{
    m_openOn = date;
    applyOpening();
}

int ScheduleView::scrollPosition() const
{
    return m_scroll->verticalScrollBar()->value();
}

void ScheduleView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport may get its real size only when shown, so the position is set again; every show
    // event returns to the opening day.
    applyOpening();
}

void ScheduleView::applyOpening()
{
    if (!m_openOn.isValid())
        return;
    int top = -1;
    // Rows are in day order, so the first match is the nearest day. With entries on the 3rd, 10th
    // and 17th, opening on the 8th stops at the 10th. A month header carries the day of its first
    // entry and comes before it, so the view then opens on the header.
    for (const Row &row : std::as_const(m_rows))
        if (row.day >= m_openOn) {
            top = row.top;
            break;
        }
    // Every entry lies before the date: the last row is the closest there is.
    if (top < 0 && !m_rows.isEmpty())
        top = m_rows.last().top;
    // The scroll area learns the canvas' height when its layout runs.
    m_canvas->resize(m_scroll->viewport()->width(),
                     std::max(m_canvas->minimumHeight(), m_scroll->viewport()->height()));
    // The scroll bar clamps the value to its range, so a day near the end may appear lower than
    // the top of the view.
    m_scroll->verticalScrollBar()->setValue(std::max(0, top));
}

void ScheduleView::relayout()
{
    m_rows.clear();
    QList<int> order;
    for (int i = 0; i < m_entries.size(); ++i) {
        const QDate day = m_entries[i].start.date();
        // Only the start day decides: an entry that begins before the period and runs into it is
        // not shown.
        if ((!m_first.isValid() || day >= m_first) && (!m_last.isValid() || day <= m_last))
            order.append(i);
    }
    // Indices are sorted, not the entries, so an entry index keeps its meaning. Within a day the
    // all-day entries come first, then the others by start; 09:00, all day, 08:00 becomes all day,
    // 08:00, 09:00. Entries that tie keep the order handed in.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const ScheduleEntry &x = m_entries[a], &y = m_entries[b];
        if (x.start.date() != y.start.date())
            return x.start.date() < y.start.date();
        if (x.allDay != y.allDay)
            return x.allDay;
        return x.start < y.start;
    });
    int y = 0;
    QDate current;
    const bool withMonths = !m_headers.monthFormat.isEmpty();
    // Two rows per entry cover the default layout at its longest; with month headers there can be
    // three, and the list then grows.
    m_rows.reserve(order.size() * 2);
    for (int i : order) {
        const QDate day = m_entries[i].start.date();
        if (withMonths) {
            // The year counts too, or January entries of two successive years with nothing between
            // would share one header.
            if (!current.isValid() || day.month() != current.month() || day.year() != current.year()) {
                m_rows.append({day, -2, y, monthHeaderHeight});
                y += monthHeaderHeight;
            }
            // y is not advanced after the day row, so the entry gets the same top. The first entry
            // of a month at 0 stands at 44 beside its day, and a second one that day at 96.
            if (day != current)
                // The day stands in the margin beside its first entry.
                m_rows.append({day, -1, y, entryHeight});
            current = day;
            m_rows.append({day, i, y, entryHeight});
            y += entryHeight;
            continue;
        }
        if (day != current) {
            m_rows.append({day, -1, y, dayHeaderHeight});
            y += dayHeaderHeight;
            current = day;
        }
        m_rows.append({day, i, y, entryHeight});
        y += entryHeight;
    }
    // Leaves 16 pixels below the last row, and at least 120 in all so that the empty text has
    // room.
    m_canvas->setMinimumHeight(std::max(y + 16, 120));
    // Must follow the rebuilt rows, since the mark is clamped to their number; the opening
    // position comes last because it needs both the rows and the new minimum height.
    m_canvas->entriesChanged();
    m_canvas->update();
    applyOpening();
}

// The index must be 0 or more, as -1 and -2 stand for header rows. The width leaves out the card's
// right margin of 16, while the height is that of the whole row.
QRect ScheduleView::entryRect(int index) const
{
    for (const Row &row : m_rows)
        if (row.entry == index)
            return QRect(dateColumn, row.top, m_canvas->width() - dateColumn - 16, row.height);
    return {};
}
