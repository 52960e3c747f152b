// Every dialog and panel the code can show, found from its sources: each
// widget declared to the typing guard, each dialog class and each builder of
// a dialog has a row here that opens it in the composed application as a
// user does (a location, the buttons pressed), or says why it holds nothing
// the user changes (and, opened, it shows no field). Opened, whatever it
// holds lies in declared editors; unchanged, each way out closes it without a
// word; changed, each way out asks exactly one question, "Rester" keeps it
// with its content, and "Quitter sans enregistrer" closes it with no second
// question. A dialog or a declaration added later fails the table until it
// has its row. Each one opened is also what a screen reader and the keyboard
// meet: its controls named, its fields labelled, its painted views' items
// exposed, and Tab reaching every control and staying inside it.
#include "administration/AdministrationPage.h"
#include "app/Composition.h"
#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/DictationButton.h"
#include "patients/dental/DentalChart.h"
#include "patients/dental/ToothShapes.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/tracking/TrackingValueField.h"
#include "frame/services/ServiceLocator.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "standin/ConsultationStore.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AccessCheck.h"
#include "tests/support/AppWindow.h"
#include "tests/support/EditorChecks.h"
#include "tests/support/EditorSources.h"
#include "tests/support/ShelvedRecording.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace standin;
using testing::changeContent;
using testing::editorOf;
using testing::isTypingQuestion;
using testing::undeclared;

