/*
 * Keeps one prescription while it is edited, with the wording and rules of its kind, and turns it
 * into a saved document. load() fills the editable title, text and flag; save() checks them,
 * copies them into the document and, for a new biology prescription of a saved consultation,
 * creates it on the back-end. That creation goes through createOnce with two steps, one that
 * creates and one that looks for an earlier send, so that a retry after a lost answer need not
 * make a second copy. The other kinds finish without a back-end call.
 */
#include "prescriptions/documents/TextPrescriptionState.h"

#include "consultations/ConsultationState.h"
#include "consultations/ConsultationUseCases.h"
#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/text/PlainText.h"
#include "prescriptions/documents/TemplateVariables.h"
#include "prescriptions/documents/TextPrescriptionUseCases.h"

namespace {

TextPrescriptionKind biologyKind()
{
    TextPrescriptionKind kind;
    kind.heading = QStringLiteral("Ordonnance biologique");
    kind.titlePrefix = QStringLiteral("Ordonnance biologique du ");
    kind.searchHint = QStringLiteral("Rechercher un modèle biologique");
    kind.focusSearch = true;
    kind.failureTitle = QStringLiteral("Erreur lors de la validation de l'ordonnance biologique");
    kind.templateType = DocumentType::biologicalPrescription;
    // Set for this kind alone; the other two keep the default false, which makes save() return
    // before the creation.
    kind.createsOnBackend = true;
    return kind;
}

TextPrescriptionKind imagingKind()
{
    TextPrescriptionKind kind;
    kind.heading = QStringLiteral("Ordonnance d'imagerie");
    kind.titlePrefix = QStringLiteral("Ordonnance imagerie du ");
    // Kept as written: the screen's own wording.
    kind.searchHint = QStringLiteral("Rechercher un modèle imagerie");
    kind.focusSearch = true;
    kind.failureTitle = QStringLiteral("Erreur lors de la validation de l'ordonnance imagerie");
    kind.templateType = DocumentType::imagingPrescription;
    return kind;
}

TextPrescriptionKind paramedicalKind()
{
    TextPrescriptionKind kind;
    kind.heading = QStringLiteral("Ordonnance paramédicale");
    kind.titlePrefix = QStringLiteral("Ordonnance de soins paramédicaux du ");
    kind.searchHint = QStringLiteral("Rechercher un modèle de soins paramédicaux");
    kind.focusSearch = false;
    kind.failureTitle = QStringLiteral("Erreur lors de la validation de l'ordonnance de soins paramédicaux");
    kind.templateType = DocumentType::paramedicalPrescription;
    return kind;
}

} // namespace

// m_kind has to be filled before the body runs, since defaultTitle() reads its prefix.
TextPrescriptionState::TextPrescriptionState(TextPrescriptionKind kind) : m_kind(std::move(kind))
{
    title = defaultTitle();
    document = TextPrescription(title);
}

// Worked out at each call, so a holder kept past midnight gives the new day's title at the next
// load.
QString TextPrescriptionState::defaultTitle() const
{
    return m_kind.titlePrefix + formatDate(appClock().today());
}

