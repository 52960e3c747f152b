#pragma once

#include <QLabel>

// A one-line plain text that may be narrower than the text: it ends with "…"
// where it is cut and its tooltip then gives the whole text, so a column can
// be narrow without hiding what an address or a period reads. It asks for
// the whole text's width and needs only a few letters' width. The tooltip is
// its own: empty while the text shows whole.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    // The text to show whole when there is room. QLabel::text() reads what
    // is shown, the cut text included.
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    bool isElided() const { return text() != m_full; }

    // Never narrower than this text whole: a prompt of our own that stands
    // in the label until there is a name to show.
    void setLeastText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the label adds around its text: margins, indent, padding.
    int chrome() const;
    void elide();

    QString m_full;
    QString m_least;
};
