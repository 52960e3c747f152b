/*
 * Builds the two-step sign-up form and sends what was typed as one request. Both steps are built
 * at once and share m_registration: the fields, the gender buttons and the speciality list write
 * into it as they change, so nothing is collected at the end. setStep() only shows one body and
 * hides the other, which keeps the typed text when the user goes back and forth. signUp()
 * validates both forms, sends a copy of the request under a busy overlay, then either leaves for
 * the sign-in page or shows the error and stays.
 */
#include "frame/auth/RegisterPage.h"

#include "frame/auth/CoverPicture.h"
#include "frame/auth/CreateMedicalOfficeWithOwner.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/BusyOverlay.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Makes a titled white box and hands back two things: the box, as the parent for what goes inside,
// and through contentLayout its vertical layout, for adding rows below the title. addField()
// relies on that layout being a QVBoxLayout.
QWidget *card(const QString &heading, QWidget *parent, QVBoxLayout **contentLayout)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("registerCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#registerCard { background: white; border: 1px solid #E3E8EE; border-radius: 14px; }"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(0);
    auto *title = new QLabel(heading, box);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700; color: rgba(0,0,0,222); padding-bottom: 16px;"));
    layout->addWidget(title);
    *contentLayout = layout;
    return box;
}

// The object name is set here so that each of the page's four action buttons can be found by it.
LoadingButton *button(const QString &text, LoadingButton::Action action, const QString &name, QWidget *parent)
{
    auto *b = new LoadingButton(text, std::move(action), parent);
    b->setObjectName(name);
    return b;
}

// The step's number in a disc: blue for the current step, grey for the other.
QIcon stepIcon(int number, bool current)
{
    // Drawn at twice the shown size: 56 pixels at a ratio of 2 make a 28-pixel icon, the icon size
    // the step titles ask for.
    QPixmap pixmap(56, 56);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(current ? theme::primary : QColor(0xB0, 0xBE, 0xC5));
    painter.drawEllipse(QRectF(2, 2, 52, 52));
    QFont font(theme::fontFamily);
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 56, 56), Qt::AlignCenter, QString::number(number));
    painter.end();
    // The ratio is set once painting is over. Set before, it would scale the painter, and the
    // 52-pixel disc would no longer fit the pixmap.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// A task that is finished as soon as it runs, for buttons whose action has nothing to wait for but
// must still return a task.
QCoro::Task<> nothing()
{
    co_return;
}

} // namespace

// The texts serve as both label and value in the dropdown, so the chosen one goes into the request
// exactly as written here. The first entry is also the speciality that forSignUp() presets.
const QStringList &RegisterPage::specialities()
{
    static const QStringList list{
        "Généraliste", "Pédiatre", "Dentiste", "Gynécologue", "Ophtalmologue", "Dermatologue", "Psychiatre",
        "Chirurgien", "Radiologue", "Cardiologue", "Neurologue", "Urologue", "Orthopédiste", "Endocrinologue",
        "Hématologue", "Oncologue", "Rhumatologue", "Gastro-entérologue", "Médecin du sport", "Médecin urgentiste",
        "Médecin légiste", "Médecin anesthésiste", "Médecin réanimateur", "Médecin ORL", "Médecin allergologue",
        "Médecin infectiologue", "Médecin néphrologue", "Médecin pneumologue", "Médecin gériatre",
        "Médecin nutritionniste", "Médecin sexologue", "Médecin du travail", "Médecin épidémiologiste", "Angiologue",
        "Phlébologue", "Médecin podologue", "Médecin immunologue", "Médecin toxicologue", "Médecin généticien",
        "Médecin proctologue", "Médecin parasitologue", "Médecin virologue", "Médecin bactériologiste",
        "Médecin pharmacologue", "Médecin thermalisme", "Médecin esthétique", "Médecin vétérinaire",
        "Médecin addictologue", "Médecin psychosomaticien", "Médecin paléopathologiste"};
    return list;
}

