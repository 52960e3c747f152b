/*
 * Holds the edits of one open consultation in memory and carries its deletions and saves to the
 * back-end. Adding, replacing and removing act on the document lists through shared pointers, then
 * notify listeners. A save validates, filters the tracking values, then goes either straight to an
 * update or through sendOnce, which reads back an unanswered sending before repeating it. Work
 * that waits on the network keeps its own pointer to the consultation it began with, since the
 * current one may change meanwhile. Tracking values are shared with TrackingValuesState and are
 * swapped whenever the consultation changes.
 */
#include "consultations/ConsultationState.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/history/ConsultationHistoryRemoteDataSource.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "patients/tracking/TrackingValuesState.h"

#include <QPointer>

namespace {

// Shown when a save ends in an exception, so that no more precise message is at hand.
const QString genericSaveError = QStringLiteral(
    "Une erreur s'est produite lors de l'enregistrement de la consultation. Veuillez réessayer plus tard.");

// Compares pointers, not contents: of two documents with equal fields, only the one passed in
// leaves. The answer tells whether the list held it.
template<typename T>
bool removeFrom(DocumentList<T> &list, const std::shared_ptr<T> &target)
{
    return list.removeIf([&target](const std::shared_ptr<T> &item) { return item == target; }) > 0;
}

// Writes through the shared pointer instead of swapping it in the list, so the position stays and
// whoever holds the same pointer sees the new value. A null target, or one that has left the list,
// changes nothing and gives false.
template<typename T>
bool assignIn(DocumentList<T> &list, const std::shared_ptr<T> &target, T value)
{
    if (!target || !list.contains(target))
        return false;
    *target = std::move(value);
    return true;
}

// Runs a deletion that may raise; an error comes back as no result.
template<typename Call>
QCoro::Task<std::optional<ApiResult<bool>>> attempt(Call call)
{
    // The await has to be inside the try: a request that fails while waiting raises at this point,
    // not when the task is made. The callable is taken by value so that it lives in the
    // coroutine's frame until the answer comes.
    try {
        co_return co_await call();
    } catch (...) {
    }
    co_return std::nullopt;
}

// An imaging or paramedical prescription leaves: a saved one is deleted by
// the back-end first, and a refusal keeps it in the list with that kind's
// message. It leaves the list of the consultation the removal started on.
template<typename DeleteUseCase>
QCoro::Task<ApiResult<bool>> removeTextPrescription(QPointer<ConsultationState> self, ConsultationPtr owner,
                                                    DocumentList<TextPrescription> Consultation::*list,
                                                    std::shared_ptr<TextPrescription> target, QString failure)
{
    // An unsaved prescription has nothing to delete remotely, so this default success is what it
    // answers. The target must not be null, as its id is read at once.
    ApiResult<bool> outcome = ApiResult<bool>::success(true);
    if (target->id > 0) {
        const int id = target->id;
        auto result = co_await attempt([id] { return serviceLocator().get<DeleteUseCase>().call({id}); });
        // An exception and a refusal end the same way, before the list is touched. On success the
        // back-end's own answer is handed on.
        if (!result || !result->succeeded)
            co_return ApiResult<bool>::failure(failure);
        outcome = *result;
    }
    // The owner pointer keeps the consultation alive across the wait, so this line works even if
    // the state object is gone. Only the notification depends on it.
    removeFrom((*owner).*list, target);
    if (self)
        self->notify();
    co_return outcome;
}

// The documents of a consultation kind by kind, each by its title, in order:
// what the back-end keeps of them whatever it adds (identifiers, dates).
QList<QStringList> documentTitles(const Consultation &c)
{
    auto titles = [](const auto &list) {
        QStringList out;
        for (const auto &document : list)
            out << document->title;
        return out;
    };
    return {titles(c.medicalPrescriptions), titles(c.biologicalPrescriptions), titles(c.imagingPrescriptions),
            titles(c.paramedicalPrescriptions), titles(c.medicalLetters), titles(c.externalDocuments),
            titles(c.dentalCares)};
}

// A copy that shares no document with the consultation on screen: what was
// sent stays as it was sent while the doctor goes on editing.
template<typename T>
void detach(DocumentList<T> &list)
{
    for (std::shared_ptr<T> &document : list)
        document = std::make_shared<T>(*document);
}

Consultation snapshot(const Consultation &c)
{
    // This copy alone duplicates only the pointers, so both consultations would still share their
    // documents. A kind left out of the calls below would let later edits reach what is remembered
    // as sent.
    Consultation copy = c;
    detach(copy.medicalPrescriptions);
    detach(copy.biologicalPrescriptions);
    detach(copy.imagingPrescriptions);
    detach(copy.paramedicalPrescriptions);
    detach(copy.medicalLetters);
    detach(copy.externalDocuments);
    detach(copy.dentalCares);
    return copy;
}

// Whether a consultation read back is the one that was sent.
bool isWhatWasSent(const Consultation &stored, const Consultation &sent)
{
    // Documents count by title only, and tracking values are not compared. The id is left out
    // because the consultation sent for creation has none yet.
    return stored.patientId == sent.patientId && stored.userId == sent.userId && stored.date == sent.date
        && stored.title == sent.title && stored.subject == sent.subject && stored.examination == sent.examination
        && stored.exam == sent.exam && documentTitles(stored) == documentTitles(sent);
}

// Reads the patient's latest consultations back and finds the one sent.
QCoro::Task<creation::ReadBack<Consultation>> findArrivedConsultation(Consultation sent)
{
    using Found = creation::ReadBack<Consultation>;
    // The history only gives candidates. Title and subject narrow them down, and each one left is
    // read in full, because the other fields and the documents are compared on the full record.
    const PagedApiResult<ConsultationHistoryGroup> page =
        co_await serviceLocator().get<GetPatientConsultationsUseCase>().call({sent.patientId, 10, 1});
    // Failed and nothing are different answers: a reading that did not work does not show that the
    // consultation is absent.
    if (!page.succeeded)
        co_return Found::failed();
    for (const ConsultationHistoryGroup &group : page.data) {
        for (const ConsultationHistoryItem &item : group.consultations) {
            if (item.title != sent.title || item.subject != sent.subject)
                continue;
            const int id = item.id;
            const ApiResult<Consultation> read = co_await serviceLocator().get<GetConsultationUseCase>().call({id});
            // One unreadable candidate ends the search as failed, even if others remain, since it
            // might have been the one sent.
            if (!read.succeeded || !read.data)
                co_return Found::failed();
            if (isWhatWasSent(*read.data, sent))
                co_return Found::found(*read.data);
        }
    }
    co_return Found::nothing();
}

// The unsaved documents take the identifiers the back-end gave them, kind by
// kind in their order, so that a later update does not send them as new.
template<typename T>
void adoptIds(DocumentList<T> &local, const DocumentList<T> &stored)
{
    for (qsizetype i = 0; i < local.size() && i < stored.size(); ++i)
        if (local[i]->id <= 0)
            local[i]->id = stored[i]->id;
}

// Only identifiers are taken over; the text and other fields typed locally are left as they are.
void adoptDocuments(Consultation &local, const Consultation &stored)
{
    adoptIds(local.medicalPrescriptions, stored.medicalPrescriptions);
    adoptIds(local.biologicalPrescriptions, stored.biologicalPrescriptions);
    adoptIds(local.imagingPrescriptions, stored.imagingPrescriptions);
    adoptIds(local.paramedicalPrescriptions, stored.paramedicalPrescriptions);
    adoptIds(local.medicalLetters, stored.medicalLetters);
    adoptIds(local.externalDocuments, stored.externalDocuments);
    adoptIds(local.dentalCares, stored.dentalCares);
}

// Whether an update adds documents: those the back-end creates from it.
template<typename T>
bool holdsNew(const DocumentList<T> &list)
{
    for (const auto &document : list)
        if (document->id <= 0)
            return true;
    return false;
}

bool addsDocuments(const Consultation &c)
{
    return holdsNew(c.medicalPrescriptions) || holdsNew(c.biologicalPrescriptions) || holdsNew(c.imagingPrescriptions)
        || holdsNew(c.paramedicalPrescriptions) || holdsNew(c.medicalLetters) || holdsNew(c.externalDocuments)
        || holdsNew(c.dentalCares);
}

// Reads the saved consultation back: the update arrived when it holds the
// documents sent, kind by kind.
QCoro::Task<creation::ReadBack<Consultation>> findArrivedUpdate(Consultation sent)
{
    using Found = creation::ReadBack<Consultation>;
    const int id = sent.id;
    const ApiResult<Consultation> read = co_await serviceLocator().get<GetConsultationUseCase>().call({id});
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    if (documentTitles(*read.data) == documentTitles(sent))
        co_return Found::found(*read.data);
    co_return Found::nothing();
}

// The no-break spaces keep each French colon on the same line as the word before it.
const creation::Wording consultationWording{
    QStringLiteral("La consultation a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                   "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
    QStringLiteral("La consultation envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une "
                   "seconde."),
    QStringLiteral("La consultation a peut-être déjà été enregistrée"),
};

// How one sending of a consultation is known to the session and to the
// back-end: the memory it is kept in while unanswered, how what arrived is
// found, and what sends it.
struct Sending
{
    // Together with the owner, this picks the memory of the unanswered sending, so a creation and
    // an update never share one.
    QString route;
    // The patient's id for a creation, as the consultation has none yet; the consultation's own id
    // for an update.
    QString owner;
    // Gets the consultation as it was sent, not as it stands on screen, and must tell a failed
    // reading from an absence.
    std::function<QCoro::Task<creation::ReadBack<Consultation>>(Consultation sent)> findArrived;
    std::function<QCoro::Task<ApiResult<int>>(Consultation consultation)> send;
};

// Sends the consultation, a creation or an update that adds documents, which
// the back-end creates: one left unanswered is read back before it is sent
// again, so that nothing is made twice. Only this very consultation, or one
// holding exactly what went unanswered, continues a sending: another one for
// the patient is another record. What arrived is this consultation from now
// on; what was typed in it since it was sent goes to it as an update.
QCoro::Task<ApiResult<int>> sendOnce(ConsultationPtr target, Sending sending)
{
    // The reading of the sending this press continues, told from those of
    // other consultations left unanswered, which come after a new sending.
    struct Continued
    {
        std::optional<Consultation> sent;
        std::optional<Consultation> arrived;
        bool sentAnew = false;
    };
    // Shared because both steps are moved away into createOnce while this coroutine still has to
    // read what they recorded.
    auto continued = std::make_shared<Continued>();
    creation::Steps<Consultation, int> steps;
    steps.findArrived = [continued, find = sending.findArrived](
                            Consultation sent) -> QCoro::Task<creation::ReadBack<int>> {
        // Decided before the wait, from whether anything has been sent in this call. Readings that
        // come later are still answered, but they do not overwrite what was recorded for this
        // consultation.
        const bool continuing = !continued->sentAnew;
        if (continuing)
            continued->sent = sent;
        const creation::ReadBack<Consultation> found = co_await find(std::move(sent));
        if (!found.read)
            co_return creation::ReadBack<int>::failed();
        if (!found.arrived)
            co_return creation::ReadBack<int>::nothing();
        if (continuing)
            continued->arrived = found.arrived;
        // The steps work with the id alone, which is why the full consultation is kept aside in
        // the shared record.
        co_return creation::ReadBack<int>::found(found.arrived->id);
    };
    steps.create = [continued, send = sending.send](Consultation consultation) {
        // Set before sending, so that it holds even if the sending fails or stays unanswered.
        continued->sentAnew = true;
        return send(std::move(consultation));
    };
    steps.wording = consultationWording;
    // The page carries what was typed since to what arrived: its own
    // consultation, edited since, continues what it sent.
    steps.draft = target;
    // What is sent is a snapshot taken now, so edits made while waiting show up later as a
    // difference from the target.
    QCoro::Task<ApiResult<int>> sendingTask = creation::createOnce(
        creation::memoryFor<Consultation>(sending.route, sending.owner), snapshot(*target), std::move(steps));
    ApiResult<int> result = co_await std::move(sendingTask);
    // Past this test, nothing was sent in this call and the earlier sending was found, so the
    // target has to catch up with the stored record.
    if (!result.succeeded || continued->sentAnew || !continued->arrived)
        co_return result;
    // Must come before the two lines below. For a creation sent with id 0 and stored as 42,
    // writing 42 into the target first would make it differ from what was sent even if nothing had
    // been typed.
    const bool changedSince = !continued->sent || *continued->sent != *target;
    target->id = continued->arrived->id;
    adoptDocuments(*target, *continued->arrived);
    if (!changedSince)
        co_return result;
    // By now the target has its id and its documents have theirs, so this goes out as an update in
    // which only documents added since count as new.
    QCoro::Task<ApiResult<int>> update =
        serviceLocator().get<UpdateConsultationUseCase>().call(UpdateConsultationParams{*target});
    ApiResult<int> updated = co_await std::move(update);
    // The caller still gets the messages about the recovered sending. A failed update keeps its
    // own messages instead.
    if (updated.succeeded)
        updated.messages = result.messages;
    co_return updated;
}

} // namespace

// Starts with a default consultation, so the methods below can use the pointer without testing it.
ConsultationState::ConsultationState() : consultation(std::make_shared<Consultation>(Consultation::withDefaults())) {}

// The patient's id is the link: values held for another patient are not copied into this
// consultation. Must run while the old consultation is still the current one.
void ConsultationState::keepTrackingValues()
{
    // The values typed for the consultation left behind stay with it.
    const auto &tracking = RootStates::get<TrackingValuesState>();
    if (consultation && tracking.patientId == consultation->patientId)
        consultation->trackingDataValues = tracking.values;
}

void ConsultationState::setConsultation(ConsultationPtr value)
{
    if (!value)
        value = std::make_shared<Consultation>(Consultation::withDefaults());
    // Has to come before the pointer is replaced and before the tracking holder is refilled below,
    // or the values typed for the old consultation would be overwritten.
    if (consultation != value)
        keepTrackingValues();
    consultation = std::move(value);
    sidePanel = {};
    auto &tracking = RootStates::get<TrackingValuesState>();
    tracking.patientId = consultation->patientId;
    tracking.values = consultation->trackingDataValues;
    tracking.notify();
}

// Null and the current consultation are ignored, so coming back to the same page leaves an open
// editor panel as it is.
void ConsultationState::retarget(const ConsultationPtr &value)
{
    if (!value || consultation == value)
        return;
    setConsultation(value);
    notify();
}

void ConsultationState::setSidePanel(std::function<QWidget *()> build)
{
    // The serial is raised before use, so an editor never gets 0, which stands for the care plan.
    // Opening an editor, returning to the care plan and opening another gives 1, 0, 2, so two
    // editors never look like the same panel.
    sidePanel = {++m_lastSerial, std::move(build)};
    notify();
}

void ConsultationState::showCarePlan()
{
    sidePanel = {};
    notify();
}

void ConsultationState::reset()
{
    showCarePlan();
}

void ConsultationState::setSubject(const QString &text)
{
    consultation->subject = text;
}

void ConsultationState::setExamination(const QString &html)
{
    consultation->examination = html;
}

void ConsultationState::setExam(const QString &html)
{
    consultation->exam = html;
}

void ConsultationState::appendToExamination(const QString &text)
{
    consultation->examination = HtmlEditor::withDictatedText(consultation->examination, text);
    notify();
}

void ConsultationState::appendToExam(const QString &text)
{
    consultation->exam = HtmlEditor::withDictatedText(consultation->exam, text);
    notify();
}

void ConsultationState::addMedicationPrescription(MedicationPrescription value)
{
    // The new shared pointer becomes the document's identity, the one later passed to replace or
    // remove. The other add methods work the same way.
    consultation->medicalPrescriptions.append(std::make_shared<MedicationPrescription>(std::move(value)));
    notify();
}

void ConsultationState::addBiologicalPrescription(TextPrescription value)
{
    consultation->biologicalPrescriptions.append(std::make_shared<TextPrescription>(std::move(value)));
    notify();
}

void ConsultationState::addImagingPrescription(TextPrescription value)
{
    consultation->imagingPrescriptions.append(std::make_shared<TextPrescription>(std::move(value)));
    notify();
}

void ConsultationState::addParamedicalPrescription(TextPrescription value)
{
    consultation->paramedicalPrescriptions.append(std::make_shared<TextPrescription>(std::move(value)));
    notify();
}

void ConsultationState::addMedicalLetter(MedicalLetter value)
{
    consultation->medicalLetters.append(std::make_shared<MedicalLetter>(std::move(value)));
    notify();
}

void ConsultationState::addExternalDocuments(QList<ExternalDocument> values)
{
    // Several files give one notification, after the last has been added.
    for (ExternalDocument &value : values)
        consultation->externalDocuments.append(std::make_shared<ExternalDocument>(std::move(value)));
    notify();
}

void ConsultationState::addDentalCare(DentalCare value)
{
    consultation->dentalCares.append(std::make_shared<DentalCare>(std::move(value)));
    notify();
}

void ConsultationState::replaceMedicationPrescription(const std::shared_ptr<MedicationPrescription> &target,
                                                      MedicationPrescription value)
{
    // Listeners are told only if the value was taken. The other replace methods follow the same
    // rule.
    if (assignIn(consultation->medicalPrescriptions, target, std::move(value)))
        notify();
}

void ConsultationState::replaceBiologicalPrescription(const std::shared_ptr<TextPrescription> &target,
                                                      TextPrescription value)
{
    if (assignIn(consultation->biologicalPrescriptions, target, std::move(value)))
        notify();
}

void ConsultationState::replaceImagingPrescription(const std::shared_ptr<TextPrescription> &target,
                                                   TextPrescription value)
{
    if (assignIn(consultation->imagingPrescriptions, target, std::move(value)))
        notify();
}

void ConsultationState::replaceParamedicalPrescription(const std::shared_ptr<TextPrescription> &target,
                                                       TextPrescription value)
{
    if (assignIn(consultation->paramedicalPrescriptions, target, std::move(value)))
        notify();
}

void ConsultationState::replaceMedicalLetter(const std::shared_ptr<MedicalLetter> &target, MedicalLetter value)
{
    if (assignIn(consultation->medicalLetters, target, std::move(value)))
        notify();
}

void ConsultationState::replaceExternalDocument(const std::shared_ptr<ExternalDocument> &target,
                                                ExternalDocument value)
{
    if (assignIn(consultation->externalDocuments, target, std::move(value)))
        notify();
}

void ConsultationState::putDentalCare(const std::shared_ptr<DentalCare> &target, DentalCare value)
{
    // A null target gets a fresh entry, which the removal below simply does not find. With A, B, C
    // in the list, putting B gives A, C, B. Unlike the replace methods, a target that has already
    // left the list is added again.
    std::shared_ptr<DentalCare> entry = target ? target : std::make_shared<DentalCare>();
    removeFrom(consultation->dentalCares, entry);
    *entry = std::move(value);
    consultation->dentalCares.append(entry);
    notify();
}

// Each removal holds the consultation it started on: if the page targets
// another one by the time the back-end answers, the document still leaves
// the list it was in.
QCoro::Task<bool> ConsultationState::removeMedicationPrescription(std::shared_ptr<MedicationPrescription> target)
{
    // Becomes null if this object is destroyed during the wait. After the await, members may be
    // touched only once it has been tested.
    QPointer<ConsultationState> self(this);
    ConsultationPtr owner = consultation;
    if (target->id > 0) {
        // Copied out so that the request depends on neither the coroutine's locals nor the
        // document.
        const qint64 id = target->id;
        auto result = co_await attempt([id] {
            return serviceLocator().get<DeleteMedicationPrescriptionUseCase>().call({id});
        });
        if (!result || !result->succeeded)
            co_return false;
    }
    // The result is ignored: a document that has already left the list counts as removed.
    removeFrom(owner->medicalPrescriptions, target);
    if (self)
        notify();
    co_return true;
}

// Same steps as for a medication prescription; the plain false leaves the wording of the error to
// the caller.
QCoro::Task<bool> ConsultationState::removeBiologicalPrescription(std::shared_ptr<TextPrescription> target)
{
    QPointer<ConsultationState> self(this);
    ConsultationPtr owner = consultation;
    if (target->id > 0) {
        const int id = target->id;
        auto result = co_await attempt([id] {
            return serviceLocator().get<DeleteBiologicalPrescriptionUseCase>().call({id});
        });
        if (!result || !result->succeeded)
            co_return false;
    }
    removeFrom(owner->biologicalPrescriptions, target);
    if (self)
        notify();
    co_return true;
}

QCoro::Task<ApiResult<bool>> ConsultationState::removeImagingPrescription(std::shared_ptr<TextPrescription> target)
{
    QString failure = QStringLiteral("Une erreur s'est produite lors de la suppression de la prescription d'imagerie. "
                                     "Veuillez réessayer plus tard.");
    // The member pointer tells the shared routine which list to work on, and the consultation is
    // passed by value so that the removal keeps the one current now.
    auto removal = removeTextPrescription<DeleteImagingPrescriptionUseCase>(QPointer<ConsultationState>(this), consultation,
                                              &Consultation::imagingPrescriptions, std::move(target), std::move(failure));
    co_return co_await std::move(removal);
}

QCoro::Task<ApiResult<bool>> ConsultationState::removeParamedicalPrescription(std::shared_ptr<TextPrescription> target)
{
    QString failure = QStringLiteral("Une erreur s'est produite lors de la suppression de la prescription paramédicale. "
                                     "Veuillez réessayer plus tard.");
    auto removal = removeTextPrescription<DeleteParamedicalPrescriptionUseCase>(QPointer<ConsultationState>(this), consultation,
                                              &Consultation::paramedicalPrescriptions, std::move(target), std::move(failure));
    co_return co_await std::move(removal);
}

// Nothing is awaited here, so the current consultation cannot change halfway and needs no pointer
// of its own. A letter missing from the list is a failure, whereas the other removals accept it.
QCoro::Task<ApiResult<bool>> ConsultationState::removeMedicalLetter(std::shared_ptr<MedicalLetter> target)
{
    // Letters leave with the next save of the consultation: no request of their own.
    if (!removeFrom(consultation->medicalLetters, target))
        co_return ApiResult<bool>::failure(QStringLiteral(
            "Une erreur s'est produite lors de la suppression du courrier. Veuillez réessayer plus tard."));
    notify();
    co_return ApiResult<bool>::success(true);
}

QCoro::Task<ApiResult<bool>> ConsultationState::removeExternalDocument(std::shared_ptr<ExternalDocument> target)
{
    QPointer<ConsultationState> self(this);
    ConsultationPtr owner = consultation;
    if (target->id > 0) {
        const int id = target->id;
        auto result = co_await attempt([id] {
            return serviceLocator().get<DeleteExternalDocumentUseCase>().call({id});
        });
        // The user gets this message whether the back-end refused or the request raised; the
        // document stays listed in both cases.
        if (!result || !result->succeeded)
            co_return ApiResult<bool>::failure(QStringLiteral(
                "Une erreur s'est produite lors de la suppression du document externe. Veuillez réessayer plus tard."));
    }
    removeFrom(owner->externalDocuments, target);
    if (self)
        notify();
    co_return ApiResult<bool>::success(true);
}

QCoro::Task<ApiResult<bool>> ConsultationState::removeDentalCare(std::shared_ptr<DentalCare> target)
{
    QPointer<ConsultationState> self(this);
    ConsultationPtr owner = consultation;
    if (target->id > 0) {
        const int id = target->id;
        auto result = co_await attempt([id] { return serviceLocator().get<DeleteDentalCareUseCase>().call({id}); });
        if (!result || !result->succeeded)
            co_return ApiResult<bool>::failure(QStringLiteral(
                "Une erreur s'est produite lors de la suppression du soin dentaire. Veuillez réessayer plus tard."));
    }
    // Reached directly for an entry with no id, which leaves without any request.
    removeFrom(owner->dentalCares, target);
    if (self)
        notify();
    co_return ApiResult<bool>::success(true);
}

ApiResult<int> ConsultationState::validate()
{
    // Written into the consultation itself, so the default subject stays even if the save then
    // fails. A subject made of spaces is not empty and is kept.
    if (consultation->subject.isEmpty())
        consultation->subject = QStringLiteral("Consultation du ") + formatDate(QDate::currentDate());
    for (const auto &prescription : consultation->medicalPrescriptions)
        if (prescription->lines.isEmpty() && prescription->advicePrescriptionLines.isEmpty())
            return ApiResult<int>::failure(
                QStringLiteral("Une prescription ne peut être vide. Veuillez renseigner les médicaments prescrits."));
    // The 0 is only a filler: runSave reads whether validation succeeded, never this number.
    return ApiResult<int>::success(0);
}

QCoro::Task<ApiResult<int>> ConsultationState::save()
{
    // Held for the whole save, so the signal below names the patient of the consultation saved
    // even if another one has been opened since.
    ConsultationPtr target = consultation;
    // Stays empty if anything raises, which is how the exception is told from an ordinary failure
    // after the try.
    std::optional<ApiResult<int>> result;
    try {
        QCoro::Task<ApiResult<int>> saving = runSave(target);
        result = co_await std::move(saving);
    } catch (...) {
    }
    if (!result)
        co_return ApiResult<int>::failure(genericSaveError);
    if (result->succeeded)
        Q_EMIT saved(target->patientId);
    co_return *result;
}

QCoro::Task<std::optional<QString>> ConsultationState::loadImportedContents(ConsultationPtr target)
{
    // A consultation read back carries its imported files without their bytes;
    // sending it so would empty them on the back-end.
    for (const std::shared_ptr<ExternalDocument> &document : DocumentList<ExternalDocument>(target->externalDocuments)) {
        // Documents not yet on the back-end have nothing to fetch, and those already loaded are
        // not fetched twice.
        if (document->id <= 0 || document->contentLoaded)
            continue;
        const QString failed = QStringLiteral("Impossible de récupérer le document «\u00a0%1\u00a0»\u00a0: la consultation n'a pas "
                                              "été enregistrée.")
                                   .arg(document->title);
        const int id = document->id;
        std::optional<ApiResult<ExternalDocument>> result;
        try {
            result = co_await serviceLocator().get<FetchExternalDocumentUseCase>().call({id});
        } catch (...) {
        }
        // An answer that comes without its bytes counts as a failure too, as sending it on would
        // store an empty file.
        if (!result || !result->succeeded || !result->data || !result->data->contentLoaded)
            co_return failed;
        // Stored in the shared document, so it outlasts a failed save: if the third of three files
        // cannot be fetched, the first two stay loaded and the next try asks only for the third.
        document->content = result->data->content;
        document->contentLoaded = true;
    }
    co_return std::nullopt;
}

QCoro::Task<ApiResult<int>> ConsultationState::runSave(ConsultationPtr target)
{
    const bool creating = target->id < 1;
    // Checks the current consultation, which is still the target: a QCoro task starts running at
    // once and nothing has been awaited yet.
    const ApiResult<int> valid = validate();
    if (!valid.succeeded)
        co_return valid;
    // Only the values typed for this consultation, and only those with a value.
    TrackingDataValues values;
    const auto &tracking = RootStates::get<TrackingValuesState>();
    // If the tracking holder has moved to another patient, the values kept in the consultation are
    // used instead.
    const TrackingDataValues &source =
        tracking.patientId == target->patientId ? tracking.values : target->trackingDataValues;
    for (const TrackingDataValue &value : source)
        if (!value.value.isEmpty())
            values.append(value);
    // Filtered into a separate list first, since the source may be this very field.
    target->trackingDataValues = values;
    // Each request is made into a task before it is awaited: GCC 12 destroys
    // a temporary holding the consultation twice inside a co_await.
    if (creating) {
        // The creation's memory is kept per patient, and sendOnce compares contents to tell
        // whether it is the same consultation.
        Sending creation{QStringLiteral("POST /api/v1/consultations/create"), QString::number(target->patientId),
                         findArrivedConsultation, [](Consultation consultation) {
                             return serviceLocator().get<CreateConsultationUseCase>().call(
                                 CreateConsultationParams{std::move(consultation)});
                         }};
        QCoro::Task<ApiResult<int>> creating = sendOnce(target, std::move(creation));
        co_return co_await std::move(creating);
    }
    // Comes before either kind of update, as both send the external documents along with the rest.
    // Any file that cannot be fetched stops the save before a request to store is made.
    const std::optional<QString> failure = co_await loadImportedContents(target);
    if (failure)
        co_return ApiResult<int>::failure(*failure);
    // Sending an update twice matters only if it adds documents, which could then be created
    // twice. The others go out directly below.
    if (addsDocuments(*target)) {
        Sending adding{QStringLiteral("PUT /api/v1/consultations/update"), QString::number(target->id), findArrivedUpdate,
                       [](Consultation consultation) {
                           return serviceLocator().get<UpdateConsultationUseCase>().call(
                               UpdateConsultationParams{std::move(consultation)});
                       }};
        QCoro::Task<ApiResult<int>> updating = sendOnce(target, std::move(adding));
        co_return co_await std::move(updating);
    }
    QCoro::Task<ApiResult<int>> update =
        serviceLocator().get<UpdateConsultationUseCase>().call(UpdateConsultationParams{*target});
    co_return co_await std::move(update);
}

void ConsultationState::clearForLogout()
{
    consultation = std::make_shared<Consultation>(Consultation::withDefaults());
    // The last serial is left as it is, so panels opened after the next login do not reuse an
    // earlier number.
    sidePanel = {};
    notify();
}
