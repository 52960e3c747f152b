// Scenes of the patient record: the record page on a wide and a narrow window.
#include "host/screenshots/Scenes.h"

#include "consultations/ConsultationRemoteDataSource.h"
#include "frame/state/RootStates.h"
#include "patients/PatientRemoteDataSource.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "standin/StandinServer.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A seeded patient whose record shows every part: treatments, values, notes.
int showcasePatient(SceneContext &c)
{
    // The first active patient who meets every condition wins: a birth year of 1994 passes, 1995
    // does not, and a missing birthday or phone rules the patient out. With no match the first
    // active patient is used, so the store must hold at least one.
    auto &store = c.server().practice().part<standin::PatientStore>();
    for (const standin::StoredPatient *p : store.active())
        if (p->gender == QLatin1String("female") && p->birthday && p->birthday->year() < 1995 && p->phone)
            return p->id;
    return store.active().first()->id;
}

// The base of several scenes below. It returns only once the record state has stopped loading, so
// callers can act on that state at once.
QWidget *openRecord(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = showcasePatient(c);
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(id));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(600);
    return nullptr;
}

// Opens the record, then sets both the selected menu section and the panel shown, through two
// separate calls on the state. The default size serves the callers that need no particular one.
QWidget *openAdministrative(SceneContext &c, QSize size = {1280, 800})
{
    openRecord(c, size);
    auto &state = RootStates::get<PatientRecordState>();
    state.selectSection(MenuSectionEnum::administrative);
    state.setCurrentPanel(RecordPanel::make(recordPanels::administrative));
    c.settle(400);
    return nullptr;
}

QWidget *openConsultation(SceneContext &c)
{
    openRecord(c, {1280, 800});
    // Relies on openRecord() having waited for the patient's details, since the new consultation
    // is started from that same record state.
    RootStates::get<PatientRecordState>().startNewConsultation();
    c.settle(400);
    return nullptr;
}

// The details fail on the way: the record says so and offers to try again.
QWidget *openFailedRecord(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    // Set before the application opens, because opening the record is what sends this request; set
    // later, it could miss it.
    c.server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"), standin::Failure{.status = 500});
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(showcasePatient(c)));
    // Loading also has to end when the request fails, so this same wait serves for the error as
    // for a record that arrives.
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(600);
    return nullptr;
}

// A patient created today, seen once: the record shows what that first
// consultation measured and prescribed, all of it sent as the application
// sends it.
QWidget *openAfterFirstConsultation(SceneContext &c)
{
    // Comes before the requests below, which are made without any window open, so that the
    // doctor's token is already stored when they are sent.
    c.signInAs(QStringLiteral("dr.elamrani"));
    PatientRemoteDataSource patients;
    patients.initApiClient();
    CreatePatientRequest patient;
    patient.createdBy = 2;
    patient.createdDate = QDateTime::currentDateTime();
    patient.firstName = QStringLiteral("Yasmine");
    patient.lastName = QStringLiteral("BENNANI");
    patient.gender = QStringLiteral("female");
    // Sent as text with the day first: 14 can only be the day here.
    patient.birthday = QStringLiteral("14/03/1988");
    patient.address = QStringLiteral("7, rue des Orangers, Rabat");
    patient.phone = QStringLiteral("0661234567");
    // Runs the event loop until the coroutine has finished, so the new id is at hand for the
    // consultation that needs it.
    const ApiResult<int> created = QCoro::waitFor(patients.create(patient));
    if (!created.succeeded || !created.data)
        return nullptr;
    const int patientId = *created.data;

    Consultation consultation = Consultation::withDefaults();
    consultation.patientId = patientId;
    consultation.userId = 2;
    consultation.subject = QStringLiteral("Première consultation : fatigue et céphalées");
    // Pairs of a definition's id and the value as text. The third value agrees with the first two:
    // 68.5 / (1.65 × 1.65) = 25.16, so changing either of those means working it out again.
    const QList<QPair<int, QString>> measures = {{1, QStringLiteral("68.5")}, {2, QStringLiteral("165")},
                                                 {3, QStringLiteral("25.16")}, {4, QStringLiteral("128")}};
    for (const auto &[definitionId, text] : measures) {
        TrackingDataValue value;
        value.value = text;
        value.trackingDataId = definitionId;
        value.patientId = patientId;
        // The definition's id is written twice, here in the nested object and above in
        // trackingDataId; the two must stay equal.
        value.trackingData->id = definitionId;
        consultation.trackingDataValues.append(value);
    }
    auto prescription = std::make_shared<MedicationPrescription>(MedicationPrescription::withDefaults());
    const auto &drugs = c.server().practice().part<standin::MedicationStore>();
    // Found as the search field finds them: by a few letters of the name.
    const QList<QPair<QString, QString>> lines = {
        {QStringLiteral("paracétamol 1 g"), QStringLiteral("1 comprimé 3 fois par jour si douleur pendant 5 jours")},
        {QStringLiteral("tardyferon"), QStringLiteral("1 comprimé par jour pendant 3 mois")},
    };
    for (const auto &[typed, posology] : lines) {
        PrescriptionLine line = PrescriptionLine::blank();
        const QList<standin::OrderedJson> found = drugs.search(typed, 1);
        // Takes the first drug found, or the first of the catalogue when the search finds none, so
        // the line has the id of a stored drug either way. Only the id is filled in on the blank
        // medication.
        line.medication.id = (found.isEmpty() ? drugs.catalogue().first() : found.first())["id"].get<qint64>();
        line.posology = posology;
        prescription->lines.append(line);
    }
    // Appended after the loop has filled it, and before the consultation is sent, so patient,
    // measures and prescription lines go out in a single request.
    consultation.medicalPrescriptions.append(prescription);
    ConsultationRemoteDataSource consultations;
    consultations.initApiClient();
    const ApiResult<int> saved = QCoro::waitFor(consultations.createConsultation(consultation));
    if (!saved.succeeded)
        return nullptr;

    // Opened only now that patient and consultation are both saved, so the record's first load
    // already contains them.
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(patientId));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(400);
    // The treatments fold by default: opened as a person opens them.
    if (auto *treatments = c.window()->findChild<ExpandableSection *>(QStringLiteral("currentTreatmentsSection")))
        QTest::mouseClick(treatments->headerButton(), Qt::LeftButton);
    // Leaves time for the section to unfold before the picture is taken.
    c.settle(600);
    return nullptr;
}

