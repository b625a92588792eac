// AnimationTestRig: a small jointed figure for the animation tests, built in code:
//   Figure (Animation, EventCounter) / Hips / Chest / ArmR
//                                                   / Sword (TintTarget)
// with clips of content/clips/test/ on its player.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/EventCounter.h"
#include "engine/animation/TintTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace animtest {

struct AnimationTestRig {
    ry::GameObject* figure = nullptr;
    ry::Transform* hips = nullptr;
    ry::Transform* chest = nullptr;
    ry::Transform* armR = nullptr;
    ry::Transform* sword = nullptr;
    ry::Animation* anim = nullptr;
    EventCounter* events = nullptr;
    TintTarget* tint = nullptr;

    // Clip names are paths below content/clips/ ("test/slide").
    AnimationTestRig(ry::Runtime& rt, std::initializer_list<const char*> clipPaths,
                     const std::string& name = "Figure") {
        figure = rt.CreateGameObject(name);
        hips = &rt.CreateGameObject("Hips", &figure->GetTransform())->GetTransform();
        chest = &rt.CreateGameObject("Chest", hips)->GetTransform();
        armR = &rt.CreateGameObject("ArmR", chest)->GetTransform();
        ry::GameObject* swordObject = rt.CreateGameObject("Sword", chest);
        sword = &swordObject->GetTransform();
        tint = swordObject->AddComponent<TintTarget>();
        events = figure->AddComponent<EventCounter>();
        anim = figure->AddComponent<ry::Animation>();
        for (const char* path : clipPaths) {
            const ry::AnimationClip* clip = ry::AnimationClip::Load(path);
            EXPECT_NE(clip, nullptr) << path;
            anim->AddClip(clip);
        }
    }
};

}  // namespace animtest
