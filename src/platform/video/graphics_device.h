#pragma once
// Whether the machine shows a graphics device that OpenGL could draw with.
// Without one, SDL's accelerated renderer would be software OpenGL, slower
// than SDL's own software renderer.
namespace pimbley::platform {

bool HasGraphicsDevice();

}  // namespace pimbley::platform
