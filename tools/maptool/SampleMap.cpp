/*
 * Generates a small practice map entirely in code: ground, attributes, world, two models,
 * textures, water frames and login tiles. World, Ground, Attributes, Tower and Crate fill plain
 * structs, and the writers turn those into bytes. Hill is the common source of heights for the
 * mesh, the attribute cells and the placed objects, so a change to its shape reaches all of them.
 * BuildSampleMap collects the results in memory by relative path, and WriteSampleMap passes them
 * to WriteFileTree to put on disk.
 */
#include "SampleMap.h"

#include "GatWriter.h"
#include "GltfWriter.h"
#include "GndWriter.h"
#include "RsmWriter.h"
#include "RswWriter.h"

#include "platform/Jpeg.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tal::tools {
namespace {

// A gentle hill in the middle of a plain (negative is up in map space), and
// a shallow pond north-east of it.
float Hill(float column, float row) {
    // Arguments are in ground cells, with c the middle of the map.
    const float c = kSampleGroundCells / 2.0f;
    const float d = (column - c) * (column - c) + (row - c) * (row - c);
    // d is a squared distance, so the hill has a radius of 4 cells. Its height is -12 at the
    // centre and reaches 0 at d = 16, where it meets the plain without a step.
    if (d < 16.0f) return -(16.0f - d) * 0.75f;
    // The pond floor, 6 below the plain. InPond marks the same area in attribute cells, so the two
    // must change together.
    if (column >= 22.0f && column <= 25.0f && row >= 21.0f && row <= 24.0f) return 6.0f;
    return 0.0f;
}

bool InPond(int attrColumn, int attrRow) {
    // Two attribute cells span one ground cell: 44 to 50 is ground column 22 to 25, and 42 to 48
    // is row 21 to 24. The upper ends are excluded because cell 49 already reaches 25.
    return attrColumn >= 44 && attrColumn < 50 && attrRow >= 42 && attrRow < 48;
}

// A bordered square.
std::vector<uint8_t> Tga(int size, uint32_t edge, uint32_t inside) {
    return EncodeTga32(size, size, [=](int x, int y) {
        return x == 0 || y == 0 || x == size - 1 || y == size - 1 ? edge : inside;
    });
}

// A water frame: blue ripples shifted by the frame.
std::vector<uint8_t> WaterFrame(int frame) {
    constexpr int kSide = 32;
    std::vector<uint8_t> bgr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Crests are diagonal bands 4 pixels wide, repeating every 16, and each frame moves
            // them by one pixel. The side of 32 is a multiple of 16, so the picture tiles without
            // a seam, and the motion repeats after 16 frames.
            const bool crest = ((x + y + frame) / 4) % 4 == 0;
            // Blue comes first in each triple, then green and red.
            bgr.insert(bgr.end(), {uint8_t(crest ? 230 : 190), uint8_t(crest ? 170 : 110), uint8_t(crest ? 120 : 40)});
        }
    std::vector<uint8_t> jpeg;
    tal::platform::EncodeJpeg(bgr.data(), kSide, kSide, kSide * 3, 90, jpeg);
    return jpeg;
}

std::vector<uint8_t> Checker(int size, uint32_t a, uint32_t b) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares are 4 pixels wide, with b in the top left corner. The colours are 0xRRGGBB,
            // and alpha is always opaque.
            const uint32_t c = ((x / 4 + y / 4) & 1) ? a : b;
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF});
        }
    return rgba;
}

