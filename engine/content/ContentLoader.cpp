/*
 * Turns JSON scenes and prefabs into game objects and caches the parsed prefabs. A load parses the
 * text, builds each object tree asleep while collecting errors and unresolved references, binds
 * the references once the trees stand, and only then wakes the trees, or destroys them if an error
 * was found. One BuildContext carries errors, references and size limits through nested prefabs,
 * while each placed prefab gets its own builder, file label and reference scope. Component fields
 * are read through FieldReader, whose state is a stack of JSON positions.
 */
#include "engine/content/ContentLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/JsonRead.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Runtime.h"

namespace ry {

using Json = nlohmann::json;

namespace {
// What one scene load or one prefab instance may build. The shipped scenes stay far below (the
// Sandbox builds about 2,000 objects); the limits keep a self-containing prefab or a small file
// that fans out from building millions of objects until memory runs out.
constexpr int kMaxObjectDepth = 100;
// Counted over the whole load, prefab contents included: object 20000 is still built and object
// 20001 is refused.
constexpr size_t kMaxObjects = 20000;
constexpr size_t kMaxComponents = 100000;
// Applies to one components list at a time, so a prefab's own list and the overrides placed on it
// are checked separately.
constexpr size_t kMaxComponentsPerObject = 64;
// Caps only what reaches the log; the error vector keeps all entries for the caller.
constexpr size_t kMaxLoggedErrors = 50;
}  // namespace

// The parsed template behind a Prefab. Building only reads it, so one parse serves any number of
// instances.
struct PrefabData {
    Json root;
};

Prefab::Prefab(std::string path, std::string file, std::shared_ptr<const PrefabData> data)
    : m_path(std::move(path)), m_file(std::move(file)), m_data(std::move(data)) {}
Prefab::~Prefab() = default;

// Joins the parts that are present, for example "a.json: object 'Gate/Lock', field 'delay':
// expected a number". An empty object path or field is left out along with its label.
std::string ContentError::Text() const {
    // Names and messages come from the content: never let a NUL or a control character through.
    std::string t = JsonRead::Printable(file, 400);
    if (!objectPath.empty())
        t += ": object '" + JsonRead::Printable(objectPath, 400) + "'";
    if (!field.empty())
        t += (objectPath.empty() ? ": field '" : ", field '") + JsonRead::Printable(field) + "'";
    return t + ": " + JsonRead::Printable(message, 600);
}

namespace {

// Makes a type name readable for messages: "ry::BoxCollider" becomes "BoxCollider" by the cut
// after the last "::". A name that cannot be demangled goes through the same cut as it stands.
std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    // __cxa_demangle allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(d);
    const size_t colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

// Parses a JSON file; on failure one error naming the file and what is wrong with it.
bool ParseFile(const std::string& file, Json& out, std::vector<ContentError>& errors, bool* missing = nullptr) {
    std::string error;
    if (!JsonRead::File(file, out, error, missing)) {
        errors.push_back({file, "", "", error});
        return false;
    }
    return true;
}

// A resource path or scene name: letters, digits, '_', '-', ' ', '.', '/' separated parts, never
// "..", never absolute. Anything else is refused before it can reach the file system.
bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.size() > 200)
        return false;
    size_t start = 0;
    // Takes one part between slashes per pass. The bound is <= so that a trailing slash yields one
    // more, empty part: for "a/" the second pass starts at 2, the size, and the path is refused.
    // "a/b" gives "a", then "b", and stops when no slash is left.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // isalnum needs a value in the unsigned char range; a negative plain char, as in UTF-8
        // text, would be undefined behaviour.
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
                return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    return IsSafeContentPath(path);
}

namespace {

using Scope = std::shared_ptr<std::vector<GameObject*>>;

// A reference read from content but not yet bound. Its target may be built later than the
// component that holds it, so everything an error message needs is copied here and the link is
// made in ResolveRefs. The slot points into a built component, which must stay alive and in place
// until then.
struct PendingRef {
    void* slot = nullptr;
    FieldReader::RefBinder binder = nullptr;
    std::string path;
    std::string typeLabel;
    std::shared_ptr<std::vector<GameObject*>> scope;  // roots the path is relative to
    bool prefabScope = false;                         // a prefab's paths start below its root
    std::string file;
    std::string objectPath;
    std::string field;
};

// State of one load, shared by reference between the builder of the outer file and the builders of
// the prefabs inside it; that sharing is what makes the limits count across files. The caller must
// set `errors` before building starts.
struct BuildContext {
    std::vector<ContentError>* errors = nullptr;
    std::vector<PendingRef> refs;
    int depth = 0;           // prefabs placed inside prefabs
    int objectDepth = 0;     // objects inside objects, across prefabs
    size_t objects = 0;      // objects built so far by this load
    size_t components = 0;   // components added so far by this load
    bool overLimit = false;  // a size limit was hit (reported once): build nothing more
};

}  // namespace

// The JSON position of a FieldReader: a stack of values and the field path for messages.
class FieldReaderImpl {
public:
    // Keeps a reference to the context and, in its stack, pointers into the JSON, so both must
    // outlive it. ReadComponentFields pushes the component entry as the first level, and Top()
    // relies on the stack never being empty.
    FieldReaderImpl(BuildContext& ctx, const std::string& file, const std::string& objectPath,
                    std::shared_ptr<std::vector<GameObject*>> scope, bool prefabScope)
        : m_ctx(ctx), m_file(file), m_objectPath(objectPath), m_scope(std::move(scope)), m_prefabScope(prefabScope) {}

    BuildContext& m_ctx;
    std::string m_file;
    std::string m_objectPath;
    std::shared_ptr<std::vector<GameObject*>> m_scope;
    bool m_prefabScope = false;

