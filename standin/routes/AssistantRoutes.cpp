/*
 * Imitates an assistant with prepared French texts: no model is called, and words of the prompt, a
 * document type or a content type select the reply. A chat request is checked field by field,
 * matched against keywords, and its letter or report is then filled by writtenFor with the data of
 * the patient, the doctor and the office. Document templates leave with their variables still in
 * brackets, and readings of imported documents depend on the declared type and the decoded size.
 * Replies are built by answer or declined, which share one form.
 */
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"
#include "standin/routes/LetterDrafts.h"

#include <QDateTime>
#include <QRegularExpression>

namespace standin {

namespace {

// One list for the three routes, so that a change of the roles applies to them alike.
const QStringList clinicalRoles = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                   QStringLiteral("Remplaçant")};

// The assistant's own reply form: "succeeded", the singular "message", "data".
Response answer(const QString &text)
{
    OrderedJson body;
    body["succeeded"] = true;
    body["message"] = nullptr;
    body["data"] = text.toStdString();
    return {200, body};
}

// The status stays 200 unless given, so a refusal such as a blank question shows in "succeeded"
// and not in the HTTP status. Missing or mistyped fields are sent with 400 through missing().
Response declined(const QString &message, int status = 200)
{
    OrderedJson body;
    body["succeeded"] = false;
    body["message"] = message.toStdString();
    body["data"] = nullptr;
    return {status, body};
}

// An absent key, a null and a value of another type all give nullopt. An empty string is a value,
// so the callers test for blank text themselves.
std::optional<QString> textField(const Json &body, const char *key)
{
    if (!body.is_object())
        return std::nullopt;
    auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Whole numbers alone are accepted: 3 is read, while 3.0 and "3" give nullopt.
std::optional<int> intField(const Json &body, const char *key)
{
    if (!body.is_object())
        return std::nullopt;
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

Response missing(const char *key)
{
    return declined(QStringLiteral("Requête invalide : le champ « %1 » est manquant ou mal typé.").arg(QLatin1String(key)),
                    400);
}

// The consultation's texts arrive as HTML from the editor.
QString plain(const QString &html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    // A paragraph's end becomes a blank before the tags go, or its last word would run into the
    // next paragraph. "<p>Toux</p><p>Fièvre</p>" gives "Toux Fièvre" instead of "TouxFièvre".
    text.replace(QStringLiteral("</p>"), QStringLiteral(" "));
    text.remove(tags);
    // Entities are decoded after the tags are removed, so a typed "&lt;" is not taken for the
    // start of a tag.
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // The ampersand comes last, so that text is decoded once. "&amp;lt;" ends as "&lt;", the text
    // that was typed; decoded first, it would go on to become "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Reduces line breaks and runs of blanks to one blank, which puts the text on a single line
    // that fits after a heading of the report.
    return text.simplified();
}

// The medical facts are fixed; the names and the birth date are variables for writtenFor. The
// braces let the whole ", né(e) le ..." go when the birth date is not known, so the sentence still
// reads well.
QString letter()
{
    return QStringLiteral(
        "**Objet : demande d'avis endocrinologique**\n\n"
        "Cher confrère, je vous adresse [PRENOM_PATIENT] [NOM_PATIENT]{, né(e) le [DATE_NAISSANCE]}, diabétique de type 2 depuis 2016, "
        "traité par metformine 1000 mg deux fois par jour, pour avis sur l'adaptation de son traitement.\n\n"
        "Malgré une bonne observance, l'équilibre glycémique reste insuffisant : HbA1c à 7,8 % au dernier "
        "bilan, glycémie à jeun à 1,45 g/L. La tension artérielle est à 135/85 mmHg et le poids stable à 82 kg.\n\n"
        "Antécédents notables :\n"
        "- Hypertension artérielle traitée par amlodipine 5 mg\n"
        "- Dyslipidémie sous atorvastatine 20 mg\n\n"
        "Je vous remercie de bien vouloir le recevoir en consultation et reste à votre disposition.\n\n"
        "Bien confraternellement,\n\n"
        "Dr [PRENOM_MEDECIN] [NOM_MEDECIN]");
}

// The consultation's texts come in by their variables, so that nothing typed
// in them is read as one.
QString report()
{
    // The heading "Examen et conclusion" takes [TRAITEMENT], which writtenFor fills from the
    // request's "exam", and "Interrogatoire" takes [OBSERVATIONS], filled from "examination".
    // Either reads "non renseigné" when left blank.
    return QStringLiteral("## Compte rendu de consultation\n\n"
                          "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT], vu le [DATE_AUJOURD_HUI]\n\n"
                          "**Motif :** [MOTIF_CONSULTATION]\n\n"
                          "**Interrogatoire :** [OBSERVATIONS]\n\n"
                          "**Examen et conclusion :** [TRAITEMENT]\n\n"
                          "**Conduite à tenir :**\n"
                          "- Poursuite du traitement en cours\n"
                          "- Bilan biologique de contrôle (HbA1c, créatininémie, bilan lipidique)\n"
                          "- Nouvelle consultation dans 3 mois");
}

QString tracking()
{
    // The figures belong together: 82 kg over 1.74 m squared is 82 / 3.0276, or 27.1. A new weight
    // or height needs the index worked out again by hand. The text holds no variables and so is
    // sent without writtenFor.
    return QStringLiteral("### Données de suivi relevées\n\n"
                          "- Poids : 82 kg\n"
                          "- Taille : 174 cm\n"
                          "- TA : 135/85 mmHg\n"
                          "- Fréquence cardiaque : 76 bpm\n"
                          "- Glycémie à jeun : 1,45 g/L\n"
                          "- HbA1c : 7,8 %\n\n"
                          "*IMC calculé : 27,1 kg/m² (surpoids).*");
}

QString shortAnswer(const QString &prompt)
{
    // Line breaks are flattened first, since the topic stands inside bold marks on one line.
    QString topic = prompt.simplified();
    // The cut topic is 60 characters again, 57 plus three dots. One of exactly 60 is kept whole.
    if (topic.size() > 60)
        topic = topic.left(57) + QStringLiteral("...");
    return QStringLiteral("### Éléments de réponse\n\n"
                          "À propos de **%1**, les points à vérifier pour ce patient :\n\n"
                          "- Antécédents et traitements en cours\n"
                          "- Constantes du jour : tension artérielle, poids, glycémie\n"
                          "- Signes d'alerte justifiant une orientation rapide\n\n"
                          "Ces éléments sont une aide à la décision et ne remplacent pas votre jugement clinique.")
        .arg(topic);
}

// Variables stay in the text for the receiver to fill: unlike the chat's letters, these templates
// do not pass through writtenFor.
QString documentTemplate(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("## Ordonnance\n\nCasablanca, le [DATE_AUJOURD_HUI]\n\n"
                              "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT], né(e) le [DATE_NAISSANCE]\n\n"
                              "1. Paracétamol 1 g : 1 comprimé trois fois par jour pendant 5 jours\n"
                              "2. Amoxicilline 1 g : 1 comprimé matin et soir pendant 7 jours\n\n"
                              "Dr [PRENOM_MEDECIN] [NOM_MEDECIN]");
    case 1:
        return QStringLiteral("## Prescription de soins paramédicaux\n\n"
                              "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n"
                              "- 10 séances de kinésithérapie de rééducation lombaire\n"
                              "- À raison de 2 à 3 séances par semaine\n\n"
                              "Motif : [MOTIF_CONSULTATION]\n\nDr [NOM_MEDECIN], [CABINET_MEDICAL]");
    case 2:
        return QStringLiteral("## Certificat médical\n\n"
                              "Je soussigné(e), Dr [PRENOM_MEDECIN] [NOM_MEDECIN], certifie avoir examiné ce jour "
                              "[PRENOM_PATIENT] [NOM_PATIENT], né(e) le [DATE_NAISSANCE], et atteste que son état de "
                              "santé nécessite un arrêt de travail de 3 jours à compter du [DATE_AUJOURD_HUI].\n\n"
                              "Certificat remis en main propre à l'intéressé(e) pour servir et valoir ce que de droit.");
    case 3:
        return QStringLiteral("## Courrier médical\n\n[CABINET_MEDICAL], le [DATE_AUJOURD_HUI]\n\n"
                              "Cher confrère,\n\n"
                              "Je vous adresse [PRENOM_PATIENT] [NOM_PATIENT], né(e) le [DATE_NAISSANCE], vu(e) en "
                              "consultation le [DATE_CONSULTATION] pour [MOTIF_CONSULTATION].\n\n"
                              "**Observations :** [OBSERVATIONS]\n\n**Traitement en cours :** [TRAITEMENT]\n\n"
                              "Je vous remercie de votre avis.\n\nBien confraternellement,\n\nDr [NOM_MEDECIN]");
    case 4:
        return QStringLiteral("## Ordonnance de biologie\n\n**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n"
                              "- Numération formule sanguine\n- Glycémie à jeun et HbA1c\n"
                              "- Créatininémie avec DFG\n- Bilan lipidique complet\n\n"
                              "Le [DATE_AUJOURD_HUI], Dr [NOM_MEDECIN]");
    case 5:
        return QStringLiteral("## Synthèse de document externe\n\n**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n"
                              "- Origine du document :\n- Date du document :\n- Éléments importants :\n\n"
                              "Classé au dossier le [DATE_AUJOURD_HUI].");
    case 6:
        return QStringLiteral("## Ordonnance d'imagerie\n\n**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n"
                              "- Radiographie du thorax de face\n- Échographie abdominale\n\n"
                              "Renseignements cliniques : [DIAGNOSTIC]\n\nDr [NOM_MEDECIN], [TELEPHONE_CABINET]");
    case 7:
        return QStringLiteral("## Ordonnance\n\n[CABINET_MEDICAL]\n[ADRESSE_CABINET]\n\n"
                              "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n[TRAITEMENT]\n\n"
                              "Le [DATE_AUJOURD_HUI] à [HEURE_ACTUELLE]");
    case 8:
        return QStringLiteral("## Plan de soins dentaires\n\n**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]\n\n"
                              "- Détartrage complet\n- Soin de la carie sur la dent 36\n- Contrôle dans 6 mois\n\n"
                              "Dr [NOM_MEDECIN]");
    // Reached with -1, which the route lets through beside 0 to 8.
    default:
        return QStringLiteral("## Modèle de document\n\n"
                              "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT], né(e) le [DATE_NAISSANCE]\n\n"
                              "Motif : [MOTIF_CONSULTATION]\n\n[OBSERVATIONS]\n\n"
                              "Fait à Casablanca, le [DATE_AUJOURD_HUI]\n\nDr [NOM_MEDECIN]");
    }
}

// The bytes are not looked at: the declared type picks one of three texts, and the size is merely
// shown.
QString reading(const QString &contentType, qsizetype size, const QString &prompt)
{
    QString intro = QStringLiteral("### Lecture du document (%1, %2 octets)\n\n").arg(contentType).arg(size);
    // A blank question is left out, line and all. Otherwise it is flattened to one line to stay
    // inside its italic marks.
    if (!prompt.trimmed().isEmpty())
        intro += QStringLiteral("Question : *%1*\n\n").arg(prompt.simplified());
    // The type must be exactly this string. Images match by prefix instead, so "image/png" and
    // "image/jpeg" get the same text, and other types fall to the last reply.
    if (contentType == QLatin1String("application/pdf"))
        return intro + QStringLiteral("**Bilan biologique : HbA1c à 7,8 %, au-dessus de l'objectif** de 7 % fixé pour ce patient.\n\n"
                                      "- Glycémie à jeun : 1,45 g/L (élevée)\n"
                                      "- Créatininémie : 9 mg/L, DFG estimé à 88 mL/min (normal)\n"
                                      "- LDL-cholestérol : 1,32 g/L (au-dessus de la cible)\n\n"
                                      "Un renforcement du traitement antidiabétique peut être discuté.");
    if (contentType.startsWith(QLatin1String("image/")))
        return intro + QStringLiteral("**Radiographie du thorax de face** : pas d'opacité parenchymateuse visible, "
                                      "culs-de-sac costo-diaphragmatiques libres, silhouette cardiaque de taille normale.\n\n"
                                      "- Pas d'argument pour une pneumopathie\n"
                                      "- À confronter à l'examen clinique");
    // The call to arg applies to the literal and not to the sum, so a "%1" typed in the question,
    // now part of `intro`, is left alone.
    return intro + QStringLiteral("Document de type **%1** : le contenu a été reçu mais ne peut pas être interprété "
                                  "automatiquement. Merci de le consulter directement.")
                       .arg(contentType);
}

// A missing key, a null or another type gives an empty string, which writtenFor treats as not
// known.
QString officeField(const OrderedJson &office, const char *key)
{
    auto it = office.find(key);
    return it != office.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The reply as the assistant writes it for one consultation: the patient's,
// the doctor's and the practice's own data where a template would hold its
// variables. A clause in braces goes when something it names is not known
// ("{, demeurant [ADRESSE_PATIENT]}" for a patient without an address); a
// consultation text left empty reads "non renseigné".
QString writtenFor(QString draft, Practice &practice, int patientId, const User *doctor, const QString &subject,
                   const QString &examination, const QString &exam)
{
    // An id that matches no patient is not refused. The pointer is then null, the last name reads
    // "le patient", and the patient's other variables are empty.
    const StoredPatient *patient = practice.part<PatientStore>().find(patientId);
    const OrderedJson &office = practice.medicalOffice;
    // Taken once, so that the date and the time in one reply belong to the same moment, even
    // around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString unknown = QStringLiteral("non renseigné");
    auto orUnknown = [&unknown](const QString &text) { return text.trimmed().isEmpty() ? unknown : text.trimmed(); };
    // The filter drops blank parts before joining, which avoids a stray comma. A blank address
    // with the city "Casablanca" gives "Casablanca" and not ", Casablanca".
    const QString officeAddress = QStringList{officeField(office, "address"), officeField(office, "city")}
                                      .filter(QRegularExpression(QStringLiteral("\\S")))
                                      .join(QStringLiteral(", "));
    // Names are compared with their brackets, so a new variable needs them here too. An empty
    // value means not known; the consultation's texts pass through orUnknown and are therefore not
    // empty. The consultation's date and time are those of the reply, and [DIAGNOSTIC] and
    // [OBSERVATIONS] both take the examination.
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("[NOM_PATIENT]"), patient ? patient->lastName : QStringLiteral("le patient")},
        {QStringLiteral("[PRENOM_PATIENT]"), patient ? patient->firstName : QString()},
        {QStringLiteral("[DATE_NAISSANCE]"),
         patient && patient->birthday ? patient->birthday->toString(QStringLiteral("dd/MM/yyyy")) : QString()},
        {QStringLiteral("[ADRESSE_PATIENT]"), patient ? patient->address.trimmed() : QString()},
        {QStringLiteral("[TELEPHONE_PATIENT]"), patient ? patient->phone.value_or(QString()) : QString()},
        {QStringLiteral("[EMAIL_PATIENT]"), patient ? patient->email.value_or(QString()) : QString()},
        {QStringLiteral("[DATE_AUJOURD_HUI]"), now.date().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("[HEURE_ACTUELLE]"), now.time().toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("[DATE_CONSULTATION]"), now.date().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("[HEURE_CONSULTATION]"), now.time().toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("[NOM_MEDECIN]"), doctor ? doctor->lastName : QString()},
        {QStringLiteral("[PRENOM_MEDECIN]"), doctor ? doctor->firstName : QString()},
        {QStringLiteral("[CABINET_MEDICAL]"), officeField(office, "name")},
        {QStringLiteral("[ADRESSE_CABINET]"), officeAddress},
        {QStringLiteral("[TELEPHONE_CABINET]"), officeField(office, "phoneNumber")},
        {QStringLiteral("[EMAIL_CABINET]"), officeField(office, "email")},
        {QStringLiteral("[MOTIF_CONSULTATION]"), orUnknown(subject)},
        {QStringLiteral("[DIAGNOSTIC]"), orUnknown(examination)},
        {QStringLiteral("[TRAITEMENT]"), orUnknown(exam)},
        {QStringLiteral("[OBSERVATIONS]"), orUnknown(examination)},
    };
    // A name that is not in the list gives an empty string, just like one without a value, so a
    // misspelt variable disappears from the text without an error.
    auto valueOf = [&values](const QString &token) {
        for (const auto &[name, value] : values)
            if (name == token)
                return value.trimmed();
        return QString();
    };
    // The pattern takes no braces inside braces, so clauses cannot be nested.
    static const QRegularExpression clause(QStringLiteral("\\{([^{}]*)\\}"));
    // Capitals and underscores only: "[x]" or "[ ]" in a draft is ordinary text and stays.
    static const QRegularExpression token(QStringLiteral("\\[[A-Z_]+\\]"));
    QString text;
    qsizetype from = 0;
    // Clauses are settled on the draft before values are put in, so braces typed in a
    // consultation's text are not read as a clause. This pass tests the variables but leaves them
    // in place for the next one.
    for (auto it = clause.globalMatch(draft); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += draft.mid(from, match.capturedStart() - from);
        const QString inner = match.captured(1);
        bool known = true;
        for (auto tokens = token.globalMatch(inner); tokens.hasNext();)
            known = known && !valueOf(tokens.next().captured()).isEmpty();
        if (known)
            text += inner;
        from = match.capturedEnd();
    }
    // Adds what follows the last clause. In a draft without clauses `from` is still 0, so this
    // copies the whole draft.
    text += draft.mid(from);
    QString written;
    from = 0;
    // Reads from `text` and writes to `written`, so an inserted value is not searched again. A
    // reason for the visit typed as "[NOM_MEDECIN]" appears as typed, which a series of replace
    // calls would not ensure.
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        written += text.mid(from, match.capturedStart() - from) + valueOf(match.captured());
        from = match.capturedEnd();
    }
    written += text.mid(from);
    // A name not known leaves no doubled blank behind.
    static const QRegularExpression blanks(QStringLiteral("(?<=\\S) {2,}(?=\\S)"));
    // With no first name, "Dr [PRENOM_MEDECIN] [NOM_MEDECIN]" leaves two blanks after "Dr", and
    // they become one. The pattern needs visible text on both sides, so indents and blanks at the
    // end of a line stay.
    written.replace(blanks, QStringLiteral(" "));
    return written;
}

} // namespace