namespace {

// How a found editor is reached. `steps` are what a user does, one per line:
//   "go LOCATION"  the router goes there ({patient}, {other}, {woman},
//                  {invoice} stand for records the stand-in holds);
//   "signed out"   the application starts with nobody signed in;
//   "click NAME"   the shown widget of that object name is clicked;
//   "text TEXT"    the shown button (or label) with that text is clicked;
//   "menu BUTTON ENTRY"  the entry (its text or name) of a menu button's menu
//                  is chosen;
//   "type NAME TEXT"  TEXT is typed in the shown field of that name;
//   "beside TEXT NAME"  the shown button of that name nearest the text
//                  (its row's, its card's) is clicked;
//   "kept dictation"  a recording of {patient} was left on this computer by
//                  the doctor at an earlier sign-in.
// Once they ran, the declared editor of class `editor` (the row's own name
// when empty) is shown. A row that holds nothing the user changes gives its
// `reason` instead; with steps, what they open shows no editable field. A
// row `by` another is opened by that row (a dialog's frame around the
// editor it holds): that row's window is one of this class.
struct Opener
{
    QStringList steps;
    QString editor;
    QString reason;
    QString by;
    // A window whose fields write what is typed at once into the editor of
    // this class beneath it: that editor holds it, so closing the window
    // loses nothing.
    QString into;
};

Opener opens(QStringList steps, QString editor = {})
{
    return {std::move(steps), std::move(editor), {}, {}, {}};
}

Opener holdsNothing(QString reason, QStringList steps = {})
{
    return {std::move(steps), {}, std::move(reason), {}, {}};
}

Opener openedBy(QString row)
{
    return {{}, {}, {}, std::move(row), {}};
}

Opener writesInto(QString editor, QString reason, QStringList steps)
{
    return {std::move(steps), {}, std::move(reason), {}, std::move(editor)};
}

const QHash<QString, Opener> &openers()
{
    static const QStringList record = {QStringLiteral("go /patient/{patient}/details")};
    static const QStringList consultation = record + QStringList{QStringLiteral("click consultationButton")};
    static const QStringList administration = {QStringLiteral("go /administration")};
    // The first patient's last consultation, reopened with its documents.
    static const QStringList reopened =
        record + QStringList{QStringLiteral("click historyRowHeader"), QStringLiteral("click editConsultationButton")};
    static const QHash<QString, Opener> table = {
        // The screens and what they always show.
        {QStringLiteral("LoginPage"), opens({QStringLiteral("signed out"), QStringLiteral("go /login")})},
        {QStringLiteral("RegisterPage"), opens({QStringLiteral("signed out"), QStringLiteral("go /register")})},
        {QStringLiteral("ProfilePage"), opens({QStringLiteral("go /profile")})},
        {QStringLiteral("PatientQuickSearch"), opens({QStringLiteral("go /patients")})},
        {QStringLiteral("PatientCreationPage"), opens({QStringLiteral("go /patients/creer")})},
        {QStringLiteral("AppointmentTypeChecklist"), opens({QStringLiteral("go /appointment")})},
        // The patient record and its panels.
        {QStringLiteral("TodoTasksCard"), opens(record)},
        {QStringLiteral("ConsultationHistorySearchBar"), opens(record)},
        {QStringLiteral("PatientAdministrativeTab"), opens(record + QStringList{QStringLiteral("text Informations administratives")})},
        {QStringLiteral("AntecedentDialog"), opens(record + QStringList{QStringLiteral("click antecedentsHeader"), QStringLiteral("click menuAddButton")})},
        {QStringLiteral("LifestyleDialog"), opens(record + QStringList{QStringLiteral("click antecedentsHeader"), QStringLiteral("click lifestyleMenuButton")})},
        {QStringLiteral("PregnancyDialog"),
         opens({QStringLiteral("go /patient/{woman}/details"), QStringLiteral("click pregnancyTile")})},
        {QStringLiteral("VaccineInjectionForm"),
         opens(record + QStringList{QStringLiteral("text CARNET DE VACCINATION"), QStringLiteral("click addInjectionButton")})},
        {QStringLiteral("VaccineInjectionDialog"), openedBy(QStringLiteral("VaccineInjectionForm"))},
        {QStringLiteral("openVaccineInjectionForm"), openedBy(QStringLiteral("VaccineInjectionForm"))},
        {QStringLiteral("InvoiceEditor"), opens(record + QStringList{QStringLiteral("text Facturation du patient"), QStringLiteral("click addInvoiceButton")})},
        {QStringLiteral("InvoiceDialog"), openedBy(QStringLiteral("InvoiceEditor"))},
        {QStringLiteral("openInvoiceEditor"), openedBy(QStringLiteral("InvoiceEditor"))},
        {QStringLiteral("AppointmentForm"), opens(record + QStringList{QStringLiteral("text Prendre un rendez-vous")})},
        {QStringLiteral("AppointmentFormDialog"), openedBy(QStringLiteral("AppointmentForm"))},
        // The consultation and what its care plan opens.
        {QStringLiteral("ConsultationActions"), opens(consultation, QStringLiteral("ConsultationPage"))},
        {QStringLiteral("TrackingValueDialog"), opens(consultation + QStringList{QStringLiteral("click addTrackingButton")})},
        {QStringLiteral("DictationButton"), opens(consultation)},
        {QStringLiteral("ExternalDocumentViewer"),
         opens(reopened + QStringList{QStringLiteral("beside Résultats HbA1c.pdf editDocumentButton")})},
        {QStringLiteral("KeptDictationsNotice"),
         opens({QStringLiteral("signed out"), QStringLiteral("kept dictation"), QStringLiteral("go /login"),
                QStringLiteral("type userNameField dr.elamrani"), QStringLiteral("type passwordField Atlas-Docteur-2026"),
                QStringLiteral("click loginButton")})},
        {QStringLiteral("offerKeptDictations"), openedBy(QStringLiteral("KeptDictationsNotice"))},
        {QStringLiteral("AiAssistantChat"), opens(consultation + QStringList{QStringLiteral("click assistantButton")})},
        {QStringLiteral("MedicationPrescriptionDialog"), opens(consultation + QStringList{QStringLiteral("text Ordo médicale")})},
        {QStringLiteral("MedicationTemplateDialog"),
         opens(consultation + QStringList{QStringLiteral("text Ordo médicale"), QStringLiteral("click addTemplateButton")})},
        {QStringLiteral("PrescriptionRenewalDialog"),
         opens(consultation + QStringList{QStringLiteral("text Ordo médicale"), QStringLiteral("click renewButton")})},
        {QStringLiteral("TextPrescriptionDialog"), opens(consultation + QStringList{QStringLiteral("text Ordo biologique")})},
        {QStringLiteral("DocumentTemplateDialog"),
         opens(consultation + QStringList{QStringLiteral("text Ordo biologique"), QStringLiteral("click addTemplateButton")})},
        {QStringLiteral("MedicalLetterDialog"), opens(consultation + QStringList{QStringLiteral("text Courrier")})},
        {QStringLiteral("RichTextEditorDialog"),
         writesInto(QStringLiteral("MedicalLetterDialog"), QStringLiteral("what is typed there goes at once into the letter"),
                    consultation + QStringList{QStringLiteral("text Courrier"), QStringLiteral("click openEditorButton")})},
        {QStringLiteral("RichTextEditorWindow"), openedBy(QStringLiteral("RichTextEditorDialog"))},
        {QStringLiteral("DentalCareForm"),
         opens(consultation + QStringList{QStringLiteral("menu carePlanMenuButton Soin dentaire")})},
        {QStringLiteral("openEditorDialog"), openedBy(QStringLiteral("DentalCareForm"))},
        {QStringLiteral("DocumentImportDialog"),
         opens(consultation + QStringList{QStringLiteral("menu carePlanMenuButton Importer un document")})},
        {QStringLiteral("ImportDialogFrame"), openedBy(QStringLiteral("DocumentImportDialog"))},
        {QStringLiteral("openDocumentImport"), openedBy(QStringLiteral("DocumentImportDialog"))},
        // Invoicing.
        {QStringLiteral("AddPaymentDialog"), opens({QStringLiteral("go /invoices"), QStringLiteral("click payInvoiceButton")})},
        {QStringLiteral("openAddPaymentDialog"), openedBy(QStringLiteral("AddPaymentDialog"))},
        // Administration.
        {QStringLiteral("MedicalOfficeForm"), opens(administration + QStringList{QStringLiteral("click adminMenuTile1")})},
        {QStringLiteral("AppointmentTypeForm"),
         opens(administration + QStringList{QStringLiteral("click adminMenuTile2"), QStringLiteral("click newTypeButton")})},
        {QStringLiteral("UserCreationForm"),
         opens(administration + QStringList{QStringLiteral("click adminMenuTile3"), QStringLiteral("click newUserButton")})},
        {QStringLiteral("DocumentTemplateCreatePage"),
         opens(administration + QStringList{QStringLiteral("click adminMenuTile4"),
                                            QStringLiteral("menu newTemplateButton biologicalPrescription")})},
        {QStringLiteral("DocumentTemplateEditPage"),
         opens(administration + QStringList{QStringLiteral("click adminMenuTile4"), QStringLiteral("click editButton")})},
        {QStringLiteral("QuestionnaireBuilder"), opens(administration + QStringList{QStringLiteral("click adminMenuTile5")})},
        // What holds nothing the user changes.
        {QStringLiteral("ConfirmationDialog"),
         holdsNothing(QStringLiteral("a question: its buttons answer it"),
                      {QStringLiteral("go /patients"), QStringLiteral("click logoutButton")})},
        {QStringLiteral("confirmationDialog"),
         holdsNothing(QStringLiteral("builds the questions"), {QStringLiteral("go /patients"), QStringLiteral("click logoutButton")})},
        {QStringLiteral("DeletionQuestion"),
         holdsNothing(QStringLiteral("a question: whether to take a document out of the care plan"), reopened + QStringList{
                          QStringLiteral("beside Résultats HbA1c.pdf deleteDocumentButton")})},
        {QStringLiteral("CarePlanDocumentTile"),
         holdsNothing(QStringLiteral("asks whether to take its document out of the care plan"), reopened + QStringList{
                          QStringLiteral("beside Résultats HbA1c.pdf deleteDocumentButton")})},
        {QStringLiteral("DocumentDialog"),
         holdsNothing(QStringLiteral("a frame around a document shown to read or print"),
                      record + QStringList{QStringLiteral("click printDocumentButton")})},
        {QStringLiteral("PrintDocumentButton"),
         holdsNothing(QStringLiteral("shows the document to print, to read"),
                      record + QStringList{QStringLiteral("click printDocumentButton")})},
        {QStringLiteral("openExternalDocument"), holdsNothing(QStringLiteral("shows an imported document, to read"))},
        {QStringLiteral("openDocumentDialog"),
         holdsNothing(QStringLiteral("shows an invoice's file, to read or print"),
                      {QStringLiteral("go /invoices"), QStringLiteral("click printInvoiceButton")})},
        {QStringLiteral("TrackingChartButton"),
         holdsNothing(QStringLiteral("shows a measurement's chart, to read"),
                      record + QStringList{QStringLiteral("click trackingChartButton")})},
        {QStringLiteral("openBusyDialog"),
         holdsNothing(QStringLiteral("says a file is being chosen while the system's picker is open"))},
        {QStringLiteral("pickerDialog"),
         holdsNothing(QStringLiteral("a day or an hour to pick: once confirmed it goes into the field it was "
                                     "opened from, which that field's editor holds"),
                      {QStringLiteral("go /patients/creer"), QStringLiteral("click pickerButton")})},
    };
    return table;
}

// The shown widgets named `name`, those of the window on top first.
QWidget *shownNamed(const QString &name)
{
    QList<QWidget *> tops;
    if (QWidget *modal = QApplication::activeModalWidget())
        tops << modal;
    if (QWidget *popup = QApplication::activePopupWidget())
        tops.prepend(popup);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !tops.contains(top))
            tops << top;
    for (QWidget *top : tops) {
        if (top->objectName() == name && top->isVisible())
            return top;
        for (QWidget *w : top->findChildren<QWidget *>(name))
            if (w->isVisible() && w->isEnabled())
                return w;
    }
    return nullptr;
}

