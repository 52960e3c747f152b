// The invoice records: money, writers, readers and the filter, without a window.
#include "invoicing/Invoice.h"

#include <QTest>

namespace {

// dump() without an indent gives compact text on one line, so the expected strings have no space
// after a colon or comma. Comparing text rather than parsed values also checks the order of the
// keys.
QString dumped(const OrderedJson &value)
{
    return QString::fromStdString(value.dump());
}

// Gives a record that InvoiceListItem::fromJson accepts, changed by the top-level keys in
// overrides. With the default "{}" it stays as written, and the tests spoil one key at a time so
// that a failure points to that key.
Json item(const char *overrides = "{}")
{
    Json base = Json::parse(R"({"id": 12, "patientId": 4, "patientFullName": "ALAOUI Samira",
        "patientBirthday": "02/05/1984", "patientAge": "41 ans", "patientGender": "female", "amount": 150,
        "dueDate": "07/03/2025", "paidAmount": 100.5, "remainingAmount": 49.5, "paymentStatus": 2,
        "invoiceContext": 0})");
    // Keys set one by one: a merge patch would remove the keys set to null.
    const Json changes = Json::parse(overrides);
    // An existing key is replaced whole and an unknown key is added. A null therefore stays in the
    // record as a present key, which is a different case from the erased key in
    // aMissingKeyFailsTheRecord.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

// A fixed time with 250 milliseconds, so that the writers must show the fraction as ".250". The
// expected text has no zone suffix.
const QDateTime when(QDate(2025, 3, 7), QTime(9, 5, 0, 250));

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestInvoiceRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centimesRoundToTheNearest_data()
    {
        QTest::addColumn<double>("dirhams");
        // The table checks each cell against the type of its column at run time, hence the qint64
        // casts and 150.0 rather than 150 in the rows.
        QTest::addColumn<qint64>("centimes");
        // Truncation sends 28 and 1998 for the first two.
        QTest::newRow("0.29") << 0.29 << qint64(29);
        QTest::newRow("19.99") << 19.99 << qint64(1999);
        QTest::newRow("150") << 150.0 << qint64(15000);
        QTest::newRow("22.5") << 22.5 << qint64(2250);
        // Here the error goes the other way: 1.1 * 100 is slightly above 110 in binary, so
        // rounding up would send 111. The 0.07 row has the same trap.
        QTest::newRow("1.1") << 1.1 << qint64(110);
        QTest::newRow("0.5") << 0.5 << qint64(50);
        QTest::newRow("0.07") << 0.07 << qint64(7);
        QTest::newRow("1000000") << 1000000.0 << qint64(100000000);
    }
    void centimesRoundToTheNearest()
    {
        QFETCH(double, dirhams);
        QFETCH(qint64, centimes);
        QCOMPARE(money::toCentimes(dirhams), centimes);
    }

