/*
 * Fills the two folding sections that list the open patient's current treatments and tracking
 * values. Both work alike: each change of the shared PatientRecordState calls refresh(), which
 * first lets showRecordListState choose between waiting, failed and loaded, then compares a
 * snapshot of the displayed texts with the previous one and rebuilds the rows only if they differ.
 * A retry goes through reloadRecordList, which raises the section's flag around the load. Stopping
 * a treatment edits the shared state and notifies, so the row disappears through the same refresh.
 */
#include "patients/record/RecordSections.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/text/PlainText.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordIcons.h"
#include "patients/tracking/TrackingChartView.h"
#include "patients/treatments/StopTreatmentUseCase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Empties a rows layout. takeAt hands the item over to the caller, and a layout item does not own
// its widget, so both are deleted. The widgets go at once with their children, so pointers to row
// buttons or labels do not survive a rebuild.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QLabel *plainLabel(const QString &text, int pixelSize, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// A section's rows in a remote view laid in its content: on their way while
// the record opens, the failure and "Réessayer" when their list could not be read.
RemoteView *listView(QWidget *content, QVBoxLayout *&rows, RemoteViewTexts texts)
{
    auto *host = new QWidget;
    // Set through the reference, this becomes the section's m_rows, which refresh() later fills
    // and clears.
    rows = new QVBoxLayout(host);
    rows->setContentsMargins(12, 0, 4, 6);
    rows->setSpacing(8);
    auto *view = new RemoteView(host, std::move(texts), content);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(view);
    return view;
}

} // namespace

// The parameters are taken by value so that they live in the coroutine across the await.
// `retrying` points into the card, and `refresh` works on it, so both may be used after the await
// only once `card` is known to be alive.
QCoro::Task<> reloadRecordList(QPointer<QObject> card, bool *retrying, std::function<void()> refresh,
                               std::function<QCoro::Task<>()> load)
{
    *retrying = true;
    // Drawn before the load starts, so the card shows the waiting state at once instead of the old
    // failure.
    refresh();
    // Catching here lets the code below run after a failed load too; otherwise the flag would stay
    // raised and the card would keep waiting.
    try {
        co_await load();
    } catch (...) {
        // The list's own error says what went wrong.
    }
    // The QPointer reads null once the card is destroyed. This test has to come before the flag is
    // written, since the flag is part of the card.
    if (!card)
        co_return;
    *retrying = false;
    refresh();
}

bool showRecordListState(RemoteView *view, RecordList list, bool retrying)
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const std::optional<QString> error = state.listError(list);
    // A retry hides the list's earlier error, while an error outranks the general loading of the
    // record. With the record still loading and this list already failed, the failure shows at
    // once; during a retry of the same list, waiting shows instead.
    if (retrying || (state.isLoading() && !error)) {
        view->showLoading();
        return false;
    }
    if (error) {
        view->showFailed(*error);
        return false;
    }
    view->showLoaded();
    return true;
}

CurrentTreatmentsSection::CurrentTreatmentsSection(QWidget *parent)
    : ExpandableSection(QStringLiteral("TRAITEMENTS EN COURS"), false, parent)
{
    setObjectName(QStringLiteral("currentTreatmentsSection"));
    // listView sets both m_remote and m_rows, so it must run before the connections and the first
    // refresh().
    m_remote = listView(content(), m_rows,
                        {QStringLiteral("Chargement des traitements…"),
                         QStringLiteral("Les traitements en cours n'ont pas pu être chargés")});
    // The task is dropped on purpose: a QCoro task starts when called and runs on without its
    // handle.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)retry(); });
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &CurrentTreatmentsSection::refresh);
    // The record may already be loaded when the section is made, so it draws once without waiting
    // for a notification.
    refresh();
}

// Finds the buttons by object name among the current rows. The result is good only until the next
// rebuild, which deletes them.
QList<QWidget *> CurrentTreatmentsSection::stopButtons() const
{
    QList<QWidget *> buttons;
    for (QToolButton *b : content()->findChildren<QToolButton *>(QStringLiteral("stopTreatmentButton")))
        buttons << b;
    return buttons;
}

QCoro::Task<> CurrentTreatmentsSection::retry()
{
    co_await reloadRecordList(this, &m_retrying, [this] { refresh(); },
                              [] { return RootStates::get<PatientRecordState>().loadCurrentTreatments(); });
}

