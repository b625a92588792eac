/*
 * Pages through the story and then starts its chapter. The sprite on show is the source of truth:
 * the page number is worked out from it every frame to set the buttons, and again before a step
 * forward or back. Turning a page changes that sprite and slides the strip; starting the chapter
 * slides the strip away and leaves the scene change to a routine.
 */
#include "game/ui/tipPageCtrl.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/UISoundManager.h"

namespace game {
namespace {

void Click() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
}

}  // namespace

void tipPageCtrl::OnCreate() {
    Invocable("NextPage", &tipPageCtrl::NextPage);
    Invocable("LastPage", &tipPageCtrl::LastPage);
    Invocable("FirstPage", &tipPageCtrl::FirstPage);
    Invocable("LoadLevel", &tipPageCtrl::LoadLevel);
    if (const ry::Text* t = curLevelText.Get()) {
        const std::string& s = t->GetText();
        // Reads leading digits only, so "3" and "3a" both give 3. Text that does not start with a
        // number leaves curLevel at 0, for which StartChapter loads no scene.
        std::from_chars(s.data(), s.data() + s.size(), curLevel);
    }
}

int tipPageCtrl::PageOfShownSprite() {
    const ry::Image* image = curPageImage.Get();
    const ry::Sprite* shown = image ? image->GetSprite() : nullptr;
    // The first match decides, so each page needs its own sprite: if pages 2 and 4 shared one,
    // page 4 would count as 2. Empty entries are skipped, and the result is 1-based.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] && pages[i] == shown) {
            // Cleared on a match so that a later loss of the page is reported again.
            m_ReportedMissingPage = false;
            return static_cast<int>(i) + 1;
        }
    if (!m_ReportedMissingPage)  // once while it lasts, not every frame
        ry::Log::Error("没有该页");
    m_ReportedMissingPage = true;
    return -1;
}

void tipPageCtrl::OnUpdate() {
    curPageNum = PageOfShownSprite();
    // False on page 1 and also for -1, when the sprite is not among the pages.
    const bool canGoBack = curPageNum > 1;
    if (ry::Button* b = backBtn.Get())
        b->SetInteractable(canGoBack);
    if (ry::Button* b = lastBtn.Get())
        b->SetInteractable(canGoBack);
    if (ry::Button* b = nextBtn.Get())
        b->SetInteractable(curPageNum != static_cast<int>(pages.size()));
}

void tipPageCtrl::ShowPage(int number) {
    // Keeps the index below within the list: with 5 pages, numbers 1 to 5 become indices 0 to 4,
    // and others change nothing.
    if (number < 1 || number > static_cast<int>(pages.size()))
        return;
    if (ry::Image* image = curPageImage.Get())
        image->SetSprite(pages[static_cast<size_t>(number - 1)]);
    curPageNum = number;
}

void tipPageCtrl::SlideTo(float anchoredX) {
    if (auto* rect = dynamic_cast<ry::RectTransform*>(&GetTransform()))
        ry::Tween::AnchorPosX(*rect, anchoredX, kSlideTime).SetLink(*this);
}

void tipPageCtrl::NextPage() {
    curPageNum = PageOfShownSprite();
    // Stops at the last page, and also on -1, which has no next page to count from.
    if (curPageNum == static_cast<int>(pages.size()) || curPageNum < 1)
        return;
    Click();
    ShowPage(curPageNum + 1);
    SlideTo(GetTransform().LocalPosition().x - step);
}

void tipPageCtrl::LastPage() {
    curPageNum = PageOfShownSprite();
    if (curPageNum <= 1)
        return;
    Click();
    ShowPage(curPageNum - 1);
    SlideTo(GetTransform().LocalPosition().x + step);
}

void tipPageCtrl::FirstPage() {
    curPageNum = 1;
    ShowPage(1);
    Click();
    // Page 1 sits at the strip's origin, so this target does not depend on how many pages were
    // turned.
    SlideTo(0.0f);
}

void tipPageCtrl::LoadLevel() {
    if (ry::GameObject* panel = playPanel.Get())
        panel->SetActive(false);
    Click();
    SlideTo(kAwayX);
    StartRoutine(StartChapter());
}

ry::Routine tipPageCtrl::StartChapter() {
    // Longer than the 0.1 s slide started by LoadLevel, so the strip is gone before the scene
    // changes.
    co_await ry::WaitSeconds(0.3f);
    ry::Log::Info("进入章节" + std::to_string(curLevel));
    if (curLevel == kLastChapter) {
        ry::Log::Info("恭喜你通关了");
        co_await ry::WaitSeconds(1.0f);
        ry::SceneManager::LoadScene("MainMenu");
    } else if (curLevel >= 1 && curLevel < kLastChapter) {
        // Chapters 1 .. 7 are the levels at those places of the build list; a number below 1
        // would open the first-run screen or nothing at all.
        ry::SceneManager::LoadScene(curLevel);
    }
}

}  // namespace game
