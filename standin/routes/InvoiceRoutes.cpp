/*
 * Registers HTTP handlers that check a JSON body or path parameters, work on the invoice store of
 * the server's current practice and answer with JSON. Small helpers turn optional JSON fields into
 * typed values, so that a missing field and a malformed one look the same to the handlers. Both
 * writing routes finish their checks before touching stored data, then update the patient's debt
 * before reporting it. The two listing routes share one path: filter and sort pointers into the
 * store, then serialise just the requested page.
 */
#include "standin/InvoiceStore.h"
#include "standin/Body.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

#include <QDateTime>

#include <algorithm>
#include <functional>

namespace standin {

namespace {


// Gives a date only when the key holds a string that parses as ISO; a missing key, another JSON
// type and an impossible date all give nullopt, so callers need a single test.
std::optional<QDateTime> dateTimeAt(const Json &object, const char *key)
{
    // The contains test must come before the indexing: the object is const, so looking up an
    // absent key cannot create it and is not allowed.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return std::nullopt;
    const QDateTime value = QDateTime::fromString(QString::fromStdString(object[key].get<std::string>()), Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// Expects a plain day such as 2024-03-05. A string with a time part, or a day like 2024-02-30,
// gives nullopt, which the listing route treats as no bound at all rather than as an error.
std::optional<QDate> filterDate(const Json &filter, const char *key)
{
    if (!filter.is_object() || !filter.contains(key) || !filter[key].is_string())
        return std::nullopt;
    const QDate date = QDate::fromString(QString::fromStdString(filter[key].get<std::string>()), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Falls back to an empty string, so a missing text field never causes a refusal by itself.
QString invoiceTextAt(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_string()
        ? QString::fromStdString(object[key].get<std::string>())
        : QString();
}

// Newest first, as the practice reads its invoices.
QList<const StoredInvoice *> newestFirst(const QList<StoredInvoice> &invoices,
                                         const std::function<bool(const StoredInvoice &)> &keep)
{
    // The list holds pointers into the caller's invoices, not copies. They stay valid only while
    // that list is neither changed nor destroyed, so build the reply before modifying the store.
    QList<const StoredInvoice *> list;
    for (const StoredInvoice &invoice : invoices)
        if (keep(invoice))
            list << &invoice;
    // Invoices with the same issue date are ordered by descending id, which keeps the order, and
    // so the page boundaries, the same from one request to the next.
    std::stable_sort(list.begin(), list.end(), [](const StoredInvoice *a, const StoredInvoice *b) {
        return a->issueDate != b->issueDate ? a->issueDate > b->issueDate : a->id > b->id;
    });
    return list;
}

// Pages count from 1 and both page and size must be at least 1, which the callers ensure. With
// page 2 and size 20, start is 20 and items 20 to 39 are sent; a page past the end gives an empty
// array.
Response pageOf(InvoiceStore &store, const QList<const StoredInvoice *> &list, int page, int size)
{
    OrderedJson items = OrderedJson::array();
    const int start = (page - 1) * size;
    for (int i = start; i >= 0 && i < start + size && i < list.size(); ++i)
        items.push_back(store.listItemJson(*list[i]));
    // The last argument is the size of the whole filtered list, not of this page.
    return paged(items, page, size, int(list.size()));
}

} // namespace

// Routes of invoicing: creation, payments, the practice's and a patient's
// invoices, and the invoice and care-sheet PDFs in Base64.
void registerInvoiceRoutes(StandinServer &server)
{
    // The handlers run after this function has returned, so they capture copies of these small
    // lambdas, which hold the server's address. The server must therefore outlive its routes.
    StandinServer *s = &server;
    // The store is looked up again at each request, so a handler works on the practice the server
    // holds at that moment. The explicit reference return type avoids working on a copy.
    auto store = [s]() -> InvoiceStore & { return s->practice().part<InvoiceStore>(); };
    auto patients = [s]() -> PatientStore & { return s->practice().part<PatientStore>(); };

    server.route("POST", QStringLiteral("/api/v1/invoices/create"), Access::SignedIn, [store, patients](Request &request) {
        const Json &body = request.body;
        // Creation gathers its problems and reports them together, whereas the other routes stop
        // at the first one.
        QStringList problems;
        if (!isInt(body, "patientId") || !patients().find(body["patientId"].get<int>()))
            problems << QStringLiteral("Patient introuvable.");
        // An absent key becomes a null Json, which is not an array, so it is refused by the same
        // test as a wrong type. Payments must be present too, but may be an empty array.
        const Json provisions = body.is_object() && body.contains("serviceProvisions") ? body["serviceProvisions"] : Json();
        const Json payments = body.is_object() && body.contains("payments") ? body["payments"] : Json();
        if (!provisions.is_array() || provisions.empty())
            problems << QStringLiteral("La facture doit contenir au moins une prestation.");
        if (!payments.is_array())
            problems << QStringLiteral("La liste des paiements est invalide.");
        const std::optional<QDateTime> issue = dateTimeAt(body, "issueDate");
        const std::optional<QDateTime> due = dateTimeAt(body, "dueDate");
        if (!issue || !due)
            problems << QStringLiteral("Les dates de la facture sont invalides.");
        if (!isInt(body, "invoiceContext") || body["invoiceContext"].get<int>() < 0 || body["invoiceContext"].get<int>() > 3)
            problems << QStringLiteral("Le contexte de facturation est invalide.");
        // Filled in while the input is being checked, but local until the end: a refusal simply
        // drops it and leaves the store untouched.
        StoredInvoice invoice;
        if (provisions.is_array())
            for (const Json &p : provisions) {
                if (!isInt(p, "rate") || p["rate"].get<qint64>() < 0 || !isInt(p, "medicalActId")) {
                    problems << QStringLiteral("Une prestation est invalide.");
                    // Stopping at the first bad entry keeps the same message from being repeated
                    // for each one.
                    break;
                }
                invoice.provisions << StoredProvision{invoiceTextAt(p, "serviceName"), invoiceTextAt(p, "description"),
                                                      p["rate"].get<qint64>(), p["medicalActId"].get<int>()};
            }
        if (payments.is_array())
            for (const Json &p : payments) {
                const std::optional<QDateTime> date = dateTimeAt(p, "paymentDate");
                if (!isInt(p, "amount") || p["amount"].get<qint64>() < 0 || !isInt(p, "paymentMethod")
                    || p["paymentMethod"].get<int>() < 0 || p["paymentMethod"].get<int>() > 2 || !date) {
                    problems << QStringLiteral("Un paiement est invalide.");
                    break;
                }
                // A payment of zero passes the checks but is not recorded.
                if (p["amount"].get<qint64>() > 0)
                    invoice.payments << StoredPayment{*date, p["amount"].get<qint64>(), p["paymentMethod"].get<int>()};
            }
        // Compared only when nothing else failed, since a loop that stopped early leaves
        // incomplete lists. A payment equal to the total is accepted.
        if (problems.isEmpty() && invoice.paid() > invoice.total())
            problems << QStringLiteral("Le montant payé dépasse le montant de la facture.");
        if (!problems.isEmpty())
            return refused(problems, 400);
        InvoiceStore &invoices = store();
        invoice.id = invoices.nextInvoiceId();
        invoice.patientId = body["patientId"].get<int>();
        invoice.issueDate = *issue;
        invoice.dueDate = *due;
        invoice.context = body["invoiceContext"].get<int>();
        invoices.invoices << invoice;
        // Runs after the invoice is in the store and before the debt is read for the reply, so
        // that hasDebt takes the new invoice into account.
        invoices.updateDebt(invoice.patientId);
        OrderedJson data;
        data["invoiceId"] = invoice.id;
        data["hasDebt"] = invoices.patientHasDebt(invoice.patientId);
        Response response = ok(data, invoices.createStatus);
        // The success code comes from the store instead of being fixed here.
        response.status = invoices.createStatus;
        return response;
    });

    server.route("POST", QStringLiteral("/api/v1/invoices/add-payment"), Access::SignedIn, [store](Request &request) {
        const Json &body = request.body;
        InvoiceStore &invoices = store();
        // Points at the stored invoice, so the payment added below changes the store directly.
        StoredInvoice *invoice = isInt(body, "invoiceId") ? invoices.find(body["invoiceId"].get<int>()) : nullptr;
        if (!invoice)
            return refused({QStringLiteral("Facture introuvable.")}, 404);
        const std::optional<QDateTime> date = dateTimeAt(body, "paymentDate");
        // Zero is refused here, whereas creation accepts it and leaves it out.
        if (!isInt(body, "amount") || body["amount"].get<qint64>() <= 0)
            return refused({QStringLiteral("Le montant du paiement est invalide.")}, 400);
        if (!isInt(body, "paymentMethod") || body["paymentMethod"].get<int>() < 0 || body["paymentMethod"].get<int>() > 2)
            return refused({QStringLiteral("Le moyen de paiement est invalide.")}, 400);
        if (!date)
            return refused({QStringLiteral("La date du paiement est invalide.")}, 400);
        if (invoice->status() == 4)
            return refused({QStringLiteral("La facture est annulée.")}, 400);
        // Paying exactly what remains is allowed: with 2000 left, 2000 passes and 2001 is refused.
        if (body["amount"].get<qint64>() > invoice->remaining())
            return refused({QStringLiteral("Le montant dépasse le reste à payer.")}, 400);
        invoice->payments << StoredPayment{*date, body["amount"].get<qint64>(), body["paymentMethod"].get<int>()};
        // A status fixed at 0 is released once a payment exists; other fixed values stay in place.
        if (invoice->fixedStatus == 0)
            invoice->fixedStatus.reset();
        invoices.updateDebt(invoice->patientId);
        OrderedJson data;
        data["invoiceId"] = invoice->id;
        data["hasDebt"] = invoices.patientHasDebt(invoice->patientId);
        return ok(data);
    });

    server.route("POST", QStringLiteral("/api/v1/invoices/get-invoices"), Access::SignedIn, [store](Request &request) {
        const Json &body = request.body;
        if (!isInt(body, "pageNumber") || !isInt(body, "pageSize") || body["pageNumber"].get<int>() < 1
            || body["pageSize"].get<int>() < 1)
            return refused({QStringLiteral("Pagination invalide.")}, 400);
        // The filter is optional: without it both dates are empty, no status is listed and every
        // invoice is kept.
        const Json filter = body.contains("filterInvoice") ? body["filterInvoice"] : Json();
        const std::optional<QDate> from = filterDate(filter, "startDate");
        const std::optional<QDate> to = filterDate(filter, "endDate");
        QList<int> statuses;
        // Entries that are not integers are skipped. If none is left, the status list is empty and
        // does not restrict the result.
        if (filter.is_object() && filter.contains("paymentStatus") && filter["paymentStatus"].is_array())
            for (const Json &status : filter["paymentStatus"])
                if (status.is_number_integer())
                    statuses << status.get<int>();
        InvoiceStore &invoices = store();
        const auto list = newestFirst(invoices.invoices, [&](const StoredInvoice &invoice) {
            // The period applies to the due date, although the result is sorted by issue date.
            // Both bounds are inclusive and the time of day is ignored.
            const QDate day = invoice.dueDate.date();
            return (!from || day >= *from) && (!to || day <= *to)
                   && (statuses.isEmpty() || statuses.contains(invoice.status()));
        });
        return pageOf(invoices, list, body["pageNumber"].get<int>(), body["pageSize"].get<int>());
    });

    server.route("GET", QStringLiteral("/api/v1/invoices/patient/:id/page/:page/size/:size"), Access::SignedIn,
                 [store](Request &request) {
                     const int id = request.intParam(QStringLiteral("id"));
                     // Out-of-range values are corrected here rather than refused: page 0 becomes
                     // 1 and size 500 becomes 100. A patient without invoices gets an empty page,
                     // not an error.
                     const int page = std::max(1, request.intParam(QStringLiteral("page")));
                     const int size = std::clamp(request.intParam(QStringLiteral("size")), 1, 100);
                     InvoiceStore &invoices = store();
                     const auto list = newestFirst(invoices.invoices,
                                                   [id](const StoredInvoice &invoice) { return invoice.patientId == id; });
                     return pageOf(invoices, list, page, size);
                 });

    server.route("POST", QStringLiteral("/api/v1/invoices/generate-invoice-file"), Access::SignedIn,
                 [store](Request &request) {
                     InvoiceStore &invoices = store();
                     const StoredInvoice *invoice =
                         isInt(request.body, "invoiceId") ? invoices.find(request.body["invoiceId"].get<int>()) : nullptr;
                     if (!invoice)
                         return refused({QStringLiteral("Facture introuvable.")}, 404);
                     OrderedJson data;
                     // The id is padded with zeros to six digits, so invoice 42 gives
                     // facture_000042.pdf; longer ids are kept whole.
                     data["fileName"] = QStringLiteral("facture_%1.pdf").arg(invoice->id, 6, 10, QLatin1Char('0')).toStdString();
                     data["fileContent"] = invoices.invoicePdf(*invoice).toBase64().toStdString();
                     return ok(data);
                 });

    server.route("POST", QStringLiteral("/api/v1/invoices/generate-health-care-file"), Access::SignedIn,
                 [store](Request &request) {
                     InvoiceStore &invoices = store();
                     const Json &body = request.body;
                     const StoredInvoice *invoice = isInt(body, "invoiceId") ? invoices.find(body["invoiceId"].get<int>()) : nullptr;
                     if (!invoice)
                         return refused({QStringLiteral("Facture introuvable.")}, 404);
                     // Checked after the invoice lookup, so an unknown invoice answers 404 even
                     // when the type is wrong as well. Only 0 and 1 reach the PDF call.
                     if (!isInt(body, "healthCareType") || body["healthCareType"].get<int>() < 0
                         || body["healthCareType"].get<int>() > 1)
                         return refused({QStringLiteral("Organisme d'assurance inconnu.")}, 400);
                     const int type = body["healthCareType"].get<int>();
                     OrderedJson data;
                     data["healthCareType"] = type;
                     data["fileContent"] = invoices.careSheetPdf(*invoice, type).toBase64().toStdString();
                     return ok(data);
                 });
}

} // namespace standin
