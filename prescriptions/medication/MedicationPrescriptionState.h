#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/controls/AutocompleteOption.h"
#include "consultations/documents/MedicationPrescription.h"

#include <QSet>

#include <optional>

// The days a posology speaks of: the first count followed by a unit word
// ("10 jours", "2 semaines.", "3 mois") times the unit's days; 0 when there
// is none, when that count is not whole, or when it is too large to be a
// number of days.
int durationFromPosology(const QString &posology);

// The medication prescription being written in the dialog, and every rule
// that changes its lines and its advice. It edits a copy of the prescription
// it is given; "Valider" hands the copy back, and a cancel gives the
// prescription as it was opened, less the lines the back-end has deleted since.
class MedicationPrescriptionState : public StateHolder
{
    Q_OBJECT

public:
    explicit MedicationPrescriptionState(QObject *parent = nullptr);

    const MedicationPrescription &prescription() const { return m_prescription; }

    // Starts editing a copy of the given prescription, or a new one. Does not notify.
    void load(std::optional<MedicationPrescription> given);
    // The prescription as it was opened, less the saved lines deleted since;
    // editing starts again from it.
    MedicationPrescription cancel();
    // Whether the back-end has deleted lines since the opening: a cancel then
    // still changes the caller's prescription.
    bool hasDeletedLines() const { return !m_deletedLineIds.isEmpty(); }

    void setPrescription(MedicationPrescription prescription);
    void setAdvice(const QString &text);
    void collapseAllLines();
    void expandLine(int index);
    void setPosology(int index, const QString &text);
    void setLongTermIllness(int index, std::optional<bool> value);
    void setPackageQuantity(int index, int count);
    void setTreatmentDuration(int index, int days);
    void saveLine(int index);
    void applyDurationFromPosology(int index);

    // Opens the line of that medication, added when it has none; its index.
    int addMedication(const Medication &medication);
    void addTemplateLine(const MedicationTemplateLine &line);
    // The template's lines one by one; the index of the last line, -1 for none.
    int applyTemplateLines(const QList<MedicationTemplateLine> &lines);

    // Removes the line at that index, on the back-end first when it is saved.
    // A refused or failed deletion keeps it; a deletion already in flight
    // sends nothing more and answers false.
    QCoro::Task<ApiResult<bool>> removeLine(int index);
    bool isDeleting(qint64 lineId) const { return m_deleting.contains(lineId); }

    ApiResult<bool> validate() const;

    // The back-end's posologies for a typed text of two characters or more.
    QCoro::Task<AutocompleteAnswer> posologySuggestions(QString text, qint64 medicationId);

    void clearForLogout() override;

private:
    bool hasLine(int index) const { return index >= 0 && index < m_prescription.lines.size(); }
    void collapseQuietly();
    QDate today() const;

    MedicationPrescription m_prescription;
    std::optional<MedicationPrescription> m_opened; // the caller's, untouched
    QSet<qint64> m_deletedLineIds;
    QSet<qint64> m_deleting;
    int m_generation = 0; // one per load, so a late deletion leaves a new prescription alone
};
