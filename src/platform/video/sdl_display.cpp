/*
 * Drives two SDL-backed displays through the same DisplayDevice steps. AcceleratedDisplay uploads
 * the back buffer into a streaming texture and lets the renderer scale it into the fitted
 * placement. SoftwareDisplay blits or scales the back buffer into the window surface itself, using
 * PictureScaler, and can update only the rectangles that changed. Both draw overlays into a
 * separate composed copy and fit the picture with FitPicture. Both map pointer positions back
 * through MapWindowToPicture, using the same sizes their presentation uses. The sdl helpers own
 * SDL objects and undo the video subsystem and cursor state at most once.
 */
#include "platform/video/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/video/graphics_device.h"
#include "platform/video/window_size.h"

namespace pimbley::platform {

namespace sdl {

void WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void RendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}
void TextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

// Calling Acquire again while holding does nothing. Reset quits the subsystem only if this object
// started it.
bool VideoSubsystem::Acquire() {
    if (held_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    held_ = true;
    return true;
}

void VideoSubsystem::Reset() {
    if (!held_) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    held_ = false;
}

// Repeated Hide calls do nothing, and Reset re-enables only a cursor that this object hid.
void HiddenCursor::Hide() {
    if (hidden_) return;
    SDL_ShowCursor(SDL_DISABLE);
    hidden_ = true;
}

void HiddenCursor::Reset() {
    if (!hidden_) return;
    SDL_ShowCursor(SDL_ENABLE);
    hidden_ = false;
}

}  // namespace sdl

namespace {

std::uint32_t SdlFormat(PixelFormat format) {
    return format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
}

// The masks SDL itself gives for the format, so the channel conversion above
// is learned from the device rather than assumed.
bool SdlMasks(PixelFormat format, PixelMasks& masks) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_PixelFormatEnumToMasks(SdlFormat(format), &bpp, &r, &g, &b, &a) != SDL_TRUE)
        return false;
    masks = PixelMasks{r, g, b};
    return true;
}

bool PictureSized(int width, int height) {
    return width == kPictureWidth && height == kPictureHeight;
}

// Acquires the video subsystem as a side effect, but only after the cheap size and depth checks
// pass.
bool CanDrawAt(sdl::VideoSubsystem& video, int width, int height, int bitsPerPixel) {
    return PictureSized(width, height) && FormatForDepth(bitsPerPixel).has_value() &&
           video.Acquire() && SDL_GetNumVideoDisplays() > 0;
}

}  // namespace

