/*
 * Looks the rectangle up afresh on each call, so no pointer is kept.
 */
#include "runtime/ui/UIGraphic.h"

#include "runtime/core/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace qt {

RectTransform* UIGraphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace qt
