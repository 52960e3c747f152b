/*
 * Keeps a working copy of a prescription, applies edits to its lines and advice, and calls
 * notify() so that listeners can follow. load() sets that copy together with the opened one
 * cancel() goes back to, and steps a generation counter that tells a waiting deletion it has
 * become stale. Edits address a line by index, checked first with hasLine(). A deletion holds on
 * to the line's id instead, because indexes can shift while the request is out.
 */
#include "prescriptions/medication/MedicationPrescriptionState.h"

#include "frame/core/AppError.h"
#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "patients/treatments/MedicationPrescriptionUseCases.h"

#include <QRegularExpression>

#include <limits>

namespace {

// The lowercased word must match an entry whole, so "jours," with a comma is no unit. A month
// counts as 30 days, and 0 tells the caller to move on to the next pair.
int daysPerUnit(const QString &word)
{
    static const QHash<QString, int> units = {
        {QStringLiteral("jour"), 1},      {QStringLiteral("jour."), 1},      {QStringLiteral("jours"), 1},
        {QStringLiteral("jours."), 1},    {QStringLiteral("jr"), 1},         {QStringLiteral("jr."), 1},
        {QStringLiteral("jrs"), 1},       {QStringLiteral("jrs."), 1},       {QStringLiteral("semaine"), 7},
        {QStringLiteral("semaine."), 7},  {QStringLiteral("semaines"), 7},   {QStringLiteral("semaines."), 7},
        {QStringLiteral("semains"), 7},   {QStringLiteral("semains."), 7},   {QStringLiteral("mois"), 30},
        {QStringLiteral("mois."), 30},    {QStringLiteral("months"), 30},    {QStringLiteral("months."), 30},
    };
    return units.value(word.toLower(), 0);
}

} // namespace

// Walks through pairs of neighbouring words and stops at the first number followed by a known
// unit. "1 comprimé 3 fois pendant 2 semaines" passes over "1 comprimé" and "3 fois", then gives 2
// * 7 = 14.
int durationFromPosology(const QString &posology)
{
    // A number as the posology may write it: a point but no comma, perhaps an exponent.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // A sign is let through, so "-3 jours" gives -3; applyDurationFromPosology() acts only on a
    // result above 0.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QStringList words = posology.split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!number.match(words[i]).hasMatch())
            continue;
        const int perUnit = daysPerUnit(words[i + 1]);
        if (perUnit == 0)
            continue;
        // A fraction before a unit ends the search instead of passing to a later pair: "1.5 mois
        // puis 10 jours" gives 0, not 10.
        if (!whole.match(words[i]).hasMatch())
            return 0;
        bool ok = false;
        const qlonglong count = words[i].toLongLong(&ok);
        // Beyond an int of days it is no duration at all.
        if (!ok || count > std::numeric_limits<int>::max() / perUnit || count < std::numeric_limits<int>::min() / perUnit)
            return 0;
        // The limits were divided by the unit beforehand, so the product fits an int. For months
        // the largest count is 2147483647 / 30 = 71582788, which makes 2147483640 days.
        return int(count * perUnit);
    }
    return 0;
}

MedicationPrescriptionState::MedicationPrescriptionState(QObject *parent)
    : StateHolder(parent), m_prescription(MedicationPrescription::withDefaults(0))
{
}

QDate MedicationPrescriptionState::today() const
{
    return appClock().today();
}

// The new generation makes a removeLine() still waiting for its answer leave these lines and the
// emptied sets alone.
void MedicationPrescriptionState::load(std::optional<MedicationPrescription> given)
{
    ++m_generation;
    m_opened = given;
    m_deletedLineIds.clear();
    m_deleting.clear();
    m_prescription = given ? *given : MedicationPrescription::withDefaults(0);
}

MedicationPrescription MedicationPrescriptionState::cancel()
{
    MedicationPrescription back = m_opened ? *m_opened : MedicationPrescription::withDefaults(0);
    const QSet<qint64> deleted = m_deletedLineIds;
    back.lines.removeIf([&deleted](const PrescriptionLine &line) { return line.id != 0 && deleted.contains(line.id); });
    // Editing starts again from what the caller now holds.
    load(m_opened ? std::optional<MedicationPrescription>(back) : std::nullopt);
    return back;
}