SceneRegistrar recordAfterFirstConsultation("record-after-first-consultation",
                                            [](SceneContext &c) { return openAfterFirstConsultation(c); });
SceneRegistrar recordLoadError("record-load-error", [](SceneContext &c) { return openFailedRecord(c); });
// The question asked by the record's close button over what was typed in
// the record and not saved.
QWidget *askToCloseRecord(SceneContext &c)
{
    // Starts from the administrative panel, whose fields already hold the patient's values.
    openAdministrative(c);
    for (QLineEdit *line : c.window()->findChildren<QLineEdit *>())
        if (line->isVisible() && line->isEnabled() && !line->isReadOnly() && !line->text().isEmpty()) {
            // One added letter in the first visible, editable field that is not empty is enough to
            // leave something unsaved, hence the break. Without such a change the close button
            // would have nothing to ask about.
            line->setFocus();
            QTest::keyClicks(line, QStringLiteral("e"));
            break;
        }
    c.settle(200);
    if (auto *close = c.window()->findChild<QToolButton *>(QStringLiteral("recordFrameClose")))
        close->click();
    // Reached only after click() has returned, so it suits a question that opens without blocking
    // the click. The wait accepts whichever modal widget is active.
    c.waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
    c.settle(300);
    return nullptr;
}

// A taller window than the default 800, for the same panel as the scene "record-administrative".
SceneRegistrar recordAdministrativeTall("record-administrative-1280x1000",
                                        [](SceneContext &c) { return openAdministrative(c, {1280, 1000}); });
SceneRegistrar recordCloseQuestion("record-close-confirmation", [](SceneContext &c) { return askToCloseRecord(c); });
SceneRegistrar recordAdministrative("record-administrative", [](SceneContext &c) { return openAdministrative(c); });
SceneRegistrar recordConsultation("record-consultation", [](SceneContext &c) { return openConsultation(c); });
// The record asked for, its details still on their way.
QWidget *openRecordOnItsWay(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = showcasePatient(c);
    standin::Failure held;
    held.held = true;
    // A held reply is neither an answer nor an error, so the record stays in its loading state for
    // the picture.
    c.server().fail("GET", QStringLiteral("/api/v1/patients/:id/details"), held);
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(id));
    // Waits on the server and not on the state: isLoading() would not turn false here, while a
    // held request proves that the record has asked for its details.
    c.waitUntil([&c] { return c.server().heldCount() > 0; });
    c.settle(500);
    return nullptr;
}

// A remark of ten thousand characters among the patient's notes: it scrolls
// in its card, which keeps the actions below it in view.
QWidget *openLongRemark(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = showcasePatient(c);
    // The id comes from this same store, so the patient is expected to be found and the pointer is
    // used without a check.
    const standin::StoredPatient *patient = c.server().practice().part<standin::PatientStore>().find(id);
    QString remark;
    while (remark.size() < 10000)
        remark += QStringLiteral("Patiente à rappeler après le bilan sanguin ; contrôler la tension le matin, à jeun, "
                                 "et noter les valeurs dans le carnet. ");
    // The loop adds whole sentences and so may pass the limit; the cut brings the remark to
    // exactly 10000 characters.
    remark.truncate(10000);
    auto &record = c.server().practice().part<standin::RecordStore>().recordOf(id, patient->isPregnant);
    // Written straight into the store and placed first among the notes. This must be done before
    // openApp(), whose loading of the record reads it.
    record.todos.prepend({c.server().practice().part<standin::RecordStore>().nextTodoId(), remark});
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(id));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(600);
    return nullptr;
}

SceneRegistrar recordLongRemark("record-long-remark-1280x800", [](SceneContext &c) { return openLongRemark(c); });
SceneRegistrar recordLoading("record-loading", [](SceneContext &c) { return openRecordOnItsWay(c); });
// The wide and the narrow record differ only in the window's width, 1280 against 599.
SceneRegistrar recordWide("record-1280x800", [](SceneContext &c) { return openRecord(c, {1280, 800}); });
SceneRegistrar recordNarrow("record-599", [](SceneContext &c) { return openRecord(c, {599, 800}); });

} // namespace
