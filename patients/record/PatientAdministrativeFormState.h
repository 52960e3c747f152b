#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "patients/Patient.h"

#include <functional>

// The copy of the record's patient that the administrative tab edits. Only a
// successful save hands it back to the record; cancelling or a refused save
// leave the record as it was.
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

    void clearForLogout() override { resetToBlank(); }

private:
    const void *m_shownTab = nullptr;
};
