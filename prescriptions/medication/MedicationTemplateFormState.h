#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "consultations/documents/MedicationPrescription.h"

// The name typed in the "save as template" dialog.
class MedicationTemplateFormState : public StateHolder
{
    Q_OBJECT

public:
    using StateHolder::StateHolder;

    const QString &templateName() const { return m_templateName; }
    void setTemplateName(const QString &text);
    // Creates the template from the prescription's lines. The name is kept
    // after a failure, so that a retry sends it again, and emptied on success.
    QCoro::Task<ApiResult<qint64>> saveTemplate(MedicationPrescription prescription);

    void clearForLogout() override { m_templateName.clear(); }

private:
    QString m_templateName;
};
