// Polygons: convex fans (v0, vi, vi+1), drawn with the queue.

#include <cassert>

#include "glide/Board.h"
#include "glide/Glide.h"

// Fans out from vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4). The pipeline and clip
// are fetched once and shared by every triangle of the polygon.
void grDrawPolygonVertexList(int count, const GrVertex* vertices)
{
    glide::Board& board = glide::TheBoard();
    assert(!board.lfbLocked && "drawing while the frame buffer is locked");
    if (vertices == nullptr || count < 3 || !board.buffers.IsOpen())
    {
        return;
    }
    const glide::Pipeline& pipeline = glide::CurrentPipeline();
    const glide::ClipWindow clip = glide::VisibleClip(board);
    for (int i = 1; i + 1 < count; ++i)
    {
        board.queue.Add(pipeline, clip, vertices[0], vertices[i], vertices[i + 1]);
    }
}
