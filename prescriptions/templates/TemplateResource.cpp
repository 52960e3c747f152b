/*
 * Chooses the path word that the template writes build their requests from; the use cases send
 * nothing when there is none.
 */
#include "prescriptions/templates/TemplateResource.h"

std::optional<QString> templateResourceOf(DocumentType kind)
{
    switch (kind) {
    case DocumentType::paramedicalPrescription:
        return QStringLiteral("ModelParamedicalPrescriptions");
    case DocumentType::biologicalPrescription:
        return QStringLiteral("ModelBiologicalPrescriptions");
    case DocumentType::imagingPrescription:
        return QStringLiteral("ModelImagingPrescriptions");
    // A kind added to DocumentType lands here until it gets its own case.
    default:
        return std::nullopt;
    }
}
