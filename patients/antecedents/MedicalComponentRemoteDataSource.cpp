#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

#include "patients/antecedents/AntecedentReplies.h"

QCoro::Task<ApiResult<MedicalComponentCategories>>
MedicalComponentRemoteDataSource::fetchPatientMedicalComponents(int patientId, int componentType)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/patients/%1/medical-components/%2").arg(patientId).arg(componentType));
    co_return antecedentreplies::categories(reply);
}

QCoro::Task<ApiResult<int>> MedicalComponentRemoteDataSource::createMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/medicalComponents/create"), component.toJson());
    co_return antecedentreplies::creation(reply);
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::updateMedicalComponent(MedicalComponent component)
{
    attachBearerToken();
    const ApiReply reply = co_await client().put(QStringLiteral("/api/v1/medicalComponents/update"), component.toJson());
    co_return antecedentreplies::update(reply);
}

QCoro::Task<ApiResult<bool>> MedicalComponentRemoteDataSource::deleteMedicalComponent(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/medicalComponents/delete/%1").arg(id));
    co_return antecedentreplies::deletion(reply);
}
