#include "consultations/ConsultationState.h"
#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/DictationButton.h"
#include "consultations/dictation/KeptDictations.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "consultations/dictation/DictationRemoteDataSource.h"
#include "consultations/dictation/WavWriter.h"
#include "frame/net/ApiClient.h"
#include "frame/net/ApiSettings.h"
#include "frame/auth/LoginPage.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/display/Toast.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ShelvedRecording.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Used both to script answers and to count uploads. The upload test spells the path out once more
// as a literal, so changing it only here makes that test fail.
const QString transcribePath = QStringLiteral("/api/v1/AudioTranscriptions/transcribe");

// One part of a multipart body, cut at the blank line: the raw header lines on one side, the exact
// content bytes on the other.
struct Part
{
    // Without the line break after the boundary and without the blank line that ends the headers.
    QByteArray headers;
    QByteArray content;
};

// The parts of a multipart body, read independently of the stand-in's reader.
QList<Part> partsOf(const QByteArray &contentType, const QByteArray &body)
{
    // Takes everything after "boundary=" (9 characters), so the parameter must come last and
    // unquoted. The body marks each part with two more dashes: "boundary=abc" is searched for as
    // "--abc".
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf("boundary=") + 9);
    QList<Part> parts;
    const QList<QByteArray> pieces = body.split('\n'); // only to be sure nothing is lost
    Q_UNUSED(pieces);
    qsizetype at = 0;
    // Walks from delimiter to delimiter. It ends at the closing one, which has two dashes after
    // it, or when no delimiter is left, so an empty body gives no parts.
    while (true) {
        const qsizetype start = body.indexOf(boundary, at);
        if (start < 0)
            break;
        const qsizetype after = start + boundary.size();
        if (body.mid(after, 2) == "--")
            break;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", after);
        // The line break before a delimiter belongs to the delimiter. Searching for both together
        // keeps those two bytes out of the content, which is later compared by exact size.
        const qsizetype next = body.indexOf("\r\n" + boundary, headersEnd);
        // For "--b", CRLF, "H:1", CRLF CRLF, "xy", CRLF, "--b--": after is 3, headersEnd 8 and
        // next 14. The headers are 8 - 3 - 2 = 3 bytes from position 5, the content 14 - 8 - 4 = 2
        // bytes from position 12.
        parts.append({body.mid(after + 2, headersEnd - after - 2), body.mid(headersEnd + 4, next - headersEnd - 4)});
        // Steps over the line break so that the next search starts right on the delimiter's
        // dashes.
        at = next + 2;
    }
    return parts;
}

// Reads the top level of the data folder only. A recording in a subfolder is not listed, which is
// why the test about the next consultation searches recursively instead. A folder that does not
// exist gives an empty list.
QStringList recordingsOnDisk()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .entryList({QStringLiteral("audio_*.wav")}, QDir::Files);
}

