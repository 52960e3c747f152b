// Scenes of the consultation's documents: a biology prescription filled from
// a template, the letter's ready-made requests and its drafting, the dental
// care editor wide and narrow, and the template dialog refusing a name.
#include "host/screenshots/Scenes.h"
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/ConsultationsRegistration.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanDocumentsTab.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/page/ConsultationPageCompact.h"
#include "frame/shell/PageFrame.h"
#include "patients/record/PatientRecordPage.h"
#include "frame/app/RootApp.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "patients/dental/DentalChart.h"
#include "patients/dental/ToothShapes.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/dental/DentalCareDialog.h"
#include "prescriptions/documents/DocumentTemplateDialog.h"
#include "prescriptions/documents/TextPrescriptionDialog.h"
#include "prescriptions/letters/LetterTitlePicker.h"
#include "prescriptions/letters/MedicalLetterDialog.h"
#include "standin/ConsultationStore.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Typed as a French keyboard would: accented letters arrive as their text.
void typeDocumentText(QWidget *widget, const QString &text)
{
    // Each character is sent on its own. ASCII ones go as ordinary key clicks, while the rest,
    // such as "é" (0xE9), go as an event with no real key code that carries the letter as its
    // text.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The seeded diabetes follow-up, opened in place with its care plan beside it.
CarePlanPanel *openSavedCarePlan(SceneContext &c, QSize size)
{
    // The result of openConsultation is dropped, so nothing here waits for the opening itself; the
    // wait below watches for the panel instead. When no seeded record comes back, the opening is
    // skipped and the panel may be missing.
    if (std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, size))
        (void)RootStates::get<PatientRecordState>().openConsultation(consultationSeed(saved), nullptr, false);
    c.waitUntil([&c] { return c.root()->findChild<CarePlanPanel *>() != nullptr; });
    c.settle(500);
    // Looked up again once the page has settled. It can be null, so callers test it before they
    // touch the panel.
    return c.root()->findChild<CarePlanPanel *>();
}

// Finds the first T under the window that is really on screen. A plain findChild could return one
// that exists but is hidden, so the scenes use this both as a wait condition and to fetch the
// dialog afterwards. Null means none is visible.
template<typename T>
T *visibleChild(SceneContext &c)
{
    for (T *found : c.window()->findChildren<T *>())
        if (found->isVisible())
            return found;
    return nullptr;
}

// Types part of a template's title into the dialog's search field, waits for the suggestion whose
// title equals the wanted one exactly, and clicks it. The typed text only narrows the list:
// "thyro" brings up suggestions, but the full "Bilan thyroïdien" decides which row is taken.
void pickTemplate(SceneContext &c, TextPrescriptionDialog *dialog, const QString &typed, const QString &title)
{
    QLineEdit *line = dialog->searchField()->editor();
    QTest::mouseClick(line, Qt::LeftButton);
    typeDocumentText(line, typed);
    QWidget *row = nullptr;
    // The rows are read afresh on each poll, because the suggestions change while the search runs.
    // The row found is kept through the reference capture, for the click after the wait.
    c.waitUntil([&] {
        for (QWidget *r : dialog->searchField()->suggestions()->rows())
            if (auto *label = r->findChild<QLabel *>(QStringLiteral("tileTitle")); label && label->text() == title)
                row = r;
        return row != nullptr;
    });
    // Without a matching row nothing is clicked, and the scene carries on with no template
    // applied.
    if (row)
        QTest::mouseClick(row, Qt::LeftButton);
    c.settle(300);
}

// Opens the care plan at 1440 by 900 and clicks its button for a new biology prescription. It
// returns the visible dialog, or null if the panel or the dialog did not appear; both biology
// scenes start from here.
TextPrescriptionDialog *openBiology(SceneContext &c)
{
    CarePlanPanel *panel = openSavedCarePlan(c, {1440, 900});
    if (!panel)
        return nullptr;
    QTest::mouseClick(panel->newDocumentButton(QStringLiteral("Ordo biologique")), Qt::LeftButton);
    c.waitUntil([&c] { return visibleChild<TextPrescriptionDialog>(c) != nullptr; });
    c.settle(700);
    return visibleChild<TextPrescriptionDialog>(c);
}

// The filled prescription is the picture, so the scene stops after the template is picked. The
// null result is the same whether the steps were completed or ended early.
SceneRegistrar biologyTemplate("biology-after-template", [](SceneContext &c) -> QWidget * {
    TextPrescriptionDialog *dialog = openBiology(c);
    if (!dialog)
        return nullptr;
    pickTemplate(c, dialog, QStringLiteral("semestriel"), QStringLiteral("Bilan semestriel diabète (ALD)"));
    // A text editor without focus draws no blinking caret, so the picture does not depend on the
    // moment it is taken.
    dialog->textSection()->editor()->textEdit()->clearFocus();
    c.settle(500);
    return nullptr;
});

