/*
 * Recomputes a row's alpha every frame from the height of its top edge relative to a header line,
 * and does nothing until all three references are set.
 */
#include "foundation/uikit/ListItemAlpha.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace zavik {

void ListItemAlpha::Update() {
    engine::CanvasGroup* group = CanvasGroup.Get();
    engine::RectTransform* line = TopLine.Get();
    engine::RectTransform* row = ThisRect.Get();
    if (!group || !line || !row) return;
    const float height = row->rect().height;
    // Converts the pivot position to the top edge: with height 100, pivot 0.5 and y 525 it is 575.
    const float top = row->position().y + (1 - row->pivot().y) * height;
    const float limit = line->position().y + height / 2;
    const float above = top - limit;
    float alpha = 1;
    // With the line at 500 the limit is 550, so a top of 575 is 25 above and gives alpha 0.75. A
    // zero height never reaches the division.
    if (above > 0 && above < height)
        alpha = (height - above) / height;
    else if (above > 0)
        alpha = 0;
    group->SetAlpha(alpha);
}

}  // namespace zavik
