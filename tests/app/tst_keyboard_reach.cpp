// The keyboard alone reaches and uses what the mouse does, through the
// composed application against the stand-in: the record's tiles, an editor's
// toolbar, the week's appointments, the tooth chart of a dental act, a side
// panel, which holds the keyboard while it is open and gives it back, the
// to-do tasks, a letter's title, the practitioner pickers and a patient
// row's painted menu.
#include "agenda/form/AppointmentFormDialog.h"
#include "app/Composition.h"
#include "frame/routing/Router.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/dental/DentalChart.h"
#include "patients/list/PatientsTable.h"
#include "patients/record/TodoTasksCard.h"
#include "prescriptions/letters/LetterTitlePicker.h"
#include "prescriptions/letters/MedicalLetterDialog.h"
#include "prescriptions/dental/DentalCareDialog.h"
#include "frame/core/Clock.h"
#include "standin/AppointmentStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

using namespace standin;

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

QString describe(QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

// Presses Tab (Shift+Tab backwards) until the focus is on a widget that
// `wanted` accepts; false when it went round without finding one.
bool tabTo(const std::function<bool(QWidget *)> &wanted, bool backwards = false, int most = 250)
{
    for (int i = 0; i < most; ++i) {
        if (focused() && wanted(focused()))
            return true;
        QWidget *from = focused() ? focused() : QApplication::activeWindow();
        if (!from)
            return false;
        QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focused() && wanted(focused());
}

auto named(const QString &objectName)
{
    return [objectName](QWidget *w) { return w->objectName() == objectName; };
}

auto readAs(const QString &accessibleName)
{
    return [accessibleName](QWidget *w) { return w->accessibleName() == accessibleName; };
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, modifiers);
}

template<typename T>
T *shown()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *self = qobject_cast<T *>(top))
            return self;
        for (T *found : top->findChildren<T *>())
            if (found->isVisible())
                return found;
    }
    return nullptr;
}

} // namespace

class TestKeyboardReach : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    qint64 firstPatient() { return fixture->server().practice().part<PatientStore>().patients.first().id; }

    bool open(const QString &account, const QString &location)
    {
        fixture->signInAs(account);
        app = std::make_unique<testing::AppWindow>(QSize(1440, 900));
        app->window.activateWindow();
        if (!QTest::qWaitForWindowActive(&app->window))
            return false;
        appRouter().go(location);
        if (!QTest::qWaitFor([&] { return appRouter().location() == location; }, testing::defaultWaitMs()))
            return false;
        QTest::qWait(1);
        app->root->setFocus();
        return true;
    }

    QString recordOf(qint64 patient) { return QStringLiteral("/patient/%1/details").arg(patient); }

