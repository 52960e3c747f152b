// The mouse wheel over a scrolled form: a drop-down never takes it, a control
// that holds a number, a date or a time takes it only once the user has given
// it focus, and every kind of control the application builds (read from its
// sources) passes it on to what holds it otherwise.
#include "agenda/calendar/MiniMonthCalendar.h"
#include "frame/app/AppEntry.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/WheelGuard.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDial>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// What the wheel may do to a kind of control.
enum class Wheel
{
    // Never its value: the wheel goes on to what holds it, focused or not.
    never,
    // Its value only while it holds the focus.
    whileFocused,
};

// One control under test: the widget put into the form, the one that takes
// the focus, and what it shows as its value.
struct Control
{
    // Goes into the form's layout. For the composed controls it is the outer widget, while the
    // focus and the wheel go to a part inside it.
    QWidget *placed = nullptr;
    // The widget that takes the focus and over which the wheel is turned. It may come back null
    // for the mini month, which finds it by search, so the test verifies it first.
    QWidget *focusable = nullptr;
    // Gives the value as text, so that one comparison before and after the wheel serves numbers,
    // dates, months and choices alike.
    std::function<QString()> value;
};

// Builds the control named by kind, using the names listed in the data function; a kind not tested
// for by name falls through to the duration drop-down at the end. handedOver counts the calls of
// the two application drop-downs' callbacks, and it must outlive the control, which keeps the
// pointer.
Control makeControl(const QString &kind, QWidget *parent, int *handedOver)
{
    if (kind == QLatin1String("drop-down")) {
        auto *combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("A+"), QStringLiteral("O+"), QStringLiteral("Inconnu")});
        // The middle of three items, so that a step of the wheel in either direction would show as
        // a change.
        combo->setCurrentIndex(1);
        return {combo, combo, [combo] { return combo->currentText(); }};
    }
    if (kind == QLatin1String("spin box")) {
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        // Halfway through the range: at either end a step outwards would be cut off and look like
        // a wheel that was ignored.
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
        // Starts on the value 2, "O+", the middle choice. The callback counts as well, because a
        // drop-down could report a choice even if its value looked the same afterwards.
        auto *dropdown = new AppDropdown(QStringLiteral("Groupe sanguin"),
                                         {{1, QStringLiteral("A+")}, {2, QStringLiteral("O+")},
                                          {3, QStringLiteral("Inconnu")}},
                                         2, [handedOver](const QVariant &) { ++*handedOver; }, parent);
        return {dropdown, dropdown->comboBox(), [dropdown] { return dropdown->value().toString(); }};
    }
    if (kind == QLatin1String("mini month")) {
        auto *month = new MiniMonthCalendar(parent);
        month->setSelectedDate(QDate(2025, 3, 14));
        // The value watched is the month on show, here "2025-3", and not the selected day: paging
        // to another month can leave the selection where it is.
        return {month, month->findChild<QAbstractItemView *>(), [month] {
                    return QStringLiteral("%1-%2").arg(month->yearShown()).arg(month->monthShown());
                }};
    }
    // The focus goes to the combo box inside the nested drop-down, while the value is read from
    // the duration control around it.
    auto *duration = new DurationDropdown(30, [handedOver](int) { ++*handedOver; }, parent);
    return {duration, duration->dropdown()->comboBox(), [duration] { return QString::number(duration->value()); }};
}

// A Qt class the application's code names as built or derived from: how the
// table builds one (nothing for a window of its own or for a class that is not
// a control), and its meta-object (none for what is not a QObject).
struct QtClass
{
    // Lets the data function check an entry against Qt's own inheritance, for instance whether a
    // class left without a maker is in fact a widget.
    const QMetaObject *meta = nullptr;
    // Left empty for a class that is not to be tried in the form. The data function makes a test
    // row only where this is set.
    std::function<QWidget *(QWidget *)> make;
};

