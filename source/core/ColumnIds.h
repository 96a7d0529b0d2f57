#pragma once
// Grids and lists name their columns with an enum class whose values are the
// column numbers that views, settings and callers pass as int. ColId gives a
// named column's number; ColumnOf names a number (any int converts, one
// outside the enum names no column).
#include <type_traits>

template <class E>
    requires std::is_enum_v<E>
constexpr int ColId(E column)
{
    return static_cast<int>(column);
}

template <class E>
    requires std::is_enum_v<E>
constexpr E ColumnOf(int column)
{
    return static_cast<E>(column);
}
