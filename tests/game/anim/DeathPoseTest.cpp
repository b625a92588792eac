// Every death clip of every kind of figure ends with the body lying on the ground in a pose a
// player reads as fallen: the torso flat, the head low, and the upper arms along the body or over
// the head (never spread out sideways, which reads as a T-pose from the game's camera above).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

// The death clips the animation sets play: the hero's two, the enemies' two, a death on the ground.
constexpr const char* kDeathClips[] = {"deathFront", "deathBack", "death01", "death02", "knockdownDeath"};

ry::Vector3 Along(const ry::Transform& from, const ry::Transform& to) {
    return ry::Math::Normalized(to.Position() - from.Position());
}

TEST(DeathPoses, EveryDeathClipOfEveryFigureEndsLyingWithTheArmsAlongTheBody) {
    std::vector<std::string> figures;
    for (const auto& entry :
         std::filesystem::directory_iterator(ry::Resources::PathInContent("prefabs/Prefabs/Figures")))
        if (entry.path().extension() == ".json")
            figures.push_back(entry.path().stem().string());
    ASSERT_GE(figures.size(), 5u);
    int checked = 0;
    for (const std::string& figure : figures) {
        ry::Runtime rt;
        ry::LogCapture log;
        ry::GameObject* o = ry::Instantiate(ry::Resources::Load("Prefabs/Figures/" + figure));
        ASSERT_NE(o, nullptr) << figure;
        ry::Animation* anim = o->GetComponent<ry::Animation>();
        ASSERT_NE(anim, nullptr) << figure;
        int deaths = 0;
        for (const char* clip : kDeathClips) {
            if (!anim->HasClip(clip))
                continue;
            ++deaths;
            SCOPED_TRACE(figure + " " + clip);
            ASSERT_TRUE(anim->SampleAt(clip, anim->GetState(clip)->Length()));
            const ry::Transform& root = o->GetTransform();
            const ry::Transform* hips = root.FindDeep("Hips");
            const ry::Transform* neck = root.FindDeep("Neck");
            const ry::Transform* head = root.FindDeep("Head");
            ASSERT_TRUE(hips && neck && head);
            const ry::Vector3 torso = Along(*hips, *neck);
            EXPECT_LT(std::fabs(torso.y), 0.5f) << "the torso is not lying (its axis " << torso.y << " up)";
            EXPECT_LT(head->Position().y, 0.5f) << "the head is not near the ground";
            for (const char* side : {"L", "R"}) {
                const ry::Transform* arm = root.FindDeep(std::string("Arm") + side);
                const ry::Transform* forearm = root.FindDeep(std::string("Forearm") + side);
                ASSERT_TRUE(arm && forearm);
                // 0: the upper arm at a right angle to the torso (spread out); 1: along it.
                const float alongBody = std::fabs(glm::dot(Along(*arm, *forearm), torso));
                EXPECT_GT(alongBody, 0.6f) << "the " << side << " arm is spread out from the body";
            }
            ++checked;
        }
        EXPECT_GE(deaths, 2) << figure << " has too few death clips";
        EXPECT_EQ(log.ErrorCount(), 0) << figure;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
