// SubsystemOrder: where each of the runtime's subsystems stands in every frame hook, lower first,
// in one table (Subsystem::Order returns its entry). Subsystems of equal order keep the order in
// which they were created. A game's own subsystems take a place from this table too.
#pragma once

namespace ry::SubsystemOrder {

inline constexpr int ServiceCallbacks = -1000;  // platform services' answers, before any input source
inline constexpr int InputDrivers = -200;       // bots and drivers that set virtual input before the poll
inline constexpr int Input = -100;              // the poll: everything after reads this frame's input
inline constexpr int Physics = -100;            // trigger contacts before other services' step work
inline constexpr int Audio = -90;
inline constexpr int Ui = -50;
inline constexpr int Default = 0;  // Subsystem's own default
inline constexpr int Renderer = 1000;
inline constexpr int Prefs = 1000000;  // the frame's store transaction closes after everything

}  // namespace ry::SubsystemOrder
