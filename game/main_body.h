#pragma once
// The program's start in its fixed order, then the game until a confirmed quit.
void MazeMainBody();
