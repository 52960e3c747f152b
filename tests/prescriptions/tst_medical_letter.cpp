// The letter dialog: the assistant's ready-made letters with the consultation
// on screen as context, against the stand-in's assistant.
#include "frame/net/ApiClient.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "prescriptions/letters/LetterTitlePicker.h"
#include "prescriptions/letters/MedicalLetterDialog.h"
#include "prescriptions/letters/MedicalLetterState.h"
#include "standin/ConsultationStore.h"
#include "tests/prescriptions/PrescriptionTestSupport.h"
#include "tests/support/QuestionCount.h"
#include "frame/ui/controls/CancelEntryButton.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>

using namespace standin;
using namespace prescriptiontests;

namespace {

// The request test compares the prompt in full, so its spacing counts, including the missing space
// after "approprié.". The compiler joins the two literals without a separator: the blank after
// "bien" is all that keeps it apart from "entre".
const QString certificatePrompt = QStringLiteral(
    "Rédige un certificat médical professionnel en respectant la structure et le langage médical approprié.Espace bien "
    "entre chaque section. Rajoute des sauts de lignes.");

// Goes through std::string because QString::fromStdString decodes UTF-8, which keeps accented text
// such as "Arrêt de travail" equal to the literals it is compared with.
QString text(const Json &body, const char *key)
{
    return QString::fromStdString(body[key].get<std::string>());
}

} // namespace

