#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Typing is never dropped without a word. Every editor that holds typing (a
// dialog, a page, a panel, a form in a tab) declares itself here once it
// shows what it was opened with; whatever would drop it then asks first: the
// window's close, a navigation that replaces the page, a dialog's close or
// Escape, a click beside a side panel, a form's "Annuler". Nothing is asked
// when the editor holds what it was opened with.
namespace unsavedtyping {

struct Options
{
    // What the question names, e.g. "la consultation".
    QString what;
    // Whether what the editor's own state holds (its model, its documents,
    // its rows, its teeth) differs from what it was opened with or last
    // saved. Without it the editor compares its fields with what they held
    // when it was declared (or last rebased); with it, both count unless
    // `fieldsAreContent` says the fields are not where the content lives.
    std::function<bool()> hasTyping;
    // False when the fields only show the state that hasTyping reads: then
    // hasTyping alone tells, and a field rebuilt or hidden counts for nothing.
    bool fieldsAreContent = true;
    // Told when what the editor holds now becomes its starting point (a load
    // came in, a save succeeded), so that its state's hasTyping starts again
    // from there.
    std::function<void()> rebased;
    // Saves what was typed; true once it is saved. Without it the question
    // offers no "Enregistrer".
    std::function<QCoro::Task<bool>()> save;
};

// One editor's declaration: a child of the editor widget, gone with it.
class Editor : public QObject
{
    Q_OBJECT

public:
    Editor(QWidget *editor, Options options);

    QWidget *editor() const;
    QString what() const { return m_options.what; }
    bool hasUnsavedTyping() const;
    bool canSave() const { return bool(m_options.save); }
    // Whether its fields are its content (otherwise its state alone tells).
    bool readsFields() const { return !m_options.hasTyping || m_options.fieldsAreContent; }
    // Never raises: a save that raises counts as not saved.
    QCoro::Task<bool> save();

    // What the fields hold now is what the editor was opened with: after its
    // content came in from a load, or after a save.
    void rebase();
    // A field that appeared after the editor was declared (a row its load
    // added) is compared with what it held when the user first touched it.
    void touched(QWidget *field);

    // The editor is done (saved, or the user chose to drop it): nothing it
    // holds is asked about again.
    void release() { m_released = true; }
    // A release taken back: the user stayed after all.
    void reopen() { m_released = false; }
    bool isReleased() const { return m_released; }

    ~Editor() override;

private:
    friend Editor *declare(QWidget *editor, Options options);
    friend struct Watcher;

    // What it holds and where it sits, as last seen at rest, for the one
    // told of a going nobody answered for: by the time it goes, the state
    // its hasTyping reads may be gone already.
    void noteAtRest();

    // The fields that are this editor's content: not those of an editor
    // inside it whose own state tells (a search, a chat's question).
    QList<QWidget *> contentFields() const;

    Options m_options;
    QHash<const QWidget *, QString> m_baseline;
    bool m_released = false;
    // Replaced by a later declaration of the same widget, which keeps it.
    bool m_superseded = false;
    bool m_unsavedAtRest = false;
    struct Place
    {
        QPointer<QWidget> widget;
        QByteArray className;
        QString objectName;
    };
    // The editor's widget, then its ancestors up to its window.
    QList<Place> m_placeAtRest;
};

// Declares `editor`, taking what its fields hold now as untouched. A second
// declaration of the same widget replaces the first.
Editor *declare(QWidget *editor, Options options = {});

// Declares a search or a filter: what it holds takes effect as it is typed
// or chosen and is kept nowhere, so nothing there is ever unsaved. Its
// fields are accounted for, and leaving it asks nothing.
Editor *declareApplied(QWidget *finder);

// The declaration of `widget` or of its nearest declared ancestor, or nullptr.
Editor *of(QWidget *widget);

// The same for the editor that holds `widget`, when there is one: saved and
// going (release), or saved and staying, or filled from a load (rebase).
void release(QWidget *widget);
// Every editor inside `scope`: a surface closing once its content was saved.
void releaseWithin(QWidget *scope);
void rebase(QWidget *widget);
bool hasUnsavedTyping(QWidget *widget);

// Whether `widget` itself is declared (the table tests read it).
bool isDeclared(QWidget *widget);

// The fields under `root` that the user can edit: line and text fields, spin
// and date boxes, combo boxes, check and radio boxes. Fields of other windows
// (dialogs over `root`) are not among them.
QList<QWidget *> fieldsOf(QWidget *root);
// What a field holds, in one text; nothing for a widget that is no field.
std::optional<QString> fieldValue(const QWidget *widget);

// The editors inside `scope` (its children, its dialogs) with unsaved typing.
QList<Editor *> unsavedWithin(QWidget *scope);

enum class Choice { save, leave, stay };

// Asks over `context` what to do with what `editors` hold: "Enregistrer"
// (offered when every one of them can save), "Quitter sans enregistrer",
// "Rester". The buttons are named "saveTypingButton", "dropTypingButton",
// "stayButton"; the question is the dialog "unsavedTypingQuestion".
QCoro::Task<Choice> ask(QWidget *context, QList<Editor *> editors);

// What became of what lives in `scope`: `leave` at once when nothing there is
// unsaved; otherwise asks; `save` once every save succeeded (the editors
// decide whether they close), `leave` when the user drops it (the editors are
// released), `stay` when the user stays or a save was refused.
QCoro::Task<Choice> settle(QWidget *scope, QWidget *context);

// Whether what lives in `scope` may go: true at once when nothing there is
// unsaved; otherwise asks, saves when asked to (true only when every save
// succeeded) and releases the editors dropped. False to stay.
QCoro::Task<bool> mayDrop(QWidget *scope, QWidget *context);

// A close button's own close: runs `close` once what lives in `scope` may
// go (at once when nothing there is unsaved). Returns at once.
void closeWhenMayDrop(QWidget *scope, std::function<void()> close);

// A form's "Annuler" (`control`): runs `discard` at once when the editor that
// holds it (or `owner`, for a control placed outside its editor's widgets)
// holds what it was opened with, or holds none; otherwise asks the one
// question first: `discard` runs when the user drops what was typed, a save
// leaves it to the editor, staying runs nothing. Returns at once.
void discardWhenMayDrop(QWidget *control, std::function<void()> discard, QWidget *owner = nullptr);

// Whether a question is on screen (a second one is never stacked on it).
bool asking();

// An editor destroyed while it held unsaved typing that nobody answered for
// (neither saved nor dropped through the question).
struct Lost
{
    // What the question would have named, and the editor's widget.
    QString what;
    QString editor;
    // From the editor's window down to its widget, each "Class "name"",
    // those already being destroyed marked so: where the deletion came from.
    QStringList path;
};

// Tells `told` of every such destruction from now on (an empty function stops
// it). Telling costs a look at every editor whenever the program rests or takes
// a key or a click, so nothing looks while nobody is told: the test build is.
void onLostTyping(std::function<void(const Lost &)> told);

} // namespace unsavedtyping
