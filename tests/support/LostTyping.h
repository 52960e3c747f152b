#pragma once

// Read by every test through the shared precompiled header: every test
// program fails a test function in which the program destroys an editor that
// holds unsaved typing nobody answered for (neither saved nor dropped through
// the one question), naming the editor, where it sat and what destroyed it.
//
// What counts is a destruction the program makes while it handles an event
// (a click, a key, a reply, a timer, a deferred deletion): that is how every
// path of the running program reaches it. A test's own deletion of what it
// made (its window going out of scope, its cleanup deleting what it left
// open) runs outside any event and is not a path of the program; nor is what
// the fixture ends on its way out (LostTypingPause).
#include <QCoreApplication>
#include <QStringList>

namespace testing {

// Starts the check in this program; its application's start calls it.
void checkLostTyping();

// While one lives, a going editor is not the test's doing: the fixture's own
// teardown of what the test left.
class LostTypingPause
{
public:
    LostTypingPause();
    ~LostTypingPause();
    LostTypingPause(const LostTypingPause &) = delete;
    LostTypingPause &operator=(const LostTypingPause &) = delete;
};

// While one lives, what would fail the test function is kept for it to read
// instead: the fixture's own test of the check.
class LostTypingCapture
{
public:
    LostTypingCapture();
    ~LostTypingCapture();
    LostTypingCapture(const LostTypingCapture &) = delete;
    LostTypingCapture &operator=(const LostTypingCapture &) = delete;
    QStringList seen() const { return m_seen; }

private:
    friend struct LostTypingTeller;
    QStringList m_seen;
    LostTypingCapture *m_outer = nullptr;
};

namespace detail {
inline const bool lostTypingChecked = (qAddPreRoutine(&checkLostTyping), true);
} // namespace detail

} // namespace testing
