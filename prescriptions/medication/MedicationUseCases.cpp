#include "prescriptions/medication/MedicationUseCases.h"

QCoro::Task<ApiResult<qint64>> CreateMedicationTemplateUseCase::call(MedicationTemplate medicationTemplate)
{
    if (medicationTemplate.model.trimmed().isEmpty())
        co_return ApiResult<qint64>::failureWithData(QStringLiteral("Veuillez choisir le nom du modèle"), -1);
    if (medicationTemplate.lines.isEmpty())
        co_return ApiResult<qint64>::failureWithData(
            QStringLiteral("Veuillez ajouter au moins une ligne de prescription"), -1);
    std::exception_ptr error;
    try {
        co_return co_await m_repository.createMedicationTemplate(std::move(medicationTemplate));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<qint64>::failureWithData(errorText(error), -1);
}
