// The history tab's list of past consultations and its search, clicked and
// typed for real against the stand-in back-end.
#include "consultations/history/ConsultationCard.h"
#include "consultations/history/ConsultationHistory.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/ConsultationHistorySearch.h"
#include "consultations/history/DocumentSearchState.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/history/TextPrescriptionPreview.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/text/PlainText.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "standin/Body.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "frame/ui/display/RemoteView.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QToolButton>

using namespace standin;

namespace {

QString shownToast()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// One consultation as the back-end sends it, the base from which tests erase or replace a single
// key. Its createdBy is null and four of its lists are empty on purpose: the row "as sent" proves
// that both still read.
Json historyItem()
{
    return Json::parse(R"({"date": "2025-03-07", "id": 12, "title": "Consultation du 07/03/2025", "patientId": 3,
        "physician": "Karim El Amrani", "createdDate": "2025-03-07T09:30:00", "createdBy": null,
        "subject": "Suivi HTA",
        "medicalPrescriptions": [{"id": 1, "title": "Ordonnance", "prescription": "Amlodipine"}],
        "biologicalPrescriptions": [], "imagingPrescriptions": [], "paramedicalPrescriptions": [],
        "medicalLetters": [{"id": 2, "title": "Courrier", "letter": "<p>Cher confrère</p>"}],
        "externalDocuments": [{"id": 3, "title": "Bilan.pdf", "note": "Bilan"}], "dentalCares": []})");
}

} // namespace

class TestConsultationHistory : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that it is destroyed after it: the widgets in the window still
    // talk to this server.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<QWidget> window;

    QList<const StoredPatient *> patients() { return fixture->server().practice().part<PatientStore>().active(); }
    int firstPatient() { return patients()[0]->id; }
    // The patient followed since 2012, with 500 consultations.
    int followedPatient() { return patients()[2]->id; }
    // Requests add up over the whole test, so the sizes compared below are running totals: a
    // second search is awaited as size 2, not as one more request.
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }

    // Calling this again within a test replaces the window and destroys the former one with all
    // its widgets. Pointers from an earlier shownList or shownHistory dangle from then on.
    QWidget *shownWindow(QSize size = {1280, 800})
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        window->show();
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer, hence the lambda. A failure is recorded but ends the lambda alone:
        // the window is returned all the same.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return window.get();
    }
    template<typename T>
    T *place(T *widget)
    {
        // The layout gives the widget to the window as its parent, so the window deletes it.
        // shownWindow must have been called first, or there is no layout to add to.
        window->layout()->addWidget(widget);
        return widget;
    }
    ConsultationHistoryList *shownList(int patientId, OpenConsultation open = {}, QSize size = {1280, 800})
    {
        shownWindow(size);
        auto *list = place(new ConsultationHistoryList(patientId, std::move(open)));
        // Waits for the end of loading whatever the outcome, so that tests of the error and empty
        // states can use this helper too.
        [&] { QTRY_VERIFY(list->view() != ConsultationHistoryList::View::loading); }();
        return list;
    }
    ConsultationHistory *shownHistory(int patientId, QSize size = {1280, 800})
    {
        shownWindow(size);
        auto *history = place(new ConsultationHistory(patientId, {}));
        // Stricter than shownList: the wait succeeds only once rows are shown, so this helper
        // suits patients who have consultations.
        [&] { QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::list); }();
        return history;
    }
    // The built rows mix group labels, which are plain QLabels, with consultation rows; the cast
    // keeps the labels. In a list with one group the label is at index 0 and the first
    // consultation at index 1, which is why tests take at(1).
    static QStringList labelsOf(const ConsultationHistoryList *list)
    {
        QStringList labels;
        for (QWidget *row : list->builtRows())
            if (auto *label = qobject_cast<QLabel *>(row))
                labels << label->text();
        return labels;
    }
    QList<int> sentKinds(const RecordedRequest &request)
    {
        QList<int> kinds;
        // Kept in a local so that the parsed body lives as long as the loop that walks one of its
        // arrays.
        const Json body = request.json();
        for (const Json &kind : body["documentTypes"])
            kinds << kind.get<int>();
        return kinds;
    }

