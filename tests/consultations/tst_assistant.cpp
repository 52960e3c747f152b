#include "consultations/assistant/AiAssistantChat.h"
#include "consultations/assistant/AssistantBindings.h"
#include "consultations/assistant/AssistantRemoteDataSource.h"
#include "consultations/assistant/AssistantText.h"
#include "frame/net/ApiSettings.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/SidePanel.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QAbstractAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Used both to set answers and to count requests, so a test can't answer one path and count
// another.
const QString chatPath = QStringLiteral("/api/v1/AssistantAi/chat");

// Records the links that the system would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Stays empty as long as nothing is handed to the system; aReplyCannotRunFetchOrOpenAnything
    // checks exactly that.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this by the name "open" and calls it with the URL, so it has to stay
    // an invokable slot with that name and argument.
    void open(const QUrl &url) { opened.append(url); }
};

// Reads the keys in the order in which they were sent. That takes ordered_json: the plain json
// type sorts its keys, and a body with prompt then documentType would read as documentType then
// prompt.
QStringList keysOf(const QByteArray &body)
{
    QStringList keys;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(body.toStdString());
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// Raises when the key is missing or holds something other than a string, so a wrong body can't
// pass as an empty text.
QString textOf(const standin::Json &object, const char *key)
{
    return QString::fromStdString(object.at(key).get<std::string>());
}

// Wraps a sender and notes when its answer has come. The arguments are taken by value because the
// coroutine lives on after its caller returns; the shared flag can still be written when the panel
// that started it is gone.
QCoro::Task<ApiResult<QString>> noting(AssistantSend inner, QString prompt, std::shared_ptr<bool> done)
{
    ApiResult<QString> result = co_await inner(prompt);
    *done = true;
    co_return result;
}

QCoro::Task<ApiResult<QString>> raising(QString)
{
    throw AppError(QStringLiteral("Service indisponible"));
    // Not reached, but the co_return is what makes this function a coroutine. Without it the throw
    // would leave the call itself, instead of being raised at the co_await as a failing sender's
    // would.
    co_return ApiResult<QString>::success(QString());
}

} // namespace

// Notes when a widget shows.
class ShownClock : public QObject
{
public:
    // Invalid until the first show, which lets a test tell "never shown" from "shown just now". A
    // later show starts it again.
    QElapsedTimer shown;

protected:
    // Overrides a virtual of QObject and declares no signal or slot, so the class does without
    // Q_OBJECT. It has to be installed on the widget before that widget shows.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shown.start();
        // False lets the event go on to the widget. Returning true would swallow it, and the
        // filter would change what it is there to measure.
        return false;
    }
};