// Gives an empty string when there is no toast or no label of that name, so a toast that never
// came fails the comparison instead of crashing the test.
QString toastText(const char *name)
{
    QWidget *toast = currentToast();
    QLabel *label = toast ? toast->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, not just around every function, so the
// members below carry state within a single row only.
class TestDictation : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinFixture> m_fixture;
    // Parent of the buttons, editors and pages the tests create; resetting it deletes them.
    std::unique_ptr<QWidget> m_window;
    // Not owned. The object goes to the service locator in init(); this pointer only lets a test
    // set the prepare hook.
    ScriptedAudioRecorders *m_recorders = nullptr;
    // Texts in the order the button handed them over, which is what the ordering test relies on.
    QStringList m_texts;
    // Paths in the order the recordings ended, each added after the checks made in the callback.
    QStringList m_recorded;
    // Every upload so far is one of a recording (no resend came between).
    bool m_uploadsFollowRecordings = true;

    // The server belongs to the fixture, so this may not be called once a test has reset
    // m_fixture.
    standin::StandinServer &server() { return m_fixture->server(); }

    // Builds a button that reports into m_texts and m_recorded, and returns it once its window is
    // on screen, since the tests click it and check visibility. The window owns it; a test that
    // deletes it early does so itself.
    DictationButton *button()
    {
        DictationButtonParams params;
        params.onText = [this](const QString &text) { m_texts << text; };
        params.onRecorded = [this](const QString &path) {
            // The path comes before the upload, with the file in place.
            QVERIFY(QFile::exists(path));
            // Runs before the new path is added, so both sides count earlier recordings: at the
            // second stop there is one upload and one known path. A resend adds an upload without
            // a recording and breaks the equality, hence the flag.
            if (m_uploadsFollowRecordings)
                QCOMPARE(server().requestsTo(transcribePath).size(), m_recorded.size());
            m_recorded << path;
        };
        auto *b = new DictationButton(params, m_window.get());
        m_window->layout()->addWidget(b);
        m_window->show();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer. qFail only records the failure, and the button is still returned.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return b;
    }

    const standin::StoredPatient &firstPatient()
    {
        return *server().practice().part<standin::PatientStore>().active().first();
    }

    // The consultation page of a patient of the practice, shown.
    ConsultationPage *consultationPage(int *closed)
    {
        auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
        consultation->patientId = firstPatient().id;
        consultation->userId = m_fixture->storage().getInt(QStringLiteral("userId"));
        // The callback counts through the caller's pointer, so that variable has to outlive the
        // page. The tests using it reset m_window before they return.
        auto *page = new ConsultationPage(consultation, [closed] { ++*closed; }, m_window.get());
        m_window->layout()->addWidget(page);
        m_window->resize(1280, 800);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return page;
    }

    // The cast is unchecked. It holds because init() registers the scripted recorders as the
    // AudioRecorders service.
    ScriptedAudioRecorder *recorderOf(DictationButton *b) { return static_cast<ScriptedAudioRecorder *>(b->recorder()); }

    // The same click starts and stops; the recorder's state decides which. Tests therefore wait
    // for the recording state between two presses, because the first one only begins the start.
    void press(DictationButton *b) { QTest::mouseClick(b->recordButton(), Qt::LeftButton); }

    // One dictation recorded whose transcription fails once: it stays kept.
    void keepAFailedDictation(DictationButton *b)
    {
        server().fail("POST", transcribePath, standin::Failure{.status = 500, .times = 1});
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        // A failing QTRY_COMPARE returns from this helper only, not from the test that called it.
        // Callers that go on to read the first kept path check currentTestFailed() first, or they
        // would read from an empty list.
        QTRY_COMPARE(b->keptRecordings().size(), 1);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        auto recorders = std::make_unique<ScriptedAudioRecorders>();
        // Taken before ownership moves on, as the unique_ptr is empty afterwards.
        m_recorders = recorders.get();
        // The shared_ptr around the unique_ptr keeps the factory lambda copyable, which a captured
        // unique_ptr would not. A second call of the factory would return null, so this suits only
        // a registration that builds its object once.
        auto shared = std::make_shared<std::unique_ptr<ScriptedAudioRecorders>>(std::move(recorders));
        serviceLocator().registerLazySingleton<AudioRecorders>([shared] { return std::move(*shared); });
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 400);
        // The helpers add their widgets through m_window->layout(), which would be null without
        // this.
        new QVBoxLayout(m_window.get());
        m_texts.clear();
        m_recorded.clear();
        m_uploadsFollowRecordings = true;
        // Clears what an earlier row that failed halfway may have left. Tests count files on disk
        // and expect exactly one after a single recording.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    }

    void cleanup()
    {
        // Widgets go before the server they talk to. Both go before the check below, so it sees
        // the folder as it is once nothing is running any more.
        m_window.reset();
        m_fixture.reset();
        // Holds for every test, whatever its subject: a recording has to be sent, discarded or
        // removed by the test itself before it ends. Files in subfolders do not fail this check.
        QVERIFY2(recordingsOnDisk().isEmpty(), qPrintable(recordingsOnDisk().join(QLatin1Char(' '))));
    }

    void elapsedTimeReadsMinutesAndSeconds_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start") << 0 << "00:00";
        QTest::newRow("one second") << 1 << "00:01";
        QTest::newRow("65 s") << 65 << "01:05";
        QTest::newRow("600 s") << 600 << "10:00";
        // Minutes are not carried into hours: 6000 / 60 = 100, so the field grows to three digits.
        // Likewise 65 is one minute and 5 seconds, shown with both fields padded to two digits.
        QTest::newRow("6000 s") << 6000 << "100:00";
    }

    void elapsedTimeReadsMinutesAndSeconds()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QCOMPARE(DictationButton::formatElapsed(seconds), shown);
    }

    void aStartThatCannotRecordSaysWhy_data()
    {
        // The enum travels as an int and is cast back in the test.
        QTest::addColumn<int>("access");
        QTest::addColumn<bool>("wav");
        QTest::addColumn<QString>("startError");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << int(MicrophoneAccess::denied) << true << "" << "Permission refusée"
                                 << "L'accès au microphone est requis pour l'enregistrement.";
        QTest::newRow("no microphone") << int(MicrophoneAccess::noDevice) << true << "" << "Enregistrement impossible"
                                       << "Aucun microphone n'est disponible.";
        QTest::newRow("no wav") << int(MicrophoneAccess::granted) << false << "" << "Enregistrement impossible"
                                << "L'encodage wav n'est pas supporté sur votre plateforme. ";
        // The only row in which access and encoder are both fine and the recorder itself fails;
        // its own message is then shown unchanged.
        QTest::newRow("start fails") << int(MicrophoneAccess::granted) << true << "Le microphone n'a pas pu démarrer."
                                     << "Enregistrement impossible" << "Le microphone n'a pas pu démarrer.";
    }

    // Each row breaks one condition for recording. The toast has to name that condition, and the
    // button has to end as it began: stopped, with no clock and no file.
    void aStartThatCannotRecordSaysWhy()
    {
        QFETCH(int, access);
        QFETCH(bool, wav);
        QFETCH(QString, startError);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Captures the row's values by reference, so it may not run after this function has
        // returned.
        m_recorders->prepare = [&](ScriptedAudioRecorder &r) {
            r.access = MicrophoneAccess(access);
            if (!wav)
                r.encoders = {AudioEncoder::aacLc, AudioEncoder::opus};
            r.startError = startError;
        };
        if (!wav) {
            // ignoreMessage is also an expectation: the test fails if one of these warnings does
            // not come. The encoders listed are the two the hook above left available.
            QTest::ignoreMessage(QtWarningMsg, "wav is not supported on this platform.");
            QTest::ignoreMessage(QtWarningMsg, "Supported encoders are:");
            QTest::ignoreMessage(QtWarningMsg, "- aacLc");
            QTest::ignoreMessage(QtWarningMsg, "- opus");
        }
        DictationButton *b = button();
        press(b);
        // The click returns before the attempt to start is over, so the outcome can be read only
        // once this flag has dropped.
        QTRY_VERIFY(!b->isStarting());
        QCOMPARE(toastText("toastTitle"), title);
        QCOMPARE(toastText("toastMessage"), message);
        QCOMPARE(b->recorderState(), RecorderState::stopped);
        QVERIFY(!b->clockLabel()->isVisible());
        QVERIFY(recordingsOnDisk().isEmpty());
        // Only the last row gets as far as asking the recorder to start. Missing access or a
        // missing encoder has to be noticed before that, with no start attempted.
        QCOMPARE(recorderOf(b)->starts.size(), startError.isEmpty() ? 0 : 1);
    }

    // Goes through recording, an interruption, a resume and a stop from the paused state, reading
    // the clock label each time.
    void theClockRunsAndFreezesWhilePaused()
    {
        DictationButton *b = button();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        // value(0) gives a default configuration when nothing was started, so the comparisons
        // below fail instead of reading out of range.
        const RecordConfig asked = recorderOf(b)->starts.value(0);
        QCOMPARE(asked.encoder, AudioEncoder::wav);
        QCOMPARE(asked.sampleRate, 44100);
        QCOMPARE(asked.numChannels, 2);
        QCOMPARE(asked.bitRate, 128000);
        QVERIFY(!asked.autoGain && !asked.echoCancel && !asked.noiseSuppress);
        // With no file on disk the name is empty and does not match, so this also proves that the
        // file exists while the recording runs.
        QVERIFY(QRegularExpression(QStringLiteral("^audio_\\d{13}\\.wav$")).match(recordingsOnDisk().value(0)).hasMatch());
        QVERIFY(b->clockLabel()->isVisible());
        QCOMPARE(b->clockLabel()->text(), QStringLiteral("00:00"));
        QTRY_COMPARE_WITH_TIMEOUT(b->clockLabel()->text(), QStringLiteral("00:01"), testing::defaultWaitMs());

        // Pauses the recorder from its own side, without a click on the button. The state is
        // compared without waiting, so the button has to follow at once.
        recorderOf(b)->interrupt();
        QCOMPARE(b->recorderState(), RecorderState::paused);
        const QString frozen = b->clockLabel()->text();
        QTest::qWait(1300); // a running clock would have moved by now
        QCOMPARE(b->clockLabel()->text(), frozen);
        QVERIFY(b->clockLabel()->isVisible());

        // Resuming also comes from the recorder. The clock has to move on from its frozen value.
        recorderOf(b)->resume();
        QTRY_VERIFY_WITH_TIMEOUT(b->clockLabel()->text() != frozen, testing::defaultWaitMs());

        recorderOf(b)->interrupt();
        // Distinguishes a press while paused from a resume: the recording ends and its text
        // arrives.
        press(b); // a paused recording stops and goes up
        QTRY_COMPARE(m_texts.size(), 1);
        QCOMPARE(b->recorderState(), RecorderState::stopped);
        QVERIFY(!b->clockLabel()->isVisible());
    }

    // The plain successful case, checked down to the bytes: one recording, one request, one part,
    // one text and no file afterwards.
    void aStopUploadsOneWavPartAndDeletesTheRecording()
    {
        DictationButton *b = button();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        QTRY_COMPARE(m_texts.size(), 1);
        QVERIFY2(m_texts[0].startsWith(QStringLiteral("Patiente de 54 ans vue pour contrôle tensionnel, TA 14/9 aux deux bras")),
                 qPrintable(m_texts[0]));
        QCOMPARE(m_recorded.size(), 1);
        // Not waited for: once the text is here, the recording must already be gone.
        QVERIFY(!QFile::exists(m_recorded[0]));
        QVERIFY(!b->isTranscribing());

        const auto requests = server().requestsTo(transcribePath);
        QCOMPARE(requests.size(), 1);
        const standin::RecordedRequest &request = requests[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.rawPath, QByteArray("/api/v1/AudioTranscriptions/transcribe"));
        QVERIFY(request.header("authorization")->startsWith("Bearer "));
        const QByteArray contentType = *request.header("content-type");
        QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
        const QList<Part> parts = partsOf(contentType, request.body);
        // The audio is the only part; an extra form field would fail here.
        QCOMPARE(parts.size(), 1);
        QVERIFY2(parts[0].headers.contains("Content-Disposition: form-data; name=\"audio\"; filename=\"dictation.wav\""),
                 parts[0].headers.constData());
        QVERIFY(parts[0].headers.contains("Content-Type: audio/wav"));
        const QByteArray wav = parts[0].content;
        // A WAV file of 44 bytes is a header without sound, so there has to be more.
        QVERIFY(wav.size() > 44);
        // Rebuilds the header from the size that arrived and compares it byte for byte. For a part
        // of 1044 bytes it must announce 1000 bytes of sound, so a length not brought up to date
        // after recording would show.
        QCOMPARE(wav.left(44), wavHeader(WavFormat{44100, 2, 16, false}, quint32(wav.size() - 44)));
    }

    void theDictatedTextLandsEscapedAtTheEndOfTheEditor()
    {
        // Failure serves here as a scripted answer: the body is a success whose text contains
        // characters that mean something in HTML.
        server().fail("POST", transcribePath,
                      standin::Failure{.body = nlohmann::ordered_json{{"succeeded", true},
                                                                      {"messages", nlohmann::ordered_json::array()},
                                                                      {"data", "TA < 14/9 & <b>stable</b>"}}});
        QString html = QStringLiteral("<p>Fatigue depuis un mois.</p>");
        HtmlEditor *editor = nullptr;
        HtmlEditorParams params;
        params.label = QStringLiteral("Interrogatoire");
        params.html = html;
        params.dictation = true;
        // Keeps html in step with what the editor reports, so the dictated text is added to the
        // current content and not to the first one.
        params.onChanged = [&html](const QString &out) { html = out; };
        // The editor is captured by reference because it does not exist yet; the pointer is
        // assigned a few lines below, before any dictation can arrive.
        params.onDictation = [&html, &editor](const QString &text) {
            html = HtmlEditor::withDictatedText(html, text);
            editor->setHtml(html);
        };
        editor = new HtmlEditor(params, m_window.get());
        m_window->layout()->addWidget(editor);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *b = editor->findChild<DictationButton *>();
        QVERIFY(b);
        QCOMPARE(b->objectName(), QStringLiteral("dictationButton"));
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        QTRY_VERIFY(html.endsWith(QStringLiteral("TA &lt; 14/9 &amp; &lt;b&gt;stable&lt;/b&gt;</p>")));
        // The text goes inside the last paragraph, before its closing tag, with nothing put
        // between it and "mois.". The less-than sign, ampersand and tags come out as entities, so
        // "<b>" is read as typed characters and makes nothing bold.
        QCOMPARE(html, QStringLiteral("<p>Fatigue depuis un mois.TA &lt; 14/9 &amp; &lt;b&gt;stable&lt;/b&gt;</p>"));
        QCOMPARE(editor->html(), html);
        // The file may go a moment after the text has landed, and cleanup() would fail on it.
        QTRY_VERIFY(recordingsOnDisk().isEmpty());
    }

    // Three ways to fail: an error status, no answer at all, and an answer that arrives but says
    // it did not succeed. The reasons are the beginnings of the messages, since the test compares
    // with startsWith.
    void aFailedUploadIsSaidAndTheRecordingKeptForResending_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server error") << 500 << false << false << "Le serveur a refusé la requête (HTTP 500";
        QTest::newRow("silence") << 0 << true << false << "Le serveur ne répond pas";
        QTest::newRow("refused") << 0 << false << true << "Quota de transcription atteint";
    }

    void aFailedUploadIsSaidAndTheRecordingKeptForResending()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        QFETCH(bool, refused);
        QFETCH(QString, reason);
        // Only a silence may reach a time-out; every other row answers with the defaults.
        if (silent)
            ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        standin::Failure failure;
        failure.status = status;
        failure.silent = silent;
        if (refused)
            failure.body = nlohmann::ordered_json{{"succeeded", false},
                                                  {"messages", nlohmann::ordered_json::array({"Quota de transcription atteint"})},
                                                  {"data", nullptr}};
        // One failure only: the resend further down has to meet a server that answers normally.
        failure.times = 1;
        server().fail("POST", transcribePath, failure);
        DictationButton *b = button();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        // The silent row ends only when the shortened time-out has run out, so the wait has to be
        // longer than that.
        QTRY_VERIFY_WITH_TIMEOUT(!b->isTranscribing(), testing::pastSilenceMs());
        QCOMPARE(toastText("toastTitle"), QStringLiteral("Échec de la transcription"));
        QVERIFY2(toastText("toastMessage").startsWith(reason), qPrintable(toastText("toastMessage")));
        QVERIFY(m_texts.isEmpty());
        QCOMPARE(m_recorded.size(), 1);
        QVERIFY(QFile::exists(m_recorded[0]));
        // The kept path is the very one reported when the recording ended, still at its place.
        QCOMPARE(b->keptRecordings(), m_recorded);
        QVERIFY(b->resendButton()->isVisible());
        QCOMPARE(b->resendButton()->text(), QStringLiteral("Renvoyer la dictée"));

        // The same file goes up a second time. Only now that its text has arrived is it deleted
        // and the resend button hidden.
        QTest::mouseClick(b->resendButton(), Qt::LeftButton);
        QTRY_COMPARE(m_texts.size(), 1);
        QVERIFY(m_texts[0].startsWith(QStringLiteral("Patiente de 54 ans")));
        QVERIFY(!QFile::exists(m_recorded[0]));
        QVERIFY(!b->resendButton()->isVisible());
        QCOMPARE(server().requestsTo(transcribePath).size(), 2);
    }

    // A failed dictation does not block later ones: the second text is delivered while the first
    // recording stays kept. An upload still on its way does hold later texts back, as
    // dictationsLandInRecordingOrder shows.
    void aKeptDictationSurvivesANewRecording()
    {
        server().fail("POST", transcribePath, standin::Failure{.status = 500, .times = 1});
        DictationButton *b = button();
        // The length tells the two dictations apart: 250 ms comes back as the text ending in "ni
        // de douleur thoracique.", 3000 ms as the one naming amlodipine.
        recorderOf(b)->recordedMs = 250;
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        QTRY_COMPARE(b->keptRecordings().size(), 1);
        const QString kept = b->keptRecordings().first();

        recorderOf(b)->recordedMs = 3000;
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        // Checked while the second recording runs, so starting anew may neither delete nor forget
        // the first.
        QVERIFY(QFile::exists(kept));
        QCOMPARE(b->keptRecordings(), QStringList{kept});
        QVERIFY(b->resendButton()->isVisible());
        press(b);
        QTRY_COMPARE(m_texts.size(), 1);
        QVERIFY2(m_texts[0].contains(QStringLiteral("amlodipine 5 mg")), qPrintable(m_texts[0]));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(b->keptRecordings(), QStringList{kept});
        QVERIFY(b->resendButton()->isVisible());

        // The first dictation still goes up, and lands after the one already in.
        QTest::mouseClick(b->resendButton(), Qt::LeftButton);
        QTRY_COMPARE(m_texts.size(), 2);
        QVERIFY2(m_texts[1].endsWith(QStringLiteral("ni de douleur thoracique.")), qPrintable(m_texts[1]));
        QVERIFY(!QFile::exists(kept));
        QVERIFY(b->keptRecordings().isEmpty());
        QVERIFY(!b->resendButton()->isVisible());
        // The failed upload, the second dictation and the resend.
        QCOMPARE(server().requestsTo(transcribePath).size(), 3);
    }

    // Discarding is the doctor's own choice: asked first, and only what was
    // asked about goes; nothing is sent.
    void aKeptDictationIsDiscardedOnlyOnceConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    void aKeptDictationIsDiscardedOnlyOnceConfirmed()
    {
        QFETCH(bool, confirm);
        DictationButton *b = button();
        keepAFailedDictation(b);
        if (QTest::currentTestFailed())
            return;
        const QString kept = b->keptRecordings().first();
        QVERIFY(b->discardButton()->isVisible());

        // Set up before the click, because a modal dialog can hold the click until it is answered.
        testing::onNextModal([confirm](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->text(), QStringLiteral("SUPPRIMER"));
            dialog->findChild<QPushButton *>(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"))->click();
        });
        QTest::mouseClick(b->discardButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Lets whatever follows the closing of the dialog run before the file is looked at.
        QCoreApplication::processEvents();
        // File, kept list and both buttons must agree. After "confirmed" all are gone; after
        // "cancelled" all are still there.
        QCOMPARE(QFile::exists(kept), !confirm);
        QCOMPARE(b->keptRecordings().isEmpty(), confirm);
        QCOMPARE(b->resendButton()->isVisible(), !confirm);
        QCOMPARE(b->discardButton()->isVisible(), !confirm);
        // Only the upload that failed at the start: neither answer sends anything.
        QCOMPARE(server().requestsTo(transcribePath).size(), 1);
        QVERIFY(m_texts.isEmpty());
        // Shows that a cancelled discard leaves a recording that can still be sent, and gets rid
        // of the file before cleanup() looks for it.
        if (!confirm) {
            QTest::mouseClick(b->resendButton(), Qt::LeftButton);
            QTRY_COMPARE(m_texts.size(), 1);
        }
    }

    // The resend button works while the microphone is in use: the old text arrives, the new
    // recording goes on undisturbed and is then sent as usual.
    void aKeptDictationCanBeResentWhileRecordingAgain()
    {
        DictationButton *b = button();
        keepAFailedDictation(b);
        if (QTest::currentTestFailed())
            return;
        const QString kept = b->keptRecordings().first();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        // At the second stop there will be two uploads, the failed one and the resend, but only
        // one recorded path, so the comparison in button() no longer applies.
        m_uploadsFollowRecordings = false;
        QTest::mouseClick(b->resendButton(), Qt::LeftButton);
        QTRY_COMPARE(m_texts.size(), 1);
        QVERIFY(!QFile::exists(kept));
        QCOMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        QTRY_COMPARE(m_texts.size(), 2);
        QTRY_VERIFY(recordingsOnDisk().isEmpty());
    }

    void dictationsLandInRecordingOrder()
    {
        // The first upload is answered last.
        server().fail("POST", transcribePath, standin::Failure{.held = true, .times = 1});
        DictationButton *b = button();
        ScriptedAudioRecorder *recorder = recorderOf(b);
        recorder->recordedMs = 250;
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        // The first upload has to reach the server before the second is made, or the single held
        // answer could go to the wrong one.
        QTRY_COMPARE(server().requestsTo(transcribePath).size(), 1);
        recorder->recordedMs = 3000;
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        // Created just before the second stop, so it counts replies that finish from here on. The
        // first one is held and cannot be among them.
        testing::FinishedReplies answered(transcribePath);
        press(b);
        // The second text is in, the first still on its way: nothing lands out of order.
        QTRY_COMPARE(answered.count(), 1);
        // Gives a text delivered too early the chance to show up before the list is checked for
        // emptiness.
        QCoreApplication::processEvents();
        QVERIFY(m_texts.isEmpty());
        // Once the first answer is out, both texts follow, first recording first, although the
        // second was answered earlier.
        server().releaseHeld();
        QTRY_COMPARE(m_texts.size(), 2);
        QVERIFY2(m_texts[0].endsWith(QStringLiteral("ni de douleur thoracique.")), qPrintable(m_texts[0]));
        QVERIFY2(m_texts[1].contains(QStringLiteral("amlodipine 5 mg")), qPrintable(m_texts[1]));
        QTRY_VERIFY(recordingsOnDisk().isEmpty());
    }

    // When the recorder gives no file on stopping, there is nothing to report, send or keep: no
    // path, no text, no request and nothing left on disk.
    void aStopWithoutAFileHandsNothingBack()
    {
        m_recorders->prepare = [](ScriptedAudioRecorder &r) { r.stopYieldsNothing = true; };
        DictationButton *b = button();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        press(b);
        QTRY_VERIFY(!b->isTranscribing());
        QVERIFY(m_recorded.isEmpty());
        QVERIFY(m_texts.isEmpty());
        QVERIFY(server().requestsTo(transcribePath).isEmpty());
        QVERIFY(!QFile::exists(recorderOf(b)->path()));
    }

    // An unfinished recording goes with its button. A finished one whose text never arrived stays,
    // whether its upload has failed or is still running.
    void aButtonThatGoesAwayKeepsOnlyWhatNoEditorGot_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("stays");
        QTest::newRow("while recording") << "recording" << false;
        QTest::newRow("after a failed upload") << "kept" << true;
        QTest::newRow("while uploading") << "uploading" << true;
    }

    void aButtonThatGoesAwayKeepsOnlyWhatNoEditorGot()
    {
        QFETCH(QString, moment);
        QFETCH(bool, stays);
        if (moment == QLatin1String("kept"))
            server().fail("POST", transcribePath, standin::Failure{.status = 500});
        // The server takes the request and never answers, so the upload is certain to be under way
        // when the button is deleted.
        if (moment == QLatin1String("uploading"))
            server().fail("POST", transcribePath, standin::Failure{.silent = true});
        // Turns null when the button is deleted.
        QPointer<DictationButton> b = button();
        press(b);
        QTRY_COMPARE(b->recorderState(), RecorderState::recording);
        QCOMPARE(recordingsOnDisk().size(), 1);
        if (moment == QLatin1String("kept")) {
            press(b);
            QTRY_COMPARE(b->keptRecordings().size(), 1);
        } else if (moment == QLatin1String("uploading")) {
            press(b);
            // Waits until the server has the request; otherwise the button could be deleted before
            // the upload had really begun.
            QTRY_COMPARE(server().requestsTo(transcribePath).size(), 1);
            QVERIFY(b->isTranscribing());
        }
        const QStringList before = recordingsOnDisk();
        QCOMPARE(before.size(), 1);
        // Deleted directly and not with deleteLater, so the destructor has run before the next
        // line.
        delete b.data();
        if (stays) {
            // The held upload ends with the stand-in; the file is still there
            // after it. The window goes first: the stand-in's fixture counts
            // every window still open when it ends.
            m_window.reset();
            m_fixture.reset();
            // Waits until no reply is left on the shared network manager. Only then has the end of
            // the aborted upload been dealt with, and a handler that deleted the file would have
            // done so.
            QTRY_VERIFY(ApiClient::network()->findChildren<QNetworkReply *>().isEmpty());
            QCoreApplication::processEvents();
            QCOMPARE(recordingsOnDisk(), before);
            // cleanup() does not accept files that were meant to stay, so the test removes them
            // itself.
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(recordingsOnDisk().isEmpty(), testing::defaultWaitMs());
        }
        // In none of the three cases may a text arrive for a button that is gone.
        QVERIFY(m_texts.isEmpty());
    }

    // A consultation of a patient holds the buttons; a failed dictation kept
    // when it closes waits for that patient's next consultation, and no other.
    void aKeptDictationIsOfferedAgainInThePatientsNextConsultation()
    {
        // The button is given no patient; the current consultation is set in the shared state. It
        // therefore has to be set before button() is called.
        auto consultationOf = [](int patientId) {
            auto consultation = std::make_shared<Consultation>();
            consultation->patientId = patientId;
            consultation->userId = 3;
            RootStates::get<ConsultationState>().setConsultation(consultation);
            return consultation;
        };
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // Searches subfolders too, so a recording is counted wherever it waits, also when it is no
        // longer at the top of the folder.
        auto everyRecording = [&] {
            QStringList found;
            QDirIterator it(dataFolder, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            return found;
        };
        ConsultationPtr first = consultationOf(41);
        QPointer<DictationButton> b = button();
        keepAFailedDictation(b);
        // The consultation closes with its dictation kept.
        delete b.data();
        QCOMPARE(everyRecording().size(), 1);

        // Another patient's consultation is offered nothing.
        ConsultationPtr other = consultationOf(42);
        QPointer<DictationButton> elsewhere = button();
        // A hidden parent would make the resend button invisible as well, and the check below
        // would prove nothing.
        QTRY_VERIFY(elsewhere->isVisible());
        QVERIFY(elsewhere->keptRecordings().isEmpty());
        QVERIFY(!elsewhere->resendButton()->isVisible());
        delete elsewhere.data();

        // The same patient's next consultation offers it, sends it and keeps nothing.
        ConsultationPtr next = consultationOf(41);
        // A new button that took no part in the recording: it can know the file only from what was
        // left on disk for patient 41.
        QPointer<DictationButton> again = button();
        QTRY_VERIFY(again->isVisible());
        QCOMPARE(again->keptRecordings().size(), 1);
        QVERIFY(again->resendButton()->isVisible());
        QTest::mouseClick(again->resendButton(), Qt::LeftButton);
        QTRY_COMPARE(m_texts.size(), 1);
        QVERIFY(m_texts[0].startsWith(QStringLiteral("Patiente de 54 ans")));
        QTRY_VERIFY(everyRecording().isEmpty());
        // Puts an empty consultation back, so that patient 41 does not remain the current one in
        // the shared state.
        RootStates::get<ConsultationState>().setConsultation(std::make_shared<Consultation>());
    }

    // A consultation that keeps a dictation asks what to do with it before
    // it goes, closed or validated alike: sent again it stays open for the
    // text; kept, the recording waits on its shelf; discarded, nothing is
    // left. One question, and "Valider" saves once it is answered.
    void aKeptDictationIsAskedAboutBeforeTheConsultationGoes_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Two ways and three answers make six rows. The answers are the object names of the
        // dialog's buttons, looked up as they stand.
        for (const char *way : {"close", "valider"})
            for (const char *answer : {"discardDictationButton", "keepDictationButton", "resendDictationChoice"})
                QTest::addRow("%s, %s", way, answer) << QString::fromLatin1(way) << QString::fromLatin1(answer);
    }
    void aKeptDictationIsAskedAboutBeforeTheConsultationGoes()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        int closed = 0;
        ConsultationPage *page = consultationPage(&closed);
        // The button inside the page's own editor is used here. It does not report to m_texts or
        // m_recorded, so the text is looked for in the consultation.
        HtmlEditor *examination = page->consultationBody()->form()->examinationEditor();
        auto *b = examination->findChild<DictationButton *>();
        QVERIFY(b);
        QTRY_VERIFY(b->isVisible());
        keepAFailedDictation(b);
        const QString kept = b->keptRecordings().first();
        QVERIFY(QFile::exists(kept));
        const QString createPath = QStringLiteral("/api/v1/consultations/create");
        // Counts the questions from here on, so a second dialog after the answered one would show
        // in the total.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        QString asked;
        // If the dialog has no button of that name nothing is clicked, but its object name is
        // still noted for the comparison below.
        testing::onNextModal([&asked, answer](QWidget *dialog) {
            asked = dialog->objectName();
            if (auto *button = dialog->findChild<QPushButton *>(answer))
                button->click();
        });
        if (way == QStringLiteral("close"))
            QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
        else
            QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(asked, QStringLiteral("keptDictationQuestion"));
        // Resending puts off the leaving: the text reaches the examination, and the page neither
        // closes nor saves, even when "Valider" was pressed.
        if (answer == QStringLiteral("resendDictationChoice")) {
            QTRY_COMPARE(server().requestsTo(transcribePath).size(), 2);
            QTRY_VERIFY(page->consultation()->examination.contains(QStringLiteral("Patiente de 54 ans")));
            QTRY_VERIFY(!QFile::exists(kept));
            QCOMPARE(closed, 0);
            QVERIFY(server().requestsTo(createPath).isEmpty());
        } else {
            QTRY_COMPARE(closed, 1);
            QCOMPARE(QFile::exists(kept), answer == QStringLiteral("keepDictationButton"));
            // Saving depends on the way and not on the answer: "valider" creates the consultation
            // once whether the dictation is kept or discarded, "close" creates nothing.
            QTRY_COMPARE(server().requestsTo(createPath).size(), way == QStringLiteral("valider") ? 1 : 0);
        }
        QCOMPARE(questions.count(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        // The page is deleted while the counter its callback writes to still exists.
        m_window.reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
        RootStates::get<ConsultationState>().setConsultation(std::make_shared<Consultation>());
    }

    // Observations typed beside a kept dictation: the cross and "Annuler"
    // ask the same one question, which names both, and each answer settles
    // both. Saved, the consultation goes and the dictation waits for the
    // patient's next one; left, both go; sent again, the consultation stays
    // for the text; "Rester" keeps everything.
    void typingAndAKeptDictationAreOneQuestion_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Two ways and four answers make eight rows; the answers are again object names of
        // buttons.
        for (const char *way : {"cross", "Annuler"})
            for (const char *answer :
                 {"stayButton", "resendDictationChoice", "dropTypingButton", "saveTypingButton"})
                QTest::addRow("%s, %s", way, answer) << QString::fromLatin1(way) << QString::fromLatin1(answer);
    }
    void typingAndAKeptDictationAreOneQuestion()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        int closed = 0;
        ConsultationPage *page = consultationPage(&closed);
        HtmlEditor *examination = page->consultationBody()->form()->examinationEditor();
        auto *b = examination->findChild<DictationButton *>();
        QVERIFY(b);
        QTRY_VERIFY(b->isVisible());
        keepAFailedDictation(b);
        const QString kept = b->keptRecordings().first();
        // Typed after the dictation was kept, so that both are pending when the page is asked to
        // close.
        examination->textEdit()->setFocus();
        examination->textEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(examination->textEdit(), QStringLiteral("Toux depuis trois jours"));
        const QString createPath = QStringLiteral("/api/v1/consultations/create");
        QStringList asked;
        QString text;
        // Only the first question is answered: a second one, about a part
        // the first did not settle, would stay open.
        testing::QuestionCount questions(testing::QuestionCount::Answer::byTheTest);
        // Gathers the text of every label in the dialog, since the check below is about the
        // question as a whole and not about one label.
        testing::onNextModal([&asked, &text, answer](QWidget *dialog) {
            asked << dialog->objectName();
            for (QLabel *label : dialog->findChildren<QLabel *>())
                text += label->text() + QLatin1Char(' ');
            if (auto *button = dialog->findChild<QPushButton *>(answer))
                button->click();
        });
        if (way == QStringLiteral("cross"))
            QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
        else
            QTest::mouseClick(page->actions()->cancelButton(), Qt::LeftButton);
        // Compared as a list, so a question asked twice would fail as well as one with the wrong
        // name.
        QTRY_COMPARE(asked, QStringList{QStringLiteral("unsavedTypingQuestion")});
        QVERIFY2(text.contains(QStringLiteral("consultation")) && text.contains(QStringLiteral("dictée")),
                 qPrintable(text));
        // Saving covers the typed text only. The recording has no text yet and stays on disk after
        // the consultation is created.
        if (answer == QStringLiteral("saveTypingButton")) {
            QTRY_COMPARE(closed, 1);
            QTRY_COMPARE(server().requestsTo(createPath).size(), 1);
            QVERIFY(QFile::exists(kept));
        } else if (answer == QStringLiteral("dropTypingButton")) {
            QTRY_COMPARE(closed, 1);
            QTRY_VERIFY(!QFile::exists(kept));
        } else if (answer == QStringLiteral("resendDictationChoice")) {
            QTRY_COMPARE(server().requestsTo(transcribePath).size(), 2);
            QTRY_VERIFY(page->consultation()->examination.contains(QStringLiteral("Patiente de 54 ans")));
            QTRY_VERIFY(!QFile::exists(kept));
        } else {
            // "Rester" changes nothing that could be waited for, so the test waits for the
            // question to be over before it looks at the file.
            QTRY_VERIFY(questions.settled());
            QVERIFY(QFile::exists(kept));
            QVERIFY(b->keptRecordings().contains(kept));
        }
        // The two answers that keep the page open must not lose what was typed, also when the
        // dictated text is added to the same field.
        if (answer != QStringLiteral("saveTypingButton") && answer != QStringLiteral("dropTypingButton")) {
            QCOMPARE(closed, 0);
            QVERIFY(page->consultation()->examination.contains(QStringLiteral("Toux depuis trois jours")));
        }
        if (answer != QStringLiteral("saveTypingButton"))
            QVERIFY(server().requestsTo(createPath).isEmpty());
        QTRY_VERIFY(questions.settled());
        QCOMPARE(questions.count(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        m_window.reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
        RootStates::get<ConsultationState>().setConsultation(std::make_shared<Consultation>());
    }

    // A dictation kept for a patient who is not seen again is told of at the
    // next sign-in, with its patient and date, and sent, discarded or kept
    // from there; another practitioner's is not shown.
    void keptDictationsAreToldOfAtSignIn_data()
    {
        // Short names chosen here, not object names: the test branches on them, and "keep" does
        // nothing except close the notice.
        QTest::addColumn<QString>("answer");
        QTest::newRow("sent") << QStringLiteral("send");
        QTest::newRow("discarded") << QStringLiteral("discard");
        QTest::newRow("kept") << QStringLiteral("keep");
    }
    void keptDictationsAreToldOfAtSignIn()
    {
        QFETCH(QString, answer);
        const standin::StoredPatient &patient = firstPatient();
        // Built in local time and shown in local time, so the expected "09/03/2026 à 10:42" does
        // not depend on the machine's time zone.
        const QDateTime recorded(QDate(2026, 3, 9), QTime(10, 42));
        // The first argument says whose recording it is. The notice is expected to list this one
        // and leave out the other, made for the same patient at the same moment.
        const QString mine = testing::shelvedRecording(2, patient.id, recorded.toMSecsSinceEpoch());
        const QString others = testing::shelvedRecording(3, patient.id, recorded.toMSecsSinceEpoch());
        QVERIFY(QFile::exists(mine) && QFile::exists(others));

        // Signed out: this start is on the sign-in page.
        QVERIFY(await(m_fixture->storage().setString(LocalStorageService::tokenKey, QString())));
        // The router is shared by the whole program, so it is reset before the application window
        // is built and once more at the end.
        appRouter().reset();
        auto app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        appRouter().go(QStringLiteral("/login"));
        // Nothing may be told before someone has signed in.
        QVERIFY(!app->window.findChild<KeptDictationsNotice *>());
        auto *login = qobject_cast<LoginPage *>(app->root->currentPage());
        QVERIFY(login);
        QTest::keyClicks(qobject_cast<QLineEdit *>(login->userNameField()->editor()), QStringLiteral("dr.elamrani"));
        QTest::keyClicks(qobject_cast<QLineEdit *>(login->passwordField()->editor()),
                         QStringLiteral("Atlas-Docteur-2026"));
        QTest::mouseClick(login->connectButton(), Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
        KeptDictationsNotice *notice = nullptr;
        // The search is repeated inside the condition, and the pointer is set as soon as the
        // notice turns up.
        QTRY_VERIFY((notice = app->window.findChild<KeptDictationsNotice *>()) && notice->isVisible());
        QCOMPARE(notice->rows().size(), 1);
        KeptDictationRow *row = notice->rows().first();
        QCOMPARE(row->dictation().path, mine);
        // Waited for, since the name may be filled in after the row has appeared.
        QTRY_COMPARE(row->patientLabel()->text(), patient.lastName + QLatin1Char(' ') + patient.firstName);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("keptDictationDate"))->text(),
                 QStringLiteral("Dictée du 09/03/2026 à 10:42"));
        // Follows the notice so that its deletion after closing can be seen.
        QPointer<KeptDictationsNotice> shown(notice);
        if (answer == QStringLiteral("send")) {
            // There is no editor to receive the text here, so the row shows it and offers to copy
            // it. The recording is deleted once the text is in.
            QTest::mouseClick(row->sendButton(), Qt::LeftButton);
            QTRY_VERIFY(row->isSettled());
            QVERIFY(row->textView()->isVisible());
            QVERIFY(row->textView()->toPlainText().startsWith(QStringLiteral("Patiente de 54 ans")));
            QCOMPARE(server().requestsTo(transcribePath).size(), 1);
            QVERIFY(!QFile::exists(mine));
            QTest::mouseClick(row->copyButton(), Qt::LeftButton);
            QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Patiente de 54 ans")));
        } else if (answer == QStringLiteral("discard")) {
            // The confirmation is answered with yes; the answer is prepared before the click that
            // asks for it.
            testing::answerNextQuestion(true);
            QTest::mouseClick(row->discardButton(), Qt::LeftButton);
            QTRY_VERIFY(row->isSettled());
            QVERIFY(!QFile::exists(mine));
            QVERIFY(server().requestsTo(transcribePath).isEmpty());
        }
        QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
        // Closing the notice deletes nothing by itself: the file is there only if it was neither
        // sent nor discarded.
        QCOMPARE(QFile::exists(mine), answer == QStringLiteral("keep"));
        // Whatever is done with the first recording, the other practitioner's stays.
        QVERIFY(QFile::exists(others));
        app.reset();
        appRouter().reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    }

    // Started on the session the keychain kept, as most starts are, the
    // kept dictation is told of as at a sign-in; once per session, not at
    // each page; and again at the next session.
    void keptDictationsAreToldOfOnASessionTheKeychainKept()
    {
        const standin::StoredPatient &patient = firstPatient();
        const QString mine = testing::shelvedRecording(2, patient.id, QDateTime::currentMSecsSinceEpoch());
        QVERIFY(QFile::exists(mine));
        appRouter().reset();
        // init() has signed in already, so this start passes the sign-in page and goes straight to
        // the home page.
        auto app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        QCOMPARE(appRouter().location(), QStringLiteral("/"));
        KeptDictationsNotice *notice = nullptr;
        QTRY_VERIFY((notice = app->window.findChild<KeptDictationsNotice *>()) && notice->isVisible());
        QCOMPARE(notice->rows().size(), 1);
        QCOMPARE(notice->rows().first()->dictation().path, mine);
        // Used for both notices: it turns null when the first is closed and is pointed at the
        // second further down.
        QPointer<KeptDictationsNotice> shown(notice);
        QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
        QVERIFY(QFile::exists(mine));

        // Another page of the same session tells nothing more.
        appRouter().go(QStringLiteral("/patients"));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients"));
        // Lets a notice that was about to appear do so; without it the next check could pass too
        // early.
        QCoreApplication::processEvents();
        QVERIFY(!app->window.findChild<KeptDictationsNotice *>());

        // Signed out, then in again: a new session, told again.
        QVERIFY(await(m_fixture->storage().setString(LocalStorageService::tokenKey, QString())));
        appRouter().go(QStringLiteral("/login"));
        auto *login = qobject_cast<LoginPage *>(app->root->currentPage());
        QVERIFY(login);
        QCoreApplication::processEvents();
        QVERIFY(!app->window.findChild<KeptDictationsNotice *>());
        QTest::keyClicks(qobject_cast<QLineEdit *>(login->userNameField()->editor()), QStringLiteral("dr.elamrani"));
        QTest::keyClicks(qobject_cast<QLineEdit *>(login->passwordField()->editor()),
                         QStringLiteral("Atlas-Docteur-2026"));
        QTest::mouseClick(login->connectButton(), Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
        QTRY_VERIFY((notice = app->window.findChild<KeptDictationsNotice *>()) && notice->isVisible());
        // The notice of the first session is gone, so exactly one is found and it is the new one.
        QCOMPARE(app->window.findChildren<KeptDictationsNotice *>().size(), 1);
        shown = notice;
        QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
        app.reset();
        appRouter().reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    }

    // A failed sending keeps the recording and says why; it can be sent again.
    void aKeptDictationWhoseSendingFailsStaysForAnotherTry()
    {
        const QString kept = testing::shelvedRecording(2, firstPatient().id, QDateTime::currentMSecsSinceEpoch());
        // Reads the list from disk just as it would be handed to the notice, and checks on the way
        // that the patient can be told from the stored recording.
        QList<KeptDictation> found = dictationShelf::keptBy(2);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().patientId, firstPatient().id);
        // Lives on the stack although it has a parent. It is destroyed at the end of this
        // function, before cleanup() resets the window, and leaves its parent's list of children
        // then, so it is not deleted twice.
        KeptDictationsNotice notice(found, m_window.get());
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        KeptDictationRow *row = notice.rows().first();
        server().fail("POST", transcribePath, standin::Failure{.status = 500, .times = 1});
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(row->statusLabel()->text().startsWith(QStringLiteral("Échec de la transcription")));
        QVERIFY(!row->isSettled());
        QVERIFY(QFile::exists(kept));
        // After a failure the row is open again: not settled, its file in place and its button
        // usable for the second try below.
        QVERIFY(row->sendButton()->isEnabled());
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(row->isSettled());
        QVERIFY(!QFile::exists(kept));
        QCOMPARE(notice.closeButton()->label(), QStringLiteral("Fermer"));
        // Its recording is gone: the text not copied yet is asked about once.
        {
            // In a scope of its own, so that this count has ended before the next one begins. The
            // answer is to stay, and the notice has to remain open.
            testing::QuestionCount questions(testing::QuestionCount::Answer::stay);
            QTest::mouseClick(notice.closeButton(), Qt::LeftButton);
            QTRY_COMPARE(questions.count(), 1);
            QTRY_VERIFY(questions.settled());
            QVERIFY(notice.isVisible());
        }
        // Once the text has been copied nothing would be lost, so closing asks no question and
        // this count stays at zero.
        testing::QuestionCount none(testing::QuestionCount::Answer::stay);
        QTest::mouseClick(row->copyButton(), Qt::LeftButton);
        QTest::mouseClick(notice.closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!notice.isVisible());
        QCOMPARE(none.count(), 0);
    }

    // Calls the data source directly, without button or recorder: once with a file that is no WAV,
    // once with a file that does not exist.
    void transcriptionRefusesAnythingButAWav()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Named .wav but without a WAV header, so it is the content and not the name that decides.
        file.write("ID3 ceci n'est pas un fichier WAV");
        file.close();
        DictationRemoteDataSource source;
        const ApiResult<QString> refused = await(source.transcribeAudio(path));
        QVERIFY(!refused.succeeded);
        QCOMPARE(refused.messages, QStringList{QStringLiteral("Fichier audio invalide")});
        // Uploads run with the longer connection time-out of the settings.
        QCOMPARE(source.client().options().connectTimeoutMs, ApiSettings::longConnectTimeoutMs());

        const ApiResult<QString> missing = await(source.transcribeAudio(dir.filePath(QStringLiteral("absente.wav"))));
        QVERIFY(!missing.succeeded);
        QVERIFY2(missing.messages.value(0).startsWith(QStringLiteral("Impossible de lire l'enregistrement")),
                 qPrintable(missing.messages.value(0)));
        // One request for two calls: a recording that cannot be read is reported without anything
        // being sent.
        QCOMPARE(server().requestsTo(transcribePath).size(), 1);
    }

    void everyEditorWithDictationGetsTheButton()
    {
        HtmlEditorParams on;
        on.label = QStringLiteral("Examen et conclusion");
        on.dictation = true;
        // Copied from the first, so the dictation flag is the only difference between the two
        // editors.
        HtmlEditorParams off = on;
        off.dictation = false;
        auto *with = new HtmlEditor(on, m_window.get());
        auto *without = new HtmlEditor(off, m_window.get());
        // Neither editor is ever shown, so the button has to be there as soon as the editor is
        // constructed.
        QVERIFY(with->findChild<DictationButton *>());
        QVERIFY(!without->findChild<DictationButton *>());
    }
};

// The class is declared in a source file and not in a header, so the generated meta-object code
// has to be included after it; without that include the Q_OBJECT class does not link.
QTEST_MAIN(TestDictation)
#include "tst_dictation.moc"
