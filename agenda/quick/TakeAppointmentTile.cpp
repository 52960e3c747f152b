/*
 * Adds the booking action to the patient record as a tile. A tap reads the shared record state,
 * builds an appointment from it and opens the quick booking form with the tile as its context.
 */
#include "agenda/quick/TakeAppointmentTile.h"

#include "agenda/quick/QuickAppointment.h"
#include "frame/state/RootStates.h"
#include "frame/text/MessageCatalogue.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordIcons.h"

// The lambda captures this while the base is still being built, which holds because its body uses
// it only at a tap.
TakeAppointmentTile::TakeAppointmentTile(QWidget *parent)
    : ActionTile(recordicons::event, MessageCatalogue::takeAppointment(), [this] {
        // Built at the tap: the record may have been on screen for hours.
        const PatientRecordState &record = RootStates::get<PatientRecordState>();
        const Patient &patient = record.patient;
        const qint64 id = record.patientId.value_or(patient.id);
        quickappointment::open(quickappointment::build(id, patient.firstName + QLatin1Char(' ') + patient.lastName),
                               this, QStringLiteral("Erreur lors de la création du rendez-vous"));
    }, parent)
{
    setObjectName(QStringLiteral("takeAppointmentTile"));
}
