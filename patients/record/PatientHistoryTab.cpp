/*
 * Lays out the record's history view: the consultation history and, from a width of 600, a column
 * of actions beside it; below that, a floating button takes the column's place. refresh decides
 * what is visible and how the consultation buttons look, from the record, the user's role and
 * m_wide. It runs at construction, at each change of the record and when the width crosses the
 * limit. The button of each layout has its own handler, and the two differ in how they start a new
 * consultation.
 */
#include "patients/record/PatientHistoryTab.h"

#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/PatientSummary.h"
#include "patients/record/RecordIcons.h"
#include "patients/record/RecordPanelRegistry.h"
#include "patients/record/RecordPlaceholders.h"
#include "patients/record/TodoTasksCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These two serve as the wide button's text and the floating button's tooltip, so both layouts
// speak alike.
const QString startText = QStringLiteral("Démarrer la consultation");
const QString resumeText = QStringLiteral("Reprendre la consultation");

// Read from the local storage at each call, so a changed role counts from the next refresh.
bool isSecretary()
{
    return isSecretaryRole(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role")));
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    return line;
}

void comingSoon(QWidget *context, const QString &what)
{
    showToast(context, NotificationVelmorType::info, what, QStringLiteral("Cette fonction arrive avec son module."));
}

// A tile's tap: the action its owner added, looked up at the tap, or the notice
// that the feature has not arrived.
std::function<void()> tapOf(QWidget *tab, const QString &kind, const QString &title)
{
    // The tab is held weakly and the strings by value, so the function can be called even after
    // the tab is gone; it then does nothing.
    return [context = QPointer<QWidget>(tab), kind, title] {
        if (!context)
            return;
        // Because the lookup waits for the tap, an action registered after the tab was built is
        // found too.
        if (const RecordActionRegistry::Action action = RecordActionRegistry::action(kind))
            action(context);
        else
            comingSoon(context, title);
    };
}

} // namespace

PatientHistoryTab::PatientHistoryTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("patientHistoryTab"));
    auto &state = RootStates::get<PatientRecordState>();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The panel comes from the registry by its key, so this tab needs no knowledge of the class
    // behind it.
    QWidget *history = RecordPanelRegistry::build(
        recordPanels::consultationHistory, {[] { (void)RootStates::get<PatientRecordState>().showHistory(); }});
    auto *frame = new PatientRecordFrame({{QStringLiteral("Patient"), QStringLiteral("Historique")}, history, {}, {},
                                          [] { (void)RootStates::get<PatientRecordState>().showHistory(); }},
                                         this);
    // The stretch gives the frame all the width the column leaves, and the whole row when the
    // column is hidden.
    row->addWidget(frame, 1);

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("historyActions"));
    m_column->setFixedWidth(200);
    m_column->setAttribute(Qt::WA_StyledBackground);
    m_column->setStyleSheet(QStringLiteral("#historyActions { background: #FAFAFA; border-left: 1px solid #E3EAF0; }"));
    auto *column = new QVBoxLayout(m_column);
    // Narrow margins: "Démarrer la consultation" needs all but 12 px of the 200.
    column->setContentsMargins(6, 10, 6, 10);
    column->setSpacing(8);
    // Its text, icon and colours are not set here but in refresh, as they depend on the
    // consultation in progress.
    m_consultation = new QPushButton(m_column);
    m_consultation->setObjectName(QStringLiteral("consultationButton"));
    m_consultation->setFixedHeight(55);
    m_consultation->setCursor(Qt::PointingHandCursor);
    QFont bold = m_consultation->font();
    bold.setBold(true);
    m_consultation->setFont(bold);
    m_consultation->setIconSize(QSize(22, 22));
    // Dropping the returned task does not stop the work: a QCoro task starts at once and runs on
    // by itself.
    connect(m_consultation, &QPushButton::clicked, this, [this] { (void)startOrResume(); });
    column->addWidget(m_consultation);
    // The id is read once, here: the card is built for the patient open at this moment, or for 0
    // without one.
    m_todo = new TodoTasksCard(state.patientId.value_or(0), m_column);
    column->addWidget(m_todo);
    auto *actions = new QLabel(QStringLiteral("Actions"), m_column);
    QFont heading = actions->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    actions->setFont(heading);
    column->addSpacing(4);
    column->addWidget(actions);
    column->addWidget(new ActionTile(recordicons::event, QStringLiteral("Prendre un rendez-vous"),
                                     tapOf(this, recordActions::appointment, QStringLiteral("Prendre un rendez-vous")),
                                     m_column));
    column->addWidget(divider(m_column));
    column->addWidget(new ActionTile(recordicons::receipt, MessageCatalogue::invoiceThisPatient(),
                                     tapOf(this, recordActions::invoice, MessageCatalogue::invoiceThisPatient()), m_column));
    // Kept as a member, like the tile below it, because refresh shows or hides both with the
    // patient's gender and age.
    m_pregnancyDivider = divider(m_column);
    column->addWidget(m_pregnancyDivider);
    m_pregnancy = new ActionTile(recordicons::pregnant, QStringLiteral("Suivi de grossesse"),
                                 tapOf(this, recordActions::pregnancy, QStringLiteral("Suivi de grossesse")), m_column);
    m_pregnancy->setObjectName(QStringLiteral("pregnancyTile"));
    column->addWidget(m_pregnancy);
    column->addStretch(1);
    row->addWidget(m_column);

    // Belongs to no layout, since it floats over the others; placeFloatingButton has to position
    // it by hand.
    m_floating = new QToolButton(this);
    m_floating->setObjectName(QStringLiteral("consultationFab"));
    m_floating->setFixedSize(56, 56);
    m_floating->setIconSize(QSize(26, 26));
    m_floating->setCursor(Qt::PointingHandCursor);
    connect(m_floating, &QToolButton::clicked, this, &PatientHistoryTab::startOrResumeNarrow);

    connect(&state, &StateHolder::changed, this, &PatientHistoryTab::refresh);
    // Comes last because refresh touches the column, both consultation buttons and the pregnancy
    // tile, which must all exist by then.
    refresh();
}

void PatientHistoryTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit itself is wide: 600 shows the column, 599 the floating button.
    const bool wide = event->size().width() >= 600;
    // Only a crossing of the limit changes what is visible, so dragging the window within one
    // layout does not run refresh each time.
    if (wide != m_wide) {
        m_wide = wide;
        refresh();
    }
    // Needed at every resize, crossing or not, as the button hangs on the bottom right corner.
    placeFloatingButton();
}

void PatientHistoryTab::placeFloatingButton()
{
    // Leaves 24 px to the right and below: in a tab of 500 by 700 the 56 px button goes to x = 500
    // - 56 - 24 = 420 and y = 700 - 56 - 24 = 620.
    m_floating->move(width() - m_floating->width() - 24, height() - m_floating->height() - 24);
    // Keeps the button above the frame it overlaps, which could otherwise cover it and take its
    // clicks.
    m_floating->raise();
}

void PatientHistoryTab::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const bool secretary = isSecretary();
    const bool inProgress = state.hasConsultationInProgress;

    m_column->setVisible(m_wide);
    m_consultation->setVisible(!secretary);
    // The record notifies at every change of any of its parts; the buttons'
    // looks follow the consultation in progress only, and a style sheet set
    // again polishes the button again.
    const bool restyle = m_styledInProgress != inProgress;
    // Updated before either button is styled, so the floating button's block further down must go
    // by restyle; comparing again there would find no difference.
    m_styledInProgress = inProgress;
    if (restyle) {
        m_consultation->setText(inProgress ? resumeText : startText);
        m_consultation->setIcon(recordicons::icon(inProgress ? recordicons::resume : recordicons::play, Qt::white, 22));
        m_consultation->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                                     "border-radius: 8px; font-size: 13px; padding: 0 8px; }"
                                                     "QPushButton:hover { background: %2; }")
                                          .arg(inProgress ? QStringLiteral("#F57F17") : QStringLiteral("#107ACA"),
                                               inProgress ? QStringLiteral("#E65100") : QStringLiteral("#0D64A6")));
    }

    // 108 months are nine years, and the comparison is strict: the follow-up is offered from 109
    // months on. Gender and age are read at each refresh, so a corrected birthday counts without
    // rebuilding the tab.
    const bool followsPregnancy = state.patient.gender == Gender::female && patientAgeInMonths(state.patient) > 108;
    m_pregnancyDivider->setVisible(followsPregnancy);
    m_pregnancy->setVisible(followsPregnancy && !secretary);

    // The opposite of the column's condition, so the two consultation buttons never show together.
    // A secretary gets neither.
    m_floating->setVisible(!m_wide && !secretary);
    if (restyle) {
        m_floating->setToolTip(inProgress ? resumeText : startText);
        m_floating->setIcon(recordicons::icon(inProgress ? recordicons::resume : recordicons::add, Qt::white, 26));
        m_floating->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 28px; }")
                                      .arg(inProgress ? QStringLiteral("#F57F17") : QStringLiteral("#0077C2")));
    }
    placeFloatingButton();
}

QCoro::Task<> PatientHistoryTab::startOrResume()
{
    auto &state = RootStates::get<PatientRecordState>();
    // Resuming needs no question first, since no new consultation takes the place of the open one.
    if (state.hasConsultationInProgress) {
        state.resumeConsultation();
        co_return;
    }
    // A new consultation takes the place of the former one's view: whatever
    // that still holds is answered for first.
    QPointer<PatientHistoryTab> self(this);
    // The tab may be destroyed while the answer is awaited. The weak pointer is tested after the
    // wait, as the right side of || is evaluated last.
    if (!co_await recordviews::mayEndConsultation(this) || !self)
        co_return;
    // The state is asked for again rather than used through the reference taken before the wait.
    RootStates::get<PatientRecordState>().startNewConsultation();
}

// Resuming works as in the wide layout; only a new consultation goes another way, as a full page.
void PatientHistoryTab::startOrResumeNarrow()
{
    auto &state = RootStates::get<PatientRecordState>();
    if (state.hasConsultationInProgress)
        state.resumeConsultation();
    else
        runFullPageConsultation();
}

// Nothing here waits for the page or uses what the call returns.
void PatientHistoryTab::runFullPageConsultation()
{
    // A narrow window opens the new consultation as a full page over the
    // record; the record does not hold it.
    (void)RootStates::get<PatientRecordState>().startNewConsultationFullPage(this);
}
