#include "administration/AdministrationPage.h"
#include "administration/templates/DocumentTemplateList.h"
#include "consultations/documents/MedicationPrescription.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/ElidedLabel.h"
#include "patients/antecedents/AntecedentTile.h"
#include "patients/record/PatientRecordHeader.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/StandinFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A text longer than any column gives it, in words or in one piece.
QString longText(const QString &word, int length)
{
    // Whole copies of the word are added until the length is reached, then the excess is cut:
    // "Benabdeljalil " has 14 characters, so 22 copies make 308 and the last 8 are dropped, ending
    // the text in "Benabd". The word must not be empty, or the loop would never end.
    QString text;
    while (text.size() < length)
        text += word;
    return text.left(length);
}

} // namespace

// Where a screen has less room than a text of the back-end or of the user
// (a name, a medication, an antecedent, a heading at 900 × 600), the text
// ends with "…" and its tooltip gives it whole; no label cuts it silently.
class TestCutTexts : public QObject
{
    Q_OBJECT

private:
    // A row fills either app or window and leaves the other null; the fixture is there for both
    // kinds.
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    std::unique_ptr<QWidget> window;

    // `content` alone in a shown window of this size.
    QWidget *shown(QWidget *content, QSize size)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        // Adding the content to the layout makes the window its parent, so resetting the window
        // also deletes the widget under test.
        column->addWidget(content);
        // Takes up the spare height below the content.
        column->addStretch();
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window.get();
    }

    // The screen of a row, and the label that must show `text` cut.
    QWidget *place(const QString &where, const QString &text, QString *labelName)
    {
        if (where == QLatin1String("record header")) {
            auto &store = fixture->server().practice().part<standin::PatientStore>();
            const int id = store.active().first()->id;
            standin::StoredPatient *patient = nullptr;
            for (standin::StoredPatient &stored : store.patients)
                if (stored.id == id)
                    patient = &stored;
            // A null from here, as from the other early returns, fails the caller's
            // QVERIFY(screen) instead of crashing later.
            if (!patient)
                return nullptr;
            // Renamed before the window opens and the route is followed, so that the record is
            // loaded with the long name already in it.
            patient->lastName = text;
            app = std::make_unique<testing::AppWindow>(QSize(1280, 800));
            appRouter().go(QStringLiteral("/patient/%1/details").arg(patient->id));
            if (!QTest::qWaitFor([] { return !RootStates::get<PatientRecordState>().isLoading(); }))
                return nullptr;
            *labelName = QStringLiteral("recordLastName");
            return app->root->findChild<PatientRecordHeader *>();
        }
        if (where == QLatin1String("antecedent")) {
            AntecedentTile::Params params;
            params.antecedent.id = 1;
            params.antecedent.description = text;
            params.antecedent.codeCIM = QStringLiteral("E11");
            *labelName = QStringLiteral("antecedentTitle");
            return shown(new AntecedentTile(params), QSize(420, 300));
        }
        // Both medication rows share this line; only the widget and the size of its window differ.
        PrescriptionLine line;
        line.medication.id = 7;
        line.medication.denomination = text;
        line.posology = QStringLiteral("1 comprimé matin et soir");
        *labelName = QStringLiteral("medicationName");
        if (where == QLatin1String("medication line"))
            return shown(new MedicationLineCard(0, line, [](int) {}), QSize(360, 200));
        if (where == QLatin1String("opened medication line"))
            return shown(new MedicationLineEditor(0, line, RootStates::get<MedicationPrescriptionState>()),
                         QSize(420, 420));
        // A row whose place is not handled above ends here and fails in the test.
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
    }
    void cleanup()
    {
        window.reset();
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void aLongTextEndsWithAnEllipsisAndShowsWholeInItsTooltip_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        const QString oneWord = longText(QStringLiteral("abcdefghij"), 300);
        const QString words = longText(QStringLiteral("Benabdeljalil "), 300).trimmed();
        QTest::newRow("record header, 300 letters") << "record header" << oneWord;
        QTest::newRow("record header, 300 characters in words") << "record header" << words;
        QTest::newRow("antecedent, one word") << "antecedent" << longText(QStringLiteral("Hypercholestérolémie"), 160);
        QTest::newRow("antecedent, words")
            << "antecedent" << longText(QStringLiteral("Diabète de type 2 non insulinodépendant "), 260).trimmed();
        // The 43 characters repeat five times and 5 more follow, so the name stops at "AMOXI",
        // inside a word.
        const QString medication = longText(QStringLiteral("AMOXICILLINE/ACIDE CLAVULANIQUE 1 g/125 mg "), 220).trimmed();
        QTest::newRow("medication line") << "medication line" << medication;
        QTest::newRow("opened medication line") << "opened medication line" << medication;
    }
    void aLongTextEndsWithAnEllipsisAndShowsWholeInItsTooltip()
    {
        QFETCH(QString, where);
        QFETCH(QString, text);
        QString name;
        QWidget *screen = place(where, text, &name);
        QVERIFY(screen);
        ElidedLabel *label = nullptr;
        // The search is repeated at each try, because the label may be created or shown only after
        // the screen is; once this passes, the pointer is set for the checks below.
        QTRY_VERIFY((label = screen->findChild<ElidedLabel *>(name)) && label->isVisible());
        // Eliding depends on the width the layout gives, so it is waited for rather than read
        // once.
        QTRY_VERIFY2(label->isElided(), qPrintable(label->shownText()));
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        // An antecedent's title ends with its code.
        QVERIFY2(label->fullText().startsWith(text), qPrintable(label->fullText()));
        // The tooltip is compared with the label's own full text passed through plainToolTip(),
        // not with the row's text, which may be only its beginning.
        QCOMPARE(label->toolTip(), plainToolTip(label->fullText()));
        QTRY_VERIFY2(layoutcheck::faults(screen).isEmpty(), qPrintable(layoutcheck::faults(screen).join('\n')));
    }

    // The administration's templates in a window of 900 × 600: the section's
    // title and the table's headings read whole, or cut with "…" and whole in
    // their tooltips.
    void theTemplatesAt900By600CutNothingSilently()
    {
        app = std::make_unique<testing::AppWindow>(QSize(900, 600));
        appRouter().go(QStringLiteral("/administration"));
        auto *page = qobject_cast<AdministrationPage *>(app->root->shell()->currentPage());
        QVERIFY(page);
        QTest::mouseClick(page->tile(4), Qt::LeftButton);
        DocumentTemplateList *list = nullptr;
        // The cast gives null as long as the section is not the template list, so this waits for
        // the click to take effect.
        QTRY_VERIFY((list = qobject_cast<DocumentTemplateList *>(page->section())) && list->isVisible());
        QTRY_VERIFY(list->view() == DocumentTemplateList::View::Table);
        QTableWidget *table = list->table();
        // The widths compared below mean something only once the table has been laid out.
        QTRY_VERIFY(table->isVisible() && table->viewport()->width() > 0);
        // The title, however it is drawn, is judged by the screen's check.
        bool titled = false;
        // An eliding label is asked for its full text, since what it draws may be shortened; a
        // plain label is asked for its text.
        for (QLabel *label : list->findChildren<QLabel *>()) {
            auto *elided = qobject_cast<ElidedLabel *>(label);
            titled = titled || (elided ? elided->fullText() : label->text()) == QStringLiteral("Modèles de documents");
        }
        QVERIFY(titled);
        QHeaderView *header = table->horizontalHeader();
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            const QString title = table->horizontalHeaderItem(column)->text();
            // A heading is whole when the width it asks for fits its column: one that needs 140
            // pixels in a column of 100 is cut, and then its tooltip must equal the title.
            const bool whole = header->sectionSizeHint(column) <= header->sectionSize(column);
            QVERIFY2(whole || table->horizontalHeaderItem(column)->toolTip() == title,
                     qPrintable(QStringLiteral("\"%1\" cut with no tooltip").arg(title)));
        }
        QTRY_VERIFY2(layoutcheck::faults(page).isEmpty(), qPrintable(layoutcheck::faults(page).join('\n')));
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestCutTexts)
#include "tst_cut_texts.moc"