private Q_SLOTS:
    // Qt Test calls this before every test and again before every data row, so failures set up on
    // one server and requests recorded by it do not reach the next row.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    // Runs even after a failed check. The window goes first, while the server its widgets use is
    // still there.
    void cleanup()
    {
        window.reset();
        fixture.reset();
    }

    void anItemReadsOnlyWhenWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON; "-" removes the key
        QTest::addColumn<bool>("reads");
        // An empty key leaves the item untouched: this is the control row, which shows that the
        // refusals below come from the one change each row makes.
        QTest::newRow("as sent") << QString() << QString() << true;
        QTest::newRow("no physician") << "physician" << "-" << false;
        QTest::newRow("no dental cares") << "dentalCares" << "-" << false;
        QTest::newRow("createdBy as text") << "createdBy" << R"("2")" << false;
        // A number written with a decimal point is accepted for an integer field as long as its
        // value is whole, whereas the text "2" in the row above is refused.
        QTest::newRow("createdBy as a whole 5.0") << "createdBy" << "5.0" << true;
        QTest::newRow("note of a document null") << "externalDocuments"
                                                 << R"([{"id": 3, "title": "Bilan.pdf", "note": null}])" << false;
        QTest::newRow("letter without its text") << "medicalLetters" << R"([{"id": 2, "title": "Courrier"}])" << false;
        QTest::newRow("createdDate not a date") << "createdDate" << R"("hier")" << false;
    }
    void anItemReadsOnlyWhenWhole()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, reads);
        Json item = historyItem();
        // The dash is tested before the key because it is not JSON and would make the parse below
        // throw. Any other value replaces the key: "5.0" becomes a number, while "2" with its
        // inner quotes becomes a string.
        if (value == QStringLiteral("-"))
            item.erase(key.toStdString());
        else if (!key.isEmpty())
            item[key.toStdString()] = Json::parse(value.toStdString());
        // The changed item is wrapped in a group and read through the group, so the rows also show
        // that one incomplete consultation makes the whole group fail instead of being skipped.
        Json group = {{"timeAgo", {{"time", "Il y a 3 mois"}}}, {"consultations", Json::array({item})}};
        bool read = true;
        try {
            // fromJson reports a bad value by throwing. The comparisons after it run only when the
            // reading succeeded, and the last line of the test then checks that success was
            // expected for this row.
            const ConsultationHistoryGroup g = ConsultationHistoryGroup::fromJson(group);
            QCOMPARE(g.timeAgo.time, QStringLiteral("Il y a 3 mois"));
            QCOMPARE(g.consultations.first().physician, QStringLiteral("Karim El Amrani"));
            QCOMPARE(g.consultations.first().medicalLetters.first().text, QStringLiteral("<p>Cher confrère</p>"));
        } catch (const std::exception &) {
            read = false;
        }
        QCOMPARE(read, reads);
    }

    void aCreatedDateWithAZoneIsTheLocalDay()
    {
        // Half an hour before midnight UTC, so the day depends on the zone: one hour ahead of UTC
        // it is 00:30 on 8 March, in UTC still 7 March. The expected date is worked out with the
        // machine's own zone, which lets the test pass anywhere.
        const QString late = QStringLiteral("2025-03-07T23:30:00Z");
        QCOMPARE(ConsultationHistoryItem::readCreatedDate(late),
                 QDateTime::fromString(late, Qt::ISODate).toLocalTime().date());
        // Without a zone nothing is shifted: the date is taken as written, on any machine, and the
        // fraction of a second does not get in the way.
        QCOMPARE(ConsultationHistoryItem::readCreatedDate(QStringLiteral("2025-03-07T23:30:00.000")), QDate(2025, 3, 7));
    }

    void aContinuedGroupIsMerged()
    {
        auto group = [](const QString &label, int count) {
            ConsultationHistoryGroup g;
            g.timeAgo.time = label;
            for (int i = 0; i < count; ++i)
                g.consultations.append(ConsultationHistoryItem());
            return g;
        };
        // The last label shown is also the first label of the new page. Those two groups become
        // one with 2 + 1 = 3 consultations, and the other new group is added after it, so 2 + 2
        // groups make 3.
        ConsultationHistoryGroups shown = {group(QStringLiteral("Cette semaine"), 1), group(QStringLiteral("L'année dernière"), 2)};
        appendHistoryPage(shown, {group(QStringLiteral("L'année dernière"), 1), group(QStringLiteral("Il y a 2 ans"), 1)});
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].consultations.size(), 3);
        QCOMPARE(shown[2].timeAgo.time, QStringLiteral("Il y a 2 ans"));
    }

    // A subject longer than its line ends with "…" and reads whole in its tooltip.
    void aLongSubjectEndsWithAnEllipsisAndReadsInItsTooltip()
    {
        const QString subject = QStringLiteral("Douleurs abdominales récidivantes avec nausées, perte d'appétit et fatigue "
                                               "persistante depuis trois semaines malgré le traitement symptomatique prescrit");
        // The subject is changed in the server's store before the list is made, so that the long
        // text arrives through the normal request and reading.
        for (StoredConsultation *stored : fixture->server().practice().part<ConsultationStore>().ofPatient(firstPatient()))
            stored->body["subject"] = subject.toStdString();
        ConsultationHistoryList *list = shownList(firstPatient(), {}, {640, 800});
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        QVERIFY(row);
        QLabel *title = row->header()->titleLabel();
        // The text is cut to the width of the label, so it can be judged only once the layout has
        // given the label a width.
        QTRY_VERIFY(title->isVisible() && title->width() > 0);
        QVERIFY2(title->text().endsWith(QChar(0x2026)), qPrintable(title->text()));
        // The ellipsis alone does not prove a good cut: the shortened text, measured in the
        // label's own font, must also fit inside its margins.
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->contentsRect().width());
        QCOMPARE(title->toolTip(), plainToolTip(subject));
    }

    void theFirstPageShowsLabelsAndRowsInOrder()
    {
        ConsultationHistoryList *list = shownList(firstPatient());
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/consultations/patient/"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        // The last two parts of the path are the page, counted from 1, and the page size. The test
        // of the following pages expects /2/10 next.
        QCOMPARE(sent.first().rawPath, QStringLiteral("/api/v1/consultations/patient/%1/1/10").arg(firstPatient()).toUtf8());
        QVERIFY(sent.first().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        QCOMPARE(list->view(), ConsultationHistoryList::View::list);
        QCOMPARE(labelsOf(list), QStringList{QStringLiteral("Il y a 3 semaines")});
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        QVERIFY(row);
        QCOMPARE(row->header()->titleLabel()->text(), QStringLiteral("Suivi diabète type 2"));
        // Medication, biology, imaging, paramedical, letter, then the two imported files, in that order.
        QStringList titles;
        for (HistoryTile *tile : row->documentTiles())
            titles << tile->titleLabel()->text();
        // Five documents written in the consultation plus two imported files. The slice below
        // takes tiles 1 to 4, that is biology, imaging, paramedical and letter.
        QCOMPARE(titles.size(), 7);
        QCOMPARE(titles.mid(1, 4), (QStringList{QStringLiteral("Bilan HbA1c et lipidique"),
                                                QStringLiteral("Échographie abdominale"),
                                                QStringLiteral("Consultation diététique"),
                                                QStringLiteral("Courrier au cardiologue")}));
        QCOMPARE(titles.last(), QStringLiteral("Photo pied gauche.png"));
        // The date belongs to wide windows only; at the default width of 1280 it must be there.
        QVERIFY(row->findChild<QLabel *>(QStringLiteral("historyRowDate")));
    }

    void scrollingToTheEndLoadsTheNextPages()
    {
        ConsultationHistoryList *list = shownList(followedPatient());
        QCOMPARE(list->view(), ConsultationHistoryList::View::list);
        QVERIFY(list->hasNextPage());
        QTRY_VERIFY(list->loadedPages() >= 1);
        // Only the rows near the view are built.
        QVERIFY(list->builtRows().size() < 40);
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        // The maximum is read again on each pass because it grows with the rows of the page just
        // loaded. Waiting for the page before scrolling further makes each jump to the end ask for
        // a new one.
        for (int page = 2; page <= 4; ++page) {
            bar->setValue(bar->maximum());
            QTRY_VERIFY(list->loadedPages() >= page);
        }
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/consultations/patient/"));
        QCOMPARE(sent.at(1).rawPath, QStringLiteral("/api/v1/consultations/patient/%1/2/10").arg(followedPatient()).toUtf8());
        int consultations = 0;
        // Two neighbouring groups with the same label would mean that a period running over a page
        // boundary was not joined by the merge.
        for (int g = 0; g < list->groups().size(); ++g) {
            consultations += list->groups()[g].consultations.size();
            if (g > 0)
                QVERIFY2(list->groups()[g].timeAgo.time != list->groups()[g - 1].timeAgo.time, "a group split by a page");
        }
        // The pages asked for hold ten consultations, so four loaded pages must give 40. Fewer
        // would mean that the merge lost some, more that a page was added twice.
        QCOMPARE(consultations, 10 * list->loadedPages());
        QVERIFY(list->builtRows().size() < 60);
    }

    void aFailedPageShowsItsErrorAndRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("removeKey");
        QTest::addColumn<QString>("body");
        // The page built here is complete apart from the physician of its single consultation, so
        // that row of the table tests the strict reading of an item and not a broken envelope.
        Json item = historyItem();
        item.erase("physician");
        const Json page = {{"succeeded", true}, {"messages", Json::array()},
                           {"data", Json::array({{{"timeAgo", {{"time", "Cette semaine"}}},
                                                  {"consultations", Json::array({item})}}})},
                           {"currentPage", 1}, {"totalPages", 1}, {"totalCount", 1}, {"pageSize", 10},
                           {"hasPreviousPage", false}, {"hasNextPage", false}};
        // Each row spoils the answer in one way and leaves the other columns at zero, false or
        // empty.
        QTest::newRow("status 500") << 500 << false << QString() << QString();
        QTest::newRow("malformed JSON") << 0 << true << QString() << QString();
        QTest::newRow("a row without physician") << 0 << false << QString() << QString::fromStdString(page.dump());
        // An answer that does not say whether more pages follow counts as an error; it is not
        // taken for the last page.
        QTest::newRow("no hasNextPage") << 0 << false << "hasNextPage" << QString();
    }
    void aFailedPageShowsItsErrorAndRetries()
    {
        QFETCH(int, status);
        QFETCH(bool, malformed);
        QFETCH(QString, removeKey);
        QFETCH(QString, body);
        Failure failure;
        failure.status = status;
        failure.malformedBody = malformed;
        failure.removeKey = removeKey;
        // An empty text is not valid JSON and parsing it would throw, so the body is set only for
        // the row that has one.
        if (!body.isEmpty())
            failure.body = OrderedJson::parse(body.toStdString());
        // Only one request fails, so the press on the retry button below gets the normal answer.
        failure.times = 1;
        // The failure has to be in place before the list exists, because the list sends its first
        // request without being asked. The names after the colons stand for any patient, page and
        // page size.
        fixture->server().fail("GET", QStringLiteral("/api/v1/consultations/patient/:patientId/:page/:pageSize"), failure);
        ConsultationHistoryList *list = shownList(firstPatient());
        QCOMPARE(list->view(), ConsultationHistoryList::View::error);
        QVERIFY(list->errorView()->isVisible());
        // French puts a space before the colon, here a non-breaking one; an ordinary space would
        // not match.
        QVERIFY(list->errorView()->message().startsWith(QStringLiteral("Erreur\u00a0: ")));
        QVERIFY(!list->emptyView()->isVisible());
        QTest::mouseClick(list->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
    }

    void aPatientWithoutConsultationsSeesTheEmptyState()
    {
        // shownHistory would not do here, since it waits for rows that this patient does not have.
        ConsultationHistoryList *list = shownList(patients()[5]->id);
        QCOMPARE(list->view(), ConsultationHistoryList::View::empty);
        QVERIFY(list->emptyView()->findChild<QLabel *>(QStringLiteral("historyEmptyTitle"))->text()
                == ConsultationHistoryList::emptyTitle);
    }

    // A history that is never empty never makes its empty state, animation
    // included; reading it again rebuilds the rows shown and leaves no former
    // row behind.
    void readingAgainLeavesAsManyWidgets_data()
    {
        // A position in patients(), not the id of a patient.
        QTest::addColumn<int>("patient");
        QTest::newRow("one consultation") << 0;
        QTest::newRow("500 consultations") << 2;
    }
    void readingAgainLeavesAsManyWidgets()
    {
        QFETCH(int, patient);
        ConsultationHistoryList *list = shownList(patients()[patient]->id);
        QCOMPARE(list->view(), ConsultationHistoryList::View::list);
        QVERIFY(list->emptyView()->children().isEmpty());
        // The list's own widgets, besides its rows: the same at any moment,
        // whether or not a further page has come in meanwhile.
        const auto ownWidgets = [list] {
            qsizetype rows = 0;
            for (QWidget *row : list->builtRows())
                rows += 1 + row->findChildren<QWidget *>().size();
            return list->findChildren<QWidget *>().size() - rows;
        };
        const qsizetype own = ownWidgets();
        QVERIFY(!list->builtRows().isEmpty());
        for (int i = 0; i < 3; ++i) {
            (void)list->reload();
            QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
            // Gives the event loop one turn, in which widgets handed to deleteLater are really
            // deleted. Counted before that, they would look like leftovers.
            QTest::qWait(0);
            // Without rows the comparison below would hold for a list that had simply lost its
            // content.
            QVERIFY(!list->builtRows().isEmpty());
            QCOMPARE(ownWidgets(), own);
        }
        QVERIFY(list->emptyView()->children().isEmpty());
    }

    void quickTapsOpenOnce()
    {
        QList<int> opened;
        // Stands in for the real opening: it notes the id and finishes at once, so the test counts
        // how often the list lets a tap through.
        ConsultationHistoryList *list = shownList(firstPatient(), [&opened](int id) -> QCoro::Task<> {
            opened << id;
            co_return;
        });
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), row->consultationId());
        // A tap is ignored while an opening is under way. The wait makes sure that the next click
        // is a new one and proves that the row can be pressed again.
        QTRY_VERIFY(!list->isOpening());
        QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(opened.size(), 2);
    }

    void theChipsSendTheirKindsInOrder()
    {
        ConsultationHistory *history = shownHistory(firstPatient());
        DocumentTypeFilterBar *chips = history->searchBar()->filterBar();
        // Each click is followed by a wait for its own request, so the three recorded bodies match
        // the three selections: first biology, then biology and letter, then letter alone once
        // biology is pressed again.
        QTest::mouseClick(chips->chip(QStringLiteral("Ordo biologique")), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 1);
        QTest::mouseClick(chips->chip(QStringLiteral("Courrier")), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 2);
        QTest::mouseClick(chips->chip(QStringLiteral("Ordo biologique")), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 3);
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/consultations/search-documents"));
        QCOMPARE(sent[0].method, QByteArray("POST"));
        // Compared as raw bytes, which fixes the order of the keys as well. With no text typed the
        // search term is sent as an empty string and is not left out.
        QCOMPARE(sent[0].body, QStringLiteral(R"({"patientId":%1,"searchTerm":"","documentTypes":[4]})")
                                   .arg(firstPatient()).toUtf8());
        // The kinds keep the order in which the chips were pressed and are not sorted by number: 4
        // was pressed before 3.
        QCOMPARE(sentKinds(sent[1]), (QList<int>{4, 3}));
        QCOMPARE(sentKinds(sent[2]), (QList<int>{3}));
        QCOMPARE(RootStates::get<DocumentSearchState>().selectedKinds(), QList<DocumentType>{DocumentType::medicalLetter});
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        QCOMPARE(history->list()->view(), ConsultationHistoryList::View::list);
        // A selected kind is enough for the clear button to appear; no text has been typed here.
        QVERIFY(history->searchBar()->clearButton()->isVisible());
    }

    void wordsFindAcrossCaseAndAccents_data()
    {
        QTest::addColumn<QString>("words");
        // Serves twice: as the number of groups expected, and as a yes or no for the view, where 0
        // means the empty state.
        QTest::addColumn<int>("found");
        QTest::newRow("accents and case") << "ECHOGRAPHIE" << 1;
        QTest::newRow("two words") << "diabète metformine" << 1;
        QTest::newRow("nothing") << "scanner cérébral" << 0;
    }
    void wordsFindAcrossCaseAndAccents()
    {
        QFETCH(QString, words);
        QFETCH(int, found);
        ConsultationHistory *history = shownHistory(firstPatient());
        // Accented letters have no key of their own for QTest: the text goes in as typed.
        history->searchBar()->field()->setFocus();
        history->searchBar()->field()->insert(words);
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        // Also shows that putting the text in and pressing Return make one search together, not
        // one each.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 1);
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        QTRY_VERIFY(history->list()->view() != ConsultationHistoryList::View::loading);
        // A search that finds nothing shows the empty state, not the patient's history.
        QCOMPARE(history->list()->view(),
                 found ? ConsultationHistoryList::View::list : ConsultationHistoryList::View::empty);
        QCOMPARE(history->list()->groups().size(), found);
        // The words leave exactly as typed. Case and accents are ignored where the search is done,
        // not by changing the term beforehand.
        QCOMPARE(textOf(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).first().json(), "searchTerm"),
                 words);
    }

    // A failed search is not the whole history: the list says it failed,
    // once (no toast besides), and "Réessayer" asks again.
    void aFailedSearchSaysSoWhereTheResultsWere()
    {
        ConsultationHistory *history = shownHistory(firstPatient());
        // A first search that succeeds and finds nothing. The error that follows therefore has to
        // replace the empty state, and the two views cannot be confused.
        QTest::keyClicks(history->searchBar()->field(), QStringLiteral("scanner"));
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
        Failure failure;
        // The refusal is in the body: succeeded is false and the message explains why. That
        // message has to reach the error view.
        failure.body = OrderedJson::parse(R"({"succeeded": false, "messages": ["Recherche indisponible"], "data": null})");
        failure.times = 1;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/search-documents"), failure);
        // The text has not changed since the last search, yet Return sends it again.
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 2);
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::error);
        QVERIFY(history->list()->errorView()->isVisible());
        QVERIFY(history->list()->errorView()->message().contains(QStringLiteral("Recherche indisponible")));
        QVERIFY(history->list()->groups().isEmpty());
        QVERIFY(!currentToast());
        QCOMPARE(history->list()->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
        QTest::mouseClick(history->list()->errorView()->retryButton(), Qt::LeftButton);
        // The retry repeats the search with its term. Only one answer was set to fail, so this
        // time the result is the empty state again.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 3);
        QCOMPARE(textOf(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).last().json(), "searchTerm"),
                 QStringLiteral("scanner"));
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
        // The whole history was never asked for again.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/patient/")).size(), 1);
    }

    // While a search, by its words or its kinds, is on its way, the list
    // shows that it is coming: none of the former rows stays to be pressed.
    void aSearchOnItsWayShowsNoneOfTheFormerRows_data()
    {
        QTest::addColumn<bool>("byChip");
        QTest::newRow("words") << false;
        QTest::newRow("kind chip") << true;
    }
    void aSearchOnItsWayShowsNoneOfTheFormerRows()
    {
        QFETCH(bool, byChip);
        ConsultationHistory *history = shownHistory(firstPatient());
        QVERIFY(!history->list()->builtRows().isEmpty());
        // The server takes the request in but does not answer until releaseHeld, which freezes the
        // list in the middle of a search for as long as the checks need.
        Failure held;
        held.held = true;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/search-documents"), held);
        if (byChip) {
            QTest::mouseClick(history->searchBar()->filterBar()->chip(QStringLiteral("Courrier")), Qt::LeftButton);
        } else {
            QTest::keyClicks(history->searchBar()->field(), QStringLiteral("angine"));
            QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        }
        // Once the server holds the request, the search is certain to be under way, and the checks
        // that follow need no waiting of their own.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QCOMPARE(history->list()->view(), ConsultationHistoryList::View::loading);
        QCOMPARE(history->list()->remoteView()->state(), RemoteState::loading);
        QVERIFY(history->list()->remoteView()->pendingView()->isVisible());
        // The former rows may still exist as widgets; what matters is that none of them is visible
        // and can be pressed.
        for (QWidget *row : history->list()->builtRows())
            QVERIFY2(!row->isVisible(), "a row of the former list is still shown");
        // This failure has no limit on how often it applies, so it is lifted before the held
        // answer is let go.
        fixture->server().clearFailures();
        fixture->server().releaseHeld();
        QTRY_VERIFY(history->list()->view() != ConsultationHistoryList::View::loading);
        QCOMPARE(history->list()->remoteView()->state(), RemoteState::loaded);
    }

    void effacerEmptiesTheTextAndKeepsTheResults()
    {
        ConsultationHistory *history = shownHistory(firstPatient());
        QTest::keyClicks(history->searchBar()->field(), QStringLiteral("scanner"));
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
        QTRY_VERIFY(history->searchBar()->clearButton()->isVisible());
        QTest::mouseClick(history->searchBar()->clearButton(), Qt::LeftButton);
        QCOMPARE(history->searchBar()->field()->text(), QString());
        QCOMPARE(RootStates::get<DocumentSearchState>().searchText(), QString());
        // Clearing empties the field and the shared state but starts no search: the list keeps the
        // result of "scanner" and the count of requests stays at 1.
        QCOMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 1);
    }

    void theNextPatientsBarStartsWithoutKinds()
    {
        ConsultationHistory *first = shownHistory(firstPatient());
        QTest::mouseClick(first->searchBar()->filterBar()->chip(QStringLiteral("Courrier")), Qt::LeftButton);
        // Typed without Return, so it starts no search: the count of 2 further down is made up of
        // the chip's search and the one of the next patient.
        QTest::keyClicks(first->searchBar()->field(), QStringLiteral("angine"));
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        // The first tab is destroyed here with its window, and "first" must not be used any more.
        // The kinds and the text it left must not turn up in the new bar.
        ConsultationHistory *next = shownHistory(patients()[1]->id);
        QCOMPARE(next->searchBar()->field()->text(), QString());
        QVERIFY(!next->searchBar()->filterBar()->chip(QStringLiteral("Courrier"))->isChecked());
        // Return in an empty field searches all the same, and the body then shows what the new bar
        // really sends: the next patient's id, no kinds and an empty term.
        QTest::keyClick(next->searchBar()->field(), Qt::Key_Return);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 2);
        const Json body = requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).last().json();
        QCOMPARE(body["patientId"].get<int>(), patients()[1]->id);
        QVERIFY(body["documentTypes"].empty());
        QCOMPARE(textOf(body, "searchTerm"), QString());
    }

    void aSlowSearchOfTheLastPatientChangesNothing()
    {
        ConsultationHistory *first = shownHistory(firstPatient());
        Failure slow;
        slow.held = true;
        slow.times = 1;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/search-documents"), slow);
        QTest::keyClicks(first->searchBar()->field(), QStringLiteral("scanner"));
        QTest::keyClick(first->searchBar()->field(), Qt::Key_Return);
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 1);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // Set up before the answer is released, so that it cannot miss it.
        testing::FinishedReplies answered(QStringLiteral("/api/v1/consultations/search-documents"));
        // The next patient's panel opens while the answer is on its way.
        ConsultationHistory *next = shownHistory(patients()[1]->id);
        fixture->server().releaseHeld();
        // The late answer must have come in before the list is checked; otherwise the checks would
        // pass simply because nothing had happened yet.
        QTRY_COMPARE(answered.count(), 1);
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        // The new tab keeps its own patient's history: the answer meant for the former patient
        // neither fills the list nor raises a toast, though it does end the loading state.
        QCOMPARE(next->list()->view(), ConsultationHistoryList::View::list);
        QCOMPARE(next->list()->groups().size(), 1);
        QVERIFY(!currentToast());
    }

    void theSearchIndicatorStaysUntilTheLastSearchEnds()
    {
        ConsultationHistory *history = shownHistory(firstPatient());
        Failure slow;
        slow.held = true;
        // Only the first search is held. The second one, sent while the first still waits, is
        // answered straight away and so overtakes it.
        slow.times = 1;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/search-documents"), slow);
        auto &state = RootStates::get<DocumentSearchState>();
        // With nothing typed this search would bring back the whole history, an answer easy to
        // tell from the empty result of "scanner".
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        QTest::keyClicks(history->searchBar()->field(), QStringLiteral("scanner"));
        QTest::keyClick(history->searchBar()->field(), Qt::Key_Return);
        QVERIFY(state.isLoading());
        // Both requests go out: the new search does not wait for the old one, nor does it keep the
        // old one from reaching the server.
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/consultations/search-documents")).size(), 2);
        // The quick second search ends first: the indicator stays for the slow one.
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
        QVERIFY(state.isLoading());
        QVERIFY(history->searchBar()->indicator()->isVisible());
        QCOMPARE(fixture->server().heldCount(), 1);
        fixture->server().releaseHeld();
        // Loading ends only with the last open search. Waiting for that also means that the old
        // answer has been dealt with before the view is checked.
        QTRY_VERIFY(!state.isLoading());
        // The older answer (the whole history) was dropped.
        QCOMPARE(history->list()->view(), ConsultationHistoryList::View::empty);
    }

    void narrowWindowsHaveNoSearchAndNoDates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("dates");
        // The two limits differ by one pixel: the search is there from 600 on, the dates only
        // above 600. At 599 there is neither, at 600 the search alone, at 601 both.
        QTest::newRow("599") << 599 << false << false;
        QTest::newRow("600") << 600 << true << false;
        QTest::newRow("601") << 601 << true << true;
    }
    void narrowWindowsHaveNoSearchAndNoDates()
    {
        QFETCH(int, width);
        QFETCH(bool, search);
        QFETCH(bool, dates);
        shownWindow({width, 800});
        auto *history = place(new ConsultationHistory(firstPatient(), {}));
        QTRY_COMPARE(history->list()->view(), ConsultationHistoryList::View::list);
        // The checks depend on the exact width, so the window must really have taken it.
        QTRY_COMPARE(window->width(), width);
        QCOMPARE(history->searchBar()->isVisible(), search);
        QTRY_VERIFY(history->list()->builtRows().size() > 1);
        // On a narrow window the date label is not made at all, so a missing child is what is
        // expected, not a hidden one.
        QCOMPARE(bool(history->list()->builtRows().at(1)->findChild<QLabel *>(QStringLiteral("historyRowDate"))), dates);
    }

    void aSecretarysCardHasNoEditButton_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("edit");
        QTest::newRow("doctor") << "dr.elamrani" << true;
        QTest::newRow("secretary") << "secretariat" << false;
        QTest::newRow("locum") << "dr.moreau" << true;
    }
    void aSecretarysCardHasNoEditButton()
    {
        QFETCH(QString, account);
        QFETCH(bool, edit);
        // Signs in over the doctor from init. This comes before the card is made, which shows its
        // edit button according to the account.
        fixture->signInAs(account);
        auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
        consultation->subject = QStringLiteral("Suivi <b>HTA</b>");
        consultation->examination = QStringLiteral("<p>Céphalées <img src=\"http://exemple.ma/x.png\"></p>");
        ConsultationCard card(consultation);
        QCOMPARE(bool(card.editButton()), edit);
        // The subject is plain text that may contain angle brackets; the label must hold it
        // unchanged, with nothing stripped.
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("consultationCardSubject"))->text(), consultation->subject);
        auto *examination = card.findChild<HtmlView *>(QStringLiteral("cardExamination"));
        QVERIFY(examination->toPlainText().contains(QStringLiteral("Céphalées")));
        // Asks the view for the picture directly, as the document would while drawing. An invalid
        // result means that the remote image is not loaded, while the text around it still shows.
        QVERIFY(!examination->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://exemple.ma/x.png"))).isValid());
    }

    void savedTextsShowWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("card, side panel") << "card" << 460;
        QTest::newRow("card, wide") << "card" << 900;
        QTest::newRow("biology preview") << "preview" << 460;
        QTest::newRow("biology preview, narrow") << "preview" << 320;
    }
    void savedTextsShowWhole()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        shownWindow({width, 900});
        // Three paragraphs, so that a view with a fixed height of a line or two would cut the last
        // one.
        const QString three = QStringLiteral("<p>Douleurs abdominales depuis trois jours, sans fièvre.</p>"
                                             "<p>Transit conservé, pas de vomissement.</p>"
                                             "<p>Troisième ligne : antécédent d'appendicectomie en 2015.</p>");
        if (kind == QLatin1String("card")) {
            auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
            consultation->subject = QStringLiteral("Douleurs abdominales");
            consultation->examination = three;
            consultation->exam = QStringLiteral("<p>Abdomen souple.</p><p>Conclusion : colopathie fonctionnelle.</p>");
            place(new ConsultationCard(consultation));
        } else {
            place(new TextPrescriptionPreview(QStringLiteral("Bilan biologique"),
                                              QStringLiteral("<p>NFS, plaquettes</p><p>Ionogramme sanguin</p>"
                                                             "<p>Troisième ligne : TSH</p>")));
        }
        const QList<HtmlView *> views = window->findChildren<HtmlView *>();
        QVERIFY(!views.isEmpty());
        for (HtmlView *view : views) {
            // Visibility and height settle only after the layout has run, hence the checks that
            // try again.
            QTRY_VERIFY(view->isVisible());
            // Every line of the text is inside what the view shows.
            QTRY_VERIFY2(view->viewport()->height() >= int(view->document()->size().height()),
                         qPrintable(QStringLiteral("%1: %2 px of %3").arg(view->objectName())
                                        .arg(view->viewport()->height()).arg(view->document()->size().height())));
            // Looks at the last paragraph on its own: its lower edge must lie within the visible
            // height, with one pixel allowed for rounding.
            const QTextBlock last = view->document()->lastBlock();
            const QRectF lastLine = view->document()->documentLayout()->blockBoundingRect(last);
            QVERIFY(lastLine.bottom() <= view->viewport()->height() + 1);
        }
        QTRY_VERIFY2(layoutcheck::faults(window.get()).isEmpty(), qPrintable(layoutcheck::faults(window.get()).join('\n')));
    }

    void theChipsStandWholeWithoutSidewaysScrolling_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280 px") << 1280;
        QTest::newRow("1000 px") << 1000;
        QTest::newRow("1100 px") << 1100;
    }
    void theChipsStandWholeWithoutSidewaysScrolling()
    {
        QFETCH(int, width);
        // The next test starts from no location, whatever this one ends on.
        struct RouterReset
        {
            // A destructor does this because a failed check leaves the function early. Being
            // declared before the app window, the object is destroyed after it, so the window is
            // already gone when the router is reset.
            ~RouterReset() { appRouter().reset(); }
        } routerReset;
        testing::AppWindow app({width, 800});
        appRouter().go(QStringLiteral("/patient/%1/details").arg(firstPatient()));
        DocumentTypeFilterBar *bar = nullptr;
        // The page is built some time after the navigation, so the search for the bar is part of
        // the condition and is repeated; the assignment keeps the bar for the lines below.
        QTRY_VERIFY((bar = app.root->findChild<DocumentTypeFilterBar *>()) && bar->isVisible());
        QTRY_VERIFY(bar->width() > 0);
        for (QScrollBar *scroll : bar->findChildren<QScrollBar *>())
            QVERIFY2(!scroll->isVisible(), "the chips scroll sideways");
        for (const auto &[label, kind] : DocumentTypeFilterBar::chips()) {
            QToolButton *chip = bar->chip(label);
            QVERIFY(chip);
            // The visible region leaves out whatever a parent clips. If its bounds equal the
            // chip's own rectangle, no edge of the chip is cut off.
            const QRect shown = chip->visibleRegion().boundingRect();
            QVERIFY2(chip->isVisible() && shown == chip->rect(),
                     qPrintable(QStringLiteral("%1: %2 of %3 px shown in a bar of %4").arg(label).arg(shown.width()).arg(chip->width()).arg(bar->width())));
            // A chip squeezed by the layout would be visible as a whole and still cut its label,
            // so its width must also reach the size it asks for.
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(label));
        }
        // The last one is pressed where it stands.
        QToolButton *letter = bar->chip(QStringLiteral("Courrier"));
        QTest::mouseClick(letter, Qt::LeftButton);
        QTRY_VERIFY(letter->isChecked());
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
        // The second press takes the kind away again. Each press starts a search, and each is
        // waited for so that none is still running when the window closes.
        QTest::mouseClick(letter, Qt::LeftButton);
        QTRY_VERIFY(!letter->isChecked());
        QTRY_VERIFY(!RootStates::get<DocumentSearchState>().isLoading());
    }

    // Every window reads the consultation first (one code path, whatever
    // the width): editing is the card's own action, never what a tap does.
    void theRecordOpensATappedConsultationInTheSidePanel()
    {
        testing::AppWindow app({1400, 900});
        appRouter().go(QStringLiteral("/patient/%1/details").arg(firstPatient()));
        ConsultationHistoryList *list = nullptr;
        // The search for the widget is repeated until the record page has been built, and its
        // result is kept in "list".
        QTRY_VERIFY((list = app.root->findChild<ConsultationHistoryList *>()));
        QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        // Three quick taps: one request, one card.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(currentSidePanel());
        ConsultationCard *card = nullptr;
        // The panel may be there before its content, so the card is waited for separately.
        QTRY_VERIFY((card = currentSidePanel()->findChild<ConsultationCard *>()));
        QVERIFY(card->editButton());
        QVERIFY(card->isVisible());
        QTRY_VERIFY(!list->isOpening());
        // Reading a past consultation must not count as having one in progress.
        QVERIFY(!RootStates::get<PatientRecordState>().hasConsultationInProgress);
        // The three taps together led to a single request for this consultation.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/%1").arg(row->consultationId())).size(), 1);
        closePanel(card);
        QTRY_VERIFY(!currentSidePanel());
    }
};

// Supplies main() with an application object for the widgets. The include after it brings in the
// moc code, which a class with Q_OBJECT needs when it is defined in a .cpp file; without it the
// test does not link.
QTEST_MAIN(TestConsultationHistory)
#include "tst_consultation_history.moc"
