/*
 * Holds the interface texts as a macro list and turns it into a class with one accessor per key.
 * VELMOR_MESSAGES(X, F) calls X(key, text) for a fixed text and F(key) for a text that needs an
 * argument; whoever uses the list hands in two macros and gets its own expansion: declarations
 * here, table entries, key names and definitions in the source file. One more X line therefore
 * adds a text in all of these places. An accessor passes its own text to lookupMessage() as the
 * default, so it answers in French even before load() has run.
 */
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The texts of the user interface that are looked up by key. One table of
// French texts serves both "fr" and "en".
#define VELMOR_MESSAGES(X, F)                                                                                      \
    X(WaitingRoomIsEmpty, "Aucun patient en salle d'attente")                                                   \
    X(appointment, "Rendez-vous")                                                                               \
    X(archivePatient, "Archiver le patient")                                                                    \
    X(calendar, "Calendrier")                                                                                   \
    X(currency, "DH")                                                                                           \
    X(dashboard, "Tableau de bord")                                                                             \
    X(deconection, "Déconnexion")                                                                               \
    X(detailPatient, "Détail patient")                                                                          \
    X(doYouWantDeleteAppointment, "Voulez-vous supprimer ce rendez-vous\u00a0?")                                \
    X(due, "Dus")                                                                                               \
    X(errorPatientNameIsEmpty, "Veuillez saisir le nom du patient")                                             \
    X(errorWhenCreatingAppointment, "Erreur lors de la création du rendez-vous")                                \
    X(firstname, "Prénom")                                                                                      \
    X(invoiceThisPatient, "Facturer le patient")                                                                \
    X(loginButtonCreateMedicalPractice, "Créer mon cabinet")                                                    \
    X(loginConnexionButton, "Se connecter")                                                                     \
    X(loginErrorPassword, "Veuillez saisir votre mot de passe")                                                 \
    X(loginErrorUserName, "Veuillez saisir votre nom d'utilisateur")                                            \
    X(loginLabelPassword, "Mot de passe")                                                                       \
    X(loginLabelUserName, "Nom d'utilisateur")                                                                  \
    X(loginNotificationErrorConnexion, "Erreur de connexion")                                                   \
    X(loginTitle, "Mon logiciel de gestion de cabinet médical")                                                 \
    X(logintitleForm, "Identifiez-vous")                                                                        \
    X(manageInvoices, "Gestion des factures")                                                                   \
    X(monthlyIncome, "Revenus du mois")                                                                         \
    X(name, "Nom")                                                                                              \
    X(noPatientYest, "Vous n'avez pas encore de patient.")                                                      \
    X(noPatientYet, "Vous n'avez pas encore de patient.")                                                       \
    F(numberOfAppointments)                                                                            \
    X(paid, "Payée")                                                                                            \
    X(partiallyPaid, "Partiellement payée")                                                                     \
    X(patientList, "Liste des patients")                                                                        \
    X(patients, "Patients")                                                                                     \
    X(procedureDetails, "Détails de la procédure")                                                              \
    X(registerButtonBack, "Précédent")                                                                          \
    X(registerButtonConnection, "Connexion")                                                                    \
    X(registerButtonNextStep, "Étape suivante")                                                                 \
    X(registerButtonRegister, "S'inscrire")                                                                     \
    X(registerCardMedicalOffice, "Cabinet médical")                                                             \
    X(registerCardStep2Title, "Création de votre profil")                                                       \
    X(registerDropdownListSpeciality, "Spécialité")                                                             \
    X(registerFormNotValidateException, "Veuillez remplir tous les champs obligatoires")                        \
    X(registerMan, "Homme")                                                                                     \
    X(registerNotificationErrorTitle, "Erreur lors de la création du compte")                                   \
    X(registerNotificationSuccessSubtitle,                                                                      \
      "Votre compte a été créé avec succès. Vous pouvez maintenant vous connecter")                             \
    X(registerNotificationSuccessTitle, "Compte créé avec succès")                                              \
    X(registerSexeLabel, "Sexe")                                                                                \
    X(registerTextfieldEmailDoctorError, "L'e-mail du docteur est obligatoire")                                 \
    X(registerTextfieldEmailDoctorLabel, "E-mail du docteur")                                                   \
    X(registerTextfieldErrorAddress, "L'adresse est obligatoire")                                               \
    X(registerTextfieldErrorCity, "La ville est obligatoire")                                                   \
    X(registerTextfieldFirstnameError, "Le prénom est obligatoire")                                             \
    X(registerTextfieldFirstnameLabel, "Prénom")                                                                \
    X(registerTextfieldLabelAddress, "Adresse ")                                                                \
    X(registerTextfieldLabelCity, "Ville")                                                                      \
    X(registerTextfieldLastnameError, "Le nom est obligatoire")                                                 \
    X(registerTextfieldLastnameLabel, "Nom")                                                                    \
    X(registerTextfieldOfficeMailError, "L'e-mail est obligatoire")                                             \
    X(registerTextfieldOfficeMailLabel, "E-mail du cabinet")                                                    \
    X(registerTextfieldOfficeName, "Nom du cabinet")                                                            \
    X(registerTextfieldOfficeNameError, "Le nom du cabinet est obligatoire")                                    \
    X(registerTextfieldOfficeNoteLabel, "Note")                                                                 \
    X(registerTextfieldOfficePhoneError, "Le numéro de téléphone est obligatoire")                              \
    X(registerTextfieldOfficePhoneLabel, "Numéro de téléphone du cabinet")                                      \
    X(registerTextfieldOfficeZipLabel, "Code postal")                                                           \
    X(registerTextfieldPasswordError, "Le mot de passe est obligatoire")                                        \
    X(registerTextfieldPasswordLabel, "Mot de passe")                                                           \
    X(registerTextfieldUsernameError, "Le nom d'utilisateur est obligatoire")                                   \
    X(registerTextfieldUsernameLabel, "Nom d'utilisateur")                                                      \
    X(registerTitle, "Création de votre compte")                                                                \
    X(registerTitleStep1, "Étape 1\u00a0: Création du cabinet")                                                 \
    X(registerTitleStep2, "Étape 2\u00a0: Création du profil")                                                  \
    X(registerWoman, "Femme")                                                                                   \
    X(save, "Enregistrer")                                                                                      \
    X(searchPatient, "Rechercher un patient")                                                                   \
    X(takeAppointment, "Prendre un rendez-vous")                                                                \
    X(todoTask, "Tâches à faire")                                                                               \
    X(unpaid, "Impayée")                                                                                        \
    X(waitingRoom, "Salle d'attente")                                                                           \
    X(yourAppointments, "Vos rendez-vous")

