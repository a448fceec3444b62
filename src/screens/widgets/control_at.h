#pragma once

#include <array>
#include <cstddef>

namespace lumieno {

// The control at an index of one of a window's control arrays (Option1(0),
// Command1(5), ...). An index outside the array throws std::out_of_range.
template <class Control, std::size_t N>
Control& controlAt(const std::array<Control*, N>& controls, int index)
{
    return *controls.at(static_cast<std::size_t>(index));
}

// The slot that holds the control at an index while the layout is built.
template <class Control, std::size_t N>
Control*& controlSlot(std::array<Control*, N>& controls, int index)
{
    return controls.at(static_cast<std::size_t>(index));
}

} // namespace lumieno
