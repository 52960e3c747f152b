/*
 * Shows and edits one question of the questionnaire. Input goes from the fields, the switch and
 * the buttons into the shared QuestionnaireBuilderState, addressed by question id; values come
 * back through refresh, which rewrites a text field only when its text differs. Option rows are
 * matched by option id, so a row keeps its widgets for as long as its option exists. An event
 * filter on the card and its children turns a mouse press into a selection. A new card is an empty
 * frame until refresh has run once.
 */
#include "administration/questionnaires/QuestionCard.h"

#include "administration/AdminIcons.h"
#include "administration/questionnaires/QuestionnaireBuilderState.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor blue(0x10, 0x7A, 0xCA);

// Flat icon button for the bottom row of the card. The tip doubles as the accessible name, since
// the button has no text. The 22 px icon with 7 px of padding on both sides makes 36 px, which the
// 18 px radius rounds into a circle.
QToolButton *cardButton(char16_t glyph, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(theme::icon(glyph, QColor(0x61, 0x61, 0x61), 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 7px; }"
                                         "QToolButton:hover { background: rgba(0,0,0,0.06); }"
                                         "QToolButton:focus { background: rgba(16,122,202,0.12); }"));
    return button;
}

} // namespace

// QAbstractButton brings the toggling by click and by the space bar, while the look is left to
// paintEvent. StrongFocus lets the switch take the focus by Tab as well as by click.
ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ToggleSwitch::sizeHint() const
{
    return {40, 24};
}

// Draws from the checked and focus states alone: track, focus halo, then knob, each over the one
// before. At the hinted width of 40 the track runs from x 2 to 38. The knob is 20 px wide and
// covers 1 to 21 when off; when on, x is 40 - 22 = 18 and it covers 19 to 39.
void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(2, 5, width() - 4, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor(0x10, 0x7A, 0xCA, 110) : QColor(0xBD, 0xBD, 0xBD));
    painter.drawRoundedRect(track, 7, 7);
    const qreal x = isChecked() ? width() - 22 : 0;
    if (hasFocus()) {
        painter.setBrush(QColor(0x10, 0x7A, 0xCA, 40));
        painter.drawEllipse(QRectF(x - 3, -1, 26, 26));
    }
    painter.setBrush(isChecked() ? blue : QColor(0xFA, 0xFA, 0xFA));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawEllipse(QRectF(x + 1, 2, 20, 20));
}

