// Texts of the server read as they stand on every main screen. The stand-in
// wraps each text it sends in "<b>…</b>": a label that shows one must show
// the tags (plain text), and no tooltip, tab or item tip may carry them
// unescaped, where Qt would render them bold (or fetch an <img>).
#include "administration/AdministrationPage.h"
#include "administration/templates/DocumentTemplateList.h"
#include "administration/users/UserAccountsTable.h"
#include "agenda/page/AppointmentCalendarDataSource.h"
#include "agenda/page/CalendarPage.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/state/RootStates.h"
#include "invoicing/lists/InvoicesPage.h"
#include "patients/list/PatientsTable.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanel.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/vaccination/VaccinationBook.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "standin/VaccinationStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace standin;

namespace {

// The same opening tag that init() hands to markTexts(), so the two must change together. The
// search is literal: an escaped tooltip holds "&lt;b&gt;" and does not match, while an unescaped
// one does.
const QString mark = QStringLiteral("<b>");

// Names a widget in a failure message by itself and up to three ancestors, nearest first, using
// the class name where no object name is set, as in "nameLabel < QFrame < sidePanel". A null
// object gives an empty string.
QString describe(const QObject *object)
{
    QStringList chain;
    for (int i = 0; object && i < 4; ++i, object = object->parent())
        chain << (object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                 : object->objectName());
    return chain.join(QStringLiteral(" < "));
}

// What one screen does with the marked texts: how many it shows as they
// stand, and every place where Qt would read them as rich text.
struct Scan
{
    // A tally over item texts, plain labels and tab texts. It is only compared with zero, so
    // counting a text twice does no harm.
    int shown = 0;
    QStringList rich;

    // Walks a model from `parent` down. Display texts add to `shown`; tooltips are the part that
    // can fail, since Qt guesses a tooltip's format from its text.
    void items(const QAbstractItemModel *model, const QModelIndex &parent, const QString &where, int depth = 0)
    {
        // Bounds the walk on long models: with 1000 rows under a parent, rows 0 to 299 are read.
        const int rows = qMin(model->rowCount(parent), 300);
        const int columns = model->columnCount(parent);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, parent);
                if (index.data(Qt::DisplayRole).toString().contains(mark))
                    ++shown;
                const QString tip = index.data(Qt::ToolTipRole).toString();
                if (tip.contains(mark))
                    rich << QStringLiteral("tooltip of item %1,%2 of %3: %4").arg(row).arg(column).arg(where, tip);
                // Children are looked for under column 0, where Qt models hang them by convention.
                // Starting at depth 0 and descending while depth < 3, the walk reads four levels
                // at the most, which also ends it on a model that nests without limit.
                if (column == 0 && depth < 3 && model->hasChildren(index))
                    items(model, index, where, depth + 1);
            }
    }

    void widget(QWidget *root)
    {
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        // findChildren() returns descendants only, so the window itself is added by hand. Hidden
        // children are scanned too, as visibility is tested on the top-level window alone.
        widgets.prepend(root);
        for (QWidget *w : widgets) {
            if (w->toolTip().contains(mark))
                rich << QStringLiteral("tooltip of %1: %2").arg(describe(w), w->toolTip());
            if (auto *label = qobject_cast<QLabel *>(w); label && label->text().contains(mark)) {
                // The format must be set to PlainText explicitly. A QLabel left at its default,
                // AutoText, would detect the tags and render them, so it goes to `rich`.
                if (label->textFormat() == Qt::PlainText)
                    ++shown;
                else
                    rich << QStringLiteral("label %1: %2").arg(describe(label), label->text());
            }
            if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
                items(view->model(), QModelIndex(), describe(view));
            // Read from the combo's model, so its list need not be opened for its entries to be
            // checked.
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->model())
                items(combo->model(), QModelIndex(), describe(combo));
            // QTabBar paints its tab texts as plain text, so these count as shown, but its tab
            // tooltips are subject to the same format guess as the others.
            if (auto *tabs = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabToolTip(i).contains(mark))
                        rich << QStringLiteral("tab tooltip of %1: %2").arg(describe(tabs), tabs->tabToolTip(i));
                    if (tabs->tabText(i).contains(mark))
                        ++shown;
                }
        }
    }
};

// Every window on screen: the main one, its overlays and side panels, dialogs.
Scan scanScreen()
{
    Scan scan;
    // Qt lists hidden top-level widgets as well, hence the test. A dialog whose parent is the main
    // window is met twice, as a descendant and as a window of its own, so a finding in it may be
    // reported twice.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            scan.widget(top);
    return scan;
}

} // namespace

