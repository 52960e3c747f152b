#pragma once

#include "frame/core/Enums.h"
#include "invoicing/InvoiceReplies.h"

#include <QCoro/QCoroTask>
#include <QToolButton>

#include <functional>

class BusyIndicator;

// The invoice and care-sheet PDFs the back-end renders, shown in PdfPreview:
// in a dialog from 600 px of window width, else in a full page. A reply that
// fails, or whose content is not strict Base64, gives the "Erreur" toast;
// nothing happens when `screen` has gone in the meantime.
// The patient's name starts the name proposed when the PDF is saved.
QCoro::Task<> showInvoiceFile(QWidget *screen, int invoiceId, QString patientName = {});
QCoro::Task<> showCareSheetFile(QWidget *screen, int invoiceId, HealthCareType type, QString patientName = {});

// An icon button that stays busy (a spinner, presses ignored) while its
// request runs, so that a double click asks once and opens one document.
class FileActionButton : public QToolButton
{
    Q_OBJECT

public:
    explicit FileActionButton(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void run(std::function<QCoro::Task<>()> action);
    // The invoice's patient, who starts the name proposed for a saved PDF.
    void setPatientName(QString name) { m_patientName = std::move(name); }
    QString patientName() const { return m_patientName; }

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> runSteps(std::function<QCoro::Task<>()> action);
    void setBusy(bool busy);

    BusyIndicator *m_spinner = nullptr;
    QString m_patientName;
    QIcon m_icon;
    bool m_busy = false;
};

// "Imprimer la facture".
class PrintInvoiceButton : public FileActionButton
{
    Q_OBJECT

public:
    explicit PrintInvoiceButton(int invoiceId, QWidget *parent = nullptr);
};

// A menu of the two insurers, "CNOPS" and "CNSS", each opening its care sheet.
class CareSheetMenuButton : public FileActionButton
{
    Q_OBJECT

public:
    explicit CareSheetMenuButton(int invoiceId, QWidget *parent = nullptr);

    void choose(HealthCareType type);

private:
    int m_invoiceId;
};
