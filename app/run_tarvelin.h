#pragma once

// Prepares the console, the sounds and the pictures, shows the loading splash, starts the
// background music and runs the main menu and its screens for the rest of the program's life.
// The program ends only through the menu's exit button.
[[noreturn]] void RunTarvelin();
