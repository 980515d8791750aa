/*
 * Loads the turf, dirt and jump factor models into the window's state when it opens. AppPath is
 * refreshed first. A model that fails to load is logged under its own surface's wording, and the
 * remaining surfaces are still loaded.
 */
#include "model/expanded_window.h"

#include "common/kestrav_path.h"

namespace rw::model {

void LoadExpandedWindow(ExpandedState& s, SkipLog& log) {
    AppPath = GetAppPath();
    struct Load {
        Surface surface;
        FactorModel* model;
    };
    for (const Load& l :
         {Load{Surface::Turf, &s.TurfModel}, Load{Surface::Dirt, &s.DirtModel}, Load{Surface::Jump, &s.JumpModel}}) {
        if (auto failure = LoadFactorModel(l.surface, *l.model))
            log.record(ModelReadingWhat(l.surface), failure->failure());
    }
}

}  // namespace rw::model
