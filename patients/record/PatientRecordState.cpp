/*
 * Holds the state of the open patient record and runs the requests that fill it. An opening wipes
 * the state, loads the details, and only then asks for the four lists together, each landing on
 * its own. Every opening and logout raises m_generation; a load notes that number before it awaits
 * and checks it afterwards, so a late reply can't write into another record. Most changes end in
 * notify, which lets the views redraw from the public fields. Consultations either live in the
 * record's panel or open as a page over it, and the antecedent and task operations patch the lists
 * in place.
 */
#include "patients/record/PatientRecordState.h"

#include "patients/record/RecordPanelRegistry.h"

#include "frame/shell/PageFrame.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/core/Clock.h"
#include "frame/net/AdoptedRecord.h"
#include "patients/PatientRequests.h"
#include "patients/PatientUseCases.h"
#include "patients/antecedents/GetPatientMedicalComponentsUseCase.h"
#include "patients/lifestyle/UpdateLifestyleUseCase.h"
#include "patients/record/GetCurrentTreatmentsUseCase.h"
#include "patients/record/GetPatientDetailsUseCase.h"
#include "patients/record/TodoTaskUseCases.h"
#include "patients/tracking/GetPatientTrackingValuesUseCase.h"
#include "patients/tracking/TrackingValuesState.h"

#include <vector>

namespace {

const QString recordError = QStringLiteral("Erreur lors de la récupération du patient");
const QString detailsError = QStringLiteral("Impossible de récupérer les données du patient");
// Goes to the lists whose requests were not sent because the details failed, so that an empty
// section is not read as an empty record.
const QString notLoaded = QStringLiteral("Non chargé\u00a0: l'ouverture du dossier s'est arrêtée sur une erreur.");
const QString pregnancyUnreadable = QStringLiteral("Le suivi de grossesse n'a pas pu être lu.");

// Joins the title with the messages that hold more than white space. With the title "Impossible de
// récupérer les tâches" and the messages "" and "Délai dépassé", it gives "Impossible de récupérer
// les tâches : Délai dépassé"; with blank messages alone it gives the bare title.
QString withDetails(const QString &title, const QStringList &messages)
{
    QStringList shown;
    for (const QString &m : messages)
        if (!m.trimmed().isEmpty())
            shown << m;
    return shown.isEmpty() ? title : title + QStringLiteral("\u00a0: ") + shown.join(QStringLiteral(", "));
}

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// Writes the details over the record's patient, so a field not listed here keeps its value. An
// absent optional text becomes an empty string, and the lifestyle is built afresh so that nothing
// of the former one remains.
void copyDetails(Patient &patient, const PatientDetails &details)
{
    patient.id = details.id;
    patient.firstName = details.firstName;
    patient.lastName = details.lastName;
    patient.maidenName = details.maidenName;
    patient.gender = details.gender;
    patient.unknownGenderText = details.unknownGenderText;
    patient.address = details.address;
    patient.birthday = details.birthday;
    patient.identityNumber = details.identityNumber;
    patient.isPregnant = details.isPregnant;
    patient.hasDebt = details.hasDebt;
    patient.phone = orEmpty(details.phone);
    patient.email = orEmpty(details.email);
    patient.occupation = orEmpty(details.occupation);
    patient.bornCountry = Country::make(details.bornCountryId, orEmpty(details.bornCountryName),
                                        orEmpty(details.bornCountryCode));
    Lifestyle lifestyle;
    lifestyle.isSmoker = details.isSmoker;
    lifestyle.isAlcoholic = details.isAlcoholic;
    lifestyle.bloodType = details.bloodType;
    lifestyle.alcoholConsumption = orEmpty(details.alcoholConsumption);
    lifestyle.tobaccoConsumption = orEmpty(details.tobaccoConsumption);
    lifestyle.physicalActivity = orEmpty(details.physicalActivity);
    lifestyle.occupationRisk = orEmpty(details.occupationRisk);
    lifestyle.lifeStyle = orEmpty(details.lifeStyle);
    lifestyle.note = orEmpty(details.note);
    patient.lifestyle = lifestyle;
}

} // namespace

PatientRecordState::PatientRecordState()
{
    m_isLoading = true;
}

