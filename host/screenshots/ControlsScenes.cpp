// The control gallery: every shared control of the forms in its states.
#include "host/screenshots/Scenes.h"

#include "frame/files/FileDialogs.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutoConfirmationCheckbox.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/FileDropTarget.h"
#include "frame/ui/controls/FileDropZone.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "frame/ui/controls/UserAvatar.h"

#include <QTest>
#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>

namespace {

// Resumes its coroutine while `object` is being destroyed. QCoro's signal
// awaiter queues its resumption to the sender, and a call queued to an object
// that is gone is dropped: awaiting `destroyed` through it never resumes, and
// the suspended frames are still there when the program ends.
struct UntilDestroyed {
    // Not owned, and must be alive when the wait starts, since the connection is made on it.
    QObject *object;
    // Always suspends, because there is no result to find ready: only the object's end can finish
    // the wait.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        // Connected without a context object, so the lambda is called directly from within the
        // signal. The coroutine therefore runs on inside the object's destructor, and what follows
        // the wait must not use the object as if it were whole.
        QObject::connect(object, &QObject::destroyed, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

// Busy for as long as the scene shows: the wait ends when `scene` goes, so
// that no task outlives the gallery.
QCoro::Task<> busyWhileShown(QPointer<QObject> scene)
{
    // The guarded pointer is copied into the coroutine's frame. If the object is already gone the
    // task ends at once, as there would be no signal left to wait for.
    if (scene)
        co_await UntilDestroyed{scene.data()};
}

// Answers from a fixed list without ever suspending, so the suggestions need no server. The text
// is taken by value, which gives the coroutine's frame its own copy.
QCoro::Task<AutocompleteAnswer> cities(QString text)
{
    QList<AutocompleteOption> options;
    for (const char *city : {"Casablanca", "Calais", "Cannes", "Carthage"}) {
        const QString name = QString::fromUtf8(city);
        // The comparison ignores case: "ca" finds all four names, "cal" only Calais. An empty text
        // is a prefix of every name and finds them all too.
        if (name.startsWith(text, Qt::CaseInsensitive))
            options.append({name, name});
    }
    co_return AutocompleteAnswer::found(options);
}

// The search text is ignored, so the same three templates come back even for an empty field; the
// gallery opens this list without typing.
QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> templates(QString)
{
    QList<PrescriptionTemplate> items = {
        {1, QStringLiteral("Bilan lipidique"), QStringLiteral("Biologie")},
        {2, QStringLiteral("Bilan thyroïdien"), QStringLiteral("Biologie")},
        {3, QStringLiteral("Radiographie du thorax"), QStringLiteral("Imagerie")},
    };
    co_return ApiResult<QList<PrescriptionTemplate>>::success(items);
}

// A titled white card of the gallery.
QWidget *card(const QString &title, QWidget *parent, QVBoxLayout **body)
{
    // Also hands the column to the caller through body, which must not be null. The caller adds
    // its controls there, below the heading.
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("galleryCard"));
    // The selector names the card itself, so its border and background do not spread to the
    // controls placed inside it.
    frame->setStyleSheet(QStringLiteral("#galleryCard { background: white; border: 1px solid #E6E9EE; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    auto *heading = new QLabel(title, frame);
    heading->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #107ACA; border: none;"));
    column->addWidget(heading);
    *body = column;
    return frame;
}

// Created without a parent: the layout it is added to gives it one, and until then it belongs to
// the caller.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 11px; color: #9E9E9E; text-transform: uppercase; border: none;"));
    return label;
}

// Like caption, returns a field without a parent, to be added to a layout by the caller. The
// parameters are the function's own copy and are moved on into the field.
LabeledTextField *textField(LabeledTextFieldParams params)
{
    return new LabeledTextField(std::move(params));
}

// Builds a window of its own instead of opening the app. All cards are filled first, then the
// window is shown, and only then are the states that need input brought about, since they rely on
// controls that are laid out and visible.
SceneRegistrar controls("controls-gallery", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    // Handed to the locator when first asked for, and freed with it otherwise.
    auto held = std::make_shared<std::unique_ptr<ScriptedFileDialogs>>(std::make_unique<ScriptedFileDialogs>());
    ScriptedFileDialogs *dialogs = held->get();
    // The conversion is spelled out so that the factory returns the type the locator asked for. It
    // empties the holder, so a second call would give a null pointer.
    serviceLocator().registerLazySingleton<FileDialogs>([held] { return std::unique_ptr<FileDialogs>(std::move(*held)); });

    // Deleted with the scene's events once it has been saved.
    auto *g = new QWidget;
    g->setObjectName(QStringLiteral("controlGallery"));
    g->setWindowTitle(QStringLiteral("Contrôles"));
    g->setStyleSheet(QStringLiteral("#controlGallery { background: #F4F6F9; }"));
    // Has Qt paint this widget's background from the style sheet set above.
    g->setAttribute(Qt::WA_StyledBackground);
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(28, 28, 28, 28);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(24);
    auto *title = new QLabel(QStringLiteral("Contrôles des formulaires"), g);
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: rgba(0,0,0,222);"));
    grid->addWidget(title, 0, 0, 1, 3);

    // Text fields.
    QVBoxLayout *fields = nullptr;
    // The cards fill two rows under the title: the outer columns each hold one card over both
    // rows, the middle column two cards, one per row.
    grid->addWidget(card(QStringLiteral("Champs de saisie"), g, &fields), 1, 0, 2, 1);
    {
        LabeledTextFieldParams p;
        p.label = QStringLiteral("Nom");
        p.initialValue = QStringLiteral("Benali");
        fields->addWidget(textField(p));
        LabeledTextFieldParams r;
        r.label = QStringLiteral("Prénom");
        r.requiredMessage = QStringLiteral("Le prénom est obligatoire");
        auto *required = textField(r);
        fields->addWidget(required);
        // Called by hand because nobody leaves the field here: it is empty and required, so its
        // message appears.
        required->validate();
        LabeledTextFieldParams d;
        d.label = QStringLiteral("Date de naissance");
        d.keyboardType = FieldKind::Date;
        d.initialValue = QStringLiteral("14/03/1986");
        fields->addWidget(textField(d));
        LabeledTextFieldParams bad;
        bad.label = QStringLiteral("Date du contrôle");
        bad.keyboardType = FieldKind::Date;
        // Well formed but not a date, as February 2024 ended on the 29th; the validation below
        // turns it into the error state.
        bad.initialValue = QStringLiteral("31/02/2024");
        auto *invalid = textField(bad);
        fields->addWidget(invalid);
        invalid->validate();
        LabeledTextFieldParams t;
        t.label = QStringLiteral("Heure du rendez-vous");
        t.keyboardType = FieldKind::Time;
        t.initialValue = QStringLiteral("14:30");
        fields->addWidget(textField(t));
        LabeledTextFieldParams pw;
        pw.label = QStringLiteral("Mot de passe");
        pw.obscureText = true;
        pw.initialValue = QStringLiteral("secret");
        fields->addWidget(textField(pw));
        LabeledTextFieldParams n;
        n.label = QStringLiteral("Note");
        n.minLines = 3;
        n.maxLines = 4;
        n.keepsFocusOnEnter = true;
        n.showCounter = true;
        n.maxLength = 60;
        // Has 87 characters against a limit of 60, so the counter is seen with a text that is too
        // long.
        n.initialValue = QStringLiteral("Patient revu ce jour, tension stable. Poursuite du traitement habituel sans changement.");
        auto *note = textField(n);
        fields->addWidget(note);
        LabeledTextFieldParams ro;
        ro.label = QStringLiteral("Numéro de dossier (lecture seule)");
        ro.readOnly = true;
        ro.initialValue = QStringLiteral("PAT-2026-00412");
        fields->addWidget(textField(ro));
        // Shown next to the read-only field because the two are separate settings: there readOnly
        // is set, here enabled is cleared.
        LabeledTextFieldParams off;
        off.label = QStringLiteral("Champ désactivé");
        off.enabled = false;
        off.initialValue = QStringLiteral("Non modifiable");
        fields->addWidget(textField(off));
    }
    // Takes up the height left over, so the fields stay together at the top of the card.
    fields->addStretch();

    // Choices.
    QVBoxLayout *choices = nullptr;
    grid->addWidget(card(QStringLiteral("Listes et recherche"), g, &choices), 1, 1);
    // Declared outside the block, as both fields are given input after the window is shown.
    AutocompleteField *autocomplete = nullptr;
    TemplateSearchField *templateSearch = nullptr;
    {
        AutocompleteFieldParams a;
        a.label = QStringLiteral("Ville");
        a.search = cities;
        autocomplete = new AutocompleteField(a);
        choices->addWidget(autocomplete);
        // Room left blank under the field, whose list of cities is opened later and would
        // otherwise lie over the controls below.
        choices->addSpacing(150);
        choices->addWidget(new AppDropdown(QStringLiteral("Sexe"),
                                           {{QStringLiteral("male"), QStringLiteral("Homme"), true},
                                            {QStringLiteral("female"), QStringLiteral("Femme"), true}},
                                           QStringLiteral("female"), [](const QVariant &) {}));
        // The invalid QVariant matches neither value, so this list is seen without a choice,
        // unlike the one above, which starts on "female".
        choices->addWidget(new AppDropdown(QStringLiteral("Groupe sanguin"),
                                           {{1, QStringLiteral("A+"), true}, {2, QStringLiteral("O-"), true}},
                                           QVariant(), [](const QVariant &) {}));
        choices->addWidget(new DurationDropdown(65, [](int) {}));
        choices->addWidget(new AutoConfirmationCheckbox(true, [](bool) {}));
        choices->addWidget(new AutoConfirmationCheckbox(false, [](bool) {}));
        TemplateSearchFieldParams ts;
        ts.hint = QStringLiteral("Rechercher un modèle");
        ts.search = templates;
        templateSearch = new TemplateSearchField(ts);
        choices->addWidget(templateSearch);
        // The same kind of room for the list of templates, which is opened last.
        choices->addSpacing(190);
    }
    choices->addStretch();

    // Buttons, rows and avatars.
    QVBoxLayout *buttons = nullptr;
    grid->addWidget(card(QStringLiteral("Boutons"), g, &buttons), 2, 1);
    // Gone first when the gallery goes, ending the buttons' waits.
    auto *ended = new QObject(g);
    LoadingButton *busy = nullptr;
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        // Each button's action starts its own wait on the same object, so a single destruction
        // ends however many are running. The pointer is copied into the lambda and again into the
        // task, which thus does not depend on the lambda.
        auto *save = new LoadingButton(QStringLiteral("Enregistrer"), [ended] { return busyWhileShown(ended); });
        row->addWidget(save);
        // The only one of these buttons that is clicked later; it then stays busy because its task
        // does not end while the gallery exists.
        busy = new LoadingButton(QStringLiteral("Envoyer"), [ended] { return busyWhileShown(ended); });
        row->addWidget(busy);
        auto *disabled = new LoadingButton(QStringLiteral("Créer"), [ended] { return busyWhileShown(ended); });
        // Its action is supplied all the same, so the flag alone accounts for how it looks.
        disabled->setDisabledFlag(true);
        row->addWidget(disabled);
        row->addStretch();
        buttons->addLayout(row);
        auto *row2 = new QHBoxLayout;
        row2->setSpacing(0);
        auto *withIcon = new LoadingButton(QStringLiteral("Importer"), [ended] { return busyWhileShown(ended); });
        withIcon->setIcon(controlicons::icon(controlicons::Glyph::Upload, Qt::white));
        row2->addWidget(withIcon);
        row2->addWidget(new CancelEntryButton([] {}));
        row2->addWidget(new FileDropZone(false, [](const QList<SelectedFile> &) {}));
        row2->addStretch();
        buttons->addLayout(row2);
        buttons->addWidget(caption(QStringLiteral("Suggestions")));
        auto *tiles = new QVBoxLayout;
        tiles->setSpacing(0);
        auto *hovered = new HoverTile({QVariant(), QStringLiteral("Hypertension artérielle")}, [](const AutocompleteOption &) {});
        tiles->addWidget(hovered);
        tiles->addWidget(new HoverTile({QVariant(), QStringLiteral("Hypothyroïdie")}, [](const AutocompleteOption &) {}));
        buttons->addLayout(tiles);
        // A made-up enter event puts the first tile in its hovered state without moving the real
        // pointer. sendEvent delivers it before returning, so it can live on the stack. The second
        // tile stays as it is for comparison.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(hovered, &enter);
        buttons->addWidget(caption(QStringLiteral("Avatars")));
        auto *avatars = new QHBoxLayout;
        avatars->setSpacing(12);
        // The empty name at the end shows the avatar of a user without one.
        for (const char *name : {"admin", "dr.elamrani", "secretariat", "dr.moreau", "youssef", "amina", ""})
            avatars->addWidget(new UserAvatar(QString::fromUtf8(name), 40));
        avatars->addStretch();
        buttons->addLayout(avatars);
    }
    buttons->addStretch();

    // Pickers, rich text and files.
    QVBoxLayout *rich = nullptr;
    grid->addWidget(card(QStringLiteral("Praticiens, texte riche, fichiers"), g, &rich), 1, 2, 2, 1);
    // Kept for the steps after show(): the picker is awaited and expanded, and the drop zone
    // receives the drag.
    PractitionerPicker *picker = nullptr;
    FileDropZone *dragging = nullptr;
    {
        rich->addWidget(caption(QStringLiteral("Sélection du praticien")));
        picker = new PractitionerPicker([](const std::optional<UserSummary> &) {});
        rich->addWidget(picker);
        HtmlEditorParams h;
        h.label = QStringLiteral("Observation");
        h.height = 120;
        h.html = QStringLiteral("<p>Patiente vue pour <span style=\"font-style: italic\">toux persistante</span> depuis 10 jours.</p>"
                                "<ul><li>Auscultation : sibilants discrets</li><li>Température : 37,8 °C</li></ul>"
                                "<p><span style=\"text-decoration: underline\">Conduite à tenir</span> : "
                                "<span style=\"font-size: 18px\">repos</span> et contrôle.</p>");
        rich->addWidget(new HtmlEditor(h));
        RichTextSectionParams s;
        s.title = QStringLiteral("Prescription");
        s.html = QStringLiteral("<ol><li>Amoxicilline 1 g, matin et soir, 7 jours</li><li>Paracétamol 1 g si fièvre</li></ol>");
        auto *section = new RichTextSection(s);
        // A fixed height keeps the section from growing or shrinking with the card, so the drop
        // zones below stay in place.
        section->editor()->textEdit()->setFixedHeight(96);
        rich->addWidget(section);
        auto *zones = new QHBoxLayout;
        // Equal stretch gives both zones the same width. This one is left at rest, the other gets
        // the drag, and the two states stand side by side.
        zones->addWidget(new FileDropZone(true, [](const QList<SelectedFile> &) {}), 1);
        dragging = new FileDropZone(true, [](const QList<SelectedFile> &) {});
        zones->addWidget(dragging, 1);
        rich->addLayout(zones);
    }
    rich->addStretch();
    // The same factor for all three columns shares out the spare width evenly.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // Sized explicitly, so the gallery does not open at whatever size its contents suggest.
    g->resize(1560, 1180);
    g->show();
    c.settle(300);

    // The states that need a hand: a busy button, a hovered row, an open
    // list, a drag over the drop area, an expanded picker.
    busy->click();
    // The field is focused before the keys, as it would be by a person. The typed "Ca" matches all
    // four cities, which opens the list at full length.
    autocomplete->editor()->setFocus();
    QTest::keyClicks(autocomplete->editor(), QStringLiteral("Ca"));
    // The event only points to this data and does not own it, so it has to live until the event
    // has been delivered.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/ordonnance.pdf"))});
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dragging->dropTarget(), &drag);
    // Must come before the failure below is set: that failure serves one request only, and a first
    // picker still loading could use it up.
    c.waitUntil([picker] { return picker->phase() == PractitionerPicker::Phase::Loaded; });
    // A second picker, shown once the first has its list, meets a failing request.
    standin::Failure once;
    once.status = 500;
    once.times = 1;
    c.server().fail("GET", QStringLiteral("/api/v1/users/practitioners"), once);
    // Created only now, with the failure already waiting, so that its request for the
    // practitioners is the one refused with status 500.
    auto *failed = new PractitionerPicker([](const std::optional<UserSummary> &) {});
    // Placed right under the first picker. The card's heading and caption are items 0 and 1, the
    // picker is 2, so this one becomes 3.
    rich->insertWidget(rich->indexOf(picker) + 1, failed);
    c.waitUntil([failed] { return failed->phase() == PractitionerPicker::Phase::Failed; });
    // The first picker is expanded after the second has failed, so the picture holds an open list
    // and an error together.
    if (auto *header = picker->findChild<QWidget *>(QStringLiteral("pickerHeader"))) {
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &press);
    }
    c.settle(300);
    QMouseEvent tap(QEvent::MouseButtonPress, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // The click lands in the empty search field. Its search ignores the text, so the list can fill
    // without a key being typed.
    QApplication::sendEvent(templateSearch->editor(), &tap);
    c.settle(400);
    // Only asks for the deletion, so the window returned below is still alive for the caller, who
    // must be done with it before the event is processed. Deleting the window also deletes the
    // object the busy button waits for, which ends its task.
    g->deleteLater();
    return g;
});

