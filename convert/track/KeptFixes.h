#pragma once
// The fixes that a step of the shaping keeps, kept in place as it goes through them. A fix left
// out hands a loss of fix before it on to the next fix kept, so that a split at a loss of fix
// still falls where the receiver lost it; after the last fix, to whoever shapes what comes next.

#include <cstddef>
#include <vector>

#include "convert/track/Fix.h"

namespace convert {

class KeptFixes {
public:
    explicit KeptFixes(std::vector<Fix>& fixes) : m_fixes(fixes) {}

    // `fix` is one of the fixes not yet gone through, or a copy of it.
    void Keep(const Fix& fix) {
        Fix& kept = m_fixes[m_kept++];
        kept = fix;
        kept.lostBefore = kept.lostBefore || m_lost;
        m_lost = false;
    }
    void LeaveOut(const Fix& fix) { m_lost = m_lost || fix.lostBefore; }
    // The last fix kept, left out after all (a spike, once the fix after it shows it).
    void LeaveOutLast() { LeaveOut(m_fixes[--m_kept]); }

    std::size_t Count() const { return m_kept; }
    // The fix kept `back` places before the last (0: the last); there are more than `back`.
    const Fix& Last(std::size_t back = 0) const { return m_fixes[m_kept - 1 - back]; }

    // Cuts the fixes to those kept; a loss of fix after the last one kept sets *lossAfterLast.
    void Finish(bool* lossAfterLast) {
        m_fixes.resize(m_kept);
        if (lossAfterLast != nullptr && m_lost) {
            *lossAfterLast = true;
        }
    }

private:
    std::vector<Fix>& m_fixes;
    std::size_t m_kept = 0;
    bool m_lost = false;
};

}  // namespace convert
