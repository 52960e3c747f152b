#pragma once

#include "frame/net/Json.h"
#include "consultations/documents/DentalCare.h"

#include <QDate>
#include <QList>
#include <QString>

// The back-end's own wording of a group's period ("Cette semaine", "Il y a 3 mois").
struct TimeAgo
{
    QString time;
};

// A short reference to a document of a past consultation: its identifier,
// its title and one text (the prescription, the letter or the note).
struct HistoryDocumentRef
{
    int id = 0;
    QString title;
    QString text;

    // `textKey` names the key the list carries its text under.
    static HistoryDocumentRef fromJson(const Json &json, const char *textKey);
};

// One saved consultation as the history lists it.
struct ConsultationHistoryItem
{
    int id = 0;
    QString title;
    QString physician;
    QDate createdDate;
    QString subject;
    QList<HistoryDocumentRef> medicalPrescriptions;
    QList<HistoryDocumentRef> biologicalPrescriptions;
    QList<HistoryDocumentRef> imagingPrescriptions;
    QList<HistoryDocumentRef> paramedicalPrescriptions;
    QList<HistoryDocumentRef> medicalLetters;
    QList<HistoryDocumentRef> externalDocuments;
    QList<DentalCare> dentalCares;

    // Every key is required with its type; any break raises.
    static ConsultationHistoryItem fromJson(const Json &json);
    // An ISO 8601 date and time; one with a zone is taken to the local day.
    static QDate readCreatedDate(const QString &text);
};

struct ConsultationHistoryGroup
{
    TimeAgo timeAgo;
    QList<ConsultationHistoryItem> consultations;

    static ConsultationHistoryGroup fromJson(const Json &json);
};

using ConsultationHistoryGroups = QList<ConsultationHistoryGroup>;

// Appends a page to the groups already shown: a first group with the label
// of the last one continues it.
void appendHistoryPage(ConsultationHistoryGroups &shown, const ConsultationHistoryGroups &page);
