/*
 * Defines the requests the header declares, each one tying a verb and a path to the kind of answer
 * expected. Many also state where their wait is shown, or why it is not. The header has to be
 * included here: a const at namespace scope is private to its source file unless an extern
 * declaration comes first, and the other files would not link.
 */
#include "consultations/Requests.h"

namespace consultationrequests {

const ApiRequest create(Verb::post, "/api/v1/consultations/create", Returns::newId);
// Declared with the same kind of answer as the creation, which fits the int that both use cases
// return.
const ApiRequest update(Verb::put, "/api/v1/consultations/update", Returns::newId);
const ApiRequest consultation(Verb::get, "/api/v1/consultations/:id", Returns::record,
                              unshown(Unshown::feedsAnotherView,
                                      "a saved consultation read before its card opens, and a creation's read-back"));
// The typed text is a segment of the path, not a query parameter.
const ApiRequest subjects(Verb::get, "/api/v1/consultations/autocomplete-subject/:text", Returns::suggestions,
                          unshown(Unshown::typedSearch, "the consultation's subject field"));
// Read page by page: the patient, the page and its size are all segments of the path.
const ApiRequest history(Verb::get, "/api/v1/consultations/patient/:patientId/:page/:pageSize", Returns::list,
                         onScreen("record, history"));
// A search sent as a POST: it changes the verb, not the kind of answer, which is a list like the
// history's.
const ApiRequest searchDocuments(Verb::post, "/api/v1/consultations/search-documents", Returns::list,
                                 onScreen("record, history's document search"));
const ApiRequest chat(Verb::post, "/api/v1/AssistantAi/chat", Returns::answer,
                      unshown(Unshown::onDemand, "the assistant's answer, which its conversation says is coming"));
const ApiRequest generateDocument(Verb::post, "/api/v1/AssistantAi/generate-document", Returns::answer,
                                  unshown(Unshown::onDemand,
                                          "a document written by the assistant, its button waiting"));
const ApiRequest analyseExternalDocument(Verb::post, "/api/v1/AssistantAi/analyse-external-document", Returns::answer,
                                         unshown(Unshown::onDemand,
                                                 "an imported document's analysis, its button waiting"));
const ApiRequest transcribe(Verb::post, "/api/v1/AudioTranscriptions/transcribe", Returns::answer,
                            unshown(Unshown::onDemand, "a dictation's text, which its recorder says is coming"));
// The identifier stands in the middle of the path here, before the action.
const ApiRequest documentPdf(Verb::post, "/api/v1/consultations/document/:id/generate-pdf", Returns::file,
                             unshown(Unshown::onDemand, "a document printed: its print button waits"));
const ApiRequest prescriptionPdf(Verb::post, "/api/v1/medicalPrescriptions/:id/generate-pdf", Returns::file,
                                 unshown(Unshown::onDemand, "a prescription printed: its print button waits"));
// The deletions do not share one shape: this one and the external document's put the identifier
// right after the resource, while the three prescriptions' below have a "delete" segment before
// it.
const ApiRequest deleteDentalCare(Verb::del, "/api/v1/dentalCares/:id", Returns::done);
const ApiRequest deleteExternalDocument(Verb::del, "/api/v1/externalDocuments/:id", Returns::done);
// Same path as the deletion above; only the verb tells them apart.
const ApiRequest externalDocument(Verb::get, "/api/v1/externalDocuments/:id", Returns::record,
                                  onScreen("external document viewer", "history's external document"));
const ApiRequest dentalActs(Verb::get, "/api/v1/DentalActDefinitions/search/:text", Returns::suggestions,
                            unshown(Unshown::typedSearch, "the dental care's act field"));
const ApiRequest createBiologicalPrescription(Verb::post, "/api/v1/biologicalPrescriptions/create", Returns::newId);
const ApiRequest deleteBiologicalPrescription(Verb::del, "/api/v1/biologicalPrescriptions/delete/:id", Returns::done);
const ApiRequest deleteImagingPrescription(Verb::del, "/api/v1/imagingPrescriptions/delete/:id", Returns::done);
const ApiRequest deleteParamedicalPrescription(Verb::del, "/api/v1/paramedicalPrescriptions/delete/:id", Returns::done);

} // namespace consultationrequests
