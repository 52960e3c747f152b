/*
 * Carries invoicing data in both directions between the screens and the back-end's JSON. Going
 * out, a form is filled with defaults, edited through its setters, turned into a record by
 * fromForm or fromLine, where dirhams become whole centimes, and written by toJson. Coming in, the
 * fromJson readers check the fields of a reply one by one and build a record from them. The act
 * catalogue is the one piece of shared data: searches run over it, and its first act supplies the
 * defaults of new lines and payments. Comparison of invoices rests on toJson too, so a change to
 * the request body also changes what counts as the same invoice.
 */
#include "invoicing/Invoice.h"

#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

#include <cmath>

// The clock time is written as it stands, with no conversion to UTC and no offset. The first ten
// characters must stay the yyyy-MM-dd day, because Invoice::operator== cuts payment dates there.
QString invoiceDateTimeText(const QDateTime &dateTime)
{
    // QDateTime holds milliseconds: the three further digits of the
    // microseconds are never written.
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// A moment of a form as its user reads it: the day.
std::string dayOf(const QDateTime &moment)
{
    // ISODate gives yyyy-MM-dd, the same form as the start of invoiceDateTimeText. An invalid
    // moment gives an empty text, so two invalid moments count as the same day.
    return moment.date().toString(Qt::ISODate).toStdString();
}

} // namespace

bool Payment::operator==(const Payment &other) const
{
    return dayOf(paymentDate) == dayOf(other.paymentDate) && amount == other.amount
        && paymentMethod == other.paymentMethod && invoiceId == other.invoiceId;
}

// Compares the two request bodies after shortening their dates to days. What toJson leaves out or
// writes as a constant, such as paymentStatus, therefore plays no part in the result.
bool Invoice::operator==(const Invoice &other) const
{
    const auto asWritten = [](const Invoice &invoice) {
        OrderedJson j = invoice.toJson();
        // Replaces the full moment already written by toJson, so that invoices issued at 09:05 and
        // 09:07 of one day compare equal.
        j["issueDate"] = dayOf(invoice.issueDate);
        j["dueDate"] = dayOf(invoice.dueDate);
        // Payments exist here only as JSON, so the day is cut from the text:
        // "2025-03-07T09:05:00.250" becomes "2025-03-07". With no payments the array is empty and
        // the loop does nothing.
        for (auto &payment : j["payments"])
            payment["paymentDate"] = payment["paymentDate"].get<std::string>().substr(0, 10);
        return j;
    };
    return asWritten(*this) == asWritten(other);
}

OrderedJson MedicalAct::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["code"] = code;
    j["description"] = description;
    // Whole centimes, as stored; priceInDirhams is for the forms.
    j["price"] = price;
    return j;
}

// Built on the first call and kept for the life of the program, so references into it stay valid.
// The order matters: newLine and defaultPayment take the first entry, and the ids go out in
// requests as medicalActId. Prices are centimes: 15000 is 150 dirhams and 110 is 1.10.
const QList<MedicalAct> &medicalActCatalogue()
{
    static const QList<MedicalAct> acts = {
        {1, QStringLiteral("C"),
         QStringLiteral("Consultation au cabinet par le médecin généraliste, le chirurgien-dentiste, médecin dentiste ou "
                        "la sage-femme"),
         15000},
        {2, QStringLiteral("Cs"), QStringLiteral("Consultation au cabinet par le médecin spécialiste ou reconnu qualifié"),
         15000},
        {3, QStringLiteral("CNPSY"), QStringLiteral("Consultation au cabinet par le médecin psychiatre ou neurologue"),
         19000},
        {4, QStringLiteral("V"),
         QStringLiteral("Visite au domicile du malade par le médecin généraliste, le chirurgien-dentiste, le médecin "
                        "dentiste ou la sage-femme"),
         12000},
        {5, QStringLiteral("Vs"),
         QStringLiteral("Visite au domicile du malade par le médecin spécialiste ou reconnu qualifié"), 19000},
        {6, QStringLiteral("VNPSY"),
         QStringLiteral("Visite au domicile du malade par le médecin neuropsychiatre, psychiatre ou neurologue"), 19000},
        {7, QStringLiteral("CsC"), QStringLiteral("Consultation de cardiologue avec ECG"), 19000},
        {8, QStringLiteral("P"),
         QStringLiteral("Actes d'anatomopathologie pratiqués par le médecin spécialiste ou reconnu qualifié"), 110},
        {9, QStringLiteral("Z"), QStringLiteral("Actes de radiologie"), 1000},
        {10, QStringLiteral("Ka"), QStringLiteral("Actes de chirurgie ou de spécialité"), 2250},
        {11, QStringLiteral("Kc"), QStringLiteral("Actes de chirurgie ou de spécialité"), 2250},
        {12, QStringLiteral("KE"),
         QStringLiteral("Actes d'échographie, d'échotomographie ou de doppler pratiqués par le médecin"), 750},
        {13, QStringLiteral("AMM"), QStringLiteral("Actes pratiqués par le kinésithérapeute (par séance)"), 5000},
        {14, QStringLiteral("AMY"), QStringLiteral("Actes pratiqués par l'orthoptiste (par séance)"), 5000},
        {15, QStringLiteral("AMO"), QStringLiteral("Actes pratiqués par l'orthophoniste (par séance)"), 5000},
        {16, QStringLiteral("SFI"), QStringLiteral("Soins infirmiers pratiqués par l'infirmier ou la sage-femme"), 750},
        {17, QStringLiteral("AMI"), QStringLiteral("Soins infirmiers pratiqués par l'infirmier ou l'infirmière"), 750},
        {18, QStringLiteral("SF"), QStringLiteral("Actes pratiqués par la sage-femme"), 1000},
    };
    return acts;
}

