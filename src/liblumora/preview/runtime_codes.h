#pragma once

#include <cstdint>
#include <string_view>

#include "model/screen_geometry.h"

// The runtime's own numbers and marker strings, shared by its event and drawing halves.
namespace lumora::runtime_codes {

constexpr std::int64_t kRows = kScreenRows;
constexpr std::int64_t kCols = kScreenColumns;

// Component type codes of the form records.
constexpr std::uint8_t kButton = 1;
constexpr std::uint8_t kText = 2;
constexpr std::uint8_t kGroupBox = 3;
constexpr std::uint8_t kOption = 4;
constexpr std::uint8_t kCheck = 5;
constexpr std::uint8_t kBitmap = 6;
constexpr std::uint8_t kNumberEdit = 7;

constexpr std::string_view kOptionOn("(\x0F) ", 4);
constexpr std::string_view kOptionOff("( ) ", 4);
constexpr std::string_view kCheckOn("[X] ", 4);
constexpr std::string_view kCheckOff("[ ] ", 4);

}  // namespace lumora::runtime_codes
