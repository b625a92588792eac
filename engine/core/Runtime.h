// Runtime: owns every live object and runs the frame. One frame, in this order:
//
//   1. input            subsystems poll input (window, keyboard, gamepad, touch, or a script)
//   2. physics steps    as many fixed steps as the accumulated scaled time allows; each step runs
//                       OnPhysicsStep of every active component, then the subsystems' step work
//                       (trigger detection)
//   3. start + update   OnStart of components that have not started, then OnUpdate; then the
//                       subsystems' update work (tweens)
//   4. routines         routines waiting for seconds or the next frame resume; Invoke calls fire
//   5. animation        animation players advance and sample their poses
//   6. after update     OnAfterUpdate of every active component
//   7. render           drawing (skipped headless), then routines waiting for the end of frame
//   8. end of frame     deferred destruction, scene loads, then the subsystems' end-of-frame work
//                       (preferences commit)
//
// Lists are iterated as they stood at the start of a pass: components added during a pass join
// the next one, and destruction is queued to step 8.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/math/Math.h"

namespace ry {

class Prefab;

// An engine service that takes part in the frame (physics, animation, render, audio, prefs...).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnPollInput() {}
    virtual void OnPhysicsStepEnd() {}
    virtual void OnUpdateEnd() {}
    virtual void OnAnimate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloaded() {}  // after the old scene's objects are gone
    virtual void OnPause(bool /*paused*/) {}
    // Order among subsystems for every hook (lower first): an entry of SubsystemOrder.h.
    virtual int Order() const { return SubsystemOrder::Default; }
};

