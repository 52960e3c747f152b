/*
 * Wraps layout items onto as many lines as a given width needs. Measuring and placing share one
 * routine, arrange(): heightForWidth() runs it without moving anything, and setGeometry() runs it
 * again to set the rectangles, so both agree on the height for the same width. The layout owns the
 * items in m_items, and a change to that list calls invalidate() so that Qt asks for the sizes
 * again. Items that report themselves empty, such as hidden widgets, take neither room nor gap.
 */
#include "frame/ui/display/FlowRow.h"

#include <QWidget>

FlowRow::FlowRow(QWidget *parent, int spacing, int lineSpacing) : QLayout(parent), m_lineSpacing(lineSpacing)
{
    setSpacing(spacing);
}

FlowRow::~FlowRow()
{
    // QLayout's own destructor leaves the items to the subclass. The loop ends because takeAt(0)
    // answers null once the list is empty. Deleting a widget's item does not delete the widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

int FlowRow::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowRow::expandingDirections() const
{
    Qt::Orientations directions;
    // Vertical expansion is masked out, so the row does not ask its parent for more height than
    // its lines take.
    for (const QLayoutItem *item : m_items)
        directions |= item->expandingDirections() & Qt::Horizontal;
    return directions;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowRow::minimumSize() const
{
    // The narrowest it can be is its widest item alone on a line; how tall
    // it then is, heightForWidth says.
    QSize least;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            least = least.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return least + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowRow::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        width += hint.width();
        height = qMax(height, hint.height());
        ++shown;
    }
    width += qMax(0, shown - 1) * spacing();
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // At least 1, so a rectangle narrower than its margins still leaves a positive width to wrap
    // against.
    const int room = qMax(1, area.width());
    const int gap = qMax(0, spacing());

    // Lines of items, each item at its preferred width but never wider than a line.
    QList<QList<QLayoutItem *>> lines;
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int wanted = qMin(room, item->sizeHint().width());
        // With room 300 and gap 6, items of 120, 100 and 90 bring the line to 120, 226, then 322,
        // so the third opens a new line.
        if (lines.isEmpty() || used + gap + wanted > room) {
            lines.append(QList<QLayoutItem *>());
            used = 0;
        } else {
            used += gap;
        }
        lines.last().append(item);
        used += wanted;
    }

    int y = area.top();
    for (const QList<QLayoutItem *> &line : lines) {
        QList<int> widths;
        int total = 0;
        int expanding = 0;
        for (QLayoutItem *item : line) {
            const int width = qMax(item->minimumSize().width(), qMin(room, item->sizeHint().width()));
            widths.append(width);
            total += width;
            if (item->expandingDirections() & Qt::Horizontal)
                ++expanding;
        }
        total += gap * int(line.size() - 1);
        // The room left goes to the items that expand, shared evenly.
        int spare = room - total;
        if (spare > 0 && expanding > 0) {
            for (int i = 0; i < line.size(); ++i)
                if (line[i]->expandingDirections() & Qt::Horizontal) {
                    // Dividing by the expanding items still to be served hands out the rounding
                    // remainder too: 74 px among three gives 24, 25 and 25.
                    const int share = spare / expanding--;
                    widths[i] += share;
                    spare -= share;
                }
        }
        int height = 0;
        for (int i = 0; i < line.size(); ++i) {
            QLayoutItem *item = line[i];
            // Heights are asked for only once the widths are final, since wrapped text changes
            // height with its width.
            const int h = item->hasHeightForWidth() ? item->heightForWidth(widths[i]) : item->sizeHint().height();
            height = qMax(height, qMax(h, item->minimumSize().height()));
        }
        if (place) {
            int x = area.left();
            for (int i = 0; i < line.size(); ++i) {
                QLayoutItem *item = line[i];
                const bool tall = item->expandingDirections() & Qt::Vertical;
                const int h = tall ? height
                                   : qMin(height, qMax(item->minimumSize().height(),
                                                       item->hasHeightForWidth() ? item->heightForWidth(widths[i])
                                                                                 : item->sizeHint().height()));
                // Centred on the line: an item 24 px high on a 40 px line sits 8 px down.
                item->setGeometry(QRect(x, y + (height - h) / 2, widths[i], h));
                x += widths[i] + gap;
            }
        }
        y += height + m_lineSpacing;
    }
    if (place)
        m_lines = int(lines.size());
    // The loop adds a line gap after the last line as well; it is taken back here.
    if (!lines.isEmpty())
        y -= m_lineSpacing;
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}