void MedicationPrescriptionState::setPrescription(MedicationPrescription prescription)
{
    m_prescription = std::move(prescription);
    notify();
}

// Works on the first advice line only and leaves further ones as they are. An empty text may still
// create a line, which validate() does not count as advice.
void MedicationPrescriptionState::setAdvice(const QString &text)
{
    if (!m_prescription.advicePrescriptionLines.isEmpty()) {
        m_prescription.advicePrescriptionLines.first().advice = text;
    } else {
        AdviceLine advice;
        advice.advice = text;
        m_prescription.advicePrescriptionLines.append(advice);
    }
    notify();
}

// Leaves notify() to the caller, so that listeners hear of the collapse and of the change that
// follows it at once.
void MedicationPrescriptionState::collapseQuietly()
{
    for (PrescriptionLine &line : m_prescription.lines)
        line.isEditing = false;
}

void MedicationPrescriptionState::collapseAllLines()
{
    collapseQuietly();
    notify();
}

// Leaves at most one line open. An index out of range still closes them all.
void MedicationPrescriptionState::expandLine(int index)
{
    collapseAllLines();
    if (!hasLine(index))
        return;
    m_prescription.lines[index].isEditing = true;
    notify();
}

void MedicationPrescriptionState::setPosology(int index, const QString &text)
{
    if (!hasLine(index))
        return;
    m_prescription.lines[index].posology = text;
    notify();
}

// An absent value changes nothing and notifies nobody.
void MedicationPrescriptionState::setLongTermIllness(int index, std::optional<bool> value)
{
    if (!value || !hasLine(index))
        return;
    m_prescription.lines[index].longTermIllness = *value;
    notify();
}

void MedicationPrescriptionState::setPackageQuantity(int index, int count)
{
    if (!hasLine(index))
        return;
    m_prescription.lines[index].packageQuantity = count;
    notify();
}

void MedicationPrescriptionState::setTreatmentDuration(int index, int days)
{
    if (!hasLine(index))
        return;
    m_prescription.lines[index].treatmentDuration = days;
    notify();
}

// Sends nothing to the back-end: it closes the lines and derives the duration from the posology as
// it now stands.
void MedicationPrescriptionState::saveLine(int index)
{
    collapseAllLines();
    if (!hasLine(index))
        return;
    m_prescription.lines[index].isEditing = false;
    applyDurationFromPosology(index);
    notify();
}

// A posology without a duration above 0 leaves treatmentDuration and endDate as they were. "10
// jours" sets 10 and an end ten days after today, whatever the line's startDate.
void MedicationPrescriptionState::applyDurationFromPosology(int index)
{
    if (hasLine(index)) {
        PrescriptionLine &line = m_prescription.lines[index];
        const int days = durationFromPosology(line.posology);
        if (days > 0) {
            line.treatmentDuration = days;
            // Calendar days from today: a change of clock time moves no date.
            line.endDate = formatIsoDate(today().addDays(days));
        }
    }
    notify();
}

// A medication already listed gets its line reopened with the values it holds, rather than a
// second line.
int MedicationPrescriptionState::addMedication(const Medication &medication)
{
    collapseQuietly();
    for (int i = 0; i < m_prescription.lines.size(); ++i) {
        if (m_prescription.lines[i].medication.id == medication.id) {
            m_prescription.lines[i].isEditing = true;
            notify();
            return i;
        }
    }
    PrescriptionLine line = PrescriptionLine::blank();
    line.medication = medication;
    line.isEditing = true;
    m_prescription.lines.append(line);
    notify();
    return int(m_prescription.lines.size()) - 1;
}

void MedicationPrescriptionState::addTemplateLine(const MedicationTemplateLine &templateLine)
{
    collapseQuietly();
    PrescriptionLine line = PrescriptionLine::blank();
    line.medication = templateLine.medication;
    line.longTermIllness = templateLine.longTermIllness;
    line.chronic = templateLine.chronic;
    line.renewable = templateLine.renewable;
    line.posology = templateLine.posology;
    line.packageQuantity = templateLine.packageQuantity;
    line.treatmentDuration = templateLine.treatmentDuration;
    line.startDate = formatIsoDate(today());
    // A duration of 0 or less leaves the endDate that blank() gave.
    if (templateLine.treatmentDuration > 0)
        line.endDate = formatIsoDate(today().addDays(templateLine.treatmentDuration));
    // The template wins over a line of the same medication, which is replaced at its place in the
    // order. A template that names a medication twice therefore ends up with its later entry.
    for (PrescriptionLine &existing : m_prescription.lines) {
        if (existing.medication.id == line.medication.id) {
            existing = line;
            notify();
            return;
        }
    }
    m_prescription.lines.append(line);
    notify();
}

