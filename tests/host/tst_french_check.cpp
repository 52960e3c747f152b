// The screenshots program's text check, given the widgets a scene shows: it
// reads what a field shows that the program wrote, a cell's tooltip, a text's
// last word before its "…", and leaves a reply's words to the widget that
// shows that reply; what a person typed stays theirs.
#include "host/screenshots/ShownTexts.h"
#include "tests/support/TestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Puts what one case shows into `window`'s layout.
using Shows = std::function<void(QWidget *window)>;

// Gives the widget back with its own type, so that a case can go on to set a placeholder or type
// into it on the same line. The window must already have a layout; adding to it makes the window
// the widget's parent, which then deletes it.
template<typename W>
W *added(QWidget *window, W *widget)
{
    window->layout()->addWidget(widget);
    return widget;
}

} // namespace

// Each row builds a few widgets in a window, lets ShownTextCollector gather their texts and gives
// these to one FrenchCheck together with the words said to come from replies. Sound rows stand
// beside faulty ones, so that a check which refuses too much fails as well.
class TestFrenchCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FrenchCheck> check;

private slots:
    // Runs once before the rows. A fault in the word lists stops the whole test here, since the
    // rows would otherwise report unknown words for the wrong reason.
    void initTestCase()
    {
        check = std::make_unique<FrenchCheck>(QStringLiteral(VELMOR_FRENCH_AFFIX),
                                              QStringLiteral(VELMOR_FRENCH_DICTIONARY),
                                              QStringLiteral(VELMOR_PRACTICE_WORDS));
        QVERIFY2(check->listFaults().isEmpty(), qPrintable(check->listFaults().join(QLatin1Char('\n'))));
    }

    // "shows" holds a function rather than widgets, so that they are made later, inside the window
    // of the row that runs. "sent" lists the texts taken as coming from replies.
    void readsWhatIsShown_data()
    {
        QTest::addColumn<Shows>("shows");
        QTest::addColumn<QStringList>("sent");
        // The fault the check must find; none when the text is sound or the user's.
        QTest::addColumn<QString>("fault");

        QTest::newRow("a total the program wrote in a field")
            << Shows([](QWidget *w) { added(w, new QLineEdit(QStringLiteral("150.0")))->setReadOnly(true); })
            << QStringList() << QStringLiteral("a decimal point where a comma is wanted");
        // The field can be edited, but its text was set by code and not typed, so it is still the
        // program's to get right.
        QTest::newRow("a value the program filled in an editable field")
            << Shows([](QWidget *w) { added(w, new QLineEdit(QStringLiteral("Durée 45min"))); }) << QStringList()
            << QStringLiteral("no space between a number and its unit");
        QTest::newRow("a comparison as a program writes it")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("Âge >= 18"))); }) << QStringList()
            << QStringLiteral("\">=\" where");
        QTest::newRow("a point after Dr")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("Dr. Elamrani"))); })
            << QStringList{QStringLiteral("Elamrani")} << QStringLiteral("a point after \"Dr\"");
        // The first bracket pair is balanced; the last ")" has no opening partner left.
        QTest::newRow("a bracket closed twice")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("Heure (hh:mm) )"))); }) << QStringList()
            << QStringLiteral("a bracket closed that was never opened");
        // Real key events, unlike the text set by code above. "150.0" is a fault in the first row
        // and must be none here, and the misspelt word is left alone too.
        QTest::newRow("what a person typed")
            << Shows([](QWidget *w) { QTest::keyClicks(added(w, new QLineEdit), QStringLiteral("Bonjourr 150.0")); })
            << QStringList() << QString();
        // The "…" touches the word, so the word must be cut free of it before it is looked up.
        QTest::newRow("the last word before a placeholder's …")
            << Shows([](QWidget *w) { added(w, new QLineEdit)->setPlaceholderText(QStringLiteral("Nouvelle tâchhe…")); })
            << QStringList() << QStringLiteral("unknown word \"tâchhe\"");
        QTest::newRow("the last word before a button's …")
            << Shows([](QWidget *w) { added(w, new QPushButton(QStringLiteral("Ajouter des patientss…"))); })
            << QStringList() << QStringLiteral("unknown word \"patientss\"");
        QTest::newRow("a sound text ending in …")
            << Shows([](QWidget *w) { added(w, new QLineEdit)->setPlaceholderText(QStringLiteral("Nouvelle tâche…")); })
            << QStringList() << QString();
        QTest::newRow("an elision before a consonant")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("La liste d'de patients"))); })
            << QStringList() << QStringLiteral("unknown word \"d'de\"");
        // Written with the typographic apostrophe, where the row above has the straight one.
        QTest::newRow("an elision before a vowel")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("La liste d’attente"))); }) << QStringList()
            << QString();
        // The cell's own text is sound, so the fault can come only from the tooltip, which belongs
        // to the table item and not to a widget.
        QTest::newRow("a cell's tooltip")
            << Shows([](QWidget *w) {
                   auto *table = added(w, new QTableWidget(1, 1));
                   auto *item = new QTableWidgetItem(QStringLiteral("Bilan"));
                   item->setToolTip(QStringLiteral("Résultat du laboratoirre"));
                   table->setItem(0, 0, item);
               })
            << QStringList() << QStringLiteral("unknown word \"laboratoirre\"");
        // The first label shows the whole reply, the second just a piece of it. A reply excuses
        // its words where it is shown, not the same letters in another label.
        QTest::newRow("a reply's word outside the widget that shows the reply")
            << Shows([](QWidget *w) {
                   added(w, new QLabel(QStringLiteral("dr.elamrani")));
                   added(w, new QLabel(QStringLiteral("Rendez-vous pour dr")));
               })
            << QStringList{QStringLiteral("dr.elamrani")} << QStringLiteral("unknown word \"dr\"");
        // The reply stands whole inside a longer text, so neither its "dr" nor its point counts as
        // a fault.
        QTest::newRow("a reply in the widget that shows it")
            << Shows([](QWidget *w) { added(w, new QLabel(QStringLiteral("Connecté\u00a0: dr.elamrani"))); })
            << QStringList{QStringLiteral("dr.elamrani")} << QString();
    }

    void readsWhatIsShown()
    {
        QFETCH(Shows, shows);
        QFETCH(QStringList, sent);
        QFETCH(QString, fault);

        QWidget window;
        // The layout installs itself on the window, and added() relies on finding it there.
        new QVBoxLayout(&window);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Made before the widgets, so that it exists while a row creates them and types into them.
        ShownTextCollector collector;
        shows(&window);
        // Widgets added to a window already on screen are shown by a queued call; without this
        // turn of the event loop they could still be hidden when read.
        QCoreApplication::processEvents();
        collector.read(&window);

        const QSet<QString> data(sent.begin(), sent.end());
        // Built from the same set that faults() receives, so the two must be kept together.
        const auto index = FrenchCheck::indexOf(data);
        QStringList found;
        // Text and fault are filled in by one arg() call, so a shown text that itself contains
        // "%2" is not expanded again.
        for (const ShownText &shown : collector.texts())
            for (const QString &one : check->faults(shown.text, data, index))
                found << QStringLiteral("\"%1\": %2").arg(shown.text, one);
        // An empty fault demands that nothing at all is found. Otherwise the expected words have
        // to appear somewhere among the findings, and further findings do not fail the row.
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        else
            QVERIFY2(found.join(QLatin1Char('\n')).contains(fault),
                     qPrintable(QStringLiteral("no %1 among: %2").arg(fault, found.join(QStringLiteral("; ")))));
    }
};

QTEST_MAIN(TestFrenchCheck)
#include "tst_french_check.moc"
