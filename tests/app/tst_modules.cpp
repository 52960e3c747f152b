// The modules (the microphone, the PDF engine and the printer) are loaded the
// first time they are needed: the start to the login page maps none of their
// libraries, and each works once loaded.
#include "app/Composition.h"
#include "consultations/dictation/AudioRecorder.h"
#include "frame/app/Modules.h"
#include "frame/core/AppError.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "frame/ui/pdf/PrintSink.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

namespace {

// Whether a library whose file name contains `name` is mapped into the process.
bool mapped(const char *name)
{
    // The kernel lists the mappings of this process here, with the path of each mapped file. The
    // whole text is searched, so a partial name is enough: "libQt6Pdf" also matches
    // libQt6PdfWidgets.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

QByteArray twoPagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Première page"));
    writer.newPage();
    painter.drawText(100, 100, QStringLiteral("Seconde page"));
    // Ending the painter makes the writer finish the document into the buffer. Left to the
    // destructors, that would happen only after the return value had been formed.
    painter.end();
    return bytes;
}

} // namespace

// Qt Test runs these slots in the order they are declared, all in one process, and a library
// mapped by one test can still be mapped in the next. A new test that uses a module therefore
// belongs below the first one.
class TestModules : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<StandinFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // First of all: nothing before it may have loaded a module.
    void theStartToTheLoginPageLoadsNoModule()
    {
#ifndef Q_OS_LINUX
        QSKIP("the mapped libraries are read from /proc");
#endif
        // Shows that the lookup works: mapped() also answers false when the maps can't be opened,
        // and the negative checks below would then pass without proving anything.
        QVERIFY(mapped("libApp"));
        appRouter().reset();
        testing::AppWindow app(QSize(1280, 800));
        QTRY_COMPARE(app.root->currentPage()->objectName(), QStringLiteral("loginPage"));
        for (const char *library : {"libVelmorAudio", "libVelmorPdf", "libQt6Multimedia", "libQt6Pdf",
                                    "libQt6PrintSupport", "libpulse"})
            QVERIFY2(!mapped(library), library);
    }

    void aPreviewShowsItsPdfThroughThePdfModule()
    {
        PdfPreview preview(twoPagePdf(), QStringLiteral("compte-rendu.pdf"));
        QVERIFY(preview.isReadable());
        QCOMPARE(preview.pageCount(), 2);
        QVERIFY(preview.findChild<QWidget *>(QStringLiteral("pdfView")));
        // The preview is never shown, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the label would appear once the preview did.
        QVERIFY(!preview.findChild<QWidget *>(QStringLiteral("pdfUnreadable"))->isVisibleTo(&preview));
#ifdef Q_OS_LINUX
        QVERIFY(mapped("libVelmorPdf"));
#endif
    }

    void theSystemsPrinterAndMicrophoneComeFromTheirModules()
    {
        QVERIFY(PrintSink::systemPrinter());
        std::unique_ptr<AudioRecorder> recorder = serviceLocator().get<AudioRecorders>().create();
        QVERIFY(recorder);
        QCOMPARE(recorder->state(), RecorderState::stopped);
#ifdef Q_OS_LINUX
        QVERIFY(mapped("libVelmorAudio"));
        QVERIFY(mapped("libQt6Multimedia"));
#endif
    }

    void aMissingModuleSaysSoInFrench()
    {
        // No library has this name, so loading itself fails. Only the start of the message is
        // compared, which leaves its ending free.
        try {
            modules::resolve(QStringLiteral("VelmorNowhere"), "velmorNothing");
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.text().startsWith(QStringLiteral("Un composant de Velmor est introuvable (VelmorNowhere)")),
                     qPrintable(error.text()));
        }
        // Here the library exists but lacks the requested function, which gives the other message,
        // compared whole.
        try {
            modules::resolve(QStringLiteral("VelmorPdf"), "velmorNothing");
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.text(), QStringLiteral("Un composant de Velmor est incomplet (VelmorPdf)."));
        }
    }
};

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
