#pragma once

// The antecedents and the way of life of the patient record: their services.
void registerAntecedents();
