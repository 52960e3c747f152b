#pragma once

#include "frame/ui/display/Toast.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cmath>
#include <functional>

// Small helpers for widget tests.
namespace testing {

// Runs `action` on the next modal window that opens (a confirmation, a
// dialog) instead of blocking on it.
inline void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 30000)
{
    // The application holds it: a question that never came leaves nothing behind at exit.
    auto *timer = new QTimer(QCoreApplication::instance());
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action), elapsed, timeoutMs] {
        *elapsed += 20;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// Every text of the toast on screen, joined with "|"; "" when none shows.
// The toast keeps its message behind an expander, so every label counts.
inline QString toastText()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Confirms or cancels the next question asked in a modal dialog. The
// question about unsaved typing is confirmed by dropping the typing.
inline void answerNextQuestion(bool confirm)
{
    onNextModal([confirm](QWidget *dialog) {
        const bool aboutTyping = dialog->objectName() == QLatin1String("unsavedTypingQuestion");
        const char *name = aboutTyping ? (confirm ? "dropTypingButton" : "stayButton")
                                       : (confirm ? "confirmButton" : "cancelButton");
        if (auto *button = dialog->findChild<QPushButton *>(name))
            button->click();
    });
}

// Types as a French keyboard would: accented letters arrive as their text
// (QTest's own key clicks know only ASCII).
inline void typeFrench(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Turns the mouse wheel by `notches` (down when negative) with the pointer at
// `point` of `widget`, as the window system delivers it: to the widget under
// the pointer, then on to its parents while none takes it.
inline void turnWheel(QWidget *widget, QPoint point, int notches)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, point);
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, inWindow);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// The relative luminance of a colour as contrast rules define it.
inline double luminanceOf(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

inline double contrastOf(const QColor &a, const QColor &b)
{
    const double la = luminanceOf(a);
    const double lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well what is drawn in `image` (inside `area`, the whole image when
// empty) stands out from `background`: the contrast of its most distinct pixel.
inline double strongestContrast(const QImage &image, const QColor &background, QRect area = {})
{
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrastOf(image.pixelColor(x, y), background));
    return best;
}

// Tells `onShown` of every dialog shown while it lives (a question, a
// window), so a test counts how many times the user was asked.
class ShownDialogs : public QObject
{
public:
    explicit ShownDialogs(std::function<void(QDialog *)> onShown)
        : m_onShown(std::move(onShown))
    {
        qApp->installEventFilter(this);
    }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                m_onShown(dialog);
        return false;
    }

private:
    std::function<void(QDialog *)> m_onShown;
};

} // namespace testing
