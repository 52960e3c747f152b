#include "frame/core/Enums.h"
#include "frame/text/Formats.h"
#include "frame/text/MessageCatalogue.h"

#include <QLocale>
#include <QSet>
#include <QTest>

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        MessageCatalogue::unloadAll();
        QVERIFY(MessageCatalogue::load(QLocale(QStringLiteral("fr"))));
    }

    void catalogueHoldsEveryKeyInOrder()
    {
        const QStringList expected = {
        QStringLiteral("WaitingRoomIsEmpty"),
        QStringLiteral("appointment"),
        QStringLiteral("archivePatient"),
        QStringLiteral("calendar"),
        QStringLiteral("currency"),
        QStringLiteral("dashboard"),
        QStringLiteral("deconection"),
        QStringLiteral("detailPatient"),
        QStringLiteral("doYouWantDeleteAppointment"),
        QStringLiteral("due"),
        QStringLiteral("errorPatientNameIsEmpty"),
        QStringLiteral("errorWhenCreatingAppointment"),
        QStringLiteral("firstname"),
        QStringLiteral("invoiceThisPatient"),
        QStringLiteral("loginButtonCreateMedicalPractice"),
        QStringLiteral("loginConnexionButton"),
        QStringLiteral("loginErrorPassword"),
        QStringLiteral("loginErrorUserName"),
        QStringLiteral("loginLabelPassword"),
        QStringLiteral("loginLabelUserName"),
        QStringLiteral("loginNotificationErrorConnexion"),
        QStringLiteral("loginTitle"),
        QStringLiteral("logintitleForm"),
        QStringLiteral("manageInvoices"),
        QStringLiteral("monthlyIncome"),
        QStringLiteral("name"),
        QStringLiteral("noPatientYest"),
        QStringLiteral("noPatientYet"),
        QStringLiteral("numberOfAppointments"),
        QStringLiteral("paid"),
        QStringLiteral("partiallyPaid"),
        QStringLiteral("patientList"),
        QStringLiteral("patients"),
        QStringLiteral("procedureDetails"),
        QStringLiteral("registerButtonBack"),
        QStringLiteral("registerButtonConnection"),
        QStringLiteral("registerButtonNextStep"),
        QStringLiteral("registerButtonRegister"),
        QStringLiteral("registerCardMedicalOffice"),
        QStringLiteral("registerCardStep2Title"),
        QStringLiteral("registerDropdownListSpeciality"),
        QStringLiteral("registerFormNotValidateException"),
        QStringLiteral("registerMan"),
        QStringLiteral("registerNotificationErrorTitle"),
        QStringLiteral("registerNotificationSuccessSubtitle"),
        QStringLiteral("registerNotificationSuccessTitle"),
        QStringLiteral("registerSexeLabel"),
        QStringLiteral("registerTextfieldEmailDoctorError"),
        QStringLiteral("registerTextfieldEmailDoctorLabel"),
        QStringLiteral("registerTextfieldErrorAddress"),
        QStringLiteral("registerTextfieldErrorCity"),
        QStringLiteral("registerTextfieldFirstnameError"),
        QStringLiteral("registerTextfieldFirstnameLabel"),
        QStringLiteral("registerTextfieldLabelAddress"),
        QStringLiteral("registerTextfieldLabelCity"),
        QStringLiteral("registerTextfieldLastnameError"),
        QStringLiteral("registerTextfieldLastnameLabel"),
        QStringLiteral("registerTextfieldOfficeMailError"),
        QStringLiteral("registerTextfieldOfficeMailLabel"),
        QStringLiteral("registerTextfieldOfficeName"),
        QStringLiteral("registerTextfieldOfficeNameError"),
        QStringLiteral("registerTextfieldOfficeNoteLabel"),
        QStringLiteral("registerTextfieldOfficePhoneError"),
        QStringLiteral("registerTextfieldOfficePhoneLabel"),
        QStringLiteral("registerTextfieldOfficeZipLabel"),
        QStringLiteral("registerTextfieldPasswordError"),
        QStringLiteral("registerTextfieldPasswordLabel"),
        QStringLiteral("registerTextfieldUsernameError"),
        QStringLiteral("registerTextfieldUsernameLabel"),
        QStringLiteral("registerTitle"),
        QStringLiteral("registerTitleStep1"),
        QStringLiteral("registerTitleStep2"),
        QStringLiteral("registerWoman"),
        QStringLiteral("save"),
        QStringLiteral("searchPatient"),
        QStringLiteral("takeAppointment"),
        QStringLiteral("todoTask"),
        QStringLiteral("unpaid"),
        QStringLiteral("waitingRoom"),
        QStringLiteral("yourAppointments")};
        QCOMPARE(messageKeys(), expected);
        QCOMPARE(messageKeys().size(), 80);
    }

    void catalogueTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
    QTest::newRow("WaitingRoomIsEmpty") << QStringLiteral("WaitingRoomIsEmpty") << QStringLiteral("Aucun patient en salle d'attente");
    QTest::newRow("appointment") << QStringLiteral("appointment") << QStringLiteral("Rendez-vous");
    QTest::newRow("archivePatient") << QStringLiteral("archivePatient") << QStringLiteral("Archiver le patient");
    QTest::newRow("calendar") << QStringLiteral("calendar") << QStringLiteral("Calendrier");
    QTest::newRow("currency") << QStringLiteral("currency") << QStringLiteral("DH");
    QTest::newRow("dashboard") << QStringLiteral("dashboard") << QStringLiteral("Tableau de bord");
    QTest::newRow("deconection") << QStringLiteral("deconection") << QStringLiteral("Déconnexion");
    QTest::newRow("detailPatient") << QStringLiteral("detailPatient") << QStringLiteral("Détail patient");
    QTest::newRow("doYouWantDeleteAppointment") << QStringLiteral("doYouWantDeleteAppointment") << QStringLiteral("Voulez-vous supprimer ce rendez-vous\u00a0?");
    QTest::newRow("due") << QStringLiteral("due") << QStringLiteral("Dus");
    QTest::newRow("errorPatientNameIsEmpty") << QStringLiteral("errorPatientNameIsEmpty") << QStringLiteral("Veuillez saisir le nom du patient");
    QTest::newRow("errorWhenCreatingAppointment") << QStringLiteral("errorWhenCreatingAppointment") << QStringLiteral("Erreur lors de la création du rendez-vous");
    QTest::newRow("firstname") << QStringLiteral("firstname") << QStringLiteral("Prénom");
    QTest::newRow("invoiceThisPatient") << QStringLiteral("invoiceThisPatient") << QStringLiteral("Facturer le patient");
    QTest::newRow("loginButtonCreateMedicalPractice") << QStringLiteral("loginButtonCreateMedicalPractice") << QStringLiteral("Créer mon cabinet");
    QTest::newRow("loginConnexionButton") << QStringLiteral("loginConnexionButton") << QStringLiteral("Se connecter");
    QTest::newRow("loginErrorPassword") << QStringLiteral("loginErrorPassword") << QStringLiteral("Veuillez saisir votre mot de passe");
    QTest::newRow("loginErrorUserName") << QStringLiteral("loginErrorUserName") << QStringLiteral("Veuillez saisir votre nom d'utilisateur");
    QTest::newRow("loginLabelPassword") << QStringLiteral("loginLabelPassword") << QStringLiteral("Mot de passe");
    QTest::newRow("loginLabelUserName") << QStringLiteral("loginLabelUserName") << QStringLiteral("Nom d'utilisateur");
    QTest::newRow("loginNotificationErrorConnexion") << QStringLiteral("loginNotificationErrorConnexion") << QStringLiteral("Erreur de connexion");
    QTest::newRow("loginTitle") << QStringLiteral("loginTitle") << QStringLiteral("Mon logiciel de gestion de cabinet médical");
    QTest::newRow("logintitleForm") << QStringLiteral("logintitleForm") << QStringLiteral("Identifiez-vous");
    QTest::newRow("manageInvoices") << QStringLiteral("manageInvoices") << QStringLiteral("Gestion des factures");
    QTest::newRow("monthlyIncome") << QStringLiteral("monthlyIncome") << QStringLiteral("Revenus du mois");
    QTest::newRow("name") << QStringLiteral("name") << QStringLiteral("Nom");
    QTest::newRow("noPatientYest") << QStringLiteral("noPatientYest") << QStringLiteral("Vous n'avez pas encore de patient.");
    QTest::newRow("noPatientYet") << QStringLiteral("noPatientYet") << QStringLiteral("Vous n'avez pas encore de patient.");
    QTest::newRow("paid") << QStringLiteral("paid") << QStringLiteral("Payée");
    QTest::newRow("partiallyPaid") << QStringLiteral("partiallyPaid") << QStringLiteral("Partiellement payée");
    QTest::newRow("patientList") << QStringLiteral("patientList") << QStringLiteral("Liste des patients");
    QTest::newRow("patients") << QStringLiteral("patients") << QStringLiteral("Patients");
    QTest::newRow("procedureDetails") << QStringLiteral("procedureDetails") << QStringLiteral("Détails de la procédure");
    QTest::newRow("registerButtonBack") << QStringLiteral("registerButtonBack") << QStringLiteral("Précédent");
    QTest::newRow("registerButtonConnection") << QStringLiteral("registerButtonConnection") << QStringLiteral("Connexion");
    QTest::newRow("registerButtonNextStep") << QStringLiteral("registerButtonNextStep") << QStringLiteral("Étape suivante");
    QTest::newRow("registerButtonRegister") << QStringLiteral("registerButtonRegister") << QStringLiteral("S'inscrire");
    QTest::newRow("registerCardMedicalOffice") << QStringLiteral("registerCardMedicalOffice") << QStringLiteral("Cabinet médical");
    QTest::newRow("registerCardStep2Title") << QStringLiteral("registerCardStep2Title") << QStringLiteral("Création de votre profil");
    QTest::newRow("registerDropdownListSpeciality") << QStringLiteral("registerDropdownListSpeciality") << QStringLiteral("Spécialité");
    QTest::newRow("registerFormNotValidateException") << QStringLiteral("registerFormNotValidateException") << QStringLiteral("Veuillez remplir tous les champs obligatoires");
    QTest::newRow("registerMan") << QStringLiteral("registerMan") << QStringLiteral("Homme");
    QTest::newRow("registerNotificationErrorTitle") << QStringLiteral("registerNotificationErrorTitle") << QStringLiteral("Erreur lors de la création du compte");
    QTest::newRow("registerNotificationSuccessSubtitle") << QStringLiteral("registerNotificationSuccessSubtitle") << QStringLiteral("Votre compte a été créé avec succès. Vous pouvez maintenant vous connecter");
    QTest::newRow("registerNotificationSuccessTitle") << QStringLiteral("registerNotificationSuccessTitle") << QStringLiteral("Compte créé avec succès");
    QTest::newRow("registerSexeLabel") << QStringLiteral("registerSexeLabel") << QStringLiteral("Sexe");
    QTest::newRow("registerTextfieldEmailDoctorError") << QStringLiteral("registerTextfieldEmailDoctorError") << QStringLiteral("L'e-mail du docteur est obligatoire");
    QTest::newRow("registerTextfieldEmailDoctorLabel") << QStringLiteral("registerTextfieldEmailDoctorLabel") << QStringLiteral("E-mail du docteur");
    QTest::newRow("registerTextfieldErrorAddress") << QStringLiteral("registerTextfieldErrorAddress") << QStringLiteral("L'adresse est obligatoire");
    QTest::newRow("registerTextfieldErrorCity") << QStringLiteral("registerTextfieldErrorCity") << QStringLiteral("La ville est obligatoire");
    QTest::newRow("registerTextfieldFirstnameError") << QStringLiteral("registerTextfieldFirstnameError") << QStringLiteral("Le prénom est obligatoire");
    QTest::newRow("registerTextfieldFirstnameLabel") << QStringLiteral("registerTextfieldFirstnameLabel") << QStringLiteral("Prénom");
    QTest::newRow("registerTextfieldLabelAddress") << QStringLiteral("registerTextfieldLabelAddress") << QStringLiteral("Adresse ");
    QTest::newRow("registerTextfieldLabelCity") << QStringLiteral("registerTextfieldLabelCity") << QStringLiteral("Ville");
    QTest::newRow("registerTextfieldLastnameError") << QStringLiteral("registerTextfieldLastnameError") << QStringLiteral("Le nom est obligatoire");
    QTest::newRow("registerTextfieldLastnameLabel") << QStringLiteral("registerTextfieldLastnameLabel") << QStringLiteral("Nom");
    QTest::newRow("registerTextfieldOfficeMailError") << QStringLiteral("registerTextfieldOfficeMailError") << QStringLiteral("L'e-mail est obligatoire");
    QTest::newRow("registerTextfieldOfficeMailLabel") << QStringLiteral("registerTextfieldOfficeMailLabel") << QStringLiteral("E-mail du cabinet");
    QTest::newRow("registerTextfieldOfficeName") << QStringLiteral("registerTextfieldOfficeName") << QStringLiteral("Nom du cabinet");
    QTest::newRow("registerTextfieldOfficeNameError") << QStringLiteral("registerTextfieldOfficeNameError") << QStringLiteral("Le nom du cabinet est obligatoire");
    QTest::newRow("registerTextfieldOfficeNoteLabel") << QStringLiteral("registerTextfieldOfficeNoteLabel") << QStringLiteral("Note");
    QTest::newRow("registerTextfieldOfficePhoneError") << QStringLiteral("registerTextfieldOfficePhoneError") << QStringLiteral("Le numéro de téléphone est obligatoire");
    QTest::newRow("registerTextfieldOfficePhoneLabel") << QStringLiteral("registerTextfieldOfficePhoneLabel") << QStringLiteral("Numéro de téléphone du cabinet");
    QTest::newRow("registerTextfieldOfficeZipLabel") << QStringLiteral("registerTextfieldOfficeZipLabel") << QStringLiteral("Code postal");
    QTest::newRow("registerTextfieldPasswordError") << QStringLiteral("registerTextfieldPasswordError") << QStringLiteral("Le mot de passe est obligatoire");
    QTest::newRow("registerTextfieldPasswordLabel") << QStringLiteral("registerTextfieldPasswordLabel") << QStringLiteral("Mot de passe");
    QTest::newRow("registerTextfieldUsernameError") << QStringLiteral("registerTextfieldUsernameError") << QStringLiteral("Le nom d'utilisateur est obligatoire");
    QTest::newRow("registerTextfieldUsernameLabel") << QStringLiteral("registerTextfieldUsernameLabel") << QStringLiteral("Nom d'utilisateur");
    QTest::newRow("registerTitle") << QStringLiteral("registerTitle") << QStringLiteral("Création de votre compte");
    QTest::newRow("registerTitleStep1") << QStringLiteral("registerTitleStep1") << QStringLiteral("Étape 1\u00a0: Création du cabinet");
    QTest::newRow("registerTitleStep2") << QStringLiteral("registerTitleStep2") << QStringLiteral("Étape 2\u00a0: Création du profil");
    QTest::newRow("registerWoman") << QStringLiteral("registerWoman") << QStringLiteral("Femme");
    QTest::newRow("save") << QStringLiteral("save") << QStringLiteral("Enregistrer");
    QTest::newRow("searchPatient") << QStringLiteral("searchPatient") << QStringLiteral("Rechercher un patient");
    QTest::newRow("takeAppointment") << QStringLiteral("takeAppointment") << QStringLiteral("Prendre un rendez-vous");
    QTest::newRow("todoTask") << QStringLiteral("todoTask") << QStringLiteral("Tâches à faire");
    QTest::newRow("unpaid") << QStringLiteral("unpaid") << QStringLiteral("Impayée");
    QTest::newRow("waitingRoom") << QStringLiteral("waitingRoom") << QStringLiteral("Salle d'attente");
    QTest::newRow("yourAppointments") << QStringLiteral("yourAppointments") << QStringLiteral("Vos rendez-vous");
    }

    void catalogueTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(lookupMessage(QStringLiteral("défaut"), key), text);
        // English shows the same French texts.
        QVERIFY(MessageCatalogue::load(QLocale(QStringLiteral("en_US"))));
        QCOMPARE(lookupMessage(QStringLiteral("défaut"), key), text);
    }

    void accessorsAndFunctionMessage()
    {
        QCOMPARE(MessageCatalogue::loginTitle(), QStringLiteral("Mon logiciel de gestion de cabinet médical"));
        QCOMPARE(MessageCatalogue::numberOfAppointments(3), QStringLiteral("3 rendez-vous"));
        QCOMPARE(MessageCatalogue::numberOfAppointments(0), QStringLiteral("0 rendez-vous"));
        QCOMPARE(lookupMessage(QStringLiteral("x"), QStringLiteral("numberOfAppointments"), {1}),
                 QStringLiteral("1 rendez-vous"));
    }

    void missingKeyOrTableGivesTheDefault()
    {
        QCOMPARE(lookupMessage(QStringLiteral("Texte par défaut"), QStringLiteral("noSuchKey")),
                 QStringLiteral("Texte par défaut"));
        MessageCatalogue::unloadAll();
        QCOMPARE(lookupMessage(QStringLiteral("Sans table"), QStringLiteral("save")), QStringLiteral("Sans table"));
    }

    void delegateLocales()
    {
        QVERIFY(MessageCatalogue::isSupported(QLocale(QStringLiteral("fr"))));
        QVERIFY(MessageCatalogue::isSupported(QLocale(QStringLiteral("fr_FR"))));
        QVERIFY(MessageCatalogue::isSupported(QLocale(QStringLiteral("en_US"))));
        QVERIFY(!MessageCatalogue::isSupported(QLocale(QStringLiteral("de_DE"))));
        MessageCatalogue::unloadAll();
        QVERIFY(!MessageCatalogue::load(QLocale(QStringLiteral("de_DE"))));
        QVERIFY(MessageCatalogue::load(QLocale(QStringLiteral("fr_FR"))));
        QCOMPARE(MessageCatalogue::currentLocaleName(), QStringLiteral("fr_FR"));
        QCOMPARE(MessageCatalogue::save(), QStringLiteral("Enregistrer"));
        QCOMPARE(MessageCatalogue::localeName(QStringLiteral("fr"), QString()), QStringLiteral("fr"));
        QCOMPARE(MessageCatalogue::localeName(QStringLiteral("FR"), QStringLiteral("fr")), QStringLiteral("fr_FR"));
    }

    void enumIndicesAndWireForms()
    {
        QCOMPARE(enums::count<DocumentType>(), 9);
        QCOMPARE(enums::index(DocumentType::toothPrescription), 8);
        QCOMPARE(enums::index(DocumentType::imagingPrescription), 6);
        QCOMPARE(enums::count<PaymentStatus>(), 7);
        QCOMPARE(enums::index(PaymentStatus::NotPaid), 6);
        QCOMPARE(enums::index(SeverityType::invalidant), 5);
        QCOMPARE(enums::index(BloodType::UNKNOWN), 8);
        QCOMPARE(bloodTypeLabel(BloodType::UNKNOWN), QStringLiteral("Inconnu"));
        QCOMPARE(bloodTypeLabel(BloodType::AB_NEGATIVE), QStringLiteral("AB-"));
        QCOMPARE(enums::index(OutcomeTypeEnum::Ivg), 7);
        QCOMPARE(enums::count<TrackingDataType>(), 39);
        QCOMPARE(enums::index(TrackingDataType::mUIL), 38);
        QCOMPARE(enums::index(TrackingDataType::kgm2), 20);
        QCOMPARE(enums::name(TrackingDataType::PercentHbA1c), QStringLiteral("PercentHbA1c"));
        QCOMPARE(enums::index(HealthCareType::CNSS), 1);
        QCOMPARE(enums::index(InvoiceContext::hospitalisation), 3);
        QCOMPARE(enums::index(ValidPaymentMethod::BankTransfer), 2);
        QCOMPARE(enums::index(StatusAppointment::confirmed), 1);
        QCOMPARE(enums::name(Gender::other), QStringLiteral("other"));
        QCOMPARE(enums::text(PaymentStatus::PartiallyPaid), QStringLiteral("PaymentStatus.PartiallyPaid"));
        QCOMPARE(enums::text(Gender::male), QStringLiteral("Gender.male"));
        QCOMPARE(enums::fromName<Gender>(QStringLiteral("female")), std::optional<Gender>(Gender::female));
        QVERIFY(!enums::fromName<Gender>(QStringLiteral("inconnu")));
        QVERIFY(!enums::fromIndex<TrackingDataType>(39));
        QVERIFY_THROWS_EXCEPTION(AppError, enums::requireIndex<TrackingDataType>(39));
        QCOMPARE(enums::valueNames<QuestionType>(),
                 (QStringList{QStringLiteral("shortText"), QStringLiteral("longText"),
                              QStringLiteral("multipleChoice"), QStringLiteral("dropdown")}));
        QCOMPARE(enums::count<MenuSectionEnum>(), 6);
        QCOMPARE(enums::count<NotificationVelmorType>(), 4);
    }

    // Every severity and every unit has a label of its own to be shown: two
    // values read alike in a list would be one choice to a user, and a
    // label is never a value's name that carries no accent or symbol.
    void everySeverityAndUnitReadsApart()
    {
        QSet<QString> severities;
        for (int i = 0; i < enums::count<SeverityType>(); ++i)
            severities.insert(severityLabel(SeverityType(i)));
        QCOMPARE(severities.size(), enums::count<SeverityType>());
        QSet<QString> units;
        for (int i = 0; i < enums::count<TrackingDataType>(); ++i) {
            const QString label = trackingUnitLabel(TrackingDataType(i));
            QVERIFY2(!label.isEmpty(), qPrintable(enums::name(TrackingDataType(i))));
            units.insert(label);
        }
        QCOMPARE(units.size(), enums::count<TrackingDataType>());
        QCOMPARE(severityLabel(SeverityType::modere), QStringLiteral("Modéré"));
        QCOMPARE(severityLabel(SeverityType::aigue), QStringLiteral("Aigu"));
        QCOMPARE(trackingUnitLabel(TrackingDataType::kgm2), QStringLiteral("kg/m²"));
        QCOMPARE(trackingUnitLabel(TrackingDataType::gL), QStringLiteral("g/L"));
        QCOMPARE(trackingUnitLabel(TrackingDataType::mmolL), QStringLiteral("mmol/L"));
    }

    // Amounts: two decimals after a French comma.
    void amountsHaveTwoDecimalsAfterAComma_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // Thousands grouped by a narrow no-break space, one way everywhere.
        const QString g = QStringLiteral("\u202f");
        QTest::newRow("whole") << 150.0 << "150,00";
        QTest::newRow("half") << 22.5 << "22,50";
        QTest::newRow("thousands") << 1250.75 << "1" + g + "250,75";
        QTest::newRow("zero") << 0.0 << "0,00";
    }
    void amountsHaveTwoDecimalsAfterAComma()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(formatAmount(amount), shown);
    }

    // The numbers the back-end writes with a point, as the screens show them.
    void decimalsAreShownWithAComma_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("body-mass index") << "27.10" << "27,10";
        QTest::newRow("one decimal") << "0.82" << "0,82";
        QTest::newRow("negative") << "-1.5" << "-1,5";
        QTest::newRow("whole") << "72" << "72";
        QTest::newRow("thousands") << "1250.75" << "1\u202f250,75";
        QTest::newRow("not a number") << "positif" << "positif";
        QTest::newRow("empty") << "" << "";
    }
    void decimalsAreShownWithAComma()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QCOMPARE(formatDecimalText(sent), shown);
    }

    void wholeAmountsAreGroupedTheSameWay()
    {
        QCOMPARE(formatWholeAmount(1250), QStringLiteral("1\u202f250,00"));
        QCOMPARE(formatWhole(1000000), QStringLiteral("1\u202f000\u202f000"));
        QCOMPARE(formatNumber(27.1, 2), QStringLiteral("27,10"));
    }

    void dateFormats_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("iso");
        QTest::newRow("5 March 2024") << QDateTime(QDate(2024, 3, 5), QTime(9, 5)) << QStringLiteral("05/03/2024")
                                      << QStringLiteral("09:05") << QStringLiteral("2024-03-05");
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0)) << QStringLiteral("31/12/2026")
                                  << QStringLiteral("00:00") << QStringLiteral("2026-12-31");
        QTest::newRow("year 999") << QDateTime(QDate(999, 1, 1), QTime(23, 59)) << QStringLiteral("01/01/0999")
                                  << QStringLiteral("23:59") << QStringLiteral("999-01-01");
    }

    void dateFormats()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, iso);
        QCOMPARE(formatDate(moment), date);
        QCOMPARE(formatTime(moment), time);
        QCOMPARE(formatIsoDate(moment), iso);
    }

    void localIdsAreNeverRepeated()
    {
        QSet<QString> seen;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < 5000; ++i) {
            const QString id = generateLocalId();
            QVERIFY2(!seen.contains(id), qPrintable(id));
            seen.insert(id);
        }
        const QString id = generateLocalId();
        bool ok = false;
        QVERIFY(id.left(13).toLongLong(&ok) >= before && ok);
        QVERIFY(id.size() >= 14 && id.size() <= 16);
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
