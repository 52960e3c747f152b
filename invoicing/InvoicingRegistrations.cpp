/*
 * Connects invoicing to the rest of the application through registries: services, the "/invoices"
 * page, the record's billing panel and its invoice action. `registerInvoicing` only stores
 * functions; pages, panels and services are built later, when those functions run. The panel and
 * the action take their patient from the shared `PatientRecordState` at that moment.
 */
#include "frame/routing/RoutePageRegistry.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/InvoicingRegistration.h"
#include "invoicing/editor/InvoiceEditor.h"
#include "invoicing/editor/InvoiceEditorParts.h"
#include "invoicing/lists/InvoicesPage.h"
#include "invoicing/lists/PatientInvoicesTab.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"

namespace {

PatientSummary openPatientSummary()
{
    return PatientSummary::of(RootStates::get<PatientRecordState>().patient);
}

// "Facturer le patient": the editor for the open patient; once the invoice is
// created the record shows that patient's billing.
void invoiceOpenPatient(QWidget *context)
{
    // The summary is copied now and captured by value, because the callback runs only after the
    // invoice is created, when the state may describe another patient.
    const PatientSummary summary = openPatientSummary();
    openInvoiceEditor(context, summary, [summary] {
        auto &state = RootStates::get<PatientRecordState>();
        // Another record may have opened meanwhile: it is not this patient's billing.
        if (state.patientId != summary.id)
            return;
        state.selectSection(MenuSectionEnum::facturation);
        state.setCurrentPanel(
            RecordPanel::make(recordPanels::billing, [summary] { return new PatientInvoicesTab(1, 10, summary); }));
    });
}

} // namespace

// The repository and use cases of invoicing; each is a lazy singleton.
void registerInvoicingServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<InvoiceRepository>([] {
        // The API client is set up before the source moves into the repository, which owns it from
        // then on.
        auto source = std::make_unique<InvoiceRemoteDataSource>();
        source->initApiClient();
        return std::make_unique<InvoiceRepository>(std::move(source));
    });
    // The repository is looked up inside each factory, not here, so registering builds nothing.
    // The use cases keep a plain reference to it, so the repository must outlive them.
    const auto repository = []() -> InvoiceRepository & { return serviceLocator().get<InvoiceRepository>(); };
    locator.registerLazySingleton<CreateInvoice>([repository] { return std::make_unique<CreateInvoice>(repository()); });
    locator.registerLazySingleton<GenerateInvoiceFile>(
        [repository] { return std::make_unique<GenerateInvoiceFile>(repository()); });
    locator.registerLazySingleton<GenerateCareSheetFile>(
        [repository] { return std::make_unique<GenerateCareSheetFile>(repository()); });
    locator.registerLazySingleton<GetPatientInvoices>(
        [repository] { return std::make_unique<GetPatientInvoices>(repository()); });
    locator.registerLazySingleton<GetInvoices>([repository] { return std::make_unique<GetInvoices>(repository()); });
    locator.registerLazySingleton<AddPayment>([repository] { return std::make_unique<AddPayment>(repository()); });
}

void registerInvoicing()
{
    ServiceRegistry::add(registerInvoicingServices);
    RoutePageRegistry::add(QStringLiteral("/invoices"), [](const RouteState &state) {
        return new InvoicesPage(InvoicesPage::pageFrom(state.extra));
    });
    // Unlike the panel made after an invoice is created, this one reads the patient when it is
    // built and passes on the record's `onClosed`.
    RecordPanelRegistry::add(recordPanels::billing, [](const RecordPanelContext &context) {
        return new PatientInvoicesTab(1, 10, openPatientSummary(), context.onClosed);
    });
    RecordActionRegistry::add(recordActions::invoice, invoiceOpenPatient);
}
