#pragma once
// The bevelled panel: black outline, filled face, two-pixel light and dark edges.
void DrawRelief(int x1, int y1, int x2, int y2, int fill_color, bool raised);
