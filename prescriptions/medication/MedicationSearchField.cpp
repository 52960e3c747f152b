/*
 * Draws the search bar and turns typing into rows of suggestions. An edit steps m_generation and
 * starts runSearch(), which shows its results only if the generation and the text still match when
 * they come. Pressing a suggestion goes through chooseMedication() or chooseTemplate(): these step
 * the generation too, so that a late answer cannot reopen the list, then fill the bar and call the
 * owner's callback. The list lives outside the field and can go first, hence the QPointer.
 */
#include "prescriptions/medication/MedicationSearchField.h"

#include "frame/theme/Theme.h"
#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/ui/display/Toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
constexpr char16_t templateGlyph = 0xE873;   // description: a file
constexpr char16_t medicationGlyph = 0xF033; // medication
} // namespace

MedicationSearchField::MedicationSearchField(MedicationSearchFieldParams params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_bar(new QFrame(this)), m_line(new QLineEdit(m_bar))
{
    setObjectName(QStringLiteral("medicationSearchField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setObjectName(QStringLiteral("medicationSearchBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("#medicationSearchBar { background: #F5F7FA; border: 1px solid #DADFE6;"
                                        " border-radius: 22px; }"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(14, 6, 14, 6);
    auto *icon = new QLabel(m_bar);
    icon->setPixmap(controlicons::icon(controlicons::Glyph::Search, QColor(0x42, 0x42, 0x42)).pixmap(20, 20));
    row->addWidget(icon);
    m_line->setObjectName(QStringLiteral("medicationSearchEditor"));
    m_line->setFrame(false);
    m_line->setPlaceholderText(QStringLiteral("Rechercher un médicament ou un modèle de prescription"));
    m_line->setStyleSheet(QStringLiteral("background: transparent; border: none; font-size: 14px; padding: 4px;"));
    // Without this, eventFilter() would not see presses on the editor and onTap would not be
    // called.
    m_line->installEventFilter(this);
    row->addWidget(m_line, 1);
    // textEdited comes from the user's typing and not from setText(), so filling the bar with a
    // chosen name starts no new search.
    connect(m_line, &QLineEdit::textEdited, this, &MedicationSearchField::textEdited);
    m_list = new SuggestionList(m_bar, m_line);
}

// If the list has already been destroyed with its window, the QPointer is null and the delete does
// nothing.
MedicationSearchField::~MedicationSearchField()
{
    // The list lives in the window's overlay, not among our children.
    delete m_list.data();
}

bool MedicationSearchField::isListOpen() const
{
    return m_list && m_list->isOpen();
}

void MedicationSearchField::textEdited(const QString &text)
{
    if (m_list)
        m_list->setListWidth(m_bar->width());
    // Every answer to an older text is dropped from now on.
    const quint64 generation = ++m_generation;
    // The generation has been stepped by now, so an answer still on its way cannot reopen the list
    // under an empty bar.
    if (text.isEmpty()) {
        closeList();
        return;
    }
    // The former text's rows never stand for this one, not even while its
    // answer is on its way.
    if (m_list)
        m_list->showSearching();
    runSearch(text, generation);
}

QCoro::Task<> MedicationSearchField::runSearch(QString text, quint64 generation)
{
    QPointer<MedicationSearchField> self(this);
    const MedicationSearchResults found = co_await m_state.search(text);
    // The pointer is tested first because the other two conditions read members. The text is
    // compared as well, since a setText() through editor() changes the bar without stepping the
    // generation.
    if (!self || generation != m_generation || m_line->text() != text)
        co_return;
    showResults(found, text);
}

// Puts templates first, then medications, then the row for a failed lookup. The row saying that
// nothing was found needs both lookups to have gone through, so a failure is not shown as an
// absence.
void MedicationSearchField::showResults(const MedicationSearchResults &results, const QString &text)
{
    if (!m_list)
        return;
    QList<QWidget *> rows;
    if (results.isEmpty() && !results.failed) {
        if (text.isEmpty()) {
            closeList();
            return;
        }
        auto *none = new HoverTile({QVariant(), QStringLiteral("Aucun médicament ou modèle trouvé")},
                                   [this](const AutocompleteOption &) {
                                       // clear() does not emit textEdited, so the generation is
                                       // stepped and the list closed by hand.
                                       m_line->clear();
                                       ++m_generation;
                                       closeList();
                                   });
        none->setObjectName(QStringLiteral("noMedicationFound"));
        rows.append(none);
    }
    // The row's handler captures the entry by value, since the results are gone by the time it is
    // pressed.
    for (const PrescriptionTemplate &entry : results.model) {
        auto *tile = new HoverTile({QVariant(entry.id), entry.model},
                                   [this, entry](const AutocompleteOption &) { chooseTemplate(entry); });
        tile->setObjectName(QStringLiteral("templateSuggestion"));
        tile->setSubtitle(QStringLiteral("(Modèle de prescription)"));
        tile->setLeadingIcon(theme::icon(templateGlyph, QColor(0x60, 0x7D, 0x8B), 22));
        rows.append(tile);
    }
    for (const Medication &medication : results.medication) {
        auto *tile = new HoverTile({QVariant(medication.id), medication.denomination.value_or(QString())},
                                   [this, medication](const AutocompleteOption &) { chooseMedication(medication); });
        tile->setObjectName(QStringLiteral("medicationSuggestion"));
        tile->setSubtitle(medication.pharmaceuticalForm.value_or(QString()));
        tile->setLeadingIcon(theme::icon(medicationGlyph, QColor(0x00, 0x77, 0xC2), 22));
        rows.append(tile);
    }
    // What a failed lookup would have found is not known: the list says so
    // under what the other one found, and asks again when pressed.
    if (results.failed)
        rows.append(SuggestionList::searchFailedRow(results.reason, [this] {
            const QString now = m_line->text();
            m_list->showSearching();
            runSearch(now, ++m_generation);
        }));
    m_list->setRows(rows);
    m_list->open();
}

// The timer is bound to this field and does not fire once the field is gone. The list is captured
// as a QPointer because it can disappear in the meantime.
void MedicationSearchField::closeList()
{
    // Closed after the row's click has been handled: the row belongs to the list.
    QTimer::singleShot(0, this, [list = m_list] {
        if (list) {
            list->close();
            list->clear();
        }
    });
}

// The medication is the copy held by the pressed row. It is still read after closeList(), which
// works because the clearing waits for the event loop.
void MedicationSearchField::chooseMedication(const Medication &medication)
{
    ++m_generation;
    if (m_params.onMedicationSelected)
        m_params.onMedicationSelected(medication);
    closeList();
    m_line->setText(medication.denomination.value_or(QString()));
}

// Takes the entry by value, since the row holding the original may be cleared while the lines are
// awaited.
QCoro::Task<> MedicationSearchField::chooseTemplate(PrescriptionTemplate entry)
{
    ++m_generation;
    closeList();
    m_line->setText(entry.model);
    QPointer<MedicationSearchField> self(this);
    const QList<MedicationTemplateLine> lines = co_await m_state.fetchTemplateLines(entry.id);
    if (!self)
        co_return;
    // An empty list alone may be a template without lines; the error message tells a failure
    // apart. The callback below runs in both cases.
    if (lines.isEmpty() && !m_state.errorMessage().isEmpty())
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors du chargement du modèle"),
                  m_state.errorMessage());
    if (m_params.onTemplateSelected)
        m_params.onTemplateSelected(lines);
}

// Only watches: the event goes on to the editor, which still handles the press itself.
bool MedicationSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line) {
        if (event->type() == QEvent::MouseButtonPress && m_params.onTap)
            m_params.onTap();
    }
    return QWidget::eventFilter(watched, event);
}