class TestPlainTexts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<testing::AppWindow> m_app;

    StandinServer &server() { return m_fixture->server(); }

    void start(const QString &user, QSize size = {1440, 900})
    {
        // Signing in comes first, so the window is built for a user already signed in.
        m_fixture->signInAs(user);
        m_app = std::make_unique<testing::AppWindow>(size);
    }

    // The screen shows some of the marked texts, and none as rich text.
    static void expectPlain()
    {
        const Scan scan = scanScreen();
        // A failed QVERIFY2 returns from this helper only, not from the test that called it, which
        // is why the tests call it last. Each offending place is printed on its own line.
        QVERIFY2(scan.rich.isEmpty(), qPrintable(scan.rich.join(QLatin1Char('\n'))));
        // Keeps an empty or unloaded screen from passing just because it has nothing to render as
        // rich text.
        QVERIFY2(scan.shown > 0, "no text of the server reached the screen");
    }

    // A patient with antecedents, treatments and vaccinations on record.
    int furnishedPatient()
    {
        auto &patients = server().practice().part<PatientStore>();
        auto &records = server().practice().part<RecordStore>();
        auto &book = server().practice().part<VaccinationStore>();
        // Takes the first active patient with all three kinds of data, so that the sections opened
        // later have texts to show.
        for (const StoredPatient *p : patients.active()) {
            const StoredRecord &record = records.recordOf(p->id, p->isPregnant);
            if (!record.antecedents.isEmpty() && !record.treatments.isEmpty() && !book.injectionsOf(p->id).isEmpty())
                return p->id;
        }
        // With no such patient the first active one serves, which needs at least one active
        // patient: first() may not be called on an empty list.
        return patients.active().first()->id;
    }

    PatientRecordPage *openRecord(int patientId)
    {
        appRouter().go(QStringLiteral("/patient/%1/details").arg(patientId));
        PatientRecordPage *page = nullptr;
        // The QTRY macros contain a bare `return;`, which does not compile in a function returning
        // a pointer, so they sit in a lambda returning void. If the first wait times out, `page`
        // stays null and the callers' QVERIFY stops the test.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((page = m_app->root->findChild<PatientRecordPage *>()), 2 * testing::defaultWaitMs());
            QTRY_VERIFY_WITH_TIMEOUT(!RootStates::get<PatientRecordState>().isLoading(), 2 * testing::defaultWaitMs());
        }();
        return page;
    }

    // Signs in as admin and opens the window by itself, so its callers do not call start().
    // Returns null when the current page is not the administration page.
    AdministrationPage *openAdministration(int index)
    {
        start(QStringLiteral("admin"));
        appRouter().go(QStringLiteral("/administration"));
        auto *page = qobject_cast<AdministrationPage *>(m_app->root->shell()->currentPage());
        if (page)
            page->select(index);
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        // Set before any sign-in or request, so that the texts of every later reply carry the
        // tags.
        server().markTexts(QStringLiteral("<b>"), QStringLiteral("</b>"));
        appRouter().reset();
    }

    void cleanup()
    {
        // The window goes before the fixture, because its pages talk to the server that the
        // fixture owns.
        m_app.reset();
        appRouter().reset();
        m_fixture.reset();
    }

    void patientsList()
    {
        start(QStringLiteral("dr.elamrani"));
        appRouter().go(QStringLiteral("/patients"));
        PatientsTable *table = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((table = m_app->root->findChild<PatientsTable *>()), 2 * testing::defaultWaitMs());
        // The table exists before its rows do, so finding it is not enough: the scan has to wait
        // for the first row.
        QTRY_VERIFY_WITH_TIMEOUT(table->view()->model() && table->view()->model()->rowCount() > 0, 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void record()
    {
        start(QStringLiteral("dr.elamrani"));
        PatientRecordPage *page = openRecord(furnishedPatient());
        QVERIFY(page);
        for (ExpandableSection *section : page->findChildren<ExpandableSection *>())
            section->setExpanded(true);
        // These labels appear only once antecedents are there to list, which is why the patient
        // comes from furnishedPatient().
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChildren<QLabel *>(QStringLiteral("antecedentMenuName")).isEmpty(), 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void vaccinationBook()
    {
        start(QStringLiteral("dr.elamrani"));
        QVERIFY(openRecord(furnishedPatient()));
        auto &state = RootStates::get<PatientRecordState>();
        state.selectSection(MenuSectionEnum::vaccinationRecord);
        state.setCurrentPanel(RecordPanel::make(recordPanels::vaccination));
        VaccinationBook *book = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((book = m_app->window.findChild<VaccinationBook *>()), 2 * testing::defaultWaitMs());
        QTRY_VERIFY_WITH_TIMEOUT(book->showing() != VaccinationBook::Showing::Loading, 2 * testing::defaultWaitMs());
        // Leaving Loading may also mean the read failed; this tells an error apart from a book
        // that has arrived.
        QVERIFY(book->showing() != VaccinationBook::Showing::Error);
        expectPlain();
    }

    void history()
    {
        start(QStringLiteral("dr.elamrani"));
        // Taking the patient from a stored consultation guarantees a history with at least one
        // entry.
        const int patientId = server().practice().part<ConsultationStore>().consultations.first().body["patientId"].get<int>();
        QVERIFY(openRecord(patientId));
        ConsultationHistoryList *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = m_app->window.findChild<ConsultationHistoryList *>()), 2 * testing::defaultWaitMs());
        QTRY_VERIFY_WITH_TIMEOUT(list->view() == ConsultationHistoryList::View::list, 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void consultation_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("side by side") << QSize(1440, 900);
        QTest::newRow("tabs") << QSize(560, 860);
    }

    void consultation()
    {
        QFETCH(QSize, size);
        start(QStringLiteral("dr.elamrani"), size);
        const StoredConsultation &saved = server().practice().part<ConsultationStore>().consultations.first();
        PatientRecordPage *record = openRecord(saved.body["patientId"].get<int>());
        QVERIFY(record);
        // Read through the client's own request rather than from the store, so that the
        // consultation carries the marked texts as the server sends them.
        const ApiResult<Consultation> read = await(fetchConsultationById(saved.id));
        QVERIFY(read.succeeded && read.data);
        auto consultation = std::make_shared<Consultation>(*read.data);
        auto &state = RootStates::get<PatientRecordState>();
        // Follows the two rows of data: at 560 wide the consultation opens as a full page, at 1440
        // as a panel beside the record.
        if (size.width() < 600) {
            (void)state.openConsultationFullPage(record->pageFrame(), consultationSeed(consultation));
            QTRY_VERIFY_WITH_TIMEOUT(record->findChild<ConsultationPageCompact *>(), 2 * testing::defaultWaitMs());
        } else {
            (void)state.openConsultation(consultationSeed(consultation), nullptr, false);
            QTRY_VERIFY_WITH_TIMEOUT(state.currentPanel.kind == recordPanels::consultation, 2 * testing::defaultWaitMs());
        }
        // The page or panel can be there before its texts are, so the whole screen is scanned
        // again until one shows up.
        QTRY_VERIFY_WITH_TIMEOUT(scanScreen().shown > 0, 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void agenda()
    {
        start(QStringLiteral("dr.elamrani"));
        appRouter().go(QStringLiteral("/appointment"));
        CalendarPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = m_app->window.findChild<CalendarPage *>()), 2 * testing::defaultWaitMs());
        // Waits first for appointments in the data source, then for their texts to reach the
        // widgets, so a timeout tells which of the two steps stalled.
        QTRY_VERIFY_WITH_TIMEOUT(page->dataSource()->count() > 0, 2 * testing::defaultWaitMs());
        QTRY_VERIFY_WITH_TIMEOUT(scanScreen().shown > 0, 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void invoices()
    {
        start(QStringLiteral("secretariat"));
        appRouter().go(QStringLiteral("/invoices"));
        InvoicesPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = m_app->root->findChild<InvoicesPage *>()), 2 * testing::defaultWaitMs());
        QTRY_VERIFY_WITH_TIMEOUT(page->table() && !page->table()->isLoading(), 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void administrationUsers()
    {
        AdministrationPage *page = openAdministration(3);
        QVERIFY(page);
        auto *table = qobject_cast<UserAccountsTable *>(page->section());
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(!table->state().isLoading && !table->rows().isEmpty(), 2 * testing::defaultWaitMs());
        expectPlain();
    }

    void administrationTemplates()
    {
        AdministrationPage *page = openAdministration(4);
        QVERIFY(page);
        auto *list = qobject_cast<DocumentTemplateList *>(page->section());
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->view() == DocumentTemplateList::View::Table, 2 * testing::defaultWaitMs());
        expectPlain();
    }
};

QTEST_MAIN(TestPlainTexts)
#include "tst_plain_texts.moc"
