// The documents of a consultation, each on its own: an imported file (with its
// bytes), a letter, a text prescription, dental care and the dental acts the
// search offers, and a medication prescription; and the replies to a new
// biology prescription and to a document's deletion.
#include "consultations/documents/DocumentReplies.h"
#include "consultations/documents/DentalCare.h"
#include "consultations/documents/MedicalLetter.h"
#include "consultations/documents/TextPrescription.h"
#include "consultations/documents/MedicationPrescription.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(consultation_documents)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        const ApiResult<ExternalDocument> result = documentreplies::externalDocument(reply);
        if (result.data)
            (void)result.data->extension();
    });
    attempt([&] { (void)documentreplies::dentalActs(reply); });
    attempt([&] { (void)documentreplies::externalDeletion(reply); });
    for (const ApiReply &answer : fuzz::repliesOf(*value, {200, 201, 204})) {
        attempt([&] { (void)documentreplies::biologyCreation(answer); });
        attempt([&] { (void)documentreplies::deletionWhen200(answer); });
    }
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)ExternalDocument::fromJson(*shape); });
        attempt([&] { (void)MedicalLetter::fromJson(*shape); });
        attempt([&] { (void)TextPrescription::fromJson(*shape); });
        attempt([&] { (void)DentalCare::fromJson(*shape); });
        attempt([&] { (void)DentalActDefinition::fromJson(*shape); });
        attempt([&] { (void)MedicationPrescription::fromJson(*shape); });
    }
}
