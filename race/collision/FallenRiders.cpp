/*
 * Moves each downed rider's bike through its slide and tumble every step, and takes it off the
 * circuit once it has lain still long enough. SimulateFallenRider works in a fixed order: it wears
 * down the spin with the energy lost to friction, advances the tumble angles and settles them on
 * slow or digging surfaces, derives the speed from the remaining energy, turns the heading, slides
 * the bike over the ground, recomputes the body points, presses them against the ground and places
 * the scene nodes through the channels. Only at standstill does the crash timer count down; once
 * it goes below zero the rider's parts are hidden and the bike is moved out of the way. Every walk
 * shares the world's one ground query, starting from the bike's crashTriangle.
 */
#include "race/collision/FallenRiders.h"

#include <algorithm>
#include <cmath>

#include "core/util/MathUtils.h"
#include "core/world/WorldObject.h"
#include "race/BikeRecord.h"
#include "race/ChannelList.h"
#include "race/RaceEvents.h"
#include "race/SimMath.h"
#include "race/collision/CrossedEdge.h"

namespace
{
constexpr float kGravity = 9.81f;
// Compared with the bike's speed in m/s.
constexpr float kSettleSpeed = 30.0f;  // below it the tumble settles
constexpr float kSettleRate = 4.0f;    // rad/s^2 towards a resting angle
// At or below this speed the energy is cleared and the crash timer runs.
constexpr float kStandstill = 0.01f;
constexpr float kSlideTurn = 0.1f;  // towards the slide direction, per m/s
constexpr float kYawPerSpin = 3.0f;
// Shares of the move are 1.0, 0.8 … 0.0; the last attempt is a zero-length walk.
constexpr uint32_t kMoveRetries = 5;
constexpr float kHardTouchdown = 1.0f;  // m/s downwards
constexpr float kSoundPerSpeed = 0.125f;
// The effect levels a sliding bike sets: its slide, which the camera's rider is heard with, and
// the loop its impact plays on.
constexpr size_t kSlideSoundLevel = 4;
constexpr size_t kImpactLoopLevel = 5;
// Both the reflection factor of the velocity and the factor the energy is scaled by.
constexpr float kEdgeBounce = 0.4f;
// The push back inside goes 10% further than the deepest point outside.
constexpr float kEdgeMargin = 1.1f;
// The energy cap for a bike that lost the ground with no edge to bounce off.
constexpr float kStuckEnergy = 0.1f;
constexpr float kPi = sim::kPi;
constexpr float kHalfPi = 0.5f * sim::kPi;
constexpr uint16_t kHiddenPart = object_flags::kNoOwnPolygons;

// Gravel and sand: a bike digs in and settles whatever its speed.
bool DigsIn(int32_t surface)
{
    return surface == 1 || surface == 2;
}

// The angle modulo pi, in 0..pi.
float ModuloPi(float angle)
{
    // Angle 4.0 gives 4.0 − π ≈ 0.858.
    return angle - std::floor(angle / kPi) * kPi;
}

// Turns the rate towards the resting angle nearest the angle (resting angles lie pi apart,
// the first at offset); an angle that swung through it is damped or held.
void Settle(float& angle, float& rate, float before, float offset, float damping, float loss,
            float dt)
{
    // Offset 0, angle 2.0: m = 2.0 ≥ π/2, so rest = π and the rate grows by 4·dt; angle 0.5 gives
    // rest 0 and the rate shrinks.
    const float m = ModuloPi(angle - offset);
    const float rest = m < kHalfPi ? angle - m : angle - m + kPi;
    rate += (m < kHalfPi ? -kSettleRate : kSettleRate) * dt;
    // A product at or below zero means the angle crossed or reached the rest during the step;
    // before != angle keeps a still angle from counting.
    const bool swungThrough = (before - rest) * (angle - rest) <= 0.0f && before != angle;
    if (!swungThrough)
    {
        return;
    }
    // While friction still takes energy the rate is only damped; with almost no loss the angle
    // snaps to rest.
    if (loss >= 0.01f)
    {
        rate *= damping;
    }
    else
    {
        angle = rest;
        rate = 0.0f;
    }
}

// The velocity turned towards the direction by at most the angle, its length kept.
void TurnTowards(std::array<float, 3>& v, const std::array<float, 2>& direction, float angle)
{
    // Headings use atan2(x, z), matching the x = sin, z = cos rebuild below.
    const float current = sim::Atan2(v[0], v[2]);
    const float wanted = sim::Atan2(direction[0], direction[1]);
    const float difference = sim::WrapSigned(wanted - current);
    // A difference of 0.5 rad with a limit of 0.2 turns the velocity by 0.2 rad.
    const float turned = current + std::clamp(difference, -angle, angle);
    // Only the horizontal speed is kept; the vertical component is left as it was.
    const float speed = SqrtFloat(v[0] * v[0] + v[2] * v[2]);
    v[0] = sim::Sin(turned) * speed;
    v[2] = sim::Cos(turned) * speed;
}
}  // namespace

