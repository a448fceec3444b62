#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace lumieno {

// A dialog that Enter answers takes no Enter that was meant for what it came
// up over: one that comes sooner than kGuardMs after the dialog appeared, or
// one held down from before it (auto-repeated).
class EnterGuard
{
public:
    static constexpr int kGuardMs = 300;

    // The dialog is shown (the first time counts).
    void shown(qint64 now);
    // The key is an Enter the dialog must not take.
    bool holdsBack(const QKeyEvent& key, qint64 now) const;

private:
    qint64 m_shownAt = -1;
};

} // namespace lumieno
