/*
 * Finds editors whose content differs from its starting point and asks the user before a close, an
 * Escape in a dialog or an explicit request drops it. Each Editor is a child object of its widget,
 * records field values as a baseline, and joins a shared list; the first one also installs an
 * application-wide event filter. That filter stops the close or Escape and hands it to settle(),
 * which collects the unsaved editors, asks once, then saves or releases each before the close is
 * repeated. Separately, while a listener is set, editors are examined at idle moments and before
 * input, so that a destructor can report lost typing without reading state already gone.
 */
#include "frame/ui/display/UnsavedTyping.h"

#include "frame/ui/display/Confirmation.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace unsavedtyping {

// Who is told of an editor that goes holding unanswered typing, and what it
// needs to know then: every editor alive, and what each held at rest.
struct Watcher
{
    static std::function<void(const Lost &)> &told()
    {
        static std::function<void(const Lost &)> told;
        return told;
    }
    static QList<Editor *> &alive()
    {
        static QList<Editor *> alive;
        return alive;
    }
    static void noteAll()
    {
        if (!told())
            return;
        // Guarded pointers are copied first because noteAtRest runs the editor's own hasTyping,
        // which may delete editors or declare new ones and so change the shared list mid-loop.
        QList<QPointer<Editor>> editors;
        for (Editor *editor : alive())
            editors.append(editor);
        for (const QPointer<Editor> &editor : editors)
            if (editor)
                editor->noteAtRest();
    }
    // `scope` is about to be deleted: what lives in it is seen whole one last time.
    static void noteWithin(QObject *scope)
    {
        if (!told())
            return;
        QList<QPointer<Editor>> editors;
        for (Editor *editor : scope->findChildren<Editor *>())
            editors.append(editor);
        for (const QPointer<Editor> &editor : editors)
            if (editor)
                editor->noteAtRest();
    }
};

namespace {

const QString questionName = QStringLiteral("unsavedTypingQuestion");

// Read from the screen, not from a flag: the question's answer is known the
// moment it goes, before whoever awaited it has resumed.
bool questionShown()
{
    // Asks rest on this object name, so it must stay the one handed to the question in ask().
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == questionName)
            return true;
    return false;
}

// A window whose close the user has already answered for.
const char *const letThrough = "unsavedTypingLetThrough";

// Whether `widget` lies in `root`'s own window part: no window between them.
bool inSameWindow(const QWidget *widget, const QWidget *root)
{
    // The climb tests each widget below `root` but not `root` itself, which may be a window. A
    // line edit in a dialog parented to `root` meets the dialog first and gives false.
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
        if (w->isWindow())
            return false;
    return true;
}

// Whether `object` is `scope` or lies inside it, through dialogs too.
// The window's close, Escape in a dialog: each asks before what was typed there goes.
class Watch : public QObject
{
public:
    Watch()
        : QObject(qApp)
    {
        // Filtering on the application sees an event before its target does, so a field can still
        // be read as it was before the key or click.
        qApp->installEventFilter(this);
        // aboutToBlock comes when the event loop has nothing left to do, which is the "rest" that
        // the noted state refers to.
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Watcher::noteAll);
    }

    static void ensure()
    {
        // The guarded pointer turns null when the application deletes its child, so an editor
        // declared under a later application gets a new filter.
        static QPointer<Watch> watch;
        if (!watch && qApp)
            watch = new Watch;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // What a key, a click or a deletion is about to act on is seen as it
        // stands before, while everything that tells it is alive.
        switch (type) {
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Close:
            Watcher::noteAll();
            break;
        case QEvent::DeferredDelete:
            // Limited to the object being deleted, unlike noteAll. A plain delete sends no such
            // event, and its report then relies on the last look taken before it.
            Watcher::noteWithin(watched);
            break;
        default:
            break;
        }
        // The baseline of a late field is taken here, before the target handles the event;
        // afterwards it would already contain the first change.
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::InputMethod)
            && watched->isWidgetType())
            noteTouch(static_cast<QWidget *>(watched));
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            // The letThrough mark lets the repeated close from closeAfterAsking pass. The
            // question's own close passes too, since questionShown() is still true then.
            if (!window->isWindow() || window->property(letThrough).toBool() || questionShown())
                return false;
            // A dialog accepted by its own code (a save) closes as it finishes.
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->result() == QDialog::Accepted)
                return false;
            if (unsavedWithin(window).isEmpty())
                return false;
            // A close event starts out accepted, and returning true only keeps it from the window;
            // without ignore() the window would still be hidden.
            event->ignore();
            closeAfterAsking(window);
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Only a bare Escape is held back; with a modifier it goes on to its target.
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
                return false;
            auto *dialog = qobject_cast<QDialog *>(static_cast<QWidget *>(watched)->window());
            if (!dialog || questionShown() || unsavedWithin(dialog).isEmpty())
                return false;
            rejectAfterAsking(dialog);
            return true;
        }
        return false;
    }

