/*
 * Draws the game's frames with OpenGL into an off-screen back buffer of fixed size and copies it
 * to the window on Present. CreateDevice makes the object and runs Init, which builds the context
 * and the GL objects or releases what it had made and reports why. Methods that clear, read, copy
 * or show the frame call FlushBatch first, so batched draws keep their place in the order of
 * calls. The back buffer's framebuffer stays bound between calls, and a method that binds another
 * puts it back. Once a context is found lost, lost_ stays set and later calls fail or do nothing.
 * State shared with textures and vertex buffers sits in shared_, behind its mutex.
 */
#include "platform/GlDevice.h"

#include "platform/GlDeviceStats.h"
#include "platform/GlTexture.h"
#include "platform/Window.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tal::platform::gpu {
namespace {

// 16,777,216 vertices; CreateVertexBuffer refuses more before a buffer object is made.
constexpr uint32_t kMaxVertexBufferVertices = 1u << 24;

std::string GlErrorName(GLenum code) {
    switch (code) {
    case GL_INVALID_ENUM: return "invalid enum";
    case GL_INVALID_VALUE: return "invalid value";
    case GL_INVALID_OPERATION: return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY: return "out of memory";
    case GL_CONTEXT_LOST: return "context lost";
    }
    // Codes without a name are shown in hex, so 0x0503 gives "error 0x0503".
    char text[32];
    std::snprintf(text, sizeof text, "error 0x%04X", code);
    return text;
}

// The new texture stays bound to the active unit and its contents are undefined, so the caller has
// to unbind it and clear it.
GLuint MakeColorTexture(uint32_t width, uint32_t height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // GL's default minifying filter reads mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Buffers mapped once for their life: core from 4.4, an extension before.
bool HasBufferStorage(GLint major, GLint minor) {
    if (major > 4 || (major == 4 && minor >= 4)) return true;
    GLint count = 0;
    // A core context gives no single extension string, so the names are asked for one by one.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_buffer_storage") == 0) return true;
    }
    return false;
}

// Mesa's software driver keeps each frame's draw states (33 KB a draw) in
// heap blocks it frees when the frame is done. With the C library's default
// trimming the top of the heap went back to the system every frame and came
// back as page faults in the next: three quarters of a world-map frame. The
// top kept covers a frame of about 1,900 draws: 16 MB (about 500) still left
// a frame of 1,742 sprite draws a third of its time in page faults.
void KeepHeapTopBetweenFrames() {
#if defined(__GLIBC__)
    // The static makes this run once per process, however many devices are created.
    static const bool kept = [] { return mallopt(M_TOP_PAD, 64 << 20) == 1; }();
    (void)kept;
#endif
}

}  // namespace

std::unique_ptr<Device> CreateDevice(Window& window, uint32_t width, uint32_t height, std::string& error) {
    KeepHeapTopBetweenFrames();
    auto device = std::make_unique<GlDevice>(window, width, height);
    // When Init fails the half-made device is destroyed here, and error holds the reason.
    if (!device->Init(error)) return nullptr;
    return device;
}

GlDeviceStats StatsOf(const Device& device) {
    GlDeviceStats stats;
    // A device of another class yields default counts instead of an error.
    if (const auto* gl = dynamic_cast<const GlDevice*>(&device)) {
        stats.programs = gl->ProgramCount();
        stats.programChanges = gl->ProgramChanges();
    }
    return stats;
}

// No GL call is made here because there is no context yet; the texture size limits in caps_ follow
// in Init. shared_ is reference counted, so textures that outlive the device still have a mutex to
// lock.
GlDevice::GlDevice(Window& window, uint32_t width, uint32_t height)
    : window_(window), width_(width), height_(height), shared_(std::make_shared<GlShared>()) {
    caps_.textureOpCaps = kTexOpModulateAlphaAddColor | kTexOpBumpEnvMap | kTexOpBumpEnvMapLuminance;
    caps_.rasterCaps = kRasterFogVertex;
    caps_.textureFilterCaps = kFilterLinearMipLinear;
    SetDefaultStates();
}

