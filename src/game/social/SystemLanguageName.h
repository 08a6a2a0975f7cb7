#pragma once
#include <string>

namespace quill {

// The English name of a two-letter language code as the feedback mail reports it ("en" ->
// "English"); "Unknown" for codes the table lacks.
class SystemLanguageName {
public:
    static std::string Of(const std::string& code);
};

}  // namespace quill
