// Antecedents and the way of life in the patient record: the menu card, the
// management page, the antecedent and lifestyle dialogs, driven for real
// against the stand-in.
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/antecedents/AntecedentCategoryList.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/antecedents/AntecedentTile.h"
#include "patients/antecedents/AntecedentsMenuCard.h"
#include "patients/antecedents/ManageAntecedentsPage.h"
#include "patients/antecedents/SeverityIcon.h"
#include "patients/lifestyle/LifestyleCard.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSectionTile.h"
#include "standin/Failures.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "tests/patients/PatientTestSupport.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QDialog>
#include <QCalendarWidget>
#include <QToolButton>

#include <algorithm>

using namespace patienttests;
using namespace standin;

namespace {

// Types like a keyboard would, accents included.
void keyClicksWithAccents(QWidget *editor, const QString &text)
{
    // keyClick() takes a plain char, which serves for codes below 128. An "é" is 233, so it goes
    // as a key event without a known key that carries the character as its text; the editor
    // inserts that text.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Chooses an item of a drop-down as a click in its list would.
void chooseDropdownIndex(AppDropdown *dropdown, int index)
{
    // setCurrentIndex() changes the selection, but Qt emits activated() only for a choice made by
    // the user. Code listening to that signal would miss the change, so it is emitted by hand.
    dropdown->comboBox()->setCurrentIndex(index);
    Q_EMIT dropdown->comboBox()->activated(index);
}

// Replaces the whole content of a one-line or multi-line editor with key events, so that
// validation and searches that react to typing run as they do for a user. An empty text just
// clears the editor. Any other kind of widget fails the test.
void typeIntoEditor(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setFocus();
        line->selectAll();
        // Selecting all and pressing Backspace empties the field as an edit made by the user; on a
        // field already empty it changes nothing.
        QTest::keyClick(line, Qt::Key_Backspace);
        if (!text.isEmpty())
            keyClicksWithAccents(line, text);
        return;
    }
    auto *area = qobject_cast<QPlainTextEdit *>(editor);
    // QVERIFY returns from this helper alone. The failure is recorded, but the calling test runs
    // on.
    QVERIFY(area);
    area->setFocus();
    area->selectAll();
    QTest::keyClick(area, Qt::Key_Backspace);
    if (!text.isEmpty())
        keyClicksWithAccents(area, text);
}

template<typename T>
T *shownDialog()
{
    // Returns the first visible top-level widget of the type, or null. The visibility test matters
    // because a closed dialog may exist for a while longer until it is deleted, and tests take a
    // null result to mean that it has closed.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(top))
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

// Flattens the categories into one list in their order, keeping duplicates, so a test can ask for
// contains() as well as for count().
QStringList descriptionsOf(const MedicalComponentCategories &categories)
{
    QStringList names;
    for (const auto &c : categories)
        for (const auto &a : c->components)
            names << a->description;
    return names;
}

} // namespace

// Runs the antecedents and the way of life through the patient record in a real window, and
// compares four places: the widgets, the client's record state, the recorded requests and the
// server's store. A test usually picks a patient with patientWithAntecedents(), opens the record,
// then goes through menuCard() and, where needed, openManagement(), which wait until the rows can
// be clicked. Failures and held replies are armed on the server before the action they are meant
// for. The fixture and the window are shared members that init() and cleanup() renew for every
// test.
class TestAntecedents : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &state() { return RootStates::get<PatientRecordState>(); }
    PatientStore &patients() { return fixture->server().practice().part<PatientStore>(); }
    RecordStore &records() { return fixture->server().practice().part<RecordStore>(); }
    // The id must be that of a stored patient, because the result of find() is used at once. The
    // reference leads into the server's store, so it shows later changes made there.
    StoredRecord &recordOf(int id) { return records().recordOf(id, patients().find(id)->isPregnant); }

    // A patient with at least `count` antecedents in one category and an empty one.
    int patientWithAntecedents(int count = 2)
    {
        // The two flags gather over all categories: sizes 0, 3 and 1 with a count of 2 give a rich
        // one by the 3 and an empty one by the 0. The first active patient that has both is taken,
        // which keeps the choice the same from run to run.
        for (const StoredPatient *p : patients().active()) {
            const StoredRecord &r = recordOf(p->id);
            bool rich = false;
            bool empty = false;
            for (const StoredAntecedentCategory &c : r.antecedents) {
                rich = rich || c.components.size() >= count;
                empty = empty || c.components.isEmpty();
            }
            // A birthday is required as well.
            if (rich && empty && p->birthday)
                return p->id;
        }
        // Stops the whole program, so callers need not check the id, and there is no value to
        // return after it.
        qFatal("no seeded patient fits");
    }