// An empty text is contained in every code and description, so it returns the whole catalogue.
// Accents count: "medecin" does not find "médecin". A search for "ECG" finds act 7 through its
// description.
QList<MedicalAct> findMedicalActs(const QString &text)
{
    const QString wanted = text.toLower();
    QList<MedicalAct> found;
    for (const MedicalAct &act : medicalActCatalogue())
        if (act.code.toLower().contains(wanted) || act.description.toLower().contains(wanted))
            found.append(act);
    return found;
}

ServiceLineForm ServiceLineForm::newLine()
{
    const MedicalAct &first = medicalActCatalogue().first();
    // The values follow the declaration order of the fields, so reordering ServiceLineForm would
    // break this line. The rate is written out here and equals the first act's 15000 centimes; the
    // two have to be changed together.
    return {first.description, first.description, DhAmount::integer(150), first.id, first};
}

// Overwrites a rate typed earlier, so a custom rate has to be set after the act is chosen.
void ServiceLineForm::chooseAct(const MedicalAct &act)
{
    rate = act.priceInDirhams();
    medicalActId = act.id;
    // What is sent is what the editor shows: both texts become the act's.
    serviceName = act.description;
    description = act.description;
    selectedAct = act;
}

bool ServiceLineForm::setRateFromText(const QString &text)
{
    // Read into a local first, so that a half-typed number leaves the last good rate in place.
    const std::optional<DhAmount> read = money::read(text);
    if (!read)
        return false;
    rate = *read;
    return true;
}

// Checks the amount before the date, so a payment wrong in both ways reports the amount. Zero is
// accepted, and so is a date equal to now. The invoice id and the method keep their defaults for
// the caller to fill in.
PaymentForm PaymentForm::make(const QDateTime &paymentDate, DhAmount amount, const QDateTime &now)
{
    if (amount.value < 0)
        throw AppError(money::negativeMessage);
    if (paymentDate > now)
        throw AppError(QStringLiteral("La date de paiement ne peut pas être supérieure à la date actuelle."));
    PaymentForm form;
    form.paymentDate = paymentDate;
    form.amount = amount;
    return form;
}

PaymentForm PaymentForm::defaultPayment(const QDateTime &now)
{
    // The same moment serves as date and as limit, so the date check cannot fail here. The amount
    // is 15000 / 100, that is 150.
    return make(now, medicalActCatalogue().first().priceInDirhams(), now);
}

bool PaymentForm::setAmountFromText(const QString &text)
{
    const std::optional<DhAmount> read = money::read(text);
    // Unlike setRateFromText, a text that cannot be read replaces the old amount with 0, so a
    // stale amount is not kept behind an unreadable field.
    amount = read.value_or(DhAmount::integer(0));
    return read.has_value();
}

