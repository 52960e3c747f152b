// Medication prescriptions and drugs, each read by the very function its data
// source reads it with: the drug search and a drug's details, the patient's
// prescriptions and one of them, current treatments, the replies of a deleted
// line, a deleted prescription or a stopped treatment, posology suggestions,
// and the prescription templates.
#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "patients/record/CurrentTreatment.h"
#include "consultations/documents/MedicationPrescription.h"
#include "patients/treatments/PrescriptionSummary.h"
#include "patients/treatments/TreatmentReplies.h"
#include "prescriptions/medication/MedicationReplies.h"
#include "prescriptions/medication/MedicationTemplateReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(medication)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    // Several readers decide on the status first: each sees a 200, a 204 and a refusal.
    for (const ApiReply &reply : fuzz::repliesOf(*value, {200, 204, 400})) {
        attempt([&] { (void)treatmentreplies::currentTreatments(reply); });
        attempt([&] { (void)treatmentreplies::lineChange(reply); });
        attempt([&] { (void)treatmentreplies::prescription(reply); });
        attempt([&] { (void)treatmentreplies::patientPrescriptions(reply); });
        attempt([&] { (void)treatmentreplies::posologySuggestions(reply); });
        attempt([&] { (void)medicationreplies::search(reply); });
        attempt([&] { (void)medicationreplies::details(reply); });
        attempt([&] { (void)medicationtemplatereplies::search(reply); });
        attempt([&] { (void)medicationtemplatereplies::medicationTemplate(reply); });
        attempt([&] { (void)medicationtemplatereplies::creation(reply); });
    }
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)Medication::fromJson(*shape); });
        attempt([&] { (void)PrescriptionLine::fromJson(*shape); });
        attempt([&] { (void)AdviceLine::fromJson(*shape); });
        attempt([&] { (void)MedicationPrescription::fromJson(*shape); });
        attempt([&] { (void)MedicationTemplateLine::fromJson(*shape); });
        attempt([&] { (void)MedicationTemplate::fromJson(*shape); });
        attempt([&] { (void)PrescriptionSummary::fromJson(*shape); });
        attempt([&] { (void)PrescriptionTemplate::fromJson(*shape); });
        attempt([&] { (void)CurrentTreatment::fromJson(*shape); });
    }
}
