// The practice's template records and their four calls against the stand-in:
// the wire order of a creation, the kinds that have no resource, and the
// envelope in which only an explicit refusal fails.
#include "prescriptions/templates/DocumentTemplate.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "frame/services/ServiceLocator.h"
#include "standin/Failures.h"
#include "tests/support/StandinFixture.h"

#include <nlohmann/json.hpp>

#include <QTest>

using standin::Failure;
using standin::RecordedRequest;

class TestAdminTemplateServices : public QObject
{
    Q_OBJECT

private:
    // Null outside the span from init() to cleanup(). server() and list() need a live fixture, so
    // they belong in test bodies.
    std::unique_ptr<StandinFixture> m_fixture;
    standin::StandinServer &server() { return m_fixture->server(); }

    // Waits for the call and passes on its outcome untouched: a refusal stays in the ApiResult and
    // an AppError still escapes, and tests below depend on both.
    ApiResult<QList<DocumentTemplate>> list()
    {
        return await(serviceLocator().get<GetDocumentTemplatesUseCase>().call());
    }

private Q_SLOTS:
    // Qt Test calls this before each data row too, so rows do not share a fixture.
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("admin"));
    }
    // Destroying the fixture here means the old one is gone before init() builds the next. Left to
    // the assignment in init(), the new fixture would be constructed while the old one was still
    // alive.
    void cleanup() { m_fixture.reset(); }

    void prescriptionTemplateTravelsInItsOrder()
    {
        const PrescriptionTemplate item{7, QStringLiteral("Bilan"), QStringLiteral("Sang"),
                                        QStringLiteral("<p>x</p>"), true};
        // The dumped bytes are compared, not parsed values, so two swapped keys fail here although
        // the JSON would be equivalent.
        QCOMPARE(QByteArray::fromStdString(item.toJson().dump()),
                 QByteArray(R"({"id":7,"title":"Bilan","model":"Sang","prescription":"<p>x</p>","longTermIllness":true})"));
        QCOMPARE(PrescriptionTemplate::fromJson(Json::parse(item.toJson().dump())), item);
    }

    // A row holds one defective record, and the document column picks the reader: true for
    // DocumentTemplate, false for PrescriptionTemplate.
    void templateReadersRefuse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("document");
        // A kind outside the known ones is refused, not mapped to a default.
        QTest::newRow("kind 9") << QByteArray(R"({"id":1,"title":"t","model":"m","prescription":"p","documentType":9})")
                                << true;
        QTest::newRow("null title") << QByteArray(R"({"id":1,"title":null,"model":"m","prescription":"p","documentType":4})")
                                    << true;
        QTest::newRow("missing model") << QByteArray(R"({"id":1,"title":"t","prescription":"p","documentType":4})")
                                       << true;
        // longTermIllness is the key that PrescriptionTemplate writes and this text lacks; its
        // absence is not read as false.
        QTest::newRow("search entry without flag") << QByteArray(R"({"id":1,"title":"t","model":"m","prescription":"p"})")
                                                   << false;
    }

    void templateReadersRefuse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, document);
        // Parsed outside the exception check, so malformed text in a row cannot pass for the
        // expected AppError.
        const Json value = Json::parse(text.toStdString());
        if (document)
            QVERIFY_THROWS_EXCEPTION(AppError, DocumentTemplate::fromJson(value));
        else
            QVERIFY_THROWS_EXCEPTION(AppError, PrescriptionTemplate::fromJson(value));
    }

    void listsThePracticesTemplates()
    {
        const ApiResult<QList<DocumentTemplate>> result = list();
        // QVERIFY leaves the function on failure, so data is not dereferenced after a failed call.
        QVERIFY(result.succeeded);
        QVERIFY(result.data->size() >= 25);
        QCOMPARE(result.data->first().title, QStringLiteral("Bilan lipidique"));
    }

    // The first two rows carry an empty list and must succeed. The refused row has null data, so
    // its messages have to be taken without reading a list.
    void listEnvelope_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no succeeded key") << QByteArray(R"({"data":[]})") << true << QStringList{};
        QTest::newRow("succeeded null") << QByteArray(R"({"succeeded":null,"data":[]})") << true << QStringList{};
        QTest::newRow("refused") << QByteArray(R"({"succeeded":false,"messages":["Accès refusé"],"data":null})")
                                 << false << QStringList{QStringLiteral("Accès refusé")};
    }

    void listEnvelope()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        QFETCH(QStringList, messages);
        Failure failure;
        failure.body = standin::OrderedJson::parse(body.toStdString());
        // The scripted answer replaces the regular one even for the rows that succeed; only its
        // body is set, and the other members of Failure keep their defaults.
        server().fail("GET", QStringLiteral("/api/v1/Administrations/models-documents"), failure);
        const ApiResult<QList<DocumentTemplate>> result = list();
        QCOMPARE(result.succeeded, succeeded);
        QCOMPARE(result.messages, messages);
    }

    void oneBadTemplateFailsTheWholeList()
    {
        Failure failure;
        // The first record is complete and the second has a null title. The call must throw, not
        // return a list of one.
        failure.body = standin::OrderedJson::parse(
            R"({"succeeded":true,"data":[{"id":1,"title":"Bilan","model":"Sang","prescription":"","documentType":4},)"
            R"({"id":2,"title":null,"model":"Sang","prescription":"","documentType":4}]})");
        server().fail("GET", QStringLiteral("/api/v1/Administrations/models-documents"), failure);
        QVERIFY_THROWS_EXCEPTION(AppError, list());
    }

    void createsOnTheKindsResource()
    {
        CreatePrescriptionTemplateParams params;
        params.title = QStringLiteral("Bilan");
        params.model = QStringLiteral("Sang");
        params.prescription = QStringLiteral("<p>x</p>");
        params.documentType = DocumentType::biologicalPrescription;
        const ApiResult<> result = await(serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(params));
        QVERIFY(result.succeeded);
        // The path follows from documentType, which is biologicalPrescription here.
        const QList<RecordedRequest> sent =
            server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        // The id goes out as 0 and the unset flag as false. The kind is absent from the body
        // because the resource already tells it.
        QCOMPARE(sent[0].body,
                 QByteArray(R"({"id":0,"title":"Bilan","model":"Sang","prescription":"<p>x</p>","longTermIllness":false})"));
        // Reading the list again shows that the record was stored last and under the kind whose
        // resource received it.
        const ApiResult<QList<DocumentTemplate>> after = list();
        QCOMPARE(after.data->last().title, QStringLiteral("Bilan"));
        QCOMPARE(after.data->last().documentType, DocumentType::biologicalPrescription);
    }

    void aCreationAnsweredAsDoingNothingFails_data()
    {
        QTest::addColumn<bool>("asFalse");
        QTest::newRow("identifier 0") << false;
        QTest::newRow("false") << true;
    }
    void aCreationAnsweredAsDoingNothingFails()
    {
        QFETCH(bool, asFalse);
        // Both branches are wrapped in OrderedJson to keep their JSON types. A bare "asFalse ?
        // false : 0" would turn into the integer 0 in both rows.
        server().fail("POST", QStringLiteral("/api/v1/ModelImagingPrescriptions/create"),
                      standin::doneNothing(asFalse ? standin::OrderedJson(false) : standin::OrderedJson(0)));
        CreatePrescriptionTemplateParams params;
        params.title = QStringLiteral("Radio thorax");
        params.documentType = DocumentType::imagingPrescription;
        const ApiResult<> result = await(serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(params));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le serveur n'a pas enregistré le modèle.")});
    }

    void kindsWithoutResourceSendNothing()
    {
        // Drops what was recorded earlier, so the count of 0 at the end speaks for the three calls
        // below.
        server().clearRequests();
        CreatePrescriptionTemplateParams create;
        create.title = QStringLiteral("Lettre");
        create.documentType = DocumentType::medicalLetter;
        const ApiResult<> created = await(serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(create));
        QVERIFY(!created.succeeded);
        QCOMPARE(created.messages, QStringList{QStringLiteral("Type de document inconnu")});
        // The status is 500 although nothing was sent, so this result is made on the client's
        // side.
        QCOMPARE(created.statusCode, 500);

        UpdatePrescriptionTemplateParams update;
        update.id = 22;
        update.title = QStringLiteral("Angine");
        update.documentType = DocumentType::medicalPrescription;
        const ApiResult<bool> updated = await(serviceLocator().get<UpdatePrescriptionTemplateUseCase>().call(update));
        QCOMPARE(updated.messages, QStringList{QStringLiteral("Type de document inconnu")});
        const ApiResult<bool> deleted = await(serviceLocator().get<DeletePrescriptionTemplateUseCase>().call(
            DeletePrescriptionTemplateParams{22, DocumentType::medicalPrescription}));
        QVERIFY(!deleted.succeeded);
        QCOMPARE(deleted.messages, QStringList{QStringLiteral("Type de document inconnu")});
        // Checked last, because a call could return the right message and still have sent a
        // request.
        QCOMPARE(server().requests().size(), 0);
    }

    // The steps build on each other: template 1 is updated, deleted, deleted again and updated
    // again, and the last two must fail because it is gone.
    void updatesAndDeletesWithTheBackEndsAnswer()
    {
        UpdatePrescriptionTemplateParams update;
        update.id = 1;
        update.title = QStringLiteral("Bilan lipidique complet");
        update.model = QStringLiteral("Biologie courante");
        update.prescription = QStringLiteral("<p>EAL</p>");
        update.documentType = DocumentType::biologicalPrescription;
        const ApiResult<bool> updated = await(serviceLocator().get<UpdatePrescriptionTemplateUseCase>().call(update));
        QCOMPARE(updated.data, std::optional<bool>(true));
        const QList<RecordedRequest> sent =
            server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/update"));
        QCOMPARE(sent[0].method, QByteArray("PUT"));
        // Unlike a creation, an update sends no longTermIllness key.
        QCOMPARE(sent[0].body, QByteArray(R"({"id":1,"title":"Bilan lipidique complet","model":"Biologie courante","prescription":"<p>EAL</p>"})"));

        const ApiResult<bool> deleted = await(serviceLocator().get<DeletePrescriptionTemplateUseCase>().call(
            DeletePrescriptionTemplateParams{1, DocumentType::biologicalPrescription}));
        QCOMPARE(deleted.data, std::optional<bool>(true));
        // Counted before the second deletion, which goes to the same path.
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/delete/1")).size(), 1);
        const ApiResult<bool> again = await(serviceLocator().get<DeletePrescriptionTemplateUseCase>().call(
            DeletePrescriptionTemplateParams{1, DocumentType::biologicalPrescription}));
        QVERIFY(!again.succeeded);
        QCOMPARE(again.messages, QStringList{QStringLiteral("Le modèle n'a pas été supprimé\u00a0: il n'existe peut-être plus.")});

        update.id = 1;
        const ApiResult<bool> unchanged = await(serviceLocator().get<UpdatePrescriptionTemplateUseCase>().call(update));
        QVERIFY(!unchanged.succeeded);
        QCOMPARE(unchanged.messages, QStringList{QStringLiteral("Le modèle n'a pas été modifié\u00a0: il n'existe peut-être plus.")});
    }

    void aSecretaryCannotWrite()
    {
        // Changes the user on the running fixture. The list that still loads shows that the
        // session works and that the exception below concerns the write.
        m_fixture->signInAs(QStringLiteral("secretariat"));
        QVERIFY(list().succeeded);
        CreatePrescriptionTemplateParams params;
        params.title = QStringLiteral("Bilan");
        params.documentType = DocumentType::imagingPrescription;
        QVERIFY_THROWS_EXCEPTION(AppError, await(serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(params)));
    }
};

// Supplies main() and runs the slots. The moc file is included below because a Q_OBJECT class
// defined in a .cpp file needs its meta-object code there.
QTEST_MAIN(TestAdminTemplateServices)
#include "tst_admin_template_services.moc"
