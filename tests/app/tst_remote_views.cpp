// Every screen that waits for the back-end, opened through the composed
// application while the stand-in holds its reply: each says its data is on
// its way, never that there is none, and shows its data once the reply lands.
#include "administration/AdministrationPage.h"
#include "app/Composition.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/EmptyState.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/RemoteView.h"
#include "invoicing/lists/InvoiceFilter.h"
#include "invoicing/lists/InvoicesPage.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanel.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/tracking/TrackingChartView.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValuesState.h"
#include "frame/routing/RoutePageRegistry.h"
#include "frame/ui/controls/LoadingButton.h"
#include "consultations/history/ConsultationHistory.h"
#include "consultations/history/ConsultationHistorySearch.h"
#include "consultations/history/MedicationPrescriptionPreview.h"
#include "consultations/imports/ExternalDocumentViewer.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationSideDialogs.h"
#include "standin/ConsultationStore.h"
#include "standin/InvoiceStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "standin/TrackingStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/ClientRequests.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace standin;

namespace {

// How a person reaches the screen: a route, a record's panel, or a screen
// already open whose next load is held (a filter applied).
enum class Reach {
    route,
    secretaryRoute,
    record,
    recordHistory,
    recordHistorySearch,
    recordBilling,
    recordVaccination,
    recordAntecedents,
    invoicesFilter,
    adminTypes,
    adminUsers,
    adminTemplates,
    adminOffice
};

// The screens reached once what they stand on has loaded: their route is
// also read on the way there (the record's antecedents, the invoices of the
// page before the filter), so it is held only then.
bool holdsOnceOpen(Reach reach)
{
    return reach == Reach::recordAntecedents || reach == Reach::invoicesFilter || reach == Reach::recordHistorySearch;
}

struct ScreenRow
{
    const char *name;
    Reach reach;
    QString route;
    int width;
    QByteArray method;
    QString held;
    QString loading;
};

QList<ScreenRow> screenRows()
{
    const QByteArray get("GET");
    const QByteArray post("POST");
    return {
        {"dashboard", Reach::route, "/", 1280, get, "/api/v1/dashboard/get", "Chargement du tableau de bord…"},
        {"patients, table", Reach::route, "/patients", 1280, get, "/api/v1/patients/:page/:size",
         "Chargement des patients…"},
        {"patients, list", Reach::route, "/patients", 599, get, "/api/v1/patients/:page/:size",
         "Chargement des patients…"},
        {"calendar", Reach::route, "/appointment", 1280, post, "/api/v1/appointments/medical-office/interval",
         "Chargement des rendez-vous…"},
        {"calendar, practitioner picker", Reach::secretaryRoute, "/appointment", 1280, get,
         "/api/v1/users/practitioners", "Chargement des praticiens…"},
        {"calendar, agendas card", Reach::route, "/appointment", 1280, get, "/api/v1/AppointmentTypes/:userId",
         "Chargement des agendas…"},
        {"invoices, table", Reach::route, "/invoices", 1280, post, "/api/v1/invoices/get-invoices",
         "Chargement des factures…"},
        {"invoices, cards", Reach::route, "/invoices", 599, post, "/api/v1/invoices/get-invoices",
         "Chargement des factures…"},
        {"invoices, filter applied", Reach::invoicesFilter, "/invoices", 1280, post, "/api/v1/invoices/get-invoices",
         "Chargement des factures…"},
        {"record, history", Reach::recordHistory, QString(), 1280, get,
         "/api/v1/consultations/patient/:patientId/:page/:pageSize", "Chargement de l'historique…"},
        {"record, history's document search", Reach::recordHistorySearch, QString(), 1280, post,
         "/api/v1/consultations/search-documents", "Chargement de l'historique…"},
        {"administration, appointment types", Reach::adminTypes, "/administration", 1280, get,
         "/api/v1/AppointmentTypes/:userId", "Chargement des motifs de consultation…"},
        {"administration, users", Reach::adminUsers, "/administration", 1280, get, "/api/v1/users",
         "Chargement des utilisateurs…"},
        {"administration, templates", Reach::adminTemplates, "/administration", 1280, get,
         "/api/v1/Administrations/models-documents", "Chargement des modèles…"},
        {"administration, medical office", Reach::adminOffice, "/administration", 1280, get,
         "/api/v1/medicalOffices/get", "Chargement du cabinet médical…"},
        // The details carry the pregnancy card's follow-up as well.
        {"record, details", Reach::record, QString(), 1280, get, "/api/v1/patients/:id/details",
         "Chargement du dossier du patient…"},
        {"record, tracking values", Reach::record, QString(), 1280, get, "/api/v1/TrackingData/patient/:id",
         "Chargement des données de suivi…"},
        {"record, to-do notes", Reach::record, QString(), 1280, get, "/api/v1/todoTasks/activated/:id",
         "Chargement des remarques…"},
        // Folded sections wait under the record's cover, which takes every
        // click until all of the record's lists have come.
        {"record, current treatments", Reach::record, QString(), 1280, get,
         "/api/v1/medicalPrescriptions/current-treatment/:id", "Chargement du dossier du patient…"},
        {"record, antecedents card", Reach::record, QString(), 1280, get,
         "/api/v1/patients/:id/medical-components/:type", "Chargement du dossier du patient…"},
        {"record, billing", Reach::recordBilling, QString(), 1280, get,
         "/api/v1/invoices/patient/:id/page/:page/size/:size", "Chargement des factures…"},
        {"record, vaccination book", Reach::recordVaccination, QString(), 1280, get,
         "/api/v1/vaccineInjections/patient/:id", "Chargement du carnet de vaccination…"},
        {"record, antecedents and way of life", Reach::recordAntecedents, QString(), 1280, get,
         "/api/v1/patients/:id/medical-components/:type", "Chargement des antécédents…"},
    };
}

struct WindowRow
{
    const char *name;
    QString window;
    QString held;
    QString loading;
};

QList<WindowRow> windowRows()
{
    return {
        {"prescription renewal", "renewal", "/api/v1/medicalPrescriptions/patient/:id",
         "Chargement des prescriptions précédentes…"},
        {"external document viewer", "document", "/api/v1/externalDocuments/:id", "Chargement du document…"},
        {"tracking curve", "curve", "/api/v1/trackingdata/patient/:id/chart/:definition", "Chargement de la courbe…"},
        {"history's prescription preview", "preview", "/api/v1/medicalPrescriptions/:id",
         "Chargement de l'ordonnance…"},
        {"medication notice", "notice", "/api/v1/medications/details/:id", "Chargement de la notice…"},
        {"new consultation's tracking values", "tracking", "/api/v1/trackingdata/patient/:id/new-consultation",
         "Chargement des données de suivi…"},
    };
}

// The reads no screen waits on with a view of its own, each with why.
struct UnheldRead
{
    QString route;
    QString reason;
};

// Suggestions asked for as the user types. Each is shown by one of the
// frame's search fields (AutocompleteField, TemplateSearchField), the
// medication search or the top bar's quick search, which say a search is on
// its way and what failed (tst_controls_fields, tst_controls_buttons,
// tst_medication_dialog, tst_shell); a search shown any other way is not
// listed here.
const QList<UnheldRead> searchesAsTyped = {
    {"GET /api/v1/consultations/autocomplete-subject/:text", "the consultation's subject field"},
    {"GET /api/v1/DentalActDefinitions/search/:text", "the dental care's act field"},
    {"GET /api/v1/pathologies/autocomplete/:text", "the antecedent's pathology field"},
    {"GET /api/v1/medications/search/:text", "the prescription's medication field"},
    {"GET /api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId", "a medication's posology field"},
    {"GET /api/v1/ModelMedicalPrescriptions/search/:text", "the prescription's template field"},
    {"GET /api/v1/ModelBiologicalPrescriptions/search/:text", "the biology prescription's template field"},
    {"GET /api/v1/ModelImagingPrescriptions/search/:text", "the imaging prescription's template field"},
    {"GET /api/v1/ModelParamedicalPrescriptions/search/:text", "the paramedical prescription's template field"},
    {"GET /api/v1/patients/search", "the quick search with nothing typed"},
    {"GET /api/v1/patients/search/:text", "the quick search and the patient fields"},
    {"GET /api/v1/countries/search", "the birthplace field with nothing typed"},
    {"GET /api/v1/countries/search/:text", "the birthplace field"},
    {"GET /api/v1/trackingdata/autocomplete/:text", "the consultation's measurement field"},
    {"GET /api/v1/vaccines/autocomplete/:text", "the injection form's vaccine field"},
};

// Reads whose answer goes into a view already showing and usable, or opens
// one only once it is here, and reads back what a creation left.
const QList<UnheldRead> readsFeedingAnotherView = {
    {"GET /api/v1/consultations/:id", "a saved consultation read before its card opens, and a creation's read-back"},
    {"GET /api/v1/ModelMedicalPrescriptions/:id", "a chosen template's lines read into the prescription"},
    {"GET /api/v1/TrackingData/biological", "the biology measurements added to the consultation's values"},
};

// Reads made when a person asks for what they bring, and waited on where it
// was asked (a button that turns, a field that says it works), or made before
// any screen is there to wait.
const QList<UnheldRead> readsOnDemand = {
    {"POST /api/v1/accounts/login", "the sign-in, whose button waits and whose form says why it failed"},
    {"POST /api/v1/consultations/document/:id/generate-pdf", "a document printed: its print button waits"},
    {"POST /api/v1/medicalPrescriptions/:id/generate-pdf", "a prescription printed: its print button waits"},
    {"POST /api/v1/invoices/generate-invoice-file", "an invoice's file: its button waits"},
    {"POST /api/v1/invoices/generate-health-care-file", "a care sheet's file: its button waits"},
    {"POST /api/v1/AssistantAi/chat", "the assistant's answer, which its conversation says is coming"},
    {"POST /api/v1/AssistantAi/generate-document", "a document written by the assistant, its button waiting"},
    {"POST /api/v1/AssistantAi/analyse-external-document", "an imported document's analysis, its button waiting"},
    {"POST /api/v1/AudioTranscriptions/transcribe", "a dictation's text, which its recorder says is coming"},
};

// Every read a row or a name above holds, once each, as "METHOD pattern".
QStringList listedReads()
{
    QStringList listed;
    const auto add = [&listed](const QString &route) {
        if (!listed.contains(route))
            listed << route;
    };
    for (const ScreenRow &row : screenRows())
        add(QString::fromLatin1(row.method) + QLatin1Char(' ') + row.held);
    for (const WindowRow &row : windowRows())
        add(QStringLiteral("GET ") + row.held);
    for (const QList<UnheldRead> *named : {&searchesAsTyped, &readsFeedingAnotherView, &readsOnDemand})
        for (const UnheldRead &read : *named)
            add(read.route);
    return listed;
}

// The visible empty states in `root`: what a screen must not show while its
// data is on its way.
QStringList shownEmptyStates(const QWidget *root)
{
    QStringList shown;
    for (EmptyState *empty : root->findChildren<EmptyState *>())
        if (empty->isVisible())
            shown << empty->objectName();
    return shown;
}

// The shown remote views still waiting, by their loading text.
QStringList pending(const QWidget *root)
{
    QStringList texts;
    for (RemoteView *view : RemoteView::unsettledIn(root))
        if (view->state() == RemoteState::loading && view->pendingView()->isVisible())
            texts << view->loadingText();
    return texts;
}

// The visible page counters in `root`: a count of rows not there yet is the
// former request's.
int shownPagers(const QWidget *root)
{
    int shown = 0;
    for (PaginationBar *bar : root->findChildren<PaginationBar *>())
        if (bar->isVisible())
            ++shown;
    return shown;
}

} // namespace

