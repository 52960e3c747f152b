// The calendar page clicked for real against the stand-in.
#include "agenda/calendar/CalendarView.h"
#include "agenda/calendar/MiniMonthCalendar.h"
#include "agenda/calendar/MonthView.h"
#include "agenda/calendar/TimeGridView.h"
#include "administration/appointmenttypes/AppointmentTypeChoices.h"
#include "agenda/form/AppointmentForm.h"
#include "agenda/form/AppointmentFormDialog.h"
#include "agenda/page/AppointmentCalendarDataSource.h"
#include "agenda/page/AppointmentTile.h"
#include "agenda/page/AgendasCard.h"
#include "agenda/page/CalendarPage.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/ui/ScheduleView.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/text/PlainText.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/FlowRow.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "tests/agenda/AgendaTestSupport.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/PaintedText.h"
#include "standin/Failures.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QVBoxLayout>
#include <QStyleOptionButton>
#include <QCheckBox>
#include <QToolButton>

using namespace standin;
using namespace agendatest;

class TestCalendarPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Null until open() builds it; the tests that paint a tile or show a single widget run without
    // it.
    std::unique_ptr<testing::AppWindow> app;

    // The reference is good only until cleanup() resets the fixture, so it is asked for afresh
    // rather than kept.
    StandinServer &server() { return fixture->server(); }
    // The back-end's own records. A change made here reaches the page only with its next load,
    // which is why tests fill the store before opening the page.
    AppointmentStore &store() { return server().practice().part<AppointmentStore>(); }

    // The page loads its dates through this one path, so the size of the list is the number of
    // loads and last() is the latest. The list is a snapshot: call it again after each action
    // instead of keeping the result.
    QList<RecordedRequest> intervalRequests()
    {
        return server().requestsTo(QStringLiteral("/api/v1/appointments/medical-office/interval"));
    }

    // Waits only until the page widget exists, not for its appointments. Tests that hold back,
    // refuse or count the first load need this form, because openLoaded() would wait for a load
    // that is not going to land. Gives null on timeout.
    CalendarPage *open(QSize size = {1280, 800})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/appointment"));
        CalendarPage *page = nullptr;
        // The lambda assigns `page` at each poll, so the pointer that ends the wait is the one
        // returned. qWaitFor keeps the event loop running meanwhile, which lets the route change
        // build the page.
        if (!QTest::qWaitFor([&] { return (page = app->window.findChild<CalendarPage *>()) != nullptr; }, testing::defaultWaitMs()))
            return nullptr;
        return page;
    }

    // Opens the page and waits for its first load to land.
    CalendarPage *openLoaded(QSize size = {1280, 800})
    {
        // A null page falls through to the last return, so a single QVERIFY(page) in the test
        // covers both a page that did not appear and a load that did not land.
        CalendarPage *page = open(size);
        // Landed, with or without appointments: an empty agenda is loaded too.
        if (page && !QTest::qWaitFor([page] { return page->loadState()->isLoaded(); }, testing::defaultWaitMs()))
            return nullptr;
        return page;
    }

    // Leaves only these appointments in dr.elamrani's agenda.
    void emptyAgenda() { store().appointments.clear(); }

    // The colours a type takes without anyone choosing one: those the forms
    // offer and those of the types every agenda has, and one stored with its
    // opacity, a dark blue that shows light over the day.
    static QStringList builtInColours()
    {
        // Gathered from the program's own lists, so a colour added to the form's choices or to the
        // default types gets its own test row without a change here.
        QStringList colours;
        for (const appointmenttypes::ColorChoice &choice : appointmenttypes::colorChoices())
            colours << choice.value;
        for (const AppointmentType &type : defaultAppointmentTypes())
            colours << type.color;
        // Qt reads eight digits as #AARRGGBB: the opacity is 0x55, that is 85 of 255 or one third,
        // over the blue 0D47A1. What a text stands on is then a blend with the day behind it, not
        // the stored colour itself.
        colours << QStringLiteral("#550D47A1");
        return colours;
    }

    // The texts painted in `area` of `widget` that `wanted` picks, each with
    // how it stands out from what it is written on; "" for the fine ones.
    static QStringList unreadTexts(QWidget *widget, QRect area, const std::function<bool(const QString &)> &wanted,
                                   double least, int *found)
    {
        // An empty area stands for the whole widget, which is what a caller passing {} gets.
        if (area.isEmpty())
            area = widget->rect();
        // The picture and the list of texts come from separate paintings of the widget. Both have
        // to show the same state, so nothing that could change the widget may run between this
        // line and the reading below.
        const QImage shown = widget->grab(area).toImage();
        QStringList faults;
        *found = 0;
        for (const paintedtext::Text &text : paintedtext::read(widget, area)) {
            // Text positions are in widget coordinates while the picture starts at the area's
            // corner. With an area starting at (100, 180), a text at (110, 190) is looked up at
            // (10, 10). The intersection keeps only the part that lies in the picture.
            const QRect at = text.rect.toAlignedRect().intersected(area).translated(-area.topLeft());
            // Blank texts, texts outside the area and texts the caller did not ask for are passed
            // over and not counted.
            if (text.text.trimmed().isEmpty() || at.isEmpty() || !wanted(text.text))
                continue;
            // Counted before the contrast is judged, and a caller should check it: an empty list
            // of faults also results when no text was found at all.
            ++*found;
            const QColor ground = paintedtext::groundOf(shown, at);
            // Measured against the background found in the picture rather than the type's colour,
            // so translucent fills and boxes drawn over a tile are judged as they appear.
            const double contrast = testing::strongestContrast(shown, ground, at);
            // Two decimals make a near miss visible in the failure message: 4.46 against a limit
            // of 4.5 would read as 4.5 with one.
            if (contrast < least)
                faults << QStringLiteral("\"%1\" stands out %2:1 on %3").arg(text.text).arg(contrast, 0, 'f', 2).arg(ground.name());
        }
        return faults;
    }

