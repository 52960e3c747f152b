/*
 * Keeps the template name as it is typed and, on saving, joins it to the content of a prescription
 * to create a template.
 */
#include "prescriptions/medication/MedicationTemplateFormState.h"

#include "frame/services/ServiceLocator.h"
#include "prescriptions/medication/MedicationUseCases.h"

void MedicationTemplateFormState::setTemplateName(const QString &text)
{
    setError(QString());
    m_templateName = text;
    notify();
}

QCoro::Task<ApiResult<qint64>> MedicationTemplateFormState::saveTemplate(MedicationPrescription prescription)
{
    setError(QString());
    MedicationTemplate made;
    // Sent as typed: a blank name is refused by the use case, before any request. The
    // prescription's own title is not carried over.
    made.model = m_templateName;
    made.longTermIllness = prescription.longTermIllness;
    made.chronic = prescription.chronic;
    made.renewable = prescription.renewable;
    for (const PrescriptionLine &line : prescription.lines)
        made.lines.append(MedicationTemplateLine::fromPrescriptionLine(line));
    ApiResult<qint64> result = co_await serviceLocator().get<CreateMedicationTemplateUseCase>().call(made);
    if (result.succeeded)
        m_templateName.clear();
    co_return result;
}