    struct Level {
        const Json* value;
        std::string label;
    };
    std::vector<Level> m_stack;
    // Names of the fields the component asked for, innermost record last. Keys left over when a
    // record ends are reported, so a misspelt field is not silently ignored.
    std::vector<std::set<std::string>> m_consumed;  // one per open record

    // Level 0 is the component entry and has no label, so the path starts at 1. The labels
    // "waves", "[2]" and "delay" give "waves[2].delay": an index is appended directly, a name
    // after a dot unless it comes first.
    std::string FieldPath() const {
        std::string p;
        for (size_t i = 1; i < m_stack.size(); ++i) {
            const std::string& l = m_stack[i].label;
            if (!l.empty() && l[0] == '[')
                p += l;
            else
                p += (p.empty() ? "" : ".") + l;
        }
        return p;
    }
    void Error(const std::string& message) { m_ctx.errors->push_back({m_file, m_objectPath, FieldPath(), message}); }
    const Json& Top() const { return *m_stack.back().value; }

    void CheckUnknownKeys(const Json& record, const std::set<std::string>& consumed) {
        for (auto it = record.begin(); it != record.end(); ++it)
            if (!consumed.count(it.key())) {
                // The key is entered for a moment so that FieldPath names it in the message.
                m_stack.push_back({&it.value(), it.key()});
                Error("unknown field");
                m_stack.pop_back();
            }
    }
};

// Moves into a field of the current record. False, which is not an error, leaves the position
// unchanged, so LeaveField may only follow a true result. The name is marked as consumed before
// its value is looked at, so a value of the wrong type gives one error and not an unknown field as
// well.
bool FieldReader::EnterField(const char* name) {
    const Json& top = m_impl.Top();
    if (!top.is_object())
        return false;
    auto it = top.find(name);
    if (it == top.end())
        return false;
    if (!m_impl.m_consumed.empty())
        m_impl.m_consumed.back().insert(name);
    m_impl.m_stack.push_back({&*it, name});
    return true;
}

// The index must be below the count that ArraySize returned: operator[] on a const Json array does
// no bounds check.
void FieldReader::EnterIndex(int index) {
    const Json& top = m_impl.Top();
    m_impl.m_stack.push_back({&top[static_cast<size_t>(index)], "[" + std::to_string(index) + "]"});
}

// Undoes one successful EnterField or one EnterIndex; an extra call would pop the enclosing level.
void FieldReader::LeaveField() {
    m_impl.m_stack.pop_back();
}

// Returns -1, already reported, when the value is no array or is too long, so a caller can tell
// that from the 0 of an empty array.
int FieldReader::ArraySize() {
    const Json& v = m_impl.Top();
    if (!v.is_array()) {
        m_impl.Error("expected an array");
        return -1;
    }
    if (v.size() > static_cast<size_t>(FieldReader::kMaxArrayLength)) {
        m_impl.Error("an array of " + std::to_string(v.size()) + " entries; at most " +
                     std::to_string(FieldReader::kMaxArrayLength) + " are allowed");
        return -1;
    }
    return static_cast<int>(v.size());
}

// Opens a set for the keys of a nested record. After true, EndRecord must follow while the same
// record is on top; after false no set was opened, and EndRecord would close the enclosing one.
bool FieldReader::BeginRecord() {
    const Json& v = m_impl.Top();
    if (!v.is_object()) {
        m_impl.Error("expected a record {...}");
        return false;
    }
    m_impl.m_consumed.emplace_back();
    return true;
}

void FieldReader::EndRecord() {
    m_impl.CheckUnknownKeys(m_impl.Top(), m_impl.m_consumed.back());
    m_impl.m_consumed.pop_back();
}

void FieldReader::ReportError(const std::string& message) {
    m_impl.Error(message);
}

void FieldReader::ReportMissingResource(const char* scheme, const std::string& name, bool fileExists) {
    if (fileExists)
        m_impl.Error(std::string("broken ") + scheme + " '" + name +
                     "' (its file is there but has errors, logged above)");
    else
        m_impl.Error(std::string("missing ") + scheme + " '" + name + "'");
}

// On a value of another kind the variable keeps what it held, so a component's default survives
// until the error fails the load.
void FieldReader::Read(bool& v) {
    const Json& j = m_impl.Top();
    if (j.is_boolean())
        v = j.get<bool>();
    else
        m_impl.Error("expected true or false");
}

void FieldReader::Read(int& v) {
    const Json& j = m_impl.Top();
    switch (JsonRead::Int(j, v)) {
        case JsonRead::Number::Ok:
            break;
        case JsonRead::Number::OutOfRange:
            m_impl.Error(JsonRead::OutOfRangeText(j, "an integer (-2147483648 .. 2147483647)"));
            break;
        case JsonRead::Number::NotANumber:
            m_impl.Error("expected an integer");
            break;
    }
}

void FieldReader::Read(unsigned& v) {
    const Json& j = m_impl.Top();
    switch (JsonRead::Unsigned(j, v)) {
        case JsonRead::Number::Ok:
            break;
        case JsonRead::Number::OutOfRange:
            m_impl.Error(JsonRead::OutOfRangeText(j, "a non-negative integer (0 .. 4294967295)"));
            break;
        case JsonRead::Number::NotANumber:
            m_impl.Error("expected a non-negative integer");
            break;
    }
}

void FieldReader::Read(float& v) {
    const Json& j = m_impl.Top();
    switch (JsonRead::Float(j, v)) {
        case JsonRead::Number::Ok:
            break;
        case JsonRead::Number::OutOfRange:
            m_impl.Error(JsonRead::OutOfRangeText(j, "a float"));
            break;
        case JsonRead::Number::NotANumber:
            m_impl.Error("expected a number");
            break;
    }
}

void FieldReader::Read(double& v) {
    const Json& j = m_impl.Top();
    if (JsonRead::Double(j, v) != JsonRead::Number::Ok)
        m_impl.Error("expected a number");
}