// For widgets whose constructor accepts just a parent. One that needs more, such as QHeaderView
// with its orientation, is written out in the table.
template <typename T> QtClass control()
{
    return {&T::staticMetaObject, [](QWidget *parent) -> QWidget * { return new T(parent); }};
}
// Keeps the meta-object although nothing is built, so that a widget entered here by mistake is
// still noticed by the data function.
template <typename T> QtClass notAControl()
{
    return {&T::staticMetaObject, {}};
}

// Qt's classes as the application may name them. A class named in its
// sources and missing here fails the table: say here how one is built.
const std::map<QString, QtClass> &qtClasses()
{
    // Keys are the class names exactly as the sources write them, since they are looked up with
    // the text the search captured. An entry written as {} has neither a meta-object nor a maker
    // and is accepted as it stands.
    static const std::map<QString, QtClass> classes{
        {QStringLiteral("QAbstractButton"), notAControl<QAbstractButton>()}, // abstract: its subclasses are named
        {QStringLiteral("QCalendarWidget"), control<QCalendarWidget>()},
        {QStringLiteral("QChartView"), control<QChartView>()},
        {QStringLiteral("QCheckBox"), control<QCheckBox>()},
        {QStringLiteral("QComboBox"), control<QComboBox>()},
        {QStringLiteral("QDateEdit"), control<QDateEdit>()},
        {QStringLiteral("QDateTimeEdit"), control<QDateTimeEdit>()},
        {QStringLiteral("QDial"), control<QDial>()},
        {QStringLiteral("QDialogButtonBox"), control<QDialogButtonBox>()},
        {QStringLiteral("QDoubleSpinBox"), control<QDoubleSpinBox>()},
        {QStringLiteral("QFrame"), control<QFrame>()},
        {QStringLiteral("QHeaderView"),
         {&QHeaderView::staticMetaObject, [](QWidget *parent) -> QWidget * { return new QHeaderView(Qt::Horizontal, parent); }}},
        {QStringLiteral("QLabel"), control<QLabel>()},
        {QStringLiteral("QLineEdit"), control<QLineEdit>()},
        {QStringLiteral("QListView"), control<QListView>()},
        {QStringLiteral("QListWidget"), control<QListWidget>()},
        {QStringLiteral("QPdfView"), control<QPdfView>()},
        {QStringLiteral("QPlainTextEdit"), control<QPlainTextEdit>()},
        {QStringLiteral("QProgressBar"), control<QProgressBar>()},
        {QStringLiteral("QPushButton"), control<QPushButton>()},
        {QStringLiteral("QRadioButton"), control<QRadioButton>()},
        {QStringLiteral("QScrollArea"), control<QScrollArea>()},
        {QStringLiteral("QSlider"), control<QSlider>()},
        {QStringLiteral("QSpinBox"), control<QSpinBox>()},
        {QStringLiteral("QStackedWidget"), control<QStackedWidget>()},
        {QStringLiteral("QTabWidget"), control<QTabWidget>()},
        {QStringLiteral("QTableView"), control<QTableView>()},
        {QStringLiteral("QTableWidget"), control<QTableWidget>()},
        {QStringLiteral("QTextBrowser"), control<QTextBrowser>()},
        {QStringLiteral("QTextEdit"), control<QTextEdit>()},
        {QStringLiteral("QTimeEdit"), control<QTimeEdit>()},
        {QStringLiteral("QToolButton"), control<QToolButton>()},
        {QStringLiteral("QWidget"), control<QWidget>()},
        // Windows of their own, never inside a scrolled form.
        {QStringLiteral("QDialog"), notAControl<QDialog>()},
        {QStringLiteral("QFileDialog"), notAControl<QFileDialog>()},
        {QStringLiteral("QMenu"), notAControl<QMenu>()},
        {QStringLiteral("QMessageBox"), notAControl<QMessageBox>()},
        {QStringLiteral("QPrintDialog"), notAControl<QPrintDialog>()},
        // Not widgets.
        {QStringLiteral("QAccessibleActionInterface"), {nullptr, {}}},
        {QStringLiteral("QAccessibleInterface"), {nullptr, {}}},
        {QStringLiteral("QAccessibleWidget"), {nullptr, {}}},
        {QStringLiteral("QAbstractTableModel"), notAControl<QAbstractTableModel>()},
        {QStringLiteral("QBoxLayout"), notAControl<QBoxLayout>()},
        {QStringLiteral("QButtonGroup"), notAControl<QButtonGroup>()},
        {QStringLiteral("QCategoryAxis"), notAControl<QCategoryAxis>()},
        {QStringLiteral("QChart"), notAControl<QChart>()},
        {QStringLiteral("QGraphicsDropShadowEffect"), notAControl<QGraphicsDropShadowEffect>()},
        {QStringLiteral("QGraphicsOpacityEffect"), notAControl<QGraphicsOpacityEffect>()},
        {QStringLiteral("QGridLayout"), notAControl<QGridLayout>()},
        {QStringLiteral("QHBoxLayout"), notAControl<QHBoxLayout>()},
        {QStringLiteral("QIODevice"), notAControl<QIODevice>()},
        {QStringLiteral("QIdentityProxyModel"), notAControl<QIdentityProxyModel>()},
        {QStringLiteral("QLayout"), notAControl<QLayout>()},
        {QStringLiteral("QListWidgetItem"), {}},
        {QStringLiteral("QAudioSource"), {}}, // Qt Multimedia's microphone: not a widget
        {QStringLiteral("QNetworkAccessManager"), notAControl<QNetworkAccessManager>()},
        {QStringLiteral("QPdfDocument"), notAControl<QPdfDocument>()},
        {QStringLiteral("QSettings"), notAControl<QSettings>()},
        {QStringLiteral("QObject"), notAControl<QObject>()},
        {QStringLiteral("QPieSeries"), notAControl<QPieSeries>()},
        {QStringLiteral("QPropertyAnimation"), notAControl<QPropertyAnimation>()},
        {QStringLiteral("QSplineSeries"), notAControl<QSplineSeries>()},
        {QStringLiteral("QStackedLayout"), notAControl<QStackedLayout>()},
        {QStringLiteral("QStyledItemDelegate"), notAControl<QStyledItemDelegate>()},
        {QStringLiteral("QTableWidgetItem"), {}},
        {QStringLiteral("QTimer"), notAControl<QTimer>()},
        {QStringLiteral("QTranslator"), notAControl<QTranslator>()},
        {QStringLiteral("QVBoxLayout"), notAControl<QVBoxLayout>()},
        {QStringLiteral("QValueAxis"), notAControl<QValueAxis>()},
        {QStringLiteral("QVariantAnimation"), notAControl<QVariantAnimation>()},
    };
    return classes;
}

