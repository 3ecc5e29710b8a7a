#pragma once

// The view node's pose and the placements of it that several camera modes share: aiming the
// eye at a point, and the eye beside a rider on his machine. Each leaves an angle that has no
// direction to take as it was.

#include "core/world/MeshRecords.h"

struct BikeRecord;
struct WorldObject;

// What the view node receives.
struct CameraPose
{
    float pitch = 0.0f;
    float heading = 0.0f;
    float roll = 0.0f;
    Vector3 eye{};
    Vector3 pivot{};
};

// An angle of a node of the machine; an absent node counts as level.
float NodeAngle(const WorldObject* node, int axis);
// Turns the pose from its eye towards `target`, level; the distance.
float AimAt(CameraPose& pose, const Vector3& target);
// The eye beside the rider at `position`, leaning and pitching with his machine.
Vector3 BesideRider(const BikeRecord& bike, const Vector3& position);
// The angles of the rider's eye on board, turned round when he looks back.
void LookFromTheSaddle(CameraPose& pose, const BikeRecord& bike, bool lookBack);
