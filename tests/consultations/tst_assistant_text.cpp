/*
 * Checks the two conversions of an assistant reply from Markdown: markdownToPlainText against a
 * table of inputs with their exact output, and markdownToHtml against one reply that mixes
 * formatting, raw HTML, an image and a list. Qt Test feeds each row of the _data slot to the slot
 * of the same name, so a failure names the row that broke.
 */
#include "consultations/assistant/AssistantText.h"

#include <QtTest>

class TestAssistantText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainTextOfAReply_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("bold beside a variable") << "**Bilan** de [NOM_PATIENT]" << "Bilan de [NOM_PATIENT]";
        // Four line breaks shrink to two, which leaves one blank line before plain text; above a
        // bullet, in a row further down, three breaks shrink to one.
        QTest::newRow("heading and four line breaks") << "# Titre\n\n\n\nTexte" << "Titre\n\nTexte";
        QTest::newRow("bullet and numbered item") << "Intro\n* un\n1. deux" << "Intro\n- un\n- deux";
        QTest::newRow("link") << "[lien](adresse)" << "lien";
        QTest::newRow("blank lines above a bullet are swallowed") << "Titre\n\n\n* un" << "Titre\n- un";
        // The underscore in A_B and the one in C_D could be taken for a pair of emphasis marks;
        // both must stay.
        QTest::newRow("underscores of variables survive") << "[A_B] et [C_D]" << "[A_B] et [C_D]";
        QTest::newRow("emphasis around a variable") << "[DATE_AUJOURD_HUI] et _[NOM_PATIENT]_"
                                                     << "[DATE_AUJOURD_HUI] et [NOM_PATIENT]";
        QTest::newRow("the same variable twice") << "**[NOM_PATIENT]**, [NOM_PATIENT]" << "[NOM_PATIENT], [NOM_PATIENT]";
        QTest::newRow("lower-case names are not variables") << "[nom_patient]" << "[nom_patient]";
        QTest::newRow("quote, code and star emphasis") << "> Citation\n`code` et *italique*" << "Citation\ncode et italique";
        QTest::newRow("heading levels and plus bullets") << "### Suivi\n+ Poids : 82 kg\n  - TA : 135/85 mmHg"
                                                         << "Suivi\n- Poids : 82 kg\n- TA : 135/85 mmHg";
        QTest::newRow("spaces and tabs at line ends") << "Ligne  \t\nSuite" << "Ligne\nSuite";
        QTest::newRow("white space around the text") << "  \n**gras**  \n" << "gras";
        QTest::newRow("empty emphasis") << "****fin" << "fin";
        // A marker of two digits has to be recognised as well as one of a single digit.
        QTest::newRow("numbered list of ten") << "9. neuf\n10. dix" << "- neuf\n- dix";
        QTest::newRow("empty") << "" << "";
    }

    void plainTextOfAReply()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        QCOMPARE(markdownToPlainText(markdown), plain);
    }

    void htmlOfAReplyKeepsNoMarkupOfItsOwn()
    {
        const QString html = markdownToHtml(QStringLiteral(
            "**Bilan** normal\n\n<b>brut</b> <script>alert(1)</script>\n\n![radio](http://127.0.0.1:9/p.png)\n\n- un\n- deux"));
        QVERIFY2(html.endsWith(QStringLiteral("<br/>")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<span style=\"font-weight: bold\">Bilan</span>")), qPrintable(html));
        // Tags typed in the reply come out as escaped text, to be read and not acted on.
        QVERIFY2(html.contains(QStringLiteral("&lt;b&gt;brut&lt;/b&gt;")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("&lt;script&gt;")), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("<script")), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("<img")), qPrintable(html));
        // The image goes together with its address, so showing the reply has nothing to fetch.
        QVERIFY2(!html.contains(QStringLiteral("p.png")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<ul><li>un</li><li>deux</li></ul>")), qPrintable(html));
    }
};

QTEST_MAIN(TestAssistantText)
#include "tst_assistant_text.moc"
