/*
 * Turns a loaded resource into one line of text: its kind, its main counts and sizes, and for many
 * kinds a CRC-32 of the decoded content, so that two loads can be compared as text.
 * DescribeResource finds the concrete type by dynamic_cast and hands it to the matching helper.
 * Types it does not know go to the describers registered through AddResourceDescriber, and a
 * resource nobody describes is reported by name. The helpers only read the resource, and the
 * shared describer list is reached under its mutex.
 */
#include "resource/ResourceFacts.h"

#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CEmblemRes.h"
#include "resource/CGifRes.h"
#include "resource/CGndRes.h"
#include "resource/CImfRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CRmaRes.h"
#include "resource/CSprRes.h"
#include "resource/CWave.h"
#include "resource/WaveFormat.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <mutex>
#include <vector>
#include <cstdio>

namespace tal {
namespace {

// Adds one value to a running checksum. The bytes are laid out by shifting, lowest first, so the
// sum does not depend on the machine's byte order: 0x0421 is summed as 21 04 00 00.
uLong Crc32Le(uLong crc, uint32_t v) {
    const Bytef le[4] = {static_cast<Bytef>(v), static_cast<Bytef>(v >> 8), static_cast<Bytef>(v >> 16),
                         static_cast<Bytef>(v >> 24)};
    return crc32(crc, le, 4);
}

// Eight digits and the terminator fill text exactly. Leading zeros are kept, so 0x1a2b reads
// 00001a2b and checksums have one width.
std::string Hex(uLong crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return text;
}

// The first 16 sizes of a list, then how many more there are.
std::string Sizes(const std::vector<std::unique_ptr<CSprImage>>& list) {
    std::string text;
    for (size_t i = 0; i < list.size() && i < 16; ++i)
        text += (i ? "," : "") + std::to_string(list[i]->width) + "x" + std::to_string(list[i]->height);
    // A list of 18 images shows 16 sizes and then ",+2".
    if (list.size() > 16) text += ",+" + std::to_string(list.size() - 16);
    // The dash keeps the field from being blank when there are no images.
    return text.empty() ? "-" : text;
}

// The checksum covers the decoded indices of the indexed images, then the
// kept true-colour pixels as 32-bit little-endian values.
std::string DescribeSprite(const CSprRes& sprite) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const auto& image : sprite.images[CSprRes::kIndexed]) {
        // Negative dimensions count as 0, because converted to size_t they would become a huge
        // count. DecodeIndexed gets the pixel count as well as the stored bytes, and the sum is
        // taken over what it returns, not over the stored form.
        const size_t count = static_cast<size_t>(std::max<int>(image->width, 0)) * std::max<int>(image->height, 0);
        std::vector<uint8_t> plain = CSprRes::DecodeIndexed(count, image->pixels.data(), image->pixels.size());
        crc = crc32(crc, plain.data(), static_cast<uInt>(plain.size()));
    }
    // Continues the same running sum, so the order of the two loops is part of the result.
    for (const auto& image : sprite.images[CSprRes::kTrueColour])
        for (uint32_t p : image->argb) crc = Crc32Le(crc, p);
    char head[96];
    std::snprintf(head, sizeof head, "sprite v0x%03x indexed=%zu truecolour=%zu", sprite.version,
                  sprite.images[CSprRes::kIndexed].size(), sprite.images[CSprRes::kTrueColour].size());
    return std::string(head) + " sizes=" + Sizes(sprite.images[CSprRes::kIndexed]) + "/" +
           Sizes(sprite.images[CSprRes::kTrueColour]) + " crc32=" + Hex(crc);
}

