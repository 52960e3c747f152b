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
#include "consultations/dictation/KeptDictations.h"
#include "consultations/history/HistoryPreviews.h"
#include "consultations/imports/ExternalDocumentViewer.h"
#include "frame/ui/display/LoadErrorView.h"
#include "invoicing/editor/InvoiceEditorParts.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationSideDialogs.h"
#include "standin/ConsultationStore.h"
#include "standin/InvoiceStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "standin/TrackingStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/DeclaredRequests.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    // The view that says the read failed, when it is not the one that
    // waited: a folded section waits under the record's cover, and says its
    // failure once unfolded.
    QString failedIn = QString();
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
         "/api/v1/medicalPrescriptions/current-treatment/:id", "Chargement du dossier du patient…",
         "Chargement des traitements…"},
        {"record, antecedents card", Reach::record, QString(), 1280, get,
         "/api/v1/patients/:id/medical-components/:type", "Chargement du dossier du patient…",
         "Chargement des antécédents…"},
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
        // Second screens on routes a row above holds already.
        {"kept dictations' patient names", "kept dictations", "/api/v1/patients/:id/details",
         "Chargement des noms des patients…"},
        {"history's external document", "history document", "/api/v1/externalDocuments/:id",
         "Chargement du document…"},
        {"invoice editor's office header", "office header", "/api/v1/medicalOffices/get", "Chargement"},
    };
}

// Each screen row's name and the read it holds, as "METHOD pattern": the
// names a declared read gives as the screens that show it.
QList<QPair<QString, QString>> screenRowsByName()
{
    QList<QPair<QString, QString>> rows;
    for (const ScreenRow &row : screenRows())
        rows.append({QString::fromUtf8(row.name), QString::fromLatin1(row.method) + QLatin1Char(' ') + row.held});
    for (const WindowRow &row : windowRows())
        rows.append({QString::fromUtf8(row.name), QStringLiteral("GET ") + row.held});
    return rows;
}

// Why `read`, a declared read, is not held by the rows above: each screen it
// names has its row holding it, or it says why no screen waits on it and
// that reason holds of the request itself. Empty when it is held.
QStringList unheldRead(const ApiRequest &read, const QList<QPair<QString, QString>> &rows)
{
    QStringList wrong;
    const QStringList screens = read.screens();
    for (const QString &screen : screens) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == screen; });
        if (row == rows.end())
            wrong << QStringLiteral("%1 names the screen \"%2\", which has no row").arg(read.route(), screen);
        else if (!read.isRoute(row->second))
            wrong << QStringLiteral("%1 names the screen \"%2\", whose row holds %3")
                         .arg(read.route(), screen, row->second);
    }
    if (!screens.isEmpty())
        return wrong;
    const Shown &shown = read.shown();
    const QString where = QString::fromUtf8(shown.where ? shown.where : "");
    switch (shown.why) {
    case Unshown::none:
        wrong << read.route() + QStringLiteral(" names no screen and no reason why none shows it");
        break;
    case Unshown::typedSearch:
        // A search field sends the text typed, and gets back what matches it.
        if (!read.parameters().contains(QStringLiteral("text")) || read.returns() != Returns::suggestions)
            wrong << read.route()
                         + QStringLiteral(" is no search of a typed text: it sends none, or answers no suggestions");
        break;
    case Unshown::onDemand:
        // Asked for by an action: sent with a write's verb, answering a file or an answer.
        if (read.verb() == Verb::get || (read.returns() != Returns::file && read.returns() != Returns::answer))
            wrong << read.route() + QStringLiteral(" is no action's request: a GET, or it answers no file or answer");
        break;
    case Unshown::feedsAnotherView:
        if (read.verb() != Verb::get || (read.returns() != Returns::record && read.returns() != Returns::list))
            wrong << read.route() + QStringLiteral(" feeds no view: it reads no record or list");
        break;
    }
    if (where.trimmed().isEmpty())
        wrong << read.route() + QStringLiteral(" says not where it is shown instead");
    return wrong;
}

