#include "frame/auth/LoginPage.h"

#include "frame/auth/CoverPicture.h"
#include "frame/auth/LoginState.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/BusyOverlay.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>


LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#loginPage { background: #F4F7FB; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *formSide = new QWidget;
    formSide->setObjectName(QStringLiteral("loginFormSide"));
    formSide->setStyleSheet(QStringLiteral("#loginFormSide { background: #F4F7FB; }"));
    auto *column = new QVBoxLayout(formSide);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(new AppLogo(formSide), 0, Qt::AlignHCenter);
    auto *title = new QLabel(MessageCatalogue::loginTitle(), formSide);
    title->setObjectName(QStringLiteral("loginTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: #0B5E9E; padding: 8px 0 24px 0;"));
    column->addWidget(title);

    auto *card = new QWidget(formSide);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#loginCard { background: white; border-radius: 16px; }"));
    m_card = card;
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(16, 122, 202, 40));
    card->setGraphicsEffect(shadow);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(32, 32, 32, 32);
    form->setSpacing(18);
    auto *formTitle = new QLabel(MessageCatalogue::logintitleForm(), card);
    formTitle->setObjectName(QStringLiteral("loginFormTitle"));
    QFont titleFont = formTitle->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    formTitle->setFont(titleFont);
    form->addWidget(formTitle);
    LabeledTextFieldParams userName;
    userName.label = MessageCatalogue::loginLabelUserName();
    userName.requiredMessage = MessageCatalogue::loginErrorUserName();
    userName.keepsFocusOnEnter = true; // the enter key signs in
    userName.maxLines = 1;
    m_userName = new LabeledTextField(std::move(userName), card);
    m_userName->setObjectName(QStringLiteral("userNameField"));
    form->addWidget(m_userName);
    LabeledTextFieldParams password;
    password.label = MessageCatalogue::loginLabelPassword();
    password.requiredMessage = MessageCatalogue::loginErrorPassword();
    password.obscureText = true;
    password.keepsFocusOnEnter = true;
    // Once typed in, the password is checked at each change.
    password.onChanged = [this](const QString &) {
        m_password->validate();
    };
    m_password = new LabeledTextField(std::move(password), card);
    m_password->setObjectName(QStringLiteral("passwordField"));
    form->addWidget(m_password);
    form->addSpacing(6);
    m_button = new QPushButton(MessageCatalogue::loginConnexionButton(), card);
    m_button->setObjectName(QStringLiteral("loginButton"));
    // The look of the shared form buttons, as wide as the card.
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #107ACA; color: white; border: none; border-radius: 8px;"
        " font-size: 15px; font-weight: 500; letter-spacing: 0.3px; }"
        "QPushButton:hover { background: #0B5E9E; } QPushButton:pressed { background: #094F85; }"));
    m_button->setFixedHeight(50);
    m_button->setCursor(Qt::PointingHandCursor);
    form->addWidget(m_button);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch();
    scroll->setWidget(formSide);
    row->addWidget(scroll, 1);

    m_picture = new CoverPicture(QStringLiteral(":/assets/images/doctor.png"), this);
    row->addWidget(m_picture, 1);

    m_overlay = new BusyOverlay(this);
    connect(m_button, &QPushButton::clicked, this, &LoginPage::submit);
    for (LabeledTextField *field : {m_userName, m_password}) {
        if (auto *line = qobject_cast<QLineEdit *>(field->editor()))
            connect(line, &QLineEdit::returnPressed, this, &LoginPage::submit);
    }
    connect(&RootStates::get<LoginState>(), &StateHolder::changed, this, &LoginPage::updateBusy);
    // Keyboard first, as at any desktop sign-in: the user name, then Tab to
    // the password, then Enter.
    setFocusProxy(m_userName->editor());
    QWidget::setTabOrder(m_userName->editor(), m_password->editor());
    QWidget::setTabOrder(m_password->editor(), m_button);
    // What is typed to sign in is used at once and kept nowhere.
    unsavedtyping::declareApplied(this);
}

void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once shown the page may still be waiting for its window to activate;
    // asking on the next pass puts the cursor in the field either way.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_userName->editor()->hasFocus())
            m_userName->editor()->setFocus(Qt::OtherFocusReason);
    });
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool withPicture = width() > theme::pictureWidth;
    m_picture->setVisible(withPicture);
    const int side = withPicture ? width() / 2 : width();
    m_card->setFixedWidth(qBound(280, side - 96, 420));
}

void LoginPage::updateBusy()
{
    m_overlay->setBusy(RootStates::get<LoginState>().isLoading());
}

void LoginPage::submit()
{
    // Both fields show their message at once; nothing invalid reaches the back-end.
    const bool userNameValid = m_userName->validate();
    const bool passwordValid = m_password->validate();
    if (!userNameValid || !passwordValid)
        return;
    if (RootStates::get<LoginState>().isLoading())
        return;
    attempt(m_userName->text(), m_password->text());
}

QCoro::Task<> LoginPage::attempt(QString userName, QString password)
{
    QPointer<LoginPage> self(this);
    try {
        LoginState &state = RootStates::get<LoginState>();
        co_await state.login(userName, password);
        if (!self)
            co_return;
        if (state.loginSucceeded()) {
            QPointer<QWidget> topLevel(self->window());
            goToPath(self, QStringLiteral("/"));
            // Without a credential store the token lives in memory only: said
            // once per run, so that the next start asking for the password
            // again comes as no surprise.
            if (topLevel && serviceLocator().get<LocalStorageService>().takeTokenNotKeptNotice())
                showToast(topLevel, NotificationVelmorType::warning, QStringLiteral("Session non conservée"),
                          QStringLiteral("Aucun trousseau sécurisé n'est disponible sur cet ordinateur\u00a0: votre "
                                         "connexion est gardée en mémoire jusqu'à la fermeture de Velmor. Au "
                                         "prochain démarrage, il faudra vous reconnecter."));
            // What this computer kept for the user is told by the session
            // that starts now (RootApp), as for one the keychain kept.
            co_return;
        }
        // The refusal is said whether the attempt came from the button or
        // from the enter key: a silent refusal would look like nothing happened.
        const QString message = !state.loginError().isEmpty() ? state.loginError() : state.errorMessage();
        if (!message.isEmpty())
            showToast(self, NotificationVelmorType::error, MessageCatalogue::loginNotificationErrorConnexion(),
                      message);
    } catch (...) {
        // login() keeps its own errors; nothing else can fail here.
    }
}
