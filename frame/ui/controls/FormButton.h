#pragma once

#include <QAbstractButton>
#include <QIcon>

class QVariantAnimation;

// The painted button of the forms: 40 px high with 9 px of space around it,
// corners of radius 8, its label in capitals. Filled buttons are the primary
// action; outlined ones are white.
class FormButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { Filled, Outlined };

    FormButton(const QString &label, Look look, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    // A fixed width of the visible button (the space around it excluded); 0 lets it follow its label.
    void setButtonWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int outerSpace = 9;
    static constexpr int buttonHeight = 40;
    static constexpr int radius = 8;

protected:
    // While spinning, a turning arc takes the icon's place.
    void setSpinning(bool spinning);
    bool isSpinning() const { return m_spinning; }

    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect buttonRect() const;

    QString m_label;
    Look m_look;
    int m_buttonWidth = 0;
    bool m_spinning = false;
    bool m_hovered = false;
    QVariantAnimation *m_spin;
};
