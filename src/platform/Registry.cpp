/*
 * Keeps a tree of keys with typed values in memory and mirrors it to one text file. The first call
 * that goes through Loaded reads the file; later calls work on the tree under the store's one
 * mutex. A change counts only once Save has rewritten the whole file, otherwise it is undone in
 * memory. Handles map to paths, not to Key pointers, so each use walks the tree again with Find,
 * and a reload can replace the nodes without leaving a handle dangling.
 */
#include "platform/Registry.h"

#include "platform/Fs.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

// Store file format, one statement per line:
//   # comment
//   [HKEY_CURRENT_USER\Software\Game]      a key, by its full path
//   Width=dword:00000320                  REG_DWORD of four bytes
//   Title=sz:"Talvenor%00"                REG_SZ, the exact bytes
//   Blob=hex(3):0a0b0c                    any other type, or a DWORD not four bytes long
// Names and texts keep printable ASCII and escape every other byte (and the
// few bytes the format itself uses) as %HH, so the file stays plain ASCII.
// A line that does not parse is skipped, and so are the values under a key
// line that does not parse; the rest of the file still loads. Every line ends
// with a line end, so a file cut short is noticed.

namespace tal::platform {
namespace {

// The order follows the HKEY_ constants: PathOf gets the index by subtracting HKEY_CLASSES_ROOT
// from a handle, so HKEY_LOCAL_MACHINE becomes 2.
constexpr std::array<const char*, 4> kRootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                   "HKEY_USERS"};

struct Value {
    std::string name;  // as first written
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct Key {
    std::string name;  // as first created
    // Both maps are sorted by lowered name, so the file comes out in the same order however the
    // entries were made.
    std::map<std::string, std::unique_ptr<Key>> children;  // by lowered name
    std::map<std::string, Value> values;                   // by lowered name
};

struct KeyPath {
    size_t root = 0;
    std::vector<std::string> lowered;  // components below the root
};

struct Store {
    std::mutex mutex;
    bool loaded = false;
    // Empty when the environment names no home; Save then fails and changes are refused.
    std::string file;
    std::array<Key, kRootNames.size()> roots;
    // Each open gets a handle of its own, even for the same path, so closing one leaves the others
    // valid.
    std::unordered_map<RegKey, KeyPath> handles;
    RegKey nextHandle = 1;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Lowers 'A'..'Z' and leaves the byte after a lead byte (0x80 or more) alone,
// so two double-byte names never fold together.
std::string Lowered(const std::string& name) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x80) {
            // In the bytes 0x83 0x41 the second would read as 'A'; skipping it keeps the pair
            // intact.
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool ValidKeyName(const std::string& name) {
    // The limit counts bytes, so a name of double-byte characters reaches it at half as many
    // characters.
    if (name.empty() || name.size() > 255) return false;
    for (char ch : name) {
        if (ch == '\\' || static_cast<unsigned char>(ch) < 0x20) return false;
    }
    return true;
}

// "a\\b\\c" into its components; a trailing backslash is allowed, an empty
// component elsewhere is not.
bool SplitSubkey(const std::string& subkey, std::vector<std::string>& out) {
    out.clear();
    if (subkey.empty()) return true;
    size_t end = subkey.size();
    // With end moved before the trailing backslash, "a\b\" gives the same parts as "a\b". A lone
    // "\" leaves an empty first part and is refused.
    if (subkey.back() == '\\') --end;
    size_t pos = 0;
    while (true) {
        size_t next = subkey.find('\\', pos);
        if (next == std::string::npos || next > end) next = end;
        std::string part = subkey.substr(pos, next - pos);
        if (!ValidKeyName(part)) return false;
        out.push_back(part);
        if (next >= end) break;
        pos = next + 1;
    }
    return true;
}

// ---- text encoding -------------------------------------------------------

const char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Escape(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        // Unescape refuses these same bytes when they stand bare, apart from '%', which starts an
        // escape there; the two sets must change together. "50%" is written as "50%25".
        bool plain = c >= 0x20 && c < 0x7F && c != '%' && c != '=' && c != '[' && c != ']' && c != '\\' &&
                     c != '#' && c != '"';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// On failure out holds what was decoded so far, so callers must go by the result.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        auto c = static_cast<unsigned char>(ch);
        if (ch == '%') {
            // Both digits must be there: for "%4", i + 2 is 2, the size is 2, and the text is
            // refused.
            if (i + 2 >= text.size()) return false;
            int hi = HexDigit(text[i + 1]);
            int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c < 0x20 || c >= 0x7F || ch == '=' || ch == '[' || ch == ']' || ch == '\\' || ch == '#' ||
                   ch == '"') {
            return false;
        } else {
            out.push_back(ch);
        }
    }
    return true;
}

std::string HexBytes(const std::vector<uint8_t>& data) {
    std::string out;
    for (uint8_t b : data) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

std::string ValueLine(const Value& v) {
    std::string line = Escape(v.name) + "=";
    // The four bytes count as little-endian: 20 03 00 00 makes 0x00000320 and is written as
    // dword:00000320. ParseValueLine splits the number in the same order, whatever the byte order
    // of the machine. A REG_DWORD of another size takes the hex form, which keeps its exact
    // length.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t x = uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 |
                     uint32_t(v.data[3]) << 24;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", x);
        line += "dword:";
        line += buf;
    } else if (v.type == REG_SZ) {
        // Quoted, so that a line cut short never reads as a shorter text.
        line += "sz:\"" + Escape(std::string(v.data.begin(), v.data.end())) + "\"";
    } else {
        // The type number stands in decimal, the data after it in hex.
        line += "hex(" + std::to_string(v.type) + "):" + HexBytes(v.data);
    }
    return line;
}

bool ParseValueLine(const std::string& line, Value& out) {
    // The first '=' must be the separator, because Escape writes one inside a name as %3d.
    size_t eq = line.find('=');
    if (eq == std::string::npos || !Unescape(line.substr(0, eq), out.name)) return false;
    std::string rest = line.substr(eq + 1);
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        if (digits.size() != 8) return false;
        uint32_t x = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) return false;
            x = x << 4 | uint32_t(d);
        }
        out.type = REG_DWORD;
        out.data = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)};
        return true;
    }
    if (rest.rfind("sz:\"", 0) == 0) {
        std::string text;
        // The shortest valid form, sz:"", has five characters; with four, the opening quote would
        // pass for the closing one as well. The size - 5 characters from index 4 are the text
        // between the quotes.
        if (rest.size() < 5 || rest.back() != '"' || !Unescape(rest.substr(4, rest.size() - 5), text)) return false;
        out.type = REG_SZ;
        out.data.assign(text.begin(), text.end());
        return true;
    }
    if (rest.rfind("hex(", 0) == 0) {
        size_t close = rest.find("):", 4);
        // The digits start at index 4 and may run to index 13, ten at most, so the 64-bit sum
        // cannot overflow and the range check below sees the true number: 4294967295 passes,
        // 4294967296 does not.
        if (close == std::string::npos || close == 4 || close > 14) return false;
        uint64_t type = 0;
        for (size_t i = 4; i < close; ++i) {
            if (rest[i] < '0' || rest[i] > '9') return false;
            type = type * 10 + uint64_t(rest[i] - '0');
        }
        if (type > UINT32_MAX) return false;
        out.type = static_cast<uint32_t>(type);
        return ParseHexBytes(rest.substr(close + 2), out.data);
    }
    return false;
}