private:
    // The field a press lands in, before it changes anything, is known to
    // every editor around it from then on.
    static void noteTouch(QWidget *target)
    {
        // The press often lands in an inner part, such as a text edit's viewport or a spin box's
        // line, for which fieldValue gives nothing, so the climb goes on to the owning field. It
        // stops at a window.
        QWidget *field = target;
        while (field && !field->isWindow() && !fieldValue(field))
            field = field->parentWidget();
        if (!field || !fieldValue(field))
            return;
        for (QWidget *w = field; w; w = w->parentWidget())
            for (QObject *child : w->children())
                if (auto *editor = qobject_cast<Editor *>(child))
                    editor->touched(field);
    }

    static QCoro::Task<> closeAfterAsking(QPointer<QWidget> window)
    {
        // The close event has already been refused by now, so waiting here is free to outlast it.
        // The guarded pointer tells afterwards whether the window survived.
        const Choice choice = co_await settle(window, window);
        // A save may have closed it already.
        if (choice == Choice::stay || !window || !window->isVisible())
            co_return;
        // close() sends its event synchronously through eventFilter, so the mark must be set
        // before it and removed after it.
        window->setProperty(letThrough, true);
        window->close();
        // A window shown again asks again.
        if (window)
            window->setProperty(letThrough, false);
    }

    static QCoro::Task<> rejectAfterAsking(QPointer<QDialog> dialog)
    {
        const Choice choice = co_await settle(dialog, dialog);
        if (choice == Choice::stay || !dialog || !dialog->isVisible())
            co_return;
        // Set for any close event raised while reject() runs, which must not open a second
        // question.
        dialog->setProperty(letThrough, true);
        dialog->reject();
        if (dialog)
            dialog->setProperty(letThrough, false);
    }
};

// Empty names and repeats are dropped: "A", "" and "A" give "A". If nothing remains, ask() uses
// the sentence without names.
QString joinedNames(const QList<Editor *> &editors)
{
    QStringList names;
    for (Editor *editor : editors)
        if (!editor->what().isEmpty() && !names.contains(editor->what()))
            names.append(editor->what());
    return names.join(QStringLiteral(", "));
}

} // namespace

// rebase() runs during construction, so the `rebased` callback is already called once here, before
// declare() returns the editor.
Editor::Editor(QWidget *editor, Options options)
    : QObject(editor)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("unsavedTypingEditor"));
    rebase();
    Watcher::alive().append(this);
    Watch::ensure();
}

Editor::~Editor()
{
    Watcher::alive().removeOne(this);
    // Decided from the last look alone: hasTyping may read objects that have been destroyed before
    // this child. Released and superseded editors are left out because their typing was answered
    // for or their widget lives on.
    if (!m_unsavedAtRest || m_released || m_superseded || !Watcher::told())
        return;
    Lost lost;
    lost.what = m_options.what;
    if (!m_placeAtRest.isEmpty())
        lost.editor = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(m_placeAtRest.first().className),
                                                    m_placeAtRest.first().objectName);
    // m_placeAtRest runs from the widget up to its window, so walking it backwards gives the path
    // from the window down.
    for (qsizetype i = m_placeAtRest.size() - 1; i >= 0; --i) {
        const Place &place = m_placeAtRest.at(i);
        // A widget being destroyed reads as the class its destructor has reached.
        const bool going = i == 0 || !place.widget || place.widget->metaObject()->className() != place.className;
        // Kept as written: the report of a failed test, for developers, in English.
        const QString mark = going ? QStringLiteral(" (being destroyed)") : QString();
        lost.path << QStringLiteral("%1 \"%2\"%3").arg(QString::fromLatin1(place.className), place.objectName, mark);
    }
    // Copied before the call, so that a listener which calls onLostTyping itself does not destroy
    // the function being run.
    const std::function<void(const Lost &)> told = Watcher::told();
    told(lost);
}

