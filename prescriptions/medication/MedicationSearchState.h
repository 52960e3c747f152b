#pragma once

#include "frame/state/StateHolder.h"
#include "prescriptions/medication/MedicationRemoteDataSource.h"
#include "prescriptions/medication/MedicationTemplateRemoteDataSource.h"

#include <QCoro/QCoroTask>

// What one search found: templates and medications.
struct MedicationSearchResults
{
    QList<Medication> medication;
    PrescriptionTemplates model;

    // A lookup that failed: what the other found is kept, and the field says
    // the search did not go through rather than that nothing exists.
    bool failed = false;
    QString reason;

    bool isEmpty() const { return medication.isEmpty() && model.isEmpty(); }
};

// The lookups behind the medication search bar. Each search keeps its own
// results, so that a late answer to an older text never shows under a newer
// one; the field shows a search's results only while it is the newest.
class MedicationSearchState : public StateHolder
{
    Q_OBJECT

public:
    using StateHolder::StateHolder;

    // Both lookups at once for a text of two characters or more; a shorter
    // text, or one made only of dots, sends nothing and finds nothing.
    QCoro::Task<MedicationSearchResults> search(QString query);
    // The results of the newest search that completed.
    const MedicationSearchResults &results() const { return m_results; }

    // A template's lines; an empty list when its fetch fails, its first
    // message then kept as the error.
    QCoro::Task<QList<MedicationTemplateLine>> fetchTemplateLines(qint64 templateId);

Q_SIGNALS:
    // A search's two lookups have answered, newest or not.
    void searchCompleted(const QString &query);

private:
    template<typename T>
    struct Lookup
    {
        T found;
        bool failed = false;
        QString reason;
    };
    QCoro::Task<Lookup<QList<Medication>>> lookUpMedications(QString query);
    QCoro::Task<Lookup<PrescriptionTemplates>> lookUpTemplates(QString query);

    MedicationSearchResults m_results;
    quint64 m_generation = 0;
};
