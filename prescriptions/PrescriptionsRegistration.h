#pragma once

// Plugs the prescriptions and letters into the frame and the consultation's
// care plan: the medication services, and the biology, imaging, paramedical,
// letter and dental care editors with their services. Called once at
// start-up, before the first window opens.
void registerPrescriptions();