namespace sdl {

// SDL's software renderer, drawing into the window's own framebuffer (not an
// OpenGL texture standing in for it).
void AvoidSoftwareOpenGl() {
    // Called before the renderer or window surface is made, because SDL reads these hints when it
    // creates them.
    if (HasGraphicsDevice()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace sdl

namespace {

sdl::WindowPtr CreateGameWindow(bool centred) {
    // The window is created hidden at the picture's size and stays hidden until
    // SetCooperativeLevel shows it through TakeWindow.
    const int position = centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
    return sdl::WindowPtr(
        SDL_CreateWindow(kGameWindowCaption, position, position, kPictureWidth, kPictureHeight,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
}

bool IsFullScreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Back to a window of the picture's size; not every video driver gives the
// window its former size by itself.
bool LeaveFullScreen(SDL_Window* window) {
    if (window == nullptr) return false;
    if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
    SDL_SetWindowSize(window, kPictureWidth, kPictureHeight);
    return true;
}

// Full screen on the desktop, also where no window manager grants it.
bool EnterFullScreen(SDL_Window* window) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    CoverDisplayIfNotGranted(window);
    return true;
}

bool ToggleWindowFullScreen(SDL_Window* window) {
    if (window == nullptr) return false;
    if (IsFullScreen(window)) return LeaveFullScreen(window);
    return EnterFullScreen(window);
}

// The size the picture is drawn into: the window's real drawable size, within
// what the drawing target (`targetWidth` x `targetHeight`, SDL's idea of the
// window) can hold.
void DrawableSize(SDL_Window* window, int targetWidth, int targetHeight, int& width, int& height) {
    width = targetWidth;
    height = targetHeight;
    int realWidth = 0, realHeight = 0;
    // When the real size cannot be read, SDL's figures are used unchanged.
    if (!RealWindowSize(window, realWidth, realHeight)) return;
    width = std::min(width, realWidth);
    height = std::min(height, realHeight);
}

// The window's size in the units of its pointer events: SDL's own, unless the
// window system has the window at another size than SDL believes (then the
// events come in its real pixels).
void PointerSpace(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSize(window, &width, &height);
    int sdlPixelsW = 0, sdlPixelsH = 0, realW = 0, realH = 0;
    SDL_GetWindowSizeInPixels(window, &sdlPixelsW, &sdlPixelsH);
    if (!RealWindowSize(window, realW, realH)) return;
    // For example, if SDL reports 800 x 600 pixels but the window system has the window at 1000 x
    // 750, the result is 1000 x 750.
    if (realW != sdlPixelsW || realH != sdlPixelsH) {
        width = realW;
        height = realH;
    }
}

// Shows the window, then takes the desktop when asked. The window is shown
// first so that a refused full screen still leaves a visible game.
bool TakeWindow(SDL_Window* window, bool fullScreen, sdl::HiddenCursor& cursor) {
    if (window == nullptr) return false;
    SDL_ShowWindow(window);
    bool ok = true;
    // A refused full screen returns false, but the window is still shown and raised, and the
    // cursor is still hidden.
    if (fullScreen) ok = EnterFullScreen(window);
    SDL_RaiseWindow(window);
    cursor.Hide();
    return ok;
}

// Without a window, window coordinates are picture coordinates, because the placement and all
// sizes equal the picture.
PicturePoint IdentityPoint(int x, int y) {
    return MapWindowToPicture(x, y, kPictureWidth, kPictureHeight, kPictureWidth, kPictureHeight,
                              Rect{0, 0, kPictureWidth, kPictureHeight});
}

SDL_Rect ToSdl(Rect r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The picture a presentation shows: the back buffer itself, or with an
// overlay a copy of it with the overlay drawn on, kept in `composed`.
const Surface& WithOverlay(const Surface& back, const Overlay& overlay,
                           std::unique_ptr<Surface>& composed) {
    // With no overlay, the back buffer is shown directly and `composed` is left as it is.
    if (overlay.Empty()) return back;
    if (!composed || composed->Format() != back.Format() || composed->Width() != back.Width() ||
        composed->Height() != back.Height()) {
        composed = std::make_unique<Surface>(back.Width(), back.Height(), back.Format());
    }
    // The copy is redone on every call, so the overlay is always drawn on the current frame and
    // never builds up.
    composed->Blit(back, Rect{0, 0, back.Width(), back.Height()}, 0, 0);
    DrawOverlay(*composed, overlay);
    return *composed;
}

}  // namespace

Rect FitPicture(int outputWidth, int outputHeight, bool integerScale, int pictureWidth,
                int pictureHeight) {
    // Any zero or negative size gives an empty rectangle, which callers treat either as nothing to
    // draw or as a failure.
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
    const long long ow = outputWidth, oh = outputHeight, pw = pictureWidth, ph = pictureHeight;
    long long w = 0, h = 0;
    // For example, with output 1920 x 1080 and picture 800 x 600, whole is min(2, 1) = 1, so
    // integer scaling gives 800 x 600 centred at (560, 240).
    const long long whole = std::min(ow / pw, oh / ph);
    // When the output is smaller than the picture, whole is 0, and integer scaling falls back to
    // the aspect-preserving fit, which shrinks the picture.
    if (integerScale && whole >= 1) {
        w = pw * whole;
        h = ph * whole;
    } else if (ow * ph <= oh * pw) {  // the width limits: bars above and below
        w = ow;
        // Adding half the divisor rounds to the nearest pixel; the max keeps at least one pixel
        // for extreme shapes.
        h = std::max(1LL, (ow * ph + pw / 2) / pw);
    } else {  // the height limits: bars left and right
        h = oh;
        w = std::max(1LL, (oh * pw + ph / 2) / ph);
    }
    return Rect{static_cast<int>((ow - w) / 2), static_cast<int>((oh - h) / 2), static_cast<int>(w),
                static_cast<int>(h)};
}

PicturePoint MapWindowToPicture(int windowX, int windowY, int windowWidth, int windowHeight,
                                int outputWidth, int outputHeight, Rect placement, int pictureWidth,
                                int pictureHeight) {
    // Work with the centre of the window pixel, so that a scale of 2 maps
    // window pixels 0 and 1 onto picture pixel 0.
    double ox = windowX + 0.5;
    double oy = windowY + 0.5;
    // Converts pointer units to output pixels. For example, with a window 800 wide in pointer
    // units and an output 1600 wide, window x 10 becomes 10.5 * 2 = 21.
    if (windowWidth > 0 && outputWidth > 0) ox = ox * outputWidth / windowWidth;
    if (windowHeight > 0 && outputHeight > 0) oy = oy * outputHeight / windowHeight;
    double px = ox, py = oy;
    if (placement.w > 0 && placement.h > 0) {
        // For example, with placement x 240 and w 1440 and a picture 800 wide, output 960.5 maps
        // to 720.5 * 800 / 1440 = 400.3, which is picture column 400.
        px = (ox - placement.x) * pictureWidth / placement.w;
        py = (oy - placement.y) * pictureHeight / placement.h;
    }
    const double fx = std::floor(px), fy = std::floor(py);
    PicturePoint point;
    // Points in the bars are clamped to the nearest edge pixel but reported with inside false.
    point.inside = fx >= 0 && fy >= 0 && fx < pictureWidth && fy < pictureHeight;
    point.x =
        static_cast<int>(std::clamp(fx, 0.0, static_cast<double>(std::max(0, pictureWidth - 1))));
    point.y =
        static_cast<int>(std::clamp(fy, 0.0, static_cast<double>(std::max(0, pictureHeight - 1))));
    return point;
}

bool IsRenderResetEvent(std::uint32_t sdlEventType) {
    return sdlEventType == SDL_RENDER_TARGETS_RESET || sdlEventType == SDL_RENDER_DEVICE_RESET;
}

// --- AcceleratedDisplay ---

AcceleratedDisplay::AcceleratedDisplay(Options options) : options_(options) {}
AcceleratedDisplay::~AcceleratedDisplay() {
    Close();
}

bool AcceleratedDisplay::Create() {
    // Calling again after a success keeps the existing window.
    if (window_) return true;
    if (!video_.Acquire()) return false;
    // A windowed run asks SDL to centre the window; a full-screen run leaves its position to SDL.
    window_ = CreateGameWindow(options_.windowed);
    return window_ != nullptr;
}

bool AcceleratedDisplay::SetMode(int width, int height, int bitsPerPixel) {
    const std::optional<PixelFormat> format = FormatForDepth(bitsPerPixel);
    if (!window_ || !PictureSized(width, height) || !format) return false;
    if (mode_ != format) {
        // Surfaces belong to the mode they were made in.
        texture_.reset();
        back_.reset();
        mode_ = format;
    }
    return true;
}

bool AcceleratedDisplay::SetCooperativeLevel() {
    // When `windowed` is false, the window goes full screen at this step.
    return TakeWindow(window_.get(), !options_.windowed, cursor_);
}

bool AcceleratedDisplay::CreatePrimary() {
    if (!window_) return false;
    // No software OpenGL where there is no graphics device.
    if (!renderer_) sdl::AvoidSoftwareOpenGl();
    // The renderer is made once and kept across later calls, including across a mode change.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    return renderer_ != nullptr;
}

bool AcceleratedDisplay::CreateTexture() {
    // Requires renderer_ and mode_ to be set, which both callers check first. Any previous texture
    // is replaced.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SdlFormat(*mode_),
                                     SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight));
    return texture_ != nullptr;
}

bool AcceleratedDisplay::CreateBackBuffer() {
    if (!renderer_ || !mode_) return false;
    back_ = std::make_unique<Surface>(kPictureWidth, kPictureHeight, *mode_);
    // A new texture holds nothing yet, so PresentChanges must fall back to a whole Present until
    // one succeeds.
    presented_ = false;
    if (!CreateTexture()) {
        back_.reset();
        return false;
    }
    lost_ = false;
    return true;
}

bool AcceleratedDisplay::GetPixelFormat(PixelMasks& masks) {
    return back_ != nullptr && SdlMasks(back_->Format(), masks);
}

bool AcceleratedDisplay::TestMode(int width, int height, int bitsPerPixel) {
    return CanDrawAt(video_, width, height, bitsPerPixel);
}

void AcceleratedDisplay::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (!window_) return;
    int ow = 0, oh = 0;
    // Falls back to the window's pixel size when there is no renderer yet or SDL cannot report the
    // renderer's output size.
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh) != 0) {
        SDL_GetWindowSizeInPixels(window_.get(), &ow, &oh);
    }
    // Read on every call: the window's size may change at any time.
    DrawableSize(window_.get(), ow, oh, width, height);
}

