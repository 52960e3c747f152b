#pragma once

// One fuzzing target: a reader of the back-end's replies fed with arbitrary
// bytes. The same body runs under libFuzzer (built with clang) and in the
// replay test, which feeds it the kept corpus with the usual compiler.
//
// A reply the readers refuse raises AppError (JsonError, ApiError, a raised
// failure): that is the expected way to fail. Anything else escaping, a crash,
// a hang or a sanitizer report is a fault.

#include "frame/core/AppError.h"
#include "frame/net/ApiReply.h"
#include "frame/net/Json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace fuzz {

using Body = void (*)(const QByteArray &input);

// How many readers went through without refusing, since the count was last
// reset; the replay test reads it to check the crafted inputs.
inline int &readCount()
{
    static int count = 0;
    return count;
}

// Runs one reader; its AppError is the normal refusal and ends only that step,
// so every reader of a target sees every input.
inline void attempt(const std::function<void()> &step)
{
    try {
        step();
        ++readCount();
    } catch (const AppError &) {
    }
}

// The input as the client hands it to a data source, or nothing when the
// client itself would refuse the bytes (not JSON, nested too deep).
inline std::optional<Json> parsed(const QByteArray &input)
{
    try {
        return json::parse(input);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// The same body under each of these HTTP statuses: several readers decide on
// the status before they read the body.
inline QList<ApiReply> repliesOf(const Json &body, std::initializer_list<int> statuses = {200, 400})
{
    QList<ApiReply> out;
    for (const int status : statuses)
        out.append(ApiReply{status, body});
    return out;
}

// The value itself and, when it is an object with one, its "data": each item
// reader is tried on both, so that a corpus of whole replies reaches them.
inline QList<const Json *> shapesOf(const Json &value)
{
    QList<const Json *> out{&value};
    if (value.is_object())
        if (auto data = value.find("data"); data != value.end())
            out.append(&*data);
    return out;
}

struct Target
{
    QString name;
    Body body;
};

// Readers that lay text out (markdown into HTML) need the fonts of a GUI
// application: made once, on the offscreen platform, when none exists yet.
void ensureGuiApplication();

// The targets linked into this program (the replay test links them all).
QList<Target> &targets();

struct Registration
{
    Registration(const char *name, Body body) { targets().append({QString::fromLatin1(name), body}); }
};

} // namespace fuzz

#ifdef VELMOR_LIBFUZZER
#include <cstddef>
#include <cstdint>
#define VELMOR_FUZZ_TARGET(name)                                                                                   \
    static void velmorFuzzBody_##name(const QByteArray &input);                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                                        \
    {                                                                                                              \
        velmorFuzzBody_##name(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));                  \
        return 0;                                                                                                  \
    }                                                                                                              \
    static void velmorFuzzBody_##name(const QByteArray &input)
#else
#define VELMOR_FUZZ_TARGET(name)                                                                                   \
    static void velmorFuzzBody_##name(const QByteArray &input);                                                    \
    static const fuzz::Registration velmorFuzzRegistration_##name(#name, &velmorFuzzBody_##name);                  \
    static void velmorFuzzBody_##name(const QByteArray &input)
#endif
