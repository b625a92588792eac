// QueueMode: when a queued copy of a clip starts.
//   CompleteOthers  once every other state of its layer has finished (or is about to, within the
//                   cross-fade); looping states never finish by themselves, so they must be stopped
//   PlayNow         at once
#pragma once

namespace ry {

enum class QueueMode { CompleteOthers = 0, PlayNow = 1 };

}  // namespace ry
