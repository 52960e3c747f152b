/*
 * Takes a payment for one invoice: the button opens a dialog whose form starts at the remaining
 * amount, and save() checks the entry and sends it. Typing updates m_payment and m_readable and
 * shows a problem at once; save() tests them again before anything is sent. What save() needs
 * after the reply is copied before the wait, as the dialog may be closed by then. The caller's
 * `onPaid` runs after a failure too, so a list can reload whatever the outcome.
 */
#include "invoicing/payments/AddPaymentDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/Toast.h"
#include "invoicing/InvoiceDebt.h"
#include "invoicing/InvoiceSurfaces.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/editor/InvoiceEditorParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t paymentGlyph = 0xE8A1;

// The second value tells whether the amount is whole: true for 250.0, false for 250.5. Infinity
// equals its own floor, so it has to be ruled out separately.
DhAmount remainingOf(const InvoiceListItem &item)
{
    const double r = item.remainingAmount;
    return DhAmount{r, std::isfinite(r) && std::floor(r) == r};
}

} // namespace

// The no-break space keeps the colon on the same line as the word before it.
QString AddPaymentDialog::titleFor(const InvoiceListItem &item)
{
    return QStringLiteral("Ajouter un paiement (Montant restant à payer\u00a0: ") + InvoiceListItem::amountText(item.remainingAmount)
           + QLatin1Char(' ') + MessageCatalogue::currency() + QLatin1Char(')');
}

AddPaymentDialog::AddPaymentDialog(InvoiceListItem item, std::function<void()> onPaid, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_onPaid(std::move(onPaid))
    , m_payment(PaymentForm::defaultPayment())
{
    setObjectName(QStringLiteral("addPaymentDialog"));
    // The form itself starts at the full rest, not just the text field, so saving without typing
    // pays the whole remaining amount.
    m_payment.amount = remainingOf(m_item);
    m_payment.invoiceId = m_item.id;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    LabeledTextFieldParams params;
    params.label = QStringLiteral("Montant restant à payer");
    params.initialValue = formatAmount(m_payment.amount.value);
    params.required = false;
    params.keyboardType = FieldKind::Number;
    params.autofocus = true;
    params.onChanged = [this](const QString &text) { amountTyped(text); };
    m_amount = new LabeledTextField(params, this);
    m_amount->setObjectName(QStringLiteral("paymentAmountField"));
    column->addWidget(m_amount);
    // Choosing a method also clears an error about the amount; save() finds it again if it still
    // holds.
    m_method = new PaymentMethodDropdown([this](ValidPaymentMethod method) {
        setError({});
        m_payment.paymentMethod = method;
    }, this);
    column->addWidget(m_method);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("paymentError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #F44336; font-size: 13px;"));
    column->addWidget(m_error);
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new CancelEntryButton([self = QPointer<AddPaymentDialog>(this)] {
        if (self)
            closeInvoiceSurface(self);
    }, this);
    buttons->addWidget(m_cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("savePaymentButton"));
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    unsavedtyping::declare(this, {QStringLiteral("le paiement")});
}

QString AddPaymentDialog::errorText() const
{
    return m_error->text();
}

void AddPaymentDialog::setError(const QString &text)
{
    m_error->setText(text);
}

// Compared in centimes rather than as raw doubles, where 0.1 + 0.2 already comes out above 0.3. An
// amount equal to the rest is accepted, so an invoice can be paid in full.
bool AddPaymentDialog::exceedsRemaining() const
{
    return money::toCentimes(m_payment.amount.value) > money::toCentimes(m_item.remainingAmount);
}

void AddPaymentDialog::amountTyped(const QString &text)
{
    setError({});
    // The text is read into m_payment first, whatever the second test says. An emptied field isn't
    // reported as unreadable, so clearing it to type another amount doesn't raise that error.
    m_readable = m_payment.setAmountFromText(text) || text.trimmed().isEmpty();
    // The amount is checked only if the text could be read; otherwise the message is about the
    // text, not about a number that may not match it. The limit of the remaining amount comes
    // last, for an amount that is otherwise valid.
    if (const std::optional<QString> problem = m_readable ? money::problem(m_payment.amount.value) : money::invalidMessage)
        setError(*problem);
    else if (exceedsRemaining())
        setError(aboveRemaining);
}