std::optional<QString> PatientRecordState::listError(RecordList list) const
{
    // No entry means no known failure, not that the list has arrived: resetFor clears the errors
    // before the requests go out.
    auto it = m_listErrors.constFind(list);
    if (it == m_listErrors.constEnd())
        return std::nullopt;
    return *it;
}

// One list of the record from its reply: the list on success, else an empty
// list and the reason shown in its section.
template<typename T>
void PatientRecordState::storeList(const ApiResult<T> &result, T &target, RecordList list, const QString &failure)
{
    // A reply that was refused, or that succeeded without data, takes the other branch and raises
    // nothing. Such a list is emptied and gives its reason, but it does not stop the record's
    // opening.
    if (result.succeeded && result.data) {
        target = *result.data;
        setListError(list, std::nullopt);
    } else {
        target = {};
        setListError(list, withDetails(failure, result.messages));
    }
}

// One list of the open record, asked for with its use case. Only a reply of
// the record still open lands; what the request raised is shown in the list,
// which keeps what it held, and then stops the caller or not.
template<typename UseCase, typename Params, typename T>
QCoro::Task<> PatientRecordState::loadListFor(quint64 generation, Params params, T PatientRecordState::*target,
                                              RecordList list, QString failure, WhenRaised whenRaised)
{
    // The parameters and the failure text are taken by value because the coroutine outlives the
    // caller's temporaries. The guard is made before the await, since this holder may be gone when
    // the reply comes.
    QPointer<PatientRecordState> self(this);
    auto &useCase = serviceLocator().get<UseCase>();
    std::exception_ptr error;
    ApiResult<T> result;
    try {
        result = co_await useCase.call(params);
    } catch (...) {
        // The exception is kept rather than handled here, so that the check below runs before any
        // member is touched, for a raise as for a reply.
        error = std::current_exception();
    }
    if (!stillCurrent(self, generation))
        co_return;
    if (error) {
        // The reason is stored before the raise goes on, because runOpening only notes that
        // something failed and not what.
        setListError(list, withDetails(failure, {errorText(error)}));
        if (whenRaised == WhenRaised::passOn)
            std::rethrow_exception(error);
        // With keepShown the load ends like a normal one, so runOpening does not count it as
        // failed and the record still opens.
        co_return;
    }
    storeList(result, this->*target, list, failure);
}

void PatientRecordState::setListError(RecordList list, std::optional<QString> text)
{
    if (text)
        m_listErrors.insert(list, *text);
    else
        m_listErrors.remove(list);
}

void PatientRecordState::resetFor(int id)
{
    // Replies still on their way carry the former number and are dropped. If patient A opens as
    // generation 4 and B as 5 before A has answered, A's reply compares 4 with 5 and changes
    // nothing; opening A twice works the same way.
    ++m_generation;
    m_isLoading = true;
    m_errorMessage.clear();
    patientId = id;
    currentSection = MenuSectionEnum::history;
    hasConsultationInProgress = false;
    homePanel = RecordPanel::make(recordPanels::history);
    // A copy of the home panel, not a second one made for the same section: home and current must
    // be the same panel here.
    currentPanel = homePanel;
    patient = Patient(Gender::other);
    trackingValues = {};
    antecedentCategories = {};
    currentTreatments = {};
    todoTasks = {};
    m_listErrors.clear();
    m_detailsFailure = DetailsFailure::none;
    m_detailsFailureText.clear();
    // The values typed in a former patient's consultation never reach this one.
    RootStates::get<TrackingValuesState>().reset();
}

QCoro::Task<> PatientRecordState::loadPatient(int id)
{
    resetFor(id);
    // Read after resetFor, which has just raised it; the number from before would make each reply
    // of this opening look stale.
    const quint64 generation = m_generation;
    // The first frame shows the blank record under the loading overlay.
    notify();
    co_await runOpening(generation);
}

