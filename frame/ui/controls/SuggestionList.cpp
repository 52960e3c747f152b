/*
 * Shows a drop-down list of rows under an input field, as a child of the field's window that takes
 * no focus, so typing goes on in the field. Rows arrive through setRows(), or as a single state
 * row from showSearching() or showSearchFailed(), and place() derives the geometry from them.
 * While the list is open, an application-wide event filter hands the editor's key presses to
 * handleKey() first; close() removes it. The marked row is not stored here but read back from the
 * tiles.
 */
#include "frame/ui/controls/SuggestionList.h"

#include "frame/ui/controls/AutocompleteOption.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/Accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

SuggestionList::SuggestionList(QWidget *anchor, QWidget *editor)
    : QFrame(anchor->window())
    , m_anchor(anchor)
    , m_editor(editor)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("suggestionList"));
    setFocusPolicy(Qt::NoFocus);
    accessibility::setRole(this, QAccessible::List);
    setStyleSheet(QStringLiteral(
        "#suggestionList { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"
        "#suggestionList QScrollArea, #suggestionList QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 6, 1, 6);
    outer->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    // Its height is its rows' height, set by place(): one short row (a
    // search on its way) needs no more than that row.
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of m_content, which was created without a parent.
    m_scroll->setWidget(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // This stretch stays the last item and keeps the rows at the top; setRows() inserts before it.
    m_layout->addStretch();
    hide();
    // Follows the field when the window or a scrolled parent moves it.
    for (QWidget *w = anchor; w; w = w->parentWidget())
        w->installEventFilter(this);
}

SuggestionList::~SuggestionList()
{
    qApp->removeEventFilter(this);
}

// The list takes ownership of the rows through the layout, and the next clear() deletes them, so
// rows handed in once must not be passed again.
void SuggestionList::setRows(const QList<QWidget *> &rows)
{
    clear();
    for (QWidget *row : rows)
        m_layout->insertWidget(m_layout->count() - 1, row);
    if (isOpen())
        place();
}

QList<QWidget *> SuggestionList::allRows() const
{
    QList<QWidget *> result;
    for (int i = 0; i < m_layout->count(); ++i) {
        // The trailing stretch is an item without a widget and is skipped here.
        if (QWidget *w = m_layout->itemAt(i)->widget())
            result.append(w);
    }
    return result;
}

QList<QWidget *> SuggestionList::rows() const
{
    QList<QWidget *> result;
    for (QWidget *row : allRows())
        if (!isStateRow(row))
            result.append(row);
    return result;
}

bool SuggestionList::isStateRow(const QWidget *row)
{
    return row->objectName() == QLatin1String("searchingRow") || row->objectName() == QLatin1String("searchFailedRow");
}

void SuggestionList::clear()
{
    // allRows() returns a separate list, so taking rows out of the layout does not disturb the
    // loop.
    for (QWidget *row : allRows()) {
        row->hide();
        // Deletion is deferred because a row's own click handler can lead here, as when a retry
        // shows the searching row.
        row->deleteLater();
        // Taken out at once, so that allRows() and the height in place() no longer count a row
        // awaiting deletion.
        m_layout->removeWidget(row);
    }
}

void SuggestionList::showSearching()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("searchingRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(new BusyIndicator(18, QColor(0x10, 0x7A, 0xCA), row));
    auto *label = new QLabel(searchingText, row);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161;"));
    layout->addWidget(label, 1);
    setRows({row});
    open();
}

bool SuggestionList::isSearching() const
{
    const QList<QWidget *> shown = allRows();
    return shown.size() == 1 && shown.first()->objectName() == QLatin1String("searchingRow");
}

QWidget *SuggestionList::searchFailedRow(const QString &reason, std::function<void()> retry)
{
    // Being a HoverTile makes this row choosable by click and keys, whereas the searching row is a
    // plain widget and is passed over.
    auto *row = new HoverTile(AutocompleteOption{QVariant(), searchFailedText},
                              [retry = std::move(retry)](const AutocompleteOption &) {
                                  if (retry)
                                      retry();
                              });
    row->setObjectName(QStringLiteral("searchFailedRow"));
    // A blank reason leaves the retry text alone; otherwise the trimmed reason follows it after a
    // dot.
    row->setSubtitle(reason.trimmed().isEmpty() ? retryText : retryText + QStringLiteral(" · ") + reason.trimmed());
    return row;
}

void SuggestionList::showSearchFailed(const QString &reason, std::function<void()> retry)
{
    setRows({searchFailedRow(reason, std::move(retry))});
    open();
}

bool SuggestionList::hasFailed() const
{
    for (const QWidget *row : allRows())
        if (row->objectName() == QLatin1String("searchFailedRow"))
            return true;
    return false;
}

void SuggestionList::setListWidth(qreal width)
{
    m_width = width;
    if (isOpen())
        place();
}

void SuggestionList::open()
{
    // The field may have been put into its window after it was made: the list
    // belongs to the window it shows over.
    if (m_anchor && parentWidget() != m_anchor->window() && m_anchor->window() != this) {
        // setParent() hides the widget, so the show() below is needed even if the list was
        // visible.
        setParent(m_anchor->window());
        // The new ancestors must be watched too. Installing the filter again on one already
        // watched does not make it fire twice.
        for (QWidget *w = m_anchor; w; w = w->parentWidget())
            w->installEventFilter(this);
    }
    place();
    show();
    raise();
    // Installed last, so heard first, and only while open.
    if (m_editor)
        qApp->installEventFilter(this);
}

void SuggestionList::close()
{
    hide();
    qApp->removeEventFilter(this);
}

bool SuggestionList::isOpen() const
{
    // Also false while the surrounding window is hidden, so keys are then left alone.
    return isVisible();
}

void SuggestionList::place()
{
    if (!m_anchor)
        return;
    QWidget *window = parentWidget();
    // mapTo() needs the list's parent to be an ancestor of the anchor, which is why open()
    // reparents before it calls place(). The list starts 4 px below the field.
    const QPoint below = m_anchor->mapTo(window, QPoint(0, m_anchor->height() + 4));
    const int width = m_width > 0 ? int(m_width) : 200;
    m_content->adjustSize();
    int contentHeight = 0;
    for (QWidget *row : allRows())
        contentHeight += row->sizeHint().height();
    // 12 is the outer layout's two vertical margins of 6. Three rows of 40 therefore ask for 120 +
    // 14 = 134, unless maxHeight is smaller, in which case the rows scroll.
    const int height = qMin(maxHeight, contentHeight + 12 + 2);
    setGeometry(below.x(), below.y(), width, height);
}

QList<QWidget *> SuggestionList::choosableRows() const
{
    // What a click would take: a suggestion, or the failure's "Réessayer";
    // the row that says a search is on its way is not one.
    QList<QWidget *> result;
    for (QWidget *row : allRows())
        if (qobject_cast<HoverTile *>(row))
            result.append(row);
    return result;
}

QWidget *SuggestionList::markedRow() const
{
    for (QWidget *row : choosableRows())
        if (static_cast<HoverTile *>(row)->isMarked())
            return row;
    return nullptr;
}

void SuggestionList::mark(int index)
{
    // The index counts choosable rows only. One outside the range, such as -1, unmarks every row
    // and scrolls nowhere.
    const QList<QWidget *> rows = choosableRows();
    for (int i = 0; i < rows.size(); ++i)
        static_cast<HoverTile *>(rows[i])->setMarked(i == index);
    if (index >= 0 && index < rows.size())
        m_scroll->ensureWidgetVisible(rows[index], 0, 0);
}

bool SuggestionList::handleKey(QKeyEvent *event)
{
    // Combinations with Ctrl, Alt or Meta stay with the field. Returning true means the key is
    // used up; false lets it go on to the editor.
    if (!isOpen() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QList<QWidget *> rows = choosableRows();
    QWidget *marked = markedRow();
    const int current = marked ? int(rows.indexOf(marked)) : -1;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (!rows.isEmpty()) {
            const int last = int(rows.size()) - 1;
            const bool down = event->key() == Qt::Key_Down;
            // The ends do not wrap. With three rows, Down marks 0 when none is marked and stays on
            // 2 at the end; Up marks 2 when none is marked and stays on 0.
            mark(down ? (current < 0 ? 0 : qMin(current + 1, last)) : (current < 0 ? last : qMax(current - 1, 0)));
        }
        // Used up even when there is nothing to mark, so the arrows do not act on the field while
        // the list is open.
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Tab takes a suggestion, not "Réessayer": leaving the field asks nothing again.
        if (!marked || (event->key() == Qt::Key_Tab && isStateRow(marked)))
            return false;
        static_cast<HoverTile *>(marked)->choose();
        // Tab goes on to the next field once the row is taken.
        return event->key() != Qt::Key_Tab;
    default:
        return false;
    }
}

bool SuggestionList::eventFilter(QObject *watched, QEvent *event)
{
    // Heard from the application while open, before any other filter: the
    // keys belong to the list first (Escape closes it, not the dialog around).
    if (watched == m_editor && m_editor) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent *>(event));
        // A shortcut of the window (Escape closing a dialog, Enter its
        // default button) waits while the list uses the key.
        if (event->type() == QEvent::ShortcutOverride && isOpen()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter is claimed only when a row is marked; otherwise it still reaches the window's
            // default button.
            const bool listKey = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Down || key->key() == Qt::Key_Up
                                 || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && markedRow());
            if (listKey && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which
                // then reaches handleKey() through the branch above.
                event->accept();
                return true;
            }
        }
        return false;
    }
    if (isOpen() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        auto *moved = qobject_cast<QWidget *>(watched);
        // While open, the filter hears every widget of the application, so only the anchor and its
        // ancestors count. The list is neither, so the move made by place() does not trigger
        // another.
        if (moved && m_anchor && (moved == m_anchor || moved->isAncestorOf(m_anchor)))
            place();
    }
    return false;
}