// Picks a template, then tries to save it as a new one and has the server refuse, so that the
// template dialog shows its error line.
SceneRegistrar templateDialogRefused("template-dialog-refused", [](SceneContext &c) -> QWidget * {
    TextPrescriptionDialog *dialog = openBiology(c);
    if (!dialog)
        return nullptr;
    pickTemplate(c, dialog, QStringLiteral("thyro"), QStringLiteral("Bilan thyroïdien"));
    OrderedJson refusal;
    refusal["succeeded"] = false;
    refusal["messages"] = OrderedJson::array({"Un modèle porte déjà ce nom", "Choisissez un autre titre"});
    // The refusal must be in place before the validate button is clicked, since that click is what
    // should meet it. Only the body is given; the other fields of Failure keep their defaults.
    c.server().fail("POST", QStringLiteral("/api/v1/ModelBiologicalPrescriptions/create"),
                    standin::Failure{.body = refusal});
    QTest::mouseClick(dialog->addTemplateButton(), Qt::LeftButton);
    c.waitUntil([&c] { return visibleChild<DocumentTemplateDialog>(c) != nullptr; });
    DocumentTemplateDialog *templates = visibleChild<DocumentTemplateDialog>(c);
    if (!templates)
        return nullptr;
    // The title typed is that of the template just picked, which fits the refusal's first message.
    // The refusal itself comes from the prepared reply, not from a comparison of names.
    typeDocumentText(templates->titleField()->editor(), QStringLiteral("Bilan thyroïdien"));
    typeDocumentText(templates->modelField()->editor(), QStringLiteral("Endocrinologie"));
    QTest::mouseClick(templates->validateButton(), Qt::LeftButton);
    // Text in the error line is the sign that the refusal has come back and been handled. A fixed
    // pause alone could catch the dialog before its answer.
    c.waitUntil([templates] { return !templates->errorLine()->text().isEmpty(); });
    c.settle(600);
    return nullptr;
});

// Opens a new letter from the care plan and clicks the header of its title picker, which leaves
// the ready-made requests at hand for both letter scenes. Returns null if the panel or the dialog
// did not appear.
MedicalLetterDialog *openLetter(SceneContext &c)
{
    CarePlanPanel *panel = openSavedCarePlan(c, {1440, 900});
    if (!panel)
        return nullptr;
    QTest::mouseClick(panel->newDocumentButton(QStringLiteral("Courrier")), Qt::LeftButton);
    c.waitUntil([&c] { return visibleChild<MedicalLetterDialog>(c) != nullptr; });
    c.settle(700);
    MedicalLetterDialog *dialog = visibleChild<MedicalLetterDialog>(c);
    if (dialog)
        QTest::mouseClick(dialog->titlePicker()->header(), Qt::LeftButton);
    c.settle(300);
    return dialog;
}

// The state openLetter leaves behind is already the whole picture, so its result is not needed.
SceneRegistrar letterSuggestions("letter-suggestions", [](SceneContext &c) -> QWidget * {
    openLetter(c);
    return nullptr;
});

SceneRegistrar letterGenerating("letter-generating", [](SceneContext &c) -> QWidget * {
    // The chat reply is held back for 20000 ms, far longer than the 500 ms pause at the end, so
    // the letter is still being drafted when the picture is taken. This is set before the dialog
    // opens, ahead of any request it could make.
    c.server().fail("POST", QStringLiteral("/api/v1/AssistantAi/chat"), standin::Failure{.delayMs = 20000});
    MedicalLetterDialog *dialog = openLetter(c);
    if (!dialog)
        return nullptr;
    // Cards are recognised by their suggestionTitle property, not by a label on screen, so the
    // text here must equal that property exactly.
    for (QWidget *card : dialog->titlePicker()->cards())
        if (card->property("suggestionTitle").toString() == QLatin1String("Courrier d'adressage"))
            QTest::mouseClick(card, Qt::LeftButton);
    c.waitUntil([dialog] { return dialog->isGenerating(); });
    c.settle(500);
    return nullptr;
});

