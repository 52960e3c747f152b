/*
 * Keeps the administrative tab's working copy of the patient and saves it. patient holds the
 * values being edited and m_base the values they started from; the difference between the two is
 * what the user changed. save applies that difference twice: to the record's patient before
 * sending, and again to the record's patient as it stands once the answer is in.
 */
#include "patients/record/PatientAdministrativeFormState.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "patients/PatientRequests.h"
#include "patients/PatientUseCases.h"
#include "patients/record/PatientRecordState.h"

#include <QPointer>

void PatientAdministrativeFormState::copyFromRecord()
{
    patient = RootStates::get<PatientRecordState>().patient.copy();
    // Both must be set together: against an older base, fields the user never touched would count
    // as edits.
    m_base = patient;
}

// Copy and base become the same blank patient, so nothing counts as edited. Listeners are told,
// unlike in copyFromRecord.
void PatientAdministrativeFormState::resetToBlank()
{
    patient = Patient(Gender::male);
    m_base = patient;
    notify();
}

// A three-way merge: a phone equal in edited and base leaves the target's phone alone, even if it
// has changed since, while a differing one overwrites it. Emptying a field is a change like any
// other.
void PatientAdministrativeFormState::applyEdits(Patient &target, const Patient &edited, const Patient &base)
{
    auto take = [](QString &into, const QString &mine, const QString &before) {
        if (mine != before)
            into = mine;
    };
    take(target.firstName, edited.firstName, base.firstName);
    take(target.lastName, edited.lastName, base.lastName);
    take(target.maidenName, edited.maidenName, base.maidenName);
    // The gender and its free text travel as a pair, so the target never mixes one side's gender
    // with the other side's text.
    if (edited.gender != base.gender || edited.unknownGenderText != base.unknownGenderText) {
        target.gender = edited.gender;
        target.unknownGenderText = edited.unknownGenderText;
    }
    // The country and its id are likewise taken together, or they could name two different
    // countries.
    if (!(edited.bornCountry == base.bornCountry) || edited.bornCountryId != base.bornCountryId) {
        target.bornCountry = edited.bornCountry;
        target.bornCountryId = edited.bornCountryId;
    }
    take(target.address, edited.address, base.address);
    take(target.birthday, edited.birthday, base.birthday);
    take(target.phone, edited.phone, base.phone);
    take(target.email, edited.email, base.email);
    take(target.occupation, edited.occupation, base.occupation);
    take(target.identityNumber, edited.identityNumber, base.identityNumber);
}

QCoro::Task<ApiResult<bool>> PatientAdministrativeFormState::save()
{
    QPointer<PatientAdministrativeFormState> self(this);
    std::exception_ptr error;
    try {
        setLoading(true);
        // Either function may be empty, and calling an empty std::function throws. Validation
        // comes first, so a refused form is neither written nor sent.
        if (formKey.validate && !formKey.validate()) {
            setLoading(false);
            co_return ApiResult<bool>{{QStringLiteral("Le formulaire n'est pas valide")}, false, false, 500};
        }
        if (formKey.save)
            formKey.save();
        const int userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
        // What the tab edits, onto the record as it is now: a field left
        // alone goes out as the record holds it, not as it was when the tab opened.
        const Patient edited = patient;
        // Copies of both sides are taken before the wait, since a tab opened meanwhile resets
        // patient and m_base.
        const Patient base = m_base;
        Patient sent = RootStates::get<PatientRecordState>().patient.copy();
        // When the record has moved on to another patient, the edited copy goes out whole, so that
        // the edits never land on someone else's data. applyEdits then changes nothing.
        if (sent.id != edited.id)
            sent = edited;
        applyEdits(sent, edited, base);
        const SavePatientRequest request = SavePatientRequest::fromPatient(sent, userId, QDateTime::currentDateTime());
        ApiResult<bool> result = co_await serviceLocator().get<SavePatientUseCase>().call(request);
        // The state may be gone after the wait; the result is then returned without touching a
        // member.
        if (!self)
            co_return result;
        setLoading(false);
        auto &record = RootStates::get<PatientRecordState>();
        // A save that ends after the user has left the record (or opened
        // another patient) never reaches the record.
        if (result.succeeded && m_shownTab && record.patient.id == edited.id) {
            // Starts from the record as it is now, not from what was sent, so that changes made by
            // other views during the request are kept.
            Patient updated = record.patient;
            applyEdits(updated, edited, base);
            record.replacePatient(std::move(updated));
            // The saved values are the tab's new starting point.
            m_base = edited;
        }
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        setError(errorText(error));
    // The caller gets a failed result carrying the error's text instead of the exception.
    co_return ApiResult<bool>{{errorText(error)}, false, false, 500};
}
