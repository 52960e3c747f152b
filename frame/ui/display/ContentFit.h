#pragma once

#include <QScrollArea>

class QDialog;

// Screens whose content changes while they are open (lines that appear as a
// date is typed, an error under a field) follow it: the dialog is as tall as
// its content asks, never taller than its window; beyond that its body
// scrolls.
namespace contentfit {

// Keeps `dialog` centred on `window`, as tall as its layout asks, at least
// `minimumShare` of the window's height (and `minimumHeight`) and at most the window's height,
// from now on and whenever its content changes. Its width is left as set.
void growWithContent(QDialog *dialog, QWidget *window, double minimumShare = 0, int minimumHeight = 0);

// Cuts the corners of an opaque top-level window to `radius`, whatever its
// size becomes. A see-through window would do it with its background, but
// shows black where no compositor runs.
void roundCorners(QWidget *window, qreal radius);

// The body of such a dialog: it asks for the whole height of its content, so
// the dialog grows with it until the window stops it, and then it scrolls.
// Squeezed by its neighbours, it still shows `leastHeight` of its content
// (all of it when shorter).
class ContentScrollArea : public QScrollArea
{
public:
    explicit ContentScrollArea(QWidget *parent = nullptr, int leastHeight = 160);

    // Never narrower than this, nor than its content where it does not
    // scroll sideways.
    void setLeastWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int contentHeight() const;
    int m_leastHeight;
    int m_leastWidth = 0;
    mutable int m_widthAsked = -1;
};

} // namespace contentfit
