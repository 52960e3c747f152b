/*
 * Shows tracking values as editable rows on top of a shared state, which holds the data. The
 * constructor connects refresh() to the state, has it load the values handed in and draws once;
 * from then on each change the state signals is drawn by refresh(). A row is tied to its value by
 * a key, not by position, so it survives changes of the list with its focus. Typing writes into
 * the state, leaving a field has the body-mass index renewed, and the menu, the add dialog and the
 * bins call the state's coroutines. Separate remote views report on the proposals, the biological
 * data and the index.
 */
#include "patients/tracking/TrackingDataCard.h"

#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/RecordIcons.h"
#include "patients/tracking/TrackingChartView.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/tracking/TrackingValueField.h"
#include "patients/tracking/TrackingValuesState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TrackingValuesState &trackingState()
{
    return RootStates::get<TrackingValuesState>();
}

constexpr char16_t moreVertical = 0xE5D4;

// Gives the card's buttons one look. The object name and the click are left to the caller.
QToolButton *cardIconButton(char16_t glyph, const QString &tip, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(recordicons::icon(glyph, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

} // namespace

TrackingDataCard::TrackingDataCard(int patientId, const TrackingDataValues &values, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackingDataCard"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#trackingDataCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 16);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Données de suivis"), this);
    title->setObjectName(QStringLiteral("trackingCardTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: rgba(0,0,0,222); border: none;"));
    header->addWidget(title, 1);
    m_menuButton = cardIconButton(moreVertical, QStringLiteral("Ajouter un ensemble de données"), theme::textSecondary, this);
    m_menuButton->setObjectName(QStringLiteral("trackingMenuButton"));
    // A press opens the menu directly; the button has no action of its own.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_menuButton);
    QAction *biological = menu->addAction(QStringLiteral("Données biologiques"));
    biological->setObjectName(QStringLiteral("biologicalAction"));
    connect(biological, &QAction::triggered, this, &TrackingDataCard::addBiological);
    // Kept because refresh() disables this entry while the biological data are loading.
    m_biologicalAction = biological;
    QAction *biomechanical = menu->addAction(QStringLiteral("Données biométriques"));
    biomechanical->setObjectName(QStringLiteral("biomechanicalAction"));
    m_menuButton->setMenu(menu);
    header->addWidget(m_menuButton);
    m_addButton = cardIconButton(recordicons::add, QStringLiteral("Ajouter une donnée de suivi"), theme::primary, this);
    m_addButton->setObjectName(QStringLiteral("addTrackingButton"));
    connect(m_addButton, &QToolButton::clicked, this, &TrackingDataCard::openAddDialog);
    header->addWidget(m_addButton);
    layout->addLayout(header);

    // The empty text and the rows share this widget, which the remote view shows or replaces as a
    // whole; makeRow() gives it to new rows as their parent.
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_empty = new QLabel(QStringLiteral("Aucune donnée de suivi pour cette consultation."), content);
    m_empty->setObjectName(QStringLiteral("trackingEmpty"));
    m_empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 13px; border: none;"));
    column->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(20);
    column->addLayout(m_rows);
    m_view = new RemoteView(content, {QStringLiteral("Chargement des données de suivi…"),
                                      QStringLiteral("Les données de suivi n'ont pas pu être chargées")},
                            this);
    m_view->setObjectName(QStringLiteral("trackingValuesView"));
    // The handler captures nothing, as the work is the state's; the card is named as context only
    // so that the connection ends with it.
    connect(m_view, &RemoteView::retryRequested, this, [] { (void)trackingState().retryProposals(); });
    layout->addWidget(m_view);
    // What the menu and the index add: said while on its way, and when it
    // failed, under the rows, which stay as they were.
    m_biologicalView = new RemoteView(nullptr, {QStringLiteral("Chargement des données biologiques…"),
                                                QStringLiteral("Les données biologiques n'ont pas pu être chargées")},
                                      this);
    m_biologicalView->setObjectName(QStringLiteral("biologicalView"));
    // What was fetched appears as rows, so once it is loaded this view has nothing left to say.
    m_biologicalView->setHiddenWhenLoaded(true);
    connect(m_biologicalView, &RemoteView::retryRequested, this, [] { (void)trackingState().addBiologicalDefinitions(); });
    layout->addWidget(m_biologicalView);
    m_bmiView = new RemoteView(nullptr, {QStringLiteral("Recherche de l'indice de masse corporelle…"),
                                         QStringLiteral("L'indice de masse corporelle n'a pas pu être ajouté")},
                               this);
    m_bmiView->setObjectName(QStringLiteral("bmiView"));
    m_bmiView->setHiddenWhenLoaded(true);
    connect(m_bmiView, &RemoteView::retryRequested, this, [] { (void)trackingState().addMissingBmi(); });
    layout->addWidget(m_bmiView);

    // Connected before load(), which runs at once up to its first wait, so a change signalled on
    // the way is not missed. refresh() touches the rows' layout, the menu entry and the three
    // remote views, so all of them must exist by now.
    connect(&trackingState(), &StateHolder::changed, this, &TrackingDataCard::refresh);
    (void)trackingState().load(values, patientId);
    // Draws the first time even if load() has signalled nothing yet.
    refresh();
}

