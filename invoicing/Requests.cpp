/*
 * Defines the invoicing requests, each with its verb, path and kind of answer, and for those that
 * return a file or a list, where or when it is used.
 */
#include "invoicing/Requests.h"

namespace invoicerequests {

// The memory keys of `createInvoiceOnce` and `addPaymentOnce` spell out their verb and path
// separately, so a change here does not reach them.
const ApiRequest create(Verb::post, "/api/v1/invoices/create", Returns::written);
const ApiRequest invoiceFile(Verb::post, "/api/v1/invoices/generate-invoice-file", Returns::file,
                             unshown(Unshown::onDemand, "an invoice's file: its button waits"));
const ApiRequest careSheet(Verb::post, "/api/v1/invoices/generate-health-care-file", Returns::file,
                           unshown(Unshown::onDemand, "a care sheet's file: its button waits"));
const ApiRequest patientInvoices(Verb::get, "/api/v1/invoices/patient/:id/page/:page/size/:size", Returns::list,
                                 onScreen("record, billing"));
const ApiRequest invoices(Verb::post, "/api/v1/invoices/get-invoices", Returns::list,
                          onScreen("invoices, table", "invoices, cards", "invoices, filter applied"));
const ApiRequest addPayment(Verb::post, "/api/v1/invoices/add-payment", Returns::written);

} // namespace invoicerequests
