// The biology, imaging and paramedical prescription dialogs and the template
// dialog they open, clicked and typed for real against the stand-in.
#include "frame/net/ApiSettings.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "prescriptions/documents/DocumentTemplateDialog.h"
#include "prescriptions/documents/DocumentTemplateFormState.h"
#include "prescriptions/documents/TextPrescriptionDialog.h"
#include "prescriptions/documents/TextPrescriptionState.h"
#include "standin/ConsultationStore.h"
#include "standin/TemplateStore.h"
#include "tests/prescriptions/PrescriptionTestSupport.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

using namespace standin;
using namespace prescriptiontests;

class TestTextPrescriptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Holds the window of the dialog under test. A second open() in the same test replaces it, so
    // pointers to the earlier dialog must not be used after that.
    std::unique_ptr<EditorWindow> host;
    // What the dialogs handed over on validation, in order. It stays empty after a refusal or a
    // time-out, which is how the tests tell that nothing went through.
    QList<TextPrescription> validated;
    int closed = 0;

    StandinServer &server() { return fixture->server(); }
    // Reads the id from the seeded data instead of fixing a number here. An id of 0 is used
    // throughout for a consultation not saved yet.
    int savedConsultationId() { return server().practice().part<ConsultationStore>().consultations.first().id; }

    TextPrescriptionDialogParams params(std::optional<TextPrescription> given, int consultationId)
    {
        TextPrescriptionDialogParams p;
        p.prescription = std::move(given);
        p.consultationId = consultationId;
        // Closing is only counted. The dialog is not destroyed here, so a test can still read its
        // state afterwards.
        p.onClose = [this] { ++closed; };
        p.onValidate = [this](TextPrescription done) { validated.append(done); };
        return p;
    }
    // The kind of dialog is the template argument; the parameters are the same for the three of
    // them.
    template<typename Dialog>
    Dialog *open(std::optional<TextPrescription> given, int consultationId)
    {
        host = std::make_unique<EditorWindow>();
        return host->hold(new Dialog(params(std::move(given), consultationId)));
    }
    static void type(TextPrescriptionDialog *dialog, const QString &text)
    {
        QTextEdit *edit = dialog->textSection()->editor()->textEdit();
        edit->setFocus();
        // The cursor goes to the end so that the typing is added after the text a given
        // prescription brought along.
        edit->moveCursor(QTextCursor::End);
        typeText(edit, text);
    }
    // Finds a suggestion by the text of its title label, and returns null while it is not there.
    // That makes it usable as the condition of a wait.
    static QWidget *templateRow(TextPrescriptionDialog *dialog, const QString &title)
    {
        for (QWidget *row : dialog->searchField()->suggestions()->rows())
            if (auto *label = row->findChild<QLabel *>(QStringLiteral("tileTitle")); label && label->text() == title)
                return row;
        return nullptr;
    }
    static void chooseTemplate(TextPrescriptionDialog *dialog, const QString &typed, const QString &title)
    {
        QLineEdit *line = dialog->searchField()->editor();
        line->setFocus();
        // Selecting everything and pressing Backspace clears an earlier search, so the next one is
        // not typed behind it.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, typed);
        QTRY_VERIFY(templateRow(dialog, title));
        // The row is looked up again for the click, because a later answer to the search may have
        // changed the rows since the wait. The template is applied after this returns, so callers
        // wait for the title.
        QTest::mouseClick(templateRow(dialog, title), Qt::LeftButton);
    }

