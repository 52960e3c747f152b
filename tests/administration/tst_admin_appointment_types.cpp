// "Gestion des rendez-vous" clicked and typed against the stand-in: the list
// of built-in and own types as table and cards, sorting, the filter panel and
// its placement, the create and edit forms with their suggestions, deletion,
// failed loads, and the protected built-in types.
#include "administration/AdministrationPage.h"
#include "administration/appointmenttypes/AppointmentTypeChoices.h"
#include "administration/appointmenttypes/AppointmentTypeFilterButton.h"
#include "administration/appointmenttypes/AppointmentTypeForms.h"
#include "administration/appointmenttypes/AppointmentTypesAdminPage.h"
#include "agenda/AppointmentRemoteDataSource.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/text/PlainText.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/FloatingPlacement.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/SidePanel.h"
#include "standin/Failures.h"
#include "standin/AppointmentStore.h"
#include "tests/administration/AdminTestHelpers.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/StandinFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace admintest;
using standin::Failure;
using standin::RecordedRequest;
using SortKey = AppointmentTypesAdminState::SortKey;

namespace {

// Base of every route used here: POST and PUT are sent to it as it stands, while GET adds the
// user's id and DELETE the type's id. Requests looked up under this path include those longer
// ones, which is why one lookup serves all four verbs.
const QString typesPath = QStringLiteral("/api/v1/AppointmentTypes");

QString nameOf(QWidget *item)
{
    auto *label = item->findChild<QLabel *>(QStringLiteral("typeName"));
    return label ? label->text() : QString();
}

// Reads the names from the widgets in the page's item order, not from its state, so a comparison
// with this list checks sorting, filtering and display in one go. It works for table rows and
// cards alike, since both carry a "typeName" label.
QStringList namesOf(AppointmentTypesAdminPage *page)
{
    QStringList names;
    for (QWidget *item : page->items())
        names << nameOf(item);
    return names;
}

// Needed where names do not tell types apart, as with two types called "Visite". The id comes from
// a dynamic property of the row or card; an item without it would read as 0.
QList<qint64> idsOf(AppointmentTypesAdminPage *page)
{
    QList<qint64> ids;
    for (QWidget *item : page->items())
        ids << item->property("typeId").toLongLong();
    return ids;
}

// Finds the entry by the value in its data, so the wording of the menu may change without breaking
// the tests. Null means that the item has no menu button, no menu or no such entry, and callers
// check for it before they use the action.
QAction *menuEntry(QWidget *item, const QString &value)
{
    auto *more = item->findChild<QToolButton *>(QStringLiteral("moreActionsButton"));
    if (!more || !more->menu())
        return nullptr;
    for (QAction *action : more->menu()->actions())
        if (action->data().toString() == value)
            return action;
    return nullptr;
}

// Waits for the side panel to appear, then looks for the form inside it. Null covers both a panel
// that never came within the default wait and a panel that holds something else, so callers verify
// the result before touching a field.
AppointmentTypeForm *openForm()
{
    if (!QTest::qWaitFor([] { return currentSidePanel() != nullptr; }))
        return nullptr;
    return currentSidePanel()->findChild<AppointmentTypeForm *>();
}

// The request bodies the stand-in received for a verb on the types.
QList<RecordedRequest> typeRequests(standin::StandinServer &server, const QByteArray &method)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : server.requestsTo(typesPath))
        if (r.method == method)
            found << r;
    return found;
}

// Chooses an entry as a user would. setCurrentIndex() changes the selection but does not emit
// activated(), which Qt keeps for choices made by the user, so the signal is emitted by hand for
// listeners on it. A label that is not in the list fails the test before anything is chosen.
void chooseIn(AppDropdown *dropdown, const QString &label)
{
    QComboBox *combo = dropdown->comboBox();
    const int index = combo->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// The counterpart of retype() for the name field, which is an AutocompleteField and not a
// LabeledTextField. The old text is selected and removed with a key press, so the field sees real
// edits and no leftover letters mix with the new name.
void retypeName(AppointmentTypeForm *form, const QString &text)
{
    QLineEdit *line = form->nameField()->editor();
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    typeText(line, text);
}

// Types into the name and picks the suggestion with that label.
void pickSuggestion(AppointmentTypeForm *form, const QString &typed, const QString &label)
{
    retypeName(form, typed);
    AutocompleteField *field = form->nameField();
    // The suggestions are built after the typing, so this waits until there is at least one row.
    // Without the wait the loop below could run over an empty list and report the suggestion as
    // absent.
    QTRY_VERIFY(field->suggestions() && !field->suggestions()->rows().isEmpty());
    for (QWidget *row : field->suggestions()->rows()) {
        if (auto *tile = qobject_cast<HoverTile *>(row); tile && tile->option().label == label) {
            QTest::mouseClick(tile, Qt::LeftButton);
            // Leaves at the first match; going on would end in the QFAIL below even though the
            // suggestion was clicked.
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no suggestion ") + label));
}

// The title and message of the toast on screen, "" when none shows.
QString shownToast()
{
    // Title and message are joined with "|", so one comparison covers both. A check that the text
    // starts with "Erreur|Impossible de" pins the whole title and the beginning of the message. No
    // toast gives an empty string, whereas a toast with two empty labels would give "|".
    QWidget *toast = currentToast();
    if (!toast)
        return {};
    auto *title = toast->findChild<QLabel *>(QStringLiteral("toastTitle"));
    auto *message = toast->findChild<QLabel *>(QStringLiteral("toastMessage"));
    return (title ? title->text() : QString()) + QLatin1Char('|') + (message ? message->text() : QString());
}

// A missing key and a value that is not a string both give an empty string, so a test comparing
// with a non-empty text fails cleanly instead of throwing from the JSON library.
QString textAt(const Json &body, const char *key)
{
    return body.contains(key) && body[key].is_string() ? QString::fromStdString(body[key].get<std::string>()) : QString();
}

// Returns a copy, which lets a test keep a type as it was before a save and compare it afterwards.
// An unknown id gives a default-constructed type.
AppointmentType typeWithId(const AppointmentTypes &types, qint64 id)
{
    for (const AppointmentType &type : types)
        if (type.id == id)
            return type;
    return {};
}

} // namespace

// Lets QTest carry a Failure in a data column: addColumn and QFETCH go through Qt's meta-type
// system. The macro has to stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(standin::Failure)

class TestAdminAppointmentTypes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    std::unique_ptr<AppointmentTypesAdminPage> alone;

    standin::StandinServer &server() { return fixture->server(); }
    standin::AppointmentStore &store() { return server().practice().part<standin::AppointmentStore>(); }

    // A page counts as loaded when its state has finished and its spinner is gone; waiting for
    // just one of them could let a test read items not yet drawn. A null page passes straight
    // through, so callers can hand in the result of a failed cast and get null back.
    AppointmentTypesAdminPage *waitLoaded(AppointmentTypesAdminPage *page)
    {
        if (page && !QTest::qWaitFor([page] { return !page->state().isLoading && !page->showsSpinner(); }))
            return nullptr;
        return page;
    }

    // The section on the administration page, in a 1280 px window.
    AppointmentTypesAdminPage *openSection()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1280, 860));
        appRouter().go(QStringLiteral("/administration"));
        auto *admin = qobject_cast<AdministrationPage *>(app->root->shell()->currentPage());
        if (!admin)
            return nullptr;
        // The section is reached by the index of its tile, so a change in the order of the tiles
        // breaks this opening and the one in the failed-load test. A tile leading elsewhere makes
        // the cast below give null.
        QTest::mouseClick(admin->tile(2), Qt::LeftButton);
        return waitLoaded(qobject_cast<AppointmentTypesAdminPage *>(admin->section()));
    }

    // The section alone in a window whose content is `contentWidth` wide.
    AppointmentTypesAdminPage *openAlone(int contentWidth)
    {
        alone = std::make_unique<AppointmentTypesAdminPage>();
        // The side margins are added on both sides because the table and card layouts are chosen
        // by the width of the content, not of the window. A test asking for 800 therefore gets 800
        // px of content in a window wider by two margins.
        alone->resize(contentWidth + 2 * AppointmentTypesAdminPage::sideMargin, 760);
        alone->show();
        if (!QTest::qWaitForWindowExposed(alone.get()))
            return nullptr;
        AppointmentTypesAdminPage *page = waitLoaded(alone.get());
        // The layout settles after the window is shown. Waiting for the exact content width
        // matters to the tests at 800 and 801 px, where a single pixel decides which layout is
        // right.
        if (page && !QTest::qWaitFor([page, contentWidth] { return page->content()->width() == contentWidth; }))
            return nullptr;
        return page;
    }

    AppointmentTypeFilterOverlay *openFilter(AppointmentTypesAdminPage *page)
    {
        // The overlay is asked for right after the click, with no wait, so it has to exist by the
        // time the click has been handled. Callers verify the pointer, as null means that nothing
        // opened.
        QTest::mouseClick(page->filterButton(), Qt::LeftButton);
        return page->filterButton()->overlay();
    }

    void addOwnType(int id, const char *name, int duration, const char *color)
    {
        store().types.append({id, QString::fromUtf8(name), duration, false, QString::fromUtf8(color), 1});
    }

