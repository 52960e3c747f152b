#pragma once

// Plugs the patients into the frame: their services, the pages of
// "/patients", "/patient/:id/details" and "/patients/creer", and the top bar's
// quick search. Called once at start-up, before the first window opens.
void registerPatients();
