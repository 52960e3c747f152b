#pragma once

// Plugs the prescriptions into the frame: the medication services. Called
// once at start-up, before the first window opens.
void registerPrescriptions();