struct RuntimeConfig {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped (a stall is not a teleport)
    int maxPhysicsStepsPerFrame = 16;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame of `unscaledDeltaTime` seconds.
    void Step(float unscaledDeltaTime);
    // Runs n frames of a fixed frame time (tests, headless runs).
    void StepFrames(int frames, float frameTime = 1.0f / 60.0f);

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    GameObject* CreateGameObjectWithTransform(const std::string& name, std::unique_ptr<Transform> transform,
                                              Transform* parent = nullptr, bool awake = true);
    // Destroys a tree at once. Only for trees that were never woken (a content build that failed).
    void DestroyUnwokenTree(GameObject* root);
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* object);
    // Runs OnCreate / OnEnable on a freshly built tree (content loader, Instantiate).
    void WakeTree(GameObject& root);

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return m_quitRequested; }
    int ExitCode() const { return m_exitCode; }

    // Application focus / pause: calls OnPause on every component and subsystem.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }

    // Objects.
    const std::vector<GameObject*>& Objects() const { return m_objectList; }
    GameObject* FindObject(const std::string& nameOrPath) const;  // root name, or slash path
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : m_objectList)
            if (!o->IsDestroyed() && (includeInactive || o->ActiveInHierarchy()))
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : m_objectList)
            if (!o->IsDestroyed() && (includeInactive || o->ActiveInHierarchy()))
                o->GetComponents<T>(out);
        return out;
    }

    // Subsystems: created on first use, owned by the runtime, called in Order() order.
    template <class S>
    S& GetSubsystem() {
        const std::type_index key(typeid(S));
        for (auto& entry : m_subsystems)
            if (entry.key == key)
                return static_cast<S&>(*entry.system);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSubsystem(key, std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSubsystem() const {
        const std::type_index key(typeid(S));
        for (auto& entry : m_subsystems)
            if (entry.key == key)
                return static_cast<S*>(entry.system.get());
        return nullptr;
    }

    // Platform services (engine/services: wall clock, ads, purchases): one provider per interface,
    // chosen by the program; a later provider replaces the earlier one. Providers live until the
    // runtime ends, after every object (their last callbacks may still reach the game's objects).
    template <class I>
    I& ProvideService(std::unique_ptr<I> provider) {
        I& ref = *provider;
        SetService(std::type_index(typeid(I)), std::shared_ptr<void>(std::move(provider)), &ref);
        return ref;
    }
    template <class I>
    I* GetService() const {
        return static_cast<I*>(FindService(std::type_index(typeid(I))));
    }

    // Scenes.
    const Scene& ActiveScene() const { return *m_activeScene; }
    void RequestSceneLoad(const std::string& name);
    // Loads a scene now (start-up): replaces the current one; false with a reason on content errors.
    // Once the scene is built and woken, its components hear OnSceneLoaded (Component.h).
    bool LoadSceneNow(const std::string& name, std::string& error);
    // Why the last load failed, as one line that names the scene ("cannot load scene 'X': ..."); the
    // loader has logged each content error itself, so this line does not repeat them.
    const std::string& LastSceneLoadError() const { return m_lastSceneError; }

    const RuntimeConfig& Config() const { return m_config; }

    // Routines (used by Component and the awaitables).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopAllRoutines(Component& owner);
    int RoutineCount(const Component& owner) const;
    int RoutineCount() const;
    void ScheduleWait(Routine::Handle h, WaitKind kind, float seconds);

    // Delayed calls (used by Component).
    void Invoke(Component& owner, int invocable, float delay);
    void CancelInvoke(Component& owner, int invocable);  // -1: all of the owner's calls
    bool IsInvoking(const Component& owner, int invocable) const;

    // Phase registration (used by GameObject).
    void RegisterComponent(Component& c);
    void ComponentEnabledChanged(Component& c);

    struct Clock {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        double gameTime = 0.0;
        double unscaledTime = 0.0;
        double levelLoadTime = 0.0;
        int64_t frameCount = 0;
        bool inPhysicsStep = false;
        float physicsAccumulator = 0.0f;
    };
    Clock& GetClock() { return m_clock; }

private:
    struct PhaseList {
        std::vector<Component*> items;
        bool hasHoles = false;
    };
    struct Task {
        Routine::Handle handle;
        Component* owner = nullptr;
        RoutineId id = 0;
        WaitKind kind = WaitKind::None;
        double resumeAt = 0.0;
        int64_t waitFrame = 0;
        uint64_t waitPass = 0;
        bool running = false;
        bool stopRequested = false;
        bool used = false;
    };
    struct PendingInvoke {
        Ref<Component> owner;
        int invocable = -1;
        double fireAt = 0.0;
        int64_t frame = 0;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double fireAt = 0.0;
    };
    struct ServiceEntry {
        std::type_index key;
        std::shared_ptr<void> owner;  // keeps the provider's own deleter
        void* service = nullptr;      // the provider as the interface it was given under
    };
    struct SubsystemEntry {
        std::type_index key;
        std::unique_ptr<Subsystem> system;
    };

    void AddSubsystem(std::type_index key, std::unique_ptr<Subsystem> system);
    void SetService(std::type_index key, std::shared_ptr<void> owner, void* service);
    void* FindService(std::type_index key) const;
    void RunPhase(FramePhase phase);
    void CompactPhase(FramePhase phase);
    void RunStarts();
    void ResumeRoutines(WaitKind pass);
    void FireInvokes();
    void FlushDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ForgetStart(Component& c);  // takes a component about to be freed off the start queue
    void CollectTree(GameObject& root, std::vector<GameObject*>& out);
    void ReleaseTask(int index);
    void UnloadSceneObjects();
    void NotifySceneLoaded();
    void ActivationChanged(GameObject& object, bool nowActive);
    friend class GameObject;
    friend class Component;

    RuntimeConfig m_config;
    std::vector<ServiceEntry> m_services;  // declared first: the last to go
    Clock m_clock;
    std::vector<GameObject*> m_objectList;  // every live object (roots and children)
    std::vector<std::unique_ptr<GameObject>> m_owned;
    std::array<PhaseList, kFramePhaseCount> m_phases{};  // one list per FramePhase
    std::vector<Component*> m_startQueue;
    std::vector<Task> m_tasks;
    std::vector<int32_t> m_freeTasks;
    struct TaskRef {
        int32_t index = -1;  // into m_tasks
        RoutineId id = 0;    // the task's id when it was listed (a reused slot has another)
    };
    std::vector<TaskRef> m_taskOrder;  // live tasks in start order (stale entries skipped)
    uint64_t m_nextRoutineId = 1;
    uint64_t m_passCounter = 0;
    std::vector<PendingInvoke> m_invokes;
    std::vector<PendingDestroy> m_delayedDestroys;
    // Refs, not pointers: a queued entry may die first (in a tree destroyed before its turn, or
    // in a scene unload) and must then read as empty.
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<SubsystemEntry> m_subsystems;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::string m_pendingScene;
    std::string m_lastSceneError;
    bool m_quitRequested = false;
    int m_exitCode = 0;
    bool m_paused = false;
    bool m_inFrame = false;
    std::vector<GameObject*> m_scratchObjects;
    // Scratch lists of tree walks and destruction, kept between frames so that destroying objects
    // in steady play allocates nothing; a destruction started from a destroy hook takes its own.
    std::vector<Transform*> m_treeWalk;
    std::vector<GameObject*> m_destroyTree;
    bool m_destroyTreeBusy = false;
};

// Free functions of the current runtime, as the game writes them.
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
void Quit(int exitCode = 0);

}  // namespace ry
