/*
 * Shows the record's side menu: five section tiles, with cards for antecedents, treatments and
 * tracking among them. A tap goes through choose(), which first asks whether the current view may
 * be left, then records the section in PatientRecordState and hands the panel to the owner's
 * callback. Highlights are not set by the tap; refresh() derives them from the state, so a refused
 * tap leaves the menu as it was.
 */
#include "patients/record/RecordSectionMenu.h"

#include "frame/state/RootStates.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/record/RecordSections.h"

#include <QPointer>
#include <QVBoxLayout>

RecordSectionMenu::RecordSectionMenu(OnSelect onSelect, QWidget *parent)
    : QWidget(parent), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("recordSectionMenu"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(2);

    auto &state = RootStates::get<PatientRecordState>();
    // RecordPanel::make runs at each tap and gives a new serial, so choosing this section again
    // brings a new view. The task from choose() is dropped: it starts at once and nobody waits for
    // its end.
    m_administrative = new RecordSectionTile(QStringLiteral("ADMINISTRATIVE"), QStringLiteral("Informations administratives"),
                                             [this] { (void)choose(MenuSectionEnum::administrative,
                                                             RecordPanel::make(recordPanels::administrative)); },
                                             10, this);
    // Passes the panel already held by the state instead of making one. Its serial stays the same,
    // so the page keeps the existing view and what was typed in it.
    m_consultation = new RecordSectionTile(QStringLiteral("CONSULTATION EN COURS"), QStringLiteral("Consultation en cours"),
                                           [this] {
                                               (void)choose(MenuSectionEnum::consultationInProgress,
                                                      RootStates::get<PatientRecordState>().consultationPanel);
                                           },
                                           10, this);
    m_history = new RecordSectionTile(QStringLiteral("HISTORIQUE"), QStringLiteral("Historique des plans de soins"),
                                      [this] { (void)choose(MenuSectionEnum::history, RecordPanel::make(recordPanels::history)); },
                                      10, this);
    m_vaccination = new RecordSectionTile(QStringLiteral("CARNET DE VACCINATION"), QStringLiteral("Calendrier de vaccination"),
                                          [this] {
                                              (void)choose(MenuSectionEnum::vaccinationRecord,
                                                     RecordPanel::make(recordPanels::vaccination));
                                          },
                                          10, this);
    m_billing = new RecordSectionTile(QStringLiteral("Facturation"), QStringLiteral("Facturation du patient"),
                                      [this] { (void)choose(MenuSectionEnum::facturation, RecordPanel::make(recordPanels::billing)); },
                                      10, this);
    m_antecedents = new AntecedentsMenuCard(this);
    m_treatments = new CurrentTreatmentsSection(this);
    m_tracking = new TrackingValuesSection(this);

    // The order here, not that of creation, is what the user sees: billing is created before the
    // three cards but comes last.
    layout->addWidget(m_administrative);
    layout->addWidget(m_consultation);
    layout->addWidget(m_history);
    layout->addWidget(m_vaccination);
    layout->addWidget(m_antecedents);
    layout->addWidget(m_treatments);
    layout->addWidget(m_tracking);
    layout->addWidget(m_billing);
    layout->addStretch(1);

    // With `this` as receiver, the connection ends when the menu is destroyed, even though the
    // state lives on.
    connect(&state, &StateHolder::changed, this, &RecordSectionMenu::refresh);
    // No signal has arrived yet, so the first display has to be set by hand.
    refresh();
}

RecordSectionTile *RecordSectionMenu::tile(const QString &title) const
{
    // Compares the whole title, case included; the three cards are not searched.
    for (RecordSectionTile *t : {m_administrative, m_consultation, m_history, m_vaccination, m_billing})
        if (t->title() == title)
            return t;
    return nullptr;
}

// The panel is taken by value because the coroutine may suspend; a reference to the caller's
// temporary would dangle after that.
QCoro::Task<> RecordSectionMenu::choose(MenuSectionEnum section, RecordPanel panel)
{
    QPointer<RecordSectionMenu> self(this);
    // The menu may be destroyed during the wait, so `self` is tested after it and before any
    // member is used.
    if (!co_await recordviews::mayLeaveCurrent(this) || !self)
        co_return;
    // The section is set before the callback runs, so the callback already finds the new section
    // in the state.
    RootStates::get<PatientRecordState>().selectSection(section);
    if (m_onSelect)
        m_onSelect(std::move(panel));
}

void RecordSectionMenu::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // A patient whose id is 0 or less has no administrative section to open.
    m_administrative->setTileEnabled(state.patient.id > 0);
    m_administrative->setSelected(state.currentSection == MenuSectionEnum::administrative);
    // Hidden, not just disabled, while no consultation is in progress.
    m_consultation->setVisible(state.hasConsultationInProgress);
    m_consultation->setSelected(state.currentSection == MenuSectionEnum::consultationInProgress);
    m_history->setSelected(state.currentSection == MenuSectionEnum::history);
    m_vaccination->setSelected(state.currentSection == MenuSectionEnum::vaccinationRecord);
    m_billing->setSelected(state.currentSection == MenuSectionEnum::facturation);
}
