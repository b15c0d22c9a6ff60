#include "convert/track/ShapePath.h"

#include "convert/track/SimplifyTrack.h"
#include "convert/track/SplitTrack.h"

namespace convert {

bool ShapePath(std::vector<Fix>& fixes, const DocumentChoice& choice, const char* log,
               RunCounts& counts, const StopCheck& stop, const ShapeProgress& progress) {
    const bool timed = SplitTrack(fixes, choice, log, counts);
    const ShapeChoice& shape = choice.shape;
    if (shape.simplify || shape.maxPoints) {
        counts.simplifiedFrom = static_cast<DWORD>(fixes.size());
        if (shape.maxPoints) {
            counts.leftOutWithin =
                SimplifyTrackToBudget(fixes, *shape.maxPoints, shape.simplify, stop, progress);
        } else {
            SimplifyTrack(fixes, *shape.simplify, stop, progress);
        }
        counts.simplifiedTo = static_cast<DWORD>(fixes.size());
    }
    return timed;
}

}  // namespace convert