void FallenRiders::SimulateFallenRiders(uint32_t riderCount, float dt)
{
    // Capped to the bound bikes.
    const uint32_t count = std::min<uint32_t>(riderCount, world_.BikeCount());
    for (uint32_t rider = 0; rider < count; ++rider)
    {
        const BikeRecord& bike = world_.Bike(rider);
        // A bike whose crash time has run out has been taken off already.
        if (bike.IsDown() && !bike.IsInactive() && bike.crashTimer >= 0.0f)
        {
            SimulateFallenRider(rider, dt);
        }
    }
}

void FallenRiders::SimulateFallenRider(uint32_t rider, float dt)
{
    BikeRecord& bike = world_.Bike(rider);
    // A zero or negative mass falls back to 1, so the speed formula never divides by zero.
    const float mass = bike.setup.mass > 0.0f ? bike.setup.mass : 1.0f;
    auto& angles = bike.crashTumbleAngles;
    angles = {sim::WrapSigned(angles[0]), sim::WrapSigned(angles[1])};
    const float coefficient = bike.crashSurfaceCoefficient;
    // The rate decays by 1/(35 − coefficient) of itself each call; with coefficient 12 that is
    // 1/23.
    bike.crashSecondRate -= bike.crashSecondRate / (35.0f - coefficient);

    // Friction work of the step: a 200 kg bike at 10 m/s on coefficient 3 over 0.04 s loses 240 J.
    const float loss = mass * coefficient * bike.speed * dt;
    if (bike.crashSpinRate > 0.01f)
    {
        bike.crashSpinRate -= 0.0002f * loss;
    }
    // The angles before the advance, which Settle needs to detect a swing through the rest.
    float before[2] = {angles[0], angles[1]};
    angles[0] += bike.crashSpinRate * dt;
    angles[1] += bike.crashRollRate * dt;
    // Settling only happens on gravel and sand or below 30 m/s.
    if (DigsIn(bike.crashSurface) || bike.speed < kSettleSpeed)
    {
        SettleTumble(bike, before, loss, dt);
    }

    bike.crashEnergy = std::max(bike.crashEnergy - loss, 0.0f);
    // Speed from kinetic energy, E = ½·m·v².
    bike.speed = SqrtFloat(2.0f * bike.crashEnergy / mass);
    if (bike.speed <= kStandstill)
    {
        bike.crashEnergy = 0.0f;
        bike.speed = 0.0f;
        bike.velocity[0] = 0.0f;
        bike.velocity[2] = 0.0f;
        bike.crashTimer -= dt;
    }
    else
    {
        const float horizontal =
            SqrtFloat(bike.velocity[0] * bike.velocity[0] + bike.velocity[2] * bike.velocity[2]);
        if (horizontal > 0.0f)
        {
            // The horizontal velocity is rescaled to the new speed with its direction kept; a zero
            // horizontal velocity stays zero.
            bike.velocity[0] *= bike.speed / horizontal;
            bike.velocity[2] *= bike.speed / horizontal;
        }
        // On surface ids above 3 the slide is turned towards slideDirection by at most 0.1 rad per
        // m/s of speed per second.
        if (bike.crashSurface > 3)
        {
            TurnTowards(bike.velocity, bike.slideDirection, kSlideTurn * bike.speed * dt);
        }
    }
    // The heading turns at three times the spin rate.
    bike.heading = sim::WrapAngle(bike.heading + kYawPerSpin * bike.crashSpinRate * dt);

    const float oldX = bike.positionX;
    const float oldZ = bike.positionZ;
    SlideOverGround(bike, dt);
    // The position changed, so the body points are recomputed regardless of their stamp.
    world_.ComputeBodyPoints(rider);
    TouchGroundWithBody(rider, oldX, oldZ);
    PlaceFallenBike(bike);
    // The timer only falls at standstill, so the bike is hidden only after it has lain still for
    // its crash time.
    if (bike.crashTimer < 0.0f)
    {
        HideRiderParts(rider);
    }
}

