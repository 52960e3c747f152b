#pragma once

#include "frame/text/PlainText.h"
#include "frame/ui/display/ElidedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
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
// to the rest, a text cut with no "…" or no tooltip that gives it whole. Used by the widget tests and by the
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

// How a label cuts its text where it shows it cut with no "…" or no tooltip
// giving the whole of it; empty when it shows whole, or cut as it should be.
// An elided label must say the whole text in its tooltip; any other label
// must hold its text: each line within its width, no word wider than it
// when it wraps (a wrapping label's height is read from its least size).
inline QString cutText(const QLabel *label)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    if (auto *elided = qobject_cast<const ElidedLabel *>(label)) {
        if (elided->isElided() && elided->toolTip() != plainToolTip(elided->fullText()))
            return QStringLiteral("cuts \"%1\" with no tooltip giving it whole").arg(elided->fullText().left(40));
        return {};
    }
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    if (room <= 0)
        return {};
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList pieces = label->wordWrap() ? line.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{line};
        for (const QString &piece : pieces)
            if (metrics.horizontalAdvance(piece) > room + 1)
                return QStringLiteral("cuts \"%1\" (%2 px in %3) with no \u2026").arg(piece.left(40))
                    .arg(metrics.horizontalAdvance(piece)).arg(room);
    }
    return {};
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
        if (auto *label = qobject_cast<QLabel *>(widget))
            if (const QString cut = cutText(label); !cut.isEmpty())
                found << describe(widget) + QLatin1Char(' ') + cut;
        if (auto *view = qobject_cast<QAbstractScrollArea *>(widget))
            if ((qobject_cast<QTextEdit *>(view) || qobject_cast<QPlainTextEdit *>(view)) && textViewCutsItsDocument(view))
                found << QStringLiteral("%1 shows %2 px of a %3 px text").arg(describe(widget))
                             .arg(view->viewport()->height()).arg(documentHeight(view));
    }
    return found;
}

} // namespace layoutcheck