private Q_SLOTS:
    // The server must run before the sign-in. The records are emptied here because Qt Test uses
    // the same test object for all its functions.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        validated.clear();
        closed = 0;
    }
    void cleanup()
    {
        // The window goes first, so that no dialog is left working with a server that is gone.
        host.reset();
        fixture.reset();
    }

    // When the biology dialog creates its prescription on the back-end.
    void biologyIsCreatedOnlyWhenNewInASavedConsultation_data()
    {
        // A creation needs both a saved consultation and a prescription with id 0. Each row gives
        // the two conditions and whether a request is expected.
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("givenId");
        QTest::addColumn<bool>("savedConsultation");
        QTest::addColumn<bool>("created");
        QTest::newRow("unsaved consultation") << false << 0 << false << false;
        QTest::newRow("new one made by the caller") << true << 0 << false << false;
        QTest::newRow("opened for a saved consultation") << false << 0 << true << true;
        QTest::newRow("already saved: travels with the update") << true << 41 << true << false;
    }
    void biologyIsCreatedOnlyWhenNewInASavedConsultation()
    {
        QFETCH(bool, given);
        QFETCH(int, givenId);
        QFETCH(bool, savedConsultation);
        QFETCH(bool, created);
        const int consultationId = savedConsultation ? savedConsultationId() : 0;
        std::optional<TextPrescription> prescription;
        if (given) {
            prescription = TextPrescription(QStringLiteral("Bilan de contrôle"));
            prescription->id = givenId;
            // Only a prescription already saved belongs to a consultation; the new one made by the
            // caller keeps 0.
            prescription->consultationId = givenId ? consultationId : 0;
        }
        auto *dialog = open<BiologyPrescriptionDialog>(prescription, consultationId);
        type(dialog, QStringLiteral("NFS, CRP"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // Validation is reported after any answer has come, so once this has arrived the number of
        // creation requests can be trusted.
        QTRY_COMPARE(validated.size(), 1);
        const QList<RecordedRequest> sent = server().requestsTo(QStringLiteral("/api/v1/biologicalPrescriptions/create"));
        QCOMPARE(sent.size(), created ? 1 : 0);
        if (!created) {
            // With no creation the caller gets back the id it gave: 41 for the saved prescription,
            // 0 for a new one.
            QCOMPARE(validated.first().id, givenId);
            return;
        }
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QVERIFY(sent.first().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        const Json body = sent.first().json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        // nlohmann's plain json sorts keys: read the order from the raw bytes.
        const QByteArray raw = sent.first().body;
        // Starting at -1 lets the first key be found anywhere. Each key must lie beyond the one
        // before it, and a missing key gives -1 and fails the same test. The quotes in the names
        // keep "id" from matching the end of "consultationId".
        qsizetype last = -1;
        for (const char *key : {"\"id\"", "\"title\"", "\"prescription\"", "\"createdBy\"", "\"createdDate\"",
                                "\"updatedBy\"", "\"updatedDate\"", "\"longTermIllness\"", "\"consultationId\""}) {
            const qsizetype at = raw.indexOf(key);
            QVERIFY2(at > last, key);
            last = at;
        }
        // Nine keys and no more: together with the ordered search above, this fixes the whole
        // shape of the body.
        QCOMPARE(keys.size(), 9);
        QCOMPARE(body["consultationId"].get<int>(), consultationId);
        QVERIFY(QString::fromStdString(body["prescription"].get<std::string>()).contains(QStringLiteral("NFS, CRP")));
        // The identifier the stand-in stored it under, read back from its reply.
        const StoredConsultation *stored = server().practice().part<ConsultationStore>().find(consultationId);
        // The creation is appended to the consultation's list, so its last entry is the one to
        // compare with.
        QCOMPARE(validated.first().id, stored->body["biologicalPrescriptions"].back()["id"].get<int>());
        QVERIFY(validated.first().id > 0);
    }

    // A time-out must change nothing the doctor can see or send again: the document, the typed
    // text and the caller's list stay as they were, and the button can be pressed once more.
    void aSilentBackEndKeepsTheDialogAsItWas()
    {
        Failure silent;
        silent.silent = true;
        server().fail("POST", QStringLiteral("/api/v1/biologicalPrescriptions/create"), silent);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, savedConsultationId());
        type(dialog, QStringLiteral("Ionogramme"));
        // Taken after typing and before the press, so the comparison below shows what the failed
        // validation alone did to the document.
        const QString before = QString::fromStdString(dialog->state().document.toJson().dump());
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // The button is busy as soon as the click returns, which keeps a second press from sending
        // another creation while the first is out.
        QVERIFY(dialog->validateButton()->isBusy());
        // No answer is no refusal: the title says the outcome is unknown.
        QTRY_VERIFY_WITH_TIMEOUT(
            toastText().contains(QStringLiteral("L'ordonnance a peut-être déjà été enregistrée")), testing::pastSilenceMs());
        QVERIFY(!toastText().contains(QStringLiteral("Erreur lors de la validation")));
        QTRY_VERIFY(!dialog->validateButton()->isBusy());
        QVERIFY(validated.isEmpty());
        QCOMPARE(QString::fromStdString(dialog->state().document.toJson().dump()), before);
        QVERIFY(dialog->textSection()->editor()->textEdit()->toPlainText().contains(QStringLiteral("Ionogramme")));
    }

    // The answer to the creation comes only after the client gave up; the
    // doctor validates again, in the same dialog or in one closed and opened
    // again with the same text. When the prescription had arrived it is
    // adopted, when it had not it is sent: the consultation holds it once.
    void aTimedOutBiologyValidatedAgainMakesOnlyOne_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    void aTimedOutBiologyValidatedAgainMakesOnlyOne()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // Held or silent, the answer never comes on its own: only the client's time-out ends the first press.
        const int consultationId = savedConsultationId();
        // Asks the server afresh each time for the ids of the entries holding the typed word. The
        // length of the list shows a duplicate, and its first id is compared with the one handed
        // over.
        auto biologyOf = [this, consultationId] {
            QList<int> ids;
            const StoredConsultation *stored = server().practice().part<ConsultationStore>().find(consultationId);
            for (const auto &item : stored->body["biologicalPrescriptions"])
                if (QString::fromStdString(item["prescription"].get<std::string>()).contains(QStringLiteral("Ferritinémie")))
                    ids << item["id"].get<int>();
            return ids;
        };
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, consultationId);
        type(dialog, QStringLiteral("Ferritinémie"));
        // Must be set before the click, since it concerns the next creation. The row decides
        // whether the prescription is stored although its answer does not come in time.
        testing::answerNextTooLate(server(), "POST", QStringLiteral("/api/v1/biologicalPrescriptions/create"), arrived);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QVERIFY(dialog->validateButton()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->validateButton()->isBusy(), testing::pastSilenceMs());
        // The message is kept now because later steps may show another one in its place; it is
        // judged at the end.
        const QString said = toastText();
        QVERIFY(validated.isEmpty());
        QCOMPARE(biologyOf().size(), arrived ? 1 : 0);
        QVERIFY(dialog->textSection()->editor()->textEdit()->toPlainText().contains(QStringLiteral("Ferritinémie")));
        if (reopened) {
            // Cancelling with typed text brings up a question, which the helper answers by
            // dropping the text. An empty result means that the dialog closed; otherwise it says
            // what went wrong.
            const QString cancelled = testing::cancelDroppingTyping(dialog->discardButton(),
                                                                    [this] { return closed > 0; });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            // The new dialog knows nothing of the first one's state. Typing the same text is what
            // lets the earlier creation be recognised.
            dialog = open<BiologyPrescriptionDialog>(std::nullopt, consultationId);
            type(dialog, QStringLiteral("Ferritinémie"));
        }

        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        const QList<int> ids = biologyOf();
        QCOMPARE(ids.size(), 1);
        // The id handed over is the stored one, whether the prescription was adopted or sent
        // again.
        QCOMPARE(validated.first().id, ids.first());
        // One request in total when the first arrived, because it is found again and not repeated;
        // two when it was lost.
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/biologicalPrescriptions/create")).size(), arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("Veuillez réessayer")));
        // Lets go of the answers still held back before the fixture is taken down.
        server().releaseHeld();
    }

    // A refusal is an answer with succeeded set to false. Its messages are shown in their order,
    // one per line, and the document keeps id 0, so it still counts as new.
    void aRefusalShowsTheBackEndsMessages()
    {
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["messages"] = OrderedJson::array({"Consultation clôturée", "Contactez le secrétariat"});
        Failure failure;
        failure.body = refusal;
        server().fail("POST", QStringLiteral("/api/v1/biologicalPrescriptions/create"), failure);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, savedConsultationId());
        type(dialog, QStringLiteral("TSH"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Consultation clôturée\nContactez le secrétariat")));
        QTRY_VERIFY(!dialog->validateButton()->isBusy());
        QCOMPARE(dialog->state().document.id, 0);
        QVERIFY(validated.isEmpty());
    }

    // Only a decimal identifier above 0 is a creation.
    void aReplyWithoutAnIdentifierIsAFailure_data()
    {
        // Each value is a piece of JSON put as it stands into the reply, which is why the quotes
        // belong to the row: "0" and "abc" are strings, null is not.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("zero") << QByteArray("\"0\"");
        QTest::newRow("not a number") << QByteArray("\"abc\"");
        QTest::newRow("null") << QByteArray("null");
    }
    void aReplyWithoutAnIdentifierIsAFailure()
    {
        QFETCH(QByteArray, data);
        Failure failure;
        failure.body = OrderedJson::parse(QByteArray("{\"succeeded\":true,\"messages\":[],\"data\":" + data + "}")
                                              .toStdString());
        server().fail("POST", QStringLiteral("/api/v1/biologicalPrescriptions/create"), failure);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, savedConsultationId());
        type(dialog, QStringLiteral("TSH"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // The reply claims success but names no prescription. It is reported as a plain error,
        // unlike a time-out, whose outcome is unknown.
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la validation de l'ordonnance biologique")));
        QVERIFY(validated.isEmpty());
        QCOMPARE(dialog->state().document.id, 0);
    }

    // Both dialogs are opened for a saved consultation, the very case in which the biology dialog
    // sends a creation. These leave the saving to the caller.
    void imagingAndParamedicalSendNothing()
    {
        auto *imaging = open<ImagingPrescriptionDialog>(std::nullopt, savedConsultationId());
        type(imaging, QStringLiteral("Radiographie du thorax"));
        QTest::mouseClick(imaging->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        // The first window is replaced here, but validated keeps its entry, so the second result
        // is at index 1.
        auto *paramedical = open<ParamedicalPrescriptionDialog>(std::nullopt, savedConsultationId());
        type(paramedical, QStringLiteral("Kinésithérapie"));
        QTest::mouseClick(paramedical->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 2);
        // Looks at every request of the test, not just one path, so a write sent anywhere would be
        // caught.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == "GET", r.rawPath.constData());
        QCOMPARE(validated[0].id, 0);
        QCOMPARE(validated[1].consultationId, savedConsultationId());
        // The default title's fixed part is 36 characters long, with its final space. What follows
        // it is not compared.
        QCOMPARE(validated[1].title.left(36), QStringLiteral("Ordonnance de soins paramédicaux du "));
    }

    // Nothing typed, a text typed then erased, or lines left empty: no text.
    void anEmptyTextIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("typing"); // 0 none, 1 empty lines, 2 blanks and empty lines
        // Three kinds by three ways of typing give nine rows, each named after both.
        const char *kinds[] = {"biology", "imaging", "paramedical"};
        const char *typings[] = {"nothing typed", "empty lines", "blanks and empty lines"};
        for (int kind = 0; kind < 3; ++kind)
            for (int typing = 0; typing < 3; ++typing)
                QTest::addRow("%s, %s", kinds[kind], typings[typing]) << kind << typing;
    }
    void anEmptyTextIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, typing);
        TextPrescriptionDialog *dialog = nullptr;
        if (kind == 0)
            dialog = open<BiologyPrescriptionDialog>(std::nullopt, savedConsultationId());
        else if (kind == 1)
            dialog = open<ImagingPrescriptionDialog>(std::nullopt, savedConsultationId());
        else
            dialog = open<ParamedicalPrescriptionDialog>(std::nullopt, savedConsultationId());
        QTextEdit *edit = dialog->textSection()->editor()->textEdit();
        if (typing != 0) {
            edit->setFocus();
            if (typing == 2)
                type(dialog, QStringLiteral("  "));
            // Return makes empty paragraphs. The editor then holds markup although there is
            // nothing to read in it.
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (typing != 0)
            QVERIFY(!dialog->state().text.isEmpty());
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        // Each kind has its own title for a failure, while the sentence that explains it is
        // shared.
        QTRY_VERIFY(toastText().contains(dialog->state().kind().failureTitle));
        QVERIFY(toastText().contains(QStringLiteral("Veuillez saisir une prescription")));
        QVERIFY(validated.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/biologicalPrescriptions")).isEmpty());
    }

    // Applying a template replaces the text, the title and the long-term illness flag together,
    // and its tokens are filled in from the open consultation.
    void aTemplateReplacesTextTitleAndFlag()
    {
        const StoredPatient &patient = patientWithOddAddress(*fixture);
        // The consultation is opened before the dialog, so that the template's tokens find its
        // patient.
        openConsultationOf(patient);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, 0);
        type(dialog, QStringLiteral("texte tapé avant"));
        chooseTemplate(dialog, QStringLiteral("semestriel"), QStringLiteral("Bilan semestriel diabète (ALD)"));
        // The template arrives through the event loop. The title is waited for, and the flag and
        // text are read after it.
        QTRY_COMPARE(dialog->state().title, QStringLiteral("Bilan semestriel diabète (ALD)"));
        QVERIFY(dialog->state().longTermIllness);
        const QString text = dialog->state().text;
        QVERIFY(!text.contains(QStringLiteral("texte tapé avant")));
        QVERIFY(text.contains(patient.lastName));
        // The state holds HTML, so the address is escaped there; the editor further down shows the
        // same address with its plain characters.
        QVERIFY(text.contains(QStringLiteral("Imm. 7 &amp; 8, Appt &lt;B12&gt;")));
        QVERIFY(text.contains(QStringLiteral("Suivi diabète &amp; HTA")));
        QVERIFY(!text.contains(QStringLiteral("[NOM_PATIENT]")));
        QVERIFY(dialog->textSection()->editor()->textEdit()->toPlainText().contains(
            QStringLiteral("Imm. 7 & 8, Appt <B12>")));
        QCOMPARE(dialog->titleLine()->text(), QStringLiteral("Bilan semestriel diabète (ALD)"));

        // Another template, typed at once into the same bar, replaces them all again.
        chooseTemplate(dialog, QStringLiteral("martial"), QStringLiteral("Bilan martial"));
        QTRY_COMPARE(dialog->state().title, QStringLiteral("Bilan martial"));
        // The second template has no such flag, so the one set by the first must go. Merely adding
        // flags up would leave it set.
        QVERIFY(!dialog->state().longTermIllness);
        QVERIFY(dialog->state().text.contains(QStringLiteral("Ferritine")));
        QVERIFY(!dialog->state().text.contains(QStringLiteral("HbA1c")));

        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        QCOMPARE(validated.first().title, QStringLiteral("Bilan martial"));
        // The caller receives the text of the last template, under the title checked just above.
        QVERIFY(validated.first().prescription.contains(QStringLiteral("Ferritine")));
        const QList<RecordedRequest> searches =
            server().requestsTo(QStringLiteral("/api/v1/ModelBiologicalPrescriptions/search/"));
        // The searches travel side by side: the whole word's may not be the last to arrive.
        QVERIFY(std::any_of(searches.begin(), searches.end(), [](const RecordedRequest &r) {
            return r.rawPath == QByteArray("/api/v1/ModelBiologicalPrescriptions/search/martial");
        }));
    }

    // A search that failed found nothing out: the list says it failed and
    // offers "Réessayer", never "Aucun modèle trouvé"; once the back-end
    // answers, "Réessayer" finds the templates.
    void aFailedTemplateSearchSaysSoAndIsTriedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("malformed");
        // One entry per kind: the path its templates are searched under, a word to type and the
        // title that word must find.
        const struct
        {
            const char *kind;
            const char *resource;
            const char *typed;
            const char *found;
        } kinds[] = {
            {"biology", "ModelBiologicalPrescriptions", "martial", "Bilan martial"},
            {"imaging", "ModelImagingPrescriptions", "mammo", "Mammographie bilatérale"},
            {"paramedical", "ModelParamedicalPrescriptions", "infirmiers", "Soins infirmiers à domicile"},
        };
        for (const auto &k : kinds) {
            QTest::newRow(qPrintable(QLatin1String(k.kind) + QStringLiteral(", status 500")))
                << k.kind << k.resource << QString::fromUtf8(k.typed) << QString::fromUtf8(k.found) << false;
            // A body that cannot be read counts as a failed search just like an error status, and
            // not as a search without results.
            QTest::newRow(qPrintable(QLatin1String(k.kind) + QStringLiteral(", a body that is not JSON")))
                << k.kind << k.resource << QString::fromUtf8(k.typed) << QString::fromUtf8(k.found) << true;
        }
    }
    void aFailedTemplateSearchSaysSoAndIsTriedAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QString, resource);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(bool, malformed);
        Failure failure;
        if (malformed)
            failure.malformedBody = true;
        else
            failure.status = 500;
        // The failure is set on the route pattern, so it meets the search whatever part of the
        // word has been typed when it leaves.
        server().fail("GET", QStringLiteral("/api/v1/") + resource + QStringLiteral("/search/:text"), failure);
        TextPrescriptionDialog *dialog = nullptr;
        if (kind == QLatin1String("biology"))
            dialog = open<BiologyPrescriptionDialog>(std::nullopt, 0);
        else if (kind == QLatin1String("imaging"))
            dialog = open<ImagingPrescriptionDialog>(std::nullopt, 0);
        else
            dialog = open<ParamedicalPrescriptionDialog>(std::nullopt, 0);
        QLineEdit *line = dialog->searchField()->editor();
        line->setFocus();
        QTest::keyClicks(line, typed);
        SuggestionList *list = dialog->searchField()->suggestions();
        QTRY_VERIFY(list->hasFailed());
        // The list shows its rows once its popup is laid out, which a busy
        // machine may take a moment to do.
        const auto shownRow = [list](const QString &name) -> QWidget * {
            // Hidden rows remain children of the list, so the name alone is not enough: a row
            // counts only if it is visible.
            for (QWidget *row : list->findChildren<QWidget *>())
                if (row->isVisible() && row->objectName() == name)
                    return row;
            return nullptr;
        };
        QTRY_VERIFY(shownRow(QStringLiteral("searchFailedRow")));
        QWidget *failed = shownRow(QStringLiteral("searchFailedRow"));
        // The two rows must not be confused: "nothing found" would tell the doctor that no such
        // template exists.
        QVERIFY2(!shownRow(QStringLiteral("noTemplateRow")), qPrintable(kind));
        QStringList texts;
        for (QLabel *label : failed->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.join(QLatin1Char('|')).contains(SuggestionList::searchFailedText), qPrintable(texts.join('|')));
        QVERIFY2(texts.join(QLatin1Char('|')).contains(SuggestionList::retryText), qPrintable(texts.join('|')));

        // The server must answer again before the click, since the click itself starts the new
        // search. The word is not typed a second time.
        server().clearFailures();
        QTest::mouseClick(failed, Qt::LeftButton);
        QTRY_VERIFY(templateRow(dialog, found));
        QVERIFY(!list->hasFailed());
    }

    // The dialog works on its own title and text. Dropping them must leave both its document and
    // the caller's prescription as they were.
    void confirmingTheDiscardLeavesTheGivenPrescription()
    {
        TextPrescription given(QStringLiteral("Radiographie du genou"));
        given.id = 17;
        given.consultationId = savedConsultationId();
        given.prescription = QStringLiteral("<p>Genou droit face et profil</p>");
        const QString before = QString::fromStdString(given.toJson().dump());
        auto *dialog = open<ImagingPrescriptionDialog>(given, savedConsultationId());
        type(dialog, QStringLiteral(" en charge"));
        // Typing and a template are both applied first, so the discard has more than one kind of
        // change to give up.
        chooseTemplate(dialog, QStringLiteral("mammo"), QStringLiteral("Mammographie bilatérale"));
        QTRY_COMPARE(dialog->state().title, QStringLiteral("Mammographie bilatérale"));
        // The answer is prepared before the click that brings up the question; true confirms that
        // the entry is dropped.
        answerNextQuestion(true);
        QTest::mouseClick(dialog->discardButton(), Qt::LeftButton);
        QTRY_COMPARE(closed, 1);
        QVERIFY(validated.isEmpty());
        // Still readable here, because closing only called the callback and the window is kept
        // until the next open().
        QCOMPARE(QString::fromStdString(dialog->state().document.toJson().dump()), before);
        QCOMPARE(QString::fromStdString(given.toJson().dump()), before);
        // Opened again, it shows what it held, not what was typed.
        auto *again = open<ImagingPrescriptionDialog>(given, savedConsultationId());
        QCOMPARE(again->state().text, given.prescription);
        QCOMPARE(again->state().title, QStringLiteral("Radiographie du genou"));
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/imagingPrescriptions")).isEmpty());
    }

    void theTemplateDialogKeepsTheImagingText()
    {
        auto *dialog = open<ImagingPrescriptionDialog>(std::nullopt, 0);
        type(dialog, QStringLiteral("Échographie de la thyroïde"));
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        DocumentTemplateDialog *templates = nullptr;
        // The dialog is looked up again until it exists and is visible, and the pointer is set as
        // part of the condition.
        QTRY_VERIFY((templates = host->window.findChild<DocumentTemplateDialog *>()) && templates->isVisible());
        typeText(templates->titleField()->editor(), QStringLiteral("Écho thyroïde"));
        typeText(templates->modelField()->editor(), QStringLiteral("Échographie"));
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        // The search comes first, so the old pointer is asked only while a template dialog still
        // exists.
        QTRY_VERIFY(!host->window.findChild<DocumentTemplateDialog *>() || !templates->isVisible());
        const QList<RecordedRequest> sent =
            server().requestsTo(QStringLiteral("/api/v1/ModelImagingPrescriptions/create"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        const Json body = sent.first().json();
        QCOMPARE(QString::fromStdString(body["title"].get<std::string>()), QStringLiteral("Écho thyroïde"));
        QCOMPARE(QString::fromStdString(body["model"].get<std::string>()), QStringLiteral("Échographie"));
        // The template's text is not typed in this dialog: it comes from the imaging prescription
        // underneath.
        QVERIFY(QString::fromStdString(body["prescription"].get<std::string>())
                    .contains(QStringLiteral("Échographie de la thyroïde")));
        QCOMPARE(body["longTermIllness"].get<bool>(), false);
        // Checked on the raw bytes, because parsing loses the order of the keys. The id of 0 marks
        // a new template.
        QVERIFY(sent.first().body.startsWith("{\"id\":0,\"title\":"));
        const TemplateStore &store = server().practice().part<TemplateStore>();
        QCOMPARE(store.templates.last().documentType, 6);
        // Kept: the next opening starts with what was typed last.
        QCOMPARE(RootStates::get<DocumentTemplateFormState>().title, QStringLiteral("Écho thyroïde"));
    }

    // The template's creation is answered only after the client gave up; it
    // is validated again in the same dialog, or in one closed and opened
    // again over the same prescription: the practice has the template once,
    // and what was shown in between said its outcome was unknown.
    void aTimedOutTemplateValidatedAgainIsStoredOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed and opened again"));
    }
    void aTimedOutTemplateValidatedAgainIsStoredOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString title = QStringLiteral("Écho rénale");
        const QString creations = QStringLiteral("/api/v1/ModelImagingPrescriptions/create");
        // Counts the stored templates with this title, each match adding 1, so a duplicate gives
        // 2.
        const auto stored = [&] {
            int count = 0;
            for (const StoredTemplate &item : server().practice().part<TemplateStore>().templates)
                count += item.title == title;
            return count;
        };
        auto *dialog = open<ImagingPrescriptionDialog>(std::nullopt, 0);
        type(dialog, QStringLiteral("Échographie rénale et vésicale"));
        // Opens the template dialog over the same prescription and fills it in the same way each
        // time. It waits with qWaitFor() because the QTRY macros leave by a bare return, which a
        // function with a result does not allow; null tells the caller that the dialog did not
        // come.
        const auto openTyped = [&]() -> DocumentTemplateDialog * {
            QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
            DocumentTemplateDialog *templates = nullptr;
            if (!QTest::qWaitFor([&] {
                    templates = host->window.findChild<DocumentTemplateDialog *>();
                    return templates && templates->isVisible();
                }))
                return nullptr;
            typeText(templates->titleField()->editor(), title);
            typeText(templates->modelField()->editor(), QStringLiteral("Échographie"));
            return templates;
        };
        // A QPointer becomes null when the dialog is destroyed, so the later conditions can ask
        // about it whether it was deleted or just hidden.
        QPointer<DocumentTemplateDialog> templates = openTyped();
        QVERIFY(templates);
        testing::answerNextTooLate(server(), "POST", creations, arrived);
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        QVERIFY(templates->validateButton()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!templates->validateButton()->isBusy(), testing::pastSilenceMs());
        // Read before the second attempt can replace it.
        const QString said = toastText();
        QVERIFY(templates->isVisible());
        QCOMPARE(templates->titleField()->text(), title);
        // Stored already when the request had arrived, although the dialog shows no success in
        // either case.
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const QString cancelled = testing::cancelDroppingTyping(templates->findChild<CancelEntryButton *>(), [&] { return !templates || !templates->isVisible(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            templates = openTyped();
            QVERIFY(templates);
        }
        // The second press must find the template that arrived, or send the one that did not.
        // Either way the dialog closes as after an ordinary creation.
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(!templates || !templates->isVisible());
        QCOMPARE(stored(), 1);
        // An arrived creation is recognised without being sent again, so one request remains; a
        // lost one takes two.
        QCOMPARE(server().requestsTo(creations).size(), arrived ? 1 : 2);
        QVERIFY2(said.contains(QStringLiteral("Le modèle a peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création du modèle")), qPrintable(said));
        server().releaseHeld();
    }

    // A title is not enough. The prescription behind the dialog is empty, so the creation is
    // refused before any request leaves, and the dialog stays open.
    void anEmptyPrescriptionMakesNoTemplate()
    {
        auto *dialog = open<ParamedicalPrescriptionDialog>(std::nullopt, 0);
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        DocumentTemplateDialog *templates = nullptr;
        QTRY_VERIFY((templates = host->window.findChild<DocumentTemplateDialog *>()) && templates->isVisible());
        typeText(templates->titleField()->editor(), QStringLiteral("Vide"));
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("La prescription est vide")));
        QVERIFY(toastText().contains(QStringLiteral("Erreur lors de la création du modèle")));
        QVERIFY(templates->isVisible());
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/ModelParamedicalPrescriptions")).isEmpty());
    }

    // A refusal shows twice: in a red line inside the dialog and in a passing message. The red
    // line lasts until the next change in a field.
    void aRefusedTemplateShowsItsRedLineUntilTyping()
    {
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["messages"] = OrderedJson::array({"Le nom du modèle existe déjà", "Catégorie inconnue"});
        Failure failure;
        failure.body = refusal;
        server().fail("POST", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create"), failure);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, 0);
        type(dialog, QStringLiteral("Vitamine D"));
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        DocumentTemplateDialog *templates = nullptr;
        QTRY_VERIFY((templates = host->window.findChild<DocumentTemplateDialog *>()) && templates->isVisible());
        typeText(templates->titleField()->editor(), QStringLiteral("Vitamine D"));
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        // The red line is a single line, so the messages are joined with a comma here, where the
        // message for a refused prescription puts each on a line of its own.
        QTRY_COMPARE(templates->errorLine()->text(), QStringLiteral("Le nom du modèle existe déjà, Catégorie inconnue"));
        QVERIFY(templates->errorLine()->isVisible());
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de l'enregistrement")));
        QVERIFY(templates->isVisible());
        // Waits until the attempt is over, so that nothing it still does can interfere with the
        // typing.
        QTRY_VERIFY(!templates->validateButton()->isBusy());
        // The model field is not the one the refusal was about: typing in it is enough to clear
        // the line.
        typeText(templates->modelField()->editor(), QStringLiteral("V"));
        QCOMPARE(templates->errorLine()->text(), QString());
        QVERIFY(!templates->errorLine()->isVisible());
    }

    // The form's state outlives the dialog, so closing the window is not enough. A confirmed
    // cancel must also clear the fields and the error, or the next opening would show them.
    void aConfirmedCancelTakesTheRedLineAway()
    {
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["messages"] = OrderedJson::array({"Le nom du modèle existe déjà"});
        Failure failure;
        failure.body = refusal;
        server().fail("POST", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create"), failure);
        auto *dialog = open<BiologyPrescriptionDialog>(std::nullopt, 0);
        type(dialog, QStringLiteral("Vitamine D"));
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        DocumentTemplateDialog *templates = nullptr;
        QTRY_VERIFY((templates = host->window.findChild<DocumentTemplateDialog *>()) && templates->isVisible());
        typeText(templates->titleField()->editor(), QStringLiteral("Vitamine D"));
        QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(templates->errorLine()->isVisible());
        // The attempt has to be finished before the cancel button is tried.
        QTRY_VERIFY(!templates->validateButton()->isBusy());
        CancelEntryButton *cancel = templates->findChild<CancelEntryButton *>();
        QVERIFY(cancel);
        // Prepared before the click, as the question comes up in answer to it.
        answerNextQuestion(true);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QPointer<DocumentTemplateDialog> gone(templates);
        QTRY_VERIFY(!gone || !gone->isVisible());
        // Opened again, nothing of the refused attempt is left.
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        DocumentTemplateDialog *again = nullptr;
        // The search could return the cancelled dialog if it is only hidden, so the one found must
        // be another object and visible.
        QTRY_VERIFY((again = host->window.findChild<DocumentTemplateDialog *>()) && again != gone && again->isVisible());
        QCOMPARE(again->titleField()->text(), QString());
        QCOMPARE(again->errorLine()->text(), QString());
        QVERIFY(!again->errorLine()->isVisible());
        // The shared state is checked as well as the label: a message left there could come back
        // in a later dialog.
        QCOMPARE(RootStates::get<DocumentTemplateFormState>().errorMessage(), QString());
    }
};

// Real widgets are shown and clicked here, so the tests run in a full GUI application.
QTEST_MAIN(TestTextPrescriptions)
#include "tst_text_prescriptions.moc"