void FieldReader::Read(std::string& v) {
    const Json& j = m_impl.Top();
    if (j.is_string())
        v = j.get<std::string>();
    else
        m_impl.Error("expected a string");
}

namespace {
// n floats in an array: Ok, NotANumber (another shape) or OutOfRange (a number no float holds).
JsonRead::Number NumberArrayOf(const Json& j, size_t n, float* out) {
    // `out` needs room for n floats. On a result other than Ok it may be partly filled, so callers
    // use it only after Ok.
    if (!j.is_array() || j.size() != n)
        return JsonRead::Number::NotANumber;
    JsonRead::Number result = JsonRead::Number::Ok;
    for (size_t i = 0; i < n; ++i) {
        const JsonRead::Number r = JsonRead::Float(j[i], out[i]);
        if (r == JsonRead::Number::NotANumber)
            return r;
        // Remembered rather than returned at once, because a later element of the wrong type takes
        // precedence: [1e99, 2, "x"] is NotANumber, while [1e99, 2, 3] is OutOfRange.
        if (r == JsonRead::Number::OutOfRange)
            result = r;
    }
    return result;
}
// Either shape (3 or 4 numbers); OutOfRange when the right shape holds a number out of range.
JsonRead::Number NumberArray34(const Json& j, float* out, size_t& count) {
    // A value that is no array counts as 0 and is turned away with the other wrong lengths. The
    // caller gets `count` back because 3 and 4 numbers mean different things to it.
    count = j.is_array() ? j.size() : 0;
    if (count != 3 && count != 4)
        return JsonRead::Number::NotANumber;
    return NumberArrayOf(j, count, out);
}
constexpr const char* kFloatRange = "a number is out of range for a float";
}  // namespace

// Reads into a local array first, so a bad element leaves the vector untouched instead of half
// changed.
void FieldReader::Read(Vector2& v) {
    float f[2];
    const JsonRead::Number r = NumberArrayOf(m_impl.Top(), 2, f);
    if (r == JsonRead::Number::Ok)
        v = Vector2(f[0], f[1]);
    else
        m_impl.Error(r == JsonRead::Number::OutOfRange ? kFloatRange : "expected [x, y]");
}

void FieldReader::Read(Vector3& v) {
    float f[3];
    const JsonRead::Number r = NumberArrayOf(m_impl.Top(), 3, f);
    if (r == JsonRead::Number::Ok)
        v = Vector3(f[0], f[1], f[2]);
    else
        m_impl.Error(r == JsonRead::Number::OutOfRange ? kFloatRange : "expected [x, y, z]");
}

void FieldReader::Read(Vector4& v) {
    float f[4];
    const JsonRead::Number r = NumberArrayOf(m_impl.Top(), 4, f);
    if (r == JsonRead::Number::Ok)
        v = Vector4(f[0], f[1], f[2], f[3]);
    else
        m_impl.Error(r == JsonRead::Number::OutOfRange ? kFloatRange : "expected [x, y, z, w]");
}

void FieldReader::Read(Quaternion& v) {
    float f[4];
    size_t count = 0;
    const JsonRead::Number r = NumberArray34(m_impl.Top(), f, count);
    // The length chooses the meaning: three numbers are Euler degrees, four are a quaternion. JSON
    // has w last but the constructor takes it first, so [0, 0, 0, 1] becomes Quaternion(1, 0, 0,
    // 0). It is normalized because the numbers in the content need not have unit length.
    if (r == JsonRead::Number::Ok && count == 3)
        v = Math::Euler(f[0], f[1], f[2]);
    else if (r == JsonRead::Number::Ok)
        v = Math::Normalize(Quaternion(f[3], f[0], f[1], f[2]));
    else
        m_impl.Error(r == JsonRead::Number::OutOfRange
                         ? kFloatRange
                         : "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

void FieldReader::Read(Color& v) {
    // Alpha is preset to 1, so [1, 0.5, 0] reads as an opaque colour, while a fourth number
    // replaces the preset.
    float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    size_t count = 0;
    const JsonRead::Number r = NumberArray34(m_impl.Top(), f, count);
    if (r == JsonRead::Number::Ok)
        v = Color(f[0], f[1], f[2], f[3]);
    else
        m_impl.Error(r == JsonRead::Number::OutOfRange ? kFloatRange : "expected a colour [r, g, b, a]");
}

// Accepts an integer or a member name. With `info`, an integer must belong to a named member, so a
// combination of flag values without a name of its own is refused. Without `info`, any integer
// that fits an int passes and a string is an error.
bool FieldReader::ReadEnum(const EnumInfo* info, int& value) {
    const Json& j = m_impl.Top();
    if (j.is_number_integer()) {
        int n = 0;
        if (JsonRead::Int(j, n) != JsonRead::Number::Ok) {
            m_impl.Error(JsonRead::OutOfRangeText(j, "an integer"));
            return false;
        }
        if (info && info->NameOf(n).empty()) {
            m_impl.Error("no member of " + std::string(info->typeName) + " has the value " + std::to_string(n));
            return false;
        }
        value = n;
        return true;
    }
    if (j.is_string() && info) {
        if (info->ValueOf(j.get<std::string>(), value))
            return true;
        m_impl.Error("'" + j.get<std::string>() + "' is not a member of " + info->typeName);
        return false;
    }
    m_impl.Error(info ? "expected a member name of " + std::string(info->typeName) : "expected an integer");
    return false;
}

// Checks only the form and queues the link; whether the object exists is decided in ResolveRefs.
// An explicit null queues nothing and leaves the slot as it is. The field path is stored as text
// because the JSON stack is gone by the time the link is resolved.
void FieldReader::ReadReference(void* slot, RefBinder binder, const char* typeLabel) {
    const Json& j = m_impl.Top();
    if (j.is_null())
        return;  // an explicit empty link
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@') {
        m_impl.Error("expected a reference \"@Path/To/Object\"");
        return;
    }
    PendingRef r;
    r.slot = slot;
    r.binder = binder;
    // Drops the '@': "@Gate/Lock" is stored as "Gate/Lock".
    r.path = j.get<std::string>().substr(1);
    r.typeLabel = Demangle(typeLabel);
    r.scope = m_impl.m_scope;
    r.prefabScope = m_impl.m_prefabScope;
    r.file = m_impl.m_file;
    r.objectPath = m_impl.m_objectPath;
    r.field = m_impl.FieldPath();
    m_impl.m_ctx.refs.push_back(std::move(r));
}

// False means there is no name to load: either the value was null, which is not an error, or the
// mistake has been reported. With the scheme "prefab", "prefab:enemies/Bat" gives "enemies/Bat".
bool FieldReader::ReadResourceName(const char* scheme, std::string& name) {
    const Json& j = m_impl.Top();
    if (j.is_null())
        return false;
    const std::string prefix = std::string(scheme) + ":";
    // rfind with position 0 can only match at the start of the string, so this is a prefix test.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) {
        m_impl.Error("expected \"" + prefix + "name\"");
        return false;
    }
    name = j.get<std::string>().substr(prefix.size());
    if (!IsSafeContentPath(name)) {
        m_impl.Error("bad resource name '" + name + "'");
        return false;
    }
    return true;
}

