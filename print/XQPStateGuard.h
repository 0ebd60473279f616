#pragma once
#include "XQPPreview.h"

// Sets a state of the preview for a scope and puts Idle back however the
// scope is left.
class StateGuard {
public:
    StateGuard(TXQPPreview &p, TPreviewState s) : m_p(p) { m_p.SetPreviewState(s); }
    ~StateGuard() { m_p.SetPreviewState(XQPIdle); }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    TXQPPreview &m_p;
};