// Goes through m_order, which holds the order on screen, and uses m_shown only to look each key
// up.
QList<QWidget *> TrackingDataCard::rows() const
{
    QList<QWidget *> out;
    for (quint64 key : m_order)
        out.append(m_shown.value(key).widget);
    return out;
}

TrackingValueField *TrackingDataCard::fieldOf(QWidget *row) const
{
    return row ? row->findChild<TrackingValueField *>() : nullptr;
}

QToolButton *TrackingDataCard::deleteButtonOf(QWidget *row) const
{
    return row ? row->findChild<QToolButton *>(QStringLiteral("deleteTrackingButton")) : nullptr;
}

// Builds the widgets of one value without placing them: refresh() puts the row in the layout. The
// value needs its row key and its trackingData. Its key is copied, and the reference is not kept,
// since the state's list can change while the row lives.
TrackingDataCard::Row TrackingDataCard::makeRow(const TrackingDataValue &value)
{
    Row row;
    const quint64 key = value.rowKey;
    row.widget = new QWidget(m_view->content());
    row.widget->setObjectName(QStringLiteral("trackingCardRow"));
    row.widget->setProperty("rowKey", key);
    auto *line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const QString description = value.trackingData->description;
    // The body-mass index follows from the weight and the height; it is only
    // shown, with a decimal comma, while its value keeps the back-end's point.
    const bool bmi = description == QStringLiteral("IMC");
    row.field = new TrackingValueField(
        bmi,
        [key](const QString &text) {
            // The value is looked up at each edit rather than held by pointer, which a change of
            // the list could leave dangling. If the key is no longer there, the text is dropped.
            if (TrackingDataValue *v = trackingState().row(key))
                v->value = text;
        },
        bmi ? formatDecimalText(value.value) : value.value, description, row.widget);
    // The editor is the widget that gets the focus, so the filter is put on it and not on the
    // field around it.
    row.field->editor()->installEventFilter(this);
    // This property is the mark by which eventFilter() knows a row's editor.
    row.field->editor()->setProperty("rowKey", key);
    line->addWidget(row.field, 1);
    row.unit = new QLabel(value.trackingData->unitLabel(), row.widget);
    row.unit->setObjectName(QStringLiteral("trackingUnit"));
    row.unit->setMinimumWidth(48);
    row.unit->setStyleSheet(QStringLiteral("color: #616161; font-size: 13px; border: none;"));
    line->addWidget(row.unit);
    line->addWidget(new TrackingChartButton(trackingState().patientId, value.trackingDataId, 18, row.widget));
    row.remove = cardIconButton(recordicons::removeOutline, QStringLiteral("Supprimer"), theme::error, row.widget);
    row.remove->setObjectName(QStringLiteral("deleteTrackingButton"));
    // The bin carries the key, so it still means the same value after rows above it have come or
    // gone.
    connect(row.remove, &QToolButton::clicked, this, [this, key] { (void)askToDelete(key); });
    line->addWidget(row.remove);
    return row;
}

