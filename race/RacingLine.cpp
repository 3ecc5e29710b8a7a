/*
 * Writes racing-line nodes in two archive forms, reads the full form back, and answers questions
 * about a loaded line. The full form holds x, z, speedFactor and heading as floats; the compact
 * form holds them scaled and truncated to 16-bit words. Both forms are followed by the same seven
 * links, written through TransferLinks so that writer and reader keep one order. RacingLine finds
 * the lowest-numbered node reachable through a node's side links, builds the per-class file name
 * and measures nodes per length unit along the main line.
 */
#include "race/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/util/ByteFields.h"

namespace
{
constexpr float kPositionScale = 25.0f;
constexpr double kHeadingScale = 651.8986469044033;  // 4096 steps a turn
constexpr float kSpeedFactorScale = 256.0f;

// Truncated toward zero and kept as its low 16 bits; a value no 32-bit integer holds gives 0.
uint16_t CompactWord(double value)
{
    // x = 12.37 scaled by 25 gives 309.25, stored as 309; -3.9 truncates to -3 and is kept as
    // 65533. NaN fails both comparisons and gives 0, and so do the int32 limits themselves, since
    // the bounds are strict.
    const double truncated = std::trunc(value);
    if (!(truncated > std::numeric_limits<int32_t>::min() &&
          truncated < std::numeric_limits<int32_t>::max()))
    {
        return 0;
    }
    return static_cast<uint16_t>(static_cast<int32_t>(truncated));
}

// The archive forms' order of the seven links; Node is const for storing.
template <typename Io, typename Node>
void TransferLinks(Io& io, Node& node)
{
    // A change to this order changes Store, Load and StoreCompact together.
    for (auto* link : {&node.next, &node.previous, &node.section, &node.sideLink1, &node.sideLink0,
                       &node.stepLength, &node.runAhead})
    {
        io.Field(*link);
    }
}

void Append(std::vector<uint8_t>& out, FieldWriter& writer)
{
    const std::vector<uint8_t> bytes = writer.Take();
    // Appended at the end, so many nodes can be stored one after another into one buffer.
    out.insert(out.end(), bytes.begin(), bytes.end());
}
}  // namespace

void RacingLineNode::Store(std::vector<uint8_t>& out) const
{
    FieldWriter writer(kArchiveSize);
    for (const float value : {x, z, speedFactor, heading})
    {
        writer.Field(value);
    }
    TransferLinks(writer, *this);
    Append(out, writer);
}

bool RacingLineNode::Load(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kArchiveSize)
    {
        return false;
    }
    // Read into a temporary, so a failed load leaves this node unchanged.
    RacingLineNode loaded{};
    FieldReader reader(bytes);
    for (float* value : {&loaded.x, &loaded.z, &loaded.speedFactor, &loaded.heading})
    {
        reader.Field(*value);
    }
    TransferLinks(reader, loaded);
    *this = loaded;
    return true;
}

void RacingLineNode::StoreCompact(std::vector<uint8_t>& out) const
{
    FieldWriter writer(kCompactSize);
    writer.Field(CompactWord(static_cast<double>(x * kPositionScale)));
    writer.Field(CompactWord(static_cast<double>(z * kPositionScale)));
    // At 4096 steps a turn, a heading of π/2 gives 1024.
    writer.Field(CompactWord(static_cast<double>(heading) * kHeadingScale));
    // A speedFactor of 1.5 gives 384.
    writer.Field(CompactWord(static_cast<double>(speedFactor * kSpeedFactorScale)));
    TransferLinks(writer, *this);
    Append(out, writer);
}

void RacingLineNode::CopyFrom(const RacingLineNode& other)
{
    *this = other;
}

void RacingLine::Reset()
{
    lapLengthUnits = kDefaultLapLengthUnits;
    nodeCount = 0;
    pitLaneFirstNode = 0;
    pitLaneEndNode = 0;
    linkLimit = 0;
    timingNodes.fill(kNoNode);
}

uint16_t RacingLine::CanonicalNode(uint16_t node) const
{
    // Steps only to a lower-numbered node below linkLimit, so each walk strictly decreases and
    // ends. With node 10 → 7 and node 7 → 12, it stops at 7.
    const auto follow = [&](uint16_t RacingLineNode::*link)
    {
        while (node < nodeCount)
        {
            const uint16_t beside = nodes[node].*link;
            if (beside >= linkLimit || beside >= node)
            {
                break;
            }
            node = beside;
        }
    };
    // The sideLink1 chain is followed first, then the sideLink0 chain from wherever the first
    // stopped.
    follow(&RacingLineNode::sideLink1);
    follow(&RacingLineNode::sideLink0);
    return node;
}

std::string RacingLine::MakeFileName(std::string_view circuitName, uint32_t bikeClass)
{
    // Only the low two bits of the class count, and class 3 shares class 2's file; class 5 gives
    // 1.
    const uint32_t fileClass = std::min<uint32_t>(bikeClass & 3, 2);
    return "Streckendaten/" + std::string(circuitName) + std::to_string(fileClass) + ".wgf";
}

float RacingLine::NodeScale() const
{
    // The main line is the nodes before the pit lane. Each node counts 1 + stepLength units, so
    // 100 nodes with 250 units give 0.4, and an empty line gives 1.
    const uint32_t mainLine = std::min<uint32_t>(pitLaneFirstNode, nodeCount);
    uint32_t units = 0;
    for (uint32_t node = 0; node < mainLine; ++node)
    {
        units += 1u + nodes[node].stepLength;
    }
    return units == 0 ? 1.0f : static_cast<float>(mainLine) / static_cast<float>(units);
}