// Every Qt class the application's sources build or derive from.
QStringList qtClassesTheApplicationBuilds()
{
    // Set from outside the test. With an empty root the walks do not start in the sources, and the
    // data function notices because QComboBox is not among the names.
    const QString root = qEnvironmentVariable("VELMOR_SOURCE_DIR");
    // Takes the class name after "new", "make_unique<" or "public": "new QComboBox(parent)" gives
    // QComboBox, and "class Row : public QFrame" gives QFrame. The last group refuses a name
    // followed by "::", which is a scope and not the class being built. A plain variable or member
    // declaration is not gathered.
    static const QRegularExpression built(
        QStringLiteral(R"((?:\bnew\s+|make_unique<|\bpublic\s+)(Q[A-Z]\w+)\b(?!::))"));
    QStringList names;
    for (const char *subsystem : {"frame", "patients", "consultations", "prescriptions", "agenda", "invoicing",
                                  "administration", "app"}) {
        // Headers are read as well as .cpp files, because a class usually names its base in a
        // header.
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(subsystem), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = built.globalMatch(text); match.hasNext();) {
                const QString name = match.next().captured(1);
                // One entry per class however often it is built, since each name becomes the tag
                // of one test row.
                if (!names.contains(name))
                    names.append(name);
            }
        }
    }
    // The order in which files are found is not fixed; sorting keeps the test rows in the same
    // order from run to run.
    names.sort();
    return names;
}

} // namespace

