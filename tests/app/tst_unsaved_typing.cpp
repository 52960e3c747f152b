// Typing is never dropped without a word, through the composed application:
// another patient opened in the middle of a consultation, the window closed
// with typing somewhere in it, another panel of the record closed over it, a
// past consultation edited in its place.
#include "app/Composition.h"
#include "consultations/history/ConsultationCard.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/antecedents/ManageAntecedentsPage.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QWindow>

using namespace standin;

namespace {

// Used both to arm the held answer on the server and to count the requests that reached it, so a
// save is held and counted on one and the same path.
const QString createPath = QStringLiteral("/api/v1/consultations/create");

// The cursor goes to the end first, so the text is added after whatever the editor already holds
// instead of landing in the middle of it.
void typeAtEnd(HtmlEditor *editor, const QString &text)
{
    editor->textEdit()->setFocus();
    editor->textEdit()->moveCursor(QTextCursor::End);
    testing::typeFrench(editor->textEdit(), text);
}

// The question about unsaved typing on screen, or nullptr.
QDialog *question()
{
    // Another modal can be up, such as the usual "confirmationDialog" of logging out, so the
    // object name decides. With no modal at all the cast receives nullptr and gives nullptr back,
    // which lets callers poll this function freely.
    auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return modal && modal->objectName() == QStringLiteral("unsavedTypingQuestion") && modal->isVisible() ? modal
                                                                                                         : nullptr;
}

// A dialog without the label gives an empty string, so a caller's contains() check fails as an
// ordinary test failure instead of crashing.
QString questionText(QDialog *dialog)
{
    auto *text = dialog->findChild<QLabel *>(QStringLiteral("confirmationText"));
    return text ? text->text() : QString();
}

} // namespace

class TestUnsavedTyping : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so that even without cleanup() the window would be destroyed
    // first, members being destroyed in reverse order.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }
    // Looked up again at each call, because the tests replace the panel as they go. It gives
    // nullptr while there is no record page, and since qobject_cast accepts that, it can be polled
    // before the record is built.
    QWidget *currentPanel()
    {
        auto *page = app->root->findChild<PatientRecordPage *>();
        return page ? page->panelHost()->currentView() : nullptr;
    }
    // The index is not checked here; the tests use 0 for the patient in consultation and 1 for the
    // one who interrupts.
    const StoredPatient &patient(int index) { return fixture->server().practice().part<PatientStore>().patients[index]; }
    QString recordOf(int index) { return QStringLiteral("/patient/%1/details").arg(patient(index).id); }

    PatientQuickSearch *quickSearch()
    {
        QWidget *page = app->root->shell()->currentPage();
        // findChild searches descendants only, so a page that is itself the PageFrame is caught by
        // the cast that follows.
        auto *frame = page->findChild<PageFrame *>();
        if (!frame)
            frame = qobject_cast<PageFrame *>(page);
        return frame ? frame->topBar()->quickSearch() : nullptr;
    }

    // The first patient's record with a consultation started, its
    // observations typed or not.
    InProgressConsultation *consultationOfFirstPatient(const QString &typed)
    {
        // Failure is reported as nullptr, because QVERIFY returns without a value and so cannot be
        // used in a helper that returns one. Callers must QVERIFY the result before using it.
        appRouter().go(recordOf(0));
        // Both conditions are needed: the history panel has to be there for its button to be
        // clicked, and the record has to have finished loading.
        if (!QTest::qWaitFor([&] { return !record().isLoading() && qobject_cast<PatientHistoryTab *>(currentPanel()); }))
            return nullptr;
        QTest::mouseClick(qobject_cast<PatientHistoryTab *>(currentPanel())->consultationButton(), Qt::LeftButton);
        InProgressConsultation *page = nullptr;
        // The assignment inside the condition keeps the panel that ended the wait, so the page
        // returned is the very one that was seen.
        if (!QTest::qWaitFor([&] { return (page = qobject_cast<InProgressConsultation *>(currentPanel())) != nullptr; }))
            return nullptr;
        // An empty text leaves the editor untouched, which is what the "nothing typed" rows depend
        // on.
        if (!typed.isEmpty())
            typeAtEnd(page->consultationBody()->form()->examinationEditor(), typed);
        return page;
    }

    // Finds the second patient with the top bar's search and chooses him.
    bool openSecondPatientFromTheSearch()
    {
        // True means only that the suggestion was clicked. Whether the record then opens or a
        // question comes first is for the caller to wait for.
        PatientQuickSearch *search = quickSearch();
        if (!search)
            return false;
        const QString name = patient(1).lastName;
        search->bar()->setFocus();
        QTest::keyClicks(search->bar(), name);
        QListWidgetItem *hit = nullptr;
        // The last name alone could match several suggestions, so the first name must be in the
        // row too. The list is fetched again at each poll because results() may be null until
        // there is something to show.
        const testing::Waited found = QTest::qWaitFor([&] {
            for (int i = 0; search->results() && i < search->results()->count(); ++i)
                if (search->results()->item(i)->text().contains(name, Qt::CaseInsensitive)
                    && search->results()->item(i)->text().contains(patient(1).firstName, Qt::CaseInsensitive))
                    return (hit = search->results()->item(i)) != nullptr;
            return false;
        });
        if (!found)
            return false;
        QListWidget *list = search->results();
        // visualItemRect() is in viewport coordinates, so the click has to be sent to the viewport
        // and not to the list around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(hit).center());
        return true;
    }

