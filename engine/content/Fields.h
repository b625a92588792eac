// Designer fields. Each component class describes its fields once:
//
//   template <class F> void Fields(F& f) {
//       Base::Fields(f);
//       f("EyeRange", EyeRange); f("FieldOfView", FieldOfView); f("alertTime", alertTime);
//   }
//
// and that one description serves loading (FieldReader). Supported
// field types: bool, int, float, double, std::string, Vector2/3/4, Quaternion (Euler degrees or
// [x, y, z, w]), Color, enumerations with RY_ENUM_NAMES (by member name, or by number), std::vector
// of any of these, nested records (any type with a Fields template), Ref<GameObject>,
// Ref<Transform>, Ref<any component> ("@Path/To/Object"), and resources with ResourceTraits
// ("prefab:...", "clip:...", "sound:...", "sprite:...", "material:...").
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {

// Specialised by each resource type: static constexpr const char* kScheme = "clip";
// static const R* Load(const std::string& name) (empty and an error logged when missing).
template <class R>
struct ResourceTraits {
    static constexpr bool kIsResource = false;
};

class FieldReaderImpl;

// Reads designer fields from the content tree. Created by the content loader only.
class FieldReader {
public:
    template <class T>
    void operator()(const char* name, T& value) {
        if (!EnterField(name))
            return;  // absent: the code's default stays
        Read(value);
        LeaveField();
    }

    // The content loader's private state (JSON position, error context).
    explicit FieldReader(FieldReaderImpl& impl) : m_impl(impl) {}

    using RefBinder = bool (*)(void* slot, GameObject& target);

    // The longest array one designer field may hold.
    static constexpr int kMaxArrayLength = 10000;

private:
    void Read(bool& v);
    void Read(int& v);
    void Read(unsigned& v);
    void Read(float& v);
    void Read(double& v);
    void Read(std::string& v);
    void Read(Vector2& v);
    void Read(Vector3& v);
    void Read(Vector4& v);
    void Read(Quaternion& v);
    void Read(Color& v);

    template <class E>
    requires std::is_enum_v<E>
    void Read(E& v) {
        int value = static_cast<int>(v);
        if constexpr (EnumTraits<E>::kHasNames) {
            if (ReadEnum(&EnumTraits<E>::Info(), value))
                v = static_cast<E>(value);
        } else {
            if (ReadEnum(nullptr, value))
                v = static_cast<E>(value);
        }
    }

    template <class T>
    void Read(std::vector<T>& v) {
        const int n = ArraySize();
        if (n < 0)
            return;
        v.clear();
        v.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            EnterIndex(i);
            Read(v[static_cast<size_t>(i)]);
            LeaveField();
        }
    }

    template <class T>
    void Read(Ref<T>& r) {
        ReadReference(&r, &BindRef<T>, TypeLabel<T>());
    }

    template <class R>
    requires ResourceTraits<R>::kIsResource void Read(const R*& r) {
        std::string name;
        if (!ReadResourceName(ResourceTraits<R>::kScheme, name))
            return;
        const R* loaded = ResourceTraits<R>::Load(name);
        if (!loaded)
            ReportMissingResource(ResourceTraits<R>::kScheme, name, ResourceTraits<R>::Exists(name));
        else
            r = loaded;
    }

    template <class T>
    requires(std::is_class_v<T> && !ResourceTraits<T>::kIsResource) void Read(T& record) {
        if (!BeginRecord())
            return;
        record.Fields(*this);
        EndRecord();
    }

    template <class T>
    static bool BindRef(void* slot, GameObject& target) {
        Ref<T>& r = *static_cast<Ref<T>*>(slot);
        if constexpr (std::is_same_v<T, GameObject>) {
            r = Ref<GameObject>(&target);
            return true;
        } else if constexpr (std::is_same_v<T, Transform>) {
            r = Ref<Transform>(&target.GetTransform());
            return true;
        } else {
            T* c = target.GetComponent<T>();
            r = Ref<T>(c);
            return c != nullptr;
        }
    }
    template <class T>
    static const char* TypeLabel() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Transform";
        else
            return typeid(T).name();
    }

    bool EnterField(const char* name);
    void EnterIndex(int index);
    void LeaveField();
    int ArraySize();  // -1 (error reported) when not an array
    bool BeginRecord();
    void EndRecord();
    bool ReadEnum(const EnumInfo* info, int& value);
    void ReadReference(void* slot, RefBinder binder, const char* typeLabel);
    bool ReadResourceName(const char* scheme, std::string& name);
    void ReportError(const std::string& message);
    // "missing clip 'x'" when there is no such file, "broken clip 'x'" when it is there but does not load.
    void ReportMissingResource(const char* scheme, const std::string& name, bool fileExists);

    FieldReaderImpl& m_impl;
};

}  // namespace ry
