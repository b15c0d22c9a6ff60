#include "convert/track/SimplifyTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <queue>
#include <utility>

#include "convert/track/DateFilterAndSplit.h"
#include "convert/track/GreatCircle.h"

namespace convert {

namespace {

struct Unit {
    double x, y, z;
};

Unit operator-(const Unit& a, const Unit& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Unit& a, const Unit& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Unit Cross(const Unit& a, const Unit& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The fix's position as a vector on the unit sphere.
Unit ToUnit(const Fix& fix) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double latitude = fix.latitude * kRadians;
    const double longitude = fix.longitude * kRadians;
    const double c = std::cos(latitude);
    return {c * std::cos(longitude), c * std::sin(longitude), std::sin(latitude)};
}

// The shorter great-circle arc between two positions, and how far a position lies from it,
// measured as the squared chord on the unit sphere to its nearest point: that grows with the
// distance on the ground, and needs no trigonometry per position. Every product is taken of
// differences between positions, which keep their digits however close the positions lie.
class Arc {
public:
    Arc(const Unit& a, const Unit& b) : m_a(a), m_b(b), m_normal(Cross(a, b - a)) {
        const double length = std::sqrt(Dot(m_normal, m_normal));
        // Positions micrometres apart are one point, whose distance is as good as the arc's.
        m_point = length < 1e-12;
        if (!m_point) {
            m_normal = {m_normal.x / length, m_normal.y / length, m_normal.z / length};
            m_pastA = Cross(m_normal, m_a);
            m_pastB = Cross(m_b, m_normal);
        }
    }

    double SquaredChord(const Unit& p) const { return SquaredChordFrom(p, -1); }

    // The squared chord of `p`, or -1 for a position nearer the arc's great circle than a sine
    // of `sineBelow` squared (SineBelow), which lies no farther than the chord it was made of.
    double SquaredChordFrom(const Unit& p, double sineBelow) const {
        const Unit fromA = p - m_a;
        const Unit fromB = p - m_b;
        // The nearest point of the whole great circle lies on the arc when p lies between
        // the planes through a and b at right angles to it; else an end is the nearest.
        if (!m_point && Dot(fromA, m_pastA) >= 0 && Dot(fromB, m_pastB) >= 0) {
            // s is the sine of the angle θ to the circle; 2 - 2 cos θ in a form that keeps its
            // digits for small angles.
            const double s = Dot(fromA, m_normal);
            if (s * s < sineBelow) {
                return -1;
            }
            return 2 * s * s / (1 + std::sqrt(std::max(0.0, 1 - s * s)));
        }
        return std::min(Dot(fromA, fromA), Dot(fromB, fromB));
    }

private:
    Unit m_a;
    Unit m_b;
    Unit m_normal;
    // The normals of the planes through a and b at right angles to the arc, towards it:
    // (a × (p - a)) · n is (p - a) · (n × a), and (p - b) × b likewise.
    Unit m_pastA{};
    Unit m_pastB{};
    bool m_point = false;
};

// The squared sine below which a position on an arc lies nearer than `chord`, less a margin
// far wider than the rounding of either: 2 - 2 cos θ is the chord, and sin² θ = c - c² / 4.
double SineBelow(double chord) {
    constexpr double kMargin = 1 - 1e-9;
    return chord <= 0 ? chord : (chord >= 2 ? 1 : chord - chord * chord / 4) * kMargin;
}

double ChordToMetres(double squaredChord) {
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(squaredChord) / 2));
}

// The positions of a span of a segment as unit vectors, so that the spans inside it, which
// the simplification visits again and again, need no trigonometry. It holds a bounded number
// of them: a longer span's positions are worked out at each visit.
class UnitCache {
public:
    UnitCache(const Fix* fixes, std::size_t count)
        : m_fixes(fixes), m_units(std::min(count, kCapacity)) {}

    // Whether the span from `a` to `b` is cached, after caching it if it fits.
    bool Covers(std::size_t a, std::size_t b) {
        if (a >= m_begin && b < m_end) {
            return true;
        }
        if (b - a >= m_units.size()) {
            return false;
        }
        for (std::size_t i = a; i <= b; ++i) {
            m_units[i - a] = ToUnit(m_fixes[i]);
        }
        m_begin = a;
        m_end = b + 1;
        return true;
    }
    const Unit& operator[](std::size_t i) const { return m_units[i - m_begin]; }

private:
    static constexpr std::size_t kCapacity = std::size_t{1} << 17;  // 3 MiB

