/*
 * Turns the destruction of an editor with unsaved typing into a test failure, provided an event is
 * being delivered at that moment. checkLostTyping registers the callback, which walks the call
 * stack to find the event and the functions in between. The pause count and the current capture,
 * shared by the whole program, decide whether a report is dropped, stored or fails the test.
 */
#include "tests/support/LostTyping.h"

#include "frame/ui/display/UnsavedTyping.h"

#include <QStringList>
#include <QTest>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>

namespace testing {

namespace {

// A count, not a flag, so pauses can nest: when one of two ends, 1 remains and reports stay off.
int paused = 0;
LostTypingCapture *capture = nullptr;

struct Frames
{
    // The functions that led here, innermost first, down to the event that started it.
    QStringList names;
    bool inEvent = false;
};

Frames framesHere()
{
    // A delivery more than 128 frames up is not seen, and the destruction then counts as outside
    // any event.
    void *addresses[128];
    const int count = backtrace(addresses, 128);
    Frames frames;
    for (int i = 0; i < count && !frames.inEvent; ++i) {
        Dl_info info;
        if (!dladdr(addresses[i], &info) || !info.dli_sname)
            continue;
        // An event is being delivered: sent or posted (notifyInternal2), or
        // handed straight to the application, as QTest's clicks and keys are.
        static const char *const delivering[] = {"_ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent",
                                                 "_ZN12QApplication6notifyEP7QObjectP6QEvent",
                                                 "_ZN15QGuiApplication6notifyEP7QObjectP6QEvent",
                                                 "_ZN16QCoreApplication6notifyEP7QObjectP6QEvent"};
        // Compared in mangled form, before demangling. The delivering frame is still added to the
        // names, then the loop stops.
        for (const char *name : delivering)
            if (qstrcmp(info.dli_sname, name) == 0)
                frames.inEvent = true;
        int status = -1;
        // The buffer comes from malloc, hence std::free once QString has copied it. A plain C name
        // such as main fails to demangle and is kept as it is.
        char *demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        const QString name = status == 0 && demangled ? QString::fromLatin1(demangled)
                                                      : QString::fromLatin1(info.dli_sname);
        std::free(demangled);
        // The telling itself, and the standard library's plumbing, say nothing to act on.
        if (name.startsWith(QLatin1String("std::")) || name.startsWith(QLatin1String("testing::"))
            || name.startsWith(QLatin1String("unsavedtyping::Editor::~Editor")))
            continue;
        frames.names << name;
    }
    return frames;
}

} // namespace

// Stands outside the unnamed namespace because LostTypingCapture names it as a friend, which opens
// m_seen to it.
struct LostTypingTeller
{
    static void told(const unsavedtyping::Lost &lost);
};

void LostTypingTeller::told(const unsavedtyping::Lost &lost)
{
    if (paused > 0 || !QTest::currentTestFunction())
        return;
    const Frames frames = framesHere();
    if (!frames.inEvent)
        return;
    const QString message = QStringLiteral("an editor was destroyed holding unsaved typing nobody answered for: "
                                           "\"%1\", %2\n  where: %3\n  destroyed from: %4")
                                .arg(lost.what, lost.editor, lost.path.join(QStringLiteral(" > ")),
                                     frames.names.join(QStringLiteral("\n    <- ")));
    if (capture)
        capture->m_seen << message;
    else
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

void checkLostTyping()
{
    unsavedtyping::onLostTyping(&LostTypingTeller::told);
}

LostTypingPause::LostTypingPause()
{
    ++paused;
}

LostTypingPause::~LostTypingPause()
{
    --paused;
}

LostTypingCapture::LostTypingCapture()
    : m_outer(capture)
{
    capture = this;
}

LostTypingCapture::~LostTypingCapture()
{
    // Captures must end in reverse order of creation, as scoped objects do, so that the outer one
    // restored here is still alive.
    capture = m_outer;
}

} // namespace testing
