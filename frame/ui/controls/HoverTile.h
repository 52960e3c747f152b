#pragma once

#include "frame/ui/controls/AutocompleteOption.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

// A suggestion row: the option's label, grey while the mouse is over it or
// the keyboard marks it, the clicking hand as pointer; a click hands the
// option over.
class HoverTile : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool marked READ isMarked)

public:
    HoverTile(AutocompleteOption option, std::function<void(const AutocompleteOption &)> onSelected,
              QWidget *parent = nullptr);

    // A second line under the label (the template searches show the model there).
    void setSubtitle(const QString &subtitle);
    // An icon before the texts, 22 px, vertically centred.
    void setLeadingIcon(const QIcon &icon);

    const AutocompleteOption &option() const { return m_option; }
    bool isHovered() const { return m_hovered; }

    // Marked from the keyboard (SuggestionList): drawn as under the mouse.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    // Hands the option over, as a click does.
    void choose();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AutocompleteOption m_option;
    std::function<void(const AutocompleteOption &)> m_onSelected;
    QLabel *m_subtitle = nullptr;
    QIcon m_icon;
    bool m_hovered = false;
    bool m_marked = false;
};
