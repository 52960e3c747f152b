#pragma once

#include "patients/pregnancy/Pregnancy.h"

#include <QDate>

#include <optional>

// The editable copy of a pregnancy that the dialogs and the card work on.
// The three values shown to the user are computed from it and today's date,
// in calendar days, so that no change of clock time moves them.
struct PregnancyForm
{
    int id = 0;
    int patientId = 0;
    QDateTime createdDate;
    std::optional<QDate> lastPeriodDate;
    std::optional<QDate> startDatePregnancy;
    int fetuseNumber = 0;
    int childNumber = 0;
    QDate estimatedDeliveryDate;
    std::optional<QDate> endDatePregnancy;
    std::optional<OutcomeTypeEnum> outcomeType;
    std::optional<QString> closeReason;
    bool breastFeeding = false;
    std::optional<QDate> startDateBreastFeeding;
    std::optional<QDate> endDateBreastFeeding;

    // A form not yet created: ids and counts 0, dates of `now` where required.
    static PregnancyForm blank(int patientId, const QDateTime &now);
    static PregnancyForm from(const Pregnancy &pregnancy);

    // The body of both requests, keys in the back-end's order, dates as
    // "yyyy-MM-dd"; the estimated delivery is the computed term.
    OrderedJson toJson() const;

    // The start plus 280 days; else the last period plus 365 days, three
    // months back, plus 7 days; else none.
    std::optional<QDate> estimatedTerm() const;
    // Whole weeks from the start (else the last period) to today; negative
    // for a base in the future; none without either date.
    std::optional<int> amenorrheaWeeks(const QDate &today) const;
    // How far along the pregnancy is, 0 when it cannot be told. Not bounded:
    // the views draw a value above 1 as a full bar.
    double pregnancyProgress(const QDate &today) const;

    // The same pregnancy written again: what is sent, of which the moment
    // the form opened is no part.
    bool operator==(const PregnancyForm &other) const;
};

// The pregnancy that a saved form stands for: every field of the form, the
// estimated delivery being the computed term.
Pregnancy pregnancyFromForm(const PregnancyForm &form);
