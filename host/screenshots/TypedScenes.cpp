// Scenes taken after someone typed, saved and reopened: the screens that
// change as they fill up. The pregnancy dialog filled in, the medication line
// editor open in the consultation's side column, the history card of a
// consultation just saved and that consultation opened again.
#include "host/screenshots/Scenes.h"
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationsRegistration.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/history/ConsultationCard.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "frame/app/RootApp.h"
#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/pregnancy/PregnancyDialog.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPlaceholders.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionDialog.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Key after key, accented letters included.
void keysAsAPerson(QWidget *editor, const QString &text)
{
    for (const QChar c : text) {
        // keyClick takes a plain char and maps it to a key, which works for ASCII only. So 'e'
        // goes the first way, while 'é' (0xE9, above 0x7F) is sent as an unknown key whose text
        // carries the letter, and a text editor inserts that text.
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a field as a person does: a click, then key after key.
void typeAsAPerson(QWidget *editor, const QString &text)
{
    if (!editor)
        return;
    // The click lands 8 pixels from the left edge at half height. It is there for the focus and
    // the cursor; the keys are sent to the editor directly.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(8, editor->height() / 2));
    keysAsAPerson(editor, text);
}

// Return is pressed between paragraphs only, so three paragraphs take two Returns and no empty
// line is added at either end.
void typeParagraphsAsAPerson(QTextEdit *editor, const QStringList &paragraphs)
{
    if (!editor)
        return;
    // A QTextEdit gets its mouse events on its viewport but its keys on itself, hence two targets
    // here.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        keysAsAPerson(editor, paragraphs[i]);
    }
}

// Brings a widget inside the scroll area that holds it into view.
void bringIntoItsScroll(QWidget *widget)
{
    // Climbs to the nearest scroll area whose scrolled content holds the widget and stops there:
    // scroll areas further out are not moved. A null widget ends the loop before it starts.
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            if (scroll->widget() && scroll->widget()->isAncestorOf(widget)) {
                scroll->ensureWidgetVisible(widget, 0, 24);
                return;
            }
}

// Takes the first active patient who matches. Both year bounds are exclusive, so births from 1986
// to 1999 pass and 1985 or 2000 do not. A patient without a birthday is passed over.
int womanNotFollowedYet(SceneContext &c)
{
    auto &store = c.server().practice().part<standin::PatientStore>();
    for (const standin::StoredPatient *p : store.active())
        if (p->gender == QLatin1String("female") && !p->isPregnant && p->birthday && p->birthday->year() > 1985
            && p->birthday->year() < 2000)
            return p->id;
    // With no match the first active patient is taken, whoever that is, so the store must hold at
    // least one.
    return store.active().first()->id;
}

// The registrar's constructor runs before main and files the function under its name, which also
// names the saved picture; a second scene of the same name would replace this one. Returning
// nullptr asks main for the whole window with the visible dialogs painted over it, so an early
// return saves the window as it stands then.
SceneRegistrar pregnancyFilled("pregnancy-dialog-filled", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(womanNotFollowedYet(c)));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    c.settle(400);
    auto *tile = c.window()->findChild<ActionTile *>(QStringLiteral("pregnancyTile"));
    if (!tile)
        return nullptr;
    bringIntoItsScroll(tile);
    c.settle(200);
    QTest::mouseClick(tile, Qt::LeftButton);
    PregnancyDialog *dialog = nullptr;
    // The dialog is sought among the top-level widgets. The search leaves what it finds in dialog,
    // and sets it back to null when that one is not visible yet. If none shows in time, waitUntil
    // throws and runScene reports the scene as failed.
    c.waitUntil([&dialog] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if ((dialog = qobject_cast<PregnancyDialog *>(top)) && dialog->isVisible())
                return true;
        dialog = nullptr;
        return false;
    });
    if (!dialog)
        return nullptr;
    // Both dates are counted back from the application's clock, so they stay 14 days apart (80 -
    // 66) whatever the day.
    const QDate today = appClock().today();
    typeAsAPerson(dialog->lastPeriodField()->editor(), today.addDays(-80).toString(QStringLiteral("dd/MM/yyyy")));
    typeAsAPerson(dialog->startField()->editor(), today.addDays(-66).toString(QStringLiteral("dd/MM/yyyy")));
    if (dialog->fetusField())
        typeAsAPerson(dialog->fetusField()->editor(), QStringLiteral("1"));
    if (dialog->childrenField())
        typeAsAPerson(dialog->childrenField()->editor(), QStringLiteral("2"));
    c.settle(500);
    return nullptr;
});