void FallenRiders::SettleTumble(BikeRecord& bike, float before[2], float loss, float dt)
{
    // End over end it rests upright or upside down; about its length, on either side.
    Settle(bike.crashTumbleAngles[0], bike.crashSpinRate, before[0], 0.0f, 0.4f, loss, dt);
    Settle(bike.crashTumbleAngles[1], bike.crashRollRate, before[1], kHalfPi, 0.5f, loss, dt);
}

// The move of the step, shortened until it ends on the ground.
void FallenRiders::SlideOverGround(BikeRecord& bike, float dt)
{
    GroundQuery& ground = world_.Ground();
    // The horizontal move is fixed before the walk; the height uses the vertical velocity from
    // before gravity is applied.
    const float dx = bike.velocity[0] * dt;
    const float dz = bike.velocity[2] * dt;
    bike.groundHeight += bike.velocity[1] * dt;
    bike.velocity[1] -= kGravity * dt;
    // Without a ground mesh the full move is taken unchecked.
    if (ground.triangleList == nullptr)
    {
        bike.positionX += dx;
        bike.positionZ += dz;
        return;
    }
    for (uint32_t attempt = 0; attempt <= kMoveRetries; ++attempt)
    {
        const float share = 1.0f - 0.2f * static_cast<float>(attempt);
        // Each attempt starts its walk from the bike's own triangle again.
        ground.cachedTriangle = bike.crashTriangle;
        ground.x1 = bike.positionX;
        ground.z1 = bike.positionZ;
        ground.x2 = bike.positionX + dx * share;
        ground.z2 = bike.positionZ + dz * share;
        GroundWalk(ground);
        // No ground at the end point: a shorter share is tried. If every attempt fails, the bike
        // stays where it was and keeps its surface.
        if (ground.surface == GroundQuery::kNoGround)
        {
            continue;
        }
        bike.positionX = ground.x2;
        bike.positionZ = ground.z2;
        bike.crashTriangle = ground.cachedTriangle;
        const float coefficient = world_.SurfaceCoefficient(ground.surface);
        // Crossing onto ground with a different friction reverses the roll direction.
        if (coefficient != bike.crashSurfaceCoefficient)
        {
            bike.crashRollRate = -bike.crashRollRate;
        }
        bike.crashSurface = ground.surface;
        bike.crashSurfaceCoefficient = coefficient;
        return;
    }
}

