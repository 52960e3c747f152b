// The documents of a consultation, each on its own: an imported file (with its
// bytes), a letter, a text prescription, dental care and the dental acts the
// search offers, and a medication prescription.
#include "consultations/ExternalDocument.h"
#include "frame/net/Replies.h"
#include "consultations/documents/DentalActDefinition.h"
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
        const ApiResult<ExternalDocument> result = replies::envelope<ExternalDocument>(reply, &ExternalDocument::fromJson);
        if (result.data)
            (void)result.data->extension();
    });
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        (void)replies::list<DentalActDefinition>(json::require(body, "data"), DentalActDefinition::fromJson);
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)ExternalDocument::fromJson(*shape); });
        attempt([&] { (void)MedicalLetter::fromJson(*shape); });
        attempt([&] { (void)TextPrescription::fromJson(*shape); });
        attempt([&] { (void)DentalCare::fromJson(*shape); });
        attempt([&] { (void)DentalActDefinition::fromJson(*shape); });
        attempt([&] { (void)MedicationPrescription::fromJson(*shape); });
    }
}
