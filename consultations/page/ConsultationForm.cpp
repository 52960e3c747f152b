/*
 * Edits a consultation's subject and its two observation texts in two layouts: ConsultationForm
 * holds the editors directly, while ConsultationObservationsView shows previews that open an
 * ObservationSheet. An edit first points the shared ConsultationState at its consultation with
 * retarget(), then calls a setter. The state's `changed` signal leads back to a refresh() in each
 * of the three widgets. The editors are paired with the text they last showed, so that refresh()
 * reloads only what was changed elsewhere.
 */
#include "consultations/page/ConsultationForm.h"

#include "patients/pregnancy/PregnancyCard.h"

#include "consultations/ConsultationState.h"
#include "consultations/ConsultationUseCases.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/display/SheetDrag.h"
#include "patients/record/RecordIcons.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ConsultationState &formState()
{
    return RootStates::get<ConsultationState>();
}

// The text is taken by value: it then lives in the coroutine itself and is still valid after a
// suspension, when the caller's string may be gone.
QCoro::Task<AutocompleteAnswer> suggestSubjects(QString text)
{
    QCoro::Task<AutocompleteAnswer> search =
        serviceLocator().get<SuggestConsultationSubjectsUseCase>().call(SubjectQueryParams{text});
    co_return co_await std::move(search);
}

QFrame *raisedCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("observationsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps this style on the card; a bare rule would also reach the
    // widgets inside it.
    card->setStyleSheet(QStringLiteral("#observationsCard { background: white; border-radius: 12px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    card->setGraphicsEffect(shadow);
    return card;
}

QLabel *cardTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    return title;
}

// The place of a card another module fills; empty until then.
// Above the observations: the open patient's pregnancy follow-up, which
// shows itself only while she is followed.
QWidget *pregnancyCardPlace(QWidget *parent)
{
    auto *place = new QWidget(parent);
    place->setObjectName(QStringLiteral("pregnancyCardPlace"));
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PregnancyCard(12, place));
    return place;
}


} // namespace

ConsultationSubjectField::ConsultationSubjectField(const QString &subject,
                                                   std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AutocompleteFieldParams params;
    params.label = QStringLiteral("Motif de consultation");
    params.initialText = subject;
    params.search = &suggestSubjects;
    // Choosing a suggestion and typing freely both report the label, so a subject need not be one
    // of the suggestions.
    params.onSelected = [onChanged](const AutocompleteOption &option) {
        if (onChanged)
            onChanged(option.label);
    };
    params.onTextChanged = [onChanged](const AutocompleteOption &option) {
        if (onChanged)
            onChanged(option.label);
    };
    m_field = new AutocompleteField(params, this);
    m_field->setObjectName(QStringLiteral("subjectField"));
    layout->addWidget(m_field);
}

// The comparison ends a round trip: typing reaches the state, whose signal brings refresh() here,
// and the field already shows that text. Setting it again could disturb the caret.
void ConsultationSubjectField::setSubject(const QString &subject)
{
    if (m_field->text() != subject)
        m_field->setText(subject);
}

