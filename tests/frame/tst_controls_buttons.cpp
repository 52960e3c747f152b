/*
 * Drives the small form controls (buttons, dropdowns, tiles, avatar, template search bar) and
 * compares what they show with what they report. A typical case puts one control in a shown Form,
 * gives it a lambda that records into a local variable, sends it mouse or key events, then checks
 * that record and the widget's state. Slow work is played by coroutines that wait on a timer, so
 * results that arrive later are polled with the QTRY macros, which keep the event loop running.
 * The duration labels, initials and colours are static functions and are checked from data tables
 * without a window.
 */
#include "frame/core/AppError.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutoConfirmationCheckbox.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "frame/ui/controls/UserAvatar.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "tests/support/TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Owns one window for the length of a case. Controls added to it become children of that window
// and die with it, so the pointers that add() returns must not outlive the Form.
struct Form
{
    QWidget window;
    // Declared after window because its initialiser needs a window that is already constructed;
    // passing the address installs the layout on it and hands over ownership.
    QVBoxLayout *layout = new QVBoxLayout(&window);

    template<typename T>
    T *add(T *widget)
    {
        layout->addWidget(widget);
        window.resize(520, 420);
        window.show();
        // qFail is used because QVERIFY returns without a value, which does not compile in a
        // function that returns a pointer. It records the failure and goes on, so the widget is
        // still returned.
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return widget;
    }
};

QCoro::Task<> wait(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    // The timer must run before it is awaited: QCoro treats an inactive timer as already finished,
    // and the wait would end at once.
    timer.start(ms);
    co_await timer;
}

// The error is raised after a suspension, so it is stored in the task and thrown again in whoever
// awaits it, not in the caller that started it.
QCoro::Task<> failAfter(int ms)
{
    co_await wait(ms);
    throw AppError(QStringLiteral("refusé"));
}

// In the widget's own coordinates, which is what QTest::mouseClick expects; no mapping to the
// window is needed.
QPoint centreOf(QWidget *w)
{
    return w->rect().center();
}

using TemplateResult = ApiResult<QList<PrescriptionTemplate>>;

// The result is taken by value so that it lives in the coroutine's frame during the wait. Callers
// pass temporaries, and a reference would dangle once the first suspension returns to them.
QCoro::Task<TemplateResult> templatesLater(TemplateResult result, int ms)
{
    co_await wait(ms);
    co_return result;
}

// Reads the titles from the labels inside the rows, so it sees the text as displayed. A row must
// hold a label named tileTitle, since the lookup is used without a null check.
QStringList rowTitles(TemplateSearchField *field)
{
    QStringList titles;
    for (QWidget *row : field->suggestions()->rows())
        titles << row->findChild<QLabel *>(QStringLiteral("tileTitle"))->text();
    return titles;
}

} // namespace

