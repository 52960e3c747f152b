/*
 * Turns a consultation's stored documents into ready-made editor contexts and removal calls, so a
 * form needs no knowledge of the separate lists in ConsultationState. Going out, entriesOf runs
 * appendKind over one list after another, and newDocument prepares a context for a document that
 * is not stored yet. Coming back, onValidate receives a CarePlanDocument, takes out the concrete
 * type and hands it to the add or replace member chosen when the context was built. Those members
 * are given no consultation, so a caller must retarget the state before an editor or a removal
 * runs. Removals end in describe, which reduces two result types to one optional error text.
 */
#include "consultations/careplan/CarePlanDocuments.h"

#include "consultations/ConsultationState.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"

namespace careplan {

namespace {

// Looked up again inside each callback rather than captured, so a stored context holds no
// reference to the state.
ConsultationState &state()
{
    return RootStates::get<ConsultationState>();
}

const QString failedRemoval = QStringLiteral("Une erreur s'est produite lors de la suppression du document");

// The task is taken by value because the coroutine suspends: its frame then owns the task until
// the answer arrives. A plain bool carries no reason, so false becomes the general text above.
QCoro::Task<std::optional<QString>> describe(QCoro::Task<bool> removal)
{
    const bool removed = co_await std::move(removal);
    co_return removed ? std::nullopt : std::optional<QString>(failedRemoval);
}

// Chosen by overload when the state's removal answers with an ApiResult. Only succeeded decides
// between the two outcomes; the bool inside the result is not read. On failure the optional always
// holds a text, so the caller still sees a failure even if the joined messages are empty.
QCoro::Task<std::optional<QString>> describe(QCoro::Task<ApiResult<bool>> removal)
{
    const ApiResult<bool> result = co_await std::move(removal);
    if (result.succeeded)
        co_return std::nullopt;
    co_return result.joinedMessages();
}

// The captured shared pointer does two things: it tells the state which stored document to
// replace, and it keeps that document alive while the editor is open, even if the list drops it
// meanwhile.
template<typename T>
std::function<void(CarePlanDocument)> replacing(std::shared_ptr<T> target,
                                                void (ConsultationState::*replace)(const std::shared_ptr<T> &, T))
{
    return [target, replace](CarePlanDocument document) {
        // A document of another type than T is dropped silently, so the context must be opened in
        // an editor that answers with T.
        if (T *value = std::get_if<T>(&document))
            (state().*replace)(target, std::move(*value));
    };
}

// Biology, imaging and paramedical documents are all TextPrescription, so the type cannot tell
// their lists apart. The member pointer passed here is what selects the list.
template<typename T>
std::function<void(CarePlanDocument)> adding(void (ConsultationState::*add)(T))
{
    return [add](CarePlanDocument document) {
        if (T *value = std::get_if<T>(&document))
            (state().*add)(std::move(*value));
    };
}

// Fills only what new and existing documents share. The document and onValidate are left for the
// caller to set.
DocumentEditorContext contextFor(CarePlanKind kind, const ConsultationPtr &consultation)
{
    DocumentEditorContext context;
    context.kind = kind;
    context.consultationId = consultation->id;
    context.patientId = consultation->patientId;
    return context;
}

// Replace and Remove are free template parameters because the state's members differ by document
// type, and its removals by result type as well. The result type picks the describe overload at
// compile time.
template<typename T, typename Replace, typename Remove>
void appendKind(QList<Entry> &entries, CarePlanKind kind, const ConsultationPtr &consultation,
                const DocumentList<T> &list, Replace replace, Remove remove)
{
    for (const std::shared_ptr<T> &document : list) {
        Entry entry{kind, document->title, contextFor(kind, consultation), {}};
        // The editor works on a copy, so abandoning an edit leaves the stored document as it was.
        entry.edit.document = CarePlanDocument(*document);
        entry.edit.onValidate = replacing<T>(document, replace);
        // Nothing is removed while the entries are built; the state is called when the tile runs
        // this function.
        entry.remove = [document, remove] { return describe((state().*remove)(document)); };
        entries.append(std::move(entry));
    }
}

} // namespace

// The codes lie in Unicode's private use area and fit one char16_t. The switch has no default,
// which lets a compiler warn when a new kind is left out; the last return covers values outside
// the enum.
char16_t glyphOf(CarePlanKind kind)
{
    switch (kind) {
    case CarePlanKind::medication: return 0xF033;       // medication
    case CarePlanKind::biology: return 0xEA4B;          // science
    case CarePlanKind::imaging: return 0xE3F4;          // image
    case CarePlanKind::paramedical: return 0xE84E;      // accessibility
    case CarePlanKind::letter: return 0xE158;           // mail
    case CarePlanKind::externalDocument: return 0xE873; // description
    case CarePlanKind::dentalCare: return 0xE3F3;       // healing
    }
    return 0xE873;
}

// Letters, external documents and dental care share the default grey.
QColor colourOf(CarePlanKind kind)
{
    switch (kind) {
    case CarePlanKind::medication: return QColor(0x00, 0x77, 0xC2);
    case CarePlanKind::biology: return QColor(0xD3, 0x2F, 0x2F);
    case CarePlanKind::imaging: return QColor(0x45, 0x5A, 0x64);
    case CarePlanKind::paramedical: return QColor(0x01, 0x57, 0x9B);
    default: return QColor(0x61, 0x61, 0x61);
    }
}

// The order of these calls is the order of the tiles, and within a kind the list's own order is
// kept. Two medications and one letter give three entries, the letter last.
QList<Entry> entriesOf(const ConsultationPtr &c)
{
    QList<Entry> entries;
    appendKind(entries, CarePlanKind::medication, c, c->medicalPrescriptions,
               &ConsultationState::replaceMedicationPrescription, &ConsultationState::removeMedicationPrescription);
    appendKind(entries, CarePlanKind::biology, c, c->biologicalPrescriptions,
               &ConsultationState::replaceBiologicalPrescription, &ConsultationState::removeBiologicalPrescription);
    appendKind(entries, CarePlanKind::imaging, c, c->imagingPrescriptions,
               &ConsultationState::replaceImagingPrescription, &ConsultationState::removeImagingPrescription);
    appendKind(entries, CarePlanKind::paramedical, c, c->paramedicalPrescriptions,
               &ConsultationState::replaceParamedicalPrescription, &ConsultationState::removeParamedicalPrescription);
    appendKind(entries, CarePlanKind::letter, c, c->medicalLetters, &ConsultationState::replaceMedicalLetter,
               &ConsultationState::removeMedicalLetter);
    appendKind(entries, CarePlanKind::externalDocument, c, c->externalDocuments,
               &ConsultationState::replaceExternalDocument, &ConsultationState::removeExternalDocument);
    appendKind(entries, CarePlanKind::dentalCare, c, c->dentalCares, &ConsultationState::putDentalCare,
               &ConsultationState::removeDentalCare);
    return entries;
}

DocumentEditorContext newDocument(CarePlanKind kind, const ConsultationPtr &consultation)
{
    DocumentEditorContext context = contextFor(kind, consultation);
    const QString date = formatDate(QDate::currentDate());
    switch (kind) {
    // No starting document is set here, so the context keeps its default one; the same holds for
    // external documents below.
    case CarePlanKind::medication:
        context.onValidate = adding<MedicationPrescription>(&ConsultationState::addMedicationPrescription);
        break;
    case CarePlanKind::biology:
        context.document = CarePlanDocument(TextPrescription(QStringLiteral("Ordonnance biologique du ") + date));
        context.onValidate = adding<TextPrescription>(&ConsultationState::addBiologicalPrescription);
        break;
    case CarePlanKind::imaging:
        context.document = CarePlanDocument(TextPrescription(QStringLiteral("Ordonnance imagerie du ") + date));
        context.onValidate = adding<TextPrescription>(&ConsultationState::addImagingPrescription);
        break;
    case CarePlanKind::paramedical:
        context.document =
            CarePlanDocument(TextPrescription(QStringLiteral("Ordonnance de soins paramédicaux du ") + date));
        context.onValidate = adding<TextPrescription>(&ConsultationState::addParamedicalPrescription);
        break;
    case CarePlanKind::letter:
        context.document = CarePlanDocument(MedicalLetter(QStringLiteral("Courrier du ") + date));
        context.onValidate = adding<MedicalLetter>(&ConsultationState::addMedicalLetter);
        break;
    case CarePlanKind::externalDocument:
        // The state takes external documents as a group, so the single one is wrapped in braces;
        // adding() only fits members that take one value.
        context.onValidate = [](CarePlanDocument document) {
            if (auto *value = std::get_if<ExternalDocument>(&document))
                state().addExternalDocuments({*value});
        };
        break;
    case CarePlanKind::dentalCare:
        context.document = CarePlanDocument(DentalCare::blank());
        context.onValidate = adding<DentalCare>(&ConsultationState::addDentalCare);
        break;
    }
    return context;
}

} // namespace careplan
