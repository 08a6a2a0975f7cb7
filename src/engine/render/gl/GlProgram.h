#pragma once
#include <string>
#include <unordered_map>

namespace quill {

// A linked GLSL program. Compile and link errors throw std::runtime_error with the driver's
// log and the program's name.
class GlProgram {
public:
    GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // -1 for uniforms the compiler dropped (setting them is then a no-op in GL).
    int Uniform(const char* name);
    unsigned id() const { return id_; }

private:
    std::string name_;
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace quill
