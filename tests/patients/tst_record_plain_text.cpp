// Texts of the server shown in the record read as they stand: a posology
// written with tags shows its tags, in the row and in its tooltip.
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/text/PlainText.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordSectionMenu.h"
#include "patients/record/RecordSections.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace standin;

namespace {

// What a tooltip shows once Qt has rendered it, and whether any of it is bold.
struct Rendered
{
    QString text;
    bool bold = false;
};

// Follows the choice a Qt tooltip makes by itself: a string that looks like rich text is laid out
// as HTML, any other is shown as it is. Comparing the result with the source text tells whether
// tags were escaped or interpreted.
Rendered rendered(const QString &toolTip)
{
    // Parsing a plain string as HTML would decode its entities and collapse its spaces, so it goes
    // back untouched.
    if (!Qt::mightBeRichText(toolTip))
        return {toolTip, false};
    QTextDocument document;
    document.setHtml(toolTip);
    Rendered out{document.toPlainText(), false};
    // Weight belongs to a fragment, not to the document, so the walk goes through the fragments of
    // each block. One heavy fragment is enough to set the flag.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out.bold = out.bold || it.fragment().charFormat().fontWeight() >= QFont::DemiBold;
    return out;
}

} // namespace

class TestRecordPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolTipsShowTheirTextAsItStands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << QStringLiteral("<b>2 cp</b>");
        QTest::newRow("image") << QStringLiteral("1 cp <img src=\"http://127.0.0.1:1/x.png\"> le soir");
        // Holds both an entity and a lone "<": "&amp;" has to come out as those five characters,
        // not as "&".
        QTest::newRow("entities") << QStringLiteral("1/2 cp &amp; eau < 1 L");
        QTest::newRow("plain") << QStringLiteral("1 cp matin et soir pendant 7 jours");
    }

    void toolTipsShowTheirTextAsItStands()
    {
        QFETCH(QString, text);
        const Rendered shown = rendered(plainToolTip(text));
        QCOMPARE(shown.text, text);
        QVERIFY(!shown.bold);
        // No text gives an empty tooltip, not an empty wrapper of markup, since Qt pops up nothing
        // for an empty string.
        QCOMPARE(plainToolTip(QString()), QString());
    }

    void posologyWithTagsShowsTheTags()
    {
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        appRouter().reset();
        PatientStore &patients = fixture.server().practice().part<PatientStore>();
        const StoredPatient *patient = patients.active().first();
        StoredRecord &record = fixture.server().practice().part<RecordStore>().recordOf(patient->id, patient->isPregnant);
        if (record.treatments.isEmpty())
            record.treatments.append({patient->id * 100 + 99, QStringLiteral("Doliprane 1 g"), QString()});
        record.treatments.first().posology = QStringLiteral("<b>2 cp</b>");

        {
            // The inner scope destroys the window before the router is reset and before the
            // fixture goes.
            testing::AppWindow app({1280, 800});
            appRouter().go(QStringLiteral("/patient/%1/details").arg(patient->id));
            auto *page = app.root->findChild<PatientRecordPage *>();
            QVERIFY(page);
            QTRY_VERIFY(!RootStates::get<PatientRecordState>().isLoading());
            CurrentTreatmentsSection *section = page->menu()->treatments();
            section->setExpanded(true);
            QLabel *posology = nullptr;
            // The labels are searched afresh on each try, as the rows may be built after the
            // section opens. The match is kept for the checks that follow.
            QTRY_VERIFY([&] {
                for (QLabel *label : section->findChildren<QLabel *>())
                    if (label->text() == QStringLiteral("<b>2 cp</b>"))
                        posology = label;
                return posology != nullptr;
            }());
            // text() returns the source string whatever the format, so finding the label does not
            // prove that its tags are displayed; the format does.
            QCOMPARE(posology->textFormat(), Qt::PlainText);
            const Rendered tip = rendered(posology->toolTip());
            QCOMPARE(tip.text, QStringLiteral("<b>2 cp</b>"));
            QVERIFY(!tip.bold);
        }
        appRouter().reset();
    }
};

// Widgets are created here, so the full application main is needed, not the guiless one.
QTEST_MAIN(TestRecordPlainText)
#include "tst_record_plain_text.moc"