// ---- building trees -------------------------------------------------------------------------

namespace {

// A key that is not in this set is reported on the object, so a new object key has to be added
// here as well as where it is read.
const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"name",     "tag",   "layer",      "active",   "position",
                                               "rotation", "scale", "components", "children", "prefab"};
    return keys;
}

// Holds references, so the context and the runtime must outlive it. Its methods report a mistake
// and carry on where they can, so that one load lists as many errors as possible; a null object
// means that it was not built.
struct ObjectBuilder {
    BuildContext& ctx;
    Runtime& rt;
    std::string file;

    void Error(const std::string& objectPath, const std::string& field, const std::string& message) {
        ctx.errors->push_back({file, objectPath, field, message});
    }

    // A size limit: reported once, and the load builds nothing more.
    void OverLimit(const std::string& objectPath, const std::string& field, const std::string& message) {
        if (!ctx.overLimit)
            Error(objectPath, field, message);
        // Once this is set, Build returns null at once, so the remaining records are skipped
        // without further errors.
        ctx.overLimit = true;
    }

    // Counts one more object against the limits; false (reported) when it may not be built.
    bool MayBuildObject(const std::string& path) {
        if (ctx.overLimit)
            return false;
        // Build raises objectDepth before this test, so a plain object at level 100 passes and one
        // at level 101 is refused.
        if (ctx.objectDepth > kMaxObjectDepth) {
            OverLimit(path, "", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return false;
        }
        if (++ctx.objects > kMaxObjects) {
            OverLimit(path, "",
                      "the content builds more than " + std::to_string(kMaxObjects) +
                          " objects in one load (a prefab that contains itself, or fans out too far?)");
            return false;
        }
        return true;
    }

    // Applies only the keys that are present. For a placed prefab this runs on the placing record
    // after the template is built, so a key left out keeps the template's value.
    void ApplyTransformKeys(const Json& j, GameObject& o, const std::string& path) {
        Transform& t = o.GetTransform();
        if (auto it = j.find("position"); it != j.end()) {
            float f[3];
            const JsonRead::Number r = NumberArrayOf(*it, 3, f);
            if (r == JsonRead::Number::Ok)
                t.SetLocalPosition(Vector3(f[0], f[1], f[2]));
            else
                Error(path, "position", r == JsonRead::Number::OutOfRange ? kFloatRange : "expected [x, y, z]");
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            float f[4];
            size_t count = 0;
            const JsonRead::Number r = NumberArray34(*it, f, count);
            if (r == JsonRead::Number::Ok && count == 3)
                t.SetLocalRotation(Math::Euler(f[0], f[1], f[2]));
            else if (r == JsonRead::Number::Ok && f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3] > 1e-12f)
                t.SetLocalRotation(Quaternion(f[3], f[0], f[1], f[2]));
            else if (r == JsonRead::Number::Ok)
                Error(path, "rotation", "a quaternion [x, y, z, w] must not be all zero");
            else
                Error(path, "rotation",
                      r == JsonRead::Number::OutOfRange
                          ? kFloatRange
                          : "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        if (auto it = j.find("scale"); it != j.end()) {
            float f[3];
            JsonRead::Number r = JsonRead::Number::NotANumber;
            // A single number scales all three axes alike: 2 becomes (2, 2, 2).
            if (it->is_number()) {
                r = JsonRead::Float(*it, f[0]);
                f[1] = f[2] = f[0];
            } else {
                r = NumberArrayOf(*it, 3, f);
            }
            if (r == JsonRead::Number::Ok)
                t.SetLocalScale(Vector3(f[0], f[1], f[2]));
            else
                Error(path, "scale",
                      r == JsonRead::Number::OutOfRange ? kFloatRange : "expected [x, y, z] or a number");
        }
    }

    void ApplyObjectKeys(const Json& j, GameObject& o, const std::string& path) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!ObjectKeys().count(it.key()))
                Error(path, it.key(), "unknown object key");
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                o.SetName(it->get<std::string>());
            else
                Error(path, "name", "expected a string");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                o.SetTag(it->get<std::string>());
            else
                Error(path, "tag", "expected a string");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = -1;
            // The integer test comes first so that 3.0 is refused as well, and the range is
            // compared only after Int has filled `layer`.
            if (it->is_number_integer() && JsonRead::Int(*it, layer) == JsonRead::Number::Ok && layer >= 0 &&
                layer < 32)
                o.SetLayer(layer);
            else
                Error(path, "layer", "expected a layer number 0..31");
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean())
                o.SetActive(it->get<bool>());
            else
                Error(path, "active", "expected true or false");
        }
        ApplyTransformKeys(j, o, path);
    }

    void ReadComponentFields(const ComponentType& type, Component& c, const Json& entry, const std::string& path,
                             const Scope& scope, bool prefabScope) {
        FieldReaderImpl impl(ctx, file, path, scope, prefabScope);
        impl.m_stack.push_back({&entry, ""});
        // The entry is opened as a record by hand, since AddComponents has already checked that it
        // is an object. "type" is marked as consumed because the loader reads it itself; otherwise
        // it would be reported as unknown on components that do not read it. The final check must
        // follow readFields, when the set is complete.
        impl.m_consumed.emplace_back();
        impl.m_consumed.back().insert("type");
        FieldReader reader(impl);
        type.readFields(c, reader);
        impl.CheckUnknownKeys(entry, impl.m_consumed.back());
    }

    // Components of an entry list; with `existing`, entries of a type the object already has
    // update that component (prefab overrides).
    void AddComponents(const Json& list, GameObject& o, const std::string& path, const Scope& scope, bool prefabScope,
                       bool updateExisting) {
        if (!list.is_array()) {
            Error(path, "components", "expected an array");
            return;
        }
        if (list.size() > kMaxComponentsPerObject) {
            Error(path, "components",
                  std::to_string(list.size()) + " components; an object may have at most " +
                      std::to_string(kMaxComponentsPerObject));
            return;
        }
        // The whole list is added before an entry is built, so entries that turn out invalid or
        // that only update a component count too.
        ctx.components += list.size();
        if (ctx.components > kMaxComponents) {
            OverLimit(path, "components",
                      "the content adds more than " + std::to_string(kMaxComponents) +
                          " components in one load (a prefab that contains itself?)");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string field = "components[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Error(path, field, "a component needs a \"type\"");
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) {
                Error(path, field, "unknown component type '" + typeName + "'");
                continue;
            }
            Component* target = nullptr;
            // A Transform type cannot be added here: TransformFor had to choose it when the object
            // was created. The entry is only matched against the transform the object has, and
            // then its fields are read.
            if (type->isTransform) {
                target = &o.GetTransform();
                if (!type->isInstance(*target)) {
                    Error(path, field, "'" + typeName + "' must be given when the object is created");
                    continue;
                }
            } else if (updateExisting) {
                // isInstance alone would also accept a component of a derived type; comparing
                // TypeOf narrows the match to the type the entry names. The first match is
                // updated, and when there is none a new component is created below.
                for (const auto& c : o.Components())
                    if (type->isInstance(*c) && ComponentRegistry::TypeOf(*c) == type) {
                        target = c.get();
                        break;
                    }
            }
            if (!target)
                target = type->create(o);
            ReadComponentFields(*type, *target, entry, path, scope, prefabScope);
        }
    }

    // Runs before the object exists, because its transform is handed over at creation. The first
    // Transform type in the list wins, and null means that none was listed. Malformed entries are
    // passed over silently, since AddComponents reports them afterwards.
    std::unique_ptr<Transform> TransformFor(const Json& j) {
        auto it = j.find("components");
        if (it == j.end() || !it->is_array())
            return nullptr;
        for (const Json& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                continue;
            const ComponentType* type = ComponentRegistry::Find(entry["type"].get<std::string>());
            if (type && type->isTransform)
                return type->createTransform();
        }
        return nullptr;
    }

    // Builds one object tree (asleep). `scope` holds the roots that "@paths" are relative to.
    GameObject* Build(const Json& j, Transform* parent, const std::string& parentPath, const Scope& scope,
                      bool prefabScope, std::vector<GameObject*>& created) {
        // A missing or non-string name falls back to "GameObject" so that messages still have a
        // path; the wrong type itself is reported later by ApplyObjectKeys.
        const std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                                     ? j["name"].get<std::string>()
                                     : std::string("GameObject");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!j.is_object()) {
            Error(parentPath, "", "an object must be a record {...}");
            return nullptr;
        }
        if (ctx.overLimit)
            return nullptr;
        // Raised and lowered around a single call, so the early returns in BuildObject cannot
        // leave the depth wrong.
        ++ctx.objectDepth;
        GameObject* o = BuildObject(j, parent, name, path, scope, prefabScope, created);
        --ctx.objectDepth;
        return o;
    }

    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& name, const std::string& path,
                            const Scope& scope, bool prefabScope, std::vector<GameObject*>& created) {
        GameObject* o = nullptr;
        if (auto it = j.find("prefab"); it != j.end()) {
            if (!it->is_string()) {
                Error(path, "prefab", "expected a resource path");
                return nullptr;
            }
            // The cache owns the prefab. Loading further prefabs while this one is being built
            // does not move it, as each is held behind its own pointer.
            const Prefab* prefab = Resources::Load(it->get<std::string>());
            if (!prefab) {
                Error(path, "prefab",
                      std::string(Resources::Exists(it->get<std::string>()) ? "broken" : "missing") + " prefab '" +
                          it->get<std::string>() + "'");
                return nullptr;
            }
            // Sixteen nested prefabs are allowed and the seventeenth is refused. Each way out
            // after this increment lowers the count again; otherwise prefabs placed side by side
            // would add up as if nested.
            if (++ctx.depth > 16) {
                OverLimit(path, "prefab", "prefabs nest more than 16 deep (a prefab that contains itself?)");
                --ctx.depth;
                return nullptr;
            }
            ObjectBuilder inner{ctx, rt, prefab->File()};
            // A fresh scope keeps the prefab's own "@paths" inside its own tree, apart from
            // objects of the same name in the placing file.
            Scope innerScope = std::make_shared<std::vector<GameObject*>>();
            o = inner.BuildPrefabRoot(prefab->Data().root, parent, innerScope, created);
            --ctx.depth;
            if (!o)
                return nullptr;
            // The placing record is applied on top of the finished template, so its keys win. Its
            // component entries are overrides and use the outer scope, because their references
            // are written in the placing file.
            ApplyObjectKeys(j, *o, path);
            if (auto c = j.find("components"); c != j.end())
                AddComponents(*c, *o, path, scope, prefabScope, true);
        } else {
            // Counted only on this branch: for a placed prefab BuildPrefabRoot does it, and a
            // check here too would count that object twice.
            if (!MayBuildObject(path))
                return nullptr;
            o = rt.CreateGameObjectWithTransform(name, TransformFor(j), parent, false);
            created.push_back(o);
            ApplyObjectKeys(j, *o, path);
            if (auto c = j.find("components"); c != j.end())
                AddComponents(*c, *o, path, scope, prefabScope, false);
        }
        // Scene roots join the scope in which "@paths" start. Prefab roots are added by
        // BuildPrefabRoot or BuildPrefabTree and are left out here.
        if (!parent && !prefabScope)
            scope->push_back(o);
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                Error(path, "children", "expected an array");
            } else {
                // Children listed beside a "prefab" key hang under the prefab's root in addition
                // to the template's own children, and their references use the outer scope.
                for (const Json& child : *ch)
                    Build(child, &o->GetTransform(), path, scope, prefabScope, created);
            }
        }
        return o;
    }

    GameObject* BuildPrefabRoot(const Json& root, Transform* parent, const Scope& scope,
                                std::vector<GameObject*>& created) {
        // The prefab's own references are relative to its root, which joins the scope first.
        if (!root.is_object()) {
            Error("", "", "a prefab must be one object record {...}");
            return nullptr;
        }
        const std::string name =
            root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : "GameObject";
        GameObject* o = nullptr;
        // A prefab whose root places another prefab takes the general path. Its root joins the
        // scope only after it is built, which is early enough because references are resolved
        // after all building.
        if (root.contains("prefab")) {
            o = Build(root, parent, "", scope, true, created);
            if (o)
                scope->push_back(o);
            return o;
        }
        if (!MayBuildObject(name))
            return nullptr;
        // A placed prefab takes two depth levels: one in Build for the placing record and one here
        // for the template.
        ++ctx.objectDepth;
        o = BuildPrefabTree(root, parent, name, scope, created);
        --ctx.objectDepth;
        return o;
    }

    GameObject* BuildPrefabTree(const Json& root, Transform* parent, const std::string& name, const Scope& scope,
                                std::vector<GameObject*>& created) {
        GameObject* o = rt.CreateGameObjectWithTransform(name, TransformFor(root), parent, false);
        created.push_back(o);
        // This becomes the front entry of the scope, which ResolveInScope takes as the prefab's
        // root.
        scope->push_back(o);
        ApplyObjectKeys(root, *o, name);
        if (auto c = root.find("components"); c != root.end())
            AddComponents(*c, *o, name, scope, true, false);
        if (auto ch = root.find("children"); ch != root.end()) {
            if (!ch->is_array())
                Error(name, "children", "expected an array");
            else
                for (const Json& child : *ch)
                    Build(child, &o->GetTransform(), name, scope, true, created);
        }
        return o;
    }
};