// Lays out the scrolling form on the left and the picture on the right. The order matters towards
// the end: setStep(0) uses the step lists and m_picture, so it can run only after the loop and
// after the picture exists.
RegisterPage::RegisterPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("registerPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#registerPage, #registerFormSide { background: #F4F7FB; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("registerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because the scroll area takes ownership in setWidget(), which comes
    // after the layout is in place.
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("registerFormSide"));
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(40, 24, 40, 32);
    column->setSpacing(0);
    column->addWidget(new AppLogo(side), 0, Qt::AlignLeft);
    auto *title = new QLabel(MessageCatalogue::registerTitle(), side);
    title->setObjectName(QStringLiteral("registerTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 700; color: #0B5E9E; padding: 4px 0 20px 8px;"));
    column->addWidget(title);

    const QStringList titles{MessageCatalogue::registerTitleStep1(), MessageCatalogue::registerTitleStep2()};
    for (int step = 0; step < 2; ++step) {
        auto *stepTitle = new QPushButton(side);
        stepTitle->setObjectName(QStringLiteral("stepTitle%1").arg(step));
        stepTitle->setText(QStringLiteral("  ") + titles[step]);
        stepTitle->setIconSize({28, 28});
        stepTitle->setCursor(Qt::PointingHandCursor);
        stepTitle->setFlat(true);
        // The titles work as tabs and switch without validating, so the second step can be reached
        // with an incomplete office form. That is why signUp() checks both steps again. The step
        // is captured by value, as the loop variable is gone by the time of a click.
        connect(stepTitle, &QPushButton::clicked, this, [this, step] { setStep(step); });
        column->addWidget(stepTitle);
        QWidget *body = step == 0 ? buildOfficeStep() : buildUserStep();
        body->setParent(side);
        column->addWidget(body);
        // Both lists grow together, so an index is the step's number in each: 0 for the office, 1
        // for the user.
        m_stepTitles.append(stepTitle);
        m_stepBodies.append(body);
    }
    column->addStretch();
    scroll->setWidget(side);
    // The stretches share the width 5 to 4 with the picture: of 900 pixels, about 500 go to the
    // form and 400 to the picture, as far as their minimum sizes allow. With the picture hidden,
    // the form takes it all.
    row->addWidget(scroll, 5);

    m_picture = new CoverPicture(QStringLiteral(":/assets/images/onboarding_medicaloffice.jpg"), this);
    row->addWidget(m_picture, 4);
    // Created after the form and the picture, so it stacks above them as the youngest sibling.
    m_overlay = new BusyOverlay(this);
    setStep(0);
    // Both steps' fields are what the registration is made of: the window's
    // close and the way back to the sign-in page ask before they go.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("l'inscription");
    unsavedtyping::declare(this, std::move(typing));
}

// Adds one labelled field to the parent's layout and ties it to a value of the request. The
// field's callback keeps the raw target pointer, so the target must stay at the same address for
// as long as the field can change. An empty "required" text makes the field optional, as for the
// postal code and the notes.
LabeledTextField *RegisterPage::addField(QWidget *parent, const QString &key, const QString &label,
                                         const QString &required, std::optional<QString> *target, FieldKind kind,
                                         Capitalization capitalization, bool hidden)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.required = !required.isEmpty();
    if (!required.isEmpty())
        params.requiredMessage = required;
    params.keyboardType = kind;
    params.capitalization = capitalization;
    params.obscureText = hidden;
    // Every change goes straight into the request: a text typed then
    // emptied is sent as "".
    params.onChanged = [target](const QString &text) { *target = text; };
    auto *field = new LabeledTextField(std::move(params), parent);
    field->setObjectName(QStringLiteral("field_") + key);
    parent->layout()->addWidget(field);
    // The cast holds because each parent passed in is a box from card(). A parent with another
    // kind of layout would make this undefined behaviour.
    static_cast<QVBoxLayout *>(parent->layout())->addSpacing(12);
    return field;
}