void Editor::noteAtRest()
{
    QWidget *widget = editor();
    QWidget *window = widget ? widget->window() : nullptr;
    // A dialog once finished holds nothing anyone still sees (as unsavedWithin).
    m_unsavedAtRest = widget && !(qobject_cast<QDialog *>(window) && !window->isVisible()) && hasUnsavedTyping();
    m_placeAtRest.clear();
    // The window is appended and then ends the walk, so the first entry is the widget and the last
    // its window.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        m_placeAtRest.append({w, QByteArray(w->metaObject()->className()), w->objectName()});
}

QWidget *Editor::editor() const
{
    // The parent is the widget given to the constructor, or null once declare() has detached a
    // replaced editor; callers check for null.
    return static_cast<QWidget *>(parent());
}

// A release outranks everything, then hasTyping alone is enough for true, and fields are compared
// only if they count as content. A field noted as "12" that now reads "13" is unsaved, and typing
// "12" again makes it clean. A field without a baseline entry is ignored until touched() records
// it.
bool Editor::hasUnsavedTyping() const
{
    if (m_released || !editor())
        return false;
    if (m_options.hasTyping && m_options.hasTyping())
        return true;
    if (!readsFields())
        return false;
    for (QWidget *field : contentFields()) {
        const auto known = m_baseline.constFind(field);
        if (known != m_baseline.constEnd() && fieldValue(field) != *known)
            return true;
    }
    return false;
}

// Climbs from each field to this editor's widget, looking for a declaration on the way whose state
// alone tells, and skips the field if there is one. An inner editor that does read its fields
// hides nothing, so its typing counts for the outer editor as well.
QList<QWidget *> Editor::contentFields() const
{
    QList<QWidget *> fields;
    for (QWidget *field : fieldsOf(editor())) {
        bool another = false;
        for (QWidget *w = field; w && w != editor() && !another; w = w->parentWidget())
            for (QObject *child : w->children())
                if (auto *inner = qobject_cast<Editor *>(child); inner && !inner->readsFields())
                    another = true;
        if (!another)
            fields.append(field);
    }
    return fields;
}

void Editor::touched(QWidget *field)
{
    // The first touch wins; recording again on a later key press would turn typed text into the
    // baseline.
    if (!m_baseline.contains(field))
        if (const std::optional<QString> value = fieldValue(field))
            m_baseline.insert(field, *value);
}

QCoro::Task<bool> Editor::save()
{
    if (!m_options.save)
        co_return false;
    // Saving may close and delete this editor, so after the wait the object is reached only
    // through the guarded pointer.
    QPointer<Editor> self(this);
    bool saved = false;
    try {
        saved = co_await m_options.save();
    } catch (...) {
        saved = false;
    }
    if (self && saved)
        self->rebase();
    co_return saved;
}

// Also takes back a release, so settle() has to call release() after save(), not before. Clearing
// first drops entries of fields that are gone.
void Editor::rebase()
{
    m_released = false;
    m_unsavedAtRest = false;
    m_baseline.clear();
    // The value is dereferenced unchecked because fieldsOf keeps only widgets for which fieldValue
    // returned one.
    for (QWidget *field : contentFields())
        m_baseline.insert(field, *fieldValue(field));
    if (m_options.rebased)
        m_options.rebased();
}

Editor *declare(QWidget *editor, Options options)
{
    if (!editor)
        return nullptr;
    for (QObject *child : editor->children())
        if (auto *former = qobject_cast<Editor *>(child)) {
            former->m_superseded = true;
            // Detaching takes effect at once, so of() and findChildren meet only the new
            // declaration, while the deletion itself waits for the event loop.
            former->deleteLater(), former->setParent(nullptr);
        }
    return new Editor(editor, std::move(options));
}

