/*
 * Each frame moves an image's fill amount toward the progress of the scene loader found through
 * the object's parents, with its rise limited.
 */
#include "packages/sceneloader/LoadingProgressBar.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/script/TypeInfo.h"
#include "engine/ui/Image.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill {

void LoadingProgressBar::OnEnable() {
    if (Image* f = fill.get()) f->SetFillAmount(0);
}

void LoadingProgressBar::Update() {
    Image* f = fill.get();
    const SceneLoader* loader = GetComponentInParent<SceneLoader>();
    if (!f || !loader) return;
    const float target = loader->progress();
    const float shown = f->fillAmount();
    // A lower target is taken at once, so the bar drops without delay; a higher one is approached
    // by at most one step. At 2.5 per second a 1/60 s frame adds about 0.042, so an empty bar
    // needs about 0.4 s to fill.
    f->SetFillAmount(target <= shown ? target
                                     : std::min(target, shown + fillSpeed * Time::unscaledDeltaTime));
}

namespace {
Registration<LoadingProgressBar, Behaviour> loadingProgressBarType("LoadingProgressBar",
                                                                   [](auto& t) {
                                                                       t.Field("fill", &LoadingProgressBar::fill);
                                                                       t.Field("fillSpeed", &LoadingProgressBar::fillSpeed);
                                                                   });
}  // namespace

}  // namespace quill
