#pragma once

#include "frame/text/Formats.h"

#include <QDate>
#include <QString>

#include <memory>

// The consultation itself belongs to the consultations subsystem; the record
// only carries it to the page that shows it.
struct Consultation;

// The consultation that the record starts or resumes in place. It carries what
// the record itself sets (patient, practitioner) and the title a new one gets.
struct PendingConsultation
{
    int id = 0;
    int patientId = 0;
    int userId = 0;
    QDate date = QDate::currentDate();
    QString title = QStringLiteral("Consultation du ") + formatDate(QDate::currentDate());
    // A saved consultation opened again: its page shows this one, not a new one.
    std::shared_ptr<Consultation> saved;
};
