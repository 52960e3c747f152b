#include "patients/antecedents/MedicalComponentRemoteDataSource.h"

QCoro::Task<ApiResult<MedicalComponentCategories>>
MedicalComponentRemoteDataSource::fetchPatientMedicalComponents(int patientId, int componentType)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/patients/%1/medical-components/%2").arg(patientId).arg(componentType));
    const Json &body = json::requireObject(reply.body);
    const Json &data = json::require(body, "data");
    MedicalComponentCategories categories;
    if (data.is_null() || (data.is_array() && data.empty()))
        co_return ApiResult<MedicalComponentCategories>::success(categories);
    for (const MedicalComponentCategory &category :
         replies::list<MedicalComponentCategory>(data, &MedicalComponentCategory::fromJson))
        categories.append(std::make_shared<MedicalComponentCategory>(category));
    co_return ApiResult<MedicalComponentCategories>::success(categories);
}
