/*
 * Walks a collision body's partition tree from its root, taking the front child when the plane
 * distance is above zero and the back child otherwise, until no child remains. Leaving by the back
 * sets depth to the number of nodes visited; leaving by the front, or reaching a node without a
 * splitter polygon, leaves depth 0.
 */
#include "race/ground/BspQuery.h"

#include "core/world/MeshRecords.h"

void BspPointInside(BspQuery& query)
{
    query.depth = 0;
    if (query.body == nullptr)
    {
        return;
    }
    const BspNode* node = query.body->nodes.get();
    uint32_t visited = 0;
    while (node != nullptr)
    {
        ++visited;
        const PolygonRecord* splitter = node->firstPolygon.get();
        if (splitter == nullptr)
        {
            return;
        }
        const Plane& plane = splitter->plane;
        // lastDistance keeps the distance to the last plane tested, which callers can read.
        query.lastDistance = plane.normal.x * query.x + plane.normal.y * query.y +
                             plane.normal.z * query.z + plane.d;
        if (query.lastDistance > 0.0f)
        {
            node = node->positiveChild.get();
            if (node == nullptr)
            {
                return;
            }
        }
        else
        {
            node = node->negativeChild.get();
            if (node == nullptr)
            {
                query.depth = visited;
                return;
            }
        }
    }
}