    const Fix* m_fixes;
    std::vector<Unit> m_units;
    std::size_t m_begin = 0;  // the fixes cached, from m_begin to before m_end
    std::size_t m_end = 0;
};

// How many positions are measured between two questions whether to stop: well under a
// millisecond in an optimised build, some tens of them in a sanitized one.
constexpr std::size_t kWorkBetweenChecks = std::size_t{1} << 16;

// Counts the work done and asks, now and then, whether to stop, telling how far it is of
// `of` parts (fixes settled, or kept of a budget) as it asks.
class StopWatch {
public:
    StopWatch(const StopCheck& stop, const ShapeProgress& progress, std::size_t of)
        : m_stop(stop), m_progress(progress), m_of(of) {}
    bool Stopped(std::size_t work) {
        if (m_stopped || (!m_stop && !m_progress)) {
            return m_stopped;
        }
        m_work += work;
        if (m_work >= kWorkBetweenChecks) {
            m_work = 0;
            if (m_progress) {
                m_progress(m_done, m_of);
            }
            m_stopped = m_stop && m_stop();
        }
        return m_stopped;
    }
    void Done(std::size_t done) { m_done = done; }

private:
    const StopCheck& m_stop;
    const ShapeProgress& m_progress;
    std::size_t m_of;
    std::size_t m_done = 0;
    std::size_t m_work = 0;
    bool m_stopped = false;
};

// The fix farthest from the arc from `a` to `b`, of those between, and its squared chord.
struct Farthest {
    std::size_t at = 0;  // 0: none lies farther than was asked
    double chord = 0;
};

// Where in the span from `a` to `b` the fix farthest from the arc between them lies, if it lies
// farther than `farthest`. Of equally far fixes, the one nearest the span's middle: a receiver
// that stands still or laps a course repeats its positions exactly, and splitting there keeps
// the spans balanced.
// A long span is measured in pieces, asking `watch` between them; a stop gives none.
template <typename Position>
Farthest FindFarthest(std::size_t a, std::size_t b, double farthest, const Position& position,
                      StopWatch& watch) {
    const Arc arc(position(a), position(b));
    const std::size_t middle = a + (b - a) / 2;
    const auto offCentre = [middle](std::size_t i) { return i > middle ? i - middle : middle - i; };
    std::size_t at = 0;
    double sineBelow = SineBelow(farthest);
    for (std::size_t from = a + 1; from < b; from += kWorkBetweenChecks) {
        const std::size_t to = std::min(b, from + kWorkBetweenChecks);
        for (std::size_t i = from; i < to; ++i) {
            const double chord = arc.SquaredChordFrom(position(i), sineBelow);
            if (chord > farthest ||
                (chord == farthest && at != 0 && offCentre(i) < offCentre(at))) {
                farthest = chord;
                sineBelow = SineBelow(farthest);
                at = i;
            }
        }
        if (watch.Stopped(to - from)) {
            return {0, farthest};
        }
    }
    return {at, farthest};
}

// Spans of up to this many fixes always take the plain rule.
constexpr std::size_t kPlainSpan = 256;
// How many splits in a row may each leave all but an eighth of a long span to split again, once
// such splits have cost more than the shapes that receivers log give them.
constexpr unsigned kLopsidedSplits = 2;

// The work of lopsided splits that the plain rule may take on a segment of `count` fixes, as
// many positions as half of count log2 count: some times what a noisy drive, a receiver that
// stands still or a random walk gives them. Of those, the positions of spans too long for the
// cache, which cost their trigonometry at each visit, may be half.
struct LopsidedWork {
    explicit LopsidedWork(std::size_t count)
        : allowed(count * static_cast<std::size_t>(std::bit_width(count)) / 2) {}

    // Counts the split of a span of `length` fixes; true once either part is spent.
    bool Spent(std::size_t length, bool cached) {
        (cached ? cachedDone : uncachedDone) += length;
        return cachedDone + uncachedDone > allowed || uncachedDone > allowed / 2;
    }