GlDevice::~GlDevice() {
    {
        // The flag and the stage pointers change under one lock, so a thread that takes it never
        // finds a dead device with textures still on its stages.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->deviceAlive = false;
        for (GlTexture*& stage : shared_->stageTextures) stage = nullptr;
    }
    // Has to come after the lock above is released: ReleaseGl takes the same mutex, which is not
    // recursive, and would wait for itself.
    ReleaseGl();
}

// Serves both the destructor and a failed Init. The cleared context_ makes a second call return at
// once, and GL ignores the name 0 in its delete calls, so objects not yet made need no tests.
void GlDevice::ReleaseGl() {
    if (!context_) return;
    // Deletions act on the current context, so ours is made current first. The programs and
    // streams are dropped before the context goes, while their GL names still mean something.
    SDL_GL_MakeCurrent(window_.Handle(), context_);
    batch_.Clear();
    program_ = nullptr;
    programs_.Clear();
    vertexStream_.reset();
    indexStream_.reset();
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteSamplers(2, samplers_);
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteFramebuffers(1, &saveFrameBuffer_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteTextures(1, &saveTexture_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    {
        // Other threads may still be handing back names, so the lists are read and emptied under
        // the lock.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        glDeleteTextures(static_cast<GLsizei>(shared_->deadTextures.size()), shared_->deadTextures.data());
        glDeleteBuffers(static_cast<GLsizei>(shared_->deadBuffers.size()), shared_->deadBuffers.data());
        shared_->deadTextures.clear();
        shared_->deadBuffers.clear();
    }
    SDL_GL_MakeCurrent(window_.Handle(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
}

// Returns false so that a caller can record the message and fail in one statement. Only the latest
// message is kept.
bool GlDevice::Fail(const std::string& message) {
    error_ = message;
    return false;
}

bool GlDevice::CheckGl(const char* where) {
    std::string errors;
    // GL can hold several errors at once. All are drained, since one left behind would be blamed
    // on the next place that checks; two give a text like "OpenGL invalid enum, out of memory in
    // LockBackBuffer".
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        if (code == GL_CONTEXT_LOST) lost_ = true;
        errors += errors.empty() ? "" : ", ";
        errors += GlErrorName(code);
        if (lost_) break;  // a lost context may report it forever
    }
    if (errors.empty()) return true;
    return Fail(std::string("OpenGL ") + errors + " in " + where);
}

bool GlDevice::Init(std::string& error) {
    // Every failure below goes through this, so no exit leaves a context or GL objects behind.
    auto fail = [&](const std::string& message) {
        error = message;
        ReleaseGl();
        return false;
    };
    if (!window_.IsOpen()) return fail("the drawing device needs an open window");
    // A first bound that needs no context; the driver's own limits are tested further down.
    if (width_ == 0 || height_ == 0 || width_ > 16384 || height_ > 16384)
        return fail("back buffer size " + std::to_string(width_) + " x " + std::to_string(height_) +
                    " is not valid");

    context_ = SDL_GL_CreateContext(window_.Handle());
    if (!context_) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window_.Handle(), context_) != 0)
        return fail(std::string("cannot use the OpenGL context: ") + SDL_GetError());
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3))
        return fail("OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " found, 3.3 needed");

    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Textures are offered up to 2048 a side even where GL allows more. The back buffer is not
    // held to that: 2560 x 1440 passes when both GL limits are 4096, while a texture 2560 wide is
    // refused.
    caps_.maxTextureWidth = caps_.maxTextureHeight = std::min<uint32_t>(2048, static_cast<uint32_t>(maxTexture));
    // Both limits count, because the colour is a texture and the depth a renderbuffer of the same
    // size.
    if (static_cast<GLint>(std::max(width_, height_)) > std::min(maxTexture, maxRenderbuffer))
        return fail("back buffer " + std::to_string(width_) + " x " + std::to_string(height_) +
                    " is larger than the OpenGL limit");

    // The program of an untextured screen draw in the default states, made
    // now so that a driver that cannot build the shaders fails here.
    VertexLayout screenLayout;
    LayoutOf(kFvfScreen, true, screenLayout);
    const int noTextures[2] = {kStageNoTexture, kStageNoTexture};
    if (!UseProgram(KeyFor(true, screenLayout, noTextures, false))) return fail(error_);

    // The back buffer: colour and depth, stored top row first.
    colorTexture_ = MakeColorTexture(width_, height_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width_),
                          static_cast<GLsizei>(height_));
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the back buffer cannot be drawn into");

    // The copy that SaveFrame fills has colour only, so depth is neither saved nor restored. It is
    // cleared so that a restore without an earlier save shows black rather than undefined pixels.
    saveTexture_ = MakeColorTexture(width_, height_);
    glGenFramebuffers(1, &saveFrameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, saveFrameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, saveTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the frame copy cannot be drawn into");
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    glBindTexture(GL_TEXTURE_2D, 0);
    // Clear and LockBackBuffer bind no framebuffer themselves; they rely on this one being bound.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The back buffer has no alpha for the game, yet its alpha is written:
    // a colour mask without alpha sends every blend and clear of a software
    // rasteriser down its slow path. A lock clears the alpha it reads.
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    glFrontFace(GL_CCW);
    glEnable(GL_PROGRAM_POINT_SIZE);

    // A core context draws only with a vertex array bound. The binding of the index buffer is part
    // of that array's state, so it is bound before the index stream is set up.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    const bool lasting = HasBufferStorage(major, minor);
    vertexStream_ = std::make_unique<GlStreamBuffer>();
    vertexStream_->Init(GL_ARRAY_BUFFER, 4u << 20, lasting);
    indexStream_ = std::make_unique<GlStreamBuffer>();
    indexStream_->Init(GL_ELEMENT_ARRAY_BUFFER, 1u << 20, lasting);
    glGenSamplers(2, samplers_);
    // A sampler object overrides the filter and wrap settings stored in whichever texture is on
    // its unit.
    for (GLuint unit = 0; unit < 2; ++unit) glBindSampler(unit, samplers_[unit]);

    if (!CheckGl("device creation")) return fail(error_);
    return true;
}