private Q_SLOTS:
    // Runs before each data row as well, so no row sees what an earlier one stored or changed. The
    // fixture has to come first because server() reads it. Tests that need the secretary sign in
    // again before they open the page.
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        // The router is shared by the whole process and outlives the window, so a location left by
        // an earlier test would otherwise still be set.
        appRouter().reset();
        // The dates written out in the tests rest on this: `today` is Wednesday 11 March 2026, so
        // today.addDays(1) is expected on the wire as 2026-03-12.
        fixToday(server());
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup()
    {
        // Qt Test calls this after a failed test too. The window goes first, while the server its
        // widgets talk to still exists; the fixture follows, and the test clock is taken out last.
        app.reset();
        appRouter().reset();
        fixture.reset();
        installClock(nullptr);
    }

    void tileTextReadsOnItsColour_data()
    {
        // Qt Test stores a plain string literal fed to a row as a QString, which is why this
        // column is declared with that type although the rows are written without QStringLiteral.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("darkText");
        QTest::newRow("Examen, yellow") << "#fff176" << true;
        // A close case: by relative luminance, white stands out about 4.8:1 on this blue and black
        // about 4.4:1, so a small shift in the rule that picks the ink would turn this row.
        QTest::newRow("Consultation, blue") << "#0077C2" << false;
        // White reads only 4.1:1 on it, black 5.1:1.
        QTest::newRow("Visite, green") << "#388e3c" << true;
        // Clearer than the blue: white gives about 6.2:1 here and black about 3.4:1.
        QTest::newRow("Vaccination, grey") << "#616161" << false;
        QTest::newRow("white") << "#ffffff" << true;
        QTest::newRow("Vert, the bright green a type may take") << "#00FF00" << true;
        QTest::newRow("Jaune") << "#FFFF00" << true;
    }
    void tileTextReadsOnItsColour()
    {
        QFETCH(QString, colour);
        QFETCH(bool, darkText);
        // Only the colour, the name and the times matter for painting; the blank record supplies
        // the rest.
        Appointment appointment = Appointment::blank();
        appointment.appointmentType.color = colour;
        appointment.patientFullName = QStringLiteral("MARTIN Louise");
        appointment.startDate = QDateTime(QDate(2026, 3, 9), QTime(9, 30));
        appointment.endDate = appointment.startDate.addSecs(1800);
        // The tile as the week paints it; its text is the pixels that are not the fill.
        QImage image(160, 48, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without this, leftovers could be counted below as
        // text.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read; an image should not be
            // examined while a painter is still active on it.
            QPainter painter(&image);
            appointmenttile::paint(painter, QRectF(0, 0, 160, 48), appointment, false);
        }
        const QColor fill(colour);
        int darker = 0;
        int lighter = 0;
        // The outer 4 pixels are left out so that the tile's edge and corners are not taken for
        // text. What remains is 152 by 40, or 6080 pixels.
        for (int y = 4; y < 44; ++y)
            for (int x = 4; x < 156; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // lightness() is the HSL value from 0 to 255, the mean of the strongest and
                // weakest channel. The blue #0077C2 has 97, so white text at 255 differs by +158
                // and counts as lighter, while black would give -97 and count as darker. The band
                // of 60 on either side absorbs the soft edges of the letters.
                const int difference = pixel.lightness() - fill.lightness();
                if (difference < -60)
                    ++darker;
                else if (difference > 60)
                    ++lighter;
            }
        // More than 20 pixels on the expected side shows that text was painted at all, and none on
        // the other side shows that a single ink was used for the time and the name.
        if (darkText) {
            QVERIFY2(darker > 20 && lighter == 0, qPrintable(QStringLiteral("%1 darker, %2 lighter").arg(darker).arg(lighter)));
        } else {
            QVERIFY2(lighter > 20 && darker == 0, qPrintable(QStringLiteral("%1 darker, %2 lighter").arg(darker).arg(lighter)));
        }
    }

    void theAgendasCheckMarksReadOnTheirColour_data()
    {
        // The colour doubles as the row's name, so a failure says at once which fill was
        // unreadable.
        QTest::addColumn<QString>("colour");
        for (const char *colour : {"#FF0000", "#00FF00", "#FFFF00", "#FF00FF", "#0000FF", "#0077C2", "#808080",
                                   "#fff176", "#ffffff", "#212121"})
            QTest::newRow(colour) << QString::fromLatin1(colour);
    }
    void theAgendasCheckMarksReadOnTheirColour()
    {
        // The checklist is tested alone in a small window, without a page or a request. The window
        // is on the stack and parents the list, so it deletes the list when the test ends.
        QFETCH(QString, colour);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new AppointmentTypeChecklist(&window);
        layout->addWidget(list);
        AppointmentType type;
        type.id = 7;
        type.name = QStringLiteral("Contrôle");
        type.color = colour;
        // A type just handed to the list starts out ticked, as the check on the box further down
        // demands. Without the tick there would be no mark to measure.
        list->setTypes({type});
        window.resize(240, 80);
        window.show();
        // The box is grabbed and its style measured only once the window is on screen, when layout
        // has given it its final size.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *box = list->findChild<QCheckBox *>(QStringLiteral("typeCheck"));
        QVERIFY(box && box->isChecked());
        QStyleOptionButton option;
        option.initFrom(box);
        // initFrom() copies the general widget state but not whether a button is ticked, so that
        // is added by hand before the style is asked for the indicator.
        option.state |= QStyle::State_On;
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        // Inside the border: the mark on the type's fill.
        const QImage shown = box->grab().toImage();
        // Three pixels are taken off each side, so an indicator of 18 would be judged on its inner
        // 12. Otherwise a dark border on a light fill could pass for the mark. The limit is 3:1
        // here, lower than the 4.5:1 asked of written text.
        const double contrast = testing::strongestContrast(shown, QColor(colour), indicator.adjusted(3, 3, -3, -3));
        QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("the mark stands out %1:1").arg(contrast)));
    }

    void tileNamesAreCutWithAnEllipsis_data()
    {
        // Each name is too long for its tile in a different way: a first word wider than the line,
        // a very narrow column, and more words than the line limit can take.
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        QTest::newRow("first word wider than the tile") << "BENABDELJALIL Mohammed-Amine" << 60.0;
        QTest::newRow("narrow week column") << "EL MANSOURI-BOUTALEB Fatima-Zahra" << 45.0;
        QTest::newRow("more than four lines") << "AIT BEN HADDOU Lalla Fatima Zahra Khadija Meryem" << 70.0;
    }
    void tileNamesAreCutWithAnEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(double, width);
        // The test measures with its own copy of the font. The comparison below means something
        // only as long as nameLines() measures with the same size and weight, so a change of the
        // tile's font has to be repeated here.
        QFont font;
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        const QFontMetricsF metrics(font);
        // Room kept free at the start of the first line only. The last argument of nameLines()
        // below caps the number of lines at four.
        const double indent = 30;
        const QStringList lines = appointmenttile::nameLines(name, width, indent, 4);
        QVERIFY(!lines.isEmpty());
        bool cut = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // For the 45 px tile the first line has 15 px and the others 45; for the 60 px tile it
            // is 30 and 60. The check allows half a pixel for fractional text widths.
            const double room = width - (i == 0 ? indent : 0);
            // Nothing runs past the tile's edge: what does not fit ends with "…".
            QVERIFY2(metrics.horizontalAdvance(lines[i]) <= room + 0.5, qPrintable(lines[i]));
            cut = cut || lines[i].endsWith(QChar(0x2026));
        }
        // Without this, a version that silently dropped the words that do not fit would pass the
        // width check.
        QVERIFY(cut);
        // The whole name is accounted for: every shown piece is a piece of it.
        for (const QString &line : lines)
            QVERIFY(line.isEmpty() || name.contains(QString(line).remove(QChar(0x2026))));
    }

    void storedViewChoosesTheView_data()
    {
        // `stored` is the number kept under "calendarView"; -1 means that nothing is written
        // before the page opens. `storedAfter` is what has to be there once the page has loaded.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("storedAfter");
        // With nothing stored the page takes the week and writes that choice down, so the setting
        // goes from absent to 1.
        QTest::newRow("first start") << -1 << int(CalendarViewKind::week) << 1;
        QTest::newRow("day") << 0 << int(CalendarViewKind::day) << 0;
        QTest::newRow("month") << 3 << int(CalendarViewKind::month) << 3;
        QTest::newRow("schedule") << 8 << int(CalendarViewKind::schedule) << 8;
        // A number the page has no view for, here 5 and below 12, also leads to the week, but the
        // stored number stays as it was. Only a missing value is filled in.
        QTest::newRow("a timeline view") << 5 << int(CalendarViewKind::week) << 5;
        QTest::newRow("unknown") << 12 << int(CalendarViewKind::week) << 12;
    }
    void storedViewChoosesTheView()
    {
        QFETCH(int, stored);
        QFETCH(int, view);
        QFETCH(int, storedAfter);
        // Has to be in storage before the page opens, since the page picks its view from it while
        // starting.
        if (stored >= 0)
            await(fixture->storage().setInt(QStringLiteral("calendarView"), stored));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        QCOMPARE(int(page->controller()->view()), view);
        QCOMPARE(fixture->storage().getInt(QStringLiteral("calendarView")), storedAfter);
        QVERIFY(page->calendar()->viewButton(CalendarViewKind(view))->isChecked());
        // The first load asks for the dates on screen, a day more on each side.
        const QList<QDate> dates = page->calendar()->visibleDates();
        // The first request, not the last, so that a later load could not stand in for it.
        const Json body = intervalRequests().first().json();
        // For the day view on 11 March the bounds are 2026-03-10T00:00:00.000 and
        // 2026-03-12T00:00:00.000: midnight at the start of the day before and of the day after.
        QCOMPARE(QString::fromStdString(body["dateMin"].get<std::string>()),
                 QDateTime(dates.first().addDays(-1), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        QCOMPARE(QString::fromStdString(body["dateMax"].get<std::string>()),
                 QDateTime(dates.last().addDays(1), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        // The signed-in doctor's own id, sent without anyone having chosen an agenda.
        QCOMPARE(body["practitionerId"].get<int>(), 2);
    }

    void switchingViewsStoresTheNewOne()
    {
        // Nothing is stored beforehand, so the page starts on the week and both clicks are real
        // changes.
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        page->calendar()->viewButton(CalendarViewKind::month)->click();
        // The setting is written after the click, not within it, hence the polling; the shown view
        // can then be compared directly.
        QTRY_COMPARE(fixture->storage().getInt(QStringLiteral("calendarView")), 3);
        QCOMPARE(page->calendar()->shownView(), page->calendar()->monthView());
        page->calendar()->viewButton(CalendarViewKind::schedule)->click();
        QTRY_COMPARE(fixture->storage().getInt(QStringLiteral("calendarView")), 8);
        // It is not enough that the schedule is in front: its entries must arrive too, through the
        // load that the change of view brings.
        QTRY_VERIFY(!page->calendar()->scheduleView()->entries().isEmpty());
    }

    void thePlanningOpensOnToday()
    {
        emptyAgenda();
        // A busy start of the month: today is far below its first day.
        for (int day = 1; day <= 10; ++day)
            addAppointment(server(), 2, QDateTime(QDate(2026, 3, day), QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        // The eleventh entry and the only one on `today`. The ten before it push it down far
        // enough that the schedule has to scroll to show it.
        addAppointment(server(), 2, QDateTime(today, QTime(11, 0)), 30, 3, QStringLiteral("Amrani Salma"));
        await(fixture->storage().setInt(QStringLiteral("calendarView"), int(CalendarViewKind::schedule)));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        ScheduleView *schedule = page->calendar()->scheduleView();
        // The rectangle of an entry and the scroll position say something only once the whole
        // month is in the list: ten days from the loop plus today.
        QTRY_COMPARE(schedule->entries().size(), 11);
        // Stays at -1 if no entry falls on today, which the check after the loop turns into a
        // failure instead of a bad index.
        int todays = -1;
        for (int i = 0; i < schedule->entries().size(); ++i)
            if (schedule->entries()[i].start.date() == today)
                todays = i;
        QVERIFY(todays >= 0);
        auto *scroll = schedule->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const QRect entry = schedule->entryRect(todays);
        // Reads the scroll position anew at each poll, because the jump to today may come after
        // the entries. Asking for a position above 0 rules out a list that shows today merely
        // because it did not need to scroll. The entry must lie in the viewport with both its top
        // and its bottom.
        const auto inView = [&] {
            const int top = schedule->scrollPosition();
            return top > 0 && entry.top() >= top && entry.bottom() <= top + scroll->viewport()->height();
        };
        QTRY_VERIFY2(inView(), qPrintable(QStringLiteral("shows %1 px on from %2, today's entry is at %3")
                                              .arg(scroll->viewport()->height()).arg(schedule->scrollPosition())
                                              .arg(entry.top())));
    }

    void aSecretaryIsToldToChooseAPractitioner()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        // Opened without waiting for appointments; the next check waits for her single first
        // request instead.
        CalendarPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(intervalRequests().size(), 1);
        auto *prompt = page->findChild<QLabel *>(QStringLiteral("choosePractitionerPrompt"));
        QVERIFY(prompt);
        QCOMPARE(prompt->text(), QStringLiteral("Choisissez un praticien pour afficher son agenda."));
        QTRY_VERIFY(prompt->isVisible());
        // isVisible() also holds for a label that is clipped or squeezed away. The visible region
        // has to be at least one line of text high for the sentence to be readable.
        QVERIFY(prompt->visibleRegion().boundingRect().height() >= prompt->fontMetrics().height());
        // await() returns when the switch is complete, so the prompt can be checked at once
        // without polling.
        await(page->switchPractitioner(UserSummary{4, QStringLiteral("dr.moreau"), {}, QStringLiteral("Remplaçant")}));
        QVERIFY(!prompt->isVisible());
        // Cleared again: her own empty agenda, and the word of what to do.
        await(page->switchPractitioner(std::nullopt));
        // An empty optional means that no practitioner is chosen, so the prompt comes back and is
        // not a greeting shown once.
        QVERIFY(prompt->isVisible());
    }

    void aPractitionerIsNotToldToChooseOne()
    {
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        // For a doctor the label is not even created, so there is nothing that a later change
        // could show by accident.
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("choosePractitionerPrompt")));
        // Searches by text as well, in case the sentence is put in a label with another name. A
        // hidden label may hold it.
        for (QLabel *label : page->findChildren<QLabel *>())
            QVERIFY(!label->isVisible() || !label->text().contains(QStringLiteral("Choisissez un praticien")));
    }

    void sideColumnByRoleAndWidth_data()
    {
        // `column` depends on the width and `selector` on the role. The rows combine both roles
        // with both widths so that neither can be mistaken for the other.
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("column");
        QTest::addColumn<bool>("selector");
        QTest::newRow("doctor, wide") << "dr.elamrani" << 1280 << true << false;
        QTest::newRow("secretary, wide") << "secretariat" << 1280 << true << true;
        QTest::newRow("secretary, narrow") << "secretariat" << 850 << false << true;
        QTest::newRow("doctor, narrow") << "dr.elamrani" << 850 << false << false;
    }
    void sideColumnByRoleAndWidth()
    {
        QFETCH(QString, account);
        QFETCH(int, width);
        QFETCH(bool, column);
        QFETCH(bool, selector);
        fixture->signInAs(account);
        CalendarPage *page = open({width, 800});
        QVERIFY(page);
        // Polled, since the column is shown or hidden once the window has its real size.
        QTRY_COMPARE(page->sideColumn()->isVisible(), column);
        // A page has either the practitioner picker or the button that finds a slot, by role
        // alone: the widget exists even in a narrow window where the column holding it is hidden.
        QCOMPARE(page->practitionerSelector() != nullptr, selector);
        QCOMPARE(page->findSlotButton() != nullptr, !selector);
        if (column) {
            QVERIFY(page->miniMonth()->isVisible());
            // The casts give both arms of the conditional one type; pointers to two different
            // widget classes would not compile together.
            QWidget *shown = selector ? static_cast<QWidget *>(page->practitionerSelector())
                                      : static_cast<QWidget *>(page->findSlotButton());
            QVERIFY(shown->isVisible());
        }
    }

    void aNarrowCalendarOpensItsSideColumnOnRequest_data()
    {
        // Both roles are run because the column holds a different chooser for each.
        QTest::addColumn<QString>("account");
        QTest::newRow("secretary") << "secretariat";
        QTest::newRow("doctor") << "dr.elamrani";
    }
    void aNarrowCalendarOpensItsSideColumnOnRequest()
    {
        QFETCH(QString, account);
        fixture->signInAs(account);
        // At 900 px the column is hidden by default, so what happens next is due to the button
        // alone.
        CalendarPage *page = openLoaded({900, 800});
        QVERIFY(page);
        QTRY_VERIFY(!page->sideColumn()->isVisible());
        auto *toggle = page->findChild<QToolButton *>(QStringLiteral("sideColumnToggle"));
        QVERIFY2(toggle && toggle->isVisible(), "no way to open the side column");
        // The page offers this button by tooltip, so the tooltip has to say something.
        QVERIFY(!toggle->toolTip().isEmpty());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY(page->sideColumn()->isVisible());
        // Whichever chooser the role has must be shown together with the agendas' card and the
        // small month: the button brings back the whole column, not a part of it.
        QWidget *chooser = page->practitionerSelector() ? static_cast<QWidget *>(page->practitionerSelector())
                                                        : static_cast<QWidget *>(page->findSlotButton());
        QVERIFY(chooser->isVisible());
        QVERIFY(page->agendasCard()->isVisible());
        QVERIFY(page->miniMonth()->isVisible());
        // The calendar keeps room for its days beside it.
        QVERIFY2(page->calendar()->width() >= 400, qPrintable(QString::number(page->calendar()->width())));
        // The same button closes the column again, so the widening that follows starts from a
        // column the user has just hidden.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY(!page->sideColumn()->isVisible());
        // Wide again: the column is there by itself and needs no button.
        app->window.resize(1400, 800);
        // Width wins over the last click: at 1400 px the column is back although it was closed by
        // hand a moment ago.
        QTRY_VERIFY(page->sideColumn()->isVisible());
        QVERIFY(!toggle->isVisible());
    }

    void theSideColumnHoldsWhatItShows_data()
    {
        // 1024 is the tighter case for the secretary, whose column also has to hold the
        // practitioners' rows.
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("width");
        QTest::newRow("secretary, 1280") << "secretariat" << 1280;
        QTest::newRow("secretary, 1024") << "secretariat" << 1024;
        QTest::newRow("doctor, 1280") << "dr.elamrani" << 1280;
    }
    void theSideColumnHoldsWhatItShows()
    {
        QFETCH(QString, account);
        QFETCH(int, width);
        fixture->signInAs(account);
        CalendarPage *page = open({width, 800});
        QVERIFY(page);
        // The column is a scroll area, so content that is too wide would not be squeezed but
        // scroll out of sight. Comparing the content with the viewport is what reveals it.
        auto *side = qobject_cast<QScrollArea *>(page->sideColumn());
        QVERIFY(side);
        QTRY_VERIFY(side->isVisible());
        // Only the secretary's page has a picker; for the doctor this block is skipped and the
        // small month and the card are checked alone.
        if (PractitionerPicker *picker = page->practitionerSelector()) {
            // The practitioners' list opened, as the secretary does to choose one.
            QWidget *header = picker->findChild<QWidget *>(QStringLiteral("pickerHeader"));
            QTRY_VERIFY(header && header->isVisible());
            QTest::mouseClick(header, Qt::LeftButton);
            QTRY_VERIFY(picker->isExpanded());
            // The rows are waited for because their second lines are the longest texts in the
            // column and therefore the ones that could widen it.
            QTRY_VERIFY(!picker->findChildren<QLabel *>(QStringLiteral("rowSubtitle")).isEmpty());
        }
        // Nothing runs past the column's right edge: the small month to its
        // Sunday, the agendas' card, the practitioners' rows.
        QTRY_VERIFY2(side->widget()->width() <= side->viewport()->width(),
                     qPrintable(QStringLiteral("%1 px of content in %2").arg(side->widget()->width()).arg(side->viewport()->width())));
        // Translates a widget into the viewport's coordinates, so its place in nested layouts does
        // not matter. Only the right edge is judged.
        const auto inside = [side](QWidget *w) {
            const QRect at(w->mapTo(side->viewport(), QPoint(0, 0)), w->size());
            return at.right() <= side->viewport()->width();
        };
        QVERIFY(inside(page->miniMonth()));
        // Rows scrolled or folded away are skipped; the message names the address that sticks out.
        for (QLabel *email : side->findChildren<QLabel *>(QStringLiteral("rowSubtitle")))
            if (email->isVisible())
                QVERIFY2(inside(email), qPrintable(email->text()));
    }

    // A practitioner with a long address, in the narrowest window that shows
    // the side column: the column keeps its width, the address ends with
    // "…" and its tooltip gives it whole; the small month shows its Sunday.
    void aLongEMailReadsWholeInItsTooltip()
    {
        const QString longest = QStringLiteral("dr.mohamed.benjelloun-elidrissi@cabinet-medical-atlas-casablanca.ma");
        // Changed on the back-end before the sign-in and the opening of the page, so the list of
        // practitioners arrives with the long address in it.
        for (User &user : server().practice().users)
            if (user.userName == QLatin1String("dr.moreau"))
                user.email = longest;
        fixture->signInAs(QStringLiteral("secretariat"));
        CalendarPage *page = open({1024, 768});
        QVERIFY(page);
        auto *side = qobject_cast<QScrollArea *>(page->sideColumn());
        QTRY_VERIFY(side && side->isVisible());
        PractitionerPicker *picker = page->practitionerSelector();
        // The header is clicked only once the list has loaded, so that the rows of the opened
        // picker are the real ones.
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        QWidget *header = picker->findChild<QWidget *>(QStringLiteral("pickerHeader"));
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY(picker->isExpanded());
        QLabel *shown = nullptr;
        // QTRY_VERIFY evaluates its expression again at each poll, so this lambda, called on the
        // spot, searches the labels afresh and finds rows that are created late. `shown` is set as
        // a side effect and is used after the wait.
        QTRY_VERIFY([&] {
            // The row is recognised by its tooltip, since its text is cut and cannot be compared
            // with the whole address.
            for (QLabel *email : side->findChildren<QLabel *>(QStringLiteral("rowSubtitle")))
                if (email->isVisible() && email->toolTip() == plainToolTip(longest))
                    shown = email;
            return shown != nullptr;
        }());
        // Cut, with the ellipsis, and inside the column.
        QVERIFY(shown->text().endsWith(QChar(0x2026)));
        // chopped(1) takes off the ellipsis; what is left must be the true beginning of the
        // address, not its middle or its end.
        QVERIFY(longest.startsWith(shown->text().chopped(1)));
        // Guards against a label that appends the ellipsis and is still cut by its own edge.
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->contentsRect().width());
        // The label may fit its text and still lie outside the column, so its place is checked
        // apart from its width.
        const QRect at(shown->mapTo(side->viewport(), QPoint(0, 0)), shown->size());
        QVERIFY(at.right() <= side->viewport()->width());
        // The calendar keeps its five sixths: the column asks no more for the address.
        QVERIFY2(side->width() < 320, qPrintable(QString::number(side->width())));
        // Chosen, it reads the same way in the picker's header.
        for (QLabel *email : side->findChildren<QLabel *>(QStringLiteral("rowSubtitle")))
            if (email == shown)
                QTest::mouseClick(email->parentWidget(), Qt::LeftButton);
        // The header shows the chosen practitioner with the same tooltip, so an address cut there
        // can be read whole as well.
        auto *subtitle = picker->findChild<QLabel *>(QStringLiteral("headerSubtitle"));
        QTRY_COMPARE(subtitle->toolTip(), plainToolTip(longest));
        // Every day's name of the small month shows whole, Sunday's last.
        QTableView *days = page->miniMonth()->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        // The table is found by the name Qt gives it inside QCalendarWidget, not by one of this
        // program. A Qt that named it otherwise would fail here, before the column checks.
        QVERIFY(days);
        // The widths are measured with the font of the header's format, since that is the font the
        // day names are drawn in.
        QFont headerFont = page->miniMonth()->headerTextFormat().font();
        const QFontMetrics metrics(headerFont);
        // Row 0 of the table's model holds the names of the days, one in each of the seven
        // columns. A column must be wider than its name by at least 6 px, so that neighbouring
        // names do not touch.
        for (int column = 0; column < 7; ++column) {
            const QString name = days->model()->index(0, column).data().toString();
            QVERIFY2(days->columnWidth(column) >= metrics.horizontalAdvance(name) + 6,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(name).arg(days->columnWidth(column))));
        }
        // Column 6 is the last of the week. Qt counts Monday as 1 and Sunday as 7, so dayName(7)
        // is Sunday: the week starts on Monday.
        QCOMPARE(days->model()->index(0, 6).data().toString(), QLocale(QLocale::French).dayName(7, QLocale::ShortFormat));
        const QRect month(page->miniMonth()->mapTo(side->viewport(), QPoint(0, 0)), page->miniMonth()->size());
        QVERIFY(month.right() <= side->viewport()->width());
        // Polled because choosing the practitioner may still be changing the layout; the faults
        // are listed one per line if it does not settle.
        QTRY_VERIFY2(layoutcheck::faults(page).isEmpty(), qPrintable(layoutcheck::faults(page).join('\n')));
    }

    // In a narrow window the header keeps every button whole: the view
    // buttons go under the navigation, and the period shortens before
    // anything is squeezed.
    void theNarrowHeaderHoldsItsButtons_data()
    {
        // `lines` is how many rows the header's buttons take. At 1024 px the side column takes
        // part of the width, so the header wraps there just as it does at 560.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("lines");
        QTest::newRow("560") << QSize(560, 800) << 2;
        QTest::newRow("1024, side column") << QSize(1024, 768) << 2;
        QTest::newRow("1280") << QSize(1280, 800) << 1;
    }
    void theNarrowHeaderHoldsItsButtons()
    {
        QFETCH(QSize, window);
        QFETCH(int, lines);
        CalendarPage *page = openLoaded(window);
        QVERIFY(page);
        CalendarView *calendar = page->calendar();
        QTRY_VERIFY(calendar->isVisible());
        // Lets pending layout work finish, because the checks that follow look once and do not
        // poll.
        QApplication::processEvents();
        QVERIFY2(layoutcheck::faults(page).isEmpty(), qPrintable(layoutcheck::faults(page).join('\n')));
        auto *header = calendar->findChild<QWidget *>(QStringLiteral("calendarHeader"));
        QVERIFY(header);
        for (QPushButton *button : header->findChildren<QPushButton *>()) {
            // Buttons that do not belong to the current state are hidden and have no meaningful
            // place.
            if (!button->isVisible())
                continue;
            // A layout short of room would shrink a button below the size its label needs; the
            // size hint is the floor. The next check catches a button that keeps its size but
            // hangs over the header's edge.
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
            const QRect at(button->mapTo(header, QPoint(0, 0)), button->size());
            QVERIFY2(header->rect().contains(at), qPrintable(button->text()));
        }
        // The number of lines is known only to the header's own layout class. Another layout would
        // make the cast give null and fail here instead of crashing below.
        auto *row = dynamic_cast<FlowRow *>(header->layout());
        QVERIFY(row);
        QCOMPARE(row->lineCount(), lines);
        ElidedLabel *period = calendar->periodLabel();
        QVERIFY(!period->fullText().isEmpty());
        // The period is the one part that may shorten. If it does, the tooltip must hold it in
        // full; if not, the text shown must be the full text.
        if (period->isElided())
            QCOMPARE(period->toolTip(), plainToolTip(period->fullText()));
        else
            QCOMPARE(period->text(), period->fullText());
        // The grid below still takes the rest of the height.
        QVERIFY(calendar->timeGrid()->height() > window.height() / 2);
    }

    void aSecretarySwitchesAgendas()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        // open() is enough: the first request is what is waited for, whatever it brings.
        CalendarPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(intervalRequests().size(), 1);
        QCOMPARE(intervalRequests().first().json()["practitionerId"].get<int>(), 3); // her own agenda first
        // The one load awaited above; exactly one more is expected for the switch.
        const int before = 1;
        await(page->switchPractitioner(UserSummary{4, QStringLiteral("dr.moreau"), {}, QStringLiteral("Remplaçant")}));
        QCOMPARE(intervalRequests().size(), before + 1);
        QCOMPARE(intervalRequests().last().json()["practitionerId"].get<int>(), 4);
        QVERIFY(page->dataSource()->count() > 0);
        // The comparison is with an optional, so an appointment without a practitioner would fail
        // as well as one of another agenda.
        for (const Appointment &a : page->dataSource()->appointments())
            QCOMPARE(a.practitionerId, std::optional<qint64>(4));
    }

    void aSlowReplyForTheFormerWeekChangesNothing()
    {
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        // A held reply stays at the server until releaseHeld(). With `times` at 1 only the next
        // matching request is caught and the one after it is answered normally, which is how the
        // later request overtakes the earlier one.
        Failure slow;
        slow.held = true;
        slow.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), slow);
        const int before = int(intervalRequests().size());
        // Attached before the clicks, so no settled load can be missed; its count tells which
        // reply came first.
        QSignalSpy settled(page, &CalendarPage::loadSettled);
        page->calendar()->findChild<QToolButton *>(QStringLiteral("previousButton"))->click();
        // The second click waits until the first request is in. Only then is it certain that the
        // held one belongs to last week.
        QTRY_COMPARE(intervalRequests().size(), before + 1);
        page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton"))->click();
        QTRY_COMPARE(intervalRequests().size(), before + 2);
        // The quick reply (this week) lands first; the held one (last week) arrives after it and is dropped.
        QTRY_COMPARE(settled.count(), 1);
        // Proves the order: this week's load has settled while last week's reply is still held
        // back.
        QCOMPARE(server().heldCount(), 1);
        server().releaseHeld();
        QTRY_COMPARE(settled.count(), 2);
        // The signal's argument tells whether the load was taken: true for this week's reply,
        // false for last week's, which arrives although the calendar has moved on.
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        QCOMPARE(settled.at(1).at(0).toBool(), false);
        const QList<QDate> week = page->calendar()->visibleDates();
        // 9 March 2026 is the Monday of the week holding today, so the way back and forth ended
        // where it began.
        QCOMPARE(week.first(), QDate(2026, 3, 9));
        QVERIFY(page->dataSource()->count() > 0);
        // Requests reach a day beyond the dates on screen on each side, so appointments on those
        // two days are allowed.
        for (const Appointment &a : page->dataSource()->appointments())
            QVERIFY2(a.startDate.date() >= week.first().addDays(-1) && a.startDate.date() <= week.last().addDays(1),
                     qPrintable(a.startDate.toString()));
    }

    // The failure lies over the views (the header stays usable) and hides them.
    static bool coversTheCalendar(CalendarPage *page)
    {
        // The error being visible is not enough: it has to be the calendar's current cover and lie
        // over the whole view, so that no part of an empty week shows beside it.
        RemoteView *cover = page->calendar()->findChild<RemoteView *>();
        return cover && cover->isVisible() && page->calendar()->cover() == cover && page->loadError()->isVisible()
            && cover->geometry().contains(page->calendar()->shownView()->geometry());
    }

    // While the dates on screen are on their way: the calendar says so over
    // its views, holds no tile of what it showed before, and takes no slot.
    void saysItIsLoading(CalendarPage *page)
    {
        // Nothing of the former dates or agenda is left to pass for the new ones.
        QCOMPARE(page->dataSource()->count(), 0);
        // QVERIFY and QCOMPARE return from this helper only, not from the test that called it.
        // Callers therefore have to look at QTest::currentTestFailed() before they go on.
        auto *state = page->calendar()->findChild<RemoteView *>();
        QVERIFY2(state, "no loading state over the calendar");
        QCOMPARE(state->state(), RemoteState::loading);
        // The pending part of the cover must be on show, and below the error must not be: loading
        // and failing share one widget, so a mix of the two is possible.
        QVERIFY(state->pendingView()->isVisible());
        QCOMPARE(state->findChild<QLabel *>(QStringLiteral("remotePendingText"))->text(),
                 QStringLiteral("Chargement des rendez-vous…"));
        QVERIFY(!page->loadError()->isVisible());
        QCOMPARE(page->calendar()->cover(), state);
        QVERIFY(state->geometry().contains(page->calendar()->shownView()->geometry()));
        // The header stays usable above it.
        QVERIFY(page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton"))->isVisible());
        // A click where a free slot would be opens nothing: neither through
        // the cover, as a person clicks, nor on the grid itself.
        TimeGridView *grid = page->calendar()->timeGrid();
        // The month view has no time grid on screen, so the clicks are left out for it.
        if (grid->isVisible()) {
            QWidget *shown = page->calendar()->shownView();
            const QPoint at = shown->mapTo(&app->window, shown->rect().center());
            // childAt() gives the topmost widget at that point, which is the one a real click
            // would reach. It must be the cover or something inside it.
            QWidget *hit = app->window.childAt(at);
            QVERIFY2(hit && (hit == state || state->isAncestorOf(hit)), hit ? qPrintable(hit->objectName()) : "nothing");
            // The point is translated back into the coordinates of the widget that was hit, as
            // mouseClick() expects.
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&app->window, at));
            // This click goes straight to the grid's canvas, past the cover. The grid itself must
            // refuse it, so that covering it is not the only protection.
            click(grid->canvas(), grid->pointAt(QDateTime(today, QTime(15, 0))));
            // The form of a tap opens at once, before any reply.
            QVERIFY(!AppointmentFormDialog::current());
        }
    }

    // How a person moves the calendar to other dates or another agenda.
    void aPeriodOnItsWayIsNeverShownFree_data()
    {
        // Each row is one way to ask for other appointments: other dates, another span of dates,
        // or another agenda.
        QTest::addColumn<QString>("move");
        QTest::newRow("Suivant") << "next";
        QTest::newRow("Précédent") << "previous";
        QTest::newRow("Aujourd'hui") << "today";
        QTest::newRow("view Mois") << "month";
        QTest::newRow("view Jour") << "day";
        QTest::newRow("another practitioner") << "practitioner";
    }
    void aPeriodOnItsWayIsNeverShownFree()
    {
        QFETCH(QString, move);
        // Only the secretary can choose another practitioner, so this row runs with her account
        // and the others with the doctor's.
        const bool secretary = move == QLatin1String("practitioner");
        emptyAgenda();
        // Tiles on every date the moves reach, of the agenda shown first.
        const int shownFirst = secretary ? 3 : 2;
        // The secretary starts on her own agenda, 3, and chooses 4. The doctor has 2 both before
        // and after the move.
        const int chosen = secretary ? 4 : 2;
        // That is 4, 11 and 18 March at 9:00. With a tile on each, an empty data source during the
        // load means that it was cleared, not that there was nothing to show.
        for (int days : {-7, 0, 7})
            addAppointment(server(), shownFirst, QDateTime(today.addDays(days), QTime(9, 0)), 30, 3,
                           QStringLiteral("Tazi Nadia"));
        // Belongs to the agenda that is wanted in the end. Finding it at the close of the
        // secretary's row shows that the new agenda arrived, not merely that the old one left.
        const int awaited = addAppointment(server(), chosen, QDateTime(today, QTime(11, 0)), 30, 4,
                                           QStringLiteral("Alaoui Omar"));
        if (secretary)
            fixture->signInAs(QStringLiteral("secretariat"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        // The button for today would change nothing while today is on screen, so this row first
        // moves a week on and waits for that load.
        if (move == QLatin1String("today")) {
            // Away from today first, quickly.
            page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton"))->click();
            QTRY_VERIFY(page->dataSource()->count() > 0);
            QVERIFY(!page->calendar()->visibleDates().contains(today));
        }
        // No cover yet, so the one found later is due to the move.
        QVERIFY(page->calendar()->cover() == nullptr);
        // Registered only now, so that the reply held back is the move's and not that of the
        // opening.
        Failure held;
        held.held = true;
        held.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), held);
        QSignalSpy settled(page, &CalendarPage::loadSettled);
        if (move == QLatin1String("next") || move == QLatin1String("previous")) {
            // The words "next" and "previous" of the rows are also the beginnings of the buttons'
            // names: "next" gives "nextButton".
            QTest::mouseClick(page->calendar()->findChild<QToolButton *>(move + QStringLiteral("Button")), Qt::LeftButton);
        } else if (move == QLatin1String("today")) {
            QTest::mouseClick(page->calendar()->findChild<QPushButton *>(QStringLiteral("todayButton")), Qt::LeftButton);
        } else if (move == QLatin1String("month") || move == QLatin1String("day")) {
            const CalendarViewKind kind = move == QLatin1String("month") ? CalendarViewKind::month : CalendarViewKind::day;
            QTest::mouseClick(page->calendar()->viewButton(kind), Qt::LeftButton);
        } else {
            PractitionerPicker *picker = page->practitionerSelector();
            // A real choice through the picker rather than a call to the page, because it is the
            // click that must clear the old agenda.
            QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
            QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
            QTRY_VERIFY(picker->isExpanded());
            // The row reads the staff record's name of dr.moreau.
            QString shown;
            // The expected row title is built by the same shownName() from the back-end's user, so
            // the test does not depend on how a name is put together.
            for (const User &user : server().practice().users)
                if (user.userName == QLatin1String("dr.moreau"))
                    shown = UserSummary{0, user.userName, {}, {}, user.firstName, user.lastName}.shownName();
            QVERIFY(!shown.isEmpty());
            QWidget *row = nullptr;
            // The search is repeated at each poll, as rows may be built after the picker opens.
            // The row is the parent of its title label; fullText() is compared because the title
            // may be cut.
            QTRY_VERIFY([&] {
                for (ElidedLabel *name : picker->findChildren<ElidedLabel *>(QStringLiteral("rowTitle")))
                    if (name->isVisible() && name->fullText() == shown)
                        row = name->parentWidget();
                return row != nullptr;
            }());
            QTest::mouseClick(row, Qt::LeftButton);
        }
        // The request has reached the server and its reply is held, so the page is in the middle
        // of loading from here until releaseHeld().
        QTRY_COMPARE(server().heldCount(), 1);
        saysItIsLoading(page);
        // A failure inside the helper ends only the helper; without this the test would go on from
        // a state already known to be wrong.
        if (QTest::currentTestFailed())
            return;
        // No load may be reported as settled while its reply is still held back.
        QCOMPARE(settled.count(), 0);

        server().releaseHeld();
        // Exactly one settled load for one move, and it was taken. A second would mean that the
        // move asked twice.
        QTRY_COMPARE(settled.count(), 1);
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        QVERIFY(page->calendar()->cover() == nullptr);
        QVERIFY(!page->calendar()->findChild<RemoteView *>()->isVisible());
        QVERIFY(page->calendar()->shownView()->isVisible());
        QVERIFY(page->dataSource()->count() > 0);
        const QList<QDate> dates = page->calendar()->visibleDates();
        // The appointments must fit the dates now on screen, give or take the extra day on each
        // side, so nothing of the former period has come back.
        for (const Appointment &a : page->dataSource()->appointments()) {
            QVERIFY2(a.startDate.date() >= dates.first().addDays(-1) && a.startDate.date() <= dates.last().addDays(1),
                     qPrintable(a.startDate.toString()));
            if (secretary)
                QCOMPARE(a.practitionerId, std::optional<qint64>(chosen));
        }
        if (secretary)
            QVERIFY(page->dataSource()->indexOfAppointment(awaited) >= 0);
    }

    // A free week on screen while the next one is on its way: a tap where its
    // slot would be must not book into a week no one has seen.
    void aTapWhileTheWeekLoadsOpensNoAppointment()
    {
        emptyAgenda();
        // The first load is held as well. The spy can only be attached once the page exists, and
        // without the hold the load might settle before that, leaving the counts below to chance.
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"),
                      Failure{.held = true, .times = 1});
        CalendarPage *page = open();
        QVERIFY(page);
        QSignalSpy settled(page, &CalendarPage::loadSettled);
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseHeld();
        QTRY_COMPARE(settled.count(), 1);
        // Catches the load of the next week; it is registered before the click so that the request
        // cannot slip through.
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"),
                      Failure{.held = true, .times = 1});
        QTest::mouseClick(page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton")), Qt::LeftButton);
        QTRY_COMPARE(server().heldCount(), 1);
        TimeGridView *grid = page->calendar()->timeGrid();
        // 18 March at 15:00, in the week that is still loading. The grid already stands on that
        // week, so the point can be worked out before its appointments are known.
        const QDateTime slot(today.addDays(7), QTime(15, 0));
        // Sent to the canvas itself, which is what a click that got past the cover would do.
        click(grid->canvas(), grid->pointAt(slot));
        QVERIFY(!AppointmentFormDialog::current());
        // Once the week is known to be free, the same tap books.
        server().releaseHeld();
        // Counted together with the first load, so the second is the new week's.
        QTRY_COMPARE(settled.count(), 2);
        click(grid->canvas(), grid->pointAt(slot));
        QTRY_VERIFY(AppointmentFormDialog::current());
        // The same point now books the same slot, which shows that the earlier click failed
        // because of the loading and not because it missed.
        QCOMPARE(AppointmentFormDialog::current()->form()->state().appointment.startDate, slot);
    }

    // The first load too: the page never opens on a free-looking week.
    void theFirstLoadIsSaidUntilItLands()
    {
        Failure held;
        held.held = true;
        held.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), held);
        // openLoaded() would wait for a load that is held, time out and give null.
        CalendarPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(server().heldCount(), 1);
        // The helper leaves its clicks out while the grid is hidden, so the grid is waited for
        // first.
        QTRY_VERIFY(page->calendar()->timeGrid()->isVisible());
        saysItIsLoading(page);
        if (QTest::currentTestFailed())
            return;
        server().releaseHeld();
        QTRY_VERIFY(page->dataSource()->count() > 0);
        QVERIFY(page->calendar()->cover() == nullptr);
    }


    void aFailedLoadIsSaidOverTheCalendar_data()
    {
        // A load can fail in the HTTP status or in a body that says "succeeded": false. Both have
        // to look the same over the calendar, apart from the message.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << 500 << QByteArray() << "Erreur simulée du serveur";
        QTest::newRow("refused with a message")
            << 0 << QByteArray(R"({"succeeded":false,"code":400,"messages":["Agenda verrouillé"],"data":null})")
            << "Agenda verrouillé";
        // The back-end refuses without a word, so the page has to supply a sentence of its own.
        QTest::newRow("refused without a message")
            << 0 << QByteArray(R"({"succeeded":false,"code":400,"messages":[],"data":null})")
            << "Le serveur n'a pas envoyé les rendez-vous de ces dates.";
    }
    void aFailedLoadIsSaidOverTheCalendar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Failure failure;
        failure.status = status;
        // An empty text is not valid JSON and cannot be parsed, so the row without a body leaves
        // that field as it is.
        if (!body.isEmpty())
            failure.body = OrderedJson::parse(body.toStdString());
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"), failure);
        // No load lands here, so the test waits for the error to cover the calendar instead.
        CalendarPage *page = open();
        QVERIFY(page);
        QTRY_VERIFY(coversTheCalendar(page));
        QCOMPARE(page->loadError()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"))->text(),
                 QStringLiteral("Les rendez-vous n'ont pas pu être chargés"));
        QVERIFY2(page->loadError()->message().contains(message), qPrintable(page->loadError()->message()));
        QCOMPARE(page->loadError()->retryButton()->text(), QStringLiteral("Réessayer"));
        // A failed load leaves no appointments, so an empty grid would look like a free week if it
        // were not covered.
        QCOMPARE(page->dataSource()->count(), 0);

        // Lifted before the button is pressed, so that the retry is answered normally. The
        // requests are counted first: one press must send exactly one.
        server().clearFailures();
        const int before = int(intervalRequests().size());
        QTest::mouseClick(page->loadError()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->dataSource()->count() > 0);
        QCOMPARE(intervalRequests().size(), before + 1);
        QVERIFY(!page->loadError()->isVisible());
        // After the retry the cover is gone altogether, not merely without its error text.
        QVERIFY(page->calendar()->cover() == nullptr);
        QVERIFY(page->calendar()->shownView()->isVisible());
    }

    void aFailedWeekChangeNeverShowsTheNewWeekFree()
    {
        // Gives the next week something to show. If the failure left that week on screen
        // uncovered, it would look free although it is not.
        const int next = addAppointment(server(), 2, QDateTime(today.addDays(7), QTime(9, 0)), 30, 3,
                                        QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        QVERIFY(!page->loadError()->isVisible());
        // Fails once only, so the retry further down succeeds without the failure being cleared.
        server().fail("POST", QStringLiteral("/api/v1/appointments/medical-office/interval"),
                      Failure{.status = 503, .times = 1});
        QSignalSpy settled(page, &CalendarPage::loadSettled);
        page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton"))->click();
        QTRY_COMPARE(settled.count(), 1);
        // The load settled but was not taken, the same value a late reply gives.
        QCOMPARE(settled.at(0).at(0).toBool(), false);
        // The calendar stays on the week that was asked for, so the retry asks for that week and
        // not for the one before.
        QVERIFY(page->calendar()->visibleDates().contains(today.addDays(7)));
        QVERIFY(coversTheCalendar(page));
        // The header above it stays usable.
        QVERIFY(page->calendar()->findChild<QToolButton *>(QStringLiteral("nextButton"))->isVisible());

        QTest::mouseClick(page->loadError()->retryButton(), Qt::LeftButton);
        // Looks for the appointment by its id, so this week's appointments could not satisfy the
        // check.
        QTRY_VERIFY(page->dataSource()->indexOfAppointment(next) >= 0);
        QVERIFY(!page->loadError()->isVisible());
        // Neither the failure nor the retry has touched the stored view.
        QCOMPARE(fixture->storage().getInt(QStringLiteral("calendarView")), int(CalendarViewKind::week));
    }

    void aJumpInMonthViewLoadsTheWholeMonth()
    {
        await(fixture->storage().setInt(QStringLiteral("calendarView"), 3));
        emptyAgenda();
        // On purpose outside what the jump will load: 1 March belongs to the month shown first but
        // not to the grid for April.
        addAppointment(server(), 2, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        addAppointment(server(), 2, QDateTime(QDate(2026, 3, 30), QTime(9, 0)), 30, 4, QStringLiteral("Alaoui Omar"));
        addAppointment(server(), 2, QDateTime(QDate(2026, 4, 30), QTime(9, 0)), 30, 5, QStringLiteral("Idrissi Sara"));
        addAppointment(server(), 2, QDateTime(QDate(2026, 5, 10), QTime(16, 0)), 30, 6, QStringLiteral("Berrada Ali"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        page->jumpToDate(QDate(2026, 4, 15));
        // 1 April 2026 is a Wednesday, so the grid for April starts on Monday 30 March. Its 42
        // cells end on 10 May.
        QTRY_COMPARE(page->calendar()->monthView()->dates().first(), QDate(2026, 3, 30));
        // 30 March, 30 April and 10 May lie in the grid, 1 March does not: three of the four.
        // Loading only the days of April would give one.
        QTRY_COMPARE(page->dataSource()->count(), 3);
        // The bounds follow the cells rather than the month: 30 March less a day is 29 March, and
        // 10 May plus a day is 11 May.
        const Json body = intervalRequests().last().json();
        QCOMPARE(body["dateMin"].get<std::string>(), std::string("2026-03-29T00:00:00.000"));
        QCOMPARE(body["dateMax"].get<std::string>(), std::string("2026-05-11T00:00:00.000"));
        const MonthView *month = page->calendar()->monthView();
        QCOMPARE(month->cells().first().shown.size(), 1);  // 30 March
        QCOMPARE(month->cells().last().shown.size(), 1);   // 10 May
        // Counted from 30 March as cell 0: cell 2 is 1 April, so cell 31 is 30 April.
        QCOMPARE(month->cells().at(31).shown.size(), 1);   // 30 April
    }

    void aDragSendsOnePutWithSnappedTimes()
    {
        emptyAgenda();
        const int id = addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        // The tile has a place only after the grid has been laid out with the loaded appointments.
        // Index 0 is the single appointment of this agenda.
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QRectF tile = grid->tileRect(0);
        // Ten pixels below the top edge, so the tile is gripped by its body; near its lower edge a
        // press would draw the end instead.
        const QPointF press(tile.center().x(), tile.top() + 10);
        // The distance from the 9:00 line to the pointer. It is added to the drop point, because
        // the tile keeps hanging from where it was gripped; without it the start would land above
        // the pointer by that much.
        const double grab = press.y() - grid->pointAt(QDateTime(today, QTime(9, 0))).y();
        // Dropped on Thursday at 10:07: the rules make it 10:15.
        const QPointF drop = grid->pointAt(QDateTime(today.addDays(1), QTime(10, 7))) + QPointF(0, grab);
        // From here on the server's list holds only what the drag sends, so a single entry is
        // proof of a single request.
        server().clearRequests();
        drag(grid->canvas(), press, drop);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/appointments")).size(), 1);
        const RecordedRequest put = server().requestsTo(QStringLiteral("/api/v1/appointments")).first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.json()["id"].get<int>(), id);
        QCOMPARE(put.json()["startDate"].get<std::string>(), std::string("2026-03-12T10:15:00.000"));
        // The length is kept: 30 minutes from 10:15 end at 10:45.
        QCOMPARE(put.json()["endDate"].get<std::string>(), std::string("2026-03-12T10:45:00.000"));
        // The page is compared first and polled, as it changes with the reply. The store then
        // shows that the back-end holds the same time.
        QTRY_COMPARE(page->dataSource()->at(0).startDate, QDateTime(today.addDays(1), QTime(10, 15)));
        QCOMPARE(store().find(id)->start, QDateTime(today.addDays(1), QTime(10, 15)));
    }

    // What the dragged item says while it moves is what the back-end gets.
    void theTimeShownWhileDraggingIsTheTimeStored_data()
    {
        // `pointer` is the time under the gripped edge when the button is let go: the start for a
        // move, the end for a resize.
        QTest::addColumn<bool>("resize");
        QTest::addColumn<QTime>("pointer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("moved short of a quarter") << false << QTime(9, 55) << "10:00 – 10:30"
                                                  << "2026-03-11T10:00:00.000" << "2026-03-11T10:30:00.000";
        // Times go up to the next quarter, not to the nearest: 10:07 is closer to 10:00, yet it
        // becomes 10:15. For the same reason an end drawn to 9:52 becomes 10:00 in the row below,
        // not 9:45.
        QTest::newRow("moved past a quarter") << false << QTime(10, 7) << "10:15 – 10:45"
                                              << "2026-03-11T10:15:00.000" << "2026-03-11T10:45:00.000";
        QTest::newRow("end drawn short of a quarter") << true << QTime(9, 52) << "09:00 – 10:00"
                                                      << "2026-03-11T09:00:00.000" << "2026-03-11T10:00:00.000";
    }
    void theTimeShownWhileDraggingIsTheTimeStored()
    {
        QFETCH(bool, resize);
        QFETCH(QTime, pointer);
        QFETCH(QString, shown);
        QFETCH(QString, start);
        QFETCH(QString, end);
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QRectF tile = grid->tileRect(0);
        // Two pixels above the lower edge takes hold of the end of the appointment; ten below the
        // top takes hold of the whole tile.
        const QPointF press(tile.center().x(), resize ? tile.bottom() - 2 : tile.top() + 10);
        // A resize needs no offset, since the end follows the pointer itself.
        const double grab = resize ? 0.0 : press.y() - grid->pointAt(QDateTime(today, QTime(9, 0))).y();
        // The pointer stays in the same column, so the day does not change and only the time does.
        const QPointF to(press.x(), grid->pointAt(QDateTime(today, pointer)).y() + grab);
        server().clearRequests();
        // The gesture is sent event by event instead of through drag(), because the label can be
        // read only between the last move and the release.
        send(grid->canvas(), QEvent::MouseButtonPress, press, Qt::LeftButton);
        // The step half way turns the press into a drag before the final position is reached, as a
        // hand would.
        send(grid->canvas(), QEvent::MouseMove, (press + to) / 2, Qt::LeftButton, Qt::NoButton);
        send(grid->canvas(), QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        QVERIFY(grid->isDragging());
        // Compared before the release. The request checked below must carry these same times, or
        // the label would promise something else than what is stored.
        QCOMPARE(grid->dragLabel(), shown);
        send(grid->canvas(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("/api/v1/appointments")).size(), 1);
        const RecordedRequest put = server().requestsTo(QStringLiteral("/api/v1/appointments")).first();
        QCOMPARE(QString::fromStdString(put.json()["startDate"].get<std::string>()), start);
        QCOMPARE(QString::fromStdString(put.json()["endDate"].get<std::string>()), end);
    }

    // A dragged appointment, whatever its type's colour, says where it lands
    // in a text that reads on what it is written on.
    void aDraggedTileReadsTheTimeItLandsOn_data()
    {
        QTest::addColumn<QString>("colour");
        for (const QString &colour : builtInColours())
            QTest::newRow(qPrintable(colour)) << colour;
    }
    void aDraggedTileReadsTheTimeItLandsOn()
    {
        QFETCH(QString, colour);
        emptyAgenda();
        // The colour is put on a type rather than on the appointment, and before the page loads,
        // so it reaches the tile by the same way as real data.
        store().types.first().color = colour;
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        // Makes sure that the new appointment has the type just coloured. Otherwise all the rows
        // would quietly test the same colour.
        QCOMPARE(store().appointments.first().typeId, store().types.first().id);
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QRectF tile = grid->tileRect(0);
        const QPointF press(tile.center().x(), tile.top() + 10);
        const double grab = press.y() - grid->pointAt(QDateTime(today, QTime(9, 0))).y();
        // Let go of at 10:07, it lands on the quarter after: 10:15.
        const QPointF to(press.x(), grid->pointAt(QDateTime(today, QTime(10, 7))).y() + grab);
        send(grid->canvas(), QEvent::MouseButtonPress, press, Qt::LeftButton);
        send(grid->canvas(), QEvent::MouseMove, (press + to) / 2, Qt::LeftButton, Qt::NoButton);
        // The button is still down after this move; the copy and its label are on screen only
        // until the release at the end.
        send(grid->canvas(), QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        QVERIFY(grid->isDragging());
        const QDateTime landing(today, QTime(10, 15));
        QCOMPARE(grid->dragLabel(), QStringLiteral("10:15 – 10:45"));
        // The copy stands on the landing slot, its times in a box over it.
        const double shift = grid->pointAt(landing).y() - grid->pointAt(QDateTime(today, QTime(9, 0))).y();
        // The tile's rectangle moved down by the distance between 9:00 and 10:15 is where the copy
        // must be.
        const QRect copy = tile.translated(0, shift).toAlignedRect();
        // Widened by 20 px above and below, so that the box with the times is found even where it
        // reaches past the copy.
        const QRect around = copy.adjusted(-2, -20, 2, 20);
        QStringList inCopy;
        bool labelled = false;
        for (const paintedtext::Text &text : paintedtext::read(grid->canvas(), around)) {
            // The texts are sorted into the label with the full range and those written on the
            // copy itself. The label is kept out of the second list, since it may overlap the
            // copy.
            if (text.text == grid->dragLabel())
                labelled = true;
            else if (copy.intersects(text.rect.toAlignedRect()) && !text.text.trimmed().isEmpty())
                inCopy << text.text.trimmed();
        }
        QVERIFY2(labelled, "the times are written nowhere over the copy");
        // The copy's own first text must already be the landing time, not the 9:00 of the tile it
        // was taken from. The failure message lists what was read.
        QVERIFY2(!inCopy.isEmpty() && inCopy.first() == QStringLiteral("10:15"), qPrintable(inCopy.join(QLatin1Char('|'))));
        int read = 0;
        const QStringList unread = unreadTexts(grid->canvas(), around, [](const QString &) { return true; }, 4.5, &read);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
        // An empty list of faults would also follow from reading nothing, so at least three texts
        // must have been judged.
        QVERIFY(read >= 3);
        send(grid->canvas(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Waits for the move to be accepted, so the drag is finished before the window is torn
        // down.
        QTRY_COMPARE(page->dataSource()->at(0).startDate, landing);
    }

    // Every view the page offers writes a tile's time and name in what reads
    // on the tile, whatever colour its type has.
    void everyViewWritesItsTilesSoTheyRead_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("colour");
        // Takes the views from the page itself, so one that is offered later is tested in each
        // colour as well.
        for (CalendarViewKind view : CalendarPage::allowedViews())
            for (const QString &colour : builtInColours())
                QTest::newRow(qPrintable(QStringLiteral("view %1, %2").arg(int(view)).arg(colour))) << int(view) << colour;
    }
    void everyViewWritesItsTilesSoTheyRead()
    {
        QFETCH(int, view);
        QFETCH(QString, colour);
        emptyAgenda();
        store().types.first().color = colour;
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        // The view is chosen through the stored setting, so the page opens in it directly.
        await(fixture->storage().setInt(QStringLiteral("calendarView"), view));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        CalendarView *calendar = page->calendar();
        QCOMPARE(int(page->controller()->view()), view);
        QWidget *drawn = calendar->shownView();
        // The time grid and the schedule paint on a canvas inside them; reading the outer widget
        // would not give the canvas's own coordinates. The month view is read as it is.
        if (drawn == calendar->timeGrid())
            drawn = calendar->timeGrid()->canvas();
        else if (drawn == calendar->scheduleView())
            drawn = calendar->scheduleView()->canvas();
        QTRY_VERIFY(drawn->isVisible() && drawn->width() > 0);
        // Lets the last layout and paint work finish, as the texts are read once and not polled.
        QApplication::processEvents();
        int read = 0;
        // Only the name and the time are judged; dates, headings and other texts of the view are
        // not part of this test.
        const QStringList unread = unreadTexts(drawn, {}, [](const QString &text) {
            return text.contains(QStringLiteral("Tazi")) || text.contains(QStringLiteral("9:00"));
        }, 4.5, &read);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
        // One text for the name and one for the time at least, or the view has left one of them
        // out.
        QVERIFY2(read >= 2, qPrintable(QStringLiteral("%1 texts of the tile read").arg(read)));
    }

    // The schedule (the Planning, the dashboard's day) writes its cards'
    // times, titles and places in what reads on each card, hovered or not.
    void theScheduleReadsInEveryBuiltInColour_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("hovered");
        // Hovering may change a card's background, so each colour is read both ways.
        for (const QString &colour : builtInColours())
            for (bool hovered : {false, true})
                QTest::newRow(qPrintable(colour + (hovered ? QStringLiteral(" hovered") : QString()))) << colour << hovered;
    }
    void theScheduleReadsInEveryBuiltInColour()
    {
        QFETCH(QString, colour);
        QFETCH(bool, hovered);
        // The schedule is used on its own, without page, server or load: its entry is handed over
        // directly, with the colour converted as the agenda does it.
        ScheduleView schedule;
        schedule.resize(700, 300);
        schedule.setPeriod(today, today);
        schedule.setEntries({{QDateTime(today, QTime(9, 0)), QDateTime(today, QTime(9, 30)), QStringLiteral("Tazi Nadia"),
                              QStringLiteral("Consultation · Cabinet"), appointmentTypeColor(colour), false}});
        schedule.show();
        QVERIFY(QTest::qWaitForWindowExposed(&schedule));
        const QRect card = schedule.entryRect(0);
        QVERIFY(card.isValid());
        // A move without a pressed button is what makes a card count as hovered.
        if (hovered)
            send(schedule.canvas(), QEvent::MouseMove, QPointF(card.center()), Qt::NoButton, Qt::NoButton);
        int read = 0;
        const QStringList unread = unreadTexts(schedule.canvas(), card, [](const QString &) { return true; }, 4.5, &read);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
        // Exactly the time, the title and the place. Fewer would mean that one was not written,
        // and the contrast check alone would not notice.
        QCOMPARE(read, 3);
    }

    void aRefusedDragPutsTheTileBack()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        // The refusal comes in the body, with "succeeded" false, so looking at the HTTP status
        // alone would take the move for accepted.
        Failure refusal;
        refusal.body = OrderedJson::parse(R"({"succeeded":false,"code":409,"messages":["Créneau déjà pris"],"data":null})");
        server().fail("PUT", QStringLiteral("/api/v1/appointments"), refusal);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QRectF tile = grid->tileRect(0);
        // Far enough down, 480 px, to be a drag and to land on another time.
        drag(grid->canvas(), tile.center(), tile.center() + QPointF(0, 4 * 120));
        QTRY_VERIFY(currentToast());
        // Both ends must return, for a tile with only its start put back would have another
        // length.
        QTRY_COMPARE(page->dataSource()->at(0).startDate, QDateTime(today, QTime(9, 0)));
        QCOMPARE(page->dataSource()->at(0).endDate, QDateTime(today, QTime(9, 30)));
        QVERIFY(currentToast()->findChild<QLabel *>() != nullptr);
        // The toast holds several labels, so its title is looked for among them rather than at a
        // fixed place.
        bool titled = false;
        for (QLabel *label : currentToast()->findChildren<QLabel *>())
            titled = titled || label->text() == QStringLiteral("Erreur lors de la mise à jour du rendez-vous");
        QVERIFY(titled);
    }

    void escapeCancelsADrag()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QPointF from = grid->tileRect(0).center();
        send(grid->canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The move must be long enough to count as a drag; the next check confirms it, since
        // Escape would otherwise have nothing to cancel.
        send(grid->canvas(), QEvent::MouseMove, from + QPointF(0, 200), Qt::LeftButton, Qt::NoButton);
        QVERIFY(grid->isDragging());
        QTest::keyClick(grid->canvas(), Qt::Key_Escape);
        QVERIFY(!grid->isDragging());
        // Forgets the requests of the page's opening, so the list after the release shows what the
        // release alone sent.
        server().clearRequests();
        // The button is still down when Escape is pressed, so a release always follows. It must
        // not be taken as the end of the cancelled drag.
        send(grid->canvas(), QEvent::MouseButtonRelease, from + QPointF(0, 200), Qt::NoButton);
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/appointments")).isEmpty());
    }

    void aReplyDuringADragLetsGoOfAVanishedRecord()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const QPointF from = grid->tileRect(0).center();
        send(grid->canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(grid->canvas(), QEvent::MouseMove, from + QPointF(0, 200), Qt::LeftButton, Qt::NoButton);
        // The drag has to be under way when the reply lands, or the reload would be an ordinary
        // one.
        QVERIFY(grid->isDragging());
        // Someone else deleted it; the next load lands mid-drag.
        emptyAgenda();
        // Completes within await(), so the grid has already been told of the new, empty list when
        // it is checked.
        await(page->reloadForVisibleDates(page->calendar()->visibleDates()));
        QCOMPARE(page->dataSource()->count(), 0);
        // The drag held on to an appointment that no longer exists. Were it still active, the
        // release below would try to move it.
        QVERIFY(!grid->isDragging());
        server().clearRequests();
        send(grid->canvas(), QEvent::MouseButtonRelease, from + QPointF(0, 200), Qt::NoButton);
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/appointments")).isEmpty());
    }

    void aCancelledEditChangesNothing()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        // A copy taken by value, so the later comparisons are with the appointment as it was
        // before the form opened.
        const Appointment before = page->dataSource()->at(0);
        click(grid->canvas(), grid->tileRect(0).center());
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        // The title contains the name of the type, which is known only when the types have loaded.
        QTRY_VERIFY(form->state().typesLoaded);
        // A secretary-free title: the saved description, " -" and " Rendez-vous".
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Consultation - Tazi Nadia - Rendez-vous"));
        auto *time = qobject_cast<QLineEdit *>(form->timeField()->editor());
        // Selected first so that the typing replaces the old time instead of being added to it.
        time->selectAll();
        QTest::keyClicks(time, QStringLiteral("1530"));
        // The four digits typed are read as 15:30 and reach the form's state at once, without the
        // field being left.
        QCOMPARE(form->state().appointment.startDate.time(), QTime(15, 30));
        QCOMPARE(page->dataSource()->at(0), before); // the form edits a copy
        server().clearRequests();
        form->cancelButton()->click();
        QDialog *question = nullptr;
        // The search is repeated at each poll and its result kept in `question`. The doubled
        // parentheses mark the assignment as meant.
        QTRY_VERIFY((question = app->window.findChild<QDialog *>(QStringLiteral("unsavedTypingQuestion"))));
        question->findChild<QPushButton *>(QStringLiteral("dropTypingButton"))->click();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        QCOMPARE(page->dataSource()->count(), 1);
        QCOMPARE(page->dataSource()->at(0), before);
        // The list was emptied before the cancel, so anything in it would have been sent by
        // leaving the form.
        QVERIFY(server().requestsTo(QStringLiteral("/api/v1/appointments")).isEmpty());
    }

    // One question, asked once, and only when something changed, however the
    // user leaves the form; Enter on it keeps what was typed.
    void theAppointmentFormAsksOnceOnlyWhenChanged_data()
    {
        // `answer` names the button to press in the question, or "Enter" for the key; it is empty
        // when no question is expected. `closes` tells whether the form is gone afterwards.
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        // Three ways out with four rows each make twelve runs. Each way must ask in the same
        // manner, as they reach the form by different events.
        for (const QString way : {QStringLiteral("Annuler"), QStringLiteral("Escape"), QStringLiteral("close")}) {
            QTest::addRow("unchanged, %s", qPrintable(way)) << false << way << QString() << 0 << true;
            QTest::addRow("changed, %s, dropped", qPrintable(way))
                << true << way << QStringLiteral("dropTypingButton") << 1 << true;
            QTest::addRow("changed, %s, stays", qPrintable(way))
                << true << way << QStringLiteral("stayButton") << 1 << false;
            QTest::addRow("changed, %s, Enter", qPrintable(way)) << true << way << QStringLiteral("Enter") << 1 << false;
        }
    }
    void theAppointmentFormAsksOnceOnlyWhenChanged()
    {
        QFETCH(bool, changed);
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        const Appointment before = page->dataSource()->at(0);
        click(grid->canvas(), grid->tileRect(0).center());
        QTRY_VERIFY(AppointmentFormDialog::current());
        // A QPointer turns null when the dialog is deleted, so the checks below can tell a closed
        // form from an open one without touching freed memory.
        QPointer<AppointmentFormDialog> dialog = AppointmentFormDialog::current();
        AppointmentForm *form = dialog->form();
        QTRY_VERIFY(form->state().typesLoaded);
        auto *time = qobject_cast<QLineEdit *>(form->timeField()->editor());
        if (changed) {
            time->setFocus();
            time->selectAll();
            // Typing through the field, rather than setting its text, is what the form sees as a
            // change by the user.
            QTest::keyClicks(time, QStringLiteral("1530"));
        }
        // Read back from the field, since it may write the typed digits in its own form.
        const QString typed = time->text();
        // Every modal window shown from here on, whatever it asks.
        int shown = 0;
        // Counts each dialog shown from now on except the form itself, which could come up again.
        // It lives to the end of the test and so also sees a second question that appears late.
        testing::ShownDialogs counter([&shown, &dialog](QDialog *d) {
            if (d != dialog.data())
                ++shown;
        });
        if (way == QLatin1String("Annuler"))
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(time, Qt::Key_Escape);
        else
            dialog->close();
        if (questions > 0) {
            QWidget *asked = nullptr;
            // The question is modal above the form, so the active modal widget changes from the
            // form to the question once it is there.
            QTRY_VERIFY((asked = QApplication::activeModalWidget()) && asked != dialog.data());
            QCOMPARE(asked->objectName(), QStringLiteral("unsavedTypingQuestion"));
            // The key goes to the question without choosing a button, so it triggers the default
            // one. The rows expect the form to stay: a hasty Enter must not lose what was typed.
            if (answer == QLatin1String("Enter"))
                QTest::keyClick(asked, Qt::Key_Return);
            else
                QTest::mouseClick(asked->findChild<QPushButton *>(answer), Qt::LeftButton);
        }
        if (closes) {
            // Depending on how far the deletion has come, the dialog is either gone or merely
            // hidden; both count as closed.
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QCOMPARE(page->dataSource()->at(0), before);
        } else {
            // The form is the active window again and its field still holds the typed time.
            QTRY_COMPARE(QApplication::activeModalWidget(), dialog.data());
            QCOMPARE(time->text(), typed);
        }
        // Nothing else comes up once answered.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == dialog.data());
        // Compared only after the short wait, so that a question asked twice in a row is caught.
        QCOMPARE(shown, questions);
        // Reached only by the rows that stayed. Leaving again must ask again: the earlier answer
        // is not remembered, and the total grows by exactly one.
        if (dialog && dialog->isVisible()) {
            // The question is asked again, once, at the next way out.
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
            QWidget *asked = nullptr;
            QTRY_VERIFY((asked = QApplication::activeModalWidget()) && asked != dialog.data());
            QTest::mouseClick(asked->findChild<QPushButton *>(QStringLiteral("dropTypingButton")), Qt::LeftButton);
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QCOMPARE(shown, questions + 1);
        }
        // Nothing was changed on the back-end: only the agenda was read.
        for (const RecordedRequest &r : server().requestsTo(QStringLiteral("/api/v1/appointments")))
            QVERIFY2(r.method == "GET" || r.rawPath.contains("/interval"), r.rawPath.constData());
    }

    void aSavedEditMovesTheRecordOnceAccepted()
    {
        emptyAgenda();
        const int id = addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        // A second appointment makes the order visible; with one alone, a record moved to the end
        // could not be told from one left in place.
        addAppointment(server(), 2, QDateTime(today, QTime(11, 0)), 30, 4, QStringLiteral("Alaoui Omar"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        QTRY_COMPARE(page->dataSource()->count(), 2);
        TimeGridView *grid = page->calendar()->timeGrid();
        click(grid->canvas(), grid->tileRect(0).center());
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        QTRY_VERIFY(form->state().typesLoaded);
        auto *time = qobject_cast<QLineEdit *>(form->timeField()->editor());
        time->selectAll();
        QTest::keyClicks(time, QStringLiteral("1530"));
        form->saveButton()->click();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        // The list is not sorted by itself: the edited record is taken out and added last, so it
        // goes from index 0 to 1.
        QCOMPARE(page->dataSource()->at(1).id, id); // moved to the end
        QCOMPARE(page->dataSource()->at(1).startDate, QDateTime(today, QTime(15, 30)));
        // Only the start was typed. The end follows with the same 30 minutes, from 15:30 to 16:00.
        QCOMPARE(page->dataSource()->at(1).endDate, QDateTime(today, QTime(16, 0)));
        QCOMPARE(store().find(id)->start, QDateTime(today, QTime(15, 30)));
    }

    void anEditTheBackEndDidNotMakeKeepsTheFormOpen()
    {
        emptyAgenda();
        const int id = addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        QTRY_COMPARE(page->dataSource()->count(), 1);
        // The PUT is answered although the record stays as it was, which the store confirms at the
        // end. The page must not take such an answer for success.
        server().fail("PUT", QStringLiteral("/api/v1/appointments"), standin::doneNothing(false));
        TimeGridView *grid = page->calendar()->timeGrid();
        click(grid->canvas(), grid->tileRect(0).center());
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        QTRY_VERIFY(form->state().typesLoaded);
        auto *time = qobject_cast<QLineEdit *>(form->timeField()->editor());
        time->selectAll();
        QTest::keyClicks(time, QStringLiteral("1530"));
        // Kept to show that the typing survives the failed save.
        const QString typed = time->text();
        form->saveButton()->click();
        QTRY_VERIFY(testing::toastText().startsWith(QStringLiteral("Erreur lors de la mise à jour du rendez-vous")));
        QVERIFY(testing::toastText().contains(QStringLiteral("Le serveur n'a pas modifié le rendez-vous.")));
        QVERIFY(AppointmentFormDialog::current());
        // The same form object, not a new one opened in its place, so the rest of what was entered
        // is still there.
        QCOMPARE(AppointmentFormDialog::current()->form(), form);
        QCOMPARE(time->text(), typed);
        QCOMPARE(page->dataSource()->count(), 1);
        QCOMPARE(page->dataSource()->at(0).id, id);
        // The page and the back-end must agree on the old time; the new one lives only in the open
        // form.
        QCOMPARE(page->dataSource()->at(0).startDate, QDateTime(today, QTime(9, 0)));
        QCOMPARE(store().find(id)->start, QDateTime(today, QTime(9, 0)));
    }

    void aDoubleClickOpensTheRecordAndNoForm()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        CalendarPage *page = openLoaded();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        // Both spies are in place before the double click, since its first click alone could
        // already raise a tap.
        QSignalSpy taps(page->calendar(), &CalendarView::itemTapped);
        QSignalSpy tapsOnEmpty(page->calendar(), &CalendarView::tapped);
        doubleClick(grid->canvas(), grid->tileRect(0).center());
        // The 3 is the patient's id given to addAppointment() above.
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/patient/3/details"));
        // A first click is kept pending in case a second follows. The double click must drop it,
        // or the form would open over the patient's record a moment later.
        QVERIFY(!page->calendar()->hasPendingTap());
        QCOMPARE(taps.count(), 0);
        QCOMPARE(tapsOnEmpty.count(), 0);
        QVERIFY(!AppointmentFormDialog::current());
    }

    // A click opens the quarter clicked, wherever in it the pointer was.
    void aTapOnAFreeSlotOpensANewAppointment_data()
    {
        QTest::addColumn<QTime>("clicked");
        QTest::addColumn<QTime>("start");
        // A click goes down to the start of its quarter: 8:14 gives 8:00 and 14:07 gives 14:00. A
        // dragged tile goes up instead, so 10:07 becomes 10:15 there.
        QTest::newRow("early in the quarter") << QTime(8, 1) << QTime(8, 0);
        QTest::newRow("late in the quarter") << QTime(8, 14) << QTime(8, 0);
        QTest::newRow("amid the afternoon") << QTime(14, 7) << QTime(14, 0);
    }
    void aTapOnAFreeSlotOpensANewAppointment()
    {
        QFETCH(QTime, clicked);
        QFETCH(QTime, start);
        emptyAgenda();
        // An empty agenda is opened without waiting for its load; the cover being gone, checked
        // below, is the sign that the slot can be clicked.
        CalendarPage *page = open();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->isVisible());
        // A slot is free once the day is known to hold nothing there.
        QTRY_VERIFY(page->calendar()->cover() == nullptr);
        click(grid->canvas(), grid->pointAt(QDateTime(today, clicked)));
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        // An id of 0 marks an appointment that has not been saved yet, which is also why there is
        // no button to delete it.
        QCOMPARE(form->state().appointment.id, 0);
        QCOMPARE(form->state().appointment.startDate, QDateTime(today, start));
        // The end is the start plus a default of 30 minutes, so a click at 8:01 proposes 8:00 to
        // 8:30.
        QCOMPARE(form->state().appointment.endDate, QDateTime(today, start.addSecs(30 * 60)));
        QCOMPARE(form->state().duration, 30);
        QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(2));
        QVERIFY(!form->deleteButton());
        QTRY_VERIFY(form->state().typesLoaded);
        // With neither a saved description nor a patient the parts in front are empty, and the
        // title begins with the space that would follow them.
        QCOMPARE(form->titleLabel()->text(), QStringLiteral(" Rendez-vous"));
    }

    // A new appointment whose answer comes only after the client gave up:
    // pressed again, the one that arrived is adopted and shown once.
    void aTimedOutNewAppointmentPressedAgainShowsOnlyOne_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("same form") << false;
        QTest::newRow("form closed and opened again") << true;
    }
    void aTimedOutNewAppointmentPressedAgainShowsOnlyOne()
    {
        QFETCH(bool, reopened);
        emptyAgenda();
        // Shortens the client's waiting time so that it gives up within the test. Set before the
        // page opens, so its requests run under the short limits.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        CalendarPage *page = open();
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->isVisible());
        QTRY_VERIFY(page->calendar()->cover() == nullptr);
        // A slot clicked and the first patient proposed chosen.
        auto openForm = [&]() -> AppointmentForm * {
            click(grid->canvas(), grid->pointAt(QDateTime(today, QTime(16, 0))));
            // The QTRY_ macros end in a bare return, which does not compile in a lambda that
            // returns a pointer. Hence qWaitFor and a null result, which the caller checks.
            if (!QTest::qWaitFor([] { return AppointmentFormDialog::current() != nullptr; }, testing::defaultWaitMs()))
                return nullptr;
            AppointmentForm *opened = AppointmentFormDialog::current()->form();
            if (!QTest::qWaitFor([opened] { return opened->state().typesLoaded; }, testing::defaultWaitMs()))
                return nullptr;
            // One letter is enough to have patients proposed. The first row is taken, so both
            // openings of the form choose the same patient.
            QTest::keyClicks(opened->patientField()->editor(), QStringLiteral("a"));
            if (!QTest::qWaitFor([opened] {
                    return opened->patientField()->isListOpen() && !opened->patientField()->suggestions()->rows().isEmpty();
                }, testing::defaultWaitMs()))
                return nullptr;
            QWidget *first = opened->patientField()->suggestions()->rows().value(0);
            QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
            // The suggestion is chosen only when the form has taken over the patient's id; saving
            // earlier would send an appointment without one.
            if (!QTest::qWaitFor([opened] { return opened->state().appointment.patientId > 0; }, testing::defaultWaitMs()))
                return nullptr;
            return opened;
        };
        AppointmentForm *form = openForm();
        QVERIFY(form);
        // The server carries out the request but keeps its answer back, as the stored appointment
        // shows below. Only one request is caught, so the second press is answered.
        Failure late;
        late.held = true;
        late.times = 1;
        server().fail("POST", QStringLiteral("/api/v1/appointments"), late);
        form->saveButton()->click();
        QVERIFY(form->saveButton()->isBusy());
        // The button is busy until the client gives up, so the wait has to be longer than the
        // shortened limit.
        QTRY_VERIFY_WITH_TIMEOUT(!form->saveButton()->isBusy(), testing::pastSilenceMs());
        // Kept now because the second press brings another toast; the text is judged at the end.
        const QString said = testing::toastText();
        QCOMPARE(AppointmentFormDialog::current() ? AppointmentFormDialog::current()->form() : nullptr, form);
        // The back-end already has the appointment although the client got no answer. A second
        // press that simply created it again would make two.
        QCOMPARE(store().appointments.size(), 1);
        if (reopened) {
            // Closed (as "Quitter sans enregistrer" closes it), then opened
            // again on the same slot for the same patient.
            {
                // By the window's own close, the typing dropped as the question offers.
                testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
                // Closes the window itself, as its title bar would, instead of pressing a button
                // in the form. The counter answers the question by leaving and reports that it was
                // asked once.
                AppointmentFormDialog::current()->windowHandle()->close();
                QTRY_VERIFY(!AppointmentFormDialog::current());
                QTRY_VERIFY(questions.settled());
                QCOMPARE(questions.count(), 1);
            }
            // The form is a new one and knows nothing of the first press, yet with the same slot
            // and patient the appointment must be recognised.
            form = openForm();
            QVERIFY(form);
        }

        form->saveButton()->click();
        QTRY_VERIFY(!AppointmentFormDialog::current());
        // Still one in the store, and the page shows that same one by its id: the second press
        // adopted it.
        QCOMPARE(store().appointments.size(), 1);
        QCOMPARE(page->dataSource()->count(), 1);
        QCOMPARE(page->dataSource()->at(0).id, store().appointments.first().id);
        // After a timeout the outcome is unknown, so the message must say that the appointment may
        // already be saved and must not report a failed creation.
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Erreur lors de la création")), qPrintable(said));
        QVERIFY(testing::toastText().contains(QStringLiteral("repris")));
        // Lets the kept answer go at last, so that no reply is still held when the server is taken
        // down.
        server().releaseHeld();
    }

    void aSecretaryBooksForAPractitionerShownByName()
    {
        emptyAgenda();
        fixture->signInAs(QStringLiteral("secretariat"));
        CalendarPage *page = open();
        QVERIFY(page);
        PractitionerPicker *picker = page->practitionerSelector();
        QVERIFY(picker);
        QTRY_COMPARE(picker->phase(), PractitionerPicker::Phase::Loaded);
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerHeader")), Qt::LeftButton);
        QTRY_VERIFY(picker->isExpanded());
        QWidget *chosen = nullptr;
        // Gathered only for the failure message, so that a missing name shows which names the
        // picker offered.
        QStringList names;
        for (QWidget *row : picker->findChildren<QWidget *>(QStringLiteral("practitionerRow"))) {
            const QString name = row->findChild<ElidedLabel *>(QStringLiteral("rowTitle"))->fullText();
            names << name;
            if (name == QLatin1String("Salma El Amrani"))
                chosen = row;
        }
        QVERIFY2(chosen, qPrintable(names.join(QStringLiteral(", "))));
        // Counted just before the choice, so the request that follows is due to the click. It must
        // ask for id 2, the doctor behind the name that was picked.
        const int loads = int(intervalRequests().size());
        QTest::mouseClick(chosen, Qt::LeftButton);
        QTRY_COMPARE(intervalRequests().size(), loads + 1);
        QCOMPARE(intervalRequests().last().json()["practitionerId"].get<int>(), 2);
        // The narrow column may cut it; what it shows is the name's beginning.
        auto *header = picker->findChild<ElidedLabel *>(QStringLiteral("headerTitle"));
        QCOMPARE(header->fullText(), QStringLiteral("Salma El Amrani"));
        // The ellipsis is removed before comparing. text() returns a copy, so the label itself is
        // not changed.
        QVERIFY2(QStringLiteral("Salma El Amrani").startsWith(header->text().remove(QChar(0x2026))),
                 qPrintable(header->text()));

        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->isVisible());
        // The slot can be clicked only once the chosen practitioner's week has loaded.
        QTRY_VERIFY(page->calendar()->cover() == nullptr);
        click(grid->canvas(), grid->pointAt(QDateTime(today, QTime(14, 7))));
        QTRY_VERIFY(AppointmentFormDialog::current());
        AppointmentForm *form = AppointmentFormDialog::current()->form();
        // The appointment is booked for the chosen practitioner, not for the secretary who is
        // signed in.
        QCOMPARE(form->state().appointment.practitionerId, std::optional<qint64>(2));
        QTRY_VERIFY(form->state().typesLoaded);
        // For a secretary the title also names the practitioner, whereas a doctor's new
        // appointment has only the bare title.
        QCOMPARE(form->titleLabel()->text(), QStringLiteral(" Rendez-vous pour Dr Salma El Amrani"));
    }

    void aNarrowWindowEditsOnAFullPage()
    {
        emptyAgenda();
        addAppointment(server(), 2, QDateTime(today, QTime(9, 0)), 30, 3, QStringLiteral("Tazi Nadia"));
        // The day view, stored before opening, gives the single day the whole width of the narrow
        // window, so its tile is wide enough to click.
        await(fixture->storage().setInt(QStringLiteral("calendarView"), 0));
        CalendarPage *page = openLoaded({560, 800});
        QVERIFY(page);
        TimeGridView *grid = page->calendar()->timeGrid();
        QTRY_VERIFY(grid->tileRect(0).isValid());
        click(grid->canvas(), grid->tileRect(0).center());
        QWidget *editor = nullptr;
        // Here the form is a page inside the main window, found by its name, so no dialog may
        // exist at the same time.
        QTRY_VERIFY((editor = app->window.findChild<QWidget *>(QStringLiteral("appointmentEditorPage"))));
        QVERIFY(!AppointmentFormDialog::current());
        // The button to delete shows that the form was opened on the existing appointment and not
        // on a new one.
        QVERIFY(editor->findChild<AppointmentForm *>()->deleteButton());
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The generated .moc is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestCalendarPage)
#include "tst_calendar_page.moc"