    // Opens a new window on the patient's details and waits until the record state is no longer
    // loading. The QTRY_ macro sits in a lambda because it returns without a value, which this
    // function cannot do.
    PatientRecordPage *openRecord(int id, QSize window = {1280, 860})
    {
        app = std::make_unique<testing::AppWindow>(window);
        appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
        [&] { QTRY_VERIFY(!state().isLoading()); }();
        return app->root->findChild<PatientRecordPage *>();
    }
    AntecedentsMenuCard *menuCard(PatientRecordPage *page)
    {
        // Unfolds the card only when it is folded, so the helper can be called again on an open
        // card without closing it.
        AntecedentsMenuCard *card = page->menu()->antecedents();
        if (!card->isExpanded())
            QTest::mouseClick(card->headerButton(), Qt::LeftButton);
        // Unfolded, the rows are laid out before they are clicked.
        [&] {
            QTRY_VERIFY(card->manageTile()->height() > 0);
            // A hidden add button gets no size, so waiting for its height would run into the
            // timeout. A user who may not write is shown none of them.
            for (QToolButton *add : card->addButtons())
                if (!add->isHidden())
                    QTRY_VERIFY(add->height() > 0);
        }();
        return card;
    }
    ManageAntecedentsPage *openManagement(PatientRecordPage *page)
    {
        // Goes through the menu card, so it works from a freshly opened record. It waits for the
        // end of the loading, not for success: after a failed load it returns a page without
        // categories.
        QTest::mouseClick(menuCard(page)->manageTile(), Qt::LeftButton);
        ManageAntecedentsPage *manage = nullptr;
        [&] {
            QTRY_VERIFY((manage = app->root->findChild<ManageAntecedentsPage *>()));
            QTRY_VERIFY(manage->showing() != ManageAntecedentsPage::Showing::Loading);
            // A list laid out into a shown page shows, and gets its size, only
            // once the events queued for it have run: a click before would
            // land on a button of no size.
            const auto laidOut = [](AntecedentCategoryList *list) {
                // Polled from the QTRY_VERIFY below. A hidden delete button is exempt from the
                // height check, since a read-only user's tiles never show one.
                if (!list->isVisible())
                    return false;
                for (AntecedentTile *tile : list->tiles())
                    if (!tile->isVisible() || tile->height() <= 0
                        || (!tile->deleteButton()->isHidden() && tile->deleteButton()->height() <= 0))
                        return false;
                return true;
            };
            // all_of() is true for an empty range, so a page whose load failed passes at once
            // instead of waiting in vain.
            QTRY_VERIFY(std::ranges::all_of(manage->categoryLists(), laidOut));
        }();
        return manage;
    }
    AntecedentCategoryList *listWith(ManageAntecedentsPage *page, int minimum)
    {
        // Gives the first category with at least that many tiles, or null. After a save or a
        // deletion ask again, because the page may have built its lists anew.
        for (AntecedentCategoryList *list : page->categoryLists())
            if (list->tiles().size() >= minimum)
                return list;
        return nullptr;
    }

private Q_SLOTS:
    // Signs in as a doctor, because the writes tested here are offered to carers. A test that
    // needs another user signs in again before it opens the window.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        // Dialogs are top-level widgets, so they are removed by hand first; then come the window,
        // the route and last the server.
        deleteOpenDialogs();
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void theMenuCardShowsTheSeededCategories()
    {
        const int id = patientWithAntecedents();
        AntecedentsMenuCard *card = menuCard(openRecord(id));
        QVERIFY(card->isExpanded());
        const StoredRecord &record = recordOf(id);
        // There is one add button per category, the empty ones included, so that a first
        // antecedent can be added to them.
        QCOMPARE(card->addButtons().size(), record.antecedents.size());
        // Collects pointers into the store's own lists, in category order. They hold because
        // nothing writes to the record during this test.
        QList<const StoredAntecedent *> stored;
        for (const StoredAntecedentCategory &c : record.antecedents)
            for (const StoredAntecedent &a : c.components)
                stored << &a;
        const QList<QWidget *> rows = card->antecedentRows();
        QCOMPARE(rows.size(), stored.size());
        // Compares row i with stored antecedent i, so the order is checked along with the content.
        // The icon is checked by its severity and by the glyph it says it draws.
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i]->property("antecedentId").toInt(), stored[i]->id);
            auto *icon = rows[i]->findChild<SeverityIcon *>();
            QCOMPARE(int(icon->severity()), stored[i]->severity);
            QCOMPARE(icon->property("glyph").toInt(), int(SeverityIcon::glyphOf(SeverityType(stored[i]->severity))));
        }
        QCOMPARE(card->lifestyleButton()->toolTip(), QStringLiteral("Ajouter un mode de vie"));
    }

    void severityGlyphs_data()
    {
        // The severity column is the enum's numeric value, 0 to 5. The same number travels in the
        // requests, so changing the order of the enum would break these rows and the stored data's
        // meaning alike.
        QTest::addColumn<int>("severity");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("label");
        QTest::newRow("mineur") << 0 << 0xF2CA << "#2e7d32" << "Mineur";
        QTest::newRow("modere") << 1 << 0xF2C9 << "#fbc02d" << "Modéré";
        QTest::newRow("severe") << 2 << 0xF2C8 << "#f57c00" << "Sévère";
        QTest::newRow("chronique: the long arrow of the bundled font") << 3 << 0xF176 << "#ffab40" << "Chronique";
        QTest::newRow("aigue") << 4 << 0xF2C7 << "#d32f2f" << "Aigu";
        QTest::newRow("invalidant") << 5 << 0xF193 << "#757575" << "Invalidant";
    }
    void severityGlyphs()
    {
        QFETCH(int, severity);
        QFETCH(int, glyph);
        QFETCH(QString, colour);
        QFETCH(QString, label);
        // What a user reads of it: the French word, never the value's name.
        const SeverityIcon icon{SeverityType(severity)};
        // The label has to be both the tooltip and the accessible name, so that it reaches a
        // screen reader as well as the mouse.
        QCOMPARE(icon.toolTip(), label);
        QCOMPARE(icon.accessibleName(), label);
        QCOMPARE(int(SeverityIcon::glyphOf(SeverityType(severity))), glyph);
        QCOMPARE(SeverityIcon::colourOf(SeverityType(severity)).name(), colour);
        // The bundled font has the glyph: it is not drawn with another font's box.
        const QFontMetrics metrics(SeverityIcon::solidFont(16));
        QVERIFY(metrics.inFontUcs4(uint(glyph)));
        // The sign for adding is taken from the same font, so it is checked along with the
        // severities.
        QVERIFY(metrics.inFontUcs4(SeverityIcon::plusGlyph));
    }

    void addingSendsTheBodyAndShowsTheNewRow()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        const StoredRecord &record = recordOf(id);
        // Runs without a bounds check because patientWithAntecedents() promises an empty category.
        // An empty one is wanted so that the first component found in it afterwards is the new
        // one.
        int emptyIndex = 0;
        while (!record.antecedents[emptyIndex].components.isEmpty())
            ++emptyIndex;
        const int categoryId = record.antecedents[emptyIndex].id;
        // The buttons stand in the order of the stored categories, so one index serves for both.
        QTest::mouseClick(card->addButtons()[emptyIndex], Qt::LeftButton);
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        QCOMPARE(dialog->windowTitle(), record.antecedents[emptyIndex].name);
        AutocompleteField *field = dialog->pathologyField();
        typeIntoEditor(field->editor(), QStringLiteral("hypertension"));
        QTRY_VERIFY(field->suggestions() && !field->suggestions()->rows().isEmpty());
        QTest::mouseClick(field->suggestions()->rows().first(), Qt::LeftButton);
        // Choosing a suggestion fills in the code as well as the text. The test waits for I10,
        // because saving sooner could send the antecedent without it.
        QTRY_COMPARE(dialog->antecedent().codeCIM, QStringLiteral("I10"));
        // The severities read in French; the index is what travels.
        QStringList severities;
        for (int i = 0; i < dialog->severityDropdown()->comboBox()->count(); ++i)
            severities << dialog->severityDropdown()->comboBox()->itemText(i);
        QCOMPARE(severities, (QStringList{"Mineur", "Modéré", "Sévère", "Chronique", "Aigu", "Invalidant"}));
        // A new antecedent starts at index 1, "Modéré". Picking 3, "Chronique", then makes the
        // number in the body differ from the default.
        QCOMPARE(dialog->severityDropdown()->comboBox()->currentText(), QStringLiteral("Modéré"));
        chooseDropdownIndex(dialog->severityDropdown(), 3);
        typeIntoEditor(dialog->startField()->editor(), QStringLiteral("10/05/2024"));
        typeIntoEditor(dialog->noteField()->editor(), QStringLiteral("Sous amlodipine"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());

        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/medicalComponents/create"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        // Compares the raw bytes, so the key order, the explicit null for the end and the absence
        // of further keys are all checked. The typed 10/05/2024 becomes 2024-05-10 at midnight.
        // The pathology's id is read back from the request itself, so that value alone is not
        // verified.
        QCOMPARE(sent.first().body,
                 QString::fromUtf8(R"x({"id":0,"patientId":%1,"medicalComponentCategoryId":%2,"pathologyId":%3,)x"
                                   R"x("description":"Hypertension essentielle (primitive)","codeCIM":"I10",)x"
                                   R"x("startDate":"2024-05-10T00:00:00.000","endDate":null,"severity":3,)x"
                                   R"x("note":"Sous amlodipine"})x")
                     .arg(id)
                     .arg(categoryId)
                     .arg(sent.first().json()["pathologyId"].get<int>())
                     .toUtf8());
        // The category was empty before, so its first component is the one just created. Its id,
        // given by the server, is what the menu and the state must now carry, which shows that the
        // 0 sent was replaced.
        const int newId = recordOf(id).antecedents[emptyIndex].components.first().id;
        QTRY_VERIFY(!card->antecedentRows().isEmpty());
        bool shown = false;
        for (QWidget *row : card->antecedentRows())
            shown = shown || row->property("antecedentId").toInt() == newId;
        QVERIFY(shown);
        QCOMPARE(state().antecedentCategories[emptyIndex]->components.first()->id, newId);
    }

    void aDuplicateKeepsTheDialogAndAddsNothing()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        const StoredRecord &record = recordOf(id);
        // Needs a category that already has an entry, the opposite of the search in the adding
        // test; patientWithAntecedents() promises one of each.
        int full = 0;
        while (record.antecedents[full].components.isEmpty())
            ++full;
        const QString existing = record.antecedents[full].components.first().description;
        const int rowsBefore = card->antecedentRows().size();
        QTest::mouseClick(card->addButtons()[full], Qt::LeftButton);
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        // Typed and not picked from the suggestions: the text of an antecedent the patient already
        // has is enough for the server to refuse it.
        typeIntoEditor(dialog->pathologyField()->editor(), existing);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Cette pathologie est déjà enregistrée pour ce patient")));
        QVERIFY(toastText().contains(QStringLiteral("Erreur lors de l'ajout de l'antécédent")));
        QTRY_VERIFY(!dialog->saveButton()->isBusy());
        // The very same dialog must still be shown; one closed and opened again would have lost
        // the typing.
        QVERIFY(shownDialog<AntecedentDialog>() == dialog);
        QCOMPARE(dialog->pathologyField()->text(), existing);
        QCOMPARE(card->antecedentRows().size(), rowsBefore);
    }

    // A success numbered 0 or -1 added nothing: the dialog stays with what was
    // typed and the toast says why, though the back-end sent no message.
    void aCreationThatAddedNothingKeepsTheDialogAndSaysWhy_data()
    {
        QTest::addColumn<int>("answered");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
    }

    void aCreationThatAddedNothingKeepsTheDialogAndSaysWhy()
    {
        QFETCH(int, answered);
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        const int rowsBefore = card->antecedentRows().size();
        Failure nothing = doneNothing(answered);
        // Holding the answer gives the test a moment between the request and its reply, in which
        // the dialog must still be open. Without it the dialog could close too early unnoticed.
        nothing.held = true;
        fixture->server().fail("POST", QStringLiteral("/api/v1/medicalComponents/create"), nothing);
        QTest::mouseClick(card->addButtons().first(), Qt::LeftButton);
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        typeIntoEditor(dialog->pathologyField()->editor(), QStringLiteral("Asthme d'effort"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        QVERIFY(shownDialog<AntecedentDialog>() == dialog);
        fixture->server().releaseHeld();
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de l'ajout de l'antécédent")));
        QVERIFY(toastText().contains(QStringLiteral("L'antécédent n'a pas été ajouté.")));
        QTRY_VERIFY(!dialog->saveButton()->isBusy());
        QVERIFY(shownDialog<AntecedentDialog>() == dialog);
        QCOMPARE(dialog->pathologyField()->text(), QStringLiteral("Asthme d'effort"));
        QCOMPARE(card->antecedentRows().size(), rowsBefore);
        // The state is checked as well as the rows, so an antecedent the server never stored
        // cannot linger there and turn up at the next redraw.
        QVERIFY(!descriptionsOf(state().antecedentCategories).contains(QStringLiteral("Asthme d'effort")));
        // The dialog still holds typing, so cancelling raises a question. Its answer is prepared
        // before the click.
        answerNextQuestion(true);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());
    }

    // The creation's answer comes only after the client gave up; the doctor
    // presses again, in the same dialog or in one opened again once the
    // record was left and opened again for the same patient: the record
    // holds the antecedent once, and what was shown in between said its
    // outcome was unknown.
    void aTimedOutAntecedentPressedAgainIsRecordedOnce_data()
    {
        testing::addArrivalAndReopenRows(QStringLiteral("dialog closed, record left and opened again"));
    }
    void aTimedOutAntecedentPressedAgainIsRecordedOnce()
    {
        // The two flags are independent: whether the creation reached the store although its
        // answer came too late, and whether the doctor presses again in the same dialog or in a
        // new one.
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const int id = patientWithAntecedents();
        const QString typed = QStringLiteral("Rhinite allergique saisonnière");
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        // Counts in the server's store, not in the client's state. Each comparison adds 0 or 1, so
        // a second recording would show up as 2.
        const auto stored = [&] {
            int count = 0;
            for (const StoredAntecedentCategory &category : recordOf(id).antecedents)
                for (const StoredAntecedent &antecedent : category.components)
                    count += antecedent.description == typed;
            return count;
        };
        // Returns null when no dialog appears. It uses qWaitFor() because a QTRY_ macro cannot
        // stand in a lambda that returns a value. card is captured by reference, so the lambda
        // also works after the record was opened again and card was given its new value.
        const auto openTyped = [&]() -> AntecedentDialog * {
            QTest::mouseClick(card->addButtons().first(), Qt::LeftButton);
            AntecedentDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = shownDialog<AntecedentDialog>()) != nullptr; }))
                return nullptr;
            typeIntoEditor(dialog->pathologyField()->editor(), typed);
            typeIntoEditor(dialog->startField()->editor(), QStringLiteral("02/04/2019"));
            return dialog;
        };
        AntecedentDialog *dialog = openTyped();
        QVERIFY(dialog);
        testing::answerNextTooLate(fixture->server(), "POST", QStringLiteral("/api/v1/medicalComponents/create"), arrived);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->saveButton()->isBusy());
        // The button stays busy until the client gives up, so this wait must last longer than the
        // client's own patience; the usual timeout of QTRY_VERIFY may be too short.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->saveButton()->isBusy(), testing::pastSilenceMs());
        // Kept now and checked at the end, because later steps may show another toast in its
        // place.
        const QString said = toastText();
        QVERIFY(shownDialog<AntecedentDialog>() == dialog);
        QCOMPARE(dialog->pathologyField()->text(), typed);
        // This is what makes the case hard: the client has seen no answer in either row, yet with
        // arrived set the store already holds the antecedent.
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers,
            // and the record left and opened again: it now reads what arrived.
            const QString cancelled = testing::cancelDroppingTyping(dialog->cancelButton(), [&] { return !shownDialog<AntecedentDialog>(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            appRouter().go(QStringLiteral("/patients"));
            // The former page must be gone before the record is opened again, or findChild() could
            // return the old one.
            QTRY_VERIFY(app->root->findChildren<PatientRecordPage *>().isEmpty());
            appRouter().go(QStringLiteral("/patient/%1/details").arg(id));
            QTRY_VERIFY((page = app->root->findChild<PatientRecordPage *>()) && !state().isLoading());
            // The reopened record reads the store afresh: an antecedent that arrived is listed
            // before the second press, and one that did not is missing.
            QCOMPARE(descriptionsOf(state().antecedentCategories).count(typed), arrived ? 1 : 0);
            card = menuCard(page);
            dialog = openTyped();
            QVERIFY(dialog);
        }
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());
        QCOMPARE(stored(), 1);
        // If the first creation arrived, the second press must not send another, so 1 request
        // stays 1. If it was lost, the second press has to send it again, which makes 2. Either
        // way the store ends with one.
        QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalComponents/create")).size(), arrived ? 1 : 2);
        QCOMPARE(descriptionsOf(state().antecedentCategories).count(typed), 1);
        // After a timeout the client cannot know the outcome, so the message has to say that the
        // antecedent may have been recorded and must not call it an error.
        QVERIFY2(said.contains(QStringLiteral("L'antécédent a peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de l'ajout")), qPrintable(said));
        fixture->server().releaseHeld();
    }

    void localChecksSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message"); // "" : sent
        QTest::addColumn<QString>("sentEnd");
        // The first three rows must be stopped in the dialog, each with its own message. The
        // fourth marks the limit of the date rule: a start one day after the end is refused, the
        // same day is accepted.
        QTest::newRow("no name") << "" << "" << "" << AntecedentDialog::nameRequired << "";
        QTest::newRow("start after end") << "Asthme" << "10/05/2024" << "09/05/2024" << AntecedentDialog::startAfterEnd << "";
        QTest::newRow("31 February") << "Asthme" << "31/02/2024" << "" << LabeledTextField::invalidDateMessage << "";
        QTest::newRow("equal dates are sent") << "Asthme" << "10/05/2024" << "10/05/2024" << ""
                                              << "2024-05-10T00:00:00.000";
        QTest::newRow("an emptied end is sent as null") << "Asthme" << "10/05/2024" << "" << "" << "null";
    }
    void localChecksSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, sentEnd);
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentCategoryList *list = listWith(manage, 1);
        QVERIFY(list);
        AntecedentTile *tile = list->tiles().first();
        // An existing antecedent edited: its end is emptied in the last row.
        tile->openEditor();
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        typeIntoEditor(dialog->pathologyField()->editor(), name);
        typeIntoEditor(dialog->startField()->editor(), start);
        // Fills the end first and then replaces it. A tile without an end would otherwise make the
        // last row pass without anything having been emptied.
        typeIntoEditor(dialog->endField()->editor(), QStringLiteral("01/01/2025"));
        typeIntoEditor(dialog->endField()->editor(), end);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        const QString path = QStringLiteral("/api/v1/medicalComponents/update");
        if (!message.isEmpty()) {
            // A date that does not exist is reported by its own field, whereas a missing name and
            // dates in the wrong order appear in the dialog's error text.
            if (message == LabeledTextField::invalidDateMessage)
                QTRY_COMPARE(dialog->startField()->validationMessage(), message);
            else
                QTRY_COMPARE(dialog->errorText(), message);
            QVERIFY(shownDialog<AntecedentDialog>() == dialog);
            // QTRY_COMPARE has already waited for the message, so the check has run by the time
            // the requests are counted.
            QVERIFY(fixture->server().requestsTo(path).isEmpty());
            return;
        }
        QTRY_COMPARE(fixture->server().requestsTo(path).size(), 1);
        const RecordedRequest sent = fixture->server().requestsTo(path).first();
        QCOMPARE(sent.method, QByteArray("PUT"));
        // dump() writes a string with its quotation marks and a null as the bare word. The
        // expected value gets the marks unless it is null, so a text "null" sent by mistake would
        // not pass.
        QCOMPARE(QString::fromStdString(sent.json()["endDate"].dump()),
                 sentEnd == QStringLiteral("null") ? sentEnd : QLatin1Char('"') + sentEnd + QLatin1Char('"'));
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());
    }

    void theEndPickerOffersNothingBeforeTheTypedStart()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentCategoryList *list = listWith(manage, 1);
        QVERIFY(list);
        list->tiles().first()->openEditor();
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        // Opens the end's picker, reads the earliest day its calendar allows and dismisses it
        // again. An invalid date comes back when the picker does not open or does not go away, and
        // that fails the comparison at the call.
        const auto firstOffered = [dialog]() -> QDate {
            dialog->endField()->findChild<QToolButton *>(QStringLiteral("pickerButton"))->click();
            QWidget *picker = nullptr;
            if (!QTest::qWaitFor([&picker] {
                    picker = QApplication::activeModalWidget();
                    return picker && picker->objectName() == QStringLiteral("datePickerDialog");
                }))
                return {};
            const QDate first = picker->findChild<QCalendarWidget *>()->minimumDate();
            // Waiting for the deletion, not merely for the picker to be hidden, matters because
            // this helper runs twice and the second run must find the new picker.
            QPointer<QWidget> gone(picker);
            qobject_cast<QDialog *>(picker)->reject();
            // Dismissed and let go of: the field takes a new pick from now on.
            if (!QTest::qWaitFor([&gone] { return !gone; }))
                return {};
            return first;
        };
        typeIntoEditor(dialog->startField()->editor(), QStringLiteral("10/03/2020"));
        QCOMPARE(firstOffered(), QDate(2020, 3, 10));
        // Emptied, the start no longer bounds the end.
        typeIntoEditor(dialog->startField()->editor(), QString());
        // Without a start the limit returns to the field's general first date, read from the
        // default parameters so that it is not written here a second time.
        QCOMPARE(firstOffered(), LabeledTextFieldParams().firstDate);
    }

    void cancellingOrARefusalLeavesTheOldValues_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("cancelled") << false;
        QTest::newRow("refused") << true;
    }
    void cancellingOrARefusalLeavesTheOldValues()
    {
        QFETCH(bool, refused);
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentTile *tile = listWith(manage, 1)->tiles().first();
        // A copy, because the tile may be replaced by the time the values are compared at the end.
        const MedicalComponent before = tile->antecedent();
        if (refused)
            fixture->server().fail("PUT", QStringLiteral("/api/v1/medicalComponents/update"),
                                   Failure{.body = OrderedJson::parse(
                                               R"({"succeeded": false, "message": "Antécédent verrouillé", "data": false})")});
        tile->openEditor();
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        typeIntoEditor(dialog->pathologyField()->editor(), QStringLiteral("Nom changé"));
        typeIntoEditor(dialog->startField()->editor(), QStringLiteral("02/02/2020"));
        // The refused row goes through a save and then cancels as the other row does, so both end
        // in the same checks. The dialog must still hold the changed name after the refusal.
        if (refused) {
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(toastText().contains(QStringLiteral("Antécédent verrouillé")));
            QVERIFY(toastText().contains(QStringLiteral("Erreur lors de la modification d'élément médical")));
            QTRY_VERIFY(!dialog->saveButton()->isBusy());
            QVERIFY(shownDialog<AntecedentDialog>() == dialog);
            QCOMPARE(dialog->pathologyField()->text(), QStringLiteral("Nom changé"));
        }
        answerNextQuestion(true);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());
        // Every view shows what the back-end holds.
        QVERIFY(descriptionsOf(state().antecedentCategories).contains(before.description));
        // Editing works on a copy: the new name must not have reached the shared state, whether it
        // was merely typed or was sent and refused.
        QVERIFY(!descriptionsOf(state().antecedentCategories).contains(QStringLiteral("Nom changé")));
        // The menu card stood open beneath the management page all along, so it is checked as a
        // view of its own, by the accessible name of its rows.
        bool inMenu = false;
        for (QWidget *row : card->antecedentRows())
            inMenu = inMenu || row->accessibleName() == before.description;
        QVERIFY(inMenu);
        // The tile is looked up again instead of using the earlier pointer, which may no longer be
        // valid.
        AntecedentTile *again = listWith(manage, 1)->tiles().first();
        QCOMPARE(again->antecedent().description, before.description);
        QCOMPARE(again->antecedent().startDate, before.startDate);
    }

    void deletingRemovesThatRowEvenAfterAnother()
    {
        const int id = patientWithAntecedents(2);
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentCategoryList *list = listWith(manage, 2);
        QVERIFY(list);
        const int categoryId = list->property("categoryId").toInt();
        // Both ids are noted before anything is deleted, since the positions of the tiles change
        // as rows go.
        const int first = list->tiles()[0]->antecedent().id;
        const int second = list->tiles()[1]->antecedent().id;
        // The first deletion answers late; the second one is done by then.
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/medicalComponents/delete/:id"),
                               Failure{.held = true, .times = 1});
        answerNextQuestion(true);
        QTest::mouseClick(list->tiles()[0]->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalComponents/delete/")).size(), 1);
        // Makes sure that the held reply belongs to the first deletion before the second is
        // started; the failure applies once, so the second is answered normally.
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        answerNextQuestion(true);
        QTest::mouseClick(list->tiles()[1]->deleteButton(), Qt::LeftButton);
        // Reads the ids from the client's state and not from the tiles, limited to the one
        // category, so it can be polled while the page redraws.
        const auto remaining = [&] {
            QList<int> ids;
            for (const auto &c : state().antecedentCategories)
                if (c->id == categoryId)
                    for (const auto &a : c->components)
                        ids << a->id;
            return ids;
        };
        // The deletions finish in the reverse of their order. Each answer must remove its own
        // antecedent: with A, B and C, first B goes, then A, and C stays. A removal by remembered
        // position could take C.
        QTRY_VERIFY(!remaining().contains(second));
        QVERIFY(remaining().contains(first));
        fixture->server().releaseHeld();
        QTRY_VERIFY(!remaining().contains(first));
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/medicalComponents/delete/"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].method, QByteArray("DELETE"));
        // The order of the requests is the order of the clicks, although the answers came the
        // other way round.
        QCOMPARE(sent[0].rawPath, QStringLiteral("/api/v1/medicalComponents/delete/%1").arg(first).toUtf8());
        QCOMPARE(sent[1].rawPath, QStringLiteral("/api/v1/medicalComponents/delete/%1").arg(second).toUtf8());
        // Only those two went.
        int storedCount = 0;
        for (const StoredAntecedentCategory &c : recordOf(id).antecedents)
            if (c.id == categoryId)
                storedCount = int(c.components.size());
        QCOMPARE(int(remaining().size()), storedCount);
        // Deleting antecedents never removes their category: the page still has one list per
        // stored category, even if this one is now empty.
        QTRY_COMPARE(int(manage->categoryLists().size()), int(recordOf(id).antecedents.size()));
    }

    void aRefusedDeletionKeepsTheRow()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentCategoryList *list = listWith(manage, 1);
        const int before = int(list->tiles().size());
        const int antecedentId = list->tiles().first()->antecedent().id;
        // The path is a pattern in which :id stands for any number. The status is left at its
        // default and the refusal lies in the body, so the client has to read succeeded.
        fixture->server().fail("DELETE", QStringLiteral("/api/v1/medicalComponents/delete/:id"),
                               Failure{.body = OrderedJson::parse(
                                           R"({"succeeded": false, "message": "Suppression impossible", "data": false})")});
        answerNextQuestion(true);
        QTest::mouseClick(list->tiles().first()->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors de la suppression d'élément médical")));
        QVERIFY(toastText().contains(QStringLiteral("Suppression impossible")));
        // The list is fetched again because the page may have rebuilt it after the refusal. Its
        // size alone could hide a swap, so the id is looked for below as well.
        QCOMPARE(int(listWith(manage, 1)->tiles().size()), before);
        QVERIFY(descriptionsOf(state().antecedentCategories).size() > 0);
        bool kept = false;
        for (const auto &c : state().antecedentCategories)
            for (const auto &a : c->components)
                kept = kept || a->id == antecedentId;
        QVERIFY(kept);
    }

    void aFailedPageLoadKeepsTheRecordsList()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        // Counted while the record's own load is good; the failure is armed after that, so it hits
        // the management page's request alone.
        const int rows = int(card->antecedentRows().size());
        QVERIFY(rows > 0);
        // A severity the application does not know fails the whole reply.
        OrderedJson broken = OrderedJson::parse(R"({"succeeded": true, "data": [{"medicalComponentCategoryId": 1,
            "medicalComponentCategoryName": "Antécédents médicaux", "medicalComponentGroupByCategory": [{"id": 3,
            "patientId": 1, "medicalComponentCategoryId": 1, "pathologyId": null, "description": "Asthme",
            "codeCIM": "J45", "startDate": null, "endDate": null, "severity": 6, "note": ""}]}]})");
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/medical-components/:type"),
                               Failure{.body = broken});
        // The severities end at 5, so the 6 makes the reply unreadable. openManagement() still
        // returns here, because it waits for the loading to end and accepts an empty set of lists.
        ManageAntecedentsPage *manage = openManagement(page);
        QCOMPARE(manage->showing(), ManageAntecedentsPage::Showing::Failed);
        QVERIFY(manage->errorText().startsWith(QStringLiteral("Impossible de récupérer les antécédents")));
        QVERIFY(manage->categoryLists().isEmpty());
        QVERIFY(manage->lifestyleCard()->isVisible());
        // The menu card draws from the record's state. A failed load of the page must leave that
        // state as it was and not empty it.
        QCOMPARE(int(card->antecedentRows().size()), rows);
        const QList<RecordedRequest> asked =
            fixture->server().requestsTo(QStringLiteral("/api/v1/patients/%1/medical-components/").arg(id));
        // The last request is the management page's. It asks with -1 as the type.
        QCOMPARE(asked.last().rawPath, QStringLiteral("/api/v1/patients/%1/medical-components/-1").arg(id).toUtf8());
    }

    // A refusal shows the server's reason in place of the categories, and
    // "Réessayer" asks again; the way of life stays usable meanwhile.
    void aRefusedPageLoadSaysWhyAndRetries()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        // Refuses one request and then lets the same path answer normally, which the retry needs.
        Failure refused{.status = 503, .times = 1};
        fixture->server().fail("GET", QStringLiteral("/api/v1/patients/:id/medical-components/:type"), refused);
        QTest::mouseClick(menuCard(page)->manageTile(), Qt::LeftButton);
        ManageAntecedentsPage *manage = nullptr;
        QTRY_VERIFY((manage = app->root->findChild<ManageAntecedentsPage *>()));
        QTRY_COMPARE(manage->showing(), ManageAntecedentsPage::Showing::Failed);
        LoadErrorView *error = manage->remoteView()->errorView();
        QVERIFY(error->isVisible());
        QVERIFY(!error->message().trimmed().isEmpty());
        // The French text has a non-breaking space before the colon, written as an escape because
        // it cannot be told from a plain space in the source.
        QCOMPARE(manage->errorText(), QStringLiteral("Impossible de récupérer les antécédents\u00a0: ") + error->message());
        QVERIFY(manage->lifestyleCard()->isVisible());
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(manage->showing(), ManageAntecedentsPage::Showing::Categories);
        QTRY_VERIFY(!manage->categoryLists().isEmpty());
        // A successful retry has to clear the former error, not just cover it with the categories.
        QVERIFY(manage->errorText().isEmpty());
        QVERIFY(!error->isVisible());
    }

    void aPathologyOfDotsSendsNothing()
    {
        const int id = patientWithAntecedents();
        AntecedentsMenuCard *card = menuCard(openRecord(id));
        QTest::mouseClick(card->addButtons().first(), Qt::LeftButton);
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        typeIntoEditor(dialog->pathologyField()->editor(), QStringLiteral(".."));
        // One request per keystroke of "diab/2", none for "." and "..".
        typeIntoEditor(dialog->pathologyField()->editor(), QStringLiteral("diab/2"));
        // Typing "diab/2" searches for d, di, dia, diab, diab/ and diab/2, which makes 6. Any
        // request for ".", ".." or the emptied field would push the count past that.
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/pathologies/autocomplete/")).size(), 6);
        for (const RecordedRequest &r : fixture->server().requestsTo(QStringLiteral("/api/v1/pathologies/autocomplete/")))
            QVERIFY2(!r.rawPath.endsWith("/.") && !r.rawPath.endsWith("/.."), r.rawPath.constData());
        // The searches travel side by side: the whole text's may not be the last to arrive.
        QList<QByteArray> paths;
        for (const RecordedRequest &r : fixture->server().requestsTo(QStringLiteral("/api/v1/pathologies/autocomplete/")))
            paths << r.rawPath;
        // The slash has to travel as %2F. Left bare, it would split the text into two path
        // segments and the search would ask for another address. Dots have no such escape, since a
        // segment of "." or ".." is resolved as a step in the path.
        QVERIFY2(paths.contains(QByteArray("/api/v1/pathologies/autocomplete/diab%2F2")), paths.join(' ').constData());
    }

    void lifestyleEditsACopy_data()
    {
        // An empty reply marks the row that cancels without saving. The others feed the server's
        // answer, and the second column is what the toast must contain.
        QTest::addColumn<QString>("reply"); // "": the save is not tried
        QTest::addColumn<QString>("shown");
        QTest::newRow("cancelled") << "" << "";
        QTest::newRow("refused") << R"({"succeeded": false, "code": 400, "messages": ["Groupe sanguin refusé"], "data": false})"
                                 << "Groupe sanguin refusé";
        QTest::newRow("a success without its code") << R"({"succeeded": true, "messages": [], "data": true})"
                                                    << "code";
        // Answered as a success, yet the back-end says it saved nothing.
        QTest::newRow("data false") << R"({"succeeded": true, "code": 200, "messages": [], "data": false})"
                                    << "Le mode de vie n'a pas été enregistré.";
    }
    // The way of life asks for more height than these windows give: the
    // dialog stops at the window, its card scrolls, every field keeps its
    // height and the buttons stay in view.
    void theLifestyleDialogScrollsInAShortWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x560") << QSize(1280, 560);
        QTest::newRow("1100x620") << QSize(1100, 620);
    }
    void theLifestyleDialogScrollsInAShortWindow()
    {
        QFETCH(QSize, window);
        AntecedentsMenuCard *card = menuCard(openRecord(patientWithAntecedents(), window));
        QTest::mouseClick(card->lifestyleButton(), Qt::LeftButton);
        LifestyleDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<LifestyleDialog>()));
        QTRY_VERIFY2(layoutcheck::faults(dialog).isEmpty(), qPrintable(layoutcheck::faults(dialog).join('\n')));
        // The first of the limits: the dialog may not be taller than the window it belongs to.
        QVERIFY(dialog->height() <= app->window.height());
        auto *body = dialog->findChild<QScrollArea *>(QStringLiteral("lifestyleBody"));
        QVERIFY(body);
        // Proves that the content really is taller than the space, without which the remaining
        // checks would pass in any roomy dialog.
        QTRY_VERIFY(body->verticalScrollBar()->maximum() > 0);
        QWidget *save = dialog->saveButton();
        // The button's rectangle is mapped into the dialog's coordinates, so that its whole area,
        // not just a corner, is checked to be in view.
        QVERIFY(dialog->rect().contains(QRect(save->mapTo(dialog, QPoint(0, 0)), save->size())));
        // The last field is reached by scrolling, whole.
        QWidget *note = dialog->card()->findChild<QWidget *>(QStringLiteral("lifestyleNote"));
        QVERIFY(note);
        body->ensureWidgetVisible(note, 0, 0);
        // visibleRegion() leaves out what the scroll area clips, so its height is the part the
        // user sees. It must reach the field's minimum height, not just be above zero.
        QTRY_VERIFY(note->visibleRegion().boundingRect().height() >= note->minimumSizeHint().height());
    }

    void lifestyleEditsACopy()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        // One flag separates the plain cancel from the three failed saves; the answer that reports
        // success with data false counts among the latter.
        const bool refused = !reply.isEmpty();
        const int id = patientWithAntecedents();
        AntecedentsMenuCard *card = menuCard(openRecord(id));
        const Lifestyle before = state().patient.lifestyle;
        if (refused)
            fixture->server().fail("POST", QStringLiteral("/api/v1/patients/update-lifestyle"),
                                   Failure{.body = OrderedJson::parse(reply.toStdString())});
        QTest::mouseClick(card->lifestyleButton(), Qt::LeftButton);
        LifestyleDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<LifestyleDialog>()));
        LifestyleCard *edited = dialog->card();
        (before.isAlcoholic ? edited->alcoholNo() : edited->alcoholYes())->click();
        typeIntoEditor(edited->tobaccoField()->editor(), QStringLiteral("10 cigarettes par jour"));
        // The edits live in the dialog's copy: the shared state must not change before a save has
        // succeeded.
        QCOMPARE(state().patient.lifestyle, before);
        if (refused) {
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(toastText().contains(LifestyleCard::lifestyleFailure));
            QVERIFY2(toastText().contains(shown), qPrintable(toastText()));
            QTRY_VERIFY(!dialog->saveButton()->isBusy());
            QVERIFY(shownDialog<LifestyleDialog>() == dialog);
            QCOMPARE(edited->tobaccoField()->text(), QStringLiteral("10 cigarettes par jour"));
        }
        // Escape with typing asks first; the typing is dropped.
        testing::onNextModal([](QWidget *question) {
            // This runs inside the question's own modal loop, so it was registered before the
            // Escape key that opens it. The object name makes sure that it is the question about
            // unsaved typing and no other.
            QCOMPARE(question->objectName(), QStringLiteral("unsavedTypingQuestion"));
            question->findChild<QPushButton *>(QStringLiteral("dropTypingButton"))->click();
        });
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog<LifestyleDialog>());
        QCOMPARE(state().patient.lifestyle, before);
        ManageAntecedentsPage *manage = openManagement(app->root->findChild<PatientRecordPage *>());
        // The management page builds its own form from the state, so it would reveal a value that
        // had leaked out of the dropped dialog.
        QCOMPARE(manage->lifestyleCard()->alcoholYes()->isChecked(), before.isAlcoholic);
        QCOMPARE(manage->lifestyleCard()->tobaccoField()->text(), before.tobaccoConsumption);
    }

    // The back-end refuses a secretary's lifestyle save: the form she is
    // shown can only be read, in the dialog and on the management page; a
    // carer's stays a form.
    void onlyACarerIsOfferedTheLifestyleSave_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("editable");
        QTest::newRow("secretary") << QStringLiteral("secretariat") << false;
        QTest::newRow("doctor") << QStringLiteral("dr.elamrani") << true;
        QTest::newRow("locum") << QStringLiteral("dr.moreau") << true;
    }

    void onlyACarerIsOfferedTheLifestyleSave()
    {
        QFETCH(QString, user);
        QFETCH(bool, editable);
        // Replaces the doctor's session from init(). It must come before the window opens, because
        // what is offered depends on the user signed in.
        fixture->signInAs(user);
        const int id = patientWithAntecedents();
        AntecedentsMenuCard *card = menuCard(openRecord(id));
        const Lifestyle before = state().patient.lifestyle;
        QTest::mouseClick(card->lifestyleButton(), Qt::LeftButton);
        LifestyleDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<LifestyleDialog>()));
        QCOMPARE(dialog->saveButton()->isVisible(), editable);
        QCOMPARE(dialog->card()->tobaccoField()->editor()->isEnabled(), editable);
        QCOMPARE(dialog->card()->smokerYes()->isEnabled(), editable);
        QCOMPARE(dialog->card()->bloodTypeDropdown()->isEnabled(), editable);
        // Clicks the answer that is not the stored one, so an enabled form does change. A disabled
        // button or field ignores clicks and keys, which leaves isEdited() false for the
        // secretary.
        QTest::mouseClick(before.isSmoker ? dialog->card()->smokerNo() : dialog->card()->smokerYes(), Qt::LeftButton);
        QTest::keyClicks(dialog->card()->tobaccoField()->editor(), QStringLiteral("tape"));
        QCOMPARE(dialog->card()->isEdited(), editable);
        answerNextQuestion(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog<LifestyleDialog>());
        ManageAntecedentsPage *manage = openManagement(app->root->findChild<PatientRecordPage *>());
        QCOMPARE(manage->saveButton()->isVisible(), editable);
        QCOMPARE(manage->lifestyleCard()->noteField()->editor()->isEnabled(), editable);
        // Escape drops what the carers typed, so in none of the rows may a save have been sent.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/update-lifestyle")).isEmpty());
        QCOMPARE(state().patient.lifestyle, before);
    }

    // The back-end lets carers alone add, change or delete an antecedent: a
    // secretary is offered none of it and reads each one in a form without a
    // save, from the menu as from the management page; a carer keeps them all.
    void onlyACarerIsOfferedTheAntecedentWrites_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("editable");
        QTest::newRow("secretary") << QStringLiteral("secretariat") << false;
        QTest::newRow("doctor") << QStringLiteral("dr.elamrani") << true;
        QTest::newRow("locum") << QStringLiteral("dr.moreau") << true;
        QTest::newRow("administrator") << QStringLiteral("admin") << true;
    }

    void onlyACarerIsOfferedTheAntecedentWrites()
    {
        QFETCH(QString, user);
        QFETCH(bool, editable);
        fixture->signInAs(user);
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        AntecedentsMenuCard *card = menuCard(page);
        QVERIFY(!card->addButtons().isEmpty());
        // The buttons exist for every user and are merely hidden from the secretary, so the list
        // is checked not to be empty first; an empty one would pass unseen.
        for (QToolButton *add : card->addButtons())
            QCOMPARE(add->isVisible(), editable);
        QVERIFY(!card->antecedentRows().isEmpty());
        QWidget *row = card->antecedentRows().first();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
        AntecedentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        // One check for the dialog opened from the menu and the one opened from the page. The
        // cancel button must show in both cases, since a reader without a save still needs a way
        // out.
        const auto readsAsForm = [&](AntecedentDialog *shown) {
            QCOMPARE(shown->saveButton()->isVisible(), editable);
            QCOMPARE(shown->pathologyField()->editor()->isEnabled(), editable);
            QCOMPARE(shown->severityDropdown()->isEnabled(), editable);
            QCOMPARE(shown->startField()->editor()->isEnabled(), editable);
            QCOMPARE(shown->endField()->editor()->isEnabled(), editable);
            QCOMPARE(shown->noteField()->editor()->isEnabled(), editable);
            QVERIFY(shown->cancelButton()->isVisible());
        };
        readsAsForm(dialog);
        // A failed QCOMPARE inside the lambda leaves the lambda only. Without this test the run
        // would go on with a dialog already known to be wrong.
        if (QTest::currentTestFailed())
            return;
        answerNextQuestion(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());

        ManageAntecedentsPage *manage = openManagement(page);
        AntecedentCategoryList *list = listWith(manage, 1);
        QVERIFY(list);
        // Goes over all categories, the empty ones too: these have no tiles to check but still
        // have an add button.
        for (AntecedentCategoryList *each : manage->categoryLists()) {
            QCOMPARE(each->addButton()->isVisible(), editable);
            for (AntecedentTile *tile : each->tiles())
                QCOMPARE(tile->deleteButton()->isVisible(), editable);
        }
        AntecedentTile *tile = list->tiles().first();
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() / 2));
        QTRY_VERIFY((dialog = shownDialog<AntecedentDialog>()));
        readsAsForm(dialog);
        if (QTest::currentTestFailed())
            return;
        answerNextQuestion(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog<AntecedentDialog>());
        // The common prefix covers create, update and delete in one go. Loading the antecedents
        // uses another path, under the patient, so it does not count here.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/medicalComponents/")).isEmpty());
    }

    void aSavedLifestyleReachesTheBackEndWithItsOccupation()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        LifestyleCard *card = manage->lifestyleCard();
        // Index 8 in the drop-down is expected as 8 in the request and in the store, so the order
        // of the list must match the numbers the server keeps.
        chooseDropdownIndex(card->bloodTypeDropdown(), 8);
        typeIntoEditor(card->occupationField()->editor(), QStringLiteral("Ingénieure agronome"));
        typeIntoEditor(card->physicalActivityField()->editor(), QStringLiteral("Marche 30 min"));
        card->smokerYes()->click();
        QTest::mouseClick(manage->saveButton(), Qt::LeftButton);
        // One click leads to two requests, since the occupation is saved with the patient and the
        // rest with the way of life. This waits for the patient's save; the other request must
        // have been sent by then.
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).size(), 1);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Mode de vie enregistré")));
        const RecordedRequest lifestyle =
            fixture->server().requestsTo(QStringLiteral("/api/v1/patients/update-lifestyle")).first();
        const Json body = lifestyle.json();
        QCOMPARE(body["bloodType"].get<int>(), 8);
        QCOMPARE(body["isSmoker"].get<bool>(), true);
        QVERIFY(!body.contains("occupation"));
        // Tests the beginning of the raw text, which fixes the order of the first keys; parsed
        // JSON would not show it.
        QVERIFY(lifestyle.body.startsWith(QByteArray(R"({"patientId":)") + QByteArray::number(id)
                                          + QByteArray(R"(,"isSmoker":true,"isAlcoholic":)")));
        const Json saved = fixture->server().requestsTo(QStringLiteral("/api/v1/patients/save")).first().json();
        QCOMPARE(QString::fromStdString(saved["occupation"].get<std::string>()), QStringLiteral("Ingénieure agronome"));
        QCOMPARE(saved["id"].get<int>(), id);
        // The state takes over the occupation once its save has been answered, which can be later
        // than the toast, hence the wait.
        QTRY_COMPARE(state().patient.occupation, QStringLiteral("Ingénieure agronome"));
        QCOMPARE(state().patient.lifestyle.physicalActivity, QStringLiteral("Marche 30 min"));
        // The back-end holds it: the next details say so.
        QCOMPARE(patients().find(id)->occupation.value_or(QString()), QStringLiteral("Ingénieure agronome"));
        QCOMPARE(patients().find(id)->bloodType, 8);
    }

    // Saved from its dialog: while the reply is on the way the dialog waits;
    // once saved it closes and the record's window says the way of life was
    // saved; opened again, the dialog shows what was saved.
    void aLifestyleSavedInItsDialogSaysSo()
    {
        AntecedentsMenuCard *card = menuCard(openRecord(patientWithAntecedents()));
        fixture->server().fail("POST", QStringLiteral("/api/v1/patients/update-lifestyle"),
                               Failure{.held = true, .times = 1});
        QTest::mouseClick(card->lifestyleButton(), Qt::LeftButton);
        LifestyleDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<LifestyleDialog>()));
        typeIntoEditor(dialog->card()->tobaccoField()->editor(), QStringLiteral("5 cigarettes par jour"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().heldCount(), 1);
        // While the reply is held the button must be busy, the dialog open and the success not yet
        // announced.
        QVERIFY(dialog->saveButton()->isBusy());
        QVERIFY(shownDialog<LifestyleDialog>() == dialog);
        QVERIFY(!toastText().contains(QStringLiteral("Mode de vie enregistré")));
        fixture->server().releaseHeld();
        QTRY_VERIFY(!shownDialog<LifestyleDialog>());
        QTRY_VERIFY(toastText().contains(QStringLiteral("Mode de vie enregistré")));
        // The dialog closes on success, and a toast shown in it would go with it. So the toast has
        // to belong to the main window.
        QVERIFY(currentToast() && currentToast()->window() == &app->window);
        QCOMPARE(state().patient.lifestyle.tobaccoConsumption, QStringLiteral("5 cigarettes par jour"));

        // Opened a second time, the dialog starts from the state, so this shows that the saved
        // value got there.
        QTest::mouseClick(card->lifestyleButton(), Qt::LeftButton);
        QTRY_VERIFY((dialog = shownDialog<LifestyleDialog>()));
        QCOMPARE(dialog->card()->tobaccoField()->text(), QStringLiteral("5 cigarettes par jour"));
        answerNextQuestion(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog<LifestyleDialog>());
    }

    void aFailedOccupationSaveSaysSo()
    {
        const int id = patientWithAntecedents();
        PatientRecordPage *page = openRecord(id);
        ManageAntecedentsPage *manage = openManagement(page);
        // Fails the patient's save alone; the request for the way of life still succeeds. A
        // half-failed save must therefore be reported by the occupation's own message.
        fixture->server().fail("POST", QStringLiteral("/api/v1/patients/save"), Failure{.status = 500});
        typeIntoEditor(manage->lifestyleCard()->occupationField()->editor(), QStringLiteral("Enseignante"));
        QTest::mouseClick(manage->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(LifestyleCard::occupationFailure));
        // The state keeps the old occupation because the server has not stored the new one, while
        // the field keeps the typing so that it can be saved again.
        QVERIFY(state().patient.occupation != QStringLiteral("Enseignante"));
        QCOMPARE(manage->lifestyleCard()->occupationField()->text(), QStringLiteral("Enseignante"));
    }
};

QTEST_MAIN(TestAntecedents)
#include "tst_antecedents.moc"