// Each test opens the dialog in a window of its own, drives it with mouse and keys, then reads the
// result in four places: the editor's plain text, the MedicalLetterState held in RootStates, the
// requests recorded by the server, and the letters passed to onValidate. Work that finishes later
// is awaited with the QTRY macros. A check that something did not happen comes after a wait, or
// after the pending events have been run, since it would otherwise pass too early.
class TestMedicalLetter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<EditorWindow> host;
    // Filled by the callbacks that open() installs. Qt Test runs all functions and data rows on
    // one object, so init() has to empty the list and zero the counter.
    QList<MedicalLetter> validated;
    int closed = 0;

    StandinServer &server() { return fixture->server(); }
    MedicalLetterState &state() { return RootStates::get<MedicalLetterState>(); }

    // Assigning the new window to host destroys the one from an earlier call, so a dialog pointer
    // obtained before must not be used after a second open(). The callbacks capture this and write
    // to the members, not to locals of the calling test. With no arguments the dialog gets no
    // letter and consultation id 0.
    MedicalLetterDialog *open(std::optional<MedicalLetter> given = std::nullopt, int consultationId = 0)
    {
        host = std::make_unique<EditorWindow>();
        MedicalLetterDialogParams params;
        params.letter = std::move(given);
        params.consultationId = consultationId;
        params.onClose = [this] { ++closed; };
        params.onValidate = [this](MedicalLetter done) { validated.append(done); };
        return host->hold(new MedicalLetterDialog(params));
    }
    // Cards are matched by their "suggestionTitle" property, exactly and with case. Returns null
    // when none matches, which pick() turns into a failure.
    static QWidget *card(MedicalLetterDialog *dialog, const QString &title)
    {
        for (QWidget *c : dialog->titlePicker()->cards())
            if (c->property("suggestionTitle").toString() == title)
                return c;
        return nullptr;
    }
    // Clicks the header only when the list is folded, then waits until the card is visible,
    // because the click is meant for a card on screen. The checks here return from pick() alone:
    // on failure the test is marked failed, but the calling function carries on with its next
    // line.
    static void pick(MedicalLetterDialog *dialog, const QString &title)
    {
        if (!dialog->titlePicker()->isExpanded())
            QTest::mouseClick(dialog->titlePicker()->header(), Qt::LeftButton);
        QTRY_VERIFY(dialog->titlePicker()->isExpanded());
        QWidget *chosen = card(dialog, title);
        QVERIFY(chosen);
        QTRY_VERIFY(chosen->isVisible());
        QTest::mouseClick(chosen, Qt::LeftButton);
    }
    // Plain text carries no formatting, so leftover markup or placeholders are looked for in
    // state().text as well.
    static QString shown(MedicalLetterDialog *dialog)
    {
        return dialog->textSection()->editor()->textEdit()->toPlainText();
    }
    static void type(MedicalLetterDialog *dialog, const QString &typed)
    {
        QTextEdit *edit = dialog->textSection()->editor()->textEdit();
        edit->setFocus();
        typeText(edit, typed);
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so requests, failures and stored patients
    // set up by one row belong to a server that the next row no longer uses.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        validated.clear();
        closed = 0;
    }
    // Runs after a failed test too. The window goes first, so that the dialog is destroyed while
    // the fixture and its server still exist.
    void cleanup()
    {
        host.reset();
        fixture.reset();
    }

    void aSuggestionDraftsTheLetterFromTheConsultationOnScreen()
    {
        const StoredPatient &patient = patientWithOddAddress(*fixture);
        ConsultationPtr consultation = openConsultationOf(patient);
        auto *dialog = open();
        // Typed after the dialog opened: the assistant reads the screen as it is now.
        consultation->subject = QStringLiteral("Arrêt de travail");
        // The title is expected in the picker and in the state straight after the click, and the
        // list folded again, before the draft is awaited.
        pick(dialog, QStringLiteral("Certificat médical"));
        QCOMPARE(dialog->titlePicker()->shownTitle(), QStringLiteral("Certificat médical"));
        QCOMPARE(state().title, QStringLiteral("Certificat médical"));
        QVERIFY(!dialog->titlePicker()->isExpanded());
        QTRY_VERIFY(shown(dialog).contains(QStringLiteral("Certificat médical")));
        QTRY_VERIFY(!dialog->isGenerating());
        // Read after generation has ended, so that a second request sent during the draft would be
        // counted as well.
        const QList<RecordedRequest> sent = server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat"));
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QCOMPARE(text(body, "userPrompt"), certificatePrompt);
        QCOMPARE(text(body, "subject"), QStringLiteral("Arrêt de travail"));
        QCOMPARE(text(body, "exam"), consultation->exam);
        QCOMPARE(text(body, "examination"), consultation->examination);
        QCOMPARE(body["patientId"].get<int>(), patient.id);
        // Checked on the raw bytes: looking fields up by key in the parsed body says nothing about
        // the order in which they were written.
        QVERIFY(sent.first().body.startsWith("{\"userPrompt\":"));
        // The variables of the reply are filled in, the last name first of all.
        QVERIFY(shown(dialog).contains(patient.lastName));
        // The state is checked beside the editor since it holds the letter's text too: placeholder
        // replaced, subject present, and no Markdown bold markers left.
        QVERIFY(!state().text.contains(QStringLiteral("[NOM_PATIENT]")));
        QVERIFY(state().text.contains(QStringLiteral("Arrêt de travail")));
        QVERIFY(!state().text.contains(QStringLiteral("**")));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        QCOMPARE(validated.first().title, QStringLiteral("Certificat médical"));
        // The dialog was opened without a letter, so the validated one still has id 0.
        QCOMPARE(validated.first().id, 0);
        QVERIFY(validated.first().letter.contains(patient.lastName));
    }

    // Each row names a suggestion, a passage that must appear and one that must not. "Docteur ,"
    // is what the certificate would read if the doctor's name were filled in as nothing.
    void aDraftedLetterReadsAsWrittenForThisPatient_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("never");
        // A patient without an address on record: the letter says nothing of where she lives.
        QTest::newRow("referral") << "Courrier d'adressage"
                                  << "Je vous adresse BENNANI Yasmine, né(e) le 14/03/1988, pour Suivi diabète & HTA."
                                  << "demeurant";
        QTest::newRow("certificate") << "Certificat médical" << "Docteur Salma El Amrani, certifie" << "Docteur ,";
    }
    void aDraftedLetterReadsAsWrittenForThisPatient()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, reads);
        QFETCH(QString, never);
        // find() gives a pointer into the server's own store, so these edits change the stored
        // patient. They come before the consultation is opened, which is when the patient is
        // handed on. The birthday 1988-03-14 is expected in the letter as 14/03/1988.
        StoredPatient *patient = server().practice().part<PatientStore>().find(patientWithOddAddress(*fixture).id);
        patient->lastName = QStringLiteral("BENNANI");
        patient->firstName = QStringLiteral("Yasmine");
        patient->address.clear();
        patient->birthday = QDate(1988, 3, 14);
        openConsultationOf(*patient);
        auto *dialog = open();
        // Created before the pick so that the reply to this request is counted.
        testing::FinishedReplies replies(QStringLiteral("/api/v1/AssistantAi/chat"));
        pick(dialog, suggestion);
        QTRY_COMPARE(replies.count(), 1);
        QTRY_VERIFY(!dialog->isGenerating());
        // Collapses line breaks and runs of blanks to single spaces, so the expected sentence
        // matches however the draft is broken into lines.
        const QString letter = shown(dialog).simplified();
        QVERIFY2(letter.contains(reads), qPrintable(letter));
        QVERIFY2(!letter.contains(never), qPrintable(letter));
        // Holds for both rows: a blank before a comma is the trace of a variable replaced by
        // nothing in the middle of a sentence.
        QVERIFY2(!letter.contains(QStringLiteral(" ,")), qPrintable(letter));
    }

    void typedTextIsAskedAboutBeforeItIsReplaced()
    {
        openConsultationOf(patientWithOddAddress(*fixture));
        auto *dialog = open();
        type(dialog, QStringLiteral("Mon courrier à moi"));
        // The answer is arranged before the pick, because the question comes up in the course of
        // it.
        answerNextQuestion(false);
        pick(dialog, QStringLiteral("Rapport médical"));
        // Declined: no request, the text and the title stay.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Meaningful only after the wait above: with no modal widget left, the question has been
        // answered and the refusal has taken effect.
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat")).isEmpty());
        QVERIFY(shown(dialog).contains(QStringLiteral("Mon courrier à moi")));
        QVERIFY(state().title.startsWith(QStringLiteral("Courrier du ")));

        // Same suggestion, now accepted. The typed text must be gone, not merely followed by the
        // draft.
        answerNextQuestion(true);
        pick(dialog, QStringLiteral("Rapport médical"));
        QTRY_VERIFY(shown(dialog).contains(QStringLiteral("Rapport médical")));
        QVERIFY(!shown(dialog).contains(QStringLiteral("Mon courrier à moi")));
        QCOMPARE(state().title, QStringLiteral("Rapport médical"));
    }

    void aFailedGenerationKeepsTheText()
    {
        openConsultationOf(patientWithOddAddress(*fixture));
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["message"] = "Quota";
        refusal["data"] = nullptr;
        Failure failure;
        failure.body = refusal;
        server().fail("POST", QStringLiteral("/api/v1/AssistantAi/chat"), failure);
        auto *dialog = open();
        type(dialog, QStringLiteral("Texte déjà écrit"));
        // Agreeing to the replacement is not enough to lose the text: it stays until a draft has
        // really arrived, and here none does.
        answerNextQuestion(true);
        pick(dialog, QStringLiteral("Lettre de sortie"));
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur de génération")));
        QVERIFY(toastText().contains(QStringLiteral("Impossible de générer le contenu\u00a0: Erreur\u00a0: Quota")));
        QTRY_VERIFY(!dialog->isGenerating());
        // After the failure the dialog must be usable again, with the cover gone and the editor
        // open to typing.
        QVERIFY(!dialog->generatingCover()->isVisible());
        QVERIFY(shown(dialog).contains(QStringLiteral("Texte déjà écrit")));
        QVERIFY(!dialog->textSection()->editor()->textEdit()->isReadOnly());
    }

    // The title is chosen in the picker, which is no field: a title picked
    // (its letter not drafted) is asked about once by "Annuler"; a letter
    // left as it opened goes without a question.
    void aPickedTitleIsAskedAboutOnce_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("title picked") << true;
        QTest::newRow("nothing changed") << false;
    }
    void aPickedTitleIsAskedAboutOnce()
    {
        QFETCH(bool, picked);
        openConsultationOf(patientWithOddAddress(*fixture));
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["message"] = "Quota";
        refusal["data"] = nullptr;
        Failure failure;
        failure.body = refusal;
        // Failing the draft leaves a picked title with an empty editor, so in the first row the
        // title is the one change the question can be about.
        server().fail("POST", QStringLiteral("/api/v1/AssistantAi/chat"), failure);
        auto *dialog = open();
        if (picked) {
            pick(dialog, QStringLiteral("Lettre de sortie"));
            QTRY_VERIFY(!dialog->isGenerating());
            QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur de génération")));
            QCOMPARE(state().title, QStringLiteral("Lettre de sortie"));
            QVERIFY(shown(dialog).trimmed().isEmpty());
        }
        auto *cancel = dialog->findChild<CancelEntryButton *>();
        QVERIFY(cancel);
        // Counts the questions and answers each with "leave", so the dialog closes in both rows.
        // The count tells them apart: 1 with a title picked, 0 with nothing changed.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE(closed, 1);
        QCOMPARE(questions.count(), picked ? 1 : 0);
        QVERIFY(validated.isEmpty());
    }

    void whileGeneratingTheLetterIsCoveredAndALateReplyChangesNothing()
    {
        openConsultationOf(patientWithOddAddress(*fixture));
        Failure slow;
        // A held request gets no reply until releaseHeld(), which keeps the dialog in its
        // generating state for as long as the checks need.
        slow.held = true;
        server().fail("POST", QStringLiteral("/api/v1/AssistantAi/chat"), slow);
        auto *dialog = open();
        pick(dialog, QStringLiteral("Compte rendu de consultation"));
        QTRY_VERIFY(dialog->isGenerating());
        QVERIFY(dialog->generatingCover()->isVisible());
        QVERIFY(dialog->textSection()->editor()->textEdit()->isReadOnly());
        QVERIFY(!dialog->titlePicker()->isEnabled());
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat")).size(), 1);
        // Waits until the server really holds the request. Otherwise releaseHeld() could run with
        // nothing to release.
        QTRY_COMPARE(server().heldCount(), 1);
        testing::FinishedReplies replies(QStringLiteral("/api/v1/AssistantAi/chat"));
        // Closed before the reply: the next opening shows nothing of it.
        host.reset();
        auto *again = open();
        QVERIFY(shown(again).trimmed().isEmpty());
        server().releaseHeld();
        QTRY_COMPARE(replies.count(), 1);
        // Lets whatever the finished reply has queued run before the checks that nothing changed.
        QCoreApplication::processEvents();
        QVERIFY(state().text.isEmpty());
        QVERIFY(shown(again).trimmed().isEmpty());
        QVERIFY(state().title.startsWith(QStringLiteral("Courrier du ")));
    }

    void withoutAConsultationOnScreenTheSavedOneIsRead()
    {
        const StoredConsultation &saved = server().practice().part<ConsultationStore>().consultations.first();
        const int patientId = saved.body["patientId"].get<int>();
        const QString lastName = server().practice().part<PatientStore>().find(patientId)->lastName;
        // No consultation is opened here, so the patient record is filled by hand with the patient
        // of the saved consultation. The dialog is given that consultation's id instead.
        auto &record = RootStates::get<PatientRecordState>();
        record.patientId = patientId;
        record.patient.lastName = lastName;
        auto *dialog = open(std::nullopt, saved.id);
        // The consultation is read asynchronously. Waiting for its patient id in the state makes
        // sure the pick below happens with the context already loaded.
        QTRY_COMPARE(state().patientId, patientId);
        QCOMPARE(state().subject, QString::fromStdString(saved.body["subject"].get<std::string>()));
        pick(dialog, QStringLiteral("Courrier d'adressage"));
        QTRY_VERIFY(shown(dialog).contains(lastName));
        const Json body = server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat")).first().json();
        QCOMPARE(body["patientId"].get<int>(), patientId);
        QCOMPARE(text(body, "subject"), QString::fromStdString(saved.body["subject"].get<std::string>()));
    }

    // Without a consultation on screen the assistant writes from the saved
    // one, read back: while it is on its way, and when it could not be read,
    // the letter says so, asks nothing of the assistant, and reads it again
    // on "Réessayer".
    void aDraftIsAskedForOnlyFromAConsultationRead_data()
    {
        QTest::addColumn<bool>("malformed");
        QTest::newRow("status 500") << false;
        QTest::newRow("a body that is not JSON") << true;
    }
    void aDraftIsAskedForOnlyFromAConsultationRead()
    {
        QFETCH(bool, malformed);
        const StoredConsultation &saved = server().practice().part<ConsultationStore>().consultations.first();
        const int patientId = saved.body["patientId"].get<int>();
        auto &record = RootStates::get<PatientRecordState>();
        record.patientId = patientId;
        record.patient.lastName = server().practice().part<PatientStore>().find(patientId)->lastName;
        Failure failure;
        // Held first and failed on release, so one request shows both the loading and the failed
        // view. The row decides how it fails: status 500, or a body that cannot be parsed.
        failure.held = true;
        if (malformed)
            failure.malformedBody = true;
        else
            failure.status = 500;
        server().fail("GET", QStringLiteral("/api/v1/consultations/:id"), failure);
        auto *dialog = open(std::nullopt, saved.id);
        const auto asked = [this] { return server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat")).size(); };

        // With the request known to be held, the loading view cannot change under the checks that
        // follow.
        QTRY_COMPARE(server().heldCount(), 1);
        RemoteView *context = dialog->findChild<RemoteView *>(QStringLiteral("letterContextView"));
        QVERIFY2(context, "the letter says nothing of its consultation");
        QTRY_COMPARE(context->state(), RemoteState::loading);
        QVERIFY(context->pendingView()->isVisible());
        QCOMPARE(context->loadingText(), QStringLiteral("Chargement de la consultation…"));
        // First of two picks that must send nothing: this one while the consultation is loading,
        // the next after the read has failed.
        pick(dialog, QStringLiteral("Certificat médical"));
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le courrier ne peut pas être rédigé")));
        QVERIFY(!dialog->isGenerating());

        server().releaseHeld();
        QTRY_COMPARE(context->state(), RemoteState::failed);
        QVERIFY(context->errorView()->isVisible());
        QVERIFY(context->errorView()->message().contains(QStringLiteral("La consultation n'a pas pu être lue")));
        QCOMPARE(context->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
        pick(dialog, QStringLiteral("Certificat médical"));
        // Gives a draft started by mistake the chance to show itself. The patient id still being 0
        // confirms that nothing of the failed read was taken over.
        QCoreApplication::processEvents();
        QVERIFY(!dialog->isGenerating());
        QCOMPARE(state().patientId, 0);
        QCOMPARE(asked(), 0);
        // The letter is still written by hand.
        type(dialog, QStringLiteral("Écrit à la main"));
        QVERIFY(shown(dialog).contains(QStringLiteral("Écrit à la main")));

        // Must come before the click on the retry button, or the new read would meet the same
        // failure.
        server().clearFailures();
        QTest::mouseClick(context->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(state().patientId, patientId);
        QTRY_VERIFY(!context->isVisible());
        // The handwritten text is in the editor by now, so this pick asks before replacing it.
        answerNextQuestion(true);
        pick(dialog, QStringLiteral("Certificat médical"));
        // The count covers the whole test: a total of 1 also proves that the two earlier picks
        // sent nothing.
        QTRY_COMPARE(asked(), 1);
        const Json body = server().requestsTo(QStringLiteral("/api/v1/AssistantAi/chat")).first().json();
        QCOMPARE(body["patientId"].get<int>(), patientId);
        QCOMPARE(text(body, "subject"), QString::fromStdString(saved.body["subject"].get<std::string>()));
        QTRY_VERIFY(!dialog->isGenerating());
    }

    // The letter is given but its title is empty, which is a different case from opening with no
    // letter at all. The default title is there from the start and is the one validated. The size
    // of 1 at the end also shows that the refused click handed over nothing.
    void anEmptyLetterIsRefusedAndAnEmptyTitleGetsTheDay()
    {
        MedicalLetter given;
        given.title.clear();
        auto *dialog = open(given, 0);
        QVERIFY(state().title.startsWith(QStringLiteral("Courrier du ")));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la validation du courrier")));
        QVERIFY(toastText().contains(QStringLiteral("Veuillez saisir un courrier")));
        QVERIFY(validated.isEmpty());
        type(dialog, QStringLiteral("Cher confrère"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(validated.size(), 1);
        QVERIFY(validated.first().title.startsWith(QStringLiteral("Courrier du ")));
        // Validating passes the letter to onValidate and sends nothing to the letters endpoint.
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/medicalLetters")).isEmpty());
    }

    // A letter of empty lines, or of blanks, is no letter.
    void aLetterOfEmptyLinesIsRefused_data()
    {
        QTest::addColumn<bool>("blanks");
        QTest::newRow("empty lines") << false;
        QTest::newRow("blanks and empty lines") << true;
    }
    void aLetterOfEmptyLinesIsRefused()
    {
        QFETCH(bool, blanks);
        auto *dialog = open(MedicalLetter(), 0);
        QTextEdit *edit = dialog->textSection()->editor()->textEdit();
        edit->setFocus();
        if (blanks)
            type(dialog, QStringLiteral("  "));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return);
        // Guards the point of the test: the state does hold text at this stage, so the refusal
        // cannot come from a plain test for an empty string.
        QVERIFY(!state().text.isEmpty());
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Veuillez saisir un courrier")));
        QVERIFY(validated.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/medicalLetters")).isEmpty());
    }

    // "Ajouter un modèle" opens a layer over the window; a click outside its
    // card closes it, and what was typed is still there.
    void addingATemplateOpensALayerThatAClickOutsideCloses()
    {
        auto *dialog = open();
        type(dialog, QStringLiteral("Cher confrère"));
        QVERIFY(dialog->addTemplateButton());
        QCOMPARE(dialog->addTemplateButton()->text().trimmed(), QStringLiteral("Ajouter un modèle"));
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        QWidget *layer = dialog->window()->findChild<QWidget *>(QStringLiteral("letterTemplateLayer"));
        QVERIFY(layer);
        QTRY_VERIFY(layer->isVisible());
        // The layer has to cover the window entirely, so that a click anywhere beside the card
        // lands on it.
        QCOMPARE(layer->geometry(), dialog->window()->rect());
        // A QPointer turns null when its object is destroyed, so the wait below asks for the layer
        // to be deleted, not merely hidden.
        QPointer<QWidget> watched(layer);
        // The point (4, 4) is in the layer's top left corner, away from the card.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!watched);
        QCOMPARE(shown(dialog), QStringLiteral("Cher confrère"));
        QCOMPARE(closed, 0);
        // Escape closes it too.
        QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
        // The first layer is known to be gone, so the search by name can only find the new one.
        watched = dialog->window()->findChild<QWidget *>(QStringLiteral("letterTemplateLayer"));
        QVERIFY(watched);
        QTest::keyClick(watched.data(), Qt::Key_Escape);
        QTRY_VERIFY(!watched);
        // Escape must stop at the layer and not close the dialog beneath it.
        QVERIFY(dialog->isVisible());
    }

    // Calls the converter directly, without a dialog. Text and the [NOM_PATIENT] placeholder must
    // survive, as filling in variables is not this function's work, while the script and img tags
    // written in the Markdown must not reach the HTML.
    void theMarkdownIsReadWithoutItsHtml()
    {
        const QString html = letterHtmlFromMarkdown(
            QStringLiteral("**Bilan** de [NOM_PATIENT]\n\n<script>alert(1)</script><img src=\"http://x/y.png\">"));
        QVERIFY(html.contains(QStringLiteral("Bilan")));
        QVERIFY(html.contains(QStringLiteral("[NOM_PATIENT]")));
        QVERIFY(!html.contains(QStringLiteral("<script")));
        QVERIFY(!html.contains(QStringLiteral("<img")));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The .moc file is
// included below because the Q_OBJECT class is defined in a source file, so its meta-object code
// has to be compiled here.
QTEST_MAIN(TestMedicalLetter)
#include "tst_medical_letter.moc"
