#pragma once

// The record's debt flag after an invoice or a payment: set only while the
// open record is the invoiced patient's. A payment made from the invoices
// page must not mark whichever record was opened last.
void applyPatientDebt(int patientId, bool hasDebt);