// QTest runs each private slot as a case; a slot whose name ends in _data fills the table of the
// case it is named after, and that case then runs once per row.
class TestControlsButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The action stays on its way for 80 ms, so the second press and the click() both reach a
    // button that is still busy and must be dropped.
    void aDoublePressRunsTheActionOnce()
    {
        Form form;
        int runs = 0;
        auto *button = form.add(new LoadingButton(QStringLiteral("Enregistrer"), [&runs]() -> QCoro::Task<> {
            // Counted before the first suspension, so the number is right as soon as the press
            // returns. The capture belongs to the closure and not to the coroutine's frame, so it
            // is not touched after the wait.
            ++runs;
            co_await wait(80);
        }));
        // The label was given as "Enregistrer": the button shows its text in capitals.
        QCOMPARE(button->text(), QStringLiteral("ENREGISTRER"));
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        // Two routes are tried while busy, a real mouse event and a call from code; neither may
        // start a second run.
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        button->click();
        QCOMPARE(runs, 1);
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(button->isEnabled());
        // The third press comes after the action has ended and must count, which shows that the
        // busy state blocks a press for the time of one run and no longer.
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(runs, 2);
        // Lets the second run end before the form, and the button with it, is destroyed.
        QTRY_VERIFY(!button->isBusy());
    }

    void itTurnsIdleAfterAFailure_data()
    {
        QTest::addColumn<bool>("synchronous");
        QTest::newRow("raised after a wait") << false;
        QTest::newRow("raised at once") << true;
    }

    // A failing action must release the button just as a successful one does: otherwise it would
    // stay busy and the second click could not bring runs to 2.
    void itTurnsIdleAfterAFailure()
    {
        QFETCH(bool, synchronous);
        Form form;
        int runs = 0;
        auto *button = form.add(new LoadingButton(QStringLiteral("Envoyer"), [&runs, synchronous]() -> QCoro::Task<> {
            ++runs;
            // The lambda is a coroutine because of the co_await below, so even this early throw
            // ends up in the returned task and does not escape from the call itself.
            if (synchronous)
                throw AppError(QStringLiteral("refusé"));
            co_await failAfter(30);
        }));
        button->click();
        // Polled for both rows: one failure has already happened when click() returns, the other
        // comes about 30 ms later.
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(button->isEnabled());
        button->click();
        QTRY_COMPARE(runs, 2);
        QTRY_VERIFY(!button->isBusy());
    }

    void aDisabledButtonTakesNoPress()
    {
        Form form;
        int runs = 0;
        auto *button = form.add(new LoadingButton(QStringLiteral("Créer"), [&runs]() -> QCoro::Task<> {
            ++runs;
            // Ends without suspending, so this action needs no turn of the event loop before its
            // effect is checked.
            co_return;
        }));
        button->setDisabledFlag(true);
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(runs, 0);
        // The same press is repeated once the flag is lifted, so the zero above cannot come from a
        // click that missed the button.
        button->setDisabledFlag(false);
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(runs, 1);
    }

    void aPressInTheSpaceAroundTheButtonIsNoPress()
    {
        Form form;
        int runs = 0;
        auto *button = form.add(new LoadingButton(QStringLiteral("Créer"), [&runs]() -> QCoro::Task<> {
            ++runs;
            co_return;
        }));
        // The point is inside the LoadingButton widget but near its top left corner, in the margin
        // around the part that takes presses.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(runs, 0);
    }

    // "Annuler" of a declared form asks the typing guard's one question, and
    // only when something typed there is not saved; Enter on it stays.
    void cancelEntryDiscardsOnlyOnConfirmation_data()
    {
        QTest::addColumn<QString>("typed");
        // Holds the object name of the dialog button to click, the word Enter for a key press, or
        // nothing when no dialog is expected.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        // Number of times the button's callback must run, 0 when the entry is kept and 1 when it
        // is given up.
        QTest::addColumn<int>("discarded");
        QTest::newRow("nothing typed: discarded at once") << QString() << QString() << 0 << 1;
        QTest::newRow("typed, Rester keeps the entry") << "Note" << "stayButton" << 1 << 0;
        QTest::newRow("typed, Enter keeps the entry") << "Note" << "Enter" << 1 << 0;
        QTest::newRow("typed, Quitter sans enregistrer discards it") << "Note" << "dropTypingButton" << 1 << 1;
    }

    // Types into the declared window, presses the button, answers the dialog if one is due, then
    // checks how many questions were asked and whether the callback ran.
    void cancelEntryDiscardsOnlyOnConfirmation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(int, discarded);
        Form form;
        auto *field = form.add(new QLineEdit);
        int confirmed = 0;
        auto *button = form.add(new CancelEntryButton([&confirmed] { ++confirmed; }));
        QCOMPARE(button->text(), QStringLiteral("ANNULER"));
        unsavedtyping::declare(&form.window, {QStringLiteral("la note"), {}, {}});
        if (!typed.isEmpty())
            QTest::keyClicks(field, typed);
        int asked = 0;
        QString title;
        // Counts the dialogs separately from the hook that answers them, so a question in the row
        // that expects none is noticed too.
        testing::ShownDialogs counter([&](QDialog *dialog) {
            ++asked;
            title = dialog->windowTitle();
        });
        // The row without an answer expects no dialog, so it starts as answered; otherwise the
        // wait after the press could not end.
        bool answered = answer.isEmpty();
        // The hook has to be in place before the press, because that press is what opens the modal
        // dialog.
        if (!answer.isEmpty())
            testing::onNextModal([&](QWidget *dialog) {
                // The key goes to the dialog and not to a named button, so this row checks which
                // choice Enter falls on by default: the entry must stay.
                if (answer == QLatin1String("Enter"))
                    QTest::keyClick(dialog, Qt::Key_Return);
                else
                    dialog->findChild<QPushButton *>(answer)->click();
                answered = true;
            });
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        QTRY_VERIFY(answered);
        QTRY_COMPARE(confirmed, discarded);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(asked, questions);
        // The title is filled in when a dialog is shown, so it is compared only in the rows that
        // ask a question.
        if (questions)
            QCOMPARE(title, QStringLiteral("Modifications non enregistrées"));
        // True for the discarding row as well: the callback here just counts, and the button must
        // not empty the field by itself.
        QCOMPARE(field->text(), typed);
    }

    void durationLabels_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("label");
        // The gap before "min" is a no-break space; a label built with an ordinary space would not
        // compare equal.
        QTest::newRow("10") << 10 << "10\u00a0min";
        QTest::newRow("45") << 45 << "45\u00a0min";
        QTest::newRow("60") << 60 << "1h";
        // Minutes after the hour take two digits, so 65 is one hour and 5 minutes and reads 1h05,
        // while a whole number of hours such as 120 drops them and reads 2h.
        QTest::newRow("65") << 65 << "1h05";
        QTest::newRow("75") << 75 << "1h15";
        QTest::newRow("120") << 120 << "2h";
        QTest::newRow("240") << 240 << "4h";
    }

    void durationLabels()
    {
        QFETCH(int, minutes);
        QFETCH(QString, label);
        QCOMPARE(DurationDropdown::label(minutes), label);
    }

    void durationChoices()
    {
        // Steps of 5 minutes from 10 to 60, then steps of 15 up to 240: 11 and 12 values, 23 in
        // all. The current value 30 is among them, so nothing is added.
        const QList<int> standard = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 75,
                                     90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240};
        QCOMPARE(DurationDropdown::choices(30), standard);
        // 65 is not a standard length, so it is added to the 23 others and must sit in order,
        // between 60 and 75.
        const QList<int> with65 = DurationDropdown::choices(65);
        QCOMPARE(with65.size(), 24);
        QCOMPARE(with65.indexOf(65), with65.indexOf(60) + 1);
        QCOMPARE(with65.indexOf(75), with65.indexOf(65) + 1);
    }

    void durationDropdownShowsAndReportsMinutes()
    {
        Form form;
        QList<int> chosen;
        auto *dropdown = form.add(new DurationDropdown(65, [&chosen](int m) { chosen << m; }));
        QComboBox *combo = dropdown->dropdown()->comboBox();
        QCOMPARE(combo->currentText(), QStringLiteral("1h05"));
        QCOMPARE(combo->count(), 24);
        QCOMPARE(dropdown->findChild<QLabel *>(QStringLiteral("fieldLabel"))->text(), QStringLiteral("Durée"));
        combo->setFocus();
        // Down on the closed combo box moves on by one entry, from the added 65 to 75. The
        // callback must get the minutes, not the row, and must not have been called for the
        // starting value.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(chosen, QList<int>{75});
    }

    void appDropdownWithoutValueShowsNoSelection()
    {
        Form form;
        QVariantList chosen;
        auto *dropdown = form.add(new AppDropdown(
            QStringLiteral("Sexe"),
            {{QStringLiteral("male"), QStringLiteral("Homme"), true},
             {QStringLiteral("female"), QStringLiteral("Femme"), true},
             {QStringLiteral("other"), QStringLiteral("Autre"), false}},
            QVariant(), [&chosen](const QVariant &v) { chosen << v; }));
        // Qt uses -1 for a combo box with no current item; the first option must not be
        // preselected as if someone had chosen it.
        QCOMPARE(dropdown->comboBox()->currentIndex(), -1);
        QVERIFY(!dropdown->value().isValid());
        dropdown->setValue(QStringLiteral("female"));
        QCOMPARE(dropdown->comboBox()->currentText(), QStringLiteral("Femme"));
        // A value set from code changes the display but is not reported; the callback is kept for
        // the user's own choices.
        QVERIFY(chosen.isEmpty());
        // Checks that the third option cannot be picked. Either sign is enough: data under the
        // role where QStandardItem keeps its flags, or a model that does not flag the row as
        // enabled.
        QCOMPARE(dropdown->comboBox()->itemData(2, Qt::UserRole - 1).isValid()
                     || !(dropdown->comboBox()->model()->flags(dropdown->comboBox()->model()->index(2, 0)) & Qt::ItemIsEnabled),
                 true);
        // Emitted by hand to stand for a user's choice of row 0, without opening the popup. The
        // reported value must be that row's "male", although "female" was set before.
        Q_EMIT dropdown->comboBox()->activated(0);
        QCOMPARE(chosen, QVariantList{QStringLiteral("male")});
    }

    // The callback records the changes and hands nothing back, so the second click gives true
    // again only if the control keeps its own state.
    void autoConfirmationKeepsItsOwnCopy()
    {
        Form form;
        QList<bool> changes;
        auto *box = form.add(new AutoConfirmationCheckbox(true, [&changes](bool v) { changes << v; }));
        QCOMPARE(box->checkBox()->text(), QStringLiteral("Confirmation automatique des rendez-vous"));
        QVERIFY(box->checkBox()->isChecked());
        // Aims at the indicator near the left edge, at mid height; the centre of a stretched check
        // box can lie outside the part that reacts.
        QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(8, box->checkBox()->height() / 2));
        QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(8, box->checkBox()->height() / 2));
        QCOMPARE(changes, (QList<bool>{false, true}));
        QVERIFY(box->isTicked());
    }

    void avatarInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("lower case") << "dr.elamrani" << "D";
        // The initial is upper-cased as Unicode text, so the accent is kept: é becomes É and not
        // E.
        QTest::newRow("accented") << "élodie" << "É";
        QTest::newRow("empty") << "" << "?";
    }

    void avatarInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(UserAvatar::initial(name), initial);
    }

    void avatarColourIsStableFromRunToRun_data()
    {
        // Written down once: a hash seeded per process would change them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("hash");
        // With no characters to mix in, FNV-1a returns its 32-bit starting value unchanged.
        QTest::newRow("empty") << "" << quint32(2166136261u);
        QTest::newRow("a") << "a" << quint32(0xe40c292cu);
        QTest::newRow("dr.elamrani") << "dr.elamrani" << quint32(600066040u);
    }

    void avatarColourIsStableFromRunToRun()
    {
        QFETCH(QString, name);
        QFETCH(quint32, hash);
        QCOMPARE(UserAvatar::nameHash(name), hash);
        // The remainder is taken on the unsigned hash and converted afterwards; a hash above the
        // int range, such as the one for "a", could otherwise give a negative index. For
        // "dr.elamrani", 600066040 % 18 is 4.
        QCOMPARE(UserAvatar::colorIndex(name), int(hash % 18));
        QCOMPARE(UserAvatar::color(name), UserAvatar::color(QString(name)));
    }

    void avatarPaletteFollowsTheOrder()
    {
        // FNV-1a of "a" is 0xe40c292c: 3826002220 % 18 = 16, brown.
        QCOMPARE(UserAvatar::colorIndex(QStringLiteral("a")), 16);
        QCOMPARE(UserAvatar::color(QStringLiteral("a")), QColor(0x79, 0x55, 0x48));
        // For the empty name 2166136261 % 18 is 7, the eighth entry. The order of this list
        // matters, since moving an entry would give existing names another colour. fromRgb ignores
        // the missing alpha byte and yields an opaque colour.
        QCOMPARE(UserAvatar::color(QString()), QColor::fromRgb(
            std::array<QRgb, 18>{0xF44336, 0xE91E63, 0x9C27B0, 0x673AB7, 0x3F51B5, 0x2196F3, 0x03A9F4, 0x00BCD4,
                                 0x009688, 0x4CAF50, 0x8BC34A, 0xCDDC39, 0xFFEB3B, 0xFFC107, 0xFF9800, 0xFF5722,
                                 0x795548, 0x607D8B}[2166136261u % 18]));
    }

    void anAvatarsInitialReadsOnItsColour_data()
    {
        // One name for each of the eighteen colours a name may fall on.
        QTest::addColumn<QString>("name");
        QList<int> found;
        // Tries numbered names until all 18 indexes have been met. The bound of 5000 ends the
        // search if some index is never reached.
        for (int i = 0; found.size() < 18 && i < 5000; ++i) {
            const QString name = QStringLiteral("utilisateur%1").arg(i);
            const int index = UserAvatar::colorIndex(name);
            if (found.contains(index))
                continue;
            found << index;
            // The row is named after the colour in hexadecimal form, so a failure tells at once
            // which one is hard to read.
            QTest::newRow(qPrintable(UserAvatar::color(name).name())) << name;
        }
    }
    void anAvatarsInitialReadsOnItsColour()
    {
        QFETCH(QString, name);
        UserAvatar avatar(name, 40);
        avatar.resize(40, 40);
        // grab() renders the widget without showing it, so no window is needed here.
        const QImage shown = avatar.grab().toImage();
        // The initial, inside the disc, against the disc's colour.
        const double contrast = testing::strongestContrast(shown, UserAvatar::color(name), QRect(10, 10, 20, 20));
        QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("the initial stands out %1:1").arg(contrast)));
    }

    void hoverTileShadesAndSelects()
    {
        Form form;
        std::optional<AutocompleteOption> chosen;
        auto *tile = form.add(new HoverTile({QVariant(7), QStringLiteral("Maroc")},
                                            [&chosen](const AutocompleteOption &o) { chosen = o; }));
        QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!tile->isHovered());
        // The enter and leave events are made by hand, so the result does not depend on where the
        // machine's pointer happens to be.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(tile, &enter);
        QVERIFY(tile->isHovered());
        // Taken close to the corner, away from the text, so the pixel shows the background shade.
        QCOMPARE(tile->grab().toImage().pixelColor(2, 2), QColor(0xE0, 0xE0, 0xE0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
        QVERIFY(!tile->isHovered());
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(chosen);
        QCOMPARE(chosen->value.toInt(), 7);
    }

    void templateSearchListsTitlesAndModels()
    {
        Form form;
        QStringList searched;
        int taps = 0;
        std::optional<PrescriptionTemplate> chosen;
        TemplateSearchFieldParams params;
        params.hint = QStringLiteral("Rechercher un modèle");
        params.onTap = [&taps] { ++taps; };
        params.onSelected = [&chosen](const PrescriptionTemplate &t) { chosen = t; };
        // Answers both titles for the empty text and for "bil", and an empty success for the rest.
        // The steps "b" and "bi" therefore bring no rows, and a wait for two rows does not stop at
        // them.
        params.search = [&searched](QString text) {
            searched << text;
            QList<PrescriptionTemplate> items;
            if (text.isEmpty() || text == QStringLiteral("bil"))
                items = {{1, QStringLiteral("Bilan lipidique"), QStringLiteral("Biologie")},
                         {2, QStringLiteral("Bilan thyroïdien"), QStringLiteral("Biologie")}};
            return templatesLater(TemplateResult::success(items), 5);
        };
        auto *field = form.add(new TemplateSearchField(params));
        QCOMPARE(field->editor()->placeholderText(), QStringLiteral("Rechercher un modèle"));
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        // Opening the bar already searches, with the empty text, before anything is typed.
        QCOMPARE(searched, QStringList{QString()});
        QTRY_COMPARE(rowTitles(field), (QStringList{QStringLiteral("Bilan lipidique"), QStringLiteral("Bilan thyroïdien")}));
        QCOMPARE(field->suggestions()->rows()[0]->findChild<QLabel *>(QStringLiteral("tileSubtitle"))->text(),
                 QStringLiteral("(Biologie)"));
        QTest::keyClicks(field->editor(), QStringLiteral("xyz"));
        QTRY_COMPARE(rowTitles(field), QStringList{TemplateSearchField::noTemplateText});
        field->editor()->clear();
        QTest::keyClicks(field->editor(), QStringLiteral("bil"));
        QTRY_COMPARE(rowTitles(field).size(), 2);
        QTest::mouseClick(field->suggestions()->rows()[1], Qt::LeftButton);
        QVERIFY(chosen);
        QCOMPARE(chosen->title, QStringLiteral("Bilan thyroïdien"));
        // The choice goes to the callback and the bar is emptied for the next search; the chosen
        // title does not stay in it.
        QCOMPARE(field->editor()->text(), QString());
        QTRY_VERIFY(!field->isSearchOpen());
    }

    void templateSearchEmptyAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QStringList>("rows");
        // An empty answer to the empty text leaves the list blank, while the same answer to a
        // typed text gets the row saying that there is no template.
        QTest::newRow("empty list for the empty text") << "" << true << QStringList{};
        QTest::newRow("empty list for a text") << "zz" << true << QStringList{TemplateSearchField::noTemplateText};
        // A failure says so in its own row: never "no template".
        QTest::newRow("failed search") << "" << false << QStringList{};
    }

    void templateSearchEmptyAnswers()
    {
        QFETCH(QString, text);
        QFETCH(bool, succeeded);
        QFETCH(QStringList, rows);
        Form form;
        TemplateSearchFieldParams params;
        params.search = [succeeded](QString) {
            return templatesLater(succeeded ? TemplateResult::success(QList<PrescriptionTemplate>{})
                                            : TemplateResult::failure(QStringLiteral("refusé")), 1);
        };
        auto *field = form.add(new TemplateSearchField(params));
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        if (!text.isEmpty())
            QTest::keyClicks(field->editor(), text);
        // The expected list is empty in two rows and would match before the answer has come. The
        // 40 ms leave time for the 1 ms search to land first.
        QTest::qWait(40);
        QTRY_COMPARE(rowTitles(field), rows);
        QTRY_COMPARE(field->suggestions()->hasFailed(), !succeeded);
        QVERIFY(!field->suggestions()->isSearching());
    }

    void clearingTheTemplateSearchClosesItAndCallsBackOnce()
    {
        Form form;
        int cleared = 0;
        TemplateSearchFieldParams params;
        params.onClear = [&cleared] { ++cleared; };
        params.search = [](QString) {
            return templatesLater(
                TemplateResult::success(QList<PrescriptionTemplate>{{3, QStringLiteral("Bilan martial"), QStringLiteral("Biologie")}}),
                1);
        };
        auto *field = form.add(new TemplateSearchField(params));
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        QTest::keyClicks(field->editor(), QStringLiteral("bil"));
        // The row must be there before the clear button is pressed, so that there is an open
        // search to close.
        QTRY_COMPARE(rowTitles(field), QStringList{QStringLiteral("Bilan martial")});
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QCOMPARE(cleared, 1);
        QCOMPARE(field->editor()->text(), QString());
        QTRY_VERIFY(!field->isSearchOpen());
    }

    void choosingNoTemplateClosesAndEmptiesTheSearch()
    {
        Form form;
        int selected = 0;
        TemplateSearchFieldParams params;
        params.onSelected = [&selected](const PrescriptionTemplate &) { ++selected; };
        params.search = [](QString) { return templatesLater(TemplateResult::success(QList<PrescriptionTemplate>{}), 1); };
        auto *field = form.add(new TemplateSearchField(params));
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        QTest::keyClicks(field->editor(), QStringLiteral("zz"));
        QTRY_COMPARE(rowTitles(field), QStringList{TemplateSearchField::noTemplateText});
        // Row 0 is the "no template" line, as just checked. It can be pressed like a template, but
        // must close the bar without calling onSelected.
        QTest::mouseClick(field->suggestions()->rows()[0], Qt::LeftButton);
        QCOMPARE(field->editor()->text(), QString());
        QTRY_VERIFY(!field->isSearchOpen());
        QCOMPARE(selected, 0);
    }

    void templateSearchShowsOnlyTheCurrentAnswer()
    {
        Form form;
        TemplateSearchFieldParams params;
        params.search = [](QString text) {
            QList<PrescriptionTemplate> items{{1, text, QStringLiteral("m")}};
            // The title repeats the searched text, so a row tells which search it answers. "a"
            // takes 120 ms and "ab" 5 ms, so the older answer lands last.
            return templatesLater(TemplateResult::success(items), text.size() == 1 ? 120 : 5);
        };
        auto *field = form.add(new TemplateSearchField(params));
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        QTest::keyClicks(field->editor(), QStringLiteral("ab"));
        QTRY_COMPARE(rowTitles(field), QStringList{QStringLiteral("ab")});
        // Longer than the 120 ms of the first search: its late answer has come by now and must not
        // have replaced the rows for "ab".
        QTest::qWait(200);
        QCOMPARE(rowTitles(field), QStringList{QStringLiteral("ab")});
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc include below it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestControlsButtons)
#include "tst_controls_buttons.moc"
