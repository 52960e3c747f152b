#pragma once

#include "frame/ui/controls/AutocompleteOption.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

// A suggestion row: the option's label, grey while the mouse is over it, the
// clicking hand as pointer; a click hands the option over.
class HoverTile : public QWidget
{
    Q_OBJECT

public:
    HoverTile(AutocompleteOption option, std::function<void(const AutocompleteOption &)> onSelected,
              QWidget *parent = nullptr);

    // A second line under the label (the template searches show the model there).
    void setSubtitle(const QString &subtitle);
    // An icon before the texts, 22 px, vertically centred.
    void setLeadingIcon(const QIcon &icon);

    const AutocompleteOption &option() const { return m_option; }
    bool isHovered() const { return m_hovered; }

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
};
