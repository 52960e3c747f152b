#pragma once

#include "frame/net/ApiResult.h"
#include "frame/net/Json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

// A creation whose answer never came (a time-out, a lost connection) may well
// have been stored by a back-end that was only slow: its outcome is unknown,
// not failed. The session remembers what was sent; before the same draft is
// sent again it reads back whether that arrived and adopts it, so that
// pressing the button a second time never makes two, and another creation is
// never taken for it. Every creation a user may retry goes through createOnce.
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

// What the session keeps of the creations of one kind for one owner left
// unanswered: what each sent, the draft itself. It is asked for by what is
// created and for whom (memoryFor), never made by a form, so that a form
// closed after a time-out and opened again for the same finds it and reads
// back first. Copies share it, so a creation still on its way outlives the
// form safely. Logging out forgets every one.
//
// A press continues an unanswered sending only when it sends that same draft
// (equal to it: the form still, or again, holds what went unanswered), or
// when it comes from the very draft that sent it and the form carries what
// was typed since to what arrived (Steps::draft). Another creation of the same
// kind for the same owner is another record: it never adopts the first, so
// `Sent` must say what the same draft is.
template<typename Sent>
    requires std::equality_comparable<Sent>
class Unanswered
{
public:
    bool pending() const { return !m_sent->isEmpty(); }
    // What went unanswered, oldest first.
    QList<Sent> sent() const
    {
        QList<Sent> all;
        for (const Entry &entry : *m_sent)
            all.append(entry.sent);
        return all;
    }
    // The unanswered sending a press of `draft`, sent from `from`, continues.
    std::optional<Sent> continuedBy(const Sent &draft, const std::shared_ptr<const void> &from = {}) const
    {
        for (const Entry &entry : *m_sent)
            if (entry.sent == draft)
                return entry.sent;
        if (from)
            for (const Entry &entry : *m_sent)
                if (entry.from.lock() == from)
                    return entry.sent;
        return std::nullopt;
    }
    void forget(const Sent &sent)
    {
        m_sent->removeIf([&sent](const Entry &entry) { return entry.sent == sent; });
    }
    void remember(Sent sent, const std::shared_ptr<const void> &from = {})
    {
        forget(sent);
        // A draft sent again, edited, replaces what it sent before.
        if (from)
            m_sent->removeIf([&from](const Entry &entry) { return entry.from.lock() == from; });
        m_sent->append(Entry{std::move(sent), from});
    }

private:
    struct Entry
    {
        Sent sent;
        std::weak_ptr<const void> from;
    };
    using Entries = QList<Entry>;

    explicit Unanswered(std::shared_ptr<Entries> sent)
        : m_sent(std::move(sent))
    {
    }
    template<typename S>
        requires std::equality_comparable<S>
    friend Unanswered<S> memoryFor(const QString &kind, const QString &owner);

    std::shared_ptr<Entries> m_sent;
};

// A body as a draft: without the moments the application stamps on a record
// when its form opens ("createdDate", "updatedDate"), at any depth. Two
// bodies that differ only there hold the same thing written.
OrderedJson asDraft(OrderedJson body);

namespace detail {
// The session's slot for `key`, made empty at its first use.
std::shared_ptr<void> &slot(const QString &key);
} // namespace detail

// The session's memory of `kind` (e.g. a route) created for `owner` (e.g. a
// patient's id, or what names the record when it has no owner yet).
template<typename Sent>
    requires std::equality_comparable<Sent>
Unanswered<Sent> memoryFor(const QString &kind, const QString &owner)
{
    const QString key = kind + QChar(0x1f) + owner + QChar(0x1f) + QString::fromLatin1(typeid(Sent).name());
    std::shared_ptr<void> &held = detail::slot(key);
    if (!held)
        held = std::make_shared<typename Unanswered<Sent>::Entries>();
    return Unanswered<Sent>(std::static_pointer_cast<typename Unanswered<Sent>::Entries>(held));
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
    // The draft the form writes, set only by a form that carries what was
    // typed in it since a sending to the record that sending made (an update
    // of the record it has open): a press of that draft, edited since,
    // continues what it sent. Left empty, only the same draft sent again does.
    std::shared_ptr<const void> draft;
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

// Read back, then create. When what is sent now is a draft that went
// unanswered, that is looked for first: found, it is adopted (the answer is a
// success with it and the `adopted` text) and nothing is sent; not found, it
// is sent; when the reading fails too, nothing is sent and the outcome stays
// unknown. A creation left unanswered now is remembered. Any other draft left
// unanswered is another record, never this one: once this one is answered,
// each is read back, and one that arrived stands as the record it is, in the
// lists that show it; the memory keeps only what could not be read.
template<typename Sent, typename T>
QCoro::Task<ApiResult<T>> createOnce(Unanswered<Sent> memory, Sent toSend, Steps<Sent, T> steps)
{
    if (const std::optional<Sent> earlier = memory.continuedBy(toSend, steps.draft)) {
        QCoro::Task<ReadBack<T>> reading = steps.findArrived(*earlier);
        ReadBack<T> found = co_await std::move(reading);
        if (!found.read)
            co_return unknownOutcome<T>(steps.wording);
        memory.forget(*earlier);
        if (found.arrived)
            co_return ApiResult<T>::successWithMessage(steps.wording.adopted, std::move(found.arrived));
    }
    const QList<Sent> others = memory.sent();
    QCoro::Task<ApiResult<T>> creating = steps.create(toSend);
    ApiResult<T> result = co_await std::move(creating);
    if (!result.succeeded && result.unanswered) {
        // The one text says what is known; the transport's own words would
        // only repeat it.
        memory.remember(std::move(toSend), steps.draft);
        co_return unknownOutcome<T>(steps.wording);
    }
    for (const Sent &other : others) {
        QCoro::Task<ReadBack<T>> reading = steps.findArrived(other);
        const ReadBack<T> found = co_await std::move(reading);
        if (found.read)
            memory.forget(other);
    }
    co_return result;
}

} // namespace creation