Rect AcceleratedDisplay::Placement() const {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    return FitPicture(ow, oh, options_.integerScale);
}

PresentResult AcceleratedDisplay::Present() {
    if (!renderer_ || !back_) return PresentResult::kFailed;
    if (lost_ || !texture_) return PresentResult::kSurfaceLost;
    // Cleared before drawing, so a failure part-way leaves PresentChanges unable to assume that
    // the texture holds the last frame.
    presented_ = false;
    const Surface& shown = WithOverlay(*back_, overlay_, composed_);
    // A null rectangle uploads the whole picture. The pitch comes from the shown surface, which
    // may be the composed copy.
    if (SDL_UpdateTexture(texture_.get(), nullptr, shown.Row(0), shown.Pitch()) != 0) {
        return PresentResult::kFailed;
    }
    const Rect placement = Placement();
    const PresentResult result = Show(placement);
    if (result == PresentResult::kPresented) {
        presented_ = true;
        showedOverlay_ = !overlay_.Empty();
        // Remembered so that PresentChanges can tell whether the texture's frame sits where it
        // would be drawn now.
        lastPlacement_ = placement;
    }
    return result;
}

PresentResult AcceleratedDisplay::Show(Rect placement) {
    if (placement.w <= 0 || placement.h <= 0) return PresentResult::kFailed;
    // Whole multiples stay sharp; a picture shrunk into a small window is smoothed.
    const bool whole = placement.w % kPictureWidth == 0 && placement.h % kPictureHeight == 0;
    SDL_SetTextureScaleMode(texture_.get(), whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    // The whole target is cleared every frame, which paints the bars around the placement black.
    SDL_RenderClear(renderer_.get());
    const SDL_Rect target = ToSdl(placement);
    if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target) != 0) {
        return PresentResult::kFailed;
    }
    SDL_RenderPresent(renderer_.get());
    return PresentResult::kPresented;
}