// The assistant: letters, reports, tracking data and short answers by the
// prompt's words; templates by document type; readings of imported documents.
void registerAssistantRoutes(StandinServer &server)
{
    // Copied by value into the chat handler, which runs long after this function has returned. The
    // server must outlive it.
    StandinServer *srv = &server;
    server.route("POST", QStringLiteral("/api/v1/AssistantAi/chat"), Access::SignedIn, [srv](Request &request) {
        const Json &body = request.body;
        // The fields are checked one after another, and the reply names the first that is missing
        // or mistyped. They may be empty, except for the prompt, which is tested for blank text
        // below.
        const auto prompt = textField(body, "userPrompt");
        if (!prompt)
            return missing("userPrompt");
        const auto subject = textField(body, "subject");
        if (!subject)
            return missing("subject");
        const auto exam = textField(body, "exam");
        if (!exam)
            return missing("exam");
        const auto examination = textField(body, "examination");
        if (!examination)
            return missing("examination");
        const auto patientId = intField(body, "patientId");
        if (!patientId)
            return missing("patientId");
        // Lowered for the keyword tests, so "Courrier" and "courrier" match alike. The replies use
        // the prompt as it was typed.
        const QString words = prompt->toLower();
        if (words.trimmed().isEmpty())
            return declined(QStringLiteral("La question est vide."));
        // Capturing by reference is sound because the lambda is used within this one request. The
        // examination and the exam arrive as HTML and go through plain first; the subject is
        // passed as it came. All three are strings, so a swapped order would compile unnoticed.
        auto written = [&](const QString &draft) {
            return answer(writtenFor(draft, srv->practice(), *patientId, request.user, *subject, plain(*examination),
                                     plain(*exam)));
        };
        // The letter editor's ready-made requests each get their letter.
        if (const std::optional<QString> drafted = draftedLetterFor(*prompt))
            return written(*drafted);
        // The order of these tests decides when several words occur: "courrier de suivi" gets the
        // letter and not the tracking data. A ready-made request found above wins over them all.
        if (words.contains(QLatin1String("courrier")))
            return written(letter());
        if (words.contains(QLatin1String("compte rendu")) || words.contains(QLatin1String("compte-rendu")))
            return written(report());
        if (words.contains(QLatin1String("suivi")))
            return answer(tracking());
        // A prompt without a known keyword is not refused but gets a general reply that quotes it.
        return answer(shortAnswer(*prompt));
    }, clinicalRoles);

    server.route("POST", QStringLiteral("/api/v1/AssistantAi/generate-document"), Access::SignedIn, [](Request &request) {
        const Json &body = request.body;
        if (!textField(body, "prompt"))
            return missing("prompt");
        const auto type = intField(body, "documentType");
        // The bounds follow the cases of documentTemplate, with -1 for its default text. A value
        // such as 9 gets the same 400 as a missing field, so a new case needs the upper bound
        // raised as well.
        if (!type || *type < -1 || *type > 8)
            return missing("documentType");
        return answer(documentTemplate(*type));
    }, clinicalRoles);

    server.route("POST", QStringLiteral("/api/v1/AssistantAi/analyse-external-document"), Access::SignedIn,
                 [](Request &request) {
        const Json &body = request.body;
        const auto prompt = textField(body, "userPrompt");
        if (!prompt)
            return missing("userPrompt");
        if (!intField(body, "patientId"))
            return missing("patientId");
        const auto content = textField(body, "content");
        if (!content)
            return missing("content");
        const auto contentType = textField(body, "contentType");
        if (!contentType)
            return missing("contentType");
        // Without this option the decoder skips characters outside the alphabet, and damaged
        // content would pass as a shorter document. With it, such content is declined.
        const auto decoded = QByteArray::fromBase64Encoding(content->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return declined(QStringLiteral("Le contenu du document n'est pas lisible."));
        // Empty content decodes without an error, so it needs a test of its own.
        if (decoded.decoded.isEmpty())
            return declined(QStringLiteral("Le document est vide."));
        // The size shown is that of the decoded document: "QUJD" is four characters long but
        // counts as 3 octets.
        return answer(reading(*contentType, decoded.decoded.size(), *prompt));
    }, clinicalRoles);
}

} // namespace standin
