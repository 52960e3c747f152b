#pragma once

#include "frame/routing/Router.h"

class QWidget;

// Where invoicing shows itself in the frame and the patient record.
namespace invoicing {

// "/invoices", on the page number the navigation hands along.
QWidget *invoicesPage(const RouteState &state);
// The record's billing panel for the open patient: page 1, 10 rows.
QWidget *billingPanel();
// "Facturer le patient" of the record's history tab: the editor for the open
// patient; once the invoice is created the record shows its billing panel.
void invoiceOpenPatient(QWidget *context);

} // namespace invoicing
