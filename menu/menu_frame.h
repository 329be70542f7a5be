#pragma once

// The main menu's description box: its frame, title line, heading and hint. Drawing it again
// wipes a help text. Leaves attribute 11 (bright cyan) set.
void DrawMenuFrame();