bool GlDevice::BeginScene() {
    if (lost_) return Fail("BeginScene: the device was lost");
    // Scenes do not nest: a second BeginScene fails until EndScene has run.
    if (inScene_) return Fail("BeginScene: a scene is already open");
    inScene_ = true;
    return true;
}

void GlDevice::EndScene() {
    FlushBatch();
    inScene_ = false;
}

void GlDevice::Clear(uint32_t clearFlags, uint32_t argb, float z, const Rect* rect) {
    // Draws batched before the clear must reach the target first, or they would appear on top of
    // it.
    FlushBatch();
    if (lost_) return;
    GLbitfield mask = 0;
    if (clearFlags & CLEAR_TARGET) {
        // The colour's own alpha is ignored and 0 is written. 0xFF336699 clears to red 0.2, green
        // 0.4 and blue 0.6.
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 0.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (!(clearFlags & CLEAR_ZBUFFER) && mask == 0) return;
    bool scissor = false;
    int left = 0, top = 0, right = static_cast<int>(width_), bottom = static_cast<int>(height_);
    if (rect) {
        left = std::max(rect->left, 0), top = std::max(rect->top, 0);
        // The rectangle is cut to the target, and one that lies wholly outside clears nothing. On
        // 800 x 600, left -10 and right 100 become 0 and 100.
        right = std::min(rect->right, right), bottom = std::min(rect->bottom, bottom);
        if (right <= left || bottom <= top) return;
        // A rectangle that covers the whole target clears as a plain clear:
        // a scissored one is drawn pixel by pixel by software drivers.
        scissor = left > 0 || top > 0 || right < static_cast<int>(width_) || bottom < static_cast<int>(height_);
    }
    if (clearFlags & CLEAR_ZBUFFER) {
        const float depth = std::clamp(z, 0.0f, 1.0f);
        if (!scissor) {
            // Only a draw that tests depth reads it (without the test GL writes
            // none), so the clear waits for one: a frame of windows alone
            // never pays for clearing a depth buffer it does not use.
            depthClearPending_ = true;
            pendingDepth_ = depth;
        } else {
            // An earlier full clear may still be waiting. It has to run before this smaller one,
            // or it would later wipe out the rectangle's depth.
            ClearDepthNow();
            glClearDepth(depth);
            UseDepthWrites();
            mask |= GL_DEPTH_BUFFER_BIT;
        }
    }
    if (mask == 0) return;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from 0 at the bottom, but the frame is stored top row first, so top is
        // used without a flip.
        glScissor(left, top, right - left, bottom - top);
    }
    glClear(mask);
    // The scissor test would also cut later full clears and the copies made by SaveFrame,
    // RestoreFrame and Present.
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

// glClear leaves depth alone while depth writes are off. applied_ remembers what GL was last told,
// so a glDepthMask call that bypasses it would make this skip a needed change.
void GlDevice::UseDepthWrites() {
    if (applied_.depthMask == 1) return;
    glDepthMask(GL_TRUE);
    applied_.depthMask = 1;
}

// Carries out the clear that Clear put off. The scissor test must be off here, because the pending
// clear is for the whole target.
void GlDevice::ClearDepthNow() {
    if (!depthClearPending_) return;
    depthClearPending_ = false;
    glClearDepth(pendingDepth_);
    UseDepthWrites();
    glClear(GL_DEPTH_BUFFER_BIT);
}

bool GlDevice::LockBackBuffer(BackBufferLock& out) {
    if (lost_) return Fail("LockBackBuffer: the device was lost");
    if (locked_) return Fail("LockBackBuffer: the back buffer is already locked");
    FlushBatch();
    lockPixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Waits until the drawing so far is done. The first row read is the top of the picture,
    // because the frame is stored that way.
    glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA, GL_UNSIGNED_BYTE,
                 lockPixels_.data());
    if (!CheckGl("LockBackBuffer")) return false;
    // A locked frame reads as 0x00RRGGBB words.
    for (size_t i = 3; i < lockPixels_.size(); i += 4) lockPixels_[i] = 0;
    // Kept so that UnlockBackBuffer can tell whether the caller changed a pixel.
    lockedCopy_ = lockPixels_;
    out.pixels = lockPixels_.data();
    // Bytes from one row to the next, without padding: 3200 for a width of 800.
    out.pitch = width_ * 4;
    out.bitCount = 32;
    // Set only once the pixels are there, so a failed lock needs no unlock.
    locked_ = true;
    return true;
}

