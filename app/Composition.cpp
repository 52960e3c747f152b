/*
 * Fills the application's extension points by running each subsystem's register function in list
 * order. Composing starts by emptying all the registries, so it can be repeated with another
 * selection without leaving entries from the previous one.
 */
#include "app/Composition.h"

#include "administration/AdministrationRegistration.h"
#include "agenda/AgendaRegistration.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/careplan/DocumentEditors.h"
#include "frame/auth/SignInNotices.h"
#include "frame/routing/RoutePageRegistry.h"
#include "frame/services/Registrations.h"
#include "frame/shell/QuickSearchRegistry.h"
#include "frame/ui/controls/ControlLookups.h"
#include "invoicing/InvoicingRegistration.h"
#include "patients/PatientsRegistration.h"
#include "patients/list/PatientRowActionRegistry.h"
#include "patients/record/RecordPanelRegistry.h"
#include "prescriptions/PrescriptionsRegistration.h"

namespace app {

namespace {

bool composed = false;

// A registry added to the application needs its clear() here too, or composing again would
// register on top of its old entries.
void clearExtensionPoints()
{
    RoutePageRegistry::clear();
    ServiceRegistry::clear();
    QuickSearchRegistry::clear();
    ControlLookups::clear();
    RecordPanelRegistry::clear();
    RecordActionRegistry::clear();
    PatientRowActionRegistry::clear();
    documentEditors::clear();
    signInNotices::clear();
}

} // namespace

const QList<Subsystem> &subsystems()
{
    // The frame needs no registration: its own pages and services are built in.
    static const QList<Subsystem> list{
        {QStringLiteral("patients"), registerPatients},
        {QStringLiteral("consultations"), registerConsultations},
        {QStringLiteral("prescriptions"), registerPrescriptions},
        {QStringLiteral("agenda"), registerAgenda},
        {QStringLiteral("invoicing"), registerInvoicing},
        {QStringLiteral("administration"), registerAdministration},
    };
    return list;
}

void registerApplication()
{
    // The flag is also set by composeApplication(), so a composition with subsystems left out is
    // not undone by a later call here.
    if (composed)
        return;
    composeApplication({});
}

void composeApplication(const QStringList &leftOut)
{
    clearExtensionPoints();
    for (const Subsystem &subsystem : subsystems()) {
        if (!leftOut.contains(subsystem.name))
            subsystem.registerAll();
    }
    // Set after the loop: if a registration throws, the next registerApplication() starts again
    // from empty registries.
    composed = true;
}

} // namespace app
