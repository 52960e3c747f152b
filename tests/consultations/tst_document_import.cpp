// Outside documents in a consultation: the import screen, the viewer of a
// saved document and the preview of a file, clicked and typed for real.
#include "consultations/imports/DocumentImportDialog.h"
#include "consultations/imports/ExternalDocumentForm.h"
#include "consultations/imports/ExternalDocumentViewer.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "consultations/imports/FilePreview.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "standin/ConsultationStore.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>
#include <functional>
#include <QTest>
#include <QToolButton>

using namespace standin;

namespace {

// Chooses the content by the lowercased end of the name, so "Scan.PDF" gets a real sample PDF. A
// name such as "e.jpg" gets plain text, which is enough for tests that look at the list and not at
// the picture. Without a full stop the whole name counts as the extension and the plain text is
// used too.
SelectedFile fileNamed(const QString &name)
{
    const QString extension = name.section(QLatin1Char('.'), -1).toLower();
    if (extension == QStringLiteral("pdf"))
        return {name, ConsultationStore::samplePdf(name)};
    if (extension == QStringLiteral("png"))
        return {name, ConsultationStore::samplePng()};
    return {name, QByteArray("contenu")};
}


// Answers the question `ask` raises and waits until it is let go of: the
// dialog hears the answer on its next turn of the event loop, and a press
// before then is taken for the question already asked.
void answerImportQuestionAndWait(bool confirm, const std::function<void()> &ask)
{
    // Tells "not asked yet" from "asked and gone": the guarded pointer below is null in both
    // cases, so the pointer alone would end the wait before the question had opened.
    bool asked = false;
    QPointer<QWidget> question;
    // Registered before ask() runs, so the question is caught whenever it opens. The handler
    // writes to locals of this function, which the wait at the end keeps alive until the dialog is
    // gone.
    testing::onNextModal([confirm, &asked, &question](QWidget *dialog) {
        asked = true;
        question = dialog;
        if (auto *button = dialog->findChild<QPushButton *>(confirm ? "confirmButton" : "cancelButton"))
            button->click();
    });
    ask();
    QTRY_VERIFY(asked && !question);
}

// Types into the editor inside the note's field key by key, so the form hears the changes as it
// would from a user. Text already there is not cleared: the keys go in at the cursor. The note
// lands in whichever document is current at that moment.
void typeNote(ExternalDocumentForm *form, const QString &text)
{
    auto *area = form->noteField()->findChild<QPlainTextEdit *>();
    area->setFocus();
    QTest::keyClicks(area, text);
}

} // namespace

class TestDocumentImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<DocumentImportDialog> dialog;
    // One entry for each call of the filing callback, holding the whole list of that call. Its
    // size therefore shows whether documents were filed, and whether they were filed twice.
    QList<QList<ExternalDocument>> handedOver;
    int closed = 0;

    // Opens the dialog for patient 7 and consultation 42, the two numbers the import test looks
    // for in a new document. The fixture must already be signed in. The member keeps ownership, so
    // the returned pointer is good until cleanup() or another call.
    DocumentImportDialog *shownDialog()
    {
        dialog = std::make_unique<DocumentImportDialog>(
            7, 42, [this](QList<ExternalDocument> documents) { handedOver << documents; }, [this] { ++closed; });
        dialog->resize(1200, 700);
        dialog->show();
        // QVERIFY returns without a value when it fails, which does not compile in a function
        // returning a pointer, so it sits in a lambda of its own. A window that never shows marks
        // the test as failed, but the dialog is still returned.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(dialog.get())); }();
        return dialog.get();
    }

