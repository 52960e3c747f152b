// The printing of the VelmorPdf module: the system print dialog and printer,
// and the PDF files of the tests' and screenshots' printer.
#include "frame/ui/pdf/PrintSink.h"
#include "frame/ui/display/DialogResult.h"

#include "frame/core/AppError.h"

#include <QApplication>
#include <QBuffer>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

// PrinterPrintSink applies this before its dialog opens, so it is a starting point that the user
// can still change there.
void setPrintPageLayout(QPrinter &printer, const QString &jobName)
{
    printer.setDocName(jobName);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(56.69, 56.69, 56.69, 56.69), QPageLayout::Point));
}

// Draws synchronously, one image per page. The document is checked before the painter begins, so
// an unreadable PDF does not start a print job.
void printPdfPages(const QByteArray &pdf, QPrinter &printer)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        throw AppError(QStringLiteral("Le document PDF est illisible."));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("L'imprimante n'a pas pu être ouverte."));
    // The area inside the margins, in printer pixels. The painter's origin is its top left corner,
    // which is why pages are drawn at (0, 0).
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Pages are rendered at no more than 300 dpi and scaled onto the page: a
    // high-resolution printer would otherwise ask for images of half a gigabyte.
    const qreal renderDpi = std::min<qreal>(printer.resolution(), 300);
    for (int page = 0; page < document.pageCount(); ++page) {
        // begin() has already opened the first page; asking for one there too would print a blank
        // sheet first.
        if (page > 0 && !printer.newPage())
            throw AppError(QStringLiteral("L'imprimante a refusé une page."));
        QSizeF target = document.pagePointSize(page) * printer.resolution() / 72.0;
        // Fits the page to the area, enlarging small pages as well. An A4 page at 1200 dpi is
        // about 9917 x 14033 pixels; with 2 cm margins it becomes about 8027 x 11359, and the
        // image is rendered at a quarter of that, 2007 x 2840.
        target.scale(QSizeF(area.size()), Qt::KeepAspectRatio);
        const QSize rendered = (target * renderDpi / printer.resolution()).toSize();
        const QImage image = document.render(page, rendered);
        painter.drawImage(QRectF(QPointF(0, 0), target), image);
    }
    if (!painter.end())
        throw AppError(QStringLiteral("L'impression n'a pas pu être terminée."));
}

QCoro::Task<> PrinterPrintSink::print(QByteArray pdf, QString jobName)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    setPrintPageLayout(*printer, jobName);
    // The parent window may delete the dialog during the wait; the QPointer then turns null and
    // deleteLater is skipped.
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setModal(true);
    // Returns at once, unlike exec(); the coroutine waits below while the event loop keeps
    // running.
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    if (dialog)
        dialog->deleteLater();
    // A cancelled dialog ends the task normally, without an exception.
    if (result != QDialog::Accepted)
        co_return;
    printPdfPages(pdf, *printer);
}

QCoro::Task<> PdfFilePrintSink::print(QByteArray pdf, QString jobName)
{
    // The failure is looked at first and used up by one job; a cancelNext set at the same time
    // stays for the job after it.
    if (!failNext.isEmpty()) {
        const QString text = std::exchange(failNext, QString());
        throw AppError(text);
    }
    if (std::exchange(cancelNext, false))
        co_return;
    Job job{jobName, pdf, {}};
    if (!m_folder.isEmpty()) {
        QDir().mkpath(m_folder);
        // Numbered from the jobs recorded so far: the first is print_1.pdf. Cancelled and failed
        // jobs are not recorded, so their number is used again.
        job.file = QDir(m_folder).filePath(QStringLiteral("print_%1.pdf").arg(jobs.size() + 1));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job.file);
        setPrintPageLayout(printer, jobName);
        printPdfPages(pdf, printer);
    }
    jobs.append(job);
    co_return;
}

// The module's entry point, resolved by name.
extern "C" PrintSink *velmorPrinterPrintSink()
{
    return new PrinterPrintSink;
}
