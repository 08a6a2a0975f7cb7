/*
 * Builds a GLSL program from two sources and remembers its uniform locations. The constructor
 * compiles both stages, links them and throws on failure, so a GlProgram that exists has linked.
 * Use must come before uniforms are set, because the glUniform calls act on the program in use.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace quill {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint n = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &n);
    // The reported length counts the ending zero and is 0 when there is no log. One zeroed char at
    // least keeps the result a valid, empty string.
    std::vector<char> log(size_t(n > 0 ? n : 1));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log goes with the shader, so it is copied out before the delete.
        std::string log = ShaderLog(s);
        glDeleteShader(s);
        throw std::runtime_error("shader " + name +
                                 (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : name_(std::move(name)) {
    GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the finished vertex shader has to
        // be freed here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion; GL drops them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(size_t(n > 0 ? n : 1));
        glGetProgramInfoLog(id_, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error("shader " + name_ + " does not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name);
    // A location of -1 is stored too, so an absent name is asked for only once.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace quill
