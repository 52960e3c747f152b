#pragma once

#include "frame/net/ApiResult.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QToolButton>
#include <QWidget>

#include <functional>

class BusyIndicator;
class LabeledTextField;
class QKeyEvent;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// One entry of a conversation: the prompt as sent, or the reply (markdown) as received.
struct ChatMessage
{
    QString text;
    bool isUser = false;
};

// What a prompt is sent with: the screen that opens the panel decides.
using AssistantSend = std::function<QCoro::Task<ApiResult<QString>>(QString prompt)>;

struct AiAssistantChatParams
{
    AssistantSend onSend;
    std::function<void(const QString &html)> onCopy;
    bool showClose = true;
};

// A reply on screen: markdown without its HTML, in a read-only browser that
// loads no resource and opens no link. Whatever the reply holds, it cannot
// run, fetch or open anything.
class SafeMarkdownView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit SafeMarkdownView(const QString &markdown, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

    // Takes the width the text needs, at most `maxWidth`, and the height it then has.
    void fitTo(int maxWidth);

protected:
    void changeEvent(QEvent *event) override;

private:
    int m_maxWidth = 0;
};

// The copy button under a reply: "Copier", then "Copié !" with a green check
// mark, disabled for one second.
class CopyTextButton : public QToolButton
{
    Q_OBJECT

public:
    CopyTextButton(QString text, std::function<void()> onCopied, QWidget *parent = nullptr);

    bool isCopied() const { return m_copied; }
    QString textToCopy() const { return m_text; }

private:
    void copy();
    void showState();

    QString m_text;
    std::function<void()> m_onCopied;
    bool m_copied = false;
};

// What the panel shows while the conversation is empty; the lines are examples, not buttons.
class AiChatPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit AiChatPlaceholder(QWidget *parent = nullptr);
};

// The assistant's chat panel. Each prompt is sent alone through `onSend`;
// nothing of the conversation is kept once the panel closes.
class AiAssistantChat : public QWidget
{
    Q_OBJECT

public:
    explicit AiAssistantChat(AiAssistantChatParams params, QWidget *parent = nullptr);
    ~AiAssistantChat() override;

    const QList<ChatMessage> &messages() const { return m_messages; }
    bool isBusy() const { return m_busy; }

    LabeledTextField *input() const { return m_input; }
    QToolButton *sendButton() const { return m_send; }
    QToolButton *closeButton() const { return m_close; }
    // The error bar at the bottom of the panel, and its text.
    QLabel *snackBar() const { return m_snack; }
    QList<SafeMarkdownView *> replyViews() const;
    QList<CopyTextButton *> copyButtons() const;

    static inline const QString emptyReply = QStringLiteral("Réponse vide de l'IA.");

    // The send steps; the send button runs them.
    QCoro::Task<> send();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addMessage(const ChatMessage &message);
    void setBusy(bool busy);
    void showSnackBar(const QString &text);
    // Follows the end of the list from now on (a prompt just sent) or only
    // while the user has not scrolled up (a reply).
    void scrollToEnd(bool follow);
    void slideToEnd();
    void stopSlide();
    bool sends(QKeyEvent *key) const;
    int bubbleMaxWidth() const;
    void fitBubbles();

    AiAssistantChatParams m_params;
    QList<ChatMessage> m_messages;
    QString m_inputText;
    bool m_busy = false;

    QStackedWidget *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    BusyIndicator *m_busyIndicator = nullptr;
    LabeledTextField *m_input = nullptr;
    QToolButton *m_send = nullptr;
    QToolButton *m_close = nullptr;
    QLabel *m_snack = nullptr;
    QTimer *m_snackTimer = nullptr;
    // The list stays on its end while this holds: each growth of its range
    // (a bubble laid out) slides it there again. Scrolling up lets it go.
    bool m_followEnd = true;
    QPointer<QPropertyAnimation> m_slide;
};