// Adds up motions over the actions and clips over the motions: two actions of 8 and 4 motions give
// motions=12. The maxclips figure is the resource's own field and is not worked out here.
std::string DescribeAction(const CActRes& act) {
    size_t motions = 0, clips = 0;
    for (const CActAction& action : act.actions) {
        motions += action.size();
        for (const CActMotion& motion : action) clips += motion.clips.size();
    }
    char head[160];
    std::snprintf(head, sizeof head, "action v0x%03x actions=%zu motions=%zu clips=%zu maxclips=%d", act.version,
                  act.actions.size(), motions, clips, act.maxClipCount);
    std::string events;
    // Event names are listed in full, while the delays below stop after 16 and then give the
    // number left out.
    for (size_t i = 0; i < act.eventNames.size(); ++i) events += (i ? "," : "") + act.eventNames[i];
    std::string delays;
    for (size_t i = 0; i < act.delays.size() && i < 16; ++i) {
        char d[32];
        // %g drops trailing zeros, so delays of 4.0 and 4.5 read "4,4.5".
        std::snprintf(d, sizeof d, "%s%g", i ? "," : "", static_cast<double>(act.delays[i]));
        delays += d;
    }
    if (act.delays.size() > 16) delays += ",+" + std::to_string(act.delays.size() - 16);
    return std::string(head) + " events=" + std::to_string(act.eventNames.size()) + "[" + events + "] delays=" +
           (delays.empty() ? "-" : delays);
}

// The checksum covers every cell's four corner heights, row by row, as
// 32-bit little-endian float bits.
std::string DescribeGround(const CGndRes& gnd) {
    uLong crc = crc32(0L, Z_NULL, 0);
    GndCell cell;
    // GetCell both fills cell and decides whether the row goes on. A cell it refuses ends that row
    // before anything of it is summed, and the next row is still tried.
    for (int row = 0; row < gnd.height; ++row)
        for (int column = 0; column < gnd.width && gnd.GetCell(column, row, cell); ++column)
            for (float h : cell.h) crc = Crc32Le(crc, std::bit_cast<uint32_t>(h));
    char line[200];
    std::snprintf(line, sizeof line, "ground v%d.%d %dx%d cell=%g textures=%d lightmaps=%d surfaces=%d crc32=%s",
                  gnd.majorVersion, gnd.minorVersion, gnd.width, gnd.height, static_cast<double>(gnd.cellSize),
                  gnd.textureCount, gnd.lightmapCount, gnd.surfaceCount, Hex(crc).c_str());
    return line;
}

// The checksum covers each cell's four heights and its type, row by row, as
// 32-bit little-endian values.
std::string DescribeAttributes(const C3dAttr& attr) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int row = 0; row < attr.height; ++row)
        for (int column = 0; column < attr.width; ++column) {
            const AttrCell* cell = attr.GetCell(column, row);
            // A cell adds 20 bytes, four heights and then the type. Heights go in as exact float
            // bits, so 1.0 is summed as 00 00 80 3f and even 0.0 and -0.0 give different sums.
            for (float h : cell->h) crc = Crc32Le(crc, std::bit_cast<uint32_t>(h));
            crc = Crc32Le(crc, static_cast<uint32_t>(cell->type));
        }
    char line[160];
    std::snprintf(line, sizeof line, "attributes v%d.%d %dx%d crc32=%s", attr.majorVersion, attr.minorVersion,
                  attr.width, attr.height, Hex(crc).c_str());
    return line;
}

// Counts the quadtree nodes with a list of pending nodes instead of recursion, so a deep tree does
// not use up the call stack. The visiting order has no effect, as only the number is reported. A
// world without a tree gives quadtree=0.
std::string DescribeWorld(const C3dWorldRes& world) {
    size_t nodes = 0;
    std::vector<const CQuadTreeNodeRes*> pending;
    if (world.quadTree) pending.push_back(world.quadTree.get());
    while (!pending.empty()) {
        const CQuadTreeNodeRes* node = pending.back();
        pending.pop_back();
        ++nodes;
        for (const auto& child : node->children)
            if (child) pending.push_back(child.get());
    }
    // The file names have no fixed length here; snprintf cuts the line at 511 characters, so very
    // long names cost the fields at its end.
    char line[512];
    std::snprintf(line, sizeof line,
                  "world v%d.%d ground=%s attr=%s models=%zu sounds=%zu effects=%zu quadtree=%zu water=%g/%d "
                  "light=%d,%d diffuse=%g,%g,%g ambient=%g,%g,%g",
                  world.majorVersion, world.minorVersion, world.groundFile.c_str(),
                  world.attrFile.empty() ? "-" : world.attrFile.c_str(), world.models.size(), world.sounds.size(),
                  world.effects.size(), nodes, static_cast<double>(world.waterLevel), world.waterType,
                  world.lightLongitude, world.lightLatitude, static_cast<double>(world.diffuse[0]),
                  static_cast<double>(world.diffuse[1]), static_cast<double>(world.diffuse[2]),
                  static_cast<double>(world.ambient[0]), static_cast<double>(world.ambient[1]),
                  static_cast<double>(world.ambient[2]));
    return line;
}