// A 24-bit bitmap of the login screen's tile at (row, column) of its 3 x 4
// grid: together the twelve make one dusk gradient from sky to ground.
std::vector<uint8_t> LoginTile(int row, int column) {
    constexpr int kSize = 64;
    // The cast cuts off the fraction rather than rounding.
    auto mix = [](int a, int b, double t) { return static_cast<uint8_t>(a + (b - a) * t); };
    return EncodeBmp24(kSize, kSize, [&](int x, int y) {
        // Runs from 0 at the top of row 1 to 1 at the bottom of row 3. The last line of one tile
        // and the first of the next get the same value, such as 1/3, so no seam shows.
        const double v = ((row - 1) + y / double(kSize - 1)) / 3.0;
        // The four tiles make a picture 256 pixels wide. The glow is 0.08 at x = 128 and fades to
        // 0 at the left edge.
        const double glow = 0.08 * (1.0 - std::abs((column - 1) * kSize + x - 2.0 * kSize) / (2.0 * kSize));
        // At its peak the glow adds 9 to red (0.08 x 120 = 9.6, cut) and 6 to green. Blue gets
        // none, which makes the middle warmer. Even the largest sum, 0x4A + 9, stays within one
        // byte.
        const uint32_t red = uint8_t(mix(0x2B, 0x4A, v) + static_cast<uint8_t>(glow * 120));
        const uint32_t green = uint8_t(mix(0x3A, 0x50, v) + static_cast<uint8_t>(glow * 80));
        const uint32_t blue = mix(0x5C, 0x38, v);
        return red << 16 | green << 8 | blue;
    });
}

GndFile Ground() {
    GndFile gnd;
    gnd.width = gnd.height = kSampleGroundCells;
    gnd.cellSize = kSampleCellSize;
    gnd.textures = {"sample\\grass.png", "sample\\stone.png"};
    // Lightmap 0 bright and neutral, 1 a warm shade for the walls.
    GndLightmap bright{}, warm{};
    for (int i = 0; i < 64; ++i) {
        bright[i] = 255;
        warm[i] = 200;
    }
    for (int i = 0; i < 64; ++i) {
        // The third byte of each triple stays 0. In the bright lightmap all the triples are 0, so
        // it adds no tint.
        warm[64 + 3 * i] = 40;
        warm[64 + 3 * i + 1] = 24;
    }
    gnd.lightmaps = {bright, warm};
    for (int row = 0; row < gnd.height; ++row)
        for (int column = 0; column < gnd.width; ++column) {
            GndSurface top;
            // Corners are numbered 0 and 1 along the row, then 2 and 3 along the next row,
            // matching the heights below. So u is 1 at corners 1 and 3, and v at 2 and 3.
            top.u[1] = top.u[3] = 1.0f;
            top.v[2] = top.v[3] = 1.0f;
            // Stone runs in diagonal stripes, one cell in five.
            top.texture = static_cast<int16_t>((column + row) % 5 == 0 ? 1 : 0);
            gnd.surfaces.push_back(top);
            GndCell cell;
            // Corner heights come from shared grid points, so neighbouring cells meet exactly.
            cell.h[0] = SampleGroundHeight(column, row);
            cell.h[1] = SampleGroundHeight(column + 1, row);
            cell.h[2] = SampleGroundHeight(column, row + 1);
            cell.h[3] = SampleGroundHeight(column + 1, row + 1);
            // Each cell pushes exactly one surface, so this index equals the cell's own position
            // in the list.
            cell.top = static_cast<int32_t>(gnd.surfaces.size() - 1);
            gnd.cells.push_back(cell);
        }
    // One wall on the hill's west side, on the stone texture and warm light.
    GndSurface wall = gnd.surfaces[0];
    wall.texture = 1;
    wall.lightmap = 1;
    gnd.surfaces.push_back(wall);
    const int middle = kSampleGroundCells / 2;
    gnd.cells[static_cast<size_t>((middle - 1) * kSampleGroundCells + middle - 2)].right =
        static_cast<int32_t>(gnd.surfaces.size() - 1);
    return gnd;
}

