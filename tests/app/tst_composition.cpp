// The application composed of its subsystems: each one may be left out and
// the rest still works; what a subsystem registers replaces the frame's and
// the record's placeholders.
#include "app/Composition.h"
#include "frame/app/RootApp.h"
#include "frame/routing/RoutePageRegistry.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "patients/PatientUseCases.h"
#include "patients/list/PatientRowActionRegistry.h"
#include "patients/list/PatientsPage.h"
#include "patients/list/PatientsTable.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"
#include "patients/record/RecordPlaceholders.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// A test calls start() to compose the application and open its window, registers what it wants to
// try, then moves with go() and looks at the page that comes up.
class TestComposition : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<testing::AppWindow> m_app;

    void start(const QStringList &leftOut, const QString &user = QStringLiteral("admin"))
    {
        app::composeApplication(leftOut);
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(user);
        appRouter().reset();
        m_app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
    }

    // Returns the page the shell shows right after the move. It does not wait for data, so callers
    // use the QTRY macros for whatever is loaded afterwards.
    QWidget *go(const QString &location)
    {
        appRouter().go(location);
        return m_app->root->currentPage();
    }

    // Gives an empty string both for a null page and for a page without a placeholder. Tests
    // therefore use isEmpty() to mean that a real page is there, and check separately that the
    // page exists.
    static QString placeholderOf(QWidget *page)
    {
        auto *label = page ? page->findChild<QLabel *>(QStringLiteral("placeholderText")) : nullptr;
        return label ? label->text() : QString();
    }

    // Opens the record and waits until the shared PatientRecordState has finished loading. The
    // result is null when no record page was built, so callers verify it.
    PatientRecordPage *openRecord(int id)
    {
        go(QStringLiteral("/patient/%1/details").arg(id));
        // The Qt Test macros contain a plain return, which does not compile in a function that
        // returns a value; the lambda gives them a void function to leave.
        [&] { QTRY_VERIFY(!RootStates::get<PatientRecordState>().isLoading()); }();
        return m_app->root->findChild<PatientRecordPage *>();
    }

    int firstPatientId() { return m_fixture->server().practice().part<standin::PatientStore>().active().first()->id; }

