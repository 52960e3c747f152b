#pragma once

#include "patients/Patient.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>

class AppDropdown;
class LabeledTextField;
class LoadingButton;
class QRadioButton;

// The patient's way of life as a card of fields. It edits a copy of the
// record's lifestyle and occupation: only a save the back-end accepts hands
// them to the record. It follows the record while nothing is typed in it.
class LifestyleCard : public QFrame
{
    Q_OBJECT

public:
    explicit LifestyleCard(QWidget *parent = nullptr);

    const Lifestyle &lifestyle() const { return m_lifestyle; }
    const QString &occupation() const { return m_occupation; }
    bool isEdited() const { return m_lifestyle != m_shownLifestyle || m_occupation != m_shownOccupation; }
    // The back-end lets carers alone save a way of life: for a secretary the
    // card only shows it, and no save is offered.
    bool isReadOnly() const { return m_readOnly; }

    // Saves the copy; a refusal or failure is told in a toast over the
    // window of `context` and the copy stays as typed. True when saved.
    // A save says so in the window of `savedContext` (of `context` when none:
    // a dialog that closes on success names the window under it).
    QCoro::Task<bool> save(QWidget *context, QWidget *savedContext = nullptr);

    QRadioButton *alcoholYes() const { return m_alcoholYes; }
    QRadioButton *alcoholNo() const { return m_alcoholNo; }
    QRadioButton *smokerYes() const { return m_smokerYes; }
    QRadioButton *smokerNo() const { return m_smokerNo; }
    LabeledTextField *alcoholField() const { return m_alcohol; }
    LabeledTextField *tobaccoField() const { return m_tobacco; }
    AppDropdown *bloodTypeDropdown() const { return m_bloodType; }
    LabeledTextField *occupationField() const { return m_occupationField; }
    LabeledTextField *occupationRiskField() const { return m_risk; }
    LabeledTextField *physicalActivityField() const { return m_activity; }
    LabeledTextField *lifeStyleField() const { return m_lifeStyle; }
    LabeledTextField *noteField() const { return m_note; }

    static inline const QString lifestyleFailure = QStringLiteral("Erreur lors de l'enregistrement du mode de vie");
    static inline const QString occupationFailure = QStringLiteral("Erreur lors de l'enregistrement de la profession");
    static inline const QString savedTitle = QStringLiteral("Mode de vie enregistré");
    static inline const QString savedMessage = QStringLiteral("Le mode de vie du patient a été enregistré.");

private:
    void followRecord();
    void showValues(const Lifestyle &lifestyle, const QString &occupation);

    Lifestyle m_lifestyle;
    QString m_occupation;
    // What the card last took from the record.
    Lifestyle m_shownLifestyle;
    QString m_shownOccupation;
    int m_patientId = 0;
    bool m_readOnly = false;

    QRadioButton *m_alcoholYes = nullptr;
    QRadioButton *m_alcoholNo = nullptr;
    QRadioButton *m_smokerYes = nullptr;
    QRadioButton *m_smokerNo = nullptr;
    LabeledTextField *m_alcohol = nullptr;
    LabeledTextField *m_tobacco = nullptr;
    AppDropdown *m_bloodType = nullptr;
    LabeledTextField *m_occupationField = nullptr;
    LabeledTextField *m_risk = nullptr;
    LabeledTextField *m_activity = nullptr;
    LabeledTextField *m_lifeStyle = nullptr;
    LabeledTextField *m_note = nullptr;
};

// "Mode de vie" over the window of `context`: the card, "ANNULER" and
// "Enregistrer". Only a successful save closes it.
class LifestyleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LifestyleDialog(QWidget *window);
    static LifestyleDialog *open(QWidget *context);

    LifestyleCard *card() const { return m_card; }
    LoadingButton *saveButton() const { return m_save; }

protected:
    void reject() override;

private:
    QCoro::Task<> save();

    LifestyleCard *m_card = nullptr;
    LoadingButton *m_save = nullptr;
    QWidget *m_cancel = nullptr;
};
