// "Imprimer" of a saved document: the back-end's PDF by the document's kind,
// shown in the dialog "Impression", against the stand-in back-end.
#include "consultations/printing/DocumentDialog.h"
#include "consultations/printing/GeneratedPdf.h"
#include "consultations/printing/PrintDocumentButton.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "standin/ConsultationStore.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace standin;

namespace {

// Joins the texts of all labels in the current toast with a bar, so a test can look for title and
// message in one string. With no toast it returns an empty string, which lets a test poll it until
// the toast appears.
QString printToast()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Finds the dialog among the application's top-level widgets, since the button gives no pointer to
// it. Hidden ones are passed over, and null means that none is showing, so the function serves for
// waiting as well as for checking that nothing opened.
DocumentDialog *openPrintDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<DocumentDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestHistoryPrinting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<QWidget> window;

    ConsultationStore &store() { return fixture->server().practice().part<ConsultationStore>(); }
    // Takes the id of the first entry in the named list of the first stored consultation, so that
    // list has to exist and hold at least one document.
    int documentId(const char *list) { return store().consultations.first().body[list][0]["id"].get<int>(); }

    // The window owns the button, so the returned pointer lasts until the window is reset or this
    // is called again. The window's width of 1200 matters later, as the dialog is sized from it.
    PrintDocumentButton *shownButton(DocumentType type, int id)
    {
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto *button = new PrintDocumentButton(type, id, QStringLiteral("Bilan HbA1c et lipidique"), window.get());
        button->move(20, 20);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return button;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup()
    {
        // A dialog left open would be found by openPrintDialog() in the next test and pass for its
        // result. It is deleted before the window and the server it was opened under.
        if (DocumentDialog *dialog = openPrintDialog())
            delete dialog;
        window.reset();
        fixture.reset();
    }

    void eachKindAsksItsRouteAndShowsThePdf_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("list");
        // The id takes the place of %1. Medication has a route of its own, while biology and
        // letters share the one for consultation documents.
        QTest::addColumn<QString>("path");
        QTest::newRow("medication") << int(DocumentType::medicalPrescription) << "medicalPrescriptions"
                                    << "/api/v1/medicalPrescriptions/%1/generate-pdf";
        QTest::newRow("biology") << int(DocumentType::basicPrescription) << "biologicalPrescriptions"
                                 << "/api/v1/consultations/document/%1/generate-pdf";
        QTest::newRow("letter") << int(DocumentType::medicalLetter) << "medicalLetters"
                                << "/api/v1/consultations/document/%1/generate-pdf";
    }
    void eachKindAsksItsRouteAndShowsThePdf()
    {
        QFETCH(int, type);
        QFETCH(QString, list);
        QFETCH(QString, path);
        const int id = documentId(list.toUtf8().constData());
        PrintDocumentButton *button = shownButton(DocumentType(type), id);
        QTest::mouseClick(button->button(), Qt::LeftButton);
        DocumentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openPrintDialog()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Impression"));
        QVERIFY(!button->isBusy());
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/"));
        // Signing in may have sent requests of its own, so the last one recorded is the one the
        // press caused.
        QCOMPARE(sent.last().method, QByteArray("POST"));
        QCOMPARE(sent.last().rawPath, path.arg(id).toUtf8());
        QCOMPARE(sent.last().body, QByteArray("{}"));
        QVERIFY(sent.last().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        auto *preview = dialog->findChild<PdfPreview *>();
        QVERIFY(preview->isReadable());
        QCOMPARE(preview->fileName(), QStringLiteral("Bilan HbA1c et lipidique"));
        // Eight tenths of the window behind it: 1200 x 8 / 10 = 960.
        QCOMPARE(dialog->width(), window->width() * 8 / 10);
    }

    void aDocumentNotSavedHasNoButton()
    {
        // Id 0 stands for a document not saved yet. There is nothing the server could print, so
        // the inner button is not even created.
        PrintDocumentButton *button = shownButton(DocumentType::basicPrescription, 0);
        QVERIFY(!button->isVisible());
        QVERIFY(!button->button());
        QCOMPARE(button->sizeHint().width() > 0 ? button->width() : 0, 0);
    }

    void failuresAreToasted_data()
    {
        // Rows with a body leave the status at 0, and the row with status 500 leaves the body
        // empty, so a row fails in one way at a time.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a pdf that is not Base64") << int(DocumentType::basicPrescription)
                                                 << R"({"succeeded": true, "messages": [], "data": {"pdf": "%%pas du base64%%"}})"
                                                 << 0 << PrintDocumentButton::errorMessage;
        // When the server gives a reason, the toast shows that text in place of the general
        // message.
        QTest::newRow("a refusal") << int(DocumentType::basicPrescription)
                                   << R"({"succeeded": false, "messages": ["Document archivé"], "data": null})" << 0
                                   << "Document archivé";
        QTest::newRow("medication, a pdf that is not a text") << int(DocumentType::medicalPrescription)
                                                             << R"({"succeeded": true, "data": {"pdf": 12}})" << 0
                                                             << PrintDocumentButton::errorMessage;
        QTest::newRow("medication, status 500") << int(DocumentType::medicalPrescription) << QString() << 500
                                               << PrintDocumentButton::errorMessage;
    }
    void failuresAreToasted()
    {
        QFETCH(int, type);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, shown);
        const bool medication = DocumentType(type) == DocumentType::medicalPrescription;
        Failure failure;
        failure.status = status;
        // An empty text is not JSON and would not parse, so the status row leaves the failure's
        // body untouched.
        if (!body.isEmpty())
            failure.body = OrderedJson::parse(body.toStdString());
        fixture->server().fail("POST",
                               medication ? QStringLiteral("/api/v1/medicalPrescriptions/:id/generate-pdf")
                                          : QStringLiteral("/api/v1/consultations/document/:id/generate-pdf"),
                               failure);
        PrintDocumentButton *button =
            shownButton(DocumentType(type), documentId(medication ? "medicalPrescriptions" : "biologicalPrescriptions"));
        QTest::mouseClick(button->button(), Qt::LeftButton);
        QTRY_VERIFY(printToast().contains(PrintDocumentButton::failureTitle));
        QVERIFY(printToast().contains(shown));
        QVERIFY(!openPrintDialog());
        // A failure has to end the busy state and bring the button back, so the user can try
        // again.
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(button->button()->isVisible());
    }

