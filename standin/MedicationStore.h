#pragma once

#include "standin/Practice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace standin {

// A medication template as the back-end keeps it: its list entry and the
// template body it was created with.
struct StoredMedicationTemplate
{
    int id = 0;
    QString title;
    OrderedJson body; // "model", "longTermIllness", "chronic", "renewable", "lines"
};

// A saved medication prescription outside any consultation of the store:
// the earlier prescriptions of each patient.
struct StoredMedicationPrescription
{
    int patientId = 0;
    OrderedJson body; // in the consultation's form of a medication prescription
};

// The drug database, its monographs and posologies, the medication templates
// and the patients' saved medication prescriptions.
class MedicationStore
{
public:
    explicit MedicationStore(Practice &practice);

    // Every medication of the database, in the back-end's form.
    const QList<OrderedJson> &catalogue() const { return m_catalogue; }
    const OrderedJson *medication(int id) const;
    const OrderedJson *medicationNamed(const QString &denomination) const;
    // Names containing the text, ignoring case and accents, at most `limit`.
    QList<OrderedJson> search(const QString &text, int limit = 20) const;
    // The monograph in Markdown, or nothing for the few the database lacks.
    std::optional<QString> monograph(int medicationId) const;
    // The posologies usual for the medication's form that contain the text.
    QStringList posologies(int medicationId, const QString &text) const;

    QList<StoredMedicationTemplate> templates;
    StoredMedicationTemplate *findTemplate(int id);
    bool templateNameInUse(const QString &model) const;
    int addTemplate(const OrderedJson &body);
    // The template in the back-end's reply form: lines with their medication.
    OrderedJson templateJson(const StoredMedicationTemplate &stored) const;

    // The saved prescriptions of a patient, newest first: those of the
    // patient's consultations, then the earlier ones.
    QList<OrderedJson *> prescriptionsOf(int patientId);
    OrderedJson *findPrescription(int id);
    // Removes the line wherever it is saved; false when no prescription holds it.
    bool removeLine(int lineId);
    // The reading form of a saved prescription ("adviceLines", named lines).
    OrderedJson summaryJson(const OrderedJson &prescription) const;

private:
    void seedCatalogue();
    void seedTemplates();
    void seedPrescriptions(int patientId);
    QList<OrderedJson *> consultationPrescriptions(int patientId);

    Practice &m_practice;
    QList<OrderedJson> m_catalogue;
    QHash<int, QString> m_forms; // medication id → form family
    QList<int> m_withoutMonograph;
    QList<StoredMedicationPrescription> m_earlier;
    QList<int> m_seededPatients;
};

} // namespace standin