QCoro::Task<> PatientRecordState::runOpening(quint64 generation)
{
    QPointer<PatientRecordState> self(this);
    // Serves both the sending of the requests and the marking of lists that were not loaded, so a
    // new list must be added here and in loadListOf.
    static const RecordList order[] = {RecordList::currentTreatments, RecordList::antecedents,
                                       RecordList::trackingValues, RecordList::todoTasks};
    // Without the details there is no record to show the lists in.
    try {
        co_await loadPatientDetailsFor(generation);
    } catch (...) {
        if (!stillCurrent(self, generation))
            co_return;
        // A list that already has an error of its own keeps that more precise text.
        for (RecordList list : order)
            if (!listError(list))
                setListError(list, notLoaded);
        setError(recordError);
        co_return;
    }
    // A stale details load returns without raising, so this check is what stops an abandoned
    // opening from sending the list requests.
    if (!stillCurrent(self, generation))
        co_return;
    // The lists need nothing of one another: all are asked for at once. Each
    // loads on its own and is stored as its reply comes in; one that fails
    // says why in its own section.
    std::vector<QCoro::Task<>> lists;
    lists.reserve(std::size(order));
    // A QCoro task starts running as soon as it is called, so this loop sends the requests; the
    // loop below only waits for their ends.
    for (RecordList list : order)
        lists.push_back(loadListOf(list, generation));
    bool failed = false;
    for (QCoro::Task<> &list : lists) {
        // Each task has its own try, so a list that raises does not keep the remaining ones from
        // being awaited.
        try {
            co_await std::move(list);
        } catch (...) {
            failed = true;
        }
    }
    // Stale loads also end quietly, so the loading state and the error of a newer opening would be
    // changed here without this check.
    if (!stillCurrent(self, generation))
        co_return;
    if (failed) {
        setError(recordError);
        co_return;
    }
    setLoading(false);
}

QCoro::Task<> PatientRecordState::loadListOf(RecordList list, quint64 generation)
{
    switch (list) {
    case RecordList::currentTreatments:
        return loadCurrentTreatmentsFor(generation);
    case RecordList::antecedents:
        return loadAntecedentCategoriesFor(generation);
    case RecordList::trackingValues:
        return loadTrackingValuesFor(generation);
    case RecordList::todoTasks:
        break;
    }
    return loadTodoTasksFor(generation);
}

QCoro::Task<> PatientRecordState::loadPatientDetails()
{
    // Reloads within the present opening: the generation is read but not raised, and nothing is
    // reset first. The public list loaders below work the same way.
    return loadPatientDetailsFor(m_generation);
}

QCoro::Task<> PatientRecordState::loadPatientDetailsFor(quint64 generation)
{
    QPointer<PatientRecordState> self(this);
    auto &useCase = serviceLocator().get<GetPatientDetailsUseCase>();
    const GetPatientDetailsParams params{patientId.value_or(0)};
    const ApiResult<PatientDetails> result = co_await useCase.call(params);
    if (!stillCurrent(self, generation))
        co_return;
    if (!result.succeeded || !result.data) {
        // Only the back-end's own word makes a patient missing: its refusal
        // with the code 404. A failure on the way says nothing about the patient.
        const bool notFound = !result.succeeded && result.statusCode == 404;
        // A refusal with 404 gives notFound, while a refusal with 500 gives failed. A reply that
        // succeeded but has no data is also failed, whatever its code.
        m_detailsFailure = notFound ? DetailsFailure::notFound : DetailsFailure::failed;
        m_detailsFailureText = StateHolder::joinMessages(result.messages);
        // The error view needs some words to show, so blank messages give way to the general text.
        if (m_detailsFailureText.trimmed().isEmpty())
            m_detailsFailureText = detailsError;
        setError(detailsError);
        // Thrown once the failure is recorded, so that runOpening stops before the lists and
        // whoever catches it can already read detailsFailure.
        throw AppError(detailsError);
    }
    copyDetails(patient, *result.data);
    // Both are cleared before the new value is read, so at most one is set afterwards. Details
    // without a pregnancy leave both empty.
    pregnancy.reset();
    pregnancyError.reset();
    if (result.data->pregnancy) {
        // A pregnancy that cannot be read is the pregnancy card's failure
        // alone: the rest of the record opens.
        try {
            pregnancy = Pregnancy::fromJson(*result.data->pregnancy);
        } catch (const std::exception &) {
            pregnancyError = pregnancyUnreadable;
        }
    }
}

QCoro::Task<> PatientRecordState::loadCurrentTreatments()
{
    return loadCurrentTreatmentsFor(m_generation);
}