// Runs at every notification of the record and around a retry, so it has to be cheap when nothing
// shown here has changed.
void CurrentTreatmentsSection::refresh()
{
    if (!showRecordListState(m_remote, RecordList::currentTreatments, m_retrying)) {
        // Forgetting the build makes the next loaded state lay its rows again, even if the texts
        // are the same as before.
        m_built = false;
        return;
    }
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // The record notifies at every change of any of its parts: the rows are
    // made again only when what they show has changed.
    QStringList shown;
    // Three strings per treatment, in list order: two treatments give six, and a changed text, an
    // added line or another order all make the lists differ. A new field shown in the rows must be
    // added here too, or its changes will not appear.
    for (const CurrentTreatment &treatment : state.currentTreatments)
        shown << QString::number(treatment.id) << treatment.medicationName << treatment.posology;
    // m_built is needed for the empty list: at first both snapshots are empty and equal, and
    // without the flag the "Aucun traitement en cours" label would never be made.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = std::move(shown);
    clearLayout(m_rows);
    if (state.currentTreatments.isEmpty()) {
        QLabel *none = plainLabel(QStringLiteral("Aucun traitement en cours"), 12, content());
        none->setObjectName(QStringLiteral("noTreatmentLabel"));
        none->setStyleSheet(QStringLiteral("color: #616161;"));
        m_rows->addWidget(none);
        return;
    }
    for (const CurrentTreatment &treatment : state.currentTreatments) {
        auto *row = new QWidget(content());
        row->setObjectName(QStringLiteral("treatmentRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel *name = plainLabel(treatment.medicationName, 12, row, true);
        name->setWordWrap(true);
        texts->addWidget(name);
        QLabel *posology = plainLabel(treatment.posology, 12, row);
        QFont light = posology->font();
        light.setWeight(QFont::Light);
        posology->setFont(light);
        posology->setStyleSheet(QStringLiteral("color: #424242;"));
        // The tooltip takes the full posology, because the label below may show a shortened one.
        posology->setToolTip(plainToolTip(treatment.posology));
        // At most two lines, the rest cut with an ellipsis.
        const QFontMetrics metrics(light);
        // The text is measured in the light font the label uses. 2 * 170 = 340 pixels is the width
        // allowed for the two lines together, so a 500 pixel posology is cut to 340 and ends with
        // an ellipsis.
        const QString elided = metrics.elidedText(treatment.posology, Qt::ElideRight, 2 * 170);
        posology->setText(elided);
        posology->setWordWrap(true);
        // Word wrapping can still break the text into more lines than planned, so the height is
        // capped as well: with a line spacing of 15, at 32 pixels.
        posology->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
        texts->addWidget(posology);
        line->addLayout(texts, 1);
        auto *stop = new QToolButton(row);
        stop->setObjectName(QStringLiteral("stopTreatmentButton"));
        stop->setToolTip(QStringLiteral("Supprimer"));
        stop->setIcon(recordicons::icon(recordicons::removeOutline, QColor(0x75, 0x75, 0x75), 16));
        stop->setIconSize(QSize(16, 16));
        stop->setAutoRaise(true);
        stop->setCursor(Qt::PointingHandCursor);
        // The id is copied because `treatment` refers to a list element that may be gone by the
        // time of the click.
        const int id = treatment.id;
        connect(stop, &QToolButton::clicked, this, [this, id] { stopTreatment(id); });
        line->addWidget(stop, 0, Qt::AlignTop);
        m_rows->addWidget(row);
    }
}

// Asks for confirmation, sends the stop request, then removes the line from the shared state. The
// section and the state are each watched by a QPointer, since either may disappear during an
// await.
QCoro::Task<> CurrentTreatmentsSection::stopTreatment(int id)
{
    QPointer<CurrentTreatmentsSection> self(this);
    try {
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Traitement en cours");
        texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer ce traitement en cours\u00a0?");
        const bool confirmed = co_await askConfirmation(this, texts);
        // The section may have been destroyed while the question was open; nothing is sent then,
        // nor when the user declines.
        if (!self || !confirmed)
            co_return;
        QPointer<PatientRecordState> holder(&RootStates::get<PatientRecordState>());
        // Remembered before the request, so the answer can be matched with the patient it was
        // asked for.
        const std::optional<int> patientId = holder->patientId;
        const ApiResult<bool> result = co_await serviceLocator().get<StopTreatmentUseCase>().call(id);
        // The record may have moved on to another patient meanwhile.
        if (!holder || holder->patientId != patientId)
            co_return;
        // From here only the state is needed: a success is applied even if the section is gone,
        // while the toast below requires it.
        PatientRecordState &state = *holder;
        if (result.succeeded) {
            // Removal goes by id, not by position, because the list may have changed during the
            // request. If the id is no longer there, nothing is removed.
            state.currentTreatments.removeIf([id](const CurrentTreatment &t) { return t.id == id; });
            state.notify();
        } else if (self) {
            // The line stays, and the user learns that it was not stopped.
            showToast(self, NotificationVelmorType::error, QStringLiteral("Le traitement n'a pas pu être arrêté"),
                      result.messages.join(QLatin1Char('\n')));
        }
    } catch (...) {
    }
}

// Set up like the treatments section: the view and its rows first, then the connections, then a
// first draw from whatever the state already holds.
TrackingValuesSection::TrackingValuesSection(QWidget *parent)
    : ExpandableSection(QStringLiteral("DONNÉES DE SUIVIS"), true, parent)
{
    setObjectName(QStringLiteral("trackingValuesSection"));
    m_remote = listView(content(), m_rows,
                        {QStringLiteral("Chargement des données de suivi…"),
                         QStringLiteral("Les données de suivi n'ont pas pu être chargées")});
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)retry(); });
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &TrackingValuesSection::refresh);
    refresh();
}