// The seeded consultation opened in place, its "Ordo médicale" pressed, a
// medication added and its posology typed in the open line editor.
QWidget *lineEditorInTheSideColumn(SceneContext &c, QSize size)
{
    const std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, size);
    if (!saved)
        return nullptr;
    (void)RootStates::get<PatientRecordState>().openConsultation(consultationSeed(saved), nullptr, false);
    c.settle(600);
    auto *plan = c.root()->findChild<CarePlanPanel *>();
    if (!plan || !plan->newDocumentButton(QStringLiteral("Ordo médicale")))
        return nullptr;
    plan->newDocumentButton(QStringLiteral("Ordo médicale"))->click();
    c.waitUntil([&c] { return c.root()->findChild<MedicationPrescriptionDialog *>() != nullptr; });
    c.settle(300);
    const standin::OrderedJson *found = c.server().practice().part<standin::MedicationStore>().medicationNamed(
        QStringLiteral("Amoxicilline 1 g, comprimé dispersible"));
    if (!found)
        return nullptr;
    RootStates::get<MedicationPrescriptionState>().addMedication(Medication::fromJson(Json::parse(found->dump())));
    MedicationLineEditor *editor = nullptr;
    c.waitUntil([&c, &editor] { return (editor = c.root()->findChild<MedicationLineEditor *>()) != nullptr; });
    if (!editor)
        return nullptr;
    c.settle(300);
    typeAsAPerson(editor->posologyField()->editor(), QStringLiteral("1 comprimé matin et soir pendant 7 jours"));
    c.settle(400);
    bringIntoItsScroll(editor);
    c.settle(300);
    return nullptr;
}

SceneRegistrar lineEditor1280("medication-line-editor-1280x800",
                              [](SceneContext &c) { return lineEditorInTheSideColumn(c, {1280, 800}); });
SceneRegistrar lineEditor1600("medication-line-editor-1600x970",
                              [](SceneContext &c) { return lineEditorInTheSideColumn(c, {1600, 970}); });

// A new consultation typed and saved with "Valider la consultation", then
// the record opened again so that its history reads what the back-end keeps.
bool saveTypedConsultation(SceneContext &c, QSize size)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int patientId = c.server().practice().part<standin::PatientStore>().active().first()->id;
    const QString location = QStringLiteral("/patient/%1/details").arg(patientId);
    c.openApp(size, location);
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    RootStates::get<PatientRecordState>().startNewConsultation();
    ConsultationForm *form = nullptr;
    c.waitUntil([&c, &form] { return (form = c.root()->findChild<ConsultationForm *>()) != nullptr; });
    if (!form)
        return false;
    c.settle(400);
    typeAsAPerson(form->subjectField()->field()->editor(), QStringLiteral("Douleurs abdominales"));
    typeParagraphsAsAPerson(form->examinationEditor()->textEdit(),
                   {QStringLiteral("Douleurs abdominales depuis trois jours, sans fièvre."),
                    QStringLiteral("Transit conservé, pas de vomissement."),
                    QStringLiteral("Antécédent d'appendicectomie en 2015.")});
    typeParagraphsAsAPerson(form->examEditor()->textEdit(),
                   {QStringLiteral("Abdomen souple, dépressible, sensibilité de la fosse iliaque gauche."),
                    QStringLiteral("Conclusion : colopathie fonctionnelle probable.")});
    c.settle(300);
    auto *save = c.root()->findChild<QWidget *>(QStringLiteral("saveConsultationButton"));
    if (!save)
        return false;
    auto &store = c.server().practice().part<standin::ConsultationStore>();
    // The count is taken before the click. The store lives in this process, so one more
    // consultation in it shows that the save reached the back-end, whatever the screen says.
    const qsizetype before = store.consultations.size();
    QTest::mouseClick(save, Qt::LeftButton);
    if (!c.waitUntil([&store, before] { return store.consultations.size() > before; }))
        return false;
    c.settle(600);
    // openApp deletes the old window first, so form, save and the other widgets found above are
    // gone from here on.
    c.openApp(size, location);
    // Waits for the history to show its list, which is why openSavedCard uses the list without
    // testing it again.
    return c.waitUntil([&c] {
        auto *list = c.window()->findChild<ConsultationHistoryList *>();
        return list && list->view() == ConsultationHistoryList::View::list;
    });
}