void FallenRiders::TouchGroundWithBody(uint32_t rider, float oldX, float oldZ)
{
    GroundQuery& ground = world_.Ground();
    BikeRecord& bike = world_.Bike(rider);
    if (ground.triangleList == nullptr)
    {
        return;
    }
    uint32_t touching = 0;
    float deepest = 0.0f;
    bool bounced = false;
    for (const ModelPoint& point : world_.Body(rider))
    {
        // Walks from the bike's position out to each body point, to find the ground height beneath
        // it.
        ground.cachedTriangle = bike.crashTriangle;
        ground.x1 = bike.positionX;
        ground.z1 = bike.positionZ;
        ground.x2 = point.x;
        ground.z2 = point.z;
        ground.exitEdge = -1;
        GroundWalk(ground);
        if (ground.surface != GroundQuery::kNoGround)
        {
            const float depth = ground.height - point.y;
            // Points at or below the ground touch it; depth is how far the ground lies above the
            // point.
            if (depth >= 0.0f)
            {
                ++touching;
                deepest = std::max(deepest, depth);
            }
            continue;
        }
        // Only the first point that leaves the ground reacts in a step; later ones are ignored.
        if (bounced)
        {
            continue;
        }
        bounced = true;
        CrossedEdge edge{};
        if (!CrossedEdge::Of(ground, edge))
        {
            // Lost without an edge to bounce off: back to where the step began.
            bike.velocity = {bike.velocity[0] * -0.1f, bike.velocity[1], bike.velocity[2] * -0.1f};
            bike.positionX = oldX;
            bike.positionZ = oldZ;
            bike.crashEnergy = std::min(bike.crashEnergy, kStuckEnergy);
            continue;
        }
        // Off the edge of the ground: reflected, slowed, and moved back inside.
        edge.Reflect(bike.velocity[0], bike.velocity[2], kEdgeBounce);
        // The edge costs 60% of the energy, and the speed is recomputed from the reflected
        // velocity.
        bike.crashEnergy *= kEdgeBounce;
        bike.speed =
            SqrtFloat(bike.velocity[0] * bike.velocity[0] + bike.velocity[2] * bike.velocity[2]);
        float penetration = 0.0f;
        for (const ModelPoint& other : world_.Body(rider))
        {
            // The deepest distance outside the edge over all body points.
            penetration = std::max(penetration, edge.Outside(other.x, other.z));
        }
        // Shifted along (uz, −ux) by 1.1 × the penetration; 0.5 m outside moves the bike 0.55 m.
        bike.positionX += edge.uz * penetration * kEdgeMargin;
        bike.positionZ -= edge.ux * penetration * kEdgeMargin;
    }
    // With no point touching, contact is cleared and the height is not raised.
    if (touching == 0)
    {
        bike.crashGroundContact = 0;
        return;
    }
    const float downwards = -bike.velocity[1];
    // Dropping faster than 1 m/s cuts both tumble rates to 30% and plays the impact sound, once
    // per crash, since nothing here clears the flag.
    if (downwards > kHardTouchdown)
    {
        bike.crashSpinRate *= 0.3f;
        bike.crashRollRate *= 0.3f;
        if (bike.crashImpactPlayed == 0)
        {
            bike.crashImpactPlayed = 1;
            world_.AddSound(RaceSound::Impact, rider);
        }
    }
    if (bike.velocity[1] < 0.0f)
    {
        // A downward velocity becomes an upward bounce divided by the friction (at least 1):
        // falling at 2 m/s on coefficient 12 gives 0.167 m/s up.
        bike.velocity[1] = downwards / std::max(bike.crashSurfaceCoefficient, 1.0f);
    }
    // 0.125 per m/s, so the level is full from 8 m/s.
    const float loudness = std::min(bike.speed * kSoundPerSpeed, 1.0f);
    bike.effectLevels[kSlideSoundLevel] = loudness;
    bike.effectLevels[kImpactLoopLevel] = loudness;
    bike.crashGroundContact = 1;
    // Raised by the deepest penetration, so the lowest touching point ends on the ground.
    bike.groundHeight += deepest;
}

// The bike's nodes follow: the turn, the tumble and the height through the channels, the
// place at once.
void FallenRiders::PlaceFallenBike(BikeRecord& bike)
{
    // The root's place is set directly; its turn and height go through the channels.
    WorldObject* root = bike.links.bikeRoot.get();
    if (root != nullptr)
    {
        root->placement.x = bike.positionX;
        root->placement.z = bike.positionZ;
        channels_->Set(ChannelKind::Angle, &root->angles[1], bike.heading);
        channels_->Set(ChannelKind::Value, &root->placement.y, bike.groundHeight);
    }
    if (WorldObject* body = bike.links.bikeBody.get())
    {
        channels_->Set(ChannelKind::Angle, &body->angles[0], bike.crashTumbleAngles[0]);
        channels_->Set(ChannelKind::Angle, &body->angles[2], bike.crashTumbleAngles[1]);
    }
}

void FallenRiders::HideRiderParts(uint32_t rider)
{
    BikeRecord& bike = world_.Bike(rider);
    RiderObjectLinks& links = bike.links;
    // Each of the eight links that has a node gets the hidden flag.
    const std::array<RiderObjectLinks::Link*, 8> parts = {&links.bikeRoot,
                                                          &links.bikePart,
                                                          &links.bikeBody,
                                                          &links.bike,
                                                          &links.hip,
                                                          &links.seat,
                                                          &links.furtherBikeNodes[0],
                                                          &links.furtherBikeNodes[1]};
    for (RiderObjectLinks::Link* link : parts)
    {
        if (WorldObject* node = link->get())
        {
            node->flags |= kHiddenPart;
        }
    }
    if (WorldObject* root = links.bikeRoot.get())
    {
        // The root node is moved off with the record, so the scene matches the simulated position.
        root->placement.x = kOutOfTheWay;
        root->placement.z = kOutOfTheWay;
    }
    // Taken off the circuit, where no rider meets it again.
    bike.positionX = kOutOfTheWay;
    bike.positionZ = kOutOfTheWay;
    bike.velocity = {0.0f, 0.0f, 0.0f};
    bike.speed = 0.0f;
    bike.crashEnergy = 0.0f;
}
