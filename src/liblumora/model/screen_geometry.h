#pragma once

namespace lumora {

// The Propeller's 1024 x 768 tile screen, which every form is laid out on: positions and sizes
// in the document count tiles of this many pixels.
inline constexpr int kScreenColumns = 64;
inline constexpr int kScreenRows = 48;
inline constexpr int kTileSize = 16;
inline constexpr int kScreenTiles = kScreenColumns * kScreenRows;
inline constexpr int kScreenWidth = kScreenColumns * kTileSize;
inline constexpr int kScreenHeight = kScreenRows * kTileSize;

}  // namespace lumora