// Why a row of the tables above is not a declared read that names it.
QStringList undeclaredRows(const QList<QPair<QString, QString>> &rows)
{
    QStringList wrong;
    for (const auto &[name, route] : rows) {
        const ApiRequest *read = testing::declarationOf(route);
        if (!read || read->writes())
            wrong << QStringLiteral("the row \"%1\" holds %2, which is no declared read").arg(name, route);
        else if (!read->screens().contains(name))
            wrong << QStringLiteral("the row \"%1\" holds %2, which does not name it").arg(name, read->route());
    }
    return wrong;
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

// The shown remote views that say their read failed, each with its
// "Réessayer", by their loading text.
QList<RemoteView *> failedWithRetry(const QWidget *root)
{
    QList<RemoteView *> found;
    for (RemoteView *view : RemoteView::unsettledIn(root)) {
        if (view->state() != RemoteState::failed || !view->errorView()->isVisible())
            continue;
        const QPushButton *retry = view->errorView()->retryButton();
        // Shown for real: not clipped away by a card still unfolding.
        if (retry->isVisible() && retry->isEnabled() && !retry->visibleRegion().isEmpty()
            && retry->visibleRegion().boundingRect().size() == retry->size() && retry->text() == QStringLiteral("Réessayer"))
            found << view;
    }
    return found;
}

// Opens, as a person would, the folded sections and cards that hold a view
// whose read failed.
void unfoldWhereFailed(QWidget *root, const QString &loading)
{
    for (RemoteView *view : root->findChildren<RemoteView *>()) {
        if (view->state() != RemoteState::failed || view->loadingText() != loading)
            continue;
        for (QWidget *up = view->parentWidget(); up && up != root; up = up->parentWidget()) {
            if (auto *section = qobject_cast<ExpandableSection *>(up); section && !section->isExpanded())
                QTest::mouseClick(section->headerButton(), Qt::LeftButton);
            if (auto *card = qobject_cast<AntecedentsMenuCard *>(up); card && !card->isExpanded())
                QTest::mouseClick(card->headerButton(), Qt::LeftButton);
        }
    }
}

QStringList loadingTextsOf(const QList<RemoteView *> &views)
{
    QStringList texts;
    for (const RemoteView *view : views)
        texts << view->loadingText();
    return texts;
}

// The views left unsettled, each with its state and what holds it.
QString unsettledDescribed(const QWidget *root)
{
    QStringList texts;
    for (const RemoteView *view : RemoteView::unsettledIn(root))
        texts << view->loadingText() + (view->state() == RemoteState::failed ? QStringLiteral(", failed, in ")
                                                                                : QStringLiteral(", waiting, in "))
                     + QString::fromLatin1(view->parentWidget() ? view->parentWidget()->metaObject()->className() : "");
    return texts.join(QStringLiteral("; "));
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
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("failedIn");
        // Every screen twice: its read on its way, then answered; and on its
        // way, then failed, which the screen says with "Réessayer".
        for (const ScreenRow &row : screenRows())
            for (const bool failing : {false, true})
                QTest::newRow(failing ? qPrintable(QLatin1String(row.name) + QStringLiteral(", failed")) : row.name)
                    << int(row.reach) << row.route << row.width << row.method << row.held << row.loading << failing
                    << (row.failedIn.isEmpty() ? row.loading : row.failedIn);
    }
    void aHeldReplyShowsThePendingStateNotTheEmptyOne()
    {
        QFETCH(int, reach);
        QFETCH(QString, route);
        QFETCH(int, width);
        QFETCH(QByteArray, method);
        QFETCH(QString, held);
        QFETCH(QString, loading);
        QFETCH(bool, failing);
        QFETCH(QString, failedIn);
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
            if (failing)
                hold.status = 500;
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

        if (failing) {
            // The read fails: the screen says so where it waited, never
            // "nothing", and "Réessayer" asks again and shows what comes.
            server().releaseHeld();
            if (failedIn != loading) {
                QTRY_VERIFY(pending(app->root).isEmpty());
                unfoldWhereFailed(app->root, failedIn);
            }
            QTRY_VERIFY2(loadingTextsOf(failedWithRetry(app->root)).contains(failedIn),
                         qPrintable(unsettledDescribed(app->root)));
            QVERIFY2(shownEmptyStates(app->root).isEmpty(),
                     qPrintable(shownEmptyStates(app->root).join(QStringLiteral(", "))));
            QCOMPARE(shownPagers(app->root), 0);
            server().clearFailures();
            for (RemoteView *view : failedWithRetry(app->root))
                if (view->loadingText() == failedIn) {
                    QTest::mouseClick(view->errorView()->retryButton(), Qt::LeftButton);
                    break;
                }
            QTRY_VERIFY2(RemoteView::unsettledIn(app->root).isEmpty(),
                         qPrintable(unsettledDescribed(app->root)));
            return;
        }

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
        QTest::addColumn<bool>("failing");
        for (const WindowRow &row : windowRows())
            for (const bool failing : {false, true})
                QTest::newRow(failing ? qPrintable(QLatin1String(row.name) + QStringLiteral(", failed")) : row.name)
                    << row.window << row.held << row.loading << failing;
    }
    void aHeldReplyKeepsAWindowWaiting()
    {
        QFETCH(QString, window);
        QFETCH(QString, held);
        QFETCH(QString, loading);
        QFETCH(bool, failing);
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        const int patientId = server().practice().part<InvoiceStore>().busiestPatientId();
        Failure hold;
        hold.held = true;
        if (failing)
            hold.status = 500;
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
        } else if (window == QLatin1String("kept dictations")) {
            // A dictation kept at sign-in, named once its patient is read.
            KeptDictation kept;
            kept.path = QStringLiteral("kept-dictation.m4a");
            kept.patientId = patientId;
            kept.recordedAt = QDateTime::currentDateTime();
            shown = std::make_unique<KeptDictationsNotice>(QList<KeptDictation>{kept});
        } else if (window == QLatin1String("office header")) {
            shown = std::make_unique<MedicalOfficeHeader>();
            shown->resize(480, 120);
        }
        const bool opensOver = window == QLatin1String("history document");
        if (opensOver) {
            // The history's tile opens its document in a dialog over the screen.
            shown = std::make_unique<QWidget>();
            shown->resize(1100, 800);
        }
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        if (opensOver)
            historyPreviews::openExternalDocument(
                shown.get(), server().practice().part<ConsultationStore>().externalDocuments.first().id);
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

        if (failing) {
            // The read fails: the window says so with "Réessayer", which asks
            // again and shows what comes.
            server().releaseHeld();
            QTRY_VERIFY2(loadingTextsOf(failedWithRetry(shown.get())).contains(loading),
                         qPrintable(unsettledDescribed(shown.get())));
            QVERIFY2(shownEmptyStates(shown.get()).isEmpty(),
                     qPrintable(shownEmptyStates(shown.get()).join(QStringLiteral(", "))));
            if (action)
                QVERIFY(!action->isEnabled());
            server().clearFailures();
            for (RemoteView *view : failedWithRetry(shown.get()))
                if (view->loadingText() == loading) {
                    QTest::mouseClick(view->errorView()->retryButton(), Qt::LeftButton);
                    break;
                }
        } else {
            server().clearFailures();
        }
        server().releaseHeld();
        QTRY_VERIFY2(RemoteView::unsettledIn(shown.get()).isEmpty(),
                     qPrintable(pending(shown.get()).join(QStringLiteral(", "))));
        if (action)
            QVERIFY(action->isEnabled());
    }

    // Every read the client declares, GET or POST, names the screens whose
    // rows above hold it, or why none waits on it, a reason that holds of
    // the request: a read added later fails here until it has either.
    void everyDeclaredReadIsHeldByARowOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("route");
        for (const ApiRequest *read : testing::declaredReads())
            QTest::newRow(qPrintable(read->route())) << read->route();
        // The reads are the declarations of the program, not left empty.
        QVERIFY(testing::declaredReads().size() >= 40);
    }
    void everyDeclaredReadIsHeldByARowOrSaysWhyNot()
    {
        QFETCH(QString, route);
        const ApiRequest *read = testing::declarationOf(route);
        QVERIFY(read);
        const QStringList wrong = unheldRead(*read, screenRowsByName());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every row holds a declared read that names it as its screen.
    void everyRowHoldsADeclaredReadThatNamesIt()
    {
        const QStringList wrong = undeclaredRows(screenRowsByName());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A read declared later without its row or its reason fails the table,
    // and so does one that a row holding a parameter where it has a literal
    // would have covered.
    void aReadDeclaredWithoutItsRowFails()
    {
        const auto rows = screenRowsByName();
        const ApiRequest silent(Verb::get, "/api/v1/consultations/statistics", Returns::record);
        const ApiRequest rowless(Verb::get, "/api/v1/consultations/statistics", Returns::record,
                                 onScreen("consultation statistics"));
        const ApiRequest literal(Verb::get, "/api/v1/externalDocuments/statistics", Returns::record,
                                 onScreen("external document viewer"));
        const ApiRequest notTyped(Verb::get, "/api/v1/consultations/statistics", Returns::list,
                                  unshown(Unshown::typedSearch, "a search field"));
        QVERIFY(unheldRead(silent, rows).join(QString()).contains(QLatin1String("no screen and no reason")));
        QVERIFY(unheldRead(rowless, rows).join(QString()).contains(QLatin1String("which has no row")));
        QVERIFY(unheldRead(literal, rows).join(QString()).contains(
            QLatin1String("whose row holds GET /api/v1/externalDocuments/:id")));
        QVERIFY(unheldRead(notTyped, rows).join(QString()).contains(QLatin1String("no search of a typed text")));
        // A row for a screen that no declaration names is refused too.
        QVERIFY(!undeclaredRows({{QStringLiteral("statistics"), QStringLiteral("GET /api/v1/consultations/:id")}})
                     .isEmpty());
    }
};

QTEST_MAIN(TestRemoteViews)
#include "tst_remote_views.moc"