// The checks stop at the first problem and leave the dialog open with its message. Past them, each
// outcome ends in the call of `onPaid`.
QCoro::Task<> AddPaymentDialog::save()
{
    // Comes first, because m_payment.amount doesn't stand for the text on screen when that text
    // couldn't be read.
    if (!m_readable) {
        setError(money::invalidMessage);
        co_return;
    }
    if (const std::optional<QString> problem = money::problem(m_payment.amount.value)) {
        setError(*problem);
        co_return;
    }
    // A test of save() alone: amountTyped() has no such step of its own.
    if (money::toCentimes(m_payment.amount.value) == 0) {
        setError(noAmount);
        co_return;
    }
    if (exceedsRemaining()) {
        setError(aboveRemaining);
        co_return;
    }
    QPointer<AddPaymentDialog> self(this);
    // The toast belongs to the application's window, under the dialog.
    InvoiceDialog *dialog = InvoiceDialog::of(this);
    // Found before the wait, while the dialog still exists to lead to it. Without a dialog or a
    // parent, the widget's own window is used; the guarded pointer then skips the toast if that
    // window has closed.
    QPointer<QWidget> window = dialog && dialog->parentWidget() ? dialog->parentWidget() : this->window();
    // This copy and the next live in the coroutine, so they can be used after the wait even when
    // the dialog and its members are gone.
    const InvoiceListItem item = m_item;
    const std::function<void()> onPaid = m_onPaid;
    ApiResult<PaymentResult> result;
    // Covers both the start of the payment and the wait for it, so an exception from either ends
    // as a failed result and still reaches the code below.
    try {
        QCoro::Task<ApiResult<PaymentResult>> paying =
            invoicereadback::addPaymentOnce(item, Payment::fromForm(m_payment));
        result = co_await std::move(paying);
    } catch (...) {
        result = ApiResult<PaymentResult>::emptyFailure();
    }
    if (result.succeeded) {
        // A successful reply may carry no data, and then the patient's debt is left as it was.
        // This doesn't depend on the dialog still being open.
        if (result.data)
            applyPatientDebt(item.patientId, result.data->hasDebt);
        // A payment found on the back-end rather than sent again says so.
        if (!result.messages.isEmpty() && window)
            showToast(window, NotificationVelmorType::success, QStringLiteral("Paiement ajouté"),
                      result.joinedMessages());
        // Closed only on success; after a failure the dialog stays with its entry.
        if (self)
            closeInvoiceSurface(self);
    } else {
        // A payment that may have arrived is never one to simply send again.
        QStringList lines;
        // The line asking to try again is added only when an answer came. For a refusal with one
        // message the toast has two lines; without an answer it has the messages alone.
        if (!result.unanswered)
            lines << QStringLiteral("Une erreur s'est produite lors de l'ajout du paiement. Veuillez réessayer.");
        for (const QString &m : result.messages)
            if (!m.isEmpty())
                lines << m;
        if (window)
            showToast(window, NotificationVelmorType::error,
                      result.unanswered ? invoicereadback::paymentWording().uncertainTitle
                                        : QStringLiteral("Le paiement n'a pas été ajouté"),
                      lines.join(QLatin1Char('\n')));
    }
    // Runs for failures as well: an unanswered payment may have been recorded, and a reload can
    // show it. The copy is called, since m_onPaid may have gone with the dialog.
    if (onPaid)
        onPaid();
}

void openAddPaymentDialog(QWidget *context, const InvoiceListItem &item, std::function<void()> onPaid)
{
    if (!context)
        return;
    auto *content = new AddPaymentDialog(item, std::move(onPaid));
    auto *dialog = new InvoiceDialog(context, AddPaymentDialog::titleFor(item), content, 0.5, 0.3);
    dialog->setObjectName(QStringLiteral("addPaymentWindow"));
    dialog->setMinimumWidth(460);
    // As tall as its fields, its buttons and the error line under them ask
    // (at least 300 px and the share the window gives it), never taller than
    // the window.
    contentfit::growWithContent(dialog, context->window(), 0.3, 300);
    QPointer<AddPaymentDialog> guard(content);
    // Closing the window goes through the cancel button, so both ways of leaving the dialog behave
    // alike. The guard covers a close request that comes after the content is destroyed.
    dialog->setCloseRequest([guard] {
        if (guard)
            guard->cancelButton()->click();
    });
    dialog->open();
}

// Keeps its own copy of the invoice, so the dialog opens with the remaining amount known when the
// button was made; a newer amount needs a new button.
PayInvoiceButton::PayInvoiceButton(InvoiceListItem item, std::function<void()> onPaid, QWidget *parent)
    : QToolButton(parent)
    , m_item(std::move(item))
    , m_onPaid(std::move(onPaid))
{
    setObjectName(QStringLiteral("payInvoiceButton"));
    setToolTip(QStringLiteral("Payer la facture"));
    setAccessibleName(toolTip());
    setIcon(theme::icon(paymentGlyph, QColor(0x2E, 0x7D, 0x32), 20));
    setIconSize(QSize(20, 20));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 15px; padding: 5px; }"
                                 "QToolButton:hover { background: #E8F5E9; }"));
    // The button exists for each status but is hidden where no payment is offered.
    setVisible(offersPayment(m_item.paymentStatus));
    connect(this, &QToolButton::clicked, this, [this] { openAddPaymentDialog(this, m_item, m_onPaid); });
}
