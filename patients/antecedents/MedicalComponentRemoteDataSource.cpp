/*
 * Sends the four antecedent requests, each in the same three steps: attach the bearer token, await
 * the reply, and let antecedentreplies turn it into an ApiResult.
 */
#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

#include "patients/Requests.h"
#include "patients/antecedents/AntecedentReplies.h"

QCoro::Task<ApiResult<MedicalComponentCategories>>
MedicalComponentRemoteDataSource::fetchPatientMedicalComponents(int patientId, int componentType)
{
    // The token is attached anew before each request, so it has to stay ahead of the call to the
    // client.
    attachBearerToken();
    // The order of the arguments matters: patient first, then type, as in the path.
    const ApiReply reply = co_await client().get(patientrequests::medicalComponents, {patientId, componentType});
    co_return antecedentreplies::categories(reply);
}

// The component is taken by value, so the coroutine keeps its own copy while it is suspended and
// the caller's object may change or go away.
QCoro::Task<ApiResult<int>> MedicalComponentRemoteDataSource::createMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(patientrequests::createMedicalComponent, component.toJson());
    co_return antecedentreplies::creation(reply);
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::updateMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(patientrequests::updateMedicalComponent, component.toJson());
    co_return antecedentreplies::update(reply);
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::deleteMedicalComponent(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(patientrequests::deleteMedicalComponent, {id});
    co_return antecedentreplies::deletion(reply);
}
