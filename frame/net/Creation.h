#pragma once

#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

// A creation whose answer never came (a time-out, a lost connection) may well
// have been stored by a back-end that was only slow: its outcome is unknown,
// not failed. The form that sent it remembers what it sent; before it creates
// again it reads back whether that arrived and adopts it, so that pressing the
// button a second time never makes two. Every creation a user may retry goes
// through createOnce.
namespace creation {

// What reading back found: `read` false when the reading itself failed (the
// outcome stays unknown), else the record that arrived, or nothing.
template<typename T>
struct ReadBack
{
    bool read = false;
    std::optional<T> arrived;

    static ReadBack failed() { return {}; }
    static ReadBack nothing() { return {true, std::nullopt}; }
    static ReadBack found(T value) { return {true, std::move(value)}; }
};

// What the session keeps of the last creation of one kind for one owner left
// unanswered: what was sent. It is asked for by what is created and for whom
// (memoryFor), never made by a form, so that a form closed after a time-out
// and opened again for the same finds it and reads back first. Copies share
// it, so a creation still on its way outlives the form safely. Logging out
// forgets every one.
template<typename Sent>
class Unanswered
{
public:
    bool pending() const { return m_sent->has_value(); }
    const std::optional<Sent> &sent() const { return *m_sent; }
    void forget() { m_sent->reset(); }
    void remember(Sent sent) { *m_sent = std::move(sent); }

private:
    explicit Unanswered(std::shared_ptr<std::optional<Sent>> sent)
        : m_sent(std::move(sent))
    {
    }
    template<typename S>
    friend Unanswered<S> memoryFor(const QString &kind, const QString &owner);

    std::shared_ptr<std::optional<Sent>> m_sent;
};

namespace detail {
// The session's slot for `key`, made empty at its first use.
std::shared_ptr<void> &slot(const QString &key);
} // namespace detail

// The session's memory of `kind` (e.g. a route) created for `owner` (e.g. a
// patient's id, or what names the record when it has no owner yet).
template<typename Sent>
Unanswered<Sent> memoryFor(const QString &kind, const QString &owner)
{
    const QString key = kind + QChar(0x1f) + owner + QChar(0x1f) + QString::fromLatin1(typeid(Sent).name());
    std::shared_ptr<void> &held = detail::slot(key);
    if (!held)
        held = std::make_shared<std::optional<Sent>>();
    return Unanswered<Sent>(std::static_pointer_cast<std::optional<Sent>>(held));
}

// Logging out: nothing sent by one user is read back for the next.
void forgetAll();

// The texts a creation speaks with.
struct Wording
{
    // Shown when the answer did not come, e.g. "La consultation a peut-être
    // déjà été enregistrée…": never an invitation to simply press again.
    QString maybeSaved;
    // Carried by the success when what arrived was adopted.
    QString adopted;
    // The title over `maybeSaved`: the outcome is unknown, never "not saved".
    QString uncertainTitle;
};

template<typename Sent, typename T>
struct Steps
{
    // Reads the back-end and finds the record that `sent` created, if any.
    std::function<QCoro::Task<ReadBack<T>>(Sent sent)> findArrived;
    // Sends the creation; its result is marked `unanswered` when no answer came.
    std::function<QCoro::Task<ApiResult<T>>(Sent sent)> create;
    Wording wording;
};

// The answer when the outcome is (still) unknown: the one maybe-saved text,
// and the mark, so that the next press reads back first.
template<typename T>
ApiResult<T> unknownOutcome(const Wording &wording)
{
    ApiResult<T> result = ApiResult<T>::failure(wording.maybeSaved);
    result.unanswered = true;
    return result;
}

// Read back, then create: when the last creation of `memory` went unanswered,
// what it sent is looked for first. Found, it is adopted: the answer is a
// success with it and the `adopted` text, and nothing is sent. Not found, the
// creation is sent. When the reading fails too, nothing is sent and the
// outcome stays unknown. A creation left unanswered now is remembered.
template<typename Sent, typename T>
QCoro::Task<ApiResult<T>> createOnce(Unanswered<Sent> memory, Sent toSend, Steps<Sent, T> steps)
{
    if (memory.pending()) {
        const Sent earlier = *memory.sent();
        QCoro::Task<ReadBack<T>> reading = steps.findArrived(earlier);
        ReadBack<T> found = co_await std::move(reading);
        if (!found.read)
            co_return unknownOutcome<T>(steps.wording);
        memory.forget();
        if (found.arrived)
            co_return ApiResult<T>::successWithMessage(steps.wording.adopted, std::move(found.arrived));
    }
    QCoro::Task<ApiResult<T>> creating = steps.create(toSend);
    ApiResult<T> result = co_await std::move(creating);
    if (!result.succeeded && result.unanswered) {
        // The one text says what is known; the transport's own words would
        // only repeat it.
        memory.remember(std::move(toSend));
        co_return unknownOutcome<T>(steps.wording);
    }
    co_return result;
}

} // namespace creation