InvoiceForm InvoiceForm::make(const QDateTime &issueDate, const QDateTime &dueDate)
{
    // Equal moments pass, which is what lets an invoice be due as soon as it is issued.
    if (dueDate < issueDate)
        throw AppError(QStringLiteral("La date d'échéance ne peut pas être antérieure à la date d'émission."));
    InvoiceForm form;
    form.issueDate = issueDate;
    form.dueDate = dueDate;
    return form;
}

InvoiceForm InvoiceForm::defaultForm()
{
    // The issue moment is read before the due moment, because make refuses a due date that comes
    // earlier.
    const QDateTime issue = QDateTime::currentDateTime();
    const QDateTime due = QDateTime::currentDateTime();
    InvoiceForm form = make(issue, due);
    // Dated with the due moment, which is also passed as its limit. This payment and the line
    // below are both 150, so the form opens with its single act paid in full.
    form.payments = {PaymentForm::defaultPayment(due)};
    form.lines = {ServiceLineForm::newLine()};
    return form;
}

// Changes the unit: a rate of 150 dirhams leaves as 15000 centimes. The selectedAct is not carried
// over; only its id travels, through medicalActId.
ServiceProvision ServiceProvision::fromLine(const ServiceLineForm &line)
{
    return {line.serviceName, line.description, money::toCentimes(line.rate.value), line.medicalActId};
}

OrderedJson ServiceProvision::toJson() const
{
    OrderedJson j;
    j["serviceName"] = serviceName;
    j["description"] = description;
    j["rate"] = rate;
    j["medicalActId"] = medicalActId;
    return j;
}

// The form's id is copied even when it is 0, so the optional is always filled here.
// Invoice::fromForm has to empty it again.
Payment Payment::fromForm(const PaymentForm &form)
{
    return {form.paymentDate, money::toCentimes(form.amount.value), form.paymentMethod, form.invoiceId};
}

OrderedJson Payment::toJson() const
{
    OrderedJson j;
    j["paymentDate"] = invoiceDateTimeText(paymentDate);
    j["amount"] = amount;
    j["paymentMethod"] = enums::index(paymentMethod);
    j["invoiceId"] = json::orNull(invoiceId);
    return j;
}

Invoice Invoice::fromForm(const InvoiceForm &form)
{
    Invoice invoice;
    invoice.patientId = form.patientId;
    for (const ServiceLineForm &line : form.lines)
        invoice.serviceProvisions.append(ServiceProvision::fromLine(line));
    for (const PaymentForm &p : form.payments) {
        Payment payment = Payment::fromForm(p);
        // The invoice does not exist yet and has no number, so the id that Payment::fromForm
        // copied from the form is dropped.
        payment.invoiceId.reset();
        invoice.payments.append(payment);
    }
    invoice.issueDate = form.issueDate;
    invoice.dueDate = form.dueDate;
    // A new invoice starts as pending whatever status the form holds.
    invoice.paymentStatus = PaymentStatus::Pending;
    invoice.invoiceContext = form.invoiceContext;
    return invoice;
}

OrderedJson Invoice::toJson() const
{
    // Made an array from the start: a default JSON value is null, and an invoice without lines
    // must still send an empty list. The payments below need the same, since operator== loops over
    // them.
    OrderedJson provisions = OrderedJson::array();
    for (const ServiceProvision &p : serviceProvisions)
        provisions.push_back(p.toJson());
    OrderedJson paid = OrderedJson::array();
    for (const Payment &p : payments)
        paid.push_back(p.toJson());
    OrderedJson j;
    j["patientId"] = patientId;
    j["serviceProvisions"] = provisions;
    j["payments"] = paid;
    j["issueDate"] = invoiceDateTimeText(issueDate);
    j["dueDate"] = invoiceDateTimeText(dueDate);
    // A constant, not the field: changing paymentStatus on the record does not change the body.
    j["paymentStatus"] = enums::index(PaymentStatus::Pending);
    j["invoiceContext"] = enums::index(invoiceContext);
    return j;
}

namespace {

// Reads back an enum that travels as its integer index, the reverse of enums::index in the toJson
// methods.
template<typename E>
E indexAt(const Json &object, const char *key)
{
    return enums::requireIndex<E>(json::requireInt64(object, key));
}

// A key that must be there, as a text or null.
void requireTextOrNull(const Json &object, const char *key)
{
    (void)json::optionalString(object, key);
    (void)json::require(object, key);
}

} // namespace