QCoro::Task<> PatientRecordState::loadCurrentTreatmentsFor(quint64 generation)
{
    return loadListFor<GetCurrentTreatmentsUseCase>(
        generation, GetCurrentTreatmentsParams{patientId.value_or(0)}, &PatientRecordState::currentTreatments,
        RecordList::currentTreatments, QStringLiteral("Impossible de récupérer les traitements en cours"),
        WhenRaised::passOn);
}

QCoro::Task<> PatientRecordState::loadAntecedentCategories()
{
    return loadAntecedentCategoriesFor(m_generation);
}

QCoro::Task<> PatientRecordState::loadAntecedentCategoriesFor(quint64 generation)
{
    return loadListFor<GetPatientMedicalComponentsUseCase>(
        generation, GetPatientMedicalComponentsParams{patientId.value_or(0), 5},
        &PatientRecordState::antecedentCategories, RecordList::antecedents,
        QStringLiteral("Impossible de récupérer les antécédents"), WhenRaised::passOn);
}

QCoro::Task<> PatientRecordState::loadTrackingValues()
{
    return loadTrackingValuesFor(m_generation);
}

QCoro::Task<> PatientRecordState::loadTrackingValuesFor(quint64 generation)
{
    return loadListFor<GetPatientTrackingValuesUseCase>(
        generation, GetPatientTrackingValuesParams{patientId.value_or(0)}, &PatientRecordState::trackingValues,
        RecordList::trackingValues, QStringLiteral("Impossible de récupérer les données de suivi"),
        WhenRaised::passOn);
}

QCoro::Task<> PatientRecordState::loadTodoTasks()
{
    return loadTodoTasksFor(m_generation);
}

QCoro::Task<> PatientRecordState::loadTodoTasksFor(quint64 generation)
{
    // A failed refresh keeps the notes shown before, and says that they may be stale.
    return loadListFor<GetActiveTodoTasksUseCase>(generation, GetActiveTodoTasksParams{patientId.value_or(0)},
                                                  &PatientRecordState::todoTasks, RecordList::todoTasks,
                                                  QStringLiteral("Impossible de récupérer les tâches"),
                                                  WhenRaised::keepShown);
}

