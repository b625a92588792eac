// E_MotionType: what the body is doing now (BlackBoard.MotionType), written by the animation states.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// The values are plain numbers and not bit flags, so a variable holds one motion at a time: 3 is
// Sprint, not Walk (1) combined with Run (2). Block and BlockingAttack are separate values too,
// and a comparison with one does not match the other.
enum class E_MotionType : int32_t {
    None = 0,
    Walk = 1,
    Run = 2,
    Sprint = 3,
    Roll = 4,
    Attack = 5,
    Block = 6,
    BlockingAttack = 7,
    Injury = 8,
    Knockdown = 9,
    Death = 10,
    AnimationDrive = 11,
};

}  // namespace game

// A motion added to the enum needs its own pair in this list.
RY_ENUM_NAMES(game::E_MotionType, {game::E_MotionType::None, "None"}, {game::E_MotionType::Walk, "Walk"},
              {game::E_MotionType::Run, "Run"}, {game::E_MotionType::Sprint, "Sprint"},
              {game::E_MotionType::Roll, "Roll"}, {game::E_MotionType::Attack, "Attack"},
              {game::E_MotionType::Block, "Block"}, {game::E_MotionType::BlockingAttack, "BlockingAttack"},
              {game::E_MotionType::Injury, "Injury"}, {game::E_MotionType::Knockdown, "Knockdown"},
              {game::E_MotionType::Death, "Death"}, {game::E_MotionType::AnimationDrive, "AnimationDrive"});