private Q_SLOTS:
    void cleanup()
    {
        m_app.reset();
        appRouter().reset();
        m_fixture.reset();
        // The next test, and any other, gets the whole application again.
        app::composeApplication({});
    }

    // An empty name stands for the whole application, which gives the other two rows something to
    // be measured against.
    void aSubsystemLeftOutLeavesTheRestWorking_data()
    {
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("nothing") << QString();
        QTest::newRow("patients") << QStringLiteral("patients");
        QTest::newRow("administration") << QStringLiteral("administration");
    }
    void aSubsystemLeftOutLeavesTheRestWorking()
    {
        QFETCH(QString, leftOut);
        // The empty name has to become an empty list: a list holding one empty string would ask
        // for a subsystem without a name to be left out.
        start(leftOut.isEmpty() ? QStringList{} : QStringList{leftOut});
        const bool withPatients = leftOut != QLatin1String("patients");
        const bool withAdministration = leftOut != QLatin1String("administration");

        // The patients branch: the list, or its placeholder in the shell.
        QWidget *page = go(QStringLiteral("/patients"));
        QVERIFY(page);
        // Branches are numbered from 0: "/" is 0, the patients 1, appointments 2, invoices 3 and
        // administration 4. The number must hold whether the branch shows its page or a
        // placeholder.
        QCOMPARE(m_app->root->shell()->currentIndex(), 1);
        // This and the next check go together: with the patients composed the page is a
        // PatientsPage without placeholder text, and without them it is the opposite.
        QCOMPARE(qobject_cast<PatientsPage *>(page) != nullptr, withPatients);
        QCOMPARE(placeholderOf(page).isEmpty(), withPatients);
        if (withPatients)
            QTRY_VERIFY(qobject_cast<PatientsPage *>(page)->table()
                        && qobject_cast<PatientsPage *>(page)->table()->source()->rowCount() > 0);
        // The use case is registered by the patients themselves, so leaving them out must also
        // leave the locator without it.
        QCOMPARE(serviceLocator().isRegistered<SearchPatients>(), withPatients);

        // The quick search shows only with its owner.
        auto *frame = page->findChild<PageFrame *>();
        // findChild() looks at descendants and never at the widget it is called on, so a page that
        // is itself a PageFrame is caught by the cast.
        if (!frame)
            frame = qobject_cast<PageFrame *>(page);
        QVERIFY(frame);
        QTRY_COMPARE(frame->topBar()->quickSearch()->isVisible(), withPatients);

        // The record and the creation: their pages or placeholders, never a crash.
        page = go(QStringLiteral("/patient/%1/details").arg(firstPatientId()));
        QCOMPARE(m_app->root->findChild<PatientRecordPage *>() != nullptr, withPatients);
        QCOMPARE(placeholderOf(page).isEmpty(), withPatients);
        page = go(QStringLiteral("/patients/creer"));
        QCOMPARE(placeholderOf(page).isEmpty(), withPatients);

        // The other branches still open.
        for (const auto &[location, branch] : {std::pair{QStringLiteral("/"), 0}, {QStringLiteral("/appointment"), 2},
                                                {QStringLiteral("/invoices"), 3}, {QStringLiteral("/administration"), 4}}) {
            // The administration's address is opened in every row, including the one that leaves
            // it out: the branch must still exist and be selected.
            page = go(location);
            QVERIFY2(page, qPrintable(location));
            QCOMPARE(appRouter().location(), location);
            QCOMPARE(m_app->root->shell()->currentIndex(), branch);
        }

        // The sign-up is the frame's own.
        page = go(QStringLiteral("/register"));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("registerPage"));

        // The practitioner picker asks the administration's lookup, or says it has none.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The callback ignores the choice, because this part looks only at the phase the picker
        // reaches.
        auto *picker = new PractitionerPicker([](const std::optional<UserSummary> &) {});
        layout->addWidget(picker);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (withAdministration) {
            QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        } else {
            // Without the administration the picker must end in its failed phase with a message,
            // rather than keep loading.
            QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Failed);
            auto *text = picker->findChild<QLabel *>(QStringLiteral("errorText"));
            QVERIFY(text);
            QCOMPARE(text->text(), QStringLiteral("La liste des praticiens n'est pas disponible."));
        }
    }

    void anAddedRouteOpensInItsBranch()
    {
        start({});
        // Registered after the application is composed and its window is open, so this also shows
        // that a late route is taken into account. The 3 puts it in the invoices branch.
        RoutePageRegistry::addRoute(QStringLiteral("/invoice/:id"), 3, [](const RouteState &state) {
            auto *label = new QLabel(QStringLiteral("Facture %1").arg(state.params.value(QStringLiteral("id"))));
            label->setObjectName(QStringLiteral("invoiceOfTest"));
            return new PageFrame(QStringLiteral("Facture"), label);
        });
        // The pattern /invoice/:id turns the last segment into the parameter "id", so 42 comes
        // back in the label as "Facture 42".
        QWidget *page = go(QStringLiteral("/invoice/42"));
        QCOMPARE(m_app->root->shell()->currentIndex(), 3);
        auto *label = page->findChild<QLabel *>(QStringLiteral("invoiceOfTest"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Facture 42"));
        // A page registered for a known location replaces the placeholder.
        RoutePageRegistry::add(QStringLiteral("/appointment"), [](const RouteState &) {
            auto *label = new QLabel(QStringLiteral("Agenda"));
            label->setObjectName(QStringLiteral("agendaOfTest"));
            return new PageFrame(QStringLiteral("Agenda"), label);
        });
        page = go(QStringLiteral("/appointment"));
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("agendaOfTest")));
        QVERIFY(placeholderOf(page).isEmpty());
    }

    void theOwnersPanelsAndActionsReplaceTheRecordsPlaceholders()
    {
        start({}, QStringLiteral("dr.elamrani"));
        QList<int> opened;
        // The panel notes which patient the shared state holds at the moment it is built. A
        // missing patient would be noted as 0 and so fail the comparison with the real id below.
        RecordPanelRegistry::add(recordPanels::billing, [&opened](const RecordPanelContext &context) {
            opened.append(RootStates::get<PatientRecordState>().patientId.value_or(0));
            auto *button = new QToolButton;
            button->setObjectName(QStringLiteral("billingOfTest"));
            // The callback is copied into the connection because context is only a reference
            // passed to this factory, while the click comes later.
            QObject::connect(button, &QToolButton::clicked, button, [onClosed = context.onClosed] { onClosed(); });
            return button;
        });
        QList<QWidget *> tapped;
        // Keeps the widget the action is called with, so the test can check that it is the history
        // tab and that one click makes one call.
        RecordActionRegistry::add(recordActions::appointment, [&tapped](QWidget *context) { tapped.append(context); });

        const int id = firstPatientId();
        PatientRecordPage *record = openRecord(id);
        QVERIFY(record);
        QTRY_VERIFY(qobject_cast<PatientHistoryTab *>(record->panelHost()->currentView()));
        // The cast needs no check of its own, since the line above waited until the current view
        // was a PatientHistoryTab.
        auto *history = static_cast<PatientHistoryTab *>(record->panelHost()->currentView());
        // The consultations' own history takes the place of its placeholder.
        QVERIFY(history->findChild<QWidget *>(QStringLiteral("recordConsultationHistory")));
        QVERIFY(!history->findChild<QWidget *>(QStringLiteral("historyPlaceholder")));

        ActionTile *appointment = nullptr;
        // Looks the tile up by its visible title; if that wording changes, the check after the
        // loop fails on a null tile.
        for (ActionTile *tile : history->findChildren<ActionTile *>())
            if (tile->title() == QLatin1String("Prendre un rendez-vous"))
                appointment = tile;
        QVERIFY(appointment);
        QTest::mouseClick(appointment, Qt::LeftButton);
        QCOMPARE(tapped, QList<QWidget *>{history});

        QTest::mouseClick(record->menu()->tile(QStringLiteral("Facturation")), Qt::LeftButton);
        QTRY_COMPARE(record->panelHost()->currentView()->objectName(), QStringLiteral("billingOfTest"));
        // A list of exactly one id proves two things: the panel was built once, and the record's
        // patient was already in the state by then.
        QCOMPARE(opened, QList<int>{id});
        // Its close goes back to the history, as the placeholder's did.
        QTest::mouseClick(static_cast<QToolButton *>(record->panelHost()->currentView()), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PatientHistoryTab *>(record->panelHost()->currentView()));

        // The vaccination book comes with the patients' own registration.
        QTest::mouseClick(record->menu()->tile(QStringLiteral("CARNET DE VACCINATION")), Qt::LeftButton);
        QTRY_COMPARE(record->panelHost()->currentView()->objectName(), QStringLiteral("vaccinationBook"));
    }

    void anOwnersRowActionJoinsTheMenuAboveArchive()
    {
        // Without the agenda, whose own entry would come first.
        start({QStringLiteral("agenda")}, QStringLiteral("dr.elamrani"));
        QList<int> asked;
        // Added before the patients page is opened. The action receives the row it was chosen on,
        // and its id is what the last check compares.
        PatientRowActionRegistry::add({QStringLiteral("appointmentAction"), QStringLiteral("Prendre un rendez-vous"),
                                       [&asked](QWidget *, const PatientRow &row) { asked.append(row.id); }});
        auto *page = qobject_cast<PatientsPage *>(go(QStringLiteral("/patients")));
        QVERIFY(page);
        // Waits for more than one row because the click below is on the row at index 1.
        QTRY_VERIFY(page->table() && page->table()->source()->rowCount() > 1);
        PatientsTable *table = page->table();
        // visualRect() answers in the coordinates of the viewport, which is why the click is sent
        // to the viewport and not to the view.
        const QRect cell = table->view()->visualRect(table->source()->index(1, PatientsTableSource::ActionsColumn));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(table->rowMenu()->isVisible());
        const QList<QAction *> actions = table->rowMenu()->actions();
        // The size is checked before the entries are read by index: the added action first, the
        // archive second.
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->objectName(), QStringLiteral("appointmentAction"));
        QCOMPARE(actions[0]->text(), QStringLiteral("Prendre un rendez-vous"));
        QCOMPARE(actions[1]->objectName(), QStringLiteral("archiveAction"));
        // The menu paints its actions itself and has no widget per entry, so the click is aimed at
        // the middle of the first action's rectangle.
        QTest::mouseClick(table->rowMenu(), Qt::LeftButton, {}, table->rowMenu()->actionGeometry(actions[0]).center());
        QCOMPARE(asked, QList<int>{table->source()->rowAt(1).id});
    }
};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