// Brings the rows in line with the state in three steps: remove those whose key is gone, create or
// update the others, then lay them out again if the order changed. With rows 1, 2, 3 and the list
// 1, 3, row 2 goes while 1 and 3 keep their widgets.
void TrackingDataCard::refresh()
{
    TrackingValuesState &state = trackingState();
    // A list handed in by the consultation may not have its row keys yet.
    state.keyRows();
    QList<quint64> order;
    for (const TrackingDataValue &v : state.values)
        order.append(v.rowKey);
    // Rows gone from the list go; the others stay, with their focus.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (!order.contains(it.key())) {
            // The deletion waits for the event loop, since this may run in a signal sent from the
            // row itself. Until then the widget would stay visible, so it is hidden first.
            it->widget->hide();
            it->widget->deleteLater();
            // erase() returns the next entry; stepping the erased iterator forward would be
            // invalid.
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (const TrackingDataValue &v : state.values) {
        auto it = m_shown.find(v.rowKey);
        if (it == m_shown.end()) {
            it = m_shown.insert(v.rowKey, makeRow(v));
        } else {
            // The index is formatted here just as in makeRow(); the two must agree, or its text
            // would change form at the first refresh.
            it->field->setInitialValue(v.trackingData->description == QStringLiteral("IMC") ? formatDecimalText(v.value)
                                                                                             : v.value);
            it->unit->setText(v.trackingData->unitLabel());
        }
    }
    // Adding a widget puts it at the end, so to get from 1, 2 to 1, 3, 2 all rows are taken out
    // and added again in order. removeWidget() leaves a widget alive with its parent, and does
    // nothing for a new one not yet laid out.
    if (order != m_order) {
        for (quint64 key : std::as_const(order))
            m_rows->removeWidget(m_shown[key].widget);
        for (quint64 key : std::as_const(order))
            m_rows->addWidget(m_shown[key].widget);
        m_order = order;
    }
    m_empty->setVisible(order.isEmpty());
    // The rows typed meanwhile are shown whatever became of the proposals.
    if (!order.isEmpty() || state.proposals == RemoteState::loaded)
        m_view->showLoaded();
    else if (state.proposals == RemoteState::loading)
        m_view->showLoading();
    else
        m_view->showFailed(state.proposalsFailure);
    // These two follow their own requests, so one can fail or load while the rows above stay
    // usable.
    m_biologicalView->showState(state.biological, state.biologicalFailure);
    m_bmiView->showState(state.bmiLookup, state.bmiFailure);
    // Keeps the menu from asking again while a request is under way.
    m_biologicalAction->setEnabled(state.biological != RemoteState::loading);
}

// Leaving a row's editor has the index renewed, once per visit and not at each key typed. The
// event is passed on and not swallowed, because the editor needs its own FocusOut to end the
// editing properly.
bool TrackingDataCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched->property("rowKey").isValid())
        trackingState().refreshBmi();
    return QWidget::eventFilter(watched, event);
}

void TrackingDataCard::addBiological()
{
    (void)trackingState().addBiologicalDefinitions();
}

// The dialog's answer can come after the card is gone. The pointer is captured by value for that
// case: the value then still goes to the state, but without a card to show an error on.
void TrackingDataCard::openAddDialog()
{
    QPointer<TrackingDataCard> self(this);
    TrackingValueDialog::open(
        [self](TrackingDataDefinitionPtr definition, QString text) {
            if (self)
                (void)self->addFromDialog(std::move(definition), std::move(text));
            else
                (void)trackingState().addValue(std::move(definition), std::move(text));
        },
        this);
}

// The arguments are taken by value, so they live as long as the coroutine and don't depend on the
// dialog that gave them.
QCoro::Task<> TrackingDataCard::addFromDialog(TrackingDataDefinitionPtr definition, QString text)
{
    QPointer<TrackingDataCard> self(this);
    QCoro::Task<ApiResult<bool>> adding = trackingState().addValue(std::move(definition), std::move(text));
    const ApiResult<bool> result = co_await std::move(adding);
    // Only a failure needs words here: an added value shows up as a row when the state notifies.
    if (self && !result.succeeded)
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'ajout de la donnée de suivi"),
                  result.joinedMessages());
}

// Nothing is removed from the card here. The state deletes the value, and refresh() drops the row
// once its key has left the list, so after a failure that leaves the list unchanged the row is
// still there.
QCoro::Task<> TrackingDataCard::askToDelete(quint64 rowKey)
{
    QPointer<TrackingDataCard> self(this);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Données de suivis");
    texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer cette donnée de suivi\u00a0?");
    // Starts as a refusal, so a confirmation that ends in an exception deletes nothing, just like
    // a cancelled one.
    bool confirmed = false;
    try {
        confirmed = co_await askConfirmation(this, texts);
    } catch (...) {
    }
    if (!self || !confirmed)
        co_return;
    // The key still names the chosen value, even if the list changed while the confirmation was
    // open.
    QCoro::Task<ApiResult<bool>> deleting = trackingState().deleteValue(rowKey);
    const ApiResult<bool> result = co_await std::move(deleting);
    if (self && !result.succeeded)
        showToast(this, NotificationVelmorType::error,
                  QStringLiteral("Erreur lors de la suppression de la donnée de suivi"), result.joinedMessages());
}
