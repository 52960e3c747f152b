/*
 * Searches patients as the user types and shows the answers in a view laid over the window: under
 * the bar when there is room for it, or with an input of its own when only the icon button is
 * shown. Typed text goes through textChanged() to requestSuggestions(), which shows a waiting row
 * and starts runQuery(); its answer ends in showHits() or a failure row, and choose() acts on the
 * row picked. Rows point into m_hits by index, so the two are replaced together. m_generation is
 * raised by each request and each choice, which voids answers still on their way.
 */
#include "frame/shell/PatientQuickSearch.h"

#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int keyRole = Qt::UserRole;
constexpr int subtitleRole = Qt::UserRole + 1;
constexpr int createRole = Qt::UserRole + 2;
constexpr int hitRole = Qt::UserRole + 3;
// A row that stands for no hit: the search on its way, or its failure.
constexpr int stateRole = Qt::UserRole + 4;
// hit must stay first: showHits() sets no state on its rows, and a missing value reads as 0.
enum class RowState { hit, searching, failed };

// Two lines per patient: the name, and the birth date in grey beneath.
class HitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // placeView() adds up these heights to size the view, so they must leave room for the
        // lines paint() draws.
        return {200, index.data(subtitleRole).toString().isEmpty() ? 48 : 56};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(6, 2, -6, -2);
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xF0, 0xF6, 0xFC));
            painter->drawRoundedRect(r, 8, 8);
        }
        const auto state = RowState(index.data(stateRole).toInt());
        if (state == RowState::searching) {
            QFont font = option.font;
            font.setPixelSize(14);
            painter->setFont(font);
            painter->setPen(theme::textSecondary);
            painter->drawText(r.adjusted(16, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }
        const bool create = index.data(createRole).toBool() || state == RowState::failed;
        const QRect iconRect(r.left() + 10, r.center().y() - 16, 32, 32);
        painter->setPen(Qt::NoPen);
        painter->setBrush(create ? theme::primaryLight : QColor(0xEC, 0xEF, 0xF1));
        painter->drawEllipse(iconRect);
        painter->setPen(create ? theme::primary : theme::textSecondary);
        painter->setFont(theme::iconFont(20));
        const QChar glyph(state == RowState::failed ? theme::glyph::search
                          : create                  ? theme::glyph::add
                                                    : theme::glyph::person);
        painter->drawText(iconRect, Qt::AlignCenter, QString(glyph));
        QFont font = option.font;
        font.setPixelSize(14);
        font.setWeight(create ? QFont::DemiBold : QFont::Medium);
        painter->setFont(font);
        painter->setPen(create ? theme::primary : theme::textPrimary);
        const QString subtitle = index.data(subtitleRole).toString();
        const int textLeft = iconRect.right() + 12;
        if (subtitle.isEmpty()) {
            painter->drawText(QRect(textLeft, r.top(), r.right() - textLeft, r.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
        } else {
            painter->drawText(QRect(textLeft, r.top() + 8, r.right() - textLeft, 20), Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
            font.setPixelSize(12);
            font.setWeight(QFont::Normal);
            painter->setFont(font);
            painter->setPen(theme::textSecondary);
            // A long reason ends in an ellipsis rather than being cut mid-word.
            const QRect line(textLeft, r.top() + 28, r.right() - textLeft, 18);
            painter->drawText(line, Qt::AlignLeft, QFontMetrics(font).elidedText(subtitle, Qt::ElideRight, line.width()));
        }
        painter->restore();
    }
};

} // namespace

PatientQuickSearch::PatientQuickSearch(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientQuickSearch"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QLineEdit(this);
    m_bar->setObjectName(QStringLiteral("quickSearchBar"));
    m_bar->setPlaceholderText(MessageCatalogue::searchPatient());
    m_bar->addAction(theme::icon(theme::glyph::search, theme::textSecondary, 20), QLineEdit::LeadingPosition);
    m_bar->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #E0E0E0; border-radius: 21px; padding: 0 14px 0 6px; background: white;"
        " min-height: 40px; font-size: 14px; }"
        "QLineEdit:focus { border: 1px solid #107ACA; padding: 0 14px 0 6px; }"));
    m_iconButton = new QToolButton(this);
    m_iconButton->setObjectName(QStringLiteral("quickSearchButton"));
    m_iconButton->setIcon(theme::icon(theme::glyph::search, theme::textPrimary, 24));
    m_iconButton->setIconSize({24, 24});
    m_iconButton->setToolTip(MessageCatalogue::searchPatient());
    m_iconButton->setAutoRaise(true);
    m_iconButton->setCursor(Qt::PointingHandCursor);
    m_iconButton->setFixedSize(44, 44);
    layout->addWidget(m_bar);
    layout->addWidget(m_iconButton, 0, Qt::AlignCenter);
    m_iconButton->hide();
    // A search: what is typed finds patients as it is typed.
    unsavedtyping::declareApplied(this);

    connect(m_iconButton, &QToolButton::clicked, this, &PatientQuickSearch::openView);
    connect(m_bar, &QLineEdit::textEdited, this, &PatientQuickSearch::textChanged);
    m_bar->installEventFilter(this);
}

