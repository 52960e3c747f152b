/*
 * Shows a patient's consultations as a long scrolling list, grouped under time labels, loaded page
 * by page or taken whole from search results. reload and loadMore fill m_groups; layOut turns
 * these into entries with fixed positions, and placeRows builds widgets just for the entries near
 * the visible area. A reload or a change in the search raises m_generation, and a load that comes
 * back with an older number drops its page. setView picks between loading, error, empty and list,
 * and placeRows does nothing outside the list view. A tap waits for a short timer before the
 * opener runs.
 */
#include "consultations/history/ConsultationHistoryList.h"

#include "consultations/history/ConsultationHistoryRemoteDataSource.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/HistoryWidgets.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/LottieView.h"
#include "frame/ui/display/RemoteView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int historyPageSize = 10;
constexpr int footerHeight = 56;
constexpr int sideMargin = 12;

// What a history without consultations shows, its animation included: made
// the first time it is shown, as most histories are never empty.
void fillEmptyState(QWidget *empty)
{
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(6);
    column->addStretch(1);
    auto *title = new QLabel(ConsultationHistoryList::emptyTitle, empty);
    title->setObjectName(QStringLiteral("historyEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    column->addWidget(title);
    auto *message = new QLabel(ConsultationHistoryList::emptyMessage, empty);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("font-size: 13px; color: #607D8B;"));
    column->addWidget(message);
    column->addSpacing(20);
    auto *animation = new LottieView(QStringLiteral(":/assets/lotties/medical_animation.json"), empty);
    animation->setFixedSize(200, 200);
    column->addWidget(animation, 0, Qt::AlignCenter);
    auto *hint = new QLabel(ConsultationHistoryList::emptyHint, empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("font-size: 12px; color: #78909C;"));
    column->addWidget(hint);
    column->addStretch(1);
}

} // namespace