// Builds the first step's card and its two buttons. The body is returned without a parent, and the
// constructor gives it one.
QWidget *RegisterPage::buildOfficeStep()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(8, 8, 8, 16);
    QVBoxLayout *layout = nullptr;
    QWidget *box = card(MessageCatalogue::registerCardMedicalOffice(), body, &layout);
    outer->addWidget(box);
    MedicalOfficeRegistration &r = m_registration;
    const auto text = FieldKind::Text;
    const auto plain = Capitalization::None;
    // The elements of a braced list are evaluated from left to right, and addField() adds to the
    // layout as it runs, so the order written here is also the order on the screen. Moving an
    // entry moves its field.
    m_officeFields = {
        {"name", addField(box, "name", MessageCatalogue::registerTextfieldOfficeName(),
                          MessageCatalogue::registerTextfieldOfficeNameError(), &r.name, text, plain)},
        {"address", addField(box, "address", MessageCatalogue::registerTextfieldLabelAddress(),
                             MessageCatalogue::registerTextfieldErrorAddress(), &r.address, text, plain)},
        {"city", addField(box, "city", MessageCatalogue::registerTextfieldLabelCity(),
                          MessageCatalogue::registerTextfieldErrorCity(), &r.city, text, Capitalization::Words)},
        {"postalCode", addField(box, "postalCode", MessageCatalogue::registerTextfieldOfficeZipLabel(), {},
                                &r.postalCode, text, plain)},
        {"phoneNumber", addField(box, "phoneNumber", MessageCatalogue::registerTextfieldOfficePhoneLabel(),
                                 MessageCatalogue::registerTextfieldOfficePhoneError(), &r.phoneNumber,
                                 FieldKind::Phone, plain)},
        {"email", addField(box, "email", MessageCatalogue::registerTextfieldOfficeMailLabel(),
                           MessageCatalogue::registerTextfieldOfficeMailError(), &r.email, FieldKind::Email, plain)},
        {"notes", addField(box, "notes", MessageCatalogue::registerTextfieldOfficeNoteLabel(), {}, &r.notes, text,
                           plain)},
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_login = button(MessageCatalogue::registerButtonConnection(), [this] {
        goToPath(this, QStringLiteral("/login"));
        return nothing();
    }, QStringLiteral("toLoginButton"), body);
    // The step changes only if the office fields pass, unlike a click on the step's title.
    m_next = button(MessageCatalogue::registerButtonNextStep(), [this] {
        continueToUser();
        return nothing();
    }, QStringLiteral("nextStepButton"), body);
    buttons->addWidget(m_login);
    buttons->addWidget(m_next);
    buttons->addStretch();
    outer->addSpacing(16);
    outer->addLayout(buttons);
    return body;
}

