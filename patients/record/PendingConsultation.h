#pragma once

#include "frame/text/Formats.h"

#include <QDate>
#include <QString>

// The consultation that the record starts or resumes in place. It carries what
// the record itself sets (patient, practitioner) and the title a new one gets.
struct PendingConsultation
{
    int id = 0;
    int patientId = 0;
    int userId = 0;
    QDate date = QDate::currentDate();
    QString title = QStringLiteral("Consultation du ") + formatDate(QDate::currentDate());
};