class TestAssistant : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_fixture;
    // Parent of the chat that openChat() makes, so resetting it deletes the chat as well. No test
    // deletes that chat itself.
    std::unique_ptr<QWidget> m_window;
    // Read through a callback each time a prompt is sent, not copied when the chat opens. A test
    // may change it between two prompts to play the doctor editing the consultation.
    ConsultationTexts m_texts;

    standin::StandinServer &server() { return m_fixture->server(); }

    // Without a sender the chat talks to the server through consultationChat(); a test passes its
    // own to replace the whole exchange. It returns once the window is exposed, so that clicks and
    // visibility checks mean something.
    AiAssistantChat *openChat(AssistantSend onSend = {}, std::function<void(const QString &)> onCopy = {})
    {
        AiAssistantChatParams params;
        // The lambda keeps this and reads m_texts when it is called, so it must not be used after
        // the test object is gone.
        params.onSend = onSend ? onSend : consultationChat([this] { return m_texts; });
        params.onCopy = std::move(onCopy);
        params.showClose = false;
        auto *chat = new AiAssistantChat(std::move(params), m_window.get());
        m_window->layout()->addWidget(chat);
        m_window->show();
        // QVERIFY returns from its function without a value, which a function returning a pointer
        // can't do. qFail records the failure and carries on, so the chat is still returned.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return chat;
    }

    // Sends real key events to the editor, character by character, so the text goes in at the
    // cursor, after whatever is there already.
    void type(AiAssistantChat *chat, const QString &text)
    {
        QTest::keyClicks(chat->input()->editor(), text);
    }

    // Returns as soon as the click is handled; the reply comes later through the event loop, so
    // callers wait for it with QTRY_. A click on a disabled button does nothing and leaves the
    // typed text in place.
    void say(AiAssistantChat *chat, const QString &text)
    {
        type(chat, text);
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
    }

    // Sets the answer to a POST on that path, with no limit on how often it serves: a test that
    // wants a normal reply afterwards calls clearFailures(), or sets times itself. With held, the
    // request is received but not answered until releaseHeld().
    void answerWith(const QString &pattern, nlohmann::ordered_json body, bool held = false)
    {
        standin::Failure failure;
        failure.body = std::move(body);
        failure.held = held;
        server().fail("POST", pattern, failure);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 800);
        // A layout built with a widget as its parent installs itself on that widget. openChat()
        // adds the chat through m_window->layout(), which would be null without this line.
        new QVBoxLayout(m_window.get());
        // Subject, exam, examination and patient. The exam and the examination are given different
        // texts so that a swap of the two shows, and 12 is a patient the server's store holds.
        m_texts = ConsultationTexts{QStringLiteral("Contrôle diabète"), QStringLiteral("<p>TA 13/8</p>"),
                                    QStringLiteral("<p>Fatigue depuis un mois</p>"), 12};
    }

    void cleanup()
    {
        // The chat goes with the window while its server still exists. The other way round, a chat
        // still waiting for an answer would outlive the server it talks to.
        m_window.reset();
        m_fixture.reset();
    }

    // --- requests --------------------------------------------------------

    void chatSendsItsKeysInOrderWithTheToken()
    {
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(
            QStringLiteral("Un courrier pour l'endocrinologue"), QStringLiteral("Diabète"), QStringLiteral("<p>Examen</p>"),
            QStringLiteral("<p>Interrogatoire</p>"), 12));
        QVERIFY(result.succeeded);
        QVERIFY2(result.data->startsWith(QStringLiteral("**Objet")), qPrintable(*result.data));
        // The assistant writes for the patient whose consultation it is given.
        const standin::StoredPatient *patient = server().practice().part<standin::PatientStore>().find(12);
        // The name is read from the server's own store, so the test holds whatever patient 12 is
        // called there.
        QVERIFY2(result.data->contains(QStringLiteral("Cher confrère, je vous adresse %1 %2")
                                           .arg(patient->firstName, patient->lastName)),
                 qPrintable(*result.data));
        const auto requests = server().requestsTo(chatPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        // Compares names and order together: a missing, added or moved key fails alike.
        QCOMPARE(keysOf(requests[0].body), (QStringList{"userPrompt", "subject", "exam", "examination", "patientId"}));
        const standin::Json body = requests[0].json();
        // Two keys with nearly the same name carry different texts. The list of keys above can't
        // notice that their values were swapped; these two lines do.
        QCOMPARE(textOf(body, "exam"), QStringLiteral("<p>Examen</p>"));
        QCOMPARE(textOf(body, "examination"), QStringLiteral("<p>Interrogatoire</p>"));
        QCOMPARE(body["patientId"].get<int>(), 12);
        QVERIFY(requests[0].header("authorization")->startsWith("Bearer "));
    }

    void aReplyIsWrittenForThePatientAndTheDoctor_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("namesThePatient");
        QTest::addColumn<bool>("namesTheDoctor");
        QTest::newRow("a letter") << "Un courrier pour l'endocrinologue" << true << true;
        QTest::newRow("a report") << "Fais le compte rendu" << true << false;
        QTest::newRow("the tracking data") << "Extraire les données de suivi pour le patient" << false << false;
        QTest::newRow("a short answer") << "Quels examens demander ?" << false << false;
        // Of these longer prompts only the certificate has to name the doctor; the others have to
        // name the patient alone.
        QTest::newRow("certificate") << "Rédige un certificat médical professionnel." << true << true;
        QTest::newRow("medical report") << "Génère un rapport médical complet et structuré." << true << false;
        QTest::newRow("discharge letter") << "Génère une lettre de sortie d'hospitalisation." << true << false;
        QTest::newRow("consultation report") << "Génère un compte rendu de consultation médical." << true << false;
        QTest::newRow("referral letter") << "Rédige un courrier d'adressage médical." << true << false;
    }
    void aReplyIsWrittenForThePatientAndTheDoctor()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, namesThePatient);
        QFETCH(bool, namesTheDoctor);
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(
            prompt, QStringLiteral("Diabète"), QStringLiteral("<p>Examen</p>"), QStringLiteral("<p>Interrogatoire</p>"), 12));
        QVERIFY(result.succeeded);
        const QString reply = *result.data;
        // No blank left for someone to fill: the chat shows the reply as it comes.
        static const QRegularExpression token(QStringLiteral("\\[[A-Z_]+\\]"));
        // The pattern finds capitals and underscores in square brackets, such as [NOM_PATIENT].
        // The document templates tested further down do carry that mark, but a chat reply must
        // not.
        QVERIFY2(!reply.contains(token), qPrintable(reply));
        const standin::StoredPatient *patient = server().practice().part<standin::PatientStore>().find(12);
        // A true flag demands the name; a false one checks nothing, so those rows don't claim that
        // the name is absent.
        if (namesThePatient)
            QVERIFY2(reply.contains(patient->lastName), qPrintable(reply));
        if (namesTheDoctor)
            QVERIFY2(reply.contains(QStringLiteral("El Amrani")), qPrintable(reply));
    }

    void whatThePatientsRecordLacksIsLeftOutOfTheLetter_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("birthday"); // dd/MM/yyyy, "" for none
        QTest::newRow("everything known") << "7, rue des Orangers, Rabat" << "03/04/1961";
        QTest::newRow("no address") << "" << "03/04/1961";
        QTest::newRow("no birthday") << "7, rue des Orangers, Rabat" << "";
        QTest::newRow("neither") << "" << "";
    }
    void whatThePatientsRecordLacksIsLeftOutOfTheLetter()
    {
        QFETCH(QString, address);
        QFETCH(QString, birthday);
        // A pointer into the server's store: the changes below alter the record that the next
        // request will read. They vanish with the fixture, so each row starts from the original
        // patient.
        standin::StoredPatient *patient = server().practice().part<standin::PatientStore>().find(12);
        patient->address = address;
        // The text is read day first, so 03/04/1961 is 3 April. An empty text leaves the date
        // unset rather than invalid, since it is the absent value that the letter has to cope
        // with.
        patient->birthday = birthday.isEmpty() ? std::nullopt
                                               : std::optional<QDate>(QDate::fromString(birthday, QStringLiteral("dd/MM/yyyy")));
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(
            QStringLiteral("Rédige un courrier d'adressage médical professionnel."), QStringLiteral("Dyspnée d'effort"),
            QStringLiteral("<p>Souffle systolique</p>"), QStringLiteral("<p>Essoufflement</p>"), 12));
        QVERIFY(result.succeeded);
        const QString reply = *result.data;
        // With an address, the letter must contain "demeurant 7, rue des Orangers, Rabat,".
        // Without one the search is for "demeurant ,", the words left around a hole, and it must
        // find nothing.
        QCOMPARE(reply.contains(QStringLiteral("demeurant ") + address + QLatin1Char(',')), !address.isEmpty());
        // The bare word as well, so a letter without an address doesn't keep the phrase in some
        // other form.
        QCOMPARE(reply.contains(QStringLiteral("demeurant")), !address.isEmpty());
        QCOMPARE(reply.contains(QStringLiteral("né(e) le ") + birthday), !birthday.isEmpty());
        QCOMPARE(reply.contains(QStringLiteral("né(e) le")), !birthday.isEmpty());
        // A blank before a comma is what remains when a part is dropped but its separators are
        // not. It's checked in all four rows, the complete one included.
        QVERIFY2(!reply.contains(QStringLiteral(" ,")), qPrintable(reply));
        QVERIFY2(reply.contains(QStringLiteral("pour Dyspnée d'effort")), qPrintable(reply));
    }

    void generateDocumentSendsTheTypesPosition_data()
    {
        QTest::addColumn<int>("type"); // -1: none
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("heading");
        // Without a type the key is still sent, with -1. The numbers are written out and not
        // computed from DocumentType, so a change in its order that alters what the server
        // receives fails here.
        QTest::newRow("no type") << -1 << -1 << "## Modèle de document";
        QTest::newRow("letter") << int(DocumentType::medicalLetter) << 3 << "## Courrier médical";
        QTest::newRow("dental care") << int(DocumentType::toothPrescription) << 8 << "## Plan de soins dentaires";
    }

    void generateDocumentSendsTheTypesPosition()
    {
        QFETCH(int, type);
        QFETCH(int, sent);
        QFETCH(QString, heading);
        AssistantRemoteDataSource source;
        // Turns the column's -1 back into "no type"; a negative number must not be cast to a
        // DocumentType.
        const std::optional<DocumentType> documentType =
            type < 0 ? std::nullopt : std::optional<DocumentType>(DocumentType(type));
        const ApiResult<QString> result = await(source.generateDocument(QStringLiteral("Un modèle"), documentType));
        QVERIFY(result.succeeded);
        QVERIFY2(result.data->startsWith(heading), qPrintable(*result.data));
        // A template keeps its blanks for a patient to be filled in later, unlike a chat reply.
        QVERIFY(result.data->contains(QStringLiteral("[NOM_PATIENT]")));
        const auto requests = server().requestsTo(QStringLiteral("/api/v1/AssistantAi/generate-document"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(keysOf(requests[0].body), (QStringList{"prompt", "documentType"}));
        QCOMPARE(requests[0].json()["documentType"].get<int>(), sent);
    }

    void analysisUsesTheLongClientAndSendsBase64()
    {
        AssistantRemoteDataSource source;
        // Read before the call, to show that the source starts on the ordinary limits and that the
        // analysis is what changes them.
        QCOMPARE(source.client().options().connectTimeoutMs, ApiSettings::connectTimeoutMs());
        const QByteArray pdf("%PDF-1.4\n% bilan\n");
        const ApiResult<QString> result = await(source.analyseExternalDocument(
            QStringLiteral("Résume ce bilan"), 12, AnalysedDocument{pdf, QStringLiteral("application/pdf")}));
        QCOMPARE(source.client().options().connectTimeoutMs, ApiSettings::longConnectTimeoutMs());
        // If the two settings were equal, both comparisons above would hold even for a source that
        // never changed its client.
        QVERIFY(ApiSettings::longConnectTimeoutMs() > ApiSettings::connectTimeoutMs());
        QVERIFY(result.succeeded);
        QVERIFY2(result.data->contains(QStringLiteral("Bilan biologique : HbA1c à 7,8 %, au-dessus de l'objectif")),
                 qPrintable(*result.data));
        QVERIFY(result.data->contains(QStringLiteral("application/pdf")));
        const auto requests = server().requestsTo(QStringLiteral("/api/v1/AssistantAi/analyse-external-document"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(keysOf(requests[0].body), (QStringList{"userPrompt", "patientId", "content", "contentType"}));
        const standin::Json body = requests[0].json();
        // The bytes are sent as Base64 text, since JSON has no type for raw bytes. Comparing with
        // the encoded original shows that the line breaks in it came through.
        QCOMPARE(QString::fromStdString(body["content"].get<std::string>()), QString::fromLatin1(pdf.toBase64()));
        QCOMPARE(textOf(body, "contentType"), QStringLiteral("application/pdf"));

        // A document of no bytes is told as a failure with the same "Erreur" beginning as the
        // others, even though its content type is a valid one.
        const ApiResult<QString> empty = await(source.analyseExternalDocument(
            QStringLiteral("Et celui-ci ?"), 12, AnalysedDocument{QByteArray(), QStringLiteral("image/png")}));
        QVERIFY(!empty.succeeded);
        QCOMPARE(empty.messages, QStringList{QStringLiteral("Erreur\u00a0: Le document est vide.")});
    }

    void repliesBecomeOneMessageBeginningWithError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("body"); // JSON answered instead, when not empty
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message"); // the failure's message, or its beginning
        QTest::newRow("refused with a message") << 0 << false << R"({"succeeded":false,"message":"Quota"})" << false
                                                << "Erreur\u00a0: Quota";
        // Only "message" is read as the reason. The list under "messages" is passed over and the
        // fixed sentence takes its place, so "x" is never shown.
        QTest::newRow("refused without a message") << 0 << false << R"({"succeeded":false,"messages":["x"]})" << false
                                                   << "Erreur\u00a0: l'assistant n'a pas donné de réponse.";
        // The flag has to be a JSON boolean. The string "true" doesn't count, even though a data
        // comes with it.
        QTest::newRow("succeeded as a text") << 0 << false << R"({"succeeded":"true","data":"x"})" << false
                                             << "Erreur\u00a0: l'assistant n'a pas donné de réponse.";
        // Succeeded with no data is a success whose data is unset, not a failure. The panel turns
        // that into its own words, as aReplyWithoutDataIsAnEmptyReply shows.
        QTest::newRow("no data") << 0 << false << R"({"succeeded":true})" << true << "";
        QTest::newRow("data of another type") << 0 << false << R"({"succeeded":true,"data":42})" << false << "Erreur\u00a0: ";
        QTest::newRow("server error") << 500 << false << "" << false << "Erreur\u00a0: Le serveur a refusé la requête (HTTP 500";
        QTest::newRow("not JSON") << 0 << true << "" << false << "Erreur\u00a0: ";
        QTest::newRow("not an object") << 0 << false << R"(["Quota"])" << false << "Erreur\u00a0: ";
    }

    void repliesBecomeOneMessageBeginningWithError()
    {
        QFETCH(int, status);
        QFETCH(bool, malformed);
        QFETCH(QString, body);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);
        standin::Failure failure;
        failure.status = status;
        failure.malformedBody = malformed;
        if (!body.isEmpty())
            failure.body = nlohmann::ordered_json::parse(body.toStdString());
        server().fail("POST", chatPath, failure);
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(QStringLiteral("Bonjour"), {}, {}, {}, 1));
        QCOMPARE(result.succeeded, succeeded);
        // A success carries no messages, and here no data either, since the one successful row
        // sends none. A new successful row with a data would need another check.
        if (succeeded) {
            QVERIFY(!result.data);
            QVERIFY(result.messages.isEmpty());
            return;
        }
        QCOMPARE(result.messages.size(), 1);
        // Only the beginning is compared, because several rows end in details, such as what the
        // JSON reader found, that the table doesn't spell out.
        QVERIFY2(result.messages[0].startsWith(message), qPrintable(result.messages[0]));
        QVERIFY(!result.data);
    }

    void aSilentServerTimesOut()
    {
        // Limits of a few hundred milliseconds keep the wait short. They are set before the source
        // is made and the request sent.
        ApiSettings::overrideTimeouts(300, 600, 300);
        standin::Failure failure;
        failure.silent = true;
        server().fail("POST", chatPath, failure);
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(QStringLiteral("Bonjour"), {}, {}, {}, 1));
        QVERIFY(!result.succeeded);
        QVERIFY2(result.messages.value(0).startsWith(QStringLiteral("Erreur\u00a0: Le serveur ne répond pas")),
                 qPrintable(result.messages.value(0)));
    }

    void aSecretaryIsRefused()
    {
        // Signs in again over the doctor's session that init() opened, so the request goes out as
        // the secretary.
        m_fixture->signInAs(QStringLiteral("secretariat"));
        AssistantRemoteDataSource source;
        const ApiResult<QString> result = await(source.chatWithAssistant(QStringLiteral("Bonjour"), {}, {}, {}, 1));
        QVERIFY(!result.succeeded);
        // The back-end's own reason, not the status code.
        QCOMPARE(result.messages.value(0), QStringLiteral("Erreur\u00a0: Accès refusé"));
    }

    // --- the panel -------------------------------------------------------

    void anEmptyPanelShowsItsExamples()
    {
        AiAssistantChat *chat = openChat();
        QVERIFY(chat->findChild<AiChatPlaceholder *>()->isVisible());
        QStringList lines;
        // The labels are compared as one list, so their order in the panel counts as well as their
        // words, and a label added to the placeholder fails here.
        for (QLabel *label : chat->findChild<AiChatPlaceholder *>()->findChildren<QLabel *>())
            lines << label->text();
        QCOMPARE(lines, (QStringList{"Que souhaitez-vous faire\u00a0?", "Un courrier d'adressage à un confrère",
                                     "Un compte rendu de consultation", "Extraire les données de suivi pour le patient"}));
        QCOMPARE(chat->findChild<QLabel *>(QStringLiteral("assistantTitle"))->text(), QStringLiteral("Assistant IA médicale"));
        // openChat() turns the close button off, so it is not made at all: the accessor returns
        // null, not a hidden button.
        QVERIFY(!chat->closeButton());
        QCOMPARE(chat->input()->findChild<QPlainTextEdit *>()->placeholderText(), QStringLiteral("Écrivez votre message…"));
    }

    void eachPromptSendsTheTextsAsTheyAreWhenSent()
    {
        AiAssistantChat *chat = openChat();
        // The blanks at both ends are typed on purpose: the bubble and the request must both carry
        // the text without them.
        type(chat, QStringLiteral("  Un compte rendu de consultation "));
        QTest::keyClick(chat->input()->editor(), Qt::Key_Return);
        // Return has already sent the prompt and the chat is busy, so this click must add nothing.
        // The two messages here, and the two requests counted at the end, depend on it.
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(chat->messages().size(), 2);
        QCOMPARE(chat->messages()[0].text, QStringLiteral("Un compte rendu de consultation"));
        QVERIFY(chat->messages()[0].isUser);
        QVERIFY(!chat->messages()[1].isUser);
        QVERIFY2(chat->messages()[1].text.contains(QStringLiteral("**Motif :** Contrôle diabète")),
                 qPrintable(chat->messages()[1].text));
        QVERIFY(chat->messages()[1].text.contains(QStringLiteral("Fatigue depuis un mois")));
        QVERIFY(chat->input()->text().isEmpty());

        // Changed while the chat is open. The second request has to carry the new subject and
        // examination, while the exam, left alone, stays as it was.
        m_texts.subject = QStringLiteral("Contrôle tensionnel");
        m_texts.examination = QStringLiteral("<p>Céphalées matinales</p>");
        say(chat, QStringLiteral("Extraire le suivi"));
        QTRY_COMPARE(chat->messages().size(), 4);
        QVERIFY(chat->messages()[3].text.contains(QStringLiteral("- TA : 135/85 mmHg")));
        const auto requests = server().requestsTo(chatPath);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(textOf(requests[0].json(), "userPrompt"), QStringLiteral("Un compte rendu de consultation"));
        QCOMPARE(textOf(requests[0].json(), "subject"), QStringLiteral("Contrôle diabète"));
        QCOMPARE(textOf(requests[1].json(), "subject"), QStringLiteral("Contrôle tensionnel"));
        QCOMPARE(textOf(requests[1].json(), "examination"), QStringLiteral("<p>Céphalées matinales</p>"));
        QCOMPARE(textOf(requests[1].json(), "exam"), QStringLiteral("<p>TA 13/8</p>"));
        QCOMPARE(requests[1].json()["patientId"].get<int>(), 12);
        // Each prompt travels alone, on its own client.
        QCOMPARE(textOf(requests[1].json(), "userPrompt"), QStringLiteral("Extraire le suivi"));
    }

    void aPromptOfBlanksSendsNothing()
    {
        AiAssistantChat *chat = openChat();
        type(chat, QStringLiteral("   "));
        QTest::keyClick(chat->input()->editor(), Qt::Key_Return);
        type(chat, QStringLiteral("  "));
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        // The third way in, after the key and the button. The await shows that send() comes to an
        // end by itself when there is nothing to send.
        await(chat->send());
        QVERIFY(chat->messages().isEmpty());
        QVERIFY(!chat->isBusy());
        QVERIFY(server().requestsTo(chatPath).isEmpty());
        QVERIFY(chat->findChild<AiChatPlaceholder *>()->isVisible());
    }

    void aSecondClickWhileWaitingSendsNothing()
    {
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", "Réponse"}}, true);
        AiAssistantChat *chat = openChat();
        say(chat, QStringLiteral("Premiere question"));
        // Checked straight after the click, with no wait: the chat has to be busy before control
        // returns to the event loop, or a quick second click could slip in.
        QVERIFY(chat->isBusy());
        QVERIFY(!chat->sendButton()->isEnabled());
        QVERIFY(chat->findChild<QWidget *>(QStringLiteral("assistantBusy"))->isVisible());
        say(chat, QStringLiteral("Seconde question"));
        // Calls send() directly, past the disabled button, so the refusal has to be in send() too.
        // The first answer is still held, so the await would not return if this call waited for
        // it.
        await(chat->send());
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(chat->isBusy());
        server().releaseHeld();
        QTRY_VERIFY(!chat->isBusy());
        // One request and two messages, the first question and its reply: the second question left
        // neither a request nor a bubble.
        QCOMPARE(server().requestsTo(chatPath).size(), 1);
        QCOMPARE(chat->messages().size(), 2);
        QVERIFY(chat->sendButton()->isEnabled());
        QVERIFY(!chat->findChild<QWidget *>(QStringLiteral("assistantBusy"))->isVisible());
    }

    void aRefusalShowsItsMessagesForFourSeconds()
    {
        answerWith(chatPath, {{"succeeded", false}, {"message", "Quota"}, {"data", nullptr}});
        AiAssistantChat *chat = openChat();
        // Timed from the moment it shows, not from when a poll notices it.
        ShownClock clock;
        // Installed before the prompt goes out, so the first show can't be missed.
        chat->snackBar()->installEventFilter(&clock);
        say(chat, QStringLiteral("Bonjour"));
        QTRY_VERIFY(chat->snackBar()->isVisible());
        QVERIFY(clock.shown.isValid());
        const QElapsedTimer &shown = clock.shown;
        QCOMPARE(chat->snackBar()->text(), QStringLiteral("Erreur\u00a0: [Erreur\u00a0: Quota]"));
        QCOMPARE(chat->messages().size(), 1);
        QVERIFY(chat->messages()[0].isUser);
        QVERIFY(!chat->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!chat->snackBar()->isVisible(), testing::defaultWaitMs());
        // 3800 is four seconds less 5%, the margin by which a coarse Qt timer may fire early.
        // There is only a lower bound here; the wait above sets the upper one.
        QVERIFY2(shown.elapsed() >= 3800, qPrintable(QString::number(shown.elapsed())));
        // The user can send again.
        server().clearFailures();
        say(chat, QStringLiteral("Bonjour"));
        // The refused question is still listed, so the second one and its reply make three
        // messages.
        QTRY_COMPARE(chat->messages().size(), 3);
    }

    void anErrorOfTheSenderIsShownAsIs()
    {
        AiAssistantChat *chat = openChat(raising);
        say(chat, QStringLiteral("Bonjour"));
        QTRY_VERIFY(chat->snackBar()->isVisible());
        // An exception gives its text without brackets, unlike a refusal, whose list of messages
        // is printed as a list.
        QCOMPARE(chat->snackBar()->text(), QStringLiteral("Erreur\u00a0: Service indisponible"));
        QCOMPARE(chat->messages().size(), 1);
        QVERIFY(!chat->isBusy());
    }

    void aReplyWithoutDataIsAnEmptyReply()
    {
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}});
        AiAssistantChat *chat = openChat();
        say(chat, QStringLiteral("Bonjour"));
        QTRY_COMPARE(chat->messages().size(), 2);
        // The panel shows this sentence as an ordinary reply, so the conversation goes on and no
        // snack bar opens.
        QCOMPARE(chat->messages()[1].text, QStringLiteral("Réponse vide de l'IA."));
        QVERIFY(!chat->snackBar()->isVisible());
    }

    // Only the two bubbles are fitted to the width: the copy button, the
    // texts inside the bubbles and their scroll bars keep their own bounds.
    void onlyTheBubblesAreFittedToTheWidth()
    {
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", "Bien reçu."}});
        AiAssistantChat *chat = openChat();
        say(chat, QStringLiteral("Bonjour"));
        QTRY_COMPARE(chat->messages().size(), 2);
        QTRY_COMPARE(chat->copyButtons().size(), 1);
        // The copy button sits directly in the list of messages, so its parent is the widget that
        // holds the bubbles.
        QWidget *list = chat->copyButtons().first()->parentWidget();
        // The bubbles are fitted again when the width changes, so the checks below read the result
        // of a resize and not only of the first layout.
        m_window->resize(900, 800);
        QTRY_COMPARE(m_window->width(), 900);
        // -1 means that no bubble has been read yet. The first gives the width and the second has
        // to match it.
        int bubbleWidth = -1;
        for (const QString &name : {QStringLiteral("userBubble"), QStringLiteral("replyBubble")}) {
            auto *bubble = list->findChild<QWidget *>(name);
            QVERIFY(bubble);
            QVERIFY(bubble->maximumWidth() < QWIDGETSIZE_MAX);
            QVERIFY(bubbleWidth == -1 || bubble->maximumWidth() == bubbleWidth);
            bubbleWidth = bubble->maximumWidth();
        }
        // A widget with the bubbles' own maximum was fitted along with them, which is what must
        // not happen. Bubbles are told apart by an object name ending in "Bubble", so a new kind
        // of bubble has to follow that naming.
        for (QWidget *widget : list->findChildren<QWidget *>())
            if (!widget->objectName().endsWith(QStringLiteral("Bubble")))
                QVERIFY2(widget->maximumWidth() != bubbleWidth,
                         qPrintable(widget->objectName() + QLatin1Char(' ') + widget->metaObject()->className()));
        QCOMPARE(chat->copyButtons().first()->maximumWidth(), QWIDGETSIZE_MAX);
        SafeMarkdownView *reply = chat->replyViews().first();
        // The view inside a bubble has equal minimum and maximum, a fixed width of its own, and
        // its scroll bar keeps Qt's default bound.
        QCOMPARE(reply->maximumWidth(), reply->minimumWidth());
        QCOMPARE(reply->verticalScrollBar()->maximumWidth(), QWIDGETSIZE_MAX);
    }

    // Where the bottom of the newest bubble lies in the visible part of the list.
    static int newestBottomInView(AiAssistantChat *chat)
    {
        auto *scroll = chat->findChild<QScrollArea *>(QStringLiteral("assistantMessages"));
        QWidget *newest = nullptr;
        // The newest bubble is the one whose top lies lowest in the list, measured in the list's
        // own coordinates so that scrolling doesn't matter.
        for (QWidget *bubble : scroll->widget()->findChildren<QWidget *>())
            if (bubble->objectName().endsWith(QStringLiteral("Bubble"))
                && (!newest || bubble->mapTo(scroll->widget(), QPoint()).y() > newest->mapTo(scroll->widget(), QPoint()).y()))
                newest = bubble;
        // Measured from the top of the visible part: a bubble starting at 380 and 200 high gives
        // 580, in sight in a view of 600 but cut off in one of 500. Without any bubble it is -1,
        // which the caller's bottom > 0 rejects.
        return newest ? newest->mapTo(scroll->viewport(), QPoint(0, newest->height())).y() : -1;
    }

    // Six paragraphs, long enough for a few replies to outgrow the window. The round is in the
    // text, so longReply(2) begins with "Réponse 2, paragraphe 1", and the blank lines keep the
    // paragraphs apart in Markdown.
    static QString longReply(int round)
    {
        QStringList paragraphs;
        for (int i = 0; i < 6; ++i)
            paragraphs << QStringLiteral("Réponse %1, paragraphe %2 : la tension est à surveiller chaque semaine, "
                                         "avec un relevé matin et soir.").arg(round).arg(i + 1);
        return paragraphs.join(QStringLiteral("\n\n"));
    }

    void theNewestReplyIsInSightFromTheThirdMessageOn()
    {
        AiAssistantChat *chat = openChat();
        m_window->resize(700, 600);
        auto *scroll = chat->findChild<QScrollArea *>(QStringLiteral("assistantMessages"));
        QVERIFY(scroll);
        for (int round = 1; round <= 3; ++round) {
            answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", longReply(round).toStdString()}},
                       true);
            say(chat, QStringLiteral("Question %1").arg(round));
            // Waits until the server holds the request. Releasing before it has arrived would
            // release nothing and leave the chat waiting.
            QTRY_COMPARE(server().heldCount(), 1);
            server().releaseHeld();
            QTRY_COMPARE(chat->messages().size(), 2 * round);
            QTRY_VERIFY(!chat->isBusy());
            // The slide ends on the end of the list as it is once the reply is laid out.
            QTRY_VERIFY2(scroll->verticalScrollBar()->maximum() > 0
                             && scroll->verticalScrollBar()->value() == scroll->verticalScrollBar()->maximum(),
                         qPrintable(QStringLiteral("round %1: %2 of %3").arg(round)
                                        .arg(scroll->verticalScrollBar()->value())
                                        .arg(scroll->verticalScrollBar()->maximum())));
            // The scroll bar at its end isn't enough: the bubble itself must end inside the view,
            // or it could lie below what the list believes to be its end.
            const int bottom = newestBottomInView(chat);
            QVERIFY2(bottom > 0 && bottom <= scroll->viewport()->height(),
                     qPrintable(QStringLiteral("round %1: the reply ends at %2 in a view of %3").arg(round).arg(bottom)
                                    .arg(scroll->viewport()->height())));
        }
    }

    void theListStaysWhereTheUserScrolledUp()
    {
        AiAssistantChat *chat = openChat();
        m_window->resize(700, 600);
        auto *scroll = chat->findChild<QScrollArea *>(QStringLiteral("assistantMessages"));
        QScrollBar *bar = scroll->verticalScrollBar();
        for (int round = 1; round <= 3; ++round) {
            standin::Failure answer;
            answer.body = {{"succeeded", true}, {"message", nullptr}, {"data", longReply(round).toStdString()}};
            // Each answer serves one request only, so the held answer set later is the one that
            // the fourth question meets.
            answer.times = 1;
            server().fail("POST", chatPath, answer);
            say(chat, QStringLiteral("Question %1").arg(round));
            QTRY_COMPARE(chat->messages().size(), 2 * round);
        }
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        // The user scrolls up to read an earlier reply while the next one is on its way.
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", longReply(4).toStdString()}}, true);
        type(chat, QStringLiteral("Question 4"));
        QTest::keyClick(chat->input()->editor(), Qt::Key_Return);
        QTRY_COMPARE(server().heldCount(), 1);
        // Sending a question brings the list down to it. The test waits for that slide to end, or
        // it would carry on against the wheel.
        QTRY_VERIFY(bar->value() == bar->maximum());
        QPoint at = scroll->viewport()->rect().center();
        // 120 is one notch of an ordinary wheel and a positive y turns it away from the user, so
        // this is three notches up.
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * 3), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        const int readingAt = bar->value();
        QVERIFY(readingAt < bar->maximum());
        // Kept so that the test can wait until the reply has made the list longer. Before that, an
        // unmoved position would prove nothing.
        const int maximum = bar->maximum();
        server().releaseHeld();
        QTRY_COMPARE(chat->messages().size(), 8);
        QTRY_VERIFY(bar->maximum() > maximum);
        // Gives a scroll that was merely queued the chance to happen before the position is
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), readingAt);
        // The position may still be right in the first moment of a slide, so none may be running
        // either.
        for (auto *slide : bar->findChildren<QAbstractAnimation *>())
            QVERIFY(slide->state() != QAbstractAnimation::Running);
    }

    void keysThatSend_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sends");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // The keypad has a key code of its own, Key_Enter, and comes with a modifier, so a test
        // for Key_Return without modifiers would miss it.
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    }
    void keysThatSend()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sends);
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", "Bien reçu."}});
        AiAssistantChat *chat = openChat();
        chat->input()->editor()->setFocus();
        type(chat, QStringLiteral("Bonjour"));
        QTest::keyClick(chat->input()->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (sends) {
            QTRY_COMPARE(chat->messages().size(), 2);
            QCOMPARE(chat->messages().first().text, QStringLiteral("Bonjour"));
            QCOMPARE(chat->input()->text(), QString());
            QCOMPARE(server().requestsTo(chatPath).size(), 1);
            return;
        }
        // Typed after Shift+Enter, so the text shows where the cursor went: "Bonjour", a line
        // break, then "Docteur".
        type(chat, QStringLiteral("Docteur"));
        QCoreApplication::processEvents();
        QVERIFY(chat->messages().isEmpty());
        QVERIFY(server().requestsTo(chatPath).isEmpty());
        QCOMPARE(chat->input()->text(), QStringLiteral("Bonjour\nDocteur"));
        // The line break is part of the prompt and must survive the sending, where only the ends
        // are trimmed.
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(chat->messages().size(), 2);
        QCOMPARE(chat->messages().first().text, QStringLiteral("Bonjour\nDocteur"));
    }

    void closingThePanelWhileItWaitsDropsTheReply()
    {
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", "Trop tard"}}, true);
        auto done = std::make_shared<bool>(false);
        const AssistantSend inner = consultationChat([this] { return m_texts; });
        AiAssistantChatParams params;
        // Wraps the real sender, so the request does reach the server while the test can see when
        // the exchange ends.
        params.onSend = [inner, done](QString prompt) { return noting(inner, prompt, done); };
        params.showClose = true;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Made without a parent and handed to openSidePanel(). The QPointer turns null once the
        // chat is deleted, which is how the test sees that closing destroys it.
        QPointer<AiAssistantChat> chat = new AiAssistantChat(std::move(params));
        openSidePanel(chat, m_window.get());
        QTRY_VERIFY(currentSidePanel());
        say(chat, QStringLiteral("Bonjour"));
        QVERIFY(chat->isBusy());
        QTRY_COMPARE(server().heldCount(), 1);
        QTest::mouseClick(chat->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!chat);
        // The panel is gone while its request is still open, the situation this test is about.
        QVERIFY(!*done);
        server().releaseHeld();
        // The answer arrives for a panel that no longer exists. The sender runs to its end, and
        // whatever followed it in the chat must not touch the deleted widget.
        QTRY_VERIFY(*done);
        QCOMPARE(server().requestsTo(chatPath).size(), 1);
    }

    void aReplyCannotRunFetchOrOpenAnything()
    {
        const QString base = server().baseUrl();
        // Four things a reply could try: an image as HTML, an image as Markdown, a script and a
        // link. All but the script point at the test's own server, so a fetch would be recorded
        // there.
        const QString reply = QStringLiteral("Voici <img src=\"%1/p.png\"> l'image.\n\n![x](%1/p.png)\n\n"
                                             "<script>alert('x')</script>\n\n[Ouvrir le dossier](%1/ouvrir)")
                                  .arg(base);
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", reply.toStdString()}});
        UrlRecorder recorder;
        // Takes over both schemes for the whole process: http is that of the server's address, and
        // file is the one a local path would use.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        AiAssistantChat *chat = openChat();
        say(chat, QStringLiteral("Bonjour"));
        QTRY_COMPARE(chat->replyViews().size(), 1);
        SafeMarkdownView *view = chat->replyViews().first();
        // Images are often loaded only when they are painted, so without this the absence of a
        // request would say little.
        view->grab(); // paints it, images included

        const QString shown = view->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("<img src=")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("<script>alert('x')</script>")), qPrintable(shown));
        // Goes through every fragment of the document, since both an image and a link are formats
        // of a piece of text. The last link found is kept for the click.
        bool hasImage = false;
        QTextCursor link;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                hasImage = hasImage || format.isImageFormat();
                if (format.isAnchor()) {
                    link = QTextCursor(view->document());
                    // Two characters into the link's text, so that the click lands on the link and
                    // not on its edge.
                    link.setPosition(it.fragment().position() + 2);
                }
            }
        QVERIFY(!hasImage);
        QVERIFY(!link.isNull());

        QSignalSpy clicked(view, &QTextBrowser::anchorClicked);
        const QPoint at = view->cursorRect(link).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toUrl(), QUrl(base + QStringLiteral("/ouvrir")));
        // The click was noticed, since anchorClicked came with the right address, yet nothing was
        // passed to the system, fetched or loaded in the view.
        QVERIFY(recorder.opened.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("/p.png")).isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("/ouvrir")).isEmpty());
        QCOMPARE(view->source(), QUrl());
        // The handlers are global and recorder is a local of this test: left in place, they would
        // name an object that no longer exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void copyPutsThePlainTextOnTheClipboardForOneSecond()
    {
        // Holds a heading, bold text, a bracketed blank and a list item: the copy loses the marks
        // of the first two, keeps the brackets, and writes "* " as "- ".
        const QString reply = QStringLiteral("## Courrier\n\n**Cher confrère**, je vous adresse [NOM_PATIENT].\n\n* Poids : 82 kg");
        answerWith(chatPath, {{"succeeded", true}, {"message", nullptr}, {"data", reply.toStdString()}});
        QStringList copied;
        // The callback receives HTML while the clipboard gets plain text, so the two are gathered
        // apart.
        AiAssistantChat *chat = openChat({}, [&copied](const QString &html) { copied << html; });
        say(chat, QStringLiteral("Un courrier"));
        QTRY_COMPARE(chat->copyButtons().size(), 1);
        CopyTextButton *copy = chat->copyButtons().first();
        QCOMPARE(copy->text(), QStringLiteral("Copier"));
        QGuiApplication::clipboard()->clear();

        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Courrier\n\nCher confrère, je vous adresse [NOM_PATIENT].\n- Poids : 82 kg"));
        QCOMPARE(QGuiApplication::clipboard()->text(), markdownToPlainText(reply));
        QCOMPARE(copy->text(), QStringLiteral("Copié\u00a0!"));
        QVERIFY(!copy->isEnabled());
        // Another text is put on the clipboard so that a second copy would show. The click that
        // follows meets a disabled button and must leave it there.
        QGuiApplication::clipboard()->setText(QStringLiteral("autre chose"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("autre chose"));
        // The callback is not called at the click. It comes once the second is over and the label
        // is back, as the last line checks.
        QVERIFY(copied.isEmpty());

        QTRY_COMPARE(copy->text(), QStringLiteral("Copier"));
        // 950 is one second less 5% for a timer that fires a little early. The clock was started
        // before the click, so it can't read less than the label's real time.
        QVERIFY2(pressed.elapsed() >= 950, qPrintable(QString::number(pressed.elapsed())));
        QVERIFY(copy->isEnabled());
        QCOMPARE(copied, QStringList{markdownToHtml(reply)});
    }
};

// The classes with Q_OBJECT are declared in this .cpp, so their moc file is included at the end,
// after both of them.
QTEST_MAIN(TestAssistant)
#include "tst_assistant.moc"