GatFile Attributes() {
    GatFile gat;
    // Attribute cells are half as wide as ground cells, hence twice as many each way.
    gat.width = gat.height = 2 * kSampleGroundCells;
    for (int row = 0; row < gat.height; ++row)
        for (int column = 0; column < gat.width; ++column) {
            GatCell cell;
            // Converts to ground cells: attribute column 45 becomes 22.5. Hill is called directly
            // because SampleGroundHeight takes whole columns only.
            const float c = column / 2.0f, r = row / 2.0f;
            cell.h[0] = Hill(c, r);
            cell.h[1] = Hill(c + 0.5f, r);
            cell.h[2] = Hill(c, r + 0.5f);
            cell.h[3] = Hill(c + 0.5f, r + 0.5f);
            cell.type = SampleCellType(column, row);
            gat.cells.push_back(cell);
        }
    return gat;
}

// A box of the given half size standing on y = 0 (up is negative y).
void AddBox(RsmNode& node, float half, float height, uint16_t texture) {
    // Indices start after the vertices already there, so a node can hold several boxes.
    const uint16_t base = static_cast<uint16_t>(node.vertices.size());
    for (float y : {0.0f, -height})
        for (auto [x, z] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
            node.vertices.push_back({x, y, z});
    // Vertices 0 to 3 are the ring at y = 0 and 4 to 7 the ring at -height, in the same order
    // around. The quads are the four sides and the far end; the face at y = 0 is left out.
    static const uint16_t kQuads[5][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
    for (const auto& q : kQuads) {
        // Each quad becomes two triangles that share the diagonal from corner 0 to corner 2.
        node.faces.push_back(MakeRsmFace(base + q[0], base + q[1], base + q[2], texture));
        node.faces.push_back(MakeRsmFace(base + q[0], base + q[2], base + q[3], texture));
    }
}

RsmNode BoxNode(const std::string& name, const std::string& parent, float half, float height) {
    RsmNode n;
    n.name = name;
    n.parentName = parent;
    // MakeRsmFace points every face at texture vertices 0, 1 and 2, so these three must exist.
    n.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 1, 1}};
    AddBox(n, half, height, 0);
    return n;
}

// Version 1: a tower whose top turns slowly.
RsmFile Tower() {
    RsmFile f;
    f.major = 1;
    f.minor = 5;
    f.frameCount = 4000;
    f.shadeType = 1;
    f.textures = {"sample\\stone.png"};
    f.rootNames = {"tower"};
    RsmNode body = BoxNode("tower", "", 3.0f, 14.0f);
    body.textureIndices = {0};
    RsmNode top = BoxNode("top", "tower", 4.0f, 2.0f);
    top.textureIndices = {0};
    // Equals the body's height of 14, so the top's base sits on the end of the body.
    top.position[1] = -14.0f;
    // The quaternions are x, y, z, w: no turn, 90 degrees about y, then 180 degrees. The last key
    // falls on the final frame. The top is square, so half a turn brings it back to the same shape
    // when the loop restarts.
    top.rotationKeys = {{0, {0, 0, 0, 1}}, {2000, {0, 0.7071068f, 0, 0.7071068f}}, {4000, {0, 1, 0, 0}}};
    f.nodes = {body, top};
    tal::tools::RsmBox box;
    box.size[0] = box.size[2] = 4.0f;
    box.size[1] = 16.0f;
    f.boxes = {box};
    return f;
}

// Version 2.3: a crate named by its texture, bobbing by position keys.
RsmFile Crate() {
    RsmFile f;
    f.major = 2;
    f.minor = 3;
    f.frameCount = 60;
    f.shadeType = 1;
    f.framesPerSecond = 30.0f;
    f.rootNames = {"crate"};
    // Version 2 files keep y up (the instance turns them over): the box rises
    // along +y.
    RsmNode n = BoxNode("crate", "", 2.5f, -5.0f);
    // BuildRsm2 writes texture names per node at minor 3, so the file-wide texture list stays
    // empty.
    n.textureNames = {"sample\\crate.png"};
    // The first and last keys are equal, so the loop has no jump. At 30 frames per second one rise
    // and fall takes two seconds.
    n.positionKeys = {{0, {0, 0, 0, 0}}, {30, {0, 1.5f, 0, 0}}, {60, {0, 0, 0, 0}}};
    f.nodes = {n};
    return f;
}