void GlDevice::UnlockBackBuffer() {
    if (!locked_) return;
    locked_ = false;
    // Draws batched during the lock go in before the upload, which replaces the whole frame.
    FlushBatch();
    // Most locks only read the frame (screenshots, the frame counter).
    if (lost_ || lockPixels_ == lockedCopy_) return;
    // The bindings below go to the active unit, and applied_ is corrected for unit 0, so unit 0
    // has to be the active one.
    SetActiveUnit(0);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                    GL_UNSIGNED_BYTE, lockPixels_.data());
    // Unit 0 must not keep the frame it draws into: the next textured draw
    // binds its own texture again.
    glBindTexture(GL_TEXTURE_2D, 0);
    applied_.unitTexture[0] = 0;
    CheckGl("UnlockBackBuffer");
}

void GlDevice::SaveFrame() {
    FlushBatch();
    if (lost_) return;
    // Only the draw side moves to the copy; the back buffer stays bound for reading and is the
    // source of the blit.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, saveFrameBuffer_);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0,
                      static_cast<GLint>(width_), static_cast<GLint>(height_), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
}

// The reverse of SaveFrame. The saved copy is left as it was, so one save can be restored several
// times.
void GlDevice::RestoreFrame() {
    FlushBatch();
    if (lost_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, saveFrameBuffer_);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0,
                      static_cast<GLint>(width_), static_cast<GLint>(height_), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
}