// Follows a slash path down from `from`. Two children of one name on the way make the path
// ambiguous: `ambiguous` then names the first such name and nothing is returned.
Transform* FindUnique(Transform& from, std::string_view path, std::string& ambiguous) {
    // "Gate/Lock" looks for Gate among the children of `from`, then for Lock among Gate's
    // children. Empty parts are skipped, so "Gate//Lock" means the same, and an empty path returns
    // `from` itself.
    Transform* current = &from;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        Transform* next = nullptr;
        for (Transform* c : current->Children()) {
            if (c->GetGameObject().Name() != part)
                continue;
            if (next) {
                ambiguous = std::string(part);
                return nullptr;
            }
            next = c;
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

// Null with `ambiguous` empty means that nothing was found; a name in it means that several
// objects matched. A prefab path starts below the prefab's root, while a scene path starts with
// the name of a root.
GameObject* ResolveInScope(const PendingRef& r, std::string& ambiguous) {
    const std::string& path = r.path;
    if (r.prefabScope) {
        if (r.scope->empty())
            return nullptr;
        GameObject* root = r.scope->front();
        if (path.empty() || path == ".")
            return root;
        // The path is tried below the root first. In a prefab with the root Boss, "Boss/Arm"
        // therefore prefers a child named Boss; failing that, Boss is taken as the root's own name
        // and Arm is looked up below it.
        if (Transform* t = FindUnique(root->GetTransform(), path, ambiguous))
            return &t->GetGameObject();
        if (!ambiguous.empty())
            return nullptr;
        // "@RootName/Child" also names the prefab's own root.
        const size_t slash = path.find('/');
        if (path.substr(0, slash) == root->Name()) {
            if (slash == std::string::npos)
                return root;
            if (Transform* t = FindUnique(root->GetTransform(), std::string_view(path).substr(slash + 1), ambiguous))
                return &t->GetGameObject();
        }
        return nullptr;
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    GameObject* found = nullptr;
    for (GameObject* root : *r.scope) {
        if (root->Name() != first)
            continue;
        // The loop goes on after a match so that two roots of the same name are reported instead
        // of the first being picked.
        if (found) {
            ambiguous = first;
            return nullptr;
        }
        found = root;
    }
    if (!found || slash == std::string::npos)
        return found;
    if (Transform* t = FindUnique(found->GetTransform(), std::string_view(path).substr(slash + 1), ambiguous))
        return &t->GetGameObject();
    return nullptr;
}

// Binds the queued references. It must run after the last object is built, as a target may stand
// later in the file, and before a tree is destroyed, as the slots point into components. A failure
// does not stop the loop, so each broken link gets its own error.
void ResolveRefs(BuildContext& ctx) {
    for (const PendingRef& r : ctx.refs) {
        std::string ambiguous;
        GameObject* target = ResolveInScope(r, ambiguous);
        if (!target && !ambiguous.empty()) {
            ctx.errors->push_back({r.file, r.objectPath, r.field,
                                   "ambiguous reference '@" + r.path + "': more than one object is named '" +
                                       ambiguous + "' there (give them different names)"});
            continue;
        }
        if (!target) {
            ctx.errors->push_back({r.file, r.objectPath, r.field, "broken reference '@" + r.path + "'"});
            continue;
        }
        if (!r.binder(r.slot, *target))
            ctx.errors->push_back(
                {r.file, r.objectPath, r.field, "'@" + r.path + "' has no " + r.typeLabel + " component"});
    }
    ctx.refs.clear();
}

// `from` is where this load's errors begin, so earlier entries in the caller's vector are not
// logged again. With 120 errors from index 0, 50 are logged and the last line speaks of 70 more.
void LogErrors(const std::vector<ContentError>& errors, size_t from) {
    const size_t end = std::min(errors.size(), from + kMaxLoggedErrors);
    for (size_t i = from; i < end; ++i)
        Log::Error("CONTENT: " + errors[i].Text());
    if (errors.size() > end)
        Log::Error("CONTENT: ... and " + std::to_string(errors.size() - end) + " more errors in the same load");
}

std::string SceneFile(const std::string& name) {
    return Resources::PathInContent("scenes/" + name + ".json");
}

// Builds all of the scene or none of it. No tree wakes until each root is built and the references
// are bound, and one new error is enough to destroy all roots.
bool BuildScene(const Json& scene, const std::string& file, std::vector<ContentError>& errors) {
    Runtime& rt = Runtime::Current();
    BuildContext ctx;
    ctx.errors = &errors;
    const size_t before = errors.size();
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        errors.push_back({file, "", "", "a scene is a record with an \"objects\" array"});
        LogErrors(errors, before);
        return false;
    }
    // An unknown key makes the load fail, yet the objects are still built so that their errors are
    // reported in the same run.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            errors.push_back({file, "", it.key(), "unknown scene key"});
    ObjectBuilder builder{ctx, rt, file};
    Scope scope = std::make_shared<std::vector<GameObject*>>();
    std::vector<GameObject*> created;
    std::vector<GameObject*> roots;
    for (const Json& obj : scene["objects"]) {
        if (GameObject* o = builder.Build(obj, nullptr, "", scope, false, created))
            roots.push_back(o);
    }
    ResolveRefs(ctx);
    if (errors.size() > before) {
        LogErrors(errors, before);
        for (GameObject* r : roots)
            rt.DestroyUnwokenTree(r);
        return false;
    }
    for (GameObject* r : roots)
        rt.WakeTree(*r);
    return true;
}

}  // namespace

bool ContentLoader::LoadScene(const std::string& name, std::vector<ContentError>& errors) {
    // The path test allows slashes, but a scene name may not have one: it names a file directly
    // under scenes/.
    if (!IsSafeContentPath(name) || name.find('/') != std::string::npos) {
        errors.push_back({"scenes", "", "", "bad scene name '" + name + "'"});
        LogErrors(errors, errors.size() - 1);
        return false;
    }
    const std::string file = SceneFile(name);
    Json scene;
    const size_t before = errors.size();
    if (!ParseFile(file, scene, errors)) {
        LogErrors(errors, before);
        return false;
    }
    return BuildScene(scene, file, errors);
}

// Checks a scene or prefab by building it and destroys the result without waking it. This method
// puts its errors in the vector and does not log them; prefabs placed by the content stay in the
// resource cache.
bool ContentLoader::ValidateFile(const std::string& file, std::vector<ContentError>& errors) {
    Json j;
    if (!ParseFile(file, j, errors))
        return false;
    // Build it for real in a scratch runtime when none is running, so every check applies.
    const bool ownRuntime = !Runtime::HasCurrent();
    std::unique_ptr<Runtime> scratch;
    // When a runtime is already current, the trees are built in that one and removed again. The
    // scratch runtime lives until the return, so it outlasts the trees built in it.
    if (ownRuntime)
        scratch = std::make_unique<Runtime>();
    const size_t before = errors.size();
    if (j.is_object() && j.contains("objects")) {
        BuildContext ctx;
        ctx.errors = &errors;
        ObjectBuilder builder{ctx, Runtime::Current(), file};
        Scope scope = std::make_shared<std::vector<GameObject*>>();
        std::vector<GameObject*> created, roots;
        for (const Json& obj : j["objects"])
            if (GameObject* o = builder.Build(obj, nullptr, "", scope, false, created))
                roots.push_back(o);
        ResolveRefs(ctx);
        for (GameObject* r : roots)
            Runtime::Current().DestroyUnwokenTree(r);
    } else {
        BuildContext ctx;
        ctx.errors = &errors;
        ObjectBuilder builder{ctx, Runtime::Current(), file};
        Scope scope = std::make_shared<std::vector<GameObject*>>();
        std::vector<GameObject*> created;
        GameObject* root = builder.BuildPrefabRoot(j, nullptr, scope, created);
        ResolveRefs(ctx);
        if (root)
            Runtime::Current().DestroyUnwokenTree(root);
    }
    return errors.size() == before;
}

// Returns the root awake, or null if the build added an error. Errors are logged in either case
// and also reach the caller when `errorsOut` is given; entries already in that vector do not
// count.
GameObject* ContentLoader::InstantiatePrefab(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                                             Transform* parent, std::vector<ContentError>* errorsOut) {
    Runtime& rt = Runtime::Current();
    std::vector<ContentError> localErrors;
    std::vector<ContentError>& errors = errorsOut ? *errorsOut : localErrors;
    const size_t before = errors.size();
    BuildContext ctx;
    ctx.errors = &errors;
    ObjectBuilder builder{ctx, rt, prefab.File()};
    Scope scope = std::make_shared<std::vector<GameObject*>>();
    std::vector<GameObject*> created;
    // Built without the parent, so a failed build never shows up among the parent's children.
    GameObject* root = builder.BuildPrefabRoot(prefab.Data().root, nullptr, scope, created);
    ResolveRefs(ctx);
    if (errors.size() > before || !root) {
        LogErrors(errors, before);
        Log::Error("CONTENT: cannot instantiate '" + prefab.Path() + "'");
        if (root)
            rt.DestroyUnwokenTree(root);
        return nullptr;
    }
    // The template's own pose is the local pose under the parent unless a world pose is given.
    if (parent)
        root->GetTransform().SetParent(parent, false);
    // Position and rotation are world values, so they are set after parenting, which would
    // otherwise shift them, and before waking, so that components wake in their final pose.
    if (position)
        root->GetTransform().SetPosition(*position);
    if (rotation)
        root->GetTransform().SetRotation(*rotation);
    rt.WakeTree(*root);
    return root;
}

// Builds content from memory and, like ValidateFile, takes a record with "objects" as a scene and
// the rest as a prefab. The label stands for the file name in messages. The Prefab made here lives
// only for this call and never enters the resource cache.
GameObject* ContentLoader::InstantiateText(const std::string& jsonText, const std::string& fileLabel,
                                           std::vector<ContentError>& errors) {
    Json j;
    std::string parseError;
    if (!JsonRead::Parse(jsonText, j, parseError)) {
        errors.push_back({fileLabel, "", "", parseError});
        LogErrors(errors, errors.size() - 1);
        return nullptr;
    }
    if (j.is_object() && j.contains("objects")) {
        if (!BuildScene(j, fileLabel, errors))
            return nullptr;
        const auto& objects = Runtime::Current().Objects();
        return objects.empty() ? nullptr : objects.back();
    }
    auto data = std::make_shared<PrefabData>();
    data->root = std::move(j);
    Prefab prefab(fileLabel, fileLabel, data);
    return InstantiatePrefab(prefab, nullptr, nullptr, nullptr, &errors);
}

// ---- Resources ------------------------------------------------------------------------------

namespace {
// A path that failed to load is remembered only in missingLogged, so a later Load tries its file
// again but does not log the failure twice.
struct ResourceCache {
    std::string root;
    std::unordered_map<std::string, std::unique_ptr<Prefab>> prefabs;
    std::set<std::string> missingLogged;
    ResourceCache() {
        // A non-empty environment variable overrides the directory set at compile time. It is read
        // once, when the cache is first used.
        const char* env = std::getenv("RYVANE_CONTENT");
        root = env && *env ? env : RYVANE_CONTENT_DIR;
    }
};
ResourceCache& Cache() {
    static ResourceCache cache;
    return cache;
}
}  // namespace

// The cache owns the returned prefab, and the pointer holds until ClearCache or SetContentRoot.
// Loading only parses the JSON; mistakes in the objects show up when the prefab is built.
const Prefab* Resources::Load(const std::string& path) {
    ResourceCache& c = Cache();
    // The cache is asked before the path is checked, which is enough because only paths that
    // passed the check are stored.
    if (auto it = c.prefabs.find(path); it != c.prefabs.end())
        return it->second.get();
    if (!IsSafeContentPath(path)) {
        // insert().second is true only the first time, so a bad path requested each frame gives a
        // single log line.
        if (c.missingLogged.insert(path).second)
            Log::Error("CONTENT: bad resource path '" + path + "'");
        return nullptr;
    }
    const std::string file = PathInContent("prefabs/" + path + ".json");
    std::vector<ContentError> errors;
    auto data = std::make_shared<PrefabData>();
    bool missing = false;
    if (!ParseFile(file, data->root, errors, &missing)) {
        if (c.missingLogged.insert(path).second) {
            if (missing)
                Log::Error("CONTENT: missing resource '" + path + "' (" + file + ")");
            else
                LogErrors(errors, 0);
        }
        return nullptr;
    }
    auto prefab = std::make_unique<Prefab>(path, file, data);
    // Taken before the move, which leaves `prefab` empty; the Prefab itself stays where it is.
    const Prefab* raw = prefab.get();
    c.prefabs.emplace(path, std::move(prefab));
    return raw;
}

// Looks for the file without parsing it. That lets BuildObject tell a broken prefab, whose file
// exists although Load returned null, from a missing one.
bool Resources::Exists(const std::string& path) {
    if (!IsSafeContentPath(path))
        return false;
    return RegularFile::Exists(PathInContent("prefabs/" + path + ".json"));
}

// Prefabs are cached by relative path, so without clearing the cache Load would go on returning
// those read from the previous root.
void Resources::SetContentRoot(const std::string& root) {
    Cache().root = root;
    ClearCache();
    SceneManager::ReloadBuildList();
}

const std::string& Resources::ContentRoot() {
    return Cache().root;
}
std::string Resources::PathInContent(const std::string& relative) {
    return Cache().root + "/" + relative;
}

// Destroys the prefabs that Load has returned, so no caller may keep such a pointer across this
// call. Failed paths can be logged again afterwards.
void Resources::ClearCache() {
    Cache().prefabs.clear();
    Cache().missingLogged.clear();
}

}  // namespace ry
