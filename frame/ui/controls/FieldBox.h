#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// The box every form field is drawn in: white, a 1 px #E0E0E0 border, corners
// of radius 8 and 10 px of space above and below; its label sits in small
// type at the top. A focused box takes the primary colour; a read-only one is
// filled with #F5F5F5.
class FieldBox : public QFrame
{
    Q_OBJECT

public:
    explicit FieldBox(const QString &label, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    void setTrailing(QWidget *trailing);
    void setReadOnlyLook(bool readOnly);
    void setErrorLook(bool error);
    void setFocusLook(bool focused);
    QLabel *labelWidget() const { return m_label; }

private:
    void restyle();

    QLabel *m_label;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QWidget *m_trailing = nullptr;
    bool m_readOnly = false;
    bool m_error = false;
    bool m_focused = false;
};