RswObjectSpec Model(const std::string& file, const std::string& name, float x, float z, float rotY) {
    RswObjectSpec o;
    o.type = 1;
    o.model.name = name;
    o.model.modelFile = file;
    o.model.position[0] = x;
    // World coordinates have their origin in the middle of the map, so half the cell count is
    // added to get a column. The cast cuts this to a whole grid point, and the model takes the
    // height of that corner.
    o.model.position[1] = SampleGroundHeight(int(x / kSampleCellSize + kSampleGroundCells / 2.0f),
                                             int(z / kSampleCellSize + kSampleGroundCells / 2.0f));
    o.model.position[2] = z;
    o.model.rotation[1] = rotY;
    o.model.animType = 2;  // loop
    return o;
}

RswObjectSpec Effect(const SampleEffectSource& source) {
    RswObjectSpec o;
    o.type = 4;
    o.effect.name = source.name;
    o.effect.effectId = source.effectId;
    o.effect.position[0] = source.x;
    // Unlike Model, this keeps the fraction and takes the height at the exact spot.
    o.effect.position[1] = Hill(source.x / kSampleCellSize + kSampleGroundCells / 2.0f,
                                source.z / kSampleCellSize + kSampleGroundCells / 2.0f);
    o.effect.position[2] = source.z;
    o.effect.emitSpeed = source.emitSpeed;
    return o;
}

RswFile World() {
    RswFile w;
    w.mapName = "sample";
    w.groundFile = "sample.gnd";
    w.attrFile = "sample.gat";
    // The major version stays 2, so BuildRsw still writes every 1.x header field and drops only
    // the render flag and the quadtree.
    w.minor = 0;  // no stored scene boxes: the world computes its own
    w.waterLevel = kSampleWaterLevel;
    w.waterType = kSampleWaterType;
    w.waveHeight = 0.5f;
    // The extents are centred on the origin, as the object positions expect.
    w.groundTop = w.groundLeft = -kSampleGroundCells * kSampleCellSize / 2;
    w.groundBottom = w.groundRight = kSampleGroundCells * kSampleCellSize / 2;
    w.objects = {Model("sample\\tower.rsm", "tower01", -20.0f, -20.0f, 0.0f),
                 Model("sample\\crate.rsm2", "crate01", 15.0f, 10.0f, 30.0f),
                 Model("sample\\crate.rsm2", "crate02", 22.0f, -14.0f, 75.0f),
                 Model("sample\\crate.rsm2", "crate03", 170.0f, 150.0f, 10.0f),
                 Model("sample\\tower.rsm", "tower02", -160.0f, 165.0f, 0.0f)};
    for (const SampleEffectSource& source : kSampleEffectSources) w.objects.push_back(Effect(source));
    return w;
}

}  // namespace

std::vector<uint8_t> Tga32Frame(int width, int height) {
    // Only the header is filled in; the pixels stay zero for the caller to set.
    std::vector<uint8_t> out(kTga32PixelsAt + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Type 2 is uncompressed true colour.
    out[2] = 2;
    // Sizes are 16-bit, low byte first, so neither side may exceed 65,535.
    out[12] = static_cast<uint8_t>(width);
    out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height);
    out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = 32;
    // The low bits give 8 bits of alpha. The origin bit is clear, which means rows are stored from
    // the bottom up.
    out[17] = 8;
    return out;
}

std::vector<uint8_t> Bmp24Frame(int width, int height) {
    const size_t size = kBmp24PixelsAt + Bmp24RowBytes(width) * static_cast<size_t>(height);
    std::vector<uint8_t> out(size, 0);
    // Writes the low byte first by shifting, so the result does not depend on the byte order of
    // the host.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, kBmp24PixelsAt);
    // Size of the standard info header. Its compression field is left at 0, meaning uncompressed.
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height means the bottom row is stored first.
    put32(22, static_cast<uint32_t>(height));
    out[26] = 1;
    out[28] = 24;
    return out;
}