bool GlDevice::Present(bool waitForVerticalBlank) {
    FlushBatch();
    if (lost_) return Fail("Present: the device was lost");
    if (!window_.IsOpen()) return Fail("Present: the window is closed");
    // Names handed back by dropped textures and buffers are deleted here, on the device's thread,
    // with each frame shown.
    DeleteDeadObjects();
    const int interval = waitForVerticalBlank ? 1 : 0;
    if (interval != swapInterval_) {
        // Not every driver can; the pacer then waits for it.
        swapIntervalTaken_ = SDL_GL_SetSwapInterval(interval) == 0 && SDL_GL_GetSwapInterval() == interval;
        // Holds the interval asked for, even if the driver refused it, so a refusal is not tried
        // again every frame. The refresh rate, too, is read again only when the interval changes.
        swapInterval_ = interval;
        pacer_.SetRefreshRate(window_.RefreshRate());
    }
    if (waitForVerticalBlank)
        pacer_.BeforePresent(swapIntervalTaken_);
    else
        pacer_.PresentWithoutWait();
    int windowWidth = 0, windowHeight = 0;
    window_.ClientSize(windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // With equal sizes the pixels are copied exactly; otherwise the frame is stretched to fill the
    // window and smoothed. Either way the destination's top and bottom are swapped, so row 0 of
    // the frame lands at the window's upper edge.
    const bool sameSize = windowWidth == static_cast<int>(width_) && windowHeight == static_cast<int>(height_);
    // Top-first rows go to the top of the window.
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, windowHeight, windowWidth, 0,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_.Handle());
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    CheckGl("the frame");
    // Other GL errors are recorded in error_, but the frame still counts as shown; only a lost
    // context makes this false.
    return !lost_;
}

std::unique_ptr<Texture> GlDevice::CreateTexture(uint32_t width, uint32_t height, TexFormat format, bool mipmaps) {
    // A refused request returns null and leaves the reason in error_; no texture object is made.
    if (!KnownTexFormat(format)) {
        Fail("CreateTexture: unknown format " + std::to_string(static_cast<int>(format)));
        return nullptr;
    }
    if (width < caps_.minTextureWidth || height < caps_.minTextureHeight || width > caps_.maxTextureWidth ||
        height > caps_.maxTextureHeight) {
        Fail("CreateTexture: size " + std::to_string(width) + " x " + std::to_string(height) +
             " is outside the device's limits");
        return nullptr;
    }
    // The texture shares ownership of shared_, so it can be dropped after the device is gone.
    return std::make_unique<GlTexture>(shared_, width, height, format, mipmaps);
}

std::unique_ptr<VertexBuffer> GlDevice::CreateVertexBuffer(uint32_t fvf, uint32_t vertexCount) {
    VertexLayout layout;
    // The format is checked before the count, and the layout worked out here is handed to the
    // buffer, so a buffer never exists with a format that LayoutOf refuses.
    if (!LayoutOf(fvf, false, layout)) {
        char text[96];
        std::snprintf(text, sizeof text, "CreateVertexBuffer: vertex format 0x%X is not supported", fvf);
        Fail(text);
        return nullptr;
    }
    if (vertexCount == 0 || vertexCount > kMaxVertexBufferVertices) {
        Fail("CreateVertexBuffer: " + std::to_string(vertexCount) + " vertices is not a buffer size");
        return nullptr;
    }
    return std::make_unique<GlVertexBuffer>(shared_, layout, vertexCount);
}

}  // namespace tal::platform::gpu
