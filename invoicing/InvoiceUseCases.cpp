/*
 * Refuses an invoice whose payments exceed its billed total, and makes both creations, of an
 * invoice and of a payment, recoverable when their answer is lost. The two "once" functions hand
 * `creation::createOnce` a way to look for what was sent, a way to send it, the wording and a
 * memory. The look-ups read the patient's invoice list through `GetPatientInvoices` and compare
 * amounts. They keep "not there" (`nothing`) apart from "could not look" (`failed`).
 */
#include "invoicing/InvoiceUseCases.h"

#include "frame/services/ServiceLocator.h"

#include <cmath>

QCoro::Task<ApiResult<InvoiceCreationResult>> CreateInvoice::checkAndSend(Invoice invoice)
{
    // The sums are whole centimes in `qint64`, so the comparison has no rounding. Rates of 15000
    // and 5000 bill 20000: payments of 20000 pass, since equality is allowed, and 20001 is refused
    // before a request is made.
    qint64 billed = 0;
    for (const ServiceProvision &p : invoice.serviceProvisions)
        billed += p.rate;
    qint64 paid = 0;
    for (const Payment &p : invoice.payments)
        paid += p.amount;
    if (paid > billed)
        co_return ApiResult<InvoiceCreationResult>::failure(overpaidMessage);
    co_return co_await m_repository.createInvoice(std::move(invoice));
}

QCoro::Task<ApiResult<InvoiceCreationResult>> CreateInvoice::call(Invoice invoice)
{
    // `checkAndSend` holds the awaiting part so that `guard::asFailure` can wrap its whole task;
    // whatever it raises comes back as a failed result.
    return guard::asFailure(checkAndSend(std::move(invoice)));
}

namespace {

bool sameDirhams(double dirhams, qint64 centimes)
{
    // The list carries dirhams as doubles, what was sent is in centimes. Half a centime of
    // tolerance absorbs binary noise (0.29 × 100 is slightly under 29) while a real difference of
    // one centime is still refused.
    return std::abs(dirhams * 100.0 - double(centimes)) < 0.5;
}

// The due day as the list writes it: "dd/MM/yyyy", or an ISO text.
bool sameDueDay(const QString &shown, const QDateTime &sent)
{
    // Only the calendar day counts. The ISO form is matched as a prefix, so a time written after
    // the day does not matter.
    const QDate day = sent.date();
    return shown == day.toString(QStringLiteral("dd/MM/yyyy")) || shown.startsWith(day.toString(Qt::ISODate));
}

// One page of the patient's invoices; nullopt when it could not be read.
QCoro::Task<std::optional<PagedApiResult<InvoiceListItem>>> patientInvoices(int patientId, int page)
{
    // An exception and an unsuccessful answer both end as nullopt, which the look-ups turn into
    // `failed`. An unreadable list must not pass for a list without the invoice.
    try {
        PagedApiResult<InvoiceListItem> read =
            co_await serviceLocator().get<GetPatientInvoices>().call(patientId, page, InvoiceRemoteDataSource::patientPageSize);
        if (read.succeeded)
            co_return read;
    } catch (...) {
    }
    co_return std::nullopt;
}

bool owesOnPage(const PagedApiResult<InvoiceListItem> &page)
{
    // Half a centime is the limit here too: a remainder of 0.004 is rounding noise, 0.01 is a
    // debt.
    for (const InvoiceListItem &item : page.data)
        if (item.remainingAmount > 0.005)
            return true;
    return false;
}

} // namespace

QCoro::Task<creation::ReadBack<InvoiceCreationResult>> invoicereadback::findInvoice(Invoice sent)
{
    using Found = creation::ReadBack<InvoiceCreationResult>;
    qint64 billed = 0;
    for (const ServiceProvision &p : sent.serviceProvisions)
        billed += p.rate;
    qint64 paid = 0;
    for (const Payment &p : sent.payments)
        paid += p.amount;
    // The one sent is among the newest: the first page holds it.
    const std::optional<PagedApiResult<InvoiceListItem>> page = co_await patientInvoices(sent.patientId, 1);
    if (!page)
        co_return Found::failed();
    for (const InvoiceListItem &item : page->data) {
        // All three must agree. For 20000 billed and 5000 paid, the row must show an amount of
        // 200.0, a remainder of 150.0 and the due day sent.
        if (sameDirhams(item.amount, billed) && sameDirhams(item.remainingAmount, billed - paid)
            && sameDueDay(item.dueDate, sent.dueDate)) {
            InvoiceCreationResult result;
            // The creation's own answer was lost, so `hasDebt` is rebuilt from all the rows of
            // this page, not only the one found.
            result.hasDebt = owesOnPage(*page);
            co_return Found::found(result);
        }
    }
    co_return Found::nothing();
}

