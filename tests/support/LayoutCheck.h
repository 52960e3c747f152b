#pragma once

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

// What a person would see squeezed on a screen: a shown widget smaller than
// the least its content needs, a laid-out child running past its parent's
// edge, a text view shorter than its document that offers no way to scroll
// to the rest. Used by the widget tests and by the
// screenshots program, so that a scene fails as the screen would.
namespace layoutcheck {

inline QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            name += QStringLiteral(" in ") + up->objectName();
            break;
        }
    return name;
}

// The height the document of a text view needs in its viewport.
inline int documentHeight(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QTextEdit *>(widget))
        return int(std::ceil(edit->document()->documentLayout()->documentSize().height()));
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) {
        // The plain layout counts lines, not pixels.
        const int lines = int(plain->document()->documentLayout()->documentSize().height());
        return lines * plain->fontMetrics().lineSpacing() + 2 * int(plain->document()->documentMargin());
    }
    return 0;
}

// A text view that shows less than its document and cannot scroll to the rest.
inline bool textViewCutsItsDocument(const QAbstractScrollArea *view)
{
    const int needed = documentHeight(view);
    if (needed <= 0 || view->viewport()->height() + 1 >= needed)
        return false;
    const QScrollBar *bar = view->verticalScrollBar();
    const bool scrolls = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->maximum() > 0;
    return !scrolls;
}

// Whether `layout`, or a layout nested in it, places `widget`: a child that
// its parent's layout places must stay inside it, a scrolled or floating one
// need not.
inline bool places(const QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && places(item->layout(), widget)))
            return true;
    }
    return false;
}

// Every fault under `root` (itself included), one line each; empty when the
// screen holds.
inline QStringList faults(QWidget *root)
{
    QStringList found;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *widget : all) {
        if (!widget->isVisible() || widget->isWindow() != (widget == root))
            continue;
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        if (widget->objectName().startsWith(QLatin1String("qt_")) || widget->inherits("QScrollBar"))
            continue;
        // The parts a field places itself (its clear button), not a layout.
        if (widget->inherits("QLineEditIconButton"))
            continue;
        const QSizePolicy policy = widget->sizePolicy();
        QSize least = widget->minimumSizeHint();
        // A widget whose least size is merely its layout's is judged by what
        // it holds: a child below its own least or running past its edge.
        // Its layout's sum misleads in two places: a stack counts the least
        // of its hidden pages too, which lay themselves out anew when shown,
        // and a layout that trades height for width reads a stacked page's
        // wished height as its least. A word-wrapped text, or a widget that
        // states its own least, needs what it says for the width it has.
        if (const QLayout *own = widget->layout(); own && least == own->totalMinimumSize()) {
            least = QSize();
        } else if (widget->hasHeightForWidth() && least.height() > 0) {
            least.setHeight(widget->heightForWidth(widget->width()));
        }
        // A minimum set in code replaces the hint, as layouts read it.
        const QSize explicitMinimum = widget->minimumSize();
        if (explicitMinimum.width() > 0)
            least.setWidth(explicitMinimum.width());
        else if (policy.horizontalPolicy() == QSizePolicy::Ignored)
            least.setWidth(0);
        if (explicitMinimum.height() > 0)
            least.setHeight(explicitMinimum.height());
        else if (policy.verticalPolicy() == QSizePolicy::Ignored)
            least.setHeight(0);
        if (least.width() > 0 && widget->width() + 1 < least.width())
            found << QStringLiteral("%1 is %2 px wide, needs %3").arg(describe(widget)).arg(widget->width()).arg(least.width());
        if (least.height() > 0 && widget->height() + 1 < least.height())
            found << QStringLiteral("%1 is %2 px tall, needs %3").arg(describe(widget)).arg(widget->height()).arg(least.height());
        if (QWidget *parent = widget->parentWidget(); parent && widget != root && places(parent->layout(), widget)) {
            const QRect at = widget->geometry();
            if (at.bottom() > parent->height() + 1)
                found << QStringLiteral("%1 runs %2 px past the bottom of its parent").arg(describe(widget))
                             .arg(at.bottom() + 1 - parent->height());
            if (at.right() > parent->width() + 1)
                found << QStringLiteral("%1 runs %2 px past the right edge of its parent").arg(describe(widget))
                             .arg(at.right() + 1 - parent->width());
        }
        if (auto *view = qobject_cast<QAbstractScrollArea *>(widget))
            if ((qobject_cast<QTextEdit *>(view) || qobject_cast<QPlainTextEdit *>(view)) && textViewCutsItsDocument(view))
                found << QStringLiteral("%1 shows %2 px of a %3 px text").arg(describe(widget))
                             .arg(view->viewport()->height()).arg(documentHeight(view));
    }
    return found;
}

} // namespace layoutcheck