// Builds the widgets once and wires them to the state; the title, the kind and the option rows
// arrive with refresh. The state is held by reference and must outlive the card.
QuestionCard::QuestionCard(QString questionId, QuestionnaireBuilderState &state, QWidget *parent)
    : QFrame(parent)
    , m_questionId(std::move(questionId))
    , m_state(state)
{
    setObjectName(QStringLiteral("questionCard"));
    // Set once: the selection only flips a property, so the card's children
    // are never polished again while being typed in.
    setStyleSheet(QStringLiteral("#questionCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"
                                 "#questionCard[marked=\"true\"] { border: 2px solid #107ACA; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(16);

    auto *first = new QHBoxLayout;
    first->setSpacing(14);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("questionBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumSize(40, 32);
    m_badge->setStyleSheet(QStringLiteral("background: #C0E8F9; color: #107ACA; border-radius: 8px; border: none;"
                                          " font-size: 14px; font-weight: 600; padding: 4px 8px;"));
    first->addWidget(m_badge, 0, Qt::AlignTop);
    // A copy for the callbacks to capture by value, next to the this pointer they use to reach the
    // state.
    const QString id = m_questionId;
    LabeledTextFieldParams title;
    title.label = QStringLiteral("Saisissez votre question…");
    title.required = false;
    title.onChanged = [this, id](const QString &text) { m_state.writeTitle(id, text); };
    m_title = new LabeledTextField(std::move(title), this);
    m_title->setObjectName(QStringLiteral("questionTitleField"));
    first->addWidget(m_title, 1);
    QList<DropdownItem> kinds;
    // Each kind travels as the integer of its enum value: refresh hands the same form to setValue,
    // and the callback below casts it back.
    for (const questionnaire::TypeChoice &choice : questionnaire::typeChoices())
        kinds.append({int(choice.type), choice.label});
    m_type = new AppDropdown(QStringLiteral("Type de question"), kinds, QVariant(), [this, id](const QVariant &value) {
        // An invalid variant holds no kind, and toInt would turn it into 0, so it is ignored.
        if (value.isValid())
            m_state.chooseType(id, QuestionType(value.toInt()));
    }, this);
    m_type->setObjectName(QStringLiteral("questionTypeDropdown"));
    m_type->setFixedWidth(220);
    first->addWidget(m_type, 0, Qt::AlignTop);
    column->addLayout(first);

    // Page 0 holds the options of the list kinds, page 1 the preview of a text answer. refresh and
    // answerPreview rely on this order.
    m_answer = new QStackedWidget(this);
    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    // 54 px is the badge's minimum width of 40 plus the 14 px spacing of the first row, so the
    // answers line up under the title field while the badge keeps that width.
    listLayout->setContentsMargins(54, 0, 0, 0);
    listLayout->setSpacing(10);
    m_optionsHost = new QWidget(listPage);
    m_optionsLayout = new QVBoxLayout(m_optionsHost);
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_optionsLayout->setSpacing(10);
    listLayout->addWidget(m_optionsHost);
    m_addOption = new QPushButton(theme::icon(adminicons::addCircle, blue, 20), QStringLiteral("Ajouter une option"), listPage);
    m_addOption->setObjectName(QStringLiteral("addOptionButton"));
    m_addOption->setCursor(Qt::PointingHandCursor);
    m_addOption->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: #107ACA;"
                                              " font-size: 14px; font-weight: 600; padding: 6px 10px; border-radius: 8px; }"
                                              "QPushButton:hover, QPushButton:focus { background: rgba(16,122,202,0.08); }"));
    connect(m_addOption, &QPushButton::clicked, this, [this, id] { m_state.addOption(id); });
    listLayout->addWidget(m_addOption, 0, Qt::AlignLeft);
    m_answer->addWidget(listPage);

    auto *textPage = new QWidget;
    auto *textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(54, 0, 0, 0);
    auto *box = new QFrame(textPage);
    box->setObjectName(QStringLiteral("answerBox"));
    box->setStyleSheet(QStringLiteral("#answerBox { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(14, 12, 14, 12);
    boxLayout->setSpacing(10);
    m_textPreviewIcon = new QLabel(box);
    m_textPreviewIcon->setStyleSheet(QStringLiteral("border: none;"));
    m_textPreview = new QLabel(box);
    m_textPreview->setObjectName(QStringLiteral("answerPreview"));
    m_textPreview->setStyleSheet(QStringLiteral("border: none; color: #757575; font-style: italic; font-size: 14px;"));
    boxLayout->addWidget(m_textPreviewIcon);
    boxLayout->addWidget(m_textPreview, 1);
    textLayout->addWidget(box);
    m_answer->addWidget(textPage);
    column->addWidget(m_answer);

    auto *separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: #EEEEEE; border: none;"));
    column->addWidget(separator);

    auto *last = new QHBoxLayout;
    last->setSpacing(4);
    m_duplicate = cardButton(adminicons::copy, QStringLiteral("Dupliquer la question"), QStringLiteral("duplicateButton"), this);
    // The state wants a position here, not an id, so the id is turned into one at the moment of
    // the click. An index captured now would be wrong once a question above is added or removed.
    connect(m_duplicate, &QToolButton::clicked, this, [this, id] { m_state.duplicateQuestion(m_state.indexOf(id)); });
    m_remove = cardButton(adminicons::deleteIcon, QStringLiteral("Supprimer la question"), QStringLiteral("removeButton"), this);
    connect(m_remove, &QToolButton::clicked, this, [this, id] { m_state.removeQuestion(m_state.indexOf(id)); });
    last->addWidget(m_duplicate);
    last->addWidget(m_remove);
    last->addStretch();
    auto *pill = new QFrame(this);
    pill->setObjectName(QStringLiteral("requiredPill"));
    pill->setStyleSheet(QStringLiteral("#requiredPill { background: #F5F5F5; border-radius: 20px; border: none; }"));
    auto *pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(12, 4, 8, 4);
    pillLayout->setSpacing(8);
    m_requiredIcon = new QLabel(pill);
    auto *requiredText = new QLabel(QStringLiteral("Obligatoire"), pill);
    requiredText->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0,0,0,222);"));
    m_required = new ToggleSwitch(pill);
    m_required->setObjectName(QStringLiteral("requiredSwitch"));
    m_required->setAccessibleName(QStringLiteral("Obligatoire"));
    // clicked is emitted for the user's own action and not by setChecked, so refresh can set the
    // switch without writing back into the state.
    connect(m_required, &QAbstractButton::clicked, this, [this, id](bool on) { m_state.setRequired(id, on); });
    pillLayout->addWidget(m_requiredIcon);
    pillLayout->addWidget(requiredText);
    pillLayout->addWidget(m_required);
    last->addWidget(pill);
    column->addLayout(last);

    // Comes last because watch reaches only the children that exist when it is called. Option rows
    // made later are watched by makeOptionRow.
    watch(this);
}

// Mouse events go first to the child under the pointer, and a child that accepts the press would
// hide it from a filter on the card alone. findChildren searches recursively, so nested widgets
// are covered too.
void QuestionCard::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// A press anywhere on the card selects its question; its buttons only do their own action.
bool QuestionCard::eventFilter(QObject *watched, QEvent *event)
{
    // ToggleSwitch is a QAbstractButton and is left out like the other buttons. The event is only
    // observed and still reaches its widget. A press that a child does not accept climbs to its
    // parents, so selectQuestion can run more than once for one press.
    if (event->type() == QEvent::MouseButtonPress && !qobject_cast<QAbstractButton *>(watched))
        m_state.selectQuestion(m_questionId);
    return QFrame::eventFilter(watched, event);
}

// Makes the widgets of one option, without a number or a place in the layout: syncOptions gives
// both, to new and kept rows alike. The callbacks capture copies of the two ids, because option is
// a reference that may be gone when they run, and because ids stay right when the row changes
// place.
QuestionCard::OptionRow QuestionCard::makeOptionRow(const QuestionOption &option)
{
    OptionRow row;
    row.optionId = option.id;
    row.row = new QWidget(m_optionsHost);
    row.row->setObjectName(QStringLiteral("optionRow"));
    auto *layout = new QHBoxLayout(row.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    row.badge = new QLabel(row.row);
    row.badge->setFixedSize(32, 32);
    row.badge->setAlignment(Qt::AlignCenter);
    row.badge->setStyleSheet(QStringLiteral("background: #E3F0FA; color: #107ACA; border-radius: 16px; font-size: 13px;"
                                            " font-weight: 600;"));
    const QString questionId = m_questionId;
    const QString optionId = option.id;
    LabeledTextFieldParams params;
    params.initialValue = option.value;
    params.label = QStringLiteral("Valeur de l'option");
    params.required = false;
    params.onChanged = [this, questionId, optionId](const QString &text) { m_state.writeOption(questionId, optionId, text); };
    row.field = new LabeledTextField(std::move(params), row.row);
    row.field->setObjectName(QStringLiteral("optionField"));
    row.remove = new QToolButton(row.row);
    row.remove->setObjectName(QStringLiteral("removeOptionButton"));
    row.remove->setIcon(theme::icon(adminicons::close, QColor(0x75, 0x75, 0x75), 18));
    row.remove->setIconSize(QSize(18, 18));
    row.remove->setToolTip(QStringLiteral("Retirer l'option"));
    row.remove->setAutoRaise(true);
    row.remove->setCursor(Qt::PointingHandCursor);
    connect(row.remove, &QToolButton::clicked, this,
            [this, questionId, optionId] { m_state.removeOption(questionId, optionId); });
    layout->addWidget(row.badge, 0, Qt::AlignTop);
    layout->addWidget(row.field, 1);
    layout->addWidget(row.remove, 0, Qt::AlignTop);
    watch(row.row);
    return row;
}

// Matches the rows to the options by id. Rows still in use move from m_options to kept, new
// options get a new row, and what is left in m_options belongs to options that are gone. With rows
// a, b, c and options c, a, d, the rows c and a are kept, d is made and b is dropped.
void QuestionCard::syncOptions(const QList<QuestionOption> &options)
{
    QList<OptionRow> kept;
    for (const QuestionOption &option : options) {
        auto it = std::find_if(m_options.begin(), m_options.end(),
                               [&](const OptionRow &row) { return row.optionId == option.id; });
        if (it != m_options.end()) {
            kept.append(*it);
            // Copied before it is erased, since erase invalidates the iterator. The copy holds
            // pointers, so the widgets themselves stay the same.
            m_options.erase(it);
        } else {
            kept.append(makeOptionRow(option));
        }
    }
    // The refresh may have been set off by the remove button of the row being dropped. hide takes
    // the row out of sight at once, and deleteLater lets the button finish its signal before it is
    // destroyed.
    for (const OptionRow &gone : std::as_const(m_options)) {
        gone.row->hide();
        gone.row->deleteLater();
    }
    m_options = kept;
    for (int i = 0; i < m_options.size(); ++i) {
        OptionRow &row = m_options[i];
        // Rows 0 to i - 1 are already in place, so inserting at i gives the layout the order of
        // the options and pushes rows awaiting deletion behind them.
        m_optionsLayout->removeWidget(row.row);
        m_optionsLayout->insertWidget(i, row.row);
        row.badge->setText(QString::number(i + 1));
        row.field->setLabel(QStringLiteral("Valeur de l'option ") + QString::number(i + 1));
        // What is typed is already in the question: only a value changed elsewhere is written back.
        if (row.field->text() != options[i].value)
            row.field->setInitialValue(options[i].value);
        row.row->show();
    }
}

// Brings every part of the card in line with the question. index counts from zero, so the question
// at index 0 is shown as Q1.
void QuestionCard::refresh(const QuestionnaireQuestion &question, int index, bool selected)
{
    // A style sheet does not follow a changed dynamic property by itself, so the style is removed
    // and applied again. The isValid test lets the first refresh through even when the card is not
    // selected; afterwards only a real change costs a new polish.
    if (m_selected != selected || !property("marked").isValid()) {
        m_selected = selected;
        setProperty("marked", selected);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    m_badge->setText(QStringLiteral("Q") + QString::number(index + 1));
    // While the user types, the state already holds this text, and setting it again could disturb
    // the caret.
    if (m_title->text() != question.title)
        m_title->setInitialValue(question.title);
    m_type->setValue(int(question.type));
    const bool list = questionnaire::isListType(question.type);
    m_answer->setCurrentIndex(list ? 0 : 1);
    // Done for the text kinds as well, so the hidden page keeps no row of an option that is gone.
    syncOptions(question.options);
    if (!list) {
        // A kind that is neither a list nor longText gets the short preview.
        const bool longText = question.type == QuestionType::longText;
        m_textPreview->setText(longText ? QStringLiteral("Texte de réponse longue") : QStringLiteral("Texte de réponse courte"));
        m_textPreviewIcon->setPixmap(theme::icon(longText ? adminicons::longText : adminicons::shortText,
                                                 QColor(0x9E, 0x9E, 0x9E), 20).pixmap(20, 20));
    }
    m_required->setChecked(question.required);
    m_requiredIcon->setPixmap(theme::icon(question.required ? adminicons::requiredOn : adminicons::requiredOff,
                                          question.required ? blue : QColor(0x9E, 0x9E, 0x9E), 18).pixmap(18, 18));
}

// In the order of the options, as the last syncOptions left it. A pointer is good only until a
// refresh drops its row.
QList<LabeledTextField *> QuestionCard::optionFields() const
{
    QList<LabeledTextField *> fields;
    for (const OptionRow &row : m_options)
        fields.append(row.field);
    return fields;
}

QList<QToolButton *> QuestionCard::optionRemoveButtons() const
{
    QList<QToolButton *> buttons;
    for (const OptionRow &row : m_options)
        buttons.append(row.remove);
    return buttons;
}

QString QuestionCard::answerPreview() const
{
    // The page decides, not the label: m_textPreview keeps its last text after the question has
    // turned into a list kind.
    return m_answer->currentIndex() == 1 ? m_textPreview->text() : QString();
}
