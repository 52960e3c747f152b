#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Where a PDF goes to be printed, behind a seam: the system print dialog and
// printer in the application, a folder of PDF files in tests and screenshots.
class PrintSink
{
public:
    virtual ~PrintSink();

    // Completes when the print dialog has closed; raises when printing fails.
    virtual QCoro::Task<> print(QByteArray pdf, QString jobName) = 0;
};

// The system print dialog, A4 with 2 cm margins, each page rendered from the PDF.
class PrinterPrintSink : public PrintSink
{
public:
    QCoro::Task<> print(QByteArray pdf, QString jobName) override;
};

// Keeps every job it is given (and writes it to a folder when one is set).
class PdfFilePrintSink : public PrintSink
{
public:
    explicit PdfFilePrintSink(QString folder = {}) : m_folder(std::move(folder)) {}

    QCoro::Task<> print(QByteArray pdf, QString jobName) override;

    struct Job
    {
        QString name;
        QByteArray pdf;
    };
    QList<Job> jobs;
    // The next job raises this text instead of printing.
    QString failNext;

private:
    QString m_folder;
};