    // Reading and judging are two steps: money::read turns text into a number, then money::problem
    // decides whether that number may be sent. The texts in this table can all be read, so a
    // refusal comes from the second step.
    void amountsThatCannotBeSentAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative") << "-5" << money::negativeMessage;
        // 1e999 is beyond the range of a double, whose largest value is about 1.8e308. The text
        // must still read as an amount, and money::problem is what rejects it.
        QTest::newRow("not finite") << "1e999" << money::invalidMessage;
        // The limit is inclusive: one centime above a million is refused, while the million in the
        // next row passes.
        QTest::newRow("above a million") << "1000000.01" << money::tooLargeMessage;
        QTest::newRow("a million") << "1000000" << QString();
        QTest::newRow("zero") << "0" << QString();
        QTest::newRow("comma") << "12,5" << QString();
    }
    void amountsThatCannotBeSentAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const std::optional<DhAmount> read = money::read(typed);
        // QVERIFY leaves the function on failure, so the empty optional is not dereferenced below.
        QVERIFY(read);
        // An acceptable amount gives no message. value_or turns that into the empty string the
        // passing rows expect.
        QCOMPARE(money::problem(read->value).value_or(QString()), message);
    }

    void typedTextReadsAsANumberOrNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("shown");
        // The amount remembers whether it was typed as a whole number: "150" shows again as "150",
        // but "150.0" keeps its decimal.
        QTest::newRow("integer") << "150" << true << "150";
        QTest::newRow("point") << "150.0" << true << "150.0";
        QTest::newRow("comma") << "12,5" << true << "12.5";
        QTest::newRow("blanks") << "  7 " << true << "7";
        QTest::newRow("sign") << "+3" << true << "3";
        // An exponent counts as a fractional entry even when the value is whole, so 1e3 shows as
        // 1000.0 and not 1000.
        QTest::newRow("exponent") << "1e3" << true << "1000.0";
        QTest::newRow("letters") << "abc" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("trailing letters") << "12DH" << false << "";
    }
    void typedTextReadsAsANumberOrNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(QString, shown);
        const std::optional<DhAmount> read = money::read(typed);
        // Readability is compared first. For unreadable rows there is no amount, so their "shown"
        // cell is not used.
        QCOMPARE(read.has_value(), readable);
        if (read)
            QCOMPARE(read->text(), shown);
    }

    void theCatalogueHasItsEighteenActsInOrder()
    {
        const QList<MedicalAct> &acts = medicalActCatalogue();
        QCOMPARE(acts.size(), 18);
        QCOMPARE(acts.first().code, QStringLiteral("C"));
        // Catalogue prices are whole centimes: 15000 is 150 dirhams. Only priceInDirhams()
        // converts, as with 2250 becoming 22.5 below.
        QCOMPARE(acts.first().price, 15000);
        QCOMPARE(acts[9].code, QStringLiteral("Ka"));
        QCOMPARE(acts[9].priceInDirhams().text(), QStringLiteral("22.5"));
        QCOMPARE(acts.last().code, QStringLiteral("SF"));
        // The written price stays in centimes. The id is 9 at index 8, so an id must not be used
        // as an index.
        QCOMPARE(dumped(acts[8].toJson()), QStringLiteral(R"({"id":9,"code":"Z","description":"Actes de radiologie","price":1000})"));
    }

    void actSearchMatchesCodeOrDescription()
    {
        // The code Z does not contain "rad", so this match comes from the description, "Actes de
        // radiologie".
        const QList<MedicalAct> rad = findMedicalActs(QStringLiteral("rad"));
        QCOMPARE(rad.size(), 1);
        QCOMPARE(rad.first().code, QStringLiteral("Z"));
        QStringList codes;
        for (const MedicalAct &act : findMedicalActs(QStringLiteral("k")))
            codes << act.code;
        // A lower-case k finds the codes Ka, Kc and KE, so case is ignored. AMM has no k in its
        // code and is found through its description. The comparison also fixes the order of the
        // results.
        QCOMPARE(codes, (QStringList{"Ka", "Kc", "KE", "AMM"}));
    }

    void aNewFormHoldsTheFirstActAndItsPayment()
    {
        const InvoiceForm form = InvoiceForm::defaultForm();
        QVERIFY(form.dueDate >= form.issueDate);
        QCOMPARE(form.lines.size(), 1);
        QCOMPARE(form.lines.first().rate.text(), QStringLiteral("150"));
        QCOMPARE(form.lines.first().medicalActId, 1);
        QCOMPARE(form.lines.first().serviceName, form.lines.first().description);
        QCOMPARE(form.payments.size(), 1);
        // The payment equals the rate of 150 but is held as a fractional amount, hence "150.0"
        // here against "150" for the line.
        QCOMPARE(form.payments.first().amount.text(), QStringLiteral("150.0"));
        QCOMPARE(form.payments.first().paymentMethod, ValidPaymentMethod::Cash);
        QCOMPARE(form.invoiceContext, InvoiceContext::maladie);
    }

    void formsRefuseWhatCannotBe()
    {
        // The current time is read once and passed in as the reference, so the checks do not
        // depend on the clock moving between two calls.
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY_THROWS_EXCEPTION(AppError, PaymentForm::make(now, DhAmount::integer(-1), now));
        // A payment dated after the reference time is refused, here by one minute. The amount of 1
        // is valid, so the date alone causes the error.
        QVERIFY_THROWS_EXCEPTION(AppError, PaymentForm::make(now.addSecs(60), DhAmount::integer(1), now));
        QVERIFY_THROWS_EXCEPTION(AppError, InvoiceForm::make(now, now.addSecs(-1)));
        QCOMPARE(InvoiceForm::make(now, now).dueDate, now); // equal dates pass
    }

    void choosingAnActSetsBothTexts()
    {
        ServiceLineForm line = ServiceLineForm::newLine();
        line.description = QStringLiteral("Texte libre");
        // Choosing an act overwrites the free text typed before it, and also sets the act's id and
        // its rate.
        line.chooseAct(medicalActCatalogue()[9]);
        QCOMPARE(line.serviceName, medicalActCatalogue()[9].description);
        QCOMPARE(line.description, medicalActCatalogue()[9].description);
        QCOMPARE(line.medicalActId, 10);
        // Unreadable text returns false and leaves the rate from the chosen act, 2250 centimes or
        // 22.5 dirhams, as it was.
        QVERIFY(!line.setRateFromText(QStringLiteral("douze")));
        QCOMPARE(line.rate.text(), QStringLiteral("22.5")); // unchanged
    }

    void writersKeepTheDocumentedKeyOrder()
    {
        InvoiceForm form = InvoiceForm::make(when, when);
        form.patientId = 42;
        form.invoiceContext = InvoiceContext::maternite;
        ServiceLineForm line = ServiceLineForm::newLine();
        line.chooseAct(medicalActCatalogue()[9]);
        // Assigning the lists, rather than appending, makes the form hold exactly this one line
        // and, below, this one payment.
        form.lines = {line};
        // The third argument is the reference time. It lies one day later so that the payment date
        // is not in the future. The 19.99 dirhams must come out as 1999 centimes.
        PaymentForm payment = PaymentForm::make(when, DhAmount::fraction(19.99), when.addDays(1));
        payment.paymentMethod = ValidPaymentMethod::BankTransfer;
        payment.invoiceId = 7;
        form.payments = {payment};
        const QString act = medicalActCatalogue()[9].description;
        // The payment carries invoice id 7, yet inside a new invoice it is written with a null
        // invoiceId. One arg() call fills both %1 marks, and the act's text goes in unescaped, so
        // it must hold no quote or backslash.
        QCOMPARE(dumped(Invoice::fromForm(form).toJson()),
                 QStringLiteral(R"({"patientId":42,"serviceProvisions":[{"serviceName":"%1","description":"%1","rate":2250,)"
                                R"("medicalActId":10}],"payments":[{"paymentDate":"2025-03-07T09:05:00.250","amount":1999,)"
                                R"("paymentMethod":2,"invoiceId":null}],"issueDate":"2025-03-07T09:05:00.250",)"
                                R"("dueDate":"2025-03-07T09:05:00.250","paymentStatus":0,"invoiceContext":2})")
                     .arg(act));
        // Written on its own, the same payment keeps its invoice id, because it is added to an
        // invoice that already exists.
        QCOMPARE(dumped(Payment::fromForm(payment).toJson()),
                 QStringLiteral(R"({"paymentDate":"2025-03-07T09:05:00.250","amount":1999,"paymentMethod":2,"invoiceId":7})"));
    }

    void filterJson_data()
    {
        // QVariant columns let a row tell a date that was not given (an invalid QVariant) from one
        // given as empty text.
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("isSet");
        const QVariant absent;
        QTest::newRow("empty") << absent << absent << QList<int>{}
                               << R"({"startDate":null,"endDate":null,"paymentStatus":[]})" << false;
        QTest::newRow("start only") << QVariant("07/03/2025") << absent << QList<int>{}
                                    << R"({"startDate":"2025-03-07","endDate":null,"paymentStatus":[]})" << true;
        // Days and months may be typed with one digit. The writer pads them, so 7/3/2025 becomes
        // 2025-03-07.
        QTest::newRow("one-digit parts") << QVariant("7/3/2025") << QVariant("31/12/2025") << QList<int>{}
                                         << R"({"startDate":"2025-03-07","endDate":"2025-12-31","paymentStatus":[]})"
                                         << true;
        // A date that cannot be read is written as null, yet the filter still counts as set.
        // isSet() therefore looks at the text entered, not at whether it gives a date.
        QTest::newRow("a day that does not exist") << QVariant("31/02/2025") << absent << QList<int>{}
                                                   << R"({"startDate":null,"endDate":null,"paymentStatus":[]})" << true;
        QTest::newRow("letters") << QVariant("hier") << absent << QList<int>{}
                                 << R"({"startDate":null,"endDate":null,"paymentStatus":[]})" << true;
        // Text that has been cleared counts as no filter, although the optional still holds a
        // string.
        QTest::newRow("emptied date") << QVariant("") << absent << QList<int>{}
                                      << R"({"startDate":null,"endDate":null,"paymentStatus":[]})" << false;
        // Statuses are written in the order they were chosen, not sorted.
        QTest::newRow("statuses in order") << absent << absent << QList<int>{6, 1}
                                           << R"({"startDate":null,"endDate":null,"paymentStatus":[6,1]})" << true;
    }
    void filterJson()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, json);
        QFETCH(bool, isSet);
        InvoiceFilter filter;
        if (start.isValid())
            filter.startDate = start.toString();
        if (end.isValid())
            filter.endDate = end.toString();
        for (int s : statuses)
            filter.paymentStatuses.append(PaymentStatus(s));
        QCOMPARE(dumped(filter.toJson()), json);
        QCOMPARE(filter.isSet(), isSet);
    }

    void listItemsRead_data()
    {
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<bool>("reads");
        QTest::newRow("complete") << "{}" << true;
        // These three keys may be null but must be present. The rows below show that a null
        // patient id or due date fails the record.
        QTest::newRow("null birthday, age and gender")
            << R"({"patientBirthday": null, "patientAge": null, "patientGender": null})" << true;
        QTest::newRow("whole amount as 150.0") << R"({"amount": 150.0})" << true;
        // The status is an index checked against its range: 6 is the last one in use, so 7 and -1
        // are both refused.
        QTest::newRow("status index 7") << R"({"paymentStatus": 7})" << false;
        QTest::newRow("negative status") << R"({"paymentStatus": -1})" << false;
        QTest::newRow("amount as text") << R"({"amount": "150"})" << false;
        QTest::newRow("null patient id") << R"({"patientId": null})" << false;
        QTest::newRow("birthday as number") << R"({"patientBirthday": 1984})" << false;
        QTest::newRow("null due date") << R"({"dueDate": null})" << false;
    }
    void listItemsRead()
    {
        QFETCH(QString, overrides);
        QFETCH(bool, reads);
        // The bytes from toUtf8() live until the end of this statement, which is long enough
        // because item() parses them before it returns.
        const Json value = item(overrides.toUtf8().constData());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(AppError, InvoiceListItem::fromJson(value));
            return;
        }
        const InvoiceListItem read = InvoiceListItem::fromJson(value);
        QCOMPARE(read.id, 12);
        QCOMPARE(read.patientId, 4);
        QCOMPARE(read.patientFullName, QStringLiteral("ALAOUI Samira"));
        QCOMPARE(read.dueDate, QStringLiteral("07/03/2025"));
        // Amounts in replies are in dirhams with decimals, unlike the whole centimes that the
        // writers send.
        QCOMPARE(read.remainingAmount, 49.5);
        QCOMPARE(read.paymentStatus, PaymentStatus::PartiallyPaid);
    }

    void aMissingKeyFailsTheRecord()
    {
        Json value = item();
        value.erase("patientAge");
        QVERIFY_THROWS_EXCEPTION(AppError, InvoiceListItem::fromJson(value));
        // These are the same two keys as in the sheet read successfully below, so a value is
        // refused here, not a missing key.
        QVERIFY_THROWS_EXCEPTION(AppError, CareSheetFile::fromJson(Json::parse(R"({"healthCareType": 2, "fileContent": ""})")));
        QVERIFY_THROWS_EXCEPTION(AppError, InvoiceCreationResult::fromJson(Json::parse(R"({"invoiceId": 3})")));
        QCOMPARE(PaymentResult::fromJson(Json::parse(R"({"invoiceId": 3, "hasDebt": true})")).hasDebt, true);
        QCOMPARE(CareSheetFile::fromJson(Json::parse(R"({"healthCareType": 1, "fileContent": "JVBE"})")).healthCareType,
                 HealthCareType::CNSS);
    }

    void replyAmountsShowWithTwoDecimalsAfterAComma()
    {
        // The argument is already in dirhams, so 150 gives 150,00 and is not divided by 100.
        QCOMPARE(InvoiceListItem::amountText(150), QStringLiteral("150,00"));
        QCOMPARE(InvoiceListItem::amountText(22.5), QStringLiteral("22,50"));
        QCOMPARE(InvoiceListItem::amountText(0.1), QStringLiteral("0,10"));
        // Half a centime rounds up to 0,01. Cutting the digits off would show 0,00.
        QCOMPARE(InvoiceListItem::amountText(0.005), QStringLiteral("0,01"));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceRecords)
#include "tst_invoice_records.moc"
