/*
 * Runs a search bar whose suggestions come from an asynchronous callback. A press or an edit opens
 * the list and goes to askFor, which numbers the request, shows the searching row and starts
 * runSearch; showResult then turns the answer into rows. The counter m_generation ties these steps
 * together: askFor and closeSearch both raise it, so an answer or a delayed closing that carries
 * an older number is dropped.
 */
#include "frame/ui/controls/TemplateSearchField.h"

#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/SuggestionList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

TemplateSearchField::TemplateSearchField(TemplateSearchFieldParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_bar(new QWidget(this))
    , m_line(new QLineEdit(m_bar))
{
    setObjectName(QStringLiteral("templateSearchField"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_bar);
    m_bar->setObjectName(QStringLiteral("searchBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("#searchBar { background: #F3F6FA; border: 1px solid #E0E0E0; border-radius: 28px; }"));
    m_bar->setMinimumHeight(56);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    auto *icon = new QLabel(m_bar);
    icon->setPixmap(controlicons::icon(controlicons::Glyph::Search, QColor(0x42, 0x42, 0x42)).pixmap(22, 22));
    row->addWidget(icon);
    m_line->setObjectName(QStringLiteral("searchEditor"));
    m_line->setFrame(false);
    m_line->setPlaceholderText(m_params.hint);
    m_line->setStyleSheet(QStringLiteral("background: transparent; border: none; font-size: 15px;"));
    // Presses and focus changes of the editor reach this class through eventFilter.
    m_line->installEventFilter(this);
    row->addWidget(m_line, 1);
    m_clear = new QToolButton(m_bar);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setIcon(controlicons::icon(controlicons::Glyph::Close, QColor(0x61, 0x61, 0x61)));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    row->addWidget(m_clear);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        closeSearch();
        if (m_params.onClear)
            m_params.onClear();
    });
    // textEdited fires for the user's edits only, so the clear() in closeSearch does not start a
    // new search.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!isSearchOpen())
            m_list->open();
        askFor(text);
    });
    // Built last because it takes the bar as its anchor and the line as its editor; the handlers
    // connected above use it only once events arrive.
    m_list = new SuggestionList(m_bar, m_line);
}

TemplateSearchField::~TemplateSearchField()
{
    // The QPointer is null if the list was destroyed earlier, and deleting null does nothing.
    delete m_list.data();
}

bool TemplateSearchField::isSearchOpen() const
{
    return m_list && m_list->isOpen();
}

void TemplateSearchField::openSearch()
{
    // A press while the list is open leaves its rows and the running search alone; only onTap is
    // called again.
    if (!isSearchOpen()) {
        m_list->setListWidth(m_bar->width());
        m_list->clear();
        m_list->open();
        askFor(m_line->text());
    }
    if (m_params.onTap)
        m_params.onTap();
}

void TemplateSearchField::closeSearch()
{
    // Raised first, so answers still on their way are dropped. If this makes it 5 and the user
    // types before the timer fires, askFor makes it 6 and the list stays open.
    const quint64 generation = ++m_generation;
    m_line->clear();
    // Closed after the row's click has been handled (the row belongs to the
    // list), unless the user has typed again meanwhile: then the list stays
    // for the answers to that text.
    QTimer::singleShot(0, m_list, [this, list = m_list, generation] {
        // The list is the timer's context and the destructor deletes it, so this does not run once
        // the field is gone.
        if (list && generation == m_generation) {
            list->close();
            list->clear();
        }
    });
}

void TemplateSearchField::askFor(const QString &text)
{
    m_list->setListWidth(m_bar->width());
    // Raised even when there is no search callback, which also cancels a closing still waiting in
    // closeSearch.
    const quint64 generation = ++m_generation;
    if (!m_params.search)
        return;
    m_list->showSearching();
    runSearch(text, generation);
}

// The parameters are taken by value because the coroutine outlives the caller's arguments. The
// text is compared as well as the number, since a setText() from code changes the line without
// raising m_generation.
QCoro::Task<> TemplateSearchField::runSearch(QString text, quint64 generation)
{
    // The field may be destroyed during the wait, so this is tested before any member is read.
    QPointer<TemplateSearchField> self(this);
    ApiResult<QList<PrescriptionTemplate>> result;
    try {
        // The local copy keeps the callback and what it captured alive while its task is
        // suspended, even if the field goes.
        auto search = m_params.search;
        result = co_await search(text);
    } catch (...) {
        // An exception becomes a failed result, so the user gets the failure row instead of an
        // endless searching row.
        result = ApiResult<QList<PrescriptionTemplate>>::emptyFailure();
    }
    // Only the answer to the text the bar holds now is shown.
    if (!self || generation != m_generation || m_line->text() != text || !isSearchOpen())
        co_return;
    showResult(text, result);
}

void TemplateSearchField::showResult(const QString &text, const ApiResult<QList<PrescriptionTemplate>> &result)
{
    // A search that failed found nothing out: it says so, never "no template".
    if (!result.succeeded) {
        // Retrying asks for the text in the bar at that moment, through a new number.
        m_list->showSearchFailed(result.messages.isEmpty() ? QString() : result.messages.first(),
                                 [this] { askFor(m_line->text()); });
        return;
    }
    // A success without data counts as an empty list.
    const QList<PrescriptionTemplate> templates = result.data.value_or(QList<PrescriptionTemplate>{});
    QList<QWidget *> rows;
    // Only a typed text gets the "none found" row; an empty text without templates leaves no rows,
    // and the list closes below.
    if (!text.isEmpty() && templates.isEmpty()) {
        auto *none = new HoverTile(AutocompleteOption{QVariant(), noTemplateText},
                                   [this](const AutocompleteOption &) { closeSearch(); });
        none->setObjectName(QStringLiteral("noTemplateRow"));
        rows.append(none);
    } else {
        for (const PrescriptionTemplate &item : templates) {
            // The template is captured by copy because the result is gone by the time the row is
            // clicked.
            auto *row = new HoverTile(AutocompleteOption{QVariant(), item.title},
                                      [this, item](const AutocompleteOption &) {
                                          closeSearch();
                                          if (m_params.onSelected)
                                              m_params.onSelected(item);
                                      });
            row->setSubtitle(QStringLiteral("(") + item.model + QStringLiteral(")"));
            rows.append(row);
        }
    }
    m_list->setRows(rows);
    if (rows.isEmpty())
        m_list->close();
}

bool TemplateSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            openSearch();
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A context menu or a switch to another window takes the focus only for a while, so
            // the list stays open for these two reasons.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_list)
                m_list->close();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateSearchField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Autofocus acts on the first show only; showing the field again does not take the focus from
    // another control.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_params.autofocus)
            m_line->setFocus(Qt::OtherFocusReason);
    }
}
