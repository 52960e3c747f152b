/*
 * Guards the creation of a biology prescription: both checks come before the repository call, so a
 * refused prescription sends nothing, and the title is filled in on the way.
 */
#include "prescriptions/documents/TextPrescriptionUseCases.h"

#include "frame/core/Clock.h"
#include "frame/text/PlainText.h"

QCoro::Task<ApiResult<int>> CreateBiologicalPrescriptionUseCase::call(CreateBiologicalPrescriptionParams params)
{
    TextPrescription prescription = std::move(params.prescription);
    if (prescription.consultationId == 0)
        co_return ApiResult<int>::failure(QStringLiteral("L'ordonnance doit être associée à une consultation"));
    if (prescription.title.isEmpty()) {
        const QDate today = appClock().today();
        // Day and month are not padded with zeros: the fifth of March starts with 5/3, not 05/03.
        prescription.title = QStringLiteral("Prescription biologique du %1/%2/%3")
                                 .arg(today.day())
                                 .arg(today.month())
                                 .arg(today.year());
    }
    if (!htmlShowsSomething(prescription.prescription))
        co_return ApiResult<int>::failure(QStringLiteral("Veuillez saisir une prescription"));
    co_return co_await m_repository.createBiologicalPrescription(std::move(prescription));
}
