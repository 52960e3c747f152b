// Scenes of the vaccination book and the dental chart.
#include "host/screenshots/Scenes.h"

#include "frame/state/RootStates.h"
#include "patients/dental/DentalChart.h"
#include "patients/record/PatientRecordState.h"
#include "patients/vaccination/VaccinationBook.h"
#include "patients/vaccination/VaccineInjectionForm.h"
#include "standin/PatientStore.h"
#include "standin/VaccinationStore.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A child followed from birth, with a full programme in the book.
int vaccinatedChild(SceneContext &c)
{
    auto &patients = c.server().practice().part<standin::PatientStore>();
    auto &book = c.server().practice().part<standin::VaccinationStore>();
    // Born in 2014 or later with 14 injections or more: a child with 13 is passed over. The first
    // active patient is taken when no one matches.
    for (const standin::StoredPatient *p : patients.active())
        if (p->birthday && p->birthday->year() >= 2014 && book.injectionsOf(p->id).size() >= 14)
            return p->id;
    return patients.active().first()->id;
}

// The book of a child with many injections; `held` leaves its reply on its way.
VaccinationBook *openBook(SceneContext &c, QSize size, bool empty, bool held = false)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = vaccinatedChild(c);
    // The child is chosen first and the book emptied after, as the choice counts injections. Only
    // this patient's injections go, and they go before the application opens.
    if (empty)
        c.server().practice().part<standin::VaccinationStore>().injections.removeIf(
            [id](const standin::StoredInjection &i) { return i.patientId == id; });
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(id));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    // The hold is set once the record has loaded and before the panel opens, so that the book's
    // own request is the one kept waiting.
    if (held) {
        standin::Failure hold;
        hold.held = true;
        c.server().fail("GET", QStringLiteral("/api/v1/vaccineInjections/patient/:id"), hold);
    }
    auto &state = RootStates::get<PatientRecordState>();
    state.selectSection(MenuSectionEnum::vaccinationRecord);
    state.setCurrentPanel(RecordPanel::make(recordPanels::vaccination));
    VaccinationBook *book = nullptr;
    // A held book has no reply to show, so the sign to go on is that the server has one on hold.
    // Otherwise it is that the book has left Loading, be it with injections or without.
    c.waitUntil([&] {
        book = c.window()->findChild<VaccinationBook *>();
        return book && (held ? c.server().heldCount() > 0 : book->showing() != VaccinationBook::Showing::Loading);
    });
    c.settle(700);
    return book;
}

QWidget *openInjectionForm(SceneContext &c, QSize size)
{
    VaccinationBook *book = openBook(c, size, false);
    if (book && book->addButton())
        book->addButton()->click();
    // The form is sought inside each visible top-level window, so the wait ends alike for a form
    // in a dialog of its own and for one shown in the main window. Without an add button nothing
    // is clicked, and a form that does not come makes the wait throw.
    c.waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->findChild<VaccineInjectionForm *>())
                return true;
        return false;
    });
    c.settle(600);
    return nullptr;
}

QWidget *dentalChart(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("dentalScene"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#dentalScene { background: #F4F8FC; }"));
    card->resize(560, 720);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *title = new QLabel(QStringLiteral("Schéma dentaire — dents 11, 36 et 48"), card);
    title->setStyleSheet(QStringLiteral("color: #0B5E9E; font-size: 17px; font-weight: 600;"));
    layout->addWidget(title);
    // Stretch 1 gives the chart the height the title leaves.
    layout->addWidget(new DentalChart({11, 36, 48}, {}, card), 1);
    card->show();
    c.settle(900);
    // The card is a window without a parent, apart from the application's. Returned, it becomes
    // the picture itself, and SceneContext::close deletes it after the save.
    return card;
}

SceneRegistrar vaccinationBook("vaccination-book", [](SceneContext &c) -> QWidget * {
    openBook(c, {1280, 800}, false);
    return nullptr;
});
SceneRegistrar vaccinationBookNarrow("vaccination-book-599", [](SceneContext &c) -> QWidget * {
    openBook(c, {599, 900}, false);
    return nullptr;
});
// The reply is still held when the picture is taken, so the book is caught before its injections
// arrive.
SceneRegistrar vaccinationLoading("vaccination-book-loading", [](SceneContext &c) -> QWidget * {
    openBook(c, {1280, 800}, false, true);
    return nullptr;
});
SceneRegistrar vaccinationEmpty("vaccination-empty", [](SceneContext &c) -> QWidget * {
    openBook(c, {1280, 800}, true);
    return nullptr;
});
SceneRegistrar vaccinationDialog("vaccination-form-dialog", [](SceneContext &c) { return openInjectionForm(c, {1280, 800}); });
SceneRegistrar vaccinationPage("vaccination-form-page", [](SceneContext &c) { return openInjectionForm(c, {599, 900}); });
SceneRegistrar dentalChartScene("dental-chart", [](SceneContext &c) { return dentalChart(c); });

} // namespace
