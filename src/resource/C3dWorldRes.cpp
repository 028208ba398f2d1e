/*
 * Reads a map's world description from a file into header fields and lists of owned object
 * records. Load first clears the object, then checks signature and version, and reads the header,
 * the object list and, from 2.1, the quadtree strictly in file order, since a field is found only
 * by reading or skipping those before it. The version decides which fields exist; absent ones keep
 * the defaults that ResetHeader put back. Damage found after the signature check drops the records
 * read so far and makes Load return false.
 */
#include "resource/C3dWorldRes.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kSignature[4] = {'V', 'T', 'S', 'W'};
constexpr size_t kNameSize = 40;
constexpr size_t kLongNameSize = 80;
constexpr size_t kPassedOverSize = 108;
// One less than the 80-byte field, so a name that fills its field loses its last character.
constexpr size_t kSoundNameLimit = 79;

// Major 0 and 1 with any minor, and 2.0 to 2.2.
bool Accepted(uint8_t major, uint8_t minor) { return major <= 1 || (major == 2 && minor <= 2); }

// Degrees as the world's rotations take them.
float Radians(int32_t degrees) { return static_cast<float>(degrees) / 180.0f * 3.141592f; }
// Computed in long double and rounded to float once, at the end.
float Sin(float a) { return static_cast<float>(std::sin(static_cast<long double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<long double>(a))); }

void ReadFloats(tal::ByteReader& r, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = r.F32();
}

}  // namespace

CRes* C3dWorldRes::Clone() { return new C3dWorldRes; }

// Frees the records but leaves the header fields alone; Load calls ResetHeader as well to start
// from a clean state.
void C3dWorldRes::Reset() {
    models.clear();
    effects.clear();
    sounds.clear();
    quadTree.reset();
}

// Copies the defaults from a newly built object, so the initialisers in the class stay the one
// place that defines them. A header field added to the class needs a line here too, or a second
// Load on the same object would keep the value of the previous file.
void C3dWorldRes::ResetHeader() {
    C3dWorldRes fresh;
    groundFile.clear();
    attrFile.clear();
    sourceFile.clear();
    waterLevel = fresh.waterLevel;
    waterType = fresh.waterType;
    waveHeight = fresh.waveHeight;
    waveSpeed = fresh.waveSpeed;
    wavePitch = fresh.wavePitch;
    waterAnimSpeed = fresh.waterAnimSpeed;
    lightLongitude = fresh.lightLongitude;
    lightLatitude = fresh.lightLatitude;
    std::memcpy(lightDirection, fresh.lightDirection, sizeof lightDirection);
    std::memcpy(diffuse, fresh.diffuse, sizeof diffuse);
    std::memcpy(ambient, fresh.ambient, sizeof ambient);
    majorVersion = minorVersion = 0;
    groundTop = fresh.groundTop;
    groundBottom = fresh.groundBottom;
    groundLeft = fresh.groundLeft;
    groundRight = fresh.groundRight;
    renderFlag = 0;
}

