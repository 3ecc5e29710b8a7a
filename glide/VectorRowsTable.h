#pragma once

// The rows routines of a family of vector span routines: the common combine only, one for each
// textured texel kind, fog or none, and replace or source-over blend. Every other state is drawn
// a pixel at a time. A family names its routine of each combination as
// Family::kRows<texel, fog, blend>.

#include <array>
#include <utility>

#include "glide/Pipeline.h"

namespace glide
{

inline constexpr int kVectorRowsKinds = (static_cast<int>(TexelKind::Count) - 1) * 4;

template <class Family, int kIndex>
constexpr RowsFunction VectorRowsAt()
{
    constexpr auto texel = static_cast<TexelKind>(kIndex / 4 + 1);
    constexpr bool fog = (kIndex / 2) % 2 != 0;
    constexpr BlendKind blend = kIndex % 2 != 0 ? BlendKind::SourceOver : BlendKind::Replace;
    return Family::template kRows<texel, fog, blend>;
}

template <class Family, int... kIndices>
constexpr auto MakeVectorRowsTable(std::integer_sequence<int, kIndices...>)
{
    return std::array<RowsFunction, sizeof...(kIndices)>{VectorRowsAt<Family, kIndices>()...};
}

template <class Family>
inline constexpr auto kVectorRowsTable =
    MakeVectorRowsTable<Family>(std::make_integer_sequence<int, kVectorRowsKinds>());

// Null where the family has no routine for the state.
template <class Family>
RowsFunction ChooseVectorRows(TexelKind texel, bool fog, BlendKind blend)
{
    if (texel == TexelKind::None || blend == BlendKind::General)
    {
        return nullptr;
    }
    const int index = (static_cast<int>(texel) - 1) * 4 + (fog ? 2 : 0) +
                      (blend == BlendKind::SourceOver ? 1 : 0);
    return kVectorRowsTable<Family>[index];
}

}  // namespace glide
