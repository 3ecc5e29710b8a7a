/*
 * Turns a racing line's nodes into a ground plan and draws it, fitted into a box, on a MenuCanvas.
 * OutlineOf splits the nodes into the lap and the pit lane. FitInto measures both together and
 * builds a Fit that turns, scales and centres plan points into picture points. DrawCircuitMap
 * draws the kerb, pit lane, track and start line through that one Fit, so they all share the same
 * scale.
 */
#include "kit/menu/CircuitMapPicture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/race/CircuitGenerator.h"
#include "kit/race/DemoCircuits.h"
#include "race/RacingLine.h"

namespace kit
{
namespace
{
struct Fit
{
    bool turned = false;  // a plan taller than wide is turned a quarter
    double scale = 1.0;
    Point planCentre;
    Point boxCentre;

    // When turned, plan (x, y) becomes (y, -x) before scaling; y is also negated because picture
    // rows run down. With scale 2, plan centre (0, 0) and box centre (100, 50), plan (10, 5) lands
    // at (120, 40) unturned and at (110, 70) turned.
    Point operator()(Point plan) const
    {
        const double x = turned ? plan.y : plan.x;
        const double y = turned ? -plan.x : plan.y;
        const double cx = turned ? planCentre.y : planCentre.x;
        const double cy = turned ? -planCentre.x : planCentre.y;
        return {boxCentre.x + (x - cx) * scale, boxCentre.y - (y - cy) * scale};
    }
};

struct PlanBounds
{
    double left;
    double right;
    double bottom;
    double top;
};

// The lap must not be empty, because its first point seeds the bounds; the bounds then take in the
// pit lane as well.
PlanBounds BoundsOf(const CircuitOutline& outline)
{
    PlanBounds bounds{outline.lap.front().x, outline.lap.front().x, outline.lap.front().y,
                      outline.lap.front().y};
    for (const std::vector<Point>* points : {&outline.lap, &outline.pitLane})
    {
        for (const Point& point : *points)
        {
            bounds.left = std::min(bounds.left, point.x);
            bounds.right = std::max(bounds.right, point.x);
            bounds.bottom = std::min(bounds.bottom, point.y);
            bounds.top = std::max(bounds.top, point.y);
        }
    }
    return bounds;
}

Fit FitInto(const CircuitOutline& outline, const Box& box, double margin)
{
    const auto [left, right, bottom, top] = BoundsOf(outline);
    Fit fit;
    fit.turned = TurnedOnMaps(outline);
    // Both extents are floored at 1 metre so that a plan with no extent in one direction does not
    // divide by zero.
    const double across = std::max(fit.turned ? top - bottom : right - left, 1.0);
    const double down = std::max(fit.turned ? right - left : top - bottom, 1.0);
    // Taking the smaller of the two ratios keeps the proportions. A 366 x 330 box with margin 10
    // and a plan 1000 across and 600 down gives min(346/1000, 310/600) = 0.346.
    fit.scale = std::min((box.right - box.left - 2.0 * margin) / across,
                         (box.bottom - box.top - 2.0 * margin) / down);
    fit.planCentre = {(left + right) / 2.0, (bottom + top) / 2.0};
    fit.boxCentre = {(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
    return fit;
}

void DrawPath(MenuCanvas& canvas, const std::vector<Point>& points, const Fit& fit, bool closed,
              double width, uint32_t colour)
{
    // A closed path joins the last point back to the first through the modulo. An open path draws
    // size - 1 segments, which is none for fewer than two points.
    for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i)
    {
        canvas.Line(fit(points[i]), fit(points[(i + 1) % points.size()]), width, colour);
    }
}
}  // namespace

bool TurnedOnMaps(const CircuitOutline& outline)
{
    if (outline.lap.empty())
    {
        return false;
    }
    const PlanBounds bounds = BoundsOf(outline);
    return bounds.top - bounds.bottom > bounds.right - bounds.left;
}

CircuitOutline OutlineOf(const RacingLine& line)
{
    CircuitOutline outline;
    // Nodes below pitLaneFirstNode form the lap, and nodes from there up to pitLaneEndNode form
    // the pit lane; each node's z becomes the plan's y.
    for (uint16_t node = 0; node < line.pitLaneFirstNode; ++node)
    {
        outline.lap.push_back({line.nodes[node].x, line.nodes[node].z});
    }
    for (uint16_t node = line.pitLaneFirstNode; node < line.pitLaneEndNode; ++node)
    {
        outline.pitLane.push_back({line.nodes[node].x, line.nodes[node].z});
    }
    return outline;
}

std::vector<CircuitOutline> DemoCircuitOutlines(std::string& error)
{
    std::vector<CircuitOutline> outlines;
    for (const DemoCircuit& circuit : DemoCircuits())
    {
        const std::optional<GeneratedCircuit> generated =
            GenerateCircuitLine(circuit.shape, BikeClass::Class125, error);
        if (!generated)
        {
            // The first failure prefixes the circuit's key to the reason and drops the outlines
            // made so far.
            error = std::string(circuit.key) + ": " + error;
            return {};
        }
        outlines.push_back(OutlineOf(*generated->line));
    }
    return outlines;
}

void DrawCircuitMap(MenuCanvas& canvas, const CircuitOutline& outline, const Box& box,
                    const MapStyle& style)
{
    // Two lap points are needed for the start line's direction, and this check also keeps BoundsOf
    // off an empty lap.
    if (outline.lap.size() < 2)
    {
        return;
    }
    const double edge = style.kerb != 0 ? 2.0 : 0.0;
    // The margin keeps half the ribbon, its kerb edge and one more pixel inside the box.
    const Fit fit = FitInto(outline, box, style.trackWidth / 2.0 + edge + 1.0);
    const double pitWidth = std::max(2.0, style.trackWidth / 2.0);
    // The kerb is the same paths drawn two pixels wider on each side, and it is drawn first so
    // that the pit lane and track cover all of it except the rim. The track goes last, over the
    // pit lane where the two meet.
    if (style.kerb != 0)
    {
        DrawPath(canvas, outline.lap, fit, true, style.trackWidth + 2.0 * edge, style.kerb);
        DrawPath(canvas, outline.pitLane, fit, false, pitWidth + 2.0 * edge, style.kerb);
    }
    DrawPath(canvas, outline.pitLane, fit, false, pitWidth, style.pitLane);
    DrawPath(canvas, outline.lap, fit, true, style.trackWidth, style.track);
    // The start line across the track at the first node.
    const Point start = fit(outline.lap[0]);
    const Point next = fit(outline.lap[1]);
    const double dx = next.x - start.x;
    const double dy = next.y - start.y;
    // The length is floored so that coincident first nodes do not divide by zero.
    const double length = std::max(std::hypot(dx, dy), 1e-6);
    const double reach = style.trackWidth / 2.0 + edge;
    // The direction of travel is turned a quarter and scaled to half the track width plus the
    // kerb, so the line spans the ribbon. With width 6 and a kerb, it reaches 5 pixels to each
    // side.
    const Point across{-dy / length * reach, dx / length * reach};
    canvas.Line({start.x - across.x, start.y - across.y}, {start.x + across.x, start.y + across.y},
                std::max(2.0, style.trackWidth / 3.0), style.startLine);
}
}  // namespace kit
