// Every autocomplete the application builds, read from its sources, against
// the stand-in: a search that fails says so in its list with "Réessayer"
// (never "nothing found"), and a suggestion is chosen from the keyboard.
#include "administration/appointmenttypes/AppointmentTypeForms.h"
#include "agenda/form/AppointmentForm.h"
#include "app/Composition.h"
#include "consultations/page/ConsultationForm.h"
#include "frame/routing/Router.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/SuggestionList.h"
#include "invoicing/editor/InvoiceEditorParts.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/creation/BirthplacePicker.h"
#include "patients/tracking/TrackingValueDialog.h"
#include "patients/vaccination/VaccinePicker.h"
#include "prescriptions/dental/DentalCareDialog.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

using namespace standin;

namespace {

// One place of the sources that builds an autocomplete: how the test reaches
// its field, the request its search sends (none when its choices are the
// application's own and cannot fail), and a text that finds something.
struct Place
{
    // Builds the owner of the field, handing it host, or host->window() for a dialog, as its last
    // constructor argument, and returns the field inside it. Nothing is built until open() below
    // calls it.
    std::function<AutocompleteField *(QWidget *host)> open;
    QString route;
    // Has to bring at least one row: both tests wait for a list that is not empty, and would run
    // into their time limit without one.
    QString typed;
};

// For owners that offer no accessor to their field. The search goes through all descendants and
// returns one match, so it fits an owner holding a single autocomplete; with none it returns null.
AutocompleteField *fieldIn(QWidget *owner)
{
    return owner->findChild<AutocompleteField *>();
}

// Keyed by the path of the source file relative to the source root, with forward slashes, because
// theTableHoldsEveryAutocompleteOfTheSources() compares these keys with the paths found on disk.
// The map keeps them sorted, which that comparison relies on.
const std::map<QString, Place> &places()
{
    // The rows hold lambdas and strings, so filling the table creates no widget. That matters
    // because Qt Test runs the _data functions, which read it, before init() has composed the
    // application.
    static const std::map<QString, Place> table{
        {QStringLiteral("patients/creation/BirthplacePicker.cpp"),
         {[](QWidget *host) { return (new BirthplacePicker(Country{}, {}, host))->field(); },
          QStringLiteral("GET /api/v1/countries/search/:text"), QStringLiteral("Fra")}},
        {QStringLiteral("patients/vaccination/VaccinePicker.cpp"),
         {[](QWidget *host) { return (new VaccinePicker(Vaccine(), {}, host))->field(); },
          QStringLiteral("GET /api/v1/vaccines/autocomplete/:text"), QStringLiteral("Polio")}},
        {QStringLiteral("patients/antecedents/AntecedentDialog.cpp"),
         {[](QWidget *host) {
              AntecedentDialogParams params;
              params.title = QStringLiteral("Antécédents médicaux");
              // A dialog is a window of its own: open() leaves it out of the layout and shows it
              // through field->window().
              auto *dialog = new AntecedentDialog(params, host->window());
              return dialog->pathologyField();
          },
          QStringLiteral("GET /api/v1/pathologies/autocomplete/:text"), QStringLiteral("hypertension")}},
        {QStringLiteral("patients/tracking/TrackingValueDialog.cpp"),
         {[](QWidget *host) {
              auto *dialog = new TrackingValueDialog({}, host->window());
              return dialog->descriptionField();
          },
          QStringLiteral("GET /api/v1/trackingdata/autocomplete/:text"), QStringLiteral("Poids")}},
        {QStringLiteral("prescriptions/dental/DentalCareDialog.cpp"),
         {[](QWidget *host) { return (new DentalCareForm(DentalCareDialogParams{}, host))->actField(); },
          QStringLiteral("GET /api/v1/DentalActDefinitions/search/:text"), QStringLiteral("Détartrage")}},
        {QStringLiteral("prescriptions/medication/MedicationLineWidgets.cpp"),
         {[](QWidget *host) {
              // The editor is given the state by reference, so the state is created on the heap
              // with the host as parent; a local would be gone as soon as this lambda returned.
              auto *state = new MedicationPrescriptionState(host);
              PrescriptionLine line = PrescriptionLine::blank();
              // The posology route carries :medicationId beside the text, so the blank line needs
              // a medication before its field can ask anything.
              line.medication.id = 1;
              return (new MedicationLineEditor(0, line, *state, host))->posologyField();
          },
          QStringLiteral("GET /api/v1/medicalPrescriptions/autocomplete-posology/:text/:medicationId"),
          QStringLiteral("1 comprimé")}},
        {QStringLiteral("agenda/form/AppointmentForm.cpp"),
         {[](QWidget *host) {
              return fieldIn(new AppointmentForm(Appointment{}, {}, std::nullopt, AppointmentForm::Layout::Page,
                                                 false, host));
          },
          QStringLiteral("GET /api/v1/patients/search/:text"), QStringLiteral("a")}},
        {QStringLiteral("consultations/page/ConsultationForm.cpp"),
         {[](QWidget *host) { return fieldIn(new ConsultationSubjectField(QString(), {}, host)); },
          QStringLiteral("GET /api/v1/consultations/autocomplete-subject/:text"), QStringLiteral("Consultation")}},
        // The choices below are the application's own lists: nothing is asked.
        {QStringLiteral("invoicing/editor/InvoiceEditorParts.cpp"),
         {[](QWidget *host) { return new MedicalActSearchField({}, host); }, QString(), QStringLiteral("consultation")}},
        {QStringLiteral("administration/appointmenttypes/AppointmentTypeForms.cpp"),
         {[](QWidget *host) { return (new AppointmentTypeCreateForm({}, host))->nameField(); }, QString(),
          QStringLiteral("Consultation")}},
    };
    return table;
}

// Every file of the application that builds an autocomplete, from its sources.
QStringList placesInTheSources()
{
    // When the variable is not set the root is empty and the walks start at /frame, /patients and
    // so on. The list then lacks the files of the table, and the comparison fails instead of
    // passing on nothing.
    const QString root = qEnvironmentVariable("VELMOR_SOURCE_DIR");
    // Naming the parameter type counts as building an autocomplete. The word boundaries keep out
    // longer identifiers that merely contain the name.
    static const QRegularExpression builds(QStringLiteral(R"(\bAutocompleteFieldParams\b)"));
    QStringList found;
    // Directories are listed by hand: a new subsystem has to be added here before its
    // autocompletes are looked for.
    for (const char *subsystem : {"frame", "patients", "consultations", "prescriptions", "agenda", "invoicing",
                                  "administration", "app"}) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(subsystem), {QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The control itself.
            if (path.endsWith(QLatin1String("frame/ui/controls/AutocompleteField.cpp")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && builds.match(QString::fromUtf8(file.readAll())).hasMatch())
                found << QDir(root).relativeFilePath(path);
        }
    }
    // QDirIterator promises no order, while the table's keys come out sorted; without this the two
    // lists could differ on order alone.
    found.sort();
    return found;
}

// Reads the label a tile shows as its title. A row without such a label gives an empty string, but
// the row itself must not be null.
QString titleOf(QWidget *row)
{
    auto *label = row->findChild<QLabel *>(QStringLiteral("tileTitle"));
    return label ? label->text() : QString();
}

// Returns every marked row rather than the first, so that comparing with a list of one also proves
// that the previous mark was taken away.
QList<HoverTile *> markedRows(AutocompleteField *field)
{
    QList<HoverTile *> marked;
    for (QWidget *row : field->suggestions()->rows())
        if (auto *tile = qobject_cast<HoverTile *>(row); tile && tile->property("marked").toBool())
            marked << tile;
    return marked;
}

} // namespace

