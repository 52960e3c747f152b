#pragma once

#include "frame/net/Json.h"
#include "patients/Patient.h"

// The body of "/api/v1/patients/update-lifestyle". It carries no occupation:
// the patient's save carries that.
struct UpdateLifestyleRequest
{
    int patientId = 0;
    Lifestyle lifestyle;

    static UpdateLifestyleRequest of(int patientId, const Lifestyle &lifestyle) { return {patientId, lifestyle}; }
    // Keys in the order the back-end expects; the blood type as its index.
    OrderedJson toJson() const;
};
