#include "frame/ui/controls/SuggestionList.h"

#include "frame/ui/controls/AutocompleteOption.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/HoverTile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

SuggestionList::SuggestionList(QWidget *anchor)
    : QFrame(anchor->window())
    , m_anchor(anchor)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("suggestionList"));
    setFocusPolicy(Qt::NoFocus);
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
    m_scroll->setWidget(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch();
    hide();
    // Follows the field when the window or a scrolled parent moves it.
    for (QWidget *w = anchor; w; w = w->parentWidget())
        w->installEventFilter(this);
}

SuggestionList::~SuggestionList() = default;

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
    for (QWidget *row : allRows()) {
        row->hide();
        row->deleteLater();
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
    auto *row = new HoverTile(AutocompleteOption{QVariant(), searchFailedText},
                              [retry = std::move(retry)](const AutocompleteOption &) {
                                  if (retry)
                                      retry();
                              });
    row->setObjectName(QStringLiteral("searchFailedRow"));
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
        setParent(m_anchor->window());
        for (QWidget *w = m_anchor; w; w = w->parentWidget())
            w->installEventFilter(this);
    }
    place();
    show();
    raise();
}

void SuggestionList::close()
{
    hide();
}

bool SuggestionList::isOpen() const
{
    return isVisible();
}

void SuggestionList::place()
{
    if (!m_anchor)
        return;
    QWidget *window = parentWidget();
    const QPoint below = m_anchor->mapTo(window, QPoint(0, m_anchor->height() + 4));
    const int width = m_width > 0 ? int(m_width) : 200;
    m_content->adjustSize();
    int contentHeight = 0;
    for (QWidget *row : allRows())
        contentHeight += row->sizeHint().height();
    const int height = qMin(maxHeight, contentHeight + 12 + 2);
    setGeometry(below.x(), below.y(), width, height);
}

bool SuggestionList::eventFilter(QObject *, QEvent *event)
{
    if (isOpen() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return false;
}
