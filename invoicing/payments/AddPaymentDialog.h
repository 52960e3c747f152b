#pragma once

#include "frame/net/Creation.h"
#include "invoicing/Invoice.h"

#include <QCoro/QCoroTask>
#include <QToolButton>
#include <QWidget>

#include <functional>

class CancelEntryButton;
class LabeledTextField;
class LoadingButton;
class PaymentMethodDropdown;
class QLabel;

// The content of "Ajouter un paiement": the amount, the method and the error
// text. "Enregistrer" awaits the payment; a refused or failed one keeps the
// dialog open with what was typed.
class AddPaymentDialog : public QWidget
{
    Q_OBJECT

public:
    AddPaymentDialog(InvoiceListItem item, std::function<void()> onPaid, QWidget *parent = nullptr);

    static QString titleFor(const InvoiceListItem &item);

    const PaymentForm &payment() const { return m_payment; }
    QString errorText() const;
    LabeledTextField *amountField() const { return m_amount; }
    PaymentMethodDropdown *methodDropdown() const { return m_method; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> save();

    static inline const QString aboveRemaining = QStringLiteral("Le montant saisi est supérieur au montant restant à payer");
    static inline const QString noAmount = QStringLiteral("Veuillez saisir un montant");

private:
    void amountTyped(const QString &text);
    bool exceedsRemaining() const;
    void setError(const QString &text);

    InvoiceListItem m_item;
    std::function<void()> m_onPaid;
    PaymentForm m_payment;
    bool m_readable = true;
    LabeledTextField *m_amount = nullptr;
    PaymentMethodDropdown *m_method = nullptr;
    QLabel *m_error = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};

// Opens "Ajouter un paiement" for a row; `onPaid` runs once per attempt,
// whatever its outcome, so that the list shows what the back-end holds.
void openAddPaymentDialog(QWidget *context, const InvoiceListItem &item, std::function<void()> onPaid);

// "Payer la facture": absent on a paid invoice.
class PayInvoiceButton : public QToolButton
{
    Q_OBJECT

public:
    PayInvoiceButton(InvoiceListItem item, std::function<void()> onPaid, QWidget *parent = nullptr);

    // Whether an invoice of this status can be paid here.
    static bool offersPayment(PaymentStatus status) { return status != PaymentStatus::Paid; }

private:
    InvoiceListItem m_item;
    std::function<void()> m_onPaid;
};