private Q_SLOTS:
    void init()
    {
        // Runs before every test and before every data row, so each starts with a fresh server, a
        // signed-in admin and a router without a route from the row before.
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("admin"));
        appRouter().reset();
        // The admin's own types, in the order the back-end keeps them.
        store().types.removeIf([](const standin::StoredAppointmentType &t) { return t.ownerId == 1; });
        // With the four built-in types, ids 1 to 4, these make the eight types that the counts
        // below expect. Their values are chosen for the edge cases: names mixing case and accents,
        // 50 min which is not an offered duration, #ff0000 in lower case for an offered colour,
        // and #123456 which is no offered colour.
        addOwnType(21, "suivi diabète", 30, "#D81B60");
        addOwnType(22, "Échographie", 50, "#ff0000");
        addOwnType(23, "Bilan de santé", 45, "#123456");
        addOwnType(24, "certificat médical", 10, "#00897B");
    }
    void cleanup()
    {
        // The pages go before the router is reset and before the fixture, because they use the
        // server that the fixture owns. Taking the server away first would leave living pages with
        // nothing to talk to.
        alone.reset();
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void listsBuiltInAndOwnTypesInFrenchOrder()
    {
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        QVERIFY(page->showsTable());
        // Accents and case weigh only after the letters: "Échographie" among the E.
        QCOMPARE(namesOf(page), (QStringList{"Bilan de santé", "certificat médical", "Consultation", "Échographie",
                                             "Examen", "suivi diabète", "Vaccination", "Visite"}));
        const QList<RecordedRequest> reads = typeRequests(server(), "GET");
        // Opening the section reads the list exactly once. A page that loaded again on being shown
        // would fail here, though its rows would look right.
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().rawPath, QByteArray("/api/v1/AppointmentTypes/1"));
        QVERIFY(reads.first().header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        // The built-in types, and only they, carry the badge.
        for (QWidget *row : page->items()) {
            const bool builtIn = row->property("typeId").toLongLong() < 5;
            QCOMPARE(row->findChild<QLabel *>(QStringLiteral("defaultBadge")) != nullptr, builtIn);
        }
        auto *duration = page->itemOf(22)->findChild<QLabel *>(QStringLiteral("durationText"));
        // The number and its unit are joined by a no-break space, here and in the other duration
        // labels, so they cannot be split over two lines. A plain space in the expected text would
        // not match.
        QCOMPARE(duration->text(), QStringLiteral("50\u00a0min"));
        auto *chip = page->itemOf(22)->findChild<QLabel *>(QStringLiteral("typeChip"));
        QCOMPARE(chip->text(), QStringLiteral("Échographie"));
        QVERIFY(page->selectionChip()->isHidden());

        // A second load replaces the list, it never doubles it.
        QVERIFY(await(page->state().load()));
        QCOMPARE(page->state().types.size(), 8);
        QCOMPARE(page->items().size(), 8);
    }

    void aTypeChipReadsInEveryOfferedColour_data()
    {
        QTest::addColumn<QString>("colour");
        // The rows come from the offered colours themselves, so a colour added to that list is
        // tested without a change here. The pale yellow stands for a colour stored by the back-end
        // that the form does not offer.
        for (const appointmenttypes::ColorChoice &choice : appointmenttypes::colorChoices())
            QTest::newRow(qPrintable(choice.label)) << choice.value;
        QTest::newRow("a pale yellow of the back-end") << QStringLiteral("#fff176");
    }
    void aTypeChipReadsInEveryOfferedColour()
    {
        QFETCH(QString, colour);
        addOwnType(40, "Contrôle", 20, qPrintable(colour));
        // One width on each side of the 800 px limit, so the chip is checked in a table row at
        // 1000 and on a card at 700.
        for (int width : {1000, 700}) {
            AppointmentTypesAdminPage *page = openAlone(width);
            QVERIFY(page);
            QWidget *item = nullptr;
            // The assignment inside the check is repeated at each try, so item ends up pointing at
            // the row once it exists.
            QTRY_VERIFY((item = page->itemOf(40)));
            auto *chip = item->findChild<QLabel *>(QStringLiteral("typeChip"));
            QVERIFY(chip);
            QTRY_VERIFY(chip->isVisible() && chip->width() > 0);
            // As the card shows it: the chip's tint lies over the white card.
            QWidget *window = chip->window();
            const QImage shown = window->grab(QRect(chip->mapTo(window, QPoint()), chip->size())).toImage();
            // The fill is sampled at mid-width, 3 px below the chip's top edge, where it is taken
            // to be background and not lettering. The contrast is then measured against this
            // colour as it appears on screen, tint and card combined.
            const QColor fill = shown.pixelColor(shown.width() / 2, 3);
            // The search for the strongest contrast leaves out 6 px at the left and right and 3 px
            // at the top and bottom, so that edge pixels do not pass for text. A chip of 80 by 24
            // px is thus measured over 68 by 18.
            const double contrast = testing::strongestContrast(shown, fill, shown.rect().adjusted(6, 3, -6, -3));
            QVERIFY2(contrast >= 4, qPrintable(QStringLiteral("%1 px wide: the name stands out %2:1 on %3")
                                                   .arg(width).arg(contrast).arg(fill.name())));
            // The page goes before the next width is opened. The assignment in openAlone() would
            // destroy it only after the new page had been built, and two pages would exist side by
            // side for a moment.
            alone.reset();
        }
    }

    // A name of 300 characters is read on two lines and "…" in the table,
    // cut with "…" on its chip, and whole in the tooltips of both; nothing
    // of it is cut above or below its line.
    void aLongTypeNameEndsWithAnEllipsisAndReadsInItsTooltip_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1000;
        QTest::newRow("cards") << 700;
    }
    void aLongTypeNameEndsWithAnEllipsisAndReadsInItsTooltip()
    {
        QFETCH(int, width);
        QString name;
        // The sentence is 68 characters long, so five rounds give 340, which the next step cuts to
        // 300. trimmed() covers a cut that falls right after a space, since the tests compare the
        // displayed name exactly.
        while (name.size() < 300)
            name += QStringLiteral("Consultation de suivi post-opératoire avec bilan biologique complet ");
        name = name.left(300).trimmed();
        store().types.append({40, name, 40, false, QStringLiteral("#0000FF"), 1});
        AppointmentTypesAdminPage *page = openAlone(width);
        QVERIFY(page);
        QWidget *item = nullptr;
        QTRY_VERIFY((item = page->itemOf(40)));
        auto *label = item->findChild<ElidedLabel *>(QStringLiteral("typeName"));
        auto *chip = item->findChild<QLabel *>(QStringLiteral("typeChip"));
        QVERIFY(label && chip);
        QTRY_VERIFY(label->isVisible() && chip->isVisible() && label->width() > 0);
        QCOMPARE(label->text(), name);
        // text() still returns the whole name, while shownText() holds what is drawn, its lines
        // separated by line breaks. Both are checked, because a label that shortened its own text
        // would lose the name for everyone reading it.
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() <= 2, qPrintable(label->shownText()));
        QVERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        QCOMPARE(label->toolTip(), plainToolTip(name));
        // Every line it shows stands whole inside it.
        const int needed = int(lines.size()) * label->fontMetrics().lineSpacing();
        // The label must be at least as high as its lines together: at a line spacing of 17 px,
        // two lines need 34. With less, the text would be cut at the top or bottom while its
        // string still looked right.
        QVERIFY2(label->contentsRect().height() >= needed,
                 qPrintable(QStringLiteral("%1 px for %2 lines").arg(label->contentsRect().height()).arg(lines.size())));
        for (const QString &line : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width());
        QVERIFY2(chip->text().endsWith(QChar(0x2026)), qPrintable(chip->text()));
        QCOMPARE(chip->toolTip(), plainToolTip(name));
        // The chip must end inside its parent, or its ellipsis would itself be cut off by the
        // edge. The layout check that follows covers the rest of the item.
        QVERIFY(chip->geometry().right() <= chip->parentWidget()->width());
        const QStringList squeezed = layoutcheck::faults(item);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(QLatin1Char('\n'))));
    }

    void headersSortBothWays_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("order");
        const QStringList byName{"Bilan de santé", "certificat médical", "Consultation", "Échographie",
                                 "Examen", "suivi diabète", "Vaccination", "Visite"};
        QStringList reversed = byName;
        // Reversing is enough for the names because no two are equal. It would be wrong for the
        // durations, where equal values keep their order in both directions, so those lists are
        // written out in full.
        std::reverse(reversed.begin(), reversed.end());
        // The list opens sorted by name in ascending order, so the first press on "Motif" already
        // turns it round. A press on another heading starts with ascending order, which is why one
        // press on "Type" or "Durée" gives an ascending list.
        QTest::newRow("Motif pressed: descending") << int(SortKey::name) << 1 << reversed;
        QTest::newRow("Motif twice: ascending again") << int(SortKey::name) << 2 << byName;
        QTest::newRow("Type gives the order of Motif") << int(SortKey::category) << 1 << byName;
        QTest::newRow("Type twice, as Motif descending") << int(SortKey::category) << 2 << reversed;
        // Equal durations keep the order received, in both directions.
        QTest::newRow("Durée ascending")
            << int(SortKey::duration) << 1
            << QStringList{"certificat médical", "Consultation", "Visite", "Examen", "Vaccination", "suivi diabète",
                           "Bilan de santé", "Échographie"};
        // Consultation, Visite, Examen, Vaccination and suivi diabète all last 30 min. They stand
        // in this same order in both lists, as a block between the longer types and the 10 min of
        // the certificat médical. A sort that simply reversed the ascending list would fail this
        // row.
        QTest::newRow("Durée descending")
            << int(SortKey::duration) << 2
            << QStringList{"Échographie", "Bilan de santé", "Consultation", "Visite", "Examen", "Vaccination",
                           "suivi diabète", "certificat médical"};
    }
    void headersSortBothWays()
    {
        QFETCH(int, key);
        QFETCH(int, clicks);
        QFETCH(QStringList, order);
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        // The heading is fetched anew for each press, so the loop does not rely on the same widget
        // surviving a sort.
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(page->heading(SortKey(key)), Qt::LeftButton);
        QCOMPARE(namesOf(page), order);
        QVERIFY(!page->heading(SortKey(key))->icon().isNull());
    }

    void tableAboveEightHundredCardsUpToIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // The limit is on the content width and 800 itself still belongs to the cards, so the two
        // neighbouring values pin the comparison down. Turning "more than" into "at least" would
        // fail the first row.
        QTest::newRow("800 px: cards") << 800 << false;
        QTest::newRow("801 px: table") << 801 << true;
        QTest::newRow("500 px: cards") << 500 << false;
    }
    void tableAboveEightHundredCardsUpToIt()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        AppointmentTypesAdminPage *page = openAlone(width);
        QVERIFY(page);
        QCOMPARE(page->showsTable(), table);
        QCOMPARE(page->showsCards(), !table);
        QCOMPARE(page->items().size(), 8);
        for (QWidget *item : page->items())
            QCOMPARE(item->objectName(), table ? QStringLiteral("typeRow") : QStringLiteral("typeCard"));
        // Crossing the line the other way swaps them in place.
        alone->resize((table ? 700 : 900) + 2 * AppointmentTypesAdminPage::sideMargin, 760);
        // The switch follows the resize through the event loop, hence the waiting check. A page
        // that began as a table at 801 px is now at 700 and has to show cards, with the same eight
        // types and no reload by the test.
        QTRY_COMPARE(page->showsTable(), !table);
        QCOMPARE(page->items().size(), 8);
    }

    void cardsSelectAndCount()
    {
        AppointmentTypesAdminPage *page = openAlone(640);
        QVERIFY(page);
        // All of this test depends on the card layout, which 640 px of content gives; the table
        // has neither the dot nor the card's own selection box.
        QVERIFY(page->showsCards());
        // The dot tells the back-end's default flag.
        QCOMPARE(page->itemOf(1)->findChild<QLabel *>(QStringLiteral("defaultDot"))->property("isDefault").toBool(), true);
        QCOMPARE(page->itemOf(21)->findChild<QLabel *>(QStringLiteral("defaultDot"))->property("isDefault").toBool(), false);

        QTest::mouseClick(page->itemOf(21)->findChild<QToolButton *>(QStringLiteral("cardSelectBox")), Qt::LeftButton);
        QTRY_COMPARE(page->selectionChip()->text(), QStringLiteral("1 sélectionné"));
        QVERIFY(page->selectionChip()->isVisible());
        QVERIFY(page->itemOf(21)->property("selected").toBool());
        // A long press selects too, and opens nothing.
        QWidget *card = page->itemOf(3);
        // The press is sent without its release, so it is the holding alone that selects. The
        // waiting check below keeps events running until the hold has lasted long enough, and the
        // count goes from one to two.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 6));
        QTRY_COMPARE(page->selectionChip()->text(), QStringLiteral("2 sélectionnés"));
        // Selecting rebuilds the cards: the release goes to the card shown now.
        QWidget *pressed = page->itemOf(3);
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(pressed->width() / 2, pressed->height() - 6));
        QVERIFY(!currentSidePanel());
        QVERIFY(page->itemOf(3)->property("selected").toBool());
        // A short press on an own card opens its form.
        QWidget *own = page->itemOf(24);
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(own->width() / 2, own->height() - 6));
        AppointmentTypeForm *form = openForm();
        QVERIFY(form);
        // The form works on its own copy of the type; its name tells that the pressed card's type
        // was opened and not another one.
        QCOMPARE(form->workingCopy().name, QStringLiteral("certificat médical"));
    }

    void protectedTypesStayUntouched_data()
    {
        QTest::addColumn<bool>("cards");
        QTest::newRow("table row") << false;
        QTest::newRow("card") << true;
    }
    void protectedTypesStayUntouched()
    {
        QFETCH(bool, cards);
        // The two openings give the two layouts: 700 px of content shows cards, while the section
        // in the 1280 px window shows the table. The table has a separate edit button, whereas the
        // card has editing in its menu, so the checks below differ.
        AppointmentTypesAdminPage *page = cards ? openAlone(700) : openSection();
        QVERIFY(page);
        QWidget *item = page->itemOf(3);
        QVERIFY(item);
        QVERIFY(item->findChild<QLabel *>(QStringLiteral("defaultBadge")));
        QCOMPARE(item->findChild<QLabel *>(QStringLiteral("defaultBadge"))->text(), QStringLiteral("Défaut"));
        QAction *remove = menuEntry(item, QStringLiteral("delete"));
        QVERIFY(remove && !remove->isEnabled());
        if (cards) {
            QAction *edit = menuEntry(item, QStringLiteral("edit"));
            QVERIFY(edit && !edit->isEnabled());
            // On an own card the same press opens the form, as the test of the cards shows. Here
            // it has to do nothing, or the disabled menu entry could be bypassed by pressing the
            // card.
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() / 2, item->height() - 6));
        } else {
            auto *edit = item->findChild<QToolButton *>(QStringLiteral("editTypeButton"));
            QVERIFY(!edit->isEnabled());
            QCOMPARE(edit->toolTip(), QStringLiteral("Type par défaut non modifiable"));
            QTest::mouseClick(item->findChild<QWidget *>(QStringLiteral("nameCell")), Qt::LeftButton);
        }
        QVERIFY(!currentSidePanel());

        // Whatever asks it, a built-in type is neither edited nor deleted.
        server().clearRequests();
        // The state keeps the order received, so index 2 is the third type whatever the table's
        // sorting. The id is checked next, so a change in that order is noticed here and not as a
        // puzzling failure further down.
        const AppointmentType examen = page->state().types.at(2);
        QCOMPARE(examen.id, qint64(3));
        for (const QString &value : {QStringLiteral("edit"), QStringLiteral("delete")}) {
            // Calls the page's action directly, past the disabled buttons. This shows that the
            // refusal lies in the action as well, so a new way of reaching it is covered too.
            page->runAction(examen, value);
            QCOMPARE(shownToast(), QStringLiteral("Action non autorisée|Les types de rendez-vous par défaut ne peuvent pas être "
                                                 "modifiés ou supprimés."));
            QVERIFY(!currentSidePanel());
            QVERIFY(!QApplication::activeModalWidget());
        }
        QVERIFY(server().requestsTo(typesPath).isEmpty());
    }

    void filterPanel_data()
    {
        // The scenario's text picks the branch in the test. The last branch serves "closed",
        // "barrier" and "escape" and ends in the Escape key for a name it does not know, so a new
        // row needs a branch of its own.
        QTest::addColumn<QString>("scenario");
        QTest::newRow("a query in capitals finds lower case") << "capitals";
        QTest::newRow("a query in lower case finds capitals") << "lower";
        QTest::newRow("Visite keeps id 2 alone") << "visite";
        QTest::newRow("nothing found") << "nothingFound";
        QTest::newRow("closed after typing applies nothing") << "closed";
        QTest::newRow("the dimmed area applies nothing") << "barrier";
        QTest::newRow("Escape applies nothing") << "escape";
        QTest::newRow("the confirmed cancel clears the filter") << "cancel";
    }
    void filterPanel()
    {
        QFETCH(QString, scenario);
        // An own type named like a built-in one: the chip goes by id.
        addOwnType(25, "Visite", 20, "#00FF00");
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        const QStringList all = namesOf(page);
        // The usual eight types and the second "Visite", added before the page loads.
        QCOMPARE(all.size(), 9);
        AppointmentTypeFilterOverlay *overlay = openFilter(page);
        QVERIFY(overlay);
        QVERIFY(overlay->chip(QStringLiteral("Tous"))->isChecked());
        // Captures overlay by reference, so after the panel has been opened again and overlay
        // assigned anew, the same lambda presses the button of the new panel and not of the one
        // that is gone.
        auto apply = [&] { QTest::mouseClick(overlay->applyButton(), Qt::LeftButton); };

        if (scenario == QLatin1String("capitals")) {
            typeText(overlay->searchField(), QStringLiteral("SUIVI"));
            apply();
            QTRY_COMPARE(namesOf(page), QStringList{"suivi diabète"});
            QVERIFY(page->filterButton()->showsBadge());
        } else if (scenario == QLatin1String("lower")) {
            typeText(overlay->searchField(), QStringLiteral("vaccin"));
            apply();
            QTRY_COMPARE(namesOf(page), QStringList{"Vaccination"});
        } else if (scenario == QLatin1String("visite")) {
            QTest::mouseClick(overlay->chip(QStringLiteral("Visite")), Qt::LeftButton);
            QVERIFY(overlay->chip(QStringLiteral("Visite"))->isChecked());
            QVERIFY(!overlay->chip(QStringLiteral("Tous"))->isChecked());
            apply();
            // Compares ids because the names would prove nothing: type 25 is also called "Visite".
            // A filter by name would give both 2 and 25 here.
            QTRY_COMPARE(idsOf(page), QList<qint64>{2});
            QVERIFY(page->filterButton()->showsBadge());
            // Chosen again, the chip unchooses its type.
            overlay = openFilter(page);
            // The new overlay is built from the filter applied, so the chip has to come up already
            // checked. Pressing it then clears the choice, and "Tous" takes its place without
            // being pressed.
            QVERIFY(overlay->chip(QStringLiteral("Visite"))->isChecked());
            QTest::mouseClick(overlay->chip(QStringLiteral("Visite")), Qt::LeftButton);
            QVERIFY(overlay->chip(QStringLiteral("Tous"))->isChecked());
            apply();
            QTRY_COMPARE(namesOf(page), all);
            QVERIFY(!page->filterButton()->showsBadge());
        } else if (scenario == QLatin1String("nothingFound")) {
            typeText(overlay->searchField(), QStringLiteral("kinésithérapie"));
            apply();
            QTRY_VERIFY(page->showsEmpty());
            QCOMPARE(page->emptyTitle()->text(), QStringLiteral("Aucun motif trouvé"));
            QCOMPARE(page->emptyText()->text(), QStringLiteral("Essayez de modifier vos critères de recherche"));
            // A search without a result differs from an empty list: it has its own texts, and the
            // button to create a type is hidden because types do exist. The test of the empty list
            // expects that button to be visible.
            QVERIFY(page->emptyCreateButton()->isHidden());
        } else if (scenario == QLatin1String("cancel")) {
            typeText(overlay->searchField(), QStringLiteral("suivi"));
            apply();
            QTRY_COMPARE(namesOf(page).size(), 1);
            overlay = openFilter(page);
            QCOMPARE(overlay->searchField()->text(), QStringLiteral("suivi"));
            // A filter holds nothing to keep: its "Annuler" asks nothing.
            QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton);
            QVERIFY(!QApplication::activeModalWidget());
            // The overlay goes away through the event loop, so its end is waited for. Cancelling
            // also removes the filter applied earlier, which shows in the list, in the badge and
            // in the state; checking one alone could miss a filter that is still active.
            QTRY_VERIFY(!page->filterButton()->overlay());
            QTRY_COMPARE(namesOf(page), all);
            QVERIFY(!page->filterButton()->showsBadge());
            QVERIFY(!page->state().filter.isActive());
        } else {
            // Both parts of the filter are changed, the text and the chip. If closing the panel
            // applied either one, the list would shrink from nine types and the comparison below
            // would fail.
            typeText(overlay->searchField(), QStringLiteral("suivi"));
            QTest::mouseClick(overlay->chip(QStringLiteral("Examen")), Qt::LeftButton);
            // Three ways to leave without applying. The press for "barrier" lands 20 px from the
            // left and 20 px from the bottom of the overlay, a point outside the panel; inside the
            // panel it would not count as a press on the dimmed area.
            if (scenario == QLatin1String("closed"))
                QTest::mouseClick(overlay->closeButton(), Qt::LeftButton);
            else if (scenario == QLatin1String("barrier"))
                QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, overlay->height() - 20));
            else
                QTest::keyClick(overlay, Qt::Key_Escape);
            QTRY_VERIFY(!page->filterButton()->overlay());
            QCOMPARE(namesOf(page), all);
            QVERIFY(!page->filterButton()->showsBadge());
            QVERIFY(!page->state().filter.isActive());
            // The next opening starts from the filter applied, not from what was dropped.
            overlay = openFilter(page);
            QCOMPARE(overlay->searchField()->text(), QString());
            QVERIFY(overlay->chip(QStringLiteral("Tous"))->isChecked());
        }
    }

    void filterPanelPlacement_data()
    {
        QTest::addColumn<int>("buttonLeft");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("left");
        // The panel is 600 px wide. At 600 in a window of 1200 its right edge touches the window's
        // edge exactly, and it stays. At 800 it would end at 1400, so it moves to 1200 - 600 - 16
        // = 584. In a window of 500 the same sum gives -116, and 8 is used instead.
        QTest::newRow("at the button") << 300 << 1200 << 300;
        QTest::newRow("just fitting") << 600 << 1200 << 600;
        QTest::newRow("pulled in near the right edge") << 800 << 1200 << 584;
        QTest::newRow("narrow window") << 100 << 500 << 8;
    }
    void filterPanelPlacement()
    {
        QFETCH(int, buttonLeft);
        QFETCH(int, windowWidth);
        QFETCH(int, left);
        QCOMPARE(floatingPanelLeft(buttonLeft, windowWidth, 600), left);
        // The button's rectangle starts at 100 and is 40 high, so its lower edge is at 140; with a
        // gap of 8 the panel starts at 148. The left position must equal the one from the general
        // rule, which shows that both calls use the same width of 600.
        const QPoint at = AppointmentTypeFilterOverlay::panelPosition(QRect(buttonLeft, 100, 90, 40), windowWidth);
        QCOMPARE(at, QPoint(left, 148));
    }

    void filterPanelOpensWhereTheRuleSays_data()
    {
        QTest::addColumn<int>("contentWidth");
        QTest::newRow("wide window: pulled in") << 1000;
        QTest::newRow("narrow window: at 8") << 520;
    }
    void filterPanelOpensWhereTheRuleSays()
    {
        QFETCH(int, contentWidth);
        AppointmentTypesAdminPage *page = openAlone(contentWidth);
        QVERIFY(page);
        AppointmentTypeFilterOverlay *overlay = openFilter(page);
        QVERIFY(overlay);
        // The overlay covers the page exactly, so a position inside the overlay and the button's
        // position mapped to the page are in the same coordinates. The comparisons below rely on
        // that.
        QCOMPARE(overlay->geometry(), page->rect());
        const QRect button(page->filterButton()->mapTo(page, QPoint(0, 0)), page->filterButton()->size());
        // The same rule as in the placement table, applied to the real page. An overlay 1100 px
        // wide would put the panel at 1100 - 600 - 16 = 484; where the result is negative, the
        // panel stands at 8.
        const int expected = page->width() - 600 - 16 < 0 ? 8 : page->width() - 600 - 16;
        QCOMPARE(overlay->panel()->x(), expected);
        // QRect::bottom() is the last row inside the rectangle, not the edge below it. For a top
        // of 100 and a height of 40 it gives 139, so 1 is added to reach the edge and 8 for the
        // gap, which makes 148.
        QCOMPARE(overlay->panel()->y(), button.bottom() + 1 + 8);
        QCOMPARE(overlay->panel()->width(), 600);
    }

    void createForm_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("unchanged") << "unchanged";
        QTest::newRow("refused") << "refused";
        QTest::newRow("double click") << "doubleClick";
        QTest::newRow("blank name") << "blank";
        QTest::newRow("suggestion of 50 min") << "suggestion";
    }
    void createForm()
    {
        QFETCH(QString, scenario);
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        server().clearRequests();
        if (scenario == QLatin1String("refused"))
            server().fail("POST", typesPath, Failure{.status = 500});
        if (scenario == QLatin1String("doubleClick"))
            server().fail("POST", typesPath, Failure{.held = true});
        QTest::mouseClick(page->newTypeButton(), Qt::LeftButton);
        AppointmentTypeForm *form = openForm();
        QVERIFY(form);
        QVERIFY(qobject_cast<AppointmentTypeCreateForm *>(form));
        // These are the values of a blank form, the ones the unchanged scenario sends. The 11
        // durations and 7 colours are the plain offered lists, with no extra entry for a value
        // outside them.
        QCOMPARE(form->nameField()->text(), QStringLiteral("Consultation"));
        QCOMPARE(form->durationDropdown()->comboBox()->currentText(), QStringLiteral("30\u00a0min"));
        QCOMPARE(form->colorDropdown()->comboBox()->currentText(), QStringLiteral("Cyan"));
        QCOMPARE(form->durationDropdown()->comboBox()->count(), 11);
        QCOMPARE(form->colorDropdown()->comboBox()->count(), 7);
        // A QPointer turns null when the form is destroyed, so a later check can tell whether the
        // form survived the refusal. A plain pointer would keep its value and tell nothing.
        QPointer<AppointmentTypeForm> guard(form);

        if (scenario == QLatin1String("unchanged")) {
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!currentSidePanel());
            const QList<RecordedRequest> posts = typeRequests(server(), "POST");
            QCOMPARE(posts.size(), 1);
            QCOMPARE(posts.first().body,
                     QByteArray("{\"id\":1,\"name\":\"Consultation\",\"duration\":30,\"isDefault\":false,\"color\":\"#0077C2\"}"));
            QTRY_COMPARE(page->state().types.size(), 9);
            const AppointmentType created = page->state().types.last();
            QVERIFY(created.id >= 5);
            QVERIFY(store().findType(int(created.id)));
            QVERIFY(page->itemOf(created.id));
            QCOMPARE(shownToast(), QStringLiteral("Création réussie|La création du motif de consultation a été réussie."));
        } else if (scenario == QLatin1String("refused")) {
            retypeName(form, QStringLiteral("Téléconsultation"));
            chooseIn(form->durationDropdown(), QStringLiteral("15\u00a0min"));
            chooseIn(form->colorDropdown(), QStringLiteral("Vert"));
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(shownToast().startsWith(QStringLiteral("Erreur|Impossible de créer le motif")));
            // The toast and the end of the busy state need not come together. The second save
            // further down needs a button that is ready again.
            QTRY_VERIFY(!form->saveButton()->isBusy());
            // Nothing typed is lost: the panel is there with its entries.
            QVERIFY(guard && currentSidePanel());
            QCOMPARE(form->nameField()->text(), QStringLiteral("Téléconsultation"));
            QCOMPARE(form->durationDropdown()->comboBox()->currentText(), QStringLiteral("15\u00a0min"));
            QCOMPARE(form->colorDropdown()->comboBox()->currentText(), QStringLiteral("Vert"));
            QCOMPARE(page->state().types.size(), 8);
            // Saved again once the back-end takes it.
            server().clearFailures();
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!currentSidePanel());
            // The last POST is the one sent by the second save, once the failure has been cleared.
            // Its body proves that the colour chosen before the refusal went out with it.
            QCOMPARE(textAt(typeRequests(server(), "POST").last().json(), "color"), QStringLiteral("#00FF00"));
            QCOMPARE(page->state().types.last().name, QStringLiteral("Téléconsultation"));
        } else if (scenario == QLatin1String("doubleClick")) {
            // The save button gets a double click and then one more click while the first request
            // is unanswered. A form that did not block itself would send a POST for each press
            // that counts as a click.
            QTest::mouseDClick(form->saveButton(), Qt::LeftButton);
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            // Waits until the request has really arrived before letting it go. A release sent too
            // early would find nothing held, and the form would then go on waiting.
            QTRY_VERIFY(server().heldCount() >= 1);
            server().releaseHeld();
            QTRY_VERIFY(!currentSidePanel());
            QCOMPARE(typeRequests(server(), "POST").size(), 1);
            QCOMPARE(page->state().types.size(), 9);
        } else if (scenario == QLatin1String("blank")) {
            // Three spaces are text but not a name, so the form must treat them as empty. It
            // refuses before sending anything: the message appears, the panel stays and no POST is
            // recorded.
            retypeName(form, QStringLiteral("   "));
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(form->nameMessage()->isVisible());
            QCOMPARE(form->nameMessage()->text(), QStringLiteral("Le motif de consultation est obligatoire"));
            QVERIFY(currentSidePanel());
            QVERIFY(typeRequests(server(), "POST").isEmpty());
            // Typing a name takes the message away.
            typeText(form->nameField()->editor(), QStringLiteral("Bilan"));
            QVERIFY(form->nameMessage()->isHidden());
        } else {
            // On the create form a suggestion fills in both the name and the duration. Its 50 min
            // are not among the 11 offered durations, so the dropdown gains a twelfth entry. The
            // edit form behaves differently, as the rows of its test show.
            pickSuggestion(form, QStringLiteral("chirurgie"), QStringLiteral("Petite chirurgie"));
            QCOMPARE(form->workingCopy().name, QStringLiteral("Petite chirurgie"));
            QCOMPARE(form->workingCopy().duration, 50);
            // The duration outside the list shows as one more entry.
            QCOMPARE(form->durationDropdown()->comboBox()->currentText(), QStringLiteral("50\u00a0min"));
            QCOMPARE(form->durationDropdown()->comboBox()->count(), 12);
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!currentSidePanel());
            const Json sent = typeRequests(server(), "POST").first().json();
            QCOMPARE(textAt(sent, "name"), QStringLiteral("Petite chirurgie"));
            QCOMPARE(sent["duration"].get<int>(), 50);
        }
    }

    // The type's creation is answered only after the client gave up; it is
    // saved again from the same form, or from one closed and opened again for
    // the same type: the agenda has it once, and what was shown in between
    // said its outcome was unknown.
    void aTimedOutTypeSavedAgainIsCreatedOnce_data() { testing::addArrivalAndReopenRows(); }
    void aTimedOutTypeSavedAgainIsCreatedOnce()
    {
        // Each row answers two questions: did the creation reach the store although the client
        // gave up waiting, and is it saved again from the same form or from a reopened one. In all
        // of them the type must end up stored once.
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString name = QStringLiteral("Téléconsultation");
        const auto stored = [&] {
            int count = 0;
            for (const standin::StoredAppointmentType &type : store().types)
                count += type.name == name;
            return count;
        };
        const auto shown = [&](AppointmentTypesAdminPage *page) {
            int count = 0;
            for (const AppointmentType &type : page->state().types)
                count += type.name == name;
            return count;
        };
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        // The return type is written out because the lambda returns nullptr in one place and a
        // form in the other, which the compiler cannot bring to one type by itself.
        const auto openTyped = [&]() -> AppointmentTypeForm * {
            QTest::mouseClick(page->newTypeButton(), Qt::LeftButton);
            AppointmentTypeForm *form = openForm();
            if (!form)
                return nullptr;
            retypeName(form, name);
            chooseIn(form->durationDropdown(), QStringLiteral("15\u00a0min"));
            chooseIn(form->colorDropdown(), QStringLiteral("Vert"));
            return form;
        };
        QPointer<AppointmentTypeForm> form = openTyped();
        QVERIFY(form);
        testing::answerNextTooLate(server(), "POST", typesPath, arrived);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(form->saveButton()->isBusy());
        // The button stays busy until the client gives up, so the wait is given a limit that
        // reaches past that moment.
        QTRY_VERIFY_WITH_TIMEOUT(!form->saveButton()->isBusy(), testing::pastSilenceMs());
        // The toast is read now and kept, as the second save brings a toast of its own. Its
        // wording is checked at the end of the test.
        const QString said = shownToast();
        QVERIFY(form && currentSidePanel());
        QCOMPARE(form->nameField()->text(), name);
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const QString cancelled = testing::cancelDroppingTyping(form->cancelButton(), [&] { return !currentSidePanel(); });
            // The helper returns an empty text when the form could be cancelled and its typing
            // dropped; otherwise the text says what went wrong and becomes the failure message.
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            // The page hears that its panel ended through the event queue; a
            // press sent straight to its button would come first.
            QCoreApplication::processEvents();
            form = openTyped();
            QVERIFY(form);
        }
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!currentSidePanel());
        QCOMPARE(stored(), 1);
        // When the first attempt was stored, the second save sends no further POST and the count
        // stays at 1. When it was not, the type has to be sent again, which makes 2. In both cases
        // the store holds it once.
        QCOMPARE(typeRequests(server(), "POST").size(), arrived ? 1 : 2);
        QTRY_COMPARE(shown(page), 1);
        // After a time-out the client cannot know the outcome, so the toast has to say that the
        // type may already be saved. The next check makes sure it does not also claim that the
        // creation failed, which would be untrue in the rows where it arrived.
        QVERIFY2(said.startsWith(QStringLiteral("Le motif a peut-être déjà été enregistré|")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Impossible de créer le motif")), qPrintable(said));
        // Lets go of the answer still held back, so no request is left open when the window and
        // the server are taken down.
        server().releaseHeld();
    }

    void editForm_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("color");
        // The exact body expected in the PUT. It stays empty in the two rows where the save fails,
        // since the test returns there before it compares the body.
        QTest::addColumn<QByteArray>("sent");
        // Saving a new name must not change the other values. The 50 min are shown though they are
        // not an offered duration. The colour is recognised as "Rouge" despite its lower-case
        // letters, and it is sent back as #ff0000, in the spelling it was stored with.
        QTest::newRow("50 min and #ff0000 kept after a rename")
            << 22 << "rename" << "50\u00a0min" << "Rouge"
            << QByteArray("{\"id\":22,\"name\":\"Échographie pelvienne\",\"duration\":50,\"isDefault\":false,\"color\":\"#ff0000\"}");
        // A colour outside the seven gets an entry of its own that shows its value. Saving without
        // a change sends it back as it was, instead of replacing it with an offered one.
        QTest::newRow("a colour of none of the seven")
            << 23 << "unchanged" << "45\u00a0min" << "Personnalisée (#123456)"
            << QByteArray("{\"id\":23,\"name\":\"Bilan de santé\",\"duration\":45,\"isDefault\":false,\"color\":\"#123456\"}");
        // The suggestion lasts 50 min, which the list does not offer, so on the edit form only the
        // name changes and the type keeps its 30 min.
        QTest::newRow("a suggestion of 50 min sets only the name")
            << 21 << "suggestion" << "30\u00a0min" << "Personnalisée (#D81B60)"
            << QByteArray("{\"id\":21,\"name\":\"Petite chirurgie\",\"duration\":30,\"isDefault\":false,\"color\":\"#D81B60\"}");
        // Here the suggested 20 min are among the offered durations, so they replace the 30 min
        // along with the name. The colour is not part of a suggestion and stays.
        QTest::newRow("a suggestion of 20 min sets both")
            << 21 << "suggestion20" << "30\u00a0min" << "Personnalisée (#D81B60)"
            << QByteArray("{\"id\":21,\"name\":\"Suivi asthme\",\"duration\":20,\"isDefault\":false,\"color\":\"#D81B60\"}");
        QTest::newRow("other values chosen")
            << 22 << "chosen" << "50\u00a0min" << "Rouge"
            << QByteArray("{\"id\":22,\"name\":\"Échographie\",\"duration\":90,\"isDefault\":false,\"color\":\"#0000FF\"}");
        QTest::newRow("refused") << 22 << "refused" << "50\u00a0min" << "Rouge" << QByteArray();
        QTest::newRow("answered as changing nothing") << 22 << "unchanged by the back-end" << "50\u00a0min" << "Rouge"
                                                     << QByteArray();
    }
    void editForm()
    {
        QFETCH(int, id);
        QFETCH(QString, scenario);
        QFETCH(QString, duration);
        QFETCH(QString, color);
        QFETCH(QByteArray, sent);
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        server().clearRequests();
        if (scenario == QLatin1String("refused"))
            server().fail("PUT", typesPath, Failure{.status = 500});
        const bool didNothing = scenario == QLatin1String("unchanged by the back-end");
        if (didNothing)
            server().fail("PUT", typesPath, standin::doneNothing(false));
        QTest::mouseClick(page->itemOf(id)->findChild<QToolButton *>(QStringLiteral("editTypeButton")), Qt::LeftButton);
        AppointmentTypeForm *form = openForm();
        QVERIFY(qobject_cast<AppointmentTypeEditForm *>(form));
        QCOMPARE(form->durationDropdown()->comboBox()->currentText(), duration);
        QCOMPARE(form->colorDropdown()->comboBox()->currentText(), color);
        // A copy taken before the save. After a refusal the type in the page's state must still
        // equal it, which shows that the change was not applied ahead of the answer.
        const AppointmentType before = typeWithId(page->state().types, id);

        // The text is added to the existing name, with nothing selected or cleared first, so
        // "Échographie" becomes "Échographie pelvienne". The row answered as changing nothing
        // needs an edit too, or there would be no difference to see afterwards.
        if (scenario == QLatin1String("rename") || didNothing)
            typeText(form->nameField()->editor(), QStringLiteral(" pelvienne"));
        else if (scenario == QLatin1String("suggestion"))
            pickSuggestion(form, QStringLiteral("chirurgie"), QStringLiteral("Petite chirurgie"));
        else if (scenario == QLatin1String("suggestion20"))
            pickSuggestion(form, QStringLiteral("asthme"), QStringLiteral("Suivi asthme"));
        else if (scenario == QLatin1String("chosen")) {
            chooseIn(form->durationDropdown(), QStringLiteral("1\u00a0h\u00a030\u00a0min"));
            chooseIn(form->colorDropdown(), QStringLiteral("Bleu"));
        }
        QPointer<AppointmentTypeForm> guard(form);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);

        // The two failing rows return early. Their expected body is empty, and parsing it further
        // down would throw.
        if (scenario == QLatin1String("refused")) {
            QTRY_VERIFY(shownToast().startsWith(QStringLiteral("Erreur|Impossible de modifier le motif")));
            QVERIFY(guard && currentSidePanel());
            QCOMPARE(typeWithId(page->state().types, id), before);
            return;
        }
        // The request is answered, but the answer says that nothing was changed. The form has to
        // treat this like a refusal: an error toast, the panel still open with the typed name, and
        // the old name both in the state and in the row.
        if (didNothing) {
            QTRY_VERIFY(shownToast().startsWith(QStringLiteral("Erreur|Impossible de modifier le motif")));
            QVERIFY(guard && currentSidePanel());
            QCOMPARE(form->nameField()->text(), before.name + QStringLiteral(" pelvienne"));
            QCOMPARE(typeWithId(page->state().types, id), before);
            QCOMPARE(nameOf(page->itemOf(id)), before.name);
            return;
        }
        QTRY_VERIFY(!currentSidePanel());
        const QList<RecordedRequest> puts = typeRequests(server(), "PUT");
        QCOMPARE(puts.size(), 1);
        // The path carries no id; the type to change is named in the body alone. Deletion is the
        // other way round, with the id in the path.
        QCOMPARE(puts.first().rawPath, QByteArray("/api/v1/AppointmentTypes"));
        QCOMPARE(puts.first().body, sent);
        QCOMPARE(shownToast(), QStringLiteral("Modification réussie|La modification du motif de consultation a été réussie."));
        // The row and the store are compared with values read from the expected body, so each data
        // row states its expectation once. The colour is compared as text, so a change of case in
        // the store would fail as well.
        const Json body = json::parse(sent);
        QCOMPARE(nameOf(page->itemOf(id)), textAt(body, "name"));
        QCOMPARE(store().findType(id)->color, textAt(body, "color"));
    }

    void failedLoadShowsTheErrorAndRetries_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("status 500") << Failure{.status = 500};
        QTest::newRow("malformed body") << Failure{.malformedBody = true};
        QTest::newRow("no data key") << Failure{.removeKey = QStringLiteral("data")};
        // Builds a reply that is complete except for the type's isDefault. The envelope and the
        // other fields are there, so the load can fail for that one key alone, and a client that
        // quietly assumed a default would be found out.
        OrderedJson type = OrderedJson::object();
        type["id"] = 1;
        type["name"] = "Consultation";
        type["duration"] = 30;
        type["color"] = "#0077C2";
        OrderedJson withoutFlag = OrderedJson::object();
        withoutFlag["succeeded"] = true;
        withoutFlag["messages"] = OrderedJson::array();
        withoutFlag["data"] = OrderedJson::array({type});
        QTest::newRow("a type without isDefault") << Failure{.body = withoutFlag};
        QTest::newRow("silence") << Failure{.silent = true};
    }
    void failedLoadShowsTheErrorAndRetries()
    {
        QFETCH(Failure, failure);
        // Only the silence waits for the client to give up, after its silent test's time-out.
        if (failure.silent)
            ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        // Arranged before the window opens, because the section starts loading as soon as its tile
        // is pressed. The ":userId" part stands for any id in that place of the route.
        server().fail("GET", typesPath + QStringLiteral("/:userId"), failure);
        // Opened step by step and not through openSection(), whose wait for a finished load has no
        // allowance for a silent server. The check on the error further down adds the silence
        // time-out to its own limit.
        app = std::make_unique<testing::AppWindow>(QSize(1280, 860));
        appRouter().go(QStringLiteral("/administration"));
        auto *admin = qobject_cast<AdministrationPage *>(app->root->shell()->currentPage());
        QVERIFY(admin);
        QTest::mouseClick(admin->tile(2), Qt::LeftButton);
        auto *page = qobject_cast<AppointmentTypesAdminPage *>(admin->section());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->showsError(), testing::defaultWaitMs() + testing::silenceTimeoutMs());
        // Said once, where the types would be: no toast besides.
        QCOMPARE(shownToast(), QString());
        QVERIFY(!page->errorView()->message().isEmpty());
        // A failed load must not look like an empty list: neither the empty view nor its title may
        // appear, since they would tell the admin that there are no types when nothing is known
        // about them.
        QVERIFY(!page->showsEmpty());
        QVERIFY(page->emptyTitle()->text() != QStringLiteral("Aucun motif configuré"));
        QVERIFY(page->items().isEmpty());

        // The failure has to be lifted before the retry, or the second load would meet it again.
        // All eight types must then be there, with the table in place of the error.
        server().clearFailures();
        QTest::mouseClick(page->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->showsTable());
        QCOMPARE(page->items().size(), 8);
    }

    void emptyListInvitesToCreate()
    {
        // Uses the failure hook to replace the reply, although the reply itself is a success: a
        // well-formed envelope with no types in it. The page has to tell this apart from a failed
        // load and invite the admin to create a type, with no toast.
        server().fail("GET", typesPath + QStringLiteral("/:userId"),
                      Failure{.body = OrderedJson{{"succeeded", true}, {"messages", OrderedJson::array()},
                                                  {"data", OrderedJson::array()}}});
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        QVERIFY(page->showsEmpty());
        QCOMPARE(page->emptyTitle()->text(), QStringLiteral("Aucun motif configuré"));
        QCOMPARE(page->emptyText()->text(), QStringLiteral("Créez votre premier motif de consultation"));
        QVERIFY(page->emptyCreateButton()->isVisible());
        QVERIFY(shownToast().isEmpty());
        QTest::mouseClick(page->emptyCreateButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<AppointmentTypeCreateForm *>(openForm()));
    }

    void deleteAfterConfirmation_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("confirmed") << "confirmed";
        QTest::newRow("refused by the back-end") << "failed";
        QTest::newRow("answered as deleting nothing") << "nothing";
        QTest::newRow("cancelled") << "cancelled";
    }
    void deleteAfterConfirmation()
    {
        QFETCH(QString, scenario);
        AppointmentTypesAdminPage *page = openSection();
        QVERIFY(page);
        // Two types are selected beforehand, the one to be deleted and another one. The count then
        // tells a selection that was corrected, going from 2 to 1, from one that was left alone or
        // emptied.
        page->itemOf(24)->findChild<QCheckBox *>(QStringLiteral("rowCheck"))->click();
        page->itemOf(21)->findChild<QCheckBox *>(QStringLiteral("rowCheck"))->click();
        QCOMPARE(page->selectionChip()->text(), QStringLiteral("2 sélectionnés"));
        server().clearRequests();
        if (scenario == QLatin1String("failed"))
            server().fail("DELETE", typesPath + QStringLiteral("/:id"), Failure{.status = 500});
        if (scenario == QLatin1String("nothing"))
            server().fail("DELETE", typesPath + QStringLiteral("/:id"), standin::doneNothing(false));

        QString question;
        // The answer is registered before the deletion is triggered, so it is ready when the
        // question opens. The handler keeps the question's text by reference for the check below
        // and presses the button the scenario calls for.
        testing::onNextModal([&question, scenario](QWidget *dialog) {
            if (auto *text = dialog->findChild<QLabel *>(QStringLiteral("confirmationText")))
                question = text->text();
            const char *name = scenario == QLatin1String("cancelled") ? "cancelButton" : "confirmButton";
            if (auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(name)))
                button->click();
        });
        QAction *remove = menuEntry(page->itemOf(24), QStringLiteral("delete"));
        QVERIFY(remove && remove->isEnabled());
        remove->trigger();
        // The question's text is filled in by the handler, so waiting for it means waiting for the
        // dialog. The name stands between guillemets with no-break spaces inside them, which the
        // expected text has to repeat.
        QTRY_VERIFY(!question.isEmpty());
        QCOMPARE(question, QStringLiteral("Êtes-vous sûr de vouloir supprimer le motif «\u00a0certificat médical\u00a0»\u00a0?"));

        if (scenario == QLatin1String("cancelled")) {
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // Cancelling ends the matter on the client: no DELETE is sent and the type keeps its
            // row.
            QVERIFY(typeRequests(server(), "DELETE").isEmpty());
            QVERIFY(page->itemOf(24));
            return;
        }
        QTRY_COMPARE(typeRequests(server(), "DELETE").size(), 1);
        QCOMPARE(typeRequests(server(), "DELETE").first().rawPath, QByteArray("/api/v1/AppointmentTypes/24"));
        if (scenario == QLatin1String("confirmed")) {
            // The row disappears once the answer has been handled, so its absence is waited for.
            // Of the eight types seven are left, and the store is checked as well, as a row could
            // be removed from view without any deletion.
            QTRY_VERIFY(!page->itemOf(24));
            QCOMPARE(page->items().size(), 7);
            // The type that is gone is no longer counted.
            QCOMPARE(page->selectionChip()->text(), QStringLiteral("1 sélectionné"));
            QCOMPARE(shownToast(), QStringLiteral("Suppression réussie|Le motif de consultation a été supprimé."));
            QVERIFY(!store().findType(24));
        } else {
            // An error status and an answer that nothing was deleted lead to the same result: the
            // same error toast, all eight rows still there, and the selection still at two,
            // because no type has gone.
            QTRY_VERIFY(shownToast().startsWith(QStringLiteral("Erreur|Impossible de supprimer le motif de consultation.")));
            QVERIFY(page->itemOf(24));
            QCOMPARE(page->items().size(), 8);
            QCOMPARE(page->selectionChip()->text(), QStringLiteral("2 sélectionnés"));
        }
    }

    void consultationReasons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("capitals find lower case")
            << "SUIVI" << QStringList{"Suivi de grossesse", "Suivi diabète", "Suivi de croissance", "Suivi hypertension",
                                      "Suivi asthme", "Suivi nutritionnel", "Suivi thyroïde"};
        QTest::newRow("accented text") << "écho" << QStringList{"Échographie"};
        // The names are left empty because this row checks the number alone; the test returns
        // before it would compare them.
        QTest::newRow("at most ten") << "e" << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void consultationReasons()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const QList<appointmenttypes::ConsultationReason> reasons = appointmenttypes::loadConsultationReasons();
        // At least 40 reasons are needed for the limit of ten to mean anything: with fewer than
        // ten, a missing limit would go unnoticed.
        QVERIFY(reasons.size() >= 40);
        QCOMPARE(reasons.first().name.value_or(QString()), QStringLiteral("Consultation générale"));
        // Name and duration are both optional in a reason. The fallback of -1 cannot be mistaken
        // for a real duration, so a missing one fails the comparison.
        QCOMPARE(reasons.first().duration.value_or(-1), 20);
        const QList<appointmenttypes::ConsultationReason> found = appointmenttypes::suggestReasons(reasons, text);
        if (text == QLatin1String("e")) {
            QCOMPARE(found.size(), 10);
            return;
        }
        QStringList foundNames;
        for (const auto &reason : found)
            foundNames << reason.name.value_or(QString());
        // The comparison includes the order: the suggestions come in the order of the list, not
        // alphabetically, as "Suivi de grossesse" before "Suivi diabète" shows.
        QCOMPARE(foundNames, names);
        // An empty text offers the first ten, in the list's order.
        const auto first = appointmenttypes::suggestReasons(reasons, QString());
        QCOMPARE(first.size(), 10);
        QCOMPARE(first.at(1).name.value_or(QString()), QStringLiteral("Renouvellement d'ordonnance"));
    }

    void unreadableReasonsOfferNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content means that no file is written at all, so the loader is given a path that
        // does not exist.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("[{\"name\": ");
        QTest::newRow("not a list") << QByteArray("{\"name\":\"Consultation\",\"duration\":20}");
        QTest::newRow("a duration in words") << QByteArray("[{\"name\":\"Consultation\",\"duration\":\"vingt\"}]");
    }
    void unreadableReasonsOfferNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("motif_consultation.json"));
        if (!content.isEmpty()) {
            // The file lives in this inner block, so its destructor closes it and writes out its
            // buffer before the loader opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The expected message has to be announced before the call that logs it. It also works as
        // a check: QTest fails the test when an announced message never comes, so an unreadable
        // file must leave a trace in the log as well as an empty list.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Erreur lors du chargement des motifs de consultation: .+")));
        QVERIFY(appointmenttypes::loadConsultationReasons(path).isEmpty());
        // Entries without a name or a duration are kept as they are.
        QFile partial(dir.filePath(QStringLiteral("partial.json")));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write("[{\"duration\":15},{\"name\":\"Visite\"}]");
        // Closed by hand because the object is still alive when the loader reads the file; without
        // it the text could still be in the buffer and the file appear empty.
        partial.close();
        const auto reasons = appointmenttypes::loadConsultationReasons(partial.fileName());
        QCOMPARE(reasons.size(), 2);
        // The missing parts stay unset and are not filled with an empty name or a 0, so a reader
        // can tell "not given" from a real value. One incomplete entry does not make the rest of
        // the list unusable either.
        QVERIFY(!reasons[0].name && reasons[0].duration == 15);
        QVERIFY(reasons[1].name == QStringLiteral("Visite") && !reasons[1].duration);
    }

    void durationAndColourChoices()
    {
        using namespace appointmenttypes;
        QStringList labels;
        for (const DurationChoice &choice : durationChoices())
            labels << choice.label;
        QCOMPARE(labels, (QStringList{"5\u00a0min", "10\u00a0min", "15\u00a0min", "20\u00a0min", "25\u00a0min", "30\u00a0min", "35\u00a0min", "40\u00a0min",
                                      "45\u00a0min", "1h", "1\u00a0h\u00a030\u00a0min"}));
        QStringList withFifty;
        for (const DurationChoice &choice : durationChoicesWith(50))
            withFifty << choice.label;
        // A duration outside the list is put in its place by length: 50 comes after 45, which has
        // index 8, and pushes "1h" from 9 to 10. A duration of 120 is longer than all of them and
        // therefore comes last.
        QCOMPARE(withFifty.indexOf(QStringLiteral("50\u00a0min")), 9);
        QCOMPARE(durationChoicesWith(120).last().label, QStringLiteral("2h"));
        // Colours are matched without regard to case, so a value the back-end stores in lower case
        // still gets its name. A colour that is not offered gives an empty result, which is why
        // just the known ones are read through here.
        QCOMPARE(offeredColor(QStringLiteral("#ff0000"))->label, QStringLiteral("Rouge"));
        QCOMPARE(offeredColor(QStringLiteral("#0077c2"))->label, QStringLiteral("Cyan"));
        QVERIFY(!offeredColor(QStringLiteral("#123456")));
        // An offered colour adds nothing, even in another spelling, so the seven stay seven. An
        // unknown one is appended at the end with its value unchanged.
        QCOMPARE(colorChoicesWith(QStringLiteral("#ff0000")).size(), 7);
        QCOMPARE(colorChoicesWith(QStringLiteral("#123456")).last().value, QStringLiteral("#123456"));
    }

    void standinGuardsTheBuiltInTypes()
    {
        AppointmentRemoteDataSource source;
        const auto listed = await(source.getAppointmentTypes(1));
        QVERIFY(listed.succeeded);
        QCOMPARE(listed.data->size(), 8);
        for (const AppointmentType &type : *listed.data)
            QCOMPARE(type.isDefault, type.id < 5);
        // Each built-in type is renamed and then deleted, and both must be refused with a message
        // that names the reason. A refusal arrives as an answer with succeeded unset, which is why
        // the messages can be read from it.
        for (const AppointmentType &builtIn : defaultAppointmentTypes()) {
            AppointmentType renamed = builtIn;
            renamed.name = QStringLiteral("Renommé");
            const auto updated = await(source.updateAppointmentType(renamed));
            QVERIFY(!updated.succeeded);
            QVERIFY(updated.messages.join(QString()).contains(QStringLiteral("par défaut")));
            const auto deleted = await(source.deleteAppointmentType(builtIn.id));
            QVERIFY(!deleted.succeeded);
            QVERIFY(deleted.messages.join(QString()).contains(QStringLiteral("par défaut")));
        }
        // A refusal could still have changed something, so the store itself is read: type 1 must
        // have kept its name.
        QCOMPARE(store().findType(1)->name, QStringLiteral("Consultation"));
        const auto created = await(source.createAppointmentType(AppointmentTypeCreateForm::blank()));
        QVERIFY(created.succeeded);
        QVERIFY(*created.data >= 5);
        // Another practitioner's own type is not the admin's to change.
        const auto foreign = await(source.deleteAppointmentType(5));
        // Type 5 is still in the store because init() removes just the types whose owner is 1. The
        // refusal therefore concerns a type that exists but belongs to someone else, and the next
        // line makes sure that it is still there.
        QVERIFY(!foreign.succeeded);
        QVERIFY(store().findType(5));
    }
};

// Supplies main() with the application object and runs the slots of the class. The .moc file
// included after it is needed because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestAdminAppointmentTypes)
#include "tst_admin_appointment_types.moc"
