// Scenes of the tracking values of a consultation (the card, the add-value
// dialog with its suggestions, the chart) and of the dashboard.
#include "host/screenshots/Scenes.h"
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/ConsultationsRegistration.h"
#include "frame/app/RootApp.h"
#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "patients/dashboard/DashboardPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/tracking/TrackingChartView.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/tracking/TrackingValuesState.h"
#include "standin/AppointmentStore.h"
#include "standin/ConsultationStore.h"
#include "standin/DashboardStore.h"

#include <QTest>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The seeded consultation opened in its patient's record, its measures typed.
TrackingDataCard *openTrackedConsultation(SceneContext &c, QSize size)
{
    const std::shared_ptr<Consultation> consultation = openSeededConsultationRecord(c, size);
    if (!consultation)
        return nullptr;
    // Emptied before the seed is made from this consultation, so that the values shown are the
    // ones typed below and not stored ones.
    consultation->trackingDataValues.clear();
    (void)RootStates::get<PatientRecordState>().openConsultation(consultationSeed(consultation), nullptr, false);
    auto &tracking = RootStates::get<TrackingValuesState>();
    // The result of the opening call is dropped, so this wait tells when the values are there.
    // Four are needed because the texts below are matched to them by position.
    c.waitUntil([&] { return tracking.values.size() >= 4; });
    // Position decides which value gets which text: 0 gets "78", 1 gets "172" and 3 gets "132".
    // The empty third text is skipped, so value 2 is left for the refresh that follows. The loop
    // stops at the shorter of the two lists.
    const QStringList typed = {QStringLiteral("78"), QStringLiteral("172"), QString(), QStringLiteral("132")};
    for (int i = 0; i < typed.size() && i < tracking.values.size(); ++i)
        if (!typed[i].isEmpty())
            tracking.values[i].value = typed[i];
    // Runs once the typed values are in and before the notification, so listeners see the typed
    // and the refreshed values together.
    tracking.refreshBmi();
    tracking.notify();
    TrackingDataCard *card = nullptr;
    // The search is repeated at each check and its result kept in the captured pointer. If no card
    // turns up, the pointer stays null, the loop below does nothing and the caller gets null.
    c.waitUntil([&] { return (card = c.window()->findChild<TrackingDataCard *>()) != nullptr; });
    // The card stands under the care plan: bring it into view.
    for (QWidget *w = card; w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            // Only the nearest enclosing scroll area is moved, with a margin of 16 pixels above
            // and below the card.
            scroll->ensureWidgetVisible(card, 0, 16);
            break;
        }
    c.settle(700);
    return card;
}

QWidget *trackingDialog(SceneContext &c)
{
    TrackingDataCard *card = openTrackedConsultation(c, {1440, 900});
    if (!card)
        return nullptr;
    card->openAddDialog();
    TrackingValueDialog *dialog = nullptr;
    c.waitUntil([&] { return (dialog = TrackingValueDialog::current()) != nullptr; });
    auto *line = dialog->descriptionField()->editor();
    line->setFocus();
    // Typed key by key, so the field reacts as it does to a person. The wait then needs an open
    // list whose search has ended, as a list can be open while still searching.
    QTest::keyClicks(line, QStringLiteral("Gly"));
    c.waitUntil([&] { return dialog->descriptionField()->isListOpen() && !dialog->descriptionField()->suggestions()->isSearching(); });
    c.settle(600);
    return nullptr;
}

QWidget *trackingChart(SceneContext &c)
{
    TrackingDataCard *card = openTrackedConsultation(c, {1440, 900});
    if (!card || card->rows().isEmpty())
        return nullptr;
    auto *button = card->rows().first()->findChild<TrackingChartButton *>();
    button->open();
    // The dialog and its view are looked up afresh at each check, because neither may exist yet
    // just after the button opens. A missing one counts as not ready, like a view that is still
    // loading.
    c.waitUntil([] {
        QDialog *dialog = TrackingChartButton::openDialog();
        auto *view = dialog ? dialog->findChild<TrackingChartView *>() : nullptr;
        return view && !view->isLoading();
    });
    c.settle(600);
    return nullptr;
}

// Both stores are prepared before the app opens, so the first load of the dashboard already reads
// them. Appointments are reseeded around the application clock's today, which keeps them in step
// with the day the app believes it is.
QWidget *dashboard(SceneContext &c, QSize size, bool withoutInvoices)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.server().practice().part<standin::AppointmentStore>().reseed(appClock().today());
    // Assigned in both cases, so a run with false also undoes what an earlier run with true left
    // in the store.
    c.server().practice().part<standin::DashboardStore>().monthWithoutInvoices = withoutInvoices;
    c.openApp(size, QStringLiteral("/"));
    c.waitUntil([&] {
        auto *page = c.window()->findChild<DashboardPage *>();
        return page && !page->isLoading();
    });
    c.settle(900);
    return nullptr;
}

// The card is dropped and null returned, as in the other scenes; the call matters for the state it
// leaves on screen.
SceneRegistrar consultationTracking("consultation-tracking-card",
                                    [](SceneContext &c) -> QWidget * { openTrackedConsultation(c, {1440, 900}); return nullptr; });
SceneRegistrar trackingAddDialog("tracking-add-dialog", [](SceneContext &c) { return trackingDialog(c); });
SceneRegistrar trackingChartScene("tracking-chart", [](SceneContext &c) { return trackingChart(c); });
SceneRegistrar dashboardWide("dashboard", [](SceneContext &c) { return dashboard(c, {1280, 800}, false); });
// Same data as the wide scene, in a window 599 wide instead of 1280.
SceneRegistrar dashboardNarrow("dashboard-599", [](SceneContext &c) { return dashboard(c, {599, 900}, false); });
SceneRegistrar dashboardNoInvoices("dashboard-no-invoices", [](SceneContext &c) { return dashboard(c, {1280, 800}, true); });

} // namespace
