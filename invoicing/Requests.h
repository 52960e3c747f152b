#pragma once

#include "frame/net/ApiRequest.h"

// The invoicing subsystem's requests.
//
// Each is declared once here; its data source sends it and the tables
// iterate it (frame/net/ApiRequest.h).
namespace invoicerequests {

extern const ApiRequest create;
extern const ApiRequest invoiceFile;
extern const ApiRequest careSheet;
extern const ApiRequest patientInvoices;
extern const ApiRequest invoices;
extern const ApiRequest addPayment;

} // namespace invoicerequests
