/*
 * Drives a practitioner picker in a real window, with its requests answered by a local test
 * server, and checks what the user would see and what the picker hands to its callback. Before a
 * test function runs, a fresh server is started and a user signed in, and showPicker then builds
 * the window. Loading is asynchronous, so the tests wait for the Loaded or Failed phase before
 * they click or read labels. A test that needs another answer scripts it on the server before it
 * shows the picker. Child widgets are found by object name, so renaming one in the picker breaks
 * these tests.
 */
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/controls/UserAvatar.h"
#include "frame/ui/display/LoadErrorView.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using standin::Failure;
using standin::OrderedJson;

class TestControlsPicker : public QObject
{
    Q_OBJECT

private:
    // Holds the server the picker talks to, so it has to live longer than the window below.
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;

    // Builds the window and returns the picker, which the layout has made a child of m_window: the
    // pointer is good until cleanup(). Choices go to `chosen` when one is given, with nullopt for
    // a cleared choice, so that list must still exist at each click.
    PractitionerPicker *showPicker(QList<std::optional<UserSummary>> *chosen = nullptr)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        auto *picker = new PractitionerPicker([chosen](const std::optional<UserSummary> &user) {
            if (chosen)
                chosen->append(user);
        });
        layout->addWidget(picker);
        // The stretch takes up the spare height, so the picker stays at the top instead of being
        // pulled to fill the window.
        layout->addStretch();
        m_window->resize(420, 520);
        m_window->show();
        // QVERIFY contains a bare return and cannot stand in a function that returns a value.
        // qFail records the failure but does not leave the test, which goes on with the picker.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return picker;
    }

    // Gives a marker text for a label that is missing or hidden, which tells it apart from a
    // visible label with no text. Visibility is asked relative to the window, so the window's own
    // state plays no part.
    static QString labelText(QWidget *in, const char *name)
    {
        auto *label = in->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(in->window()) ? label->text() : QStringLiteral("(hidden)");
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so requests and
    // scripted replies do not carry over.
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("secretariat"));
    }

    void cleanup()
    {
        // The window goes first, so the picker is destroyed while the server it uses still exists.
        m_window.reset();
        m_fixture.reset();
    }

    void listsThePractitionersAndSelectsOne()
    {
        QList<std::optional<UserSummary>> chosen;
        PractitionerPicker *picker = showPicker(&chosen);
        // The reply comes through the event loop, which this macro keeps running while it polls. A
        // plain QCOMPARE would see the phase before the load is over.
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        QCOMPARE(labelText(picker, "headerTitle"), QStringLiteral("Sélectionnez un praticien"));
        QVERIFY(!picker->isExpanded());

        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
        QVERIFY(picker->isExpanded());
        QList<QWidget *> rows = picker->findChildren<QWidget *>(QStringLiteral("practitionerRow"));
        QCOMPARE(rows.size(), 6);
        QStringList names;
        // The comparison below is sensitive to order: rows are expected in the order in which the
        // server lists the practitioners.
        for (QWidget *row : rows)
            names << row->findChild<QLabel *>(QStringLiteral("rowTitle"))->text();
        // Each as the practice's staff record names them, not by the login.
        QCOMPARE(names, (QStringList{"Karim Benjelloun", "Salma El Amrani", "Julien Moreau", "Omar Sefrioui",
                                     "Leila Chraibi", "Mehdi Lahlou"}));

        QTest::mouseClick(rows[1], Qt::LeftButton);
        // One click on a row makes one call to the callback, and the choice also closes the list.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0]->userName, QStringLiteral("dr.elamrani"));
        QCOMPARE(chosen[0]->email, QStringLiteral("s.elamrani@cabinet-atlas.ma"));
        QVERIFY(!picker->isExpanded());
        QCOMPARE(labelText(picker, "headerTitle"), QStringLiteral("Salma El Amrani"));
        QCOMPARE(labelText(picker, "headerSubtitle"), QStringLiteral("s.elamrani@cabinet-atlas.ma"));
        // The avatar is given the displayed name, although its accessor is called userName(); the
        // login stays in the userName of the chosen summary.
        QCOMPARE(picker->findChild<QWidget *>(QStringLiteral("pickerHeader"))->findChild<UserAvatar *>()->userName(),
                 QStringLiteral("Salma El Amrani"));
    }

    // Each row holds a fragment of JSON that is spliced into one practitioner, and the name
    // expected on screen. Null, absent and blank names all fall back to the login, while a last
    // name alone is shown without a leading space.
    void aPractitionerWithoutANameOnRecordShowsTheUserName_data()
    {
        QTest::addColumn<QByteArray>("names"); // the row's name keys, as JSON members
        QTest::addColumn<QString>("shown");
        QTest::newRow("both names") << QByteArray(R"("firstName":"Salma","lastName":"El Amrani")") << "Salma El Amrani";
        QTest::newRow("last name only") << QByteArray(R"("firstName":"","lastName":"El Amrani")") << "El Amrani";
        QTest::newRow("names null") << QByteArray(R"("firstName":null,"lastName":null)") << "dr.elamrani";
        QTest::newRow("no name keys") << QByteArray() << "dr.elamrani";
        QTest::newRow("blank names") << QByteArray(R"("firstName":" ","lastName":"")") << "dr.elamrani";
    }
    void aPractitionerWithoutANameOnRecordShowsTheUserName()
    {
        QFETCH(QByteArray, names);
        QFETCH(QString, shown);
        QByteArray row = R"({"id":2,"userName":"dr.elamrani","email":"s.elamrani@cabinet-atlas.ma","role":"Docteur")";
        // The comma is added with the members only. For the row without name keys it would be left
        // dangling before the closing brace, and the text would not parse.
        if (!names.isEmpty())
            row += ',' + names;
        row += '}';
        Failure reply;
        reply.body = OrderedJson::parse(
            (R"({"succeeded":true,"code":200,"messages":[],"data":[)" + row + "]}").toStdString());
        // Despite its name, fail() serves here to script a whole reply: the envelope says it
        // succeeded, so the picker is expected to reach Loaded.
        m_fixture->server().fail("GET", QStringLiteral("/api/v1/users/practitioners"), reply);
        PractitionerPicker *picker = showPicker();
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
        const QList<QWidget *> rows = picker->findChildren<QWidget *>(QStringLiteral("practitionerRow"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->findChild<QLabel *>(QStringLiteral("rowTitle"))->text(), shown);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        QCOMPARE(labelText(picker, "headerTitle"), shown);
        // The fallback concerns display alone: the selected summary keeps its login whichever text
        // is shown.
        QCOMPARE(picker->selected()->userName, QStringLiteral("dr.elamrani"));
    }

    void aChoiceCanBeClearedBackToNone()
    {
        QList<std::optional<UserSummary>> chosen;
        PractitionerPicker *picker = showPicker(&chosen);
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        auto *clear = picker->findChild<QToolButton *>(QStringLiteral("clearButton"));
        QVERIFY(clear);
        QVERIFY(!clear->isVisible()); // nothing chosen, nothing to clear
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
        QTest::mouseClick(picker->findChildren<QWidget *>(QStringLiteral("practitionerRow")).at(2), Qt::LeftButton);
        QCOMPARE(labelText(picker, "headerTitle"), QStringLiteral("Julien Moreau"));
        QVERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        // The choice made the first call and the clearing the second, so whoever owns the picker
        // learns of both through one callback.
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen[1], std::nullopt);
        QCOMPARE(picker->selected(), std::nullopt);
        QCOMPARE(labelText(picker, "headerTitle"), QStringLiteral("Sélectionnez un praticien"));
        QCOMPARE(labelText(picker, "headerSubtitle"), QStringLiteral("(hidden)"));
        QVERIFY(!clear->isVisible());
        // Clearing resets the header without opening the list.
        QVERIFY(!picker->isExpanded());
    }

    void loadsOnceForItsLifetime()
    {
        PractitionerPicker *picker = showPicker();
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        picker->hide();
        picker->show();
        // Leaves time for a second request to reach the server. The count is already 1, so a
        // polling check would pass at once and miss a late one.
        QTest::qWait(50);
        QCOMPARE(m_fixture->server().requestsTo(QStringLiteral("/api/v1/users/practitioners")).size(), 1);
    }

    // An empty list is a successful load: the header still opens, on nothing, and no error
    // appears.
    void anEmptyListShowsThePromptWithoutRows()
    {
        OrderedJson body;
        body["succeeded"] = true;
        body["messages"] = OrderedJson::array();
        body["data"] = OrderedJson::array();
        m_fixture->server().fail("GET", "/api/v1/users/practitioners", Failure{.body = body});
        PractitionerPicker *picker = showPicker();
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        auto *header = picker->findChild<QWidget *>(QStringLiteral("pickerHeader"));
        QVERIFY(header->isVisible());
        QCOMPARE(labelText(picker, "headerTitle"), QStringLiteral("Sélectionnez un praticien"));
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(picker->isExpanded());
        QVERIFY(picker->findChildren<QWidget *>(QStringLiteral("practitionerRow")).isEmpty());
        QVERIFY(!picker->findChild<QLabel *>(QStringLiteral("errorTitle"))->isVisible());
    }

    // An empty `reply` leaves the scripted body unset, and an empty `text` leaves the exact
    // wording unchecked. In the refusal row the two server messages are expected joined by a bare
    // comma, after a prefix with a no-break space before its colon.
    void aFailedLoadShowsItsError_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusal") << QByteArray(R"({"succeeded":false,"messages":["Accès refusé","Réessayez"],"data":null})")
                                 << 0 << QStringLiteral("Exception\u00a0: Accès refusé,Réessayez");
        QTest::newRow("server error") << QByteArray() << 500 << QString();
    }

    void aFailedLoadShowsItsError()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, text);
        Failure failure;
        failure.status = status;
        if (!reply.isEmpty())
            failure.body = OrderedJson::parse(reply.toStdString());
        m_fixture->server().fail("GET", "/api/v1/users/practitioners", failure);
        PractitionerPicker *picker = showPicker();
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Failed);
        QCOMPARE(labelText(picker, "errorTitle"), QStringLiteral("Erreur de chargement"));
        const QString shown = labelText(picker, "errorText");
        QVERIFY(!shown.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(shown, text);
        // "Réessayer" asks again, in place.
        m_fixture->server().clearFailures();
        auto *errorView = picker->findChild<LoadErrorView *>();
        QVERIFY2(errorView, "no way to try again");
        QPushButton *retry = errorView->retryButton();
        QVERIFY(retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        // The scripted failure has been cleared, so the same picker goes from Failed to Loaded on
        // the server's ordinary list, and the header replaces the error.
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        QVERIFY(picker->findChild<QWidget *>(QStringLiteral("pickerHeader"))->isVisible());
        QVERIFY(!picker->findChild<QLabel *>(QStringLiteral("errorTitle"))->isVisible());
    }
};

QTEST_MAIN(TestControlsPicker)
#include "tst_controls_picker.moc"
