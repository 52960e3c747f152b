#include "frame/ui/pdf/PrintSink.h"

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

#include <utility>

PrintSink::~PrintSink() = default;

QCoro::Task<> PrinterPrintSink::print(QByteArray pdf, QString jobName)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // A4, 2 cm all round (56.69 points).
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(56.69, 56.69, 56.69, 56.69), QPageLayout::Point));
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setModal(true);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return;

    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        throw AppError(QStringLiteral("Le document PDF est illisible."));
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw AppError(QStringLiteral("L'imprimante n'a pas pu être ouverte."));
    const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        const QSizeF points = document.pagePointSize(page);
        QSize size = (points * printer->resolution() / 72.0).toSize();
        size.scale(area.size(), Qt::KeepAspectRatio);
        const QImage image = document.render(page, size);
        painter.drawImage(QPoint(0, 0), image);
    }
    painter.end();
}

QCoro::Task<> PdfFilePrintSink::print(QByteArray pdf, QString jobName)
{
    if (!failNext.isEmpty()) {
        const QString text = std::exchange(failNext, QString());
        throw AppError(text);
    }
    jobs.append({jobName, pdf});
    if (!m_folder.isEmpty()) {
        QDir().mkpath(m_folder);
        QFile file(QDir(m_folder).filePath(QStringLiteral("print_%1.pdf").arg(jobs.size())));
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }
    co_return;
}
