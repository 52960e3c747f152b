/*
 * Builds the pages on which a document template is created or edited: a title bar, a scrolling
 * form with an HTML editor, a panel of variable tokens, and cancel and save buttons. Each derived
 * constructor makes its fields and hands them to build() with its save coroutine. Typing is
 * mirrored into strings such as m_nameText and m_contentHtml, which a save reads. A save
 * validates, sets the page busy and awaits its use case through runTemplateSave; if the page still
 * exists it then lifts the busy state, reports by toast, and closes on success.
 */
#include "administration/templates/DocumentTemplateEditors.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "administration/AdminIcons.h"
#include "administration/templates/TemplateTexts.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "consultations/assistant/AiAssistantChat.h"
#include "consultations/assistant/AssistantRemoteDataSource.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PushedPage.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// An AppError supplies its own text; for other exceptions what() is read as UTF-8.
QString templatePageErrorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->text();
    return QString::fromUtf8(error.what());
}

// What a save brought back, or why it brought nothing.
template<typename T>
struct TemplateSaveOutcome
{
    // Empty exactly when the save raised; `error` has a meaning only then.
    std::optional<ApiResult<T>> result;
    QString error;
};

// Turns a raised exception into data, so that a page has a single path after its wait: an
// exception passing through would skip setBusy(false) and leave the page locked. `save` is taken
// by value so that the callable lives in the coroutine frame until the awaited task has ended.
template<typename T>
QCoro::Task<TemplateSaveOutcome<T>> runTemplateSave(std::function<QCoro::Task<ApiResult<T>>()> save)
{
    TemplateSaveOutcome<T> outcome;
    try {
        outcome.result = co_await save();
    } catch (const std::exception &raised) {
        outcome.error = templatePageErrorText(raised);
    } catch (...) {
        outcome.error = QStringLiteral("Erreur inconnue");
    }
    co_return outcome;
}

// The toasts of a save: when it raised, when the back-end refused it (its
// first message, or `refusedText`), and when it was done.
struct TemplateSaveTexts
{
    QString raisedTitle;
    QString refusedTitle;
    QString refusedText;
    QString savedTitle;
    QString savedText;
};

// Tells how a save went; true when it was done.
template<typename T>
bool reportTemplateSave(QWidget *page, const TemplateSaveOutcome<T> &outcome, const TemplateSaveTexts &texts)
{
    // Has to come first, since the checks below dereference the result.
    if (!outcome.result) {
        showToast(page, NotificationVelmorType::error, texts.raisedTitle,
                  QStringLiteral("Une erreur inattendue s'est produite\u00a0: ") + outcome.error);
        return false;
    }
    if (!outcome.result->succeeded) {
        // No answer is no refusal: the title says the outcome is unknown.
        showToast(page, NotificationVelmorType::error,
                  outcome.result->unanswered ? CreatePrescriptionTemplateUseCase::wording().uncertainTitle
                                             : texts.refusedTitle,
                  outcome.result->messages.isEmpty() ? texts.refusedText : outcome.result->messages.first());
        return false;
    }
    showToast(page, NotificationVelmorType::success, texts.savedTitle, texts.savedText);
    return true;
}

// The black layer of a pending save: it takes every press and key on what it covers.
class TemplateBusyLayer : public QWidget
{
public:
    explicit TemplateBusyLayer(QWidget *covered)
        : QWidget(covered)
    {
        setObjectName(QStringLiteral("templateBusyLayer"));
        // The layer paints a translucent colour itself, so Qt must not fill a background behind it
        // first.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new BusyIndicator(40, Qt::white, this), 0, Qt::AlignCenter);
        // The layer is in no layout of the covered widget, so nothing would resize it. Watching
        // the covered widget lets eventFilter follow its size.
        covered->installEventFilter(this);
        setGeometry(covered->rect());
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // An alpha of 127 out of 255 darkens the content by about half and leaves it visible.
        painter.fillRect(rect(), QColor(0, 0, 0, 127));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The resize is only observed: the base filter returns false, so the covered widget still
        // handles the event itself.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    // Accepting ends the event here. Qt passes an ignored mouse or key event on to the parent,
    // which is the very content being covered.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

QToolButton *templateBarButton(char16_t glyph, const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(theme::icon(glyph, theme::textPrimary, 24));
    button->setIconSize({24, 24});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    // The 20px radius is half of the 40px side, so the hover background is a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: #EEF3F8; }"
                                         "QToolButton:disabled { background: transparent; }"));
    return button;
}