PatientQuickSearch::~PatientQuickSearch()
{
    // The view is a child of the window, so it would outlive this widget if it were not deleted
    // here.
    if (m_view)
        delete m_view.data();
}

void PatientQuickSearch::setNarrow(bool narrow)
{
    // isVisibleTo() gives the bar's own setting even while this widget is still hidden, where
    // isVisible() would say false.
    if (narrow == m_narrow && m_bar->isVisibleTo(this) == !narrow)
        return;
    m_narrow = narrow;
    m_bar->setVisible(!narrow);
    m_iconButton->setVisible(narrow);
    // A view is built for one mode, with its own input or without; the next openView() makes the
    // other kind. m_text is kept and fills a new narrow input.
    if (m_view) {
        delete m_view.data();
        m_results = nullptr;
        m_viewInput = nullptr;
    }
}

QLineEdit *PatientQuickSearch::input() const
{
    return m_narrow ? m_viewInput : m_bar;
}

bool PatientQuickSearch::isViewOpen() const
{
    return m_view && m_view->isVisible();
}

void PatientQuickSearch::openView()
{
    QWidget *window = this->window();
    if (!m_view) {
        // A child of the window rather than of this widget, which would clip it to the height of
        // the bar.
        auto *view = new QWidget(window);
        view->setObjectName(QStringLiteral("quickSearchView"));
        view->setAttribute(Qt::WA_StyledBackground);
        view->setStyleSheet(QStringLiteral("#quickSearchView { background: white; border-radius: 12px; }"
                                           "QListWidget { border: none; background: transparent; }"));
        auto *shadow = new QGraphicsDropShadowEffect(view);
        shadow->setBlurRadius(28);
        shadow->setOffset(0, 6);
        shadow->setColor(QColor(0, 0, 0, 60));
        view->setGraphicsEffect(shadow);
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(6);
        m_viewInput = nullptr;
        if (m_narrow) {
            m_viewInput = new QLineEdit(view);
            m_viewInput->setObjectName(QStringLiteral("quickSearchViewInput"));
            m_viewInput->setPlaceholderText(MessageCatalogue::searchPatient());
            m_viewInput->addAction(theme::icon(theme::glyph::search, theme::textSecondary, 20),
                                   QLineEdit::LeadingPosition);
            // setText() does not emit textEdited, so putting the text back starts no query.
            m_viewInput->setText(m_text);
            connect(m_viewInput, &QLineEdit::textEdited, this, &PatientQuickSearch::textChanged);
            m_viewInput->installEventFilter(this);
            layout->addWidget(m_viewInput);
        }
        m_results = new QListWidget(view);
        m_results->setObjectName(QStringLiteral("quickSearchResults"));
        m_results->setItemDelegate(new HitDelegate(m_results));
        m_results->setMouseTracking(true);
        // The list takes no focus, so a click on a row leaves the caret in the input; the arrow
        // keys reach it through eventFilter().
        m_results->setFocusPolicy(Qt::NoFocus);
        m_results->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(m_results, &QListWidget::itemClicked, this, &PatientQuickSearch::choose);
        layout->addWidget(m_results);
        m_view = view;
        // Watches presses anywhere in the application, to close the view on one outside it. Qt
        // keeps a filter once per object, so building a second view adds no second call.
        qApp->installEventFilter(this);
    }
    placeView();
    m_view->show();
    m_view->raise();
    if (m_viewInput)
        m_viewInput->setFocus();
    requestSuggestions();
}