class TestAutocompletes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Holds what open() builds around the field. Members are destroyed in reverse order, so it
    // goes before the fixture even without cleanup().
    std::unique_ptr<QWidget> window;

    // Builds the place in a new window and returns its field with the focus in the editor. It
    // returns null when the window does not become active or the focus does not arrive, so callers
    // verify the result before typing.
    AutocompleteField *open(const QString &file)
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        auto *layout = new QVBoxLayout(window.get());
        AutocompleteField *field = places().at(file).open(window.get());
        // What holds the field, laid out; then a field to go on to.
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (layout->indexOf(child) < 0 && !child->isWindow() && !qobject_cast<SuggestionList *>(child))
                layout->addWidget(child);
        // Gives Tab somewhere to go. The keyboard test checks that the editor has lost the focus
        // after Tab, which needs another field able to take it.
        auto *next = new QLineEdit(window.get());
        next->setObjectName(QStringLiteral("nextField"));
        layout->addWidget(next);
        layout->addStretch();
        window->show();
        // A dialog's field is typed in over the window, as the user sees it.
        QWidget *shown = field->window();
        // For a field laid out in the test window this is the same window again and changes
        // nothing; for a dialog it is what brings the dialog up.
        shown->show();
        shown->activateWindow();
        // A widget reports hasFocus() only in the active window, so the focus is asked for after
        // the activation has come through.
        if (!QTest::qWaitForWindowActive(shown))
            return nullptr;
        field->editor()->setFocus(Qt::MouseFocusReason);
        if (!QTest::qWaitFor([field] { return field->editor()->hasFocus(); }, 2000))
            return nullptr;
        return field;
    }

    // Clears first, so that the second typing in the keyboard test replaces the suggestion just
    // chosen instead of being added to it.
    static void type(AutocompleteField *field, const QString &text)
    {
        field->editor()->clear();
        testing::typeFrench(field->editor(), text);
    }

