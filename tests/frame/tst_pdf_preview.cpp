// The in-app PDF viewer: its toolbar, save and print through their seams.
#include "frame/files/FileDialogs.h"
#include "frame/core/Clock.h"
#include "frame/files/FileRepository.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "frame/ui/pdf/PrintSink.h"
#include "frame/ui/pdf/SaveFileUseCase.h"
#include "frame/ui/display/Toast.h"
#include "tests/support/StandinFixture.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPdfDocument>
#include <QTimer>

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Builds a real A4 document in memory, each page bearing its own number. The writer already stands
// on a first page when painting begins, so newPage() is called only between pages: twice for three
// pages.
QByteArray pdfOfPages(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Page %1").arg(i + 1));
    }
    // Ends the document; before this the bytes lack the closing part of a PDF and could not be
    // loaded.
    painter.end();
    return bytes;
}

// Joins the texts of all labels of the current toast with "|", so a test can look for a title
// without knowing which label holds it. Gives an empty string when there is no toast.
QString previewToast()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// A printer whose dialog stays open until `release` is emitted.
class HeldPrintSink : public QObject, public PrintSink
{
    Q_OBJECT

public:
    QCoro::Task<> print(QByteArray, QString) override
    {
        // Counted before the wait, so a test sees the print as started as soon as the click
        // returns.
        ++started;
        // Only an emission that comes after this point ends the wait; a release with no print
        // under way has no effect.
        co_await qCoro(this, &HeldPrintSink::release);
    }
    int started = 0;

Q_SIGNALS:
    void release();
};

} // namespace

class TestPdfPreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Borrowed, like printer below: the service locator owns both objects, and the pointers are
    // filled when it creates them.
    ScriptedFileDialogs *dialogs = nullptr;
    PdfFilePrintSink *printer = nullptr;
    // Shared by all tests of the class, so files from earlier tests may still be there.
    QTemporaryDir dir;

    // Returns a preview that is on screen, with a name containing "/" so that the tests of saving
    // can see it replaced.
    std::unique_ptr<PdfPreview> shownPreview(int pages = 3)
    {
        auto preview = std::make_unique<PdfPreview>(pdfOfPages(pages), QStringLiteral("Ordonnance du 07/03/2025"));
        preview->resize(900, 700);
        preview->show();
        // QVERIFY returns without a value when it fails, which this function cannot do, so it sits
        // in a lambda. A failure is recorded, but the preview is still returned and the caller
        // goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(preview.get())); }();
        return preview;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The factory runs at the first get(), and only then is the pointer set.
        serviceLocator().registerLazySingleton<FileDialogs>([this] {
            auto scripted = std::make_unique<ScriptedFileDialogs>();
            dialogs = scripted.get();
            return scripted;
        });
        serviceLocator().registerLazySingleton<PrintSink>([this] {
            auto sink = std::make_unique<PdfFilePrintSink>(dir.filePath(QStringLiteral("prints")));
            printer = sink.get();
            return sink;
        });
        serviceLocator().registerLazySingleton<FileRepository>();
        serviceLocator().registerLazySingleton<SaveFileUseCase>();
        serviceLocator().get<FileDialogs>();
        serviceLocator().get<PrintSink>();
    }
    void cleanup()
    {
        fixture.reset();
        // Cleared so that no pointer from one test is left for the next.
        dialogs = nullptr;
        printer = nullptr;
    }

    void theToolbarOffersEveryAction()
    {
        auto preview = shownPreview();
        for (const char *tip : {"Page précédente", "Page suivante", "Zoom avant", "Zoom arrière", "Mode de présentation",
                                "Télécharger", "Imprimer"}) {
            // The texts hold accents in UTF-8, hence the explicit conversion.
            QToolButton *button = preview->button(QString::fromUtf8(tip));
            QVERIFY2(button && button->isVisible() && button->isEnabled(), tip);
        }
        QVERIFY(preview->isReadable());
        QCOMPARE(preview->pageCount(), 3);
        QCOMPARE(preview->status(), PdfPreviewStatus::idle);
    }

    void theFileNameTakesAtMostTwoLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole"); // shown as it stands, on one or two lines
        QTest::newRow("short") << QStringLiteral("Ordonnance du 07/03/2025") << true;
        // Fits once it is broken at a blank, so nothing is cut although it takes a second line.
        QTest::newRow("two lines") << QStringLiteral("Facture Benali mars") << true;
        QTest::newRow("words") << QStringLiteral("Compte rendu ").repeated(12) << false;
        QTest::newRow("one long word") << QString(300, QLatin1Char('m')) << false;
        QTest::newRow("line breaks") << QStringLiteral("Compte\nrendu\r\n").repeated(30) << false;
        QTest::newRow("16,000 characters") << QStringLiteral("Facture ").repeated(2000) << false;
        QTest::newRow("16,000 without a blank") << QString(16000, QLatin1Char('x')) << false;
        // Must appear with its tags as ordinary characters, in the label as in the tooltip.
        QTest::newRow("tags") << QStringLiteral("<b>Facture</b>") << true;
    }

    void theFileNameTakesAtMostTwoLines()
    {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        // Not shown on screen: the label has its text as soon as the preview is built.
        PdfPreview preview(pdfOfPages(1), name);
        auto *label = preview.findChild<QLabel *>(QStringLiteral("pdfFileName"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(label->font());
        // The breaks are part of the label's text, so each line can be measured by itself.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() <= 2, qPrintable(label->text()));
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= 110, qPrintable(line));
        if (whole) {
            // A break stands where a blank was, so putting the blanks back must give the name
            // again.
            QCOMPARE(QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), name);
        } else {
            QCOMPARE(lines.size(), 2);
            QVERIFY2(label->text().endsWith(QStringLiteral("…")), qPrintable(label->text()));
            // A break may fall at a blank or inside a long word, so the blanks are removed from
            // both sides before comparing. "Compte rendu" broken in two and the same words in the
            // name both become "Compterendu", and what is shown must be the beginning of the name.
            const QString begun = QString(label->text()).remove(QStringLiteral("…")).simplified().remove(QLatin1Char(' '));
            QVERIFY(QString(name).simplified().remove(QLatin1Char(' ')).startsWith(begun));
        }
        // The tooltip holds the whole name, read as it stands.
        QTextDocument tip;
        // Read as HTML, the way a rich tooltip would be: tags left unescaped would vanish here and
        // the comparison would fail. simplified() on both sides evens out the line breaks and
        // repeated blanks.
        tip.setHtml(label->toolTip());
        QCOMPARE(tip.toPlainText().simplified(), name.simplified());
    }

    // The name is cut once, not measured again character by character: a
    // name of 16,000 characters (which took more than a minute) is shown at
    // once, and no longer a name shows anything more.
    void aVeryLongNameIsLaidOutAtOnce()
    {
        // Eight characters repeated 2,000 times make 16,000; the second preview below gets ten
        // times that.
        const QString name = QStringLiteral("Facture ").repeated(2000);
        QElapsedTimer clock;
        clock.start();
        PdfPreview preview(pdfOfPages(1), name);
        PdfPreview longer(pdfOfPages(1), name.repeated(10));
        // The limit covers both previews and the making of their documents; it is wide enough for
        // a slow machine.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        auto *shown = preview.findChild<QLabel *>(QStringLiteral("pdfFileName"));
        QCOMPARE(longer.findChild<QLabel *>(QStringLiteral("pdfFileName"))->text(), shown->text());
        QVERIFY(shown->text().size() < 100);
    }

    void pagesZoomAndMode()
    {
        auto preview = shownPreview();
        QCOMPARE(preview->currentPage(), 0);
        preview->button(QStringLiteral("Page suivante"))->click();
        // The page may change after the click has returned, so it is waited for.
        QTRY_COMPARE(preview->currentPage(), 1);
        preview->button(QStringLiteral("Page précédente"))->click();
        QTRY_COMPARE(preview->currentPage(), 0);
        preview->button(QStringLiteral("Page précédente"))->click();
        QCOMPARE(preview->currentPage(), 0); // the first page stays
        const qreal zoom = preview->zoomFactor();
        preview->button(QStringLiteral("Zoom avant"))->click();
        // One click adds 0.5 to whatever the factor was, and the opposite button takes the same
        // amount off.
        QCOMPARE(preview->zoomFactor(), zoom + 0.5);
        preview->button(QStringLiteral("Zoom arrière"))->click();
        QCOMPARE(preview->zoomFactor(), zoom);
        QVERIFY(!preview->isContinuous());
        preview->button(QStringLiteral("Mode de présentation"))->click();
        QVERIFY(preview->isContinuous());
        QCOMPARE(preview->pageCount(), 3);
    }

    void savingWritesTheFileAndMarksItDone()
    {
        auto preview = shownPreview(1);
        const QString path = dir.filePath(QStringLiteral("copie.pdf"));
        dialogs->answerSave(path);
        QSignalSpy statuses(preview.get(), &PdfPreview::statusChanged);
        preview->button(QStringLiteral("Télécharger"))->click();
        // The done mark is only a passing stage: the preview goes back to idle by itself, so the
        // two waits must come in this order.
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::done);
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), preview->bytes());
        QCOMPARE(dialogs->askedSaves.size(), 1);
        QCOMPARE(dialogs->askedSaves.first().first, QStringLiteral("Enregistrer le fichier"));
        // What the document is and the day, never a bare number; a "/" cannot be in a file name.
        QCOMPARE(dialogs->askedSaves.first().second,
                 QStringLiteral("Ordonnance du 07-03-2025 - %1.pdf").arg(appClock().today().toString(QStringLiteral("yyyy-MM-dd"))));
        // The spy was set before the click, so its first entry is the start of the save.
        QCOMPARE(statuses.first().first().value<PdfPreviewStatus>(), PdfPreviewStatus::busy);
    }

    // Whom the document is about comes first in the proposed name.
    void theProposedNameStartsWithThePatient()
    {
        auto preview = shownPreview(1);
        preview->setSubject(QStringLiteral("DUPONT Marie"));
        dialogs->cancelSave();
        preview->button(QStringLiteral("Télécharger"))->click();
        QTRY_COMPARE(dialogs->askedSaves.size(), 1);
        QCOMPARE(dialogs->askedSaves.first().second,
                 QStringLiteral("DUPONT Marie - Ordonnance du 07-03-2025 - %1.pdf")
                     .arg(appClock().today().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    void aCancelledSaveShowsNoMark()
    {
        auto preview = shownPreview(1);
        dialogs->cancelSave();
        QSignalSpy statuses(preview.get(), &PdfPreview::statusChanged);
        preview->button(QStringLiteral("Télécharger"))->click();
        // The preview is idle before the click too. Waiting for two changes makes sure that the
        // save has begun and ended before idle is checked.
        QTRY_VERIFY(statuses.size() >= 2);
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
        for (const QList<QVariant> &s : statuses) {
            QVERIFY(s.first().value<PdfPreviewStatus>() != PdfPreviewStatus::done);
            QVERIFY(s.first().value<PdfPreviewStatus>() != PdfPreviewStatus::error);
        }
    }

    void aFailedSaveShowsTheCross()
    {
        auto preview = shownPreview(1);
        // The folder does not exist, so the file cannot be opened for writing. The cross also
        // gives way to idle by itself.
        dialogs->answerSave(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        preview->button(QStringLiteral("Télécharger"))->click();
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::error);
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
    }

    void printingHandsTheBytesToThePrinter()
    {
        auto preview = shownPreview(2);
        preview->button(QStringLiteral("Imprimer"))->click();
        QTRY_COMPARE(printer->jobs.size(), 1);
        // The job is called "Document", whatever name the preview was given.
        QCOMPARE(printer->jobs.first().name, QStringLiteral("Document"));
        QCOMPARE(printer->jobs.first().pdf, preview->bytes());
        QCOMPARE(preview->status(), PdfPreviewStatus::busy); // no done mark for a print
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
        // Holds for the next job only, and makes the same button end in an error this time.
        printer->failNext = QStringLiteral("Imprimante hors ligne");
        preview->button(QStringLiteral("Imprimer"))->click();
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::error);
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
    }

    void closingBeforeTheSecondIsUpIsHarmless()
    {
        auto preview = shownPreview(1);
        dialogs->answerSave(dir.filePath(QStringLiteral("vite.pdf")));
        preview->button(QStringLiteral("Télécharger"))->click();
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::done);
        // Destroys the preview while its done mark is still up, so the return to idle is still
        // pending.
        preview.reset();
        // Stays past the second that the mark lasts: anything that still reached for the deleted
        // preview would do so during this wait.
        QTest::qWait(1200);
    }

    void bytesThatAreNotAPdfShowNothing()
    {
        // The preview can be built from any bytes; it then shows a message in place of the pages.
        PdfPreview preview(QByteArray("pas un PDF"), QStringLiteral("x"));
        QVERIFY(!preview.isReadable());
        preview.show();
        auto *said = preview.findChild<QLabel *>(QStringLiteral("pdfUnreadable"));
        QVERIFY(said && said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Le document PDF est illisible."));
    }

    void eachPagePrintsOntoAnA4Page()
    {
        auto preview = shownPreview(3);
        preview->button(QStringLiteral("Imprimer"))->click();
        QTRY_COMPARE(printer->jobs.size(), 1);
        QPdfDocument printed;
        QCOMPARE(printed.load(printer->jobs.first().file), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            const QSizeF size = printed.pagePointSize(page);
            // A4 is 210 by 297 mm; at 72 points to 25.4 mm that makes 595.28 by 841.89 points. The
            // margin of 1.5 allows for rounding.
            QVERIFY2(qAbs(size.width() - 595.28) < 1.5 && qAbs(size.height() - 841.89) < 1.5, "not an A4 page");
        }
    }

    void aCancelledPrintLeavesNothing()
    {
        auto preview = shownPreview(2);
        const QDir prints(dir.filePath(QStringLiteral("prints")));
        // The folder keeps the files printed by earlier tests, so the list is compared with this
        // one instead of being expected empty.
        const QStringList before = prints.entryList(QDir::Files);
        printer->cancelNext = true;
        QSignalSpy statuses(preview.get(), &PdfPreview::statusChanged);
        preview->button(QStringLiteral("Imprimer"))->click();
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
        QVERIFY(printer->jobs.isEmpty());
        QCOMPARE(prints.entryList(QDir::Files), before);
        for (const QList<QVariant> &s : std::as_const(statuses))
            QVERIFY(s.first().value<PdfPreviewStatus>() != PdfPreviewStatus::error);
        // A cancel is the user's choice, so it is told neither by the cross nor by a toast.
        QVERIFY(!currentToast());
    }

    void failuresAreToastedToo_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("title");
        // The two rows fail in different places: the save at the disk, the print in the scripted
        // printer.
        QTest::newRow("save into a folder that does not exist") << false << "Erreur lors de l'enregistrement";
        QTest::newRow("print") << true << "Erreur lors de l'impression";
    }
    void failuresAreToastedToo()
    {
        QFETCH(bool, print);
        QFETCH(QString, title);
        auto preview = shownPreview(1);
        if (print)
            printer->failNext = QStringLiteral("Imprimante hors ligne");
        else
            dialogs->answerSave(dir.filePath(QStringLiteral("absent/dossier/x.pdf")));
        preview->button(print ? QStringLiteral("Imprimer") : QStringLiteral("Télécharger"))->click();
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::error);
        // Read as soon as the error status is seen, so the toast must be up by then.
        QVERIFY(previewToast().contains(title));
    }

    void printAndSaveAreDisabledWhileTheyRun()
    {
        // The locator becomes the owner when the factory wraps this pointer at the first print, so
        // the test must not delete it.
        auto *held = new HeldPrintSink;
        // Takes the place of the sink registered in init(); printer does not see the jobs of this
        // test.
        serviceLocator().registerLazySingleton<PrintSink>([held] { return std::unique_ptr<PrintSink>(held); });
        auto preview = shownPreview(1);
        QToolButton *printButton = preview->button(QStringLiteral("Imprimer"));
        printButton->click();
        QCOMPARE(held->started, 1);
        QVERIFY(!printButton->isEnabled());
        // click() does nothing on a disabled button, so the count must stay at 1.
        printButton->click();
        QCOMPARE(held->started, 1);
        // Only the action under way is disabled; saving stays possible while the print dialog is
        // open.
        QVERIFY(preview->button(QStringLiteral("Télécharger"))->isEnabled());
        // Lets the waiting print() finish, after which the preview enables its button again.
        Q_EMIT held->release();
        QTRY_VERIFY(printButton->isEnabled());
    }
};

QTEST_MAIN(TestPdfPreview)
#include "tst_pdf_preview.moc"
