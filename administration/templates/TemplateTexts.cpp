/*
 * Turns a template's HTML into plain text for previews, tests whether content can be read as HTML,
 * and maps each document kind to its wording, icon code and accent colour. The preview path strips
 * markup and decodes character references in a fixed order, then shortens the result for a table
 * cell. The kind functions are plain lookups without state, and the create-button label is built
 * from one of them. The larger tables are function-local statics, built on first use and handed
 * out by reference.
 */
#include "administration/templates/TemplateTexts.h"

#include "frame/ui/controls/HtmlFragmentWriter.h"

#include <QRegularExpression>

#include <utility>

namespace {

// Named references in the order they are replaced: "&amp;" comes before
// "&lt;" and "&gt;", so "&amp;lt;" ends as "<".
const QList<std::pair<QString, QString>> &previewReferences()
{
    // Kept for the life of the program, so the returned reference stays valid. It is a list and
    // not a hash because the replacement follows the order of the rows. Typographic quotes are
    // flattened to their plain forms: "&rsquo;" gives an apostrophe and "&ldquo;" a straight
    // double quote.
    static const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},    {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},      {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},   {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&cent;"), QStringLiteral("¢")},    {QStringLiteral("&pound;"), QStringLiteral("£")},
        {QStringLiteral("&yen;"), QStringLiteral("¥")},     {QStringLiteral("&euro;"), QStringLiteral("€")},
        {QStringLiteral("&copy;"), QStringLiteral("©")},    {QStringLiteral("&reg;"), QStringLiteral("®")},
        {QStringLiteral("&trade;"), QStringLiteral("™")},   {QStringLiteral("&deg;"), QStringLiteral("°")},
        {QStringLiteral("&lsquo;"), QStringLiteral("'")},   {QStringLiteral("&rsquo;"), QStringLiteral("'")},
        {QStringLiteral("&ldquo;"), QStringLiteral("\"")},  {QStringLiteral("&rdquo;"), QStringLiteral("\"")},
        {QStringLiteral("&hellip;"), QStringLiteral("…")},  {QStringLiteral("&mdash;"), QStringLiteral("—")},
        {QStringLiteral("&ndash;"), QStringLiteral("–")},   {QStringLiteral("&eacute;"), QStringLiteral("é")},
        {QStringLiteral("&egrave;"), QStringLiteral("è")},  {QStringLiteral("&ecirc;"), QStringLiteral("ê")},
        {QStringLiteral("&euml;"), QStringLiteral("ë")},    {QStringLiteral("&agrave;"), QStringLiteral("à")},
        {QStringLiteral("&acirc;"), QStringLiteral("â")},   {QStringLiteral("&ccedil;"), QStringLiteral("ç")},
        {QStringLiteral("&ocirc;"), QStringLiteral("ô")},   {QStringLiteral("&ugrave;"), QStringLiteral("ù")},
        {QStringLiteral("&ucirc;"), QStringLiteral("û")},   {QStringLiteral("&#39;"), QStringLiteral("'")},
        {QStringLiteral("&#34;"), QStringLiteral("\"")},    {QStringLiteral("&#38;"), QStringLiteral("&")},
        {QStringLiteral("&#60;"), QStringLiteral("<")},     {QStringLiteral("&#62;"), QStringLiteral(">")},
        {QStringLiteral("&#160;"), QStringLiteral(" ")},    {QStringLiteral("&#161;"), QStringLiteral("¡")},
        {QStringLiteral("&#169;"), QStringLiteral("©")},    {QStringLiteral("&#174;"), QStringLiteral("®")},
        {QStringLiteral("&#8364;"), QStringLiteral("€")},
    };
    return rows;
}