// ---- the tree ------------------------------------------------------------

Key* Child(Key* key, const std::string& lowered) {
    auto it = key->children.find(lowered);
    return it == key->children.end() ? nullptr : it->second.get();
}

// Null when a component is gone, for example after a reload of a store without that key, so
// holding an open handle does not spare a caller the check.
Key* Find(Store& s, const KeyPath& path) {
    Key* key = &s.roots[path.root];
    for (const std::string& part : path.lowered) {
        key = Child(key, part);
        if (!key) return nullptr;
    }
    return key;
}

// Walks `parts` below `key`, creating what is missing. `created` receives the
// topmost key that was new (its parent and name), so a failed save can undo it.
Key* FindOrCreate(Key* key, const std::vector<std::string>& parts, Key** createdParent, std::string* createdName) {
    for (const std::string& part : parts) {
        std::string low = Lowered(part);
        Key* next = Child(key, low);
        if (!next) {
            auto made = std::make_unique<Key>();
            // A new key takes the caller's spelling; one that exists keeps the spelling it was
            // created with.
            made->name = part;
            next = made.get();
            // KeyFromHeader passes null here, as loading has no save to undo.
            if (createdParent && !*createdParent) {
                *createdParent = key;
                *createdName = low;
            }
            key->children.emplace(low, std::move(made));
        }
        key = next;
    }
    return key;
}

void WriteKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
    // Values go out before children, because a value line belongs to the nearest key line above
    // it. A root without values gets no line, since roots exist anyway; any other key is written
    // even when empty, so that it survives a reload.
    if (!isRoot || !key.values.empty()) {
        out += "[" + path + "]\n";
        for (const auto& [low, value] : key.values) out += ValueLine(value) + "\n";
    }
    for (const auto& [low, child] : key.children) WriteKey(*child, path + "\\" + Escape(child->name), false, out);
}