private Q_SLOTS:
    // The recorded calls are emptied here because one test object serves all the tests; a filing
    // left from the test before would otherwise be counted again.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        handedOver.clear();
        closed = 0;
    }
    void cleanup()
    {
        dialog.reset();
        fixture.reset();
    }

    void aFileIsPreviewedByItsExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // The kind travels as an int, so the column needs no meta-type for the enum. The test
        // casts the preview's kind the same way before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mime");
        QTest::newRow("Scan.PDF") << "Scan.PDF" << ConsultationStore::samplePdf(QStringLiteral("Scan"))
                                  << int(FilePreview::Kind::pdf) << "application/pdf";
        QTest::newRow("a picture") << "Photo.png" << ConsultationStore::samplePng() << int(FilePreview::Kind::image)
                                   << "image/png";
        // With no extension to go by, the type falls back to the general one for bytes, and there
        // is nothing to show.
        QTest::newRow("no full stop") << "radio" << QByteArray("contenu") << int(FilePreview::Kind::unavailable)
                                      << "application/octet-stream";
        // The type follows the name alone, but the kind also needs content that can be read: this
        // one is still image/jpeg, yet the preview is unavailable.
        QTest::newRow("a picture that is not one") << "Photo.jpg" << QByteArray("pas une image")
                                                   << int(FilePreview::Kind::unavailable) << "image/jpeg";
        QTest::newRow("an SVG") << "Schéma.svg"
                                << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                              "<rect width='40' height='20' fill='#107ACA'/></svg>")
                                << int(FilePreview::Kind::image) << "image/svg+xml";
    }
    void aFileIsPreviewedByItsExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(QString, mime);
        ExternalDocument document = ExternalDocument::blank();
        // The file's name is handed over as the title. With the content, it is all this test gives
        // the preview and mimeTypeOfDocument() to judge by.
        document.title = name;
        document.content = content;
        FilePreview preview(document);
        QCOMPARE(int(preview.kind()), kind);
        QCOMPARE(mimeTypeOfDocument(document), mime);
        if (preview.kind() == FilePreview::Kind::unavailable)
            QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("filePreviewUnavailable"))->text(),
                     FilePreview::unavailableText);
        if (preview.kind() == FilePreview::Kind::pdf)
            QVERIFY(preview.pdfPreview()->isReadable());
    }

    // Follows the list through two later additions. A first file enables the form and becomes
    // current with the values of an unsaved document: id 0, type "Autre", and the patient and
    // consultation the dialog was opened for. Adding to a list already filled puts the current row
    // back to the first.
    void importedFilesAreListedAndTheFirstStaysCurrent()
    {
        DocumentImportDialog *d = shownDialog();
        QVERIFY(!d->form()->isEnabled());
        d->addFiles({fileNamed(QStringLiteral("Scan.PDF"))});
        QCOMPARE(d->currentIndex(), 0);
        const ExternalDocument scan = d->currentDocument();
        QCOMPARE(scan.contentType, QStringLiteral("Autre"));
        QCOMPARE(scan.id, 0);
        QCOMPARE(scan.patientId, 7);
        QCOMPARE(scan.consultationId, std::optional<int>(42));
        QVERIFY(qobject_cast<FilePreview *>(d->preview()));
        QCOMPARE(qobject_cast<FilePreview *>(d->preview())->kind(), FilePreview::Kind::pdf);
        QVERIFY(d->form()->isEnabled());
        d->addFiles({fileNamed(QStringLiteral("b.png")), fileNamed(QStringLiteral("c.png"))});
        // Moves away from row 0, so that finding row 0 current after the next addition shows a
        // real move and not a row that never changed.
        d->makeCurrent(2);
        // Two more into three: the first of the list becomes current again.
        d->addFiles({fileNamed(QStringLiteral("d.pdf")), fileNamed(QStringLiteral("e.jpg"))});
        QCOMPARE(d->documents().size(), 5);
        QCOMPARE(d->currentIndex(), 0);
        QCOMPARE(d->list()->currentRow(), 0);
        QCOMPARE(d->list()->item(4)->text(), QStringLiteral("e.jpg"));
    }

    // Fills the note, type and date of the first document, then clicks the second. The edits must
    // be in the first document's record by then, and the form must show the second one's empty
    // note, so nothing leaks across when the form is filled again.
    void eachFieldWritesIntoTheCurrentDocumentOnly()
    {
        DocumentImportDialog *d = shownDialog();
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.pdf"))});
        typeNote(d->form(), QStringLiteral("Bilan renal"));
        QComboBox *combo = d->form()->categoryField()->comboBox();
        const int chosen = combo->findText(QStringLiteral("Analyses biologiques"));
        combo->setCurrentIndex(chosen);
        // Changing the index in code does not raise activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand to stand for the click.
        Q_EMIT combo->activated(chosen);
        auto *date = d->form()->dateField()->findChild<QLineEdit *>();
        // Selected first, so the typed date replaces the one already in the field instead of being
        // mixed into it.
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("07/03/2025"));
        // The mouse events of a list go to its viewport, and visualItemRect() gives the row's
        // place in the viewport's own coordinates.
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, d->list()->visualItemRect(d->list()->item(1)).center());
        QCOMPARE(d->currentIndex(), 1);
        QCOMPARE(d->form()->noteField()->text(), QString());
        const ExternalDocument first = d->documents().first();
        QCOMPARE(first.note, QStringLiteral("Bilan renal"));
        QCOMPARE(first.contentType, QStringLiteral("Analyses biologiques"));
        QCOMPARE(first.date, QDate(2025, 3, 7));
        QCOMPARE(d->documents().at(1).note, QString());
    }

    // Documents are filed as they are, in "Autre" and without a note too;
    // only a date typed that does not exist keeps the dialog open.
    void classifyingRefusesOnlyADateThatDoesNotExist_data()
    {
        QTest::addColumn<QString>("firstNote");
        // Empty means the date is left alone, not cleared: the test then skips the field
        // altogether, and the document goes with the date it was given on import.
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<bool>("handed");
        QTest::newRow("second without note") << "Bilan" << QString() << true;
        QTest::newRow("none with a note") << QString() << QString() << true;
        // February 2024 has 29 days, so the text has the full shape of a date and fails only
        // because the day does not exist.
        QTest::newRow("a date that does not exist") << "Bilan" << "31/02/2024" << false;
    }
    void classifyingRefusesOnlyADateThatDoesNotExist()
    {
        QFETCH(QString, firstNote);
        QFETCH(QString, firstDate);
        QFETCH(bool, handed);
        DocumentImportDialog *d = shownDialog();
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.pdf"))});
        // The form has to be on screen before its fields are given the focus and typed into.
        QTRY_VERIFY(d->form()->isVisible());
        if (!firstNote.isEmpty())
            typeNote(d->form(), firstNote);
        if (!firstDate.isEmpty()) {
            auto *date = d->form()->dateField()->findChild<QLineEdit *>();
            date->setFocus();
            date->selectAll();
            QTest::keyClicks(date, firstDate);
        }
        QTest::mouseClick(d->classifyButton(), Qt::LeftButton);
        if (handed) {
            QCOMPARE(handedOver.size(), 1);
            QCOMPARE(handedOver.first().size(), 2);
            QCOMPARE(handedOver.first().at(0).note, firstNote);
            QCOMPARE(handedOver.first().at(1).note, QString());
            QCOMPARE(handedOver.first().at(1).contentType, QStringLiteral("Autre"));
            QCOMPARE(closed, 1);
            // A row that files its documents ends here; what follows is for the refused date.
            return;
        }
        QVERIFY(handedOver.isEmpty());
        QCOMPARE(closed, 0);
        // The document with the wrong date was already the current one, so the refusal leaves the
        // user on it, with the message beside the field.
        QCOMPARE(d->currentIndex(), 0);
        auto *message = d->form()->dateField()->findChild<QLabel *>(QStringLiteral("validationMessage"));
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), LabeledTextField::invalidDateMessage);
        // The note's field says nothing: a note is not needed.
        QVERIFY(!d->form()->noteField()->findChild<QLabel *>(QStringLiteral("validationMessage"))->isVisible());
    }

    // A date emptied or mistyped in a document the user then left is found
    // when classifying: that document comes back with its text and message,
    // and nothing is filed with the date it had before.
    void everyDocumentsDateIsCheckedBeforeFiling_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // An emptied date has a message of its own, apart from the one for a text that is not a
        // date. The other two rows share that second message.
        QTest::newRow("emptied") << QString() << ExternalDocumentForm::dateMessage;
        QTest::newRow("a day that does not exist") << "31/02/2024" << LabeledTextField::invalidDateMessage;
        QTest::newRow("half typed") << "07/03/20" << LabeledTextField::invalidDateMessage;
    }
    void everyDocumentsDateIsCheckedBeforeFiling()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        DocumentImportDialog *d = shownDialog();
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.pdf")),
                     fileNamed(QStringLiteral("c.pdf"))});
        QTRY_VERIFY(d->form()->isVisible());
        // The second document's date is changed, then spoiled, then left.
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {},
                          d->list()->visualItemRect(d->list()->item(1)).center());
        QCOMPARE(d->currentIndex(), 1);
        auto *date = d->form()->dateField()->findChild<QLineEdit *>();
        date->setFocus();
        date->selectAll();
        // A good date goes in first, so the document holds 7 March 2025 when the text is spoiled.
        // If leaving quietly kept that older date, the filing below would go through and the test
        // would see it.
        QTest::keyClicks(date, QStringLiteral("07/03/2025"));
        date->selectAll();
        // Clears the field by key before typing. In the "emptied" row nothing is typed afterwards,
        // so this is the step that leaves it empty.
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClicks(date, typed);
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {},
                          d->list()->visualItemRect(d->list()->item(2)).center());
        // Leaving a document with a spoiled date is allowed; the check comes when classifying, and
        // has to reach documents that are no longer on screen.
        QCOMPARE(d->currentIndex(), 2);
        QTest::mouseClick(d->classifyButton(), Qt::LeftButton);
        QVERIFY(handedOver.isEmpty());
        QCOMPARE(closed, 0);
        // The one in fault is shown, as the user left it.
        QCOMPARE(d->currentIndex(), 1);
        QCOMPARE(d->list()->currentRow(), 1);
        // The text comes back letter for letter, "07/03/20" included, so the dialog has to
        // remember what was typed and not just the last date it could read.
        QCOMPARE(d->form()->dateField()->text(), typed);
        auto *shown = d->form()->dateField()->findChild<QLabel *>(QStringLiteral("validationMessage"));
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->text(), message);
        // Corrected, every document goes.
        date = d->form()->dateField()->findChild<QLineEdit *>();
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("08/03/2025"));
        QTest::mouseClick(d->classifyButton(), Qt::LeftButton);
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.first().size(), 3);
        // The corrected day is the 8th and not the 7th typed earlier, so this tells the correction
        // apart from the older good date.
        QCOMPARE(handedOver.first().at(1).date, QDate(2025, 3, 8));
        QCOMPARE(closed, 1);
    }

    // The last note is typed and the button pressed with no change of document between, so filing
    // must take in what is still in the form as well as what was stored on moving to the second
    // row. The content has to come through byte for byte.
    void classifyingHandsTheWholeListOver()
    {
        DocumentImportDialog *d = shownDialog();
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.png"))});
        typeNote(d->form(), QStringLiteral("Compte rendu"));
        d->makeCurrent(1);
        typeNote(d->form(), QStringLiteral("Photo"));
        QTest::mouseClick(d->classifyButton(), Qt::LeftButton);
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.first().size(), 2);
        QCOMPARE(handedOver.first().at(1).note, QStringLiteral("Photo"));
        QCOMPARE(handedOver.first().at(1).content, ConsultationStore::samplePng());
        QCOMPARE(closed, 1);
    }

    // Two entries share the same title and content, and the second is ticked while the first
    // carries a note. Removing by title or content could take the wrong twin. After the deletion
    // the noted one is still at 0 and "c.pdf" has moved from 2 to 1.
    void aSelectionIsDeletedByIdentity()
    {
        DocumentImportDialog *d = shownDialog();
        // The same file dropped twice is two documents.
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("c.pdf"))});
        typeNote(d->form(), QStringLiteral("Premier"));
        d->list()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(d->selectedIndexes(), QList<int>{1});
        // The answer is arranged before the press that raises the question. The deletion follows
        // on a later turn of the event loop, hence the wait for the list to shrink.
        testing::answerNextQuestion(true);
        QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(d->documents().size(), 2);
        QCOMPARE(d->documents().at(0).note, QStringLiteral("Premier"));
        QCOMPARE(d->documents().at(1).title, QStringLiteral("c.pdf"));
        QCOMPARE(d->currentIndex(), 0);
        // The tick belongs to the document that went, not to its row: "c.pdf" now sits in row 1
        // and must not come up ticked.
        QVERIFY(d->selectedIndexes().isEmpty());
    }

    // Goes from two documents to none. Deleting the current one makes the next document current at
    // the same index, a cancelled question leaves the list as it was, and deleting the last one
    // leaves no current index and a disabled form.
    void deletingTheCurrentOneMovesOnOrEmptiesTheForm()
    {
        DocumentImportDialog *d = shownDialog();
        d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.pdf"))});
        d->list()->item(0)->setCheckState(Qt::Checked);
        testing::answerNextQuestion(true);
        QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(d->documents().size(), 1);
        QCOMPARE(d->currentIndex(), 0);
        QCOMPARE(d->currentDocument().title, QStringLiteral("b.pdf"));
        // Cancelled: nothing goes.
        QTest::mouseClick(d->selectAllBox(), Qt::LeftButton);
        // Waits until this question is gone, because another press of the same button follows.
        // Pressed too early, it would count as the question already asked and the last deletion
        // would never start.
        answerImportQuestionAndWait(false, [d] { QTest::mouseClick(d->deleteButton(), Qt::LeftButton); });
        QCOMPARE(d->documents().size(), 1);
        // Nothing is ticked again before this press: the selection has to survive the cancelled
        // question.
        testing::answerNextQuestion(true);
        QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(d->documents().size(), 0);
        QCOMPARE(d->currentIndex(), -1);
        // With the list empty, the current document is a blank one. Its type is "Ordonnance",
        // unlike the "Autre" an imported file starts with, so the two cannot be mistaken for each
        // other.
        QCOMPARE(d->currentDocument().contentType, QStringLiteral("Ordonnance"));
        QVERIFY(!d->form()->isEnabled());
        QVERIFY(!d->selectAllBox()->isChecked());
    }

    // Nothing chosen nor typed: Escape closes it without a question.
    void escapeClosesAnUntouchedImportAtOnce()
    {
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<ExternalDocument> saved;
        openDocumentImport(&window, 7, 0, [&saved](QList<ExternalDocument> d) { saved = d; });
        ImportDialogFrame *frame = nullptr;
        // The assignment inside the check is meant: the search is repeated until the frame exists,
        // and the pointer found is kept for the lines below. The extra brackets mark it as
        // intended.
        QTRY_VERIFY((frame = window.findChild<ImportDialogFrame *>()));
        QTRY_VERIFY(frame->isVisible());
        QCOMPARE(frame->width(), 1080);
        // Closing may hide the frame or destroy it. The guarded pointer turns null in the second
        // case, so the wait accepts both without touching a frame that is gone.
        QPointer<ImportDialogFrame> guard(frame);
        QTest::keyClick(frame, Qt::Key_Escape);
        QTRY_VERIFY(!guard || !guard->isVisible());
        // A question left open would be the active modal widget here. Its object name is put in
        // the failure message, so the log tells which dialog came up.
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY2(!modal || modal == &window, qPrintable(modal ? modal->objectName() : QString()));
        QVERIFY(saved.isEmpty());
    }

    // What the dialog holds is every document's classification, not the
    // fields of the one on screen: a note typed on the first document and
    // left for the second is asked about once, however the dialog is left,
    // and nothing is asked when no document was added.
    void leavingAsksOnceAboutEveryDocumentsNote_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("noted");
        QTest::addColumn<bool>("stay");
        // Three ways out with three rows each make nine runs. There is no row that stays without a
        // note, since nothing is asked then and there would be no question to answer with "stay".
        for (const char *way : {"escape", "close", "annuler"}) {
            QTest::addRow("%s, nothing added", way) << QString::fromLatin1(way) << false << false;
            QTest::addRow("%s, note on A, B shown, left", way) << QString::fromLatin1(way) << true << false;
            QTest::addRow("%s, note on A, B shown, stayed", way) << QString::fromLatin1(way) << true << true;
        }
    }
    void leavingAsksOnceAboutEveryDocumentsNote()
    {
        QFETCH(QString, way);
        QFETCH(bool, noted);
        QFETCH(bool, stay);
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<ExternalDocument> saved;
        openDocumentImport(&window, 7, 0, [&saved](QList<ExternalDocument> d) { saved = d; });
        ImportDialogFrame *frame = nullptr;
        QTRY_VERIFY((frame = window.findChild<ImportDialogFrame *>()));
        QTRY_VERIFY(frame->isVisible());
        auto *d = frame->findChild<DocumentImportDialog *>();
        QVERIFY(d);
        if (noted) {
            d->addFiles({fileNamed(QStringLiteral("a.pdf")), fileNamed(QStringLiteral("b.pdf"))});
            typeNote(d->form(), QStringLiteral("Bilan renal"));
            // With the second document shown, the fields on screen are empty again. The note is
            // now held in the list alone, which is where the question has to find it.
            QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {},
                              d->list()->visualItemRect(d->list()->item(1)).center());
            QCOMPARE(d->currentIndex(), 1);
            QCOMPARE(d->documents().first().note, QStringLiteral("Bilan renal"));
        }
        QPointer<ImportDialogFrame> guard(frame);
        // In place before the dialog is left, so no question can slip by uncounted. It is held by
        // pointer because the staying rows must end this counter before they start a second one
        // with the other answer.
        auto questions = std::make_unique<testing::QuestionCount>(stay ? testing::QuestionCount::Answer::stay
                                                                       : testing::QuestionCount::Answer::leave);
        // With a note, Escape is pressed in the text editor, so the key has to find its way out of
        // a field being edited. With no document the form is disabled, and the frame gets the key
        // instead.
        if (way == QStringLiteral("escape"))
            QTest::keyClick(noted ? static_cast<QWidget *>(d->form()->noteField()->findChild<QPlainTextEdit *>())
                                  : static_cast<QWidget *>(frame),
                            Qt::Key_Escape);
        else if (way == QStringLiteral("close"))
            frame->close();
        else
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        if (stay) {
            QTRY_COMPARE(questions->count(), 1);
            // The first question must be over before the dialog is left again, or the second press
            // could meet it still open.
            QTRY_VERIFY(questions->settled());
            QVERIFY(guard && guard->isVisible());
            QCOMPARE(d->documents().first().note, QStringLiteral("Bilan renal"));
            // Still held: asked again, and let go this time.
            questions.reset();
            testing::QuestionCount again(testing::QuestionCount::Answer::leave);
            // The second attempt uses the cancel button whichever way the row started with; what
            // counts here is that staying has not used up the question.
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!guard || !guard->isVisible());
            QCOMPARE(again.count(), 1);
        } else {
            QTRY_VERIFY(!guard || !guard->isVisible());
            QCOMPARE(questions->count(), noted ? 1 : 0);
        }
        // Holds for all nine rows: none of the ways out files anything, whether the question was
        // asked or not.
        QVERIFY(saved.isEmpty());
    }

    void theViewerLoadsOnlyWhatItLacks_data()
    {
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<bool>("fails");
        QTest::newRow("content already there") << true << false;
        QTest::newRow("loaded by its identifier") << false << false;
        QTest::newRow("a load that fails") << false << true;
    }
    void theViewerLoadsOnlyWhatItLacks()
    {
        QFETCH(bool, withContent);
        QFETCH(bool, fails);
        const StoredExternalDocument &stored =
            fixture->server().practice().part<ConsultationStore>().externalDocuments.first();
        // Built by hand with the stored id and title, so the content can be left out. That gap is
        // what makes the viewer ask the server.
        ExternalDocument given = ExternalDocument::blank();
        given.id = stored.id;
        given.title = stored.title;
        given.note = QStringLiteral("Note d'origine");
        given.date = QDate(2025, 3, 7);
        if (withContent)
            given.content = stored.content;
        // The failure is set before the viewer exists, because the viewer starts loading without
        // being told to.
        if (fails) {
            Failure failure;
            failure.status = 500;
            fixture->server().fail("GET", QStringLiteral("/api/v1/externalDocuments/:id"), failure);
        }
        std::optional<ExternalDocument> saved;
        int closes = 0;
        ExternalDocumentViewer viewer(7, given, [&saved](ExternalDocument d) { saved = d; }, [&closes] { ++closes; });
        viewer.resize(1100, 700);
        viewer.show();
        // Waits for the end of loading and not for success, so the failing row gets past this line
        // as well.
        QTRY_VERIFY(viewer.state() != ExternalDocumentViewer::State::loading);
        const int requests = fixture->server().requestsTo(QStringLiteral("/api/v1/externalDocuments/")).size();
        // Content that came with the document costs no request; without it there is exactly one,
        // and a failed load is not repeated by itself.
        QCOMPARE(requests, withContent ? 0 : 1);
        // A preview that cannot load must not stop the classification from being saved: the button
        // still hands over the original note and closes once. The retry button is offered beside
        // it.
        if (fails) {
            QCOMPARE(viewer.state(), ExternalDocumentViewer::State::failed);
            QCOMPARE(viewer.remoteView()->state(), RemoteState::failed);
            QVERIFY(viewer.remoteView()->errorView()->isVisible());
            QVERIFY(viewer.remoteView()->errorView()->retryButton()->isVisible());
            QTest::mouseClick(viewer.saveButton(), Qt::LeftButton);
            QCOMPARE(saved->note, QStringLiteral("Note d'origine"));
            QCOMPARE(closes, 1);
            return;
        }
        QCOMPARE(viewer.preview()->kind(), FilePreview::Kind::pdf);
        QCOMPARE(viewer.shownDocument().content, stored.content);
        // Its buttons have their whole height under the preview.
        QTRY_VERIFY2(layoutcheck::faults(&viewer).isEmpty(), qPrintable(layoutcheck::faults(&viewer).join('\n')));
        QVERIFY(viewer.saveButton()->height() >= viewer.saveButton()->minimumSizeHint().height());
        // The save button belongs to the first tab. It hides on the other one and has to come back
        // on return.
        viewer.tabs()->setCurrentIndex(1);
        QVERIFY(!viewer.saveButton()->isVisible());
        viewer.tabs()->setCurrentIndex(0);
        QVERIFY(viewer.saveButton()->isVisible());
        auto *area = viewer.form()->noteField()->findChild<QPlainTextEdit *>();
        // The original note is selected so that "Relu" replaces it. Nothing may be saved by typing
        // alone; the callback runs on the button.
        area->selectAll();
        QTest::keyClicks(area, QStringLiteral("Relu"));
        QVERIFY(!saved);
        QTest::mouseClick(viewer.saveButton(), Qt::LeftButton);
        QVERIFY(saved);
        QCOMPARE(saved->note, QStringLiteral("Relu"));
        QCOMPARE(closes, 1);
    }

    // The empty note is the point here; type, date and content are all filled in, so nothing else
    // could give the form a reason to refuse. The document must be handed over unchanged, with no
    // message under the note.
    void aDocumentWithoutANoteIsSavedAgainFromThePreview()
    {
        const StoredExternalDocument &stored =
            fixture->server().practice().part<ConsultationStore>().externalDocuments.first();
        ExternalDocument given = ExternalDocument::blank();
        given.id = stored.id;
        given.title = stored.title;
        given.contentType = QStringLiteral("Autre");
        given.note = QString();
        given.date = QDate(2025, 3, 7);
        given.content = stored.content;
        std::optional<ExternalDocument> saved;
        int closes = 0;
        ExternalDocumentViewer viewer(7, given, [&saved](ExternalDocument d) { saved = d; }, [&closes] { ++closes; });
        viewer.resize(1100, 700);
        viewer.show();
        QTRY_COMPARE(viewer.state(), ExternalDocumentViewer::State::loaded);
        QTest::mouseClick(viewer.saveButton(), Qt::LeftButton);
        QVERIFY(saved);
        QCOMPARE(saved->note, QString());
        QCOMPARE(saved->date, QDate(2025, 3, 7));
        QCOMPARE(closes, 1);
        QVERIFY(!viewer.form()->noteField()->findChild<QLabel *>(QStringLiteral("validationMessage"))->isVisible());
    }
};

QTEST_MAIN(TestDocumentImport)
#include "tst_document_import.moc"