void PatientQuickSearch::closeView()
{
    if (m_view)
        m_view->hide();
}

void PatientQuickSearch::placeView()
{
    if (!m_view)
        return;
    QWidget *window = this->window();
    // As tall as its rows (a row with a second line is taller), up to 360.
    int rowsHeight = 0;
    for (int i = 0; m_results && i < m_results->count(); ++i)
        rowsHeight += m_results->sizeHintForRow(i);
    // Rows of 56, 56 and 48 make 160, so the list gets 172 and the wide view 188. With no row the
    // list gets 68; seven rows of 56 reach the 360 limit and scroll.
    const int listHeight = qMin(qMax(rowsHeight, 56) + 12, 360);
    if (m_narrow) {
        const int inputHeight = 44;
        m_view->setGeometry(8, 6, window->width() - 16, inputHeight + listHeight + 22);
    } else {
        // The view is placed in window coordinates, 6 px under this widget, and is at least 320
        // wide even under a shorter bar.
        const QPoint origin = mapTo(window, QPoint(0, height() + 6));
        const int width = qMax(this->width(), 320);
        m_view->setGeometry(origin.x(), origin.y(), width, listHeight + 16);
    }
}

bool PatientQuickSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Once a view has been built, the bar is watched both directly and through the application.
    // Returning true at the application's turn keeps the key from the second pass, so one Down
    // moves one row.
    if (event->type() == QEvent::KeyPress && (watched == m_bar || watched == m_viewInput)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            closeView();
            return true;
        }
        // The caret stays in the field; Down and Up mark a suggestion, Enter opens the one marked.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && isViewOpen() && m_results && m_results->count() > 0
            && !isSearching()) {
            const int current = m_results->currentRow();
            const int last = m_results->count() - 1;
            // With three rows and none marked, Down goes to the first and Up to the last; at
            // either end the mark stays put instead of wrapping round.
            const int next = key == Qt::Key_Down ? (current < 0 ? 0 : qMin(current + 1, last))
                                                 : (current < 0 ? last : qMax(current - 1, 0));
            m_results->setCurrentRow(next);
            m_results->scrollToItem(m_results->item(next));
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isViewOpen() && m_results) {
            // Enter acts on a marked row only, and is consumed while the view is open even when it
            // opens nothing.
            if (QListWidgetItem *marked = m_results->currentItem(); marked && marked->isSelected())
                choose(marked);
            return true;
        }
    }
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress && !isViewOpen()) {
        // Tapping the bar opens the search view.
        openView();
    }
    if (event->type() == QEvent::MouseButtonPress && isViewOpen() && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // The bar and the button count as inside: the press that has just opened the view above
        // must not close it again. Presses in another window, such as a dialog, leave it open.
        const bool inside = widget == m_view || m_view->isAncestorOf(widget) || widget == m_bar
                            || widget == m_iconButton;
        if (!inside && widget->window() == window())
            closeView();
    }
    return QWidget::eventFilter(watched, event);
}

void PatientQuickSearch::textChanged(const QString &text)
{
    // choose() holds this flag while it empties the inputs; a change reported then must not reopen
    // the view.
    if (m_clearing)
        return;
    m_text = text;
    if (!isViewOpen()) {
        openView(); // asks for the suggestions of the text
        return;
    }
    requestSuggestions();
}

void PatientQuickSearch::requestSuggestions()
{
    // If "a" asks as number 7 and "ab" as number 8, an answer to 7 arriving late no longer matches
    // and is dropped.
    const quint64 generation = ++m_generation;
    // The former text's patients never stand for this one: Enter while the
    // answer is on its way opens nothing.
    showRowState(int(RowState::searching), SuggestionList::searchingText, QString());
    runQuery(m_text, generation);
}

