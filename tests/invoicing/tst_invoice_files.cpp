// The invoice and care-sheet files, opened from the rows and cards.
#include "frame/core/Clock.h"
#include "frame/files/FileDialogs.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "invoicing/files/InvoiceFileActions.h"
#include "invoicing/lists/InvoiceCardList.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "invoicing/lists/InvoicesPage.h"
#include "tests/invoicing/InvoiceTestSupport.h"
#include "tests/support/PdfText.h"

#include <QMenu>

using namespace standin;
using namespace invoicetest;

class TestInvoiceFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    StandinServer &server() { return fixture->server(); }
    QList<RecordedRequest> fileRequests(const char *which)
    {
        // The argument is the last segment of the path, so "generate-invoice-file" gives the
        // requests made to /api/v1/invoices/generate-invoice-file.
        return server().requestsTo(QStringLiteral("/api/v1/invoices/") + QLatin1String(which));
    }

    InvoicesPage *openPage(QSize size)
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/invoices"));
        InvoicesPage *page = nullptr;
        // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
        // pointer. The lambda gives it a void function to return from.
        [&] { QTRY_VERIFY((page = app->root->findChild<InvoicesPage *>())); }();
        return page;
    }
    InvoiceTableView *openTable()
    {
        InvoicesPage *page = openPage({1280, 800});
        // Waiting for the load to end matters because the tests go straight to row 0 and its
        // buttons.
        [&] { QTRY_VERIFY(page->table() && !page->table()->isLoading()); }();
        return page->table()->table();
    }
    InvoiceCard *firstCard()
    {
        // One pixel under 600, the width from which documents open in a dialog, so the page shows
        // cards here and a table at 1280.
        InvoicesPage *page = openPage({599, 800});
        [&] { QTRY_VERIFY(page->cardList() && !page->cardList()->cards().isEmpty()); }();
        return page->cardList()->cards().first();
    }
    InvoiceFullPage *fullPage() const { return app->root->findChild<InvoiceFullPage *>(); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("secretariat"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Takes away the fixed clock that one test installs. It is done here because cleanup also
        // runs after a failed check, when the rest of the test body is skipped.
        installClock(nullptr);
        // Dialogs go before the window and the fixture, and none may stay behind: the next test
        // would find it through openDialog() and take it for its own.
        for (InvoiceDialog *dialog : openDialogs())
            delete dialog;
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void anInvoiceOpensInADialogFrom600()
    {
        InvoiceTableView *table = openTable();
        const int id = table->items().first().id;
        table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        QTRY_VERIFY(openDialog());
        QCOMPARE(openDialog()->title(), QStringLiteral("Génération de la facture"));
        auto *preview = openDialog()->findChild<PdfPreview *>();
        QVERIFY(preview && preview->isReadable());
        // The id is padded with zeros to six digits: 42 gives facture_000042.pdf.
        QCOMPARE(preview->fileName(), QStringLiteral("facture_%1.pdf").arg(id, 6, 10, QLatin1Char('0')));
        QCOMPARE(fileRequests("generate-invoice-file").last().json()["invoiceId"].get<int>(), id);
        // The dialog takes 80% of the window's width with the fraction cut off, so 1280 gives
        // 1024.
        QCOMPARE(openDialog()->width(), int(app->window.width() * 0.8));
        QTest::mouseClick(openDialog()->findChild<LoadingButton *>(QStringLiteral("closeDocumentButton")), Qt::LeftButton);
        QTRY_VERIFY(!openDialog());
    }

    void theInvoiceShownGivesTheOfficesTelephoneInItsHeader()
    {
        InvoiceTableView *table = openTable();
        table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        QTRY_VERIFY(openDialog());
        auto *preview = openDialog()->findChild<PdfPreview *>();
        QVERIFY(preview && preview->isReadable());
        const QString text = testing::pdfText(preview->bytes());
        const QString phone = QString::fromStdString(server().practice().medicalOffice["phoneNumber"].get<std::string>());
        QVERIFY2(text.contains(QStringLiteral("Tél. ") + phone), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("contact@cabinet-atlas.ma")), qPrintable(text));
    }

    // Saved, an invoice is proposed a name that says whose it is, what it is
    // and of which day, in place of a number; the dialog offers it as a PDF.
    void aSavedInvoiceIsProposedANameThatSaysWhatItIs()
    {
        // The proposed name ends with the day, so the clock is fixed before the page opens to make
        // that name predictable.
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 5), QTime(10, 0))));
        ScriptedFileDialogs *dialogs = nullptr;
        // The factory runs only when the service is first asked for. It hands ownership to the
        // locator and leaves a plain pointer in dialogs, which stays null until then.
        serviceLocator().registerLazySingleton<FileDialogs>([&dialogs] {
            auto scripted = std::make_unique<ScriptedFileDialogs>();
            dialogs = scripted.get();
            return scripted;
        });
        InvoiceTableView *table = openTable();
        const InvoiceListItem item = table->items().first();
        table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        QTRY_VERIFY(openDialog());
        auto *preview = openDialog()->findChild<PdfPreview *>();
        QVERIFY(preview);
        (void)serviceLocator().get<FileDialogs>();
        // The get just above makes the lazy factory run if nothing has asked for the service yet;
        // without it dialogs could still be null here.
        QVERIFY(dialogs);
        // The answer is scripted before the click. Cancelling is enough, since only the name put
        // to the user is checked and no file has to be written.
        dialogs->cancelSave();
        preview->button(QStringLiteral("Télécharger"))->click();
        QTRY_COMPARE(dialogs->askedSaves.size(), 1);
        // The call to arg binds to the literal alone, before the patient's name is joined on, so a
        // percent sign in a name is never taken for a placeholder. Id 42 gives the name, then " -
        // facture_000042 - " and the day.
        QCOMPARE(dialogs->askedSaves.first().second,
                 item.patientFullName + QStringLiteral(" - facture_%1 - 2026-03-05.pdf").arg(item.id, 6, 10, QLatin1Char('0')));
    }

    void aCnssSheetOpensInADialogWithItsName()
    {
        InvoiceTableView *table = openTable();
        auto *menu = table->actionsOf(0)->findChild<CareSheetMenuButton *>();
        menu->menu()->findChild<QAction *>(QStringLiteral("careSheetCNSS"))->trigger();
        QTRY_VERIFY(openDialog());
        QCOMPARE(openDialog()->title(), QStringLiteral("Génération de la feuille de soin"));
        auto *preview = openDialog()->findChild<PdfPreview *>();
        QVERIFY(preview && preview->isReadable());
        QCOMPARE(preview->fileName(), QStringLiteral("Feuille de soin CNSS"));
        // The kind of care sheet travels as a number, and CNSS is 1.
        QCOMPARE(fileRequests("generate-health-care-file").last().json()["healthCareType"].get<int>(), 1);
    }

    void narrowWindowsOpenAFullPage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        // An empty file name means that the name depends on the row's invoice number; the test
        // then checks only its "facture_" prefix.
        QTest::newRow("invoice") << "invoice" << "Facture" << "";
        QTest::newRow("cnops") << "cnops" << "Feuille de soin" << "Feuille de soin";
        QTest::newRow("cnss") << "cnss" << "Feuille de soin" << "Feuille de soin";
    }
    void narrowWindowsOpenAFullPage()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        InvoiceCard *card = firstCard();
        // The key column is the object name of the menu's action, so a renamed action makes
        // findChild return null here.
        card->menuButton()->menu()->findChild<QAction *>(key)->trigger();
        QTRY_VERIFY(fullPage());
        QVERIFY(!openDialog());
        QCOMPARE(fullPage()->title(), title);
        auto *preview = fullPage()->findChild<PdfPreview *>();
        QVERIFY(preview && preview->isReadable());
        if (!fileName.isEmpty())
            QCOMPARE(preview->fileName(), fileName);
        else
            QVERIFY(preview->fileName().startsWith(QStringLiteral("facture_")));
    }

    void unreadableContentGivesTheToast_data()
    {
        QTest::addColumn<bool>("careSheet");
        QTest::addColumn<QString>("content");
        QTest::newRow("invoice, bad characters") << false << "JVBERi0@@@";
        QTest::newRow("invoice, cut short") << false << "JVBERi0xL";
        QTest::newRow("care sheet, bad characters") << true << "%%%%";
        QTest::newRow("care sheet, empty") << true << "";
    }
    void unreadableContentGivesTheToast()
    {
        QFETCH(bool, careSheet);
        QFETCH(QString, content);
        InvoiceTableView *table = openTable();
        // The reply reports success and has the usual envelope. Only fileContent is bad, so the
        // toast must come from reading the document and not from a refused request.
        Failure bad;
        OrderedJson data;
        if (careSheet) {
            // The two replies differ in shape: a care sheet names its kind where an invoice names
            // its file.
            data["healthCareType"] = 0;
        } else {
            data["fileName"] = "facture.pdf";
        }
        data["fileContent"] = content.toStdString();
        OrderedJson body;
        body["succeeded"] = true;
        body["messages"] = OrderedJson::array();
        body["data"] = data;
        bad.body = body;
        server().fail("POST",
                      careSheet ? QStringLiteral("/api/v1/invoices/generate-health-care-file")
                                : QStringLiteral("/api/v1/invoices/generate-invoice-file"),
                      bad);
        if (careSheet)
            table->actionsOf(0)->findChild<CareSheetMenuButton *>()->choose(HealthCareType::CNOPS);
        else
            table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        QTRY_VERIFY(currentToast());
        // toastText() gives the title and the message joined by a bar.
        QCOMPARE(toastText(), QStringLiteral("Erreur|Le document PDF est illisible."));
        QVERIFY(!openDialog());
    }

    void failuresGiveTheErrorToast_data()
    {
        QTest::addColumn<bool>("careSheet");
        QTest::addColumn<bool>("refusal");
        QTest::newRow("invoice refused with two messages") << false << true;
        QTest::newRow("invoice, status 500") << false << false;
        QTest::newRow("care sheet refused with two messages") << true << true;
        QTest::newRow("care sheet, status 500") << true << false;
    }
    void failuresGiveTheErrorToast()
    {
        QFETCH(bool, careSheet);
        QFETCH(bool, refusal);
        InvoiceTableView *table = openTable();
        Failure failure{500};
        if (refusal) {
            // A refusal drops the 500 set above and starts from a default Failure, so that the
            // body's succeeded flag and messages are what is tested.
            failure = Failure{};
            failure.body = OrderedJson::parse(
                R"({"succeeded": false, "messages": ["Facture introuvable.", "Réessayez plus tard."], "data": null})");
        }
        server().fail("POST",
                      careSheet ? QStringLiteral("/api/v1/invoices/generate-health-care-file")
                                : QStringLiteral("/api/v1/invoices/generate-invoice-file"),
                      failure);
        if (careSheet)
            table->actionsOf(0)->findChild<CareSheetMenuButton *>()->choose(HealthCareType::CNSS);
        else
            table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        QTRY_VERIFY(currentToast());
        const QString text = toastText();
        QVERIFY(text.startsWith(QStringLiteral("Erreur|")));
        // The two messages of a refusal are shown one per line. For a status 500 the wording is
        // left open, and only some text after the title is required.
        if (refusal)
            QCOMPARE(text, QStringLiteral("Erreur|Facture introuvable.\nRéessayez plus tard."));
        else
            QVERIFY(text.size() > QStringLiteral("Erreur|").size());
        QVERIFY(!openDialog());
    }

    void aDoubleClickOpensOneDocument()
    {
        InvoiceTableView *table = openTable();
        Failure slow;
        // A held answer waits for releaseHeld(), which keeps the button busy while the further
        // presses land.
        slow.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/generate-invoice-file"), slow);
        auto *button = table->actionsOf(0)->findChild<PrintInvoiceButton *>();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isBusy());
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        // At least one, not exactly one: a duplicate request would pass this wait and be caught by
        // the count of requests below.
        QTRY_VERIFY(server().heldCount() >= 1);
        // The earlier presses may fall before the request reaches the server; this one surely
        // falls while its answer is pending.
        QTest::mouseClick(button, Qt::LeftButton);
        server().releaseHeld();
        QTRY_VERIFY(openDialog());
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(fileRequests("generate-invoice-file").size(), 1);
        QCOMPARE(openDialogs().size(), 1);
    }

    void nothingOpensWhenTheScreenHasGone()
    {
        InvoiceTableView *table = openTable();
        Failure slow;
        slow.held = true;
        server().fail("POST", QStringLiteral("/api/v1/invoices/generate-invoice-file"), slow);
        // Created before the click so that the reply cannot finish uncounted.
        testing::FinishedReplies answered(QStringLiteral("/api/v1/invoices/generate-invoice-file"));
        table->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
        // The page is left while its request is still unanswered, which is the case under test.
        appRouter().go(QStringLiteral("/patients"));
        QTRY_COMPARE(fileRequests("generate-invoice-file").size(), 1);
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseHeld();
        // The reply must have finished on the client first. Otherwise the checks below would pass
        // merely because nothing had arrived yet.
        QTRY_COMPARE(answered.count(), 1);
        // Gives work queued by the finished reply a chance to run before the absence of a dialog
        // and a toast is checked.
        QCoreApplication::processEvents();
        QVERIFY(!openDialog());
        QVERIFY(!currentToast());
    }
};

QTEST_MAIN(TestInvoiceFiles)
#include "tst_invoice_files.moc"
