/*
 * Checks the text field with its typing help, validation and pickers, and the two search fields
 * that share the SuggestionList. Cases put a control in a shown Form, type into its editor, and
 * compare the displayed text with what the callbacks recorded. Searches are faked in two ways:
 * with short timers, where the order of arrival is the point, or with HeldAnswers, which keeps
 * each search suspended until the test releases it. In the second way a test types, checks the
 * state while searches wait, calls releaseAll(), and polls until the count is back to 0 before it
 * goes on.
 */
#include "frame/core/AppError.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/FieldBox.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "tests/support/TestHelpers.h"

#include <QCalendarWidget>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window holding one control, shown and focused like a real form.
struct Form
{
    QWidget window;
    // Needs window to be constructed first, hence the order of the two members. Widgets added
    // through it become children of the window and are deleted with it.
    QVBoxLayout *layout = new QVBoxLayout(&window);

    template<typename T>
    T *add(T *widget)
    {
        layout->addWidget(widget);
        window.resize(480, 400);
        window.show();
        // Recorded with qFail, since QVERIFY cannot return out of a function that has a value to
        // return; the case carries on after it.
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return widget;
    }
};

// Answers with two options built from the searched text, for example "Fes (1)" and "Fes (2)", so a
// row shows which search it came from. The text is a copy because it is used after the wait.
QCoro::Task<AutocompleteAnswer> answerLater(QString text, int delayMs)
{
    QTimer timer;
    timer.setSingleShot(true);
    // Started before the co_await: an inactive timer counts as finished, and the answer would come
    // back without any delay.
    timer.start(delayMs);
    co_await timer;
    co_return AutocompleteAnswer::found({{QVariant(1), text + QStringLiteral(" (1)")},
                                         {QVariant(2), text + QStringLiteral(" (2)")}});
}

// A search can fail in two ways that the field must treat alike: an answer marked as a failure, or
// an exception that comes out of the awaited task.
QCoro::Task<AutocompleteAnswer> failLater(bool raises)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    if (raises)
        throw AppError(QStringLiteral("hors ligne"));
    co_return AutocompleteAnswer::failure(QStringLiteral("Service indisponible"));
}

// Holds the answers of a search until the test lets them all go: what is on
// its way never depends on the machine's speed. The searches resume from the
// event loop, so a test waits for `waiting` to fall to 0 before it releases
// again.
class HeldAnswers : public QObject
{
    Q_OBJECT

public:
    // Number of searches now suspended on released(). It goes up when a search starts and down
    // when it resumes, not at the moment of the release.
    int waiting = 0;
    // Reaches the searches that are waiting at this moment; one that starts later stays held until
    // the next call.
    void releaseAll() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

// The text and the outcome are copied when the search starts, so changing a test's flag afterwards
// affects later searches and not those already held. The held object must outlive the coroutine,
// which uses it again on resuming.
QCoro::Task<AutocompleteAnswer> optionsWhenReleased(HeldAnswers *held, QString text, bool fails)
{
    // Raised before the first suspension. A QCoro task runs at once up to that point, so a test
    // can compare the count right after the key press, without polling.
    ++held->waiting;
    // The coroutine listens from here on; a release emitted earlier would not be remembered.
    co_await qCoro(held, &HeldAnswers::released);
    --held->waiting;
    if (fails)
        co_return AutocompleteAnswer::failure(QStringLiteral("Service indisponible"));
    co_return AutocompleteAnswer::found({{QVariant(1), text + QStringLiteral(" (1)")},
                                         {QVariant(2), text + QStringLiteral(" (2)")}});
}

// The same hold for the template search, with its own answer type. The titles follow the same
// "text (n)" pattern, so both kinds of field can be checked against the same expected lists.
QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> templatesWhenReleased(HeldAnswers *held, QString text, bool fails)
{
    ++held->waiting;
    co_await qCoro(held, &HeldAnswers::released);
    --held->waiting;
    if (fails)
        co_return ApiResult<QList<PrescriptionTemplate>>::failure(QStringLiteral("Service indisponible"));
    co_return ApiResult<QList<PrescriptionTemplate>>::success(
        QList<PrescriptionTemplate>{{1, text + QStringLiteral(" (1)"), QStringLiteral("Biologie")},
                                    {2, text + QStringLiteral(" (2)"), QStringLiteral("Biologie")}});
}

// The titles of the suggestion rows shown, whatever field owns them.
QStringList shownTitles(SuggestionList *list)
{
    QStringList titles;
    // Visibility is asked relative to the list, so a row hidden inside it is left out whether or
    // not the list itself is on screen. Rows that are not a HoverTile are skipped.
    for (QWidget *row : list->rows())
        if (row->isVisibleTo(list))
            if (auto *tile = qobject_cast<HoverTile *>(row))
                titles << tile->option().label;
    return titles;
}

// Unlike shownTitles, this also returns rows that exist but are hidden.
QStringList rowLabels(AutocompleteField *field)
{
    QStringList labels;
    for (QWidget *row : field->suggestions()->rows())
        if (auto *tile = qobject_cast<HoverTile *>(row))
            labels << tile->option().label;
    return labels;
}

} // namespace

