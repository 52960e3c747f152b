/*
 * Supplies the texts and entries used while writing a consultation's documents: letter drafts, a
 * catalogue of dental acts and the creation of a single biology prescription. draftedLetterFor
 * picks a draft from the first words of a prompt and returns it with its markers still in place.
 * The catalogue is a constant table, searched in memory and sent as JSON. The creation route
 * writes straight into the body of a stored consultation, so the consultation has to be saved
 * before a prescription can be added this way.
 */
#include "standin/Body.h"
#include "standin/ConsultationStore.h"
#include "standin/StandinServer.h"
#include "standin/routes/LetterDrafts.h"

#include <QDateTime>

namespace standin {

namespace {

// Given to the router as the role list of the prescription route; the catalogue search is
// registered without one, for any signed-in user.
const QStringList documentWriters = {QStringLiteral("Administrateur"), QStringLiteral("Docteur"),
                                     QStringLiteral("Remplaçant")};

// One row of the catalogue, flat: the category and family are repeated in each act, so changing
// the name of one means changing it in every row that carries its number. The pointers refer to
// string literals and own nothing.
struct DentalActSeed
{
    // Sent to the client as the identifier of the act, so it must stay unique in the table, which
    // runs from 1 to 61.
    int id;
    const char *label;
    // In this table the tens digit is the family: category 22 belongs to family 2, category 45 to
    // family 4. A new row should keep to that.
    int categoryId;
    // Not a key: "Esthétique" names both category 45, under Prothèse, and category 92, under Soins
    // divers. Only the number tells them apart.
    const char *categoryName;
    int familyId;
    const char *familyName;
};

// The catalogue of dental acts of the demo practice, by family and category.
const DentalActSeed dentalActSeeds[] = {
    {1, "Examen bucco-dentaire de contrôle", 11, "Consultation", 1, "Diagnostic"},
    {2, "Consultation d'urgence dentaire", 11, "Consultation", 1, "Diagnostic"},
    {3, "Radiographie rétro-alvéolaire", 12, "Imagerie", 1, "Diagnostic"},
    {4, "Radiographie panoramique", 12, "Imagerie", 1, "Diagnostic"},
    {5, "Cone beam (CBCT) d'un secteur", 12, "Imagerie", 1, "Diagnostic"},
    {6, "Détartrage et polissage", 21, "Prophylaxie", 2, "Soins conservateurs"},
    {7, "Application de vernis fluoré", 21, "Prophylaxie", 2, "Soins conservateurs"},
    {8, "Scellement de sillons", 21, "Prophylaxie", 2, "Soins conservateurs"},
    {9, "Obturation composite une face", 22, "Restauration", 2, "Soins conservateurs"},
    {10, "Obturation composite deux faces", 22, "Restauration", 2, "Soins conservateurs"},
    {11, "Obturation composite trois faces", 22, "Restauration", 2, "Soins conservateurs"},
    {12, "Obturation amalgame une face", 22, "Restauration", 2, "Soins conservateurs"},
    {13, "Obturation amalgame deux faces", 22, "Restauration", 2, "Soins conservateurs"},
    {14, "Reconstitution coronaire au composite", 22, "Restauration", 2, "Soins conservateurs"},
    {15, "Obturation au ciment verre ionomère", 22, "Restauration", 2, "Soins conservateurs"},
    {16, "Coiffage pulpaire direct", 23, "Protection pulpaire", 2, "Soins conservateurs"},
    {17, "Coiffage pulpaire indirect", 23, "Protection pulpaire", 2, "Soins conservateurs"},
    {18, "Pulpotomie", 31, "Traitement pulpaire", 3, "Endodontie"},
    {19, "Pulpectomie d'une incisive ou canine", 31, "Traitement pulpaire", 3, "Endodontie"},
    {20, "Traitement radiculaire d'une prémolaire", 32, "Traitement canalaire", 3, "Endodontie"},
    {21, "Traitement radiculaire d'une molaire", 32, "Traitement canalaire", 3, "Endodontie"},
    {22, "Retraitement canalaire d'une incisive", 33, "Retraitement", 3, "Endodontie"},
    {23, "Retraitement canalaire d'une molaire", 33, "Retraitement", 3, "Endodontie"},
    {24, "Apexification", 31, "Traitement pulpaire", 3, "Endodontie"},
    {25, "Pansement canalaire à l'hydroxyde de calcium", 32, "Traitement canalaire", 3, "Endodontie"},
    {26, "Couronne céramo-métallique", 41, "Couronne", 4, "Prothèse"},
    {27, "Couronne tout céramique (zircone)", 41, "Couronne", 4, "Prothèse"},
    {28, "Couronne métallique", 41, "Couronne", 4, "Prothèse"},
    {29, "Couronne provisoire", 41, "Couronne", 4, "Prothèse"},
    {30, "Inlay-core", 42, "Ancrage radiculaire", 4, "Prothèse"},
    {31, "Onlay céramique", 42, "Ancrage radiculaire", 4, "Prothèse"},
    {32, "Bridge trois éléments céramo-métallique", 43, "Bridge", 4, "Prothèse"},
    {33, "Bridge collé", 43, "Bridge", 4, "Prothèse"},
    {34, "Prothèse amovible partielle résine", 44, "Prothèse amovible", 4, "Prothèse"},
    {35, "Prothèse amovible partielle châssis métallique", 44, "Prothèse amovible", 4, "Prothèse"},
    {36, "Prothèse amovible complète unimaxillaire", 44, "Prothèse amovible", 4, "Prothèse"},
    {37, "Rebasage de prothèse amovible", 44, "Prothèse amovible", 4, "Prothèse"},
    {38, "Réparation de prothèse amovible", 44, "Prothèse amovible", 4, "Prothèse"},
    {39, "Facette céramique", 45, "Esthétique", 4, "Prothèse"},
    {40, "Extraction d'une dent permanente", 51, "Extraction", 5, "Chirurgie"},
    {41, "Extraction d'une dent de sagesse incluse", 51, "Extraction", 5, "Chirurgie"},
    {42, "Extraction d'une dent temporaire", 51, "Extraction", 5, "Chirurgie"},
    {43, "Extraction avec séparation de racines", 51, "Extraction", 5, "Chirurgie"},
    {44, "Incision d'un abcès", 52, "Petite chirurgie", 5, "Chirurgie"},
    {45, "Frénectomie", 52, "Petite chirurgie", 5, "Chirurgie"},
    {46, "Résection apicale", 52, "Petite chirurgie", 5, "Chirurgie"},
    {47, "Curetage alvéolaire", 52, "Petite chirurgie", 5, "Chirurgie"},
    {48, "Surfaçage radiculaire par sextant", 61, "Traitement parodontal", 6, "Parodontologie"},
    {49, "Lambeau d'assainissement", 61, "Traitement parodontal", 6, "Parodontologie"},
    {50, "Greffe gingivale", 62, "Chirurgie muco-gingivale", 6, "Parodontologie"},
    {51, "Contention parodontale", 61, "Traitement parodontal", 6, "Parodontologie"},
    {52, "Pose d'un implant", 71, "Implant", 7, "Implantologie"},
    {53, "Couronne sur implant", 71, "Implant", 7, "Implantologie"},
    {54, "Comblement osseux", 72, "Chirurgie pré-implantaire", 7, "Implantologie"},
    {55, "Sinus lift", 72, "Chirurgie pré-implantaire", 7, "Implantologie"},
    {56, "Bilan orthodontique", 81, "Bilan", 8, "Orthodontie"},
    {57, "Traitement orthodontique par semestre", 82, "Traitement actif", 8, "Orthodontie"},
    {58, "Pose d'une gouttière de contention", 83, "Contention", 8, "Orthodontie"},
    {59, "Gouttière occlusale", 91, "Occlusodontie", 9, "Soins divers"},
    {60, "Blanchiment dentaire", 92, "Esthétique", 9, "Soins divers"},
    {61, "Meulage sélectif", 91, "Occlusodontie", 9, "Soins divers"},
};

// Copies the row under the key names the client receives; OrderedJson keeps the keys in the order
// they are set here.
OrderedJson dentalActJson(const DentalActSeed &act)
{
    OrderedJson out;
    out["id"] = act.id;
    out["label"] = act.label;
    out["categoryId"] = act.categoryId;
    out["categoryName"] = act.categoryName;
    out["familyId"] = act.familyId;
    out["familyName"] = act.familyName;
    return out;
}

// The text is Markdown with markers in square brackets, returned unfilled. The clause in braces
// begins with its own comma, so when the birth date is unknown and the clause goes, the sentence
// still ends properly: "[NOM_PATIENT] [PRENOM_PATIENT]." The markers must keep their exact
// spelling, since they are filled in elsewhere by name.
QString certificate()
{
    return QStringLiteral("## Certificat médical\n\n"
                          "Je soussigné, Docteur [PRENOM_MEDECIN] [NOM_MEDECIN], certifie avoir examiné ce jour, le [DATE_AUJOURD_HUI], "
                          "M. ou Mme [NOM_PATIENT] [PRENOM_PATIENT]{, né(e) le [DATE_NAISSANCE]}.\n\n"
                          "**Motif de la consultation :** [MOTIF_CONSULTATION]\n\n"
                          "L'état de santé de l'intéressé(e) nécessite un repos de **trois jours** à compter de ce jour, "
                          "sauf complication.\n\n"
                          "Certificat établi à la demande de l'intéressé(e) et remis en main propre pour servir et "
                          "valoir ce que de droit.\n\n"
                          "Fait à Casablanca, le [DATE_AUJOURD_HUI].");
}

// Mixes markers with fixed sentences: the investigations and the two closing recommendations read
// the same for every patient, while the reason, the observations and the treatment come from
// markers. It is the only draft here that asks for the time, with [HEURE_ACTUELLE].
QString medicalReport()
{
    return QStringLiteral("## Rapport médical\n\n"
                          "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT]{, né(e) le [DATE_NAISSANCE]}\n\n"
                          "### Historique\n\n"
                          "Suivi au cabinet pour [MOTIF_CONSULTATION].\n\n"
                          "### Examen physique\n\n"
                          "[OBSERVATIONS]\n\n"
                          "### Investigations\n\n"
                          "- Bilan biologique récent : glycémie à jeun, HbA1c, créatininémie\n"
                          "- Électrocardiogramme de repos : rythme sinusal régulier\n\n"
                          "### Diagnostic et recommandations\n\n"
                          "[TRAITEMENT]\n\n"
                          "- Poursuite du traitement en cours\n"
                          "- Contrôle clinique et biologique dans trois mois\n\n"
                          "Rapport établi le [DATE_AUJOURD_HUI] à [HEURE_ACTUELLE].");
}

// Has no clause in braces, so nothing is dropped from it: its markers are the patient's names, the
// day and the reason for the stay. The course of the stay, the treatments and the follow-up advice
// are fixed text.
QString dischargeLetter()
{
    return QStringLiteral("## Lettre de sortie\n\n"
                          "Cher confrère,\n\n"
                          "Votre patient(e) [NOM_PATIENT] [PRENOM_PATIENT] a quitté ce jour, le [DATE_AUJOURD_HUI], "
                          "l'unité d'hospitalisation où il (elle) était pris(e) en charge pour [MOTIF_CONSULTATION].\n\n"
                          "### Résumé du séjour\n\n"
                          "Évolution favorable sous traitement, apyrexie depuis 48 heures, reprise d'une alimentation "
                          "normale.\n\n"
                          "### Traitements effectués\n\n"
                          "- Antibiothérapie intraveineuse relayée par voie orale\n"
                          "- Hydratation et antalgiques de palier 1\n\n"
                          "### Consignes de suivi\n\n"
                          "- Consultation de contrôle dans 10 jours\n"
                          "- Reconsulter en cas de fièvre au-delà de 38,5 °C\n\n"
                          "Bien confraternellement.");
}

// Each heading is followed by a single marker, apart from the fixed line on the next visit that
// closes the treatment plan. [DIAGNOSTIC] appears in this draft alone; the medical report puts
// [TRAITEMENT] under its diagnosis heading.
QString consultationReport()
{
    return QStringLiteral("## Compte rendu de consultation\n\n"
                          "**Patient :** [NOM_PATIENT] [PRENOM_PATIENT], vu(e) le [DATE_AUJOURD_HUI]\n\n"
                          "### Motif de consultation\n\n[MOTIF_CONSULTATION]\n\n"
                          "### Examen clinique\n\n[OBSERVATIONS]\n\n"
                          "### Diagnostic\n\n[DIAGNOSTIC]\n\n"
                          "### Plan de traitement\n\n[TRAITEMENT]\n\n"
                          "- Nouvelle consultation dans trois mois");
}

// Two optional clauses follow each other, each with its own leading comma, and the comma before
// "pour" stands outside both. Either can therefore go alone: with no birth date but a known
// address the sentence reads "[PRENOM_PATIENT], demeurant [ADRESSE_PATIENT], pour
// [MOTIF_CONSULTATION]."
QString referralLetter()
{
    return QStringLiteral("**Objet : demande d'avis spécialisé**\n\n"
                          "Cher confrère,\n\n"
                          "Je vous adresse [NOM_PATIENT] [PRENOM_PATIENT]{, né(e) le [DATE_NAISSANCE]}{, demeurant "
                          "[ADRESSE_PATIENT]}, pour [MOTIF_CONSULTATION].\n\n"
                          "### Contexte médical\n\n[OBSERVATIONS]\n\n"
                          "### Examens réalisés\n\n[TRAITEMENT]\n\n"
                          "Je vous remercie de bien vouloir le (la) recevoir en consultation et reste à votre "
                          "disposition.\n\n"
                          "Bien confraternellement.");
}

} // namespace

// The drafts are written for the patient of the consultation: the chat fills
// them in (writtenFor), and a clause in braces goes when what it names is not
// known.
std::optional<QString> draftedLetterFor(const QString &prompt)
{
    // Only the editor's own requests, as they begin: a chat question that
    // merely mentions a report keeps the chat's answer.
    const QString words = searchKey(prompt.trimmed());
    // The prompt is compared in its searchKey form, which is why the beginnings are written here
    // without capitals or accents. A new one has to be written the same way, and must not begin
    // like an earlier one, since the first match is returned.
    if (words.startsWith(QLatin1String("redige un certificat medical")))
        return certificate();
    if (words.startsWith(QLatin1String("genere un rapport medical")))
        return medicalReport();
    if (words.startsWith(QLatin1String("genere une lettre de sortie")))
        return dischargeLetter();
    if (words.startsWith(QLatin1String("genere un compte rendu de consultation")))
        return consultationReport();
    // The apostrophe is the straight one and takes part in the comparison, so it has to equal what
    // searchKey leaves of the one in the prompt.
    if (words.startsWith(QLatin1String("redige un courrier d'adressage")))
        return referralLetter();
    // No value, rather than an empty text, tells the caller that the prompt is none of the five
    // requests.
    return std::nullopt;
}

// The documents written in a consultation: a biology prescription created on
// its own for a saved consultation, and the catalogue of dental acts.
void registerDocumentRoutes(StandinServer &server)
{
    // The pointer is copied into the handlers, which run long after this function has returned;
    // the store is fetched from the practice at each request.
    StandinServer *srv = &server;
    auto consultations = [srv]() -> ConsultationStore & { return srv->practice().part<ConsultationStore>(); };

    server.route(
        "POST", QStringLiteral("/api/v1/biologicalPrescriptions/create"), Access::SignedIn,
        [consultations, srv](Request &request) {
            const Json &body = request.body;
            // Tested before anything is read, because the readings by key below expect an object.
            if (!body.is_object())
                return refused({QStringLiteral("Requête invalide")}, 400, 400);
            const QString text = textOf(body, "prescription");
            const std::optional<int> consultationId = intOf(body, "consultationId");
            // Comes before the search for the consultation, so an empty prescription for an
            // unknown consultation is answered as empty, not as a missing consultation.
            if (text.isEmpty())
                return refused({QStringLiteral("La prescription est vide")});
            // A missing consultationId and one that matches nothing both end as a null pointer and
            // get the same 404. Past this check consultationId is known to hold a value, which its
            // later dereference relies on.
            StoredConsultation *consultation = consultationId ? consultations().find(*consultationId) : nullptr;
            if (!consultation)
                return refused({QStringLiteral("Consultation introuvable")}, 404);
            // Drawn only once every refusal is behind, so a refused request uses up no number of
            // the sequence.
            const int id = srv->practice().nextId(QStringLiteral("biologicalPrescription"));
            OrderedJson stored;
            stored["id"] = id;
            stored["title"] = utf8(textOf(body, "title"));
            stored["prescription"] = utf8(text);
            // 0 stands for no known user, so the key keeps a number in every case.
            stored["createdBy"] = request.user ? request.user->id : 0;
            // Set to null on purpose so that the key exists in the stored document; the update
            // date gets the same treatment.
            stored["createdDate"] = nullptr;
            stored["updatedBy"] = request.user ? request.user->id : 0;
            stored["updatedDate"] = nullptr;
            // The order of the tests matters: the key must exist before it is read from a const
            // body, and must be a boolean before get<bool>, which throws on other types. An absent
            // key, null or the text "true" all give false.
            stored["longTermIllness"] = body.contains("longTermIllness") && body["longTermIllness"].is_boolean()
                                            && body["longTermIllness"].get<bool>();
            stored["consultationId"] = *consultationId;
            // The pointer leads to the consultation held by the store, so the prescription is kept
            // by this line alone, with no call to save. If the body had no such list, the key
            // would be created as null and push_back would turn it into an array.
            consultation->body["biologicalPrescriptions"].push_back(stored);
            // The back-end hands the new identifier back as text.
            return ok(utf8(QString::number(id)));
        },
        documentWriters);

    server.route("GET", QStringLiteral("/api/v1/DentalActDefinitions/search/:text"), Access::SignedIn,
                 [](Request &request) {
                     // Trimmed so that a text made of spaces counts as empty and gives the whole
                     // catalogue.
                     const QString key = searchKey(request.params.value(QStringLiteral("text")).trimmed());
                     OrderedJson items = OrderedJson::array();
                     for (const DentalActSeed &act : dentalActSeeds) {
                         // The category and family names are searched along with the label:
                         // "Endodontie" brings acts 18 to 25, though no label among them holds the
                         // word. The spaces keep the end of one name from joining the start of the
                         // next.
                         const QString haystack = searchKey(QString::fromUtf8(act.label) + QLatin1Char(' ')
                                                            + QString::fromUtf8(act.categoryName) + QLatin1Char(' ')
                                                            + QString::fromUtf8(act.familyName));
                         // The key is looked for as one piece, with its inner spaces: "composite
                         // deux" finds act 10, "deux composite" finds nothing. The results keep
                         // the order of the table.
                         if (key.isEmpty() || haystack.contains(key))
                             items.push_back(dentalActJson(act));
                     }
                     return ok(items);
                 });
}

} // namespace standin
