/*
 * Gives the window's start-up settings their one definition each, with the values used when
 * nothing overwrites them.
 */
#include "engine/window/WindowSettings.h"

namespace quill {

int WindowSettings::width = 1280;
int WindowSettings::height = 720;
bool WindowSettings::fullscreen = false;
bool WindowSettings::vsync = true;
bool WindowSettings::shadows = true;
std::string WindowSettings::title = "Truck Game";

}  // namespace quill
