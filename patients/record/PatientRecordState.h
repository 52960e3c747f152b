#pragma once

#include "frame/core/Enums.h"
#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "patients/Patient.h"
#include "patients/antecedents/MedicalComponent.h"
#include "patients/pregnancy/Pregnancy.h"
#include "patients/record/CurrentTreatment.h"
#include "patients/record/PendingConsultation.h"
#include "patients/record/RecordPanel.h"
#include "patients/record/TodoTask.h"
#include "patients/tracking/TrackingDataValue.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// The lists shown beside the record, each loaded by its own request.
enum class RecordList { antecedents, currentTreatments, trackingValues, todoTasks };

inline size_t qHash(RecordList list, size_t seed = 0) noexcept
{
    return ::qHash(int(list), seed);
}

// The state of the patient record open on "/patient/:id/details": the
// patient, the lists beside it, the selected section, the panel of the main
// area and the consultation edited in place.
class PatientRecordState : public StateHolder
{
    Q_OBJECT

public:
    // A holder that has never loaded a patient reports that it is loading.
    PatientRecordState();

    std::optional<int> patientId;
    RecordPanel homePanel;
    RecordPanel currentPanel;
    Patient patient{Gender::other};
    std::optional<Pregnancy> pregnancy;
    // Set when the details carried a pregnancy that could not be read: the
    // record opens all the same and the pregnancy card says so.
    std::optional<QString> pregnancyError;
    MedicalComponentCategories antecedentCategories;
    TrackingDataValues trackingValues;
    CurrentTreatments currentTreatments;
    TodoTasks todoTasks;
    MenuSectionEnum currentSection = MenuSectionEnum::history;
    bool hasConsultationInProgress = false;
    RecordPanel consultationPanel;
    std::optional<PendingConsultation> consultation; // the one consultationPanel shows
    int reloadCounter = 0;

    // Why a list is not what the back-end holds: its request failed, or it was
    // never sent because an earlier load stopped the record's opening. An
    // empty list never passes for "nothing" when it did not load.
    std::optional<QString> listError(RecordList list) const;

    // How the details of the open patient failed, once they have: the
    // back-end said there is no such patient, or the request failed on the
    // way (no answer, a refusal, an unreadable reply). Only the first is a
    // missing patient.
    enum class DetailsFailure { none, notFound, failed };
    DetailsFailure detailsFailure() const { return m_detailsFailure; }
    // What went wrong with the details, for the record's error view.
    const QString &detailsFailureText() const { return m_detailsFailureText; }

    QCoro::Task<> loadPatient(int id);
    QCoro::Task<> loadPatientDetails();
    QCoro::Task<> loadCurrentTreatments();
    QCoro::Task<> loadAntecedentCategories();
    QCoro::Task<> loadTrackingValues();
    QCoro::Task<> loadTodoTasks();
    QCoro::Task<> reloadPatientData();
    QCoro::Task<> refreshTodoTasks();

    void selectSection(MenuSectionEnum section);
    void setCurrentPanel(RecordPanel panel);
    void showConsultationInProgress(PendingConsultation consultation);
    void startNewConsultation();
    void resumeConsultation();
    // Back to the history; a consultation in place stays in progress.
    QCoro::Task<> showHistory();
    // The consultation in place is done (saved, or dropped once asked): back to the history.
    QCoro::Task<> closeConsultation();
    // A consultation in a full page (narrow windows): the record does not hold
    // it. When the page closes with the result true the history list gets a
    // new identity and the lists reload; never raises.
    PendingConsultation startNewConsultationFullPage();
    QCoro::Task<> closeFullPageConsultation(bool result);
    // A consultation, new or saved (`saved` set), opened by a view: with the
    // full-page flag as a page over the record (the view's page), otherwise
    // in the record's panel.
    QCoro::Task<> openConsultation(PendingConsultation consultation, QWidget *context, bool fullPage);
    QCoro::Task<> openConsultationFullPage(QWidget *context, PendingConsultation consultation);
    QCoro::Task<> startNewConsultationFullPage(QWidget *context);

