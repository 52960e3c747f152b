// The keyboard alone through the composed application, against the stand-in:
// Tab goes from field to field and lands where the next word belongs, and
// every control it lands on shows that it has the focus.
#include "app/Composition.h"
#include "frame/routing/Router.h"
#include "frame/theme/Theme.h"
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
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (w->objectName() == QStringLiteral("birthplacePicker"))
            return w;
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<LabeledTextField *>(w))
            return w;
    return widget;
}

QString nameOf(QWidget *widget)
{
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
    const QRect r = QRect(widget->mapTo(window, QPoint()), widget->size()).adjusted(-3, -3, 3, 3) & window->rect();
    return window->grab(r).toImage();
}

} // namespace

class TestKeyboardPaths : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    PatientCreationPage *openCreation()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
        app->window.activateWindow();
        if (!QTest::qWaitForWindowActive(&app->window))
            return nullptr;
        appRouter().go(QStringLiteral("/patients/creer"));
        PatientCreationPage *page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = app->window.findChild<PatientCreationPage *>()) != nullptr; }, 3000))
            return nullptr;
        return page;
    }

    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

private Q_SLOTS:
    void initTestCase()
    {
        // Dressed as the program is: its style sheet, its fonts, its focus marks.
        theme::apply(*qApp);
    }
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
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
        QTRY_VERIFY((maiden = page->form()->field(QStringLiteral("maidenNameField"))) && maiden->isVisible());
        QCOMPARE(maiden->params().readOnly, !woman);
        LabeledTextField *lastName = page->form()->field(QStringLiteral("lastNameField"));
        QVERIFY(lastName);
        QTest::mouseClick(lastName->editor(), Qt::LeftButton);
        QTRY_VERIFY(lastName->editor()->hasFocus());

        struct Step
        {
            QString field;
            QString typed;
            QString shown;
        };
        // In the order of the form; the birthplace keeps the country it proposes.
        QList<Step> steps{
            {QStringLiteral("lastNameField"), QStringLiteral("Benali"), QStringLiteral("BENALI")},
            {QStringLiteral("firstNameField"), QStringLiteral("salma"), QStringLiteral("Salma")},
            {QStringLiteral("birthdayField"), QStringLiteral("12031985"), QStringLiteral("12/03/1985")},
            {QStringLiteral("birthplacePicker"), QString(), QStringLiteral("Maroc")},
            {QStringLiteral("identityNumberField"), QStringLiteral("AB123456"), QStringLiteral("AB123456")},
            {QStringLiteral("addressField"), QStringLiteral("12 rue des Orangers"), QStringLiteral("12 rue des Orangers")},
            {QStringLiteral("phoneField"), QStringLiteral("0612345678"), QStringLiteral("0612345678")},
            {QStringLiteral("emailField"), QStringLiteral("salma.benali@exemple.ma"),
             QStringLiteral("salma.benali@exemple.ma")},
            {QStringLiteral("occupationField"), QStringLiteral("Institutrice"), QStringLiteral("Institutrice")},
        };
        if (woman)
            steps.insert(5, {QStringLiteral("maidenNameField"), QStringLiteral("Tazi"), QStringLiteral("Tazi")});
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            QWidget *focused = QApplication::focusWidget();
            QVERIFY2(nameOf(focused) == step.field,
                     qPrintable(QStringLiteral("step %1: the focus is on %2, not on %3")
                                    .arg(i).arg(nameOf(focused), step.field)));
            if (!step.typed.isEmpty())
                testing::typeFrench(focused, step.typed);
            tab();
        }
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
        for (int i = 0; i < 5 && QApplication::focusWidget() != create && !create->isAncestorOf(QApplication::focusWidget()); ++i)
            tab();
        QVERIFY2(QApplication::focusWidget() == create || create->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(nameOf(QApplication::focusWidget())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!fixture->server().requestsTo(QStringLiteral("/api/v1/patients/create")).isEmpty());
        const auto body = nlohmann::json::parse(
            fixture->server().requestsTo(QStringLiteral("/api/v1/patients/create")).first().body.toStdString());
        QCOMPARE(QString::fromStdString(body.at("lastName").get<std::string>()), QStringLiteral("BENALI"));
        QCOMPARE(QString::fromStdString(body.at("firstName").get<std::string>()), QStringLiteral("Salma"));
        QCOMPARE(QString::fromStdString(body.at("occupation").get<std::string>()), QStringLiteral("Institutrice"));
        QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/patient/")));
    }

    void everyControlTabReachesShowsItsFocus_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("account");
        QTest::newRow("patient creation") << QStringLiteral("/patients/creer") << QStringLiteral("secretariat");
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
        app->root->setFocus();
        QStringList unmarked;
        QList<QWidget *> seen;
        for (int i = 0; i < 80; ++i) {
            tab();
            QWidget *focused = QApplication::focusWidget();
            if (!focused || seen.contains(focused))
                break;
            seen << focused;
            const QImage withFocus = around(focused);
            focused->clearFocus();
            QCoreApplication::processEvents();
            const QImage without = around(focused);
            if (withFocus == without)
                unmarked << QStringLiteral("%1 (%2)").arg(nameOf(focused), focused->metaObject()->className());
            focused->setFocus(Qt::TabFocusReason);
        }
        QVERIFY2(seen.size() > 1, qPrintable(QString::number(seen.size())));
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestKeyboardPaths)
#include "tst_keyboard_paths.moc"
