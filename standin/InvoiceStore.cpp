/*
 * Seeds about six months of invoices for the active patients, works out what each invoice still
 * owes, and renders invoices as list rows or PDF pages. Amounts are whole centimes throughout and
 * become dirhams only on output. Status and debt are derived from the provisions, the payments and
 * an optional fixed status; the patient's hasDebt flag is a stored copy of that result, so
 * updateDebt() has to run after a change to any of them. Both PDF methods draw on a PdfPage by
 * absolute position and then have it assemble the file.
 */
#include "standin/InvoiceStore.h"
#include "standin/Body.h"

#include "standin/PatientStore.h"

#include <QStringList>

#include <algorithm>

namespace standin {

namespace {

struct Act
{
    int id;
    const char *code;
    const char *description;
    // In centimes for one unit: 15000 is 150,00 DH.
    int price;
};

// The acts the seeded invoices bill, as the application's catalogue numbers them.
const Act acts[] = {
    {1, "C", "Consultation au cabinet par le médecin généraliste, le chirurgien-dentiste, médecin dentiste ou la sage-femme", 15000},
    {2, "Cs", "Consultation au cabinet par le médecin spécialiste ou reconnu qualifié", 15000},
    {4, "V", "Visite au domicile du malade par le médecin généraliste, le chirurgien-dentiste, le médecin dentiste ou la sage-femme", 12000},
    {7, "CsC", "Consultation de cardiologue avec ECG", 19000},
    {9, "Z", "Actes de radiologie", 1000},
    {10, "Ka", "Actes de chirurgie ou de spécialité", 2250},
    {12, "KE", "Actes d'échographie, d'échotomographie ou de doppler pratiqués par le médecin", 750},
};

// An id that is not in the table yields the first act, so callers can use the reference without a
// check.
const Act &actWithId(int id)
{
    for (const Act &a : acts)
        if (a.id == id)
            return a;
    return acts[0];
}

// Gives whole years, or months below one year, and an empty text without a birthday.
QString invoiceAgeText(const std::optional<QDate> &birthday, const QDate &today)
{
    if (!birthday)
        return {};
    int years = today.year() - birthday->year();
    // Takes a year off while this year's birthday is still to come. Capping the day at 28 makes
    // the date exist in every year, as 29 February would not; an invalid QDate would spoil the
    // comparison.
    if (today < QDate(today.year(), birthday->month(), std::min(birthday->day(), 28)))
        --years;
    if (years == 1)
        return QStringLiteral("1 an");
    if (years > 0)
        return QStringLiteral("%1 ans").arg(years);
    // Counts calendar months and ignores the day: born in November and seen the next February
    // gives 12 + 2 - 11 = 3 months.
    return QStringLiteral("%1 mois").arg((today.year() - birthday->year()) * 12 + today.month() - birthday->month());
}


// For JSON amounts only; sums and comparisons stay in integers so that no rounding creeps into
// them.
double toDirhams(qint64 centimes)
{
    return double(centimes) / 100.0;
}

// The fraction is padded to two digits, so 1205 gives "12,05 DH" and not "12,5 DH"; qAbs keeps a
// second minus sign out of it.
QString centimesText(qint64 centimes)
{
    return QStringLiteral("%1,%2 DH").arg(centimes / 100).arg(qAbs(centimes % 100), 2, 10, QLatin1Char('0'));
}

// The text in the fonts' WinAnsi encoding: Latin-1 and a few typographic signs.
QByteArray winAnsi(const QString &line)
{
    QByteArray out;
    for (QChar c : line) {
        // These three signs lie above 255 in Unicode but have a single byte in WinAnsi. Other
        // characters above 255 become "?", so each QChar gives exactly one byte.
        if (c == QChar(0x2026))
            out += '\x85';
        else if (c == QChar(0x2014))
            out += '\x97';
        else if (c == QChar(0x2019))
            out += '\x92';
        else if (c.unicode() < 256)
            out += char(c.unicode());
        else
            out += '?';
    }
    return out;
}

// A one-page PDF of our own layout, written by hand: Helvetica in the
// WinAnsi encoding, lines of text and a few rules.
class PdfPage
{
public:
    // Coordinates are in points from the bottom left corner of the page, so a smaller y is further
    // down; y is the baseline of the text.
    void text(double x, double y, double size, const QString &line, bool bold = false)
    {
        QByteArray escaped;
        // Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in
        // front: "(a)" is written as "\(a\)". An unbalanced one would otherwise break the rest of
        // the page.
        for (char c : winAnsi(line)) {
            if (c == '(' || c == ')' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        // QByteArray::number writes a decimal point whatever the locale, as PDF syntax requires.
        // F1 and F2 must match the font names in the page's resources.
        m_content += "BT /" + QByteArray(bold ? "F2" : "F1") + ' ' + QByteArray::number(size) + " Tf "
                     + QByteArray::number(x) + ' ' + QByteArray::number(y) + " Td (" + escaped + ") Tj ET\n";
    }
    void rule(double x1, double y1, double x2, double y2, double width = 0.8)
    {
        m_content += QByteArray::number(width) + " w " + QByteArray::number(x1) + ' ' + QByteArray::number(y1) + " m "
                     + QByteArray::number(x2) + ' ' + QByteArray::number(y2) + " l S\n";
    }
    // Grey runs from 0 for black to 1 for white. The fill colour is put back to black afterwards,
    // since text drawn later uses it too. A band hides what lies under it, so draw it before its
    // text.
    void band(double x, double y, double w, double h, double grey)
    {
        m_content += QByteArray::number(grey) + " g " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' '
                     + QByteArray::number(w) + ' ' + QByteArray::number(h) + " re f 0 g\n";
    }

    // An object's number is its place in this list plus one, and the references between objects
    // are written as literals: 2 for the page tree, 4 for the content, 5 and 6 for the fonts. The
    // information object must stay last, because the trailer finds it by the list's size. A new
    // object therefore goes just before it.
    QByteArray document(const QString &title) const
    {
        QList<QByteArray> objects;
        objects << "<< /Type /Catalog /Pages 2 0 R >>";
        objects << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
        // The media box is A4 in points, the size that the header bands of both documents reach up
        // to.
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents 4 0 R"
                   " /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>";
        // The length must be the exact byte count of the content, which is why the text is already
        // encoded and escaped by the time it gets here.
        objects << "<< /Length " + QByteArray::number(m_content.size()) + " >>\nstream\n" + m_content + "endstream";
        objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
        objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
        QByteArray titleBytes;
        // The title drops the characters that text() would escape, so it can stand between
        // parentheses as it is.
        for (char c : title.toLatin1())
            if (c != '(' && c != ')' && c != '\\')
                titleBytes += c;
        objects << "<< /Title (" + titleBytes + ") /Producer (Velmor stand-in) >>";
        // The comment line of bytes above 127 marks the file as binary for tools that would
        // otherwise treat it as text.
        QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        QList<qsizetype> offsets;
        for (int i = 0; i < objects.size(); ++i) {
            // Taken before the object is appended, so the offset points at the first digit of its
            // number.
            offsets << out.size();
            out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        // Entry 0 is the head of the free list that the format demands; it accounts for the extra
        // one in the count, 8 entries for 7 objects.
        out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        // Each entry must be exactly 20 bytes, since readers jump to it by multiplication: 10
        // digits, then 10 more characters including the space before the line break.
        for (qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info "
               + QByteArray::number(objects.size()) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

private:
    // Drawing operators in the order of the calls; later ones paint over earlier ones.
    QByteArray m_content;
};

// A key that is missing or does not hold text gives an empty string, so a page can still be drawn
// from an incomplete office record.
QString officeText(const OrderedJson &office, const char *key)
{
    auto it = office.find(key);
    return it != office.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

// A provision's rate already covers all its units, so nothing is multiplied here.
qint64 StoredInvoice::total() const
{
    qint64 sum = 0;
    for (const StoredProvision &p : provisions)
        sum += p.rate;
    return sum;
}

qint64 StoredInvoice::paid() const
{
    qint64 sum = 0;
    for (const StoredPayment &p : payments)
        sum += p.amount;
    return sum;
}

// Never negative: 20000 paid on 15000 leaves 0, and the excess shows only in status().
qint64 StoredInvoice::remaining() const
{
    return std::max<qint64>(0, total() - paid());
}

// A fixed status overrides the amounts, except that 0 holds only until something is paid. With
// fixedStatus 0 and 5000 paid out of 15000, the result is 2.
int StoredInvoice::status() const
{
    if (fixedStatus && (*fixedStatus != 0 || paid() == 0))
        return *fixedStatus;
    const qint64 t = total();
    const qint64 p = paid();
    // Tested before the comparison with the total, so an invoice of 0 with no payment counts as
    // not paid rather than paid.
    if (p == 0)
        return 6; // NotPaid
    if (p < t)
        return 2; // PartiallyPaid
    if (p == t)
        return 1; // Paid
    return 5;     // Overpaid
}

// Statuses 3 and 4, reachable only as fixed ones, never count as debt, even when remaining() is
// above 0.
bool StoredInvoice::owes() const
{
    const int s = status();
    return s != 3 && s != 4 && remaining() > 0;
}

InvoiceStore::InvoiceStore(Practice &practice)
    : m_practice(practice)
{
    PatientStore &patients = practice.part<PatientStore>();
    const QList<const StoredPatient *> active = patients.active();
    // Without patients there is nobody to bill, and the random picks below need a list that is not
    // empty.
    if (active.isEmpty())
        return;
    // The constant seed makes the draws repeat from run to run, while the dates move with the
    // current day. An added or removed draw changes all that follow it.
    QRandomGenerator rng(0x1A70C1CEu);
    const QDate today = QDate::currentDate();
    const QDate first = today.addMonths(-6);
    const int span = int(first.daysTo(today));

    // The patient with many invoices: a woman with a birthday and a phone.
    const StoredPatient *busiest = active.first();
    // If nobody matches, the first active patient keeps the role.
    for (const StoredPatient *p : active)
        if (p->gender == QLatin1String("female") && p->birthday && p->phone) {
            busiest = p;
            break;
        }
    m_busiestPatient = busiest->id;
    // Some invoices go to patients without a birthday, whose list rows carry nulls.
    QList<const StoredPatient *> withoutBirthday;
    for (const StoredPatient *p : active)
        if (!p->birthday)
            withoutBirthday << p;

    // Appends one invoice with a single provision. Ids follow the order of the calls, so the
    // caller decides how they relate to the dates.
    auto seedOne = [&](const StoredPatient *patient, const QDate &day) {
        StoredInvoice invoice;
        invoice.id = m_nextId++;
        invoice.patientId = patient->id;
        // Quarter hours from 8:00 to 17:45.
        const QTime time(8 + rng.bounded(10), rng.bounded(4) * 15);
        invoice.issueDate = QDateTime(day, time);
        invoice.dueDate = invoice.issueDate;
        // Out of 100 draws, about 40 give act 1, 25 give act 2, 15 give act 4, and 20 share the
        // last four entries of the table, indexes 3 to 6. Adding or removing acts shifts that
        // range.
        const int roll = rng.bounded(100);
        const Act &act = roll < 40 ? actWithId(1) : roll < 65 ? actWithId(2) : roll < 80 ? actWithId(4)
                                                                                        : acts[3 + rng.bounded(4)];
        StoredProvision line;
        line.serviceName = QString::fromUtf8(act.description);
        line.description = line.serviceName;
        line.medicalActId = act.id;
        // Coefficient acts are billed several units at once.
        const int units = act.price < 5000 ? 4 + rng.bounded(12) : 1;
        // The line keeps only the product, not the number of units: 4 units of 2250 are stored as
        // 9000.
        line.rate = qint64(act.price) * units;
        invoice.provisions << line;
        invoice.context = rng.bounded(100) < 85 ? 0 : 1 + rng.bounded(3);
        // Shares in percent: 62 paid in full, 14 paid by half, 10 unpaid, 5 with fixed status 0
        // and a later due date, 3 paid but fixed at 3, 3 fixed at 4, and 3 overpaid. The payment
        // prepared below counts only in the branches that append it.
        const int statusRoll = rng.bounded(100);
        StoredPayment payment;
        payment.date = invoice.issueDate.addSecs(600);
        payment.method = rng.bounded(100) < 70 ? 0 : 1 + rng.bounded(2);
        if (statusRoll < 62) {
            payment.amount = line.rate;
            invoice.payments << payment;
        } else if (statusRoll < 76) {
            // Half the rate, cut down to whole dirhams by the integer divisions: 9750 gives 4875,
            // then 4800.
            payment.amount = line.rate / 2 / 100 * 100;
            invoice.payments << payment;
        } else if (statusRoll < 86) {
            // nothing paid yet
        } else if (statusRoll < 91) {
            invoice.fixedStatus = 0;
            invoice.dueDate = invoice.issueDate.addDays(15);
        } else if (statusRoll < 94) {
            payment.amount = line.rate;
            invoice.payments << payment;
            invoice.fixedStatus = 3;
        } else if (statusRoll < 97) {
            invoice.fixedStatus = 4;
        } else {
            // 50 DH too much, which makes status() answer 5.
            payment.amount = line.rate + 5000;
            invoice.payments << payment;
        }
        invoices << invoice;
    };

    // The days are collected first and sorted before any invoice is made, so that ids rise with
    // the issue date.
    QList<QPair<QDate, const StoredPatient *>> plan;
    // Spreads 25 invoices evenly over the period: with a span of 182 days they fall from day 1 to
    // day 175, about a week apart.
    for (int i = 0; i < 25; ++i)
        plan << qMakePair(first.addDays(i * span / 25 + 1), busiest);
    for (int i = 0; i < 6 && i < withoutBirthday.size(); ++i)
        plan << qMakePair(first.addDays(rng.bounded(span)), withoutBirthday[i]);
    // The bound is span + 1 so that today can be drawn as well.
    for (int i = 0; i < 120; ++i) {
        const StoredPatient *p = active[rng.bounded(int(active.size()))];
        plan << qMakePair(first.addDays(rng.bounded(span + 1)), p);
    }
    std::stable_sort(plan.begin(), plan.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[day, patient] : plan)
        seedOne(patient, day);

    // Each billed patient is listed once, because updateDebt() goes through the invoices again for
    // every call. It runs after the seeding, when all of a patient's invoices are known.
    QList<int> billed;
    for (const StoredInvoice &invoice : invoices)
        if (!billed.contains(invoice.patientId))
            billed << invoice.patientId;
    for (int id : billed)
        updateDebt(id);
}

// Points at the stored invoice, so changes made through it reach the store; nullptr for an unknown
// id. Do not hold on to it while invoices are added or removed.
StoredInvoice *InvoiceStore::find(int id)
{
    for (StoredInvoice &invoice : invoices)
        if (invoice.id == id)
            return &invoice;
    return nullptr;
}

bool InvoiceStore::patientHasDebt(int patientId) const
{
    for (const StoredInvoice &invoice : invoices)
        if (invoice.patientId == patientId && invoice.owes())
            return true;
    return false;
}

// Recomputes the flag from all the patient's invoices, so it can clear it as well as set it. An
// unknown patient is ignored.
void InvoiceStore::updateDebt(int patientId)
{
    if (StoredPatient *patient = m_practice.part<PatientStore>().find(patientId))
        patient->hasDebt = patientHasDebt(patientId);
}

// Ids start at 1 and the array at 0, so 7 reads index 6, "CsC". The codes must stay in id order
// and agree with the acts table; an id outside 1 to 18 gives "?".
QString InvoiceStore::actCode(int medicalActId)
{
    static const char *const codes[] = {"C",   "Cs",  "CNPSY", "V",   "Vs",  "VNPSY", "CsC", "P",   "Z",
                                        "Ka",  "Kc",  "KE",    "AMM", "AMY", "AMO",   "SFI", "AMI", "SF"};
    if (medicalActId < 1 || medicalActId > 18)
        return QStringLiteral("?");
    return QString::fromLatin1(codes[medicalActId - 1]);
}

OrderedJson InvoiceStore::listItemJson(const StoredInvoice &invoice)
{
    const StoredPatient *patient = m_practice.part<PatientStore>().find(invoice.patientId);
    OrderedJson item;
    item["id"] = invoice.id;
    item["patientId"] = invoice.patientId;
    item["patientFullName"] = patient ? utf8(patient->lastName + QLatin1Char(' ') + patient->firstName) : std::string();
    // Birthday and age are null together, for a patient without a birthday and for an invoice
    // whose patient is not found.
    if (patient && patient->birthday) {
        item["patientBirthday"] = utf8(patient->birthday->toString(QStringLiteral("dd/MM/yyyy")));
        item["patientAge"] = utf8(invoiceAgeText(patient->birthday, QDate::currentDate()));
    } else {
        item["patientBirthday"] = nullptr;
        item["patientAge"] = nullptr;
    }
    // Both branches are wrapped because the conditional operator needs one common type for text
    // and null.
    item["patientGender"] = patient ? OrderedJson(utf8(patient->gender)) : OrderedJson(nullptr);
    item["amount"] = toDirhams(invoice.total());
    item["dueDate"] = utf8(invoice.dueDate.date().toString(QStringLiteral("dd/MM/yyyy")));
    item["paidAmount"] = toDirhams(invoice.paid());
    item["remainingAmount"] = toDirhams(invoice.remaining());
    item["paymentStatus"] = invoice.status();
    item["invoiceContext"] = invoice.context;
    return item;
}

// The header has fixed positions; from the table on, y moves down with each row. A patient who is
// not found leaves the name blank.
QByteArray InvoiceStore::invoicePdf(const StoredInvoice &invoice)
{
    const OrderedJson &office = m_practice.medicalOffice;
    const StoredPatient *patient = m_practice.part<PatientStore>().find(invoice.patientId);
    PdfPage page;
    // 770 + 71.89 reaches the top edge of the page at 841.89.
    page.band(0, 770, 595.28, 71.89, 0.93);
    page.text(56, 810, 18, officeText(office, "name"), true);
    page.text(56, 792, 10, officeText(office, "address") + QStringLiteral(", ") + officeText(office, "city"));
    page.text(56, 778, 10, QStringLiteral("Tél. ") + officeText(office, "phoneNumber") + QStringLiteral("  ·  ")
                               + officeText(office, "email"));
    page.text(400, 810, 20, QStringLiteral("FACTURE"), true);
    page.text(400, 792, 10, QStringLiteral("N° %1").arg(invoice.id, 6, 10, QLatin1Char('0')));
    page.text(400, 778, 10, QStringLiteral("Date : ") + invoice.issueDate.toString(QStringLiteral("dd/MM/yyyy")));

    page.text(56, 730, 11, QStringLiteral("Patient"), true);
    page.text(56, 714, 11, patient ? patient->lastName + QLatin1Char(' ') + patient->firstName : QString());
    if (patient && !patient->address.isEmpty())
        page.text(56, 700, 10, patient->address);
    page.text(400, 730, 11, QStringLiteral("Échéance"), true);
    page.text(400, 714, 11, invoice.dueDate.toString(QStringLiteral("dd/MM/yyyy")));

    // With one provision, its row is at 634, the rule at 624, the total at 602 and the payments
    // heading at 526.
    double y = 660;
    page.band(56, y - 6, 483, 22, 0.88);
    page.text(62, y, 10, QStringLiteral("Code"), true);
    page.text(110, y, 10, QStringLiteral("Prestation"), true);
    page.text(460, y, 10, QStringLiteral("Montant"), true);
    y -= 26;
    for (const StoredProvision &line : invoice.provisions) {
        page.text(62, y, 10, actCode(line.medicalActId));
        QString name = line.serviceName;
        // Shortened to 60 characters and an ellipsis to stay clear of the amounts column at x =
        // 460.
        if (name.size() > 62)
            name = name.left(60) + QStringLiteral("…");
        page.text(110, y, 10, name);
        page.text(460, y, 10, centimesText(line.rate));
        y -= 18;
    }
    page.rule(56, y + 8, 539, y + 8);
    y -= 14;
    page.text(340, y, 11, QStringLiteral("Total"), true);
    page.text(460, y, 11, centimesText(invoice.total()), true);
    y -= 18;
    page.text(340, y, 10, QStringLiteral("Payé"));
    page.text(460, y, 10, centimesText(invoice.paid()));
    y -= 18;
    page.text(340, y, 10, QStringLiteral("Reste à payer"));
    page.text(460, y, 10, centimesText(invoice.remaining()));

    y -= 40;
    // Indexed by the payment's method. The clamp below keeps the index inside the array: 3 or more
    // prints the last label, a negative value the first.
    static const char *const methods[] = {"Espèces", "Carte bancaire", "Chèque"};
    if (!invoice.payments.isEmpty()) {
        page.text(56, y, 11, QStringLiteral("Paiements"), true);
        y -= 18;
        for (const StoredPayment &p : invoice.payments) {
            page.text(56, y, 10, p.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ")
                                     + QString::fromUtf8(methods[std::clamp(p.method, 0, 2)]));
            page.text(460, y, 10, centimesText(p.amount));
            y -= 16;
        }
    }
    // The footer stands at a fixed height and does not follow y.
    page.rule(56, 90, 539, 90, 0.5);
    page.text(56, 74, 8, QStringLiteral("ICE 001523678000045  ·  IF 40211875  ·  Patente 35702214"));
    page.text(56, 62, 8, QStringLiteral("Arrêtée la présente facture à la somme de ") + centimesText(invoice.total())
                             + QStringLiteral("."));
    return page.document(QStringLiteral("Facture %1").arg(invoice.id));
}

// Type 1 selects the private-sector sheet and any other value the public-sector one. It shows the
// fees and their total but not the payments.
QByteArray InvoiceStore::careSheetPdf(const StoredInvoice &invoice, int healthCareType)
{
    const OrderedJson &office = m_practice.medicalOffice;
    const StoredPatient *patient = m_practice.part<PatientStore>().find(invoice.patientId);
    const QString insurer = healthCareType == 1 ? QStringLiteral("CNSS") : QStringLiteral("CNOPS");
    PdfPage page;
    page.band(0, 780, 595.28, 61.89, 0.9);
    page.text(56, 812, 16, QStringLiteral("FEUILLE DE SOINS ") + insurer, true);
    page.text(56, 794, 10, healthCareType == 1 ? QStringLiteral("Assurance maladie obligatoire - secteur privé")
                                               : QStringLiteral("Assurance maladie obligatoire - secteur public"));
    page.text(420, 812, 10, QStringLiteral("Facture N° %1").arg(invoice.id));

    page.text(56, 740, 11, QStringLiteral("Assuré / Bénéficiaire"), true);
    page.text(56, 722, 10, QStringLiteral("Nom et prénom : ")
                               + (patient ? patient->lastName + QLatin1Char(' ') + patient->firstName : QString()));
    page.text(56, 706, 10, QStringLiteral("Date de naissance : ")
                               + (patient && patient->birthday ? patient->birthday->toString(QStringLiteral("dd/MM/yyyy"))
                                                               : QStringLiteral("—")));
    page.text(56, 690, 10, QStringLiteral("N° d'immatriculation : ________________"));

    page.text(56, 650, 11, QStringLiteral("Médecin traitant"), true);
    page.text(56, 632, 10, officeText(office, "name"));
    page.text(56, 616, 10, officeText(office, "address") + QStringLiteral(", ") + officeText(office, "city"));

    double y = 570;
    page.band(56, y - 6, 483, 22, 0.88);
    page.text(62, y, 10, QStringLiteral("Date"), true);
    page.text(140, y, 10, QStringLiteral("Acte"), true);
    page.text(220, y, 10, QStringLiteral("Désignation"), true);
    page.text(460, y, 10, QStringLiteral("Honoraires"), true);
    y -= 26;
    for (const StoredProvision &line : invoice.provisions) {
        // Each row repeats the invoice's issue date.
        page.text(62, y, 10, invoice.issueDate.toString(QStringLiteral("dd/MM/yyyy")));
        page.text(140, y, 10, actCode(line.medicalActId));
        // The name starts further right than on the invoice, hence the shorter limit of 44.
        QString name = line.serviceName;
        if (name.size() > 44)
            name = name.left(42) + QStringLiteral("…");
        page.text(220, y, 10, name);
        page.text(460, y, 10, centimesText(line.rate));
        y -= 18;
    }
    page.rule(56, y + 8, 539, y + 8);
    page.text(340, y - 8, 11, QStringLiteral("Total"), true);
    page.text(460, y - 8, 11, centimesText(invoice.total()), true);
    page.rule(330, 160, 539, 160, 0.5);
    page.text(330, 146, 9, QStringLiteral("Cachet et signature du médecin"));
    return page.document(QStringLiteral("Feuille de soins %1").arg(insurer));
}

} // namespace standin
