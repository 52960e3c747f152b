// The keyboard alone through the composed application, against the stand-in:
// Tab goes from field to field and lands where the next word belongs, and
// every control it lands on shows that it has the focus.
#include "app/Composition.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/ShellNavigation.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "patients/creation/BirthplacePicker.h"
#include "patients/creation/PatientCreationPage.h"
#include "patients/creation/PatientIdentityForm.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace standin;

namespace {

// The field that holds `widget`, or the widget itself.
QWidget *controlOf(QWidget *widget)
{
    // The whole parent chain is searched for the picker before the second walk looks for a
    // labelled field, so a text field nested inside the picker is still reported as the picker.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (w->objectName() == QStringLiteral("birthplacePicker"))
            return w;
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<LabeledTextField *>(w))
            return w;
    // A null `widget` skips both loops and comes back as null.
    return widget;
}

// The steps below compare this result with their field names: a line edit that has the focus
// inside the field named lastNameField gives "lastNameField". A control without an object name
// falls back to its class name.
QString nameOf(QWidget *widget)
{
    // QApplication::focusWidget() may be null, and the failure messages must still have something
    // to print.
    if (!widget)
        return QStringLiteral("(nothing)");
    QWidget *control = controlOf(widget);
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// What the window shows around `widget`, a few pixels beyond its edges.
QImage around(QWidget *widget)
{
    QWidget *window = widget->window();
    // The picture is cut from the window, not from the widget, so that a mark drawn just outside
    // the control is caught. A 100x30 control at (20, 40) gives a 106x36 rectangle at (17, 37);
    // the intersection trims whatever would pass the window's edge.
    const QRect r = QRect(widget->mapTo(window, QPoint()), widget->size()).adjusted(-3, -3, 3, 3) & window->rect();
    return window->grab(r).toImage();
}

} // namespace

class TestKeyboardPaths : public QObject
{
    Q_OBJECT

private:
    // Declared before `app` so that it outlives the window if the members are destroyed with the
    // object; cleanup() keeps the same order.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    // Returns null on failure because QVERIFY can't be used in a function that returns a value;
    // the caller must check the pointer before using it.
    PatientCreationPage *openCreation()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        // Without an active window QApplication::focusWidget() is null, and tab() would have
        // nothing to send its key to.
        app->window.activateWindow();
        if (!QTest::qWaitForWindowActive(&app->window))
            return nullptr;
        appRouter().go(QStringLiteral("/patients/creer"));
        PatientCreationPage *page = nullptr;
        // The lambda stores the page it finds in `page`, so the search that ends the wait also
        // supplies the result.
        if (!QTest::qWaitFor([&] { return (page = app->window.findChild<PatientCreationPage *>()) != nullptr; }, testing::defaultWaitMs()))
            return nullptr;
        return page;
    }

    // The target is read anew at each call, so successive calls follow the focus wherever it went.
    // Some widget must have the focus beforehand.
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