    std::size_t allowed;
    std::size_t cachedDone = 0;
    std::size_t uncachedDone = 0;
};

// Douglas-Peucker over one segment, without recursion: the kept marks themselves hold what is
// left to do. Each span between two neighbouring kept fixes is either split at its farthest
// fix, whose mark is set, or done, and the work moves on to the next span.
// A shape whose farthest fixes lie next to their spans' ends (a zig-zag whose swing decays, a
// spiral, survey lanes) would have a span of n fixes split n times. Once lopsided splits, each
// of which leaves seven eighths of a long span to split again, have cost more than
// LopsidedWork, the kLopsidedSplits-th such split in a row splits the span at its middle as
// well: every long span then halves within a few splits, and the whole takes n log n. Every fix
// still lies within the tolerance of the path, which only keeps a few more fixes; a shape that
// is not slow keeps exactly the fixes of the plain rule.
// `first` is the segment's first fix in the whole path, which the progress counts in.
// False when it was stopped.
bool SimplifySegment(Fix* fixes, std::size_t count, double toleranceChord, std::size_t first,
                     StopWatch& watch) {
    for (std::size_t i = 0; i < count; ++i) {
        fixes[i].kept = i == 0 || i == count - 1;
    }
    UnitCache cache(fixes, count);
    // The spans still to come that lopsided splits left, by their first fix, with how many in a
    // row: they come in the order of their fixes, the last one pushed first.
    std::vector<std::pair<std::size_t, unsigned>> lopsided;
    LopsidedWork lopsidedWork(count);
    std::size_t a = 0;
    while (a + 1 < count) {
        std::size_t b = a + 1;
        while (!fixes[b].kept) {
            ++b;
        }
        unsigned inARow = 0;
        if (!lopsided.empty() && lopsided.back().first == a) {
            inARow = lopsided.back().second;
            lopsided.pop_back();
        }
        // Every fix before the span is settled.
        watch.Done(first + a);
        if (watch.Stopped(b - a)) {
            return false;
        }
        if (b - a >= 2) {
            const bool cached = cache.Covers(a, b);
            const std::size_t at =
                (cached ? FindFarthest(
                              a, b, toleranceChord, [&cache](std::size_t i) { return cache[i]; },
                              watch)
                        : FindFarthest(
                              a, b, toleranceChord,
                              [fixes](std::size_t i) { return ToUnit(fixes[i]); }, watch))
                    .at;
            if (watch.Stopped(0)) {
                return false;
            }
            if (at != 0) {
                fixes[at].kept = true;
                const std::size_t length = b - a;
                const std::size_t eighth = length / 8;
                if (length > kPlainSpan && (at - a <= eighth || b - at <= eighth)) {
                    const bool spent = lopsidedWork.Spent(length, cached);
                    if (++inARow >= kLopsidedSplits && spent) {
                        fixes[a + length / 2].kept = true;
                    } else {
                        // The long part, which comes next or after the short one.
                        lopsided.emplace_back(at - a <= eighth ? at : a, inARow);
                    }
                }
                continue;
            }
        }
        a = b;
    }
    return true;
}

// The squared chord of a distance in metres; half the earth's circumference or more is the
// longest chord there is.
double MetresToChord(double metres) {
    const double chord = 2 * std::sin(std::min(metres / kEarthRadius, std::numbers::pi) / 2);
    return chord * chord;
}

}  // namespace

void LeaveOutUnkept(std::vector<Fix>& fixes) {
    fixes.erase(
        std::remove_if(fixes.begin(), fixes.end(), [](const Fix& fix) { return !fix.kept; }),
        fixes.end());
}

double DistanceToArc(const Fix& p, const Fix& a, const Fix& b) {
    return ChordToMetres(Arc(ToUnit(a), ToUnit(b)).SquaredChord(ToUnit(p)));
}

void MarkSimplified(std::vector<Fix>& fixes, double tolerance, const StopCheck& stop,
                    const ShapeProgress& progress) {
    const double toleranceChord = MetresToChord(tolerance);
    StopWatch watch(stop, progress, fixes.size());
    for (std::size_t begin = 0, end = 0; begin < fixes.size(); begin = end) {
        end = SegmentEnd(fixes, begin);
        if (!SimplifySegment(fixes.data() + begin, end - begin, toleranceChord, begin, watch)) {
            return;
        }
    }
}

