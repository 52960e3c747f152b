#pragma once

#include "frame/net/Json.h"

#include <QList>
#include <QString>

#include <optional>

// One medication of a saved prescription, as read back for the renewal list
// and the preview: the drug is known only by its id and name.
struct PrescriptionSummaryLine
{
    qint64 id = 0;
    QString posology;
    int packageQuantity = 0;
    QString medicationName;
    qint64 medicationId = 0;
    QString startDate;              // "yyyy-MM-dd"
    std::optional<QString> endDate; // "yyyy-MM-dd"
    int treatmentDuration = 0;
    bool longTermIllness = false;
    bool chronic = false;

    static PrescriptionSummaryLine fromJson(const Json &json);
    OrderedJson toJson() const;
    bool operator==(const PrescriptionSummaryLine &) const = default;
};

struct PrescriptionSummaryAdvice
{
    qint64 id = 0;
    QString advice;

    static PrescriptionSummaryAdvice fromJson(const Json &json);
    OrderedJson toJson() const;
    bool operator==(const PrescriptionSummaryAdvice &) const = default;
};

// A saved medication prescription as the back-end returns it for reading.
// Its advice travels as "adviceLines" here, unlike in a prescription being
// written ("advicePrescriptionLines").
struct PrescriptionSummary
{
    qint64 id = 0;
    QString title;
    bool longTermIllness = false;
    QList<PrescriptionSummaryLine> lines;
    QList<PrescriptionSummaryAdvice> adviceLines;

    // "chronic" and "renewable" must be there but are not kept.
    static PrescriptionSummary fromJson(const Json &json);
    // The reply's form, "chronic" false and "renewable" 0 in their places.
    OrderedJson toJson() const;
    bool operator==(const PrescriptionSummary &) const = default;
};

using PrescriptionSummaries = QList<PrescriptionSummary>;
