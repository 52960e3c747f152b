#include "patients/antecedents/AntecedentUseCases.h"

QCoro::Task<ApiResult<int>> CreateMedicalComponentUseCase::call(CreateMedicalComponentParams params)
{
    MedicalComponent component = std::move(params.component);
    component.id = 0;
    if (component.patientId == 0)
        co_return ApiResult<int>::failureWithData(antecedentChecks::invalidPatient, 0);
    if (component.description.isEmpty())
        co_return ApiResult<int>::failureWithData(antecedentChecks::emptyDescription, 0);
    if (component.startDate && component.endDate && *component.startDate > *component.endDate)
        co_return ApiResult<int>::failureWithData(antecedentChecks::startAfterEnd, 0);
    std::exception_ptr error;
    try {
        co_return co_await m_repository.createMedicalComponent(std::move(component));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<int>::failureWithData(errorText(error), 0);
}

QCoro::Task<ApiResult<bool>> UpdateMedicalComponentUseCase::call(UpdateMedicalComponentParams params)
{
    if (params.component.id == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidComponent, false);
    if (params.component.patientId == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidPatient, false);
    if (params.component.description.isEmpty())
        co_return ApiResult<bool>::failureWithData(antecedentChecks::emptyDescription, false);
    co_return co_await m_repository.updateMedicalComponent(std::move(params.component));
}

QCoro::Task<ApiResult<bool>> DeleteMedicalComponentUseCase::call(DeleteMedicalComponentParams params)
{
    if (params.id == 0)
        co_return ApiResult<bool>::failureWithData(antecedentChecks::invalidComponent, false);
    co_return co_await m_repository.deleteMedicalComponent(params.id);
}

QCoro::Task<AutocompleteAnswer> SearchPathologiesUseCase::call(SearchPathologiesParams params)
{
    QList<AutocompleteOption> options;
    if (params.text.isEmpty())
        co_return AutocompleteAnswer::found(options);
    const ApiResult<QList<Pathology>> result = co_await m_repository.searchPathologies(std::move(params.text));
    // A refusal is not "no such pathology".
    if (!result.succeeded || !result.data)
        co_return AutocompleteAnswer::failure(result.messages);
    for (const Pathology &pathology : *result.data)
        options.append({QVariant::fromValue(pathology), pathology.label()});
    co_return AutocompleteAnswer::found(options);
}
