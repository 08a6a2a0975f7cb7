# Third-party libraries, all from Debian packages (scripts/setup-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Bullet REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Dear ImGui (Debian's static libimgui.a; its pkg-config file pulls in stb, which also gives us
# stb_image_write for screenshots).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Arabic in the UI: HarfBuzz joins the letters, FriBiDi orders the words, FreeType draws them.
pkg_check_modules(TEXT_SHAPING REQUIRED IMPORTED_TARGET harfbuzz fribidi freetype2)

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_deps INTERFACE ${BULLET_LIBRARIES})

# The windowed game: SDL2 window and events, SDL_mixer, epoxy for GL, ImGui draw lists, text
# shaping. Only the windowed module (libquill_window.so, see cmake/Layers.cmake) links them, so
# a headless start never loads them. The mixer's header sits in SDL2's include folder; its
# pkg-config flags (glib, dbus, feature macros of its static dependencies) stay out of our
# compiles, so it is linked only.
add_library(window_deps INTERFACE)
target_link_libraries(window_deps INTERFACE SDL2::SDL2 $<LINK_ONLY:PkgConfig::SDL2_MIXER>
  PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::TEXT_SHAPING)
