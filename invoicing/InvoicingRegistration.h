#pragma once

// Plugs invoicing into the frame and the patient record: its services, the
// page of "/invoices", the record's billing panel and its "Facturer le
// patient" action. Called once at start-up, before the first window opens.
void registerInvoicing();