// Not awaited by its caller: it runs on after requestSuggestions() has returned, so the text is
// taken by value.
QCoro::Task<> PatientQuickSearch::runQuery(QString text, quint64 generation)
{
    QPointer<PatientQuickSearch> self(this);
    QuickSearchAnswer answer;
    // Copied: the search outlives a registry cleared meanwhile.
    const QuickSearchRegistry::Search search = QuickSearchRegistry::search();
    if (search) {
        try {
            answer = co_await search(text);
        } catch (...) {
            // A search that throws is shown as a failure without a reason, so the user gets the
            // row to retry instead of waiting for ever.
            answer = QuickSearchAnswer{{}, true, QString()};
        }
    }
    // The widget may have gone during the wait: self is tested before anything of it is read, and
    // the code below goes through self.
    if (!self || generation != self->m_generation)
        co_return; // an answer to an older text
    if (answer.failed) {
        const QString reason = answer.reason.trimmed();
        self->showRowState(int(RowState::failed), SuggestionList::searchFailedText,
                           reason.isEmpty() ? SuggestionList::retryText
                                            : SuggestionList::retryText + QStringLiteral(" · ") + reason);
        co_return;
    }
    self->showHits(answer.hits);
}

void PatientQuickSearch::showRowState(int state, const QString &title, const QString &subtitle)
{
    m_hits.clear();
    if (!m_results)
        return;
    m_results->clear();
    auto *item = new QListWidgetItem(title, m_results);
    item->setData(stateRole, state);
    // No hit stands behind this row; the -1 makes choose() stop at its range check.
    item->setData(hitRole, -1);
    item->setData(subtitleRole, subtitle);
    // Only the failure is chosen (it asks again); the search on its way is not a row to pick.
    item->setFlags(RowState(state) == RowState::failed ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    placeView();
}

bool PatientQuickSearch::isSearching() const
{
    // Read from the row itself, so no flag can disagree with what is shown. The count is tested
    // first because item(0) is null in an empty list.
    return m_results && m_results->count() == 1
           && RowState(m_results->item(0)->data(stateRole).toInt()) == RowState::searching;
}

bool PatientQuickSearch::hasFailed() const
{
    return m_results && m_results->count() == 1
           && RowState(m_results->item(0)->data(stateRole).toInt()) == RowState::failed;
}

void PatientQuickSearch::showHits(const QList<QuickSearchHit> &hits)
{
    // setNarrow() may have deleted the list while the search was on its way.
    if (!m_results)
        return;
    m_results->clear();
    m_hits = hits;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        auto *item = new QListWidgetItem(hits[i].title, m_results);
        // The index leads choose() back to m_hits, which holds the function that opens the hit.
        item->setData(hitRole, int(i));
        item->setData(keyRole, hits[i].key);
        item->setData(subtitleRole, hits[i].subtitle);
        item->setData(createRole, hits[i].isAction);
    }
    placeView();
}

void PatientQuickSearch::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    // Tested before the index, because the failure row carries -1 and would be turned away below.
    if (RowState(item->data(stateRole).toInt()) == RowState::failed) {
        requestSuggestions();
        return;
    }
    const int index = item->data(hitRole).toInt();
    if (index < 0 || index >= m_hits.size())
        return;
    // A copy, since m_hits is emptied before it is called.
    const std::function<void(QWidget *)> open = m_hits[index].open;
    closeView();
    m_clearing = true;
    m_text.clear();
    m_bar->clear();
    if (m_viewInput)
        m_viewInput->clear();
    m_clearing = false;
    ++m_generation; // whatever is still on its way belongs to the old text
    m_hits.clear();
    // Rows of a chosen text never stand for the next one, even when the
    // choice is refused (a record left with typing, the user staying).
    if (m_results)
        m_results->clear();
    // Comes last, once the search is closed and empty, because opening a hit may replace the page
    // and this widget with it.
    if (open)
        open(this);
}