private Q_SLOTS:
    void initTestCase() { theme::apply(*qApp); }
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != &app->window && top->isVisible() && qobject_cast<QDialog *>(top))
                top->close();
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // A tile of the record (a section, an action) is a Tab stop, read as a
    // button by its title, and Enter or Space opens what a click opens.
    void aRecordTileIsReachedAndPressed_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("pressKey");
        QTest::addColumn<QString>("opens");
        QTest::newRow("section tile, Enter") << QStringLiteral("ADMINISTRATIVE") << int(Qt::Key_Return)
                                             << QStringLiteral("PatientAdministrativeTab");
        QTest::newRow("section tile, Space") << QStringLiteral("HISTORIQUE") << int(Qt::Key_Space)
                                             << QStringLiteral("PatientHistoryTab");
        QTest::newRow("action tile") << QStringLiteral("Prendre un rendez-vous") << int(Qt::Key_Return)
                                     << QStringLiteral("AppointmentFormDialog");
    }
    void aRecordTileIsReachedAndPressed()
    {
        QFETCH(QString, tile);
        QFETCH(int, pressKey);
        QFETCH(QString, opens);
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        if (opens == QLatin1String("AppointmentFormDialog")) {
            // The action tiles stand in the history tab.
            QTRY_VERIFY(tabTo(readAs(QStringLiteral("HISTORIQUE"))));
            key(Qt::Key_Return);
        }
        QTRY_VERIFY2(tabTo(readAs(tile)), qPrintable(describe(focused())));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), tile);
        key(Qt::Key(pressKey));
        QTRY_VERIFY2([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && (top->inherits(qPrintable(opens)) || [&] {
                        for (QWidget *w : top->findChildren<QWidget *>())
                            if (w->isVisible() && w->inherits(qPrintable(opens)))
                                return true;
                        return false;
                    }()))
                    return true;
            return false;
        }(), qPrintable(opens));
    }

    // A section header of the record column is read with its state, and
    // the keyboard opens and closes it.
    void aSectionHeaderOpensByKeys()
    {
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        auto header = [](QWidget *w) { return w->objectName() == QLatin1String("sectionHeader"); };
        QTRY_VERIFY2(tabTo(header), qPrintable(describe(focused())));
        QWidget *button = focused();
        const QString before = button->accessibleName();
        QVERIFY2(before.endsWith(QStringLiteral(", fermé")) || before.endsWith(QStringLiteral(", ouvert")), qPrintable(before));
        key(Qt::Key_Space);
        const QString after = button->accessibleName();
        QVERIFY2(after != before && after.section(QLatin1Char(','), 0, 0) == before.section(QLatin1Char(','), 0, 0),
                 qPrintable(before + QStringLiteral(" → ") + after));
    }

    // An editor's toolbar is reached from its text by Shift+Tab, and its
    // buttons act on the selection, which stays.
    void anEditorToolbarIsUsedByKeys()
    {
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        auto *consultation = app->window.findChild<QAbstractButton *>(QStringLiteral("consultationButton"));
        QTRY_VERIFY(consultation && consultation->isVisible());
        consultation->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        auto writing = [](QWidget *w) { return w->objectName() == QLatin1String("writingArea"); };
        QTRY_VERIFY2(tabTo(writing), qPrintable(describe(focused())));
        auto *text = qobject_cast<QTextEdit *>(focused());
        QVERIFY(text);
        QTest::keyClicks(text, QStringLiteral("douleur"));
        key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(tabTo(named(QStringLiteral("italicButton")), true, 10));
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Italique"));
        key(Qt::Key_Space);
        QTextCursor cursor = text->textCursor();
        QVERIFY(cursor.hasSelection());
        QVERIFY(cursor.charFormat().fontItalic());
    }

    // The week's appointments are items of the grid: Tab reaches it, the
    // arrows mark one and Enter opens it, as a click does.
    void theWeekOpensAnAppointmentByKeys()
    {
        // A week the stand-in's appointments fill.
        const QDateTime now(QDate(2026, 3, 11), QTime(10, 7));
        installClock(std::make_unique<FixedClock>(now));
        fixture->server().practice().part<AppointmentStore>().reseed(now.date());
        QCoro::waitFor(fixture->storage().setInt(QStringLiteral("calendarView"), 1));
        QVERIFY(open(QStringLiteral("dr.elamrani"), QStringLiteral("/appointment")));
        QTRY_VERIFY2(tabTo(named(QStringLiteral("timeGridCanvas"))), qPrintable(describe(focused())));
        QWidget *grid = focused();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(grid);
        QTRY_VERIFY(face->childCount() > 0);
        key(Qt::Key_Down);
        QAccessibleInterface *marked = face->focusChild();
        QVERIFY(marked);
        QVERIFY2(!marked->text(QAccessible::Name).isEmpty(), "the marked appointment has no name");
        key(Qt::Key_Return);
        QTRY_VERIFY(shown<AppointmentFormDialog>());
        installClock(nullptr);
    }

    // A dental act is recorded without the mouse: the chart is a Tab stop,
    // the arrows go from tooth to tooth, Space chooses one, the act is picked
    // from its suggestions by the arrows and Enter, and Enter saves.
    void aDentalActIsRecordedByKeys()
    {
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        auto *consultation = app->window.findChild<QAbstractButton *>(QStringLiteral("consultationButton"));
        QTRY_VERIFY(consultation && consultation->isVisible());
        QTest::mouseClick(consultation, Qt::LeftButton);
        QToolButton *menuButton = nullptr;
        QTRY_VERIFY((menuButton = app->window.findChild<QToolButton *>(QStringLiteral("carePlanMenuButton"))));
        menuButton->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(menuButton->isVisible());
        QVERIFY(menuButton->menu());
        for (QAction *action : menuButton->menu()->actions())
            if (action->text() == QLatin1String("Soin dentaire"))
                action->trigger();
        DentalCareForm *form = nullptr;
        QTRY_VERIFY((form = shown<DentalCareForm>()) && form->chart()->isLoaded());
        form->actField()->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(focused(), QStringLiteral("composite deux"));
        QTRY_VERIFY(form->actField()->isListOpen() && !form->actField()->suggestions()->rows().isEmpty());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(!form->actField()->isListOpen());
        QVERIFY2(tabTo([form](QWidget *w) { return w == form->chart(); }), qPrintable(describe(focused())));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        QCOMPARE(form->chart()->selectedTeeth().size(), 1);
        const int tooth = form->chart()->selectedTeeth().first();
        // The tooth the keys chose is the one a screen reader is on.
        QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(form->chart());
        QAccessibleInterface *item = chart->focusChild();
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Dent %1").arg(tooth));
        QVERIFY(item->state().selected);
        QPointer<DentalCareForm> guard(form);
        QTRY_VERIFY2(tabTo(named(QStringLiteral("saveDentalCareButton"))), qPrintable(describe(focused())));
        key(Qt::Key_Space);
        QTRY_VERIFY(!guard || !guard->isVisible());
    }

    // A date's picker is no Tab stop of its own: its field opens it from
    // the keys, and the day picked is written in the field.
    void aDatePickerOpensFromItsField_data()
    {
        QTest::addColumn<int>("openKey");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void aDatePickerOpensFromItsField()
    {
        QFETCH(int, openKey);
        QFETCH(int, modifiers);
        QVERIFY(open(QStringLiteral("secretariat"), QStringLiteral("/patients/creer")));
        LabeledTextField *birthday = nullptr;
        QTRY_VERIFY([&] {
            for (auto *field : app->window.findChildren<LabeledTextField *>())
                if (field->isVisible() && field->params().keyboardType == FieldKind::Date)
                    birthday = field;
            return birthday != nullptr;
        }());
        QVERIFY(tabTo([birthday](QWidget *w) { return w == birthday->editor(); }));
        key(Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
        QWidget *dialog = nullptr;
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()) && dialog->objectName() == QLatin1String("datePickerDialog"));
        QTRY_VERIFY(QApplication::activeWindow() == dialog && focused() && dialog->isAncestorOf(focused()));
        key(Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_VERIFY(LabeledTextField::readDate(birthday->text()));
    }

    // A side panel takes the focus, is a dialog named by its title, keeps
    // Tab inside, and gives the focus back to what opened it.
    void aSidePanelHoldsTheKeyboard()
    {
        QVERIFY(open(QStringLiteral("admin"), QStringLiteral("/administration")));
        auto *tile = app->window.findChild<QWidget *>(QStringLiteral("adminMenuTile3"));
        QTRY_VERIFY(tile && tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton);
        QAbstractButton *newUser = nullptr;
        QTRY_VERIFY((newUser = app->window.findChild<QAbstractButton *>(QStringLiteral("newUserButton")))
                    && newUser->isVisible());
        newUser->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_VERIFY(currentSidePanel());
        auto *overlay = qobject_cast<SidePanelOverlay *>(currentSidePanel());
        QVERIFY(overlay);
        QWidget *panel = overlay->panel();
        QTRY_VERIFY2(focused() && panel->isAncestorOf(focused()), qPrintable(describe(focused())));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(face->role(), QAccessible::Dialog);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Création d'un utilisateur"));
        QWidget *first = focused();
        QList<QWidget *> stops{first};
        for (int i = 0; i < 80; ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(panel->isAncestorOf(focused()), qPrintable(QStringLiteral("Tab left the panel for ") + describe(focused())));
            if (focused() == first)
                break;
            stops << focused();
        }
        QCOMPARE(focused(), first);
        QVERIFY(stops.size() > 3);
        QVERIFY(tabTo(named(QStringLiteral("cancelEntryButton"))));
        key(Qt::Key_Space);
        QTRY_VERIFY(!currentSidePanel());
        QTRY_COMPARE(focused(), static_cast<QWidget *>(newUser));
    }

    // A to-do task is added from its field by Enter, and its bin, read with
    // the task it removes, is reached by Tab and used by the keys.
    void aTaskIsAddedAndRemovedByKeys()
    {
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        QTRY_VERIFY(tabTo(readAs(QStringLiteral("HISTORIQUE"))));
        key(Qt::Key_Return);
        QTRY_VERIFY2(tabTo(named(QStringLiteral("todoInput"))), qPrintable(describe(focused())));
        const QString task = QStringLiteral("Rappeler le patient mardi");
        QTest::keyClicks(focused(), task);
        key(Qt::Key_Return);
        TodoTasksCard *card = shown<TodoTasksCard>();
        QVERIFY(card);
        QTRY_VERIFY(card->notes().contains(task));
        const QString bin = QStringLiteral("Supprimer ") + task;
        // The new row shows from the event loop, as it does between two key presses.
        QTRY_VERIFY([&] {
            for (QToolButton *b : card->deleteButtons())
                if (b->accessibleName() == bin && b->isVisible())
                    return true;
            return false;
        }());
        QVERIFY2(tabTo(readAs(bin)), qPrintable(describe(focused())));
        key(Qt::Key_Space);
        QWidget *dialog = nullptr;
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()) && focused() && dialog->isAncestorOf(focused()));
        key(Qt::Key_Return);
        QTRY_VERIFY(!card->notes().contains(task));
    }

    // A practitioner is chosen without the mouse, in the agenda and in a
    // secretary's new appointment: the picker's header is a Tab stop that
    // Enter opens, its rows follow it, Space chooses one, and the keyboard
    // stays on the picker.
    void aPractitionerIsChosenByKeys_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("agenda") << QStringLiteral("practitionerAgendaSelector");
        QTest::newRow("new appointment") << QStringLiteral("appointmentPractitionerPicker");
    }
    void aPractitionerIsChosenByKeys()
    {
        QFETCH(QString, picker);
        if (picker == QLatin1String("practitionerAgendaSelector")) {
            QVERIFY(open(QStringLiteral("secretariat"), QStringLiteral("/appointment")));
        } else {
            QVERIFY(open(QStringLiteral("secretariat"), recordOf(firstPatient())));
            QTRY_VERIFY(tabTo(readAs(QStringLiteral("HISTORIQUE"))));
            key(Qt::Key_Return);
            QTRY_VERIFY2(tabTo(readAs(QStringLiteral("Prendre un rendez-vous"))), qPrintable(describe(focused())));
            key(Qt::Key_Return);
        }
        PractitionerPicker *chooser = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *found : top->findChildren<PractitionerPicker *>(picker))
                    if (found->isVisible())
                        chooser = found;
            return chooser && chooser->phase() == PractitionerPicker::Phase::Loaded;
        }());
        QWidget *header = chooser->findChild<QWidget *>(QStringLiteral("pickerHeader"));
        QVERIFY2(tabTo([header](QWidget *w) { return w == header; }), qPrintable(describe(focused())));
        QCOMPARE(QAccessible::queryAccessibleInterface(header)->role(), QAccessible::Button);
        key(Qt::Key_Return);
        QTRY_VERIFY(chooser->isExpanded());
        auto row = [chooser](QWidget *w) {
            return w->objectName() == QLatin1String("practitionerRow") && chooser->isAncestorOf(w);
        };
        QVERIFY2(tabTo(row, false, 5), qPrintable(describe(focused())));
        const QString name = focused()->accessibleName();
        QVERIFY(!name.isEmpty());
        key(Qt::Key_Space);
        QTRY_VERIFY(chooser->selected().has_value());
        QVERIFY2(name.startsWith(chooser->selected()->shownName()), qPrintable(name));
        QVERIFY(!chooser->isExpanded());
        QVERIFY2(focused() == header, qPrintable(describe(focused())));
    }

    // A letter's title is picked from its suggestions by the keys: Enter
    // opens them, Tab goes through them, Enter takes one, and the keyboard
    // comes back to the title.
    void aLetterTitleIsPickedByKeys()
    {
        QVERIFY(open(QStringLiteral("dr.elamrani"), recordOf(firstPatient())));
        auto *consultation = app->window.findChild<QAbstractButton *>(QStringLiteral("consultationButton"));
        QTRY_VERIFY(consultation && consultation->isVisible());
        consultation->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_VERIFY2(tabTo(readAs(QStringLiteral("Courrier"))), qPrintable(describe(focused())));
        key(Qt::Key_Space);
        MedicalLetterDialog *letter = nullptr;
        QTRY_VERIFY((letter = shown<MedicalLetterDialog>()));
        LetterTitlePicker *picker = letter->titlePicker();
        QVERIFY2(tabTo([picker](QWidget *w) { return w == picker->header(); }), qPrintable(describe(focused())));
        QCOMPARE(QAccessible::queryAccessibleInterface(focused())->role(), QAccessible::Button);
        key(Qt::Key_Return);
        QTRY_VERIFY(picker->isExpanded());
        const QString title = QStringLiteral("Certificat médical");
        QVERIFY2(tabTo(readAs(title), false, 20), qPrintable(describe(focused())));
        key(Qt::Key_Return);
        QTRY_COMPARE(picker->shownTitle(), title);
        QVERIFY(!picker->isExpanded());
        QTRY_VERIFY2(focused() == picker->header(), qPrintable(describe(focused())));
    }

    // The "⋮" of a patient's row is painted, not a widget: the table is a
    // Tab stop, its focused row opens the row's menu from the keys, the
    // menu holds the keyboard, and the cell is read as the row's actions.
    void aPatientRowMenuOpensByKeys_data()
    {
        QTest::addColumn<int>("openKey");
        QTest::addColumn<bool>("onActions");
        QTest::newRow("Space on a name") << int(Qt::Key_Space) << false;
        QTest::newRow("menu key") << int(Qt::Key_Menu) << false;
        QTest::newRow("Enter on the actions") << int(Qt::Key_Return) << true;
    }
    void aPatientRowMenuOpensByKeys()
    {
        QFETCH(int, openKey);
        QFETCH(bool, onActions);
        QVERIFY(open(QStringLiteral("dr.elamrani"), QStringLiteral("/patients")));
        PatientsTable *table = nullptr;
        QTRY_VERIFY((table = shown<PatientsTable>()) && table->source()->rowCount() > 0);
        QVERIFY2(tabTo([table](QWidget *w) { return w == table->view(); }), qPrintable(describe(focused())));
        QTRY_VERIFY(table->view()->currentIndex().isValid());
        key(Qt::Key_Down);
        if (onActions)
            key(Qt::Key_End);
        const int row = table->view()->currentIndex().row();
        const PatientRow patient = table->source()->rowAt(row);
        if (onActions) {
            QCOMPARE(table->view()->currentIndex().column(), int(PatientsTableSource::ActionsColumn));
            QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(table->view())->focusChild();
            QVERIFY(cell);
            const QString name = cell->text(QAccessible::Name);
            QVERIFY2(name.startsWith(QStringLiteral("Actions")) && name.contains(patient.lastName), qPrintable(name));
        }
        key(Qt::Key(openKey));
        QMenu *menu = table->rowMenu();
        QTRY_VERIFY(menu->isVisible() && QApplication::activePopupWidget() == menu);
        QVERIFY(!menu->actions().isEmpty());
        // The keys go to the menu, as they do while a popup is open.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(focused(), static_cast<QWidget *>(table->view()));
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
