#pragma once

#include "frame/net/ApiRequest.h"

// The prescriptions subsystem's requests: medications, the medication templates
// and the text prescriptions' templates.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace prescriptionrequests {

extern const ApiRequest medications;
extern const ApiRequest medicationDetails;
extern const ApiRequest medicationTemplates;
extern const ApiRequest medicationTemplate;
extern const ApiRequest createMedicationTemplate;
extern const ApiRequest documentTemplates;
extern const ApiRequest createBiologicalTemplate;
extern const ApiRequest updateBiologicalTemplate;
extern const ApiRequest deleteBiologicalTemplate;
extern const ApiRequest searchBiologicalTemplates;
extern const ApiRequest createImagingTemplate;
extern const ApiRequest updateImagingTemplate;
extern const ApiRequest deleteImagingTemplate;
extern const ApiRequest searchImagingTemplates;
extern const ApiRequest createParamedicalTemplate;
extern const ApiRequest updateParamedicalTemplate;
extern const ApiRequest deleteParamedicalTemplate;
extern const ApiRequest searchParamedicalTemplates;

// The four requests of one text prescription's templates.
struct TemplateRequests
{
    const ApiRequest &create;
    const ApiRequest &update;
    const ApiRequest &deletion;
    const ApiRequest &search;
};

// Those of `resource`, the kind's path word (templateResourceOf); raises
// for a word that names no kind of template.
const TemplateRequests &templateRequestsOf(const QString &resource);

} // namespace prescriptionrequests
