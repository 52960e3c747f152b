/*
 * Builds the form for a new account and sends what it holds. The inputs write straight into
 * m_state.user as they change; picking a role also runs refreshRows(), which shows or hides rows
 * and decides whether the e-mail is required. The create button runs createUser(), which validates
 * the shown fields, awaits m_state.create(), then closes the panel on success or leaves the form
 * open under an error toast. All rows must exist before refreshRows() runs, because it reaches
 * them through members and object names without checking for null.
 */
#include "administration/users/UserCreationForm.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "administration/AdminIcons.h"
#include "administration/users/RegisterUserUseCase.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wraps the text as it is: a field typed in and then emptied gives a set optional holding an empty
// string, not a null one.
std::optional<QString> typed(const QString &text)
{
    return text;
}

} // namespace

// Rows are added to the layout and to m_rows in the same order, and shownRows() relies on that to
// report them as they appear. A new row has to go in at the same place in both.
UserCreationForm::UserCreationForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userCreationForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Création d'un utilisateur"), this);
    title->setObjectName(QStringLiteral("creationTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(60);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: rgba(0,0,0,222);"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closePanelButton"));
    close->setIcon(theme::icon(adminicons::close, QColor(0x61, 0x61, 0x61), 24));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fermer"));
    close->setCursor(Qt::PointingHandCursor);
    // The closing step is handed over as a callback, which may run after the form is gone, hence
    // the QPointer test before closePanel().
    connect(close, &QToolButton::clicked, this, [this] {
        unsavedtyping::closeWhenMayDrop(this, [self = QPointer<UserCreationForm>(this)] {
            if (self)
                closePanel(self);
        });
    });
    header->addWidget(title, 1);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: scroll->setWidget() below takes ownership of it, and is called once
    // the layout and its rows are in place.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("creationRows"));
    m_form->setStyleSheet(QStringLiteral("#creationRows { background: white; }"));
    auto *rows = new QVBoxLayout(m_form);
    // The rows keep their height as the role adds some: the form scrolls
    // rather than squeeze them, which would shift the ones above.
    rows->setSizeConstraint(QLayout::SetMinimumSize);
    rows->setContentsMargins(0, 8, 8, 8);
    rows->setSpacing(20);
    // The field callbacks capture this reference, which stands for the m_state.user member itself,
    // so they can still write through it after the constructor has returned.
    UserAccount &user = m_state.user;

    LabeledTextFieldParams userName;
    userName.label = QStringLiteral("Nom d'utilisateur");
    userName.requiredMessage = QStringLiteral("Le nom d'utilisateur est obligatoire");
    userName.onChanged = [&user](const QString &text) { user.userName = typed(text); };
    rows->addWidget(addField("userNameField", std::move(userName), m_form));

    // The dropdown and its message share one wrapper, so that the message appears right under the
    // dropdown and both count as a single row.
    m_roleRow = new QWidget(m_form);
    m_roleRow->setObjectName(QStringLiteral("roleRow"));
    auto *roleLayout = new QVBoxLayout(m_roleRow);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    roleLayout->setSpacing(4);
    QList<DropdownItem> roles;
    for (const RoleOption &option : UserCreationState::roleOptions())
        roles.append({option.id, option.label});
    // The callback uses m_roleMessage and, through refreshRows(), the rows made further down, so
    // it must not run before the constructor is done. The role is stored first because
    // refreshRows() decides from m_state.user.roleId.
    m_role = new AppDropdown(QStringLiteral("Rôle"), roles, QVariant(), [this](const QVariant &value) {
        m_state.user.roleId = value.toInt();
        m_roleMessage->hide();
        refreshRows();
    }, m_roleRow);
    m_role->setObjectName(QStringLiteral("roleDropdown"));
    m_roleMessage = new QLabel(UserCreationState::roleRequiredMessage, m_roleRow);
    m_roleMessage->setObjectName(QStringLiteral("roleMessage"));
    m_roleMessage->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px; padding-left: 12px;"));
    m_roleMessage->hide();
    roleLayout->addWidget(m_role);
    roleLayout->addWidget(m_roleMessage);
    // The wrapper reports itself under the dropdown's name: shownRows() reads "rowName", while the
    // object name stays "roleRow".
    m_roleRow->setProperty("rowName", QStringLiteral("roleDropdown"));
    m_rows.append(m_roleRow);
    rows->addWidget(m_roleRow);

    LabeledTextFieldParams password;
    password.label = QStringLiteral("Mot de passe");
    password.requiredMessage = QStringLiteral("Le mot de passe est obligatoire");
    password.obscureText = true;
    password.onChanged = [&user](const QString &text) { user.password = typed(text); };
    rows->addWidget(addField("passwordField", std::move(password), m_form));

    // The e-mail, shown for every role, comes before the rows a role adds or
    // takes away: a role chosen never moves a field the user may be typing in.
    LabeledTextFieldParams email;
    email.label = QStringLiteral("E-mail de l'utilisateur");
    email.requiredMessage = QStringLiteral("L'e-mail de l'utilisateur est obligatoire");
    // Only the starting value: refreshRows() switches it with the role, which is why the required
    // message is set all the same.
    email.required = false;
    email.keyboardType = FieldKind::Email;
    email.onChanged = [&user](const QString &text) { user.email = typed(text); };
    rows->addWidget(addField("emailField", std::move(email), m_form));

    LabeledTextFieldParams lastName;
    lastName.label = QStringLiteral("Nom");
    lastName.requiredMessage = QStringLiteral("Le nom est obligatoire");
    lastName.capitalization = Capitalization::Characters;
    lastName.onChanged = [&user](const QString &text) { user.lastName = typed(text); };
    rows->addWidget(addField("lastNameField", std::move(lastName), m_form));

    LabeledTextFieldParams firstName;
    firstName.label = QStringLiteral("Prénom");
    firstName.requiredMessage = QStringLiteral("Le prénom est obligatoire");
    firstName.capitalization = Capitalization::Words;
    firstName.onChanged = [&user](const QString &text) { user.firstName = typed(text); };
    rows->addWidget(addField("firstNameField", std::move(firstName), m_form));

    m_sexRow = new QFrame(m_form);
    m_sexRow->setObjectName(QStringLiteral("sexRow"));
    m_sexRow->setProperty("rowName", QStringLiteral("sexRow"));
    m_sexRow->setStyleSheet(QStringLiteral("#sexRow { border: 1px solid %1; border-radius: 8px; }").arg(theme::divider.name()));
    auto *sexLayout = new QVBoxLayout(m_sexRow);
    sexLayout->setContentsMargins(16, 10, 16, 10);
    sexLayout->setSpacing(6);
    auto *sexTitle = new QLabel(QStringLiteral("Sexe"), m_sexRow);
    sexTitle->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161; border: none;"));
    sexLayout->addWidget(sexTitle);
    auto *radios = new QHBoxLayout;
    radios->setSpacing(32);
    m_female = new QRadioButton(QStringLiteral("Femme"), m_sexRow);
    m_female->setObjectName(QStringLiteral("femaleRadio"));
    m_male = new QRadioButton(QStringLiteral("Homme"), m_sexRow);
    m_male->setObjectName(QStringLiteral("maleRadio"));
    auto *group = new QButtonGroup(m_sexRow);
    group->addButton(m_female);
    group->addButton(m_male);
    // Switching from one radio to the other emits toggled twice, once with false for the button
    // left. Only the one turned on writes, so the gender ends up right whichever signal comes
    // first, and stays unset until a choice is made.
    connect(m_female, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_state.user.gender = Gender::female;
    });
    connect(m_male, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_state.user.gender = Gender::male;
    });
    radios->addWidget(m_female);
    radios->addWidget(m_male);
    radios->addStretch();
    sexLayout->addLayout(radios);
    m_rows.append(m_sexRow);
    rows->addWidget(m_sexRow);

    // The speciality's text serves as both the item's value and its label, so the account stores
    // exactly the words shown.
    QList<DropdownItem> specialities;
    for (const QString &speciality : UserCreationState::specialities())
        specialities.append({speciality, speciality});
    m_speciality = new AppDropdown(QStringLiteral("Spécialité"), specialities, QVariant(), [this](const QVariant &value) {
        m_state.user.specialization = value.toString();
    }, m_form);
    m_speciality->setObjectName(QStringLiteral("specialityDropdown"));
    m_speciality->setProperty("rowName", QStringLiteral("specialityDropdown"));
    m_rows.append(m_speciality);
    rows->addWidget(m_speciality);

    LabeledTextFieldParams inpe;
    inpe.label = QStringLiteral("INPE");
    inpe.requiredMessage = QStringLiteral("L'INPE est obligatoire");
    inpe.keyboardType = FieldKind::Number;
    inpe.onChanged = [&user](const QString &text) { user.inpe = typed(text); };
    rows->addWidget(addField("inpeField", std::move(inpe), m_form));
    rows->addStretch();
    scroll->setWidget(m_form);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new CancelEntryButton([this] { closePanel(this); }, this);
    // The lambda hands createUser()'s task back to the button. It is not a coroutine itself, so
    // the waiting code depends on the form and not on the lambda's captures.
    m_create = new LoadingButton(QStringLiteral("Créer l'utilisateur"), [this] { return createUser(); }, this);
    m_create->setObjectName(QStringLiteral("createUserButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    // Brings the rows in line with the state before the form is first seen: while no role is set,
    // the identity and practice rows are hidden and the e-mail is optional.
    refreshRows();
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le nouvel utilisateur");
    unsavedtyping::declare(this, std::move(typing));
}

// Makes a text field and registers it in m_rows; the caller still has to put it in the layout. The
// name serves twice: as the object name field() searches for, and as the "rowName" shownRows()
// returns.
LabeledTextField *UserCreationForm::addField(const char *name, LabeledTextFieldParams params, QWidget *parent)
{
    auto *field = new LabeledTextField(std::move(params), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setProperty("rowName", QString::fromLatin1(name));
    m_rows.append(field);
    return field;
}

// Searches by object name under m_form and returns null when nothing matches. refreshRows() uses
// the result unchecked, so a field renamed in the constructor must be renamed there too.
LabeledTextField *UserCreationForm::field(const QString &objectName) const
{
    return m_form->findChild<LabeledTextField *>(objectName);
}

// Tests isHidden(), not isVisible(): a row counts as shown unless it was hidden itself, so the
// answer also holds while the form or its panel is not on screen.
QStringList UserCreationForm::shownRows() const
{
    QStringList names;
    for (QWidget *row : m_rows)
        if (!row->isHidden())
            names << row->property("rowName").toString();
    return names;
}

// Rows show and hide in place: nothing is made again, the focus stays where it is.
void UserCreationForm::refreshRows()
{
    // For role 3, identity is true and practice false: the names and the sex show, the speciality
    // and the INPE do not. Roles 2 and 4 show both groups, role 1 neither.
    const bool identity = m_state.showsIdentity();
    const bool practice = m_state.showsPractice();
    for (const char *name : {"lastNameField", "firstNameField"})
        field(QString::fromLatin1(name))->setVisible(identity);
    m_sexRow->setVisible(identity);
    m_speciality->setVisible(practice);
    field(QStringLiteral("inpeField"))->setVisible(practice);
    // The e-mail stays in view for every role, but may be left empty for role 1 or while no role
    // is chosen.
    field(QStringLiteral("emailField"))->setRequired(identity);
}

// Checks the fields the role shows, then the role. Hidden fields are skipped, otherwise an
// administrator would be held up by an INPE that is not on screen. f->validate() stands before "&&
// valid" so that it runs for each shown field even after one has failed; the other way round, the
// first failure would stop the later fields from being checked.
bool UserCreationForm::validate()
{
    bool valid = true;
    for (LabeledTextField *f : m_form->findChildren<LabeledTextField *>())
        if (!f->isHidden())
            valid = f->validate() && valid;
    // An account without a role could not be classified by the back-end.
    const bool hasRole = m_state.user.roleId.has_value();
    m_roleMessage->setVisible(!hasRole);
    return valid && hasRole;
}

QCoro::Task<> UserCreationForm::createUser()
{
    if (!validate())
        co_return;
    // The form can be destroyed while the request is under way, so after the co_await no member
    // may be touched until this pointer has been tested.
    QPointer<UserCreationForm> self(this);
    // Taken before the wait, because the success toast is shown once the panel has been closed and
    // needs a parent that outlives the form.
    QPointer<QWidget> window(this->window());
    const ApiResult<int> result = co_await m_state.create();
    if (!self)
        co_return;
    if (result.succeeded) {
        // Saved: what the form held is kept, and it goes.
        unsavedtyping::release(this);
        closePanel(this);
        if (window)
            showToast(window, NotificationVelmorType::success, QStringLiteral("L'utilisateur a bien été créé"), QString());
        co_return;
    }
    // The form stays open with its entries, so the user can correct them and try again. A request
    // left unanswered gets the uncertain title, since without a reply nothing proves that the
    // account was not created.
    showToast(this, NotificationVelmorType::error,
              result.unanswered ? RegisterUserUseCase::wording().uncertainTitle
                                : QStringLiteral("Impossible de créer l'utilisateur"),
              result.messages.join(QStringLiteral("\n")));
}