// The index is that of the last line in the whole list: three lines and a template of two, one of
// them already listed, make four lines and give 3.
int MedicationPrescriptionState::applyTemplateLines(const QList<MedicationTemplateLine> &lines)
{
    for (const MedicationTemplateLine &line : lines)
        addTemplateLine(line);
    return int(m_prescription.lines.size()) - 1;
}

QCoro::Task<ApiResult<bool>> MedicationPrescriptionState::removeLine(int index)
{
    if (!hasLine(index))
        co_return ApiResult<bool>::success(false);
    const qint64 id = m_prescription.lines[index].id;
    if (id == 0) {
        m_prescription.lines.removeAt(index);
        notify();
        co_return ApiResult<bool>::success(true);
    }
    if (m_deleting.contains(id))
        co_return ApiResult<bool>::success(false);
    m_deleting.insert(id);
    const int generation = m_generation;
    // The exception is kept for later, so that the generation check and the release of the id also
    // run after a failure.
    std::exception_ptr error;
    ApiResult<bool> result;
    try {
        result = co_await serviceLocator().get<DeletePrescriptionLineUseCase>().call(id);
    } catch (...) {
        error = std::current_exception();
    }
    // A load() came in between and has already emptied both sets. The same id may by now be in a
    // new deletion, so only the outcome is reported and no member is changed.
    if (generation != m_generation)
        co_return error ? ApiResult<bool>::failure(errorText(error)) : result;
    // Released before the outcome is looked at, so that a refused or failed deletion can be tried
    // again.
    m_deleting.remove(id);
    if (error)
        co_return ApiResult<bool>::failure(errorText(error));
    if (!result.succeeded)
        co_return result;
    // m_opened still holds this line; the id is what makes cancel() leave it out.
    m_deletedLineIds.insert(id);
    // The list may have changed while the request was out: find the line again.
    m_prescription.lines.removeIf([id](const PrescriptionLine &line) { return line.id == id; });
    notify();
    co_return ApiResult<bool>::success(true);
}

// One medication line is enough. Without any, only the first advice line counts, and its text must
// not be empty.
ApiResult<bool> MedicationPrescriptionState::validate() const
{
    const QString refusal = QStringLiteral("Veuillez ajouter au moins un médicament ou un conseil");
    if (!m_prescription.lines.isEmpty())
        return ApiResult<bool>::success(true);
    if (m_prescription.advicePrescriptionLines.isEmpty()
        || m_prescription.advicePrescriptionLines.first().advice.isEmpty())
        return ApiResult<bool>::failure(refusal);
    return ApiResult<bool>::success(true);
}

// Takes the text by value, since the coroutine may still need it after the caller's own string is
// gone. A refusal passes on its messages, while an exception gives a failure without any.
QCoro::Task<AutocompleteAnswer> MedicationPrescriptionState::posologySuggestions(QString text,
                                                                                     qint64 medicationId)
{
    QList<AutocompleteOption> options;
    if (text.size() < 2)
        co_return AutocompleteAnswer::found(options);
    try {
        const ApiResult<QStringList> result = co_await serviceLocator().get<SuggestPosologyUseCase>().call(medicationId, text);
        // The doctor types on either way; the list says the suggestions could not come.
        if (!result.succeeded || !result.data)
            co_return AutocompleteAnswer::failure(result.messages);
        for (const QString &suggestion : *result.data)
            options.append({suggestion, suggestion});
    } catch (...) {
        co_return AutocompleteAnswer::failure();
    }
    co_return AutocompleteAnswer::found(options);
}

// load() is silent, so listeners are told here; it also makes deletions still in flight stale.
void MedicationPrescriptionState::clearForLogout()
{
    load(std::nullopt);
    notify();
}