namespace {

// The consultation read back, and in it the prescription that was sent.
QCoro::Task<creation::ReadBack<int>> findArrivedBiology(TextPrescription sent)
{
    using Found = creation::ReadBack<int>;
    const ApiResult<Consultation> read = co_await fetchConsultationById(sent.consultationId);
    // A failed read is told apart from a read without a match: after the first, it is still
    // unknown whether the prescription arrived.
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    // A prescription the consultation on screen already holds was not this
    // one, however alike; of the others, the newest is the one sent last.
    QList<int> known;
    const ConsultationPtr &onScreen = RootStates::get<ConsultationState>().consultation;
    // With another consultation on screen the list stays empty, and no stored prescription is
    // ruled out by its identifier.
    if (onScreen && onScreen->id == sent.consultationId)
        for (const std::shared_ptr<TextPrescription> &held : onScreen->biologicalPrescriptions)
            known << held->id;
    // Starting at 0 also leaves out a stored identifier of 0. Example: the screen holds 12 and the
    // server returns 12, 15 and 14, all alike. 12 is known, 15 beats 0, 14 does not beat 15, so 15
    // is found.
    int found = 0;
    for (const std::shared_ptr<TextPrescription> &stored : read.data->biologicalPrescriptions)
        if (stored->title == sent.title && stored->prescription == sent.prescription
            && stored->longTermIllness == sent.longTermIllness && stored->id > found && !known.contains(stored->id))
            found = stored->id;
    co_return found > 0 ? Found::found(found) : Found::nothing();
}

QCoro::Task<ApiResult<int>> createBiology(TextPrescription prescription)
{
    // Whatever the use case throws is kept here and turned into a failed result below, so the
    // caller has one kind of failure to handle.
    std::exception_ptr error;
    try {
        CreateBiologicalPrescriptionParams params{std::move(prescription)};
        co_return co_await serviceLocator().get<CreateBiologicalPrescriptionUseCase>().call(std::move(params));
    } catch (...) {
        error = std::current_exception();
    }
    co_return guard::failureOf<int>(error);
}

// The three texts are matched by position, so their order matters: the doubt after a lost answer,
// the recovered prescription, the short title.
const creation::Wording biologyWording{
    QStringLiteral("L'ordonnance a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                   "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
    QStringLiteral("L'ordonnance envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une seconde."),
    QStringLiteral("L'ordonnance a peut-être déjà été enregistrée"),
};

} // namespace

void TextPrescriptionState::load(std::optional<TextPrescription> prescription, int consultationId)
{
    if (prescription) {
        // Moved first, then read back from document: the argument no longer holds its values after
        // the move.
        document = std::move(*prescription);
        text = document.prescription;
        title = document.title;
        longTermIllness = document.longTermIllness;
        return;
    }
    title = defaultTitle();
    document = TextPrescription(title);
    document.consultationId = consultationId;
    // The holder outlives a dialog, so the text and flag of the previous opening must be wiped for
    // a new prescription.
    text.clear();
    longTermIllness = false;
}

// The text and the flag are left alone here; load() sets both at the next opening, whichever
// branch it takes.
void TextPrescriptionState::reset(std::optional<TextPrescription> prescription)
{
    title = defaultTitle();
    document = prescription ? std::move(*prescription) : TextPrescription(title);
    notify();
}

// Changes the editable fields and not document, which takes them at save(). A template without a
// title is covered too: validate() puts the default one back.
void TextPrescriptionState::applyTemplate(const PrescriptionTemplate &chosen, const Consultation &consultation,
                                          const Patient &patient)
{
    text = substituteTemplateVariables(chosen.prescription, consultation, patient);
    title = chosen.title;
    longTermIllness = chosen.longTermIllness;
    notify();
}

// More than a check: an emptied title is replaced by the default, and stays replaced even when the
// text is then refused.
ApiResult<bool> TextPrescriptionState::validate()
{
    if (title.isEmpty())
        title = defaultTitle();
    // An emptied editor still holds its empty paragraph: that is no text.
    if (!htmlShowsSomething(text))
        return ApiResult<bool>::failure(QStringLiteral("Veuillez saisir une prescription"));
    return ApiResult<bool>::success(true);
}

QCoro::Task<ApiResult<int>> TextPrescriptionState::save()
{
    const ApiResult<bool> valid = validate();
    if (!valid.succeeded)
        co_return ApiResult<int>::failure(valid.joinedMessages());
    // Kept to undo the three assignments below if the creation fails. The editable fields are not
    // rolled back, so the user can try again with the same text.
    const TextPrescription before = document;
    document.title = title;
    document.prescription = text;
    document.longTermIllness = longTermIllness;
    // Only a new prescription of a saved consultation is created here; one
    // that has its identifier goes out with the consultation's update, and a
    // second creation would only copy it under another identifier.
    if (!m_kind.createsOnBackend || document.id != 0 || document.consultationId == 0)
        co_return ApiResult<int>::success(document.id);

    creation::Steps<TextPrescription, int> steps;
    steps.findArrived = [](TextPrescription sent) { return findArrivedBiology(std::move(sent)); };
    steps.create = [](TextPrescription prescription) { return createBiology(std::move(prescription)); };
    steps.wording = biologyWording;
    // The memory is asked for by route and consultation, which keeps the sends of two
    // consultations apart.
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(
        creation::memoryFor<TextPrescription>(QStringLiteral("POST /api/v1/biologicalPrescriptions/create"),
                                              QString::number(document.consultationId)),
        document, std::move(steps));
    ApiResult<int> created = co_await std::move(creating);
    if (!created.succeeded) {
        document = before;
        QString message = created.joinedMessages();
        if (message.isEmpty())
            message = QStringLiteral("L'ordonnance n'a pas été enregistrée.");
        ApiResult<int> failed = ApiResult<int>::failure(message);
        // Maybe saved: said so, and the next press reads back first.
        failed.unanswered = created.unanswered;
        co_return failed;
    }
    // With its identifier set, the document takes the early return above at the next save() and is
    // not created again.
    document.id = *created.data;
    notify();
    ApiResult<int> saved = ApiResult<int>::success(document.id);
    // A creation that succeeded can carry messages too; without this copy the caller would not see
    // them.
    saved.messages = created.messages;
    co_return saved;
}

// The kind stays, as it holds no patient data. Listeners are not notified.
void TextPrescriptionState::clearForLogout()
{
    title = defaultTitle();
    text.clear();
    longTermIllness = false;
    document = TextPrescription(title);
}

BiologyPrescriptionState::BiologyPrescriptionState() : TextPrescriptionState(biologyKind()) {}
ImagingPrescriptionState::ImagingPrescriptionState() : TextPrescriptionState(imagingKind()) {}
ParamedicalPrescriptionState::ParamedicalPrescriptionState() : TextPrescriptionState(paramedicalKind()) {}