// The dental editor from the care plan's menu, an act chosen and teeth marked.
QWidget *dentalScene(SceneContext &c, QSize size)
{
    CarePlanPanel *panel = openSavedCarePlan(c, size);
    if (!panel)
        return nullptr;
    // The action is triggered straight from the button's menu, so no popup has to be opened and
    // closed again. A missing button or menu ends the scene.
    QToolButton *menuButton = panel->findChild<QToolButton *>(QStringLiteral("carePlanMenuButton"));
    QMenu *menu = menuButton ? menuButton->menu() : nullptr;
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Soin dentaire"))
            action->trigger();
    // The form being visible is not enough: the clicks further down are placed from the tooth
    // outlines, so the chart has to be loaded too. This wait is given its own limit of 8000.
    c.waitUntil([&c] {
        DentalCareForm *form = visibleChild<DentalCareForm>(c);
        return form && form->chart()->isLoaded();
    }, 8000);
    DentalCareForm *form = visibleChild<DentalCareForm>(c);
    if (!form)
        return nullptr;
    typeDocumentText(form->actField()->editor(), QStringLiteral("composite deux"));
    // An open list may still be empty, so the wait also asks for a row; first() on the next line
    // needs one.
    c.waitUntil([form] { return form->actField()->isListOpen() && !form->actField()->suggestions()->rows().isEmpty(); });
    QTest::mouseClick(form->actField()->suggestions()->rows().first(), Qt::LeftButton);
    c.settle(200);
    typeDocumentText(form->noteField()->editor(), QStringLiteral("Carie distale, contrôle dans trois semaines."));
    // These are FDI tooth numbers: the first digit is the quadrant and the second the place
    // counted from the midline, so 36 and 37 are neighbours at the lower left and 46 is at the
    // lower right. Each must be known to fdiToToothId, whose result is dereferenced without a
    // test.
    for (int fdi : {36, 37, 46}) {
        const QPainterPath outline = form->chart()->toothOutline(*fdiToToothId(fdi));
        // The click lands in the middle of the outline's bounding box, in the chart's own
        // coordinates. An outline from (100, 200) to (140, 260) is clicked at (120, 230).
        QTest::mouseClick(form->chart(), Qt::LeftButton, {}, outline.boundingRect().center().toPoint());
    }
    c.settle(700);
    return nullptr;
}

// The lambda needs no written return type because dentalScene already returns a QWidget pointer.
// Those ending in a bare nullptr must spell it out.
SceneRegistrar dentalWide("dental-care-wide", [](SceneContext &c) { return dentalScene(c, {1440, 900}); });
// A narrow window: the tabbed consultation page, its dental entry opened as a
// page of its own from the documents of the care plan.
SceneRegistrar dentalNarrow("dental-care-narrow", [](SceneContext &c) -> QWidget * {
    const std::shared_ptr<Consultation> saved = openSeededConsultationRecord(c, {560, 900}, 1);
    // Both the record page and the saved consultation are needed below: the page gives the frame
    // to open in, the consultation what to open.
    auto *record = c.root()->findChild<PatientRecordPage *>();
    if (!record || !saved)
        return nullptr;
    (void)RootStates::get<PatientRecordState>().openConsultationFullPage(record->pageFrame(), consultationSeed(saved));
    // Looked up straight after the call, with no wait between, so the scene ends here if the
    // compact page is not in place by then.
    auto *page = record->findChild<ConsultationPageCompact *>();
    if (!page)
        return nullptr;
    // Tab indexes count from zero, so this is the second tab. The pause lets the page settle
    // before the documents are searched for.
    page->tabs()->setCurrentIndex(1);
    c.settle(500);
    auto *documents = page->findChild<CarePlanDocumentsTab *>();
    if (!documents)
        return nullptr;
    documents->tabs()->setCurrentIndex(1);
    c.settle(300);
    const QList<CarePlanDocumentTile *> tiles = documents->tiles();
    // An empty list has no last tile to click, so the scene ends here.
    if (tiles.isEmpty())
        return nullptr;
    QTest::mouseClick(tiles.last()->editButton(), Qt::LeftButton);
    c.waitUntil([&c] {
        DentalCareForm *form = visibleChild<DentalCareForm>(c);
        return form && form->chart()->isLoaded();
    }, 8000);
    DentalCareForm *form = visibleChild<DentalCareForm>(c);
    // One tooth is marked here, against three in the wide scene. Without a form the click is
    // skipped and the scene still settles and ends normally.
    if (form) {
        const QPainterPath outline = form->chart()->toothOutline(*fdiToToothId(37));
        QTest::mouseClick(form->chart(), Qt::LeftButton, {}, outline.boundingRect().center().toPoint());
    }
    c.settle(700);
    return nullptr;
});

} // namespace
