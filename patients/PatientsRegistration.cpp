#include "patients/PatientsRegistration.h"

#include "frame/routing/RoutePageRegistry.h"
#include "frame/services/Registrations.h"
#include "frame/shell/QuickSearchRegistry.h"
#include "patients/PatientQuickSearchSource.h"
#include "patients/creation/PatientCreationPage.h"
#include "patients/dashboard/DashboardRegistration.h"
#include "patients/list/PatientsPage.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/tracking/TrackingRegistration.h"
#include "patients/antecedents/AntecedentsRegistration.h"
#include "patients/pregnancy/PregnancyRegistration.h"
#include "patients/vaccination/VaccinationRegistration.h"

void registerPatientServices(ServiceLocator &locator); // patients
void registerRecordServices(ServiceLocator &locator);  // patients/record

void registerPatients()
{
    ServiceRegistry::add(registerPatientServices);
    ServiceRegistry::add(registerRecordServices);
    ServiceRegistry::add(registerTrackingServices);

    // The list, with a new list state each time.
    RoutePageRegistry::add(QStringLiteral("/patients"), [](const RouteState &) { return new PatientsPage; });
    // The router has already checked that the id is an integer.
    RoutePageRegistry::add(QStringLiteral("/patient/:id/details"), [](const RouteState &state) {
        return new PatientRecordPage(state.params.value(QStringLiteral("id")).toInt());
    });
    // The handed value, when it is a text, is the starting text.
    RoutePageRegistry::add(QStringLiteral("/patients/creer"), [](const RouteState &state) {
        const QString initial = state.extra.typeId() == QMetaType::QString ? state.extra.toString() : QString();
        return new PatientCreationPage(initial);
    });

    QuickSearchRegistry::set(searchPatientsForQuickSearch);

    registerVaccination();
    registerDashboard();
    registerAntecedents();
    registerPregnancy();
}
