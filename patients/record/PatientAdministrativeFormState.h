#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "patients/Patient.h"

#include <functional>

// The copy of the record's patient that the administrative tab edits. Only a
// successful save reaches the record, and then only with the identity fields
// the user changed in the tab, written onto the record's patient as it is at
// that moment: what the record's other views saved meanwhile (the way of
// life, a profession changed beside the tab) stays. Cancelling or a refused
// save leave the record as it was.
class PatientAdministrativeFormState : public StateHolder
{
    Q_OBJECT

public:
    // The identity form of the tab: checks its fields, then writes them into `patient`.
    struct FormKey
    {
        std::function<bool()> validate;
        std::function<void()> save;
    };

    Patient patient{Gender::male};
    FormKey formKey;

    // A fresh copy of the record's patient, without notifying.
    void copyFromRecord();
    void resetToBlank();

    // Whether a successful save may still reach the record: a tab is shown
    // (the one given last), for the same patient.
    void setShownTab(const void *tab) { m_shownTab = tab; }
    void clearShownTab(const void *tab)
    {
        if (m_shownTab == tab)
            m_shownTab = nullptr;
    }

    QCoro::Task<ApiResult<bool>> save();

    // The identity fields of `edited` that differ from `base`, written onto `target`.
    static void applyEdits(Patient &target, const Patient &edited, const Patient &base);

    void clearForLogout() override { resetToBlank(); }

private:
    const void *m_shownTab = nullptr;
    // The record's patient as the tab took it: what the user changed is told
    // from what merely stayed as it was.
    Patient m_base{Gender::male};
};