// Only the labels holding the measured value carry this object name; descriptions, units and dates
// are left out. The pointers last until the next rebuild.
QList<QLabel *> TrackingValuesSection::valueLabels() const
{
    QList<QLabel *> labels;
    for (QLabel *l : content()->findChildren<QLabel *>(QStringLiteral("trackingValue")))
        labels << l;
    return labels;
}

QCoro::Task<> TrackingValuesSection::retry()
{
    co_await reloadRecordList(this, &m_retrying, [this] { refresh(); },
                              [] { return RootStates::get<PatientRecordState>().loadTrackingValues(); });
}

void TrackingValuesSection::refresh()
{
    if (!showRecordListState(m_remote, RecordList::trackingValues, m_retrying)) {
        m_built = false;
        return;
    }
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // As for the treatments: rows are made again only for other values.
    QStringList shown;
    // The patient's id is part of the snapshot because each row's chart button is built with it.
    // Two patients with identical values would otherwise keep the first one's buttons.
    shown << QString::number(state.patientId.value_or(0));
    for (const TrackingDataValue &value : state.trackingValues) {
        // Each value must carry its definition: it is dereferenced here and again when the rows
        // are built.
        const TrackingDataDefinition &data = *value.trackingData;
        // Seven strings follow for each value, so two values give 1 + 14 = 15. The range and its
        // flag are included because they change the tooltip and the colours even when the value
        // stays the same.
        shown << QString::number(value.trackingDataId) << data.description << value.value << data.unitName()
              << trackingRangeText(data) << QString::number(int(data.isInRange))
              << (value.createdDate ? formatDate(*value.createdDate) : QString());
    }
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = std::move(shown);
    clearLayout(m_rows);
    for (const TrackingDataValue &value : state.trackingValues) {
        auto *row = new QWidget(content());
        row->setObjectName(QStringLiteral("trackingRow"));
        auto *column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto *first = new QHBoxLayout;
        first->setSpacing(4);
        QLabel *description = plainLabel(value.trackingData->description, 12, row, true);
        description->setWordWrap(true);
        first->addWidget(description, 1);
        QLabel *shown = plainLabel(formatDecimalText(value.value), 12, row);
        shown->setObjectName(QStringLiteral("trackingValue"));
        shown->setToolTip(plainToolTip(trackingRangeText(*value.trackingData)));
        // The property exposes the range check on the widget itself, so it can be read without
        // parsing the style.
        shown->setProperty("inRange", value.trackingData->isInRange);
        if (!value.trackingData->isInRange)
            shown->setStyleSheet(QStringLiteral("color: #D50000; background: #FFCDD2; border: 1px solid #FFCDD2;"
                                                " border-radius: 8px; padding: 0px 6px;"));
        first->addWidget(shown);
        QLabel *unit = plainLabel(QStringLiteral(" ") + value.trackingData->unitLabel(), 12, row);
        unit->setStyleSheet(QStringLiteral("color: #616161;"));
        first->addWidget(unit);
        first->addWidget(new TrackingChartButton(state.patientId.value_or(0), value.trackingDataId, 12, row));
        column->addLayout(first);
        // A value without a date still gets its label, left empty.
        QLabel *date = plainLabel(value.createdDate ? formatDate(*value.createdDate) : QString(), 11, row);
        QFont italic = date->font();
        italic.setItalic(true);
        date->setFont(italic);
        date->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(date);
        m_rows->addWidget(row);
    }
}
