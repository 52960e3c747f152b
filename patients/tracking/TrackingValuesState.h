#pragma once

#include "frame/state/StateHolder.h"
#include "patients/tracking/TrackingDataValue.h"

// The tracking values of the consultation in progress. It is shared by one
// consultation after the other, so it starts empty again whenever a patient
// record or a new consultation opens: values never travel to another patient.
class TrackingValuesState : public StateHolder
{
    Q_OBJECT

public:
    int patientId = 0;
    TrackingDataValues values;

    void reset()
    {
        patientId = 0;
        values = {};
        notify();
    }

    void clearForLogout() override { reset(); }
};
