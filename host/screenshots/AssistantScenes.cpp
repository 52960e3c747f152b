// Scenes of the assistant and of dictation: a conversation about the
// consultation in progress, and the observations while the doctor dictates.
#include "host/screenshots/Scenes.h"

#include "consultations/assistant/AiAssistantChat.h"
#include "consultations/assistant/AssistantBindings.h"
#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/DictationButton.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int patientOfTheDay(SceneContext &c)
{
    auto &store = c.server().practice().part<standin::PatientStore>();
    // The birthday is optional and is tested before its year is read. The bound is strict: a
    // patient born in 1994 qualifies, one born in 1995 does not.
    for (const standin::StoredPatient *p : store.active())
        if (p->gender == QLatin1String("female") && p->birthday && p->birthday->year() < 1995 && p->phone)
            return p->id;
    // Without a match the first active patient serves, so the store must hold at least one.
    return store.active().first()->id;
}

// Sends one question and returns when its reply is in the list, so that calls in a row build the
// conversation in order.
void ask(SceneContext &c, AiAssistantChat *chat, const QString &prompt)
{
    // Counted before the click, as the question itself lengthens the list. From an empty chat the
    // wait ends at two messages, the question and the reply; the next question then waits for
    // four.
    const qsizetype before = chat->messages().size();
    // Typed as the doctor would, accents included.
    if (auto *area = qobject_cast<QPlainTextEdit *>(chat->input()->editor()))
        area->insertPlainText(prompt);
    QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
    c.waitUntil([chat, before] { return chat->messages().size() >= before + 2; });
}

// The day's patient in a consultation just begun for a diabetes follow-up,
// its observations written or not, and the care plan's assistant opened.
AiAssistantChat *assistantOfConsultation(SceneContext &c, bool withObservations)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = patientOfTheDay(c);
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(id));
    // The consultation is started in the loaded record, so this wait has to come first.
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    RootStates::get<PatientRecordState>().startNewConsultation();
    c.waitUntil([&c] { return c.root()->findChild<InProgressConsultation *>() != nullptr; });
    // The wait only reports that the page exists, so it is looked up again here.
    auto *page = c.root()->findChild<InProgressConsultation *>();
    ConsultationForm *form = page->consultationBody()->form();
    form->subjectField()->field()->editor()->setText(QStringLiteral("Suivi diabète de type 2"));
    // The subject is filled in either way; without observations both rich text editors keep what
    // the new consultation gave them.
    if (withObservations) {
        form->examinationEditor()->textEdit()->setHtml(
            QStringLiteral("<p>Diabète de type 2 sous metformine, fatigue depuis un mois.</p>"));
        form->examEditor()->textEdit()->setHtml(
            QStringLiteral("<p>TA 135/85 mmHg, poids 82 kg. Auscultation normale.</p>"));
    }
    c.settle(400);
    QTest::mouseClick(page->consultationBody()->carePlan()->assistantButton(), Qt::LeftButton);
    // The chat is created in answer to the click, and the search covers the whole window.
    c.waitUntil([&c] { return c.window()->findChild<AiAssistantChat *>() != nullptr; });
    auto *chat = c.window()->findChild<AiAssistantChat *>();
    c.settle(400);
    return chat;
}

// The care plan's assistant, opened from its button, after two questions.
SceneRegistrar assistantChat("assistant-chat", [](SceneContext &c) -> QWidget * {
    // The observations are written before the chat opens, so they are part of the consultation the
    // questions are about.
    AiAssistantChat *chat = assistantOfConsultation(c, true);
    ask(c, chat, QStringLiteral("Extraire les données de suivi pour le patient"));
    ask(c, chat, QStringLiteral("Un courrier d'adressage à l'endocrinologue"));
    c.settle(900);
    return nullptr;
});

// The same assistant after a third question: the newest reply is in sight.
SceneRegistrar assistantThree("assistant-three-messages", [](SceneContext &c) -> QWidget * {
    AiAssistantChat *chat = assistantOfConsultation(c, false);
    ask(c, chat, QStringLiteral("Extraire les données de suivi pour le patient"));
    ask(c, chat, QStringLiteral("Un courrier d'adressage à l'endocrinologue"));
    ask(c, chat, QStringLiteral("Un compte rendu de consultation"));
    c.settle(900);
    return nullptr;
});

// The observations of a consultation in progress while the doctor dictates.
SceneRegistrar dictating("dictation-form", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    // A lambda that captured the unique_ptr itself could not be copied. The shared_ptr around it
    // makes the lambda copyable, while the recorders keep a single owner.
    auto recorders = std::make_shared<std::unique_ptr<ScriptedAudioRecorders>>(std::make_unique<ScriptedAudioRecorders>());
    ScriptedAudioRecorders *scripted = recorders->get();
    // Registered before the app opens, so that dictation buttons asking the locator get the
    // scripted recorders. The factory moves them out, so it can supply them only once.
    serviceLocator().registerLazySingleton<AudioRecorders>([recorders] { return std::move(*recorders); });
    const int id = patientOfTheDay(c);
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(id));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    RootStates::get<PatientRecordState>().startNewConsultation();
    c.waitUntil([&c] { return c.root()->findChild<InProgressConsultation *>() != nullptr; });
    ConsultationForm *form = c.root()->findChild<InProgressConsultation *>()->consultationBody()->form();
    // Typed as a person types it: accented letters arrive as their text.
    for (const QChar letter : QStringLiteral("Contrôle tensionnel"))
        QTest::sendKeyEvent(QTest::Click, form->subjectField()->field()->editor(), Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
    form->examinationEditor()->textEdit()->setHtml(
        QStringLiteral("<p>Patiente de 54 ans, hypertendue connue depuis 2019, sous amlodipine 5 mg.</p>"
                       "<p>Pas de céphalées, pas de douleur thoracique.</p>"));
    form->examEditor()->textEdit()->setHtml(
        QStringLiteral("<p>TA 14/9 aux deux bras, FC 76 bpm. Auscultation cardio-pulmonaire normale.</p>"));
    HtmlEditor *first = form->examinationEditor();
    HtmlEditor *second = form->examEditor();
    c.settle(300);

    // The second text's last dictation failed and waits to be sent again;
    // the doctor now dictates into the first.
    c.server().fail("POST", QStringLiteral("/api/v1/AudioTranscriptions/transcribe"),
                    standin::Failure{.status = 503, .times = 1});
    auto *examButton = second->findChild<DictationButton *>();
    QTest::mouseClick(examButton->recordButton(), Qt::LeftButton);
    // The same button starts and stops the recording, so the second click waits until recording
    // has really begun.
    c.waitUntil([examButton] { return examButton->recorderState() == RecorderState::recording; });
    QTest::mouseClick(examButton->recordButton(), Qt::LeftButton);
    // The stopped recording is sent and meets the 503 set above, after which the button keeps it.
    // That failure is spent by this one request, so it no longer affects later ones.
    c.waitUntil([examButton] { return !examButton->keptRecordings().isEmpty(); });
    // Started only after the other editor holds its failed recording, so the picture shows both
    // states at once.
    auto *questioningButton = first->findChild<DictationButton *>();
    QTest::mouseClick(questioningButton->recordButton(), Qt::LeftButton);
    c.waitUntil([questioningButton] { return questioningButton->recorderState() == RecorderState::recording; });
    // No further click follows: the recording is still running when the scene returns, with a few
    // seconds behind it.
    c.settle(3200);
    Q_UNUSED(scripted);
    return nullptr;
});

} // namespace