PresentResult AcceleratedDisplay::PresentChanges(const std::vector<Rect>& rects) {
    if (!renderer_ || !back_) return PresentResult::kFailed;
    if (lost_ || !texture_) return PresentResult::kSurfaceLost;
    const Rect placement = Placement();
    // The texture holds the last frame only after a whole presentation without
    // the overlay, into the same place.
    if (!presented_ || showedOverlay_ || !overlay_.Empty() || placement.x != lastPlacement_.x ||
        placement.y != lastPlacement_.y || placement.w != lastPlacement_.w ||
        placement.h != lastPlacement_.h) {
        return Present();
    }
    // Nothing changed and the screen still shows the last frame, so no new frame is drawn.
    if (rects.empty()) return PresentResult::kPresented;
    const Surface& back = *back_;
    for (const Rect& r : rects) {
        const SDL_Rect area = ToSdl(r);
        const std::uint8_t* first =
            back.Row(r.y) + static_cast<std::ptrdiff_t>(r.x) * back.BytesPerPixel();
        // Each rectangle is uploaded from its first pixel using the back buffer's pitch; Show then
        // redraws the whole texture.
        if (SDL_UpdateTexture(texture_.get(), &area, first, back.Pitch()) != 0) {
            presented_ = false;
            return PresentResult::kFailed;
        }
    }
    return Show(placement);
}

bool AcceleratedDisplay::RestoreBackBuffer() {
    // Used after a render reset: only the texture is remade, and the back buffer keeps its pixels.
    if (!renderer_ || !back_ || !mode_) return false;
    texture_.reset();
    presented_ = false;
    if (!CreateTexture()) return false;
    lost_ = false;
    return true;
}

bool AcceleratedDisplay::RestorePrimary() {
    // SDL keeps the renderer itself across a reset; only its textures go.
    return renderer_ != nullptr;
}

