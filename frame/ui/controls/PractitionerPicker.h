#pragma once

#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/ControlLookups.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;
class QToolButton;
class QVBoxLayout;
class RemoteView;
class UserAvatar;

// Choose one of the practice's practitioners, or clear the choice. The list is
// asked of `load` once, when the picker first shows, and never reloaded;
// without a `load`, the picker uses the practitioners lookup of ControlLookups.
// The callback receives the chosen practitioner, or nullopt once cleared.
class PractitionerPicker : public QFrame
{
    Q_OBJECT

public:
    using OnSelected = std::function<void(const std::optional<UserSummary> &)>;
    explicit PractitionerPicker(OnSelected onSelected, QWidget *parent = nullptr);
    PractitionerPicker(ControlLookups::Practitioners load, OnSelected onSelected, QWidget *parent = nullptr);

    enum class Phase { NotStarted, Loading, Failed, Loaded };
    Phase phase() const { return m_phase; }
    const std::optional<UserSummary> &selected() const { return m_selected; }
    bool isExpanded() const;

    static inline const QString loadErrorTitle = QStringLiteral("Erreur de chargement");
    static inline const QString choosePrompt = QStringLiteral("Sélectionnez un praticien");
    static inline const QString clearTip = QStringLiteral("Effacer le choix");

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    void showFailure(const QString &text);
    void showList(const QList<UserSummary> &practitioners);
    void select(const std::optional<UserSummary> &user);
    void setExpanded(bool expanded);
    void refreshHeader();

    ControlLookups::Practitioners m_load;
    OnSelected m_onSelected;
    QVBoxLayout *m_stack;
    RemoteView *m_remote = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_listPage;
    QWidget *m_header = nullptr;
    UserAvatar *m_headerAvatar = nullptr;
    ElidedLabel *m_headerTitle = nullptr;
    ElidedLabel *m_headerSubtitle = nullptr;
    QLabel *m_chevron = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    Phase m_phase = Phase::NotStarted;
    std::optional<UserSummary> m_selected;
};
