/*
 * Forwards questions, one or a list, to QuestionHelpers, which Awake initializes; the component
 * keeps no state, so the static calls need no instance.
 */
#include "kit/analytics/VornixTune.h"

#include "engine/script/TypeInfo.h"
#include "kit/analytics/QuestionHelpers.h"

namespace quill {

void VornixTune::Awake() {
    QuestionHelpers::Initialize();
}

void VornixTune::SendQuestions(const Question& question) {
    QuestionHelpers::SendQuestions(question);
}

void VornixTune::SendQuestions(const std::vector<Question>& questions) {
    QuestionHelpers::SendQuestions(questions);
}

namespace {
Registration<VornixTune, Behaviour> vornixTuneType("VornixTune", [](auto&) {});
}  // namespace

}  // namespace quill
