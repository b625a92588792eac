#pragma once

namespace game {

// Registers the panel framework and the front-end screens with the content loader.
void RegisterMenuComponents();

}  // namespace game
