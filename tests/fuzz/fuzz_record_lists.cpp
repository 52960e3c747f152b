// The lists of the patient record, each read the way its data source reads it:
// current treatments (status form), antecedents by category, tracking values
// (status form) and to-do notes (raising form).
#include "frame/net/Replies.h"
#include "patients/antecedents/MedicalComponent.h"
#include "patients/record/CurrentTreatment.h"
#include "patients/record/TodoTask.h"
#include "patients/tracking/TrackingDataValue.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(record_lists)
{
    ApiReply reply;
    try {
        reply.body = json::parse(input);
    } catch (const JsonError &) {
        return;
    }
    reply.status = 200;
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
    attempt([&] {
        const Json &data = json::require(json::requireObject(reply.body), "data");
        if (!data.is_null())
            (void)replies::list<MedicalComponentCategory>(data, &MedicalComponentCategory::fromJson);
    });
    attempt([&] {
        (void)replies::byStatus<TrackingDataValues>(
            reply,
            [](const Json &data) { return replies::list<TrackingDataValue>(data, &TrackingDataValue::fromRecordJson); },
            replies::StatusFailure::Empty);
    });
    attempt([&] {
        (void)replies::raising<TodoTasks>(
            reply, [](const Json &data) { return replies::list<TodoTask>(data, &TodoTask::fromJson); },
            replies::RaiseJoin::Comma);
    });
}