void SimplifyTrack(std::vector<Fix>& fixes, double tolerance, const StopCheck& stop,
                   const ShapeProgress& progress) {
    MarkSimplified(fixes, tolerance, stop, progress);
    LeaveOutUnkept(fixes);
}

double SimplifyTrackToBudget(std::vector<Fix>& fixes, std::size_t budget,
                             std::optional<double> tolerance, const StopCheck& stop,
                             const ShapeProgress& progress) {
    const double within = MarkSimplifiedToBudget(fixes, budget, tolerance, stop, progress);
    LeaveOutUnkept(fixes);
    return within;
}

double MarkSimplifiedToBudget(std::vector<Fix>& fixes, std::size_t budget,
                              std::optional<double> tolerance, const StopCheck& stop,
                              const ShapeProgress& progress) {
    StopWatch watch(stop, progress, std::min(budget, fixes.size()));
    // The spans still to split, the one whose farthest fix lies farthest first; of equal ones
    // the earliest, so that the fixes kept do not depend on the queue's order. A span that
    // lopsided splits left holds how many in a row, as SimplifySegment counts them.
    struct Span {
        std::size_t a, b;
        Farthest farthest;
        unsigned lopsidedInARow;
    };
    const auto later = [](const Span& x, const Span& y) {
        return x.farthest.chord != y.farthest.chord ? x.farthest.chord < y.farthest.chord
                                                    : x.a > y.a;
    };
    std::priority_queue<Span, std::vector<Span>, decltype(later)> spans(later);
    const auto position = [&fixes](std::size_t i) { return ToUnit(fixes[i]); };
    const auto add = [&](std::size_t a, std::size_t b, unsigned inARow) {
        if (b - a >= 2 && !watch.Stopped(0)) {
            spans.push({a, b, FindFarthest(a, b, -1, position, watch), inARow});
        }
    };
    // Each segment's ends, and the span between them.
    std::size_t kept = 0;
    for (std::size_t begin = 0, end = 0; begin < fixes.size(); begin = end) {
        end = SegmentEnd(fixes, begin);
        for (std::size_t i = begin; i < end; ++i) {
            fixes[i].kept = i == begin || i + 1 == end;
        }
        kept += end - begin == 1 ? 1 : 2;
        add(begin, end - 1, 0);
    }
    // The lopsided splits are bounded as SimplifySegment bounds them, the middle kept too while
    // the budget allows. The spans are visited out of their order, so none is cached: every
    // shape pays the trigonometry alike, and it counts as work of the cached kind.
    LopsidedWork lopsidedWork(fixes.size());
    // Without a tolerance, spans whose fixes lie on their arc are split too, while the budget
    // allows: the fewest fixes are left out.
    const double toleranceChord = tolerance ? MetresToChord(*tolerance) : -1;
    while (!spans.empty() && kept < budget && spans.top().farthest.chord > toleranceChord &&
           !watch.Stopped(0)) {
        watch.Done(kept);
        const Span span = spans.top();
        spans.pop();
        const std::size_t at = span.farthest.at;
        fixes[at].kept = true;
        ++kept;
        const std::size_t length = span.b - span.a;
        const std::size_t eighth = length / 8;
        const bool longAfter = at - span.a <= eighth;
        if (length <= kPlainSpan || !(longAfter || span.b - at <= eighth)) {
            add(span.a, at, 0);
            add(at, span.b, 0);
            continue;
        }
        const unsigned inARow = span.lopsidedInARow + 1;
        if (lopsidedWork.Spent(length, true) && inARow >= kLopsidedSplits && kept < budget) {
            const std::size_t middle = span.a + length / 2;
            fixes[middle].kept = true;
            ++kept;
            const auto [first, second] = std::minmax(at, middle);
            add(span.a, first, 0);
            add(first, second, 0);
            add(second, span.b, 0);
        } else {
            add(span.a, at, longAfter ? 0 : inARow);
            add(at, span.b, longAfter ? inARow : 0);
        }
    }
    return spans.empty() || spans.top().farthest.chord <= 0
               ? 0
               : ChordToMetres(spans.top().farthest.chord);
}

}  // namespace convert
