/*
 * Lists the bracketed tokens a template may hold and replaces them in a text with the values of a
 * patient, a consultation and the clock. templateVariables() gives the tokens in a fixed order,
 * and substituteTemplateVariables() builds its values in that same order, so the two lists are
 * joined by index alone. Observation texts are first reduced from HTML to plain text.
 */
#include "prescriptions/documents/TemplateVariables.h"

#include "consultations/Consultation.h"
#include "frame/core/Clock.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"
#include "patients/Patient.h"

#include <QTextDocumentFragment>

namespace {

// The consultation's observation texts are HTML from its editor: what goes
// into a template is what they read, never their markup.
QString observationText(const QString &html)
{
    if (html.isEmpty())
        return QString();
    // "<p>Toux</p><p>Repos</p>" becomes "Toux" and "Repos" on two lines. Paragraph and line
    // separators end as newlines, and the character standing for an embedded object, such as an
    // image, is dropped.
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QChar(0xFFFC), QString());
    return text.trimmed();
}

} // namespace

const QList<TemplateVariable> &templateVariables()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Moving a row here means moving its value in substituteTemplateVariables() too.
    static const QList<TemplateVariable> variables = [] {
        const QString civil = QStringLiteral("ÉTAT CIVIL");
        const QString time = QStringLiteral("DATE ET HEURE");
        const QString practitioner = QStringLiteral("PRATICIEN");
        const QString medical = QStringLiteral("DONNÉES MÉDICALES");
        return QList<TemplateVariable>{
            {civil, QStringLiteral("[NOM_PATIENT]")},
            {civil, QStringLiteral("[PRENOM_PATIENT]")},
            {civil, QStringLiteral("[DATE_NAISSANCE]")},
            {civil, QStringLiteral("[ADRESSE_PATIENT]")},
            {civil, QStringLiteral("[TELEPHONE_PATIENT]")},
            {civil, QStringLiteral("[EMAIL_PATIENT]")},
            {time, QStringLiteral("[DATE_AUJOURD_HUI]")},
            {time, QStringLiteral("[HEURE_ACTUELLE]")},
            {time, QStringLiteral("[DATE_CONSULTATION]")},
            {time, QStringLiteral("[HEURE_CONSULTATION]")},
            {practitioner, QStringLiteral("[NOM_MEDECIN]")},
            {practitioner, QStringLiteral("[PRENOM_MEDECIN]")},
            {practitioner, QStringLiteral("[CABINET_MEDICAL]")},
            {practitioner, QStringLiteral("[ADRESSE_CABINET]")},
            {practitioner, QStringLiteral("[TELEPHONE_CABINET]")},
            {practitioner, QStringLiteral("[EMAIL_CABINET]")},
            {medical, QStringLiteral("[MOTIF_CONSULTATION]")},
            {medical, QStringLiteral("[DIAGNOSTIC]")},
            {medical, QStringLiteral("[TRAITEMENT]")},
            {medical, QStringLiteral("[OBSERVATIONS]")},
        };
    }();
    return variables;
}

QString substituteTemplateVariables(const QString &text, const Consultation &consultation, const Patient &patient)
{
    if (text.isEmpty())
        return text;
    // One reading serves both the date and the hour, which could otherwise fall on either side of
    // midnight.
    const QDateTime now = appClock().now();
    const QString examination = observationText(consultation.examination);
    const QString exam = observationText(consultation.exam);
    // Values in the order of the tokens; a value is escaped before it goes in,
    // so a "[…]" inside a value can still meet a later row, as written.
    const QStringList values = {
        patient.lastName,
        patient.firstName,
        patient.birthday,
        patient.address,
        patient.phone,
        patient.email,
        formatDate(now.date()),
        QStringLiteral("%1:%2").arg(now.time().hour(), 2, 10, QLatin1Char('0')).arg(now.time().minute(), 2, 10,
                                                                                    QLatin1Char('0')),
        consultation.date,
        QString(),
        QString(), QString(), QString(), QString(), QString(), QString(),
        consultation.subject,
        examination,
        exam,
        examination,
    };
    QString running = text;
    // There are 20 values for the 20 rows. The loop counts by the tokens, so a row added without
    // its value would read past the end of values.
    const QList<TemplateVariable> &tokens = templateVariables();
    // Each row works on the result of the one before: an address containing [EMAIL_PATIENT] has it
    // replaced two rows later, while [NOM_PATIENT] in it stays, its turn being over.
    for (qsizetype i = 0; i < tokens.size(); ++i)
        running.replace(tokens[i].token, htmlfragment::escape(values[i]), Qt::CaseSensitive);
    return running;
}
