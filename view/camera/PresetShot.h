#pragma once

// One of the six orbit shots round the rider that follow the finish view: a row of the table,
// picked by the shared random table, wound on frame by frame until its time runs out. The
// camera takes the yaw offset, pitch and height the shot starts at, then turns and rises by its
// rates while the back distance swings.

#include <array>
#include <cstddef>
#include <cstdint>

class PresetShot
{
public:
    static constexpr size_t kColumns = 10;
    static constexpr size_t kRows = 6;

    // Row `pick % kRows`.
    void Start(uint32_t pick);
    float StartYawOffset() const { return columns_[0]; }
    float StartPitch() const { return columns_[1]; }
    float StartHeight() const { return columns_[2]; }

    // A frame of dt seconds: the time runs down and the swing moves on.
    void Advance(float dt);
    float YawRate() const { return columns_[8]; }
    float HeightRate() const { return columns_[9]; }
    float BackDistance() const;
    bool Over() const { return columns_[3] < 0.0f; }

    // yaw offset, pitch, height, time left, base back distance, swing phase, phase rate, swing,
    // yaw rate, height rate.
    const std::array<float, kColumns>& Columns() const { return columns_; }

private:
    std::array<float, kColumns> columns_{};
};
