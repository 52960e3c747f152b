/*
 * Declares the sign-up page, which owns the request being filled and the widgets that fill it. The
 * request is a member with a preset account, and the fields write straight into it, so
 * registration() reflects the typing at any moment. The accessors return pointers the page keeps
 * owning.
 */
#pragma once

#include "frame/auth/MedicalOfficeRegistration.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class AppDropdown;
class BusyOverlay;
class LabeledTextField;
class LoadingButton;
class QPushButton;
class QRadioButton;
// Declaring the enums without their values is enough to pass them by value, so the field's header
// isn't needed here.
enum class Capitalization;
enum class FieldKind;

// "/register": a new practice signs up in two steps, the office and then its
// first user, both sent in one request. Outside the shell, no top bar.
class RegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterPage(QWidget *parent = nullptr);

    int currentStep() const { return m_step; }
    // Switches without validating; a number outside 0 and 1 is clamped.
    void setStep(int step);
    const MedicalOfficeRegistration &registration() const { return m_registration; }

    // The fields by their key in the registration: "name", "address", …,
    // "user.userName", …, "user.inpe".
    LabeledTextField *field(const QString &key) const;
    // value() gives nullptr for a step that doesn't exist, where indexing would be out of bounds.
    QPushButton *stepTitle(int step) const { return m_stepTitles.value(step); }
    LoadingButton *nextButton() const { return m_next; }
    LoadingButton *loginButton() const { return m_login; }
    LoadingButton *backButton() const { return m_back; }
    LoadingButton *registerButton() const { return m_register; }
    QRadioButton *womanChoice() const { return m_woman; }
    QRadioButton *manChoice() const { return m_man; }
    AppDropdown *specialityChoice() const { return m_speciality; }
    QWidget *picture() const { return m_picture; }
    QString picturePath() const;

    static const QStringList &specialities();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildOfficeStep();
    QWidget *buildUserStep();
    LabeledTextField *addField(QWidget *parent, const QString &key, const QString &label, const QString &required,
                               std::optional<QString> *target, FieldKind kind, Capitalization capitalization,
                               bool hidden = false);
    bool validateOffice();
    bool validateUser();
    void continueToUser();
    QCoro::Task<> signUp();
    void updatePicture();

    // Initialised before the constructor's body runs, which buildUserStep() needs: it dereferences
    // the account and hands out pointers into it.
    MedicalOfficeRegistration m_registration = MedicalOfficeRegistration::forSignUp();
    int m_step = 0;
    QList<QPushButton *> m_stepTitles;
    QList<QWidget *> m_stepBodies;
    // Pairs of key and field, in the order shown; validation goes through these lists, so a field
    // left out of them is never checked.
    QList<QPair<QString, LabeledTextField *>> m_officeFields;
    QList<QPair<QString, LabeledTextField *>> m_userFields;
    LoadingButton *m_next = nullptr;
    LoadingButton *m_login = nullptr;
    LoadingButton *m_back = nullptr;
    LoadingButton *m_register = nullptr;
    QRadioButton *m_woman = nullptr;
    QRadioButton *m_man = nullptr;
    AppDropdown *m_speciality = nullptr;
    QWidget *m_picture = nullptr;
    BusyOverlay *m_overlay = nullptr;
};
