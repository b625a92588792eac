// tipPageCtrl: the paged tips / story viewer of a chapter ("Comics01" ...). The pages sit side by
// side, `step` apart, on the strip this component moves; the page shown is the sprite of
// curPageImage (the page indicator), and the back / previous / next buttons are live only where
// there is somewhere to go. LoadLevel starts the chapter: build index = the chapter number
// (1 .. 7); chapter 8 is the end of the story and returns to "MainMenu".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class tipPageCtrl : public ry::Component {
public:
    static constexpr int kLastChapter = 8;  // the end of the story
    static constexpr float kSlideTime = 0.1f;
    static constexpr float kAwayX = -10240.0f;

    std::vector<const ry::Sprite*> pages;
    ry::Ref<ry::Image> curPageImage;
    ry::Ref<ry::GameObject> playPanel;  // hidden when the chapter starts
    ry::Ref<ry::Button> backBtn;
    ry::Ref<ry::Button> lastBtn;
    ry::Ref<ry::Button> nextBtn;
    ry::Ref<ry::Text> curLevelText;  // the chapter number

    template <class F>
    void Fields(F& f) {
        f("pages", pages);
        f("curPageImage", curPageImage);
        f("playPanel", playPanel);
        f("backBtn", backBtn);
        f("lastBtn", lastBtn);
        f("nextBtn", nextBtn);
        f("curLevelText", curLevelText);
    }

    void NextPage();
    void LastPage();
    void FirstPage();
    void LoadLevel();

    int CurPageNum() const { return curPageNum; }
    int CurLevel() const { return curLevel; }

    void OnCreate() override;
    void OnUpdate() override;
    const char* TypeName() const override { return "tipPageCtrl"; }

private:
    int PageOfShownSprite();
    void ShowPage(int number);  // 1 .. pages
    void SlideTo(float anchoredX);
    ry::Routine StartChapter();

    float step = 1280.0f;  // horizontal slide per page, canvas units
    int curPageNum = 1;
    int curLevel = 0;
    bool m_ReportedMissingPage = false;
};

}  // namespace game
