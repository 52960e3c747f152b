// The preview of a saved medication prescription, opened from the history
// and read against the stand-in back-end.
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/HistoryWidgets.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/TopBar.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SheetDrag.h"
#include "frame/ui/display/SidePanel.h"
#include "consultations/history/MedicationPrescriptionPreview.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace standin;

namespace {

// The texts of one tile, copied out of its labels so that a test compares plain strings and holds
// no pointer into the preview.
struct ShownTile
{
    QString title;
    QString subtitle;
    QString trailing;
};

// A tile without the named label gives the same empty string as a tile whose label is empty, so a
// comparison with QString() accepts both.
QString labelText(QWidget *tile, const char *name)
{
    auto *label = tile->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Gathers the tiles by object name at any depth, hidden ones included. Medication lines and advice
// share the name, so both are counted. The order is that of the widget tree, and the tests that
// index the list rely on it matching the order on screen.
QList<ShownTile> tilesOf(MedicationPrescriptionPreview *preview)
{
    QList<ShownTile> tiles;
    for (QFrame *tile : preview->findChildren<QFrame *>(QStringLiteral("previewTile")))
        tiles.append({labelText(tile, "previewTileTitle"), labelText(tile, "previewTileSubtitle"),
                      labelText(tile, "previewTileTrailing")});
    return tiles;
}

OrderedJson previewLine(int id, const char *name, const char *posology, int boxes, bool longTermIllness)
{
    OrderedJson line;
    line["id"] = id;
    line["medicationId"] = 3000 + id;
    line["medicationName"] = name;
    line["posology"] = posology;
    line["packageQuantity"] = boxes;
    line["startDate"] = "2025-03-07";
    // The key is present with a JSON null, so the preview also has to read a line that has a
    // duration but no end date.
    line["endDate"] = nullptr;
    line["treatmentDuration"] = 30;
    line["longTermIllness"] = longTermIllness;
    line["chronic"] = false;
    return line;
}

} // namespace

// Each test writes its prescription into the server's store, shows a preview that reads it over
// HTTP, then inspects the child widgets by object name.
class TestMedicationPreview : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test and each data row, so changes to the seeded data and installed
    // failures do not carry over.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<QWidget> window;