    void onePressWhileBusyIsOneRequest()
    {
        Failure slow;
        // The server keeps the request without answering until releaseHeld(), which holds the
        // button busy for as long as the test needs.
        slow.held = true;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/document/:id/generate-pdf"), slow);
        // The id is a letter's although the type is biology. That works because both kinds use the
        // same route.
        PrintDocumentButton *button = shownButton(DocumentType::basicPrescription, documentId("medicalLetters"));
        QTest::mouseClick(button->button(), Qt::LeftButton);
        QVERIFY(button->isBusy());
        QVERIFY(!button->button()->isVisible());
        (void)button->press();
        // One extra press comes before the request has reached the server and one while it is
        // held, so both stretches of the wait are covered. The button is hidden by then, hence the
        // direct calls to press().
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        (void)button->press();
        fixture->server().releaseHeld();
        QTRY_VERIFY(openPrintDialog());
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/consultations/document/")).size(), 1);
    }

    void base64IsReadStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("standard") << QString::fromLatin1(QByteArray("%PDF-1.4").toBase64()) << true;
        // The two parts decode to "%PDF-1" and ".4". Line breaks are allowed inside the text,
        // while the star in the next row makes the whole text unreadable.
        QTest::newRow("with line breaks") << QStringLiteral("JVBERi0x\nLjQ=") << true;
        QTest::newRow("a stray character") << QStringLiteral("JVBE*i0xLjQ=") << false;
        // Nothing to decode counts as an error, so an empty answer cannot pass for an empty PDF.
        QTest::newRow("empty") << QString() << false;
    }
    void base64IsReadStrictly()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        // Starts as true and turns false when bytes() throws. A text that decodes to other bytes
        // fails at the comparison inside the try, so it cannot be taken for a refusal.
        bool read = true;
        try {
            QCOMPARE(GeneratedPdf{text}.bytes(), QByteArray("%PDF-1.4"));
        } catch (const std::exception &) {
            read = false;
        }
        QCOMPARE(read, reads);
    }
};

QTEST_MAIN(TestHistoryPrinting)
#include "tst_history_printing.moc"
