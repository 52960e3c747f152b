/*
 * Defines the prescriptions' API requests as constants, each pairing a verb and path with the kind
 * of answer expected. The reading requests also carry a note saying where their data appears or
 * why it is not displayed as such; the writing ones carry none. templateRequestsOf() groups the
 * biological, imaging and paramedical template requests by resource word, so one piece of code can
 * serve all three kinds.
 */
#include "prescriptions/Requests.h"

#include "frame/net/ApiClient.h"

namespace prescriptionrequests {

// A const at namespace scope is private to its source file by default. The extern declarations in
// the included header are what make these constants visible elsewhere, so a new request needs its
// line there as well.
const ApiRequest medications(Verb::get, "/api/v1/medications/search/:text", Returns::suggestions,
                             unshown(Unshown::typedSearch, "the prescription's medication field"));
const ApiRequest medicationDetails(Verb::get, "/api/v1/medications/details/:id", Returns::record,
                                   onScreen("medication notice"));
const ApiRequest medicationTemplates(Verb::get, "/api/v1/ModelMedicalPrescriptions/search/:text", Returns::suggestions,
                                     unshown(Unshown::typedSearch, "the prescription's template field"));
const ApiRequest medicationTemplate(Verb::get, "/api/v1/ModelMedicalPrescriptions/:id", Returns::record,
                                    unshown(Unshown::feedsAnotherView,
                                            "a chosen template's lines read into the prescription"));
// Creations answer with a new id, whereas the updates and deletions below only report that they
// are done. Deletions name their target by :id in the path; updates have no id there.
const ApiRequest createMedicationTemplate(Verb::post, "/api/v1/ModelMedicalPrescriptions/create", Returns::newId);
const ApiRequest documentTemplates(Verb::get, "/api/v1/Administrations/models-documents", Returns::list,
                                   onScreen("administration, templates"));
const ApiRequest createBiologicalTemplate(Verb::post, "/api/v1/ModelBiologicalPrescriptions/create", Returns::newId);
const ApiRequest updateBiologicalTemplate(Verb::put, "/api/v1/ModelBiologicalPrescriptions/update", Returns::done);
const ApiRequest deleteBiologicalTemplate(Verb::del, "/api/v1/ModelBiologicalPrescriptions/delete/:id", Returns::done);
const ApiRequest searchBiologicalTemplates(Verb::get, "/api/v1/ModelBiologicalPrescriptions/search/:text",
                                           Returns::suggestions,
                                           unshown(Unshown::typedSearch, "the biology prescription's template field"));
const ApiRequest createImagingTemplate(Verb::post, "/api/v1/ModelImagingPrescriptions/create", Returns::newId);
const ApiRequest updateImagingTemplate(Verb::put, "/api/v1/ModelImagingPrescriptions/update", Returns::done);
const ApiRequest deleteImagingTemplate(Verb::del, "/api/v1/ModelImagingPrescriptions/delete/:id", Returns::done);
const ApiRequest searchImagingTemplates(Verb::get, "/api/v1/ModelImagingPrescriptions/search/:text",
                                        Returns::suggestions,
                                        unshown(Unshown::typedSearch, "the imaging prescription's template field"));
const ApiRequest createParamedicalTemplate(Verb::post, "/api/v1/ModelParamedicalPrescriptions/create", Returns::newId);
const ApiRequest updateParamedicalTemplate(Verb::put, "/api/v1/ModelParamedicalPrescriptions/update", Returns::done);
const ApiRequest deleteParamedicalTemplate(Verb::del, "/api/v1/ModelParamedicalPrescriptions/delete/:id",
                                           Returns::done);
const ApiRequest searchParamedicalTemplates(Verb::get, "/api/v1/ModelParamedicalPrescriptions/search/:text",
                                            Returns::suggestions,
                                            unshown(Unshown::typedSearch,
                                                    "the paramedical prescription's template field"));

// The comparison is exact and case-sensitive: "ModelImagingPrescriptions" yields the imaging
// group, while "modelimagingprescriptions" throws. The medication templates' word,
// "ModelMedicalPrescriptions", throws too, since their requests form no group here. The returned
// reference stays valid until the program ends.
const TemplateRequests &templateRequestsOf(const QString &resource)
{
    // The initialisers must follow the member order create, update, deletion, search. All four
    // members have the same type, so two swapped requests would still compile and send the wrong
    // call. The groups hold references to the constants above, not copies, and are built on the
    // first call.
    static const TemplateRequests biological{createBiologicalTemplate, updateBiologicalTemplate,
                                             deleteBiologicalTemplate, searchBiologicalTemplates};
    static const TemplateRequests imaging{createImagingTemplate, updateImagingTemplate, deleteImagingTemplate,
                                          searchImagingTemplates};
    static const TemplateRequests paramedical{createParamedicalTemplate, updateParamedicalTemplate,
                                              deleteParamedicalTemplate, searchParamedicalTemplates};
    if (resource == QLatin1String("ModelBiologicalPrescriptions"))
        return biological;
    if (resource == QLatin1String("ModelImagingPrescriptions"))
        return imaging;
    if (resource == QLatin1String("ModelParamedicalPrescriptions"))
        return paramedical;
    // An unknown word raises an error instead of falling back to one kind, which would send
    // templates to the wrong resource. The message puts non-breaking spaces inside the quotation
    // marks so they stay attached to the word.
    throw ApiError(ApiError::Kind::InvalidAddress,
                   QStringLiteral("Aucun modèle d'ordonnance ne porte le nom «\u00a0%1\u00a0».").arg(resource));
}

} // namespace prescriptionrequests