// Holds one private helper and the cases. A slot ending in _data supplies the rows for the case of
// the same name.
class TestControlsFields : public QObject
{
    Q_OBJECT

private:
    // Builds a focused text field. The params are a copy, so adding onChanged leaves the caller's
    // untouched. When a change list is given, it must live as long as the field can still report.
    LabeledTextField *field(Form &form, LabeledTextFieldParams params, QStringList *changes = nullptr)
    {
        if (changes)
            params.onChanged = [changes](const QString &text) { changes->append(text); };
        auto *f = form.add(new LabeledTextField(params));
        f->editor()->setFocus();
        return f;
    }

private Q_SLOTS:
    void labelsAndSuggestionsShowTheirTextAsItStands()
    {
        Form form;
        // QLabel's default format guesses, and would render this as rich text with an image to
        // load. With PlainText the tags stay visible characters.
        auto *box = form.add(new FieldBox(QStringLiteral("<b>Nom</b> <img src=\"http://127.0.0.1:1/x.png\">")));
        QCOMPARE(box->labelWidget()->textFormat(), Qt::PlainText);
        QCOMPARE(box->labelWidget()->text(), QStringLiteral("<b>Nom</b> <img src=\"http://127.0.0.1:1/x.png\">"));
        // A suggestion is a server's text too.
        auto *tile = form.add(new HoverTile({QVariant(1), QStringLiteral("<i>Maroc</i>")}, [](const AutocompleteOption &) {}));
        tile->setSubtitle(QStringLiteral("(<u>ordonnance</u>)"));
        // Title and subtitle. The count also keeps the loop below from passing on a tile without
        // labels.
        QCOMPARE(tile->findChildren<QLabel *>().size(), 2);
        for (QLabel *label : tile->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void theCounterTurnsRedPastItsLimit()
    {
        Form form;
        LabeledTextFieldParams params;
        params.label = QStringLiteral("Note");
        params.showCounter = true;
        // The limit is there to be shown, not enforced: typing past it still works, and the
        // counter then reads 7/5.
        params.maxLength = 5;
        LabeledTextField *f = field(form, params);
        auto *counter = f->findChild<QLabel *>(QStringLiteral("counter"));
        QVERIFY(counter);
        QTest::keyClicks(f->editor(), QStringLiteral("abcde"));
        QCOMPARE(counter->text(), QStringLiteral("5/5"));
        // Exactly at the limit is still allowed and grey; red starts with the first character
        // beyond it.
        QVERIFY(counter->styleSheet().contains(QStringLiteral("#9E9E9E")));
        QTest::keyClicks(f->editor(), QStringLiteral("fg"));
        QCOMPARE(f->text(), QStringLiteral("abcdefg"));
        QCOMPARE(counter->text(), QStringLiteral("7/5"));
        QVERIFY(counter->styleSheet().contains(QStringLiteral("#F44336")));
    }

    void noCounterWithoutBothSettings()
    {
        Form form;
        LabeledTextFieldParams params;
        // maxLength is left unset on purpose: without a limit there is nothing to count against,
        // so no counter label may be created.
        params.showCounter = true;
        LabeledTextField *f = field(form, params);
        QVERIFY(!f->findChild<QLabel *>(QStringLiteral("counter")));
    }

    void typingHelp_data()
    {
        // The kind travels through the table as an int and is turned back into a FieldKind in the
        // test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day gets its slash") << int(FieldKind::Date) << "12" << "12/";
        // Typed key by key: "12" becomes "12/", the 1 gives "12/1", and the 3 would make month 13,
        // so the whole month part is dropped and "12/" remains.
        QTest::newRow("month 13 is cut back") << int(FieldKind::Date) << "1213" << "12/";
        QTest::newRow("month 05 gets its slash") << int(FieldKind::Date) << "1205" << "12/05/";
        // The field has already added the slash when the typed one arrives, so the typed one must
        // be absorbed.
        QTest::newRow("a typed slash is not doubled") << int(FieldKind::Date) << "12/05/2024" << "12/05/2024";
        QTest::newRow("whole date") << int(FieldKind::Date) << "05032024" << "05/03/2024";
        QTest::newRow("hours get their colon") << int(FieldKind::Time) << "14" << "14:";
        // Same rule as for the month: 75 is no minute value, so both digits go and the hour with
        // its colon stays.
        QTest::newRow("minutes 75 are cut back") << int(FieldKind::Time) << "1475" << "14:";
        QTest::newRow("minutes 30 stay") << int(FieldKind::Time) << "1430" << "14:30";
        QTest::newRow("a typed colon is not doubled") << int(FieldKind::Time) << "16:00" << "16:00";
        // The colon typed after a single digit ends the hour; no zero is put in front of the 9.
        QTest::newRow("one-digit hour and its colon") << int(FieldKind::Time) << "9:30" << "9:30";
        QTest::newRow("plain text is untouched") << int(FieldKind::Text) << "12" << "12";
    }

    void typingHelp()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind(kind);
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        // keyClicks sends one key at a time, so the help acts on every step of the text and not
        // just on the end result.
        QTest::keyClicks(f->editor(), typed);
        QCOMPARE(f->text(), shown);
        // The owner must hear the corrected text, the same as the one on screen, and not the raw
        // keys.
        QCOMPARE(changes.last(), shown);
    }

    void deletingTheInsertedSlashDoesNotPutItBack()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Date;
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        QTest::keyClicks(f->editor(), QStringLiteral("12"));
        QCOMPARE(f->text(), QStringLiteral("12/"));
        // After the Backspace the text is "12" again, the very text that earned a slash when
        // typed. The help must tell deleting from typing, or the user could not get back past the
        // slash.
        QTest::keyClick(f->editor(), Qt::Key_Backspace);
        QCOMPARE(f->text(), QStringLiteral("12"));
        QCOMPARE(changes.last(), QStringLiteral("12"));
    }