ConsultationHistoryList::ConsultationHistoryList(int patientId, OpenConsultation onOpenConsultation,
                                                 HistorySearchResults searchResults, QWidget *parent)
    : QWidget(parent)
    , m_patientId(patientId)
    , m_onOpen(std::move(onOpenConsultation))
    , m_results(std::move(searchResults))
{
    setObjectName(QStringLiteral("consultationHistoryList"));
    // Once loaded, the empty history or the rows; until then their skeleton,
    // and a failure in their place.
    auto *loaded = new QWidget;
    m_stack = new QStackedLayout(loaded);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_remote = new RemoteView(loaded,
                              {QStringLiteral("Chargement de l'historique…"),
                               QStringLiteral("L'historique n'a pas pu être chargé")},
                              this);
    m_skeleton = new HistorySkeleton(m_remote);
    m_remote->setPendingView(m_skeleton);
    m_error = m_remote->errorView();
    m_error->setObjectName(QStringLiteral("historyError"));
    // One retry button serves two failures: a failed search has left its own retry in
    // m_retrySearch, and without one the history loads again from page 1.
    connect(m_remote, &RemoteView::retryRequested, this, [this] {
        if (m_retrySearch)
            m_retrySearch();
        else
            (void)reload();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_remote);
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_stack->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("historyScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas is sized by hand in layOut. Its height covers rows that have no widget yet, so
    // the scroll bar spans all loaded rows; letting the scroll area resize the canvas would lose
    // that.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("historyCanvas"));
    m_canvas->setAttribute(Qt::WA_StyledBackground);
    m_canvas->setStyleSheet(QStringLiteral("#historyCanvas { background: transparent; }"));
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
    m_stack->addWidget(m_scroll);

    // A child of the canvas and not in a layout: it scrolls with the rows, and layOut puts it
    // below the last one.
    m_footer = new QWidget(m_canvas);
    m_footer->setObjectName(QStringLiteral("historyFooter"));
    auto *footerRow = new QHBoxLayout(m_footer);
    footerRow->addStretch(1);
    m_footerBusy = new BusyIndicator(22, QColor(0x10, 0x7A, 0xCA), m_footer);
    footerRow->addWidget(m_footerBusy);
    m_footerText = new QLabel(m_footer);
    m_footerText->setTextFormat(Qt::PlainText);
    m_footerText->setStyleSheet(QStringLiteral("color: #C62828; font-size: 12px;"));
    footerRow->addWidget(m_footerText);
    m_footerRetry = new QPushButton(QStringLiteral("Réessayer"), m_footer);
    m_footerRetry->setObjectName(QStringLiteral("historyMoreRetry"));
    m_footerRetry->setCursor(Qt::PointingHandCursor);
    connect(m_footerRetry, &QPushButton::clicked, this, [this] {
        m_moreError.clear();
        (void)loadMore();
    });
    footerRow->addWidget(m_footerRetry);
    footerRow->addStretch(1);
    m_footer->hide();

    m_openTimer.setSingleShot(true);
    // A second tap within 90 ms restarts the timer and replaces the id: taps at 0 and 60 ms give
    // one opening at 150 ms, for the last row tapped.
    m_openTimer.setInterval(90);
    connect(&m_openTimer, &QTimer::timeout, this, [this] {
        if (!m_opening)
            (void)runOpening(m_pendingOpen);
    });

    (void)reload();
}

ConsultationHistoryList::~ConsultationHistoryList() = default;

bool ConsultationHistoryList::wideWindow() const
{
    return window() && window()->width() > history::wideWidth;
}

void ConsultationHistoryList::setView(View view)
{
    m_view = view;
    switch (view) {
    case View::loading: m_remote->showLoading(); break;
    // The failure text comes from m_error, so callers set its title and message before they ask
    // for this view.
    case View::error: m_remote->showFailed(m_error->message()); break;
    case View::empty:
        if (!m_empty->layout())
            fillEmptyState(m_empty);
        m_stack->setCurrentWidget(m_empty);
        m_remote->showLoaded();
        break;
    case View::list:
        m_stack->setCurrentWidget(m_scroll);
        m_remote->showLoaded();
        break;
    }
}

void ConsultationHistoryList::setSearchResults(HistorySearchResults searchResults)
{
    // Results are compared by pointer, so two nulls (no search before, none now) leave the loaded
    // pages and the scroll position alone. After a search that started or failed, the view no
    // longer shows m_results, so the reload must run even when the pointer is the same.
    if (m_loadedOnce && !m_searchUnsettled && searchResults == m_results)
        return;
    m_results = std::move(searchResults);
    (void)reload();
}

void ConsultationHistoryList::showSearchPending()
{
    m_searchUnsettled = true;
    m_retrySearch = {};
    // A page of the history still on its way no longer counts.
    ++m_generation;
    clearRows();
    m_groups.clear();
    m_hasNextPage = false;
    m_loadingMore = false;
    setView(View::loading);
}

void ConsultationHistoryList::showSearchFailed(const QString &message, std::function<void()> retry)
{
    m_searchUnsettled = true;
    m_retrySearch = std::move(retry);
    ++m_generation;
    clearRows();
    m_groups.clear();
    m_hasNextPage = false;
    m_loadingMore = false;
    m_error->setTitle(QStringLiteral("La recherche n'a pas abouti"));
    m_error->setMessage(QStringLiteral("Erreur\u00a0: ")
                        + (message.trimmed().isEmpty() ? QStringLiteral("la recherche n'a pas abouti.") : message));
    setView(View::error);
}

// Starts over from page 1, or from the search results. Everything up to the co_await runs at once
// inside the call, so the old rows are gone and the skeleton is up before the caller goes on.
QCoro::Task<> ConsultationHistoryList::reload()
{
    m_loadedOnce = true;
    m_searchUnsettled = false;
    m_retrySearch = {};
    // This number marks the load. If a second reload starts while the first waits, say 4 then 5,
    // the answer to 4 finds 5 in m_generation and is dropped, whichever arrives first.
    const quint64 generation = ++m_generation;
    clearRows();
    m_groups.clear();
    m_hasNextPage = false;
    m_loadingMore = false;
    m_moreError.clear();
    m_page = 0;
    if (m_results) {
        // Results of a search: one page made on the spot.
        m_groups = *m_results;
        m_page = 1;
        showGroups();
        co_return;
    }
    setView(View::loading);
    QPointer<ConsultationHistoryList> self(this);
    PagedApiResult<ConsultationHistoryGroup> page;
    try {
        QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> loading =
            serviceLocator().get<GetPatientConsultationsUseCase>().call(
                PatientConsultationsParams{m_patientId, historyPageSize, 1});
        page = co_await std::move(loading);
    } catch (const std::exception &error) {
        page = PagedApiResult<ConsultationHistoryGroup>::fromError(QString::fromUtf8(error.what()));
    }
    if (!self || generation != m_generation)
        co_return;
    if (!page.succeeded) {
        // A failed load never passes for an empty history.
        m_error->setTitle(QStringLiteral("L'historique n'a pas pu être chargé"));
        QStringList messages = page.messages;
        messages.removeAll(QString());
        m_error->setMessage(QStringLiteral("Erreur\u00a0: ")
                            + (messages.isEmpty() ? QStringLiteral("le serveur a refusé la demande.")
                                                  : messages.join(QLatin1Char('\n'))));
        setView(View::error);
        co_return;
    }
    m_groups = page.data;
    m_page = 1;
    m_hasNextPage = page.hasNextPage;
    showGroups();
}

QCoro::Task<> ConsultationHistoryList::loadMore()
{
    // Nothing to do when a page is on its way, when the last page has come, or when search results
    // are shown, which have no further pages. The first test matters because placeRows can call
    // this at many scroll steps in a row.
    if (m_loadingMore || !m_hasNextPage || m_results)
        co_return;
    m_loadingMore = true;
    updateFooter();
    // Read and not raised: a further page belongs to the same list, while a reload during the wait
    // makes a new one.
    const quint64 generation = m_generation;
    const int next = m_page + 1;
    QPointer<ConsultationHistoryList> self(this);
    PagedApiResult<ConsultationHistoryGroup> page;
    try {
        QCoro::Task<PagedApiResult<ConsultationHistoryGroup>> loading =
            serviceLocator().get<GetPatientConsultationsUseCase>().call(
                PatientConsultationsParams{m_patientId, historyPageSize, next});
        page = co_await std::move(loading);
    } catch (const std::exception &error) {
        page = PagedApiResult<ConsultationHistoryGroup>::fromError(QString::fromUtf8(error.what()));
    }
    // m_loadingMore is left as it is here: the reload or search that raised the number has already
    // reset it, and a newer loadMore may have set it again.
    if (!self || generation != m_generation)
        co_return;
    m_loadingMore = false;
    if (!page.succeeded) {
        QStringList messages = page.messages;
        messages.removeAll(QString());
        // m_page does not move, so a retry asks for the same page. The text also stops placeRows
        // from calling loadMore again at the next scroll step.
        m_moreError = QStringLiteral("Erreur\u00a0: ")
            + (messages.isEmpty() ? QStringLiteral("la suite de l'historique n'a pas pu être chargée.")
                                  : messages.join(QLatin1Char('\n')));
        updateFooter();
        co_return;
    }
    m_page = next;
    m_hasNextPage = page.hasNextPage;
    appendHistoryPage(m_groups, page.data);
    // Laying out also places the rows, and that calls loadMore again if the new page still does
    // not fill the view.
    layOut();
}

void ConsultationHistoryList::showGroups()
{
    if (m_groups.isEmpty()) {
        setView(View::empty);
        return;
    }
    // Comes before layOut, because placeRows returns at once in another view.
    setView(View::list);
    m_scroll->verticalScrollBar()->setValue(0);
    layOut();
}

void ConsultationHistoryList::clearRows()
{
    for (Entry &entry : m_entries)
        delete entry.widget.data();
    m_entries.clear();
}

void ConsultationHistoryList::layOut()
{
    // Entries keep their widgets where the groups before them did not change
    // (a page appended below); a merged group only grows at its end.
    QList<Entry> previous = std::move(m_entries);
    m_entries.clear();
    int y = 8;
    // reuse moves on just at a match. Say the old entries are (0,-1) and (0,0), and group 0 now
    // has two items: the label and item 0 take their widgets over, while (0,1) finds no match and
    // has no widget until placeRows needs it.
    qsizetype reuse = 0;
    for (int g = 0; g < m_groups.size(); ++g) {
        // Item -1 is the group's label, which comes before consultations 0, 1 and so on.
        for (int i = -1; i < int(m_groups[g].consultations.size()); ++i) {
            Entry entry;
            entry.group = g;
            entry.item = i;
            entry.y = y;
            entry.height = i < 0 ? ConsultationHistoryRow::labelHeight
                                 : ConsultationHistoryRow::heightOf(m_groups[g].consultations[i]);
            if (reuse < previous.size() && previous[reuse].group == g && previous[reuse].item == i) {
                entry.widget = previous[reuse].widget;
                ++reuse;
            }
            y += entry.height + (i < 0 ? 0 : ConsultationHistoryRow::spacing);
            m_entries.append(entry);
        }
    }
    // Old entries that found no match may still have widgets on the canvas; they would stay
    // visible there with nothing to move them.
    for (qsizetype k = reuse; k < previous.size(); ++k)
        delete previous[k].widget.data();
    m_footer->setGeometry(0, y, m_scroll->viewport()->width(), footerHeight);
    m_canvas->resize(m_scroll->viewport()->width(), y + footerHeight);
    updateFooter();
    placeRows();
}

void ConsultationHistoryList::updateFooter()
{
    const bool show = m_hasNextPage || !m_moreError.isEmpty();
    m_footer->setVisible(show);
    m_footerBusy->setVisible(m_moreError.isEmpty());
    m_footerText->setVisible(!m_moreError.isEmpty());
    m_footerText->setText(m_moreError);
    m_footerRetry->setVisible(!m_moreError.isEmpty());
}

QWidget *ConsultationHistoryList::buildEntry(const Entry &entry)
{
    const ConsultationHistoryGroup &group = m_groups[entry.group];
    if (entry.item < 0) {
        auto *label = new QLabel(group.timeAgo.time, m_canvas);
        label->setObjectName(QStringLiteral("historyGroupLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #37474F; padding: 0 4px 8px 4px;"));
        return label;
    }
    const int id = group.consultations[entry.item].id;
    QPointer<ConsultationHistoryList> self(this);
    return new ConsultationHistoryRow(group.consultations[entry.item], m_wideRows,
                                      [self, id] {
                                          if (self)
                                              self->requestOpen(id);
                                      },
                                      m_canvas);
}

void ConsultationHistoryList::placeRows()
{
    if (m_view != View::list)
        return;
    const int width = m_scroll->viewport()->width();
    // At least 200, so that a viewport with little or no height yet still gets some rows.
    const int viewHeight = std::max(m_scroll->viewport()->height(), 200);
    const int top = m_scroll->verticalScrollBar()->value();
    // Rows a screen above and below are ready before they scroll in; rows far
    // away are let go.
    const int buildFrom = top - viewHeight;
    // With a height of 600 and a scroll position of 1000, rows are built from 400 to 2200 and kept
    // from -1400 to 4000. The gap between the two ranges keeps small scrolls back and forth from
    // deleting and rebuilding rows.
    const int buildTo = top + 2 * viewHeight;
    const int keepFrom = top - 4 * viewHeight;
    const int keepTo = top + 5 * viewHeight;
    const bool wide = wideWindow();
    if (wide != m_wideRows) {
        m_wideRows = wide;
        // Deleting clears the entry's pointer, so the loop below builds the nearby rows again in
        // the other form. Positions stay, since the heights do not depend on the width.
        for (Entry &entry : m_entries)
            delete entry.widget.data();
    }
    for (Entry &entry : m_entries) {
        const int bottom = entry.y + entry.height;
        if (entry.widget && (bottom < keepFrom || entry.y > keepTo)) {
            delete entry.widget.data();
            continue;
        }
        if (!entry.widget && bottom >= buildFrom && entry.y <= buildTo) {
            entry.widget = buildEntry(entry);
            entry.widget->show();
        }
        if (entry.widget)
            entry.widget->setGeometry(sideMargin, entry.y, width - 2 * sideMargin, entry.height);
    }
    // Asks for the next page before the end of the rows comes into view: with rows ending at 2000
    // and a height of 600, from position 800 on, when the bottom edge shows 1400.
    if (m_hasNextPage && !m_loadingMore && m_moreError.isEmpty() && top + 2 * viewHeight >= m_canvas->height() - footerHeight)
        (void)loadMore();
}

void ConsultationHistoryList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

bool ConsultationHistoryList::eventFilter(QObject *watched, QEvent *event)
{
    // A new width leaves each entry's y and height as they are, so rows are placed again but not
    // laid out again. The other views need nothing here: layOut reads the width when the list is
    // next shown.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_view == View::list) {
        const int width = m_scroll->viewport()->width();
        m_canvas->resize(width, m_canvas->height());
        m_footer->resize(width, footerHeight);
        placeRows();
    }
    return QWidget::eventFilter(watched, event);
}

QList<QWidget *> ConsultationHistoryList::builtRows() const
{
    QList<QWidget *> rows;
    for (const Entry &entry : m_entries)
        if (entry.widget)
            rows.append(entry.widget);
    return rows;
}

QWidget *ConsultationHistoryList::consultationRow(int consultationId) const
{
    // Gives null for a consultation whose row is not built at the moment, though it may be in
    // m_groups. Labels are passed over by their item of -1.
    for (const Entry &entry : m_entries)
        if (entry.item >= 0 && entry.widget && m_groups[entry.group].consultations[entry.item].id == consultationId)
            return entry.widget;
    return nullptr;
}

void ConsultationHistoryList::requestOpen(int consultationId)
{
    if (m_opening)
        return;
    m_pendingOpen = consultationId;
    m_openTimer.start();
}

QCoro::Task<> ConsultationHistoryList::runOpening(int consultationId)
{
    if (!m_onOpen)
        co_return;
    QPointer<ConsultationHistoryList> self(this);
    m_opening = true;
    try {
        QCoro::Task<> opening = m_onOpen(consultationId);
        co_await std::move(opening);
    } catch (...) {
        // The opener reports its own failures; nothing awaits this tap.
    }
    // The opening may have taken this list away, so the flag is touched just when the list still
    // exists. This is reached after a failure too; otherwise the rows would no longer react to
    // taps.
    if (self)
        m_opening = false;
}