// The text of a key in the current locale's table, or the call's default text
// when no table is loaded or the key is missing. Never fails.
QString lookupMessage(const QString &defaultText, const QString &key, const QVariantList &arguments = {});

// The keys of the table, in order.
QStringList messageKeys();

// One accessor per key, named after it.
class MessageCatalogue
{
public:
// X(appointment, "Rendez-vous") becomes "static QString appointment();". A key must therefore be a
// valid C++ identifier and be listed once: a repeated key would redeclare a member and stop the
// build, and so would a key named currentLocaleName or unloadAll, which are members without
// parameters already. The text is dropped at this point; it goes into the definition that the
// source file makes from the same list, so declaration and definition stay in step. The same
// spelling, turned into a string, is the lookup key, and its case counts.
#define VELMOR_MESSAGE_ACCESSOR(key, text) static QString key();
// An F entry expands to nothing here, because its accessor takes a parameter the list does not
// describe: numberOfAppointments(int) is declared by hand below. Another F entry needs the same
// three things by hand: a declaration here, a definition that passes its arguments to
// lookupMessage(), and a function inserted in buildTable(). Without the last one the lookup finds
// no entry and quietly returns the default text, while messageKeys() still lists the key.
#define VELMOR_MESSAGE_SKIP(key)
    // No semicolon follows, since the accessor macro ends each declaration with its own. Both
    // helper macros are undefined right after the expansion, so that they do not leak into the
    // files that include this header and a source file can define the same names for an expansion
    // of its own, as MessageCatalogue.cpp does with VELMOR_MESSAGE_SKIP.
    VELMOR_MESSAGES(VELMOR_MESSAGE_ACCESSOR, VELMOR_MESSAGE_SKIP)
#undef VELMOR_MESSAGE_SKIP
#undef VELMOR_MESSAGE_ACCESSOR
    static QString numberOfAppointments(int count);

    // The localisation delegate: the languages it serves, and loading the
    // table for a locale (which becomes the current one).
    static bool isSupported(const QLocale &locale);
    // Returns false for a language other than French or English and then leaves the current locale
    // and its table as they were. Otherwise the table is built on the first call for that language
    // and reused afterwards, while the current name takes the country too: after "fr_FR" and
    // "fr_CA" there is one table, "fr", and the current name is "fr_CA". The tables are shared by
    // the whole program without a lock, so loading must not run while another thread looks up a
    // text.
    static bool load(const QLocale &locale);
    // The canonical locale name: "fr", "fr_FR", …
    static QString localeName(const QString &language, const QString &country);
    // The name the last successful load() set, with its country when the locale has one, so it can
    // differ from the language code a table is stored under. Empty before the first successful
    // load() and again after unloadAll(); a load() that returned false does not change it.
    static QString currentLocaleName();
    // Tests start without any table loaded.
    static void unloadAll();
};