// Both totals run over all layers, so two layers of three actions each give actions=6, not 3.
std::string DescribeLayerOrder(const CImfRes& imf) {
    int actions = 0, frames = 0;
    for (int l = 0; l < imf.GetLayerCount(); ++l)
        for (int a = 0; a < imf.GetActionCount(l); ++a) {
            ++actions;
            frames += imf.GetFrameCount(l, a);
        }
    char line[128];
    std::snprintf(line, sizeof line, "layer order v%g layers=%d actions=%d frames=%d",
                  static_cast<double>(imf.version), imf.GetLayerCount(), actions, frames);
    return line;
}

std::string DescribeActionScript(const CRmaRes& rma) {
    size_t defined = 0, frames = 0;
    for (const RmaAction& action : rma.actions) {
        // The comparison adds 1 or 0. An action whose firstValue is -1 is left out of defined, but
        // its frames still count in the next total.
        defined += action.firstValue != -1;
        frames += action.frames.size();
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "action script models=%zu actions=%zu defined=%zu frames=%zu interior=%g,%d,%d,%d,%d shadow=%g",
                  rma.modelNames.size(), rma.actions.size(), defined, frames,
                  static_cast<double>(rma.interiorZoom), rma.interiorOffsetX, rma.interiorOffsetY,
                  rma.interiorFrames[0], rma.interiorFrames[1], static_cast<double>(rma.shadowZoom));
    return line;
}

// The checksum covers the bytes of the image's data chunk: the samples as
// played.
std::string DescribeSound(const CWave& wave) {
    WaveLayout layout;
    std::string fault;
    // The empty test comes first, so ParseWave is not run on an image without bytes. Both cases
    // give the same text, and the reason in fault is not passed on.
    if (wave.data.empty() || !ParseWave(wave.data.data(), wave.data.size(), layout, fault)) return "sound none";
    // The sum starts at the data chunk, so images that differ only in their headers share a
    // checksum. The format fields and the total byte count in the line still tell them apart where
    // those differ.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), wave.data.data() + layout.dataOffset,
                            static_cast<uInt>(layout.dataSize));
    char line[200];
    std::snprintf(line, sizeof line, "sound fmt=%u ch=%u rate=%u bits=%u decoded=%d bytes=%zu data=%zu crc32=%s",
                  layout.formatTag, layout.channels, layout.sampleRate, layout.bitsPerSample, wave.libraryOwned,
                  wave.data.size(), layout.dataSize, Hex(crc).c_str());
    return line;
}

// The checksum covers the first frame's pixels (a bitmap's pixels when the
// file was not GIF) as 32-bit little-endian values.
std::string DescribeGif(const CGifRes& gif) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (uint32_t p : gif.frames.empty() ? gif.pixels : gif.FrameCanvas(0)) crc = Crc32Le(crc, p);
    std::string delays;
    // Without frames the list stays empty and the line shows delays=- beside the checksum of the
    // plain bitmap pixels.
    for (size_t i = 0; i < gif.frames.size() && i < 16; ++i)
        delays += (i ? "," : "") + std::to_string(gif.frames[i].delay);
    if (gif.frames.size() > 16) delays += ",+" + std::to_string(gif.frames.size() - 16);
    char line[160];
    std::snprintf(line, sizeof line, "gif %dx%d frames=%zu loop=%u delays=%s crc32=%s", gif.width, gif.height,
                  gif.frames.size(), gif.loopCount, delays.empty() ? "-" : delays.c_str(), Hex(crc).c_str());
    return line;
}

}  // namespace