// Builds the second step's card: the account's fields, the gender, the speciality, then the INPE,
// with the back and register buttons below.
QWidget *RegisterPage::buildUserStep()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(8, 8, 8, 16);
    QVBoxLayout *layout = nullptr;
    QWidget *box = card(MessageCatalogue::registerCardStep2Title(), body, &layout);
    outer->addWidget(box);
    // The account is present from the start thanks to forSignUp(), so it can be dereferenced here.
    // The fields keep pointers into it, so m_registration.user must never be reset while the page
    // lives.
    UserAccount &u = *m_registration.user;
    const auto text = FieldKind::Text;
    const auto plain = Capitalization::None;
    m_userFields = {
        {"user.userName", addField(box, "user.userName", MessageCatalogue::registerTextfieldUsernameLabel(),
                                   MessageCatalogue::registerTextfieldUsernameError(), &u.userName, text, plain)},
        {"user.password", addField(box, "user.password", MessageCatalogue::registerTextfieldPasswordLabel(),
                                   MessageCatalogue::registerTextfieldPasswordError(), &u.password, text, plain,
                                   true)},
        {"user.lastName", addField(box, "user.lastName", MessageCatalogue::registerTextfieldLastnameLabel(),
                                   MessageCatalogue::registerTextfieldLastnameError(), &u.lastName, text,
                                   Capitalization::Characters)},
        {"user.firstName", addField(box, "user.firstName", MessageCatalogue::registerTextfieldFirstnameLabel(),
                                    MessageCatalogue::registerTextfieldFirstnameError(), &u.firstName, text,
                                    Capitalization::Words)},
        {"user.email", addField(box, "user.email", MessageCatalogue::registerTextfieldEmailDoctorLabel(),
                                MessageCatalogue::registerTextfieldEmailDoctorError(), &u.email, FieldKind::Email,
                                plain)},
    };

    auto *sexe = new QWidget(box);
    sexe->setObjectName(QStringLiteral("sexeCard"));
    sexe->setAttribute(Qt::WA_StyledBackground);
    sexe->setStyleSheet(QStringLiteral("#sexeCard { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *sexeLayout = new QHBoxLayout(sexe);
    sexeLayout->setContentsMargins(16, 10, 16, 10);
    auto *sexeLabel = new QLabel(MessageCatalogue::registerSexeLabel(), sexe);
    sexeLabel->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 500; color: #424242;"));
    sexeLayout->addWidget(sexeLabel);
    sexeLayout->addSpacing(16);
    m_woman = new QRadioButton(MessageCatalogue::registerWoman(), sexe);
    m_woman->setObjectName(QStringLiteral("womanChoice"));
    m_man = new QRadioButton(MessageCatalogue::registerMan(), sexe);
    m_man->setObjectName(QStringLiteral("manChoice"));
    // The preset is shown before the signals are connected, so it isn't written back into the
    // request. With forSignUp()'s male, the second button starts checked.
    m_man->setChecked(u.gender == Gender::male);
    m_woman->setChecked(u.gender == Gender::female);
    auto *group = new QButtonGroup(sexe);
    group->addButton(m_woman);
    group->addButton(m_man);
    sexeLayout->addWidget(m_woman);
    sexeLayout->addWidget(m_man);
    sexeLayout->addStretch();
    // A change of choice makes both buttons emit toggled. Choosing the woman while the man is
    // checked gives one signal with false, which is ignored, and one with true, which stores
    // female.
    connect(m_woman, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_registration.user->gender = Gender::female;
    });
    connect(m_man, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_registration.user->gender = Gender::male;
    });
    layout->addWidget(sexe);
    layout->addSpacing(20);

    QList<DropdownItem> items;
    for (const QString &speciality : specialities())
        items.append({speciality, speciality});
    // Starts on the preset "Généraliste"; a later choice overwrites specialization through the
    // page, not through a kept pointer.
    m_speciality = new AppDropdown(MessageCatalogue::registerDropdownListSpeciality(), items,
                                   u.specialization.value_or(QString()), [this](const QVariant &value) {
                                       m_registration.user->specialization = value.toString();
                                   },
                                   box);
    m_speciality->setObjectName(QStringLiteral("specialityChoice"));
    layout->addWidget(m_speciality);
    layout->addSpacing(12);
    // Appended only now, because addField() puts the field at the end of the layout: inside the
    // list above, it would appear before the gender and the speciality. Being in m_userFields, it
    // is still validated with the others.
    m_userFields.append({"user.inpe", addField(box, "user.inpe", QStringLiteral("INPE"),
                                               QStringLiteral("L'INPE est obligatoire"), &u.inpe, text, plain)});

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    m_back = button(MessageCatalogue::registerButtonBack(), [this] {
        if (m_step > 0)
            setStep(m_step - 1);
        return nothing();
    }, QStringLiteral("backButton"), body);
    // Returns the task of the whole sign-up, not a finished one, so the button's action lasts
    // until the answer has been handled.
    m_register = button(MessageCatalogue::registerButtonRegister(), [this] { return signUp(); },
                        QStringLiteral("registerButton"), body);
    buttons->addWidget(m_back);
    buttons->addSpacing(10);
    buttons->addWidget(m_register);
    buttons->addStretch();
    outer->addSpacing(16);
    outer->addLayout(buttons);
    return body;
}

// Looks through the office fields, then the user's. The "user." prefix keeps the two "email" keys
// apart, and an unknown key gives nullptr.
LabeledTextField *RegisterPage::field(const QString &key) const
{
    for (const auto &[name, f] : m_officeFields)
        if (name == key)
            return f;
    for (const auto &[name, f] : m_userFields)
        if (name == key)
            return f;
    return nullptr;
}

