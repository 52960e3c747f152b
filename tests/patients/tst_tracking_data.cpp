// The tracking data: readers, the seven requests, the rules of the body-mass
// index and of duplicates, the add use case and the consultation's holder.
#include "frame/net/ApiClient.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/tracking/TrackingRules.h"
#include "patients/tracking/TrackingValueFormState.h"
#include "patients/tracking/TrackingValuesState.h"
#include "standin/PatientStore.h"
#include "standin/TrackingStore.h"
#include "tests/support/StandinFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace standin;

namespace {

template<typename T>
T &use()
{
    return serviceLocator().get<T>();
}

// The bounds differ on purpose: a null minimum and a maximum written as text let one item try both
// readings. The key "isInRange" is never set, so its default shows.
Json definitionItem(int unit = 1, bool withDefault = true)
{
    Json item = {{"id", 7}, {"description", "HbA1c"}, {"trackingValueType", unit}, {"minValue", nullptr},
                 {"maxValue", "6.5"}};
    if (withDefault)
        item["isDefault"] = false;
    return item;
}

// Each call makes a new object, so changing one definition leaves those of other calls alone.
// Identifier 0 is what the creation tests pass for a definition the back-end does not hold yet.
TrackingDataDefinitionPtr definition(int id, const QString &description, TrackingDataType unit = TrackingDataType::kg)
{
    auto d = std::make_shared<TrackingDataDefinition>();
    d->id = id;
    d->description = description;
    d->trackingValueType = unit;
    return d;
}

// Keeps the row order, which the tests compare as well as the names. Each value must hold a
// definition, since the pointer is followed without a check.
QStringList descriptions(const TrackingDataValues &values)
{
    QStringList out;
    for (const TrackingDataValue &v : values)
        out << v.trackingData->description;
    return out;
}

} // namespace

