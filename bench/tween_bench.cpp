// Cost of a frame's Tweens phase: many endless ping-pongs of transforms, and opacity fades that
// reach their graphics through reflection.
#include <benchmark/benchmark.h>

#include "engine/core/Color.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace {

using quill::GameObject;
using quill::Tween;
using quill::World;

// A stand-in graphic with the `color` field opacity tweens look for.
class BenchGraphic : public quill::Behaviour {
public:
    quill::Color color = quill::Color::white();
};
quill::Registration<BenchGraphic, quill::Behaviour> benchGraphicType(
    "TweenBenchGraphic", [](auto& t) { t.Field("color", &BenchGraphic::color); });

constexpr double kFrame = 1.0 / 60;

void BM_TransformTweensFrame(benchmark::State& state) {
    World::Get().Reset();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Pulse");
        Tween::Scale(go, {1.3f, 1.3f, 1.3f}, 0.3f).SetLoopPingPong();
        Tween::MoveLocalY(go, 10, 0.5f).SetLoopPingPong().SetEase(quill::Ease::InOutQuad);
    }
    for (auto _ : state) World::Get().Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    World::Get().Reset();
}
BENCHMARK(BM_TransformTweensFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Each dialog: a background and four texts below it, faded as one.
void BM_AlphaTweensFrame(benchmark::State& state) {
    World::Get().Reset();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* dialog = GameObject::Create("Dialog");
        dialog->AddComponent<BenchGraphic>();
        for (int k = 0; k < 4; ++k) {
            GameObject* text = GameObject::Create("Text");
            text->transform()->SetParent(dialog->transform());
            text->AddComponent<BenchGraphic>();
        }
        Tween::Alpha(dialog, 0, 1).SetLoopPingPong();
    }
    for (auto _ : state) World::Get().Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Get().Reset();
}
BENCHMARK(BM_AlphaTweensFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