bool AcceleratedDisplay::ToggleFullScreen() {
    return ToggleWindowFullScreen(window_.get());
}

void AcceleratedDisplay::ShowSystemCursor(bool show) {
    // Before Create acquires SDL video, or after Close, the cursor is left untouched.
    if (!video_.Held()) return;
    if (show) {
        cursor_.Reset();
    } else {
        cursor_.Hide();
    }
}

PicturePoint AcceleratedDisplay::WindowToPicture(int windowX, int windowY) const {
    if (!window_) return IdentityPoint(windowX, windowY);
    int ww = 0, wh = 0, ow = 0, oh = 0;
    PointerSpace(window_.get(), ww, wh);
    OutputSize(ow, oh);
    // Uses the same sizes and the same FitPicture call as Placement, so a pointer maps onto the
    // picture pixel drawn under it.
    return MapWindowToPicture(windowX, windowY, ww, wh, ow, oh,
                              FitPicture(ow, oh, options_.integerScale));
}

void AcceleratedDisplay::RestoreMode() {
    // Leaves full screen only when the window is in it, so a windowed game keeps its current size.
    if (window_ && IsFullScreen(window_.get())) LeaveFullScreen(window_.get());
    cursor_.Reset();
}

void AcceleratedDisplay::Close() {
    // The texture is released before the renderer and the renderer before the window, because each
    // was made from the next; the video subsystem is quit last.
    texture_.reset();
    renderer_.reset();
    back_.reset();
    mode_.reset();
    window_.reset();
    cursor_.Reset();
    video_.Reset();
    lost_ = false;
}

// --- SoftwareDisplay ---

SoftwareDisplay::SoftwareDisplay(Options options) : options_(options) {}
SoftwareDisplay::~SoftwareDisplay() {
    Close();
}

bool SoftwareDisplay::Create() {
    if (window_) return true;
    if (!video_.Acquire()) return false;
    // Always centred; full screen, when asked for, is taken later in SetCooperativeLevel.
    window_ = CreateGameWindow(true);
    return window_ != nullptr;
}

bool SoftwareDisplay::SetMode(int width, int height, int bitsPerPixel) {
    const std::optional<PixelFormat> format = FormatForDepth(bitsPerPixel);
    if (!window_ || !PictureSized(width, height) || !format) return false;
    if (mode_ != format) {
        // backView_ points into back_'s pixels, so it is dropped first.
        backView_.reset();
        back_.reset();
        mode_ = format;
    }
    return true;
}

bool SoftwareDisplay::SetCooperativeLevel() {
    return TakeWindow(window_.get(), options_.fullScreen, cursor_);
}

bool SoftwareDisplay::CreatePrimary() {
    if (window_ == nullptr) return false;
    sdl::AvoidSoftwareOpenGl();
    // There is no primary object to keep; this only checks that SDL can provide a window surface.
    return SDL_GetWindowSurface(window_.get()) != nullptr;
}

bool SoftwareDisplay::CreateBackBuffer() {
    // CreatePrimary runs again here, so making a back buffer needs a window that can provide a
    // surface now, not just an earlier success.
    if (!mode_ || !CreatePrimary()) return false;
    // Dropped before back_ is replaced, because the view wraps the old buffer's pixels.
    backView_.reset();
    back_ = std::make_unique<Surface>(kPictureWidth, kPictureHeight, *mode_);
    // Wraps back_'s own pixels in an SDL surface without copying them, so blits read whatever the
    // game last drew.
    backView_.reset(SDL_CreateRGBSurfaceWithFormatFrom(back_->Row(0), kPictureWidth, kPictureHeight,
                                                       back_->BytesPerPixel() * 8, back_->Pitch(),
                                                       SdlFormat(*mode_)));
    if (!backView_) {
        back_.reset();
        return false;
    }
    return true;
}

bool SoftwareDisplay::GetPixelFormat(PixelMasks& masks) {
    return back_ != nullptr && SdlMasks(back_->Format(), masks);
}

bool SoftwareDisplay::TestMode(int width, int height, int bitsPerPixel) {
    return CanDrawAt(video_, width, height, bitsPerPixel);
}