class TestRemoteViews : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }

private Q_SLOTS:
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void aHeldReplyShowsThePendingStateNotTheEmptyOne_data()
    {
        QTest::addColumn<int>("reach");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("loading");
        for (const ScreenRow &row : screenRows())
            QTest::newRow(row.name) << int(row.reach) << row.route << row.width << row.method << row.held
                                    << row.loading;
    }
    void aHeldReplyShowsThePendingStateNotTheEmptyOne()
    {
        QFETCH(int, reach);
        QFETCH(QString, route);
        QFETCH(int, width);
        QFETCH(QByteArray, method);
        QFETCH(QString, held);
        QFETCH(QString, loading);
        const QHash<int, int> adminTiles{{int(Reach::adminTypes), 2}, {int(Reach::adminUsers), 3},
                                         {int(Reach::adminTemplates), 4}, {int(Reach::adminOffice), 1}};
        const bool admin = adminTiles.contains(reach);
        fixture->signInAs(admin                                  ? QStringLiteral("admin")
                          : Reach(reach) == Reach::secretaryRoute ? QStringLiteral("secretariat")
                                                                  : QStringLiteral("dr.elamrani"));
        app = std::make_unique<testing::AppWindow>(QSize(width, 800));
        const auto holdTheReply = [&] {
            Failure hold;
            hold.held = true;
            server().fail(method, held, hold);
        };
        if (!holdsOnceOpen(Reach(reach)))
            holdTheReply();
        if (Reach(reach) == Reach::route || Reach(reach) == Reach::secretaryRoute) {
            appRouter().go(route);
        } else if (Reach(reach) == Reach::invoicesFilter) {
            // The page shows its invoices, then a status is chosen and applied.
            appRouter().go(route);
            InvoicesPage *page = nullptr;
            QTRY_VERIFY((page = app->root->findChild<InvoicesPage *>()) && page->table());
            InvoicesTable *table = page->table();
            QTRY_VERIFY(!table->isLoading() && table->paginationBar() && table->paginationBar()->isVisible());
            holdTheReply();
            QTest::mouseClick(table->filterButton(), Qt::LeftButton);
            QTRY_VERIFY(table->filterButton()->panel());
            QTest::mouseClick(table->filterButton()->panel()->chip(QStringLiteral("Impayée")), Qt::LeftButton);
            QTest::mouseClick(table->filterButton()->panel()->applyButton(), Qt::LeftButton);
        } else if (admin) {
            appRouter().go(route);
            AdministrationPage *page = nullptr;
            QTRY_VERIFY((page = qobject_cast<AdministrationPage *>(app->root->shell()->currentPage())));
            QTest::mouseClick(page->tile(adminTiles.value(reach)), Qt::LeftButton);
        } else {
            const int patientId = server().practice().part<InvoiceStore>().busiestPatientId();
            appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
            QTRY_VERIFY(app->root->findChild<PatientRecordPage *>());
            if (Reach(reach) != Reach::record)
                QTRY_VERIFY(!record().isLoading());
            if (Reach(reach) == Reach::recordHistorySearch) {
                ConsultationHistory *history = nullptr;
                QTRY_VERIFY((history = app->root->findChild<ConsultationHistory *>())
                            && history->list()->view() == ConsultationHistoryList::View::list);
            }
            if (holdsOnceOpen(Reach(reach)))
                holdTheReply();
            auto *page = app->root->findChild<PatientRecordPage *>();
            if (Reach(reach) == Reach::recordBilling) {
                record().selectSection(MenuSectionEnum::facturation);
                record().setCurrentPanel(RecordPanel::make(recordPanels::billing));
            } else if (Reach(reach) == Reach::recordHistorySearch) {
                // The words of a search, asked for with Enter.
                ConsultationHistorySearchBar *bar = app->root->findChild<ConsultationHistory *>()->searchBar();
                QTest::keyClicks(bar->field(), QStringLiteral("angine"));
                QTest::keyClick(bar->field(), Qt::Key_Return);
            } else if (Reach(reach) == Reach::recordVaccination) {
                QTest::mouseClick(page->menu()->tile(QStringLiteral("CARNET DE VACCINATION")), Qt::LeftButton);
            } else if (Reach(reach) == Reach::recordAntecedents) {
                AntecedentsMenuCard *card = page->menu()->antecedents();
                if (!card->isExpanded())
                    QTest::mouseClick(card->headerButton(), Qt::LeftButton);
                QTRY_VERIFY(card->manageTile()->height() > 0);
                QTest::mouseClick(card->manageTile(), Qt::LeftButton);
            }
        }
        QTRY_VERIFY(server().heldCount() >= 1);
        QTRY_VERIFY2(pending(app->root).contains(loading), qPrintable(pending(app->root).join(QStringLiteral(", "))));
        QVERIFY2(shownEmptyStates(app->root).isEmpty(), qPrintable(shownEmptyStates(app->root).join(QStringLiteral(", "))));
        QCOMPARE(shownPagers(app->root), 0);

        // The reply lands: nothing is left waiting, the page shows what came.
        server().clearFailures();
        server().releaseHeld();
        QTRY_VERIFY2(RemoteView::unsettledIn(app->root).isEmpty(),
                     qPrintable(pending(app->root).join(QStringLiteral(", "))));
    }

    // Every page a location shows is in the table above: a page added later
    // without its row fails here. The patient creation form reads nothing
    // before it is filled.
    void everyPageOfTheRouterHasARow()
    {
        const QStringList reached{QStringLiteral("/"),           QStringLiteral("/patients"),
                                  QStringLiteral("/appointment"), QStringLiteral("/invoices"),
                                  QStringLiteral("/administration"), QStringLiteral("/patient/:id/details")};
        const QStringList waitsForNothing{QStringLiteral("/patients/creer")};
        QStringList missing;
        for (const QString &pattern : RoutePageRegistry::patterns())
            if (!reached.contains(pattern) && !waitsForNothing.contains(pattern))
                missing << pattern;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The list is read from the composed application, not left empty.
        QVERIFY(RoutePageRegistry::patterns().size() >= reached.size());
    }

    // A window opened over a screen, built as its screen builds it, while the
    // stand-in holds its list: it says the list is on its way, its action
    // takes nothing yet, and both settle once the reply lands.
    void aHeldReplyKeepsAWindowWaiting_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("loading");
        for (const WindowRow &row : windowRows())
            QTest::newRow(row.name) << row.window << row.held << row.loading;
    }
    void aHeldReplyKeepsAWindowWaiting()
    {
        QFETCH(QString, window);
        QFETCH(QString, held);
        QFETCH(QString, loading);
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        const int patientId = server().practice().part<InvoiceStore>().busiestPatientId();
        Failure hold;
        hold.held = true;
        server().fail("GET", held, hold);
        std::unique_ptr<QWidget> shown;
        QAbstractButton *action = nullptr;
        if (window == QLatin1String("renewal")) {
            auto *dialog = new PrescriptionRenewalDialog(patientId, MedicationPrescription{});
            action = dialog->renewButton();
            shown.reset(dialog);
        } else if (window == QLatin1String("document")) {
            // A saved document whose bytes are not here yet.
            ExternalDocument given = ExternalDocument::blank();
            given.id = server().practice().part<ConsultationStore>().externalDocuments.first().id;
            shown = std::make_unique<ExternalDocumentViewer>(7, given, [](ExternalDocument) {}, [] {});
            shown->resize(1100, 700);
        } else if (window == QLatin1String("curve")) {
            const int definitionId = server().practice().part<TrackingStore>().definitions.first().id;
            shown = std::make_unique<TrackingChartView>(patientId, definitionId);
            shown->resize(700, 500);
        } else if (window == QLatin1String("preview")) {
            // A saved prescription of the history, as its tile opens it.
            const qint64 prescriptionId = server()
                                              .practice()
                                              .part<ConsultationStore>()
                                              .consultations.first()
                                              .body["medicalPrescriptions"][0]["id"]
                                              .get<qint64>();
            shown = std::make_unique<MedicationPrescriptionPreview>(prescriptionId);
            shown->resize(560, 800);
        } else if (window == QLatin1String("tracking")) {
            // A new consultation's card, whose values are the proposals.
            RootStates::get<TrackingValuesState>().reset();
            shown = std::make_unique<TrackingDataCard>(patientId, TrackingDataValues{});
            shown->resize(560, 500);
        } else if (window == QLatin1String("notice")) {
            // A catalogue medication, as a prescription line's "details" opens it.
            const OrderedJson *drug = server().practice().part<MedicationStore>().medicationNamed(
                QStringLiteral("Amoxicilline 1 g, comprimé dispersible"));
            shown = std::make_unique<MedicationDetailsPanel>(Medication::fromJson(Json::parse(drug->dump())));
            shown->resize(560, 800);
        }
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QTRY_VERIFY(server().heldCount() >= 1);
        // A click while the list is on its way leaves the window open, waiting.
        if (action) {
            QVERIFY(!action->isEnabled());
            QTest::mouseClick(action, Qt::LeftButton);
            QVERIFY(shown->isVisible());
        }
        QTRY_VERIFY2(pending(shown.get()).contains(loading), qPrintable(pending(shown.get()).join(QStringLiteral(", "))));
        QVERIFY2(shownEmptyStates(shown.get()).isEmpty(),
                 qPrintable(shownEmptyStates(shown.get()).join(QStringLiteral(", "))));

        server().clearFailures();
        server().releaseHeld();
        QTRY_VERIFY2(RemoteView::unsettledIn(shown.get()).isEmpty(),
                     qPrintable(pending(shown.get()).join(QStringLiteral(", "))));
        if (action)
            QVERIFY(action->isEnabled());
    }

    // Every read the stand-in serves, GET or POST, is held by a row above or
    // named with why no screen waits on it: a screen whose read is added
    // later fails here until it has its row.
    void everyReadIsHeldByARowOrNamed()
    {
        for (const QList<UnheldRead> *named : {&searchesAsTyped, &readsFeedingAnotherView, &readsOnDemand})
            for (const UnheldRead &read : *named)
                QVERIFY2(!read.reason.trimmed().isEmpty(), qPrintable(read.route));
        const QStringList wrong =
            testing::routeTableMismatches(fixture->server().routeList(), listedReads(), [](const QString &route) {
                return route.startsWith(QLatin1String("GET ")) || testing::readsSentAsWrites().contains(route);
            });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every read the client's own code makes, whatever its verb, is held by
    // a row or named, whether the stand-in serves it or not.
    void everyReadTheClientMakesIsHeldByARowOrNamed()
    {
        QList<testing::ClientRequest> made;
        for (const testing::ClientRequest &request : testing::clientRequests())
            if (testing::reads(request) || request.path.isEmpty())
                made << request;
        // The reads are found in the code, not left empty.
        QVERIFY(made.size() >= 40);
        const QStringList wrong = testing::requestTableMismatches(made, listedReads(), fixture->server().routeList());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // A read without its row is named, served or not: the history's
        // search, a POST, once its row is taken away.
        QStringList without = listedReads();
        QVERIFY(without.removeAll(QStringLiteral("POST /api/v1/consultations/search-documents")) == 1);
        QStringList named = testing::requestTableMismatches(made, without, {});
        named = named.filter(QStringLiteral("sent by the client"));
        QVERIFY2(named.size() == 1 && named.first().contains(QLatin1String("consultations/search-documents"))
                     && named.first().contains(QLatin1String("ConsultationHistoryRemoteDataSource.cpp")),
                 qPrintable(named.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestRemoteViews)
#include "tst_remote_views.moc"
