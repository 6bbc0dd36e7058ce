/*
 * Drops stones on a timer or ten at a time; both ways go through Drop, which keeps the list, the
 * count and the label in step.
 */
#include "tools/DemoSpawner.h"

#include <algorithm>
#include <string>

#include "runtime/core/Time.h"

void DemoSpawner::Update() {
    sinceDrop_ += time().deltaTime;
    if (sinceDrop_ >= interval) {
        sinceDrop_ = 0;
        // Steps through seven columns from -6 to 4.2, then starts over.
        Drop(-6.0f + float(dropped_ % 7) * 1.7f);
    }
    if (timerFill) timerFill->SetFillAmount(sinceDrop_ / interval);
}

void DemoSpawner::Burst() {
    for (int i = 0; i < 10; ++i) Drop(-5.0f + float(i));
}

void DemoSpawner::Drop(float x) {
    stones_.emplace_back(scene().Instantiate(stone, glm::vec3(x, 5.5f, 0)));
    ++dropped_;
    // References to stones already gone are removed first, so they do not count towards `keep`.
    std::erase_if(stones_, [](const qt::Ref<qt::GameObject>& s) { return !s; });
    while (int(stones_.size()) > keep) {
        scene().Destroy(stones_.front().Get());
        stones_.erase(stones_.begin());
    }
    if (counter) counter->text = "STONES DROPPED: " + std::to_string(dropped_);
}