float SampleGroundHeight(int column, int row) { return Hill(float(column), float(row)); }

int32_t SampleCellType(int column, int row) {
    // A wall of blocked cells west of the hill, with a gap; water in the pond.
    if (column == kSampleWallColumn && row >= 24 && row < 56 && row != kSampleWallGapRow) return 1;
    if (InPond(column, row)) return 3;
    return 0;
}

// Keys are UTF-8 paths with forward slashes, relative to the data folder.
std::map<std::string, std::vector<uint8_t>> BuildSampleMap() {
    std::map<std::string, std::vector<uint8_t>> files;
    files["sample.rsw"] = BuildRsw(World());
    files["sample.gnd"] = BuildGnd(Ground());
    files["sample.gat"] = BuildGat(Attributes());
    files["model/sample/tower.rsm"] = BuildRsm(Tower());
    files["model/sample/crate.rsm2"] = BuildRsm2(Crate());
    files["texture/sample/grass.png"] = EncodePngRgba(16, 16, Checker(16, 0x4C9A3C, 0x5DAE48));
    files["texture/sample/stone.png"] = EncodePngRgba(16, 16, Checker(16, 0x8A8A8A, 0x9E9A94));
    files["texture/sample/crate.png"] = EncodePngRgba(16, 16, Checker(16, 0xA0642C, 0xB8783A));
    files["texture/grid.tga"] = Tga(16, 0xFFFFFFFF, 0x40FFFFFF);
    // The login screen's tiles: "유저인터페이스\T_배경<row>-<column>.bmp", and the
    // same as "T2_배경..." for the services that draw their second set.
    for (const char* set : {"T_", "T2_"})
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 4; ++column) {
                char name[96];
                // The folder and file names are spelled as UTF-8 bytes, so they do not depend on
                // the encoding the compiler assumes for the source. WriteFileTree decodes them as
                // UTF-8.
                std::snprintf(name, sizeof name,
                              "texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
                              "%s\xeb\xb0\xb0\xea\xb2\xbd%d-%d.bmp",
                              set, row, column);
                files[name] = LoginTile(row, column);
            }
    // "워터\water<type><frame>.jpg"
    for (int frame = 0; frame < 32; ++frame) {
        char name[64];
        // The frame number is padded to two digits, so frame 5 ends in "05".
        std::snprintf(name, sizeof name, "texture/\xec\x9b\x8c\xed\x84\xb0/water%d%02d.jpg", kSampleWaterType, frame);
        files[name] = WaterFrame(frame);
    }
    GltfSample skinned;
    skinned.animationCount = 1;
    // About as tall as a character next to the models.
    skinned.scale = 10.0f;
    // Bone set 7: its animations are the bone set's own files.
    files["model/3dmob/npc_7.gr2"] = WriteSampleGlb(skinned);
    files["model/3dmob_bone/7_move.gr2"] = WriteSampleGlb(skinned);
    // The second practice map, the portal's far side: the same ground under
    // its own name (its world names the first map's ground and models).
    for (const char* ext : {".rsw", ".gnd", ".gat"})
        files[std::string(kSampleSecondMap) + ext] = files[std::string("sample") + ext];
    return files;
}

bool WriteSampleMap(const std::string& folder, std::string& error) {
    return WriteFileTree(folder + "/data", BuildSampleMap(), error);
}

bool WriteFileTree(const std::string& folder, const std::map<std::string, std::vector<uint8_t>>& files,
                   std::string& error) {
    namespace fs = std::filesystem;
    for (const auto& [name, bytes] : files) {
        // u8path reads the name as UTF-8; a plain path would use the local code page on Windows
        // and garble the Korean names.
        const fs::path path = fs::path(folder) / fs::u8path(name);
        std::error_code ec;
        // A failure here does not throw. It shows up below, when the file cannot be opened.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Also catches a failed open, since writing to such a stream leaves it in the failed
        // state. The first failure ends the run, and files written before it stay on disk.
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace tal::tools