void RegisterPage::setStep(int step)
{
    // Any number is brought into the range: -1 gives step 0 and 5 gives step 1.
    m_step = qBound(0, step, 1);
    for (int i = 0; i < m_stepBodies.size(); ++i) {
        const bool current = i == m_step;
        m_stepBodies[i]->setVisible(current);
        // Indexes start at 0 but the discs at 1, so step 0 shows "1".
        m_stepTitles[i]->setIcon(stepIcon(i + 1, current));
        m_stepTitles[i]->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; border: none; padding: 12px 8px; font-size: 16px;"
                           " font-weight: %1; color: %2; background: transparent; }"
                           "QPushButton:hover { color: #0B5E9E; }")
                .arg(current ? QStringLiteral("700") : QStringLiteral("500"),
                     current ? theme::primary.name() : QStringLiteral("#757575")));
    }
    updatePicture();
}

// The cast is sound because the constructor puts nothing but a CoverPicture in m_picture, which
// the header knows only as a QWidget.
QString RegisterPage::picturePath() const
{
    return static_cast<CoverPicture *>(m_picture)->path();
}

void RegisterPage::updatePicture()
{
    static_cast<CoverPicture *>(m_picture)
        ->setPath(m_step == 0 ? QStringLiteral(":/assets/images/onboarding_medicaloffice.jpg")
                              : QStringLiteral(":/assets/images/onboarding_user.jpg"));
}

void RegisterPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The comparison is strict: a page exactly theme::pictureWidth wide shows no picture.
    m_picture->setVisible(width() > theme::pictureWidth);
}

bool RegisterPage::validateOffice()
{
    bool valid = true;
    // validate() stands before "&& valid" so that it runs for each field even after one has
    // failed. The other way round, the first failure would skip the rest and their messages would
    // not show.
    for (const auto &[name, f] : m_officeFields)
        valid = f->validate() && valid;
    return valid;
}

bool RegisterPage::validateUser()
{
    bool valid = true;
    // Same order as in validateOffice(), for the same reason.
    for (const auto &[name, f] : m_userFields)
        valid = f->validate() && valid;
    return valid;
}

void RegisterPage::continueToUser()
{
    // The fields are validated first, so their messages show whatever the step; the step test only
    // prevents a needless switch.
    if (validateOffice() && m_step == 0)
        setStep(1);
}

QCoro::Task<> RegisterPage::signUp()
{
    // Both results are taken before the test below, since calling the two inside one condition
    // could skip the second form when the first is invalid.
    const bool userValid = validateUser();
    const bool officeValid = validateOffice();
    // Invalid forms: the field messages are the only feedback, and the
    // button is usable again at once.
    if (!userValid || !officeValid)
        co_return;
    // The page may be destroyed while the request is under way. After the wait, no member is
    // touched until this pointer has been checked.
    QPointer<RegisterPage> self(this);
    m_overlay->setBusy(true);
    ApiResult<bool> result;
    try {
        // A copy is moved into the call, so m_registration still matches the fields if the attempt
        // fails and the user tries again.
        MedicalOfficeRegistration registration = m_registration;
        result = co_await serviceLocator().get<CreateMedicalOfficeWithOwner>().call(std::move(registration));
    } catch (...) {
        // An exception becomes an ordinary failure, so the overlay is removed and the error shown
        // by the same path as a refusal.
        result = ApiResult<bool>::failure(errorText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_overlay->setBusy(false);
    if (result.succeeded) {
        // A practice found on the back-end rather than sent again says so.
        unsavedtyping::release(this);
        showToast(this, NotificationVelmorType::success, MessageCatalogue::registerNotificationSuccessTitle(),
                  result.messages.isEmpty() ? MessageCatalogue::registerNotificationSuccessSubtitle()
                                            : result.joinedMessages());
        // Comes after release(): the page is declared as holding unsaved typing, and leaving would
        // otherwise ask about a registration that is already done.
        goToPath(this, QStringLiteral("/login"));
    } else {
        // An unanswered request gets its own title, because the practice may or may not have been
        // created; a plain refusal gets the usual error title.
        showToast(this, NotificationVelmorType::error,
                  result.unanswered ? CreateMedicalOfficeWithOwner::wording().uncertainTitle
                                    : MessageCatalogue::registerNotificationErrorTitle(),
                  result.joinedMessages());
    }
}