// Qt Test runs init() before and cleanup() after each row of a data table, not once per method, so
// every row gets its own server.
class TestTrackingData : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Read from the server's store in init(), so it holds a real identifier only while a test
    // runs.
    int patientId = 0;

    TrackingValuesState &state() { return RootStates::get<TrackingValuesState>(); }
    // Matches the start of the path, so one prefix counts a whole family of requests whatever
    // identifier or text follows.
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }

    // An empty holder for the patient, with no proposal asked.
    void startEmpty()
    {
        state().reset();
        // Set after reset(), which puts the identifier back to 0. Going through load() with an
        // empty list would ask the back-end for proposals and fill four rows.
        state().patientId = patientId;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The session comes first because the requests carry its bearer token.
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        // Needs at least one active patient in the practice, as first() is taken without a check.
        patientId = fixture->server().practice().part<PatientStore>().active().first()->id;
    }
    void cleanup()
    {
        // The holder is emptied while the fixture, and the server with it, still exists.
        state().reset();
        fixture.reset();
    }

    // The same faulty item goes through both readers: the strict one throws, the lenient one gives
    // a default definition.
    void definitionReadersDifferInWhatTheyForgive()
    {
        // A unit index of 39 fails the whole autocomplete reply…
        QVERIFY_THROWS_EXCEPTION(AppError, TrackingDataDefinition::fromAutocompleteJson(definitionItem(39)));
        // Unit 1 is valid here, so the missing "isDefault" alone makes the strict reader throw.
        QVERIFY_THROWS_EXCEPTION(AppError, TrackingDataDefinition::fromAutocompleteJson(definitionItem(1, false)));
        // …while the biological list blanks that one item and reads the others.
        const TrackingDataDefinition blank = TrackingDataDefinition::fromJson(definitionItem(39));
        // The whole item is blanked, not only its unit: the valid identifier 7 and the description
        // are dropped too, and the unit falls back to kg.
        QCOMPARE(blank.id, 0);
        QCOMPARE(blank.description, QString());
        QCOMPARE(blank.trackingValueType, TrackingDataType::kg);
        // With a known unit the lenient reader keeps the item, and a missing "isDefault" reads as
        // false.
        const TrackingDataDefinition read = TrackingDataDefinition::fromJson(definitionItem(29, false));
        QCOMPARE(read.id, 7);
        QCOMPARE(read.trackingValueType, TrackingDataType::Percent);
        QCOMPARE(read.isDefault, false);
        QCOMPARE(read.isInRange, true); // absent: in range
        QVERIFY(!read.minValue);
        QCOMPARE(read.maxValue, std::optional<double>(6.5)); // a numeric text reads
    }

    void consultationValuesNeedTheirDefinition()
    {
        // Complete but for "trackingData". The null consultation and creation date are no
        // obstacle, as the same object reads once the definition is added.
        Json value = {{"id", 4},           {"value", "72"},       {"trackingDataId", 1}, {"patientId", 9},
                      {"consultationId", nullptr}, {"createdDate", nullptr}, {"createdBy", 3}};
        QVERIFY_THROWS_EXCEPTION(AppError, TrackingDataValue::fromJson(value));
        // A definition without "isDefault" reads fine.
        value["trackingData"] = {{"id", 1}, {"description", "Poids"}, {"trackingValueType", 1}};
        const TrackingDataValue v = TrackingDataValue::fromJson(value);
        QCOMPARE(v.trackingData->description, QStringLiteral("Poids"));
        QCOMPARE(v.createdBy, std::optional<int>(3));
        QVERIFY(!v.createdDate);
        // What is sent has four keys, whatever the client did to the definition.
        TrackingDataValue written = v;
        written.trackingData->description = QStringLiteral("Poids du matin");
        const OrderedJson out = written.toJson();
        // Comparing the dumped text checks the order of the keys as well as their number. The
        // nested definition, the consultation, the creation date and the author are left out.
        QCOMPARE(QString::fromStdString(out.dump()),
                 QStringLiteral(R"({"id":4,"value":"72","trackingDataId":1,"patientId":9})"));
    }

    // Qt Test calls this before init(), when no patient or server is ready for the test. The paths
    // therefore carry {patient} and {value}, which the test method fills in.
    void eachRequestReachesItsExactPath_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("otherCasing");
        // The slash inside the searched text must travel as %2F. Sent raw, it would split
        // "Glycémie/jeun" into two path segments.
        QTest::newRow("autocomplete") << "GET /api/v1/trackingdata/autocomplete/Glyc%C3%A9mie%2Fjeun"
                                      << "GET /api/v1/TrackingData/autocomplete/Poids";
        QTest::newRow("biological") << "GET /api/v1/TrackingData/biological" << "GET /api/v1/trackingdata/biological";
        QTest::newRow("delete") << "DELETE /api/v1/trackingdata/trackingdata-value/{value}"
                                << "DELETE /api/v1/TrackingData/trackingdata-value/{value}";
        QTest::newRow("add") << "POST /api/v1/TrackingData/add-trackingdata"
                             << "POST /api/v1/trackingdata/add-trackingdata";
        // The closing slash belongs to the path, and the comparison would fail without it.
        QTest::newRow("chart") << "GET /api/v1/trackingdata/patient/{patient}/chart/1/"
                               << "GET /api/v1/TrackingData/patient/{patient}/chart/1/";
        QTest::newRow("new consultation") << "GET /api/v1/trackingdata/patient/{patient}/new-consultation"
                                          << "GET /api/v1/TrackingData/patient/{patient}/new-consultation";
        QTest::newRow("patient values") << "GET /api/v1/TrackingData/patient/{patient}"
                                        << "GET /api/v1/trackingdata/patient/{patient}";
    }
    // Each row makes its call through the repository and checks the line sent, then sends the same
    // route in the other casing and expects 404.
    void eachRequestReachesItsExactPath()
    {
        QFETCH(QString, request);
        QFETCH(QString, otherCasing);
        TrackingDataRepository &repository = use<TrackingDataRepository>();
        // The delete row needs a value that exists, so one is taken from the patient's series for
        // definition 1, which must not be empty.
        const int valueId = fixture->server().practice().part<TrackingStore>().seriesOf(patientId, 1).first().id;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        bool succeeded = false;
        // The row's tag picks the call. The last branch takes whatever tag is not named, so a row
        // added to the table needs a branch of its own here.
        if (tag == QLatin1String("autocomplete"))
            succeeded = await(repository.fetchTrackingDataAutocomplete(QStringLiteral("Glycémie/jeun"))).succeeded;
        else if (tag == QLatin1String("biological"))
            succeeded = await(repository.fetchBiologicalTrackingData()).succeeded;
        else if (tag == QLatin1String("delete"))
            succeeded = await(repository.deleteTrackingValue(valueId)).succeeded;
        else if (tag == QLatin1String("add"))
            succeeded = await(repository.addTrackingData(*definition(0, QStringLiteral("Saturation")))).succeeded;
        else if (tag == QLatin1String("chart"))
            succeeded = await(repository.fetchTrackingChart(patientId, 1)).succeeded;
        else if (tag == QLatin1String("new consultation"))
            succeeded = await(repository.fetchNewConsultationTrackingValues(patientId)).succeeded;
        else
            succeeded = await(repository.fetchPatientTrackingValues(patientId)).succeeded;
        QVERIFY(succeeded);
        const RecordedRequest &sent = fixture->server().requests().last();
        const auto filled = [this, valueId](QString text) {
            return text.replace(QStringLiteral("{patient}"), QString::number(patientId))
                .replace(QStringLiteral("{value}"), QString::number(valueId));
        };
        // The raw path is compared, so the percent-encoding counts: a decoded path would hide the
        // difference between %2F and a slash.
        QCOMPARE(QString::fromLatin1(sent.method + ' ' + sent.rawPath), filled(request));
        // Seven characters are the word "Bearer" and its blank. Only the scheme is checked, not
        // the token.
        QCOMPARE(sent.header("authorization").value_or(QByteArray()).left(7), QByteArray("Bearer "));

        // The back-end knows one spelling only.
        const QString other = filled(otherCasing);
        // Sent past the client, which sends only the requests it declares.
        const QString path = other.section(QLatin1Char(' '), 1);
        // The text is cut at its blank: "GET /api/v1/…" gives the method from part 0 and the path
        // from part 1.
        const QByteArray method = other.section(QLatin1Char(' '), 0, 0).toLatin1();
        QNetworkRequest sentOther(QUrl(fixture->server().baseUrl() + path));
        // The client normally adds the token. It is set by hand here so that the 404 below speaks
        // of the path and not of a missing session.
        sentOther.setRawHeader("authorization",
                               "Bearer " + fixture->storage().getString(QStringLiteral("token")).toUtf8());
        sentOther.setRawHeader("content-type", "application/json");
        const QByteArray body = QByteArray::fromStdString(definition(0, QStringLiteral("Autre"))->toJson().dump());
        // Only the POST carries a body. The caller owns a reply of the network manager, hence the
        // unique pointer.
        std::unique_ptr<QNetworkReply> reply(method == "POST"
                                                 ? ApiClient::network()->sendCustomRequest(sentOther, method, body)
                                                 : ApiClient::network()->sendCustomRequest(sentOther, method));
        // The reply advances only while events are processed. This macro keeps processing them
        // until the reply ends or the wait runs out.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    // Both 201 and 200 must count as success, and the returned identifier must lead to a
    // definition that is really in the store.
    void creationCountsA201AsCreated()
    {
        auto &store = fixture->server().practice().part<TrackingStore>();
        for (int status : {201, 200}) {
            store.creationStatus = status;
            // The status is part of the name, so the two rounds create "Saturation 201" and
            // "Saturation 200" rather than the same definition twice.
            const auto created = await(use<TrackingDataRepository>().addTrackingData(
                *definition(0, QStringLiteral("Saturation %1").arg(status), TrackingDataType::Percent)));
            QVERIFY2(created.succeeded, qPrintable(QString::number(status)));
            QVERIFY(store.findDefinition(*created.data));
        }
        // The last request is that of the second round, hence "Saturation 200" in the body.
        // Percent is written as 29, and the absent bounds are sent as null rather than left out.
        const RecordedRequest &sent = fixture->server().requests().last();
        QCOMPARE(QString::fromUtf8(sent.body),
                 QStringLiteral(R"({"id":0,"description":"Saturation 200","trackingValueType":29,"isDefault":false,)"
                                R"("isInRange":true,"minValue":null,"maxValue":null})"));
    }

    void aTextOfDotsIsNeverSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringLiteral(".");
        QTest::newRow("two") << QStringLiteral("..");
        QTest::newRow("three") << QStringLiteral("...");
    }
    // URL handling treats "." and ".." as path steps, so such a text could change the path asked
    // for. The use case answers with an empty list, which is a success, and three dots get the
    // same treatment.
    void aTextOfDotsIsNeverSent()
    {
        QFETCH(QString, text);
        // Requests made earlier are forgotten, so an empty list afterwards proves that this call
        // sent nothing.
        fixture->server().clearRequests();
        const auto found = await(use<AutocompleteTrackingDataUseCase>().call(text));
        QVERIFY(found.succeeded && found.data && found.data->isEmpty());
        QVERIFY(fixture->server().requests().isEmpty());
        // One letter before the dots is enough for the text to be sent, with its dots unchanged.
        await(use<AutocompleteTrackingDataUseCase>().call(QStringLiteral("a") + text));
        QCOMPARE(fixture->server().requests().last().rawPath,
                 "/api/v1/trackingdata/autocomplete/a" + text.toUtf8());
    }

    void otherStatusesAndBadRepliesFail()
    {
        fixture->server().fail("GET", QStringLiteral("/api/v1/TrackingData/biological"), Failure{.status = 500});
        const auto failed = await(use<GetBiologicalTrackingDataUseCase>().call());
        QVERIFY(!failed.succeeded);
        fixture->server().clearFailures();
        // An item without "isDefault" fails the whole autocomplete reply.
        OrderedJson item = {{"id", 3}, {"description", "IMC"}, {"trackingValueType", 20}};
        fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/autocomplete/:text"),
                               Failure{.body = OrderedJson{{"succeeded", true}, {"data", OrderedJson::array({item})}}});
        const auto unread = await(use<AutocompleteTrackingDataUseCase>().call(QStringLiteral("IMC")));
        // The reader's exception does not reach the caller: it comes back as a failed result with
        // a message to show.
        QVERIFY(!unread.succeeded);
        QVERIFY(!unread.messages.isEmpty());
    }

    void bmiTable_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("bmi"); // "" for none
        // The height is in centimetres: 70 / (1.75 × 1.75) = 70 / 3.0625 = 22.857, rounded to
        // 22.86.
        QTest::newRow("70/175") << "70" << "175" << "22.86";
        QTest::newRow("80/175") << "80" << "175" << "26.12";
        QTest::newRow("decimal weight") << "72.5" << "175" << "23.67";
        QTest::newRow("comma weight") << "72,5" << "175" << "";
        // The weight may have decimals but the height may not: 175.5 gives no index, while a
        // weight of 72.5 does.
        QTest::newRow("decimal height") << "70" << "175.5" << "";
        // A height of 0 must be turned away before the division.
        QTest::newRow("height 0") << "70" << "0" << "";
        QTest::newRow("negative height") << "70" << "-175" << "";
        QTest::newRow("weight 0") << "0" << "175" << "";
        QTest::newRow("lone minus") << "-" << "175" << "";
        QTest::newRow("lone point") << "." << "175" << "";
        QTest::newRow("empty") << "" << "175" << "";
    }
    void bmiTable()
    {
        QFETCH(QString, weight);
        QFETCH(QString, height);
        QFETCH(QString, bmi);
        // No index is turned into an empty text, to compare with the table's "".
        QCOMPARE(tracking::bmiText(weight, height).value_or(QString()), bmi);
    }

    void rowsMatchTheirWordIgnoringCaseOnly_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("isBmi");
        QTest::newRow("IMC") << "IMC" << true;
        QTest::newRow("imc") << "imc" << true;
        QTest::newRow("Imc") << "Imc" << true;
        QTest::newRow("leading blank") << " IMC" << false;
        QTest::newRow("trailing blank") << "IMC " << false;
    }
    void rowsMatchTheirWordIgnoringCaseOnly()
    {
        QFETCH(QString, description);
        QFETCH(bool, isBmi);
        TrackingDataValue v;
        v.trackingData = definition(3, description);
        // bmiRow() gives a position in the list, so 0 means that the only row was recognised.
        QCOMPARE(tracking::bmiRow({v}) == 0, isBmi);
    }

    void duplicatesAreRefusedIgnoringCase()
    {
        TrackingDataValue poids;
        poids.trackingData = definition(1, QStringLiteral("Poids"));
        // The message repeats the text as typed, "POIDS", not the stored "Poids". The blanks
        // inside the quotation marks are no-break spaces, and a plain space would fail the
        // comparison.
        QCOMPARE(tracking::duplicateRefusal({poids}, QStringLiteral("POIDS")).value_or(QString()),
                 QStringLiteral("La donnée de suivi «\u00a0POIDS\u00a0» existe déjà"));
        QCOMPARE(tracking::duplicateRefusal({poids}, QString()).value_or(QString()),
                 QStringLiteral("La description ne peut pas être vide"));
        // Blanks are not trimmed: a leading one makes it another description, just as it does when
        // looking for the index row.
        QVERIFY(!tracking::duplicateRefusal({poids}, QStringLiteral(" Poids")));
        QVERIFY(!tracking::duplicateRefusal({}, QStringLiteral("Poids")));
    }

    void addUseCaseChecksBeforeSending_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("outcome"); // the message, or the returned id as text
        // The value 12 is valid, so the refusal comes from the description alone.
        QTest::newRow("no description") << 0 << "" << "12" << "La description est obligatoire";
        QTest::newRow("no value") << 5 << "Fréquence cardiaque" << "" << "La valeur est obligatoire";
        QTest::newRow("existing, lone minus") << 5 << "Fréquence cardiaque" << "-" << "La valeur doit être un nombre";
        QTest::newRow("existing, lone point") << 5 << "Fréquence cardiaque" << "." << "La valeur doit être un nombre";
        QTest::newRow("new, comma") << 0 << "Saturation" << "97,5" << "La valeur doit être un nombre";
        // A definition that already has an identifier is not created again: 5 comes straight back,
        // without a request.
        QTest::newRow("existing") << 5 << "Fréquence cardiaque" << "72" << "5";
    }
    void addUseCaseChecksBeforeSending()
    {
        QFETCH(int, id);
        QFETCH(QString, description);
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        fixture->server().clearRequests();
        const ApiResult<int> result =
            await(use<AddTrackingDataUseCase>().call(AddTrackingDataParams{*definition(id, description), value}));
        // The data is read only on success. One column can thus hold either the identifier as text
        // or the refusal.
        QCOMPARE(result.succeeded ? QString::number(*result.data) : result.joinedMessages(), outcome);
        // Holds for the accepted row too, since an existing definition needs no creation.
        QVERIFY(fixture->server().requests().isEmpty());
    }

    void aFailedCreationSaysSo_data()
    {
        QTest::addColumn<bool>("answeredZero");
        QTest::addColumn<QString>("message");
        // An empty text is contained in any message, so for this row only the check that some
        // message exists has weight.
        QTest::newRow("server error") << false << "";
        // Answered 200 with no definition to point to: nothing was created.
        QTest::newRow("identifier 0") << true << "La donnée de suivi n'a pas pu être créée";
    }
    void aFailedCreationSaysSo()
    {
        QFETCH(bool, answeredZero);
        QFETCH(QString, message);
        Failure failure;
        // The usual success body, carrying 0 as the new identifier. The use case has to see the
        // failure in the data, not in the status.
        if (answeredZero)
            failure.body = ok(0).body;
        else
            failure.status = 500;
        fixture->server().fail("POST", QStringLiteral("/api/v1/TrackingData/add-trackingdata"), failure);
        const ApiResult<int> result = await(use<AddTrackingDataUseCase>().call(
            AddTrackingDataParams{*definition(0, QStringLiteral("Saturation")), QStringLiteral("97")}));
        QVERIFY(!result.succeeded);
        QVERIFY(!result.joinedMessages().isEmpty());
        QVERIFY2(result.joinedMessages().contains(message), qPrintable(result.joinedMessages()));
    }

    void loadAsksProposalsOnlyForAnEmptyList()
    {
        state().reset();
        await(state().load({}, patientId));
        // Polls until the four proposed rows are there, in this order.
        QTRY_COMPARE(descriptions(state().values),
                     (QStringList{"Poids", "Taille", "IMC", "Tension artérielle systolique"}));
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 1);
        // The rows now typed for this consultation stay when the card comes again.
        state().values[0].value = QStringLiteral("70");
        // Same patient and a list that is no longer empty: load() keeps the typed 70 and the
        // request count stays at 1.
        await(state().load({}, patientId));
        QCOMPARE(state().values[0].value, QStringLiteral("70"));
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 1);
        // A consultation that has values asks nothing.
        TrackingDataValue saved;
        saved.id = 40;
        saved.value = QStringLiteral("64");
        saved.trackingData = definition(1, QStringLiteral("Poids"));
        // Without this reset the rows of the first part would still be there, and the saved value
        // would not meet an empty holder.
        state().reset();
        await(state().load({saved}, patientId));
        QCOMPARE(descriptions(state().values), QStringList{"Poids"});
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/trackingdata/patient/")).size(), 1);
    }

    void proposalsForAHolderResetSinceAreDropped()
    {
        state().reset();
        fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/patient/:id/new-consultation"),
                               Failure{.held = true});
        // The task is kept instead of awaited: its answer is held, so waiting here would block
        // before the reset could take place.
        QCoro::Task<> loading = state().load({}, patientId);
        // Waits until the request has reached the server, so that the reset falls between the
        // request and its answer.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // Another record opens while the proposals are on their way.
        state().reset();
        fixture->server().releaseHeld();
        await(std::move(loading));
        QVERIFY(state().values.isEmpty());
        // The late answer must restore neither the rows nor the patient.
        QCOMPARE(state().patientId, 0);
    }

    void weightThenHeightAddsOneBmiRow()
    {
        startEmpty();
        QVERIFY(await(state().addValue(definition(1, QStringLiteral("Poids")), QStringLiteral("70"))).succeeded);
        // A weight alone gives no index, so its definition is not looked up yet.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/trackingdata/autocomplete/")).isEmpty());
        QVERIFY(await(state().addValue(definition(2, QStringLiteral("Taille")), QStringLiteral("175"))).succeeded);
        // The index row may come after addValue() has returned, because its definition must first
        // be fetched.
        QTRY_COMPARE(descriptions(state().values), (QStringList{"Poids", "Taille", "IMC"}));
        QCOMPARE(state().values[2].value, QStringLiteral("22.86"));
        // Identifier 3 comes from the definition found by the lookup, while the row's own
        // identifier stays 0 because it is not saved yet.
        QCOMPARE(state().values[2].trackingDataId, 3);
        QCOMPARE(state().values[2].id, 0);
        QCOMPARE(state().values[2].patientId, patientId);
        // A new weight, once its field is left, gives the new index.
        state().values[0].value = QStringLiteral("80");
        // The index is replaced within this call, with no wait: 80 / 3.0625 = 26.12.
        state().refreshBmi();
        QCOMPARE(state().values[2].value, QStringLiteral("26.12"));
        // Deleting the height takes the index with it; nothing is sent for unsaved rows.
        fixture->server().clearRequests();
        // One deletion removes two rows, since an index without its height has no meaning.
        QVERIFY(await(state().deleteValue(state().values[1].rowKey)).succeeded);
        QCOMPARE(descriptions(state().values), QStringList{"Poids"});
        QVERIFY(fixture->server().requests().isEmpty());
    }

    void deletingTheBmiRowKeepsWeightAndHeight()
    {
        startEmpty();
        await(state().addValue(definition(1, QStringLiteral("Poids")), QStringLiteral("70")));
        await(state().addValue(definition(2, QStringLiteral("Taille")), QStringLiteral("175")));
        QTRY_COMPARE(state().values.size(), 3);
        // The index must not be worked out again at once, although weight and height are both
        // still there.
        QVERIFY(await(state().deleteValue(state().values[2].rowKey)).succeeded);
        QCOMPARE(descriptions(state().values), (QStringList{"Poids", "Taille"}));
    }

    void noBmiRowWithoutItsDefinition()
    {
        startEmpty();
        // A successful reply with an empty list: the lookup works but finds no definition for the
        // index.
        fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/autocomplete/:text"),
                               Failure{.body = OrderedJson{{"succeeded", true}, {"data", OrderedJson::array()}}});
        await(state().addValue(definition(1, QStringLiteral("Poids")), QStringLiteral("70")));
        await(state().addValue(definition(2, QStringLiteral("Taille")), QStringLiteral("175")));
        QTRY_COMPARE(requestsTo(QStringLiteral("/api/v1/trackingdata/autocomplete/")).size(), 1);
        // Whatever else is asked after the lookup answered comes after it.
        await(use<GetBiologicalTrackingDataUseCase>().call());
        QCOMPARE(descriptions(state().values), (QStringList{"Poids", "Taille"}));
    }

    void overlappingLookupsGiveOneBmiRow()
    {
        startEmpty();
        fixture->server().fail("GET", QStringLiteral("/api/v1/trackingdata/autocomplete/:text"),
                               Failure{.held = true});
        await(state().addValue(definition(1, QStringLiteral("Poids")), QStringLiteral("70")));
        await(state().addValue(definition(2, QStringLiteral("Taille")), QStringLiteral("175")));
        // The lookup is now waiting at the server, so the changes below happen before its answer.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // The weight changes and another value comes while the lookup runs.
        state().values[0].value = QStringLiteral("80");
        await(state().addValue(definition(5, QStringLiteral("Fréquence cardiaque")), QStringLiteral("72")));
        fixture->server().releaseHeld();
        // The index row goes to the end, after the heart rate that was added while the lookup ran.
        QTRY_COMPARE(tracking::bmiRow(state().values), 3);
        QCOMPARE(descriptions(state().values), (QStringList{"Poids", "Taille", "Fréquence cardiaque", "IMC"}));
        // Worked out from the weight at the time of the answer: 80 gives 26.12, where the 70
        // present when the lookup began would give 22.86.
        QCOMPARE(state().values[3].value, QStringLiteral("26.12"));
    }

    void rowsAreDeletedByIdentity()
    {
        startEmpty();
        // Two unsaved rows: same id 0, same text.
        await(state().addValue(definition(6, QStringLiteral("Glycémie à jeun")), QStringLiteral("1.1")));
        await(state().addValue(definition(7, QStringLiteral("HbA1c")), QStringLiteral("1.1")));
        // The row key is the only thing sure to tell unsaved rows apart. Deleting by identifier 0
        // or by the text "1.1" would fit both.
        const quint64 second = state().values[1].rowKey;
        QVERIFY(await(state().deleteValue(second)).succeeded);
        QCOMPARE(descriptions(state().values), QStringList{"Glycémie à jeun"});
    }

    void aSavedValueIsDeletedOnTheBackEndFirst()
    {
        auto &store = fixture->server().practice().part<TrackingStore>();
        // Copied, because the stored value is removed further on and its identifier is still
        // needed for the last check.
        const StoredTrackingValue stored = store.seriesOf(patientId, 1).first();
        startEmpty();
        TrackingDataValue saved;
        saved.id = stored.id;
        saved.value = stored.value;
        saved.trackingDataId = 1;
        saved.trackingData = definition(1, QStringLiteral("Poids"));
        state().values = {saved};
        // Rows written straight into the list have not been given keys by the holder. This must
        // run before deleteValue(), which finds its row by key.
        state().keyRows();
        // Refused: the row stays.
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/trackingdata/trackingdata-value/:id"),
                               Failure{.status = 500, .times = 1});
        QVERIFY(!await(state().deleteValue(state().values[0].rowKey)).succeeded);
        QCOMPARE(state().values.size(), 1);
        // Answered 200 with "data": false: nothing was deleted, the row stays too.
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/trackingdata/trackingdata-value/:id"),
                               Failure{.body = ok(false).body, .times = 1});
        // A status of 200 is not enough: the answer's data must be true before the row may leave
        // the list.
        const ApiResult<bool> refused = await(state().deleteValue(state().values[0].rowKey));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.messages, QStringList{QStringLiteral("La donnée de suivi n'a pas été supprimée.")});
        QCOMPARE(state().values.size(), 1);
        // Each failure above was set for one request, so this third attempt reaches the real
        // deletion.
        QVERIFY(await(state().deleteValue(state().values[0].rowKey)).succeeded);
        QVERIFY(state().values.isEmpty());
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/trackingdata/trackingdata-value/")).size(), 3);
        QVERIFY(std::none_of(store.seriesOf(patientId, 1).cbegin(), store.seriesOf(patientId, 1).cend(),
                             [&stored](const StoredTrackingValue &v) { return v.id == stored.id; }));
    }

    void biologicalDefinitionsAreAddedOnce()
    {
        startEmpty();
        // HbA1c is also in the biological list. Adding it first shows that the existing row keeps
        // its place and is not doubled.
        await(state().addValue(definition(7, QStringLiteral("HbA1c")), QStringLiteral("6.1")));
        await(state().addBiologicalDefinitions());
        const QStringList first = descriptions(state().values);
        QCOMPARE(first.first(), QStringLiteral("HbA1c"));
        QCOMPARE(first.count(QStringLiteral("HbA1c")), 1);
        QVERIFY(first.contains(QStringLiteral("TSH")));
        // Watching starts after the first addition, so only the notices of the second are counted.
        QSignalSpy notified(&state(), &StateHolder::changed);
        await(state().addBiologicalDefinitions());
        QCOMPARE(descriptions(state().values), first);
        // Said on its way, then here: nothing more is added.
        QCOMPARE(notified.size(), 2);
        QCOMPARE(state().biological, RemoteState::loaded);
        // Only the filled rows go with the consultation, in their order.
        state().values[2].value = QStringLiteral("1.9");
        // HbA1c has its 6.1 and the third row its 1.9. The rows still without a value are left
        // out.
        const TrackingDataValues kept = state().consultationValues();
        QCOMPARE(descriptions(kept), (QStringList{"HbA1c", state().values[2].trackingData->description}));
    }

    void theFormRefusesADuplicateBeforeSending()
    {
        auto &form = RootStates::get<TrackingValueFormState>();
        // cleanup() resets the values holder but not this form, so the form's tests reset it
        // themselves at both ends.
        form.reset();
        form.setDescription(QStringLiteral("POIDS"));
        form.setValueText(QStringLiteral("70"));
        TrackingDataValue poids;
        poids.trackingData = definition(1, QStringLiteral("Poids"));
        fixture->server().clearRequests();
        // The rows already present are passed in, which lets the form compare descriptions without
        // asking the back-end.
        const ApiResult<int> result = await(form.submit({poids}));
        QVERIFY(!result.succeeded);
        QCOMPARE(form.errorMessage(), QStringLiteral("La donnée de suivi «\u00a0POIDS\u00a0» existe déjà"));
        QVERIFY(fixture->server().requests().isEmpty());
        form.reset();
    }

    void aChosenDefinitionIsNeverReshaped()
    {
        auto &form = RootStates::get<TrackingValueFormState>();
        form.reset();
        const TrackingDataDefinitionPtr chosen = definition(5, QStringLiteral("Fréquence cardiaque"), TrackingDataType::bpm);
        form.selectDefinition(chosen);
        // The unit list leaves a chosen definition alone.
        form.setUnit(TrackingDataType::mmHg);
        QCOMPARE(form.definition->trackingValueType, TrackingDataType::bpm);
        // Typing more names another measurement: the choice goes.
        form.setDescription(QStringLiteral("Fréquence cardiaque au repos"));
        // Identifier 0 makes it a new definition, while the unit of the former choice, bpm, is
        // carried over as a starting point.
        QCOMPARE(form.definition->id, 0);
        // The chosen object is shared by pointer. The form must switch to another object, or
        // typing would rename the definition for whoever else holds it.
        QCOMPARE(chosen->description, QStringLiteral("Fréquence cardiaque"));
        QCOMPARE(form.definition->trackingValueType, TrackingDataType::bpm);
        form.reset();
    }
};

// Runs with a core application: there is an event loop for the network and the awaited tasks, but
// no display is needed.
QTEST_GUILESS_MAIN(TestTrackingData)
#include "tst_tracking_data.moc"
