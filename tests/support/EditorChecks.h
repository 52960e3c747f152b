#pragma once

#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include <functional>

// What the editor tables read and do on what the application shows: the
// fields the user edits, the declared editor holding each, and a change made
// as a user makes it.
namespace testing {

inline bool isTypingQuestion(const QWidget *w)
{
    return w && w->objectName() == QStringLiteral("unsavedTypingQuestion");
}

// Where a widget sits, for a failure message.
inline QString pathOf(const QWidget *widget)
{
    QStringList chain;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        chain.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return chain.join(QLatin1Char('/'));
}

inline bool shownAndUsable(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

// The declared editor that holds `widget`, through the form a control was
// made for when the form placed it elsewhere (a dialog's action row).
inline unsavedtyping::Editor *editorOf(QWidget *widget)
{
    if (unsavedtyping::Editor *editor = unsavedtyping::of(widget))
        return editor;
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *cancel = qobject_cast<CancelEntryButton *>(w))
            return unsavedtyping::of(cancel->owner());
    return nullptr;
}

// The fields the user can edit on `surface` (its own window part), shown.
inline QList<QWidget *> editableFields(QWidget *surface)
{
    QList<QWidget *> found;
    for (QWidget *field : unsavedtyping::fieldsOf(surface))
        if (shownAndUsable(field))
            found.append(field);
    return found;
}

// What `surface` holds outside any declared editor: its fields, and its
// "Annuler" that would drop them.
inline QStringList undeclared(QWidget *surface)
{
    QStringList found;
    for (QWidget *field : editableFields(surface))
        if (!editorOf(field))
            found << pathOf(field);
    for (auto *cancel : surface->findChildren<CancelEntryButton *>())
        if (shownAndUsable(cancel) && !editorOf(cancel) && !editableFields(cancel->window()).isEmpty())
            found << pathOf(cancel);
    return found;
}

// Changes what `field` holds as a user would; false when it cannot.
inline bool change(QWidget *field)
{
    field->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        QTest::mouseClick(line, Qt::LeftButton);
        line->end(false);
        QTest::keyClicks(line, QStringLiteral("7"));
        return true;
    }
    if (auto *text = qobject_cast<QTextEdit *>(field)) {
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral("x"));
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->moveCursor(QTextCursor::End);
        QTest::keyClicks(plain, QStringLiteral("x"));
        return true;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field)) {
        QTest::keyClick(spin, Qt::Key_Up);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        if (combo->count() < 2)
            return false;
        QTest::mouseClick(combo, Qt::LeftButton);
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        if (QWidget *popup = combo->view() ? combo->view()->window() : nullptr)
            popup->hide();
        return true;
    }
    if (auto *box = qobject_cast<QAbstractButton *>(field)) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        return true;
    }
    return false;
}

// How to change what an editor holds when its content is not a field (a
// document added, a tooth, a row, a card), by the editor widget's class.
// An editor whose content is its fields needs no row: one of them is changed.
// A table fills in the steps for the editors it opens.
using ChangeStep = std::function<bool(QWidget *)>;
inline QHash<QString, ChangeStep> &changeSteps()
{
    static QHash<QString, ChangeStep> steps;
    return steps;
}

// Changes one kind of content `editor` holds; false when it holds none.
inline bool changeContent(unsavedtyping::Editor *editor)
{
    QWidget *widget = editor->editor();
    const auto step = changeSteps().constFind(QString::fromLatin1(widget->metaObject()->className()));
    if (step != changeSteps().constEnd())
        return (*step)(widget);
    for (QWidget *field : editableFields(widget))
        if (editorOf(field) == editor && change(field))
            return true;
    return false;
}

} // namespace testing