private Q_SLOTS:
    // Qt Test runs this before every data row, so no row inherits another's window, fixture or
    // route. The window comes last, built when the doctor is already signed in.
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        app = std::make_unique<testing::AppWindow>(QSize(1400, 900));
    }
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // An empty "answer" marks the row where no question may appear. "saved" does two jobs: it is
    // the expected number of create requests, and when not zero it turns on the checks made while
    // the save is held.
    void anotherPatientOpenedDuringAConsultation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<int>("saved");
        const QString typed = QStringLiteral("Toux sèche depuis trois jours.");
        QTest::newRow("nothing typed: no question") << QString() << QString() << true << 0;
        QTest::newRow("typed, stays") << typed << QStringLiteral("stayButton") << false << 0;
        QTest::newRow("typed, dropped") << typed << QStringLiteral("dropTypingButton") << true << 0;
        QTest::newRow("typed, saved first") << typed << QStringLiteral("saveTypingButton") << true << 1;
    }

    void anotherPatientOpenedDuringAConsultation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, leaves);
        QFETCH(int, saved);
        InProgressConsultation *page = consultationOfFirstPatient(typed);
        QVERIFY(page);
        // The save is held until the test has read the screen.
        fixture->server().fail("POST", createPath, standin::Failure{.held = true, .times = 1});
        QVERIFY(openSecondPatientFromTheSearch());

        if (answer.isEmpty()) {
            QTRY_COMPARE(appRouter().location(), recordOf(1));
            QVERIFY(!question());
            return;
        }
        QDialog *asked = nullptr;
        // Polled, since the question may come up some turns of the event loop after the click on
        // the suggestion.
        QTRY_VERIFY((asked = question()));
        QVERIFY2(questionText(asked).contains(QStringLiteral("la consultation")), qPrintable(questionText(asked)));
        // The record stays on screen while the question waits.
        QCOMPARE(appRouter().location(), recordOf(0));
        auto *button = asked->findChild<QPushButton *>(answer);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!question());

        // With the request held, the save has reached the server but has no answer yet. Only in
        // that state can the test tell a navigation that waits for the save from one that merely
        // starts it; released earlier, both would end on the second patient.
        if (saved) {
            // Not gone before the consultation is saved.
            QTRY_COMPARE(fixture->server().heldCount(), 1);
            QCOMPARE(appRouter().location(), recordOf(0));
            QVERIFY(page->isVisible());
            fixture->server().releaseHeld();
        }
        if (leaves) {
            QTRY_COMPARE(appRouter().location(), recordOf(1));
            // The location can change before the record state has followed, hence a second wait.
            // An unset id reads as 0 and the wait simply goes on.
            QTRY_COMPARE(record().patientId.value_or(0), patient(1).id);
        } else {
            // Lets pending events run, so that a navigation wrongly queued by the answer would
            // have happened before the checks that nothing moved.
            QTest::qWait(0);
            QCOMPARE(appRouter().location(), recordOf(0));
            // Comparing pointers shows that it is the same page, not one rebuilt with the same
            // text.
            QCOMPARE(qobject_cast<InProgressConsultation *>(currentPanel()), page);
            QVERIFY(record().hasConsultationInProgress);
            QVERIFY(page->consultationBody()->form()->examinationEditor()->textEdit()->toPlainText().contains(typed));
        }
        QTRY_COMPARE(fixture->server().requestsTo(createPath).size(), saved);
        if (saved) {
            // One word of the typed text is enough to show that the request carried it, and not an
            // empty consultation.
            const auto body = fixture->server().requestsTo(createPath).first().json();
            QVERIFY(QString::fromStdString(body.dump()).contains(QStringLiteral("Toux")));
        }
    }

    // "Déconnexion" asks about a typed consultation before the token and the
    // root states are cleared, and each answer does what it says.
    void loggingOutWithAConsultationTyped_data()
    {
        // No row has an empty answer here, because logging out asks something either way. "Enter"
        // is not a button's name but a key press, and its row expects one save, the same as
        // saveTypingButton.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("loggedOut");
        QTest::addColumn<int>("saved");
        const QString typed = QStringLiteral("Céphalées matinales.");
        QTest::newRow("nothing typed: the usual confirmation") << QString() << QStringLiteral("confirmButton") << true
                                                               << 0;
        QTest::newRow("typed, stays") << typed << QStringLiteral("stayButton") << false << 0;
        QTest::newRow("typed, dropped") << typed << QStringLiteral("dropTypingButton") << true << 0;
        QTest::newRow("typed, saved, then logged out") << typed << QStringLiteral("saveTypingButton") << true << 1;
        QTest::newRow("typed, Enter saves") << typed << QStringLiteral("Enter") << true << 1;
    }

    void loggingOutWithAConsultationTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, loggedOut);
        QFETCH(int, saved);
        InProgressConsultation *page = consultationOfFirstPatient(typed);
        QVERIFY(page);
        const QString token = fixture->storage().getString(LocalStorageService::tokenKey);
        // Without this, the later comparisons with the token could pass by comparing two empty
        // strings.
        QVERIFY(!token.isEmpty());
        fixture->server().fail("POST", createPath, standin::Failure{.held = true, .times = 1});
        int asked = 0;
        // Counts the dialogs shown from here on. The counter is declared after the variable it
        // captures by reference, so it is destroyed first.
        testing::ShownDialogs counter([&asked](QDialog *) { ++asked; });
        QToolButton *logout = nullptr;
        // Several buttons can carry this name, some of them on pages not shown; only a visible one
        // can be clicked as a user would.
        for (auto *button : app->window.findChildren<QToolButton *>(QStringLiteral("logoutButton")))
            if (button->isVisible())
                logout = button;
        QVERIFY(logout);
        QTest::mouseClick(logout, Qt::LeftButton);

        QWidget *modal = nullptr;
        // Any modal is accepted here and its name is checked next, so the wrong dialog fails with
        // its name in the message instead of timing out.
        QTRY_VERIFY((modal = QApplication::activeModalWidget()));
        QCOMPARE(modal->objectName(), typed.isEmpty() ? QStringLiteral("confirmationDialog")
                                                      : QStringLiteral("unsavedTypingQuestion"));
        // Nothing is cleared while the user is asked.
        QCOMPARE(fixture->storage().getString(LocalStorageService::tokenKey), token);
        QCOMPARE(record().patientId.value_or(0), patient(0).id);
        QCOMPARE(appRouter().location(), recordOf(0));
        QVERIFY(page->isVisible());
        // The key goes to the dialog itself, not to a button, so what it triggers is the dialog's
        // own default.
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(modal, Qt::Key_Return);
        else
            QTest::mouseClick(modal->findChild<QPushButton *>(answer), Qt::LeftButton);
        if (saved) {
            // Still signed in until the consultation is saved.
            QTRY_COMPARE(fixture->server().heldCount(), 1);
            QCOMPARE(fixture->storage().getString(LocalStorageService::tokenKey), token);
            QCOMPARE(appRouter().location(), recordOf(0));
            fixture->server().releaseHeld();
        }
        if (loggedOut) {
            QTRY_COMPARE(appRouter().location(), QStringLiteral("/login"));
            // Not polled: the token must already be gone by the time the login page is reached.
            QVERIFY(fixture->storage().getString(LocalStorageService::tokenKey).isEmpty());
        } else {
            QTest::qWait(0);
            QCOMPARE(appRouter().location(), recordOf(0));
            QCOMPARE(fixture->storage().getString(LocalStorageService::tokenKey), token);
            QCOMPARE(qobject_cast<InProgressConsultation *>(currentPanel()), page);
            QVERIFY(page->consultationBody()->form()->examinationEditor()->textEdit()->toPlainText().contains(typed));
        }
        QTRY_COMPARE(fixture->server().requestsTo(createPath).size(), saved);
        // One question, never a second one after the answer.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // With typing, the unsaved question takes the place of the usual confirmation. Were both
        // shown in turn, this would read 2.
        QCOMPARE(asked, 1);
    }

    // "closes" speaks of the first close only; the rows that stay close a second time inside the
    // test.
    void closingTheWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("behindTheCalendar");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        const QString typed = QStringLiteral("Douleur abdominale.");
        QTest::newRow("nothing typed: closes at once") << QString() << false << QString() << true;
        QTest::newRow("typed, stays") << typed << false << QStringLiteral("stayButton") << false;
        QTest::newRow("typed, dropped") << typed << false << QStringLiteral("dropTypingButton") << true;
        QTest::newRow("typed, the calendar shown, stays") << typed << true << QStringLiteral("stayButton") << false;
        QTest::newRow("typed, the calendar shown, dropped") << typed << true << QStringLiteral("dropTypingButton")
                                                           << true;
    }

    void closingTheWindow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, behindTheCalendar);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        InProgressConsultation *page = consultationOfFirstPatient(typed);
        QVERIFY(page);
        // Moving to the calendar is expected to go through without a question, since the
        // consultation stays open behind it. Closing must then still ask about typing that is no
        // longer on screen.
        if (behindTheCalendar) {
            app->root->shell()->selectDestination(2);
            QTRY_COMPARE(appRouter().location(), QStringLiteral("/appointment"));
        }
        // As the window manager's close button does.
        app->window.windowHandle()->close();
        // Checked without waiting: with nothing typed, the window has to be hidden as soon as
        // close() returns.
        if (answer.isEmpty()) {
            QVERIFY(!question());
            QVERIFY(!app->window.isVisible());
            return;
        }
        QDialog *asked = nullptr;
        QTRY_VERIFY((asked = question()));
        QVERIFY(app->window.isVisible());
        QVERIFY(questionText(asked).contains(QStringLiteral("la consultation")));
        QTest::mouseClick(asked->findChild<QPushButton *>(answer), Qt::LeftButton);
        QTRY_VERIFY(!question());
        QTRY_COMPARE(!app->window.isVisible(), closes);
        if (!closes) {
            QVERIFY(page->consultationBody()->form()->examinationEditor()->textEdit()->toPlainText().contains(typed));
            // Asked again at the next close: staying answered nothing for ever.
            app->window.windowHandle()->close();
            QTRY_VERIFY((asked = question()));
            QTest::mouseClick(asked->findChild<QPushButton *>(QStringLiteral("dropTypingButton")), Qt::LeftButton);
            QTRY_VERIFY(!app->window.isVisible());
        }
        // Holds for every row that was asked: those that stayed end by dropping the typing too, so
        // none of them may have saved.
        QCOMPARE(fixture->server().requestsTo(createPath).size(), 0);
    }

    // The cross of another panel leaves the record for the list: the typed
    // consultation is asked about first, and "Rester" changes nothing: the
    // consultation stays in progress, and the history's button takes the user
    // back to what was typed, never to a new one over it.
    void aPanelCrossedOverATypedConsultationKeepsIt()
    {
        const QString typed = QStringLiteral("Douleur lombaire depuis hier.");
        InProgressConsultation *page = consultationOfFirstPatient(typed);
        QVERIFY(page);
        // Becomes null if the page is deleted, so the end of the test can tell whether the
        // consultation outlived being replaced by another panel.
        QPointer<InProgressConsultation> kept(page);
        auto *recordPage = app->root->findChild<PatientRecordPage *>();
        AntecedentsMenuCard *card = recordPage->menu()->antecedents();
        // The header is clicked only when the card is closed, as a click on an open one could fold
        // it and hide the tile.
        if (!card->isExpanded())
            QTest::mouseClick(card->headerButton(), Qt::LeftButton);
        // Until it has a height, the tile offers no area for the click to land on.
        QTRY_VERIFY(card->manageTile()->height() > 0);
        QTest::mouseClick(card->manageTile(), Qt::LeftButton);
        ManageAntecedentsPage *manage = nullptr;
        QTRY_VERIFY((manage = qobject_cast<ManageAntecedentsPage *>(currentPanel())));
        QTRY_VERIFY(manage->showing() != ManageAntecedentsPage::Showing::Loading);
        QPointer<QWidget> shownPanel(manage);
        auto *cross = manage->findChild<QToolButton *>(QStringLiteral("recordFrameClose"));
        QVERIFY(cross && cross->isVisible());
        QTest::mouseClick(cross, Qt::LeftButton);
        QDialog *asked = nullptr;
        QTRY_VERIFY((asked = question()));
        QVERIFY2(questionText(asked).contains(QStringLiteral("la consultation")), qPrintable(questionText(asked)));
        QTest::mouseClick(asked->findChild<QPushButton *>(QStringLiteral("stayButton")), Qt::LeftButton);
        QTRY_VERIFY(!question());
        QTest::qWait(0);
        QCOMPARE(appRouter().location(), recordOf(0));
        // Nothing changed: the antecedents are still shown.
        QVERIFY(shownPanel && currentPanel() == shownPanel.data());
        QVERIFY(record().hasConsultationInProgress);
        QVERIFY(recordPage->menu()->tile(QStringLiteral("CONSULTATION EN COURS"))->isVisible());
        // Back to the history, its button resumes the typed consultation.
        QTest::mouseClick(recordPage->menu()->tile(QStringLiteral("HISTORIQUE")), Qt::LeftButton);
        PatientHistoryTab *history = nullptr;
        QTRY_VERIFY((history = qobject_cast<PatientHistoryTab *>(currentPanel())));
        QTest::mouseClick(history->consultationButton(), Qt::LeftButton);
        QTRY_COMPARE(currentPanel(), kept.data());
        // Needed beside the comparison before it, which would also pass if both the panel and the
        // kept page were null.
        QVERIFY(kept);
        QVERIFY(kept->consultationBody()->form()->examinationEditor()->textEdit()->toPlainText().contains(typed));
        QVERIFY(!question());
    }

    // "Éditer la consultation" on a past consultation puts it in place of the
    // one in progress: that one's typing is asked about through the one
    // question, whose default (Enter) keeps it by saving it; nothing is asked
    // when nothing was typed.
    void editingAPastConsultationOverATypedOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("saved");
        const QString typed = QStringLiteral("Céphalées matinales.");
        QTest::newRow("nothing typed: no question") << QString() << QString() << true << 0;
        QTest::newRow("typed, Enter saves it first") << typed << QStringLiteral("Enter") << true << 1;
        QTest::newRow("typed, stays") << typed << QStringLiteral("stayButton") << false << 0;
        QTest::newRow("typed, dropped") << typed << QStringLiteral("dropTypingButton") << true << 0;
    }
    void editingAPastConsultationOverATypedOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        QFETCH(int, saved);
        InProgressConsultation *page = consultationOfFirstPatient(typed);
        QVERIFY(page);
        // The panel that replaces this one is of the same class, so only identity tells them
        // apart. A raw pointer could mislead if the new page were built at the address of a
        // deleted one; this one turns null instead.
        QPointer<InProgressConsultation> typedOne(page);
        auto *recordPage = app->root->findChild<PatientRecordPage *>();
        QTest::mouseClick(recordPage->menu()->tile(QStringLiteral("HISTORIQUE")), Qt::LeftButton);
        ConsultationHistoryList *list = nullptr;
        QTRY_VERIFY((list = qobject_cast<PatientHistoryTab *>(currentPanel())
                                ? currentPanel()->findChild<ConsultationHistoryList *>()
                                : nullptr));
        QTRY_COMPARE(list->view(), ConsultationHistoryList::View::list);
        // The built rows can include widgets of other kinds, which the cast skips. It gives
        // nullptr while no consultation row exists, so it can be polled.
        const auto firstRow = [list]() -> ConsultationHistoryRow * {
            for (QWidget *built : list->builtRows())
                if (auto *row = qobject_cast<ConsultationHistoryRow *>(built))
                    return row;
            return nullptr;
        };
        QTRY_VERIFY(firstRow());
        ConsultationHistoryRow *row = firstRow();
        QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));
        ConsultationCard *card = nullptr;
        QTRY_VERIFY((card = app->window.findChild<ConsultationCard *>()) && card->isVisible());
        // The row must have finished opening before its edit button is used.
        QTRY_VERIFY(!list->isOpening());
        // Laid out before it is clicked.
        QTRY_VERIFY(card->editButton()->isVisible() && card->editButton()->height() > 0);
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        if (answer.isEmpty()) {
            QTRY_VERIFY(qobject_cast<InProgressConsultation *>(currentPanel())
                        && currentPanel() != typedOne.data());
            QVERIFY(!question());
            return;
        }
        QDialog *asked = nullptr;
        QTRY_VERIFY((asked = question()));
        QVERIFY2(questionText(asked).contains(QStringLiteral("la consultation")), qPrintable(questionText(asked)));
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(asked, Qt::Key_Return);
        else
            QTest::mouseClick(asked->findChild<QPushButton *>(answer), Qt::LeftButton);
        QTRY_VERIFY(!question());
        QTRY_COMPARE(fixture->server().requestsTo(createPath).size(), saved);
        // Searched in the raw body, so an unaccented word is used: however "é" is encoded there,
        // the result is the same.
        if (saved)
            QVERIFY(fixture->server().requestsTo(createPath).first().body.contains("matinales"));
        if (replaced) {
            QTRY_VERIFY(qobject_cast<InProgressConsultation *>(currentPanel())
                        && currentPanel() != typedOne.data());
        } else {
            // The history is still the panel shown in this case, so the typed page is checked
            // through its own pointer: alive, its text intact, and still in progress for the
            // record.
            QVERIFY(typedOne);
            QVERIFY(typedOne->consultationBody()->form()->examinationEditor()->textEdit()->toPlainText().contains(typed));
            QVERIFY(record().hasConsultationInProgress);
            QCOMPARE(record().consultation.has_value(), true);
        }
    }
};

// Supplies main() with the application object and runs the private slots. The .moc is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUnsavedTyping)
#include "tst_unsaved_typing.moc"
