/*
 * Keeps document templates of different kinds in one in-memory list, filled at construction from a
 * fixed table of French examples. Each seed goes through the same add() that later templates use,
 * so one counter numbers them all. A template is then reached by its id together with its kind, or
 * by a text search among the titles of one kind. Static helpers turn a stored template into JSON
 * for two different answers and map a path word to a kind. Lookups and searches hand out pointers
 * into the list, so these hold only until the list next changes.
 */
#include "standin/TemplateStore.h"

#include "standin/Body.h"

#include <algorithm>

namespace standin {

namespace {

// These numbers are stored in documentType, compared in the lookups and written to the JSON by
// listed(), so changing one changes what clients receive. The header's default documentType of 4
// is the biology value and has to move with it.
constexpr int templateKindBiology = 4;
constexpr int templateKindImaging = 6;
constexpr int templateKindParamedical = 1;
constexpr int templateKindMedication = 0;
constexpr int templateKindLetter = 3;

// One row of the table below, in the order the braces fill it. The texts are UTF-8 literals that
// the constructor decodes.
struct SeedTemplate
{
    const char *title;
    const char *model;
    const char *html;
    int kind;
    // Comes last with a default so that ordinary rows can leave it out; only the three follow-up
    // rows at the end of the table set it to true.
    bool longTermIllness = false;
};

// Written for the demo practice: contents use the variables the editors
// replace, lists, and character references as a rich-text editor saves them.
const SeedTemplate seedTemplates[] = {
    {"Bilan lipidique", "Biologie courante",
     "<p>Patient : [NOM_PATIENT] [PRENOM_PATIENT], n&eacute;(e) le [DATE_NAISSANCE]</p>"
     "<p>Merci de pratiquer &agrave; jeun :</p><ul><li>Cholest&eacute;rol total</li><li>HDL et LDL cholest&eacute;rol</li>"
     "<li>Triglyc&eacute;rides</li></ul><p>Le [DATE_AUJOURD_HUI]</p>",
     templateKindBiology},
    {"NFS – CRP", "Biologie courante",
     "<p>[NOM_PATIENT] [PRENOM_PATIENT]</p><ul><li>Num&eacute;ration formule sanguine</li><li>Prot&eacute;ine C r&eacute;active</li></ul>",
     templateKindBiology},
    {"Bilan thyroïdien", "Endocrinologie",
     "<p>Pour [NOM_PATIENT] [PRENOM_PATIENT] :</p><ul><li>TSH ultrasensible</li><li>T4 libre</li><li>Anticorps anti-TPO</li></ul>",
     templateKindBiology},
    {"Bilan diabète", "Endocrinologie",
     "<p>[NOM_PATIENT] [PRENOM_PATIENT], suivi du diab&egrave;te</p><ul><li>Glyc&eacute;mie &agrave; jeun</li><li>HbA1c</li>"
     "<li>Cr&eacute;atinin&eacute;mie avec DFG</li><li>Microalbuminurie</li></ul>",
     templateKindBiology},
    {"Bilan prénatal du premier trimestre", "Grossesse",
     "<p>Mme [NOM_PATIENT] [PRENOM_PATIENT]</p><ul><li>Groupe sanguin, rh&eacute;sus, RAI</li><li>S&eacute;rologies toxoplasmose et rub&eacute;ole</li>"
     "<li>Glyc&eacute;mie &agrave; jeun</li><li>ECBU</li></ul>",
     templateKindBiology},
    {"Bilan hépatique", "Biologie courante",
     "<ul><li>ASAT, ALAT</li><li>Gamma GT</li><li>Phosphatases alcalines</li><li>Bilirubine totale et conjugu&eacute;e</li></ul>",
     templateKindBiology},
    {"Ionogramme – fonction rénale", "Biologie courante",
     "<ul><li>Ionogramme sanguin</li><li>Ur&eacute;e, cr&eacute;atinine</li></ul><p>Motif : [MOTIF_CONSULTATION]</p>",
     templateKindBiology},
    {"Sérologies pré-vaccinales", "Infectiologie",
     "<ul><li>S&eacute;rologie h&eacute;patite B (Ag HBs, Ac anti-HBs, Ac anti-HBc)</li><li>S&eacute;rologie rougeole</li></ul>",
     templateKindBiology},
    {"Radiographie thoracique de face", "Radiologie",
     "<p>Radiographie du thorax de face, debout, en inspiration.</p><p>Renseignements cliniques : [MOTIF_CONSULTATION]</p>",
     templateKindImaging},
    {"Échographie abdomino-pelvienne", "Échographie",
     "<p>Échographie abdomino-pelvienne pour [NOM_PATIENT] [PRENOM_PATIENT].</p><p>Diagnostic : [DIAGNOSTIC]</p>",
     templateKindImaging},
    {"Échographie obstétricale du premier trimestre", "Échographie",
     "<p>Échographie de datation et mesure de la clart&eacute; nucale.</p>", templateKindImaging},
    {"Radiographie du rachis lombaire", "Radiologie",
     "<p>Radiographie du rachis lombaire face et profil.</p><ul><li>Lombalgie &gt; 6 semaines</li></ul>", templateKindImaging},
    {"Mammographie bilatérale", "Radiologie",
     "<p>Mammographie bilat&eacute;rale de d&eacute;pistage, deux incidences.</p>", templateKindImaging},
    {"Scanner cérébral sans injection", "Scanner",
     "<p>TDM c&eacute;r&eacute;brale sans injection.</p><p>Motif : [MOTIF_CONSULTATION]</p>", templateKindImaging},
    {"Rééducation lombaire – 15 séances", "Kinésithérapie",
     "<p>Kin&eacute;sith&eacute;rapie : r&eacute;&eacute;ducation du rachis lombaire, 15 s&eacute;ances, 3 par semaine.</p>"
     "<ul><li>Massages d&eacute;contracturants</li><li>Renforcement des muscles du tronc</li></ul>",
     templateKindParamedical},
    {"Soins infirmiers à domicile", "Soins infirmiers",
     "<p>Soins infirmiers &agrave; domicile pour [NOM_PATIENT] [PRENOM_PATIENT], [ADRESSE_PATIENT].</p>"
     "<ul><li>Pansement quotidien</li><li>Pendant 10 jours, dimanches et jours f&eacute;ri&eacute;s compris</li></ul>",
     templateKindParamedical},
    {"Rééducation de l'épaule", "Kinésithérapie",
     "<p>R&eacute;&eacute;ducation de l'&eacute;paule, 10 s&eacute;ances, mobilisation passive puis active.</p>", templateKindParamedical},
    {"Podologie – soins du pied diabétique", "Podologie",
     "<p>Soins de p&eacute;dicurie pour pied diab&eacute;tique, 4 s&eacute;ances.</p>", templateKindParamedical},
    {"Angine bactérienne adulte", "Infectiologie",
     "<ol><li>Amoxicilline 1 g : 1 comprim&eacute; matin et soir pendant 6 jours</li><li>Parac&eacute;tamol 1 g si fi&egrave;vre</li></ol>",
     templateKindMedication},
    {"Lombalgie aiguë", "Rhumatologie",
     "<ol><li>Parac&eacute;tamol 1 g : 1 comprim&eacute; 3 fois par jour</li><li>Ibuprof&egrave;ne 400 mg pendant 5 jours</li></ol>",
     templateKindMedication},
    {"Courrier d'adressage", "Courriers",
     "<p>Cher confr&egrave;re,</p><p>Je vous adresse [NOM_PATIENT] [PRENOM_PATIENT] pour [MOTIF_CONSULTATION].</p>"
     "<p>Bien confraternellement.</p>",
     templateKindLetter},
    {"Bilan martial", "Biologie courante",
     "<ul><li>Ferritine</li><li>Fer s&eacute;rique et coefficient de saturation</li></ul>", templateKindBiology},
    // Follow-ups under a long-term illness, written with the patient's and
    // the consultation's variables.
    {"Bilan semestriel diabète (ALD)", "Endocrinologie",
     "<p>[NOM_PATIENT] [PRENOM_PATIENT], n&eacute;(e) le [DATE_NAISSANCE]</p>"
     "<p>Adresse : [ADRESSE_PATIENT]</p><ul><li>HbA1c</li><li>Glyc&eacute;mie &agrave; jeun</li>"
     "<li>Cr&eacute;atinin&eacute;mie avec DFG</li><li>Rapport albumine/cr&eacute;atinine urinaire</li></ul>"
     "<p>Motif : [MOTIF_CONSULTATION]</p><p>Le [DATE_AUJOURD_HUI] &agrave; [HEURE_ACTUELLE]</p>",
     templateKindBiology, true},
    {"Échographie rénale de suivi (ALD)", "Échographie",
     "<p>Échographie r&eacute;nale et des voies urinaires pour [NOM_PATIENT] [PRENOM_PATIENT].</p>"
     "<p>Renseignements cliniques : [OBSERVATIONS]</p>",
     templateKindImaging, true},
    {"Kinésithérapie respiratoire (ALD)", "Kinésithérapie",
     "<p>[NOM_PATIENT] [PRENOM_PATIENT], [ADRESSE_PATIENT], t&eacute;l. [TELEPHONE_PATIENT]</p>"
     "<p>Kin&eacute;sith&eacute;rapie respiratoire, 15 s&eacute;ances &agrave; domicile.</p><p>Diagnostic : [DIAGNOSTIC]</p>",
     templateKindParamedical, true},
};

} // namespace

// Ids follow the table's order: "Bilan lipidique" gets 1, the 25th and last row gets 25, and the
// first template added afterwards gets 26. Inserting a row in the middle therefore renumbers those
// after it.
TemplateStore::TemplateStore(Practice &)
{
    for (const SeedTemplate &seed : seedTemplates) {
        StoredTemplate item;
        // Titles hold raw accented letters, as in "Échographie", so they must be decoded as UTF-8;
        // reading them as Latin-1 would split each accent into two characters.
        item.title = QString::fromUtf8(seed.title);
        item.model = QString::fromUtf8(seed.model);
        // The character references stay as written: "&eacute;" is not decoded here, since the
        // field holds HTML.
        item.prescription = QString::fromUtf8(seed.html);
        item.documentType = seed.kind;
        item.longTermIllness = seed.longTermIllness;
        add(item);
    }
}

// Both the id and the kind must match: template 9 is an imaging one, so asking for 9 with the
// biology kind gives nullptr although the id exists. The pointer allows editing in place, and must
// not be kept across add() or remove().
StoredTemplate *TemplateStore::find(int id, int documentType)
{
    for (StoredTemplate &item : templates)
        if (item.id == id && item.documentType == documentType)
            return &item;
    return nullptr;
}

// Uses the same pair as find(), so a wrong kind removes nothing and returns false. The counter is
// not turned back, so the id of a removed template is not handed out again.
bool TemplateStore::remove(int id, int documentType)
{
    return templates.removeIf([&](const StoredTemplate &item) {
               return item.id == id && item.documentType == documentType;
           }) > 0;
}

// Takes a copy and overwrites whatever id the caller had set; the new id is known only from the
// return value. The counter is raised before use, so numbering starts at 1 and 0 remains the mark
// of a template not yet stored.
int TemplateStore::add(StoredTemplate item)
{
    item.id = ++m_lastId;
    templates.append(item);
    return item.id;
}

// Filters by kind first, then by title alone; the model and the HTML are not searched.
QList<const StoredTemplate *> TemplateStore::search(int documentType, const QString &text) const
{
    // Text and titles pass through the same searchKey(), otherwise they could not be compared.
    // When the key comes out empty, contains() is true for each title and the whole kind is
    // returned.
    const QString key = searchKey(text.trimmed());
    QList<const StoredTemplate *> found;
    for (const StoredTemplate &item : templates)
        if (item.documentType == documentType && searchKey(item.title).contains(key))
            found.append(&item);
    // Sorts on the normalised key and not on the raw title, so the order follows the same rules as
    // the match. Titles with equal keys keep the order in which they were stored.
    std::stable_sort(found.begin(), found.end(), [](const StoredTemplate *a, const StoredTemplate *b) {
        return searchKey(a->title) < searchKey(b->title);
    });
    return found;
}

// The comparison is exact, including case. Medication and letter templates have no path word here,
// so words for them give -1 as well; 0 could not serve as the "none" answer because it is the
// medication kind.
int TemplateStore::kindOfResource(const QString &resource)
{
    if (resource == QLatin1String("ModelBiologicalPrescriptions"))
        return templateKindBiology;
    if (resource == QLatin1String("ModelImagingPrescriptions"))
        return templateKindImaging;
    if (resource == QLatin1String("ModelParamedicalPrescriptions"))
        return templateKindParamedical;
    return -1;
}

// Carries documentType because this list mixes the kinds, and leaves out longTermIllness.
OrderedJson TemplateStore::listed(const StoredTemplate &item)
{
    OrderedJson out;
    out["id"] = item.id;
    out["title"] = utf8(item.title);
    out["model"] = utf8(item.model);
    out["prescription"] = utf8(item.prescription);
    out["documentType"] = item.documentType;
    return out;
}

// The reverse of listed(): the caller already chose the kind, so documentType is left out and
// longTermIllness is given instead.
OrderedJson TemplateStore::searched(const StoredTemplate &item)
{
    OrderedJson out;
    out["id"] = item.id;
    out["title"] = utf8(item.title);
    out["model"] = utf8(item.model);
    out["prescription"] = utf8(item.prescription);
    out["longTermIllness"] = item.longTermIllness;
    return out;
}

} // namespace standin