// The two options together make readsFields() false, which is what makes a surrounding editor's
// contentFields() skip these fields too.
Editor *declareApplied(QWidget *finder)
{
    Options applied;
    applied.hasTyping = [] { return false; };
    applied.fieldsAreContent = false;
    return declare(finder, std::move(applied));
}

// The climb does not stop at windows: a dialog with no declaration of its own resolves to the
// editor around its parent widget.
Editor *of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        for (QObject *child : w->children())
            if (auto *editor = qobject_cast<Editor *>(child))
                return editor;
    return nullptr;
}

void release(QWidget *widget)
{
    if (Editor *editor = of(widget))
        editor->release();
}

void releaseWithin(QWidget *scope)
{
    if (!scope)
        return;
    for (Editor *editor : scope->findChildren<Editor *>())
        editor->release();
}

void rebase(QWidget *widget)
{
    if (Editor *editor = of(widget))
        editor->rebase();
}

bool hasUnsavedTyping(QWidget *widget)
{
    Editor *editor = of(widget);
    return editor && editor->hasUnsavedTyping();
}

bool isDeclared(QWidget *widget)
{
    if (!widget)
        return false;
    for (QObject *child : widget->children())
        if (qobject_cast<Editor *>(child))
            return true;
    return false;
}

// An empty field gives an empty string, which is a value; nullopt means not a field or read-only.
// Text edits are compared as plain text, so a change of formatting alone goes unnoticed, as does a
// switch between two combo entries with the same text.
std::optional<QString> fieldValue(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w)) {
        // The line of a spin box or an editable combo box is read through its owner.
        if (line->isReadOnly() || qobject_cast<QAbstractSpinBox *>(line->parentWidget())
            || qobject_cast<QComboBox *>(line->parentWidget()))
            return std::nullopt;
        return line->text();
    }
    if (auto *text = qobject_cast<const QTextEdit *>(w))
        return text->isReadOnly() ? std::nullopt : std::optional<QString>(text->toPlainText());
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->isReadOnly() ? std::nullopt : std::optional<QString>(plain->toPlainText());
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->isReadOnly() ? std::nullopt : std::optional<QString>(spin->text());
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

// The search covers descendants only, so a `root` that is itself a field is not in the result.
QList<QWidget *> fieldsOf(QWidget *root)
{
    QList<QWidget *> fields;
    if (!root)
        return fields;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (inSameWindow(w, root) && fieldValue(w))
            fields.append(w);
    return fields;
}

// The search includes a declaration on `scope` itself, since that is its direct child, but none on
// its ancestors. Hidden pages count; only dialogs are dropped for being invisible.
QList<Editor *> unsavedWithin(QWidget *scope)
{
    QList<Editor *> found;
    if (!scope)
        return found;
    for (Editor *editor : scope->findChildren<Editor *>()) {
        // A dialog once finished holds nothing anyone still sees.
        QWidget *window = editor->editor() ? editor->editor()->window() : nullptr;
        if (qobject_cast<QDialog *>(window) && !window->isVisible())
            continue;
        if (editor->hasUnsavedTyping())
            found.append(editor);
    }
    return found;
}