// A small window with a single date field, whose picker is opened by its own button. The result is
// the modal dialog, or the window itself if no dialog came up.
SceneRegistrar datePicker("controls-date-picker", [](SceneContext &c) -> QWidget * {
    auto *g = new QWidget;
    g->setObjectName(QStringLiteral("controlGallery"));
    g->setAttribute(Qt::WA_StyledBackground);
    g->setStyleSheet(QStringLiteral("#controlGallery { background: #F4F6F9; }"));
    auto *layout = new QVBoxLayout(g);
    LabeledTextFieldParams d;
    d.label = QStringLiteral("Date de naissance");
    d.keyboardType = FieldKind::Date;
    d.initialValue = QStringLiteral("14/03/1986");
    auto *field = new LabeledTextField(d);
    layout->addWidget(field);
    layout->addStretch();
    g->resize(480, 200);
    g->show();
    c.settle(200);
    // The field must contain a tool button of this name, which is used without a test. The scene
    // also counts on click() returning while the dialog is still open: were it to block until the
    // dialog closed, the lookup below would find nothing to return.
    field->findChild<QToolButton *>(QStringLiteral("pickerButton"))->click();
    c.settle(400);
    // Asked of the application, since the field gives no access to the dialog it opens.
    QWidget *dialog = QApplication::activeModalWidget();
    // Deferred for the dialog's sake too: should it belong to this window, an immediate delete
    // would destroy it before it is returned.
    g->deleteLater();
    return dialog ? dialog : g;
});

} // namespace
