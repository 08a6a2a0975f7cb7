#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "kit/analytics/Question.h"

namespace quill {

// The tune service's scene component: makes QuestionHelpers ready when created. The game may
// ask through the static operations; nothing in this game asks yet.
class VornixTune : public Behaviour {
public:
    void Awake() override;

    static void SendQuestions(const Question& question);
    static void SendQuestions(const std::vector<Question>& questions);
};

}  // namespace quill
