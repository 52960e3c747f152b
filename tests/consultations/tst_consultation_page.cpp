// The consultation pages, typed and clicked for real inside the patient
// record, against the stand-in back-end.
#include "consultations/ConsultationState.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanDocumentsTab.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/careplan/DocumentEditors.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "frame/ui/controls/FieldBox.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/tracking/TrackingValueFormState.h"
#include "patients/tracking/TrackingValuesState.h"
#include "patients/tracking/TrackingValueField.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace standin;

namespace {

// Markup characters are part of the dictated text on purpose. Inserted as HTML it would turn bold
// and lose its tags, whereas inserted as text it keeps all its characters, which the dictation
// tests check in both the stored HTML and the plain text.
const QString dictated = QStringLiteral("<b>TA 13/8</b>");

using testing::toastText;

using testing::answerNextQuestion;

// A stand-in for subsystem 4's editors: it renames the document it was given
// and validates it when its button is clicked.
QWidget *renamingEditor(DocumentEditorContext context)
{
    // The editor has no parent here, so whoever asked for it has to place it. Tests find it and
    // its button through the object names set below.
    auto *editor = new QWidget;
    editor->setObjectName(QStringLiteral("fakeEditor"));
    // The title is exposed as a property so that a test can tell which document the editor was
    // opened on. CarePlanDocument is a variant, and the generic visitor works as long as all its
    // alternatives have a title.
    editor->setProperty("editedTitle", std::visit([](const auto &d) { return d.title; }, *context.document));
    auto *button = new QPushButton(QStringLiteral("Valider"), editor);
    button->setObjectName(QStringLiteral("fakeValidate"));
    // The context is captured by value because the click comes long after this function has
    // returned. The rename is made on a local copy, which reaches the consultation only through
    // onValidate, so closing without a click changes nothing.
    QObject::connect(button, &QPushButton::clicked, editor, [context] {
        CarePlanDocument document = *context.document;
        std::visit([](auto &d) { d.title += QStringLiteral(" (modifiée)"); }, document);
        context.onValidate(document);
    });
    return editor;
}

// The keys go through the row's own line edit, so the card reacts as it does to a person and can
// recompute derived rows such as the IMC. The row number follows the order of card->rows() and
// must exist, and the field's editor must be a QLineEdit.
void typeValue(TrackingDataCard *card, int row, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(card->fieldOf(card->rows().at(row))->editor());
    line->setFocus();
    QTest::keyClicks(line, text);
}
// Gives one string per row, for example "Poids=84 kg" for a field that can be typed in and
// "IMC=27,43 kg/m² (calculé)" for a read-only one. The unit comes from the label named
// trackingUnit in the row, while the name comes from the FieldBox inside the field. Both lookups
// are used directly, so each row must hold them.
QStringList shownTracking(TrackingDataCard *card)
{
    // As a person reads the rows: label, value, unit, and whether it can be typed in.
    QStringList rows;
    for (QWidget *row : card->rows()) {
        TrackingValueField *field = card->fieldOf(row);
        auto *line = qobject_cast<QLineEdit *>(field->editor());
        rows << field->findChild<FieldBox *>()->labelWidget()->text() + QLatin1Char('=') + line->text()
                    + QLatin1Char(' ') + row->findChild<QLabel *>(QStringLiteral("trackingUnit"))->text()
                    + (line->isReadOnly() ? QStringLiteral(" (calculé)") : QString());
    }
    return rows;
}

} // namespace