    // An empty message means that the text is accepted. Format rules apply to Date and Time
    // fields, and the required rule comes before them.
    void validator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("requiredMessage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString date = LabeledTextField::invalidDateMessage;
        const QString time = LabeledTextField::invalidTimeMessage;
        // The required flag alone refuses nothing: without a message to show, the empty field
        // passes.
        QTest::newRow("required without message") << int(FieldKind::Text) << true << QString() << "" << "";
        QTest::newRow("required with message") << int(FieldKind::Text) << true << "Le nom est obligatoire" << ""
                                               << "Le nom est obligatoire";
        // Text is not trimmed before the required check, so two blanks count as an entry.
        QTest::newRow("blanks count as filled") << int(FieldKind::Text) << true << "Obligatoire" << "  " << "";
        QTest::newRow("letters are no date") << int(FieldKind::Date) << false << QString() << "ab" << date;
        // An empty text is not a wrong date; it is refused only when the field is required.
        QTest::newRow("empty optional date") << int(FieldKind::Date) << false << QString() << "" << "";
        QTest::newRow("one-digit parts") << int(FieldKind::Date) << false << QString() << "5/3/2024" << "";
        // The shape dd/mm/yyyy is not enough, the day must exist in that month and year:
        // 31/02/2024 fails, while 29/02/2024 below passes because 2024 is a leap year.
        QTest::newRow("31 February does not exist") << int(FieldKind::Date) << false << QString() << "31/02/2024" << date;
        QTest::newRow("29 February of a leap year") << int(FieldKind::Date) << false << QString() << "29/02/2024" << "";
        QTest::newRow("two-digit year") << int(FieldKind::Date) << false << QString() << "05/03/24" << date;
        QTest::newRow("month 13") << int(FieldKind::Date) << false << QString() << "05/13/2024" << date;
        QTest::newRow("trailing characters") << int(FieldKind::Date) << false << QString() << "05/03/20245" << date;
        QTest::newRow("25 o'clock") << int(FieldKind::Time) << false << QString() << "25:00" << time;
        // Hours run from 0 to 23, so midnight written as 24:00 is refused and 23:59 is the last
        // valid time.
        QTest::newRow("24:00") << int(FieldKind::Time) << false << QString() << "24:00" << time;
        QTest::newRow("23:59") << int(FieldKind::Time) << false << QString() << "23:59" << "";
        QTest::newRow("minutes 60") << int(FieldKind::Time) << false << QString() << "10:60" << time;
        QTest::newRow("one-digit hour") << int(FieldKind::Time) << false << QString() << "9:05" << "";
        QTest::newRow("letters are no time") << int(FieldKind::Time) << false << QString() << "ab" << time;
        // With nothing entered, the required message is shown and not the one about the date
        // format.
        QTest::newRow("required empty date") << int(FieldKind::Date) << true << "La date est obligatoire" << ""
                                             << "La date est obligatoire";
    }

    void validator()
    {
        QFETCH(int, kind);
        QFETCH(bool, required);
        QFETCH(QString, requiredMessage);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind(kind);
        params.required = required;
        // Set only when the row has one, so the other rows keep the default of the params.
        if (!requiredMessage.isEmpty())
            params.requiredMessage = requiredMessage;
        // Given as the starting value and not typed, because the typing help would change some of
        // these texts before they could be judged: a typed month 13 is cut back.
        params.initialValue = text;
        LabeledTextField *f = field(form, params);
        // Asked before validate(), so the message has to be worked out on demand and not merely
        // read back from an earlier validation.
        QCOMPARE(f->validationMessage(), message);
        QCOMPARE(f->validate(), message.isEmpty());
        // Looked at after validate(), the call that puts the message on screen. isVisible() can be
        // true here because the form's window is shown.
        auto *shown = f->findChild<QLabel *>(QStringLiteral("validationMessage"));
        QCOMPARE(shown->isVisible(), !message.isEmpty());
        QCOMPARE(shown->text(), message);
    }

