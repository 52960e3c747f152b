#pragma once

#include "consultations/Consultation.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"
#include "frame/state/StateHolder.h"

#include <functional>

class QWidget;

// The consultation open on screen and the panel beside its form. It is the
// only place where a consultation's documents are added, replaced or removed
// and where a consultation is saved. Documents are named by identity (the
// pointer the consultation holds), so an edit or a removal lands on the very
// document it was started for, wherever the list has moved it since.
class ConsultationState : public StateHolder
{
    Q_OBJECT

public:
    ConsultationState();

    // Never null; a page owns its consultation with the record, this holder only edits it.
    ConsultationPtr consultation;

    // What stands beside the form: the care plan (no builder) or one editor.
    struct SidePanel
    {
        quint64 serial = 0;
        std::function<QWidget *()> build;
        bool isCarePlan() const { return serial == 0; }
    };
    SidePanel sidePanel;

    // Targets the page's consultation and brings the care plan back, without
    // notifying. The tracking values of the consultation left behind are kept
    // in it; those of this one go to the tracking values holder.
    void setConsultation(ConsultationPtr value);
    // A page shown or used again makes the holder work on its consultation
    // (when it worked on another one since), and notifies.
    void retarget(const ConsultationPtr &value);
    bool targets(const ConsultationPtr &value) const { return consultation == value; }

    void setSidePanel(std::function<QWidget *()> build);
    void showCarePlan();
    // As showCarePlan: edits already made to the consultation stay.
    void reset();
    bool hasNoDocuments() const { return consultation->hasNoDocuments(); }

    // Typing: written without notifying, so the form is not refreshed under the caret.
    void setSubject(const QString &text);
    void setExamination(const QString &html);
    void setExam(const QString &html);
    // Dictation: the text goes in escaped, after the field's content; notifies.
    void appendToExamination(const QString &text);
    void appendToExam(const QString &text);

    void addMedicationPrescription(MedicationPrescription value);
    void addBiologicalPrescription(TextPrescription value);
    void addImagingPrescription(TextPrescription value);
    void addParamedicalPrescription(TextPrescription value);
    void addMedicalLetter(MedicalLetter value);
    void addExternalDocuments(QList<ExternalDocument> values);
    void addDentalCare(DentalCare value);

    // The target keeps its place and takes the edited value; a target no
    // longer in the list (removed meanwhile) takes nothing.
    void replaceMedicationPrescription(const std::shared_ptr<MedicationPrescription> &target, MedicationPrescription value);
    void replaceBiologicalPrescription(const std::shared_ptr<TextPrescription> &target, TextPrescription value);
    void replaceImagingPrescription(const std::shared_ptr<TextPrescription> &target, TextPrescription value);
    void replaceParamedicalPrescription(const std::shared_ptr<TextPrescription> &target, TextPrescription value);
    void replaceMedicalLetter(const std::shared_ptr<MedicalLetter> &target, MedicalLetter value);
    void replaceExternalDocument(const std::shared_ptr<ExternalDocument> &target, ExternalDocument value);
    // An edited entry moves to the end of the list; a new one is appended.
    void putDentalCare(const std::shared_ptr<DentalCare> &target, DentalCare value);

    // Saved documents (id above 0) are deleted on the back-end first; a
    // failure keeps the document.
    QCoro::Task<bool> removeMedicationPrescription(std::shared_ptr<MedicationPrescription> target);
    QCoro::Task<bool> removeBiologicalPrescription(std::shared_ptr<TextPrescription> target);
    QCoro::Task<ApiResult<bool>> removeImagingPrescription(std::shared_ptr<TextPrescription> target);
    QCoro::Task<ApiResult<bool>> removeParamedicalPrescription(std::shared_ptr<TextPrescription> target);
    QCoro::Task<ApiResult<bool>> removeMedicalLetter(std::shared_ptr<MedicalLetter> target);
    QCoro::Task<ApiResult<bool>> removeExternalDocument(std::shared_ptr<ExternalDocument> target);
    QCoro::Task<ApiResult<bool>> removeDentalCare(std::shared_ptr<DentalCare> target);

    // An empty subject becomes "Consultation du " + today; a medication
    // prescription with neither medication nor advice refuses the save.
    ApiResult<int> validate();
    // Creates (id below 1) or updates the consultation and answers the result;
    // never raises. The page reports it.
    QCoro::Task<ApiResult<int>> save();

    void clearForLogout() override;

Q_SIGNALS:
    // A consultation of this patient was created or updated on the back-end.
    void saved(int patientId);

private:
    QCoro::Task<ApiResult<int>> runSave(ConsultationPtr target);
    QCoro::Task<std::optional<QString>> loadImportedContents(ConsultationPtr target);
    void keepTrackingValues();

    quint64 m_lastSerial = 0;
};