// Replaces each match by the character its digits name, in `base`; a
// number that does not read or names no character keeps the match.
QString replaceNumericReferences(const QString &text, const QRegularExpression &pattern, int base)
{
    QString out;
    out.reserve(text.size());
    // End of the previous match, which is where the next stretch of unmatched text begins.
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        bool read = false;
        // Group 1 holds the digits alone, so both patterns must capture them there. A number too
        // large for 64 bits leaves `read` false.
        const qulonglong value = match.captured(1).toULongLong(&read, base);
        // Accepts 1 to 0x10FFFF, the last Unicode code point, without the surrogate range, whose
        // values are not characters by themselves. "&#233;" reads as 233 and gives "é", while
        // "&#0;" and "&#xD800;" stay as written.
        const bool character = read && value >= 1 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out += QStringView(text).mid(last, match.capturedStart() - last);
        if (character) {
            const char32_t codePoint = char32_t(value);
            // Goes through UCS-4 because a code point above 0xFFFF needs two QChars: "&#128512;"
            // adds a surrogate pair.
            out += QString::fromUcs4(&codePoint, 1);
        } else {
            out += match.captured(0);
        }
        last = match.capturedEnd();
    }
    // The text after the last match; with no match at all, this is the whole input.
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// The order of the steps matters. Block ends become spaces while their tags are still there to be
// found. Tags go before references are decoded, otherwise "&lt;b&gt;" would turn into "<b>" and be
// removed as a tag instead of being shown. The numeric passes come last and handle what the named
// table left.
QString templatePreviewText(const DocumentTemplate &item)
{
    // The patterns are static so that they are compiled once and not for every row. This one needs
    // a closing ">": a "<" with none after it stays in the text.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // The end of a paragraph, a line or a list item that more text follows:
    // one space, so that "<p>Bonjour</p><p>Madame</p>" reads as two words.
    static const QRegularExpression blockEnd(
        QStringLiteral("(?:(?:</(?:p|div|li|h[1-6]|tr|td|th|blockquote|pre)\\s*>|<br\\s*/?>)\\s*)+"
                       "(?=(?:<[^>]*>\\s*)*[^<\\s])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimal(QStringLiteral("&#(\\d+);"));
    static const QRegularExpression hexadecimal(QStringLiteral("&#[xX]([0-9a-fA-F]+);"));
    QString text = item.prescription;
    // A run of block ends collapses into a single space, and the lookahead skips tags to find
    // text. In "<p>A</p><p>B</p>" the first "</p>" becomes a space because "B" follows; the last
    // one has no text after it and is merely removed below, so the result is "A B" with no
    // trailing space.
    text.replace(blockEnd, QStringLiteral(" "));
    text.remove(tags);
    // Each row is applied to the whole text before the next one, so a reference produced by an
    // earlier row can still be decoded by a later one.
    for (const auto &[reference, character] : previewReferences())
        text.replace(reference, character);
    text = replaceNumericReferences(text, decimal, 10);
    return replaceNumericReferences(text, hexadecimal, 16);
}

// Lengths are counted in UTF-16 units. A text of exactly templatePreviewLength units is returned
// whole; a longer one is cut and gets an ellipsis, which comes on top of that length.
QString templatePreviewCell(const DocumentTemplate &item)
{
    const QString text = templatePreviewText(item);
    if (text.size() <= templatePreviewLength)
        return text;
    qsizetype cut = templatePreviewLength;
    // Steps back by one when the cut would split a surrogate pair, which would leave half a
    // character before the ellipsis. Reading at(cut) is within bounds because the text is longer
    // than the cut here.
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…");
}

// Two tests must both pass: the fragment reader accepts the content, and each "<" in it starts
// something shaped like markup. "<p>a</p>" passes the second test, while "a < b" fails it because
// a space follows the "<".
bool templateReadsAsHtml(const QString &content)
{
    if (!htmlfragment::isReadable(content))
        return false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] != QLatin1Char('<'))
            continue;
        // A "<" at the very end gets a null QChar, which matches none of the accepted characters
        // and so makes the content fail.
        const QChar next = i + 1 < content.size() ? content[i + 1] : QChar();
        // The HTML reader drops a bare "<" and what follows it.
        if (!(next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?')))
            return false;
    }
    return true;
}

// Wording that differs from documentTypeLabel for three kinds: "Lettre médicale", "Ordonnance
// biologique" and "Ordonnance de base" here, against "Courrier médical", "Ordonnance de biologie"
// and "Ordonnance standard" there. A change to one function does not reach the other.
QString documentTypeListLabel(DocumentType kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later without a label.
    switch (kind) {
    case DocumentType::medicalPrescription: return QStringLiteral("Ordonnance médicale");
    case DocumentType::paramedicalPrescription: return QStringLiteral("Ordonnance paramédicale");
    case DocumentType::medicalCertificate: return QStringLiteral("Certificat médical");
    case DocumentType::medicalLetter: return QStringLiteral("Lettre médicale");
    case DocumentType::biologicalPrescription: return QStringLiteral("Ordonnance biologique");
    case DocumentType::externalDocument: return QStringLiteral("Document externe");
    case DocumentType::imagingPrescription: return QStringLiteral("Ordonnance d'imagerie");
    case DocumentType::basicPrescription: return QStringLiteral("Ordonnance de base");
    case DocumentType::toothPrescription: return QStringLiteral("Ordonnance dentaire");
    }
    // Reached only by a value outside the cases above; the caller then gets a null string.
    return {};
}

// Also feeds createTemplateButtonLabel, so a new wording here changes the button text as well,
// including the choice of its article.
QString documentTypeLabel(DocumentType kind)
{
    switch (kind) {
    case DocumentType::medicalPrescription: return QStringLiteral("Ordonnance médicale");
    case DocumentType::paramedicalPrescription: return QStringLiteral("Ordonnance paramédicale");
    case DocumentType::medicalCertificate: return QStringLiteral("Certificat médical");
    case DocumentType::medicalLetter: return QStringLiteral("Courrier médical");
    case DocumentType::biologicalPrescription: return QStringLiteral("Ordonnance de biologie");
    case DocumentType::externalDocument: return QStringLiteral("Document externe");
    case DocumentType::imagingPrescription: return QStringLiteral("Ordonnance d'imagerie");
    case DocumentType::basicPrescription: return QStringLiteral("Ordonnance standard");
    case DocumentType::toothPrescription: return QStringLiteral("Ordonnance dentaire");
    }
    return {};
}

// A sentence on what the kind is for. As with the labels, a value outside the cases gives a null
// string.
QString documentTypeDescription(DocumentType kind)
{
    switch (kind) {
    case DocumentType::medicalPrescription:
        return QStringLiteral("Modèle pour prescrire des médicaments et traitements médicaux");
    case DocumentType::paramedicalPrescription:
        return QStringLiteral("Modèle pour prescrire des soins paramédicaux (kinésithérapie, soins infirmiers, etc.)");
    case DocumentType::medicalCertificate:
        return QStringLiteral("Modèle pour rédiger des certificats médicaux à remettre aux patients "
                              "(arrêt de travail, aptitude, etc.)");
    case DocumentType::medicalLetter:
        return QStringLiteral("Modèle de courrier médical à destination des patients ou confrères");
    case DocumentType::biologicalPrescription:
        return QStringLiteral("Modèle pour prescrire des analyses biologiques (sang, urine, etc.)");
    case DocumentType::externalDocument:
        return QStringLiteral("Modèle de document externe pour diverses communications");
    case DocumentType::imagingPrescription:
        return QStringLiteral("Modèle pour prescrire des examens d'imagerie médicale (radiographie, scanner, IRM, etc.)");
    case DocumentType::basicPrescription:
        return QStringLiteral("Modèle d'ordonnance simple pour divers usages");
    case DocumentType::toothPrescription:
        return QStringLiteral("Modèle pour prescrire des soins dentaires");
    }
    return {};
}

// Full titles and not a prefix joined to a label, because the article follows the gender of the
// noun: "une ordonnance" but "un certificat".
QString editTemplateTitle(DocumentType kind)
{
    switch (kind) {
    case DocumentType::medicalPrescription: return QStringLiteral("Modifier une ordonnance médicale");
    case DocumentType::paramedicalPrescription: return QStringLiteral("Modifier une ordonnance paramédicale");
    case DocumentType::medicalCertificate: return QStringLiteral("Modifier un certificat médical");
    case DocumentType::medicalLetter: return QStringLiteral("Modifier un courrier médical");
    case DocumentType::biologicalPrescription: return QStringLiteral("Modifier une ordonnance biologique");
    case DocumentType::externalDocument: return QStringLiteral("Modifier un document externe");
    case DocumentType::imagingPrescription: return QStringLiteral("Modifier une ordonnance d'imagerie");
    case DocumentType::basicPrescription: return QStringLiteral("Modifier une ordonnance standard");
    case DocumentType::toothPrescription: return QStringLiteral("Modifier une ordonnance dentaire");
    }
    return {};
}

// Only biology, imaging and paramedical have a creation title; the other kinds give a null string.
// A further kind that can be created needs its own case here.
QString createTemplateTitle(DocumentType kind)
{
    switch (kind) {
    case DocumentType::biologicalPrescription: return QStringLiteral("Créer un modèle d'ordonnance biologique");
    case DocumentType::imagingPrescription: return QStringLiteral("Créer un modèle d'ordonnance d'imagerie");
    case DocumentType::paramedicalPrescription: return QStringLiteral("Créer un modèle d'ordonnance paramédicale");
    default: return {};
    }
}

QString createTemplateButtonLabel(DocumentType kind)
{
    // French elides the article before a vowel: "Créer l'ordonnance …".
    const QString label = documentTypeLabel(kind).toLower();
    // The label is lower-cased first because the list holds lower-case letters only. The emptiness
    // test must come before front(), which may not be called on an empty string. "ordonnance de
    // biologie" starts with "o" and gives "Créer l'ordonnance de biologie"; "certificat médical"
    // gives "Créer le certificat médical".
    const bool vowel = !label.isEmpty() && QStringLiteral("aeéèêiouyh").contains(label.front());
    // Kept as written: the beginnings of "Créer le <kind>", read whole on screen.
    return (vowel ? QStringLiteral("Créer l'") : QStringLiteral("Créer le ")) + label;
}

// Returns a single UTF-16 code unit, so a code chosen here has to fit in 16 bits. Kinds without a
// case share the page icon.
char16_t documentTypeIcon(DocumentType kind)
{
    switch (kind) {
    case DocumentType::biologicalPrescription: return 0xEA4B;  // a flask
    case DocumentType::imagingPrescription: return 0xE3F4;     // a picture
    case DocumentType::paramedicalPrescription: return 0xE548; // a care cross
    default: return 0xE873;                                   // a page
    }
}

// The values are red, green and blue. Five kinds have an accent of their own, and the remaining
// ones share the default.
QColor documentTypeAccent(DocumentType kind)
{
    switch (kind) {
    case DocumentType::biologicalPrescription: return {0x8E, 0x24, 0xAA};  // violet
    case DocumentType::imagingPrescription: return {0x00, 0x83, 0x8F};     // teal
    case DocumentType::paramedicalPrescription: return {0x2E, 0x7D, 0x32}; // green
    case DocumentType::medicalPrescription: return {0x10, 0x7A, 0xCA};
    case DocumentType::medicalLetter: return {0xEF, 0x6C, 0x00};
    default: return {0x54, 0x6E, 0x7A};
    }
}

// Each group pairs a heading with its bracketed variables, in the order the lists give them. The
// table is built on the first call and shared by later ones, so callers hold a reference to
// constant data and must copy it to change anything.
const QList<TemplateVariableGroup> &templateVariableGroups()
{
    static const QList<TemplateVariableGroup> groups = {
        {QStringLiteral("ÉTAT CIVIL"),
         {QStringLiteral("[NOM_PATIENT]"), QStringLiteral("[PRENOM_PATIENT]"), QStringLiteral("[DATE_NAISSANCE]"),
          QStringLiteral("[ADRESSE_PATIENT]"), QStringLiteral("[TELEPHONE_PATIENT]"), QStringLiteral("[EMAIL_PATIENT]")}},
        {QStringLiteral("DATE ET HEURE"),
         {QStringLiteral("[DATE_AUJOURD_HUI]"), QStringLiteral("[HEURE_ACTUELLE]"), QStringLiteral("[DATE_CONSULTATION]"),
          QStringLiteral("[HEURE_CONSULTATION]")}},
        {QStringLiteral("PRATICIEN"),
         {QStringLiteral("[NOM_MEDECIN]"), QStringLiteral("[PRENOM_MEDECIN]"), QStringLiteral("[CABINET_MEDICAL]"),
          QStringLiteral("[ADRESSE_CABINET]"), QStringLiteral("[TELEPHONE_CABINET]"), QStringLiteral("[EMAIL_CABINET]")}},
        {QStringLiteral("DONNÉES MÉDICALES"),
         {QStringLiteral("[MOTIF_CONSULTATION]"), QStringLiteral("[DIAGNOSTIC]"), QStringLiteral("[TRAITEMENT]"),
          QStringLiteral("[OBSERVATIONS]")}},
    };
    return groups;
}