// Guards g_describers, which may be added to on one thread while another describes a resource.
static std::mutex g_describersLock;
static std::vector<ResourceDescriber> g_describers;

// Registering the same describer again changes nothing, so it is not run twice for one resource.
// The order of first registration is the order in which describers are asked.
void AddResourceDescriber(ResourceDescriber describer) {
    std::lock_guard<std::mutex> hold(g_describersLock);
    if (std::find(g_describers.begin(), g_describers.end(), describer) == g_describers.end())
        g_describers.push_back(describer);
}

// A dynamic_cast also matches derived classes, so a class must be tested before any of its bases,
// or the base's description would win. Keep this in mind when adding a type or moving a test. The
// built-in types come before the registered describers, which therefore cannot replace a built-in
// description.
std::string DescribeResource(CRes& resource) {
    // The image inside is described as a GIF, so the text starts with "emblem gif".
    if (auto* emblem = dynamic_cast<CEmblemRes*>(&resource)) return "emblem " + DescribeGif(emblem->image);
    if (auto* gif = dynamic_cast<CGifRes*>(&resource)) return DescribeGif(*gif);
    if (auto* bitmap = dynamic_cast<CBitmapRes*>(&resource)) {
        // The checksum covers the pixels as 32-bit little-endian values.
        uLong crc = crc32(0L, Z_NULL, 0);
        for (uint32_t p : bitmap->pixels) {
            const Bytef le[4] = {static_cast<Bytef>(p), static_cast<Bytef>(p >> 8), static_cast<Bytef>(p >> 16),
                                 static_cast<Bytef>(p >> 24)};
            crc = crc32(crc, le, 4);
        }
        char line[160];
        std::snprintf(line, sizeof line, "bitmap %dx%d alpha=%d crc32=%08lx", bitmap->width, bitmap->height,
                      bitmap->hasAlpha, static_cast<unsigned long>(crc));
        return line;
    }
    if (auto* sprite = dynamic_cast<CSprRes*>(&resource)) return DescribeSprite(*sprite);
    // The palette bytes are summed as they lie in memory. sizeof covers them all only as long as
    // entries is an array member and not a pointer.
    if (auto* palette = dynamic_cast<CPaletteRes*>(&resource))
        return "palette crc32=" + Hex(crc32(crc32(0L, Z_NULL, 0), palette->entries, sizeof palette->entries));
    if (auto* act = dynamic_cast<CActRes*>(&resource)) return DescribeAction(*act);
    if (auto* gnd = dynamic_cast<CGndRes*>(&resource)) return DescribeGround(*gnd);
    if (auto* attr = dynamic_cast<C3dAttr*>(&resource)) return DescribeAttributes(*attr);
    if (auto* world = dynamic_cast<C3dWorldRes*>(&resource)) return DescribeWorld(*world);
    if (auto* imf = dynamic_cast<CImfRes*>(&resource)) return DescribeLayerOrder(*imf);
    if (auto* rma = dynamic_cast<CRmaRes*>(&resource)) return DescribeActionScript(*rma);
    if (auto* wave = dynamic_cast<CWave*>(&resource)) return DescribeSound(*wave);
    // The list is copied under the lock and the describers run after it is released. A describer
    // may therefore call AddResourceDescriber itself without deadlocking on the mutex; what it
    // adds is first asked on a later call.
    std::vector<ResourceDescriber> describers;
    {
        std::lock_guard<std::mutex> hold(g_describersLock);
        describers = g_describers;
    }
    // An empty answer means the describer does not know this resource, and the next one is asked.
    // The first text that is not empty ends the search.
    for (ResourceDescriber describe : describers)
        if (std::string facts = describe(resource); !facts.empty()) return facts;
    return std::string("resource ") + resource.GetName();
}

}  // namespace tal
