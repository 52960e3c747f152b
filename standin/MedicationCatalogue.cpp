/*
 * Turns literal tables of medicines into a fixed in-memory drug database and answers lookups on
 * it. The list is built on the first request: each row is split by strength into separate drugs,
 * and each drug gets a label, a holder name, a posology family guessed from its form and the index
 * of its therapeutic class. That family string and that index are the links to the other two
 * lookups, which return the stock dosage phrases of a family and the shared texts of a class. The
 * tables refer to one another by position or by exact text, so their order and spelling matter.
 * After the first build the drug list and the class list are only read, and callers get references
 * into them.
 */
#include "standin/MedicationCatalogue.h"

#include <QStringList>

#include <iterator>

namespace standin::catalogue {

namespace {

// A molecule or brand with the strengths it comes in; each strength is one
// drug of the database.
struct CatalogueRow
{
    // Need not be unique. The same name appears in several rows when the form, dosage or class
    // differs, as for "Spasfon" as a tablet, an oral lyophilisate and an injection.
    const char *name;
    // Only "|" separates strengths; "/" belongs to the strength itself. "400 mg/20 mg" is one drug
    // with two components, while "250 mg/5 ml|500 mg/5 ml" gives two drugs. There must be no
    // leading or trailing "|", because the split keeps empty parts and would create a drug with a
    // blank strength.
    const char *strengths; // separated by "|"
    // Used twice: as the end of the drug's label and as the text familyOfForm() searches for
    // keywords. Rewording a form can therefore move the drug to another posology family. Keep it
    // lower case, since that search is case-sensitive.
    const char *form;
    // One display string even when there are several routes, as in "intramusculaire,
    // intraveineuse"; it is copied whole and never split.
    const char *routes;
    // Position in catalogueHolders, from 0 to 7. It is used directly as an array subscript with no
    // range check, so a value outside that range is undefined behaviour.
    int holder;
    // Position in therapeuticClasses, from 0 to 19. It is chosen row by row and does not follow
    // from the section headings: the diclofenac tablets have class 1, while the gel beside them
    // has class 16 for skin products.
    int therapeuticClass;
    // Shared by every strength of the row. A strength that needs its own wording must go in a
    // separate row.
    const char *posology;
};

// Rows refer to these names by position, so add new holders at the end. Inserting or reordering
// would silently give existing drugs another holder. Index 4, for instance, is "Oasis Génériques",
// which the "Paracétamol" and "Ibuprofène" rows use.
const char *catalogueHolders[] = {
    "Laboratoires Atlas Pharma", "Maghreb Santé", "Laboratoires Zellij", "Pharmadrâa Industries",
    "Oasis Génériques",          "Souss Médical", "Laboratoires Andalous", "Rif Pharma",
};

// Row order and the order of strengths within a row decide the drug ids, because drugs() numbers
// them as it walks the table. Inserting a row or a strength in the middle shifts the id of every
// drug after it; adding at the end leaves the existing ids alone. The headings between groups are
// only for the reader and have no effect on the data.
const CatalogueRow catalogueRows[] = {
    // Antalgiques et antipyrétiques
    {"Doliprane", "500 mg|1000 mg", "comprimé", "orale", 0, 0, "1 comprimé 3 fois par jour si douleur ou fièvre"},
    {"Doliprane", "2,4 %", "suspension buvable", "orale", 0, 0, "1 dose-poids toutes les 6 heures"},
    {"Paracétamol", "500 mg|1 g", "comprimé effervescent", "orale", 4, 0, "1 comprimé 3 fois par jour"},
    {"Paracétamol", "1 g", "poudre pour solution buvable en sachet", "orale", 4, 0, "1 sachet 3 fois par jour"},
    {"Paracétamol", "150 mg|300 mg", "suppositoire", "rectale", 4, 0, "1 suppositoire toutes les 6 heures"},
    {"Efferalgan", "500 mg|1 g", "comprimé effervescent", "orale", 1, 0, "1 comprimé jusqu'à 3 fois par jour"},
    {"Dafalgan", "500 mg", "gélule", "orale", 1, 0, "2 gélules jusqu'à 3 fois par jour"},
    {"Tramadol", "50 mg", "gélule", "orale", 2, 0, "1 gélule toutes les 6 heures si douleur"},
    {"Ixprim", "37,5 mg/325 mg", "comprimé pelliculé", "orale", 3, 0, "1 à 2 comprimés jusqu'à 3 fois par jour"},
    {"Codoliprane", "400 mg/20 mg", "comprimé", "orale", 0, 0, "1 comprimé jusqu'à 3 fois par jour"},
    // Anti-inflammatoires
    {"Ibuprofène", "200 mg|400 mg", "comprimé pelliculé", "orale", 4, 1, "1 comprimé 3 fois par jour au cours des repas"},
    {"Ibuprofène", "20 mg/ml", "suspension buvable", "orale", 4, 1, "1 dose-poids 3 fois par jour"},
    {"Diclofénac", "50 mg|75 mg", "comprimé gastro-résistant", "orale", 5, 1, "1 comprimé 2 fois par jour"},
    {"Diclofénac", "1 %", "gel", "cutanée", 5, 16, "1 application 3 fois par jour"},
    {"Kétoprofène", "100 mg|150 mg", "comprimé à libération prolongée", "orale", 2, 1, "1 comprimé par jour au repas"},
    {"Naproxène", "250 mg|550 mg", "comprimé", "orale", 6, 1, "1 comprimé matin et soir"},
    {"Piroxicam", "20 mg", "gélule", "orale", 7, 1, "1 gélule par jour"},
    {"Célécoxib", "100 mg|200 mg", "gélule", "orale", 3, 1, "1 gélule par jour"},
    {"Méloxicam", "7,5 mg|15 mg", "comprimé", "orale", 6, 1, "1 comprimé par jour"},
    // Bêta-lactamines
    {"Amoxicilline", "500 mg", "gélule", "orale", 2, 2, "2 gélules matin et soir pendant 7 jours"},
    {"Amoxicilline", "1 g", "comprimé dispersible", "orale", 2, 2, "1 comprimé matin, midi et soir pendant 7 jours"},
    {"Amoxicilline", "250 mg/5 ml|500 mg/5 ml", "poudre pour suspension buvable", "orale", 2, 2,
     "1 cuillère-mesure 3 fois par jour pendant 7 jours"},
    {"Amoxicilline/Acide clavulanique", "500 mg/62,5 mg|1 g/125 mg", "comprimé pelliculé", "orale", 1, 2,
     "1 comprimé 3 fois par jour pendant 8 jours"},
    {"Amoxicilline/Acide clavulanique", "100 mg/12,5 mg par ml", "poudre pour suspension buvable", "orale", 1, 2,
     "1 dose-poids 3 fois par jour pendant 8 jours"},
    {"Céfuroxime", "250 mg|500 mg", "comprimé pelliculé", "orale", 3, 2, "1 comprimé matin et soir pendant 5 jours"},
    {"Cefpodoxime", "100 mg", "comprimé pelliculé", "orale", 5, 2, "1 comprimé matin et soir pendant 5 jours"},
    {"Céfixime", "200 mg", "comprimé", "orale", 6, 2, "1 comprimé matin et soir pendant 7 jours"},
    {"Ceftriaxone", "500 mg|1 g", "poudre et solvant pour solution injectable", "intramusculaire, intraveineuse", 7, 2,
     "1 injection par jour pendant 3 jours"},
    {"Pénicilline V", "1 000 000 UI", "comprimé", "orale", 0, 2, "1 comprimé 3 fois par jour pendant 10 jours"},
    {"Extencilline", "2,4 MUI", "poudre et solvant pour suspension injectable", "intramusculaire", 7, 2,
     "1 injection toutes les 3 semaines"},
    // Macrolides et autres anti-infectieux
    {"Azithromycine", "250 mg|500 mg", "comprimé pelliculé", "orale", 4, 3, "1 comprimé par jour pendant 3 jours"},
    {"Azithromycine", "40 mg/ml", "poudre pour suspension buvable", "orale", 4, 3, "1 dose-poids par jour pendant 3 jours"},
    {"Clarithromycine", "250 mg|500 mg", "comprimé pelliculé", "orale", 3, 3, "1 comprimé matin et soir pendant 7 jours"},
    {"Ciprofloxacine", "250 mg|500 mg", "comprimé pelliculé", "orale", 5, 3, "1 comprimé matin et soir pendant 3 jours"},
    {"Lévofloxacine", "500 mg", "comprimé pelliculé", "orale", 6, 3, "1 comprimé par jour pendant 7 jours"},
    {"Ofloxacine", "200 mg", "comprimé pelliculé", "orale", 1, 3, "1 comprimé matin et soir pendant 5 jours"},
    {"Métronidazole", "250 mg|500 mg", "comprimé pelliculé", "orale", 0, 3, "1 comprimé 3 fois par jour pendant 7 jours"},
    {"Doxycycline", "100 mg", "comprimé sécable", "orale", 2, 3, "1 comprimé par jour au dîner pendant 10 jours"},
    {"Fosfomycine trométamol", "3 g", "granulés pour solution buvable en sachet", "orale", 7, 3,
     "1 sachet en prise unique le soir au coucher"},
    {"Nitrofurantoïne", "50 mg|100 mg", "gélule", "orale", 3, 3, "1 gélule 3 fois par jour pendant 5 jours"},
    {"Cotrimoxazole", "400 mg/80 mg|800 mg/160 mg", "comprimé", "orale", 4, 3,
     "1 comprimé matin et soir pendant 5 jours"},
    // Cardiologie et tension
    {"Amlodipine", "5 mg|10 mg", "gélule", "orale", 2, 4, "1 gélule le matin"},
    {"Bisoprolol", "1,25 mg|2,5 mg|5 mg|10 mg", "comprimé", "orale", 5, 4, "1 comprimé le matin"},
    {"Aténolol", "50 mg|100 mg", "comprimé", "orale", 0, 4, "1 comprimé le matin"},
    {"Nébivolol", "5 mg", "comprimé quadrisécable", "orale", 6, 4, "1 comprimé par jour"},
    {"Périndopril", "2,5 mg|5 mg|10 mg", "comprimé", "orale", 1, 4, "1 comprimé le matin avant le petit-déjeuner"},
    {"Ramipril", "1,25 mg|2,5 mg|5 mg|10 mg", "gélule", "orale", 3, 4, "1 gélule par jour"},
    {"Énalapril", "5 mg|20 mg", "comprimé sécable", "orale", 7, 4, "1 comprimé par jour"},
    {"Losartan", "50 mg|100 mg", "comprimé pelliculé", "orale", 4, 4, "1 comprimé par jour"},
    {"Valsartan", "80 mg|160 mg", "comprimé pelliculé", "orale", 2, 4, "1 comprimé par jour"},
    {"Irbésartan", "150 mg|300 mg", "comprimé", "orale", 6, 4, "1 comprimé par jour"},
    {"Candésartan", "8 mg|16 mg", "comprimé", "orale", 5, 4, "1 comprimé par jour"},
    {"Hydrochlorothiazide", "12,5 mg|25 mg", "comprimé", "orale", 0, 4, "1 comprimé le matin"},
    {"Indapamide", "1,5 mg", "comprimé pelliculé à libération prolongée", "orale", 1, 4, "1 comprimé le matin"},
    {"Furosémide", "20 mg|40 mg", "comprimé", "orale", 7, 4, "1 comprimé le matin"},
    {"Spironolactone", "25 mg|50 mg", "comprimé pelliculé", "orale", 3, 4, "1 comprimé par jour"},
    {"Nifédipine", "20 mg|30 mg", "comprimé à libération prolongée", "orale", 4, 4, "1 comprimé par jour"},
    {"Trinitrine", "0,15 mg", "comprimé sublingual", "sublinguale", 0, 4, "1 comprimé sous la langue en cas de douleur"},
    // Diabète
    {"Metformine", "500 mg|850 mg|1000 mg", "comprimé pelliculé", "orale", 1, 5,
     "1 comprimé matin et soir au cours des repas"},
    {"Glibenclamide", "5 mg", "comprimé sécable", "orale", 6, 5, "1 comprimé le matin avant le petit-déjeuner"},
    {"Gliclazide", "30 mg|60 mg", "comprimé à libération modifiée", "orale", 2, 5, "1 comprimé le matin au petit-déjeuner"},
    {"Glimépiride", "1 mg|2 mg|3 mg|4 mg", "comprimé", "orale", 5, 5, "1 comprimé le matin"},
    {"Sitagliptine", "50 mg|100 mg", "comprimé pelliculé", "orale", 3, 5, "1 comprimé par jour"},
    {"Vildagliptine", "50 mg", "comprimé", "orale", 7, 5, "1 comprimé matin et soir"},
    {"Insuline glargine", "100 UI/ml", "solution injectable en stylo prérempli", "sous-cutanée", 4, 5,
     "10 unités le soir au coucher, à adapter aux glycémies"},
    {"Insuline asparte", "100 UI/ml", "solution injectable en stylo prérempli", "sous-cutanée", 4, 5,
     "Selon le schéma, avant chaque repas"},
    // Lipides
    {"Atorvastatine", "10 mg|20 mg|40 mg|80 mg", "comprimé", "orale", 0, 6, "1 comprimé le soir"},
    {"Rosuvastatine", "5 mg|10 mg|20 mg", "comprimé pelliculé", "orale", 2, 6, "1 comprimé le soir"},
    {"Simvastatine", "20 mg|40 mg", "comprimé pelliculé", "orale", 6, 6, "1 comprimé le soir"},
    {"Fénofibrate", "145 mg|200 mg", "gélule", "orale", 1, 6, "1 gélule par jour au repas"},
    {"Ézétimibe", "10 mg", "comprimé", "orale", 3, 6, "1 comprimé par jour"},
    // Estomac et intestin
    {"Oméprazole", "10 mg|20 mg|40 mg", "gélule gastro-résistante", "orale", 4, 7, "1 gélule le soir pendant 4 semaines"},
    {"Ésoméprazole", "20 mg|40 mg", "comprimé gastro-résistant", "orale", 5, 7, "1 comprimé le matin à jeun"},
    {"Pantoprazole", "20 mg|40 mg", "comprimé gastro-résistant", "orale", 3, 7, "1 comprimé le matin avant le repas"},
    {"Lansoprazole", "15 mg|30 mg", "gélule gastro-résistante", "orale", 7, 7, "1 gélule le matin"},
    {"Rabéprazole", "10 mg|20 mg", "comprimé gastro-résistant", "orale", 6, 7, "1 comprimé le matin"},
    {"Gaviscon", "500 mg/267 mg", "suspension buvable en sachet", "orale", 0, 7, "1 sachet après les 3 repas et au coucher"},
    {"Maalox", "400 mg/400 mg", "comprimé à croquer", "orale", 1, 7, "1 à 2 comprimés en cas de douleur"},
    {"Dompéridone", "10 mg", "comprimé pelliculé", "orale", 2, 10, "1 comprimé 3 fois par jour avant les repas"},
    {"Métoclopramide", "10 mg", "comprimé sécable", "orale", 5, 10, "1 comprimé jusqu'à 3 fois par jour"},
    {"Spasfon", "80 mg", "comprimé", "orale", 6, 10, "2 comprimés en cas de douleur, jusqu'à 3 fois par jour"},
    {"Spasfon", "80 mg", "lyophilisat oral", "orale", 6, 10, "2 lyophilisats en cas de douleur"},
    {"Trimébutine", "100 mg|200 mg", "comprimé", "orale", 4, 10, "1 comprimé 3 fois par jour"},
    {"Débridat", "100 mg", "comprimé pelliculé", "orale", 3, 10, "1 comprimé 3 fois par jour"},
    {"Smecta", "3 g", "poudre pour suspension buvable en sachet", "orale", 7, 10, "1 sachet 3 fois par jour"},
    {"Lopéramide", "2 mg", "gélule", "orale", 1, 10, "2 gélules puis 1 après chaque selle liquide"},
    {"Ultra-levure", "200 mg", "gélule", "orale", 0, 10, "1 gélule matin et soir"},
    {"Macrogol 4000", "10 g", "poudre pour solution buvable en sachet", "orale", 5, 10, "1 sachet le matin"},
    {"Lactulose", "10 g/15 ml", "solution buvable", "orale", 2, 10, "1 cuillère à soupe matin et soir"},
    {"Duphalac", "10 g/15 ml", "solution buvable en sachet", "orale", 4, 10, "1 sachet par jour"},
    {"Phloroglucinol", "80 mg", "comprimé orodispersible", "orale", 6, 10, "2 comprimés en cas de douleur"},
    // Asthme et respiration
    {"Ventoline", "100 µg", "suspension pour inhalation", "inhalée", 3, 8,
     "2 bouffées en cas de gêne respiratoire, jusqu'à 4 fois par jour"},
    {"Salbutamol", "2 mg|4 mg", "comprimé", "orale", 5, 8, "1 comprimé 3 fois par jour"},
    {"Bécotide", "250 µg", "suspension pour inhalation", "inhalée", 0, 8, "2 bouffées matin et soir"},
    {"Budésonide", "200 µg|400 µg", "poudre pour inhalation", "inhalée", 6, 8, "1 inhalation matin et soir"},
    {"Budésonide/Formotérol", "200 µg/6 µg|400 µg/12 µg", "poudre pour inhalation", "inhalée", 7, 8,
     "1 inhalation matin et soir"},
    {"Fluticasone/Salmétérol", "250 µg/50 µg|500 µg/50 µg", "poudre pour inhalation", "inhalée", 1, 8,
     "1 inhalation matin et soir"},
    {"Montélukast", "4 mg|5 mg|10 mg", "comprimé", "orale", 2, 8, "1 comprimé le soir"},
    {"Tiotropium", "18 µg", "poudre pour inhalation en gélule", "inhalée", 4, 8, "1 inhalation par jour"},
    // Allergie, ORL et toux
    {"Desloratadine", "5 mg", "comprimé pelliculé", "orale", 3, 9, "1 comprimé par jour"},
    {"Desloratadine", "0,5 mg/ml", "solution buvable", "orale", 3, 9, "1 dose-poids par jour"},
    {"Cétirizine", "10 mg", "comprimé pelliculé sécable", "orale", 6, 9, "1 comprimé le soir"},
    {"Lévocétirizine", "5 mg", "comprimé pelliculé", "orale", 0, 9, "1 comprimé par jour"},
    {"Loratadine", "10 mg", "comprimé", "orale", 5, 9, "1 comprimé par jour"},
    {"Ébastine", "10 mg|20 mg", "comprimé pelliculé", "orale", 2, 9, "1 comprimé par jour"},
    {"Bilastine", "20 mg", "comprimé", "orale", 7, 9, "1 comprimé par jour à jeun"},
    {"Hydroxyzine", "25 mg", "comprimé pelliculé sécable", "orale", 1, 14, "1 comprimé le soir"},
    {"Fluticasone", "50 µg", "suspension pour pulvérisation nasale", "nasale", 4, 18,
     "2 pulvérisations dans chaque narine le matin"},
    {"Mométasone", "50 µg", "suspension pour pulvérisation nasale", "nasale", 6, 18,
     "2 pulvérisations dans chaque narine par jour"},
    {"Sérum physiologique", "0,9 %", "solution pour lavage nasal en unidose", "nasale", 0, 18,
     "1 lavage de nez matin et soir"},
    {"Carbocistéine", "5 %", "sirop", "orale", 5, 18, "1 cuillère à soupe 3 fois par jour"},
    {"Acétylcystéine", "200 mg", "poudre pour solution buvable en sachet", "orale", 3, 18, "1 sachet 3 fois par jour"},
    {"Ambroxol", "30 mg", "comprimé", "orale", 2, 18, "1 comprimé 3 fois par jour"},
    {"Dextrométhorphane", "15 mg/5 ml", "sirop", "orale", 7, 18, "1 cuillère à café 3 fois par jour"},
    {"Hélicidine", "10 %", "sirop", "orale", 1, 18, "1 cuillère à soupe 3 fois par jour"},
    {"Maxilase", "3000 U", "sirop", "orale", 4, 18, "1 cuillère à soupe 3 fois par jour"},
    {"Otipax", "4 %/1 %", "solution pour instillation auriculaire", "auriculaire", 6, 18,
     "4 gouttes dans l'oreille 3 fois par jour"},
    {"Hexaspray", "2,5 %", "collutoire", "buccale", 0, 18, "2 pulvérisations 3 fois par jour"},
    // Thyroïde
    {"Lévothyrox", "25 µg|50 µg|75 µg|100 µg|125 µg|150 µg", "comprimé", "orale", 2, 11,
     "1 comprimé le matin à jeun, 30 minutes avant le petit-déjeuner"},
    {"L-Thyroxine", "100 µg/ml", "solution buvable en gouttes", "orale", 5, 11, "Selon la dose, le matin à jeun"},
    {"Thiamazole", "5 mg|20 mg", "comprimé pelliculé", "orale", 3, 11, "1 comprimé par jour"},
    {"Carbimazole", "5 mg|20 mg", "comprimé pelliculé", "orale", 7, 11, "1 comprimé par jour"},
    // Sang et circulation
    {"Kardégic", "75 mg|160 mg|300 mg", "poudre", "orale", 0, 12,
     "1 sachet par jour au cours du déjeuner"},
    {"Clopidogrel", "75 mg", "comprimé pelliculé", "orale", 4, 12, "1 comprimé par jour"},
    {"Acénocoumarol", "4 mg", "comprimé quadrisécable", "orale", 6, 12, "Selon l'INR, le soir"},
    {"Rivaroxaban", "10 mg|15 mg|20 mg", "comprimé pelliculé", "orale", 1, 12, "1 comprimé par jour au repas"},
    {"Apixaban", "2,5 mg|5 mg", "comprimé pelliculé", "orale", 5, 12, "1 comprimé matin et soir"},
    {"Énoxaparine", "4000 UI/0,4 ml|6000 UI/0,6 ml", "solution injectable en seringue préremplie", "sous-cutanée", 7,
     12, "1 injection sous-cutanée par jour pendant 10 jours"},
    {"Daflon", "500 mg|1000 mg", "comprimé pelliculé", "orale", 3, 12, "2 comprimés par jour au repas"},
    // Fer, vitamines et minéraux
    {"Tardyferon", "80 mg", "comprimé", "orale", 2, 13, "1 comprimé par jour pendant 3 mois"},
    {"Fumafer", "66 mg", "comprimé pelliculé", "orale", 6, 13, "1 comprimé matin et soir"},
    {"Acide folique", "0,4 mg|5 mg", "comprimé", "orale", 0, 13, "1 comprimé par jour"},
    {"Vitamine D3", "100 000 UI/2 ml", "solution buvable en ampoule", "orale", 4, 13,
     "1 ampoule à boire tous les 3 mois"},
    {"Cholécalciférol", "10 000 UI/ml", "solution buvable en gouttes", "orale", 5, 13, "3 gouttes par jour"},
    {"Calcium/Vitamine D3", "500 mg/400 UI|1000 mg/880 UI", "comprimé à croquer", "orale", 1, 13,
     "1 comprimé par jour"},
    {"Magnésium/Vitamine B6", "48 mg/5 mg", "comprimé pelliculé", "orale", 3, 13, "2 comprimés matin et soir"},
    {"Vitamine B12", "1000 µg/2 ml", "solution buvable et injectable en ampoule", "orale, intramusculaire", 7, 13,
     "1 ampoule par semaine pendant 1 mois"},
    {"Vitamine C", "500 mg|1 g", "comprimé effervescent", "orale", 2, 13, "1 comprimé le matin"},
    {"Zinc", "15 mg", "gélule", "orale", 6, 13, "1 gélule par jour"},
    {"Potassium", "600 mg", "comprimé à libération prolongée", "orale", 0, 13, "1 comprimé matin et soir"},
    // Système nerveux
    {"Alprazolam", "0,25 mg|0,5 mg", "comprimé sécable", "orale", 5, 14, "1 comprimé le soir"},
    {"Bromazépam", "6 mg", "comprimé quadrisécable", "orale", 1, 14, "1/4 de comprimé matin et soir"},
    {"Diazépam", "5 mg|10 mg", "comprimé sécable", "orale", 3, 14, "1 comprimé le soir"},
    {"Zolpidem", "10 mg", "comprimé pelliculé sécable", "orale", 7, 14, "1 comprimé au coucher"},
    {"Sertraline", "50 mg|100 mg", "gélule", "orale", 4, 14, "1 gélule le matin"},
    {"Escitalopram", "5 mg|10 mg|20 mg", "comprimé pelliculé", "orale", 2, 14, "1 comprimé le matin"},
    {"Fluoxétine", "20 mg", "gélule", "orale", 6, 14, "1 gélule le matin"},
    {"Paroxétine", "20 mg", "comprimé pelliculé sécable", "orale", 0, 14, "1 comprimé le matin au repas"},
    {"Amitriptyline", "10 mg|25 mg", "comprimé pelliculé", "orale", 5, 14, "1 comprimé le soir"},
    {"Prégabaline", "25 mg|75 mg|150 mg", "gélule", "orale", 3, 14, "1 gélule matin et soir"},
    {"Gabapentine", "300 mg|400 mg", "gélule", "orale", 1, 14, "1 gélule 3 fois par jour"},
    {"Bétahistine", "8 mg|24 mg", "comprimé", "orale", 7, 14, "1 comprimé matin et soir"},
    {"Sumatriptan", "50 mg", "comprimé pelliculé", "orale", 4, 0, "1 comprimé dès le début de la crise"},
    // Corticoïdes
    {"Prednisolone", "5 mg|20 mg", "comprimé orodispersible", "orale", 2, 15, "1 mg/kg le matin pendant 5 jours"},
    {"Prednisone", "5 mg|20 mg", "comprimé sécable", "orale", 6, 15, "1 comprimé le matin pendant 5 jours"},
    {"Méthylprednisolone", "16 mg|32 mg", "comprimé sécable", "orale", 0, 15, "1 comprimé le matin"},
    {"Bétaméthasone", "0,05 %", "solution buvable en gouttes", "orale", 5, 15, "Selon le poids, le matin"},
    {"Dexaméthasone", "4 mg/ml", "solution injectable", "intramusculaire", 1, 15, "1 injection en dose unique"},
    // Dermatologie
    {"Bétaméthasone", "0,05 %", "crème", "cutanée", 3, 16, "1 application le soir pendant 7 jours"},
    {"Hydrocortisone", "1 %", "crème", "cutanée", 7, 16, "1 application matin et soir"},
    {"Fucidine", "2 %", "crème", "cutanée", 4, 16, "2 applications par jour pendant 7 jours"},
    {"Mupirocine", "2 %", "pommade", "cutanée", 2, 16, "3 applications par jour pendant 5 jours"},
    {"Éconazole", "1 %", "crème", "cutanée", 6, 19, "2 applications par jour pendant 3 semaines"},
    {"Kétoconazole", "2 %", "gel moussant", "cutanée", 0, 19, "1 application 2 fois par semaine"},
    {"Terbinafine", "1 %", "crème", "cutanée", 5, 19, "1 application par jour"},
    {"Terbinafine", "250 mg", "comprimé", "orale", 5, 19, "1 comprimé par jour pendant 6 semaines"},
    {"Aciclovir", "5 %", "crème", "cutanée", 1, 19, "5 applications par jour pendant 5 jours"},
    {"Aciclovir", "200 mg|800 mg", "comprimé", "orale", 1, 19, "1 comprimé 5 fois par jour pendant 7 jours"},
    {"Valaciclovir", "500 mg", "comprimé pelliculé", "orale", 3, 19, "2 comprimés 3 fois par jour pendant 7 jours"},
    {"Dexeryl", "15 %/2 %", "crème", "cutanée", 7, 16, "1 application 2 fois par jour"},
    {"Biafine", "0,67 %", "émulsion pour application cutanée", "cutanée", 4, 16, "2 à 4 applications par jour"},
    {"Peroxyde de benzoyle", "5 %|10 %", "gel", "cutanée", 2, 16, "1 application le soir"},
    {"Adapalène", "0,1 %", "gel", "cutanée", 6, 16, "1 application le soir au coucher"},
    {"Perméthrine", "5 %", "crème", "cutanée", 0, 19, "1 application sur tout le corps, à renouveler à 7 jours"},
    // Ophtalmologie
    {"Tobramycine", "0,3 %", "collyre en solution", "ophtalmique", 5, 17, "1 goutte 4 fois par jour pendant 7 jours"},
    {"Tobramycine/Dexaméthasone", "0,3 %/0,1 %", "collyre en suspension", "ophtalmique", 5, 17,
     "1 goutte 4 fois par jour pendant 7 jours"},
    {"Azithromycine", "1,5 %", "collyre en solution en récipient unidose", "ophtalmique", 1, 17,
     "1 goutte matin et soir pendant 3 jours"},
    {"Larmes artificielles", "0,9 %", "collyre en solution en récipient unidose", "ophtalmique", 3, 17,
     "1 goutte dans chaque œil 4 fois par jour"},
    {"Acide hyaluronique", "0,15 %", "collyre en solution", "ophtalmique", 7, 17, "1 goutte 3 à 4 fois par jour"},
    {"Olopatadine", "1 mg/ml", "collyre en solution", "ophtalmique", 4, 17, "1 goutte matin et soir"},
    {"Timolol", "0,25 %|0,5 %", "collyre en solution", "ophtalmique", 2, 17, "1 goutte matin et soir"},
    {"Latanoprost", "50 µg/ml", "collyre en solution", "ophtalmique", 6, 17, "1 goutte le soir"},
    // Antiparasitaires et antifongiques
    {"Albendazole", "400 mg", "comprimé", "orale", 0, 19, "1 comprimé en prise unique, à renouveler à 15 jours"},
    {"Mébendazole", "100 mg", "comprimé à croquer", "orale", 5, 19, "1 comprimé matin et soir pendant 3 jours"},
    {"Flubendazole", "100 mg", "comprimé", "orale", 1, 19, "1 comprimé matin et soir pendant 3 jours"},
    {"Fluconazole", "50 mg|150 mg", "gélule", "orale", 3, 19, "1 gélule en prise unique"},
    {"Nystatine", "100 000 UI/ml", "suspension buvable", "orale", 7, 19, "1 ml 4 fois par jour"},
    {"Miconazole", "2 %", "gel buccal", "buccale", 4, 19, "1 cuillère-mesure 4 fois par jour"},
    {"Ivermectine", "3 mg", "comprimé", "orale", 2, 19, "4 comprimés en prise unique à jeun"},
    // Urologie et gynécologie
    {"Tamsulosine", "0,4 mg", "gélule à libération prolongée", "orale", 6, 4, "1 gélule le soir"},
    {"Alfuzosine", "10 mg", "comprimé à libération prolongée", "orale", 0, 4, "1 comprimé le soir après le dîner"},
    {"Sildénafil", "50 mg|100 mg", "comprimé pelliculé", "orale", 5, 4, "1 comprimé 1 heure avant le rapport"},
    {"Progestérone", "100 mg|200 mg", "capsule molle", "orale, vaginale", 1, 15, "1 capsule le soir au coucher"},
    {"Éthinylestradiol/Lévonorgestrel", "0,03 mg/0,15 mg", "comprimé enrobé", "orale", 3, 15,
     "1 comprimé par jour pendant 21 jours"},
    {"Spasfon", "80 mg/8 ml", "solution injectable", "intramusculaire, intraveineuse", 6, 10,
     "1 ampoule en cas de douleur intense"},
};

// Indexed by the therapeuticClass number of the catalogue rows, counting from 0: pain relief is 0,
// anti-inflammatories 1, blood pressure 4, and parasitic, fungal or viral infections 19. The three
// texts of an entry are, in order, the indications, the contraindications and the precautions. The
// position is the only key, so entries must not be reordered, and a new class belongs at the end.
// The texts are written for a whole group of molecules, which is why some say "selon la molécule".
const TherapeuticClass therapeuticClasses[] = {
    {"Traitement symptomatique des douleurs d'intensité légère à modérée et des états fébriles.",
     "Insuffisance hépatocellulaire sévère. Hypersensibilité à l'un des composants.",
     "Ne pas dépasser la dose maximale quotidienne. Espacer les prises d'au moins 4 à 6 heures."},
    {"Traitement symptomatique des douleurs aiguës et des poussées inflammatoires rhumatismales.",
     "Ulcère gastroduodénal évolutif, insuffisance rénale sévère, grossesse à partir du 6e mois.",
     "Prendre au cours des repas. Utiliser la dose efficace la plus faible pendant la durée la plus courte."},
    {"Infections bactériennes à germes sensibles : angines, otites, sinusites, infections respiratoires basses.",
     "Allergie aux bêta-lactamines (pénicillines, céphalosporines).",
     "Respecter la durée du traitement même en cas d'amélioration rapide."},
    {"Infections bactériennes à germes sensibles, notamment respiratoires, urinaires et cutanées.",
     "Hypersensibilité connue à la molécule ou à un antibiotique de la même famille.",
     "Signaler toute diarrhée importante survenant pendant ou après le traitement."},
    {"Hypertension artérielle. Prévention des complications cardiovasculaires.",
     "Hypotension sévère, choc cardiogénique, hypersensibilité à la molécule.",
     "Surveiller la tension artérielle, la kaliémie et la fonction rénale."},
    {"Diabète de type 2 lorsque le régime et l'activité physique ne suffisent pas.",
     "Insuffisance rénale sévère, acidocétose diabétique, insuffisance hépatique.",
     "Surveiller la glycémie. Prévenir le patient des signes d'hypoglycémie."},
    {"Hypercholestérolémie, prévention des événements cardiovasculaires.",
     "Affection hépatique évolutive, grossesse et allaitement.",
     "Signaler toute douleur musculaire inexpliquée."},
    {"Reflux gastro-œsophagien, ulcère gastroduodénal, prévention des lésions dues aux anti-inflammatoires.",
     "Hypersensibilité aux benzimidazoles.", "Traitement prolongé : surveiller le magnésium."},
    {"Asthme et bronchopneumopathie chronique obstructive : traitement de la crise ou de fond.",
     "Hypersensibilité à l'un des composants.", "Vérifier la technique d'inhalation à chaque consultation."},
    {"Rhinite allergique saisonnière ou perannuelle, urticaire.",
     "Hypersensibilité à la molécule.", "Peut entraîner une somnolence : prudence en cas de conduite."},
    {"Douleurs spasmodiques de l'intestin, des voies biliaires et urinaires ; troubles du transit.",
     "Hypersensibilité à l'un des composants.", "Consulter si les symptômes persistent au-delà de quelques jours."},
    {"Hypothyroïdie, ou hyperthyroïdie pour les antithyroïdiens de synthèse.",
     "Hyperthyroïdie non traitée (hormones thyroïdiennes), insuffisance coronarienne non contrôlée.",
     "Prendre à jeun, à heure fixe. Contrôler la TSH 6 à 8 semaines après tout changement de dose."},
    {"Prévention des accidents thrombotiques artériels ou veineux.",
     "Hémorragie évolutive, ulcère gastroduodénal évolutif, insuffisance hépatique sévère.",
     "Signaler tout saignement anormal. Attention aux associations médicamenteuses."},
    {"Carences en fer, en vitamines ou en minéraux.",
     "Surcharge martiale, hypercalcémie selon le produit.",
     "Les sels de fer colorent les selles en noir. Espacer des prises de thé."},
    {"Anxiété, troubles du sommeil, épisodes dépressifs, douleurs neuropathiques selon la molécule.",
     "Insuffisance respiratoire sévère, myasthénie, association aux IMAO selon la molécule.",
     "Ne pas arrêter brutalement. Risque de somnolence."},
    {"Affections inflammatoires ou allergiques sévères ; traitements hormonaux.",
     "Infection évolutive non contrôlée, vaccins vivants.",
     "Traitement court : arrêt sans décroissance. Prendre le matin."},
    {"Dermatoses inflammatoires, infections cutanées superficielles, soins de la peau.",
     "Lésions infectées non traitées pour les dermocorticoïdes, hypersensibilité.",
     "Ne pas appliquer sur une grande surface ni sous pansement occlusif sans avis médical."},
    {"Infections, inflammations et sécheresse de la surface de l'œil ; glaucome.",
     "Hypersensibilité à l'un des composants.",
     "Ne pas toucher l'œil avec l'embout. Retirer les lentilles de contact avant l'instillation."},
    {"Affections de la sphère ORL : rhinites, toux, otites externes, maux de gorge.",
     "Perforation tympanique pour les gouttes auriculaires ; enfant de moins de 2 ans pour les mucolytiques.",
     "Consulter si la fièvre persiste au-delà de 3 jours."},
    {"Infections parasitaires, fongiques ou virales à germes sensibles.",
     "Grossesse selon la molécule, hypersensibilité.",
     "Traiter l'entourage en cas de parasitose ou de gale."},
};

// Single point where the tables' C strings become QString. The texts contain accents, "µ" and "œ",
// so they have to be decoded as UTF-8; read as Latin-1, the two bytes of "é" would turn into two
// separate characters. Labels would then be garbled and the accented keywords and family names
// would no longer match. A null pointer gives a null QString.
QString catalogueText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The posology family of a form, for the suggestions.
QString familyOfForm(const QString &form)
{
    // Each pair is a keyword to look for and the family it stands for. Order is part of the logic,
    // since a form often contains several keywords and the first pair that matches wins. "poudre
    // pour inhalation en gélule" must meet "inhalation" before "poudre" and "gélule"; "solution
    // buvable en gouttes" must meet "gouttes" before "buvable"; "poudre et solvant pour solution
    // injectable" must meet "injectable" before "poudre". Put specific keywords ahead of general
    // ones.
    static const char *families[][2] = {
        {"inhalation", "inhalation"}, {"pulvérisation", "pulvérisation"}, {"collyre", "collyre"},
        {"auriculaire", "gouttes"},   {"gouttes", "gouttes"},             {"injectable", "injection"},
        {"suppositoire", "suppositoire"}, {"crème", "application"},       {"pommade", "application"},
        {"gel", "application"},       {"émulsion", "application"},        {"collutoire", "pulvérisation"},
        {"lavage", "lavage"},         {"sachet", "sachet"},               {"poudre", "sachet"},               {"sirop", "sirop"},
        {"buvable", "sirop"},         {"gélule", "gélule"},               {"capsule", "gélule"},
    };
    // Plain substring search, sensitive to case and accents. That is why "gel" does not catch
    // "gélule": the second letter differs, so the capsule forms go on to their own pair further
    // down. Both sides are decoded the same way, which lets accented keywords such as "crème"
    // match.
    for (const auto &family : families)
        if (form.contains(catalogueText(family[0])))
            return catalogueText(family[1]);
    // Tablets have no keyword of their own and arrive here, whatever their variant: "comprimé
    // pelliculé", "comprimé à croquer" and so on. So does any form that matches nothing, such as
    // "lyophilisat oral". A new form that is not a tablet therefore needs a keyword above, or it
    // will be offered tablet dosages.
    return QStringLiteral("comprimé");
}

} // namespace

// Returns the whole database, one entry per strength, in table order. The list is created on the
// first call and then kept, so later calls cost nothing, and references to its elements stay valid
// until static objects are destroyed at program exit. The order matches increasing ids.
const QList<Drug> &drugs()
{
    // The lambda is called on the spot, so the list can be filled in a loop and still be const
    // afterwards. Initialisation of a function-local static runs once, even if several threads
    // make the first call together: the others wait until it is finished.
    static const QList<Drug> all = [] {
        QList<Drug> list;
        // The counter is incremented before use, so the first drug gets 3001, not 3000. It runs on
        // across rows without gaps: "Doliprane" tablets take 3001 (500 mg) and 3002 (1000 mg), the
        // "Doliprane" suspension takes 3003, and the effervescent "Paracétamol" takes 3004 and
        // 3005.
        int id = 3000;
        for (const CatalogueRow &row : catalogueRows) {
            // A strength without "|" comes back as a list of one, so single-strength rows need no
            // special case; the "Lévothyrox" row, with six strengths, produces six drugs. The
            // temporary list lives as long as the loop, and its strings own their data, so it does
            // not matter that the decoded text they were cut from is gone by then.
            for (const QString &strength : catalogueText(row.strengths).split(QLatin1Char('|'))) {
                Drug d;
                // Ids depend only on the position in the table, so they are the same in every run
                // as long as the rows above are unchanged.
                d.id = ++id;
                // Must be set first: both the label and the family below are derived from this
                // field. Assigned later, the label would end in a bare comma and the family would
                // fall back to tablets.
                d.pharmaceuticalForm = catalogueText(row.form);
                // Gives labels such as "Doliprane 500 mg, comprimé". The form is needed to tell
                // drugs apart when the name and strength are equal: "Paracétamol 1 g" exists both
                // as an effervescent tablet and as a powder in sachets.
                d.denomination = catalogueText(row.name) + QLatin1Char(' ') + strength + QStringLiteral(", ")
                    + d.pharmaceuticalForm;
                d.administrationRoutes = catalogueText(row.routes);
                // The name itself is stored rather than its index, so users of a Drug need no
                // access to the holder table.
                d.holder = catalogueText(catalogueHolders[row.holder]);
                // Stores the exact key that familyPosologies() expects, for example "gouttes" for
                // "solution pour instillation auriculaire". Computing it here means the keyword
                // search runs once per drug, during the build.
                d.family = familyOfForm(d.pharmaceuticalForm);
                // Unlike the holder, this stays a number; therapeuticClass() turns it into texts.
                // The long class texts are thus held once instead of being repeated in every drug.
                d.therapeuticClass = row.therapeuticClass;
                // The row's own dosage, specific to the medicine. It is independent of the general
                // phrases that familyPosologies() gives for the same drug and need not appear
                // among them.
                d.usualPosology = catalogueText(row.posology);
                list.append(d);
            }
        }
        return list;
    }();
    return all;
}

// Finds the texts of a class from the index stored in a Drug. It has no failure result: an index
// outside the table is moved to the nearest end, so the caller gets a real entry, though possibly
// one unrelated to the index it passed. The reference points into a list kept for the rest of the
// program, so it can be held without copying.
const TherapeuticClass &therapeuticClass(int index)
{
    // Filled once, on the first call, in the order of the source table, so that position n here is
    // entry n there. The row indexes rely on this; sorting or filtering during the copy would
    // attach the wrong texts to the drugs.
    static const QList<TherapeuticClass> classes = [] {
        QList<TherapeuticClass> list;
        for (const auto &c : therapeuticClasses)
            list.append(c);
        return list;
    }();
    // With the 20 classes of the table the upper bound is 19: an index of 4 is used as it is, -1
    // becomes 0 and 25 becomes 19. The cast keeps all three arguments of qBound of type int, as
    // size() returns a wider type in Qt 6.
    return classes[qBound(0, index, int(classes.size()) - 1)];
}

// Returns the stock dosage phrases for a family, in table order. The argument is meant to be the
// family field of a Drug and has to match a table name exactly, accents and case included:
// "gouttes" gives two phrases, while a full form such as "comprimé pelliculé" gives none. An
// unknown family yields an empty list, not an error. The result is a new list on each call, so the
// caller may change it freely.
QList<QString> familyPosologies(const QString &family)
{
    // The names must be spelled as familyOfForm() returns them. All twelve families it can produce
    // have an entry here, "comprimé" included, which is its fallback. If a new family is added
    // there, it needs an entry here too, or its drugs will get no suggestions. The table keeps
    // only pointers to literals, which last for the whole program; the conversion to QString is
    // left to the lookup.
    static const QList<QPair<const char *, QList<const char *>>> table = {
        {"comprimé",
         {"1 comprimé le matin", "1 comprimé le soir", "1 comprimé matin et soir", "1 comprimé matin, midi et soir",
          "1 comprimé par jour pendant 5 jours", "1 comprimé par jour pendant 10 jours",
          "1 comprimé 3 fois par jour pendant 7 jours", "2 comprimés matin et soir pendant 5 jours",
          "1 cp/j pendant 1 mois", "1 comprimé en cas de douleur, jusqu'à 3 fois par jour"}},
        {"gélule",
         {"1 gélule le matin", "1 gélule le soir", "1 gélule matin et soir", "1 gélule 3 fois par jour",
          "1 gélule par jour pendant 4 semaines", "2 gélules matin et soir pendant 7 jours"}},
        {"sachet",
         {"1 sachet le matin", "1 sachet matin et soir", "1 sachet 3 fois par jour pendant 3 jours",
          "1 sachet par jour pendant 10 jours", "1 sachet en prise unique"}},
        {"sirop",
         {"1 cuillère à soupe 3 fois par jour", "1 cuillère à café 3 fois par jour pendant 5 jours",
          "1 dose-poids 3 fois par jour pendant 7 jours", "1 cuillère-mesure matin et soir pendant 8 jours"}},
        {"inhalation",
         {"2 bouffées en cas de gêne, jusqu'à 4 fois par jour", "1 inhalation matin et soir",
          "2 bouffées matin et soir pendant 3 mois"}},
        {"pulvérisation",
         {"2 pulvérisations dans chaque narine le matin", "2 pulvérisations 3 fois par jour pendant 5 jours"}},
        {"collyre",
         {"1 goutte 4 fois par jour pendant 7 jours", "1 goutte matin et soir", "1 goutte le soir"}},
        {"gouttes", {"4 gouttes 3 fois par jour pendant 7 jours", "3 gouttes par jour"}},
        {"injection",
         {"1 injection par jour pendant 3 jours", "1 injection sous-cutanée par jour pendant 10 jours",
          "1 injection en dose unique"}},
        {"suppositoire", {"1 suppositoire toutes les 6 heures", "1 suppositoire matin et soir pendant 3 jours"}},
        {"application",
         {"1 application le soir pendant 7 jours", "2 applications par jour pendant 10 jours",
          "1 application matin et soir pendant 3 semaines"}},
        {"lavage", {"1 lavage de nez matin et soir", "1 lavage de nez 4 fois par jour pendant 5 jours"}},
    };
    // Stays empty unless a name matches. The loop does not stop at the first match, so two entries
    // with the same name would have their phrases joined in table order; the names are distinct at
    // present, so at most one entry contributes. Names and phrases both go through
    // catalogueText(), because the accented names have to be decoded as UTF-8 before they can
    // equal the family passed in.
    QList<QString> out;
    for (const auto &[name, posologies] : table)
        if (family == catalogueText(name))
            for (const char *p : posologies)
                out.append(catalogueText(p));
    return out;
}

} // namespace standin::catalogue
