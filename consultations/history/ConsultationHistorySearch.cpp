/*
 * Lets the user search a patient's documents by typed text and by kind. The shared
 * DocumentSearchState holds the text, the chosen kinds and the loading flag: typing and chips
 * write to it, and refresh copies it back to the field and its icons. Return or a chip starts
 * search(), which emits searchStarted first, then reports through the results callback or
 * searchFailed. Because the state is shared, a new bar resets it before showing anything.
 */
#include "consultations/history/ConsultationHistorySearch.h"

#include "consultations/history/DocumentSearchState.h"
#include "consultations/history/HistoryWidgets.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/FlowRow.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Built once and shared; its order is the order of the chips on screen. External documents have no
// chip.
const QList<QPair<QString, DocumentType>> &DocumentTypeFilterBar::chips()
{
    static const QList<QPair<QString, DocumentType>> list = {
        // Kept as written: the screen's own name for the document, abbreviated.
        {QStringLiteral("Ordo médicale"), DocumentType::medicalPrescription},
        {QStringLiteral("Ordo biologique"), DocumentType::biologicalPrescription},
        {QStringLiteral("Ordo d'imagerie"), DocumentType::imagingPrescription},
        // Kept as written: the screen's own name for the document, abbreviated.
        {QStringLiteral("Ordo paramédicale"), DocumentType::paramedicalPrescription},
        {QStringLiteral("Courrier"), DocumentType::medicalLetter},
    };
    return list;
}

DocumentTypeFilterBar::DocumentTypeFilterBar(std::function<void(const QList<DocumentType> &)> onChanged,
                                             QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("documentTypeFilterBar"));
    // The chips wrap onto a second line in a narrow column instead of
    // scrolling sideways: every kind stays in sight and pressable.
    auto *row = new FlowRow(this, 3, 4);
    row->setContentsMargins(0, 2, 0, 2);
    QWidget *strip = this;
    for (const auto &[label, kind] : chips()) {
        auto *chip = new QToolButton(strip);
        chip->setObjectName(QStringLiteral("documentTypeChip"));
        chip->setText(label);
        chip->setAccessibleName(label);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setIconSize(QSize(16, 16));
        // Twice its corner radius high, so that the style draws it as a pill.
        chip->setMinimumHeight(30);
        const DocumentType k = kind;
        // setChecked emits toggled but not clicked, so repainting a chip cannot start another
        // toggle.
        connect(chip, &QToolButton::clicked, this, [this, k] { toggle(k); });
        paintChip(chip, kind);
        row->addWidget(chip);
        m_chips.append({kind, chip});
    }
}

// Finds a chip by its exact label; nullptr if none has it.
QToolButton *DocumentTypeFilterBar::chip(const QString &label) const
{
    for (const auto &[kind, chip] : m_chips)
        if (chip->text() == label)
            return chip;
    return nullptr;
}

void DocumentTypeFilterBar::paintChip(QToolButton *chip, DocumentType kind)
{
    // m_chosen decides: the button has already flipped itself on the click, and this sets it to
    // match the list.
    const bool on = m_chosen.contains(kind);
    chip->setChecked(on);
    const QColor colour = history::colourOf(kind);
    QColor tint = colour;
    // 36 of 255 is about 14 % opaque, a light wash of the kind's colour. The style sheet below
    // needs HexArgb because a plain colour name leaves the alpha out.
    tint.setAlpha(36);
    chip->setIcon(theme::icon(history::glyphOf(kind), colour, 16));
    chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 15px; padding: 4px 10px; "
                                       "background: %2; color: #37474F; font-size: 12px; }")
                            .arg(on ? colour.name() : QStringLiteral("#CFD8DC"),
                                 on ? tint.name(QColor::HexArgb) : QStringLiteral("white")));
}

void DocumentTypeFilterBar::toggle(DocumentType kind)
{
    // The list keeps the order of pressing. Courrier, then Ordo biologique gives both in that
    // order; Courrier again leaves Ordo biologique alone, and one more press on that hands over an
    // empty list.
    if (m_chosen.contains(kind))
        m_chosen.removeAll(kind);
    else
        m_chosen.append(kind);
    for (const auto &[k, chip] : m_chips)
        paintChip(chip, k);
    if (m_onChanged)
        m_onChanged(m_chosen);
}

