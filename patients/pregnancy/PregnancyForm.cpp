/*
 * Converts between the stored pregnancy, the editable form and the JSON body of a save, and works
 * out the term, the weeks and the progress from the form's two base dates. The start date wins
 * over the last period, except in pregnancyProgress, which counts from the last period when there
 * is one. The computed term feeds toJson, pregnancyProgress and pregnancyFromForm, so a change to
 * it moves what is sent, shown and kept alike.
 */
#include "patients/pregnancy/PregnancyForm.h"

#include "frame/text/Formats.h"

namespace {

// An absent date becomes JSON null, so its key stays in the body instead of disappearing.
OrderedJson isoDateOrNull(const std::optional<QDate> &date)
{
    if (!date)
        return nullptr;
    return formatIsoDate(*date);
}

// Year, month and day as given, a month of 0 or below counting back into the
// previous years and a day beyond its month running on into the next.
QDate rolledDate(int year, int month, int day)
{
    while (month <= 0) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // Counting on from the first avoids an invalid date: 31 November becomes 1 November plus 30
    // days, which is 1 December.
    return QDate(year, month, 1).addDays(day - 1);
}

} // namespace

PregnancyForm PregnancyForm::blank(int patientId, const QDateTime &now)
{
    PregnancyForm form;
    form.patientId = patientId;
    form.createdDate = now;
    // A placeholder: pregnancyFromForm replaces it with the computed term as soon as one of the
    // base dates is set.
    form.estimatedDeliveryDate = now.date();
    return form;
}

PregnancyForm PregnancyForm::from(const Pregnancy &p)
{
    PregnancyForm form;
    form.id = p.id;
    form.patientId = p.patientId;
    form.createdDate = p.createdDate;
    form.lastPeriodDate = p.lastPeriodDate;
    form.startDatePregnancy = p.startDatePregnancy;
    form.fetuseNumber = p.fetuseNumber;
    form.childNumber = p.childNumber;
    form.estimatedDeliveryDate = p.estimatedDeliveryDate;
    form.endDatePregnancy = p.endDatePregnancy;
    form.outcomeType = p.outcomeType;
    form.closeReason = p.closeReason;
    form.breastFeeding = p.breastFeeding;
    form.startDateBreastFeeding = p.startDateBreastFeeding;
    form.endDateBreastFeeding = p.endDateBreastFeeding;
    return form;
}

OrderedJson PregnancyForm::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["pregnancyId"] = id;
    out["patientId"] = patientId;
    out["lastPeriodDate"] = isoDateOrNull(lastPeriodDate);
    out["startDatePregnancy"] = isoDateOrNull(startDatePregnancy);
    out["fetuseNumber"] = fetuseNumber;
    out["childNumber"] = childNumber;
    out["estimatedDeliveryDate"] = isoDateOrNull(estimatedTerm());
    out["endDatePregnancy"] = isoDateOrNull(endDatePregnancy);
    out["outcomeType"] = outcomeType ? OrderedJson(enums::index(*outcomeType)) : OrderedJson(nullptr);
    out["closeReason"] = json::orNull(closeReason);
    out["breastFeeding"] = breastFeeding;
    out["startDateBreastFeeding"] = isoDateOrNull(startDateBreastFeeding);
    out["endDateBreastFeeding"] = isoDateOrNull(endDateBreastFeeding);
    return out;
}

bool PregnancyForm::operator==(const PregnancyForm &other) const
{
    // Comparing the bodies leaves out what they do not carry: createdDate, and the
    // estimatedDeliveryDate field itself. A field added to the form counts as a change only once
    // toJson writes it.
    return toJson() == other.toJson();
}

std::optional<QDate> PregnancyForm::estimatedTerm() const
{
    if (startDatePregnancy)
        return startDatePregnancy->addDays(280);
    if (lastPeriodDate) {
        const QDate d = lastPeriodDate->addDays(365);
        // A last period on 10 January 2023 plus 365 days is 10 January 2024; month 1 - 3 = -2
        // rolls back to October 2023, and 7 more days give 17 October 2023.
        return rolledDate(d.year(), d.month() - 3, d.day()).addDays(7);
    }
    return std::nullopt;
}

std::optional<int> PregnancyForm::amenorrheaWeeks(const QDate &today) const
{
    // Same precedence as in estimatedTerm: the last period serves only without a start date.
    const std::optional<QDate> base = startDatePregnancy ? startDatePregnancy : lastPeriodDate;
    if (!base)
        return std::nullopt;
    const qint64 days = base->daysTo(today);
    // Floor, not truncation: three days ahead is already week -1.
    qint64 weeks = days / 7;
    // Division in C++ drops the fraction towards zero, so -10 / 7 gives -1 and is lowered to -2,
    // while an exact -7 stays at week -1.
    if (days % 7 != 0 && days < 0)
        --weeks;
    return int(weeks);
}

double PregnancyForm::pregnancyProgress(const QDate &today) const
{
    const std::optional<QDate> term = estimatedTerm();
    if (!term)
        return 0;
    qint64 elapsed = 0;
    qint64 span = 0;
    // The term may still come from the start date here. With a last period on 1 January 2023 and a
    // start on 15 January, the term is 22 October and the span 294 days, so 28 May gives 147 / 294
    // = 0.5.
    if (lastPeriodDate) {
        elapsed = lastPeriodDate->daysTo(today);
        span = lastPeriodDate->daysTo(*term);
    } else {
        // Without a last period the term can only have come from the start date, so the optional
        // holds a value here.
        elapsed = startDatePregnancy->daysTo(today);
        span = 280;
    }
    // A term on or before the last period tells nothing of the progress.
    if (span <= 0)
        return 0;
    return double(elapsed) / double(span);
}

Pregnancy pregnancyFromForm(const PregnancyForm &form)
{
    Pregnancy p;
    p.id = form.id;
    p.patientId = form.patientId;
    p.createdDate = form.createdDate;
    p.lastPeriodDate = form.lastPeriodDate;
    p.startDatePregnancy = form.startDatePregnancy;
    p.fetuseNumber = form.fetuseNumber;
    p.childNumber = form.childNumber;
    // The form's own date survives only when neither base date is set.
    p.estimatedDeliveryDate = form.estimatedTerm().value_or(form.estimatedDeliveryDate);
    p.endDatePregnancy = form.endDatePregnancy;
    p.outcomeType = form.outcomeType;
    p.closeReason = form.closeReason;
    p.breastFeeding = form.breastFeeding;
    p.startDateBreastFeeding = form.startDateBreastFeeding;
    p.endDateBreastFeeding = form.endDateBreastFeeding;
    return p;
}
