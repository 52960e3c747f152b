#pragma once

#include "patients/record/RecordPlaceholders.h"

// "Prendre un rendez-vous" among the record's actions: books the open patient.
class TakeAppointmentTile : public ActionTile
{
    Q_OBJECT

public:
    explicit TakeAppointmentTile(QWidget *parent = nullptr);
};
