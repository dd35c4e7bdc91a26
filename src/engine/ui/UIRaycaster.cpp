/*
 * Walks the root canvases in reverse draw order, tests each visited graphic against the point and
 * joins the hits into one list, front to back. The flags and the clip are tested first, then the
 * rectangle and last the graphic's own HitTest; all must pass.
 */
#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

std::vector<RaycastResult> UIRaycaster::RaycastAll(Vec2 point) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    // Topmost canvas first: the highest sorting order, and of equals the later one.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<RaycastResult> inCanvas;
        int depth = 0;
        CanvasWalk::Visit(*canvas, [&](Graphic& g, const CanvasWalk::State& s) {
            // Counted before the tests, so depth is the place in the whole walk: if the second of
            // three graphics is rejected, the hits have depths 0 and 2.
            int d = depth++;
            if (!g.raycastTarget || !s.raycasts || !s.clip.Contains(point)) return;
            RectTransform* rt = g.rectTransform();
            Vec2 local;
            if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, point, local)) return;
            if (!g.HitTest(local)) return;
            RaycastResult r;
            r.gameObject = Ref<Object>(g.gameObject());
            r.graphic = Ref<Graphic>(&g);
            r.canvas = Ref<Canvas>(canvas);
            r.screenPosition = point;
            r.sortingOrder = canvas->sortingOrder;
            r.depth = d;
            inCanvas.push_back(r);
        });
        // The walk goes back to front, while the result must run the other way.
        std::reverse(inCanvas.begin(), inCanvas.end());
        hits.insert(hits.end(), inCanvas.begin(), inCanvas.end());
    }
    return hits;
}

}  // namespace engine