QCoro::Task<Choice> ask(QWidget *context, QList<Editor *> editors)
{
    // Starts false for an empty list, which would otherwise offer a save with nothing to save. One
    // editor without a save function withdraws the offer for all.
    bool canSave = !editors.isEmpty();
    for (Editor *editor : editors)
        canSave = canSave && editor->canSave();
    // The raw editor pointers are read only up to this point; they may dangle once the question is
    // awaited.
    const QString names = joinedNames(editors);
    ChoiceTexts texts;
    texts.name = questionName;
    texts.title = QStringLiteral("Modifications non enregistrées");
    texts.text = names.isEmpty()
                     ? QStringLiteral("Ce que vous avez saisi n'est pas enregistré. Que voulez-vous en faire\u00a0?")
                     : QStringLiteral("Ce que vous avez saisi (%1) n'est pas enregistré. Que voulez-vous en faire\u00a0?")
                           .arg(names);
    // The positions are the answers decoded below: 0 stays, 1 leaves, and 2 exists only when
    // saving is offered. Reordering them changes what each button does.
    texts.choices = {{QStringLiteral("stayButton"), QStringLiteral("Rester")},
                     {QStringLiteral("dropTypingButton"), QStringLiteral("Quitter sans enregistrer")}};
    // Enter keeps what was typed: it saves, or it stays.
    texts.defaultChoice = 0;
    if (canSave) {
        texts.choices.append({QStringLiteral("saveTypingButton"), QStringLiteral("Enregistrer")});
        texts.defaultChoice = 2;
    }
    int chosen = -1;
    try {
        chosen = co_await askChoice(context, texts);
    } catch (...) {
        chosen = -1;
    }
    if (chosen == 1)
        co_return Choice::leave;
    if (chosen == 2)
        co_return Choice::save;
    // Everything but 1 and 2 ends here, including the -1 of a question that raised, so a failure
    // never drops typing.
    co_return Choice::stay;
}

QCoro::Task<Choice> settle(QWidget *scope, QWidget *context)
{
    // Editors can be destroyed while the question or an earlier save is awaited; those are skipped
    // in the loop below.
    QList<QPointer<Editor>> editors;
    for (Editor *editor : unsavedWithin(scope))
        editors.append(editor);
    if (editors.isEmpty())
        co_return Choice::leave;
    // A second request is refused rather than queued, so its caller must behave as if the user had
    // stayed.
    if (questionShown())
        co_return Choice::stay;
    QList<Editor *> asked;
    for (const QPointer<Editor> &editor : editors)
        asked.append(editor.data());
    const Choice choice = co_await ask(context, asked);
    if (choice == Choice::stay)
        co_return Choice::stay;
    // Saves run one after another and stop at the first refusal. With two editors, if the first
    // saves and the second refuses, the result is stay although the first has been saved.
    for (const QPointer<Editor> &editor : editors) {
        if (!editor)
            continue;
        if (choice == Choice::leave) {
            editor->release();
            continue;
        }
        // A refused save keeps its editor open with its content.
        const bool saved = co_await editor->save();
        if (!saved)
            co_return Choice::stay;
        if (editor)
            editor->release();
    }
    co_return choice;
}

QCoro::Task<bool> mayDrop(QWidget *scope, QWidget *context)
{
    const Choice choice = co_await settle(scope, context);
    co_return choice != Choice::stay;
}

namespace {

// Both parameters are held by value because the coroutine outlives the call that started it. If
// `scope` is destroyed during the wait, `close` is not run.
QCoro::Task<> closeAfterDrop(QPointer<QWidget> scope, std::function<void()> close)
{
    if (!scope || questionShown())
        co_return;
    const Choice choice = co_await settle(scope, scope);
    if (!scope || choice == Choice::stay)
        co_return;
    // A save closes its editor itself.
    if (choice == Choice::leave && close)
        close();
}

} // namespace

void closeWhenMayDrop(QWidget *scope, std::function<void()> close)
{
    (void)closeAfterDrop(scope, std::move(close));
}

void discardWhenMayDrop(QWidget *control, std::function<void()> discard, QWidget *owner)
{
    // The editor found around `control` wins over that of `owner`. The question then covers that
    // editor's whole widget, including editors nested in it.
    Editor *editor = of(control);
    if (!editor)
        editor = of(owner);
    // Nothing declared around it holds typing: a filter's "Annuler", say.
    if (!editor || !editor->editor()) {
        if (discard)
            discard();
        return;
    }
    closeWhenMayDrop(editor->editor(), std::move(discard));
}

bool asking()
{
    return questionShown();
}

void onLostTyping(std::function<void(const Lost &)> told)
{
    Watcher::told() = std::move(told);
    // Editors declared earlier have not been examined while nobody listened, so they are looked at
    // now; with an empty function this returns at once.
    Watcher::noteAll();
}

} // namespace unsavedtyping
