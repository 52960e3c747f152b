// The mouse wheel over a scrolled form: every kind of control that holds a
// value, the frame's own included, keeps it until the user gives it focus.
#include "frame/app/AppEntry.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/WheelGuard.h"
#include "tests/support/TestHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One control under test: the widget put into the form, the one that takes
// the focus, and what it shows as its value.
struct Control
{
    // For the frame's own drop-downs this is the outer widget, while `focusable` is the combo box
    // inside it. For the plain Qt controls both are the same widget.
    QWidget *placed = nullptr;
    QWidget *focusable = nullptr;
    // Reads the live widget through a captured pointer, so it may be called only while the form
    // exists.
    std::function<QString()> value;
};

// Builds the control with a value that leaves room to move, since a wheel turn at the end of a
// range changes nothing and the focused case would fail. `handedOver` counts the calls made by the
// frame's drop-downs, and the Qt controls leave it alone. A kind that matches no branch gets the
// duration drop-down.
Control makeControl(const QString &kind, QWidget *parent, int *handedOver)
{
    if (kind == QLatin1String("combo box")) {
        auto *combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("A+"), QStringLiteral("O+"), QStringLiteral("Inconnu")});
        // The middle of three entries: a turn towards the end can still reach the last one.
        combo->setCurrentIndex(1);
        return {combo, combo, [combo] { return combo->currentText(); }};
    }
    if (kind == QLatin1String("spin box")) {
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        spin->setValue(50);
        return {spin, spin, [spin] { return QString::number(spin->value()); }};
    }
    if (kind == QLatin1String("date picker")) {
        auto *date = new QDateEdit(QDate(2025, 3, 14), parent);
        return {date, date, [date] { return date->date().toString(Qt::ISODate); }};
    }
    if (kind == QLatin1String("time picker")) {
        auto *time = new QTimeEdit(QTime(9, 30), parent);
        return {time, time, [time] { return time->time().toString(QStringLiteral("HH:mm")); }};
    }
    if (kind == QLatin1String("slider")) {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 100);
        slider->setValue(50);
        return {slider, slider, [slider] { return QString::number(slider->value()); }};
    }
    if (kind == QLatin1String("app drop-down")) {
        auto *dropdown = new AppDropdown(QStringLiteral("Groupe sanguin"),
                                         {{1, QStringLiteral("A+")}, {2, QStringLiteral("O+")},
                                          {3, QStringLiteral("Inconnu")}},
                                         2, [handedOver](const QVariant &) { ++*handedOver; }, parent);
        // The value is the entry's id, not its label: it starts as "2", and a move to the next
        // entry would give "3".
        return {dropdown, dropdown->comboBox(), [dropdown] { return dropdown->value().toString(); }};
    }
    auto *duration = new DurationDropdown(30, [handedOver](int) { ++*handedOver; }, parent);
    return {duration, duration->dropdown()->comboBox(), [duration] { return QString::number(duration->value()); }};
}

} // namespace

// Shows one control at a time in a form that can scroll, turns the wheel over it, and looks at
// which of the two moved: the control's value or the form's scroll bar.
class TestControlsWheel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    // This pointer and `before` belong to the window's widget tree. showForm() sets them anew, and
    // they must not be used once cleanup() has destroyed the window.
    QScrollArea *scroll = nullptr;
    QLineEdit *before = nullptr;

    // A form taller than its window: a field, the control, then room below.
    Control showForm(const QString &kind, int *handedOver)
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        auto *outer = new QVBoxLayout(window.get());
        scroll = new QScrollArea(window.get());
        // The form follows the width of the viewport, but its 1500 pixels of spacing keep it
        // taller than the 320-pixel window, so the scroll bar has somewhere to go.
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        before = new QLineEdit(form);
        column->addWidget(before);
        Control control = makeControl(kind, form, handedOver);
        column->addWidget(control.placed);
        column->addSpacing(1500);
        scroll->setWidget(form);
        window->show();
        // The lambda gives QVERIFY a void function to return from, as showForm() returns a
        // Control. A failure is recorded, but showForm() itself carries on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return control;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the program starts: the rule is the application's, not the form's.
        AppEntry::prepareApplication(*qApp);
        // Checked once for the whole run: without the guard, the unfocused rows below would have
        // nothing to test.
        QVERIFY(WheelGuard::isInstalled());
    }
    void cleanup()
    {
        window.reset();
    }

    // Seven kinds, each without and with focus, make fourteen rows.
    void theWheelChangesOnlyAControlGivenFocus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("focused");
        for (const char *kind : {"combo box", "spin box", "date picker", "time picker", "slider", "app drop-down",
                                 "duration drop-down"}) {
            QTest::addRow("%s, unfocused", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, focused", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void theWheelChangesOnlyAControlGivenFocus()
    {
        QFETCH(QString, kind);
        QFETCH(bool, focused);
        int handedOver = 0;
        const Control control = showForm(kind, &handedOver);
        // The user was typing in the field above.
        QTest::mouseClick(before, Qt::LeftButton);
        QTest::keyClicks(before, QStringLiteral("Benali"));
        QTRY_VERIFY(before->hasFocus());
        if (focused) {
            // Tab reaches the control because it was created right after the field. A click would
            // give focus too, but it would open the list of a combo box.
            QTest::keyClick(before, Qt::Key_Tab);
            QTRY_VERIFY(control.focusable->hasFocus());
        }
        // Read after the focus has settled, so that any later difference comes from the wheel.
        const QString shown = control.value();
        QScrollBar *bar = scroll->verticalScrollBar();
        // Moving the focus must not have scrolled the form, or the checks on the bar would prove
        // nothing.
        QCOMPARE(bar->value(), 0);
        // A step of -1 turns towards the end of the form. It is sent to the inner widget, the one
        // under the pointer in real use.
        testing::turnWheel(control.focusable, control.focusable->rect().center(), -1);
        // With focus, the control uses up the turn: its value changes and the form stays at 0.
        // Without it, the turn passes through to the form and the control's callback stays silent.
        if (focused) {
            QVERIFY(control.value() != shown);
            QCOMPARE(bar->value(), 0);
            return;
        }
        QCOMPARE(control.value(), shown);
        QCOMPARE(handedOver, 0);
        QVERIFY(bar->value() > 0);
        // The wheel gave it no focus: the typing goes on where it was.
        QVERIFY(before->hasFocus());
        QVERIFY(!control.focusable->hasFocus());
    }

    // The scroll bar of the form is what the wheel is for.
    void aScrollBarStillTakesTheWheel()
    {
        int handedOver = 0;
        showForm(QStringLiteral("spin box"), &handedOver);
        QScrollBar *bar = scroll->verticalScrollBar();
        // Turned over the bar itself, which holds a value too but must not be held back for lack
        // of focus.
        testing::turnWheel(bar, bar->rect().center(), -1);
        QVERIFY(bar->value() > 0);
    }
};

QTEST_MAIN(TestControlsWheel)
#include "tst_controls_wheel.moc"