int SoftwareDisplay::ShowArea(SDL_Surface* source, SDL_Surface* screen, Rect target,
                              const Rect* area) {
    const Rect whole{0, 0, source->w, source->h};
    const Rect shown = area != nullptr ? *area : whole;
    SDL_Rect from = ToSdl(shown);
    // With an unscaled target, a plain blit (which also converts the format) puts the area at the
    // same spot, offset by the placement.
    if (target.w == source->w && target.h == source->h) {
        SDL_Rect to{target.x + shown.x, target.y + shown.y, shown.w, shown.h};
        return SDL_BlitSurface(source, &from, screen, &to);
    }
    const int bytes = screen->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4) {
        // An unusual window format: SDL scales the whole picture.
        SDL_Rect to = ToSdl(target);
        return SDL_BlitScaled(source, nullptr, screen, &to);
    }
    // Scaled by the project's own scaler, from the picture in the window's format.
    SDL_Surface* picture = source;
    // PictureScaler copies raw pixels, so the picture must first be converted to the window's
    // format; staged_ keeps that converted copy between frames.
    if (source->format->format != screen->format->format) {
        if (!staged_ || staged_->format->format != screen->format->format ||
            staged_->w != source->w || staged_->h != source->h) {
            staged_.reset(SDL_CreateRGBSurfaceWithFormat(
                0, source->w, source->h, screen->format->BitsPerPixel, screen->format->format));
            if (!staged_) return -1;
            // A freshly made staging surface holds nothing, so the whole picture is converted, not
            // just the requested area.
            from = ToSdl(whole);
        }
        SDL_Rect to = from;
        if (SDL_BlitSurface(source, &from, staged_.get(), &to) != 0) return -1;
        picture = staged_.get();
    }
    // Place rebuilds nothing when the picture and target are unchanged, so calling it for every
    // area costs little.
    scaler_.Place(source->w, source->h, target);
    // Writing pixels directly requires the surface to be locked whenever SDL says it must be.
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return -1;
    scaler_.Scale(static_cast<const std::uint8_t*>(picture->pixels), picture->pitch,
                  static_cast<std::uint8_t*>(screen->pixels), screen->pitch, bytes, shown);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return 0;
}

PresentResult SoftwareDisplay::Present() {
    if (!window_ || !backView_) return PresentResult::kFailed;
    SDL_Surface* source = backView_.get();
    if (!overlay_.Empty()) {
        const Surface& shown = WithOverlay(*back_, overlay_, composed_);
        // The view is rebuilt only when the composed copy was reallocated, which shows up as a
        // change of pixel address.
        if (!composedView_ || composedView_->pixels != shown.Row(0)) {
            composedView_.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(shown.Row(0)), shown.Width(), shown.Height(),
                shown.BytesPerPixel() * 8, shown.Pitch(), SdlFormat(shown.Format())));
        }
        // If the view cannot be made, the frame is shown without the overlay.
        if (composedView_) source = composedView_.get();
    }
    // Asked for each frame: SDL replaces the window surface when the window
    // changes size.
    SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
    if (screen == nullptr) return PresentResult::kFailed;
    // Cleared before drawing, for the same reason as in AcceleratedDisplay::Present.
    presented_ = false;
    int ow = 0, oh = 0;
    DrawableSize(window_.get(), screen->w, screen->h, ow, oh);
    Rect target{0, 0, kPictureWidth, kPictureHeight};
    // A window exactly the picture's size needs no fill or fitting. Any other size is cleared
    // first so that the bars are black.
    if (ow != kPictureWidth || oh != kPictureHeight) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        target = FitPicture(ow, oh, options_.integerScale);
    }
    int result = 0;
    if (target.w > 0 && target.h > 0) result = ShowArea(source, screen, target, nullptr);
    if (result != 0 || SDL_UpdateWindowSurface(window_.get()) != 0) return PresentResult::kFailed;
    // Records which surface, at which size, holds the frame, so PresentChanges can compare against
    // it next time.
    lastScreen_ = screen;
    lastWidth_ = screen->w;
    lastHeight_ = screen->h;
    showedOverlay_ = !overlay_.Empty();
    presented_ = true;
    return PresentResult::kPresented;
}