QCoro::Task<> PatientRecordState::reloadPatientData()
{
    // One number for the four loads, read before any of them starts, so they are all judged
    // against the same opening.
    const quint64 generation = m_generation;
    // All four at once; each stores its own list when its reply arrives.
    QCoro::Task<> treatments = loadCurrentTreatmentsFor(generation);
    QCoro::Task<> antecedents = loadAntecedentCategoriesFor(generation);
    QCoro::Task<> tracking = loadTrackingValuesFor(generation);
    QCoro::Task<> todos = loadTodoTasksFor(generation);
    // Holds what the antecedents raised until the tracking values and the tasks have been awaited
    // too; it is passed on at the end.
    std::exception_ptr error;
    co_await std::move(treatments);
    try {
        co_await std::move(antecedents);
    } catch (...) {
        error = std::current_exception();
    }
    co_await std::move(tracking);
    co_await std::move(todos);
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> PatientRecordState::refreshTodoTasks()
{
    QPointer<PatientRecordState> self(this);
    try {
        // The raise is swallowed and the notify still follows, so that a reason stored in the
        // list's error reaches the screen. Only the holder's existence is checked, since nothing
        // of the reply is written here.
        co_await loadTodoTasks();
    } catch (...) {
    }
    if (self)
        notify();
}

void PatientRecordState::selectSection(MenuSectionEnum section)
{
    // Moves the selection in the menu only; the panel of the main area changes through
    // setCurrentPanel.
    currentSection = section;
    notify();
}

void PatientRecordState::setCurrentPanel(RecordPanel panel)
{
    currentPanel = std::move(panel);
    notify();
}

PendingConsultation PatientRecordState::newConsultation() const
{
    // Only builds the value and stores nothing, so both the panel and the full page can start from
    // it. Without an open patient the patient id is 0.
    PendingConsultation c;
    c.patientId = patientId.value_or(0);
    c.userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    return c;
}

// Replaces the consultation in place without asking anything, so the question about unsaved input
// must have been answered before this call. The fields are all set before the one notify, so
// listeners do not see the new panel with the old section.
void PatientRecordState::showConsultationInProgress(PendingConsultation value)
{
    // A consultation starts with no tracking value of an earlier one.
    RootStates::get<TrackingValuesState>().reset();
    consultation = std::move(value);
    consultationPanel = RecordPanel::make(recordPanels::consultation);
    currentPanel = consultationPanel;
    hasConsultationInProgress = true;
    currentSection = MenuSectionEnum::consultationInProgress;
    notify();
}

void PatientRecordState::startNewConsultation()
{
    showConsultationInProgress(newConsultation());
}

void PatientRecordState::resumeConsultation()
{
    // Takes back the panel made by showConsultationInProgress instead of making another, and
    // leaves the tracking values alone, so what was typed is still there. It expects a
    // consultation to have been shown before.
    currentPanel = consultationPanel;
    currentSection = MenuSectionEnum::consultationInProgress;
    hasConsultationInProgress = true;
    notify();
}

QCoro::Task<> PatientRecordState::showHistory()
{
    QPointer<PatientRecordState> self(this);
    // The history is shown at once with the lists already held; the reload then runs behind it and
    // a second notify shows what came in.
    currentPanel = homePanel;
    currentSection = MenuSectionEnum::history;
    notify();
    const quint64 generation = m_generation;
    // The antecedents' error is kept in listError; the lists that did load stay.
    try {
        co_await reloadPatientData();
    } catch (...) {
    }
    if (stillCurrent(self, generation))
        notify();
}

QCoro::Task<> PatientRecordState::closeConsultation()
{
    // Cleared before showHistory, whose first notify must already tell the views that no
    // consultation is in progress.
    hasConsultationInProgress = false;
    co_await showHistory();
}

PendingConsultation PatientRecordState::startNewConsultationFullPage()
{
    RootStates::get<TrackingValuesState>().reset();
    PendingConsultation c = newConsultation();
    notify();
    return c;
}

QCoro::Task<> PatientRecordState::openConsultation(PendingConsultation value, QWidget *context, bool fullPage)
{
    // The full page leaves the record's own consultation fields untouched, while the panel path
    // overwrites them.
    if (fullPage) {
        co_await openConsultationFullPage(context, std::move(value));
        co_return;
    }
    showConsultationInProgress(std::move(value));
}

QCoro::Task<> PatientRecordState::openConsultationFullPage(QWidget *context, PendingConsultation value)
{
    // Without a page around the context there is nowhere to show the sheet, so it leaves before
    // the tracking values are reset.
    PageFrame *page = PageFrame::of(context);
    if (!page)
        co_return;
    // The page's own consultation: the record keeps the one in place, if any.
    RootStates::get<TrackingValuesState>().reset();
    // The closing callback runs long after this coroutine has ended, when the page or the holder
    // may be gone; it therefore checks each one separately.
    QPointer<PageFrame> pageGuard(page);
    QPointer<PatientRecordState> self(this);
    RecordPanelContext panelContext;
    panelContext.fullPage = true;
    panelContext.consultation = std::move(value);
    // Dropping the task does not cancel the coroutine, which runs on by itself. That suits a
    // callback that can't await, and closeFullPageConsultation catches what the reload raises.
    panelContext.onClosed = [pageGuard, self] {
        if (pageGuard)
            pageGuard->closeBottomSheet();
        if (self)
            (void)self->closeFullPageConsultation(true);
    };
    QWidget *sheet = RecordPanelRegistry::build(recordPanels::consultation, panelContext);
    if (!sheet)
        co_return;
    // The whole page: no strip of the record above it.
    page->showBottomSheet(sheet, true);
}

QCoro::Task<> PatientRecordState::startNewConsultationFullPage(QWidget *context)
{
    // The argument comes from the overload without a context, which builds a new consultation and
    // does not keep it in the record.
    co_await openConsultationFullPage(context, startNewConsultationFullPage());
}

QCoro::Task<> PatientRecordState::closeFullPageConsultation(bool result)
{
    QPointer<PatientRecordState> self(this);
    // A page closed without a result changed nothing, so neither the counter nor the lists move.
    if (!result)
        co_return;
    const quint64 generation = m_generation;
    // Raised before the reload and whatever its outcome, for instance from 0 to 1, so the history
    // is renewed even when a list fails; the notify below makes it known.
    ++reloadCounter;
    try {
        co_await reloadPatientData();
    } catch (...) {
    }
    if (stillCurrent(self, generation))
        notify();
}

void PatientRecordState::setPregnancy(Pregnancy value)
{
    // With no patient open, each pregnancy is refused, since there is no id to compare it with.
    if (!patientId || value.patientId != *patientId)
        return;
    // The flag, the pregnancy and the error change together; an older reading error would
    // otherwise stay beside a pregnancy that is now known.
    patient.isPregnant = true;
    pregnancy = std::move(value);
    pregnancyError.reset();
    notify();
}

bool PatientRecordState::replaceAntecedent(int categoryId, const MedicalComponent &antecedent)
{
    for (const auto &category : antecedentCategories) {
        if (category->id != categoryId)
            continue;
        for (auto &entry : category->components) {
            if (entry->id == antecedent.id) {
                // Puts a new object in the list rather than writing into the old one, so whoever
                // still holds the former pointer keeps the former values.
                entry = std::make_shared<MedicalComponent>(antecedent);
                notify();
                return true;
            }
        }
        // Only the first category with this id is searched. Finding the category but not the
        // antecedent gives false, with no notify.
        return false;
    }
    return false;
}

bool PatientRecordState::addAntecedent(int categoryId, const MedicalComponent &antecedent)
{
    for (const auto &category : antecedentCategories) {
        if (category->id == categoryId) {
            if (creation::listOnce(category->components, std::make_shared<MedicalComponent>(antecedent),
                                   [](const std::shared_ptr<MedicalComponent> &listed) { return listed->id; }))
                notify();
            // True says that the category is in the lists, not that something was added: an
            // antecedent listed already also gives true, without a notify.
            return true;
        }
    }
    return false;
}

bool PatientRecordState::removeAntecedent(int antecedentId)
{
    bool removed = false;
    // The removal stands to the left of the "or" so that it runs for each category. Written the
    // other way round, a hit in the first category would short-circuit the test and leave the same
    // antecedent in the third.
    for (const auto &category : antecedentCategories)
        removed = category->components.removeIf([antecedentId](const std::shared_ptr<MedicalComponent> &c) {
                      return c->id == antecedentId;
                  }) > 0
                  || removed;
    if (removed)
        notify();
    return removed;
}

void PatientRecordState::replaceAntecedentCategories(MedicalComponentCategories categories)
{
    antecedentCategories = std::move(categories);
    // These categories come from a load that worked, so an error left by an earlier one no longer
    // applies.
    setListError(RecordList::antecedents, std::nullopt);
    notify();
}

QCoro::Task<PatientRecordState::LifestyleSave> PatientRecordState::updateLifestyle(Lifestyle lifestyle,
                                                                                   QString occupation)
{
    QPointer<PatientRecordState> self(this);
    const quint64 generation = m_generation;
    LifestyleSave outcome;
    // Built before the await, so the request carries the id of the patient open at the time of the
    // call even if another record opens meanwhile.
    const UpdateLifestyleRequest request = UpdateLifestyleRequest::of(patientId.value_or(0), lifestyle);
    outcome.lifestyle = co_await serviceLocator().get<UpdateLifestyleUseCase>().call(request);
    // The outcome still goes back to the caller, who can report it, but the patient now open is
    // not touched and no occupation save is sent.
    if (!stillCurrent(self, generation))
        co_return outcome;
    if (!outcome.lifestyle.succeeded)
        co_return outcome;
    // Set before the occupation is dealt with, so the copy made below carries the lifestyle just
    // accepted and the second save does not bring back the old one.
    patient.lifestyle = lifestyle;
    if (occupation != patient.occupation) {
        // The lifestyle request has no occupation: the patient's own save
        // carries it, built from the record's patient as it stands.
        Patient edited = patient.copy();
        // The edit is made on the copy, so a refused save leaves the record's occupation as it
        // was.
        edited.occupation = occupation;
        const int userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
        SavePatientRequest save = SavePatientRequest::fromPatient(edited, userId, appClock().now());
        ApiResult<bool> saved = co_await serviceLocator().get<SavePatientUseCase>().call(std::move(save));
        if (!stillCurrent(self, generation)) {
            outcome.occupation = saved;
            co_return outcome;
        }
        if (saved.succeeded)
            patient.occupation = occupation;
        outcome.occupation = std::move(saved);
    }
    // Reached even when the occupation was refused, because the lifestyle has changed by then. If
    // the occupation did not change, outcome.occupation stays empty and succeeded() depends on the
    // lifestyle alone.
    notify();
    co_return outcome;
}

void PatientRecordState::setPatientDebt(bool hasDebt)
{
    patient.hasDebt = hasDebt;
    notify();
}

void PatientRecordState::replacePatient(Patient saved)
{
    // Replaces the whole patient, lifestyle included, without comparing ids. A caller that awaited
    // a reply has to compare openingGeneration before coming here.
    patient = std::move(saved);
    notify();
}

QCoro::Task<ApiResult<>> PatientRecordState::addTodoTask(CreateTodoTaskRequest request)
{
    QPointer<PatientRecordState> self(this);
    const quint64 generation = m_generation;
    const CreateTodoTaskParams params{request};
    std::exception_ptr error;
    ApiResult<int> result;
    try {
        result = co_await serviceLocator().get<CreateTodoTaskUseCase>().call(params);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return ApiResult<>::failure(errorText(error));
    // With no answer, the task may or may not have been created. The flag is carried over so the
    // caller can tell this from a refusal, and the text does not claim that the addition failed.
    if (!result.succeeded && result.unanswered) {
        ApiResult<> unknown = ApiResult<>::failure(result.joinedMessages());
        unknown.unanswered = true;
        co_return unknown;
    }
    if (!result.succeeded)
        co_return ApiResult<>::failure(QStringLiteral("Impossible d'ajouter la tâche. ")
                                       + result.messages.join(QLatin1Char('\n')));
    // A note created for a record that has been left since is not shown in another one.
    if (stillCurrent(self, generation))
        creation::listOnce(todoTasks, TodoTask{*result.data, request.notes}, [](const TodoTask &task) { return task.id; });
    // Success even when the record has been left since: the back-end did create the task, and only
    // the display is skipped.
    co_return ApiResult<>::success();
}

QCoro::Task<ApiResult<>> PatientRecordState::deleteTodoTask(int id)
{
    QPointer<PatientRecordState> self(this);
    const quint64 generation = m_generation;
    const DeleteTodoTaskParams params{id};
    std::exception_ptr error;
    ApiResult<bool> result;
    try {
        result = co_await serviceLocator().get<DeleteTodoTaskUseCase>().call(params);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return ApiResult<>::failure(errorText(error));
    if (!result.succeeded)
        co_return ApiResult<>::failure(QStringLiteral("Impossible de supprimer la tâche. ")
                                       + result.messages.join(QLatin1Char('\n')));
    // The task leaves the list only after the back-end has confirmed, so a refused deletion keeps
    // it visible. A list of another opening is left alone.
    if (stillCurrent(self, generation))
        todoTasks.removeIf([id](const TodoTask &task) { return task.id == id; });
    co_return ApiResult<>::success();
}

void PatientRecordState::clearForLogout()
{
    // Raised and not put back to 0, unlike reloadCounter. If it started again, a reply still on
    // its way from generation 1 would match the first opening after the next login.
    ++m_generation;
    patientId.reset();
    homePanel = {};
    currentPanel = {};
    patient = Patient(Gender::other);
    pregnancy.reset();
    pregnancyError.reset();
    antecedentCategories = {};
    trackingValues = {};
    currentTreatments = {};
    todoTasks = {};
    currentSection = MenuSectionEnum::history;
    hasConsultationInProgress = false;
    consultationPanel = {};
    consultation.reset();
    reloadCounter = 0;
    m_listErrors.clear();
    m_detailsFailure = DetailsFailure::none;
    m_detailsFailureText.clear();
    m_errorMessage.clear();
    // The same starting state as in the constructor: with no patient loaded, the holder counts as
    // loading.
    m_isLoading = true;
    notify();
}
