/*
 * Defines the patient requests as constants that pair a verb and a route with the kind of reply
 * expected. Each get also says where its data appears on screen, or why it is not shown, while the
 * posts, puts and deletes carry no such note. Segments that begin with a colon are placeholders,
 * so the sender must supply a value for each. The header's extern declarations matter: without
 * them, a const at namespace scope would be private to this file and the data sources could not
 * link to it.
 */
#include "patients/Requests.h"

namespace patientrequests {

const ApiRequest dashboard(Verb::get, "/api/v1/dashboard/get", Returns::record, onScreen("dashboard"));
// The typed text is a path segment, not a query parameter, so it forms part of the route itself.
const ApiRequest search(Verb::get, "/api/v1/patients/search/:text", Returns::suggestions,
                        unshown(Unshown::typedSearch,
                                "the quick search and the patient fields; an empty text reads the route without it"));
const ApiRequest create(Verb::post, "/api/v1/patients/create", Returns::newId);
// Page comes before size: the defaults of PatientsPageQuery, page 1 and size 10, give
// "/api/v1/patients/1/10". Two screens are named because the same rows feed both the table and the
// list.
const ApiRequest page(Verb::get, "/api/v1/patients/:page/:size", Returns::list,
                      onScreen("patients, table", "patients, list"));
const ApiRequest archive(Verb::put, "/api/v1/patients/:id/archive", Returns::done);
// The patient's id travels in the body, as SavePatientRequest shows, which is why this route has
// no placeholder, unlike the archive route above.
const ApiRequest save(Verb::post, "/api/v1/patients/save", Returns::done);
// The details carry the pregnancy card's follow-up as well.
const ApiRequest details(Verb::get, "/api/v1/patients/:id/details", Returns::record, onScreen("record, details", "kept dictations' patient names"));
const ApiRequest updateLifestyle(Verb::post, "/api/v1/patients/update-lifestyle", Returns::done);
const ApiRequest countries(Verb::get, "/api/v1/countries/search/:text", Returns::suggestions,
                           unshown(Unshown::typedSearch,
                                   "the birthplace field; an empty text reads the route without it"));
// Needs two values, the patient's id and a component type, so one patient's components are read
// one type at a time.
const ApiRequest medicalComponents(Verb::get, "/api/v1/patients/:id/medical-components/:type", Returns::list,
                                   onScreen("record, antecedents card", "record, antecedents and way of life"));
// The reply is the new id, which the antecedent dialog writes into its copy before handing it to
// the record. The update and the deletion below report only that they were done.
const ApiRequest createMedicalComponent(Verb::post, "/api/v1/medicalComponents/create", Returns::newId);
const ApiRequest updateMedicalComponent(Verb::put, "/api/v1/medicalComponents/update", Returns::done);
const ApiRequest deleteMedicalComponent(Verb::del, "/api/v1/medicalComponents/delete/:id", Returns::done);
const ApiRequest pathologies(Verb::get, "/api/v1/pathologies/autocomplete/:text", Returns::suggestions,
                             unshown(Unshown::typedSearch, "the antecedent's pathology field"));
const ApiRequest createPregnancy(Verb::post, "/api/v1/pregnancies/create", Returns::newId);
// An update that still answers with an id, unlike the antecedent's update, so its reply is read as
// a creation's is.
const ApiRequest updatePregnancy(Verb::post, "/api/v1/pregnancies/update", Returns::newId);
// Here the id is the patient's, while in the two requests that follow it is a prescription line's,
// then a prescription's.
const ApiRequest currentTreatments(Verb::get, "/api/v1/medicalPrescriptions/current-treatment/:id", Returns::list,
                                   onScreen("record, current treatments"));
const ApiRequest stopTreatment(Verb::put, "/api/v1/medicalPrescriptions/line/:id/stop-treatment", Returns::done);
const ApiRequest deletePrescription(Verb::del, "/api/v1/medicalPrescriptions/:id", Returns::done);
// Shares its path with the deletion above; the verb alone separates reading a prescription from
// removing it.
const ApiRequest prescription(Verb::get, "/api/v1/medicalPrescriptions/:id", Returns::record,
                              onScreen("history's prescription preview"));
const ApiRequest patientPrescriptions(Verb::get, "/api/v1/medicalPrescriptions/patient/:id", Returns::list,
                                      onScreen("prescription renewal"));
const ApiRequest deletePrescriptionLine(Verb::del, "/api/v1/medicalPrescriptions/line/:id", Returns::done);
// The text comes first and the medication's id second; both are needed, since a posology is
// suggested for one medication.
const ApiRequest posologies(Verb::get, "/api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId",
                            Returns::suggestions, unshown(Unshown::typedSearch, "a medication's posology field"));
const ApiRequest createTodoTask(Verb::post, "/api/v1/todoTasks/create", Returns::newId);
const ApiRequest deleteTodoTask(Verb::del, "/api/v1/todoTasks/delete/:id", Returns::done);
const ApiRequest activeTodoTasks(Verb::get, "/api/v1/todoTasks/activated/:id", Returns::list,
                                 onScreen("record, to-do notes"));
const ApiRequest saveInjection(Verb::post, "/api/v1/vaccineInjections/injection", Returns::newId);
const ApiRequest injections(Verb::get, "/api/v1/vaccineInjections/patient/:id", Returns::list,
                            onScreen("record, vaccination book"));
const ApiRequest deleteInjection(Verb::del, "/api/v1/vaccineInjections/injection/:id", Returns::done);
const ApiRequest vaccines(Verb::get, "/api/v1/vaccines/autocomplete/:text", Returns::suggestions,
                          unshown(Unshown::typedSearch, "the injection form's vaccine field"));
const ApiRequest trackingSuggestions(Verb::get, "/api/v1/trackingdata/autocomplete/:text", Returns::suggestions,
                                     unshown(Unshown::typedSearch, "the consultation's measurement field"));
// The route has no placeholder, so nothing in the path says which patient or consultation the
// measurements are for.
const ApiRequest biologicalTracking(Verb::get, "/api/v1/TrackingData/biological", Returns::list,
                                    unshown(Unshown::feedsAnotherView,
                                            "the biology measurements added to the consultation's values"));
const ApiRequest deleteTrackingValue(Verb::del, "/api/v1/trackingdata/trackingdata-value/:id", Returns::done);
const ApiRequest addTrackingData(Verb::post, "/api/v1/TrackingData/add-trackingdata", Returns::newId);
// Takes the patient's id, then the definition to plot; the closing slash is part of the route.
const ApiRequest trackingChart(Verb::get, "/api/v1/trackingdata/patient/:id/chart/:definition/", Returns::list,
                               onScreen("tracking curve"));
const ApiRequest newConsultationTracking(Verb::get, "/api/v1/trackingdata/patient/:id/new-consultation", Returns::list,
                                         onScreen("new consultation's tracking values"));
const ApiRequest recordTracking(Verb::get, "/api/v1/TrackingData/patient/:id", Returns::list,
                                onScreen("record, tracking values"));

} // namespace patientrequests