bool C3dWorldRes::Load(const char* path) {
    Reset();
    ResetHeader();
    const std::string name = path ? path : "";
    CFile file;
    // A file that does not open gives false without a message; the object is already empty by
    // then.
    if (!path || !file.Open(path, 0, true, false)) return false;
    tal::ByteReader r(file.Data(), file.Size());

    char signature[4];
    if (!r.Bytes(signature, sizeof signature) || std::memcmp(signature, kSignature, sizeof signature) != 0) {
        tal::ErrorMsg("Invalid Format", 0);
        return false;
    }
    // The common way out for damaged content: it logs once per file and frees the records, so no
    // partial object list stays behind. Header fields read before the damage keep their values.
    auto refuse = [&](const char* what) {
        tal::ReportBrokenFile("Rsw", name, what);
        Reset();
        return false;
    };
    const uint8_t major = r.U8();
    const uint8_t minor = r.U8();
    if (!r.Ok()) return refuse("truncated version");
    // A rejected version leaves both version fields at 0, as they are stored only after this test.
    if (!Accepted(major, minor)) {
        tal::ErrorMsg("C3dWorldRes :: Unsupported Version", 0);
        return false;
    }
    // Major 0 is older than every conditional field.
    auto atLeast = [major, minor](uint8_t wantedMinor) { return major == 2 || (major == 1 && minor >= wantedMinor); };
    majorVersion = major;
    minorVersion = minor;

    if (major == 2 && minor == 2) renderFlag = r.U8();
    // This name field is not kept, but its 40 bytes must be passed to reach the ground file name.
    r.Skip(kNameSize);
    groundFile = r.FixedString(kNameSize);
    // Each field has its own first version, and the tests do not follow in rising order. A 1.3
    // file, for example, has a water level but no attribute file name, which then stays empty.
    if (atLeast(4)) attrFile = r.FixedString(kNameSize);
    sourceFile = r.FixedString(kNameSize);
    if (atLeast(3)) waterLevel = r.F32();
    if (atLeast(8)) {
        waterType = r.I32();
        waveHeight = r.F32();
        waveSpeed = r.F32();
        wavePitch = r.F32();
    }
    if (atLeast(9)) waterAnimSpeed = r.I32();
    if (atLeast(5)) {
        lightLongitude = r.I32();
        lightLatitude = r.I32();
        ReadFloats(r, diffuse, 3);
        ReadFloats(r, ambient, 3);
    }
    // Four bytes present from 1.7 on, passed over to keep the following reads in step.
    if (atLeast(7)) r.Skip(4);
    if (atLeast(6)) {
        groundTop = r.I32();
        groundBottom = r.I32();
        groundLeft = r.I32();
        groundRight = r.I32();
    }
    const uint32_t objectCount = r.U32();
    // One test covers the header reads above, before any of their values is used further.
    if (!r.Ok()) return refuse("truncated header");

    // The unit Y vector through X rotation by the latitude, then Y rotation by
    // the longitude.
    const float lat = Radians(lightLatitude), lon = Radians(lightLongitude);
    // With the default angles of 45 and 45 this gives about (0.5, 0.707, 0.5).
    lightDirection[0] = Sin(lat) * Sin(lon);
    lightDirection[1] = Cos(lat);
    lightDirection[2] = Sin(lat) * Cos(lon);

    // Every object holds at least its type, so a larger count cannot be true
    // and must not drive the allocation.
    if (objectCount > r.Remaining() / 4) return refuse("object count beyond the file");
    for (uint32_t i = 0; i < objectCount; ++i) {
        const int32_t type = r.I32();
        if (type == kModel) {
            auto model = std::make_unique<RswModel>();
            // Older models start directly with the file name; name, animType and blockType then
            // keep their defaults, and animSpeed stays 1.
            if (atLeast(3)) {
                model->name = r.FixedString(kNameSize);
                model->animType = r.I32();
                model->animSpeed = r.F32();
                model->blockType = r.I32();
            }
            model->modelFile = r.FixedString(kLongNameSize);
            model->nodeName = r.FixedString(kLongNameSize);
            ReadFloats(r, model->position, 3);
            ReadFloats(r, model->rotation, 3);
            ReadFloats(r, model->scale, 3);
            // Also catches a speed that is no number.
            if (!(model->animSpeed > 0.0f && model->animSpeed <= 100.0f)) model->animSpeed = 1.0f;
            // Tested before the push, so the list holds only models that were read completely.
            if (!r.Ok()) return refuse("model truncated");
            models.push_back(std::move(model));
        } else if (type == kPassedOver) {
            // No record is made for this type; its fixed length alone allows the next object to be
            // found.
            if (!r.Skip(kPassedOverSize)) return refuse("object truncated");
        } else if (type == kSound) {
            auto sound = std::make_unique<RswSound>();
            // The whole 80-byte field is read first and the text cut afterwards, so the reader's
            // position does not depend on the limit.
            sound->name = r.FixedString(kLongNameSize).substr(0, kSoundNameLimit);
            sound->waveFile = r.FixedString(kLongNameSize).substr(0, kSoundNameLimit);
            ReadFloats(r, sound->position, 3);
            sound->volume = r.F32();
            sound->width = r.I32();
            sound->height = r.I32();
            sound->range = r.F32();
            // Files of major 0 and 1 have no cycle, and the sound keeps 4.0.
            if (major == 2) sound->cycle = r.F32();
            if (!r.Ok()) return refuse("sound truncated");
            sounds.push_back(std::move(sound));
        } else if (type == kEffect) {
            auto effect = std::make_unique<RswEffect>();
            effect->name = r.FixedString(kLongNameSize);
            ReadFloats(r, effect->position, 3);
            effect->effectId = r.I32();
            effect->emitSpeed = r.F32();
            ReadFloats(r, effect->params, 4);
            if (!r.Ok()) return refuse("effect truncated");
            effects.push_back(std::move(effect));
        } else {
            // Nothing tells how long such an object is, so the rest of the
            // list cannot be found.
            return refuse("unknown object type");
        }
    }

    if (major == 2 && minor >= 1) {
        quadTree = std::make_unique<CQuadTreeNodeRes>();
        quadTree->Subdivide(0);
        // The reader worked on the file's bytes in memory and did not move the file's own
        // position, so the file is first set to where the reader stopped; the quadtree reads from
        // the file itself.
        if (!file.Seek(static_cast<uint32_t>(r.Position()), 0) || !quadTree->Read(file, 0))
            return refuse("quadtree truncated");
    }
    file.Close();
    return true;
}
