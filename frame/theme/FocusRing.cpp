#include "frame/theme/FocusRing.h"

#include "frame/theme/Theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace theme {

namespace {

// Painted over its control, the size of it; it takes neither the mouse nor the focus.
class Ring : public QWidget
{
public:
    explicit Ring(QWidget *control)
        : QWidget(control)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (watched == parent() && event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // Two tones: the primary line reads on light surfaces, the white one
        // inside it on the primary rail and other dark ones.
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = qMin<qreal>(8, qMin(outer.width(), outer.height()) / 2);
        painter.setPen(QPen(primary, 2));
        painter.drawRoundedRect(outer, radius, radius);
        const QRectF inner = outer.adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRoundedRect(inner, qMax<qreal>(0, radius - 1.5), qMax<qreal>(0, radius - 1.5));
    }
};

class Follower : public QObject
{
public:
    using QObject::QObject;

    void follow(QWidget *now)
    {
        if (m_ring)
            delete m_ring.data();
        // A widget Tab never stops at (a page that holds the focus for its
        // fields) is not a control the keyboard is on.
        if (now && !marksItsOwnFocus(now) && (now->focusPolicy() & Qt::TabFocus) && now->width() > 0
            && now->height() > 0)
            m_ring = new Ring(now);
    }

private:
    QPointer<Ring> m_ring;
};

} // namespace

bool marksItsOwnFocus(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget))
        return true;
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

void installFocusRing()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || app->findChild<QObject *>(QStringLiteral("velmorFocusRing"), Qt::FindDirectChildrenOnly))
        return;
    auto *follower = new Follower(app);
    follower->setObjectName(QStringLiteral("velmorFocusRing"));
    QObject::connect(app, &QApplication::focusChanged, follower,
                     [follower](QWidget *, QWidget *now) { follower->follow(now); });
    follower->follow(QApplication::focusWidget());
}

} // namespace theme
