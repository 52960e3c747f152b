#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

// Where a PDF goes to be printed, behind a seam: the system print dialog and
// printer in the application, a folder of PDF files in tests and screenshots.
class PrintSink
{
public:
    virtual ~PrintSink();

    // Completes when the print dialog has closed; raises when printing fails.
    virtual QCoro::Task<> print(QByteArray pdf, QString jobName) = 0;

    // The system's printer, a PrinterPrintSink of the VelmorPdf module (loaded
    // on this first call). Raises AppError when the module is missing.
    static std::unique_ptr<PrintSink> systemPrinter();
};

// What follows is built into the VelmorPdf module, with Qt's printing and
// PDF libraries; programs that use it directly link the module.

// The system print dialog, A4 with 2 cm margins, each page rendered from the PDF.
class PrinterPrintSink : public PrintSink
{
public:
    QCoro::Task<> print(QByteArray pdf, QString jobName) override;
};

class QPrinter;

// Renders every page of the PDF into the printer as the dialog left it: A4,
// 2 cm margins, each page fitted to the printable area. Raises when the PDF
// cannot be read or the printer cannot be opened.
void printPdfPages(const QByteArray &pdf, QPrinter &printer);
// The print job's page: A4 with 2 cm (56.69 points) all round.
void setPrintPageLayout(QPrinter &printer, const QString &jobName);

// Keeps every job it is given and, when a folder is set, prints each one as
// the printer would into a PDF file of that folder ("print_<n>.pdf"). The
// dialog is scripted: accepted unless cancelNext is set.
class PdfFilePrintSink : public PrintSink
{
public:
    explicit PdfFilePrintSink(QString folder = {}) : m_folder(std::move(folder)) {}

    QCoro::Task<> print(QByteArray pdf, QString jobName) override;

    struct Job
    {
        QString name;
        QByteArray pdf;
        QString file; // the printed file, when a folder is set
    };
    QList<Job> jobs;
    // The next job raises this text instead of printing.
    QString failNext;
    // The next dialog is cancelled: nothing is printed.
    bool cancelNext = false;

private:
    QString m_folder;
};