std::string Serialize(const Store& s) {
    std::string out = "# Talvenor registry store\n";
    for (size_t i = 0; i < s.roots.size(); ++i) WriteKey(s.roots[i], kRootNames[i], true, out);
    return out;
}

void MakeFolders(const std::string& folder) {
    // Starting at 1 skips the leading slash. "/home/u/.config" leads to calls for /home, /home/u
    // and the whole path. mkdir also fails for a folder that exists already, so its result is not
    // looked at. New folders are open to their owner alone.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/') ::mkdir(folder.substr(0, pos).c_str(), 0700);
    }
}

// Callers hold the mutex and have already changed the tree, so on false they must take their
// change back.
bool Save(Store& s) {
    if (s.file.empty()) return false;
    MakeFolders(s.file.substr(0, s.file.rfind('/')));
    return WriteFileAtomically(s.file, Serialize(s));
}

// A key line: the root's name, then escaped components. Null when it does not parse.
Key* KeyFromHeader(Store& s, const std::string& inner) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
        size_t next = inner.find('\\', pos);
        std::string raw = inner.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        parts.push_back(raw);
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    size_t root = kRootNames.size();
    for (size_t i = 0; i < kRootNames.size(); ++i) {
        // Root names ignore ASCII case, like the keys below them.
        if (Lowered(parts[0]) == Lowered(kRootNames[i])) root = i;
    }
    if (root == kRootNames.size()) return nullptr;
    std::vector<std::string> names;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string name;
        // The check runs on the unescaped name, so %5c or %00 cannot bring in a byte that
        // SplitSubkey would refuse.
        if (!Unescape(parts[i], name) || !ValidKeyName(name)) return nullptr;
        names.push_back(name);
    }
    return FindOrCreate(&s.roots[root], names, nullptr, nullptr);
}

void Parse(Store& s, std::string text) {
    size_t damaged = 0;
    // Every line is written with its line end: a last line without one was
    // cut short, and its hex digits could read as a shorter value.
    if (!text.empty() && text.back() != '\n') {
        size_t end = text.rfind('\n');
        // Keeps everything up to the last complete line; a text without any line end is dropped
        // whole.
        text.resize(end == std::string::npos ? 0 : end + 1);
        ++damaged;
    }
    std::istringstream in(text);
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        // Accepts a file whose lines were saved with CR LF ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // A key line that fails resets current to null; keeping the previous key would file
            // the values that follow under the wrong key.
            current = line.size() >= 2 && line.back() == ']' ? KeyFromHeader(s, line.substr(1, line.size() - 2))
                                                             : nullptr;
            if (!current) ++damaged;
            continue;
        }
        Value value;
        if (!current || !ParseValueLine(line, value)) {
            ++damaged;
            continue;
        }
        // A repeated name replaces the earlier value, so the last line wins. The lowered name is
        // made before the assignment moves value away.
        current->values[Lowered(value.name)] = std::move(value);
    }
    if (damaged > 0) {
        std::fprintf(stderr, "registry store %s: %zu damaged line(s) skipped\n", s.file.c_str(), damaged);
    }
}

// The caller holds the mutex. The old tree goes first, so a file that cannot be opened leaves an
// empty store. Handles are kept, as their paths are looked up in the new tree.
void LoadLocked(Store& s) {
    for (Key& root : s.roots) {
        root.children.clear();
        root.values.clear();
    }
    s.file = RegistryFilePath();
    // Set even when no file can be read, so that later calls do not try again each time;
    // ReloadRegistry is the way to read anew.
    s.loaded = true;
    if (s.file.empty()) return;
    std::ifstream in(s.file, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(s, text.str());
}

// Returns with the mutex held through the caller's lock, which must outlive every use of the store
// and of Key pointers taken from it.
Store& Loaded(std::unique_lock<std::mutex>& lock) {
    Store& s = TheStore();
    lock = std::unique_lock<std::mutex>(s.mutex);
    if (!s.loaded) LoadLocked(s);
    return s;
}

std::optional<KeyPath> PathOf(Store& s, RegKey key) {
    if (key >= HKEY_CLASSES_ROOT && key < HKEY_CLASSES_ROOT + kRootNames.size()) {
        return KeyPath{key - HKEY_CLASSES_ROOT, {}};
    }
    auto it = s.handles.find(key);
    if (it == s.handles.end()) return std::nullopt;
    return it->second;
}

RegKey NewHandle(Store& s, KeyPath path) {
    // Handles stay between 1 and 0x7fffffff: 0 means no key, and numbers from HKEY_CLASSES_ROOT up
    // belong to the roots. A counter that gets there starts again at 1 and steps over handles
    // still open.
    while (s.nextHandle == 0 || s.nextHandle >= HKEY_CLASSES_ROOT || s.handles.count(s.nextHandle)) {
        s.nextHandle = s.nextHandle >= HKEY_CLASSES_ROOT ? 1 : s.nextHandle + 1;
    }
    RegKey handle = s.nextHandle++;
    s.handles.emplace(handle, std::move(path));
    return handle;
}

bool OpenOrCreate(RegKey parent, const std::string& subkey, RegKey& outKey, bool create) {
    // Set first, so every failure below leaves the caller with no key.
    outKey = 0;
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    std::optional<KeyPath> path = PathOf(s, parent);
    std::vector<std::string> parts;
    if (!path || !SplitSubkey(subkey, parts)) return false;
    Key* base = Find(s, *path);
    if (!base) return false;
    if (create) {
        Key* createdParent = nullptr;
        std::string createdName;
        FindOrCreate(base, parts, &createdParent, &createdName);
        // Creating a path that already exists writes nothing. When a\b\c is asked for and only a
        // exists, createdParent is a and createdName is b; erasing b takes c with it, since each
        // key owns its children.
        if (createdParent && !Save(s)) {
            createdParent->children.erase(createdName);
            return false;
        }
    } else {
        Key* key = base;
        for (const std::string& part : parts) {
            key = Child(key, Lowered(part));
            if (!key) return false;
        }
    }
    // The handle gets the full path from the root, the parent's part followed by the new one, so
    // it does not depend on the parent handle staying open.
    for (const std::string& part : parts) path->lowered.push_back(Lowered(part));
    outKey = NewHandle(s, std::move(*path));
    return true;
}

}  // namespace

