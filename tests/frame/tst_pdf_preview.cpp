// The in-app PDF viewer: its toolbar, save and print through their seams.
#include "frame/files/FileDialogs.h"
#include "frame/files/FileRepository.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "frame/ui/pdf/PrintSink.h"
#include "frame/ui/pdf/SaveFileUseCase.h"
#include "tests/support/StandinFixture.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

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
    painter.end();
    return bytes;
}

} // namespace

class TestPdfPreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    ScriptedFileDialogs *dialogs = nullptr;
    PdfFilePrintSink *printer = nullptr;
    QTemporaryDir dir;

    std::unique_ptr<PdfPreview> shownPreview(int pages = 3)
    {
        auto preview = std::make_unique<PdfPreview>(pdfOfPages(pages), QStringLiteral("Ordonnance du 07/03/2025"));
        preview->resize(900, 700);
        preview->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(preview.get())); }();
        return preview;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        serviceLocator().registerLazySingleton<FileDialogs>([this] {
            auto scripted = std::make_unique<ScriptedFileDialogs>();
            dialogs = scripted.get();
            return scripted;
        });
        serviceLocator().registerLazySingleton<PrintSink>([this] {
            auto sink = std::make_unique<PdfFilePrintSink>();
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
        dialogs = nullptr;
        printer = nullptr;
    }

    void theToolbarOffersEveryAction()
    {
        auto preview = shownPreview();
        for (const char *tip : {"Page précédente", "Page suivante", "Zoom avant", "Zoom arrière", "Mode de présentation",
                                "Télécharger", "Imprimer"}) {
            QToolButton *button = preview->button(QString::fromUtf8(tip));
            QVERIFY2(button && button->isVisible() && button->isEnabled(), tip);
        }
        QVERIFY(preview->isReadable());
        QCOMPARE(preview->pageCount(), 3);
        QCOMPARE(preview->status(), PdfPreviewStatus::idle);
    }

    void pagesZoomAndMode()
    {
        auto preview = shownPreview();
        QCOMPARE(preview->currentPage(), 0);
        preview->button(QStringLiteral("Page suivante"))->click();
        QTRY_COMPARE(preview->currentPage(), 1);
        preview->button(QStringLiteral("Page précédente"))->click();
        QTRY_COMPARE(preview->currentPage(), 0);
        preview->button(QStringLiteral("Page précédente"))->click();
        QCOMPARE(preview->currentPage(), 0); // the first page stays
        const qreal zoom = preview->zoomFactor();
        preview->button(QStringLiteral("Zoom avant"))->click();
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
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::done);
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), preview->bytes());
        QCOMPARE(dialogs->askedSaves.size(), 1);
        QCOMPARE(dialogs->askedSaves.first().first, QStringLiteral("Enregistrer le fichier"));
        // Milliseconds since the epoch: thirteen digits.
        QVERIFY(QRegularExpression(QStringLiteral("^document_\\d{13}\\.pdf$")).match(dialogs->askedSaves.first().second).hasMatch());
        QCOMPARE(statuses.first().first().value<PdfPreviewStatus>(), PdfPreviewStatus::busy);
    }

    void aCancelledSaveShowsNoMark()
    {
        auto preview = shownPreview(1);
        dialogs->cancelSave();
        QSignalSpy statuses(preview.get(), &PdfPreview::statusChanged);
        preview->button(QStringLiteral("Télécharger"))->click();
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
        QCOMPARE(printer->jobs.first().name, QStringLiteral("Document"));
        QCOMPARE(printer->jobs.first().pdf, preview->bytes());
        QCOMPARE(preview->status(), PdfPreviewStatus::busy); // no done mark for a print
        QTRY_COMPARE(preview->status(), PdfPreviewStatus::idle);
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
        preview.reset();
        QTest::qWait(1200);
    }

    void bytesThatAreNotAPdfShowNothing()
    {
        PdfPreview preview(QByteArray("pas un PDF"), QStringLiteral("x"));
        QVERIFY(!preview.isReadable());
    }
};

QTEST_MAIN(TestPdfPreview)
#include "tst_pdf_preview.moc"