PresentResult SoftwareDisplay::PresentChanges(const std::vector<Rect>& rects) {
    if (!window_ || !backView_) return PresentResult::kFailed;
    SDL_Surface* screen = SDL_GetWindowSurface(window_.get());
    if (screen == nullptr) return PresentResult::kFailed;
    // A new or resized window surface, or an overlay shown or taken away:
    // what the window holds is not the last frame, so all of it is shown.
    if (!presented_ || !overlay_.Empty() || showedOverlay_ || screen != lastScreen_ ||
        screen->w != lastWidth_ || screen->h != lastHeight_) {
        return Present();
    }
    // Nothing changed, and the window already shows this frame.
    if (rects.empty()) return PresentResult::kPresented;
    int ow = 0, oh = 0;
    DrawableSize(window_.get(), screen->w, screen->h, ow, oh);
    const Rect target = (ow == kPictureWidth && oh == kPictureHeight)
                            ? Rect{0, 0, kPictureWidth, kPictureHeight}
                            : FitPicture(ow, oh, options_.integerScale);
    // A window too small to show anything counts as presented.
    if (target.w <= 0 || target.h <= 0) return PresentResult::kPresented;
    // Placed here as well as inside ShowArea, so that OutputRect below works from this target.
    scaler_.Place(kPictureWidth, kPictureHeight, target);
    const bool scaled = target.w != kPictureWidth || target.h != kPictureHeight;
    const int bytes = screen->format->BytesPerPixel;
    // Partial updates need the project's scaler, so an unusual window format falls back to a whole
    // Present, whose ShowArea uses SDL's own scaling.
    if (scaled && bytes != 2 && bytes != 4) return Present();
    std::vector<SDL_Rect> updated;
    updated.reserve(rects.size());
    for (const Rect& r : rects) {
        // Always draws from backView_ and never from the composed copy, because this path is
        // reached only when there is no overlay.
        if (ShowArea(backView_.get(), screen, target, &r) != 0) {
            presented_ = false;
            return PresentResult::kFailed;
        }
        // For example, picture area (10, 10, 4, 4) at scale 2 with the placement at (0, 0) becomes
        // output (20, 20, 8, 8).
        const Rect out =
            scaled ? scaler_.OutputRect(r) : Rect{target.x + r.x, target.y + r.y, r.w, r.h};
        if (out.w > 0 && out.h > 0) updated.push_back(ToSdl(out));
    }
    if (!updated.empty() && SDL_UpdateWindowSurfaceRects(window_.get(), updated.data(),
                                                         static_cast<int>(updated.size())) != 0) {
        presented_ = false;
        return PresentResult::kFailed;
    }
    return PresentResult::kPresented;
}

bool SoftwareDisplay::ToggleFullScreen() {
    return ToggleWindowFullScreen(window_.get());
}

void SoftwareDisplay::ShowSystemCursor(bool show) {
    if (!video_.Held()) return;
    if (show) {
        cursor_.Reset();
    } else {
        cursor_.Hide();
    }
}

PicturePoint SoftwareDisplay::WindowToPicture(int windowX, int windowY) const {
    if (!window_) return IdentityPoint(windowX, windowY);
    int ww = 0, wh = 0, sw = 0, sh = 0, ow = 0, oh = 0;
    PointerSpace(window_.get(), ww, wh);
    // Measured as Present measures it: by the window surface the picture goes to.
    if (const SDL_Surface* screen = SDL_GetWindowSurface(window_.get())) {
        sw = screen->w;
        sh = screen->h;
    } else {
        // Without a window surface, the window's pixel size is used in its place.
        SDL_GetWindowSizeInPixels(window_.get(), &sw, &sh);
    }
    DrawableSize(window_.get(), sw, sh, ow, oh);
    return MapWindowToPicture(windowX, windowY, ww, wh, ow, oh,
                              FitPicture(ow, oh, options_.integerScale));
}

void SoftwareDisplay::RestoreMode() {
    if (window_ && IsFullScreen(window_.get())) LeaveFullScreen(window_.get());
    cursor_.Reset();
}

void SoftwareDisplay::Close() {
    // backView_ goes before back_ because it wraps back_'s pixels, and the window goes before the
    // video subsystem is quit.
    backView_.reset();
    back_.reset();
    mode_.reset();
    window_.reset();
    cursor_.Reset();
    video_.Reset();
}

}  // namespace pimbley::platform
