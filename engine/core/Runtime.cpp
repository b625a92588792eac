/*
 * Owns the game objects and drives them frame by frame, along with routines, delayed calls,
 * scenes, subsystems and services. Step is the main path: input, physics, starts and updates,
 * routines and delayed calls, animation, rendering, then destruction and a pending scene load.
 * Destroy only queues, and FlushDestruction does the work near the end of the frame. Hooks may
 * call back into the runtime while it walks its lists, so many loops go by index, removed entries
 * are blanked and compacted later, and task records are fetched again after a routine has run.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"

namespace ry {
namespace {
// Set by the constructor and cleared last in the destructor, so hooks, subsystems and services
// being torn down can still reach Runtime::Current().
Runtime* g_current = nullptr;
}  // namespace

Runtime::Runtime(RuntimeConfig config) : m_config(config) {
    assert(g_current == nullptr && "one runtime at a time");
    g_current = this;
    // A scene exists from the start, so objects created before the first load have one to belong
    // to.
    m_activeScene = std::make_unique<Scene>("Untitled", -1);
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    // Room for a fight's delayed calls and destructions at once, so queueing them allocates nothing.
    m_invokes.reserve(64);
    m_delayedDestroys.reserve(64);
    m_destroyQueue.reserve(64);
    m_componentDestroyQueue.reserve(16);
    // ... and for the trees destroyed and the routines running in a fight, so a fresh runtime's
    // first deaths and first routines do not grow them.
    m_destroyTree.reserve(256);
    m_treeWalk.reserve(64);
    m_tasks.reserve(64);
    m_freeTasks.reserve(64);
    m_taskOrder.reserve(128);
}

Runtime::~Runtime() {
    // Every object goes, hooks included, before the services they use.
    std::vector<GameObject*> roots;
    // Roots are gathered first because DestroyNow takes a whole tree and reorders m_objectList as
    // it goes.
    for (GameObject* o : m_objectList)
        if (!o->GetTransform().Parent())
            roots.push_back(o);
    for (GameObject* r : roots)
        DestroyNow(*r);
    m_owned.clear();
    m_objectList.clear();
    // StartRoutine took these frames over from their Routine objects, so a suspended one still
    // held here has to be destroyed by hand.
    for (Task& t : m_tasks)
        if (t.used && t.handle)
            t.handle.destroy();
    m_tasks.clear();
    // Subsystems in reverse order of creation.
    while (!m_subsystems.empty())
        m_subsystems.pop_back();
    // Services in reverse order of provision.
    while (!m_services.empty())
        m_services.pop_back();
    g_current = nullptr;
}

// Replacing a provider keeps the entry's place in m_services, and with it its turn in the
// reverse-order teardown.
void Runtime::SetService(std::type_index key, std::shared_ptr<void> owner, void* service) {
    for (ServiceEntry& entry : m_services)
        if (entry.key == key) {
            // The old provider goes after the new one is in place (its destructor may look it up).
            std::shared_ptr<void> old = std::exchange(entry.owner, std::move(owner));
            entry.service = service;
            return;
        }
    m_services.push_back({key, std::move(owner), service});
}

// Gives null when nobody has provided the service.
void* Runtime::FindService(std::type_index key) const {
    for (const ServiceEntry& entry : m_services)
        if (entry.key == key)
            return entry.service;
    return nullptr;
}

Runtime& Runtime::Current() {
    assert(g_current && "no runtime");
    return *g_current;
}

bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

namespace {
// Subsystems run in Order() order; ties keep their creation order.
template <class Entries>
void SortByOrder(Entries& entries) {
    auto byOrder = [](const auto& a, const auto& b) { return a.system->Order() < b.system->Order(); };
    // The check comes first because stable_sort may allocate a buffer, and in most frames nothing
    // has changed.
    if (!std::is_sorted(entries.begin(), entries.end(), byOrder))
        std::stable_sort(entries.begin(), entries.end(), byOrder);
}
}  // namespace

void Runtime::AddSubsystem(std::type_index key, std::unique_ptr<Subsystem> system) {
    // A service made during a frame (a click handler starting the first tween) is appended, so the
    // hook loop running now neither skips nor repeats anyone; it takes its place at the next frame.
    m_subsystems.push_back({key, std::move(system)});
    if (!m_inFrame)
        SortByOrder(m_subsystems);
}

// ---- objects --------------------------------------------------------------------------------

GameObject* Runtime::CreateGameObject(const std::string& name, Transform* parent) {
    return CreateGameObjectWithTransform(name, nullptr, parent);
}

// With awake false the object's component hooks are held back until WakeTree, which lets a whole
// tree be built before any of them runs.
GameObject* Runtime::CreateGameObjectWithTransform(const std::string& name, std::unique_ptr<Transform> transform,
                                                   Transform* parent, bool awake) {
    auto owned = std::make_unique<GameObject>(name, std::move(transform));
    GameObject* o = owned.get();
    // m_owned and m_objectList run in parallel: the same index holds the same object, and
    // m_runtimeIndex stores that index. DestroyNow relies on this to remove an object without
    // searching, so the two lists must change together.
    o->m_runtimeIndex = static_cast<int32_t>(m_owned.size());
    o->m_scene = m_activeScene.get();
    o->m_awake = awake;
    m_owned.push_back(std::move(owned));
    m_objectList.push_back(o);
    if (parent) {
        // The parent's scene wins over the active one, so a child made under a persistent object
        // survives scene loads with it.
        o->m_scene = parent->GetGameObject().m_scene;
        o->GetTransform().SetParent(parent, false);
    }
    return o;
}

// Destroys at once instead of queueing. Components whose OnCreate never ran get no OnDestroy
// either, and the phase lists are compacted here because FlushDestruction is not involved.
void Runtime::DestroyUnwokenTree(GameObject* root) {
    if (!root)
        return;
    DestroyNow(*root);
    for (FramePhase p : kFramePhases)
        CompactPhase(p);
}

// Repeated calls are ignored once the object is queued. A delayed request does not set that flag,
// so a later call without delay can overtake it; the delayed entry's Ref then reads empty and Step
// drops it.
void Runtime::Destroy(GameObject* object, float delay) {
    if (!object || object->m_destroyQueued)
        return;
    if (delay > 0.0f) {
        // Measured in scaled time: at gameTime 10 a delay of 2 fires in the first frame whose
        // gameTime reaches 12, and a timeScale of 0 holds it back.
        m_delayedDestroys.push_back({Ref<GameObject>(object), {}, m_clock.gameTime + delay});
        return;
    }
    object->m_destroyQueued = true;
    m_destroyQueue.push_back(Ref<GameObject>(object));
}

void Runtime::Destroy(Component* component, float delay) {
    if (!component || component->m_destroyed)
        return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("CORE: a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (delay > 0.0f) {
        m_delayedDestroys.push_back({{}, Ref<Component>(component), m_clock.gameTime + delay});
        return;
    }
    // The flag counts at once, so starts, delayed calls and activation skip the component from
    // here on. The component itself stands until FlushDestruction.
    component->m_destroyed = true;
    component->UpdateTicking();
    m_componentDestroyQueue.push_back(Ref<Component>(component));
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Works from the root even when called on a child, because UnloadSceneObjects looks at the
    // scene of roots only and destroys their trees whole.
    GameObject* root = &object->GetTransform().Root().GetGameObject();
    std::vector<GameObject*> tree;
    CollectTree(*root, tree);
    for (GameObject* o : tree)
        o->m_scene = m_persistentScene.get();
}

void Runtime::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    // Depth first, parents before children, children in order (the order of the old recursive
    // walk), with a list instead of recursion, so no depth of tree can overflow the stack.
    // No hook runs inside the walk, so one list serves every call.
    std::vector<Transform*>& walk = m_treeWalk;
    walk.clear();
    walk.push_back(&root.GetTransform());
    while (!walk.empty()) {
        Transform* t = walk.back();
        walk.pop_back();
        out.push_back(&t->GetGameObject());
        const auto& children = t->Children();
        // Pushed in reverse so the first child is popped first. For a root with children A and B
        // the list becomes B, A; A comes off, its own children go on top, and B follows after
        // them.
        walk.insert(walk.end(), children.rbegin(), children.rend());
    }
}

// Runs in two passes. The whole tree is marked awake before the first hook, because
// ComponentEnabledChanged ignores objects that are not awake, and a hook may switch on something
// further down the tree.
void Runtime::WakeTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree)
        o->m_awake = true;
    for (GameObject* o : tree)
        if (o->m_activeInHierarchy && !o->m_destroyQueued)
            ActivationChanged(*o, true);
}

// Switching on runs OnCreate once in a component's life and then OnEnable; switching off runs
// OnDisable and stops its routines. Disabling a single component goes through
// ComponentEnabledChanged instead, which leaves routines running.
void Runtime::ActivationChanged(GameObject& object, bool nowActive) {
    // Index loop: a hook may add components to this object.
    for (size_t i = 1; i < object.m_components.size(); ++i) {
        Component* c = object.m_components[i].get();
        if (c->m_destroyed)
            continue;
        if (nowActive) {
            if (!c->m_created) {
                // Set before the hook, so if OnCreate switches the object off and on again the
                // component is not created twice.
                c->m_created = true;
                c->OnCreate();
            }
            if (!object.m_activeInHierarchy)
                return;  // a hook switched the object off again
            ComponentEnabledChanged(*c);
        } else {
            if (c->m_enabledHookOn) {
                c->m_enabledHookOn = false;
                c->UpdateTicking();
                c->OnDisable();
            }
            StopAllRoutines(*c);
        }
    }
}

// Notes the component's position in each phase list it joins, so that destruction can blank the
// entry without a search.
void Runtime::RegisterComponent(Component& c) {
    for (FramePhase phase : kFramePhases) {
        if (c.m_phases & PhaseBit(phase)) {
            const size_t p = PhaseSlot(phase);
            c.m_phaseIndex[p] = static_cast<int32_t>(m_phases[p].items.size());
            m_phases[p].items.push_back(&c);
        }
    }
}

// m_enabledHookOn remembers which hook ran last, so OnEnable and OnDisable alternate and a change
// that leaves the outcome the same calls neither. Before OnCreate has run nothing happens here;
// ActivationChanged calls again afterwards.
void Runtime::ComponentEnabledChanged(Component& c) {
    GameObject& o = *c.m_gameObject;
    if (!o.m_awake || c.m_destroyed || !c.m_created)
        return;
    const bool shouldBeOn = c.m_enabled && o.m_activeInHierarchy;
    if (shouldBeOn && !c.m_enabledHookOn) {
        c.m_enabledHookOn = true;
        c.UpdateTicking();
        c.OnEnable();
        // Switching off and on before the first start queues the component twice. RunStarts skips
        // the second entry because m_started is set by then.
        if (!c.m_started)
            m_startQueue.push_back(&c);
    } else if (!shouldBeOn && c.m_enabledHookOn) {
        c.m_enabledHookOn = false;
        c.UpdateTicking();
        c.OnDisable();
    }
}

// Matches root objects by the first part of the path: "A/B/C" looks for a root A and asks its
// transform for "B/C". If that fails, another root with the same name is tried. Removal reorders
// m_objectList, so which of two equal names is found first does not follow creation order.
GameObject* Runtime::FindObject(const std::string& nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string rootName = nameOrPath.substr(0, slash);
    for (GameObject* o : m_objectList) {
        if (o->m_destroyQueued || o->GetTransform().Parent() || o->Name() != rootName)
            continue;
        if (slash == std::string::npos)
            return o;
        if (Transform* t = o->GetTransform().Find(std::string_view(nameOrPath).substr(slash + 1)))
            return &t->GetGameObject();
    }
    return nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

void Runtime::StepFrames(int frames, float frameTime) {
    // A quit requested during a frame lets that frame finish and stops the loop before the next
    // one.
    for (int i = 0; i < frames && !m_quitRequested; ++i)
        Step(frameTime);
}

void Runtime::Step(float unscaledDeltaTime) {
    SortByOrder(m_subsystems);  // services made during the last frame take their place
    m_inFrame = true;
    // A long hitch is cut short: with a maximum of 0.1, a frame of 0.5 seconds moves the game on
    // by 0.1. The clock advances before any hook runs, so the whole frame sees the same time.
    float dt = std::clamp(unscaledDeltaTime, 0.0f, m_config.maximumDeltaTime);
    m_clock.unscaledDeltaTime = dt;
    m_clock.deltaTime = dt * m_clock.timeScale;
    m_clock.frameCount += 1;
    m_clock.gameTime += m_clock.deltaTime;
    m_clock.unscaledTime += dt;

    // 1. input
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnPollInput();

    // 2. physics steps
    m_clock.physicsAccumulator += m_clock.deltaTime;
    int steps = 0;
    const float fixed = m_config.fixedDeltaTime;
    // With a fixed step of 0.02 and a deltaTime of 0.05 this runs two steps and carries 0.01 over.
    // The small tolerance lets a remainder just under a full step through after float rounding,
    // which can leave the accumulator slightly negative.
    while (m_clock.physicsAccumulator + 1e-6f >= fixed && steps < m_config.maxPhysicsStepsPerFrame) {
        m_clock.physicsAccumulator -= fixed;
        m_clock.inPhysicsStep = true;
        RunPhase(FramePhase::PhysicsStep);
        for (size_t i = 0; i < m_subsystems.size(); ++i)
            m_subsystems[i].system->OnPhysicsStepEnd();
        m_clock.inPhysicsStep = false;
        ++steps;
    }
    // When the cap is reached, at most one step of backlog is kept and the rest is dropped.
    // Otherwise slow frames would pile up physics time and make the following frames slower still.
    if (steps == m_config.maxPhysicsStepsPerFrame)
        m_clock.physicsAccumulator = std::min(m_clock.physicsAccumulator, fixed);
    // Clears the small debt the tolerance above can leave.
    if (m_clock.physicsAccumulator < 0.0f)
        m_clock.physicsAccumulator = 0.0f;

    // 3. first-frame starts, then updates
    RunStarts();
    RunPhase(FramePhase::Update);
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnUpdateEnd();

    // 4. routines and delayed calls
    ResumeRoutines(WaitKind::Seconds);
    FireInvokes();

    // 5. animation
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnAnimate();

    // 6. after all updates
    RunPhase(FramePhase::AfterUpdate);

    // 7. render, then end-of-frame routines
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnRender();
    ResumeRoutines(WaitKind::EndOfFrame);

    // 8. deferred destruction and scene loads
    for (size_t i = 0; i < m_delayedDestroys.size();) {
        PendingDestroy& d = m_delayedDestroys[i];
        // The target died some other way, so the entry goes without firing.
        if (d.object.IsEmpty() && d.component.IsEmpty()) {
            m_delayedDestroys[i] = m_delayedDestroys.back();
            m_delayedDestroys.pop_back();
            continue;
        }
        if (m_clock.gameTime >= d.fireAt) {
            // Both targets are read out before the last entry overwrites this one. The index then
            // stays put, because the entry moved here has not been looked at yet.
            GameObject* o = d.object.Get();
            Component* c = d.component.Get();
            m_delayedDestroys[i] = m_delayedDestroys.back();
            m_delayedDestroys.pop_back();
            if (o)
                Destroy(o);
            if (c)
                Destroy(c);
            continue;
        }
        ++i;
    }
    // Comes after the delayed entries, so those that fell due this frame are destroyed in this
    // frame too.
    FlushDestruction();
    if (!m_pendingScene.empty()) {
        // Taken out before loading, so a request made by a hook during the load is kept for the
        // end of the next frame.
        const std::string name = std::exchange(m_pendingScene, std::string());
        std::string error;
        if (!LoadSceneNow(name, error)) {
            Log::Error("CORE: " + m_lastSceneError);
            RequestQuit(2);
        }
    }
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnEndOfFrame();
    m_inFrame = false;
}

// Blanks the entry instead of erasing it, which keeps the positions RunStarts counts by.
void Runtime::ForgetStart(Component& c) {
    // A component switched on during a frame waits here for its first frame; freed before that
    // (its object destroyed at the end of the same frame), it must not be started.
    if (!c.m_started)
        std::replace(m_startQueue.begin(), m_startQueue.end(), &c, static_cast<Component*>(nullptr));
}

void Runtime::RunStarts() {
    // The size is read again each round, so a component switched on by another's OnStart is
    // started in the same frame.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        // Entries skipped here are lost when the queue is cleared. A component that was switched
        // off meanwhile is queued again by ComponentEnabledChanged, since m_started is still
        // false.
        if (!c || c->m_destroyed || c->m_started || !c->m_enabledHookOn)
            continue;
        c->m_started = true;
        c->UpdateTicking();
        c->OnStart();
    }
    m_startQueue.clear();
}

void Runtime::RunPhase(FramePhase phase) {
    // One loop per hook, the hook chosen once per pass, and one flag tested per component. The
    // list is read by index: a component added during the pass may move it (it joins the next).
    PhaseList& list = m_phases[PhaseSlot(phase)];
    const size_t n = list.items.size();
    const auto run = [&list, n](auto hook) {
        for (size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            // A null entry is the hole a destroyed component leaves until CompactPhase runs.
            if (c && c->m_ticking)
                hook(*c);
        }
    };
    switch (phase) {
        case FramePhase::Update:
            run([](Component& c) { c.OnUpdate(); });
            break;
        case FramePhase::PhysicsStep:
            run([](Component& c) { c.OnPhysicsStep(); });
            break;
        case FramePhase::AfterUpdate:
            run([](Component& c) { c.OnAfterUpdate(); });
            break;
    }
}

// Closes the holes and keeps the order of the rest: A, null, B becomes A, B, and B's stored index
// goes from 2 to 1. Without that update, destroying B later would blank the wrong entry.
void Runtime::CompactPhase(FramePhase phase) {
    PhaseList& list = m_phases[PhaseSlot(phase)];
    if (!list.hasHoles)
        return;
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        Component* c = list.items[r];
        if (!c)
            continue;
        c->m_phaseIndex[PhaseSlot(phase)] = static_cast<int32_t>(w);
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.hasHoles = false;
}

void Runtime::FlushDestruction() {
    // Destroy hooks may queue more; keep going until nothing is left.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        while (!m_componentDestroyQueue.empty()) {
            // The queues hold Refs, so something that already died with its tree reads as empty
            // and is passed over. The last one queued goes first.
            Component* c = m_componentDestroyQueue.back().Get();
            m_componentDestroyQueue.pop_back();
            if (c)
                DestroyComponentNow(*c);
        }
        if (!m_destroyQueue.empty()) {
            GameObject* o = m_destroyQueue.back().Get();
            m_destroyQueue.pop_back();
            if (o)
                DestroyNow(*o);
        }
    }
    for (FramePhase p : kFramePhases)
        CompactPhase(p);
}

// Runs the hooks while the component is intact, then clears the plain pointers to it in the tasks,
// the start queue and the phase lists, and erases it last. Any new list of component pointers
// needs clearing here and in DestroyNow.
void Runtime::DestroyComponentNow(Component& c) {
    GameObject& o = *c.m_gameObject;
    if (c.m_enabledHookOn) {
        c.m_enabledHookOn = false;
        c.UpdateTicking();
        c.OnDisable();
    }
    if (c.m_created && !c.m_destroyHookCalled) {
        c.m_destroyHookCalled = true;
        c.OnDestroy();
    }
    StopAllRoutines(c);
    ForgetStart(c);
    for (size_t p = 0; p < kFramePhaseCount; ++p)
        if (c.m_phaseIndex[p] >= 0) {
            // Blanked and not erased, because a RunPhase loop may be counting through this list
            // and other components store their positions in it.
            m_phases[p].items[static_cast<size_t>(c.m_phaseIndex[p])] = nullptr;
            m_phases[p].hasHoles = true;
            c.m_phaseIndex[p] = -1;
        }
    for (auto it = o.m_components.begin(); it != o.m_components.end(); ++it)
        if (it->get() == &c) {
            o.m_components.erase(it);
            break;
        }
}

void Runtime::DestroyNow(GameObject& root) {
    std::vector<GameObject*> own;
    // A destroy hook can bring about another immediate destruction while the outer call is still
    // walking m_destroyTree. The inner call then works on its own list, and the busy flag goes
    // back to what it was on the way out.
    const bool nested = m_destroyTreeBusy;
    std::vector<GameObject*>& tree = nested ? own : m_destroyTree;
    m_destroyTreeBusy = true;
    tree.clear();
    CollectTree(root, tree);
    // Marked up front, so a hook that calls Destroy on an object of this tree does not queue it
    // again.
    for (GameObject* o : tree)
        o->m_destroyQueued = true;
    // Hooks first, while the whole tree still stands.
    for (GameObject* o : tree) {
        for (size_t i = 1; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            // A component queued on its own but not reached yet goes with its tree, hooks included.
            c->m_destroyed = true;
            c->UpdateTicking();
            if (c->m_enabledHookOn) {
                c->m_enabledHookOn = false;
                c->UpdateTicking();
                c->OnDisable();
            }
            // A component that was never created gets no OnDestroy, and the flag keeps the hook
            // from running twice.
            if (c->m_created && !c->m_destroyHookCalled) {
                c->m_destroyHookCalled = true;
                c->OnDestroy();
            }
        }
    }
    // A separate pass after all the hooks, since a hook may still start a routine or switch
    // something on. It drops the plain pointers to these components before they are freed.
    for (GameObject* o : tree)
        for (auto& c : o->m_components) {
            StopAllRoutines(*c);
            ForgetStart(*c);
            for (size_t p = 0; p < kFramePhaseCount; ++p)
                if (c->m_phaseIndex[p] >= 0) {
                    m_phases[p].items[static_cast<size_t>(c->m_phaseIndex[p])] = nullptr;
                    m_phases[p].hasHoles = true;
                    c->m_phaseIndex[p] = -1;
                }
        }
    // Only the root has a parent that lives on, so this is the one link to the outside that needs
    // cutting.
    if (Transform* parent = root.GetTransform().Parent()) {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.GetTransform()), siblings.end());
        root.GetTransform().m_parent = nullptr;
    }
    // Children before parents, so no transform outlives its parent link.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->GetTransform().m_children.clear();
        o->GetTransform().m_parent = nullptr;
        const int32_t index = o->m_runtimeIndex;
        const int32_t last = static_cast<int32_t>(m_owned.size()) - 1;
        // Swap and pop: with five objects, removing index 2 moves the one at index 4 there, sets
        // its m_runtimeIndex to 2 and shortens both lists. This costs the same for any object but
        // changes the order of m_objectList.
        if (index != last) {
            std::swap(m_owned[static_cast<size_t>(index)], m_owned[static_cast<size_t>(last)]);
            std::swap(m_objectList[static_cast<size_t>(index)], m_objectList[static_cast<size_t>(last)]);
            m_owned[static_cast<size_t>(index)]->m_runtimeIndex = index;
        }
        m_owned.pop_back();  // deletes the object
        m_objectList.pop_back();
    }
    tree.clear();
    m_destroyTreeBusy = nested;
}

// ---- routines -------------------------------------------------------------------------------

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    // Takes the frame over from the Routine, whose destructor would otherwise destroy it on
    // return. An empty routine starts nothing and gives 0.
    Routine::Handle h = routine.Release();
    if (!h)
        return 0;
    int32_t index;
    if (!m_freeTasks.empty()) {
        index = m_freeTasks.back();
        m_freeTasks.pop_back();
    } else {
        index = static_cast<int32_t>(m_tasks.size());
        m_tasks.emplace_back();
    }
    const RoutineId id = m_nextRoutineId++;
    Task& t = m_tasks[static_cast<size_t>(index)];
    t = Task{};
    t.handle = h;
    t.owner = &owner;
    t.id = id;
    t.used = true;
    // Set before resuming, because a coroutine must not be destroyed while it runs. A stop request
    // that arrives meanwhile only sets stopRequested.
    t.running = true;
    // Lets ScheduleWait find the task record from the coroutine handle alone.
    h.promise().task = index;
    // Routines are resumed in the order they were started. The id is kept beside the index because
    // a slot can be reused by a later routine.
    m_taskOrder.push_back({index, id});
    // Routines begin suspended, so this runs the body up to its first wait, or to its end, before
    // StartRoutine returns.
    h.resume();
    // Fetched again because the body may have started another routine, and growing m_tasks would
    // leave t dangling.
    Task& after = m_tasks[static_cast<size_t>(index)];
    after.running = false;
    if (after.handle.done() || after.stopRequested)
        ReleaseTask(index);
    return id;
}

void Runtime::ReleaseTask(int index) {
    Task& t = m_tasks[static_cast<size_t>(index)];
    if (!t.used)
        return;
    Routine::Handle h = t.handle;
    // The slot is given back before the frame is destroyed. Destroying it runs the destructors of
    // the routine's locals, which may call into the runtime, so t is not touched after that.
    t.used = false;
    t.handle = {};
    t.owner = nullptr;
    m_freeTasks.push_back(index);
    if (h)
        h.destroy();
}

void Runtime::StopRoutine(Component& owner, RoutineId id) {
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        Task& t = m_tasks[i];
        if (!t.used || t.owner != &owner || t.id != id)
            continue;
        // A running routine can only be flagged. Whoever resumed it releases the task once it next
        // suspends or ends.
        if (t.running)
            t.stopRequested = true;
        else
            ReleaseTask(static_cast<int>(i));
    }
}

// Used when a component is destroyed or its object is switched off. A routine that stops its own
// owner's routines this way carries on to its next wait before it goes.
void Runtime::StopAllRoutines(Component& owner) {
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        Task& t = m_tasks[i];
        if (!t.used || t.owner != &owner)
            continue;
        if (t.running)
            t.stopRequested = true;
        else
            ReleaseTask(static_cast<int>(i));
    }
}

// A routine that has been asked to stop no longer counts, even if it is still running.
int Runtime::RoutineCount(const Component& owner) const {
    int n = 0;
    for (const Task& t : m_tasks)
        if (t.used && !t.stopRequested && t.owner == &owner)
            ++n;
    return n;
}

int Runtime::RoutineCount() const {
    int n = 0;
    for (const Task& t : m_tasks)
        if (t.used && !t.stopRequested)
            ++n;
    return n;
}

void Runtime::ScheduleWait(Routine::Handle h, WaitKind kind, float seconds) {
    const int32_t index = h.promise().task;
    assert(index >= 0);
    Task& t = m_tasks[static_cast<size_t>(index)];
    t.kind = kind;
    // The frame and pass of the wait are noted so that ResumeRoutines does not resume the routine
    // again in the pass that just ran it.
    t.waitFrame = m_clock.frameCount;
    t.waitPass = m_passCounter;
    // The two timed waits use different clocks: gameTime follows timeScale, while unscaledTime
    // keeps going when timeScale is 0.
    if (kind == WaitKind::Seconds)
        t.resumeAt = m_clock.gameTime + seconds;
    if (kind == WaitKind::UnscaledSeconds)
        t.resumeAt = m_clock.unscaledTime + seconds;
}

// Runs twice a frame. The Seconds pass serves next-frame waits and both timed kinds, and the
// EndOfFrame pass serves end-of-frame waits after rendering.
void Runtime::ResumeRoutines(WaitKind pass) {
    ++m_passCounter;
    const uint64_t passId = m_passCounter;
    // Drop stale entries, then walk the list as it stands now.
    size_t w = 0;
    for (size_t r = 0; r < m_taskOrder.size(); ++r) {
        const TaskRef ref = m_taskOrder[r];
        const Task& t = m_tasks[static_cast<size_t>(ref.index)];
        if (t.used && t.id == ref.id)
            m_taskOrder[w++] = ref;
    }
    m_taskOrder.resize(w);
    // The count is fixed here, so routines started during the walk wait for a later pass;
    // StartRoutine has already run their first stretch.
    const size_t n = m_taskOrder.size();
    for (size_t i = 0; i < n; ++i) {
        const TaskRef ref = m_taskOrder[i];
        Task* t = &m_tasks[static_cast<size_t>(ref.index)];
        // A routine resumed earlier in this walk may have stopped this one, and its slot may
        // already belong to another.
        if (!t->used || t->id != ref.id || t->running)
            continue;
        bool ready = false;
        if (pass == WaitKind::EndOfFrame) {
            // Say a routine starts during the update while the counter is 6. The timed pass is 7
            // and the end-of-frame pass 8, so it resumes in the same frame. Waiting again it notes
            // 8 and is held until pass 10, in the next frame.
            ready = t->kind == WaitKind::EndOfFrame && t->waitPass < passId;
        } else {
            const bool nextFrame = t->waitFrame < m_clock.frameCount;
            switch (t->kind) {
                case WaitKind::NextFrame:
                    ready = nextFrame;
                    break;
                case WaitKind::Seconds:
                    // A wait of 1.5 made at gameTime 10 resumes in the first frame at or past
                    // 11.5. The frame test makes a wait of zero or less last until the next frame
                    // and not spin within this one.
                    ready = nextFrame && m_clock.gameTime >= t->resumeAt;
                    break;
                case WaitKind::UnscaledSeconds:
                    ready = nextFrame && m_clock.unscaledTime >= t->resumeAt;
                    break;
                default:
                    break;
            }
        }
        if (!ready)
            continue;
        t->kind = WaitKind::None;
        t->running = true;
        Routine::Handle h = t->handle;
        h.resume();
        // Fetched again for the same reason as in StartRoutine: the resumed body may have grown
        // m_tasks.
        t = &m_tasks[static_cast<size_t>(ref.index)];
        t->running = false;
        if (h.done() || t->stopRequested)
            ReleaseTask(ref.index);
    }
}

namespace detail {
// The awaiter knows its coroutine handle but no runtime, so the wait goes to the current one.
void ScheduleWait(Routine::Handle h, WaitKind kind, float seconds) {
    Runtime::Current().ScheduleWait(h, kind, seconds);
}
}  // namespace detail

// ---- delayed calls --------------------------------------------------------------------------

void Runtime::Invoke(Component& owner, int invocable, float delay) {
    // A negative delay counts as 0. The frame number is stored so that even a call without delay
    // waits for a later frame.
    m_invokes.push_back(
        {Ref<Component>(&owner), invocable, m_clock.gameTime + std::max(0.0f, delay), m_clock.frameCount});
}

// A negative invocable cancels all of the owner's calls. Entries are emptied and not erased,
// because this may be called from inside FireInvokes, which removes them at its end.
void Runtime::CancelInvoke(Component& owner, int invocable) {
    for (PendingInvoke& e : m_invokes)
        if (e.owner.Get() == &owner && (invocable < 0 || e.invocable == invocable))
            e.owner.Reset();
}

// An entry is emptied before it fires, so a method asking about itself from its own delayed call
// gets false unless it has been queued again.
bool Runtime::IsInvoking(const Component& owner, int invocable) const {
    for (const PendingInvoke& e : m_invokes)
        if (e.owner.Get() == &owner && e.invocable == invocable)
            return true;
    return false;
}

void Runtime::FireInvokes() {
    // Calls queued by the methods fired below lie beyond this count and are first looked at in the
    // next frame.
    const size_t n = m_invokes.size();
    for (size_t i = 0; i < n; ++i) {
        PendingInvoke& e = m_invokes[i];
        Component* c = e.owner.Get();
        if (!c || c->m_destroyed) {
            e.owner.Reset();
            continue;
        }
        if (e.frame >= m_clock.frameCount || m_clock.gameTime < e.fireAt)
            continue;
        // Copied out before the call, because the method may call Invoke, and a growing m_invokes
        // would leave e dangling.
        const int index = e.invocable;
        e.owner.Reset();  // fired: the entry goes in the compaction below
        c->CallInvocable(index);
    }
    size_t w = 0;
    for (size_t r = 0; r < m_invokes.size(); ++r)
        if (!m_invokes[r].owner.IsEmpty())
            m_invokes[w++] = m_invokes[r];
    m_invokes.resize(w);
}

// ---- scenes, pause, quit --------------------------------------------------------------------

void Runtime::RequestSceneLoad(const std::string& name) {
    // Only notes the name; Step loads at the end of the frame. A second request before then
    // replaces the first.
    m_pendingScene = name;
}

void Runtime::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    // Trees whose root belongs to the persistent scene stay. The rest are listed before any is
    // destroyed, since DestroyNow reorders m_objectList.
    for (GameObject* o : m_objectList)
        if (!o->GetTransform().Parent() && o->m_scene != m_persistentScene.get())
            roots.push_back(o);
    for (GameObject* r : roots)
        DestroyNow(*r);
    for (FramePhase p : kFramePhases)
        CompactPhase(p);
}

bool Runtime::LoadSceneNow(const std::string& name, std::string& error) {
    // Checked before anything is torn down, so an unknown name leaves the current scene standing.
    if (!SceneManager::SceneExists(name)) {
        error = SceneManager::NoSuchSceneMessage(name);
        m_lastSceneError = "cannot load scene '" + name + "': " + error;
        return false;
    }
    // Queued destruction of the old scene happens first, so its objects never see the new one.
    FlushDestruction();
    m_startQueue.clear();
    UnloadSceneObjects();
    // The queue was cleared with the old scene, so surviving persistent components that are on but
    // not yet started are put back; otherwise their OnStart would never come.
    for (GameObject* o : m_objectList)
        for (auto& c : o->m_components)
            if (c->m_enabledHookOn && !c->m_started)
                m_startQueue.push_back(c.get());
    // Told after the old scene's objects are gone and before the new Scene replaces m_activeScene.
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnSceneUnloaded();
    // Objects keep a plain pointer to their Scene, so the old one may go only after
    // UnloadSceneObjects has removed those that point to it.
    m_activeScene = std::make_unique<Scene>(name, SceneManager::BuildIndexOf(name));
    m_clock.levelLoadTime = m_clock.gameTime;
    std::vector<ContentError> errors;
    if (!ContentLoader::LoadScene(name, errors)) {
        // The caller gets the first error in full and a count of the others: three errors end in
        // "(and 2 more)". m_lastSceneError gets the shorter summary built below.
        error = errors.empty() ? std::string("content errors") : errors.front().Text();
        if (errors.size() > 1)
            error += " (and " + std::to_string(errors.size() - 1) + " more)";
        // The loader has logged every error already: the summary names the scene and how many.
        const std::string what = errors.size() > 1
                                     ? std::to_string(errors.size()) + " errors in its content (logged above)"
                                 : errors.size() == 1 ? std::string("an error in its content (logged above)")
                                                      : std::string("its content did not load");
        m_lastSceneError = "cannot load scene '" + name + "': " + what;
        return false;
    }
    m_lastSceneError.clear();
    NotifySceneLoaded();
    return true;
}

void Runtime::NotifySceneLoaded() {
    // Index loops over what stood when the load ended: a hook may make objects or components (they
    // are woken as they are made) and may queue destruction, which waits for the end of a frame.
    const Scene* scene = m_activeScene.get();
    const size_t objects = m_objectList.size();
    for (size_t i = 0; i < objects; ++i) {
        GameObject& o = *m_objectList[i];
        // Persistent objects belong to another scene and are passed over, so OnSceneLoaded reaches
        // the new scene's components alone.
        if (o.m_scene != scene || o.m_destroyQueued)
            continue;
        const size_t count = o.m_components.size();
        for (size_t k = 1; k < count; ++k) {
            Component* c = o.m_components[k].get();
            if (c->m_created && !c->m_destroyed)
                c->OnSceneLoaded();
        }
    }
}

// A failure code is not hidden by a later plain quit: 2 and then 0 stays 2, while 0 and then 2
// becomes 2. Of several non-zero codes the last one counts.
void Runtime::RequestQuit(int exitCode) {
    if (!m_quitRequested || exitCode != 0)
        m_exitCode = exitCode;
    m_quitRequested = true;
}

// Flips the flag and tells components and subsystems, and does nothing when the state is
// unchanged. The clock and its timeScale are not touched here.
void Runtime::SetPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    // Walks a copy, because an OnPause hook may create objects and so move the storage of
    // m_objectList.
    const std::vector<GameObject*> objects = m_objectList;
    for (GameObject* o : objects)
        for (size_t i = 1; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_created && !c->m_destroyed)
                c->OnPause(paused);
        }
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i].system->OnPause(paused);
}

// ---- free functions -------------------------------------------------------------------------

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // An empty prefab is logged and gives null, so callers have to test the result.
    if (!prefab) {
        Log::Error("CORE: Instantiate of an empty prefab");
        return nullptr;
    }
    return ContentLoader::InstantiatePrefab(*prefab, &position, &rotation, parent);
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("CORE: Instantiate of an empty prefab");
        return nullptr;
    }
    return ContentLoader::InstantiatePrefab(*prefab, nullptr, nullptr, parent);
}

// These shortcuts act on the current runtime and need one to exist.
void Destroy(GameObject* object, float delay) {
    Runtime::Current().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    Runtime::Current().Destroy(component, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    Runtime::Current().DontDestroyOnLoad(object);
}
void Quit(int exitCode) {
    Runtime::Current().RequestQuit(exitCode);
}

}  // namespace ry