private Q_SLOTS:
    void initTestCase()
    {
        // Dressed as the program is: its style sheet, its fonts, its focus marks.
        theme::apply(*qApp);
    }
    void init()
    {
        // Qt Test runs init() before every data row, so composition, fixture and router start
        // afresh each time.
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
        // Also runs after a row that failed and returned early. The window goes first, while the
        // router and the fixture it was running with are still there.
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void aPatientIsCreatedTabByTab_data()
    {
        QTest::addColumn<bool>("woman");
        QTest::newRow("a man: the maiden name is passed by") << false;
        QTest::newRow("a woman: her maiden name after her identity number") << true;
    }
    void aPatientIsCreatedTabByTab()
    {
        QFETCH(bool, woman);
        PatientCreationPage *page = openCreation();
        QVERIFY(page);
        // The sex is chosen first, with the mouse, as the form shows it first.
        QAbstractButton *sex = woman ? static_cast<QAbstractButton *>(page->form()->femaleRadio())
                                     : static_cast<QAbstractButton *>(page->form()->maleRadio());
        QTest::mouseClick(sex, Qt::LeftButton);
        QTRY_VERIFY(sex->isChecked());
        // Her maiden name shows once she is a woman, as the person sees it.
        LabeledTextField *maiden = page->form()->field(QStringLiteral("maidenNameField"));
        // QTRY_VERIFY evaluates the whole expression at each attempt, so the field is looked up
        // again and a pointer to a replaced widget isn't kept.
        QTRY_VERIFY((maiden = page->form()->field(QStringLiteral("maidenNameField"))) && maiden->isVisible());
        // The field has to be visible in both rows; what the sex changes is whether it can be
        // edited. For the man it is read-only, and Tab is expected to pass it by.
        QCOMPARE(maiden->params().readOnly, !woman);
        LabeledTextField *lastName = page->form()->field(QStringLiteral("lastNameField"));
        QVERIFY(lastName);
        // The last click of the test: from here on the keyboard alone moves the focus.
        QTest::mouseClick(lastName->editor(), Qt::LeftButton);
        QTRY_VERIFY(lastName->editor()->hasFocus());

        // `field` is the name nameOf() must report when the step begins, `typed` is what is keyed
        // in, and `shown` is the text expected once the form has formatted it.
        struct Step
        {
            QString field;
            QString typed;
            QString shown;
        };
        // In the order of the form.
        QList<Step> steps{
            {QStringLiteral("lastNameField"), QStringLiteral("Benali"), QStringLiteral("BENALI")},
            {QStringLiteral("firstNameField"), QStringLiteral("salma"), QStringLiteral("Salma")},
            {QStringLiteral("birthdayField"), QStringLiteral("12031985"), QStringLiteral("12/03/1985")},
            // Chosen from the keyboard among the countries it proposes.
            {QStringLiteral("birthplacePicker"), QStringLiteral("Fra"), QStringLiteral("France")},
            {QStringLiteral("identityNumberField"), QStringLiteral("AB123456"), QStringLiteral("AB123456")},
            {QStringLiteral("addressField"), QStringLiteral("12 rue des Orangers"), QStringLiteral("12 rue des Orangers")},
            {QStringLiteral("phoneField"), QStringLiteral("0612345678"), QStringLiteral("0612345678")},
            {QStringLiteral("emailField"), QStringLiteral("salma.benali@exemple.ma"),
             QStringLiteral("salma.benali@exemple.ma")},
            {QStringLiteral("occupationField"), QStringLiteral("Institutrice"), QStringLiteral("Institutrice")},
        };
        // Index 5 falls between identityNumberField (4) and addressField, which moves to 6. The
        // woman's row therefore has ten steps and the man's nine.
        if (woman)
            steps.insert(5, {QStringLiteral("maidenNameField"), QStringLiteral("Tazi"), QStringLiteral("Tazi")});
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            QWidget *focused = QApplication::focusWidget();
            // Checked before typing, so a wrong tab order fails at the step where it happens
            // instead of filling the wrong field.
            QVERIFY2(nameOf(focused) == step.field,
                     qPrintable(QStringLiteral("step %1: the focus is on %2, not on %3")
                                    .arg(i).arg(nameOf(focused), step.field)));
            if (step.field == QStringLiteral("birthplacePicker")) {
                auto *line = qobject_cast<QLineEdit *>(focused);
                QVERIFY(line);
                // Typing replaces the selection, so any text already in the picker doesn't mix
                // with the search.
                line->selectAll();
                testing::typeFrench(focused, step.typed);
                AutocompleteField *field = page->form()->birthplacePicker()->field();
                // Three conditions together: the list is open, the search is over and there is at
                // least one row. A Down sent earlier could find nothing to choose.
                QVERIFY(QTest::qWaitFor([&] {
                    return field->isListOpen() && !field->suggestions()->isSearching()
                           && !field->suggestions()->rows().isEmpty();
                }, testing::defaultWaitMs()));
                QTest::keyClick(focused, Qt::Key_Down);
                QTest::keyClick(focused, Qt::Key_Return);
                QTRY_COMPARE(line->text(), step.shown);
                QTRY_VERIFY(!field->isListOpen());
                // The choice stands: no word in red under the field.
                QVERIFY(page->form()->birthplacePicker()->validate());
                // Choosing from the list must leave the focus in the line edit, because the Tab
                // that ends the step starts from there.
                QCOMPARE(QApplication::focusWidget(), focused);
            } else if (!step.typed.isEmpty()) {
                testing::typeFrench(focused, step.typed);
            }
            tab();
        }
        // Read only after the last Tab, so that formatting done on leaving a field has had its
        // chance, as with 12031985 becoming 12/03/1985, and so that a later step that disturbed an
        // earlier field is noticed.
        for (const Step &step : steps) {
            auto *line = step.field == QStringLiteral("birthplacePicker")
                             ? page->form()->birthplacePicker()->findChild<QLineEdit *>()
                             : page->form()->field(step.field)->findChild<QLineEdit *>();
            QVERIFY2(line, qPrintable(step.field));
            QCOMPARE(line->text(), step.shown);
        }

        // On to the creation button, and Space presses it.
        auto *create = page->findChild<QWidget *>(QStringLiteral("createPatientButton"));
        QVERIFY(create);
        // Allows up to five Tabs for whatever stands between the last field and the button. The
        // focus may rest on the button itself or on a widget inside it, and both count.
        for (int i = 0; i < 5 && QApplication::focusWidget() != create && !create->isAncestorOf(QApplication::focusWidget()); ++i)
            tab();
        QVERIFY2(QApplication::focusWidget() == create || create->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(nameOf(QApplication::focusWidget())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!fixture->server().requestsTo(QStringLiteral("/api/v1/patients/create")).isEmpty());
        const auto body = nlohmann::json::parse(
            fixture->server().requestsTo(QStringLiteral("/api/v1/patients/create")).first().body.toStdString());
        // The request must carry the formatted names, BENALI and Salma, not the text as typed.
        QCOMPARE(QString::fromStdString(body.at("lastName").get<std::string>()), QStringLiteral("BENALI"));
        QCOMPARE(QString::fromStdString(body.at("firstName").get<std::string>()), QStringLiteral("Salma"));
        QCOMPARE(QString::fromStdString(body.at("occupation").get<std::string>()), QStringLiteral("Institutrice"));
        // The country travels as an identifier, so this shows that the choice in the list reached
        // the request and not just the text in the line edit.
        QCOMPARE(body.at("bornCountryId").get<int>(), 16);
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
    }

    // The first widget of `page` that Tab stops at, in the order Tab goes.
    static QWidget *firstTabStopOf(QWidget *page)
    {
        // The focus chain is a ring that runs through the whole window: the walk ends when it
        // comes back to `page`, and widgets outside the page are skipped. The mask accepts
        // StrongFocus, which includes the TabFocus bit, and refuses ClickFocus, which doesn't.
        for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && w->isVisibleTo(page->window()) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                return w;
        return nullptr;
    }

    // However the page was reached, the first Tab lands in it, on its first
    // field; what led there (the rail, a field of the page before) keeps no focus.
    void aPagesFirstTabReachesItsFirstField_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("how");
        // Three ways of arriving for two pages make six rows.
        for (const char *how : {"by the router", "by a click on the rail", "by the rail from the keyboard"}) {
            QTest::addRow("patient creation, %s", how) << QStringLiteral("/patients/creer") << QString::fromLatin1(how);
            QTest::addRow("calendar, %s", how) << QStringLiteral("/appointment") << QString::fromLatin1(how);
        }
    }
    void aPagesFirstTabReachesItsFirstField()
    {
        QFETCH(QString, location);
        QFETCH(QString, how);
        fixture->signInAs(QStringLiteral("secretariat"));
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app->window));
        // The user was typing in the patients' search.
        appRouter().go(QStringLiteral("/patients"));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patients"));
        auto *shell = app->window.findChild<ScaffoldWithNestedNavigation *>();
        QVERIFY(shell);
        QLineEdit *typing = nullptr;
        // The current page may not exist yet on the first attempts, hence the test before the
        // search inside it.
        QTRY_VERIFY((typing = shell->currentPage() ? shell->currentPage()->findChild<QLineEdit *>() : nullptr));
        QTest::mouseClick(typing, Qt::LeftButton);
        QTRY_VERIFY(typing->hasFocus());
        const int branch = location == QStringLiteral("/appointment") ? 2 : 1;
        ShellDestination *destination = shell->rail()->destination(branch);
        if (how == QStringLiteral("by the router")) {
            appRouter().go(location);
        } else if (how == QStringLiteral("by a click on the rail")) {
            QTest::mouseClick(destination, Qt::LeftButton);
        } else {
            // Focus is given with the Tab reason, as if the user had arrived by keyboard, so the
            // rail item has a focus to give up when the page changes.
            destination->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(destination->hasFocus());
            QTest::keyClick(destination, Qt::Key_Space);
        }
        if (location == QStringLiteral("/patients/creer") && how != QStringLiteral("by the router"))
            appRouter().go(location); // the rail leads to the list; its button to the form
        QTRY_COMPARE(appRouter().location(), location);
        QTRY_VERIFY(shell->currentPage() && shell->currentPage()->isVisible());
        // Lets events already queued by the navigation run before the focus is examined.
        QCoreApplication::processEvents();
        QWidget *page = shell->currentPage();
        // Nothing of the rail keeps the focus, nor its mark.
        for (int i = 0; i < 5; ++i) {
            ShellDestination *item = shell->rail()->destination(i);
            QVERIFY2(!item->hasFocus(), qPrintable(item->objectName()));
            // The ring counts by its mere presence as a child: findChild() finds hidden widgets
            // too.
            QVERIFY2(!item->findChild<QWidget *>(QStringLiteral("focusRing")), qPrintable(item->objectName()));
        }
        // Within its frame, the content comes before the top bar.
        auto *frame = qobject_cast<PageFrame *>(page) ? qobject_cast<PageFrame *>(page) : page->findChild<PageFrame *>();
        // The page may be the frame itself, contain one or have none; in the last case the whole
        // page is searched. The expected widget is worked out before Tab is pressed.
        QWidget *first = firstTabStopOf(frame ? frame->body() : page);
        QVERIFY(first);
        tab();
        QVERIFY2(QApplication::focusWidget() == first,
                 qPrintable(QStringLiteral("%1 has the focus, not %2").arg(nameOf(QApplication::focusWidget()), nameOf(first))));
    }

    void everyControlTabReachesShowsItsFocus_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("account");
        QTest::newRow("patient creation") << QStringLiteral("/patients/creer") << QStringLiteral("secretariat");
        // An empty account skips the sign-in, so this page is opened with nobody signed in.
        QTest::newRow("sign-in") << QStringLiteral("/login") << QString();
        QTest::newRow("patients") << QStringLiteral("/patients") << QStringLiteral("secretariat");
        QTest::newRow("dashboard") << QStringLiteral("/") << QStringLiteral("dr.elamrani");
        QTest::newRow("calendar") << QStringLiteral("/appointment") << QStringLiteral("secretariat");
        QTest::newRow("administration") << QStringLiteral("/administration") << QStringLiteral("admin");
    }
    void everyControlTabReachesShowsItsFocus()
    {
        QFETCH(QString, location);
        QFETCH(QString, account);
        if (!account.isEmpty())
            fixture->signInAs(account);
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app->window));
        appRouter().go(location);
        QTRY_COMPARE(appRouter().location(), location);
        QCoreApplication::processEvents();
        // Gives tab() a known starting point, outside the controls to be examined.
        app->root->setFocus();
        QStringList unmarked;
        QList<QWidget *> seen;
        // Ends when Tab comes back to a widget already seen or when nothing has the focus; 80 is
        // the upper bound if neither happens.
        for (int i = 0; i < 80; ++i) {
            tab();
            QWidget *focused = QApplication::focusWidget();
            if (!focused || seen.contains(focused))
                break;
            seen << focused;
            const QImage withFocus = around(focused);
            // The same area is grabbed with and without the focus, and identical pictures mean
            // that the control shows no mark.
            focused->clearFocus();
            QCoreApplication::processEvents();
            const QImage without = around(focused);
            if (withFocus == without)
                unmarked << QStringLiteral("%1 (%2)").arg(nameOf(focused), focused->metaObject()->className());
            // Puts the focus back so that the next Tab goes on from this control; after
            // clearFocus() there would be no widget to send the key to.
            focused->setFocus(Qt::TabFocusReason);
        }
        // Without this, a page where Tab reached nothing would pass with an empty list of unmarked
        // controls.
        QVERIFY2(seen.size() > 1, qPrintable(QString::number(seen.size())));
        // The unmarked controls are gathered first, so one run names them all.
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestKeyboardPaths)
#include "tst_keyboard_paths.moc"
