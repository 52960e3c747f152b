#pragma once

// Plugs the prescriptions and letters into the consultation's care plan: the
// biology, imaging, paramedical, letter and dental care editors and their
// services. Called once at start-up, before the first window opens.
void registerPrescriptions();
