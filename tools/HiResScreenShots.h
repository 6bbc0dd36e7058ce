#pragma once
// Shows a prepared picture in a UI image: when the scene starts, the whole texture becomes a
// centred sprite at 100 pixels per world unit.
#include <memory>

#include "runtime/core/Component.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UIImage.h"

class HiResScreenShots : public qt::Component {
public:
    qt::SpritePtr screenshotSprite;
    qt::Ref<qt::UIImage> screenshotImage;
    std::shared_ptr<qt::Texture> texture2D;

    void Start() override;
};
