/*
 * Sends the requests about saved medication prescriptions and passes each raw reply to its reader
 * in treatmentreplies, which tells success from failure. The methods share one shape: attach the
 * bearer token, await the client, read the reply. Nothing is caught here, so an error thrown on
 * the way reaches whoever awaits the task. Only suggestPosology can answer without sending
 * anything.
 */
#include "patients/treatments/MedicationPrescriptionRemoteDataSource.h"

#include "patients/Requests.h"
#include "patients/treatments/TreatmentReplies.h"

QCoro::Task<ApiResult<CurrentTreatments>> MedicationPrescriptionRemoteDataSource::fetchCurrentTreatments(int patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(patientrequests::currentTreatments, {patientId});
    co_return treatmentreplies::currentTreatments(reply);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::stopTreatment(qint64 lineId)
{
    attachBearerToken();
    // The line id in the path says it all; the body is just an empty object.
    const ApiReply reply = co_await client().put(patientrequests::stopTreatment, {lineId}, OrderedJson::object());
    co_return treatmentreplies::lineChange(reply);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::deleteMedicationPrescription(qint64 id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(patientrequests::deletePrescription, {id});
    // A whole prescription is judged by the same rules as a single line, so a change to lineChange
    // affects both.
    co_return treatmentreplies::lineChange(reply);
}

QCoro::Task<ApiResult<PrescriptionSummary>> MedicationPrescriptionRemoteDataSource::fetchMedicationPrescription(qint64 id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::prescription, {id});
    co_return treatmentreplies::prescription(reply);
}

QCoro::Task<ApiResult<PrescriptionSummaries>>
MedicationPrescriptionRemoteDataSource::fetchPatientPrescriptions(qint64 patientId)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(patientrequests::patientPrescriptions, {patientId});
    co_return treatmentreplies::patientPrescriptions(reply);
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionRemoteDataSource::deletePrescriptionLine(qint64 lineId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(patientrequests::deletePrescriptionLine, {lineId});
    co_return treatmentreplies::lineChange(reply);
}

// The text is taken by value: the coroutine frame owns it while the request is pending.
QCoro::Task<QStringList> MedicationPrescriptionRemoteDataSource::suggestPosology(qint64 medicationId, QString text)
{
    // A text of dots alone would change the path itself, and so would some
    // that only start with a dot (".5", typed on the way to ".5 comprimé"),
    // followed as it is by the medication: such a text is never sent.
    if (isDotsOnly(text) || !travelsAsTyped(text))
        co_return QStringList{};
    attachBearerToken();
    // The path wants the text before the medication id, the reverse of this method's parameters.
    const ApiReply reply = co_await client().get(patientrequests::posologies, {text, medicationId});
    co_return treatmentreplies::posologySuggestions(reply);
}