std::string RegistryFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; when it is unset, empty or relative, HOME decides.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/talvenor/registry.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/talvenor/registry.txt";
    return {};
}

void ReloadRegistry() {
    // Takes the store directly, because Loaded would read the file a first time just before
    // LoadLocked reads it again.
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    LoadLocked(s);
}

bool CreateRegistryKey(RegKey parent, const std::string& subkey, RegKey& outKey) {
    return OpenOrCreate(parent, subkey, outKey, true);
}

bool OpenRegistryKey(RegKey parent, const std::string& subkey, RegKey& outKey) {
    return OpenOrCreate(parent, subkey, outKey, false);
}

void CloseRegistryKey(RegKey key) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Roots are not in this map, so erasing one does nothing; the same goes for an unknown or
    // already closed handle.
    s.handles.erase(key);
}

bool QueryRegistryValue(RegKey key, const std::string& name, uint32_t& outType, std::vector<uint8_t>& outData) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    std::optional<KeyPath> path = PathOf(s, key);
    Key* k = path ? Find(s, *path) : nullptr;
    if (!k) return false;
    auto it = k->values.find(Lowered(name));
    if (it == k->values.end()) return false;
    // The outputs are written only here, so a failed query leaves the caller's defaults in place.
    outType = it->second.type;
    outData = it->second.data;
    return true;
}

bool SetRegistryValue(RegKey key, const std::string& name, uint32_t type, const void* data, size_t size) {
    // Null data with size 0 is allowed and stores an empty value.
    if (size > 0 && !data) return false;
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    std::optional<KeyPath> path = PathOf(s, key);
    Key* k = path ? Find(s, *path) : nullptr;
    if (!k) return false;
    std::string low = Lowered(name);
    std::optional<Value> previous;
    // A copy, because the entry is overwritten in place and must come back whole if the save
    // fails.
    if (auto it = k->values.find(low); it != k->values.end()) previous = it->second;
    Value& v = k->values[low];
    if (!previous) v.name = name;
    v.type = type;
    const auto* bytes = static_cast<const uint8_t*>(data);
    v.data.assign(bytes, bytes + size);
    if (Save(s)) return true;
    if (previous) {
        v = std::move(*previous);
    } else {
        k->values.erase(low);
    }
    return false;
}

bool SetRegistryValues(RegKey key, const std::vector<RegistryWrite>& values) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    std::optional<KeyPath> path = PathOf(s, key);
    Key* k = path ? Find(s, *path) : nullptr;
    if (!k) return false;
    // A copy of all the key's values, so one assignment undoes the batch, both replaced and added
    // entries.
    const auto before = k->values;
    for (const RegistryWrite& w : values) {
        Value& v = k->values[Lowered(w.name)];
        // An empty name marks an entry that operator[] has just made; the value whose name is ""
        // merely gets "" again. Existing values keep their spelling, and of a name given twice the
        // last data wins.
        if (v.name.empty()) v.name = w.name;
        v.type = w.type;
        v.data = w.data;
    }
    if (Save(s)) return true;
    k->values = before;
    return false;
}

}  // namespace tal::platform
