/*
 * Maps each document kind to the factory that builds its editor widget, and supplies a read-only
 * panel when there is none. Registrations go into one table shared by the whole process, keyed by
 * the enum's integer value; make() looks the context's kind up there at each call. A factory must
 * therefore be registered before the first document of its kind is opened, or the plain panel
 * appears instead.
 */
#include "consultations/careplan/DocumentEditors.h"

#include "frame/ui/controls/FormButton.h"

#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace documentEditors {

namespace {

// A function-local static is built on first use, so a registration made during another file's
// static initialisation still finds a live table.
QHash<int, Factory> &registry()
{
    static QHash<int, Factory> factories;
    return factories;
}

// Stands in for the editor of a kind whose module is not installed.
QWidget *plainEditor(const DocumentEditorContext &context)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("plainDocumentEditor"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#plainDocumentEditor { background: white; border: 1px solid #E0E0E0; "
                                        "border-radius: 10px; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    auto *title = new QLabel(kindName(context.kind), panel);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238; border: none;"));
    column->addWidget(title);
    auto *text = new QLabel(QStringLiteral("L'éditeur de ce document n'est pas encore disponible dans cette version "
                                           "de Velmor. Le document reste tel qu'il est dans la consultation."),
                            panel);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #546E7A; font-size: 13px; border: none;"));
    column->addWidget(text);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *close = new FormButton(QStringLiteral("Fermer"), FormButton::Look::Outlined, panel);
    close->setObjectName(QStringLiteral("closeEditorButton"));
    // The callback is copied into the lambda because the context belongs to make() and is gone by
    // the time the button is clicked.
    QObject::connect(close, &QAbstractButton::clicked, panel, [onClose = context.onClose] {
        if (onClose)
            onClose();
    });
    row->addWidget(close);
    column->addLayout(row);
    return panel;
}

} // namespace

void registerEditor(CarePlanKind kind, Factory factory)
{
    // Inserting under a kind already present replaces its factory, so the last registration wins.
    registry().insert(int(kind), std::move(factory));
}

bool hasEditor(CarePlanKind kind)
{
    return registry().contains(int(kind));
}

void clear()
{
    registry().clear();
}

QWidget *make(DocumentEditorContext context)
{
    auto it = registry().constFind(int(context.kind));
    // An empty std::function would throw when called, so it is treated like a missing entry. A
    // factory that returns null also falls through to the plain panel, which keeps make() from
    // returning null.
    if (it != registry().constEnd() && *it)
        if (QWidget *editor = (*it)(context))
            return editor;
    return plainEditor(context);
}

QString kindName(CarePlanKind kind)
{
    switch (kind) {
    case CarePlanKind::medication: return QStringLiteral("Ordonnance médicale");
    case CarePlanKind::biology: return QStringLiteral("Ordonnance biologique");
    case CarePlanKind::imaging: return QStringLiteral("Ordonnance d'imagerie");
    case CarePlanKind::paramedical: return QStringLiteral("Ordonnance paramédicale");
    case CarePlanKind::letter: return QStringLiteral("Courrier médical");
    case CarePlanKind::externalDocument: return QStringLiteral("Document importé");
    case CarePlanKind::dentalCare: return QStringLiteral("Soin dentaire");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers that check
    // enum switches can point out a kind added without a name.
    return QString();
}

} // namespace documentEditors
