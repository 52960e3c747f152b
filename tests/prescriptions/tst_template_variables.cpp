// The template variables as the prescription templates and the generated
// letters hold them, replaced from a fixed patient, consultation and clock.
#include "consultations/Consultation.h"
#include "frame/core/Clock.h"
#include "patients/Patient.h"
#include "prescriptions/documents/TemplateVariables.h"

#include <QTest>

namespace {

// Feeds short template texts to substituteTemplateVariables() with one patient, one consultation
// and a clock fixed on 3 March 2025, and compares the whole result. Tokens are replaced one after
// another in a set order, so a value put in by one token is still searched for the later ones but
// not for the earlier ones. Each row sets its own time before the call, and cleanup() takes the
// clock away again. Patient values are expected escaped for HTML, while the consultation's rich
// text is brought down to plain lines.
Patient samplePatient()
{
    Patient p(Gender::female);
    p.lastName = QStringLiteral("BENNANI");
    p.firstName = QStringLiteral("Salma");
    p.birthday = QStringLiteral("07/04/1986");
    p.address = QStringLiteral("Imm. 7 & 8, Appt <B12>, Casablanca");
    p.phone = QStringLiteral("0661234567");
    p.email = QStringLiteral("salma.bennani@gmail.com");
    return p;
}

// The subject holds a token and the examination has two paragraphs with bold text, which the rows
// on order and on markup rely on. No consultation time is set, so its token has nothing to show.
Consultation sampleConsultation()
{
    Consultation c;
    c.date = QStringLiteral("2025-03-14");
    c.subject = QStringLiteral("Toux [NOM_PATIENT]");
    c.examination = QStringLiteral("<p>Toux sèche <b>depuis 3 jours</b></p><p>Pas de fièvre</p>");
    c.exam = QStringLiteral("<p>Auscultation : sibilants</p>");
    return c;
}

} // namespace

class TestTemplateVariables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { installClock(nullptr); }

    void substitutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        // An hour and minute below ten show the padding: 9:05 must come out as 09:05.
        const QTime morning(9, 5);
        QTest::newRow("empty") << QString() << morning << QString();
        QTest::newRow("no token") << QStringLiteral("<p>Bilan lipidique</p>") << morning
                                  << QStringLiteral("<p>Bilan lipidique</p>");
        QTest::newRow("civil state") << QStringLiteral("[NOM_PATIENT] [PRENOM_PATIENT], [DATE_NAISSANCE], "
                                                       "[TELEPHONE_PATIENT], [EMAIL_PATIENT]")
                                     << morning
                                     << QStringLiteral("BENNANI Salma, 07/04/1986, 0661234567, salma.bennani@gmail.com");
        // Neighbouring tokens with nothing between them are replaced as well as separate ones.
        QTest::newRow("every occurrence") << QStringLiteral("[NOM_PATIENT]/[NOM_PATIENT][NOM_PATIENT]") << morning
                                          << QStringLiteral("BENNANI/BENNANIBENNANI");
        // The result is HTML, so the address's ampersand and angle brackets must be escaped; left
        // raw, <B12> would be read as a tag and vanish from the page.
        QTest::newRow("escaped address") << QStringLiteral("<p>[ADRESSE_PATIENT]</p>") << morning
                                         << QStringLiteral("<p>Imm. 7 &amp; 8, Appt &lt;B12&gt;, Casablanca</p>");
        QTest::newRow("morning clock") << QStringLiteral("[DATE_AUJOURD_HUI] [HEURE_ACTUELLE]") << morning
                                       << QStringLiteral("03/03/2025 09:05");
        QTest::newRow("late clock") << QStringLiteral("[HEURE_ACTUELLE]") << QTime(23, 59) << QStringLiteral("23:59");
        // The consultation's date appears in the form it is held in, unlike today's date, which is
        // written day first. The missing time leaves nothing after the bar.
        QTest::newRow("consultation date") << QStringLiteral("[DATE_CONSULTATION]|[HEURE_CONSULTATION]") << morning
                                           << QStringLiteral("2025-03-14|");
        // These six tokens are known but have no value here, so they are removed rather than left
        // visible in the document.
        QTest::newRow("practitioner tokens vanish")
            << QStringLiteral("[NOM_MEDECIN][PRENOM_MEDECIN][CABINET_MEDICAL][ADRESSE_CABINET][TELEPHONE_CABINET]"
                              "[EMAIL_CABINET]")
            << morning << QString();
        // Both tokens draw on the examination. The bold tags go, and the boundary between the two
        // paragraphs becomes one <br/>.
        QTest::newRow("examination twice, as text")
            << QStringLiteral("[DIAGNOSTIC] / [OBSERVATIONS]") << morning
            << QStringLiteral("Toux sèche depuis 3 jours<br/>Pas de fièvre / Toux sèche depuis 3 jours<br/>Pas de fièvre");
        QTest::newRow("exam is the treatment") << QStringLiteral("[TRAITEMENT]") << morning
                                               << QStringLiteral("Auscultation : sibilants");
        // The subject comes in before [NOM_PATIENT] would be looked for again:
        // a token of an earlier row inside a value stays.
        QTest::newRow("earlier token inside a value") << QStringLiteral("[MOTIF_CONSULTATION]") << morning
                                                      << QStringLiteral("Toux [NOM_PATIENT]");
        // A token must match exactly, in case and spacing. Anything else stays as typed, so a
        // misspelling remains visible.
        QTest::newRow("other case and misspelt")
            << QStringLiteral("[nom_patient] [NOM] [NOM_PATIENT ]") << morning
            << QStringLiteral("[nom_patient] [NOM] [NOM_PATIENT ]");
        // The search runs on the markup itself, so a tag inside the brackets breaks the token.
        QTest::newRow("split by markup") << QStringLiteral("[NOM_<b>PATIENT</b>]") << morning
                                         << QStringLiteral("[NOM_<b>PATIENT</b>]");
    }
    void substitutes()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // The clock is read during the substitution and must be installed before it.
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 3), time)));
        QCOMPARE(substituteTemplateVariables(text, sampleConsultation(), samplePatient()), expected);
    }

    // The counterpart of the row with an earlier token inside a value. The name goes in first, its
    // text is the token for today, and that later token is then replaced, giving 03/03/2025.
    void aValueHoldingALaterTokenHasItReplaced()
    {
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 5))));
        Patient patient = samplePatient();
        patient.lastName = QStringLiteral("[DATE_AUJOURD_HUI]");
        QCOMPARE(substituteTemplateVariables(QStringLiteral("[NOM_PATIENT]"), sampleConsultation(), patient),
                 QStringLiteral("03/03/2025"));
    }

    // Checks the size of the list and both its ends. Adding, removing or moving a token at either
    // end shows up here.
    void theTwentyTokensInTheirGroups()
    {
        const QList<TemplateVariable> &all = templateVariables();
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first().token, QStringLiteral("[NOM_PATIENT]"));
        QCOMPARE(all.first().group, QStringLiteral("ÉTAT CIVIL"));
        QCOMPARE(all.last().token, QStringLiteral("[OBSERVATIONS]"));
        QCOMPARE(all.last().group, QStringLiteral("DONNÉES MÉDICALES"));
    }
};

QTEST_MAIN(TestTemplateVariables)
#include "tst_template_variables.moc"