QCoro::Task<creation::ReadBack<PaymentResult>> invoicereadback::findPayment(Payment sent, int patientId,
                                                                             double remainingBefore)
{
    using Found = creation::ReadBack<PaymentResult>;
    const int invoiceId = sent.invoiceId.value_or(0);
    // The patient's invoices page by page until the one paid; a bounded walk.
    for (int number = 1; number <= 100; ++number) {
        const std::optional<PagedApiResult<InvoiceListItem>> page = co_await patientInvoices(patientId, number);
        if (!page)
            co_return Found::failed();
        for (const InvoiceListItem &item : page->data) {
            if (item.id != invoiceId)
                continue;
            // Owed 300.0 before and 10000 centimes sent: a remainder of 200.0 now gives a drop of
            // 100.0, and the payment arrived. Still 300.0 gives no drop, so `nothing`; the invoice
            // was found, and later pages need no reading.
            if (!sameDirhams(remainingBefore - item.remainingAmount, sent.amount))
                co_return Found::nothing();
            PaymentResult result;
            result.hasDebt = owesOnPage(*page);
            co_return Found::found(result);
        }
        if (!page->hasNextPage)
            break;
    }
    co_return Found::nothing();
}

QCoro::Task<ApiResult<InvoiceCreationResult>> invoicereadback::createInvoiceOnce(Invoice invoice)
{
    // The step lambdas are no coroutines themselves. They pass their argument by value into the
    // task they return, so that task depends on nothing the lambda holds.
    creation::Steps<Invoice, InvoiceCreationResult> steps;
    steps.findArrived = [](Invoice sent) { return findInvoice(std::move(sent)); };
    steps.create = [](Invoice sent) { return serviceLocator().get<CreateInvoice>().call(std::move(sent)); };
    steps.wording = invoiceWording();
    // The memory is keyed by request and patient, so it is not tied to one form. The key is taken
    // before `invoice` is moved away below.
    const auto memory = creation::memoryFor<Invoice>(QStringLiteral("POST /api/v1/invoices/create"),
                                                     QString::number(invoice.patientId));
    QCoro::Task<ApiResult<InvoiceCreationResult>> creating = creation::createOnce(memory, std::move(invoice), std::move(steps));
    co_return co_await std::move(creating);
}

QCoro::Task<ApiResult<PaymentResult>> invoicereadback::addPaymentOnce(InvoiceListItem item, Payment payment)
{
    creation::Steps<SentPayment, PaymentResult> steps;
    steps.findArrived = [patientId = item.patientId](SentPayment sent) {
        return findPayment(std::move(sent.payment), patientId, sent.remainingBefore);
    };
    steps.create = [](SentPayment sent) { return serviceLocator().get<AddPayment>().call(std::move(sent.payment)); };
    steps.wording = paymentWording();
    // Keyed by the invoice, not the patient: payments to two invoices of one patient do not share
    // a memory.
    const auto memory = creation::memoryFor<SentPayment>(QStringLiteral("POST /api/v1/invoices/add-payment"),
                                                         QString::number(item.id));
    // The amount owed is taken from the list row as it stood before sending; `findPayment`
    // measures the drop from it.
    QCoro::Task<ApiResult<PaymentResult>> paying =
        creation::createOnce(memory, SentPayment{std::move(payment), item.remainingAmount}, std::move(steps));
    co_return co_await std::move(paying);
}

const creation::Wording &invoicereadback::invoiceWording()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The three texts are matched by position: the doubt, the news that it had arrived, the
    // short form of the doubt.
    static const creation::Wording wording{
        QStringLiteral("La facture a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
        QStringLiteral("La facture envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une seconde."),
        QStringLiteral("La facture a peut-être déjà été enregistrée"),
    };
    return wording;
}

const creation::Wording &invoicereadback::paymentWording()
{
    static const creation::Wording wording{
        QStringLiteral("Le paiement a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en ajouter un second."),
        QStringLiteral("Le paiement envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en ajouter un second."),
        QStringLiteral("Le paiement a peut-être déjà été enregistré"),
    };
    return wording;
}