ConsultationHistorySearchBar::ConsultationHistorySearchBar(int patientId, Results onResults, QWidget *parent)
    : QFrame(parent)
    , m_patientId(patientId)
    , m_onResults(std::move(onResults))
{
    setObjectName(QStringLiteral("historySearchBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#historySearchBar { background: white; border: 1px solid #E3EAF0; border-radius: 12px; }"));
    auto &state = RootStates::get<DocumentSearchState>();
    // A new bar is a new patient's: nothing of the last search carries over.
    state.startNewSearch();
    // A search: what is typed finds documents as it is typed.
    unsavedtyping::declareApplied(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(10);
    auto *fieldBox = new QFrame(this);
    fieldBox->setObjectName(QStringLiteral("historySearchField"));
    fieldBox->setStyleSheet(QStringLiteral("#historySearchField { background: #F5F8FA; border: 1px solid #DCE3E8; "
                                           "border-radius: 10px; }"));
    auto *row = new QHBoxLayout(fieldBox);
    row->setContentsMargins(10, 2, 6, 2);
    row->setSpacing(6);
    // Only a picture: the search starts from the field.
    auto *icon = new QLabel(fieldBox);
    icon->setPixmap(theme::icon(history::searchGlyph, QColor(0x78, 0x90, 0x9C), 20).pixmap(20, 20));
    icon->setContentsMargins(4, 0, 4, 0);
    row->addWidget(icon);
    m_field = new QLineEdit(fieldBox);
    m_field->setObjectName(QStringLiteral("historySearchText"));
    m_field->setPlaceholderText(QStringLiteral("Rechercher"));
    m_field->setFrame(false);
    m_field->setMinimumHeight(34);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-size: 14px; }"));
    // textEdited reports only the user's typing, not setText, so refresh cannot echo its own
    // change back into the state.
    connect(m_field, &QLineEdit::textEdited, this,
            [](const QString &text) { RootStates::get<DocumentSearchState>().setSearchText(text); });
    // The returned task is dropped; the search goes on without it.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { (void)search(); });
    row->addWidget(m_field, 1);
    m_busy = new BusyIndicator(18, QColor(0x10, 0x7A, 0xCA), fieldBox);
    row->addWidget(m_busy);
    m_clear = new QToolButton(fieldBox);
    m_clear->setObjectName(QStringLiteral("historySearchClear"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setAccessibleName(QStringLiteral("Effacer"));
    m_clear->setIcon(theme::icon(history::clearGlyph, QColor(0x78, 0x90, 0x9C), 18));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    // Only the state is cleared; the field follows when refresh copies the text back.
    connect(m_clear, &QToolButton::clicked, this, [] { RootStates::get<DocumentSearchState>().clearSearchText(); });
    row->addWidget(m_clear);
    column->addWidget(fieldBox);

    m_filters = new DocumentTypeFilterBar(
        [this](const QList<DocumentType> &kinds) {
            // The kinds must be stored first: search() hands over only the patient, so the state
            // has to hold the new choice by then.
            RootStates::get<DocumentSearchState>().setSelectedKinds(kinds);
            (void)search();
        },
        this);
    column->addWidget(m_filters);

    // With the bar as receiver, the connection goes when the bar does. The call after it sets the
    // first look without waiting for a change.
    connect(&state, &StateHolder::changed, this, &ConsultationHistorySearchBar::refresh);
    refresh();
}

void ConsultationHistorySearchBar::refresh()
{
    const auto &state = RootStates::get<DocumentSearchState>();
    m_busy->setVisible(state.isLoading());
    m_clear->setVisible(!state.isLoading());
    // setText moves the cursor to the end, so it is skipped while the user's own typing already
    // matches the state.
    if (m_field->text() != state.searchText())
        m_field->setText(state.searchText());
}

QCoro::Task<> ConsultationHistorySearchBar::search()
{
    // The bar can be destroyed during the wait, so this must be checked before any member is
    // touched again.
    QPointer<ConsultationHistorySearchBar> self(this);
    auto &state = RootStates::get<DocumentSearchState>();
    state.setSearchText(m_field->text());
    // The search is started before the signal and awaited after it, so searchStarted comes before
    // the results or the failure even if the answer is ready at once.
    QCoro::Task<std::optional<ApiResult<ConsultationHistoryGroups>>> searching = state.search(m_patientId);
    Q_EMIT searchStarted();
    const std::optional<ApiResult<ConsultationHistoryGroups>> result = co_await std::move(searching);
    // An answer overtaken by a newer search, or the bar gone with its patient: dropped.
    if (!self || !result)
        co_return;
    if (result->succeeded) {
        // Success without data counts as an empty list, so the callback still gets groups to show.
        m_onResults(result->data.value_or(ConsultationHistoryGroups()));
        co_return;
    }
    // Said once, where the results would be.
    Q_EMIT searchFailed(result->messages.join(QLatin1Char('\n')));
}