// An invoiceId of 0 is accepted here; invoicereplies::creation is where it is taken to mean that
// nothing was created.
InvoiceCreationResult InvoiceCreationResult::fromJson(const Json &data)
{
    json::requireObject(data, "data");
    const int invoiceId = json::requireInt(data, "invoiceId");
    return {invoiceId, json::requireBool(data, "hasDebt")};
}

// As for a creation, an id of 0 passes here and is judged by invoicereplies::payment.
PaymentResult PaymentResult::fromJson(const Json &data)
{
    json::requireObject(data, "data");
    const int invoiceId = json::requireInt(data, "invoiceId");
    return {invoiceId, json::requireBool(data, "hasDebt")};
}

InvoiceFile InvoiceFile::fromJson(const Json &data)
{
    json::requireObject(data, "data");
    InvoiceFile file;
    file.fileName = json::requireString(data, "fileName");
    // Kept as Base64 text, with no check of its content; decodePdfContent does the decoding.
    file.fileContent = json::requireString(data, "fileContent");
    return file;
}

CareSheetFile CareSheetFile::fromJson(const Json &data)
{
    json::requireObject(data, "data");
    CareSheetFile file;
    file.healthCareType = indexAt<HealthCareType>(data, "healthCareType");
    file.fileContent = json::requireString(data, "fileContent");
    return file;
}

// Some fields are checked without being kept: the patient's birthday, age and gender, the paid
// amount and the context. A row that lacks one of them is refused all the same.
InvoiceListItem InvoiceListItem::fromJson(const Json &object)
{
    json::requireObject(object, "facture");
    InvoiceListItem item;
    item.id = json::requireInt(object, "id");
    item.patientId = json::requireInt(object, "patientId");
    item.patientFullName = json::requireString(object, "patientFullName");
    // The key must be present even though its value may be null.
    requireTextOrNull(object, "patientBirthday");
    requireTextOrNull(object, "patientAge");
    requireTextOrNull(object, "patientGender");
    item.amount = json::requireNumber(object, "amount");
    item.dueDate = json::requireString(object, "dueDate");
    (void)json::requireNumber(object, "paidAmount");
    item.remainingAmount = json::requireNumber(object, "remainingAmount");
    item.paymentStatus = indexAt<PaymentStatus>(object, "paymentStatus");
    (void)json::requireInt(object, "invoiceContext");
    return item;
}

// Takes dirhams, as replies carry them. A value in centimes, such as Payment::amount, has to be
// divided by 100 first.
QString InvoiceListItem::amountText(double dirhams)
{
    return formatAmount(dirhams);
}

bool InvoiceFilter::isSet() const
{
    // A date field that was emptied filters nothing.
    const bool hasStart = startDate && !startDate->isEmpty();
    // Only emptiness is tested here, not whether the text reads as a date.
    const bool hasEnd = endDate && !endDate->isEmpty();
    return hasStart || hasEnd || !paymentStatuses.isEmpty();
}

// Day and month may have one or two digits, the year needs four: " 7/3/2025 " gives 7 March 2025,
// while "7/3/25" is refused.
std::optional<QDate> InvoiceFilter::readDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    // The count is tested first, since the other tests index into the parts.
    if (parts.size() != 3 || parts[2].size() != 4 || parts[0].isEmpty() || parts[0].size() > 2 || parts[1].isEmpty()
        || parts[1].size() > 2)
        return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    const int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return std::nullopt;
    // QDate takes the year first. It also settles which days exist: 31/02/2025 passes the number
    // checks above and is refused here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

OrderedJson InvoiceFilter::toJson() const
{
    // The return type is spelled out because the branches return null or a text. An absent date,
    // an emptied one and one that cannot be read all become null; "07/03/2025" becomes
    // "2025-03-07".
    auto dateJson = [](const std::optional<QString> &text) -> OrderedJson {
        if (!text)
            return nullptr;
        const std::optional<QDate> date = readDate(*text);
        if (!date)
            return nullptr;
        return date->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    };
    // With no status chosen this stays an empty array rather than null.
    OrderedJson statuses = OrderedJson::array();
    for (PaymentStatus s : paymentStatuses)
        statuses.push_back(enums::index(s));
    OrderedJson j;
    j["startDate"] = dateJson(startDate);
    j["endDate"] = dateJson(endDate);
    j["paymentStatus"] = statuses;
    return j;
}
