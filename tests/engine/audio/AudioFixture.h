/*
 * Gives audio tests a clean world whose backend records commands in place of playing them. Tests
 * make sources with Source(), advance time with Frames(), then inspect the recorder and the
 * captured warnings. Listener volume and pause are static, so they are reset on both sides of a
 * test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill::test {

constexpr double kFrame = 1.0 / 60;

// A fresh world, listener and recorder for each test; captures warnings.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        AudioListener::volume = 1;
        AudioListener::pause = false;
        // AudioSystem takes ownership; rec is a borrowed pointer, good while this backend stays
        // installed.
        rec = static_cast<RecordingAudioBackend*>(
            AudioSystem::Get().SetBackend(std::make_unique<RecordingAudioBackend>()));
        rec->Clear();  // the new backend is told the listener state first
        capture = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // The capture holds this, so it must go before the fixture does.
        Debug::RemoveCapture(capture);
        World::Get().Reset();
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    AudioSource* Source(const std::string& name = "Speaker") {
        // The source is enabled before it has a clip, so playOnAwake starts nothing here and tests
        // call Play themselves.
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
    }

    RecordingAudioBackend* rec = nullptr;
    std::vector<std::string> warnings;
    int capture = 0;
};

}  // namespace quill::test