// Each test puts one control into a scrolled form, turns the wheel over it and then reads two
// things: the control's value and the position of the form's scroll bar. One of them should move
// and the other stay.
class TestControlsWheel : public QObject
{
    Q_OBJECT

private:
    // Owns the whole form. scroll and before point into it and are valid until cleanup() releases
    // it; each test sets them again when it builds its own.
    std::unique_ptr<QWidget> window;
    QScrollArea *scroll = nullptr;
    // The field the user is supposed to be typing in. Its focus is the witness that the wheel over
    // another control did not take the focus away.
    QLineEdit *before = nullptr;

    // A form taller than its window: a field, the control, then room below.
    Control showForm(const QString &kind, int *handedOver)
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        auto *outer = new QVBoxLayout(window.get());
        scroll = new QScrollArea(window.get());
        // The form takes the width of the viewport but is never made smaller than its layout
        // needs, so the vertical bar keeps its range.
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        before = new QLineEdit(form);
        column->addWidget(before);
        Control control = makeControl(kind, form, handedOver);
        column->addWidget(control.placed);
        // Far more than the window's 320 pixels of height, so there is somewhere to scroll.
        // Without it the bar would stay at 0 even when the wheel is passed on.
        column->addSpacing(1500);
        // The scroll area takes ownership here of the form, which was created without a parent.
        scroll->setWidget(form);
        window->show();
        // The macro returns without a value, so it sits in a lambda of its own: this function has
        // to return the control.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return control;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the program starts: the rule is the application's, not the form's.
        AppEntry::prepareApplication(*qApp);
        // When initTestCase() fails Qt Test runs none of the other tests, so a missing guard shows
        // as this one failure and not as a failure for each control.
        QVERIFY(WheelGuard::isInstalled());
    }
    void cleanup()
    {
        window.reset();
    }

    // Eight kinds, each without and with the focus, make sixteen rows. The expected behaviour
    // travels as an int and is turned back into Wheel in the test.
    void theWheelChangesOnlyAControlGivenFocus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("wheel");
        // These names must match the ones makeControl() compares with. Drop-downs and the mini
        // month never take the wheel; the controls holding a number, a date or a time take it
        // while focused.
        const std::pair<const char *, Wheel> kinds[]{
            {"drop-down", Wheel::never},           {"app drop-down", Wheel::never},
            {"duration drop-down", Wheel::never},  {"mini month", Wheel::never},
            {"spin box", Wheel::whileFocused},     {"date picker", Wheel::whileFocused},
            {"time picker", Wheel::whileFocused},  {"slider", Wheel::whileFocused},
        };
        for (const auto &[kind, wheel] : kinds) {
            QTest::addRow("%s, unfocused", kind) << QString::fromLatin1(kind) << false << int(wheel);
            QTest::addRow("%s, focused", kind) << QString::fromLatin1(kind) << true << int(wheel);
        }
    }
    // Ends in one of two ways: either the control's value changes and the form stays, or the value
    // stays and the form scrolls. The first is expected only for a focused control of the
    // whileFocused kind.
    void theWheelChangesOnlyAControlGivenFocus()
    {
        QFETCH(QString, kind);
        QFETCH(bool, focused);
        QFETCH(int, wheel);
        int handedOver = 0;
        const Control control = showForm(kind, &handedOver);
        // The mini month's view is found by a search that can come back empty; the lines below
        // would otherwise use a null pointer.
        QVERIFY(control.focusable);
        // The user was typing in the field above.
        QTest::mouseClick(before, Qt::LeftButton);
        QTest::keyClicks(before, QStringLiteral("Benali"));
        QTRY_VERIFY(before->hasFocus());
        if (focused) {
            // Given the focus as the mouse gives it, the pointer left resting on it.
            control.focusable->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(control.focusable->hasFocus());
        }
        // Read after the focus has settled, so that anything the focus itself changes is not put
        // down to the wheel.
        const QString shown = control.value();
        QScrollBar *bar = scroll->verticalScrollBar();
        // The form starts at its top, so any value above 0 later means that it was scrolled.
        QCOMPARE(bar->value(), 0);
        // The negative count turns the wheel downwards, the only direction in which a form at its
        // top can move.
        testing::turnWheel(control.focusable, control.focusable->rect().center(), -2);
        if (focused && Wheel(wheel) == Wheel::whileFocused) {
            // The value must change and the form must stay at 0: one turn of the wheel may not do
            // both.
            QVERIFY(control.value() != shown);
            QCOMPARE(bar->value(), 0);
            return;
        }
        // Reached by three cases: any unfocused control, and a drop-down or the mini month even
        // when focused.
        QCOMPARE(control.value(), shown);
        QCOMPARE(handedOver, 0);
        // The user scrolls on: the form moves under the pointer.
        QVERIFY(bar->value() > 0);
        // In the focused rows the control keeps the focus it was given, so there is nothing to
        // check about the field above.
        if (!focused) {
            // The wheel gave it no focus: the typing goes on where it was.
            QVERIFY(before->hasFocus());
            QVERIFY(!control.focusable->hasFocus());
        }
    }

    // Every kind of control the application builds, as it comes (a drop-down
    // with its items, a calendar on its month, tabs): the wheel over it, not
    // focused, scrolls the form and leaves the control as it was.
    void everyControlTheApplicationBuildsPassesTheWheelOn_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = qtClassesTheApplicationBuilds();
        // Guards against a search that found nothing. With no names there would be no rows, no
        // unknown class and nothing to fail, so one class known to be built is asked for, and the
        // message lists what was found.
        QVERIFY2(names.contains(QStringLiteral("QComboBox")), qPrintable(names.join(QLatin1Char(' '))));
        // Collected over the whole loop, so that a single failure names every class still to be
        // entered in the table.
        QStringList unknown;
        for (const QString &name : names) {
            const auto known = qtClasses().find(name);
            if (known == qtClasses().end()) {
                unknown << name;
                continue;
            }
            // A class with a maker becomes a row. One without must be no QObject, no widget, a
            // dialog, a menu or QAbstractButton: QMessageBox passes as a QDialog, whereas QSlider
            // entered with notAControl would fail here.
            if (known->second.make)
                QTest::newRow(qPrintable(name)) << name;
            else
                QVERIFY2(!known->second.meta || !known->second.meta->inherits(&QWidget::staticMetaObject)
                             || known->second.meta->inherits(&QDialog::staticMetaObject)
                             || known->second.meta->inherits(&QMenu::staticMetaObject)
                             || name == QLatin1String("QAbstractButton"),
                         qPrintable(name + QStringLiteral(" is a control the table does not build")));
        }
        // A class newly used by the application stops the test here until the table says how it is
        // built or that it is not a control.
        QVERIFY2(unknown.isEmpty(),
                 qPrintable(QStringLiteral("built by the application, unknown to the table: ") + unknown.join(QLatin1Char(' '))));
    }
    // Sets up the same kind of form as showForm(), but with the bare Qt class from the table. The
    // control is never focused, so whatever its kind the wheel has to end up at the scroll area.
    void everyControlTheApplicationBuildsPassesTheWheelOn()
    {
        QFETCH(QString, name);
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        auto *outer = new QVBoxLayout(window.get());
        scroll = new QScrollArea(window.get());
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        before = new QLineEdit(form);
        column->addWidget(before);
        QWidget *made = qtClasses().at(name).make(form);
        // Catches an entry whose maker builds another class than its key says; the row would
        // otherwise pass for a control that was never tried.
        QVERIFY(made->metaObject()->className() == name);
        // What it holds, as the application fills it.
        if (auto *combo = qobject_cast<QComboBox *>(made)) {
            // An empty combo box has nothing to change and would pass whatever the wheel did.
            // Three items with the middle one current leave room in both directions.
            combo->addItems({QStringLiteral("Pédiatre"), QStringLiteral("Gynécologue"), QStringLiteral("Généraliste")});
            combo->setCurrentIndex(1);
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(made)) {
            // Three pages with the middle one open, so that a change to either neighbour would be
            // seen in currentIndex.
            for (const QString &label : {QStringLiteral("Ordonnances"), QStringLiteral("Analyses"), QStringLiteral("Imageries")})
                tabs->addTab(new QWidget, label);
            tabs->setCurrentIndex(1);
        }
        // Reaches the number, date and time editors through their common base. A QSpinBox goes
        // from 0 to 5, away from its minimum, where a step down would change nothing.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(made))
            spin->stepBy(5);
        // Covers QSlider and QDial alike, and moves them off the minimum where they start.
        if (auto *slider = qobject_cast<QAbstractSlider *>(made)) {
            slider->setRange(0, 100);
            slider->setValue(50);
        }
        // Gives a class without content of its own, such as a bare QWidget or QFrame, an area for
        // the pointer to rest on.
        made->setMinimumSize(200, 120);
        column->addWidget(made);
        column->addSpacing(1500);
        scroll->setWidget(form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        // What the wheel could change: its value, its month, its tab.
        const auto state = [made] {
            QStringList parts;
            for (int i = 0; i < made->metaObject()->propertyCount(); ++i) {
                const QMetaProperty property = made->metaObject()->property(i);
                if (QLatin1String(property.name()) == QLatin1String("currentIndex")
                    || QLatin1String(property.name()) == QLatin1String("value")
                    || QLatin1String(property.name()) == QLatin1String("dateTime")
                    || QLatin1String(property.name()) == QLatin1String("time"))
                    parts << QLatin1String(property.name()) + QLatin1Char('=') + property.read(made).toString();
            }
            // The month on show is not among the properties above, and paging through months can
            // leave the selected date alone, so it is added by hand.
            if (auto *calendar = qobject_cast<QCalendarWidget *>(made))
                parts << QStringLiteral("month=%1-%2").arg(calendar->yearShown()).arg(calendar->monthShown());
            return parts.join(QLatin1Char(' '));
        };
        const QString shown = state();
        QScrollBar *bar = scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // The pointer on its middle, where its content is.
        QWidget *under = made;
        // Wheel turns change the tab over the bar, while the middle of the tab widget is the page,
        // so the pointer goes on the bar.
        if (auto *tabs = qobject_cast<QTabWidget *>(made))
            under = tabs->tabBar();
        testing::turnWheel(under, under->rect().center(), -2);
        // State first, then the scroll bar: a control that merely swallowed the wheel would pass
        // this check and be caught by the next one.
        QCOMPARE(state(), shown);
        QVERIFY2(bar->value() > 0, qPrintable(name + QStringLiteral(" kept the wheel")));
        // The field above keeps the focus, so the wheel has not given it to the control either.
        QVERIFY(before->hasFocus());
    }

    // The scroll bar of the form is what the wheel is for.
    void aScrollBarStillTakesTheWheel()
    {
        // Needed by showForm(), though a spin box reports nothing through it.
        int handedOver = 0;
        showForm(QStringLiteral("spin box"), &handedOver);
        QScrollBar *bar = scroll->verticalScrollBar();
        // The wheel goes to the bar itself and not to a control: the guard must leave it working
        // there, and one step down from the top is enough to see it.
        testing::turnWheel(bar, bar->rect().center(), -1);
        QVERIFY(bar->value() > 0);
    }
};

QTEST_MAIN(TestControlsWheel)
#include "tst_controls_wheel.moc"
