#pragma once

#include "frame/auth/MedicalOfficeRegistration.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class AuthField;
class BusyOverlay;
class QComboBox;
class QPushButton;
class QRadioButton;

// "/register": a new practice signs up in two steps, the office and then its
// first user, both sent in one request. Outside the shell, no top bar.
class RegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterPage(QWidget *parent = nullptr);

    int currentStep() const { return m_step; }
    void setStep(int step);
    const MedicalOfficeRegistration &registration() const { return m_registration; }

    // The fields by their key in the registration: "name", "address", …,
    // "user.userName", …, "user.inpe".
    AuthField *field(const QString &key) const;
    QPushButton *stepTitle(int step) const { return m_stepTitles.value(step); }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *registerButton() const { return m_register; }
    QRadioButton *womanChoice() const { return m_woman; }
    QRadioButton *manChoice() const { return m_man; }
    QComboBox *specialityChoice() const { return m_speciality; }
    QWidget *picture() const { return m_picture; }
    QString picturePath() const;

    static const QStringList &specialities();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildOfficeStep();
    QWidget *buildUserStep();
    AuthField *addField(QWidget *parent, const QString &key, const QString &label, const QString &required,
                        std::optional<QString> *target);
    bool validateOffice();
    bool validateUser();
    void continueToUser();
    void signUp();
    QCoro::Task<> send(MedicalOfficeRegistration registration);
    void updatePicture();

    MedicalOfficeRegistration m_registration = MedicalOfficeRegistration::forSignUp();
    int m_step = 0;
    bool m_busy = false;
    QList<QPushButton *> m_stepTitles;
    QList<QWidget *> m_stepBodies;
    QList<QPair<QString, AuthField *>> m_officeFields;
    QList<QPair<QString, AuthField *>> m_userFields;
    QPushButton *m_next = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_register = nullptr;
    QRadioButton *m_woman = nullptr;
    QRadioButton *m_man = nullptr;
    QComboBox *m_speciality = nullptr;
    QWidget *m_picture = nullptr;
    BusyOverlay *m_overlay = nullptr;
};
