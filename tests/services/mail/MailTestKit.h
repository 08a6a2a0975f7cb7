#pragma once
// What the mail tests share: a scratch folder with test certificates, a fresh world, the
// journal, and running frames until a send has its answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/scene/World.h"
#include "services/Services.h"
#include "services/core/ServiceTask.h"
#include "services/mail/MailMessage.h"

namespace quill::test {

class MailTestKit : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Services::Reset();
        char tmpl[] = "/tmp/quill-mail-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        Services::Reset();
        World::Get().Reset();
        std::filesystem::remove_all(dir);
    }

    // Frames until `done` holds; false if it still does not after a generous 20 s of real
    // time (a hung transfer, not a slow one).
    static bool RunFramesUntil(const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            World::Get().Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool RunFramesUntilDone(const ServiceTask<MailResult>& task) {
        return RunFramesUntil([&] { return task.IsCompleted(); });
    }

    std::filesystem::path dir;
};

}  // namespace quill::test