// The consultation must not be null: its texts are read while the editors are being built.
ConsultationForm::ConsultationForm(ConsultationPtr consultation, QWidget *parent)
    : QWidget(parent), m_consultation(std::move(consultation))
{
    setObjectName(QStringLiteral("consultationForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_pregnancyPlace = pregnancyCardPlace(this);
    column->addWidget(m_pregnancyPlace);

    QFrame *card = raisedCard(this);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(18, 14, 18, 18);
    inner->setSpacing(12);
    inner->addWidget(cardTitle(QStringLiteral("Observations médicales"), card));

    ConsultationPtr c = m_consultation;
    m_subject = new ConsultationSubjectField(c->subject, [c](const QString &text) {
        // setSubject() receives only the text, so retarget() must come first to say which
        // consultation it belongs to. The state is shared and may have been pointed at another one
        // since.
        formState().retarget(c);
        formState().setSubject(text);
    }, card);
    inner->addWidget(m_subject);

    // Both observation texts: the editor writes what is typed or dictated
    // into the consultation on screen, and remembers what it shows.
    auto observationEditor = [&](const QString &label, const QString &html, const char *name, QString *shown,
                                 void (ConsultationState::*set)(const QString &),
                                 void (ConsultationState::*append)(const QString &)) {
        *shown = html;
        // The handlers below capture by value, since this lambda and the locals it refers to end
        // with the constructor. `shown` points to a member of the form, which owns the editor
        // through the card and so outlives it.
        HtmlEditorParams params;
        params.label = label;
        params.html = html;
        params.dictation = true;
        // What is shown is recorded before the setter runs. If the setter signals a change,
        // refresh() finds both texts equal and leaves the editor alone; in the other order it
        // would reload the text under the caret.
        params.onChanged = [shown, c, set](const QString &text) {
            *shown = text;
            formState().retarget(c);
            (formState().*set)(text);
        };
        // Here `shown` is left as it was. The consultation's text grows by the dictated words,
        // differs from `shown`, and that difference makes refresh() load it into the editor.
        params.onDictation = [c, append](const QString &text) {
            formState().retarget(c);
            (formState().*append)(text);
        };
        auto *editor = new HtmlEditor(params, card);
        editor->setObjectName(QString::fromLatin1(name));
        inner->addWidget(editor);
        return editor;
    };
    // Text, editor name, remembered text, setter and append function have to belong to the same
    // field. A mismatch would write one observation into the other or make refresh() compare the
    // wrong pair.
    m_examination = observationEditor(QStringLiteral("Interrogatoire"), c->examination, "examinationEditor",
                                      &m_shownExamination, &ConsultationState::setExamination,
                                      &ConsultationState::appendToExamination);
    m_exam = observationEditor(QStringLiteral("Examen et conclusion"), c->exam, "examEditor", &m_shownExam,
                               &ConsultationState::setExam, &ConsultationState::appendToExam);
    column->addWidget(card);

    // The state outlives the form; with `this` as receiver, Qt drops the connection when the form
    // is destroyed.
    connect(&formState(), &StateHolder::changed, this, &ConsultationForm::refresh);
}

void ConsultationForm::refresh()
{
    // Only what changed outside the editors (a dictation) is loaded again, so
    // the caret and the undo history of a text being typed stay.
    m_subject->setSubject(m_consultation->subject);
    if (m_consultation->examination != m_shownExamination) {
        // Updated before setHtml(), so that a change signalled while the editor loads finds the
        // texts already equal.
        m_shownExamination = m_consultation->examination;
        m_examination->setHtml(m_shownExamination);
    }
    if (m_consultation->exam != m_shownExam) {
        m_shownExam = m_consultation->exam;
        m_exam->setHtml(m_shownExam);
    }
}

ConsultationObservationsView::ConsultationObservationsView(ConsultationPtr consultation, QWidget *parent)
    : QWidget(parent), m_consultation(std::move(consultation))
{
    setObjectName(QStringLiteral("consultationObservationsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(pregnancyCardPlace(this));
    QFrame *card = raisedCard(this);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 14, 16, 16);
    inner->setSpacing(12);
    inner->addWidget(cardTitle(QStringLiteral("Observations médicales"), card));
    ConsultationPtr c = m_consultation;
    m_subject = new ConsultationSubjectField(c->subject, [c](const QString &text) {
        formState().retarget(c);
        formState().setSubject(text);
    }, card);
    inner->addWidget(m_subject);

    // `preview` and `empty` are references to member pointers: the lambda fills them in, and
    // refresh() later uses them to switch between the two widgets.
    auto makeBox = [this, card, inner](const QString &label, SafeTextEdit *&preview, QLabel *&empty) {
        auto *box = new QFrame(card);
        box->setObjectName(QStringLiteral("observationBox"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setCursor(Qt::PointingHandCursor);
        box->setStyleSheet(QStringLiteral("#observationBox { background: #F7FAFC; border: 1px solid #E0E0E0; "
                                          "border-radius: 10px; }"));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 10, 12, 10);
        auto *head = new QHBoxLayout;
        auto *title = new QLabel(label, box);
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: #263238; border: none;"));
        head->addWidget(title);
        head->addStretch(1);
        head->addWidget(recordicons::glyphLabel(0xE3C9, QColor(0x10, 0x7A, 0xCA), 18, box));
        boxColumn->addLayout(head);
        empty = new QLabel(QStringLiteral("Taper pour ajouter…"), box);
        empty->setStyleSheet(QStringLiteral("color: #90A4AE; font-size: 13px; border: none;"));
        boxColumn->addWidget(empty);
        preview = new SafeTextEdit(box);
        preview->setReadOnly(true);
        preview->setFrameShape(QFrame::NoFrame);
        preview->setTextInteractionFlags(Qt::NoTextInteraction);
        preview->setMinimumHeight(80);
        preview->setMaximumHeight(180);
        preview->setStyleSheet(QStringLiteral("background: transparent; font-size: 13px; border: none;"));
        preview->viewport()->setCursor(Qt::PointingHandCursor);
        // A scroll area receives its mouse events on the viewport, so a filter on the box alone
        // would miss clicks on the text. The box gets its own filter below for the rest of its
        // surface.
        preview->viewport()->installEventFilter(this);
        boxColumn->addWidget(preview);
        box->installEventFilter(this);
        inner->addWidget(box);
        return box;
    };
    m_examinationBox = makeBox(QStringLiteral("Interrogatoire"), m_examinationPreview, m_examinationEmpty);
    m_examBox = makeBox(QStringLiteral("Examen et conclusion"), m_examPreview, m_examEmpty);
    column->addWidget(card);
    column->addStretch(1);
    connect(&formState(), &StateHolder::changed, this, &ConsultationObservationsView::refresh);
    // The previews are created empty, so they need a first fill. ConsultationForm does without
    // this call because its editors receive their text when they are built.
    refresh();
}

// Searches the whole window, since the sheet is attached to an ancestor and not to this view. Null
// when none is open.
QWidget *ConsultationObservationsView::sheet() const
{
    QWidget *host = window();
    return host ? host->findChild<ObservationSheet *>() : nullptr;
}

// Only the release of the left button opens a sheet, and it is then consumed. Other events go on
// to the widget as usual.
bool ConsultationObservationsView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == m_examinationBox || watched == m_examinationPreview->viewport()) {
                openSheet(Field::examination);
                return true;
            }
            if (watched == m_examBox || watched == m_examPreview->viewport()) {
                openSheet(Field::exam);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConsultationObservationsView::openSheet(Field field)
{
    // Points the shared state at this consultation before anything is written from the sheet.
    formState().retarget(m_consultation);
    // An open sheet is replaced, not reused, as it may belong to the other field. deleteLater()
    // removes it once control is back in the event loop, so both exist for a moment.
    if (QWidget *open = sheet())
        open->deleteLater();
    // Over the whole tabbed page: the widget that holds this view's tabs.
    QWidget *host = parentWidget();
    // Climbs until it meets the compact page or an ancestor without a parent. The sheet then
    // covers that widget; if this view has no parent at all, it is placed on the view itself.
    while (host && host->objectName() != QStringLiteral("consultationPageCompact") && host->parentWidget())
        host = host->parentWidget();
    auto *sheet = new ObservationSheet(m_consultation, field, host ? host : this);
    // A child added to a window already on screen stays hidden until it is shown, and raise() puts
    // it above the page's other widgets.
    sheet->show();
    sheet->raise();
    sheet->editor()->textEdit()->setFocus();
}

void ConsultationObservationsView::refresh()
{
    m_subject->setSubject(m_consultation->subject);
    auto show = [](SafeTextEdit *preview, QLabel *empty, const QString &html) {
        // Label and preview take turns, so one of them is visible at a time. A hidden preview
        // keeps its old text, which is replaced before it is next used.
        const bool none = html.trimmed().isEmpty();
        empty->setVisible(none);
        preview->setVisible(!none);
        if (!none)
            preview->setHtml(html);
    };
    show(m_examinationPreview, m_examinationEmpty, m_consultation->examination);
    show(m_examPreview, m_examEmpty, m_consultation->exam);
}

ObservationSheet::ObservationSheet(ConsultationPtr consultation, ConsultationObservationsView::Field field,
                                   QWidget *parent)
    : QFrame(parent), m_consultation(std::move(consultation)), m_field(field)
{
    setObjectName(QStringLiteral("observationSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#observationSheet { background: white; border-top-left-radius: 20px; "
                                 "border-top-right-radius: 20px; border: 1px solid #CFD8DC; }"));
    const bool examination = field == ConsultationObservationsView::Field::examination;
    const QString title = examination ? QStringLiteral("Interrogatoire") : QStringLiteral("Examen et conclusion");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 10, 18, 14);
    column->setSpacing(8);
    auto *grip = new QFrame(this);
    grip->setObjectName(QStringLiteral("sheetGrip"));
    grip->setFixedSize(44, 5);
    grip->setStyleSheet(QStringLiteral("background: #CFD8DC; border-radius: 2px; border: none;"));
    column->addWidget(grip, 0, Qt::AlignHCenter);
    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: #263238; border: none;"));
    head->addWidget(heading);
    head->addStretch(1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("sheetCloseButton"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(recordicons::icon(recordicons::close, QColor(0x54, 0x6E, 0x7A), 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    // The sheet is hidden at once but deleted later, because the button sending this signal is its
    // child and must survive until the handler returns.
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        deleteLater();
        // The previews show what the sheet wrote.
        formState().notify();
    });
    m_close = close;
    head->addWidget(close);
    column->addLayout(head);

    ConsultationPtr c = m_consultation;
    // fieldText() depends on m_consultation and m_field, both set in the initialiser list. The
    // editor starts from this same string, so the first refresh() sees no difference.
    m_shown = fieldText();
    HtmlEditorParams params;
    params.label = title;
    params.html = m_shown;
    params.dictation = true;
    // The writing area takes the editor's height, the toolbar one row above
    // it; dragged down, the sheet still leaves it a few lines.
    params.fillsHeight = true;
    params.height = 120;
    // Capturing `this` is possible because the editor is a child of the sheet. m_shown is set
    // before the state is told, so refresh() does not reload what is being typed.
    params.onChanged = [this, c, examination](const QString &html) {
        m_shown = html;
        formState().retarget(c);
        if (examination)
            formState().setExamination(html);
        else
            formState().setExam(html);
    };
    // m_shown is not touched, so refresh() notices the added text and loads it.
    params.onDictation = [c, examination](const QString &text) {
        formState().retarget(c);
        if (examination)
            formState().appendToExamination(text);
        else
            formState().appendToExam(text);
    };
    m_editor = new HtmlEditor(params, this);
    m_editor->setObjectName(QStringLiteral("sheetEditor"));
    column->addWidget(m_editor, 1);
    // The editor is at most 70 % of the window tall; a taller sheet leaves
    // the rest empty under it.
    column->addStretch(0);
    setCursor(Qt::ArrowCursor);

    // No layout manages the sheet, so it watches its parent's size and places itself again after a
    // resize.
    if (parent)
        parent->installEventFilter(this);
    connect(&formState(), &StateHolder::changed, this, &ObservationSheet::refresh);
    // Comes before place(), which asks sheetdrag for the sheet's share of the height.
    sheetdrag::makeDraggable(this, openingShare, minimumShare, maximumShare);
    place();
}

// The one place that reads the edited field, for the first text as for refresh(). It must agree
// with the `examination` flag that selects the setter in the constructor.
QString ObservationSheet::fieldText() const
{
    return m_field == ConsultationObservationsView::Field::examination ? m_consultation->examination
                                                                        : m_consultation->exam;
}

void ObservationSheet::refresh()
{
    // After a dictation the editor starts from the field, which holds what
    // was typed in the sheet followed by the dictated text.
    const QString text = fieldText();
    if (text != m_shown) {
        m_shown = text;
        m_editor->setHtml(text);
    }
}

bool ObservationSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed: the parent still receives it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

int ObservationSheet::windowHeight() const
{
    return window() ? window()->height() : (parentWidget() ? parentWidget()->height() : height());
}

void ObservationSheet::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // A share of the window's height, within the page it covers.
    const int wanted = int(windowHeight() * share());
    // With a window of 800 px and a share of 0.5 the sheet wants 400. On a page of 700 it starts
    // at y = 300; on a page of 350 it is cut to 350 and starts at 0.
    const int sheetHeight = qMax(0, qMin(wanted, host->height()));
    setGeometry(0, host->height() - sheetHeight, host->width(), sheetHeight);
    // For a window of 1000 px the editor may grow to 700. In a very low window the minimum hint
    // takes over, so the limit never falls below what the editor needs.
    m_editor->setMaximumHeight(qMax(m_editor->minimumSizeHint().height(), int(windowHeight() * 0.7)));
}

// The share is not stored in the sheet but read from sheetdrag each time, so place() follows the
// last value held there.
double ObservationSheet::share() const
{
    return sheetdrag::shareOf(this);
}