private Q_SLOTS:
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        window.reset();
        appRouter().reset();
        fixture.reset();
    }

    // A place added to the sources fails here until it has its row.
    void theTableHoldsEveryAutocompleteOfTheSources()
    {
        QStringList listed;
        for (const auto &[file, place] : places())
            listed << file;
        // Works in both directions: a source file without a row fails, and so does a row whose
        // file no longer builds an autocomplete.
        QCOMPARE(placesInTheSources(), listed);
    }

    // Places without a route are left out, since no request of theirs can be refused: eight of the
    // ten rows remain.
    void aFailedSearchSaysSoAndAsksAgain_data()
    {
        QTest::addColumn<QString>("file");
        for (const auto &[file, place] : places())
            if (!place.route.isEmpty())
                QTest::newRow(qPrintable(file)) << file;
    }
    void aFailedSearchSaysSoAndAsksAgain()
    {
        QFETCH(QString, file);
        const Place &place = places().at(file);
        const testing::SplitRoute route = testing::splitRoute(place.route);
        Failure refused;
        refused.status = 500;
        // Set before the field is opened, so that the very first search already meets the refusal.
        fixture->server().fail(route.method, route.pattern, refused);
        AutocompleteField *field = open(file);
        QVERIFY(field);
        type(field, place.typed);
        QVERIFY2(QTest::qWaitFor([&] { return field->isListOpen() && field->suggestions()->hasFailed(); }, testing::defaultWaitMs()),
                 qPrintable(QStringLiteral("open %1, failed %2").arg(field->isListOpen()).arg(field->suggestions()->hasFailed())));
        auto *failure = field->suggestions()->findChild<HoverTile *>(QStringLiteral("searchFailedRow"));
        QVERIFY(failure);
        QCOMPARE(titleOf(failure), SuggestionList::searchFailedText);
        QVERIFY(failure->findChild<QLabel *>(QStringLiteral("tileSubtitle"))->text().startsWith(SuggestionList::retryText));
        // The back-end is back: "Réessayer" asks again for the same text.
        fixture->server().clearFailures();
        // Counted after the failure is lifted and just before the click, so any growth comes from
        // the retry and not from the first search.
        const qsizetype asked = fixture->server().requests().size();
        QTest::mouseClick(failure, Qt::LeftButton);
        // All three conditions are needed: the failure could be gone while the new search still
        // runs, or the search could end with nothing found.
        QVERIFY(QTest::qWaitFor([&] {
            return !field->suggestions()->hasFailed() && !field->suggestions()->isSearching()
                   && !field->suggestions()->rows().isEmpty();
        }, testing::defaultWaitMs()));
        QVERIFY(fixture->server().requests().size() > asked);
        QCOMPARE(field->text(), place.typed);
    }

    // Down and Up mark a row, Enter or Tab takes the marked one, Escape closes.
    void aSuggestionIsChosenFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("key");
        // Two rows per place, one for each key that takes a suggestion.
        for (const auto &[file, place] : places()) {
            QTest::addRow("%s, Enter", qPrintable(file)) << file << int(Qt::Key_Return);
            QTest::addRow("%s, Tab", qPrintable(file)) << file << int(Qt::Key_Tab);
        }
    }
    void aSuggestionIsChosenFromTheKeyboard()
    {
        QFETCH(QString, file);
        QFETCH(int, key);
        const Place &place = places().at(file);
        AutocompleteField *field = open(file);
        QVERIFY(field);
        type(field, place.typed);
        QVERIFY(QTest::qWaitFor([&] {
            return field->isListOpen() && !field->suggestions()->isSearching() && !field->suggestions()->rows().isEmpty();
        }, testing::defaultWaitMs()));
        const QList<QWidget *> rows = field->suggestions()->rows();
        // Nothing is marked before the first Down, so the mark checked next can only come from the
        // key.
        QVERIFY(markedRows(field).isEmpty());
        // Remembered so that the check after Down can tell whether marking a row moved the focus
        // into the list.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(field->editor(), Qt::Key_Down);
        QCOMPARE(markedRows(field), QList<HoverTile *>{qobject_cast<HoverTile *>(rows.first())});
        // The caret stays where it was, the text as typed.
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(field->text(), place.typed);
        // With a second row the mark goes from row 0 to row 1 and back to row 0. With a single row
        // there is no move to observe, so the step is skipped.
        if (rows.size() > 1) {
            QTest::keyClick(field->editor(), Qt::Key_Down);
            QCOMPARE(markedRows(field), QList<HoverTile *>{qobject_cast<HoverTile *>(rows[1])});
            QTest::keyClick(field->editor(), Qt::Key_Up);
            QCOMPARE(markedRows(field), QList<HoverTile *>{qobject_cast<HoverTile *>(rows.first())});
        }
        // Read before the key is pressed: taking the suggestion closes the list, and its rows may
        // not outlive that.
        const QString chosen = titleOf(rows.first());
        QTest::keyClick(field->editor(), Qt::Key(key));
        QTRY_COMPARE(field->text(), chosen);
        QTRY_VERIFY(!field->isListOpen());
        // Tab takes the suggestion and also moves on to the next field. For Enter nothing is asked
        // about the focus.
        if (key == Qt::Key_Tab)
            QVERIFY(!field->editor()->hasFocus());

        // Typed again, Escape closes the list and keeps the text.
        field->editor()->setFocus(Qt::MouseFocusReason);
        type(field, place.typed);
        QVERIFY(QTest::qWaitFor([&] { return field->isListOpen() && !field->suggestions()->isSearching(); }, testing::defaultWaitMs()));
        // Marks a row first, so that Escape is tried with a suggestion ready to be taken and has
        // to leave the typed text alone.
        QTest::keyClick(field->editor(), Qt::Key_Down);
        QTest::keyClick(field->editor(), Qt::Key_Escape);
        QVERIFY(!field->isListOpen());
        QCOMPARE(field->text(), place.typed);
    }
};

QTEST_MAIN(TestAutocompletes)
#include "tst_autocompletes.moc"