// Keeps the assistant's data source alive until its request has ended.
QCoro::Task<ApiResult<QString>> templateAssistantRequest(std::shared_ptr<AssistantRemoteDataSource> source,
                                                         QString prompt, DocumentType kind)
{
    // `source` is a by-value parameter, so the coroutine frame shares its ownership while the
    // request runs, even after the lambda that made it has returned.
    ApiResult<QString> result = co_await source->generateDocument(prompt, kind);
    // Let go as soon as the answer is in hand, without waiting for the finished task to be
    // destroyed.
    source.reset();
    co_return result;
}

} // namespace

// ---- TemplateVariablesPanel --------------------------------------------------

TemplateVariablesPanel::TemplateVariablesPanel(std::function<void(const QString &)> onToken, QWidget *parent)
    : QWidget(parent)
{
    // The panel knows nothing of the editor: a press on a token only calls `onToken` with that
    // token's text.
    setObjectName(QStringLiteral("templateVariablesPanel"));
    // A QWidget subclass paints the background and border of its style sheet only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(320);
    setStyleSheet(QStringLiteral("#templateVariablesPanel { background: white; border-left: 1px solid #E0E0E0; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 20, 8, 0);
    outer->setSpacing(12);
    auto *heading = new QLabel(QStringLiteral("Variables disponibles"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: rgba(0,0,0,222);"));
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("variableGroups"));
    list->setStyleSheet(QStringLiteral("#variableGroups { background: white; }"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 16);
    column->setSpacing(0);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    bool first = true;
    // `first` puts the 20px gap between groups only, not above the first one.
    for (const TemplateVariableGroup &group : templateVariableGroups()) {
        if (!first)
            column->addSpacing(20);
        first = false;
        auto *title = new QLabel(group.heading, list);
        title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #757575;"));
        column->addWidget(title);
        column->addSpacing(8);
        for (const QString &token : group.tokens) {
            auto *button = new QPushButton(token, list);
            // tokenButton finds the button by this name, so the prefix must be the same in both
            // places.
            button->setObjectName(QStringLiteral("variable:") + token);
            button->setFont(mono);
            button->setCursor(Qt::PointingHandCursor);
            // The editor keeps its selection and caret while a token goes in.
            button->setFocusPolicy(Qt::NoFocus);
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; background: white;"
                                                 " font-family: \"DejaVu Sans Mono\", monospace; font-size: 12pt;"
                                                 " border: 1px solid #CFD8DC; border-radius: 6px; color: %1; }"
                                                 "QPushButton:hover { background: %2; border-color: %1; }")
                                      .arg(theme::primary.name(), theme::primaryLight.name()));
            // Both are captured by value: `token` is a reference that ends with the loop, long
            // before a press. An empty `onToken` is tested because calling an empty std::function
            // throws.
            connect(button, &QPushButton::clicked, this, [onToken, token] {
                if (onToken)
                    onToken(token);
            });
            column->addWidget(button);
            column->addSpacing(4);
        }
    }
    column->addStretch();
    scroll->setWidget(list);
    outer->addWidget(scroll, 1);
}

QPushButton *TemplateVariablesPanel::tokenButton(const QString &token) const
{
    // The search is recursive, so it reaches the buttons inside the scroll area. A token that is
    // not listed gives null.
    return findChild<QPushButton *>(QStringLiteral("variable:") + token);
}

// ---- TemplateTypeBanner ------------------------------------------------------

TemplateTypeBanner::TemplateTypeBanner(DocumentType kind, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("templateTypeBanner"));
    const QColor accent = documentTypeAccent(kind);
    QColor background = accent;
    background.setAlphaF(0.10);
    QColor border = accent;
    border.setAlphaF(0.30);
    // HexArgb keeps the alpha in the colour's text. The default name() writes only #RRGGBB, which
    // would turn the 10% fill and 30% border into solid colours.
    setStyleSheet(QStringLiteral("#templateTypeBanner { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                 "#templateTypeBanner QLabel { background: transparent; border: none; }")
                      .arg(background.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(theme::icon(documentTypeIcon(kind), accent, 32).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *label = new QLabel(documentTypeLabel(kind), this);
    label->setObjectName(QStringLiteral("bannerLabel"));
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: %1;").arg(accent.name()));
    auto *description = new QLabel(documentTypeDescription(kind), this);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("font-size: 13pt; color: #424242;"));
    texts->addWidget(label);
    texts->addWidget(description);
    row->addLayout(texts, 1);
}

// ---- insertTemplateVariable --------------------------------------------------

void insertTemplateVariable(QTextEdit *edit, const QString &token)
{
    // Without an editor there is nothing to insert into, and the token is dropped.
    if (!edit)
        return;
    const QTextCursor current = edit->textCursor();
    // A selection made from right to left has its anchor after the moving
    // end: it is replaced like the same selection made the other way.
    const int start = qMin(current.anchor(), current.position());
    // With an anchor of 9 and a position of 4, start is 4 and end is 9: those five characters are
    // replaced, and a six-character token leaves the caret at 10. Without a selection both are
    // equal and the token simply goes in at the caret.
    const int end = qMax(current.anchor(), current.position());
    QTextCursor replace(edit->document());
    replace.setPosition(start);
    replace.setPosition(end, QTextCursor::KeepAnchor);
    // Hands the character format of the editor's cursor to this separate one, so that the token
    // goes in with it. It must be set before insertText, which reads it.
    replace.setCharFormat(current.charFormat());
    replace.insertText(token);
    // insertText leaves `replace` just behind the token. A new cursor placed there has no
    // selection, so further typing does not overwrite anything.
    QTextCursor after(edit->document());
    after.setPosition(replace.position());
    edit->setTextCursor(after);
    // The focus may be in another field, as the token buttons do not take it; typing should go on
    // right after the token.
    edit->setFocus(Qt::OtherFocusReason);
}

// ---- TemplatePageBase --------------------------------------------------------

TemplatePageBase::TemplatePageBase(const QString &frameTitle, DocumentType kind, QWidget *parent)
    : PageFrame(frameTitle, nullptr, parent)
    , m_kind(kind)
{
}

// Called from the derived constructors and not from this class's own, because the fields and the
// save callback belong to the derived page. It creates the widgets that setBusy, validateForm and
// insertTemplateVariable rely on, so none of these may run before it.
void TemplatePageBase::build(const QString &title, const QList<QWidget *> &fields, const QString &saveLabel,
                             std::function<QCoro::Task<>()> save, const QString &editorHtml)
{
    QWidget *page = body();
    page->setObjectName(QStringLiteral("templatePageBody"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("templateTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#templateTitleBar { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 16, 8);
    barRow->setSpacing(8);
    m_back = templateBarButton(theme::glyph::arrowBack, QStringLiteral("backButton"), QStringLiteral("Retour"), bar);
    connect(m_back, &QToolButton::clicked, this, [this] {
        // The guarded pointer makes the callback do nothing if the page is gone by the time it
        // runs.
        unsavedtyping::closeWhenMayDrop(this, [self = QPointer<TemplatePageBase>(this)] {
            if (self)
                self->closePage();
        });
    });
    auto *kindIcon = new QLabel(bar);
    kindIcon->setPixmap(theme::icon(documentTypeIcon(m_kind), documentTypeAccent(m_kind), 26).pixmap(26, 26));
    auto *heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("templatePageTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: rgba(0,0,0,222);"));
    m_assistant = templateBarButton(0xE0B7, QStringLiteral("assistantButton"), QStringLiteral("Assistant"), bar);
    m_assistant->setIcon(theme::icon(0xE0B7, theme::primary, 24));
    connect(m_assistant, &QToolButton::clicked, this, [this] {
        // A QCoro task starts at once and runs on when its handle is dropped, so the click need
        // not wait for the assistant to close.
        QCoro::Task<> running = openTemplateAssistant();
        (void)running;
    });
    barRow->addWidget(m_back);
    barRow->addWidget(kindIcon);
    barRow->addWidget(heading, 1);
    barRow->addWidget(m_assistant);
    outer->addWidget(bar);

    // Everything below the title bar goes in here, since this is the widget the busy layer covers.
    // The back button stays outside, which is why setBusy disables it separately.
    m_content = new QWidget(page);
    m_content->setObjectName(QStringLiteral("templatePageContent"));
    auto *contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("templateFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Also the root that validateForm passes to validateAll, so the fields are moved under it
    // below. It has no parent until the scroll area takes it over.
    m_formColumn = new QWidget;
    m_formColumn->setObjectName(QStringLiteral("templateForm"));
    m_formColumn->setStyleSheet(QStringLiteral("#templateForm { background: #FAFAFA; }"));
    auto *form = new QVBoxLayout(m_formColumn);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(16);
    for (QWidget *field : fields) {
        // The derived constructors create the fields without a parent; from here on the form owns
        // them.
        field->setParent(m_formColumn);
        form->addWidget(field);
    }
    form->addWidget(new TemplateTypeBanner(m_kind, m_formColumn));

    auto *hint = new QFrame(m_formColumn);
    hint->setObjectName(QStringLiteral("templateVariablesHint"));
    hint->setStyleSheet(QStringLiteral("#templateVariablesHint { background: #E3F2FD; border: 1px solid #BBDEFB; border-radius: 10px; }"
                                       "#templateVariablesHint QLabel { background: transparent; border: none; }"));
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(14, 10, 14, 10);
    hintRow->setSpacing(10);
    auto *info = new QLabel(hint);
    info->setPixmap(theme::icon(adminicons::info, QColor(0x19, 0x76, 0xD2), 22).pixmap(22, 22));
    auto *hintText = new QLabel(QStringLiteral("Utilisez le panneau de droite pour insérer des variables dans votre "
                                               "modèle. Les variables seront automatiquement remplacées par les "
                                               "informations du patient ou du praticien lors de l'utilisation du modèle."),
                                hint);
    hintText->setWordWrap(true);
    hintText->setStyleSheet(QStringLiteral("font-size: 13px; color: #0D47A1;"));
    hintRow->addWidget(info, 0, Qt::AlignTop);
    hintRow->addWidget(hintText, 1);
    form->addWidget(hint);

    auto *contentHeading = new QLabel(QStringLiteral("Contenu du modèle"), m_formColumn);
    contentHeading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: rgba(0,0,0,222);"));
    form->addWidget(contentHeading);

    auto *editorBlock = new QFrame(m_formColumn);
    editorBlock->setObjectName(QStringLiteral("templateContentEditor"));
    editorBlock->setStyleSheet(QStringLiteral("#templateContentEditor { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *editorColumn = new QVBoxLayout(editorBlock);
    editorColumn->setContentsMargins(8, 8, 8, 8);
    HtmlEditorParams params;
    params.html = editorHtml;
    params.height = 450;
    params.name = QStringLiteral("Contenu du modèle");
    // Keeps m_contentHtml up to date with the editor. A save reads that string and does not ask
    // the editor.
    params.onChanged = [this](const QString &html) { syncTemplateHtml(html); };
    m_editor = new HtmlEditor(std::move(params), editorBlock);
    editorColumn->addWidget(m_editor);
    form->addWidget(editorBlock);
    form->addStretch();
    scroll->setWidget(m_formColumn);
    row->addWidget(scroll, 1);

    // Goes through the member function, which refuses tokens while a save is pending, and not
    // straight to the editor.
    m_variables = new TemplateVariablesPanel([this](const QString &token) { insertTemplateVariable(token); }, m_content);
    row->addWidget(m_variables);
    contentColumn->addLayout(row, 1);

    auto *line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    contentColumn->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 12, 24, 12);
    buttons->setSpacing(12);
    buttons->addStretch();
    // Ends in closePage, which does nothing during a save.
    m_cancel = new CancelEntryButton([this] { closePage(); }, m_content);
    // `save` is moved into the button, so it must not be used after this line.
    m_save = new LoadingButton(saveLabel, std::move(save), m_content);
    m_save->setObjectName(QStringLiteral("saveTemplateButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    contentColumn->addLayout(buttons);
    outer->addWidget(m_content, 1);

    // Covers the form, the variables panel and the cancel and save buttons together. It stays
    // hidden until setBusy shows it.
    m_busyLayer = new TemplateBusyLayer(m_content);
}

void TemplatePageBase::syncTemplateHtml(const QString &html)
{
    // While the page fills the editor itself, the change is not the user's. Taking it over would
    // replace a stored plain text by the editor's HTML version before anything was typed.
    if (m_initialising)
        return;
    m_contentHtml = html;
}

// The free function of the same name does the insertion. The leading `::` is needed because this
// member hides it inside the class.
void TemplatePageBase::insertTemplateVariable(const QString &token)
{
    if (m_busy)
        return;
    ::insertTemplateVariable(m_editor->textEdit(), token);
}

// Locks the page for the length of a save. The flag stops closePage and token insertion, the layer
// takes presses and keys on the content, and the back button, outside the layer, is disabled on
// its own.
void TemplatePageBase::setBusy(bool busy)
{
    m_busy = busy;
    m_back->setEnabled(!busy);
    m_busyLayer->setVisible(busy);
    if (busy) {
        // On top to receive the presses, and focused to receive the keys: otherwise typing would
        // go on into the field that had the focus when the save began.
        m_busyLayer->raise();
        m_busyLayer->setFocus(Qt::OtherFocusReason);
    }
}

void TemplatePageBase::closePage()
{
    // A save therefore has to call setBusy(false) before it closes its page, or the page would
    // stay open.
    if (m_busy)
        return;
    closePushedPage(this);
}

bool TemplatePageBase::validateForm()
{
    return LabeledTextField::validateAll(m_formColumn);
}

// Opens the chat beside the page when the window is at least theme::wideLayoutWidth wide, and as a
// full page otherwise.
QCoro::Task<> TemplatePageBase::openTemplateAssistant()
{
    // Copied out so that `onSend` captures the value and does not depend on the page still being
    // there.
    const DocumentType kind = m_kind;
    AiAssistantChatParams params;
    // Each prompt has its own data source and client, apart from the page's save.
    params.onSend = [kind](QString prompt) {
        return templateAssistantRequest(std::make_shared<AssistantRemoteDataSource>(), prompt, kind);
    };
    params.onCopy = [](const QString &) {};
    params.showClose = true;
    QWidget *shown = window();
    if (shown && shown->width() >= theme::wideLayoutWidth) {
        // `params` may be moved here because this branch returns. The full-page branch below
        // captures a copy, and its lambda copies once more for each chat it makes.
        co_await openSidePanel(new AiAssistantChat(std::move(params)), this);
        co_return;
    }
    openFullPage([params]() -> QWidget * { return new AiAssistantChat(params); }, this);
}

// ---- DocumentTemplateCreatePage ----------------------------------------------

DocumentTemplateCreatePage::DocumentTemplateCreatePage(DocumentType kind, QWidget *parent)
    : TemplatePageBase(QStringLiteral("Administration"), kind, parent)
{
    setObjectName(QStringLiteral("documentTemplateCreatePage"));
    LabeledTextFieldParams name;
    name.label = QStringLiteral("Nom du modèle *");
    name.requiredMessage = QStringLiteral("Le nom du modèle est obligatoire");
    // Mirrors the field, so a save reads m_nameText rather than the widget.
    name.onChanged = [this](const QString &text) { m_nameText = text; };
    m_name = new LabeledTextField(std::move(name));
    m_name->setObjectName(QStringLiteral("templateNameField"));
    LabeledTextFieldParams category;
    category.label = QStringLiteral("Catégorie du modèle *");
    category.requiredMessage = QStringLiteral("La catégorie du modèle est obligatoire");
    category.onChanged = [this](const QString &text) { m_categoryText = text; };
    m_category = new LabeledTextField(std::move(category));
    m_category->setObjectName(QStringLiteral("templateCategoryField"));
    // The empty last argument starts the editor without content. The build comes after both fields
    // because it places them in the form.
    build(createTemplateTitle(kind), {m_name, m_category}, createTemplateButtonLabel(kind),
          [this] { return createDocumentTemplate(); }, QString());
    unsavedtyping::declare(this, {QStringLiteral("le modèle de document")});
}

QCoro::Task<> DocumentTemplateCreatePage::createDocumentTemplate()
{
    // The busy test comes first, so a second call during a save neither validates again nor
    // creates a second template.
    if (isBusy() || !validateForm())
        co_return;
    // The page can be destroyed during the wait below. After it, `self` has to be tested before
    // any member is touched.
    QPointer<DocumentTemplateCreatePage> self = this;
    setBusy(true);
    // Everything the request needs is copied before the wait, so `save` captures no pointer to the
    // page.
    CreatePrescriptionTemplateParams params;
    params.model = m_categoryText;
    params.title = m_nameText;
    params.prescription = m_contentHtml;
    params.documentType = kind();
    // The success toast names the template as it was sent.
    const QString name = m_nameText;
    // The type is written out because runTemplateSave deduces T from a std::function; a bare
    // lambda would not match its parameter.
    const std::function<QCoro::Task<ApiResult<>>()> save = [params] {
        return serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(params);
    };
    const TemplateSaveOutcome<NoValue> outcome = co_await runTemplateSave(save);
    if (!self)
        co_return;
    // Lifted whatever the outcome: closePage refuses to act while busy, and after a failure the
    // user needs the form back to try again.
    setBusy(false);
    TemplateSaveTexts texts;
    texts.raisedTitle = QStringLiteral("Une erreur s'est produite veuillez réessayer plus tard.");
    texts.refusedTitle = QStringLiteral("Erreur lors de la création");
    texts.refusedText = QStringLiteral("Une erreur est survenue lors de la création du modèle");
    texts.savedTitle = QStringLiteral("Modèle créé avec succès");
    texts.savedText = QStringLiteral("Le modèle «\u00a0") + name + QStringLiteral("\u00a0» a été créé");
    // Saved: what the page held is kept, and it goes.
    if (reportTemplateSave(this, outcome, texts)) {
        // Reached only on success. After a failure the page stays open with its text, still
        // declared as unsaved.
        unsavedtyping::release(this);
        closePage();
    }
}

// ---- DocumentTemplateEditPage ------------------------------------------------

DocumentTemplateEditPage::DocumentTemplateEditPage(DocumentTemplate item, QWidget *parent)
    : TemplatePageBase(QString(), item.documentType, parent)
    , m_template(std::move(item))
{
    // `item` has been moved from by now, so the body reads m_template. The document type was
    // passed to the base class first, before that move.
    setObjectName(QStringLiteral("documentTemplateEditPage"));
    // Set from the stored title, so a save with the name untouched sends that title and not an
    // empty one.
    m_nameText = m_template.title;
    LabeledTextFieldParams name;
    name.initialValue = m_template.title;
    // Required here as on the creation page: a nameless template cannot be
    // found again by the prescriptions' template searches.
    name.label = QStringLiteral("Nom du modèle *");
    name.requiredMessage = QStringLiteral("Le nom du modèle est obligatoire");
    name.onChanged = [this](const QString &text) { m_nameText = text; };
    m_name = new LabeledTextField(std::move(name));
    m_name->setObjectName(QStringLiteral("templateNameField"));
    // Needs m_template and m_name, both set by now: it hands the name field to build().
    initTemplateEditor();
    unsavedtyping::declare(this, {QStringLiteral("le modèle de document")});
}

// Opens the stored text in one of three ways: HTML goes to build() as it is, other text is put in
// afterwards as plain text, and an empty one leaves the editor empty.
void DocumentTemplateEditPage::initTemplateEditor()
{
    const QString stored = m_template.prescription;
    // The content starts as the stored text and is replaced when the editor reports a change, so a
    // plain text that is only looked at is sent back as it was.
    m_contentHtml = stored;
    const bool readable = !stored.isEmpty() && templateReadsAsHtml(stored);
    try {
        build(editTemplateTitle(kind()), {m_name}, QStringLiteral("Enregistrer les modifications"),
              [this] { return updateDocumentTemplate(); }, readable ? stored : QString());
        if (!stored.isEmpty() && !readable) {
            // A stored text that is not HTML opens as the text it is; until
            // the first change the stored text stays the content.
            m_initialising = true;
            // Plain text is taken literally: a "<" in it shows as a character and does not open a
            // tag. m_initialising is set around this, so syncTemplateHtml ignores the change it
            // causes.
            m_editor->textEdit()->setPlainText(stored);
            // The user's first undo must not take away a text that was loaded and not typed.
            m_editor->textEdit()->document()->clearUndoRedoStacks();
            m_editor->textEdit()->moveCursor(QTextCursor::Start);
            m_initialising = false;
        }
    } catch (const std::exception &error) {
        // The exception may have come while the flag was set. Left on, it would make
        // syncTemplateHtml ignore all later typing.
        m_initialising = false;
        qWarning().noquote() << "L'initialisation de l'éditeur du modèle a échoué :" << error.what();
        // build() may have raised before it created the editor.
        if (m_editor)
            m_editor->textEdit()->clear();
    }
}

QCoro::Task<> DocumentTemplateEditPage::updateDocumentTemplate()
{
    // As on the creation page, a pending save blocks another, and invalid fields stop it before
    // the page is locked.
    if (isBusy() || !validateForm())
        co_return;
    QPointer<DocumentTemplateEditPage> self = this;
    setBusy(true);
    UpdatePrescriptionTemplateParams params;
    params.id = m_template.id;
    params.title = m_nameText;
    // The creation page sends its category in this parameter. This page has no field for it, so
    // the stored value goes back unchanged.
    params.model = m_template.model;
    params.prescription = m_contentHtml;
    params.documentType = kind();
    const QString name = m_nameText;
    const std::function<QCoro::Task<ApiResult<bool>>()> save = [params] {
        return serviceLocator().get<UpdatePrescriptionTemplateUseCase>().call(params);
    };
    const TemplateSaveOutcome<bool> outcome = co_await runTemplateSave(save);
    // The page may have been destroyed during the wait; the update itself may still have gone
    // through, but there is nowhere left to report it.
    if (!self)
        co_return;
    // Before the report, since closePage below does nothing while the page is busy.
    setBusy(false);
    TemplateSaveTexts texts;
    texts.raisedTitle = QStringLiteral("Une erreur s'est produite");
    texts.refusedTitle = QStringLiteral("Erreur lors de la mise à jour du modèle");
    texts.refusedText = QStringLiteral("Une erreur inconnue est survenue");
    texts.savedTitle = QStringLiteral("Modèle mis à jour");
    texts.savedText = QStringLiteral("Le modèle «\u00a0") + name + QStringLiteral("\u00a0» a été mis à jour avec succès");
    // Saved: what the page held is kept, and it goes.
    if (reportTemplateSave(this, outcome, texts)) {
        unsavedtyping::release(this);
        closePage();
    }
}
