/*
 * Looks the RectTransform up on each call and stores nothing.
 */
#include "runtime/UIGraphic.h"

#include "runtime/GameObject.h"
#include "runtime/RectTransform.h"

namespace qt {

RectTransform* UIGraphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace qt