QWidget *shownWithText(const QString &text)
{
    QList<QWidget *> tops;
    if (QWidget *modal = QApplication::activeModalWidget())
        tops << modal;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !tops.contains(top))
            tops << top;
    for (QWidget *top : tops) {
        for (auto *button : top->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled() && button->text() == text)
                return button;
        for (auto *label : top->findChildren<QLabel *>())
            if (label->isVisible() && label->isEnabled() && label->text() == text)
                return label;
    }
    return nullptr;
}

// The buttons shown, by name or text, for a step that found nothing.
QString shownButtons()
{
    QStringList names;
    QWidget *top = QApplication::activeModalWidget();
    for (QWidget *window : top ? QList<QWidget *>{top} : QApplication::topLevelWidgets())
        if (window->isVisible())
            for (auto *button : window->findChildren<QAbstractButton *>())
                if (button->isVisible())
                    names << (button->objectName().isEmpty() ? QLatin1Char('"') + button->text() + QLatin1Char('"')
                                                             : button->objectName());
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

// The shown dialog on top that is not a question.
QDialog *dialogOnTop()
{
    auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (modal && modal->isVisible())
        return modal;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The shown declared editor whose widget is of class `name`.
unsavedtyping::Editor *shownEditor(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (auto *editor : top->findChildren<unsavedtyping::Editor *>())
            if (editor->editor() && editor->editor()->isVisible() && editor->editor()->inherits(qPrintable(name)))
                return editor;
    }
    return nullptr;
}

// A file dragged from this computer onto the shown drop area of `editor`.
[[nodiscard]] bool dropFile(QWidget *editor)
{
    QWidget *target = nullptr;
    for (QWidget *w : editor->findChildren<QWidget *>())
        if (!target && w->inherits("FileDropTarget") && w->isVisible())
            target = w;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("compte-rendu.png"));
    QFile file(path);
    if (!target || !file.open(QIODevice::WriteOnly) || file.write(standin::ConsultationStore::samplePng()) <= 0)
        return false;
    file.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return static_cast<bool>(QTest::qWaitFor([&] { return unsavedtyping::hasUnsavedTyping(editor); }));
}

// Presses the shown button `name` in `editor`, and waits until it holds
// something unsaved.
[[nodiscard]] bool pressAndHold(QWidget *editor, const QString &name)
{
    QAbstractButton *button = nullptr;
    for (auto *b : editor->findChildren<QAbstractButton *>(name))
        if (!button && b->isVisible() && b->isEnabled())
            button = b;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return static_cast<bool>(QTest::qWaitFor([&] { return unsavedtyping::hasUnsavedTyping(editor); }));
}

