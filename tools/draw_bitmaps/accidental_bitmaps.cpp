// The signs before a note's head and in the key signature, IDB_ACCIDENTAL:
// three cells of 8 x 24, the sharp, the flat and the natural, each drawn from
// the cell's left edge. Row 12 of every cell is the row of the head the sign
// belongs to: the sharp's and the natural's bars lie a space apart round
// it, the flat's bowl sits on it. Drawn pixel by pixel, as heavy as the
// note heads and the staff's lines, with the strokes' slant a step.
#include "pictures.h"

namespace art {

QImage drawAccidentals() {
  QImage image = canvas(24, 24, WHITE);
  const Palette ink = {{'#', BLACK}};
  drawRows(image, 0, 4,
           {
               "....#.", ".#..#.", ".#..#.", ".#..#.", ".#.###", "######", "###.#.", ".#..#.", ".#..#.",
               ".#..#.", ".#.###", "######", "###.#.", ".#..#.", ".#..#.", ".#..#.", ".#....",
           },
           ink);
  drawRows(image, 8, 2,
           {
               "#....", "#....", "#....", "#....", "#....", "#....", "#....", "#.##.", "##..#", "#...#",
               "#..##", "#.##.", "###..", "##...", "#....",
           },
           ink);
  drawRows(image, 16, 4,
           {
               "#....", "#....", "#....", "#....", "#..##", "#####", "##..#", "#...#", "#...#", "#...#",
               "#..##", "#####", "##..#", "....#", "....#", "....#", "....#",
           },
           ink);
  return image;
}

}  // namespace art