    // Replaces any former window, and with it the widgets it held. The returned pointer stays
    // owned by the member and is valid until cleanup() or the next call.
    QWidget *shownWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        window->show();
        // QVERIFY leaves its function with a bare return, which does not compile where a value is
        // returned. The lambda gives it a void function to leave; a failure is still recorded, but
        // the helper itself goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return window.get();
    }
    // The preview of the prescription, shown in the window, once it has read its reply.
    MedicationPrescriptionPreview *shownPreview(qint64 id)
    {
        shownWindow();
        auto *preview = new MedicationPrescriptionPreview(id);
        // The layout hands the preview to the window, which then deletes it; the caller must not.
        window->layout()->addWidget(preview);
        [&] { QTRY_VERIFY(!preview->isLoading()); }();
        return preview;
    }
    // The first seeded medication prescription of the practice, its lines replaced.
    qint64 seededPrescription(const OrderedJson &lines, const OrderedJson &advice)
    {
        OrderedJson &prescription =
            fixture->server().practice().part<ConsultationStore>().consultations.first().body["medicalPrescriptions"][0];
        prescription["lines"] = lines;
        prescription["advicePrescriptionLines"] = advice;
        return prescription["id"].get<qint64>();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Signing in comes first
    // because the preview's request is expected to carry a token.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup()
    {
        // The widgets go before the server they talk to, so no preview outlives the fixture.
        window.reset();
        fixture.reset();
    }

    // Three lines cover a plain one, one with the long-term illness mark, and one with markup for
    // a name and no posology. The empty advice list must leave out the heading altogether.
    void theLinesAreNumberedWithTheirBoxesAndNoAdviceHeading()
    {
        OrderedJson lines = OrderedJson::array();
        lines.push_back(previewLine(1, "AMLODIPINE 5 mg, gélule", "1 gélule le matin", 1, false));
        lines.push_back(previewLine(2, "METFORMINE 850 mg, comprimé pelliculé", "1 cp matin et soir", 3, true));
        // A name holding markup stays text: no image fetched, no link to follow.
        lines.push_back(previewLine(3, "<img src=\"http://exemple.ma/x.png\"><a href=\"http://exemple.ma\">Doliprane</a>",
                                    "", 2, false));
        const qint64 id = seededPrescription(lines, OrderedJson::array());
        MedicationPrescriptionPreview *preview = shownPreview(id);

        const RecordedRequest sent = fixture->server().requests().last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.rawPath, QByteArray("/api/v1/medicalPrescriptions/") + QByteArray::number(id));
        // A missing header becomes an empty array, so the check fails in the ordinary way where
        // value() would throw.
        QVERIFY(sent.header("authorization").value_or(QByteArray()).startsWith("Bearer "));

        const QList<ShownTile> tiles = tilesOf(preview);
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0].title, QStringLiteral("1 - AMLODIPINE 5 mg, gélule"));
        QCOMPARE(tiles[0].subtitle, QStringLiteral("1 gélule le matin"));
        QCOMPARE(tiles[0].trailing, QStringLiteral("1 boîte(s)"));
        QCOMPARE(tiles[1].title, QStringLiteral("2 - METFORMINE 850 mg, comprimé pelliculé (ALD)"));
        QCOMPARE(tiles[1].trailing, QStringLiteral("3 boîte(s)"));
        QCOMPARE(tiles[2].title,
                 QStringLiteral("3 - <img src=\"http://exemple.ma/x.png\"><a href=\"http://exemple.ma\">Doliprane</a>"));
        QCOMPARE(tiles[2].subtitle, QString());
        // The heading is looked for among all the labels, while the format is checked only on
        // those whose name starts with "previewTile", which takes in title, subtitle and trailing
        // text.
        for (QLabel *label : preview->findChildren<QLabel *>()) {
            QVERIFY(label->text() != QStringLiteral("Conseils"));
            if (label->objectName().startsWith(QStringLiteral("previewTile"))) {
                // QLabel's default format guesses whether a text is rich, and would render the
                // third name as an image and a link. The comparison of text() above cannot show
                // this, since text() returns the source either way.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(!label->openExternalLinks());
            }
        }
        QVERIFY(preview->errorText().isEmpty());
    }

    // Advice entries use the same tiles as the lines, after them: one line and two entries make
    // three tiles, with the advice at indexes 1 and 2. Their titles carry no number and they have
    // no box count.
    void theAdviceFollowsUnderItsHeading()
    {
        OrderedJson lines = OrderedJson::array();
        lines.push_back(previewLine(1, "METFORMINE 850 mg, comprimé pelliculé", "1 cp matin et soir", 2, false));
        OrderedJson advice = OrderedJson::array();
        advice.push_back({{"id", 7}, {"advice", "Prendre au milieu des repas."}});
        advice.push_back({{"id", 8}, {"advice", "Marcher 30 minutes par jour."}});
        MedicationPrescriptionPreview *preview = shownPreview(seededPrescription(lines, advice));
        auto *heading = preview->findChild<QLabel *>(QStringLiteral("previewAdviceHeading"));
        QVERIFY(heading);
        QCOMPARE(heading->text(), QStringLiteral("Conseils"));
        const QList<ShownTile> tiles = tilesOf(preview);
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[1].title, QStringLiteral("Prendre au milieu des repas."));
        QCOMPARE(tiles[2].title, QStringLiteral("Marcher 30 minutes par jour."));
        QCOMPARE(tiles[2].trailing, QString());
    }

    // The rows reach a failure in different ways: an id the server does not know, a refused
    // status, a success status with nothing in it, and a well-formed reply that lacks its data.
    void aFailureIsShownInPlaceOfThePrescription_data()
    {
        QTest::addColumn<int>("status");      // a refused status, or 0
        QTest::addColumn<QString>("body");     // a reply of our own for a 200, or ""
        QTest::addColumn<bool>("unknownId");
        QTest::addColumn<QString>("expected"); // the shown text, or its start for "Erreur : "
        QTest::newRow("unknown prescription") << 0 << QString() << true
                                              << QStringLiteral("Impossible de charger l'ordonnance");
        QTest::newRow("refused with its messages") << 500 << QString() << false
                                                   << QStringLiteral("Erreur simulée du serveur");
        QTest::newRow("204 without body") << 204 << QString() << false
                                          << QStringLiteral("Impossible de charger l'ordonnance");
        QTest::newRow("reply without data") << 0 << QStringLiteral(R"({"success": true, "message": ""})") << false
                                            << QStringLiteral("Erreur\u00a0: ");
    }
    // Installs the row's failure if it has one, shows the preview, then checks that the error text
    // and the visible label agree and that no tile is left.
    void aFailureIsShownInPlaceOfThePrescription()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, unknownId);
        QFETCH(QString, expected);
        Failure failure;
        failure.status = status;
        if (!body.isEmpty())
            failure.body = OrderedJson::parse(body.toStdString());
        // The "unknown prescription" row has neither status nor body, so nothing is installed and
        // the server's own answer to the id is what gets tested.
        if (status || !body.isEmpty())
            fixture->server().fail("GET", QStringLiteral("/api/v1/medicalPrescriptions/:id"), failure);
        // The other rows ask for a prescription that does exist, so only the installed failure can
        // explain the error.
        const qint64 id = unknownId ? 999999 : seededPrescription(OrderedJson::array(), OrderedJson::array());
        MedicationPrescriptionPreview *preview = shownPreview(id);
        QCOMPARE(fixture->server().requests().last().rawPath,
                 QByteArray("/api/v1/medicalPrescriptions/") + QByteArray::number(id));
        // An expected text that ends in a blank is only a start. "Erreur : " is the one such row;
        // the size check then demands that some reason follows it.
        if (expected.endsWith(QLatin1Char(' ')))
            QVERIFY2(preview->errorText().startsWith(expected) && preview->errorText().size() > expected.size(),
                     qPrintable(preview->errorText()));
        else
            QCOMPARE(preview->errorText(), expected);
        // The reason, or the title alone, stands centred with "Réessayer".
        LoadErrorView *error = preview->remoteView()->errorView();
        QVERIFY(error->isVisible());
        // With no message to show, the title alone carries the error, so the label to compare is
        // chosen by what is visible.
        QLabel *shown = error->messageLabel()->isVisible()
            ? error->messageLabel()
            : error->findChild<QLabel *>(QStringLiteral("loadErrorTitle"));
        QCOMPARE(shown->text(), preview->errorText());
        QVERIFY(shown->alignment() & Qt::AlignHCenter);
        QVERIFY(shown->alignment() & Qt::AlignVCenter);
        QVERIFY(error->retryButton()->isVisible());
        QVERIFY(tilesOf(preview).isEmpty());
    }

    // A prescription that could not be read says why, with "Réessayer"; the
    // click asks again, shows the rows' skeleton while the answer is held,
    // then the prescription.
    void aFailedPrescriptionIsAskedAgainByRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // under the title, or "" for the title alone
        QTest::newRow("refused with its messages") << 500 << QStringLiteral("Erreur simulée du serveur");
        QTest::newRow("204 without body") << 204 << QString();
    }
    // Follows one preview through failed, loading and loaded. The hold on the second reply keeps
    // the loading state still long enough to be inspected.
    void aFailedPrescriptionIsAskedAgainByRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        OrderedJson lines = OrderedJson::array();
        lines.push_back(previewLine(1, "AMLODIPINE 5 mg, gélule", "1 gélule le matin", 1, false));
        const qint64 id = seededPrescription(lines, OrderedJson::array());
        const QString route = QStringLiteral("/api/v1/medicalPrescriptions/:id");
        fixture->server().fail("GET", route, Failure{.status = status});
        shownWindow();
        auto *preview = new MedicationPrescriptionPreview(id);
        window->layout()->addWidget(preview);
        QTRY_VERIFY(!preview->isLoading());

        RemoteView *remote = preview->findChild<RemoteView *>();
        QVERIFY(remote);
        QCOMPARE(remote->state(), RemoteState::failed);
        auto *title = remote->errorView()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"));
        QVERIFY(title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("Impossible de charger l'ordonnance"));
        // The 500 brings a message under the title; the 204 has none, and the label must then be
        // hidden, not just empty.
        QCOMPARE(remote->errorView()->messageLabel()->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(remote->errorView()->message(), message);
        QVERIFY(tilesOf(preview).isEmpty());
        QPushButton *retry = remote->errorView()->retryButton();
        QVERIFY(retry->isVisible());

        // The first failure is removed before the hold is installed on the same route, so the
        // retry meets the hold alone. The request log is emptied too, which makes the count at the
        // end cover the retry only.
        fixture->server().clearFailures();
        fixture->server().fail("GET", route, Failure{.held = true});
        fixture->server().clearRequests();
        QTest::mouseClick(retry, Qt::LeftButton);
        // Once the server holds a request, the click has gone all the way through, and the loading
        // state below is checked without racing the reply.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QCOMPARE(fixture->server().requests().last().rawPath,
                 QByteArray("/api/v1/medicalPrescriptions/") + QByteArray::number(id));
        QVERIFY(preview->isLoading());
        QCOMPARE(remote->state(), RemoteState::loading);
        QVERIFY(preview->findChild<QWidget *>(QStringLiteral("previewPlaceholders"))->isVisible());
        QCOMPARE(remote->loadingText(), QStringLiteral("Chargement de l'ordonnance…"));
        QVERIFY(!remote->errorView()->isVisible());

        fixture->server().clearFailures();
        fixture->server().releaseHeld();
        QTRY_VERIFY(!preview->isLoading());
        QCOMPARE(remote->state(), RemoteState::loaded);
        QVERIFY(preview->errorText().isEmpty());
        const QList<ShownTile> tiles = tilesOf(preview);
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles[0].title, QStringLiteral("1 - AMLODIPINE 5 mg, gélule"));
        // A single request since the click: the held one brought the prescription, and nothing
        // asked a second time.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/")).size(), 1);
    }

    // Goes the user's way, from the built list to a document tile, the side panel and its close
    // button, with the seeded data left as it is.
    void aTapInTheHistoryOpensThePreviewInTheSidePanel()
    {
        shownWindow();
        const int patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        auto *list = new ConsultationHistoryList(patientId, {});
        window->layout()->addWidget(list);
        QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
        // The entry at index 1 is expected to be a consultation; the cast gives null for any other
        // kind of row, which the next check catches.
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        QVERIFY(row);
        HistoryTile *medication = row->documentTiles().first();
        // Drops what the list itself asked for, so the count below belongs to the tap.
        fixture->server().clearRequests();
        // The click lands near the tile's top left corner; without a point, mouseClick would take
        // the centre.
        QTest::mouseClick(medication, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(currentSidePanel());
        MedicationPrescriptionPreview *preview = nullptr;
        // The assignment sits inside the condition so that each attempt searches the panel again,
        // until the preview is there. The extra parentheses mark it as intended.
        QTRY_VERIFY((preview = currentSidePanel()->findChild<MedicationPrescriptionPreview *>()));
        QTRY_VERIFY(!preview->isLoading());
        QVERIFY2(preview->errorText().isEmpty(), qPrintable(preview->errorText()));
        QVERIFY(!tilesOf(preview).isEmpty());
        QVERIFY(tilesOf(preview).first().title.startsWith(QStringLiteral("1 - ")));
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalPrescriptions/")).size(), 1);
        QCOMPARE(preview->closeButton()->toolTip(), QStringLiteral("Fermer"));
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!currentSidePanel());
    }

    // In a narrow window the preview rises from the bottom to 90 % of the
    // window's height, and its top drags it between half and 95 %.
    void aNarrowWindowShowsThePreviewInADraggableSheet()
    {
        // The window is narrowed before the list is built and clicked, so the choice between sheet
        // and side panel is made at the final width.
        shownWindow();
        window->resize(560, 900);
        auto *content = new QWidget;
        auto *frame = new PageFrame(QStringLiteral("Patient"), content);
        window->layout()->addWidget(frame);
        auto *column = new QVBoxLayout(content);
        const int patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
        auto *list = new ConsultationHistoryList(patientId, {});
        column->addWidget(list);
        // A window system may apply a resize later, so the width is waited for before anything
        // depends on it.
        QTRY_COMPARE(window->width(), 560);
        QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
        auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
        QVERIFY(row);
        QTest::mouseClick(row->documentTiles().first(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(qobject_cast<MedicationPrescriptionPreview *>(frame->bottomSheet()));
        QWidget *sheet = frame->bottomSheet();
        QVERIFY(!currentSidePanel());
        QTRY_VERIFY(sheet->isVisible());
        // The real height is read back, not assumed to be 900. Below, bottom() + 1 is the first
        // row under the top bar, since QRect::bottom() is the last row inside.
        const int windowHeight = window->height();
        // Under the page's top bar at most.
        const int room = frame->height() - (frame->topBar()->isVisible() ? frame->topBar()->geometry().bottom() + 1 : 0);
        // At a height of 900 the sheet would take 810, or less if the top bar leaves less room.
        // The share stays 0.9 even when the height is cut down to that room.
        QCOMPARE(sheet->height(), qMin(int(windowHeight * 0.9), room));
        QCOMPARE(sheetdrag::shareOf(sheet), 0.9);
        // Sends a press, a move and a release straight to the sheet; a positive distance goes down
        // and shrinks it. The point held is in the middle, 6 pixels below the top edge.
        auto drag = [&](int by) {
            const QPoint at(sheet->width() / 2, 6);
            // Worked out once before the press, so the move and release are measured from the same
            // screen point even if the sheet has changed under the pointer.
            const QPoint global = sheet->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(sheet, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, by)), QPointF(global + QPoint(0, by)),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(sheet, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + QPoint(0, by)), QPointF(global + QPoint(0, by)),
                                Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(sheet, &release);
        };
        // A whole window height is far more than the sheet can give, so the drag ends on the lower
        // bound: half, or 450 of 900.
        drag(windowHeight);
        QCOMPARE(sheetdrag::shareOf(sheet), 0.5);
        QCOMPARE(sheet->height(), int(windowHeight * 0.5));
        // The sheet keeps its lower edge on the frame's last row, so a drag changes its height and
        // moves only its top.
        QCOMPARE(sheet->geometry().bottom(), frame->height() - 1);
        drag(-windowHeight);
        QCOMPARE(sheetdrag::shareOf(sheet), 0.95);
        QVERIFY(sheet->height() > int(windowHeight * 0.5));
        QVERIFY(sheet->height() <= qMax(int(windowHeight * 0.95), room));
        QCOMPARE(sheet->geometry().bottom(), frame->height() - 1);
    }
};

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestMedicationPreview)
#include "tst_medication_preview.moc"