// The kinds of content an editor holds beside the field the table changes in
// it, each changed as a user does, by the editor's class.
// A temperature added with the tracking card's "+", as the doctor adds one
// (the weight is among the rows a new consultation is offered).
bool addMeasurement(QWidget *editor)
{
    auto *card = editor->findChild<TrackingDataCard *>();
    if (!card || !card->isVisible())
        return false;
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    TrackingValueDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = TrackingValueDialog::current()) && dialog->isVisible(); }))
        return false;
    auto *description = qobject_cast<QLineEdit *>(dialog->descriptionField()->editor());
    auto *value = qobject_cast<QLineEdit *>(dialog->valueField()->editor());
    if (!description || !value)
        return false;
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("Temp"));
    SuggestionList *list = nullptr;
    if (!QTest::qWaitFor([&] { return (list = dialog->descriptionField()->suggestions()) && !list->rows().isEmpty(); }))
        return false;
    QTest::mouseClick(list->rows().first(), Qt::LeftButton);
    value->setFocus();
    QTest::keyClicks(value, QStringLiteral("38"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    return QTest::qWaitFor([] { return !TrackingValueDialog::current(); })
        && QTest::qWaitFor([&] { return unsavedtyping::hasUnsavedTyping(editor); });
}

const QHash<QString, QList<QPair<QString, testing::ChangeStep>>> &otherKinds()
{
    static const QHash<QString, QList<QPair<QString, testing::ChangeStep>>> kinds = {
        {QStringLiteral("DentalCareForm"),
         {{QStringLiteral("a tooth"),
           [](QWidget *editor) {
               auto *chart = editor->findChild<DentalChart *>();
               if (!chart || !QTest::qWaitFor([&] { return chart->isLoaded(); }))
                   return false;
               const std::optional<int> tooth = fdiToToothId(36);
               if (!tooth)
                   return false;
               QTest::mouseClick(chart, Qt::LeftButton, {},
                                 chart->toothOutline(*tooth).boundingRect().center().toPoint());
               return static_cast<bool>(QTest::qWaitFor([&] { return unsavedtyping::hasUnsavedTyping(editor); }));
           }}}},
        {QStringLiteral("QuestionnaireBuilder"),
         {{QStringLiteral("a card"),
           [](QWidget *editor) { return pressAndHold(editor, QStringLiteral("addQuestionToolButton")); }}}},
        {QStringLiteral("ConsultationPage"), {{QStringLiteral("a measurement"), addMeasurement}}},
    };
    return kinds;
}

const testing::FoundEditor *foundNamed(const QString &name)
{
    static const QList<testing::FoundEditor> found = testing::foundEditors();
    for (const testing::FoundEditor &editor : found)
        if (editor.name == name)
            return &editor;
    return nullptr;
}

} // namespace

class TestEditorTableDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    std::unique_ptr<testing::FinishedReplies> replies;
    int questions = 0;
    std::unique_ptr<testing::ShownDialogs> counter;
    QString failure;

    const QList<StoredPatient> &patients() { return fixture->server().practice().part<PatientStore>().patients; }

    QString expanded(QString text)
    {
        text.replace(QStringLiteral("{patient}"), QString::number(patients()[0].id));
        text.replace(QStringLiteral("{other}"), QString::number(patients()[1].id));
        if (text.contains(QStringLiteral("{woman}")))
            for (const StoredPatient &p : patients())
                if (p.isPregnant) {
                    text.replace(QStringLiteral("{woman}"), QString::number(p.id));
                    break;
                }
        text.replace(QStringLiteral("{invoice}"),
                     QString::number(fixture->server().practice().part<InvoiceStore>().invoices.first().id));
        return text;
    }

    // A recording of the first patient the doctor left on this computer.
    QString keptRecording()
    {
        const int userId = fixture->server().practice().findUser(QStringLiteral("dr.elamrani"))->id;
        return testing::shelvedRecording(userId, patients()[0].id, 1773049320000);
    }

    // Every reply asked for has landed, and what it shows was laid out.
    testing::Waited settled()
    {
        testing::Waited done = QTest::qWaitFor([&] {
            return replies->count() >= int(fixture->server().requests().size()) && fixture->server().heldCount() == 0;
        });
        QCoreApplication::processEvents();
        return done;
    }

    // Runs `opener`'s steps on the application composed anew; false, with
    // `failure` saying which step, when one could not be done.
    bool reach(const Opener &opener)
    {
        app.reset();
        appRouter().reset();
        // Nobody signed in: a sign-in an earlier opening made is over too,
        // or the start would be on the session it kept.
        if (opener.steps.contains(QStringLiteral("signed out"))) {
            if (!await(fixture->storage().setString(LocalStorageService::tokenKey, QString())))
                return (failure = QStringLiteral("the session could not be ended")), false;
        } else {
            fixture->signInAs(QStringLiteral("dr.elamrani"));
        }
        app = std::make_unique<testing::AppWindow>(QSize(1400, 900));
        for (const QString &step : opener.steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString argument = expanded(step.section(QLatin1Char(' '), 1));
            bool done = true;
            if (verb == QLatin1String("go")) {
                appRouter().go(argument);
                done = static_cast<bool>(QTest::qWaitFor([&] { return appRouter().location() == argument; }));
            } else if (verb == QLatin1String("click") || verb == QLatin1String("text")) {
                QWidget *target = nullptr;
                done = static_cast<bool>(QTest::qWaitFor([&] {
                    return (target = verb == QLatin1String("click") ? shownNamed(argument) : shownWithText(argument));
                }));
                if (done) {
                    if (qEnvironmentVariableIsSet("VELMOR_TABLE_TRACE"))
                        qInfo().noquote() << step << "->" << testing::pathOf(target) << target->geometry();
                    // A label's click is its tile's, where the label sits.
                    QWidget *pressed = qobject_cast<QLabel *>(target) ? target->parentWidget() : target;
                    // A frame around its button is pressed on the button.
                    if (auto *inner = qobject_cast<QAbstractButton *>(target->childAt(target->rect().center()));
                        inner && !qobject_cast<QAbstractButton *>(target))
                        pressed = inner;
                    const QPoint centre = target->rect().center();
                    QTest::mouseClick(pressed, Qt::LeftButton, {},
                                      target->isAncestorOf(pressed) ? pressed->mapFrom(target, centre)
                                                                    : target->mapTo(pressed, centre));
                }
            } else if (verb == QLatin1String("type")) {
                QWidget *target = nullptr;
                done = static_cast<bool>(QTest::qWaitFor([&] { return (target = shownNamed(argument.section(QLatin1Char(' '), 0, 0))); }));
                auto *line = qobject_cast<QLineEdit *>(target);
                if (done && !line)
                    line = target->findChild<QLineEdit *>();
                done = done && line;
                if (done)
                    QTest::keyClicks(line, argument.section(QLatin1Char(' '), 1));
            } else if (verb == QLatin1String("beside")) {
                const QString name = argument.section(QLatin1Char(' '), -1);
                const QString text = argument.section(QLatin1Char(' '), 0, -2);
                QAbstractButton *button = nullptr;
                done = static_cast<bool>(QTest::qWaitFor([&] {
                    QWidget *label = shownWithText(text);
                    for (QWidget *w = label; w && !button; w = w->parentWidget())
                        for (auto *b : w->findChildren<QAbstractButton *>(name))
                            if (!button && b->isVisible() && b->isEnabled())
                                button = b;
                    return button != nullptr;
                }));
                if (done)
                    QTest::mouseClick(button, Qt::LeftButton);
            } else if (verb == QLatin1String("kept")) {
                done = !keptRecording().isEmpty();
            } else if (verb == QLatin1String("menu")) {
                // A menu button's entry, chosen from its menu without running
                // the menu's own loop.
                const QString button = argument.section(QLatin1Char(' '), 0, 0);
                const QString entry = argument.section(QLatin1Char(' '), 1);
                QAction *action = nullptr;
                done = static_cast<bool>(QTest::qWaitFor([&] {
                    auto *tool = qobject_cast<QToolButton *>(shownNamed(button));
                    if (!tool || !tool->menu())
                        return false;
                    for (QAction *a : tool->menu()->actions())
                        if (a->text() == entry || a->objectName() == entry)
                            action = a;
                    return action != nullptr;
                }));
                if (done)
                    action->trigger();
            }
            if (!done || !settled())
                return (failure = QStringLiteral("step not done: ") + step + QStringLiteral("; shown: ") + shownButtons()),
                       false;
        }
        return true;
    }

    // The editor `name` opened by its row.
    QPointer<unsavedtyping::Editor> openRow(const QString &name)
    {
        const Opener opener = openers().value(name);
        if (!reach(opener))
            return nullptr;
        const QString editorClass = opener.editor.isEmpty() ? name : opener.editor;
        unsavedtyping::Editor *editor = nullptr;
        if (!QTest::qWaitFor([&] { return (editor = shownEditor(editorClass)) != nullptr; })) {
            QStringList shown;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    for (auto *other : top->findChildren<unsavedtyping::Editor *>())
                        if (other->editor() && other->editor()->isVisible())
                            shown << QString::fromLatin1(other->editor()->metaObject()->className());
            failure = QStringLiteral("no declared editor of class ") + editorClass + QStringLiteral(" shown; shown: ")
                      + shown.join(QStringLiteral(", ")) + QStringLiteral("; buttons: ") + shownButtons();
            return nullptr;
        }
        return editor;
    }

    // The questions `way` took, each answered with `answer`: a question on
    // screen is waited for until what the way closes is gone.
    int asked(const std::function<void()> &way, const std::function<bool()> &gone, const QString &answer)
    {
        const int before = questions;
        way();
        QWidget *question = nullptr;
        const auto asking = [&] { return isTypingQuestion(question = QApplication::activeModalWidget()); };
        if (QTest::qWaitFor([&] { return asking() || gone(); }) && asking()) {
            if (auto *button = question->findChild<QPushButton *>(answer))
                QTest::mouseClick(button, Qt::LeftButton);
            // A question still on screen counts as one more asked.
            if (!QTest::qWaitFor([&] { return !isTypingQuestion(QApplication::activeModalWidget()); }))
                ++questions;
        }
        QCoreApplication::processEvents();
        return questions - before;
    }

    // A way out of what `editor` shows: what the user does, whether it took
    // effect (the dialog closed, the location changed, the window went), and
    // whether what the editor held is lost since (a location kept in its
    // branch, or an Escape that closed a field's list, loses nothing).
    struct Way
    {
        QString name;
        std::function<void()> run;
        std::function<bool()> done;
        std::function<bool()> lost;
        // For a way that leaves the editor behind rather than ending it (a
        // page its branch keeps): the way back, after which the editor shows
        // again with what it held. A way that asks nothing and has none, or
        // whose way back shows nothing, loses what was typed.
        std::function<void()> back = {};
    };

    // The ways out that apply to `editor`: a dialog's Escape, its window's
    // close and its "Annuler"; a panel's "Annuler", a location replacing the
    // page, another patient, logging out and the main window's close.
    QList<Way> waysOut(unsavedtyping::Editor *editor, bool unchanged)
    {
        QList<Way> ways;
        QPointer<unsavedtyping::Editor> declared(editor);
        QPointer<QWidget> surface = editor->editor();
        QPointer<QWidget> window = surface->window();
        const bool dialog = window != &app->window;
        const auto windowGone = [window] { return !window || !window->isVisible(); };
        const auto surfaceGone = [surface] { return !surface || !surface->isVisible(); };
        const auto dropped = [declared] { return !declared || !declared->hasUnsavedTyping(); };
        // Its "Annuler": the form's own, or a button of that name or tip.
        QAbstractButton *cancel = nullptr;
        for (auto *button : window->findChildren<CancelEntryButton *>())
            if (testing::shownAndUsable(button) && editorOf(button) == editor)
                cancel = button;
        for (auto *button : (dialog ? window.data() : surface.data())->findChildren<QAbstractButton *>())
            if (!cancel && testing::shownAndUsable(button)
                && (button->text() == QLatin1String("Annuler") || button->toolTip() == QLatin1String("Annuler")))
                cancel = button;
        if (dialog) {
            ways.append({QStringLiteral("Escape"),
                         [window] {
                             QWidget *focus = window->focusWidget() ? window->focusWidget() : window.data();
                             QTest::keyClick(focus, Qt::Key_Escape);
                         },
                         windowGone, windowGone});
            ways.append({QStringLiteral("window's close"), [window] { window->windowHandle()->close(); }, windowGone,
                         windowGone});
        }
        if (cancel) {
            QPointer<QAbstractButton> button(cancel);
            // A form in a page may stay once its "Annuler" took it back to
            // what it was opened with.
            const std::function<bool()> gone = dialog ? std::function<bool()>(windowGone) : [surfaceGone, dropped] {
                return surfaceGone() || dropped();
            };
            ways.append({QStringLiteral("Annuler"), [button] { QTest::mouseClick(button, Qt::LeftButton); }, gone,
                         gone});
        }
        if (dialog)
            return ways;
        const QString location = appRouter().location();
        const auto moved = [location] { return appRouter().location() != location; };
        const bool signedOut = Router::match(location).branch < 0;
        const QString away = signedOut ? (location == QLatin1String("/login") ? QStringLiteral("/register")
                                                                                : QStringLiteral("/login"))
                                       : location == QLatin1String("/patients") ? QStringLiteral("/")
                                                                                 : QStringLiteral("/patients");
        const auto returned = [location] { appRouter().go(location); };
        ways.append({QStringLiteral("navigation"), [away] { appRouter().go(away); }, moved, dropped, returned});
        if (location.startsWith(QLatin1String("/patient/"))) {
            const QString other = expanded(QStringLiteral("/patient/{other}/details"));
            ways.append({QStringLiteral("another patient"), [other] { appRouter().go(other); }, moved, dropped, returned});
        }
        // A section of the administration: another entry of its menu replaces it.
        QPointer<QWidget> section;
        for (QWidget *w = surface; w && w->parentWidget(); w = w->parentWidget())
            if (w->parentWidget()->objectName() == QLatin1String("adminSectionArea"))
                section = w;
        if (section) {
            QPointer<AdminMenuTile> other;
            for (AdminMenuTile *tile : app->window.findChildren<AdminMenuTile *>())
                if (!other && !tile->isMarked() && tile->isVisible())
                    other = tile;
            if (other)
                ways.append({QStringLiteral("another section"), [other] { QTest::mouseClick(other, Qt::LeftButton); },
                             [section] { return !section || !section->isVisible(); }, dropped});
        }
        // Unchanged, logging out asks its own confirmation, not this question.
        QToolButton *logout = nullptr;
        for (auto *button : app->window.findChildren<QToolButton *>(QStringLiteral("logoutButton")))
            if (button->isVisible())
                logout = button;
        if (logout && !unchanged) {
            QPointer<QToolButton> button(logout);
            const auto loggedOut = [this] {
                return fixture->storage().getString(LocalStorageService::tokenKey).isEmpty();
            };
            ways.append({QStringLiteral("logout"), [button] { QTest::mouseClick(button, Qt::LeftButton); }, loggedOut,
                         loggedOut});
        }
        const auto closed = [this] { return !app->window.isVisible(); };
        ways.append({QStringLiteral("main window's close"), [this] { app->window.windowHandle()->close(); }, closed,
                     closed});
        return ways;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // What an editor holds beside its fields, changed as a user does.
        testing::changeSteps().insert(QStringLiteral("DocumentImportDialog"), dropFile);
        testing::changeSteps().insert(QStringLiteral("DictationButton"),
                                      [](QWidget *editor) { return pressAndHold(editor, QStringLiteral("recordButton")); });
        testing::changeSteps().insert(QStringLiteral("KeptDictationsNotice"), [](QWidget *editor) {
            return pressAndHold(editor, QStringLiteral("sendKeptDictationButton"));
        });
    }

    void init()
    {
        if (!testing::rowInThisShard())
            QSKIP("a row of another part of this table");
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        // The microphone of the dictations, scripted.
        auto recorders = std::make_shared<std::unique_ptr<AudioRecorders>>(std::make_unique<ScriptedAudioRecorders>());
        serviceLocator().registerLazySingleton<AudioRecorders>([recorders] { return std::move(*recorders); });
        appRouter().reset();
        replies = std::make_unique<testing::FinishedReplies>(QStringLiteral("/"));
        questions = 0;
        failure.clear();
        counter = std::make_unique<testing::ShownDialogs>([this](QDialog *dialog) {
            if (isTypingQuestion(dialog))
                ++questions;
        });
    }
    void cleanup()
    {
        counter.reset();
        app.reset();
        appRouter().reset();
        replies.reset();
        fixture.reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/dictations"))
            .removeRecursively();
    }

    // Each editor the sources hold has its row, and each row its editor.
    void everyFoundEditorHasARow()
    {
        const QList<testing::FoundEditor> found = testing::foundEditors();
        QVERIFY(found.size() > 30);
        QStringList missing;
        QStringList names;
        for (const testing::FoundEditor &editor : found) {
            names << editor.name;
            const auto row = openers().constFind(editor.name);
            if (editor.name.isEmpty() || row == openers().constEnd())
                missing << editor.name + QStringLiteral(" (") + editor.found.join(QStringLiteral(", "))
                               + QStringLiteral(" at ") + editor.where.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // Listed whole: a failure message is cut short.
        for (const QString &row : missing)
            qWarning().noquote() << "found without a row:" << row;
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + QStringLiteral(" found without a row")));
        QStringList stale;
        for (auto it = openers().cbegin(); it != openers().cend(); ++it) {
            if (!names.contains(it.key()))
                stale << it.key();
            const Opener &row = it.value();
            if (!row.by.isEmpty() && (!openers().contains(row.by) || openers().value(row.by).steps.isEmpty()))
                stale << it.key() + QStringLiteral(": opened by ") + row.by + QStringLiteral(", which opens nothing");
            if (row.by.isEmpty() && row.reason.isEmpty() && row.steps.isEmpty())
                stale << it.key() + QStringLiteral(": neither opened nor said to hold nothing");
        }
        for (const QString &row : stale)
            qWarning().noquote() << "row without its editor:" << row;
        QVERIFY2(stale.isEmpty(), qPrintable(QString::number(stale.size()) + QStringLiteral(" rows without their editor")));
    }

    void holdsNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (auto it = openers().cbegin(); it != openers().cend(); ++it)
            if (!it.value().reason.isEmpty() && !it.value().steps.isEmpty())
                QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // What a row said holds nothing shows no field the user edits.
    void holdsNothing()
    {
        QFETCH(QString, name);
        const Opener opener = openers().value(name);
        QVERIFY2(reach(opener), qPrintable(failure));
        QDialog *dialog = nullptr;
        QVERIFY2(QTest::qWaitFor([&] { return (dialog = dialogOnTop()) != nullptr; }), "no dialog shown");
        if (const testing::FoundEditor *found = foundNamed(name); found && found->found.contains(QStringLiteral("dialog")))
            // A class without its own meta-object shows as a plain dialog.
            QVERIFY2(dialog->inherits(qPrintable(name)) || dialog->metaObject() == &QDialog::staticMetaObject,
                     dialog->metaObject()->className());
        if (!opener.into.isEmpty()) {
            // What is typed there is the editor's beneath, at once.
            unsavedtyping::Editor *beneath = shownEditor(opener.into);
            QVERIFY2(beneath && !beneath->hasUnsavedTyping(), qPrintable(opener.into));
            QWidget *text = nullptr;
            for (QWidget *field : testing::editableFields(dialog))
                if (!text && qobject_cast<QTextEdit *>(field))
                    text = field;
            QVERIFY(text);
            QVERIFY(testing::change(text));
            QVERIFY2(beneath->hasUnsavedTyping(), qPrintable(opener.into + QStringLiteral(" does not hold it")));
            QPointer<QDialog> shown(dialog);
            QCOMPARE(asked([&] { dialog->windowHandle()->close(); }, [&] { return !shown || !shown->isVisible(); },
                           QStringLiteral("stayButton")),
                     0);
            QVERIFY(!shown || !shown->isVisible());
            QVERIFY(beneath->hasUnsavedTyping());
            return;
        }
        const QList<QWidget *> fields = testing::editableFields(dialog);
        QStringList shown;
        for (QWidget *field : fields)
            shown << testing::pathOf(field);
        QVERIFY2(fields.isEmpty(), qPrintable(shown.join(u'\n')));
        QVERIFY(unsavedtyping::unsavedWithin(dialog).isEmpty());
    }

    void accessible_data()
    {
        QTest::addColumn<QString>("name");
        for (auto it = openers().cbegin(); it != openers().cend(); ++it)
            if (!it.value().steps.isEmpty())
                QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // Opened as its row opens it, a dialog or panel is read whole by a
    // screen reader and used whole with the keyboard.
    void accessible()
    {
        QFETCH(QString, name);
        const Opener opener = openers().value(name);
        QWidget *top = nullptr;
        if (opener.reason.isEmpty()) {
            QPointer<unsavedtyping::Editor> editor = openRow(name);
            QVERIFY2(editor, qPrintable(failure));
            top = editor->editor()->window() != &app->window ? editor->editor()->window() : editor->editor();
        } else {
            QVERIFY2(reach(opener), qPrintable(failure));
            QVERIFY2(QTest::qWaitFor([&] { return (top = dialogOnTop()) != nullptr; }), "no dialog shown");
        }
        // A panel is where the keyboard is kept; a form in a page shares the
        // window's Tab order.
        QWidget *panel = nullptr;
        if (auto *overlay = qobject_cast<SidePanelOverlay *>(currentSidePanel()); overlay && overlay->isVisible())
            panel = overlay->panel();
        if (panel && top->window() == &app->window)
            top = panel;
        QStringList faults = accesscheck::faults(top);
        faults << accesscheck::tabFaults(top, top == panel ? panel : nullptr);
        faults.removeDuplicates();
        for (const QString &fault : faults)
            qWarning().noquote() << name << "-" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" faults")));
    }

    void everyDialogAndPanel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        for (auto it = openers().cbegin(); it != openers().cend(); ++it) {
            if (!it.value().reason.isEmpty() || it.value().steps.isEmpty())
                continue;
            QTest::newRow(qPrintable(it.key())) << it.key() << QString();
            const QString editorClass = it.value().editor.isEmpty() ? it.key() : it.value().editor;
            for (const auto &kind : otherKinds().value(editorClass))
                QTest::newRow(qPrintable(it.key() + QStringLiteral(", ") + kind.first)) << it.key() << kind.first;
        }
    }

    void everyDialogAndPanel()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const Opener opener = openers().value(name);
        const QString editorClass = opener.editor.isEmpty() ? name : opener.editor;
        // The content changed: a field (or what the editor holds instead), or
        // the other kind this row names.
        const auto changed = [&](unsavedtyping::Editor *editor) {
            if (kind.isEmpty())
                return changeContent(editor);
            for (const auto &other : otherKinds().value(editorClass))
                if (other.first == kind)
                    return other.second(editor->editor());
            return false;
        };
        QPointer<unsavedtyping::Editor> editor = openRow(name);
        QVERIFY2(editor, qPrintable(failure));
        QWidget *surface = editor->editor();
        const bool dialog = surface->window() != &app->window;
        const QStringList outside = undeclared(dialog ? surface->window() : surface);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("\n"))));
        // The rows opened through this one are the window it shows.
        for (auto it = openers().cbegin(); it != openers().cend(); ++it)
            if (it.value().by == name)
                if (const testing::FoundEditor *found = foundNamed(it.key());
                    found && found->found.contains(QStringLiteral("dialog")))
                    QVERIFY2(surface->window()->inherits(qPrintable(it.key()))
                                 || surface->window()->metaObject() == &QDialog::staticMetaObject,
                             qPrintable(it.key() + QStringLiteral(" is not ")
                                        + QString::fromLatin1(surface->window()->metaObject()->className())));

        // Nothing changed: each way out goes without a word (once per editor).
        const int wayCount = kind.isEmpty() ? int(waysOut(editor, true).size()) : 0;
        for (int i = 0; i < wayCount; ++i) {
            if (i > 0)
                QVERIFY2((editor = openRow(name)), qPrintable(failure));
            const Way way = waysOut(editor, true).value(i);
            QVERIFY2(asked(way.run, way.done, QStringLiteral("stayButton")) == 0,
                     qPrintable(way.name + QStringLiteral(": asked with nothing changed")));
            QVERIFY2(QTest::qWaitFor(way.done), qPrintable(way.name + QStringLiteral(": still shown")));
        }

        // Changed: each way out asks once, and staying keeps what it holds.
        QVERIFY2((editor = openRow(name)), qPrintable(failure));
        // A list its load fills in is changed once it is shown.
        QVERIFY2(QTest::qWaitFor([&] { return changed(editor); }), qPrintable(name + QStringLiteral(": nothing to change")));
        if (!editor->hasUnsavedTyping()) {
            // A search or a filter holds nothing to keep: leaving asks nothing.
            QVERIFY2(!editor->readsFields(), qPrintable(name + QStringLiteral(": a changed field went unseen")));
            QCOMPARE(asked([&] { app->window.windowHandle()->close(); }, [&] { return !app->window.isVisible(); },
                           QStringLiteral("stayButton")),
                     0);
            QVERIFY(!app->window.isVisible());
            return;
        }
        // A way that asked nothing must have kept what the editor holds; the
        // next way then starts on the editor opened and changed anew.
        QList<Way> ways = waysOut(editor, false);
        const int changedWays = int(ways.size());
        QStringList asking;
        for (int i = 0; i < changedWays; ++i) {
            if (!editor) {
                QVERIFY2((editor = openRow(name)), qPrintable(failure));
                QVERIFY(QTest::qWaitFor([&] { return changed(editor); }));
                ways = waysOut(editor, false);
            }
            const Way way = ways.value(i);
            int count = asked(way.run, way.done, QStringLiteral("stayButton"));
            // The field being typed in may take the first press (an Escape
            // that closes its list of suggestions): the next one is the way out.
            if (count == 0 && !way.done() && !way.lost())
                count = asked(way.run, way.done, QStringLiteral("stayButton"));
            QVERIFY2(count <= 1, qPrintable(way.name + QStringLiteral(": %1 questions").arg(count)));
            QVERIFY2(!way.lost(), qPrintable(way.name + (count ? QStringLiteral(": lost once the user stayed")
                                                               : QStringLiteral(": lost without a question"))));
            if (count == 1) {
                QVERIFY2(!way.done(), qPrintable(way.name + QStringLiteral(": gone once the user stayed")));
                QVERIFY2(editor && editor->hasUnsavedTyping(),
                         qPrintable(way.name + QStringLiteral(": the content went once the user stayed")));
                asking << way.name;
            } else {
                // Asking nothing is sound only where the editor stays behind,
                // whole, for the user to come back to.
                // (Coming back may be what asks, when it would rebuild the
                // page: staying then keeps the content, still unsaved.)
                QVERIFY2(way.back, qPrintable(way.name + QStringLiteral(": asked nothing, and there is no way back")));
                const auto shownAgain = [&] { return editor && editor->editor() && editor->editor()->isVisible(); };
                const int askedBack = asked(way.back, shownAgain, QStringLiteral("stayButton"));
                QVERIFY2(askedBack == 1 || shownAgain(),
                         qPrintable(way.name + QStringLiteral(": asked nothing, and the editor is not there on the way back")));
                QVERIFY2(editor && editor->hasUnsavedTyping(),
                         qPrintable(way.name + QStringLiteral(": asked nothing, and the content is gone on the way back")));
                editor = nullptr;
            }
        }
        QVERIFY2(!asking.isEmpty(), qPrintable(name + QStringLiteral(": no way out asked")));
        // Dropped: it goes, and nothing more is asked.
        if (!editor) {
            QVERIFY2((editor = openRow(name)), qPrintable(failure));
            QVERIFY(QTest::qWaitFor([&] { return changed(editor); }));
        }
        Way drop;
        for (const Way &way : waysOut(editor, false))
            if (way.name == asking.first())
                drop = way;
        QCOMPARE(asked(drop.run, drop.done, QStringLiteral("dropTypingButton")), 1);
        const int dropped = questions;
        QVERIFY2(QTest::qWaitFor(drop.done), qPrintable(drop.name + QStringLiteral(": still shown once dropped")));
        QTest::qWait(0);
        QVERIFY(!isTypingQuestion(QApplication::activeModalWidget()));
        QCOMPARE(questions, dropped);
    }
};

QTEST_MAIN(TestEditorTableDialogs)
#include "tst_editor_table_dialogs.moc"