    // The pregnancy of the open patient after a creation or an edit; one of
    // another patient (a reply for a record left since) is ignored.
    void setPregnancy(Pregnancy value);

    // The antecedent operations put what the back-end has saved into the
    // lists, and notify when something changed. A category or antecedent
    // that is not (or no longer) in the lists changes nothing.
    bool replaceAntecedent(int categoryId, const MedicalComponent &antecedent);
    bool addAntecedent(int categoryId, const MedicalComponent &antecedent);
    // Removes the antecedent with that id, wherever it is now.
    bool removeAntecedent(int antecedentId);
    // The categories of the management page's own load: they become the
    // record's, and the menu card shows them too.
    void replaceAntecedentCategories(MedicalComponentCategories categories);

    // What a lifestyle save did: the lifestyle itself, then the occupation
    // when it changed (it travels with the patient's administrative save).
    struct LifestyleSave
    {
        ApiResult<bool> lifestyle;
        std::optional<ApiResult<bool>> occupation;
        bool succeeded() const { return lifestyle.succeeded && (!occupation || occupation->succeeded); }
    };
    // Saves an edited copy of the way of life and the occupation. Only what
    // the back-end accepted reaches the record's patient, which is then
    // notified; never raises.
    QCoro::Task<LifestyleSave> updateLifestyle(Lifestyle lifestyle, QString occupation);

    // The opening of the record a reply was asked for: replies of an older
    // opening (another patient, or the same one opened again) are dropped.
    quint64 openingGeneration() const { return m_generation; }
    void setPatientDebt(bool hasDebt);
    // The administrative tab's saved copy becomes the record's patient.
    void replacePatient(Patient saved);

    QCoro::Task<ApiResult<>> addTodoTask(CreateTodoTaskRequest request);
    QCoro::Task<ApiResult<>> deleteTodoTask(int id);

    // A new consultation of the open patient, by the signed-in practitioner.
    PendingConsultation newConsultation() const;

    void clearForLogout() override;

private:
    // Each opening of a record starts a new generation; a reply of an older
    // one (another patient, or the same one opened again) is dropped.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // After an await: the holder still exists (the root holders are made anew
    // between test cases and at logout) and the reply is of the record open now.
    static bool stillCurrent(const QPointer<PatientRecordState> &self, quint64 generation)
    {
        return self && self->isCurrent(generation);
    }
    QCoro::Task<> loadPatientDetailsFor(quint64 generation);
    QCoro::Task<> loadCurrentTreatmentsFor(quint64 generation);
    QCoro::Task<> loadAntecedentCategoriesFor(quint64 generation);
    QCoro::Task<> loadTrackingValuesFor(quint64 generation);
    QCoro::Task<> loadTodoTasksFor(quint64 generation);
    QCoro::Task<> runOpening(quint64 generation);
    QCoro::Task<> loadListOf(RecordList list, quint64 generation);
    void resetFor(int id);
    void setListError(RecordList list, std::optional<QString> text);
    template<typename T>
    void storeList(const ApiResult<T> &result, T &target, RecordList list, const QString &failure);
    // What a list's load does once its request has raised and the list says
    // why: the raise goes on to its caller (it stops the record's opening), or
    // the list keeps what it showed and the load ends there.
    enum class WhenRaised { passOn, keepShown };
    template<typename UseCase, typename Params, typename T>
    QCoro::Task<> loadListFor(quint64 generation, Params params, T PatientRecordState::*target, RecordList list,
                              QString failure, WhenRaised whenRaised);

    quint64 m_generation = 0;
    QHash<RecordList, QString> m_listErrors;
    DetailsFailure m_detailsFailure = DetailsFailure::none;
    QString m_detailsFailureText;
};