    void typedThirtyFirstOfFebruaryIsRefused()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Date;
        LabeledTextField *f = field(form, params);
        // The help accepts each part by itself, as 31 is a day and 02 a month. That the two do not
        // go together is found only on validation.
        QTest::keyClicks(f->editor(), QStringLiteral("31022024"));
        QCOMPARE(f->text(), QStringLiteral("31/02/2024"));
        QVERIFY(!f->validate());
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("validationMessage"))->text(),
                 QStringLiteral("Veuillez saisir une date valide (jj/mm/aaaa)"));
    }

    void enterLeavesTheFieldUnlessItKeepsFocus()
    {
        Form form;
        LabeledTextFieldParams leaving;
        LabeledTextField *a = field(form, leaving);
        // A widget has focus only while its window is the active one, so the window is activated
        // before the focus is checked.
        QApplication::setActiveWindow(&form.window);
        a->editor()->setFocus();
        QTRY_VERIFY(a->editor()->hasFocus());
        QTest::keyClick(a->editor(), Qt::Key_Return);
        QVERIFY(!a->editor()->hasFocus());

        LabeledTextFieldParams keeping;
        keeping.keepsFocusOnEnter = true;
        // Three lines make the field multi-line, where a kept Enter becomes a line break in the
        // text, as the last comparison shows.
        keeping.minLines = 3;
        LabeledTextField *b = field(form, keeping);
        QVERIFY(b->isMultiLine());
        b->editor()->setFocus();
        QTRY_VERIFY(b->editor()->hasFocus());
        QTest::keyClicks(b->editor(), QStringLiteral("ligne"));
        QTest::keyClick(b->editor(), Qt::Key_Return);
        QTest::keyClicks(b->editor(), QStringLiteral("suite"));
        QVERIFY(b->editor()->hasFocus());
        QCOMPARE(b->text(), QStringLiteral("ligne\nsuite"));
    }

    void obscureTextForcesOneLine()
    {
        Form form;
        LabeledTextFieldParams params;
        params.obscureText = true;
        // Four lines would otherwise ask for a multi-line editor. Hiding the text wins, since the
        // password echo is a feature of QLineEdit.
        params.maxLines = 4;
        LabeledTextField *f = field(form, params);
        QVERIFY(!f->isMultiLine());
        // The cast is dereferenced directly and relies on the single-line check just above.
        QCOMPARE(qobject_cast<QLineEdit *>(f->editor())->echoMode(), QLineEdit::Password);
    }

    // An owner may pass its value again at any time, for instance on a refresh. The new value is
    // compared with the last one given, not with the typed text.
    void theOwnerChangesTheTextOnlyWithAnotherValue()
    {
        Form form;
        LabeledTextFieldParams params;
        params.initialValue = QStringLiteral("Benali");
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        QCOMPARE(f->text(), QStringLiteral("Benali"));
        QTest::keyClicks(f->editor(), QStringLiteral("x"));
        // "Benali" is what the owner gave before, so the call changes nothing and the typed x
        // survives.
        f->setInitialValue(QStringLiteral("Benali"));
        QCOMPARE(f->text(), QStringLiteral("Benalix"));
        // Another value does replace the text, including what was typed.
        f->setInitialValue(QStringLiteral("Alaoui"));
        QCOMPARE(f->text(), QStringLiteral("Alaoui"));
    }

    void wordsStartWithACapital()
    {
        Form form;
        LabeledTextFieldParams params;
        params.capitalization = Capitalization::Words;
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        // The keys are all lower case; the first letter of each word is raised as it is typed, and
        // the reported text is raised too.
        QTest::keyClicks(f->editor(), QStringLiteral("ait melloul"));
        QCOMPARE(f->text(), QStringLiteral("Ait Melloul"));
        QCOMPARE(changes.last(), QStringLiteral("Ait Melloul"));
    }

    void aReadOnlyFieldKeepsItsText()
    {
        Form form;
        LabeledTextFieldParams params;
        // Read-only stops the user's keys but not the starting value, which still has to be
        // displayed.
        params.readOnly = true;
        params.initialValue = QStringLiteral("PAT-1");
        LabeledTextField *f = field(form, params);
        QTest::keyClicks(f->editor(), QStringLiteral("x"));
        QCOMPARE(f->text(), QStringLiteral("PAT-1"));
    }

    void aDisabledFieldCannotBeEdited()
    {
        Form form;
        LabeledTextFieldParams params;
        // A disabled widget takes no key events, so the typed letters must leave the text empty.
        params.enabled = false;
        LabeledTextField *f = field(form, params);
        QTest::keyClicks(f->editor(), QStringLiteral("abc"));
        QCOMPARE(f->text(), QString());
    }

    void thePickedDateIsWrittenAndReported()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Date;
        params.initialValue = QStringLiteral("05/03/2024");
        QStringList changes;
        QStringList picks;
        // Set before field() is called, since the helper passes the params on to the constructor.
        // Picking must report through onPicked as well as through onChanged.
        params.onPicked = [&picks](const QString &text) { picks.append(text); };
        LabeledTextField *f = field(form, params, &changes);
        auto *button = f->findChild<QToolButton *>(QStringLiteral("pickerButton"));
        QCOMPARE(button->toolTip(), QStringLiteral("Sélectionner une date"));
        QDate shownAtOpen;
        // Installed before the button is clicked, because the dialog is modal and has to be
        // answered from inside its own event loop.
        testing::onNextModal([&shownAtOpen](QWidget *dialog) {
            auto *calendar = dialog->findChild<QCalendarWidget *>();
            // Read before the new date is set, and compared after the dialog is gone: the calendar
            // must open on the field's own date, here 5 March.
            shownAtOpen = calendar->selectedDate();
            calendar->setSelectedDate(QDate(2024, 3, 18));
            dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        button->click();
        QTRY_COMPARE(f->text(), QStringLiteral("18/03/2024"));
        QCOMPARE(shownAtOpen, QDate(2024, 3, 5));
        // The full date is reported once through each callback; the typing help must not add
        // intermediate texts when a whole value is written.
        QCOMPARE(changes, QStringList{QStringLiteral("18/03/2024")});
        QCOMPARE(picks, QStringList{QStringLiteral("18/03/2024")});
    }

    void aDismissedPickerChangesNothing()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Time;
        params.initialValue = QStringLiteral("09:30");
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        auto *button = f->findChild<QToolButton *>(QStringLiteral("pickerButton"));
        QCOMPARE(button->toolTip(), QStringLiteral("Sélectionner une heure"));
        // Proves that the dialog did open; without it the unchanged text would also satisfy the
        // checks when nothing happened.
        bool seen = false;
        testing::onNextModal([&seen](QWidget *dialog) {
            seen = true;
            QCOMPARE(dialog->findChild<QTimeEdit *>()->time(), QTime(9, 30));
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        });
        button->click();
        QTRY_VERIFY(seen);
        // Waited for after seen, because before the dialog opens there is no modal widget either
        // and this check would pass too early.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f->text(), QStringLiteral("09:30"));
        QVERIFY(changes.isEmpty());
    }

    void thePickedTimeIsReported()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Time;
        QStringList changes;
        LabeledTextField *f = field(form, params, &changes);
        testing::onNextModal([](QWidget *dialog) {
            // 7:05 must come back as "07:05": the picker writes two digits for the hour, although
            // one typed digit is accepted too.
            dialog->findChild<QTimeEdit *>()->setTime(QTime(7, 5));
            dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        f->findChild<QToolButton *>(QStringLiteral("pickerButton"))->click();
        QTRY_COMPARE(changes, QStringList{QStringLiteral("07:05")});
        QCOMPARE(f->text(), QStringLiteral("07:05"));
    }

    void anUnreadableDateOpensNoPicker()
    {
        Form form;
        LabeledTextFieldParams params;
        params.keyboardType = FieldKind::Date;
        params.initialValue = QStringLiteral("ab");
        LabeledTextField *f = field(form, params);
        f->findChild<QToolButton *>(QStringLiteral("pickerButton"))->click();
        // Leaves time for a dialog that would open from the event loop, so that its absence means
        // something.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void autocompleteNeverSearchesAnEmptyText()
    {
        Form form;
        QStringList searched;
        QList<QString> typed;
        AutocompleteFieldParams params;
        params.label = QStringLiteral("Pays");
        params.search = [&searched](QString text) -> QCoro::Task<AutocompleteAnswer> {
            // The lambda is no coroutine itself: it records the text during the call and passes on
            // the task of answerLater, so searched can be checked right after the keys.
            searched.append(text);
            return answerLater(text, 1);
        };
        params.onTextChanged = [&typed](const AutocompleteOption &option) {
            // Free typing is reported as an option with a label and no value, which is how the
            // owner tells it from a chosen row.
            QVERIFY(!option.hasValue());
            typed.append(option.label);
        };
        auto *f = form.add(new AutocompleteField(params));
        f->editor()->setFocus();
        QTest::keyClicks(f->editor(), QStringLiteral("ma"));
        // Each key starts its own search at once; there is no delay that would merge "m" and "ma".
        QCOMPARE(searched, (QStringList{QStringLiteral("m"), QStringLiteral("ma")}));
        QTRY_COMPARE(rowLabels(f).size(), 2);
        QTest::keyClick(f->editor(), Qt::Key_Backspace);
        QTest::keyClick(f->editor(), Qt::Key_Backspace);
        // The first Backspace leaves "m" and makes the third search; the second leaves an empty
        // text, which is reported to the owner but not searched.
        QCOMPARE(searched.size(), 3);
        QCOMPARE(typed.last(), QString());
        QTRY_VERIFY(!f->isListOpen());
        // The answer to that last "m" may still be on its way. It must not open the list again
        // under an empty field.
        QTest::qWait(30);
        QVERIFY(!f->isListOpen());
        QCOMPARE(searched.size(), 3);
    }

    // A field whose search for the new text is on its way shows that it is,
    // and none of the former text's rows: nothing of them can be chosen.
    // Once the answer lands, its rows show; a template search that failed
    // says so (never "no template") and asks again when pressed.
    void aSearchOnItsWayShowsNoFormerRow_data()
    {
        QTest::addColumn<QString>("field");
        // Whether the search for the third letter fails; the searches before it succeed in each
        // row.
        QTest::addColumn<bool>("fails");
        QTest::newRow("autocomplete") << "autocomplete" << false;
        QTest::newRow("autocomplete that fails") << "autocomplete" << true;
        QTest::newRow("template search") << "templates" << false;
        QTest::newRow("template search that fails") << "templates" << true;
    }
    void aSearchOnItsWayShowsNoFormerRow()
    {
        QFETCH(QString, field);
        QFETCH(bool, fails);
        Form form;
        HeldAnswers held;
        // Read when a search starts and copied into it, so it has to be set before the key press
        // that it is meant for.
        bool failNext = false;
        std::optional<QString> chosen;
        // Both branches fill in these two pointers, so the steps that follow are the same for
        // either kind of field.
        QLineEdit *editor = nullptr;
        SuggestionList *list = nullptr;
        if (field == QLatin1String("autocomplete")) {
            AutocompleteFieldParams params;
            params.search = [&held, &failNext](QString text) { return optionsWhenReleased(&held, text, failNext); };
            params.onSelected = [&chosen](const AutocompleteOption &option) { chosen = option.label; };
            auto *f = form.add(new AutocompleteField(params));
            editor = f->editor();
            list = f->suggestions();
        } else {
            TemplateSearchFieldParams params;
            params.search = [&held, &failNext](QString text) { return templatesWhenReleased(&held, text, failNext); };
            params.onSelected = [&chosen](const PrescriptionTemplate &picked) { chosen = picked.title; };
            auto *f = form.add(new TemplateSearchField(params));
            editor = f->editor();
            list = f->suggestions();
            QTest::mouseClick(editor, Qt::LeftButton);
            QTRY_COMPARE(held.waiting, 1); // the empty text is asked when the bar opens
            // The search of the empty text has to be out of the way first, or it would be counted
            // together with those for the typed letters.
            held.releaseAll();
            QTRY_COMPARE(held.waiting, 0);
        }
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ab"));
        // Two searches are held here, for "a" and "ab". Both are let go, and the rows must be
        // those of "ab".
        held.releaseAll();
        QTRY_COMPARE(held.waiting, 0);
        QTRY_COMPARE(shownTitles(list), (QStringList{QStringLiteral("ab (1)"), QStringLiteral("ab (2)")}));
        QVERIFY(!list->isSearching());
        // Noted while the row is still laid out; the click further down is aimed at this place.
        const QPoint formerRow = list->rows().first()->geometry().center();

        failNext = fails;
        QTest::keyClicks(editor, QStringLiteral("c"));
        // One new search, started within the key press. The checks below are not polled, since the
        // old rows must be gone from that very moment.
        QCOMPARE(held.waiting, 1);
        QVERIFY(list->isOpen());
        QVERIFY(list->isSearching());
        QVERIFY(shownTitles(list).isEmpty());
        // A click where the former first row stood chooses nothing.
        QTest::mouseClick(list->childAt(formerRow) ? list->childAt(formerRow) : list, Qt::LeftButton);
        // Gives a queued selection the chance to arrive before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!chosen);

        held.releaseAll();
        if (!fails) {
            QTRY_COMPARE(shownTitles(list), (QStringList{QStringLiteral("abc (1)"), QStringLiteral("abc (2)")}));
            QVERIFY(!list->isSearching());
            return;
        }
        QTRY_VERIFY(list->hasFailed());
        QVERIFY(shownTitles(list).isEmpty());
        // The failure row is found by its name because it is not one of rows(); that is why
        // shownTitles stays empty although something is displayed.
        auto *failure = list->findChild<HoverTile *>(QStringLiteral("searchFailedRow"));
        QVERIFY(failure);
        QCOMPARE(failure->option().label, SuggestionList::searchFailedText);
        // The second line joins the offer to retry with the message that came with the failure.
        QCOMPARE(failure->findChild<QLabel *>(QStringLiteral("tileSubtitle"))->text(),
                 QStringLiteral("Réessayer · Service indisponible"));
        failNext = false;
        QTest::mouseClick(failure, Qt::LeftButton);
        // The press repeats the search for the unchanged text, which the "abc" rows below confirm,
        // and starts exactly one.
        QCOMPARE(held.waiting, 1);
        QVERIFY(list->isSearching());
        held.releaseAll();
        QTRY_COMPARE(shownTitles(list), (QStringList{QStringLiteral("abc (1)"), QStringLiteral("abc (2)")}));
        QCOMPARE(editor->text(), QStringLiteral("abc"));
    }

    void autocompleteShowsOnlyTheAnswerToItsCurrentText()
    {
        Form form;
        AutocompleteFieldParams params;
        // The first letter is answered last.
        params.search = [](QString text) { return answerLater(text, text.size() == 1 ? 150 : 10); };
        auto *f = form.add(new AutocompleteField(params));
        f->editor()->setFocus();
        // "R" is answered after 150 ms and "Ra" after 10, so the older answer arrives when the
        // right rows are already shown.
        QTest::keyClicks(f->editor(), QStringLiteral("Ra"));
        QTRY_COMPARE(rowLabels(f), (QStringList{QStringLiteral("Ra (1)"), QStringLiteral("Ra (2)")}));
        // Outlasts the 150 ms of the first search, so its answer has landed and must have been
        // ignored.
        QTest::qWait(250);
        QCOMPARE(rowLabels(f), (QStringList{QStringLiteral("Ra (1)"), QStringLiteral("Ra (2)")}));
    }

    void choosingARowSelectsItsOption()
    {
        Form form;
        AutocompleteFieldParams params;
        std::optional<AutocompleteOption> chosen;
        params.search = [](QString text) { return answerLater(text, 1); };
        params.onSelected = [&chosen](const AutocompleteOption &option) { chosen = option; };
        auto *f = form.add(new AutocompleteField(params));
        f->editor()->setFocus();
        QTest::keyClicks(f->editor(), QStringLiteral("Fes"));
        QTRY_COMPARE(f->suggestions()->rows().size(), 2);
        // Made before it had a window: the list still opens over the window.
        QCOMPARE(f->suggestions()->parentWidget(), &form.window);
        QVERIFY(f->suggestions()->isVisible());
        // The second row carries the value 2 and the label "Fes (2)"; the callback must get both,
        // not just the text.
        QTest::mouseClick(f->suggestions()->rows()[1], Qt::LeftButton);
        QVERIFY(chosen);
        QCOMPARE(chosen->value.toInt(), 2);
        QCOMPARE(chosen->label, QStringLiteral("Fes (2)"));
        QTRY_VERIFY(!f->isListOpen());
    }

    void theListIs200WideBeforeTheFieldIsMeasured()
    {
        Form form;
        AutocompleteFieldParams params;
        params.search = [](QString text) { return answerLater(text, 1); };
        auto *f = new AutocompleteField(params);
        f->setFixedWidth(420);
        form.add(f);
        // Adding and showing the field does not measure it yet, even with its fixed width of 420.
        QCOMPARE(f->measuredWidth(), 0.0);
        // Opened directly and not by typing, so there is no measured width and the list falls back
        // to 200.
        f->suggestions()->open();
        QCOMPARE(f->suggestions()->width(), 200);
        f->suggestions()->close();
        // On this route the field is measured by the time the list is open, and the list takes the
        // field's 420.
        QTest::keyClicks(f->editor(), QStringLiteral("a"));
        QTRY_VERIFY(f->isListOpen());
        QCOMPARE(f->measuredWidth(), 420.0);
        QCOMPARE(f->suggestions()->width(), 420);
        QVERIFY(f->suggestions()->height() <= SuggestionList::maxHeight);
    }

    // Every list of suggestions, whatever field owns it, is chosen from the
    // keyboard: Down and Up mark, Enter or Tab takes the marked row, Escape
    // closes; the caret stays in the field all along.
    void theKeyboardChoosesInEverySuggestionList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        // Two fields times three keys make six rows; the field name selects the branch in the
        // test.
        for (const char *field : {"autocomplete", "templates"}) {
            QTest::addRow("%s, Enter", field) << QString::fromLatin1(field) << int(Qt::Key_Return);
            QTest::addRow("%s, Tab", field) << QString::fromLatin1(field) << int(Qt::Key_Tab);
            QTest::addRow("%s, Escape", field) << QString::fromLatin1(field) << int(Qt::Key_Escape);
        }
    }
    void theKeyboardChoosesInEverySuggestionList()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        Form form;
        HeldAnswers held;
        std::optional<QString> chosen;
        QLineEdit *editor = nullptr;
        SuggestionList *list = nullptr;
        if (field == QLatin1String("autocomplete")) {
            AutocompleteFieldParams params;
            params.search = [&held](QString text) { return optionsWhenReleased(&held, text, false); };
            params.onSelected = [&chosen](const AutocompleteOption &option) { chosen = option.label; };
            auto *f = form.add(new AutocompleteField(params));
            editor = f->editor();
            list = f->suggestions();
        } else {
            TemplateSearchFieldParams params;
            params.search = [&held](QString text) { return templatesWhenReleased(&held, text, false); };
            params.onSelected = [&chosen](const PrescriptionTemplate &picked) { chosen = picked.title; };
            auto *f = form.add(new TemplateSearchField(params));
            editor = f->editor();
            list = f->suggestions();
            QTest::mouseClick(editor, Qt::LeftButton);
            QTRY_COMPARE(held.waiting, 1);
            held.releaseAll();
            QTRY_COMPARE(held.waiting, 0);
        }
        // Gives Tab a place to go: it is added after the field under test and so follows it in the
        // tab order.
        auto *after = form.add(new QLineEdit);
        form.window.activateWindow();
        // Focus and Tab work only in an active window, and activation arrives from the window
        // system, so it is waited for.
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("ab"));
        held.releaseAll();
        QTRY_COMPARE(held.waiting, 0);
        QTRY_COMPARE(shownTitles(list), (QStringList{QStringLiteral("ab (1)"), QStringLiteral("ab (2)")}));
        // Reads the mark from a property of each row. One that does not have it yields an invalid
        // QVariant, which counts as false. The cast relies on both rows having just been listed as
        // HoverTile objects.
        const auto marked = [list] {
            QStringList titles;
            for (QWidget *row : list->rows())
                if (row->property("marked").toBool())
                    titles << static_cast<HoverTile *>(row)->option().label;
            return titles;
        };
        QCOMPARE(marked(), QStringList{});
        QTest::keyClick(editor, Qt::Key_Up); // from nothing marked, Up marks the last row
        QCOMPARE(marked(), QStringList{QStringLiteral("ab (2)")});
        QTest::keyClick(editor, Qt::Key_Down); // the last stays marked
        QCOMPARE(marked(), QStringList{QStringLiteral("ab (2)")});
        QTest::keyClick(editor, Qt::Key_Up);
        QCOMPARE(marked(), QStringList{QStringLiteral("ab (1)")});
        QTest::keyClick(editor, Qt::Key_Up); // the first stays marked
        QCOMPARE(marked(), QStringList{QStringLiteral("ab (1)")});
        // Still behind "ab": Up and Down were used up by the list and did not move the caret.
        QCOMPARE(editor->cursorPosition(), 2);
        // At this point "ab (1)" is marked, so Enter and Tab have a row to take and Escape has one
        // to give up.
        QTest::keyClick(editor, Qt::Key(key));
        if (key == Qt::Key_Escape) {
            QVERIFY(!list->isOpen());
            QVERIFY(!chosen);
            QCOMPARE(editor->text(), QStringLiteral("ab"));
            QVERIFY(editor->hasFocus());
            return;
        }
        QCOMPARE(chosen, std::optional<QString>(QStringLiteral("ab (1)")));
        QTRY_VERIFY(!list->isOpen());
        // Tab then goes on (to the next field, or the bar's own clear button);
        // Enter stays in this one.
        QCOMPARE(editor->hasFocus(), key != Qt::Key_Tab);
        // Checked for this field alone, because in the template bar the next stop may be its own
        // clear button.
        if (field == QLatin1String("autocomplete"))
            QCOMPARE(after->hasFocus(), key == Qt::Key_Tab);
    }

    // With nothing marked, Enter and Tab are the form's: nothing is taken.
    void nothingMarkedTakesNothing()
    {
        Form form;
        HeldAnswers held;
        std::optional<QString> chosen;
        AutocompleteFieldParams params;
        params.search = [&held](QString text) { return optionsWhenReleased(&held, text, false); };
        params.onSelected = [&chosen](const AutocompleteOption &option) { chosen = option.label; };
        auto *f = form.add(new AutocompleteField(params));
        auto *after = form.add(new QLineEdit);
        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        f->editor()->setFocus();
        QTRY_VERIFY(f->editor()->hasFocus());
        QTest::keyClicks(f->editor(), QStringLiteral("ab"));
        held.releaseAll();
        QTRY_COMPARE(shownTitles(f->suggestions()).size(), 2);
        // Sent while the two rows are listed but none is marked: the key must not fall back to the
        // first row.
        QTest::keyClick(f->editor(), Qt::Key_Return);
        QVERIFY(!chosen);
        QCOMPARE(f->text(), QStringLiteral("ab"));
        // Tab has to do its normal work, moving the focus on, without choosing a row on the way.
        QTest::keyClick(f->editor(), Qt::Key_Tab);
        QVERIFY(!chosen);
        QCOMPARE(f->text(), QStringLiteral("ab"));
        QTRY_VERIFY(after->hasFocus());
    }

    // A failure is never "nothing found": the list says so, and the text stands.
    void aFailedSearchSaysSo_data()
    {
        QTest::addColumn<bool>("raises");
        QTest::newRow("answered as a failure") << false;
        QTest::newRow("an error raised") << true;
    }
    void aFailedSearchSaysSo()
    {
        QFETCH(bool, raises);
        Form form;
        AutocompleteFieldParams params;
        params.search = [raises](QString) { return failLater(raises); };
        auto *f = form.add(new AutocompleteField(params));
        QTest::keyClicks(f->editor(), QStringLiteral("a"));
        // It says it is searching until the failure lands, then that it failed.
        QVERIFY(f->suggestions()->isSearching());
        QTRY_VERIFY(f->suggestions()->hasFailed());
        // The list stays open to show the failure, while rows() stays empty because the message is
        // not a suggestion.
        QVERIFY(f->isListOpen());
        QVERIFY(f->suggestions()->rows().isEmpty());
        QCOMPARE(f->text(), QStringLiteral("a"));
    }
};

// The moc include that follows covers both Q_OBJECT classes declared here, HeldAnswers with its
// signal as well as the test class.
QTEST_MAIN(TestControlsFields)
#include "tst_controls_fields.moc"