// Drives the real client against an in-process back-end. QTest runs init and cleanup around each
// test and each data row, so no row sees what another stored. The window is not built in init:
// openRecord makes it, and theBodyStacksBelow600 does without. Most tests compare three things:
// what the page shows, what RecordedRequest says was sent, and what ConsultationStore holds
// afterwards.
class TestConsultationPage : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the stored practice. It has to outlive the window, so it is declared
    // before app and released after it in cleanup.
    std::unique_ptr<StandinFixture> fixture;
    // Null until the first openRecord of a test.
    std::unique_ptr<testing::AppWindow> app;

    // The shared states are looked up at each call, not kept in members, so a helper never holds
    // on to one across two tests.
    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }
    ConsultationState &state() { return RootStates::get<ConsultationState>(); }
    ConsultationStore &store() { return fixture->server().practice().part<ConsultationStore>(); }
    // Reads the id from the store, so no test depends on a fixed number. The practice must have at
    // least one active patient.
    int firstPatient() { return fixture->server().practice().part<PatientStore>().active().first()->id; }
    QList<RecordedRequest> requestsTo(const QString &prefix) { return fixture->server().requestsTo(prefix); }

    // The size counts only for the first call of a test, since later calls reuse the window. A
    // test that needs a narrow window must therefore open the record itself before using
    // startInPlace or openSaved, which ask for the default 1280x800.
    PatientRecordPage *openRecord(QSize size = {1280, 800})
    {
        if (!app)
            app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(firstPatient()));
        // QTRY_VERIFY leaves its function with a bare return, which a function returning a pointer
        // cannot compile. The lambda takes that return. A time-out is thus recorded as a failure,
        // but the helper still goes on.
        [&] { QTRY_VERIFY(!record().isLoading()); }();
        return app->root->findChild<PatientRecordPage *>();
    }
    // Looks the panel up each time because it is replaced as consultations open and close. A
    // pointer from an earlier call may no longer be the current panel.
    QWidget *currentPanel() { return app->root->findChild<PatientRecordPage *>()->panelHost()->currentView(); }
    // Null while another panel is shown, so tests wait on it to learn that the history is back.
    PatientHistoryTab *historyTab() { return qobject_cast<PatientHistoryTab *>(currentPanel()); }
    // A new consultation started from the history tab, in place.
    InProgressConsultation *startInPlace()
    {
        openRecord();
        [&] { QTRY_VERIFY(historyTab()); }();
        // The same button resumes a consultation that is still in progress, so this starts a new
        // one only when none is. The cast gives null if the click led to some other panel, hence
        // the QVERIFY(page) in the callers.
        QTest::mouseClick(historyTab()->consultationButton(), Qt::LeftButton);
        return qobject_cast<InProgressConsultation *>(currentPanel());
    }
    // A saved consultation read back and opened in place, as the history does.
    InProgressConsultation *openSaved(int index = 0)
    {
        // The index counts through the whole store, not the first patient's consultations. The
        // record opened is still the first patient's.
        openRecord();
        // The consultation is read through the client's own request, so the page gets what the
        // answer was parsed into, not the store's object. The read must succeed, as its data is
        // used directly afterwards.
        const ApiResult<Consultation> read = await(fetchConsultationById(store().consultations[index].id));
        (void)record().openConsultation(consultationSeed(std::make_shared<Consultation>(*read.data)), currentPanel(), false);
        return qobject_cast<InProgressConsultation *>(currentPanel());
    }
    // Drags the sheet by its grip, down for a positive `by`.
    static void dragSheet(QWidget *sheet, int by)
    {
        // Without a grip, the press falls at the middle of the sheet's width, 8 px below its top.
        auto *grip = sheet->findChild<QWidget *>(QStringLiteral("sheetGrip"));
        const QPoint at = grip ? grip->geometry().center() : QPoint(sheet->width() / 2, 8);
        // The global point is taken once, before any event. The sheet changes height during the
        // drag, so mapping the local point again later could give another place on the screen.
        const QPoint global = sheet->mapToGlobal(at);
        // The events are sent to the sheet itself, not to the grip. Press, move and release share
        // one start point, and the last two are shifted by the same amount both locally and
        // globally. As Qt reports them, the move has no button of its own but the left one held,
        // and the release has none held any more.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(sheet, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, by)), QPointF(global + QPoint(0, by)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(sheet, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + QPoint(0, by)), QPointF(global + QPoint(0, by)),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(sheet, &release);
    }
    // The caret goes to the end first, so a second call continues the text instead of landing in
    // the middle of it. That lets a test add " et fievre" to a sentence already typed.
    static void type(HtmlEditor *editor, const QString &text)
    {
        editor->textEdit()->setFocus();
        editor->textEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->textEdit(), text);
    }
    // Fills the two texts that tell one consultation from another in the time-out tests. Writing
    // the same pair again stands for the same consultation, and another pair for a different one.
    static void write(InProgressConsultation *page, const QString &subject, const QString &examination)
    {
        ConsultationForm *form = page->consultationBody()->form();
        QTest::keyClicks(form->subjectField()->field()->editor(), subject);
        type(form->examinationEditor(), examination);
    }
    // Saves, and waits for the client to give up on an answer held back.
    QString saveTimingOut(InProgressConsultation *page)
    {
        // The answer must be held back before this is called. The button pointer stays valid
        // throughout, because a save that times out leaves the page open.
        LoadingButton *save = page->actions()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton);
        // The click starts the save at once, so a button that is idle here means nothing was
        // begun. Waiting for it to become idle would then succeed for the wrong reason.
        if (!save->isBusy())
            return QStringLiteral("the save is not under way");
        // Both failure texts are returned like a toast. The caller looks for an expected phrase in
        // the result and prints it when absent, so the message says which step went wrong.
        if (!QTest::qWaitFor([save] { return !save->isBusy(); }, testing::pastSilenceMs()))
            return QStringLiteral("the save never ended");
        return toastText();
    }
    // "Annuler", the typing dropped as the question offers.
    QString leave(InProgressConsultation *page)
    {
        // An empty string means the page closed; otherwise the text says what went wrong, and
        // callers print it. The condition passed along is how the helper can see that the
        // consultation is no longer in progress.
        return testing::cancelDroppingTyping(page->actions()->cancelButton(),
                                             [this] { return !record().hasConsultationInProgress; });
    }
    // The patient's stored consultation whose subject is `subject`.
    const StoredConsultation *storedWithSubject(const QString &subject)
    {
        // Gives the first match, or null when there is none, which the tests use to prove that a
        // consultation never arrived. The pointer is to the store's own record, so it is looked up
        // after the last save, not kept across one.
        for (const StoredConsultation *c : store().ofPatient(firstPatient()))
            if (QString::fromStdString(c->body.value("subject", std::string())) == subject)
                return c;
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // The server has to exist before anything signs in or navigates, and each test gets a
        // fresh one with its own recorded requests.
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
        // Editors are registered process-wide. Starting from none means that a test sees the plain
        // editor unless it registers another.
        documentEditors::clear();
        // Replaces dictation by a button that delivers the fixed text as soon as it is clicked, so
        // no recording is involved. The factory gives the button no object name; the tests find it
        // as dictationButton, a name set by the code that calls the factory.
        HtmlEditor::setDictationButtonFactory(
            [](QWidget *parent, std::function<void(const QString &)> onText) -> QWidget * {
                auto *button = new QPushButton(QStringLiteral("Dicter"), parent);
                // The callback is copied into the connection because it must still be there at
                // click time. With the button as context, the connection ends when the button is
                // destroyed.
                QObject::connect(button, &QPushButton::clicked, button, [onText] { onText(dictated); });
                return button;
            });
    }
    void cleanup()
    {
        // The order matters: the window goes first, while the states and the server its pages use
        // still exist, and the fixture only after it.
        app.reset();
        appRouter().reset();
        fixture.reset();
        // Both registrations outlive the fixture, so they are emptied by hand. A renamingEditor
        // left behind would, for instance, open in place of the plain editor that
        // anOpenEditorHidesCancelAndSave expects.
        documentEditors::clear();
        HtmlEditor::setDictationButtonFactory({});
    }

    void aTypedConsultationIsCreatedOnceAndClosesThePage()
    {
        InProgressConsultation *page = startInPlace();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("consultationPanel"));
        ConsultationForm *form = page->consultationBody()->form();
        // The subject is left empty on purpose, so the request must carry the default one, checked
        // further down.
        type(form->examinationEditor(), QStringLiteral("Toux seche depuis trois jours"));
        type(form->examEditor(), QStringLiteral("Auscultation normale"));
        LoadingButton *save = page->actions()->saveButton();
        QVERIFY(save->isVisible());
        QTest::mouseClick(save, Qt::LeftButton);
        // The second click comes while the first save is still under way. It must not send another
        // request, which the count of one below proves.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        QTRY_VERIFY(historyTab());
        const QList<RecordedRequest> sent = requestsTo(QStringLiteral("/api/v1/consultations/create"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        const Json body = sent.first().json();
        // Pins the number of top-level fields in the creation request. Adding a field to it, or
        // dropping one, has to be matched here.
        QCOMPARE(body.size(), size_t(17));
        // An empty subject is replaced by "Consultation du " and today's date, in the format the
        // client itself uses for dates.
        QCOMPARE(QString::fromStdString(body["subject"].get<std::string>()),
                 QStringLiteral("Consultation du ") + formatDate(QDate::currentDate()));
        QVERIFY(QString::fromStdString(body["examination"].get<std::string>()).contains(QStringLiteral("Toux seche")));
        QVERIFY(QString::fromStdString(body["exam"].get<std::string>()).contains(QStringLiteral("Auscultation")));
        QCOMPARE(body["patientId"].get<int>(), firstPatient());
        // The first patient starts with one stored consultation, so a single creation makes two.
        QCOMPARE(store().ofPatient(firstPatient()).size(), 2);
    }

    // The back-end stores the creation but its answer comes only after the
    // client gave up; the doctor presses again. Whatever the consultation
    // carries, one consultation and one of each document exist, and the
    // page closes on the one that arrived.
    void aTimedOutCreationPressedAgainMakesOnlyOne_data()
    {
        QTest::addColumn<QString>("kind");
        // Key of the list in the stored JSON that must end up with exactly one entry. It is empty
        // for the row without a document, which skips that check.
        QTest::addColumn<QString>("documentList");
        QTest::addColumn<bool>("typesMore");
        QTest::newRow("texts only") << QString() << QString() << false;
        QTest::newRow("medication") << QStringLiteral("medication") << QStringLiteral("medicalPrescriptions") << false;
        QTest::newRow("biology") << QStringLiteral("biology") << QStringLiteral("biologicalPrescriptions") << false;
        QTest::newRow("imaging") << QStringLiteral("imaging") << QStringLiteral("imagingPrescriptions") << false;
        QTest::newRow("paramedical") << QStringLiteral("paramedical") << QStringLiteral("paramedicalPrescriptions")
                                     << false;
        QTest::newRow("letter") << QStringLiteral("letter") << QStringLiteral("medicalLetters") << false;
        // What was typed after the first press reaches the consultation that arrived.
        QTest::newRow("letter, typed more before pressing again") << QStringLiteral("letter")
                                                                  << QStringLiteral("medicalLetters") << true;
    }
    void aTimedOutCreationPressedAgainMakesOnlyOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, documentList);
        QFETCH(bool, typesMore);
        // The held answer never comes on its own: only the client's time-out ends the first save.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        // With held set, the request is carried out but its answer waits until releaseHeld. With
        // times at 1, only the first creation is concerned, so a second one would be answered
        // normally and show up as a duplicate.
        Failure late;
        late.held = true;
        late.times = 1;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/create"), late);
        const int before = int(store().ofPatient(firstPatient()).size());

        InProgressConsultation *page = startInPlace();
        QVERIFY(page);
        // Keeps the consultation itself, since the page is gone by the time its id is compared
        // with the stored one.
        ConsultationPtr consultation = page->consultation();
        ConsultationForm *form = page->consultationBody()->form();
        QTest::keyClicks(form->subjectField()->field()->editor(), QStringLiteral("Angine"));
        type(form->examinationEditor(), QStringLiteral("Odynophagie depuis hier"));
        // Adds at most one document, straight into the state without an editor. The state writes
        // into the consultation that is open, so this has to come after startInPlace.
        if (kind == QLatin1String("medication"))
            state().addMedicationPrescription(MedicationPrescription::withDefaults());
        else if (kind == QLatin1String("biology"))
            state().addBiologicalPrescription(TextPrescription(QStringLiteral("NFS, CRP")));
        else if (kind == QLatin1String("imaging"))
            state().addImagingPrescription(TextPrescription(QStringLiteral("Radiographie du thorax")));
        else if (kind == QLatin1String("paramedical"))
            state().addParamedicalPrescription(TextPrescription(QStringLiteral("Kinésithérapie respiratoire")));
        else if (kind == QLatin1String("letter"))
            state().addMedicalLetter(MedicalLetter(QStringLiteral("Courrier au confrère ORL")));

        LoadingButton *save = page->actions()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(save->isBusy());
        // The wait runs past the shortened time-out, because only the client giving up can end
        // this save.
        QTRY_VERIFY_WITH_TIMEOUT(!save->isBusy(), testing::pastSilenceMs());
        // Read now, because the second save puts up a toast of its own and both texts are checked
        // at the end.
        const QString said = toastText();
        // The back-end did store it; the doctor, still on the page, presses again.
        QCOMPARE(fixture->server().heldCount(), 1);
        // The consultation is already stored although the client was told nothing. This is the
        // situation where simply sending it again would make two.
        QCOMPARE(int(store().ofPatient(firstPatient()).size()), before + 1);
        QVERIFY(record().hasConsultationInProgress);
        if (typesMore)
            type(form->examinationEditor(), QStringLiteral(" et fievre"));
        // This press has to find the consultation that arrived and take it over. The assertions
        // below follow from that: still one creation request, and no new consultation in the
        // store.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);

        const QList<StoredConsultation *> stored = store().ofPatient(firstPatient());
        QCOMPARE(int(stored.size()), before + 1);
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/create")).size(), 1);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        // Inviting the doctor to try again would suggest that nothing was stored, so the message
        // must not say it.
        QVERIFY(!said.contains(QStringLiteral("Veuillez réessayer")));
        const StoredConsultation *created = nullptr;
        for (const StoredConsultation *c : stored)
            if (QString::fromStdString(c->body.value("subject", std::string())) == QLatin1String("Angine"))
                created = c;
        QVERIFY(created);
        // Taking over also gives the page's consultation the stored id, so from then on it is a
        // saved one and changes go out as updates.
        QCOMPARE(consultation->id, created->id);
        // A list of size one shows that the document was not added again, and an id above zero
        // that it is the one the back-end stored.
        if (!documentList.isEmpty()) {
            QCOMPARE(created->body[documentList.toStdString()].size(), size_t(1));
            const auto &documents = created->body[documentList.toStdString()];
            QVERIFY(documents[0]["id"].get<int>() > 0);
        }
        const QString examination = QString::fromStdString(created->body.value("examination", std::string()));
        QCOMPARE(examination.contains(QStringLiteral("et fievre")), typesMore);
        // An update is sent only when the page holds more than what arrived. Untouched since the
        // first press, the consultation needs none; with " et fievre" added, exactly one carries
        // it.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/update")).size(), typesMore ? 1 : 0);
        QVERIFY(toastText().contains(QStringLiteral("reprise")));
        // Lets go of the answer still held, so that no request is left waiting when cleanup takes
        // the server down.
        fixture->server().releaseHeld();
    }

    // Saved while the back-end answers past the time-out, then saved again,
    // on the same page or written again once the page was left: the patient
    // has the consultation once.
    void aTimedOutConsultationSavedAgainIsStoredOnce_data()
    {
        // The shared rows combine two yes-or-no columns: whether the request reached the store,
        // and whether the page was left before saving again.
        testing::addArrivalAndReopenRows(QStringLiteral("consultation left and written again"));
    }
    void aTimedOutConsultationSavedAgainIsStoredOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const int before = int(store().ofPatient(firstPatient()).size());
        InProgressConsultation *page = startInPlace();
        QVERIFY(page);
        write(page, QStringLiteral("Angine"), QStringLiteral("Odynophagie depuis hier"));
        // Has to be set before the save, as it applies to the next matching request. Depending on
        // the row, that request is stored without an answer in time, or not stored at all.
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/consultations/create"), arrived);
        const QString said = saveTimingOut(page);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        QCOMPARE(int(store().ofPatient(firstPatient()).size()), before + (arrived ? 1 : 0));
        if (reopened) {
            // After leaving, no page remembers the first attempt. The rewritten consultation has
            // to be recognised from its content, which is why exactly the same texts are typed.
            const QString left = leave(page);
            QVERIFY2(left.isEmpty(), qPrintable(left));
            page = startInPlace();
            QVERIFY(page);
            write(page, QStringLiteral("Angine"), QStringLiteral("Odynophagie depuis hier"));
        }
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        // The total is the same in all the rows: one more than before, whichever of the two
        // attempts put it there.
        QCOMPARE(int(store().ofPatient(firstPatient()).size()), before + 1);
        // When the first request arrived, the second press adopts it and creates nothing, so one
        // request is recorded. When it did not, the consultation has to be sent again, which makes
        // two.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/create")).size(), arrived ? 1 : 2);
        QVERIFY(storedWithSubject(QStringLiteral("Angine")));
        // The toast speaks of a consultation taken over only when there was one to take over.
        QCOMPARE(toastText().contains(QStringLiteral("reprise")), arrived);
        fixture->server().releaseHeld();
    }

    // Consultation A saved while the back-end answers past the time-out and
    // left; B, another one, written later for the patient. B is sent as its
    // own and never takes A's place: A stays as it was sent, when it arrived.
    void anotherConsultationAfterATimedOutOneKeepsTheFirst_data()
    {
        // Only the arrival varies here. The first page is left in both rows, since a second
        // consultation can be started only after that.
        testing::addArrivalRows();
    }
    void anotherConsultationAfterATimedOutOneKeepsTheFirst()
    {
        QFETCH(bool, arrived);
        const int before = int(store().ofPatient(firstPatient()).size());
        InProgressConsultation *page = startInPlace();
        QVERIFY(page);
        write(page, QStringLiteral("Angine"), QStringLiteral("Odynophagie depuis hier"));
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/consultations/create"), arrived);
        const QString said = saveTimingOut(page);
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        const QString left = leave(page);
        QVERIFY2(left.isEmpty(), qPrintable(left));

        page = startInPlace();
        QVERIFY(page);
        // The patient is the same but both texts differ, so the consultation waiting from the
        // first save must not be matched with this one.
        write(page, QStringLiteral("Lombalgie"), QStringLiteral("Douleur lombaire basse"));
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);

        // B is stored in both rows. A adds one more if it arrived, so the total grows by two or by
        // one.
        QCOMPARE(int(store().ofPatient(firstPatient()).size()), before + (arrived ? 2 : 1));
        const StoredConsultation *first = storedWithSubject(QStringLiteral("Angine"));
        QCOMPARE(first != nullptr, arrived);
        // Finding A is not enough, since B's text could have been written over it. Its examination
        // must still hold its own words and none of B's.
        if (first) {
            const QString examination = QString::fromStdString(first->body.value("examination", std::string()));
            QVERIFY2(examination.contains(QStringLiteral("Odynophagie")), qPrintable(examination));
            QVERIFY2(!examination.contains(QStringLiteral("lombaire")), qPrintable(examination));
        }
        const StoredConsultation *second = storedWithSubject(QStringLiteral("Lombalgie"));
        QVERIFY(second);
        QVERIFY(QString::fromStdString(second->body.value("examination", std::string())).contains(QStringLiteral("lombaire")));
        // Two creations even when A arrived, where saving the same consultation again would have
        // made only one. With no update either, nothing could have changed A afterwards.
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/create")).size(), 2);
        QVERIFY(requestsTo(QStringLiteral("/api/v1/consultations/update")).isEmpty());
        QVERIFY2(!toastText().contains(QStringLiteral("reprise")), qPrintable(toastText()));
        // The history lists each as the consultation it is.
        QTRY_VERIFY(historyTab() && historyTab()->isVisible());
        auto *list = historyTab()->findChild<ConsultationHistoryList *>();
        QVERIFY(list);
        // B must be in the list in both rows, and A only when it arrived. A list showing A under
        // B's id, or just one of the two, would fail.
        QList<int> expected{second->id};
        if (first)
            expected << first->id;
        QTRY_VERIFY(list->view() == ConsultationHistoryList::View::list);
        for (int id : expected)
            QTRY_VERIFY2(list->consultationRow(id), qPrintable(QString::number(id)));
        fixture->server().releaseHeld();
    }

    // A saved consultation reopened and given a document: the update that
    // carries it is answered after the client gave up. Pressed again, on the
    // same page or once the consultation was closed and opened again (where
    // the letter that arrived shows, and one that did not is added again),
    // the document exists once.
    void aTimedOutUpdateAddingADocumentAddsItOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("consultation closed and opened again"));
    }
    void aTimedOutUpdateAddingADocumentAddsItOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        // The id is kept, not a reference, so that each count looks the consultation up again in
        // the store as it then is.
        const int consultationId = store().consultations[1].id;
        // Counts the letters as the back-end holds them, not as the page shows them. A
        // consultation without that key counts as zero, and one that disappears gives -1, which
        // fails the comparisons that follow.
        auto lettersOf = [this, consultationId] {
            for (const StoredConsultation &c : store().consultations)
                if (c.id == consultationId)
                    return int(c.body.value("medicalLetters", OrderedJson::array()).size());
            return -1;
        };
        const int lettersBefore = lettersOf();
        InProgressConsultation *page = openSaved(1);
        QVERIFY(page);
        const QString letter = QStringLiteral("Courrier au confrère ORL");
        state().addMedicalLetter(MedicalLetter(letter));
        testing::answerNextTooLate(fixture->server(), "PUT", QStringLiteral("/api/v1/consultations/update"), arrived);
        // A save that succeeds closes the page and destroys this button with it. The QPointer then
        // turns null, which the second wait accepts as an end.
        QPointer<LoadingButton> save = page->actions()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(save->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!save->isBusy(), testing::pastSilenceMs());
        const QString said = toastText();
        QCOMPARE(lettersOf(), lettersBefore + (arrived ? 1 : 0));
        if (reopened) {
            const QString left = leave(page);
            QVERIFY2(left.isEmpty(), qPrintable(left));
            page = openSaved(1);
            QVERIFY(page);
            // Counts by title how often the reopened page shows the letter: once if the update
            // arrived, not at all otherwise. Only in the second case is it added again below, as a
            // doctor seeing the page would do.
            int shown = 0;
            for (const auto &held : page->consultation()->medicalLetters)
                shown += held->title == letter;
            QCOMPARE(shown, arrived ? 1 : 0);
            if (!arrived)
                state().addMedicalLetter(MedicalLetter(letter));
            // The first page's button went with that page, so the new page's button takes its
            // place.
            save = page->actions()->saveButton();
        }
        QTest::mouseClick(save, Qt::LeftButton);
        // Accepts either end: the page closed and the button is gone, or the button is idle again.
        // The store's count then decides whether the save did its work.
        QTRY_VERIFY_WITH_TIMEOUT(!save || !save->isBusy(), testing::pastSilenceMs());
        QCOMPARE(lettersOf(), lettersBefore + 1);
        // Arrived, it is adopted: nothing more is sent, not the letter again.
        if (!reopened || !arrived)
            QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/update")).size(), arrived ? 1 : 2);
        // Checks the toast of the first press, kept since then. The doctor must read that the
        // changes may already be stored, not that saving failed.
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de l'enregistrement")), qPrintable(said));
        fixture->server().releaseHeld();
    }

    void aRefusedSaveKeepsEverything()
    {
        // A refusal that the back-end answers properly, unlike the time-outs above. Its two
        // messages must both reach the toast, joined by a line break.
        OrderedJson refusal;
        refusal["succeeded"] = false;
        refusal["messages"] = OrderedJson::array({"Le motif est trop long", "Veuillez vérifier la date"});
        Failure failure;
        failure.body = refusal;
        fixture->server().fail("POST", QStringLiteral("/api/v1/consultations/create"), failure);
        InProgressConsultation *page = startInPlace();
        ConsultationForm *form = page->consultationBody()->form();
        QTest::keyClicks(form->subjectField()->field()->editor(), QStringLiteral("Lombalgie aigue"));
        type(form->examinationEditor(), QStringLiteral("Douleur lombaire basse"));
        // Adds a document as well, so the test shows that a refusal keeps the care plan along with
        // the typed texts.
        state().addImagingPrescription(TextPrescription(QStringLiteral("Radiographie du rachis lombaire")));
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de l'enregistrement de la consultation")));
        QVERIFY(toastText().contains(QStringLiteral("Le motif est trop long\nVeuillez vérifier la date")));
        // The button must come back to life, or the doctor could not correct the entry and save
        // again.
        QTRY_VERIFY(!page->actions()->saveButton()->isBusy());
        QCOMPARE(currentPanel(), page);
        QVERIFY(record().hasConsultationInProgress);
        QCOMPARE(form->subjectField()->field()->text(), QStringLiteral("Lombalgie aigue"));
        QVERIFY(form->examinationEditor()->textEdit()->toPlainText().contains(QStringLiteral("Douleur lombaire")));
        // Checks the consultation and then the tiles, since one could lose the document while the
        // other still has it.
        QCOMPARE(page->consultation()->imagingPrescriptions.size(), 1);
        QCOMPARE(page->consultationBody()->carePlan()->tiles().size(), 1);
    }

    void theSaveLabelFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("label");
        // The two widths lie on either side of the limit: 749 is the last with the short label and
        // 750 the first with the long one.
        QTest::newRow("749") << 749 << "Valider";
        QTest::newRow("750") << 750 << "Valider la consultation";
    }
    void theSaveLabelFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(QString, label);
        InProgressConsultation *page = startInPlace();
        // The page is built in a window 1280 wide and resized afterwards, so the label has to
        // follow a change of width and not only the width at creation.
        app->window.resize(width, 800);
        QTRY_COMPARE(page->window()->width(), width);
        QTRY_COMPARE(page->actions()->saveButton()->label(), label);
    }

    void theBodyStacksBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        // 599 is the last width that stacks, and 600 the first that sets the two parts side by
        // side.
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }
    void theBodyStacksBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        // The body is tested without a page or window layout around it, so its width can be set to
        // the exact pixel. The host is wider than all the widths used and plays no part in the
        // decision.
        auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
        QWidget host;
        host.resize(1000, 900);
        auto *body = new ConsultationBody(consultation, &host);
        body->resize(900, 800);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A child's resize is delivered at once: the body's own width decides.
        body->resize(width, 800);
        // Read without waiting, since the choice is made inside the resize itself. The positions
        // below are waited for, because the layout may move the children later.
        QCOMPARE(body->isStacked(), stacked);
        QWidget *side = body->findChild<QWidget *>(QStringLiteral("consultationSide"));
        // Stacked, the side part starts lower than the form. Side by side it does not, and the
        // comparison gives false as the 600 row expects.
        QTRY_COMPARE(side->geometry().top() > body->form()->geometry().top(), stacked);
    }

    void anOpenEditorHidesCancelAndSave()
    {
        InProgressConsultation *page = startInPlace();
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        // This test registers no editor for biology, so the button opens the plain one.
        QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo biologique")), Qt::LeftButton);
        QTRY_VERIFY(page->consultationBody()->editor());
        QWidget *editor = page->consultationBody()->editor();
        QCOMPARE(editor->objectName(), QStringLiteral("plainDocumentEditor"));
        // While an editor is open, both buttons are hidden, so the consultation cannot be saved or
        // cancelled with a document half written.
        QVERIFY(!page->actions()->saveButton()->isVisible());
        QVERIFY(!page->actions()->cancelButton()->isVisible());
        auto *close = editor->findChild<QAbstractButton *>(QStringLiteral("closeEditorButton"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!page->consultationBody()->editor());
        QVERIFY(page->actions()->saveButton()->isVisible());
        QVERIFY(page->actions()->cancelButton()->isVisible());
        // Closing a new document's editor adds nothing.
        QVERIFY(page->consultation()->hasNoDocuments());
        QVERIFY(plan->emptyText()->isVisible());
    }

    // The care plan's menu, as its list reads.
    void theCarePlanMenuReadsInFrench()
    {
        InProgressConsultation *page = startInPlace();
        QMenu *menu = page->consultationBody()->carePlan()->menuButton()->menu();
        QVERIFY(menu);
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        // The comparison is on the whole list, so order counts as well as wording, and a new entry
        // in the menu has to be added here.
        QCOMPARE(entries, (QStringList{"Importer un document", "Soin dentaire"}));
    }

    void aNewBiologyPrescriptionIsTitledWithToday()
    {
        // Registered before the page is opened, so that the button brings up the renaming editor
        // instead of the plain one.
        documentEditors::registerEditor(CarePlanKind::biology, &renamingEditor);
        InProgressConsultation *page = startInPlace();
        QTest::mouseClick(page->consultationBody()->carePlan()->newDocumentButton(QStringLiteral("Ordo biologique")),
                          Qt::LeftButton);
        QTRY_VERIFY(page->consultationBody()->editor());
        QWidget *editor = page->consultationBody()->editor();
        // The title is read from what the editor was handed, so it was set before the editor
        // opened and does not depend on validation.
        QCOMPARE(editor->property("editedTitle").toString(),
                 QStringLiteral("Ordonnance biologique du ") + formatDate(QDate::currentDate()));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("fakeValidate")), Qt::LeftButton);
        QTRY_VERIFY(!page->consultationBody()->editor());
        // The new document joins the consultation only at validation, once, and gets a single
        // tile.
        QCOMPARE(page->consultation()->biologicalPrescriptions.size(), 1);
        QCOMPARE(page->consultationBody()->carePlan()->tiles().size(), 1);
    }

    // A consultation reopened from the history with its documents holds one
    // more once a document is added from the care plan: closing it asks once.
    // Reopened and left as it was, it closes without a question.
    void aDocumentAddedToAReopenedConsultationIsAskedAbout_data()
    {
        QTest::addColumn<bool>("added");
        QTest::newRow("a document added") << true;
        QTest::newRow("nothing changed") << false;
    }
    void aDocumentAddedToAReopenedConsultationIsAskedAbout()
    {
        QFETCH(bool, added);
        documentEditors::registerEditor(CarePlanKind::biology, &renamingEditor);
        InProgressConsultation *page = openSaved();
        QVERIFY(page);
        // The consultation must already hold documents. The case tested is one more among existing
        // ones, which a check for "any document at all" would not tell from a page left unchanged.
        QVERIFY(!page->consultation()->hasNoDocuments());
        const qsizetype before = page->consultation()->biologicalPrescriptions.size();
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        QTRY_VERIFY(!plan->tiles().isEmpty());
        if (added) {
            QTest::mouseClick(plan->newDocumentButton(QStringLiteral("Ordo biologique")), Qt::LeftButton);
            QTRY_VERIFY(page->consultationBody()->editor());
            // Validating puts the document into the open consultation only. Nothing is sent yet,
            // so closing now would lose it.
            QTest::mouseClick(page->consultationBody()->editor()->findChild<QPushButton *>(QStringLiteral("fakeValidate")),
                              Qt::LeftButton);
            QTRY_VERIFY(!page->consultationBody()->editor());
            QCOMPARE(page->consultation()->biologicalPrescriptions.size(), before + 1);
        }
        // Has to be in place before the click, so that it can answer the question if one comes. It
        // also works as a plain counter in the row where none should.
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        QCOMPARE(questions.count(), added ? 1 : 0);
        // Reading is allowed, as the history reloads its list. Any other method would mean that
        // leaving had saved or deleted something.
        for (const RecordedRequest &r : requestsTo(QStringLiteral("/api/v1/consultations/")))
            QVERIFY2(r.method == "GET", r.rawPath.constData());
    }

    // A measurement added with the tracking card's "+" is the consultation's
    // draft like its observations: every way out asks about it, "Rester"
    // keeps it, and leaving drops it once answered.
    void anAddedMeasurementIsAskedAbout_data()
    {
        QTest::addColumn<QString>("consultation");
        QTest::addColumn<QString>("way");
        // Two kinds of consultation times three ways out make six rows, named for example
        // "reopened, Annuler".
        for (const char *consultation : {"new", "reopened"})
            for (const char *way : {"cross", "Annuler", "another patient"})
                QTest::addRow("%s, %s", consultation, way) << QString::fromLatin1(consultation)
                                                           << QString::fromLatin1(way);
    }
    void anAddedMeasurementIsAskedAbout()
    {
        QFETCH(QString, consultation);
        QFETCH(QString, way);
        InProgressConsultation *page = consultation == QStringLiteral("new") ? startInPlace() : openSaved();
        QVERIFY(page);
        // Turns null if the page is destroyed, which shows whether "Rester" kept this very page
        // rather than building it again.
        QPointer<InProgressConsultation> shown(page);
        auto *card = page->findChild<TrackingDataCard *>();
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        TrackingValueDialog *dialog = nullptr;
        // The dialog is fetched inside the condition, so each try looks again until one exists and
        // is visible. The pointer is then used for the rest of the entry.
        QTRY_VERIFY((dialog = TrackingValueDialog::current()) && dialog->isVisible());
        auto *description = qobject_cast<QLineEdit *>(dialog->descriptionField()->editor());
        QVERIFY(description);
        description->setFocus();
        // Typing alone does not choose a measure. A suggestion has to be picked, and the form
        // state then holds a definition with an id above zero, which the test waits for before
        // entering a value.
        QTest::keyClicks(description, QStringLiteral("Temp"));
        QTRY_VERIFY(dialog->descriptionField()->suggestions()
                    && !dialog->descriptionField()->suggestions()->rows().isEmpty());
        QTest::mouseClick(dialog->descriptionField()->suggestions()->rows().first(), Qt::LeftButton);
        QTRY_VERIFY(RootStates::get<TrackingValueFormState>().definition->id > 0);
        auto *value = qobject_cast<QLineEdit *>(dialog->valueField()->editor());
        QVERIFY(value);
        value->setFocus();
        QTest::keyClicks(value, QStringLiteral("38"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!TrackingValueDialog::current());
        // Looks in the shared tracking state, not on the card, so it answers for the patient whose
        // record is open, even once the page is gone.
        auto weighed = [] {
            for (const TrackingDataValue &v : RootStates::get<TrackingValuesState>().values)
                if (v.trackingData && v.trackingData->description == QStringLiteral("Température") && v.value == "38")
                    return true;
            return false;
        };
        QTRY_VERIFY(weighed());
        // The second active patient, so the practice must have at least two.
        const int other = fixture->server().practice().part<PatientStore>().active().at(1)->id;
        // One function for the three ways out, called twice: first answered with "Rester", then
        // with leaving. Going to another patient uses the router alone, without touching a button
        // of the page.
        auto leave = [&] {
            if (way == QStringLiteral("cross"))
                QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
            else if (way == QStringLiteral("Annuler"))
                QTest::mouseClick(page->actions()->cancelButton(), Qt::LeftButton);
            else
                appRouter().go(QStringLiteral("/patient/%1/details").arg(other));
        };
        {
            // The counter lives in its own block, so it is gone before the second one is set up.
            // Two at once could both answer the same question.
            testing::QuestionCount questions(testing::QuestionCount::Answer::stay);
            leave();
            QTRY_COMPARE(questions.count(), 1);
            QTRY_VERIFY(questions.settled());
            QCOMPARE(questions.names(), QStringList{QStringLiteral("unsavedTypingQuestion")});
        }
        QVERIFY(shown);
        // Staying must leave all as it was: the same page, the consultation in progress, the
        // measurement, and the patient, even when the way out was a route to someone else.
        QCOMPARE(currentPanel(), page);
        QVERIFY(record().hasConsultationInProgress);
        QVERIFY(weighed());
        QCOMPARE(record().patientId, std::optional<int>(firstPatient()));
        testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
        leave();
        // The end is seen differently in each case: by the record changing patient, or by the
        // consultation no longer being in progress.
        if (way == QStringLiteral("another patient"))
            QTRY_COMPARE(record().patientId, std::optional<int>(other));
        else
            QTRY_VERIFY(!record().hasConsultationInProgress);
        QTRY_VERIFY(questions.settled());
        // Counted after things have settled, so that a second question from another part of the
        // page would be caught.
        QCOMPARE(questions.count(), 1);
        // The other patient's record starts with no measurement of this one.
        if (way == QStringLiteral("another patient"))
            QVERIFY(!weighed());
        // The measurement is dropped with the consultation and never saved, so neither kind of
        // save may have been sent.
        QVERIFY(requestsTo(QStringLiteral("/api/v1/consultations/create")).isEmpty());
        QVERIFY(requestsTo(QStringLiteral("/api/v1/consultations/update")).isEmpty());
    }

    void cancellingTheCloseQuestionChangesNothing()
    {
        InProgressConsultation *page = startInPlace();
        type(page->consultationBody()->form()->examinationEditor(), QStringLiteral("Cephalees"));
        const QString before = page->consultation()->examination;
        // The answer is prepared before the click, because the question is modal and the test
        // cannot step in while it is open.
        answerNextQuestion(false);
        QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
        // Lets pending events run once. Without it, the next check could pass simply because the
        // question had not opened yet.
        QTest::qWait(0);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(currentPanel(), page);
        QVERIFY(record().hasConsultationInProgress);
        QCOMPARE(page->consultation()->examination, before);
        // Confirmed, the page closes and the history comes back.
        answerNextQuestion(true);
        QTest::mouseClick(static_cast<QToolButton *>(page->closeButton()), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        // Nothing was saved; the history coming back only reads its list.
        for (const RecordedRequest &r : requestsTo(QStringLiteral("/api/v1/consultations/")))
            QVERIFY2(r.method == "GET" && r.rawPath.startsWith("/api/v1/consultations/patient/"), r.rawPath.constData());
    }

    void aDictationLandsAsLiteralTextAfterTheField()
    {
        InProgressConsultation *page = startInPlace();
        HtmlEditor *editor = page->consultationBody()->form()->examinationEditor();
        type(editor, QStringLiteral("Tension"));
        auto *dictate = editor->findChild<QPushButton *>(QStringLiteral("dictationButton"));
        QVERIFY(dictate);
        QTest::mouseClick(dictate, Qt::LeftButton);
        // Taken from the consultation, not from the widget, so it shows what would be saved.
        const QString html = page->consultation()->examination;
        // In the stored HTML the tags must appear escaped, after the typed word. If the escaped
        // text is absent, indexOf gives -1 and the comparison fails.
        QVERIFY(html.indexOf(QStringLiteral("Tension")) < html.indexOf(QStringLiteral("&lt;b&gt;TA 13/8&lt;/b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<b>TA")));
        // In the widget the same text reads with its angle brackets, exactly as dictated. What was
        // typed stays in front of it, as the next check confirms.
        QTRY_VERIFY(editor->textEdit()->toPlainText().endsWith(dictated));
        QVERIFY(editor->textEdit()->toPlainText().startsWith(QStringLiteral("Tension")));
    }

    void theCompactPageHasThreeTabsAndKeepsTypedTextThroughADictation()
    {
        // At 599 wide the record shows the compact page as a bottom sheet, reached by the floating
        // button instead of the button in the history tab.
        openRecord({599, 800});
        QTRY_VERIFY(historyTab() && historyTab()->floatingButton()->isVisible());
        QTest::mouseClick(historyTab()->floatingButton(), Qt::LeftButton);
        PageFrame *frame = app->root->findChild<PatientRecordPage *>()->pageFrame();
        QTRY_VERIFY(qobject_cast<ConsultationPageCompact *>(frame->bottomSheet()));
        auto *page = qobject_cast<ConsultationPageCompact *>(frame->bottomSheet());
        QCOMPARE(page->tabs()->count(), 3);
        QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Observations"));
        QCOMPARE(page->tabs()->tabText(1), QStringLiteral("Plans de soins"));
        QCOMPARE(page->tabs()->tabText(2), QStringLiteral("Suivi"));
        ConsultationObservationsView *view = page->observations();
        QTRY_VERIFY(view->examinationBox()->isVisible());
        QTest::mouseClick(view->examinationBox(), Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(page->findChild<ObservationSheet *>());
        auto *sheet = page->findChild<ObservationSheet *>();
        type(sheet->editor(), QStringLiteral("Fievre a 39"));
        QTest::mouseClick(sheet->editor()->findChild<QPushButton *>(QStringLiteral("dictationButton")), Qt::LeftButton);
        QTRY_VERIFY(sheet->editor()->textEdit()->toPlainText().endsWith(dictated));
        QVERIFY(sheet->editor()->textEdit()->toPlainText().startsWith(QStringLiteral("Fievre a 39")));
        // The consultation follows the typing while the sheet is still open, so closing the sheet
        // is not what saves the text into it.
        QVERIFY(page->consultation()->examination.contains(QStringLiteral("Fievre a 39")));

        // The sheet opens at 90 % of the window (within the page it covers),
        // its editor at most 70 % of the window, and its grip drags it
        // between 50 % and 95 %.
        const int windowHeight = sheet->window()->height();
        // In a window 800 high this is 720, or the height of the page below if that is less.
        QCOMPARE(sheet->height(), qMin(int(windowHeight * 0.9), sheet->parentWidget()->height()));
        QCOMPARE(sheet->editor()->maximumHeight(), int(windowHeight * 0.7));
        QVERIFY(sheet->editor()->height() <= int(windowHeight * 0.7));
        auto *grip = sheet->findChild<QWidget *>(QStringLiteral("sheetGrip"));
        QVERIFY(grip);
        // Taken once for all the drags. The point is local to the sheet, and only its global
        // position is worked out again at each drag.
        const QPoint at = grip->geometry().center();
        auto drag = [&](int by) {
            const QPoint global = sheet->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(sheet, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, by)), QPointF(global + QPoint(0, by)),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(sheet, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + QPoint(0, by)),
                                QPointF(global + QPoint(0, by)), Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(sheet, &release);
        };
        // Dragging by the whole window height goes far past the limit, so the share must stop
        // exactly at the minimum.
        drag(windowHeight); // far down
        QCOMPARE(sheet->share(), ObservationSheet::minimumShare);
        QCOMPARE(sheet->height(), int(windowHeight * 0.5));
        // Starts from the minimum. In a window 800 high, the sheet goes from 400 up by 160 to 560,
        // a share of 0.7. The tolerance leaves room for rounding to whole pixels.
        drag(-windowHeight / 5);
        QVERIFY(qAbs(sheet->share() - 0.7) < 0.01);
        drag(-windowHeight); // far up
        QCOMPARE(sheet->share(), ObservationSheet::maximumShare);
        // Resizing must not rebuild the editor or lose its text.
        QVERIFY(sheet->editor()->textEdit()->toPlainText().startsWith(QStringLiteral("Fievre a 39")));

        QTest::mouseClick(static_cast<QToolButton *>(sheet->closeButton()), Qt::LeftButton);
        QTRY_VERIFY(!page->findChild<ObservationSheet *>());
        QTRY_VERIFY(view->examinationPreview()->toPlainText().contains(QStringLiteral("Fievre a 39")));

        // Saving from the compact page closes it and reloads the record.
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!frame->bottomSheet());
        // Exactly one reload: none would leave the record out of date, and a second would mean
        // that closing and saving each asked for one.
        QTRY_COMPARE(record().reloadCounter, 1);
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/consultations/create")).size(), 1);
    }

    // Typed into in a narrow window, the editing sheet's editor gives its
    // height to the text: the toolbar stays one slim row above a writing
    // area that takes most of the editor, at every height the sheet is
    // dragged to, and nothing in the sheet is squeezed.
    void theCompactSheetLeavesMostOfItsEditorToTheText_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("share");
        // The shares are the opening one and the two ends of the drag, 0.5 and 0.95. The lower
        // window at 0.5 leaves the editor the least height of all the rows.
        QTest::newRow("560x800, as opened") << QSize(560, 800) << 0.9;
        QTest::newRow("560x800, dragged down") << QSize(560, 800) << 0.5;
        QTest::newRow("560x800, dragged up") << QSize(560, 800) << 0.95;
        QTest::newRow("560x620, dragged down") << QSize(560, 620) << 0.5;
        QTest::newRow("400x900, as opened") << QSize(400, 900) << 0.9;
    }
    void theCompactSheetLeavesMostOfItsEditorToTheText()
    {
        QFETCH(QSize, window);
        QFETCH(double, share);
        openRecord(window);
        QTRY_VERIFY(historyTab() && historyTab()->floatingButton()->isVisible());
        QTest::mouseClick(historyTab()->floatingButton(), Qt::LeftButton);
        PageFrame *frame = app->root->findChild<PatientRecordPage *>()->pageFrame();
        QTRY_VERIFY(qobject_cast<ConsultationPageCompact *>(frame->bottomSheet()));
        auto *page = qobject_cast<ConsultationPageCompact *>(frame->bottomSheet());
        ConsultationObservationsView *view = page->observations();
        QTRY_VERIFY(view->examinationBox()->isVisible());
        QTest::mouseClick(view->examinationBox(), Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(page->findChild<ObservationSheet *>());
        auto *sheet = page->findChild<ObservationSheet *>();
        QTextEdit *text = sheet->editor()->textEdit();
        text->setFocus();
        // Three paragraphs, each ended by Return, so that the measured area holds real text over
        // several lines.
        for (const QString &paragraph : {QStringLiteral("Fatigue depuis deux semaines, sommeil conserve."),
                                         QStringLiteral("Pas de fievre, appetit diminue."),
                                         QStringLiteral("Glycemies capillaires entre 1,40 et 1,80 le matin.")}) {
            QTest::keyClicks(text, paragraph);
            QTest::keyClick(text, Qt::Key_Return);
        }
        const int windowHeight = sheet->window()->height();
        // Turns the wanted share into a distance, positive for down. In a window 800 high, a share
        // of 0.5 gives 800 x (0.9 - 0.5) = 320 down, 0.95 gives about 40 up, and 0.9 leaves the
        // sheet where it opened.
        dragSheet(sheet, int(windowHeight * (ObservationSheet::openingShare - share)));
        QTRY_VERIFY(qAbs(sheet->share() - share) < 0.01);
        QApplication::processEvents();
        // The faults are computed again at each try, as the layout may need a moment after the
        // drag. Those of the last look are printed on failure.
        QTRY_VERIFY2(layoutcheck::faults(sheet).isEmpty(), qPrintable(layoutcheck::faults(sheet).join('\n')));
        auto *toolbar = sheet->editor()->findChild<QWidget *>(QStringLiteral("editorToolbar"));
        QVERIFY(toolbar && toolbar->isVisible());
        // Text at least twice as high as the toolbar has two thirds or more of the height they
        // share.
        QVERIFY2(text->height() >= 2 * toolbar->height(),
                 qPrintable(QStringLiteral("%1 px of text under a %2 px toolbar").arg(text->height()).arg(toolbar->height())));
        // The text area is mapped into the sheet's coordinates, because being high enough is not
        // enough: it must also lie wholly inside the sheet and not run past its lower edge.
        const QRect writing(text->mapTo(sheet, QPoint(0, 0)), text->size());
        QVERIFY(sheet->rect().contains(writing));
        QVERIFY(text->toPlainText().contains(QStringLiteral("Glycemies capillaires")));
    }

    void removingOneDocumentWhileAnotherIsEditedChangesOnlyTheEdited()
    {
        documentEditors::registerEditor(CarePlanKind::imaging, &renamingEditor);
        InProgressConsultation *page = startInPlace();
        for (const char *title : {"Radio A", "Radio B", "Radio C"})
            state().addImagingPrescription(TextPrescription(QString::fromLatin1(title)));
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        QTRY_COMPARE(plan->tiles().size(), 3);
        // The third tile is opened, so the document being edited has a position that changes when
        // an earlier one is removed.
        QTest::mouseClick(plan->tiles()[2]->editButton(), Qt::LeftButton);
        QTRY_VERIFY(page->consultationBody()->editor());
        QCOMPARE(page->consultationBody()->editor()->property("editedTitle").toString(), QStringLiteral("Radio C"));
        // The first one goes while the third one's editor is open.
        const auto first = page->consultation()->imagingPrescriptions.first();
        // The removal goes through the state and is awaited, with the editor still open. "Radio C"
        // moves from position 2 to 1, so an editor that kept the old position would write to the
        // wrong place on validation.
        QVERIFY(await(state().removeImagingPrescription(first)).succeeded);
        QTest::mouseClick(page->consultationBody()->editor()->findChild<QPushButton *>(QStringLiteral("fakeValidate")),
                          Qt::LeftButton);
        QTRY_VERIFY(!page->consultationBody()->editor());
        QStringList titles;
        for (const auto &p : page->consultation()->imagingPrescriptions)
            titles << p->title;
        // One comparison covers the removal, the rename and the order. "Radio B" must be
        // untouched, and "Radio C" renamed, not added a second time.
        QCOMPARE(titles, (QStringList{"Radio B", "Radio C (modifiée)"}));
    }

    void yesIsDisabledWhileTheDeletionRuns()
    {
        InProgressConsultation *page = openSaved();
        QVERIFY(page);
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        QTRY_COMPARE(plan->tiles().size(), 7);
        Failure slow;
        // The deletion is held, so the dialog can be looked at while the request is still running.
        slow.held = true;
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/imagingPrescriptions/delete/:id"), slow);
        // Tiles in the order of the kinds: medication, biology, imaging…
        CarePlanDocumentTile *imaging = plan->tiles()[2];
        QCOMPARE(imaging->title(), QStringLiteral("Échographie abdominale"));
        // The button is destroyed with its dialog, so the QPointer also tells whether the dialog
        // is still open.
        QPointer<QPushButton> yes;
        // Registered before the click that opens the dialog. The pointer is stored before "Oui" is
        // pressed, so the button can be examined afterwards.
        testing::onNextModal([&yes](QWidget *dialog) {
            yes = dialog->findChild<QPushButton *>("confirmButton");
            yes->click();
        });
        QTest::mouseClick(imaging->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(yes);
        QVERIFY(!yes->isEnabled());
        // Shows that the request has reached the back-end and is waiting there. The dialog must
        // still be open at that point, with its button disabled against a second press.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(yes);
        fixture->server().releaseHeld();
        // Only the released answer closes the dialog and removes the tile, taking the count from 7
        // to 6. A single request was sent for it.
        QTRY_VERIFY(!yes);
        QTRY_COMPARE(plan->tiles().size(), 6);
        QCOMPARE(requestsTo(QStringLiteral("/api/v1/imagingPrescriptions/delete/")).size(), 1);
    }

    void aFailedDeletionKeepsTheTileAndSaysWhy()
    {
        InProgressConsultation *page = openSaved(1);
        CarePlanPanel *plan = page->consultationBody()->carePlan();
        QTRY_COMPARE(plan->tiles().size(), 2);
        Failure failure;
        // The back-end fails outright here, so the toast has to name the kind of document and
        // invite a later try.
        failure.status = 500;
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/dentalCares/:id"), failure);
        // This consultation has two documents, and the dental care is the last tile. The title
        // check makes sure the right one is deleted.
        CarePlanDocumentTile *dental = plan->tiles().last();
        QCOMPARE(dental->title(), QStringLiteral("Soin de la dent 36"));
        answerNextQuestion(true);
        QTest::mouseClick(dental->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la suppression du document")));
        QVERIFY(toastText().contains(QStringLiteral("suppression du soin dentaire. Veuillez réessayer plus tard.")));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The tile and the document both remain, since neither may go before the back-end has
        // confirmed the deletion.
        QCOMPARE(plan->tiles().size(), 2);
        QCOMPARE(page->consultation()->dentalCares.size(), 1);
    }

    // Typed, saved in place, found in the history at once, and reopened with
    // its measures under their names and units.
    void aConsultationSavedInPlaceShowsInTheHistoryAndReopensWhole()
    {
        InProgressConsultation *page = startInPlace();
        QVERIFY(page);
        auto *card = page->findChild<TrackingDataCard *>();
        QVERIFY(card);
        // A new consultation offers four rows. The test fills the first two, lets the third be
        // computed and leaves the fourth blank.
        QTRY_COMPARE(card->rows().size(), 4);
        typeValue(card, 0, QStringLiteral("84"));
        typeValue(card, 1, QStringLiteral("175"));
        type(page->consultationBody()->form()->examinationEditor(), QStringLiteral("Controle du poids"));
        // 84 kg for 1.75 m gives 84 / 3.0625 = 27.43, shown with a decimal comma. The row updates
        // while typing, before anything is saved.
        QTRY_COMPARE(shownTracking(card).at(2), QStringLiteral("IMC=27,43 kg/m² (calculé)"));
        QTest::mouseClick(page->actions()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        QTRY_VERIFY(historyTab() && historyTab()->isVisible());
        QCOMPARE(store().ofPatient(firstPatient()).size(), 2);
        // The store appends, so the last consultation is the one just created.
        const int saved = store().consultations.last().id;

        // The same history list, its content read again.
        auto *list = historyTab()->findChild<ConsultationHistoryList *>();
        QVERIFY(list);
        // Looks through the list's data by group. The row widget is waited for separately, as it
        // can come after the data.
        auto listed = [list, saved] {
            for (const ConsultationHistoryGroup &group : list->groups())
                for (const ConsultationHistoryItem &item : group.consultations)
                    if (item.id == saved)
                        return true;
            return false;
        };
        QTRY_VERIFY(list->view() == ConsultationHistoryList::View::list && listed());
        QTRY_VERIFY(list->consultationRow(saved));

        // Reopened, each value stands under its own name and unit.
        const ApiResult<Consultation> read = await(fetchConsultationById(saved));
        QVERIFY(read.succeeded && read.data);
        (void)record().openConsultation(consultationSeed(std::make_shared<Consultation>(*read.data)), currentPanel(),
                                        false);
        auto *again = qobject_cast<InProgressConsultation *>(currentPanel());
        // The consultation must open in a new page. The old one could still show the typed values
        // without having read any back.
        QVERIFY(again && again != page);
        auto *reopened = again->findChild<TrackingDataCard *>();
        // Three rows and not four: the measure left blank does not come back with the saved
        // consultation.
        QTRY_COMPARE(reopened->rows().size(), 3);
        QCOMPARE(shownTracking(reopened), (QStringList{QStringLiteral("Poids=84 kg"), QStringLiteral("Taille=175 cm"),
                                                       QStringLiteral("IMC=27,43 kg/m² (calculé)")}));
    }

    void resumingWritesIntoTheResumedConsultationOnly()
    {
        InProgressConsultation *page = startInPlace();
        // Both consultations are held here, so what was written into each can be checked whatever
        // becomes of the pages.
        ConsultationPtr a = page->consultation();
        // Another consultation opens in a page of its own meanwhile.
        record().startNewConsultationFullPage();
        // Belongs to the same patient, so only the consultation itself can tell the two apart.
        auto b = std::make_shared<Consultation>(Consultation::withDefaults());
        b->patientId = a->patientId;
        auto other = std::make_unique<ConsultationPageCompact>(b, [] {});
        other->resize(500, 700);
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        // Opening the second page makes b the consultation that the state writes into. This is the
        // condition that resuming has to undo.
        QVERIFY(state().targets(b));
        other.reset();
        // Back to the history, then "Reprendre la consultation".
        QTest::mouseClick(app->root->findChild<PatientRecordPage *>()->menu()->tile(QStringLiteral("HISTORIQUE")),
                          Qt::LeftButton);
        QTRY_VERIFY(historyTab() && historyTab()->isVisible());
        QCOMPARE(historyTab()->consultationButton()->text(), QStringLiteral("Reprendre la consultation"));
        QTest::mouseClick(historyTab()->consultationButton(), Qt::LeftButton);
        // Resuming brings back the very page left earlier, not a new one on the same consultation.
        QTRY_COMPARE(currentPanel(), page);
        // Without this switch back to a, the document added below would go into b while the doctor
        // looks at a.
        QVERIFY(state().targets(a));
        type(page->consultationBody()->form()->examinationEditor(), QStringLiteral("Vertiges"));
        state().addImagingPrescription(TextPrescription(QStringLiteral("Scanner cérébral")));
        // The text passes through the page's editor and the document through the shared state.
        // Both must end up in a, and b must have received neither.
        QVERIFY(a->examination.contains(QStringLiteral("Vertiges")));
        QCOMPARE(a->imagingPrescriptions.size(), 1);
        QVERIFY(b->examination.isEmpty());
        QVERIFY(b->hasNoDocuments());
    }
};

// Supplies a main that creates the QApplication and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestConsultationPage)
#include "tst_consultation_page.moc"