// The card of the consultation just saved, opened from its row.
ConsultationCard *openSavedCard(SceneContext &c, QSize size)
{
    if (!saveTypedConsultation(c, size))
        return nullptr;
    c.settle(400);
    auto *list = c.window()->findChild<ConsultationHistoryList *>();
    ConsultationHistoryRow *row = nullptr;
    // Built rows of another kind become null in the cast and are passed over. The first
    // consultation row is taken for the one just saved, which holds while the list starts with the
    // newest.
    for (QWidget *built : list->builtRows())
        if ((row = qobject_cast<ConsultationHistoryRow *>(built)))
            break;
    if (!row)
        return nullptr;
    QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));
    ConsultationCard *card = nullptr;
    // There may be no side panel yet, so it is tested before it is searched.
    c.waitUntil([&card] { return currentSidePanel() && (card = currentSidePanel()->findChild<ConsultationCard *>()); });
    c.settle(700);
    return card;
}

SceneRegistrar savedCard("history-card-saved", [](SceneContext &c) -> QWidget * {
    openSavedCard(c, {1440, 900});
    return nullptr;
});

SceneRegistrar reopened("consultation-reopened", [](SceneContext &c) -> QWidget * {
    ConsultationCard *card = openSavedCard(c, {1440, 900});
    if (!card || !card->editButton())
        return nullptr;
    card->editButton()->click();
    // The form typed into earlier went with its window when the record was opened again, so a form
    // found now is the reopened one.
    c.waitUntil([&c] { return c.root()->findChild<ConsultationForm *>() != nullptr; });
    c.settle(900);
    return nullptr;
});

// The tabbed page of a narrow window, a consultation typed into: its
// "Interrogatoire" tapped, three paragraphs written in the sheet it opens.
SceneRegistrar compactTyped("consultation-compact-typed-560x800", [](SceneContext &c) -> QWidget * {
    const std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, {560, 800});
    auto *record = c.root()->findChild<PatientRecordPage *>();
    if (!record || !saved)
        return nullptr;
    (void)RootStates::get<PatientRecordState>().openConsultationFullPage(record->pageFrame(), consultationSeed(saved));
    ConsultationObservationsView *observations = nullptr;
    c.waitUntil([&] { return (observations = record->findChild<ConsultationObservationsView *>()) != nullptr; });
    if (!observations)
        return nullptr;
    c.settle(400);
    QTest::mouseClick(observations->examinationBox(), Qt::LeftButton, {}, QPoint(20, 12));
    // The sheet is read right after the click with no wait, so the click itself has to open it.
    auto *sheet = qobject_cast<ObservationSheet *>(observations->sheet());
    if (!sheet)
        return nullptr;
    c.settle(300);
    QTextEdit *edit = sheet->editor()->textEdit();
    edit->moveCursor(QTextCursor::End);
    for (const QString &paragraph : {QStringLiteral("Fatigue depuis deux semaines, sommeil conservé."),
                                     QStringLiteral("Pas de fièvre, appétit diminué."),
                                     QStringLiteral("Glycémies capillaires entre 1,40 et 1,80 g/L le matin.")}) {
        // Return comes before each paragraph, the first too, so the new text starts on its own
        // line below what the editor already holds. typeParagraphsAsAPerson would not do here: it
        // presses no Return first, and its click near the top left corner would move the cursor
        // away from the end.
        QTest::keyClick(edit, Qt::Key_Return);
        keysAsAPerson(edit, paragraph);
    }
    c.settle(500);
    return nullptr;
});

} // namespace
