// Medication prescriptions and drugs, read the way their data sources read
// them: the drug search and a drug's details, the patient's prescriptions and
// one of them, current treatments, the boolean replies of a deleted line or a
// stopped treatment, posology suggestions, and the prescription templates.
#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "patients/record/CurrentTreatment.h"
#include "consultations/documents/MedicationPrescription.h"
#include "patients/treatments/PrescriptionSummary.h"
#include "prescriptions/medication/MedicationTemplateReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(medication)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value)) {
        attempt([&] {
            (void)replies::byStatus<CurrentTreatments>(
                reply,
                [](const Json &data) {
                    if (data.is_null() || (data.is_array() && data.empty()))
                        return CurrentTreatments();
                    return replies::list<CurrentTreatment>(data, &CurrentTreatment::fromJson);
                },
                replies::StatusFailure::WithMessageAndData);
        });
    }
    const ApiReply reply{200, *value};
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        (void)replies::list<Medication>(json::require(body, "data"), &Medication::fromJson);
    });
    attempt([&] { (void)json::toString(json::require(json::requireObject(reply.body), "data"), "data"); });
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        (void)replies::list<PrescriptionSummary>(json::require(body, "data"), &PrescriptionSummary::fromJson);
    });
    attempt([&] { (void)PrescriptionSummary::fromJson(json::require(json::requireObject(reply.body), "data")); });
    attempt([&] {
        const Json &data = json::require(json::requireObject(reply.body), "data");
        if (!data.is_array())
            throw JsonError(QStringLiteral("not a list"));
        for (const Json &item : data)
            (void)json::toString(item, "suggestion de posologie");
    });
    // The template replies, by the data source's own readers.
    for (const ApiReply &answer : fuzz::repliesOf(*value, {200, 204})) {
        attempt([&] { (void)medicationtemplatereplies::search(answer); });
        attempt([&] { (void)medicationtemplatereplies::medicationTemplate(answer); });
        attempt([&] { (void)medicationtemplatereplies::creation(answer); });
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
    }
}
